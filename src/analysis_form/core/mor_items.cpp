#include "mor_items.h"

#include "pyregex.h"

namespace chat {

const std::array<CodePair, 6> &later_english_codes()
{
    using K = CodePair::Kind;
    static const std::array<CodePair, 6> pairs = {{
        {u"-PROG", u"-PRESP", K::feature},
        {u"-PERF", u"-PASTP", K::feature},
        {u"&PERF", u"&PASTP", K::feature},
        {u"det|a", u"det:art|a", K::item},
        {u"det|the", u"det:art|the", K::item},
        {u"v:cop|", u"cop|", K::category},
    }};
    return pairs;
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

bool code_ends(QStringView text, qsizetype end, CodePair::Kind kind)
{
    if (kind == CodePair::Kind::category || end == text.size())
        return true;
    return kind == CodePair::Kind::feature ? !is_ascii_alnum(text[end]) : ends_mor_part(text[end]);
}

// The pair whose later code stands at `at` of `text`, or null. Asked of
// every character of a tier: most begin no code, and are told so by
// themselves or the one after them.
const CodePair *later_code_at(QStringView text, qsizetype at)
{
    const char16_t c = text[at].unicode();
    const bool feature = c == u'-' || c == u'&';
    if (feature) {
        // "-PRO", "-PER", "&PER": not the older "-PL", "-PAST", "-PRESP".
        if (text.size() - at < 4 || text[at + 1] != u'P')
            return nullptr;
        const char16_t c2 = text[at + 2].unicode();
        const char16_t c3 = text[at + 3].unicode();
        if (!((c2 == u'R' && c3 == u'O') || (c2 == u'E' && c3 == u'R')))
            return nullptr;
    } else if (c != u'd' && c != u'v') {
        return nullptr;
    } else if (at > 0 && !ends_mor_part(text[at - 1])) {
        return nullptr; // an item, or a category, begins a part
    }
    const QStringView rest = text.sliced(at);
    for (const CodePair &pair : later_english_codes()) {
        if ((pair.kind == CodePair::Kind::feature) == feature && rest.startsWith(pair.later)
            && code_ends(rest, pair.later.size(), pair.kind))
            return &pair;
    }
    return nullptr;
}

} // namespace

QString older_english_codes(const QString &text)
{
    QString out;
    qsizetype copied = 0;
    const QChar *s = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The characters that a later code begins with, "-", "&", "d" and
        // "v", all lie below "w".
        const char16_t c = s[i].unicode();
        if (c >= u'w' || !(c == u'-' || c == u'&' || c == u'd' || c == u'v'))
            continue;
        const CodePair *pair = later_code_at(text, i);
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
