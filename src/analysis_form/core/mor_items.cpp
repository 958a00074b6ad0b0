#include "mor_items.h"

#include "pyregex.h"

#include <array>

namespace chat {

namespace {

using Kind = CodePair::Kind;

constexpr CodePair kLaterCodes[] = {
    {u"-PROG", u"-PRESP", Kind::feature},
    {u"-PERF", u"-PASTP", Kind::feature},
    {u"&PERF", u"&PASTP", Kind::feature},
    {u"det|a", u"det:art|a", Kind::item},
    {u"det|the", u"det:art|the", Kind::item},
    {u"v:cop|", u"cop|", Kind::category},
    {u"pro:poss:det|", u"det:poss|", Kind::category},
};

// The scan looks the first character of a later code up in a table of the
// ASCII characters.
constexpr bool begin_in_ascii()
{
    for (const CodePair &pair : kLaterCodes)
        if (pair.later.isEmpty() || pair.later.front().unicode() >= 128)
            return false;
    return true;
}
static_assert(begin_in_ascii(), "a later code begins with an ASCII character");

} // namespace

std::span<const CodePair> later_english_codes()
{
    return kLaterCodes;
}

bool ends_mor_part(QChar c)
{
    return c == u'~' || c == u'$' || pystr::is_space(c);
}

namespace {

bool is_ascii_alnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

bool code_ends(QStringView text, qsizetype end, Kind kind)
{
    if (kind == Kind::category || end == text.size())
        return true;
    return kind == Kind::feature ? !is_ascii_alnum(text[end]) : ends_mor_part(text[end]);
}

// What the scan knows of the table of later codes, taken from it once: the
// characters that a later code begins with, and the pairs of each.
struct LaterCodeIndex {
    static constexpr quint8 kFeature = 1;   // begins a feature, which may stand anywhere
    static constexpr quint8 kPartStart = 2; // begins an item or a category, at a part's start
    // Per ASCII character, what its later codes are; 0 for most.
    std::array<quint8, 128> kinds{};
    // Per ASCII character, its pairs: pairs[first[c]] up to pairs[first[c + 1]],
    // in the table's order.
    std::array<quint8, 129> first{};
    std::array<const CodePair *, std::size(kLaterCodes)> pairs{};

    LaterCodeIndex()
    {
        static_assert(std::size(kLaterCodes) < 256);
        std::array<quint8, 128> count{};
        for (const CodePair &pair : kLaterCodes) {
            const char16_t c = pair.later.front().unicode();
            ++count[c];
            kinds[c] |= pair.kind == Kind::feature ? kFeature : kPartStart;
        }
        for (size_t c = 0; c < 128; ++c)
            first[c + 1] = quint8(first[c] + count[c]);
        std::array<quint8, 129> next = first;
        for (const CodePair &pair : kLaterCodes)
            pairs[next[pair.later.front().unicode()]++] = &pair;
    }
};

const LaterCodeIndex &later_code_index()
{
    static const LaterCodeIndex index;
    return index;
}

// `code` stands in `text` at `at`, whose first character is known to be the
// code's.
bool stands_at(QStringView text, qsizetype at, QStringView code)
{
    if (text.size() - at < code.size())
        return false;
    for (qsizetype k = 1; k < code.size(); ++k)
        if (text[at + k] != code[k])
            return false;
    return true;
}

// The pair whose later code stands at `at` of `text`, or null; `kinds` is
// what the index says of the character there (not 0). Asked of every
// character of a tier that begins a later code: most begin none, and are
// told so by the character before them or the ones after.
const CodePair *later_code_at(QStringView text, qsizetype at, const LaterCodeIndex &index, quint8 kinds)
{
    // An item, or a category, begins a part.
    const bool part_start =
        (kinds & LaterCodeIndex::kPartStart) && (at == 0 || ends_mor_part(text[at - 1]));
    if (!(kinds & LaterCodeIndex::kFeature) && !part_start)
        return nullptr;
    const char16_t c = text[at].unicode();
    for (quint8 k = index.first[c]; k < index.first[c + 1]; ++k) {
        const CodePair &pair = *index.pairs[k];
        if ((pair.kind == Kind::feature || part_start) && stands_at(text, at, pair.later)
            && code_ends(text, at + pair.later.size(), pair.kind))
            return &pair;
    }
    return nullptr;
}

} // namespace

QString older_english_codes(const QString &text)
{
    const LaterCodeIndex &index = later_code_index();
    QString out;
    qsizetype copied = 0;
    const QChar *s = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Most characters begin no later code, and the index says so.
        const char16_t c = s[i].unicode();
        if (c >= 128)
            continue;
        const quint8 kinds = index.kinds[c];
        if (!kinds)
            continue;
        const CodePair *pair = later_code_at(text, i, index, kinds);
        if (!pair)
            continue;
        if (out.isNull())
            out.reserve(text.size() + 8);
        out += QStringView(text).sliced(copied, i - copied);
        out += pair->older;
        i += pair->later.size() - 1;
        copied = i + 1;
    }
    if (out.isNull())
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

bool has_part_beginning(QStringView text, QStringView head)
{
    for (qsizetype at = text.indexOf(head); at >= 0; at = text.indexOf(head, at + 1)) {
        if (at == 0 || is_part_break(text[at - 1]))
            return true;
    }
    return false;
}

QStringList split_mor_items(QStringView text)
{
    QStringList out;
    for_each_mor_part(text, [&out](MorPart part) { out.append(part.text.toString()); });
    return out;
}

QStringView verb_subcategory_read(QStringView part)
{
    qsizetype colon = -1;
    if (part.startsWith(u"v:"))
        colon = 1;
    else if (part.startsWith(u"verb:"))
        colon = 4;
    else
        return part;
    const qsizetype bar = part.indexOf(u'|');
    return bar > colon + 1 ? part.sliced(colon + 1) : part;
}

} // namespace chat
