// The clean-up of one tier line (normalize_line and resolve_retracings).
#include "chat_rules.h"

#include "pyregex.h"

#include <QVarLengthArray>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace chat {

// ---- Clean-up of one tier line -------------------------------------------

// The clean-up is a fixed chain of substitutions (each written below as the
// regular expression it stands for, with Python's meanings). Each step is a
// pass over the line in place: every step only drops text or keeps part of
// what it matched, so the line never grows and is copied once. Only the last
// step, on a main tier, puts a blank before each comma that ends a word, once
// the white space is collapsed. Like a search with the expression, each pass
// looks for the leftmost match, replaces it and goes on after it; no step's
// expression can match an empty text.
namespace {

using Ch = char16_t;

// "\s" for one UTF-16 unit: no white-space character lies outside the BMP,
// and a surrogate is none.
inline bool ws(Ch c)
{
    return pystr::is_space(char32_t(c));
}

// The marks that go from the words they touch: "\u2039", "\u203A", the
// quotation marks "\u201C", "\u201D", and the marks of overlap, intonation
// and voice of conversation analysis: the arrows "\u21D7 \u2197 \u2192
// \u2198 \u21D8 \u2191 \u2193 \u21BB", "\u2248 \u224B \u2206 \u2207 \u00B0
// \u25C9 \u2581 \u2594 \u263A \u264B \u222C \u222E" and the overlap brackets
// "\u2308 \u2309 \u230A \u230B" ("\u2308so\u2309" is "so", "know\u2192"
// "know"). A word made only of them is none.
inline bool is_mark(Ch c)
{
    if (c < 0x201C)
        return c == 0xB0;
    if (c > 0x264B)
        return false;
    switch (c) {
    case 0x2039: case 0x203A: case 0x201C: case 0x201D:
    case 0x2191: case 0x2192: case 0x2193: case 0x2197: case 0x2198: case 0x21BB: case 0x21D7: case 0x21D8:
    case 0x2206: case 0x2207: case 0x222C: case 0x222E: case 0x2248: case 0x224B:
    case 0x2308: case 0x2309: case 0x230A: case 0x230B:
    case 0x25C9: case 0x2581: case 0x2594: case 0x263A: case 0x264B:
        return true;
    default:
        return false;
    }
}

// An in-breath or other breath of conversation analysis ("\u2219hh",
// "\u00B7hh") opens with one of these dots: a word that begins with one is
// none. Inside a word the middle dot stays ("col\u00B7legi").
constexpr Ch BREATH = 0x2219;
constexpr Ch MIDDLE_DOT = 0xB7;

// The two characters that open (U+0002 U+0001) and close (U+0002 U+0002) an
// underlined stretch begin with this one.
constexpr Ch UNDERLINE = 0x02;

inline bool is_terminator(Ch c)
{
    return c == u'.' || c == u'?' || c == u'!';
}

// The line being cleaned.
struct Line {
    Ch *s;
    qsizetype n;

    qsizetype find(Ch c, qsizetype from) const
    {
        for (qsizetype i = from; i < n; ++i)
            if (s[i] == c)
                return i;
        return n;
    }
    // The last character that is not white space, or -1.
    qsizetype last_non_space() const
    {
        qsizetype b = n - 1;
        while (b >= 0 && ws(s[b]))
            --b;
        return b;
    }
    // The start of the run of white space that ends just before `end`.
    qsizetype space_run_start(qsizetype end) const
    {
        while (end > 0 && ws(s[end - 1]))
            --end;
        return end;
    }
};

// The pieces a pass drops, given in increasing order; what lies between them
// moves to the front of the line. A pass reads only at or after the end of
// the last piece it dropped, so the moves never overwrite what is still to
// be read.
class Pass {
public:
    explicit Pass(Line &line) : m_line(line) {}
    void drop(qsizetype from, qsizetype to)
    {
        keep(m_next, from);
        m_next = to;
    }
    void finish()
    {
        keep(m_next, m_line.n);
        m_line.n = m_written;
    }

private:
    void keep(qsizetype from, qsizetype to)
    {
        if (to <= from)
            return;
        if (m_written != from)
            std::memmove(m_line.s + m_written, m_line.s + from, size_t(to - from) * sizeof(Ch));
        m_written += to - from;
    }
    Line &m_line;
    qsizetype m_written = 0;
    qsizetype m_next = 0;
};

// "[^\s]+\s+\[:([^\]]*)\]" by "\1": a word followed by a replacement gives way
// to the replacement's words.
void use_postcodes(Line &l)
{
    Pass p(l);
    const Ch *s = l.s;
    const qsizetype n = l.n;
    qsizetype i = 0;
    for (;;) {
        while (i < n && ws(s[i]))
            ++i;
        qsizetype j = i;
        while (j < n && !ws(s[j]))
            ++j;
        if (j == n)
            break;
        qsizetype t = j;
        while (t < n && ws(s[t]))
            ++t;
        if (t + 1 < n && s[t] == u'[' && s[t + 1] == u':') {
            const qsizetype e = l.find(u']', t + 2);
            if (e == n)
                break;
            p.drop(i, t + 2);
            p.drop(e, e + 1);
            i = e + 1;
            continue;
        }
        i = t;
    }
    p.finish();
}

// `open` (and `second` right after it, when given) up to the next `close`:
// "\[:[^\]]*\]", "\<[^\>]*\>", "\[[^\]]*\]".
void drop_spans(Line &l, Ch open, Ch second, Ch close)
{
    Pass p(l);
    const Ch *s = l.s;
    const qsizetype n = l.n;
    qsizetype i = 0;
    for (;;) {
        i = l.find(open, i);
        if (i == n)
            break;
        qsizetype from = i + 1;
        if (second) {
            if (from == n || s[from] != second) {
                ++i;
                continue;
            }
            ++from;
        }
        const qsizetype e = l.find(close, from);
        if (e == n)
            break; // no later match can close either
        p.drop(i, e + 1);
        i = e + 1;
    }
    p.finish();
}

// The words as said: the angle-bracket groups and the retracings.
//
// A bracketed code "[...]" runs from a "[" to the next "]" and is one unit
// whatever it holds, so the "<" of an overlap code "[<]" or "[<1]" opens no
// group and the text after a code's "]" is never part of the code. A group
// runs from a "<" outside a code to the ">" outside a code that closes it:
// it may hold codes ("<a [: b] c>", "<x [/] y>") and groups of its own
// ("<aa <bb> [>] cc>"), each closed by a ">" of its own. A "<" that no ">"
// closes (one before the end of the line, or before a "[" that no "]"
// follows) opens no group. A word is a run of characters other than white
// space, "[", "<" and ">".
//
// A word or a group is retraced when a retracing code follows it: "[/]"
// (repetition), "[//]" (retracing), "[///]" (multiple retracing) or "[/-]"
// (reformulation), after white space, with any number of other codes in
// between, each after white space ("dog [* p:w] [/]", "<the dog> [* s:r]
// [/]", "then [<] [//]", "gonna [: going to] [/]"). The word or group goes
// with those codes, and a group with every group and code inside it
// ("<aa <bb> [>] cc> [//]" goes whole). Every other group loses its angle
// brackets and keeps its words, so the words of an uncertain group "<...>
// [?]", an overlap "<...> [>]" or a repetition "<...> [x 3]" stay, and a
// group or a retracing inside a group that stays is resolved like any
// other. Every other "<" and ">" outside a code goes too; a code keeps its
// text.
//
// The pass stands for one substitution with Python's meanings, by "\1":
//   (\[[^\]]*\])
//   |(?:G|[^\s\[<>]+)(?:\s+\[[^\]]*\])*?\s+\[(?:\/|\/\/|\/\/\/|\/\-)\]
//   |[<>]
// where the group G is <(?:[^<>\[]|\[[^\]]*\]|G)*>, nested to any depth (a
// code stays as it is, a retraced word or group goes, any other angle
// bracket goes).
//
// It runs first in the chain, on the line as written: there a word and its
// replacement still stand together, so "gonna [: going to] [/]" goes as one
// word whether the replacement is used or dropped afterwards.

// The retracing codes, as the text between "[" and "]".
inline bool is_retracing(const Ch *code, qsizetype len)
{
    if (len < 1 || len > 3 || code[0] != u'/')
        return false;
    if (len == 1)
        return true;
    if (len == 2)
        return code[1] == u'/' || code[1] == u'-';
    return code[1] == u'/' && code[2] == u'/';
}

class Groups {
public:
    explicit Groups(Line &l) : m_l(l), m_no_close_from(l.n)
    {
        const Ch *s = l.s;
        qsizetype i = l.n - 1;
        while (i >= 0 && !(s[i] == u'<' || s[i] == u'>' || (s[i] == u'[' && i + 1 < l.n && s[i + 1] == u'/')))
            --i;
        m_last_mark = i;
    }

    // Reads the line from left to right as the substitution does, stopping
    // only at "[", "<" and ">": a word matters only when a code follows it,
    // so the word before a code is looked for from the code back.
    void run()
    {
        if (m_last_mark < 0)
            return;
        Pass p(m_l);
        const Ch *s = m_l.s;
        // Nothing before `bound` can start a word: it is the end of the last
        // code, angle bracket or piece dropped.
        qsizetype bound = 0;
        qsizetype i = 0;
        // Past the last angle bracket and the last code that may be a
        // retracing, nothing more goes.
        while (i <= m_last_mark) {
            const Ch c = s[i];
            if (c == u'[') {
                const qsizetype e = code_end(i);
                if (e < 0) {
                    bound = ++i; // no "]" follows: no code, and none later
                    continue;
                }
                qsizetype word = -1;
                const qsizetype word_end = word_before(i, bound, &word);
                const qsizetype r = word_end > 0 ? retraced_until(word_end) : -1;
                if (r > 0) {
                    p.drop(word, r);
                    bound = i = r;
                } else {
                    bound = i = e; // a code stays as it is
                }
            } else if (c == u'<') {
                const qsizetype close = group_close(i);
                const qsizetype e = close < 0 ? -1 : retraced_until(close + 1);
                if (e > 0) {
                    p.drop(i, e);
                    bound = i = e;
                } else {
                    // The group stays (or there is none): the "<" goes and
                    // the pass reads on inside.
                    p.drop(i, i + 1);
                    bound = ++i;
                }
            } else if (c == u'>') {
                p.drop(i, i + 1);
                bound = ++i;
            } else {
                ++i;
                while (i <= m_last_mark && !stops(s[i]))
                    ++i;
            }
        }
        p.finish();
    }

private:
    // White space, "[", "<" or ">".
    static bool ends_word(Ch c)
    {
        static constexpr std::array<bool, 128> ascii = [] {
            std::array<bool, 128> t{};
            for (int k = 0; k < 128; ++k)
                t[size_t(k)] = (k >= 0x9 && k <= 0xd) || (k >= 0x1c && k <= 0x20) || k == '[' || k == '<'
                    || k == '>';
            return t;
        }();
        return c < 0x80 ? ascii[c] : ws(c);
    }

    // "[", "<" or ">".
    static bool stops(Ch c) { return c == u'[' || c == u'<' || c == u'>'; }

    // The word that white space separates from the code at `code`: its end,
    // with its start in `*start`, or -1 when white space and a word read
    // from `bound` on do not stand there.
    qsizetype word_before(qsizetype code, qsizetype bound, qsizetype *start) const
    {
        const Ch *s = m_l.s;
        qsizetype t = code;
        while (t > bound && ws(s[t - 1]))
            --t;
        if (t == code || t == bound)
            return -1;
        // s[t - 1] is read and is neither white space nor "[", "<" or ">",
        // which end what is read before them.
        qsizetype w = t - 1;
        while (w > bound && !ends_word(s[w - 1]))
            --w;
        *start = w;
        return t;
    }

    // The end of the code that opens at `open`, or -1 when no "]" follows.
    qsizetype code_end(qsizetype open)
    {
        if (open >= m_no_close_from)
            return -1;
        const qsizetype close = m_l.find(u']', open + 1);
        if (close == m_l.n) {
            m_no_close_from = open; // nor after any later "["
            return -1;
        }
        return close + 1;
    }

    // The ">" of the group that opens at `open`, or -1 when it opens none.
    // The groups of the line are matched once, at the first call; the pass
    // asks in the order of the line.
    qsizetype group_close(qsizetype open)
    {
        if (!m_matched) {
            match_groups(open);
            m_matched = true;
        }
        while (m_next_group < m_groups.size() && m_groups[m_next_group].open < open)
            ++m_next_group;
        if (m_next_group < m_groups.size() && m_groups[m_next_group].open == open)
            return m_groups[m_next_group].close;
        return -1;
    }

    // Every "<" outside a code from the first one, at `first`, on, with the
    // ">" that closes it (or -1), read from left to right as the pass reads
    // the line.
    void match_groups(qsizetype first)
    {
        const Ch *s = m_l.s;
        QVarLengthArray<qsizetype, 8> open; // indexes into m_groups
        qsizetype i = first;
        // Every ">" lies at or before the last mark.
        while (i <= m_last_mark) {
            const Ch c = s[i];
            if (c == u'[') {
                const qsizetype e = code_end(i);
                if (e >= 0) {
                    i = e;
                    continue;
                }
                open.clear(); // no group open here closes across a "[" without "]"
            } else if (c == u'<') {
                open.append(m_groups.size());
                m_groups.append({i, -1});
            } else if (c == u'>' && !open.isEmpty()) {
                m_groups[open.back()].close = i;
                open.removeLast();
            }
            ++i;
        }
    }

    // From the end of a word or group: the end of the first retracing code
    // of the codes that follow it, or -1 when none is reached.
    qsizetype retraced_until(qsizetype from)
    {
        const Ch *s = m_l.s;
        const qsizetype n = m_l.n;
        qsizetype i = from;
        for (;;) {
            qsizetype t = i;
            while (t < n && ws(s[t]))
                ++t;
            if (t == i || t == n || s[t] != u'[')
                return -1;
            const qsizetype e = code_end(t);
            if (e < 0)
                return -1;
            if (is_retracing(s + t + 1, e - t - 2))
                return e;
            i = e;
        }
    }

    struct Group {
        qsizetype open;
        qsizetype close; // -1: no ">" closes it
    };

    Line &m_l;
    // No "]" stands after this position.
    qsizetype m_no_close_from;
    QVarLengthArray<Group, 8> m_groups;
    qsizetype m_next_group = 0;
    bool m_matched = false;
    // The last "<", ">" or "[/" of the line, or -1.
    qsizetype m_last_mark = -1;
};

// Every character for which `drop` holds: "[<>]",
// "[\u2039\u203A\u2191\u201C\u201D]", "\)|\(", "\=|\/".
template <typename Pred>
void drop_chars(Line &l, Pred drop)
{
    qsizetype w = 0;
    for (qsizetype i = 0; i < l.n; ++i)
        if (!drop(l.s[i]))
            l.s[w++] = l.s[i];
    l.n = w;
}

// CHAT's underlining: U+0002 U+0001 opens an underlined stretch and U+0002
// U+0002 closes it, inside or around the words ("kn\x02\x01o\x02\x02w" is
// "know"); both pairs go, and a word made only of them is none:
// "\x02[\x01\x02]". A U+0002 before any other character stays.
void drop_underlining(Line &l)
{
    Pass p(l);
    const Ch *s = l.s;
    const qsizetype n = l.n;
    qsizetype i = 0;
    for (;;) {
        i = l.find(UNDERLINE, i);
        if (i == n)
            break;
        if (i + 1 < n && (s[i + 1] == 0x01 || s[i + 1] == 0x02)) {
            p.drop(i, i + 2);
            i += 2;
        } else {
            ++i;
        }
    }
    p.finish();
}

// "&[~=][^\s]*": nonwords and events.
void drop_nonwords(Line &l)
{
    Pass p(l);
    const Ch *s = l.s;
    const qsizetype n = l.n;
    qsizetype i = 0;
    for (;;) {
        i = l.find(u'&', i);
        if (i == n)
            break;
        if (i + 1 < n && (s[i + 1] == u'~' || s[i + 1] == u'=')) {
            qsizetype e = i + 2;
            while (e < n && !ws(s[e]))
                ++e;
            p.drop(i, e);
            i = e;
        } else {
            ++i;
        }
    }
    p.finish();
}

// From each `start` up to (not including) the next `stop`: "\x15.*" ("."
// stops at a line feed).
void drop_up_to(Line &l, Ch start, Ch stop)
{
    Pass p(l);
    const qsizetype n = l.n;
    qsizetype i = 0;
    for (;;) {
        i = l.find(start, i);
        if (i == n)
            break;
        const qsizetype e = l.find(stop, i + 1);
        p.drop(i, e);
        i = e;
    }
    p.finish();
}

// The end of the pause that opens at s[i], a "(", or -1: "(.)" or a pause
// with its length, "(2.)", "(0.5)", "(1:05.2)":
// "\((?:[0-9]+:)?[0-9]*\.[0-9]*\)".
qsizetype pause_end(const Ch *s, qsizetype i, qsizetype n)
{
    auto digits = [s, n](qsizetype k) {
        while (k < n && s[k] >= u'0' && s[k] <= u'9')
            ++k;
        return k;
    };
    qsizetype k = digits(i + 1);
    if (k > i + 1 && k < n && s[k] == u':')
        k = digits(k + 1);
    if (k >= n || s[k] != u'.')
        return -1;
    k = digits(k + 1);
    return k < n && s[k] == u')' ? k + 1 : -1;
}

// The pauses, "(.)" and those with a length.
void drop_pauses(Line &l)
{
    Pass p(l);
    const qsizetype n = l.n;
    qsizetype i = 0;
    for (;;) {
        i = l.find(u'(', i);
        if (i == n)
            break;
        const qsizetype e = pause_end(l.s, i, n);
        if (e > 0) {
            p.drop(i, e);
            i = e;
        } else {
            ++i;
        }
    }
    p.finish();
}

// "(?<!\S)c\S*": a word that begins with `c`, all of it. With "+" these are
// the linkers and terminators ("+...", "+/.", "+\"/.", "+^", "+<", "++"),
// while a "+" inside a word joins a compound ("ice+cream", "n|+n|ice+n|cream")
// and stays; with "#" the pauses ("#", "##", "#0_5"); with "\u2219" and
// "\u00B7" the breaths ("\u2219hh", "\u00B7hh").
void drop_words_from(Line &l, Ch c)
{
    Pass p(l);
    const Ch *s = l.s;
    const qsizetype n = l.n;
    qsizetype i = 0;
    for (;;) {
        i = l.find(c, i);
        if (i == n)
            break;
        // s[i - 1] is still as the pass found it: a drop ends at white space
        // or at the end, and the pieces kept move only below the last drop.
        if (i > 0 && !ws(s[i - 1])) {
            ++i;
            continue;
        }
        qsizetype e = i + 1;
        while (e < n && !ws(s[e]))
            ++e;
        p.drop(i, e);
        i = e;
    }
    p.finish();
}

// The end of the tier label that opens the line ("*CHI:", "%mor:",
// "@Comment:"), just after its colon, or 0: "^[*%@][^\s:]*:".
qsizetype label_end(const Ch *s, qsizetype n)
{
    if (n == 0 || !(s[0] == u'*' || s[0] == u'%' || s[0] == u'@'))
        return 0;
    qsizetype i = 1;
    while (i < n && s[i] != u':' && !ws(s[i]))
        ++i;
    return i < n && s[i] == u':' ? i + 1 : 0;
}

// CHAT's lengthening: a run of colons right after a letter (a code point
// that str.isalpha() holds for) is no part of the word: "no:" and "no::" are
// "no", "o:h" is "oh". The tier label keeps its colon, and so does every word
// that holds a "|", a %mor item such as "pro:sub|I" or "v:aux|be".
void drop_lengthening(Line &l)
{
    Pass p(l);
    const Ch *s = l.s;
    const qsizetype n = l.n;
    const qsizetype words = label_end(s, n);
    qsizetype i = words;
    for (;;) {
        i = l.find(u':', i);
        if (i == n)
            break;
        // The word that holds the colon, after the label (a word written
        // against the label, "*CHI:no:", begins after its colon). Every drop
        // so far lies in an earlier word, so this word reads as it was.
        qsizetype a = i;
        while (a > words && !ws(s[a - 1]))
            --a;
        qsizetype e = i + 1;
        bool bar = false;
        for (qsizetype k = a; k < i && !bar; ++k)
            bar = s[k] == u'|';
        while (e < n && !ws(s[e])) {
            bar = bar || s[e] == u'|';
            ++e;
        }
        if (!bar) {
            // Each drop moves only text before it, so the character before
            // a later colon of the word is still in its place.
            for (qsizetype c = i; c < e; ++c) {
                if (s[c] != u':')
                    continue;
                qsizetype run = c + 1;
                while (run < e && s[run] == u':')
                    ++run;
                if (c > a) {
                    const Ch prev = s[c - 1];
                    const bool letter = QChar::isLowSurrogate(prev) && c - 1 > a
                            && QChar::isHighSurrogate(s[c - 2])
                        ? QChar::isLetter(QChar::surrogateToUcs4(s[c - 2], prev))
                        : QChar::isLetter(char32_t(prev));
                    if (letter)
                        p.drop(c, run);
                }
                c = run - 1; // a colon of the run follows no letter
            }
        }
        i = e;
    }
    p.finish();
}

// Where the words of a main tier begin, after its label, or -1 on another
// line. The steps before the lengthening one leave the label in its place or
// take all of it.
qsizetype main_words_from(const Line &l, Tier tier)
{
    if (tier == Tier::main)
        return label_end(l.s, l.n);
    const qsizetype label = l.n > 0 && l.s[0] == u'*' ? label_end(l.s, l.n) : 0;
    return label > 0 ? label : -1;
}

// On a main tier, after its label (`from`, see main_words_from): the pause
// between two syllables, "^", goes from the word, which stays one word
// ("rhi^noceros" is "rhinoceros"), and a semicolon goes from the word it
// touches ("vale;" is "vale"); a lone ";" is no word. The linker "+^" went
// whole before, and a dependent tier keeps both: on %mor a "^" separates
// two readings of one item ("v|dire^v|dire-PASS"). "[\^;]" after the label.
void drop_main_caret_semicolon(Line &l, qsizetype from)
{
    qsizetype w = from;
    for (qsizetype i = from; i < l.n; ++i)
        if (l.s[i] != u'^' && l.s[i] != u';')
            l.s[w++] = l.s[i];
    l.n = w;
}

// On a main tier: a run of ".", "?" and "!" that ends the utterance's last
// word is the utterance's terminator, as if a blank stood before it ("den."
// is "den .", "xxx." "xxx .", "hvad?!" "hvad ?!"). The last word is the last
// one before the media bullet, if any (which takes the rest of the line),
// with the marks and white space after it left aside; a word elsewhere in
// the line keeps its characters, and so does the tier label. Since a
// terminator after white space takes the rest of the line, the line ends
// where the run begins. A word that begins with "+" ("+...", "+/.") goes
// whole later, whatever it ends with, and the dots of a pause end in ")".
// `bullet`: the line holds a media bullet.
//   (?<=[^\s.?!\x15])[.?!]+(?=[\s<marks>]*(?:\x15.*)?$) after the label
void cut_word_end_terminator(Line &l, Tier tier, bool bullet)
{
    const Ch *s = l.s;
    qsizetype b = l.n - 1;
    if (bullet) { // a scan that the library makes fast; an earlier step may have taken the bullet
        const qsizetype at = QStringView(s, l.n).indexOf(QChar(0x15));
        if (at >= 0)
            b = at - 1;
    }
    while (b >= 0 && (ws(s[b]) || is_mark(s[b])))
        --b;
    if (b < 0 || !is_terminator(s[b]))
        return;
    qsizetype run = b;
    while (run > 0 && is_terminator(s[run - 1]))
        --run;
    if (run == 0 || ws(s[run - 1]))
        return; // a terminator of its own
    // The label ends with a colon, which stops both scans: the run lies
    // after it, and so does the word's last character when the run does
    // not begin right after it.
    const qsizetype words = main_words_from(l, tier);
    if (words >= 0 && run > words)
        l.n = run;
}

// "\s+[\.\?!]\s*$": the terminator, which can only be the last non-blank
// character.
void drop_terminator(Line &l)
{
    const qsizetype b = l.last_non_space();
    if (b >= 1 && is_terminator(l.s[b]) && ws(l.s[b - 1]))
        l.n = l.space_run_start(b);
}

// "\s+\+\.\.\.\s*$": trailing off.
void drop_trailing_off(Line &l)
{
    const qsizetype b = l.last_non_space();
    const Ch *s = l.s;
    if (b >= 4 && s[b - 3] == u'+' && s[b - 2] == u'.' && s[b - 1] == u'.' && s[b] == u'.' && ws(s[b - 4]))
        l.n = l.space_run_start(b - 3);
}

// "\s+[\.\?!]\s*.*\s*$": from the first terminator after white space whose
// rest of the line, blanks at either end aside, holds no line feed ("."
// stops at one), to the end.
void drop_after_terminator(Line &l)
{
    const Ch *s = l.s;
    const qsizetype n = l.n;
    const qsizetype b = l.last_non_space();
    if (b < 1)
        return;
    qsizetype last_lf = b; // the last line feed before the last non-blank
    while (last_lf >= 0 && s[last_lf] != u'\n')
        --last_lf;
    qsizetype i = 0;
    for (;;) {
        while (i < n && !ws(s[i]))
            ++i;
        qsizetype t = i;
        while (t < n && ws(s[t]))
            ++t;
        if (t >= b + 1)
            return; // only blanks after this run
        if (is_terminator(s[t])) {
            if (t == b) {
                l.n = i;
                return;
            }
            qsizetype a = t + 1;
            while (ws(s[a]))
                ++a;
            if (last_lf < a) {
                l.n = i;
                return;
            }
        }
        i = t;
    }
}

// "(.):?@[^ @]+" by "\1": the special-form marker after a character. The
// character is a whole code point (a surrogate pair, or a lone surrogate on
// its own) other than a line feed.
void drop_special_forms(Line &l)
{
    Pass p(l);
    const Ch *s = l.s;
    const qsizetype n = l.n;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype len = QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]) ? 2 : 1;
        if (s[i] != u'\n') {
            const qsizetype q = i + len;
            const qsizetype at = q < n && s[q] == u':' ? q + 1 : q;
            if (at + 1 < n && s[at] == u'@' && s[at + 1] != u' ' && s[at + 1] != u'@') {
                qsizetype e = at + 2;
                while (e < n && s[e] != u' ' && s[e] != u'@')
                    ++e;
                p.drop(q, e);
                i = e;
                continue;
            }
        }
        i += len;
    }
    p.finish();
}

// A main tier's comma that ends a word, on a collapsed line (single blanks,
// none at either end) whose words begin at `from`: "(?<=\S),(?=,*(?!\S))"
// by " ,". Every comma of the run of commas that ends a word gets a blank
// before it, but the word's first character: "now," is "now ,", "now,,"
// "now , ,", ",," ", ,"; "a,b" and ",a" stay. Calls `f` with the position
// of each such comma, from left to right.
template <typename F>
void for_each_word_end_comma(const Ch *s, qsizetype n, qsizetype from, F f)
{
    qsizetype i = from;
    for (;;) {
        while (i < n && s[i] != u',')
            ++i;
        if (i == n)
            return;
        qsizetype run = i + 1;
        while (run < n && s[run] == u',')
            ++run;
        if (run == n || s[run] == u' ') {
            for (qsizetype c = i == from || s[i - 1] == u' ' ? i + 1 : i; c < run; ++c)
                f(c);
        }
        i = run;
    }
}

// The main tier's commas that end a word stand alone (see above). The line
// grows by one blank for each; a line without one is left as it is.
void split_word_end_commas(QString &out, qsizetype from)
{
    const qsizetype n = out.size();
    qsizetype blanks = 0;
    for_each_word_end_comma(reinterpret_cast<const Ch *>(out.constData()), n, from,
                            [&blanks](qsizetype) { ++blanks; });
    if (blanks == 0)
        return;
    // The line moves to the end of the grown text and is copied back to its
    // start with the blanks put in: what is written stays before what is
    // still to be read. The copy that the clean-up works on holds the line
    // as read, so it has room as a rule.
    out.resize(n + blanks);
    Ch *g = reinterpret_cast<Ch *>(out.data());
    std::memmove(g + blanks, g, size_t(n) * sizeof(Ch));
    const Ch *s = g + blanks;
    qsizetype kept = 0;
    qsizetype written = 0;
    for_each_word_end_comma(s, n, from, [&](qsizetype c) {
        std::memmove(g + written, s + kept, size_t(c - kept) * sizeof(Ch));
        written += c - kept;
        g[written++] = u' ';
        kept = c;
    });
    std::memmove(g + written, s + kept, size_t(n - kept) * sizeof(Ch));
}

inline bool is_h(Ch c)
{
    return c == u'h' || c == u'H';
}

// The end of the word s[from, to) once an out-breath or a laugh goes from it:
// a word made only of the letter "h", two or more times, in either case
// ("hh", "hhh", "HHH"; "h", "hah" and "hhmm" are words), is none, and with
// the commas that end it ("hhh,") leaves them. The lengthening colons and
// the marks after it ("hhh:", "hhh\u2192") went before. The word stands
// last in the collapsed line, after a blank unless it is the first:
// "(?<!\S)[hH]{2,}(?=,*(?!\S))".
// Called for a word of two characters or more that begins with an "h".
qsizetype without_breath(Ch *s, qsizetype from, qsizetype to)
{
    qsizetype e = from + 1;
    while (e < to && is_h(s[e]))
        ++e;
    if (e - from < 2)
        return to;
    for (qsizetype k = e; k < to; ++k)
        if (s[k] != u',')
            return to;
    if (e == to) // no comma: the blank before it goes too
        return from > 0 ? from - 1 : 0;
    std::memmove(s + from, s + e, size_t(to - e) * sizeof(Ch));
    return from + (to - e);
}

// Trims white space at both ends and turns every run of it into one blank;
// a word made only of "h"s goes (see without_breath).
void collapse_space(Line &l)
{
    Ch *s = l.s;
    qsizetype len = 0;
    qsizetype word = 0; // where the word being written begins
    bool pending = false;
    for (qsizetype i = 0; i < l.n; ++i) {
        const Ch c = s[i];
        if (ws(c)) {
            if (len - word >= 2 && is_h(s[word]))
                len = without_breath(s, word, len);
            word = len;
            pending = len > 0;
            continue;
        }
        if (pending) {
            s[len++] = u' ';
            pending = false;
            word = len;
        }
        s[len++] = c;
    }
    if (len - word >= 2 && is_h(s[word]))
        len = without_breath(s, word, len);
    l.n = len;
}

// The characters that the chain's steps cannot match without.
enum Mark : unsigned {
    LBRACKET = 1u << 0, COLON = 1u << 1, LANGLE = 1u << 2, RANGLE = 1u << 3, SLASH = 1u << 4,
    AMP = 1u << 5, DOT = 1u << 6, QUESTION = 1u << 7, BANG = 1u << 8, PLUS = 1u << 9,
    MARKS = 1u << 10, BULLET = 1u << 11, LPAREN = 1u << 12, RPAREN = 1u << 13, EQUALS = 1u << 14,
    AT = 1u << 15, LINE_END = 1u << 16, HASH = 1u << 17,
    // A colon after the tier label: one that may mark a lengthening.
    LATER_COLON = 1u << 18, COMMA = 1u << 19, BREATH_MARK = 1u << 20, UNDERLINED = 1u << 21,
    CARET = 1u << 22, SEMICOLON = 1u << 23, MIDDLE_DOT_MARK = 1u << 24,
};

// The mark of each ASCII character (0 for most).
constexpr std::array<uint32_t, 128> ascii_marks()
{
    std::array<uint32_t, 128> t{};
    t['['] = LBRACKET; t[':'] = COLON; t['<'] = LANGLE; t['>'] = RANGLE; t['/'] = SLASH;
    t['&'] = AMP; t['.'] = DOT; t['?'] = QUESTION; t['!'] = BANG; t['+'] = PLUS;
    t[0x15] = BULLET; t['('] = LPAREN; t[')'] = RPAREN; t['='] = EQUALS; t['@'] = AT;
    t['\n'] = LINE_END; t['#'] = HASH; t[':'] = COLON | LATER_COLON; t[','] = COMMA;
    t[UNDERLINE] = UNDERLINED; t['^'] = CARET; t[';'] = SEMICOLON;
    return t;
}

// The marks of the line. The line feed that ends a line read from a file is
// left out, so LINE_END stands for a line end inside the line: that of a
// tier continued on further lines.
unsigned marks_of(const Line &l)
{
    static constexpr std::array<uint32_t, 128> table = ascii_marks();
    const qsizetype n = l.n > 0 && l.s[l.n - 1] == u'\n' ? l.n - 1 : l.n;
    auto marks = [&l](qsizetype from, qsizetype to) {
        unsigned m = 0;
        for (qsizetype i = from; i < to; ++i) {
            const Ch c = l.s[i];
            if (c < 0x80)
                m |= table[c];
            else if (is_mark(c))
                m |= MARKS;
            else if (c == BREATH)
                m |= BREATH_MARK;
            else if (c == MIDDLE_DOT)
                m |= MIDDLE_DOT_MARK;
        }
        return m;
    };
    // The colon of the tier label is no lengthening. The steps before the
    // lengthening one leave the label as it is or take all of it, so a
    // colon that may be one stands after the label already.
    const qsizetype label = label_end(l.s, n);
    return (marks(0, label) & ~LATER_COLON) | marks(label, n);
}

// The groups and retracings, for lines with the marks `m`.
void resolve_groups(Line &l, unsigned m)
{
    // A retracing code needs "[" and "/"; anything else that the pass drops
    // is a "<" or a ">".
    if ((m & (LBRACKET | SLASH)) == (LBRACKET | SLASH) || (m & (LANGLE | RANGLE)) != 0)
        Groups(l).run();
}

// Every step only removes text or keeps part of its match in the match's
// place, so a character that the line lacks never appears later: a step that
// needs a character the line lacks cannot match and is skipped.
QString clean_line(const QString &line, bool use_postcodes_, Tier tier)
{
    QString out = line;
    Line l{reinterpret_cast<Ch *>(out.data()), out.size()};
    const unsigned m = marks_of(l);
    // A line is read as the Input tab gives it, without line ends: that of
    // a line read from a file (after which a trailing "x@" would otherwise
    // lose its "@"), and those inside a tier continued on further lines, so
    // that the cut after a terminator and the one after a media bullet reach
    // over its continuation lines from a file too.
    if (l.n > 0 && l.s[l.n - 1] == u'\n')
        --l.n;
    if (m & LINE_END)
        drop_chars(l, [](Ch c) { return c == u'\n'; });
    auto all = [m](unsigned bits) { return (m & bits) == bits; };
    auto any = [m](unsigned bits) { return (m & bits) != 0; };
    if (m != 0) {
        // The words as written, without their underlining, from the first
        // step on.
        if (any(UNDERLINED))
            drop_underlining(l);
        resolve_groups(l, m);
        if (all(LBRACKET | COLON)) {
            if (use_postcodes_)
                use_postcodes(l);
            else
                drop_spans(l, u'[', u':', u']');
        }
        if (any(AMP))
            drop_nonwords(l);
        if (any(LBRACKET))
            drop_spans(l, u'[', 0, u']');
        if (any(DOT | QUESTION | BANG)) {
            cut_word_end_terminator(l, tier, any(BULLET));
            drop_terminator(l);
        }
        if (all(PLUS | DOT))
            drop_trailing_off(l);
        if (any(DOT | QUESTION | BANG))
            drop_after_terminator(l);
        if (any(PLUS))
            drop_words_from(l, u'+');
        if (any(MARKS))
            drop_chars(l, is_mark);
        // "(?<!\S)[\u2219\u00B7]\S*", one dot at a time.
        if (any(BREATH_MARK))
            drop_words_from(l, BREATH);
        if (any(MIDDLE_DOT_MARK))
            drop_words_from(l, MIDDLE_DOT);
        if (any(BULLET))
            drop_up_to(l, 0x15, u'\n');
        if (all(LPAREN | DOT | RPAREN))
            drop_pauses(l);
        if (any(HASH))
            drop_words_from(l, u'#');
        if (any(LPAREN | RPAREN))
            drop_chars(l, [](Ch c) { return c == u'(' || c == u')'; });
        if (any(EQUALS | SLASH))
            drop_chars(l, [](Ch c) { return c == u'=' || c == u'/'; });
        if (any(AT))
            drop_special_forms(l);
        if (any(CARET | SEMICOLON)) {
            const qsizetype words = main_words_from(l, tier);
            if (words >= 0)
                drop_main_caret_semicolon(l, words);
        }
        if (any(LATER_COLON))
            drop_lengthening(l);
    }
    // The collapse of white space leaves the label in its place.
    const qsizetype words_from = m & COMMA ? main_words_from(l, tier) : -1;
    collapse_space(l);
    out.truncate(l.n);
    if (words_from >= 0)
        split_word_end_commas(out, words_from);
    return out;
}

} // namespace

// No step depends on the language any more: every language takes the same
// rules for groups and retracings.
QString normalize_line(const QString &line, const QString & /*lang*/, bool use_postcodes, Tier tier)
{
    return clean_line(line, use_postcodes, tier);
}

QString without_pauses(const QString &text)
{
    const Ch *s = reinterpret_cast<const Ch *>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && !(s[i] == u'(' && pause_end(s, i, n) > 0))
        ++i;
    if (i == n)
        return text;
    QString out = text;
    Line l{reinterpret_cast<Ch *>(out.data()), out.size()};
    drop_pauses(l);
    out.truncate(l.n);
    return out;
}

QString resolve_retracings(const QString &line)
{
    // Only read here: a line without a group or a retracing code is given
    // back as it is, without a copy.
    const Line probe{const_cast<Ch *>(reinterpret_cast<const Ch *>(line.constData())), line.size()};
    const unsigned m = marks_of(probe);
    if ((m & (LANGLE | RANGLE)) == 0 && (m & (LBRACKET | SLASH)) != (LBRACKET | SLASH))
        return line;
    QString out = line;
    Line l{reinterpret_cast<Ch *>(out.data()), out.size()};
    resolve_groups(l, m);
    out.truncate(l.n);
    return out;
}

} // namespace chat
