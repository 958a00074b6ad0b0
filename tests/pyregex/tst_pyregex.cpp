#include "pyregex.h"

#include "made_up_words.h"
#include "test_env.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The white-space set that "\s" stands for.
bool expected_space(char32_t c)
{
    static const char32_t singles[] = {0x20, 0x85, 0xa0, 0x1680, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000};
    if ((c >= 0x9 && c <= 0xd) || (c >= 0x1c && c <= 0x1f) || (c >= 0x2000 && c <= 0x200a))
        return true;
    for (char32_t s : singles)
        if (c == s)
            return true;
    return false;
}

QString cp(char32_t c)
{
    // Built by hand: fromUcs4 would drop a leading U+FEFF.
    if (c < 0x10000)
        return QString(QChar(char16_t(c)));
    return QString::fromUcs4(&c, 1);
}

QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

QString show_match(const PyMatch &m)
{
    if (!m)
        return QStringLiteral("none");
    return QStringLiteral("%1,%2:%3").arg(m.start()).arg(m.end()).arg(m.group());
}

// What the calls of a pass give for `re` over `text`: every match with its
// groups, a replacement of them all, a search, match and full match, and a
// step over the text less its last two units, closed and open.
QStringList calls_of(const PyRegex &re, const QString &text)
{
    QStringList out;
    for (const PyMatch &m : re.finditer(text))
        out << QStringLiteral("%1-%2:%3").arg(m.start()).arg(m.end()).arg(m.groups().join('|'));
    out << re.sub(QStringLiteral("<\\g<0>>"), text);
    out << show_match(re.search(text, 3)) << show_match(re.match(text)) << show_match(re.fullmatch(text));
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    for (bool open : {false, true}) {
        qsizetype start = -1, end = -1;
        const PyRegex::Step step = re.next_in_units(units, 0, text.size() - 2, open, 0, false, 0, &start, &end);
        out << QStringLiteral("%1 %2-%3").arg(int(step)).arg(start).arg(end);
    }
    return out;
}

void row(const char *name, const char *op, const char16_t *pattern, bool icase, const char16_t *text,
         const char16_t *arg, int pos, const char16_t *expected)
{
    QTest::newRow(name) << QString(op) << QString::fromUtf16(pattern) << icase << QString::fromUtf16(text)
                        << QString::fromUtf16(arg) << pos << QString::fromUtf16(expected);
}

// A text with U+FFFD in each lone surrogate's place.
QString repaired(const QString &text)
{
    QString s = text;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (s[i].isSurrogate())
            s[i] = QChar(QChar::ReplacementCharacter);
    }
    return s;
}

// Offsets and texts of a match, for comparisons.
QString describe(const QString &text, const QList<qsizetype> &offsets)
{
    QStringList parts;
    for (qsizetype k = 0; k + 1 < offsets.size(); k += 2) {
        const qsizetype b = offsets[k], e = offsets[k + 1];
        parts << (b < 0 ? QStringLiteral("-") : QStringLiteral("%1,%2:%3").arg(b).arg(e).arg(text.mid(b, e - b)));
    }
    return parts.join(u';');
}

QString describe(const PyMatch &m, const QString &text)
{
    if (!m)
        return QStringLiteral("none");
    QList<qsizetype> offsets;
    for (int g = 0; g <= m.captured_count(); ++g)
        offsets << m.start(g) << m.end(g);
    return describe(text, offsets);
}

QString describe(const QRegularExpressionMatch &m, const QString &text)
{
    if (!m.hasMatch())
        return QStringLiteral("none");
    QList<qsizetype> offsets;
    for (int g = 0; g <= m.regularExpression().captureCount(); ++g)
        offsets << m.capturedStart(g) << m.capturedEnd(g);
    return describe(text, offsets);
}

// The same translated pattern run through QRegularExpression, as the layer
// once did: the reference for the comparisons below.
struct Reference {
    Reference(const PyRegex &re)
        : search(re.translated_pattern(), options(re)),
          full(QStringLiteral("(*LF)(?:") + re.translated_pattern().mid(5) + QStringLiteral(")\\z"), options(re))
    {
    }
    static QRegularExpression::PatternOptions options(const PyRegex &re)
    {
        QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
        if (re.ignore_case())
            o |= QRegularExpression::CaseInsensitiveOption;
        return o;
    }
    QRegularExpression search, full;
};

} // namespace

class TestPyRegex : public QObject {
    Q_OBJECT
private slots:
    // Each case's expected result is what the reference semantics give.
    void semantics_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("icase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("expected");
        row("space class", "sub", u"\\s", false, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000b\u200b\ufeff\u180e_c", u"_", 0, u"a_______b\u200b\ufeff\u180e_c");
        row("non-space", "sub", u"\\S", false, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000b\u200b\ufeff\u180e_c", u"_", 0, u"_ \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000______");
        row("negated space in class", "sub", u"[^\\s]+", false, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000b\u200b\ufeff\u180e_c", u"#", 0, u"# \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000#");
        row("space and digit class", "sub", u"[\\s\\d]", false, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000b\u200b\ufeff\u180e_c1\u0663", u"_", 0, u"a_______b\u200b\ufeff\u180e_c__");
        row("non-space in class", "sub", u"[\\S]", false, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000b\u200b\ufeff\u180e_c", u"#", 0, u"# \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000######");
        row("negated non-space", "sub", u"[^\\S]", false, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000b\u200b\ufeff\u180e_c", u"#", 0, u"a#######b\u200b\ufeff\u180e_c");
        row("negated space and letter", "sub", u"[^\\sa]", false, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000b\u200b\ufeff\u180e_c", u"#", 0, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000######");
        row("non-space or blank", "sub", u"[\\S ]+", false, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000b\u200b\ufeff\u180e_c", u"#", 0, u"#\x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000#");
        row("not blank nor non-space", "sub", u"[^\\S ]", false, u"a \x09" u"\x0a" u"\x1c" u"\x85" u"\u00a0\u3000b\u200b\ufeff\u180e_c", u"#", 0, u"a ######b\u200b\ufeff\u180e_c");
        row("dot skips line feed", "findall", u"a.b", false, u"a\x0a" u"b a\x0d" u"b a\x09" u"b a\u2028b", u"", 0, u"a\x0d" u"b|a\x09" u"b|a\u2028b");
        row("dollar before final line feed", "search", u"a$", false, u"xa\x0a", u"", 0, u"1,2:a");
        row("dollar not before two line feeds", "search", u"a$", false, u"xa\x0a" u"\x0a", u"", 0, u"none");
        row("dollar not before carriage return", "search", u"a$", false, u"xa\x0d", u"", 0, u"none");
        row("dollar inside text", "search", u"a$", false, u"a\x0a" u"b", u"", 0, u"none");
        row("Z is the very end", "search", u"a\\Z", false, u"xa\x0a", u"", 0, u"none");
        row("caret at start only", "findall", u"^\\w", false, u"ab\x0a" u"cd", u"", 0, u"a");
        row("match anchored at start", "match", u"a|ab", false, u"abc", u"", 0, u"0,1:a");
        row("match does not search", "match", u"b", false, u"ab", u"", 0, u"none");
        row("match at offset", "match", u"b", false, u"ab", u"", 1, u"1,2:b");
        row("search from offset", "search", u"a", false, u"aXa", u"", 1, u"2,3:a");
        row("caret not at offset", "search", u"^a", false, u"ba", u"", 1, u"none");
        row("lookbehind sees before offset", "match", u"(?<=b)a", false, u"ba", u"", 1, u"1,2:a");
        row("fullmatch tries alternatives", "fullmatch", u"a|ab", false, u"ab", u"", 0, u"0,2:ab");
        row("fullmatch needs the end", "fullmatch", u"a", false, u"ab", u"", 0, u"none");
        row("fullmatch not before line feed", "fullmatch", u"a", false, u"a\x0a", u"", 0, u"none");
        row("group reference", "sub", u"(\\w+) (\\w+)", false, u"ab cd ef gh", u"\\2 \\1", 0, u"cd ab gh ef");
        row("named group", "sub", u"(?P<w>\\w)-", false, u"a-b-", u"<\\g<w>\\g<1>>", 0, u"<aa><bb>");
        row("missing group is empty", "sub", u"(a)|b", false, u"ab", u"[\\1]", 0, u"[a][]");
        row("replacement escapes", "sub", u",", false, u"a,b", u"\\n\\t\\\\", 0, u"a\x0a" u"\x09" u"\\b");
        row("unknown punct escape kept", "sub", u"a", false, u"a", u"\\-", 0, u"\\-");
        row("octal in replacement", "sub", u"a", false, u"a", u"\\101\\01", 0, u"A\x01");
        row("two-digit group", "sub", u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", false, u"abcdefghijk", u"\\11\\g<1>0", 0, u"ka0");
        row("empty matches sub", "sub", u"x*", false, u"abxd", u"-", 0, u"-a-b--d-");
        row("empty matches findall", "findall", u"x*", false, u"abxd", u"", 0, u"||x||");
        row("empty matches split", "split", u"x*", false, u"axbc", u"", 0, u"|a||b|c|");
        row("split keeps groups", "split", u"(a)|b", false, u"xbyaz", u"", 0, u"x|<None>|y|a|z");
        row("split max", "split", u",", false, u"a,b,c,d", u"2", 0, u"a|b|c,d");
        row("findall one group", "findall", u"(\\w)=\\d", false, u"a=1 b=2", u"", 0, u"a|b");
        row("word boundary", "findall", u"\\bcat\\b", false, u"cat scat cat. cats", u"", 0, u"cat|cat");
        row("unicode digits", "findall", u"\\d+", false, u"x\u0663\u0664y12\uff15", u"", 0, u"\u0663\u0664|12\uff15");
        row("unicode word", "findall", u"\\w+", false, u"\u00e9t\u00e9_1 \u05d0\u05d1 \u4e2d", u"", 0, u"\u00e9t\u00e9_1|\u05d0\u05d1|\u4e2d");
        row("ignore case", "findall", u"\\u00e4b", true, u"\u00c4B \u00e4b aB", u"", 0, u"\u00c4B|\u00e4b");
        row("ignore case kelvin", "findall", u"k", true, u"K k \u212a", u"", 0, u"K|k|\u212a");
        row("ignore case ascii class", "findall", u"[a-z]+", true, u"AbC", u"", 0, u"AbC");
        row("hex escape", "sub", u"\\x15.*", false, u"a\x15" u"b c\x0a" u"d", u"", 0, u"a\x0a" u"d");
        row("unicode escapes", "findall", u"\\u00e9|\\U0001F600", false, u"e\u00e9\U0001f600", u"", 0, u"\u00e9|\U0001f600");
        row("escaped punctuation", "sub", u"\\<\\/\\=\\.", false, u"x</=.y", u"", 0, u"xy");
        row("bracket first in class", "findall", u"[]a]+", false, u"x]a]y", u"", 0, u"]a]");
        row("negated bracket first", "findall", u"[^]a]+", false, u"x]a]y", u"", 0, u"x|y");
        row("bracket inside class", "findall", u"[[:a]+", false, u"[:a] b", u"", 0, u"[:a");
        row("back reference", "findall", u"(a)\\1", false, u"aaab", u"", 0, u"a");
        row("octal escape", "findall", u"\\101\\01", false, u"A\x01", u"", 0, u"A\x01");
        row("class octal", "findall", u"[\\1]", false, u"\x01" u"a", u"", 0, u"\x01");
        row("brace from zero", "sub", u"a{,2}", false, u"aaa", u"-", 0, u"---");
        row("brace literal", "findall", u"a{x}", false, u"a{x}", u"", 0, u"a{x}");
        row("brace plain", "findall", u"a{2}", false, u"aaaaa", u"", 0, u"aa|aa");
        row("dot non-BMP", "sub", u".", false, u"\U0001f600a", u"x", 0, u"xx");
        row("greedy", "search", u"<.*>", false, u"<a> <b>", u"", 0, u"0,7:<a> <b>");
        row("lazy", "search", u"<.*?>", false, u"<a> <b>", u"", 0, u"0,3:<a>");
        row("backspace in class", "findall", u"[\\b]", false, u"a\x08" u"b", u"", 0, u"\x08");
        row("vertical tab", "findall", u"\\v", false, u"a\x0b" u"b", u"", 0, u"\x0b");
        row("inline ignore case", "findall", u"(?i)ab", false, u"AB ab aB", u"", 0, u"AB|ab|aB");
        row("inline dotall", "search", u"(?s)a.b", false, u"a\x0a" u"b", u"", 0, u"0,3:a\x0a" u"b");
        row("inline multiline", "findall", u"(?m)^\\w", false, u"ab\x0a" u"cd", u"", 0, u"a|c");
        row("multiline dollar", "findall", u"(?m)\\w$", false, u"ab\x0a" u"cd\x0a", u"", 0, u"b|d");
        row("verbose", "findall", u"(?x) a \\s b  # comment", false, u"a b a  b", u"", 0, u"a b");
        row("named back reference", "findall", u"(?P<q>[\\'\"]).*?(?P=q)", false, u"\"a\" 'b'", u"", 0, u"\"|'");
        row("unfinished brace", "findall", u"a{1", false, u"a{1", u"", 0, u"a{1");
        row("unfinished brace range", "findall", u"a{1,2", false, u"a{1,2", u"", 0, u"a{1,2");
        row("brace open max", "findall", u"a{2,}", false, u"aaaaa a", u"", 0, u"aaaaa");
        row("lookahead", "findall", u"\\w+(?=!)", false, u"hi! no", u"", 0, u"hi");
        row("negative lookbehind", "findall", u"(?<!x)b", false, u"xb ab", u"", 0, u"b");
        row("possessive", "search", u"a*+a", false, u"aaa", u"", 0, u"none");
        row("atomic group", "search", u"(?>a*)a", false, u"aaa", u"", 0, u"none");
        row("fullmatch verbose comment", "fullmatch", u"(?x)ab # end", false, u"ab", u"", 0, u"0,2:ab");
        row("comment group", "findall", u"a(?#x(y)b", false, u"ab", u"", 0, u"ab");
        row("group after a comment", "sub", u"(?#c)(a)(?P<n>b)\\1(?P=n)", false, u"abab", u"\\2\\1", 0, u"ba");
        row("split on white space", "split", u"\\s+", false, u"a\u00a0b\u3000 c", u"", 0, u"a|b|c");
        // Near what Python refuses, and taken as Python takes it.
        row("fixed-width alternatives behind", "sub", u"(?<=a|b)c", false, u"ac bc cc", u"[\\g<0>]", 0, u"a[c] b[c] cc");
        row("two characters behind", "sub", u"(?<=ab)c", false, u"abc bc", u"[\\g<0>]", 0, u"ab[c] bc");
        row("a counted repeat behind", "sub", u"(?<=a{2})c", false, u"aac ac", u"[\\g<0>]", 0, u"aa[c] ac");
        row("alternatives of two behind", "sub", u"(?<=ab|cd)e", false, u"abe cde be", u"[\\g<0>]", 0, u"ab[e] cd[e] be");
        row("a group of one width behind", "sub", u"(?<=(?:a|b)c)d", false, u"acd bcd cd", u"[\\g<0>]", 0, u"ac[d] bc[d] cd");
        row("a reference behind to an earlier group", "sub", u"(a)(?<=\\1)b", false, u"ab b", u"[\\g<0>]", 0, u"[ab] b");
        row("a named reference behind", "sub", u"(?P<n>a)(?<=(?P=n))b", false, u"ab b", u"[\\g<0>]", 0, u"[ab] b");
        row("negative look-behind of one width", "sub", u"(?<!a|b)c", false, u"ac xc", u"[\\g<0>]", 0, u"ac x[c]");
        row("conditional on a number", "sub", u"(a)?(?(1)b|c)", false, u"ab c b", u"[\\g<0>]", 0, u"[ab] [c] b");
        row("conditional on a name", "sub", u"(?P<n>a)?(?(n)b|c)", false, u"ab c b", u"[\\g<0>]", 0, u"[ab] [c] b");
        row("conditional on a later group", "sub", u"(?(2)a|b)(c)(d)?", false, u"bcd acd", u"[\\g<0>]", 0, u"[bcd] acd");
        row("named back reference", "sub", u"(?P<n>a)(?P=n)", false, u"aa ab", u"[\\g<0>]", 0, u"[aa] ab");
        row("scoped flag", "sub", u"(?i:a)b", false, u"Ab AB ab", u"[\\g<0>]", 0, u"[Ab] AB [ab]");
        row("scoped flag off", "sub", u"(?i)(?-i:a)b", false, u"Ab AB ab", u"[\\g<0>]", 0, u"Ab AB [ab]");
        row("global flag at the start", "sub", u"(?i)ab", false, u"AB ab", u"[\\g<0>]", 0, u"[AB] [ab]");
        row("global flag after a comment", "sub", u"(?#c)(?i)ab", false, u"AB ab", u"[\\g<0>]", 0, u"[AB] [ab]");
        row("two global flags", "sub", u"(?i)(?s)a.b", false, u"A\x0a" u"B", u"[\\g<0>]", 0, u"[A\x0a" u"B]");
        row("global flag after verbose space", "sub", u"(?x) (?i) a b", false, u"AB ab", u"[\\g<0>]", 0, u"[AB] [ab]");
        row("group forms in a verbose comment", "sub", u"(?x)a # (?R) a(?i)b (?<=a|bb)", false, u"a", u"[\\g<0>]", 0, u"[a]");
        row("atomic group", "sub", u"(?>a|ab)c", false, u"ac abc", u"[\\g<0>]", 0, u"[ac] abc");
        row("look-ahead of varying width", "sub", u"x(?=a|bb)", false, u"xa xbb xb", u"[\\g<0>]", 0, u"[x]a [x]bb xb");
        // Verbose mode passes over " \t\n\r\v\f" only: the other white
        // space of a pattern is a character to match (a left-to-right mark in
        // Hebrew or Arabic text among them).
        row("verbose next line", "sub", u"(?x)a\u0085b", false, u"a\u0085b ab", u"#", 0, u"# ab");
        row("verbose left-to-right mark", "sub", u"(?x) a \u200e b", false, u"a\u200eb ab", u"#", 0, u"# ab");
        row("verbose right-to-left mark", "sub", u"(?x)a\u200f+", false, u"a\u200f\u200f a", u"#", 0, u"# a");
        row("verbose line separator", "sub", u"(?x)a\u2028b", false, u"a\u2028b ab", u"#", 0, u"# ab");
        row("verbose paragraph separator", "sub", u"(?x:a\u2029b)", false, u"a\u2029b ab", u"#", 0, u"# ab");
        row("verbose space and tab", "sub", u"(?x)a \tb", false, u"a \tb ab", u"#", 0, u"a \tb #");
    }
    void semantics()
    {
        TestEnv env;
        QFETCH(QString, op);
        QFETCH(QString, pattern);
        QFETCH(bool, icase);
        QFETCH(QString, text);
        QFETCH(QString, arg);
        QFETCH(int, pos);
        QFETCH(QString, expected);
        const PyRegex re(pattern, icase);
        QString got;
        if (op == "sub") {
            got = re.sub(arg, text);
        } else if (op == "search") {
            got = show_match(re.search(text, pos));
        } else if (op == "match") {
            got = show_match(re.match(text, pos));
        } else if (op == "fullmatch") {
            got = show_match(re.fullmatch(text, pos));
        } else if (op == "findall") {
            got = re.findall(text).join('|');
        } else if (op == "split") {
            QStringList parts = re.split(text, arg.isEmpty() ? 0 : arg.toInt());
            for (QString &p : parts)
                if (p.isNull())
                    p = "<None>";
            got = parts.join('|');
        } else {
            QFAIL("unknown operation");
        }
        QCOMPARE(got, expected);
    }

    // "\s", "\S", "[^\s]" and pystr::is_space agree with the set over every
    // code point.
    void white_space_set()
    {
        TestEnv env;
        const PyRegex space(QStringLiteral("\\s"));
        const PyRegex non_space(QStringLiteral("\\S"));
        const PyRegex not_in_class(QStringLiteral("[^\\s]"));
        const PyRegex space_in_class(QStringLiteral("[x\\s]"));
        int mismatches = 0;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const bool want = expected_space(c);
            // Every code point outside the first planes' interesting ranges is
            // checked with the cheap helper only.
            if (c < 0x3100 || (c >= 0xFE00 && c <= 0xFFFF) || c == 0x1D7CE) {
                const QString s = cp(c);
                if (bool(space.fullmatch(s)) != want || bool(non_space.fullmatch(s)) == want
                    || bool(not_in_class.fullmatch(s)) == want
                    || bool(space_in_class.fullmatch(s)) != (want || c == U'x'))
                    ++mismatches;
            }
            if (pystr::is_space(c) != want)
                ++mismatches;
        }
        QCOMPARE(mismatches, 0);
    }

    void strip_and_split()
    {
        TestEnv env;
        const QString text = QString::fromUtf16(u"\u3000 a\u00a0b\tc\u200bd \x0a");
        QCOMPARE(pystr::strip(text), QString::fromUtf16(u"a\u00a0b\tc\u200bd"));
        QCOMPARE(pystr::split(text), (QStringList{"a", "b", QString::fromUtf16(u"c\u200bd")}));
        QVERIFY(pystr::is_blank(QString::fromUtf16(u" \t\u3000\x0a")));
        QVERIFY(pystr::is_blank(QString()));
        QVERIFY(!pystr::is_blank(QString::fromUtf16(u" \u200b")));
    }

    void bad_patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("position");
        QTest::newRow("open group") << "a(" << 2;
        QTest::newRow("close group") << "a)" << 1;
        QTest::newRow("open class") << "x[ab" << 1;
        QTest::newRow("unknown letter escape") << "x\\q" << 1;
        QTest::newRow("engine-only escape") << "\\h" << 0;
        QTest::newRow("trailing backslash") << "ab\\" << 2;
        QTest::newRow("nothing to repeat") << "*a" << 0;
        QTest::newRow("engine verb") << "(*LF)a" << 1;
        QTest::newRow("bad range") << "[z-a]" << -1;
        QTest::newRow("short hex") << "\\x1" << 0;
        QTest::newRow("reversed braces") << "a{2,1}" << -1;
        QTest::newRow("missing group") << "(a)\\2" << -1;
        QTest::newRow("named escape") << "\\N{DASH}" << 0;
        QTest::newRow("reference to an open group") << "(a\\1)" << 2;
        QTest::newRow("reference before the group") << "\\1(a)" << 1;
        QTest::newRow("named reference before the group") << "(?P=n)(?P<n>a)" << 4;
        QTest::newRow("unterminated comment") << "a(?#b" << 1;
    }
    void bad_patterns()
    {
        TestEnv env;
        QFETCH(QString, pattern);
        QFETCH(int, position);
        try {
            PyRegex re(pattern);
            QFAIL("compiled");
        } catch (const RegexError &e) {
            const QString what = QString::fromStdString(e.what());
            QVERIFY2(what.startsWith("invalid pattern '" + pattern + "': "), qPrintable(what));
            QVERIFY2(!e.reason.isEmpty(), qPrintable(what));
            QCOMPARE(e.pattern, pattern);
            if (position >= 0)
                QCOMPARE(e.position, qsizetype(position));
            QVERIFY2(what.contains(" at position "), qPrintable(what));
        }
    }

    // What Python's re refuses is refused, with its reason, though the
    // engine has a meaning for it.
    void refused_as_python_refuses_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("reason");
        const QString unknown = QStringLiteral("unknown extension ?%1");
        const QString fixed_width = QStringLiteral("look-behind requires fixed-width pattern");
        const QString own_group = QStringLiteral("cannot refer to group defined in the same lookbehind subpattern");
        const QString global = QStringLiteral("global flags not at the start of the expression");
        QTest::newRow("recursion after an empty alternative") << "|(?0)" << unknown.arg("0");
        QTest::newRow("recursion and a caret") << "^|(?0)" << unknown.arg("0");
        QTest::newRow("recursion in a group") << "(?:|(?0))" << unknown.arg("0");
        QTest::newRow("recursion by R") << "|(?R)" << unknown.arg("R");
        QTest::newRow("recursion and a boundary") << "|(?0)\\b" << unknown.arg("0");
        QTest::newRow("subroutine call") << "(a)(?1)" << unknown.arg("1");
        QTest::newRow("relative call forward") << "(a)(?+1)" << unknown.arg("+");
        QTest::newRow("relative call back") << "(a)(?-1)" << "missing flag";
        QTest::newRow("call by name") << "(?P<n>a)(?&n)" << unknown.arg("&");
        QTest::newRow("call by P name") << "(?P<n>a)(?P>n)" << unknown.arg("P>");
        QTest::newRow("branch reset") << "(?|a|b)" << unknown.arg("|");
        QTest::newRow("callout") << "(?C1)a" << unknown.arg("C");
        QTest::newRow("empty group") << "(?)" << unknown.arg(")");
        QTest::newRow("angle named group") << "(?<n>a)" << unknown.arg("<n");
        QTest::newRow("quoted named group") << "(?'n'a)" << unknown.arg("'");
        QTest::newRow("flag reset") << "(?^)a" << unknown.arg("^");
        QTest::newRow("engine-only flag") << "(?J)a" << unknown.arg("J");
        QTest::newRow("no flag after minus") << "(?-)a" << "missing flag";
        QTest::newRow("flag on and off") << "(?i-i:a)" << "bad inline flags: flag turned on and off";
        QTest::newRow("look-behind of alternatives of two widths") << "(?<!a|bb)" << fixed_width;
        QTest::newRow("look-behind of a repeat") << "(?<=a+)" << fixed_width;
        QTest::newRow("look-behind of a counted range") << "(?<=a{1,2})" << fixed_width;
        QTest::newRow("look-behind of two and one") << "(?<=ab|c)" << fixed_width;
        QTest::newRow("look-behind with a group of two widths") << "(?<=x(?:a|bb))" << fixed_width;
        QTest::newRow("look-behind with a conditional of two widths") << "(a)(?<=(?(1)b|cc))" << fixed_width;
        QTest::newRow("look-behind refers to its own group") << "(?<=(a)\\1)" << own_group;
        QTest::newRow("look-behind's conditional on its own group") << "(?<=(a)(?(1)b))" << own_group;
        QTest::newRow("look-behind refers to its own named group") << "(?P<n>a)(?<=(?P<m>b)(?P=m))" << own_group;
        QTest::newRow("global flag after an item") << "a(?i)b" << global;
        QTest::newRow("global flag in a later alternative") << "a|(?i)b" << global;
        QTest::newRow("global flag in a group") << "(?:(?i)a)" << global;
        QTest::newRow("global flag after a verbose item") << "(?x)a(?i)b" << global;
        QTest::newRow("conditional on an angle name") << "(?P<n>a)(?(<n>)b|c)" << "bad character in group name '<n>'";
        QTest::newRow("conditional on recursion") << "(?(R)a|b)" << "unknown group name 'R'";
        QTest::newRow("conditional define") << "(?(DEFINE)a)" << "unknown group name 'DEFINE'";
        QTest::newRow("conditional on an assertion") << "(?(?=a)a|b)" << "bad character in group name '?=a'";
        QTest::newRow("two repeats about a comment") << "a*(?#c)+" << "multiple repeat";
    }
    void refused_as_python_refuses()
    {
        TestEnv env;
        QFETCH(QString, pattern);
        QFETCH(QString, reason);
        for (bool icase : {false, true}) {
            try {
                PyRegex re(pattern, icase);
                QFAIL("compiled");
            } catch (const RegexError &e) {
                const QString what = QString::fromStdString(e.what());
                QVERIFY2(what.startsWith("invalid pattern '" + pattern + "': "), qPrintable(what));
                QCOMPARE(e.reason, reason);
            }
        }
    }

    // A range with a class at either end is refused as Python refuses it:
    // its text names each end by its first character (by the backslash and
    // the next one for an escape), and its position is reckoned from those.
    void range_with_a_class_at_an_end_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("position");
        QTest::newRow("non-space to a letter") << "[\\S-a]" << "bad character range \\S-a" << 1;
        QTest::newRow("a letter to non-space") << "[a-\\S]" << "bad character range a-\\S" << 1;
        QTest::newRow("white space to a letter") << "[\\s-a]" << "bad character range \\s-a" << 1;
        QTest::newRow("a letter to a digit") << "[a-\\d]" << "bad character range a-\\d" << 1;
        QTest::newRow("word to a letter, negated") << "x[^\\w-a]" << "bad character range \\w-a" << 3;
        QTest::newRow("after other items") << "[a-z\\W-a]" << "bad character range \\W-a" << 4;
        QTest::newRow("a hex escape to a class") << "[\\x41-\\D]" << "bad character range \\x-\\D" << 3;
        QTest::newRow("a class to a hyphen") << "[\\S--]" << "bad character range \\S--" << 1;
        QTest::newRow("verbose") << "(?x)[ \\S-a]" << "bad character range \\S-a" << 6;
    }
    void range_with_a_class_at_an_end()
    {
        TestEnv env;
        QFETCH(QString, pattern);
        QFETCH(QString, reason);
        QFETCH(int, position);
        try {
            PyRegex re(pattern);
            QFAIL("compiled");
        } catch (const RegexError &e) {
            QCOMPARE(e.reason, reason);
            QCOMPARE(e.position, qsizetype(position));
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("invalid pattern '%1': %2 at position %3")
                                                           .arg(pattern, reason, QString::number(position)));
        }
        // A hyphen next to the closing bracket, or after a range, is itself.
        QCOMPARE(PyRegex(QStringLiteral("[\\S-]+")).sub(QStringLiteral("#"), QStringLiteral("a-b c")),
                 QStringLiteral("# #"));
        QCOMPARE(PyRegex(QStringLiteral("[-\\s]")).sub(QStringLiteral("#"), QStringLiteral("a-b c")),
                 QStringLiteral("a#b#c"));
        QCOMPARE(PyRegex(QStringLiteral("[a-c-\\s]")).sub(QStringLiteral("#"), QStringLiteral("b-d e")),
                 QStringLiteral("##d#e"));
    }

    // A conditional is no group: the groups after it are numbered as Python
    // numbers them, and a reference names the group it means.
    void groups_after_a_conditional()
    {
        TestEnv env;
        const PyRegex re(QStringLiteral("(a)(?(1)b)((c)\\3)"));
        QCOMPARE(re.group_count(), 3);
        const PyMatch m = re.match(QStringLiteral("abcc"));
        QVERIFY(m);
        QCOMPARE(m.groups(), (QStringList{"a", "cc", "c"}));
        QVERIFY(!re.match(QStringLiteral("abca")));
        const PyRegex named(QStringLiteral("(?P<x>a)?(?(x)b|c)(?P<y>d)"));
        QCOMPARE(named.group_count(), 2);
        QCOMPARE(named.sub(QStringLiteral("<\\g<y>\\2>"), QStringLiteral("abd cd")), QStringLiteral("<dd> <dd>"));
    }

    void error_text()
    {
        TestEnv env;
        try {
            PyRegex re(QStringLiteral("a("));
            QFAIL("compiled");
        } catch (const RegexError &e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("invalid pattern 'a(': missing closing parenthesis at position 2"));
        }
    }

    void bad_templates_data()
    {
        QTest::addColumn<QString>("repl");
        QTest::newRow("group beyond") << "\\2";
        QTest::newRow("unknown name") << "\\g<x>";
        QTest::newRow("unterminated name") << "\\g<1";
        QTest::newRow("no angle") << "\\g1";
        QTest::newRow("letter escape") << "\\q";
        QTest::newRow("trailing backslash") << "a\\";
    }
    void bad_templates()
    {
        TestEnv env;
        QFETCH(QString, repl);
        const PyRegex re(QStringLiteral("(a)"));
        try {
            re.sub(repl, QStringLiteral("a"));
            QFAIL("accepted");
        } catch (const RegexError &e) {
            QVERIFY2(QString::fromStdString(e.what()).startsWith("invalid replacement '" + repl + "': "),
                     e.what());
        }
    }

    // A match's expand() fills the template as sub() does; a bad template
    // is refused whether or not anything matches, as Python does.
    void expand_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("repl");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("group 1 and the whole match") << "(\\w)=(\\d)?" << "x= y=1" << "[\\1|\\g<0>]" << "[x|x=]";
        QTest::newRow("a group that took no part is empty") << "a(b)?" << "ac" << "<\\1>" << "<>";
        QTest::newRow("named and numbered") << "(?P<k>\\w+):(?P<v>\\w+)" << "a:b" << "\\g<v>\\g<1>" << "ba";
        QTest::newRow("escapes") << "(-)" << "a-b" << "\\t\\1\\n\\\\\\-" << "\t-\n\\\\-";
        QTest::newRow("two-digit group, then a digit") << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)" << "abcdefghij"
                                                       << "\\10\\g<1>0" << "ja0";
        QTest::newRow("a group seen by a look-behind") << "(?<=(\\w))-" << "a-" << "\\1\\1" << "aa";
    }
    void expand()
    {
        TestEnv env;
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QString, repl);
        QFETCH(QString, expanded);
        const PyRegex re(pattern);
        const PyMatch m = re.search(text);
        QVERIFY(m);
        QCOMPARE(m.expand(repl), expanded);

        // The same from the units a search read, at the match it found.
        const PyRegex::Replacement r = re.replacement(repl);
        QVERIFY(!r.is_fixed());
        const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
        qsizetype start = 0;
        qsizetype end = 0;
        QVERIFY(re.search_units(units, 0, text.size(), 0, &start, &end));
        QString out = QStringLiteral(">");
        QVERIFY(re.expand_in_units(r, units, 0, text.size(), false, start, end, &out));
        QCOMPARE(out, QStringLiteral(">") + expanded);
        // Not a match there: nothing is added.
        out.clear();
        QVERIFY(!re.expand_in_units(r, units, 0, text.size(), false, start + 1, end, &out));
        QVERIFY(out.isEmpty());
    }

    void fixed_replacements()
    {
        TestEnv env;
        const PyRegex re(QStringLiteral("(a)"));
        QVERIFY(re.replacement(QStringLiteral("x\\t\\-")).is_fixed());
        QCOMPARE(re.replacement(QStringLiteral("x\\t\\-")).fixed_text(), QStringLiteral("x\t\\-"));
        QVERIFY(re.replacement(QString()).is_fixed());
        QVERIFY(re.replacement(QString()).fixed_text().isEmpty());
        QVERIFY(!re.replacement(QStringLiteral("\\g<0>")).is_fixed());
    }

    void expand_refuses_bad_templates_data()
    {
        QTest::addColumn<QString>("repl");
        QTest::addColumn<QString>("reason");
        QTest::newRow("group beyond") << "x\\2" << "invalid group reference 2 at position 2";
        QTest::newRow("numbered group beyond") << "\\g<3>" << "invalid group reference 3 at position 3";
        QTest::newRow("unknown name") << "\\g<nope>" << "unknown group name 'nope' at position 3";
        QTest::newRow("letter escape") << "\\q" << "bad escape \\q at position 0";
    }
    void expand_refuses_bad_templates()
    {
        TestEnv env;
        QFETCH(QString, repl);
        QFETCH(QString, reason);
        const PyRegex re(QStringLiteral("(?P<a>a)"));
        const QString expected = QStringLiteral("invalid replacement '") + repl + QStringLiteral("': ") + reason;
        for (int way = 0; way < 3; ++way) {
            try {
                if (way == 0)
                    re.search(QStringLiteral("a")).expand(repl);
                else if (way == 1)
                    re.replacement(repl); // nothing to match at all
                else
                    re.sub(repl, QStringLiteral("no match here"));
                QFAIL("accepted");
            } catch (const RegexError &e) {
                QCOMPARE(QString::fromUtf8(e.what()), expected);
            }
        }
    }

    // At the place where a search found a match, the groups are those of
    // that match: with the case ignored, a look-behind before the stretch
    // searched, and after an empty match (a step of the chain may then take
    // only a match of some length there).
    void expand_at_a_found_match()
    {
        TestEnv env;
        const QString text = QStringLiteral("xDog");
        const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
        const PyRegex caseless(QStringLiteral("(?<=(x))(d)(o)"), true);
        qsizetype start = 0;
        qsizetype end = 0;
        QVERIFY(caseless.search_units(units, 0, text.size(), 0, &start, &end));
        QString out;
        QVERIFY(caseless.expand_in_units(caseless.replacement(QStringLiteral("\\3\\2\\1")), units, 0, text.size(),
                                         false, start, end, &out));
        QCOMPARE(out, QStringLiteral("oDx"));
        // Without the unit before it in the stretch, the look-behind fails.
        out.clear();
        QVERIFY(!caseless.expand_in_units(caseless.replacement(QStringLiteral("\\2")), units, 1, text.size(), false,
                                          start, end, &out));
        QVERIFY(out.isEmpty());

        // "a*?" matches empty at 0 first; a match of some length there is
        // the one a chain step after that empty match takes.
        const QString as = QStringLiteral("aa");
        const PyRegex lazy(QStringLiteral("(a*?)(?:a|$)"));
        const QList<PyMatch> matches = lazy.finditer(as);
        QVERIFY(!matches.isEmpty());
        out.clear();
        QVERIFY(lazy.expand_in_units(lazy.replacement(QStringLiteral("<\\1>")),
                                     reinterpret_cast<const char16_t *>(as.utf16()), 0, as.size(), false,
                                     matches[0].start(), matches[0].end(), &out));
        QCOMPARE(out, QStringLiteral("<") + matches[0].group(1) + QStringLiteral(">"));
    }

    void match_object()
    {
        TestEnv env;
        const PyRegex re(QStringLiteral("(?P<word>\\w+)(?:(-)|(=))(\\d)?"));
        QCOMPARE(re.group_count(), 4);
        const PyMatch m = re.search(QStringLiteral("  ab=x"));
        QVERIFY(m);
        QCOMPARE(m.captured_count(), 4);
        QCOMPARE(m.group(), QStringLiteral("ab="));
        QCOMPARE(m.group("word"), QStringLiteral("ab"));
        QCOMPARE(m.start(1), qsizetype(2));
        QCOMPARE(m.end(1), qsizetype(4));
        QVERIFY(!m.matched(2));
        QVERIFY(m.group(2).isNull());
        QCOMPARE(m.start(2), qsizetype(-1));
        QVERIFY(m.matched(3));
        QCOMPARE(m.groups(), (QStringList{"ab", QString(), "=", QString()}));
        QVERIFY(m.groups()[1].isNull());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m.group(5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m.group(QStringLiteral("nope")));
        QVERIFY(!re.search(QStringLiteral("!!")));
        QCOMPARE(re.findall_groups(QStringLiteral("a-1 b=")),
                 (QList<QStringList>{{"a", "-", "", "1"}, {"b", "", "=", ""}}));
    }

    void replacement_forms()
    {
        TestEnv env;
        const PyRegex re(QStringLiteral("a(b)?"));
        int n = 0;
        QCOMPARE(re.subn(QStringLiteral("<\\1>"), QStringLiteral("ab a x ab"), &n), QStringLiteral("<b> <> x <b>"));
        QCOMPARE(n, 3);
        QCOMPARE(re.sub(QStringLiteral("_"), QStringLiteral("aaaa"), 2), QStringLiteral("__aa"));
        const auto upper = [](const PyMatch &m) { return m.group().toUpper(); };
        QCOMPARE(re.sub(upper, QStringLiteral("ab-a")), QStringLiteral("AB-A"));
        // No match gives the same text back.
        QCOMPARE(re.sub(QStringLiteral("_"), QStringLiteral("xyz")), QStringLiteral("xyz"));
        // Positions are for the whole text: "^" does not match at a later offset.
        QCOMPARE(PyRegex(QStringLiteral("^a")).finditer(QStringLiteral("aa"), 1).size(), 0);
    }

    // A lone surrogate neither stops matching nor gets lost.
    void lone_surrogate()
    {
        TestEnv env;
        const QString text = QStringLiteral("ab") + QChar(0xD800) + QStringLiteral(" cd");
        const PyRegex word(QStringLiteral("\\w+"));
        QCOMPARE(word.findall(text), (QStringList{"ab", "cd"}));
        QCOMPARE(word.sub(QStringLiteral("<\\g<0>>"), text), QStringLiteral("<ab>") + QChar(0xD800) + " <cd>");
        const PyMatch m = PyRegex(QStringLiteral("b(.)")).search(text);
        QVERIFY(m);
        QCOMPARE(m.group(1), QString(QChar(0xD800)));
        QCOMPARE(PyRegex(QStringLiteral("\\s")).split(text), (QStringList{QStringLiteral("ab") + QChar(0xD800), "cd"}));
    }

    void escape_round_trip()
    {
        TestEnv env;
        const QString text = QString::fromUtf16(u"a.b*c[d]\\e(f)|g$^{2}+?\u00e9 \x0a-#");
        const PyRegex re(PyRegex::escape(text));
        QVERIFY(re.fullmatch(text));
        QVERIFY(!re.fullmatch(text + "x"));
    }

    void case_insensitive_flag()
    {
        TestEnv env;
        const PyRegex re(QStringLiteral("cookie"), true);
        QVERIFY(re.ignore_case());
        QVERIFY(re.search(QStringLiteral("COOKIES")));
        QVERIFY(!PyRegex(QStringLiteral("cookie")).search(QStringLiteral("COOKIES")));
    }

    // One compiled regex used from several threads at once gives the same
    // results as from one.
    void shared_between_threads()
    {
        TestEnv env;
        const PyRegex re(QStringLiteral("(\\w+)\\s+\\[:([^\\]]*)\\]"));
        const QString text = QStringLiteral("*CHI:\tgonna [: going to] go wanna [: want to] .\n");
        const QString want = re.sub(QStringLiteral("\\2"), text);
        std::atomic<int> bad{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 2000; ++i)
                    if (re.sub(QStringLiteral("\\2"), text) != want)
                        ++bad;
            });
        for (auto &t : threads)
            t.join();
        QCOMPARE(bad.load(), 0);
        QCOMPARE(want, QStringLiteral("*CHI:\t going to go  want to .\n"));
    }

    // Random patterns over random texts give, operation by operation, what
    // the same translated patterns give through QRegularExpression.
    void random_patterns_against_reference()
    {
        TestEnv env;
        const QStringList atoms = {"a", "b", "ab", ".", "\\s", "\\S", "\\w", "\\W", "\\d", "[ab]", "[^a\\s]",
                                   "[\\S ]", " ", "\\.", "x", "\\b", "^", "$", u(u"\u00e9"), "(?:a|b)",
                                   "(a)", "(b|)", "(?P<n>\\w)", "\\n", "[\\s\\d]", "\\Z"};
        const QStringList quantifiers = {"", "", "", "*", "+", "?", "*?", "+?", "{,2}", "{1,3}", "*+"};
        const QStringList chars = {"a", "b", "a", " ", "\n", "\t", "x", "1", ".", u(u"\u3000"), u(u"\u00e9"),
                                   u(u"\u00c9"), u(u"\U0001f600"), QString(QChar(0xD800)), "\r", "\u0663"};
        quint32 seed = 4242;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) & 0x7fff);
        };
        int compared = 0, mismatches = 0;
        auto check = [&](const QString &what, const QString &got, const QString &want) {
            ++compared;
            if (got != want && ++mismatches <= 5)
                qWarning().noquote() << what << "got" << got << "want" << want;
        };
        for (int i = 0; i < 1500; ++i) {
            QString pattern;
            const int n = 1 + next() % 4;
            for (int k = 0; k < n; ++k) {
                const QString atom = atoms[next() % atoms.size()];
                const bool can_repeat = atom != "^" && atom != "$" && atom != "\\b" && atom != "\\Z";
                pattern += atom + (can_repeat ? quantifiers[next() % quantifiers.size()] : QString());
            }
            if (next() % 6 == 0)
                pattern += "|" + atoms[next() % atoms.size()];
            const bool icase = next() % 5 == 0;
            std::unique_ptr<PyRegex> compiled;
            try {
                compiled = std::make_unique<PyRegex>(pattern, icase);
            } catch (const RegexError &) {
                continue; // a name used twice
            }
            const PyRegex &re = *compiled;
            const Reference ref(re);
            QVERIFY2(ref.search.isValid(), qPrintable(pattern));
            for (int t = 0; t < 4; ++t) {
                QString text;
                const int len = next() % 12;
                for (int k = 0; k < len; ++k)
                    text += chars[next() % chars.size()];
                const QString fixed = repaired(text);
                const qsizetype pos = text.isEmpty() ? 0 : next() % (text.size() + 1);
                const QString where = pattern + " on " + text.toUtf8().toPercentEncoding();
                check("search " + where, describe(re.search(text, pos), text),
                      describe(ref.search.match(fixed, pos), text));
                check("match " + where, describe(re.match(text, pos), text),
                      describe(ref.search.match(fixed, pos, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption),
                               text));
                check("fullmatch " + where, describe(re.fullmatch(text, pos), text),
                      describe(ref.full.match(fixed, pos, QRegularExpression::NormalMatch,
                                              QRegularExpression::AnchorAtOffsetMatchOption),
                               text));
                check("matches_at_start " + where, re.matches_at_start(text) ? "yes" : "no",
                      ref.search.match(fixed, 0, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption)
                              .hasMatch()
                          ? "yes"
                          : "no");
                check("contains " + where, re.contains(text) ? "yes" : "no",
                      ref.search.match(fixed).hasMatch() ? "yes" : "no");
                QStringList got_all, want_all;
                for (const PyMatch &m : re.finditer(text, pos))
                    got_all << describe(m, text);
                auto it = ref.search.globalMatch(fixed, pos);
                while (it.hasNext())
                    want_all << describe(it.next(), text);
                check("finditer " + where, got_all.join(u'|'), want_all.join(u'|'));
                // sub() with a constant text and with the whole match, on a
                // plain QString and on a PyText.
                QString want_sub;
                qsizetype last = 0;
                auto it2 = ref.search.globalMatch(fixed);
                while (it2.hasNext()) {
                    const QRegularExpressionMatch m = it2.next();
                    want_sub += text.mid(last, m.capturedStart() - last) + "<" + text.mid(m.capturedStart(), m.capturedLength()) + ">";
                    last = m.capturedEnd();
                }
                want_sub += text.mid(last);
                check("sub " + where, re.sub(QStringLiteral("<\\g<0>>"), text), want_sub);
                check("sub on PyText " + where, re.sub(QStringLiteral("<\\g<0>>"), PyText(text)).str(), want_sub);
            }
        }
        QCOMPARE(mismatches, 0);
        QVERIFY(compared > 40000);
    }

    // A pattern that backtracks exponentially stops at the engine's limit
    // with an error that says so; it is never taken for "no match".
    void catastrophic_pattern_fails()
    {
        TestEnv env;
        const PyRegex re(QStringLiteral("(a+)+$"));
        const QString text = QString(5000, u'a') + u'b';
        // What the call threw: the limit error's text, or why it is wrong.
        auto fails = [&](const std::function<void()> &call) -> bool {
            try {
                call();
            } catch (const RegexLimitError &e) {
                const QString what = QString::fromStdString(e.what());
                if (!what.startsWith(QStringLiteral("pattern '(a+)+$' cannot be matched against this text: "))
                    || !what.contains(QStringLiteral("limit")) || e.pattern != QStringLiteral("(a+)+$")) {
                    qWarning().noquote() << what;
                    return false;
                }
                return true;
            }
            return false;
        };
        QElapsedTimer timer;
        timer.start();
        QVERIFY(fails([&] { re.search(text); }));
        QVERIFY(fails([&] { re.sub(QString(), text); }));
        QVERIFY(fails([&] { re.sub(QString(), PyText(text)); }));
        QVERIFY(fails([&] { re.contains(text); }));
        QVERIFY(fails([&] { re.findall(text); }));
        QVERIFY(fails([&] { re.fullmatch(text); }));
        // It is a RegexError too, for the callers that report those.
        QVERIFY_THROWS_EXCEPTION(RegexError, re.split(text));
        qInfo() << "seven calls gave up after" << timer.elapsed() << "ms";
        // The same pattern still works where it has an answer.
        QCOMPARE(re.sub(QStringLiteral("<\\1>"), QStringLiteral("baaa")), QStringLiteral("b<aaa>"));
        QVERIFY(!re.search(QString(20, u'a') + u'b'));
    }

    // Under a budget, a pattern that backtracks at every place stops once the
    // pass has spent the budget, though each attempt stays below the limit of
    // one attempt: the steps are counted, not timed.
    void budget_stops_a_pass()
    {
        TestEnv env;
        // Each word start costs millions of steps, fewer than one attempt's
        // limit (10 million).
        const PyRegex re(QStringLiteral("\\b(?=(\\w+\\w+)+!)"));
        const QString word = QStringLiteral("abcdefghijklmnopqrstuv ");
        QVERIFY(!re.search(word));
        const QString text = word.repeated(100'000 / int(word.size()));
        // 100 steps a unit of the text, and at least what the longest
        // attempt takes with the tries before it.
        QCOMPARE(RegexBudget(1'000'000).steps(), qint64(100'000'000));
        QCOMPARE(RegexBudget(0).steps(), qint64(40'000'000));
        RegexBudget budget(text.size());
        const RegexBudget::Scope scope(budget);
        QVERIFY_THROWS_EXCEPTION(RegexLimitError, re.search(text));
        QCOMPARE(budget.left(), qint64(0));
        // Every later call of the pass ends the same way, at once.
        QVERIFY_THROWS_EXCEPTION(RegexLimitError, re.sub(QStringLiteral("x"), word));
        // A pass that is not under the spent budget goes on as before.
        RegexBudget other(text.size());
        const RegexBudget::Scope inner(other);
        QVERIFY(!re.search(word));
        QCOMPARE(re.sub(QStringLiteral("<\\g<0>>"), QStringLiteral("ab!")), QStringLiteral("<>ab!"));
    }

    // Repeats of single characters inside one another backtrack a line's
    // length for every step that the compiled code counts: the budget counts
    // each of their places, so a pass over long lines stops as soon as over
    // any other text, where it ran for minutes.
    void budget_counts_nested_repeats()
    {
        TestEnv env;
        const PyRegex re(QStringLiteral("(?=.*.*x)"));
        const QString line(6000, QLatin1Char('a'));
        QVERIFY(!re.search(line.left(50)));
        RegexBudget budget(line.size());
        const RegexBudget::Scope scope(budget);
        QVERIFY_THROWS_EXCEPTION(RegexLimitError, re.sub(QStringLiteral("#"), line));
        // The first costly attempt alone takes more than one attempt may.
        QVERIFY(budget.left() > 0);
    }

    // A pattern whose attempts take a few steps each draws about one step a
    // place: the budget of a long text is far from spent, and the result is
    // the same as outside a budget.
    void budget_of_a_linear_pass()
    {
        TestEnv env;
        const QString line = QStringLiteral("the cat and the dog, then other words there\n");
        const QString text = line.repeated(1'000'000 / int(line.size()));
        for (const char *pattern : {"\\bthe\\b", "\\w+", "(?:a|b|c|\\s)+", "[^\\s]+\\s+(d)", ".*$", "x*"}) {
            const PyRegex re(QString::fromLatin1(pattern));
            const QString outside = re.sub(QStringLiteral("<\\g<0>>"), text);
            RegexBudget budget(text.size());
            const RegexBudget::Scope scope(budget);
            QCOMPARE(re.sub(QStringLiteral("<\\g<0>>"), text), outside);
            const qint64 spent = budget.steps() - budget.left();
            QVERIFY2(spent <= 3 * text.size(), qPrintable(QStringLiteral("%1: %2 steps").arg(pattern).arg(spent)));
        }
    }

    // Under a budget an attempt that takes many steps is made again with
    // more, and the search goes on after it: every call gives what it gives
    // outside a budget, the groups, empty matches, look-behinds and
    // surrogate pairs included; the steps of those attempts are counted.
    void budget_keeps_the_results_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("costly"); // the pass makes costly attempts
        // "(?:a|aa)+c" takes some ten thousand steps at the start of a run of
        // twenty a's that no c follows.
        const QString run = QString(20, QLatin1Char('a'));
        QTest::newRow("costly places, then a match") << "(?:a|aa)+c" << "xy " + run + "b aac " + run + "c" << true;
        QTest::newRow("groups") << "((?:a|aa)+)(c)|(b)" << "x" + run + "b" + run + "b aac" << true;
        QTest::newRow("no match") << "(?:a|aa)+c" << run + "b " + run << true;
        QTest::newRow("costly at the start only") << "^(?:a|aa)+c|b" << run + "bab" << true;
        QTest::newRow("empty matches") << "(?=(?:a|aa)+c)|b*" << run + "b aac b" << true;
        QTest::newRow("look-behind") << "(?<=b)(?:a|aa)+c|(?<=x)a" << "b" + run + "xab" + run + "c" << true;
        const QString smile = QString::fromUtf16(u"\U0001F642");
        QTest::newRow("surrogate pairs") << "(?:a|aa|\U0001F642)+c" << smile + run + smile + "b" + smile + "c" << true;
        QTest::newRow("a word after costly places") << "\\b(?=(\\w+\\w+)+!)|\\bd\\w+"
                                                     << "abcdefghijklmnopqr dog abcdefghijklmnopqr dig" << true;

        // Lazy, possessive and counted repeats, classes, escapes, surrogate
        // pairs, comments of the verbose mode between a character and its
        // repeat give what they give outside a budget, on a short text and
        // on a long one.
        const QString repeats = QStringLiteral("aab abbb b\u00e9\u00e9 x1234y {2} a*b \U0001F642\U0001F642! ab\nab");
        QTest::newRow("greedy") << "a*b+" << repeats << false;
        QTest::newRow("lazy") << "a+?b*?" << repeats << false;
        QTest::newRow("possessive") << "a*+b|\\w++" << repeats << false;
        QTest::newRow("counted") << "b{2,}|\\d{2}|a{,1}b{1,2}?" << repeats << false;
        QTest::newRow("a brace that is a character") << "\\{2}+|a{+|b{x" << repeats << false;
        QTest::newRow("classes") << "[ab]+\\s*|[^\\s]{3}|\\S+?!" << repeats << false;
        QTest::newRow("escapes") << "\\x61+\\u0062*|\\.?\\*+b" << repeats << false;
        QTest::newRow("surrogate pairs, repeated") << "\U0001F642+!|\U0001F642{2}" << repeats << false;
        QTest::newRow("groups around") << "(a*)(b+)|(?:\u00e9)+" << repeats << false;
        QTest::newRow("verbose") << "(?x) a # a comment\n * b \\ +" << repeats << false;
        QTest::newRow("dot across lines") << "(?s)b.+a|b.*$" << repeats << false;
        QTest::newRow("back-reference") << "(b)\\1+a*|(a)\\2*" << repeats << false;
        const QString words = QStringLiteral("going, seeing and a doing; ").repeated(100);
        QTest::newRow("one repeat, long text") << "(\\w+)ing\\b" << words << false;
        QTest::newRow("repeats, long text") << "(?=\\w*d)(\\w+)ing\\b|;\\s*" << words << false;

        // An attempt that takes more than a few dozen steps, of a pattern
        // that goes over a repeat of one character again (one that a repeat
        // before it gives back to, or one in a repeated group), is made
        // again with that repeat a repeat of a group of its character,
        // whose places the engine counts: the same match, the same groups.
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(3);
        const QString smiles = QStringLiteral("\U0001F642").repeated(40);
        const QString long_words =
            (letters + u' ' + letters + QStringLiteral("! ") + letters + QStringLiteral(" x ") + smiles + "z\n").repeated(8);
        QTest::newRow("made again: groups") << "(\\w+)(\\w*)!|(\\w+)\\s*(\\w*)x" << long_words << false;
        QTest::newRow("made again: lazy") << "(\\w+?)(\\w*?)!" << long_words << false;
        QTest::newRow("made again: possessive") << "(\\w*)\\w*+!|\\w+\\w++" << long_words << false;
        QTest::newRow("made again: counted") << "\\w{2,}\\w{1,5}!|[a-z]{3,}[a-z]{,4}x" << long_words << false;
        QTest::newRow("made again: classes") << "[a-z]+[^\\s]*!|\\S*\\S+z" << long_words << false;
        QTest::newRow("made again: surrogate pairs") << "(?:\U0001F642|a)+\U0001F642*z" << long_words << false;
        QTest::newRow("made again: verbose") << "(?x) (\\w +) # a comment\n (\\w *) k" << long_words << false;
        QTest::newRow("made again: dot across lines") << "(?s).+.*z|x.*.*j" << long_words << false;
        QTest::newRow("made again: back-reference") << "(\\w)(\\w*)\\1(\\w*)k" << long_words << false;
        QTest::newRow("made again: in a repeated group") << "(?:(\\w)\\w*k)+\\w*!" << long_words << false;
        QTest::newRow("made again: empty matches") << "\\w*\\w*k|x*?" << long_words << false;
    }
    void budget_keeps_the_results()
    {
        TestEnv env;
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, costly);
        for (bool icase : {false, true}) {
            const PyRegex re(pattern, icase);
            const QStringList outside = calls_of(re, text);
            RegexBudget budget(text.size());
            const RegexBudget::Scope scope(budget);
            QCOMPARE(calls_of(re, text), outside);
            if (costly)
                QVERIFY(budget.steps() - budget.left() > 10 * text.size());
        }
    }

    // Under a budget a pass is charged with what its attempts cost, whatever
    // the length of its lines: a repeat inside a repeat of single characters
    // costs each place of the rest of its line for each place it backtracks
    // to, while the compiled code counts a step or two; so does a look-ahead
    // that goes to the end of its line for each time a repeat around it is
    // taken. Each pass below, over its lines one call at a time as the find
    // window and the forms make them, takes seconds outside a budget, and
    // minutes on a text a hundred times as long; under a budget it stops
    // after a few of its lines.
    void budget_counts_what_attempts_cost_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length");
        QTest::newRow("repeat in a repeat") << "(?=.*.*Q)" << 40 << 500;
        QTest::newRow("repeat in a repeat, a word") << "(?=.*.*zzqq)" << 120 << 300;
        QTest::newRow("repeat, letter, repeat") << "(?=.*a.*Q)" << 12 << 1000;
        QTest::newRow("lazy repeats") << "(?=.*?.*?Q)" << 40 << 500;
        QTest::newRow("classes") << "(?=[^Q]*[^Q]*Q)" << 40 << 500;
        QTest::newRow("three repeats") << "(?=.*.*.*Q)" << 4 << 300;
        QTest::newRow("look-ahead in a repeat") << "(?:(?=[^\\d]*$).)*\\d" << 20 << 1000;
    }
    void budget_counts_what_attempts_cost()
    {
        TestEnv env;
        QFETCH(QString, pattern);
        QFETCH(int, count);
        QFETCH(int, length);
        const QString words = QStringLiteral("the dog saw a cat and ran off, ");
        const QString line = words.repeated(length / int(words.size()) + 1).left(length);
        const PyRegex re(pattern, true);
        RegexBudget budget(qsizetype(count) * (line.size() + 1));
        const RegexBudget::Scope scope(budget);
        QVERIFY_THROWS_EXCEPTION(RegexLimitError, {
            for (int k = 0; k < count; ++k)
                re.sub(QStringLiteral("#"), line);
        });
        QVERIFY(budget.left() < budget.steps() / 100);
    }

    // Look-aheads that go once over the rest of their line at each place,
    // as a user may well type them, end with their result under a budget,
    // on lines of any length (one speaker's turn of a long conversation, a
    // text pasted as one line) and on the short lines of a transcript; so do
    // patterns that begin with ".*", which the engine tries at the start of
    // each line only, and a repeat that goes to the end of a long line.
    void budget_lets_look_aheads_end_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("found"); // replacements
        QTest::newRow("two words, 500") << "(?=.*dog)(?=.*cat)" << 500 << 470 * 40;
        QTest::newRow("two words, 1000") << "(?=.*dog)(?=.*cat)" << 1000 << 976 * 40;
        QTest::newRow("two words, short lines") << "(?=.*dog)(?=.*cat)" << 60 << 36 * 40;
        QTest::newRow("whole words, none") << "(?=.*\\bsaw\\b)(?=.*\\bzebra\\b)" << 500 << 0;
        QTest::newRow("whole words, 1000") << "(?=.*\\bsaw\\b)(?=.*\\bzebra\\b)" << 1000 << 0;
        QTest::newRow("whole words, 3000") << "(?=.*\\bsaw\\b)(?=.*\\bzebra\\b)" << 3000 << 0;
        QTest::newRow("one word, 3000") << "(?=.*\\bthe\\b)" << 3000 << 2977 * 40;
        QTest::newRow("a digit ahead, 3000") << "(?=.*\\d)" << 3000 << 0;
        QTest::newRow("letters then a digit, 3000") << "[a-z\u00e0-\u00ff ]*\\d" << 3000 << 0;
        QTest::newRow("possessive, 3000") << "(?=.*+Q)" << 3000 << 0;
        QTest::newRow("no backtracking, 3000") << "(?=[^Q\\n]*Q)" << 3000 << 0;
        QTest::newRow("from the line start, 3000") << ".*\\bran\\b.*\\boff\\b.*" << 3000 << 40;
        QTest::newRow("from the line start, none") << ".*ne.*pas.*" << 3000 << 0;
        QTest::newRow("a word at the end, 3000") << ".*ing\\b" << 3000 << 0;
        QTest::newRow("repeats in repeats, short lines") << "(?=.*.*Q)" << 40 << 0;
    }
    void budget_lets_look_aheads_end()
    {
        TestEnv env;
        QFETCH(QString, pattern);
        QFETCH(int, length);
        QFETCH(int, found);
        const QString words = QStringLiteral("the dog saw a cat and ran off, ");
        const QString line = words.repeated(length / int(words.size()) + 1).left(length) + u'\n';
        const QString text = line.repeated(40);
        const PyRegex re(pattern, true);
        int outside = -1;
        const QString expected = re.subn(QStringLiteral("#"), text, &outside);
        QCOMPARE(outside, found);
        RegexBudget budget(text.size());
        const RegexBudget::Scope scope(budget);
        int inside = -1;
        QCOMPARE(re.subn(QStringLiteral("#"), text, &inside), expected);
        QCOMPARE(inside, found);
    }

    // A pattern that compiles is matched under a budget as outside one,
    // however large it is: long bounded repeats, many nested groups, a word
    // list pasted as alternatives, on short lines and on lines of thousands
    // of characters. (The form that counts what an attempt costs may be
    // more than the engine takes: the usual form then serves.)
    void large_patterns_under_a_budget_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        const QString words = QStringLiteral("the dog saw a cat and ran off, ");
        const QString long_line = words.repeated(100) + QString(9000, u'x') + u' ' + words;
        const QString lines = (words.repeated(3) + u'\n').repeated(20);
        QTest::newRow("bounded repeat, then a repeat") << "[^\\s]{1,1500}\\s+" << lines;
        QTest::newRow("bounded repeat, long line") << "[^\\s]{1,1500}\\s+" << long_line;
        QTest::newRow("long fixed repeat") << "a{20000}b*" << lines + long_line;
        QTest::newRow("fixed repeat of a class, long line") << "\\S{1700}" << long_line;
        QTest::newRow("fixed repeat of letters, long line") << "[a-z]{8000}" << long_line;
        const QString nested = QString(250, u'(') + QStringLiteral("a*b*") + QString(250, u')');
        QTest::newRow("250 nested groups") << nested << QStringLiteral("aab ab ba") + lines;
        // Attempts that cost more than a few dozen steps, whose pattern
        // goes over a repeat again, at the engine's depth of groups.
        const QString nested_costly = QStringLiteral("(?:").repeated(249) + QStringLiteral("a*a*c") + QString(249, u')');
        QTest::newRow("nested groups, costly attempts") << nested_costly << QString(100, u'a') + QStringLiteral(" aac");
        QStringList list = made_up_words(3500, 5, 3, 7);
        list.removeDuplicates();
        QTest::newRow("word list") << "\\b(?:" + list.join(u'|') + ")\\b"
                                   << lines + list.mid(100, 50).join(u' ') + long_line;
        QTest::newRow("word list, repeated") << "(?:\\b(?:" + list.join(u'|') + ")\\b\\s*)+"
                                             << lines + list.mid(100, 50).join(u' ') + long_line;
    }
    void large_patterns_under_a_budget()
    {
        TestEnv env;
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        const PyRegex re(pattern, true);
        const QStringList outside = calls_of(re, text);
        RegexBudget budget(text.size());
        const RegexBudget::Scope scope(budget);
        QCOMPARE(calls_of(re, text), outside);
        for (const QString &line : text.split(u'\n'))
            QCOMPARE(re.sub(QStringLiteral("#"), line), re.sub(QStringLiteral("#"), line));
    }

    // A pattern that Python's re takes and that is too large for the engine
    // in every form is refused as too large, with the engine's reason.
    void too_large_for_the_engine_data()
    {
        QTest::addColumn<QString>("pattern");
        QStringList list;
        for (int k = 0; k < 30000; ++k)
            list << QStringLiteral("w%1x").arg(k);
        QTest::newRow("word list") << "\\b(?:" + list.join(u'|') + ")\\b";
        QTest::newRow("repeat bound") << "a{70000}";
        QTest::newRow("nested groups") << QString(300, u'(') + QStringLiteral("a*b*") + QString(300, u')');
    }
    void too_large_for_the_engine()
    {
        TestEnv env;
        QFETCH(QString, pattern);
        try {
            PyRegex re(pattern);
            QFAIL("compiled");
        } catch (const RegexError &e) {
            const QString what = QString::fromStdString(e.what());
            QVERIFY2(e.reason.startsWith(QStringLiteral("the pattern is too large for the regular-expression engine (")),
                     qPrintable(e.reason));
            QCOMPARE(e.pattern, pattern);
            // A long pattern is shown by its start and its end.
            const QString shown = pattern.size() > 160 ? pattern.left(100) + " ... " + pattern.right(40) : pattern;
            QVERIFY2(what.startsWith("invalid pattern '" + shown + "': " + e.reason), qPrintable(what));
        }
    }

    // One step of the chain of matches over a stretch whose end may not be
    // the text's end: with more text to come, a step that read up to the
    // end and wanted more says so, and every other step is the one a
    // search of the whole text makes.
    void chain_step_at_an_open_end_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text"); // the units [1, size - 1) are the stretch
        QTest::addColumn<int>("pos");
        QTest::addColumn<bool>("after_empty");
        QTest::addColumn<QString>("closed"); // the step with the stretch as the whole text
        QTest::addColumn<QString>("open");   // the step with more text after it
        QTest::newRow("literal") << "ab" << "-xab-" << 1 << false << "2,4" << "2,4";
        QTest::newRow("none in the stretch") << "b" << "-aaa-" << 1 << false << "none" << "none";
        QTest::newRow("repeat up to the end") << "a+" << "-baa-" << 1 << false << "2,4" << "more";
        QTest::newRow("repeat ended inside") << "a+" << "-aab-" << 1 << false << "1,3" << "1,3";
        QTest::newRow("longer alternative") << "ab|a" << "-a-" << 1 << false << "1,2" << "more";
        QTest::newRow("shorter alternative first") << "a|ab" << "-a-" << 1 << false << "1,2" << "1,2";
        QTest::newRow("look-ahead at the end") << "a(?!b)" << "-a-" << 1 << false << "1,2" << "more";
        QTest::newRow("end of the text") << "a$" << "-a-" << 1 << false << "1,2" << "more";
        QTest::newRow("word boundary") << "a\\b" << "-a-" << 1 << false << "1,2" << "more";
        QTest::newRow("start of the stretch") << "^a" << "aa-" << 1 << false << "1,2" << "1,2";
        // "none" with more text to come: no match starts before the end.
        QTest::newRow("empty match at the end") << "x*" << "-ab-" << 3 << false << "3,3" << "none";
        QTest::newRow("match at the end") << "b|$" << "-a-" << 1 << false << "2,2" << "none";
        QTest::newRow("after an empty match") << "x*" << "-ab-" << 1 << true << "2,2" << "2,2";
        QTest::newRow("after an empty match at the end") << "x*" << "-ab-" << 3 << true << "none" << "none";
        QTest::newRow("partial before the end") << "ab|x*" << "-ca-" << 2 << false << "2,2" << "more";
        QTest::newRow("non-empty at the same place") << "a*" << "-ab-" << 1 << true << "1,2" << "1,2";
    }

    void chain_step_at_an_open_end()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(int, pos);
        QFETCH(bool, after_empty);
        QFETCH(QString, closed);
        QFETCH(QString, open);
        const PyRegex re(pattern);
        const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
        auto step = [&](bool more_follows) {
            qsizetype start = -1;
            qsizetype end = -1;
            switch (re.next_in_units(units, 1, text.size() - 1, more_follows, pos, after_empty, 0, &start, &end)) {
            case PyRegex::Step::found:
                return QStringLiteral("%1,%2").arg(start).arg(end);
            case PyRegex::Step::none:
                return QStringLiteral("none");
            case PyRegex::Step::more:
                break;
            }
            return QStringLiteral("more");
        };
        QCOMPARE(step(false), closed);
        QCOMPARE(step(true), open);
    }

    // A pattern that starts with plain characters answers match() from its
    // prefix and the engine alike.
    void prefix_shortcut()
    {
        TestEnv env;
        const PyRegex speaker(QStringLiteral("\\*CHI"));
        QVERIFY(speaker.matches_at_start(QStringLiteral("*CHI:\tyes .")));
        QVERIFY(!speaker.matches_at_start(QStringLiteral("*MOT:\tno .")));
        QVERIFY(!speaker.matches_at_start(QStringLiteral("%mor:\t*CHI")));
        QCOMPARE(show_match(speaker.match(QStringLiteral("x*CHI"), 1)), QStringLiteral("1,5:*CHI"));
        QVERIFY(!speaker.fullmatch(QStringLiteral("*CHI:")));
        QVERIFY(speaker.fullmatch(QStringLiteral("*CHI")));
        const PyRegex tier(QStringLiteral("%mor:\\s*"));
        QCOMPARE(show_match(tier.match(QStringLiteral("%mor:\t\u3000n|dog"))), QStringLiteral("0,7:%mor:\t\u3000"));
        QVERIFY(!tier.match(QStringLiteral("%gra:\t1|2")));
        // An alternative outside a group, a repeated last character and a
        // case-insensitive pattern take no shortcut.
        QVERIFY(PyRegex(QStringLiteral("\\*CHI|%mor")).matches_at_start(QStringLiteral("%mor:")));
        QVERIFY(PyRegex(QStringLiteral("ab*c")).matches_at_start(QStringLiteral("ac")));
        QVERIFY(PyRegex(QStringLiteral("ab{0}c")).matches_at_start(QStringLiteral("ac")));
        QVERIFY(PyRegex(QStringLiteral("\\*chi"), true).matches_at_start(QStringLiteral("*CHI:")));
        QVERIFY(PyRegex(QStringLiteral("\\*(MOT|FAT)")).matches_at_start(QStringLiteral("*FAT:")));
        QVERIFY(!PyRegex(QStringLiteral("\\*(MOT|FAT)")).matches_at_start(QStringLiteral("%FAT:")));
        // A lone surrogate is matched as U+FFFD, whatever the prefix.
        QVERIFY(PyRegex(QString::fromUtf16(u"a.")).matches_at_start(QStringLiteral("a") + QChar(0xDC00)));
    }
};

QTEST_GUILESS_MAIN(TestPyRegex)
#include "tst_pyregex.moc"
