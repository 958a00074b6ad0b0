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

namespace {

bool ends_part(QChar c)
{
    return c == u'~' || c == u'$' || pystr::is_space(c);
}

bool is_ascii_alnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The pair whose later code stands at `at` of `text`, or null.
const CodePair *later_code_at(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    const bool part_start = at == 0 || ends_part(text[at - 1]);
    // Most characters begin no code.
    if (c != u'-' && c != u'&' && !(part_start && (c == u'd' || c == u'v')))
        return nullptr;
    const QStringView rest = text.sliced(at);
    for (const CodePair &pair : later_english_codes()) {
        if (!rest.startsWith(pair.later))
            continue;
        const qsizetype end = pair.later.size();
        switch (pair.kind) {
        case CodePair::Kind::feature:
            if (end == rest.size() || !is_ascii_alnum(rest[end]))
                return &pair;
            break;
        case CodePair::Kind::item:
            if (part_start && (end == rest.size() || ends_part(rest[end])))
                return &pair;
            break;
        case CodePair::Kind::category:
            if (part_start)
                return &pair;
            break;
        }
    }
    return nullptr;
}

} // namespace

QString older_english_codes(const QString &text)
{
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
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
