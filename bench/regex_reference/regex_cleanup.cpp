// The clean-up of one tier line as a chain of regular-expression
// substitutions, the way it ran before it became a set of passes over the
// line: the reference of the clean-up benchmarks, built against the layer on
// QRegularExpression.
#include "chat_rules.h"

#include "pyregex.h"

#include <array>
#include <cstdint>

namespace chat {

// ---- Clean-up of one tier line -------------------------------------------

namespace {

// The marks that go from the words they touch, as a character class.
#define MARKS u"\u2039\u203A\u201C\u201D\u2191\u2192\u2193\u2197\u2198\u21BB\u21D7\u21D8" \
              u"\u2206\u2207\u222C\u222E\u2248\u224B\u2308\u2309\u230A\u230B\u25C9\u2581\u2594" \
              u"\u263A\u264B\u00B0"

// A group "<...>" holds codes and groups of its own: nested here four deep.
QString group_pattern()
{
    QString g = QStringLiteral(R"(<(?:[^<>\[]|\[[^\]]*\])*>)");
    for (int depth = 0; depth < 4; ++depth)
        g = QStringLiteral(R"(<(?:[^<>\[]|\[[^\]]*\]|)") + g + QStringLiteral(")*>");
    return g;
}

// The patterns of the clean-up chain, compiled once for the whole process.
struct Chain {
    // The underlining, from the words as written.
    PyRegex underlining{QString::fromUtf16(u"\x02[\x01\x02]")};
    PyRegex postcode_use{QStringLiteral(R"([^\s]+\s+\[:([^\]]*)\])")};
    PyRegex postcode_drop{QStringLiteral(R"(\[:[^\]]*\])")};
    // A code stays; a word or a group retraced goes with the codes up to its
    // retracing code; any other angle bracket goes.
    PyRegex groups{QStringLiteral(R"((\[[^\]]*\])|(?:)") + group_pattern()
                   + QStringLiteral(R"(|[^\s\[<>]+)(?:\s+\[[^\]]*\])*?\s+\[(?:\/|\/\/|\/\/\/|\/\-)\]|[<>])")};
    PyRegex nonword{QStringLiteral(R"(&[~=][^\s]*)")};
    PyRegex brackets{QStringLiteral(R"(\[[^\]]*\])")};
    // On a main tier: the terminator against the last word.
    PyRegex word_end_terminator{
        QString::fromUtf16(u"(?<=[^\\s.?!\x15])[.?!]+(?=[\\s" MARKS u"]*(?:\x15.*)?$)")};
    PyRegex terminator{QStringLiteral(R"(\s+[\.\?!]\s*$)")};
    PyRegex trailing_off{QStringLiteral(R"(\s+\+\.\.\.\s*$)")};
    PyRegex after_terminator{QStringLiteral(R"(\s+[\.\?!]\s*.*\s*$)")};
    PyRegex plus{QStringLiteral(R"((?<!\S)\+\S*)")};
    PyRegex marks{QString::fromUtf16(u"[" MARKS u"]")};
    PyRegex breath{QString::fromUtf16(u"(?<!\\S)[\u2219\u00B7]\\S*")};
    PyRegex bullet{QStringLiteral(R"(\x15.*)")};
    PyRegex pause{QStringLiteral(R"(\((?:[0-9]+:)?[0-9]*\.[0-9]*\))")};
    PyRegex hash_pause{QStringLiteral(R"((?<!\S)#\S*)")};
    PyRegex parens{QStringLiteral(R"(\)|\()")};
    PyRegex eq_slash{QStringLiteral(R"(\=|\/)")};
    PyRegex special_form{QStringLiteral(R"((.):?@[^ @]+)")};
    // On a main tier: the pauses between syllables and the semicolons.
    PyRegex caret_semicolon{QStringLiteral(R"([\^;])")};
    // The lengthening colons, after the tier label (matched first and kept):
    // a word with a "|" stays whole, any other colon after a letter goes.
    PyRegex label{QStringLiteral(R"(^[*%@][^\s:]*:)")};
    PyRegex lengthening{QStringLiteral(R"(((?<!\S)\S*\|\S*)|(?<=[^\W\d_]):+)")};
    // A main tier's comma that ends a word stands alone, after the label
    // of a main tier (or any label, on a main tier's text).
    PyRegex main_label{QStringLiteral(R"(^\*[^\s:]*:)")};
    PyRegex word_end_comma{QStringLiteral(R"((?<=\S),(?=,*(?!\S)))")};
    // A word made only of h's, an out-breath or a laugh, without the commas
    // that end it.
    PyRegex breath_h{QStringLiteral(R"((?<!\S)[hH]{2,}(?=,*(?!\S)))")};
};

const Chain &chain()
{
    static const Chain c;
    return c;
}

const QString GROUP1 = QStringLiteral("\\1");
const QString NONE;
const QString LONE_COMMA = QStringLiteral(" ,");

// Trims white space at both ends and turns every run of it into one blank.
QString collapse_space(const QString &text)
{
    const qsizetype n = text.size();
    QString out(n, Qt::Uninitialized);
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qsizetype len = 0;
    bool pending = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        const bool space = c < 0x80 ? (c >= 0x9 && c <= 0xd) || (c >= 0x1c && c <= 0x20) : pystr::is_space(char32_t(c));
        if (space) {
            pending = len > 0;
            continue;
        }
        if (pending) {
            o[len++] = u' ';
            pending = false;
        }
        o[len++] = c;
    }
    out.truncate(len);
    return out;
}

// The characters that the chain's patterns cannot match without.
enum Mark : unsigned {
    LBRACKET = 1u << 0, COLON = 1u << 1, LANGLE = 1u << 2, RANGLE = 1u << 3, SLASH = 1u << 4,
    AMP = 1u << 5, DOT = 1u << 6, QUESTION = 1u << 7, BANG = 1u << 8, PLUS = 1u << 9,
    MARKED = 1u << 10, BULLET = 1u << 11, LPAREN = 1u << 12, RPAREN = 1u << 13, EQUALS = 1u << 14,
    AT = 1u << 15, HASH = 1u << 16, COMMA = 1u << 17, BREATH = 1u << 18, UNDERLINE = 1u << 19,
    CARET = 1u << 20, SEMICOLON = 1u << 21, LETTER_H = 1u << 22,
};

bool is_mark(char16_t c)
{
    for (const char16_t *m = MARKS; *m; ++m)
        if (*m == c)
            return true;
    return false;
}

// The mark of each ASCII character (0 for most).
constexpr std::array<uint32_t, 128> ascii_marks()
{
    std::array<uint32_t, 128> t{};
    t['['] = LBRACKET; t[':'] = COLON; t['<'] = LANGLE; t['>'] = RANGLE; t['/'] = SLASH;
    t['&'] = AMP; t['.'] = DOT; t['?'] = QUESTION; t['!'] = BANG; t['+'] = PLUS;
    t[0x15] = BULLET; t['('] = LPAREN; t[')'] = RPAREN; t['='] = EQUALS; t['@'] = AT;
    t['#'] = HASH; t[','] = COMMA; t[0x02] = UNDERLINE; t['^'] = CARET; t[';'] = SEMICOLON;
    t['h'] = LETTER_H; t['H'] = LETTER_H;
    return t;
}

unsigned marks_of(const QString &text)
{
    static constexpr std::array<uint32_t, 128> table = ascii_marks();
    unsigned m = 0;
    const char16_t *u = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80)
            m |= table[c];
        else if (is_mark(c))
            m |= MARKED;
        else if (c == 0x2219 || c == 0x00B7)
            m |= BREATH;
    }
    return m;
}

} // namespace

// Every step only removes text or puts part of a match in the match's place,
// so a character that the line lacks never appears later: a step whose
// pattern needs a character that the line lacks cannot match and is skipped.
// The line is checked for lone surrogates once, not at every step.
namespace {

// The groups and retracings, first in the chain.
PyText resolve_groups(PyText s, unsigned m)
{
    const Chain &c = chain();
    if ((m & (LBRACKET | SLASH)) == (LBRACKET | SLASH) || (m & (LANGLE | RANGLE)) != 0)
        s = c.groups.sub(GROUP1, s);
    return s;
}

// `f` applied to the words of a main tier, after its label; another line
// as it is.
template <class F>
PyText on_main_words(const PyText &s, Tier tier, F f)
{
    const Chain &c = chain();
    const QString text = s.str();
    const PyMatch head = (tier == Tier::main ? c.label : c.main_label).match(text);
    if (!head && tier != Tier::main)
        return s;
    const qsizetype from = head ? head.end() : 0;
    return PyText(text.left(from) + f(text.mid(from)));
}

QString clean_line(const QString &raw, bool use_postcodes, Tier tier)
{
    const Chain &c = chain();
    // The line without its line ends, as the Input tab gives it.
    QString line = raw;
    line.remove(QLatin1Char('\n'));
    const unsigned m = marks_of(line);
    auto all = [m](unsigned bits) { return (m & bits) == bits; };
    auto any = [m](unsigned bits) { return (m & bits) != 0; };
    if (m == 0)
        return collapse_space(line);
    PyText s(line);
    if (any(UNDERLINE))
        s = c.underlining.sub(NONE, s);
    s = resolve_groups(s, m);
    if (all(LBRACKET | COLON))
        s = use_postcodes ? c.postcode_use.sub(GROUP1, s) : c.postcode_drop.sub(NONE, s);
    if (any(AMP))
        s = c.nonword.sub(NONE, s);
    if (any(LBRACKET))
        s = c.brackets.sub(NONE, s);
    if (any(DOT | QUESTION | BANG)) {
        s = on_main_words(s, tier, [&c](const QString &words) { return c.word_end_terminator.sub(NONE, words); });
        s = c.terminator.sub(NONE, s);
    }
    if (all(PLUS | DOT))
        s = c.trailing_off.sub(NONE, s);
    if (any(DOT | QUESTION | BANG))
        s = c.after_terminator.sub(NONE, s);
    if (any(PLUS))
        s = c.plus.sub(NONE, s);
    if (any(MARKED))
        s = c.marks.sub(NONE, s);
    if (any(BREATH))
        s = c.breath.sub(NONE, s);
    if (any(BULLET))
        s = c.bullet.sub(NONE, s);
    if (all(LPAREN | DOT | RPAREN))
        s = c.pause.sub(NONE, s);
    if (any(HASH))
        s = c.hash_pause.sub(NONE, s);
    if (any(LPAREN | RPAREN))
        s = c.parens.sub(NONE, s);
    if (any(EQUALS | SLASH))
        s = c.eq_slash.sub(NONE, s);
    if (any(AT))
        s = c.special_form.sub(GROUP1, s);
    if (any(CARET | SEMICOLON))
        s = on_main_words(s, tier, [&c](const QString &words) { return c.caret_semicolon.sub(NONE, words); });
    if (any(COLON)) {
        const QString text = s.str();
        const PyMatch head = c.label.match(text);
        const qsizetype from = head ? head.end() : 0;
        s = PyText(text.left(from) + c.lengthening.sub(GROUP1, text.mid(from)));
    }
    if (any(LETTER_H))
        s = c.breath_h.sub(NONE, s);
    if (any(COMMA))
        s = on_main_words(s, tier, [&c](const QString &words) { return c.word_end_comma.sub(LONE_COMMA, words); });
    return collapse_space(s.str());
}

} // namespace

QString normalize_line(const QString &line, const QString & /*lang*/, bool use_postcodes, Tier tier)
{
    return clean_line(line, use_postcodes, tier);
}

QString resolve_retracings(const QString &line)
{
    return resolve_groups(PyText(line), marks_of(line)).str();
}

} // namespace chat
