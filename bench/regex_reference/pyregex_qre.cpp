// The layer as it ran on QRegularExpression: the benchmarks' reference.
#include "pyregex.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The white-space set, as it goes inside a character class.
const QString WS_ITEMS = QStringLiteral(
    "\\x{9}-\\x{d}\\x{1c}-\\x{20}\\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}"
    "\\x{2028}\\x{2029}\\x{202f}\\x{205f}\\x{3000}");

// The engine is told that only a line feed ends a line, so that "." matches a
// carriage return and "$" looks at a final line feed only.
const QString NEWLINE_VERB = QStringLiteral("(*LF)");

// ASCII-only tests: a non-ASCII letter or digit counts as neither, so simple_escape takes an
// escape of such a character as that plain character.
bool is_ascii_letter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}
bool is_ascii_digit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
bool is_oct_digit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '7'; }
// Value 0..15 of one hex digit of either case; -1 for anything else, which hex_digits turns into
// an error.
int hex_value(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Every code point reaches the engine as \x{...} in lower-case hex, e.g. 0x1F600 becomes
// \x{1f600}, so an escaped character is never read as syntax.
QString code_point_escape(char32_t c)
{
    return QStringLiteral("\\x{%1}").arg(uint(c), 0, 16);
}

// Rewrites a pattern written with the program's meanings into the engine's
// syntax, keeping for every output character the offset of the input
// character it came from (for error positions).
class Translator {
public:
    // Keeps a reference to the pattern, which must outlive the Translator.
    explicit Translator(const QString &pattern) : p(pattern) {}

    // Walks the pattern once, left to right; each branch consumes one construct and leaves i just
    // past it, and any other character is copied as it is.
    QString run()
    {
        while (i < p.size()) {
            const QChar c = p[i];
            if (c == u'\\') {
                escape_outside();
            } else if (c == u'[') {
                char_class();
            } else if (c == u'{') {
                brace();
            } else if (c == u'(' && i + 1 < p.size() && p[i + 1] == u'*') {
                fail(QStringLiteral("nothing to repeat"), i + 1);
            } else if (c == u'(') {
                open_group();
            } else if (c == u')') {
                close_group();
            } else {
                put(QString(c), i);
                ++i;
            }
        }
        return out;
    }

    // Maps an offset in the translated text back to the pattern: a negative one gives -1 and one
    // past the end gives the pattern's length. E.g. every unit of the class that "\s" expands to
    // maps back to the backslash.
    qsizetype original_offset(qsizetype translated) const
    {
        if (translated < 0)
            return -1;
        if (translated >= qsizetype(map.size()))
            return p.size();
        return map[size_t(translated)];
    }

private:
    [[noreturn]] void fail(const QString &reason, qsizetype pos) const
    {
        throw RegexError(p, reason, pos);
    }

    // Records `from` once for each UTF-16 unit of s, so map stays exactly as long as out.
    void put(const QString &s, qsizetype from)
    {
        out += s;
        map.insert(map.end(), size_t(s.size()), from);
    }

    // Reads exactly n hex digits after position i; returns the value.
    char32_t hex_digits(qsizetype start, int n, const QString &esc)
    {
        char32_t v = 0;
        for (int k = 0; k < n; ++k) {
            const qsizetype at = start + k;
            const int h = at < p.size() ? hex_value(p[at]) : -1;
            // start - 2 is the backslash, since every caller passes the offset just past the
            // escape letter.
            if (h < 0)
                fail(QStringLiteral("incomplete escape %1").arg(esc), start - 2);
            v = v * 16 + char32_t(h);
        }
        return v;
    }

    // A character escape shared by both contexts: \x \u \U \a \v \f \n \r \t
    // and an escaped non-alphanumeric character. Returns the engine text, or
    // a null string when the escape is not one of these. Advances i.
    QString simple_escape(qsizetype at)
    {
        // `at` is the backslash; both callers have checked that a character follows it.
        const QChar c = p[at + 1];
        switch (c.unicode()) {
        case 'x': {
            const char32_t v = hex_digits(at + 2, 2, QStringLiteral("\\x"));
            i = at + 4;
            return code_point_escape(v);
        }
        case 'u': {
            const char32_t v = hex_digits(at + 2, 4, QStringLiteral("\\u"));
            i = at + 6;
            return code_point_escape(v);
        }
        case 'U': {
            const char32_t v = hex_digits(at + 2, 8, QStringLiteral("\\U"));
            if (v > 0x10FFFF)
                fail(QStringLiteral("bad escape \\U"), at);
            i = at + 10;
            return code_point_escape(v);
        }
        case 'a': i = at + 2; return code_point_escape(7);
        case 'v': i = at + 2; return code_point_escape(0xb);
        case 'f': i = at + 2; return code_point_escape(0xc);
        case 'n': i = at + 2; return code_point_escape(0xa);
        case 'r': i = at + 2; return code_point_escape(0xd);
        case 't': i = at + 2; return code_point_escape(9);
        // \N{...} is refused outright, before the letter check below.
        case 'N':
            fail(QStringLiteral("named character escapes are not supported"), at);
        default:
            break;
        }
        // A letter or digit not handled above returns null, so the caller reports it as a bad
        // escape.
        if (is_ascii_letter(c) || is_ascii_digit(c))
            return QString();
        // Any other character stands for itself.
        char32_t cp = c.unicode();
        qsizetype len = 1;
        // An escaped surrogate pair is one character: a backslash before U+D83D U+DE00 gives
        // \x{1f600}, and i moves past both units.
        if (c.isHighSurrogate() && at + 2 < p.size() && p[at + 2].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, p[at + 2]);
            len = 2;
        }
        i = at + 1 + len;
        return code_point_escape(cp);
    }

    // Up to `more` further octal digits after the first at `at`.
    char32_t octal(qsizetype at, int more, qsizetype esc_start)
    {
        // p[at] is already an octal digit. E.g. for "\012" the digits 0, 1, 2 give 0, then 1, then
        // 1*8+2 = 10, i.e. \x{a}.
        char32_t v = char32_t(p[at].unicode() - '0');
        qsizetype j = at + 1;
        for (int k = 0; k < more && j < p.size() && is_oct_digit(p[j]); ++k, ++j)
            v = v * 8 + char32_t(p[j].unicode() - '0');
        // Three octal digits can reach 0777 = 511; anything above 0377 (255) fails, reported at
        // the backslash.
        if (v > 0377)
            fail(QStringLiteral("octal escape value is outside of range 0-0o377"), esc_start);
        i = j;
        return v;
    }

    // Groups are tracked so that a back-reference can only name a group that
    // is already closed.
    void open_group()
    {
        const qsizetype at = i;
        // A (?#...) comment is copied whole up to its first ), so nothing inside it is translated.
        if (p.mid(at, 3) == QLatin1String("(?#")) {
            const qsizetype end = p.indexOf(u')', at);
            if (end < 0)
                fail(QStringLiteral("missing ), unterminated comment"), at);
            put(p.mid(at, end - at + 1), at);
            i = end + 1;
            return;
        }
        Group g;
        // (?P=name) may only name a group already closed. A name still open and an unknown name
        // fail with different messages; otherwise it goes to the engine unchanged.
        if (p.mid(at, 4) == QLatin1String("(?P=")) {
            const qsizetype end = p.indexOf(u')', at);
            if (end < 0)
                fail(QStringLiteral("missing ), unterminated name"), at + 4);
            const QString name = p.mid(at + 4, end - at - 4);
            if (!closed_names.contains(name)) {
                if (open_names.contains(name))
                    fail(QStringLiteral("cannot refer to an open group"), at);
                fail(QStringLiteral("unknown group name '%1'").arg(name), at + 4);
            }
            put(p.mid(at, end - at + 1), at);
            i = end + 1;
            return;
        }
        const bool question = at + 1 < p.size() && p[at + 1] == u'?';
        // Only plain and named groups get a number. Lookarounds, non-capturing and flag groups are
        // pushed with number 0, so close_group still pops the entry of its own parenthesis.
        if (!question) {
            g.number = ++opened;
        } else if (p.mid(at, 4) == QLatin1String("(?P<")
                   || (p.mid(at, 3) == QLatin1String("(?<") && at + 3 < p.size() && p[at + 3] != u'='
                       && p[at + 3] != u'!')
                   || p.mid(at, 3) == QLatin1String("(?'")) {
            g.number = ++opened;
            // The name starts after "(?P<", or after "(?<" or "(?'", and runs to the next > or '.
            const qsizetype from = at + (p[at + 2] == u'P' ? 4 : 3);
            qsizetype k = from;
            while (k < p.size() && p[k] != u'>' && p[k] != u'\'')
                ++k;
            g.name = p.mid(from, k - from);
            open_names << g.name;
        }
        stack.push_back(g);
        put(QStringLiteral("("), at);
        ++i;
    }

    // An unmatched ) pops nothing and is passed on, so the engine reports it when compiling.
    void close_group()
    {
        if (!stack.empty()) {
            const Group g = stack.back();
            stack.pop_back();
            // Only numbered groups become valid targets of \n references.
            if (g.number > 0)
                closed.push_back(g.number);
            if (!g.name.isEmpty()) {
                open_names.removeOne(g.name);
                closed_names << g.name;
            }
        }
        put(QStringLiteral(")"), i);
        ++i;
    }

    void escape_outside()
    {
        const qsizetype at = i;
        // A backslash that ends the pattern escapes nothing.
        if (at + 1 >= p.size())
            fail(QStringLiteral("bad escape (end of pattern)"), at);
        const QChar c = p[at + 1];
        switch (c.unicode()) {
        // \s and \S become explicit classes, so they follow pystr::is_space rather than the
        // engine's own white-space set.
        case 's': put("[" + WS_ITEMS + "]", at); i = at + 2; return;
        case 'S': put("[^" + WS_ITEMS + "]", at); i = at + 2; return;
        // These escapes keep their engine meaning; the Unicode option set in options() makes \d,
        // \w and \b Unicode-aware.
        case 'd': case 'D': case 'w': case 'W': case 'b': case 'B': case 'A':
            put(QString(QChar(u'\\')) + c, at); i = at + 2; return;
        // The program's \Z is the very end, which the engine writes \z.
        case 'Z': put(QStringLiteral("\\z"), at); i = at + 2; return;
        default: break;
        }
        // \0 always starts an octal escape of at most three digits in all.
        if (c == u'0') {
            const char32_t v = octal(at + 1, 2, at);
            put(code_point_escape(v), at);
            return;
        }
        if (is_ascii_digit(c)) {
            // Three octal digits make an octal escape, else one or two digits
            // are a group reference.
            qsizetype j = at + 1;
            // E.g. \123 is the octal escape U+0053, while \12 is a reference to group 12 and \18
            // one to group 18.
            if (j + 2 < p.size() && is_oct_digit(p[j]) && is_oct_digit(p[j + 1])
                && is_oct_digit(p[j + 2])) {
                const char32_t v = octal(j, 2, at);
                put(code_point_escape(v), at);
                return;
            }
            int group = p[j].unicode() - '0';
            ++j;
            if (j < p.size() && is_ascii_digit(p[j])) {
                group = group * 10 + (p[j].unicode() - '0');
                ++j;
            }
            // A number not yet closed but no higher than `opened` belongs to a group still open; a
            // higher one does not exist.
            if (std::find(closed.begin(), closed.end(), group) == closed.end()) {
                if (group <= opened)
                    fail(QStringLiteral("cannot refer to an open group"), at);
                fail(QStringLiteral("invalid group reference %1").arg(group), at + 1);
            }
            // The braces end the number, so a digit that follows it in the pattern stays literal.
            put(QStringLiteral("\\g{%1}").arg(group), at);
            i = j;
            return;
        }
        const QString s = simple_escape(at);
        if (s.isNull())
            fail(QStringLiteral("bad escape \\%1").arg(c), at);
        put(s, at);
    }

    void char_class()
    {
        const qsizetype open = i;
        ++i;
        bool negated = false;
        if (i < p.size() && p[i] == u'^') {
            negated = true;
            ++i;
        }
        QString items;
        bool not_space = false; // the class holds \S
        bool first = true;
        while (true) {
            if (i >= p.size())
                fail(QStringLiteral("unterminated character set"), open);
            const QChar c = p[i];
            // A ] right after [ or [^ is a member, since `first` is still true there.
            if (c == u']' && !first) {
                ++i;
                break;
            }
            first = false;
            if (c == u'\\') {
                const qsizetype at = i;
                if (at + 1 >= p.size())
                    fail(QStringLiteral("bad escape (end of pattern)"), at);
                const QChar e = p[at + 1];
                switch (e.unicode()) {
                // \s inside a class adds the same ranges as the white-space set.
                case 's': items += WS_ITEMS; i = at + 2; continue;
                // \S cannot be written as a class member, so it is only noted, and the class is
                // rebuilt below.
                case 'S': not_space = true; i = at + 2; continue;
                case 'd': case 'D': case 'w': case 'W':
                    items += QChar(u'\\');
                    items += e;
                    i = at + 2;
                    continue;
                // Inside a class \b is the backspace, U+0008.
                case 'b': items += code_point_escape(8); i = at + 2; continue;
                default: break;
                }
                // Inside a class any octal digit starts an octal escape, so \1 is U+0001 here, not
                // a group reference.
                if (is_oct_digit(e)) {
                    items += code_point_escape(octal(at + 1, 2, at));
                    continue;
                }
                const QString s = simple_escape(at);
                if (s.isNull())
                    fail(QStringLiteral("bad escape \\%1").arg(e), at);
                items += s;
                continue;
            }
            // Brackets inside a class are escaped so that the engine takes them as plain
            // characters.
            if (c == u'[') {
                items += QStringLiteral("\\[");
            } else if (c == u']') {
                items += QStringLiteral("\\]");
            } else {
                items += c;
            }
            ++i;
        }
        QString cls;
        // E.g. [a\S] becomes an alternation of [a] and the class of non-space characters, while
        // [^a\S] becomes a white-space character that a lookahead checks is not a.
        if (!not_space) {
            cls = (negated ? QStringLiteral("[^") : QStringLiteral("[")) + items + "]";
        } else if (!negated) {
            // Any of the items, or any character outside the white-space set.
            cls = items.isEmpty() ? "[^" + WS_ITEMS + "]"
                                  : "(?:[" + items + "]|[^" + WS_ITEMS + "])";
        } else {
            // Neither an item nor a non-space: a white-space character that
            // is not an item.
            cls = items.isEmpty() ? "[" + WS_ITEMS + "]"
                                  : "(?:(?![" + items + "])[" + WS_ITEMS + "])";
        }
        put(cls, open);
    }

    // "{,n}" and "{,}" repeat from zero; every other brace goes through.
    void brace()
    {
        const qsizetype at = i;
        qsizetype j = at + 1;
        while (j < p.size() && is_ascii_digit(p[j]))
            ++j;
        // E.g. x{,3} becomes x{0,3} and x{,} becomes x{0,}; a brace with digits before the comma,
        // or one not closed by }, is copied as a plain {.
        const bool no_min = j == at + 1;
        if (no_min && j < p.size() && p[j] == u',') {
            qsizetype k = j + 1;
            while (k < p.size() && is_ascii_digit(p[k]))
                ++k;
            if (k < p.size() && p[k] == u'}') {
                put(QStringLiteral("{0,") + p.mid(j + 1, k - j - 1) + "}", at);
                i = k + 1;
                return;
            }
        }
        put(QStringLiteral("{"), at);
        ++i;
    }

    struct Group {
        int number = 0; // 0: not a capturing group
        QString name;
    };

    // The pattern being read, by reference.
    const QString &p;
    qsizetype i = 0;
    QString out;
    // One entry for each UTF-16 unit of out: the pattern offset it came from.
    std::vector<qsizetype> map;
    std::vector<Group> stack;
    // Numbers of the groups closed so far, the only ones a back-reference may name.
    std::vector<int> closed;
    // Numbered groups opened so far; the next one gets opened + 1.
    int opened = 0;
    QStringList open_names, closed_names;
};

// Unicode properties make \d, \w and \b Unicode-aware, as the program's meanings require.
QRegularExpression::PatternOptions options(bool ignore_case)
{
    QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
    if (ignore_case)
        o |= QRegularExpression::CaseInsensitiveOption;
    return o;
}

} // namespace

// ---- RegexError -------------------------------------------------------------

static std::string regex_error_text(const QString &pattern, const QString &reason,
                                    qsizetype position, const QString &kind)
{
    QString s = QStringLiteral("invalid %1 '%2': %3").arg(kind, pattern, reason);
    // A position of -1 leaves out the " at position" clause.
    if (position >= 0)
        s += QStringLiteral(" at position %1").arg(position);
    return s.toStdString();
}

RegexError::RegexError(const QString &pattern_, const QString &reason_, qsizetype position_,
                       const QString &kind)
    : std::runtime_error(regex_error_text(pattern_, reason_, position_, kind)),
      pattern(pattern_), reason(reason_), position(position_)
{
}

// ---- PyMatch ------------------------------------------------------------------

PyMatch::PyMatch(const QRegularExpressionMatch &m, int groups, const QString &subject)
    : m_m(m), m_subject(subject), m_has_subject(true), m_groups(groups), m_ok(m.hasMatch())
{
}

// Without a subject, group() falls back to the engine's own captured text.
PyMatch::PyMatch(const QRegularExpressionMatch &m, int groups)
    : m_m(m), m_groups(groups), m_ok(m.hasMatch())
{
}

void PyMatch::check(int n) const
{
    // Group 0 is always valid; other groups only in 1..m_groups, and that holds even for a failed
    // match.
    if (n < 0 || n > m_groups)
        throw std::out_of_range("no such group");
}

// A group that took no part (start -1) gives a null string, while an empty match gives an empty
// non-null one, so callers can tell the two apart with isNull().
QString PyMatch::text(qsizetype start, qsizetype end) const
{
    if (start < 0)
        return QString();
    if (start == end)
        return QString(QLatin1String(""));
    return m_subject.mid(start, end - start);
}

QString PyMatch::group(int n) const
{
    check(n);
    if (!m_ok)
        return QString();
    if (!m_has_subject)
        return m_m.captured(n);
    // The text comes from m_subject rather than from the engine, which may have matched the
    // repaired copy with U+FFFD, so lone surrogates come back unchanged.
    return text(m_m.capturedStart(n), m_m.capturedEnd(n));
}

QString PyMatch::group(const QString &name) const
{
    if (!m_m.regularExpression().namedCaptureGroups().contains(name))
        throw std::out_of_range("no such group");
    if (!m_ok)
        return QString();
    if (!m_has_subject)
        return m_m.captured(name);
    return text(m_m.capturedStart(name), m_m.capturedEnd(name));
}

qsizetype PyMatch::start(int n) const
{
    check(n);
    return m_ok ? m_m.capturedStart(n) : -1;
}

qsizetype PyMatch::end(int n) const
{
    check(n);
    return m_ok ? m_m.capturedEnd(n) : -1;
}

bool PyMatch::matched(int n) const
{
    check(n);
    // A failed match has no groups at all; otherwise a start of -1 marks a group that took no
    // part.
    return m_ok && m_m.capturedStart(n) >= 0;
}

QStringList PyMatch::groups() const
{
    QStringList out;
    for (int n = 1; n <= m_groups; ++n)
        out << group(n);
    return out;
}

// ---- PyRegex ------------------------------------------------------------------

struct PyRegex::Template {
    // Literal text (group < 0) or a group reference.
    struct Part {
        // -1 for literal text; otherwise the group number, with an empty text.
        int group;
        QString text;
    };
    std::vector<Part> parts;
};

struct PyRegex::Lazy {
    // Kept so that full_regex can wrap the body in its own anchor group later.
    QString body; // the translated pattern without the newline verb
    // Makes full_regex build `full` once, even when called from several threads at once.
    std::once_flag full_once;
    QRegularExpression full;
};

// Translates once and compiles with the newline verb in front. On an error the engine's offset
// loses the verb's length and is mapped back through the translator; an error inside the verb
// itself is reported at 0.
PyRegex::PyRegex(const QString &pattern, bool ignore_case)
    : m_pattern(pattern), m_ignore_case(ignore_case), m_lazy(std::make_unique<Lazy>())
{
    Translator tr(pattern);
    m_lazy->body = tr.run();
    m_re = QRegularExpression(NEWLINE_VERB + m_lazy->body, options(ignore_case));
    if (!m_re.isValid()) {
        const qsizetype off = m_re.patternErrorOffset() - NEWLINE_VERB.size();
        throw RegexError(pattern, m_re.errorString(), off < 0 ? 0 : tr.original_offset(off));
    }
    // optimize() compiles the pattern now rather than at its first match.
    m_re.optimize();
    m_groups = m_re.captureCount();
}

// Defaulted here, where Lazy is a complete type, as std::unique_ptr requires.
PyRegex::~PyRegex() = default;
PyRegex::PyRegex(PyRegex &&) noexcept = default;
PyRegex &PyRegex::operator=(PyRegex &&) noexcept = default;

QString PyRegex::translated_pattern() const
{
    return m_re.pattern();
}

const QRegularExpression &PyRegex::full_regex() const
{
    // Built only on the first fullmatch call. Wrapping the body in a group anchors an alternation
    // as a whole, e.g. a|b becomes (?:a|b)\z rather than a|b\z.
    std::call_once(m_lazy->full_once, [this] {
        QRegularExpression re(NEWLINE_VERB + "(?:" + m_lazy->body + ")\\z", options(m_ignore_case));
        // In verbose mode a comment at the end would swallow the closing
        // parenthesis; a line feed ends the comment (and is ignored there).
        if (!re.isValid())
            re = QRegularExpression(NEWLINE_VERB + "(?:" + m_lazy->body + "\n)\\z", options(m_ignore_case));
        re.optimize();
        m_lazy->full = re;
    });
    return m_lazy->full;
}

static qsizetype clamp_pos(qsizetype pos, const QString &text)
{
    // E.g. -3 becomes 0, and 10 on a 4-unit text becomes 4.
    return pos < 0 ? 0 : (pos > text.size() ? text.size() : pos);
}

// The engine refuses a text with a lone surrogate. Such a text is matched
// with U+FFFD in each lone surrogate's place (the same length, so the same
// positions); otherwise the engine is spared its own check.
static bool well_formed(const QString &text)
{
    const qsizetype n = text.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.constData());
    // The common case, no surrogate at all, in one quick pass.
    bool any = false;
    // A UTF-16 unit in D800..DFFF has 11011 as its top five bits, so one mask test finds any
    // surrogate.
    for (qsizetype i = 0; i < n; ++i)
        any |= (u[i] & 0xF800) == 0xD800;
    if (!any)
        return true;
    const QChar *d = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (!d[i].isSurrogate())
            continue;
        // A high surrogate followed by a low one is a valid pair and is skipped as a whole.
        if (d[i].isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

static QString repaired(const QString &text)
{
    QString s = text;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!s[i].isSurrogate())
            continue;
        if (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // One unit replaces one unit, so every position in the repaired copy matches the original.
        s[i] = QChar(QChar::ReplacementCharacter);
    }
    return s;
}

QRegularExpressionMatch PyRegex::run(const QRegularExpression &re, const QString &text, qsizetype pos,
                                     bool anchored) const
{
    QRegularExpression::MatchOptions opts = QRegularExpression::NoMatchOption;
    if (anchored)
        opts |= QRegularExpression::AnchorAtOffsetMatchOption;
    pos = clamp_pos(pos, text);
    // The engine's own UTF-16 check is skipped only after well_formed has just passed the text.
    if (well_formed(text))
        return re.match(text, pos, QRegularExpression::NormalMatch,
                        opts | QRegularExpression::DontCheckSubjectStringMatchOption);
    // The match runs on the repaired copy, but its offsets still fit the original text, which is
    // what PyMatch reads groups from.
    return re.match(repaired(text), pos, QRegularExpression::NormalMatch, opts);
}

QRegularExpressionMatchIterator PyRegex::run_all(const QString &text, qsizetype pos) const
{
    pos = clamp_pos(pos, text);
    if (well_formed(text))
        return m_re.globalMatch(text, pos, QRegularExpression::NormalMatch,
                                QRegularExpression::DontCheckSubjectStringMatchOption);
    return m_re.globalMatch(repaired(text), pos);
}

PyMatch PyRegex::search(const QString &text, qsizetype pos) const
{
    // Unanchored: the engine scans forward from pos.
    return PyMatch(run(m_re, text, pos, false), m_groups, text);
}

PyMatch PyRegex::match(const QString &text, qsizetype pos) const
{
    // Anchored at pos only, so the match may end anywhere after it.
    return PyMatch(run(m_re, text, pos, true), m_groups, text);
}

PyMatch PyRegex::fullmatch(const QString &text, qsizetype pos) const
{
    // full_regex ends in \z, and the match is anchored at pos, so the match must cover pos..end.
    return PyMatch(run(full_regex(), text, pos, true), m_groups, text);
}

QList<PyMatch> PyRegex::finditer(const QString &text, qsizetype pos) const
{
    QList<PyMatch> out;
    auto it = run_all(text, pos);
    while (it.hasNext())
        out.append(PyMatch(it.next(), m_groups, text));
    return out;
}

QStringList PyRegex::findall(const QString &text, qsizetype pos) const
{
    QStringList out;
    // Group 1 only when there is exactly one group, else the whole match; e.g. (a)(b) on "ab"
    // gives "ab".
    const int g = m_groups == 1 ? 1 : 0;
    auto it = run_all(text, pos);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype b = m.capturedStart(g);
        // A group that took no part yields "" here, not a null string, and the text is cut from
        // the original rather than from a repaired copy.
        out.append(b < 0 ? QString(QLatin1String("")) : text.mid(b, m.capturedEnd(g) - b));
    }
    return out;
}

QList<QStringList> PyRegex::findall_groups(const QString &text, qsizetype pos) const
{
    QList<QStringList> out;
    auto it = run_all(text, pos);
    while (it.hasNext()) {
        const PyMatch m(it.next(), m_groups, text);
        QStringList row;
        if (m_groups == 0) {
            row << m.group(0);
        } else {
            for (int n = 1; n <= m_groups; ++n) {
                const QString s = m.group(n);
                // Unlike PyMatch::groups, a group that took no part is "" here, never null.
                row << (s.isNull() ? QString(QLatin1String("")) : s);
            }
        }
        out.append(row);
    }
    return out;
}

PyRegex::Template PyRegex::parse_template(const QString &repl) const
{
    Template t;
    QString lit;
    // Joins consecutive literal characters into one part, so a template without references has at
    // most one part.
    auto flush = [&] {
        if (!lit.isEmpty()) {
            t.parts.push_back({-1, lit});
            lit.clear();
        }
    };
    auto fail = [&](const QString &reason, qsizetype pos) {
        throw RegexError(repl, reason, pos, QStringLiteral("replacement"));
    };
    auto add_group = [&](int g, qsizetype pos) {
        // A reference above the group count fails while the template is parsed, before any match
        // is made.
        if (g > m_groups)
            fail(QStringLiteral("invalid group reference %1").arg(g), pos);
        flush();
        t.parts.push_back({g, QString()});
    };
    const qsizetype n = repl.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = repl[i];
        if (c != u'\\') {
            lit += c;
            ++i;
            continue;
        }
        if (i + 1 >= n)
            fail(QStringLiteral("bad escape (end of pattern)"), i);
        const QChar e = repl[i + 1];
        if (e == u'g') {
            if (i + 2 >= n || repl[i + 2] != u'<')
                fail(QStringLiteral("missing <"), i + 2);
            const qsizetype close = repl.indexOf(u'>', i + 3);
            if (close < 0)
                fail(QStringLiteral("missing >, unterminated name"), i + 3);
            const QString name = repl.mid(i + 3, close - i - 3);
            if (name.isEmpty())
                fail(QStringLiteral("missing group name"), i + 3);
            bool is_num = true;
            for (QChar d : name)
                if (!is_ascii_digit(d))
                    is_num = false;
            if (is_num) {
                bool ok = false;
                // Nine digits always fit in an int; a longer number is refused without parsing it.
                const int g = name.size() > 9 ? -1 : name.toInt(&ok);
                if (!ok || g < 0)
                    fail(QStringLiteral("invalid group reference %1").arg(name), i + 3);
                add_group(g, i + 3);
            } else {
                // namedCaptureGroups has one entry per group, with "" at index 0 and for unnamed
                // groups, so a name's index is its group number and -1 means no such name.
                const QStringList names = m_re.namedCaptureGroups();
                const int g = int(names.indexOf(name));
                if (g <= 0)
                    fail(QStringLiteral("unknown group name '%1'").arg(name), i + 3);
                add_group(g, i + 3);
            }
            i = close + 1;
            continue;
        }
        // \0 takes up to two more octal digits, e.g. \012 gives U+000A and \0 alone gives U+0000.
        if (e == u'0') {
            int v = 0;
            qsizetype j = i + 2;
            for (int k = 0; k < 2 && j < n && is_oct_digit(repl[j]); ++k, ++j)
                v = v * 8 + (repl[j].unicode() - '0');
            lit += QChar(char16_t(v & 0xff));
            i = j;
            continue;
        }
        if (is_ascii_digit(e)) {
            qsizetype j = i + 2;
            if (j < n && is_ascii_digit(repl[j])) {
                // Three octal digits make an octal escape, e.g. \101 is "A"; otherwise two digits
                // are a group number, e.g. \12 is group 12 and \18 group 18.
                if (is_oct_digit(e) && is_oct_digit(repl[j]) && j + 1 < n && is_oct_digit(repl[j + 1])) {
                    const int v = (e.unicode() - '0') * 64 + (repl[j].unicode() - '0') * 8
                                  + (repl[j + 1].unicode() - '0');
                    if (v > 0377)
                        fail(QStringLiteral("octal escape value is outside of range 0-0o377"), i);
                    lit += QChar(char16_t(v));
                    i = j + 2;
                    continue;
                }
                add_group((e.unicode() - '0') * 10 + (repl[j].unicode() - '0'), i + 1);
                i = j + 1;
                continue;
            }
            // A single digit not followed by another is a one-digit group reference.
            add_group(e.unicode() - '0', i + 1);
            i = j;
            continue;
        }
        switch (e.unicode()) {
        case 'a': lit += QChar(7); break;
        case 'b': lit += QChar(8); break;
        case 'f': lit += QChar(0xc); break;
        case 'n': lit += QChar(0xa); break;
        case 'r': lit += QChar(0xd); break;
        case 't': lit += QChar(9); break;
        case 'v': lit += QChar(0xb); break;
        case '\\': lit += QChar(u'\\'); break;
        default:
            // An unknown letter escape fails, as the program's syntax requires.
            if (is_ascii_letter(e))
                fail(QStringLiteral("bad escape \\%1").arg(e), i);
            // Any other escape stays as written, backslash included.
            lit += c;
            lit += e;
            break;
        }
        i += 2;
    }
    flush();
    return t;
}

// Literal parts are copied, and a group that took no part adds nothing.
QString PyRegex::expand(const Template &t, const PyMatch &m) const
{
    QString s;
    for (const auto &part : t.parts) {
        if (part.group < 0)
            s += part.text;
        else if (m.matched(part.group))
            s += m.group(part.group);
    }
    return s;
}

QString PyRegex::sub(const QString &repl, const QString &text, int count) const
{
    return subn(repl, text, nullptr, count);
}

// Parses the template once for all matches, then copies the text between matches and appends each
// replacement; replaced, when given, receives the number of replacements made.
QString PyRegex::subn(const QString &repl, const QString &text, int *replaced, int count) const
{
    const Template t = parse_template(repl);
    // A template without group references is the same text for every match.
    const bool constant = t.parts.size() <= 1 && (t.parts.empty() || t.parts[0].group < 0);
    const QString fixed = constant && !t.parts.empty() ? t.parts[0].text : QString();
    QString out;
    qsizetype last = 0;
    int n = 0;
    auto it = run_all(text, 0);
    while (it.hasNext() && (count <= 0 || n < count)) {
        const QRegularExpressionMatch m = it.next();
        // Reserved only once the first match is found, so a text with no match allocates nothing.
        if (n == 0)
            out.reserve(text.size());
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        if (constant)
            out += fixed;
        else
            out += expand(t, PyMatch(m, m_groups, text));
        last = m.capturedEnd(0);
        ++n;
    }
    if (replaced)
        *replaced = n;
    // Without a match the input is returned as it is.
    if (n == 0)
        return text;
    out += QStringView(text).mid(last);
    return out;
}

// The same walk as subn, but each replacement is whatever repl returns for the match; count <= 0
// replaces every match.
QString PyRegex::sub(const std::function<QString(const PyMatch &)> &repl, const QString &text,
                     int count) const
{
    QString out;
    qsizetype last = 0;
    int n = 0;
    auto it = run_all(text, 0);
    while (it.hasNext() && (count <= 0 || n < count)) {
        const PyMatch m(it.next(), m_groups, text);
        out += QStringView(text).mid(last, m.start() - last);
        out += repl(m);
        last = m.end();
        ++n;
    }
    if (n == 0)
        return text;
    out += QStringView(text).mid(last);
    return out;
}

// E.g. pattern (,) on "a,b" gives a, the comma, b; with maxsplit 1 on "a,b,c" it gives a, the
// comma, "b,c". A text with no match gives a one-entry list holding the whole text.
QStringList PyRegex::split(const QString &text, int maxsplit) const
{
    QStringList out;
    qsizetype last = 0;
    int n = 0;
    auto it = run_all(text, 0);
    while (it.hasNext() && (maxsplit <= 0 || n < maxsplit)) {
        const PyMatch m(it.next(), m_groups, text);
        out << text.mid(last, m.start() - last);
        for (int g = 1; g <= m_groups; ++g)
            out << m.group(g);
        last = m.end();
        ++n;
    }
    out << text.mid(last);
    return out;
}

// Letters, digits, underscore and every unit at or above U+0080 go through; any other character
// gets a backslash, which the program's syntax reads as that character, e.g. a.b becomes a\.b.
QString PyRegex::escape(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                           || u == '_' || u >= 0x80;
        if (!plain)
            out += QChar(u'\\');
        out += c;
    }
    return out;
}

// ---- pystr --------------------------------------------------------------------

namespace pystr {

bool is_space(char32_t c)
{
    if (c <= 0x20)
        return (c >= 0x9 && c <= 0xd) || (c >= 0x1c && c <= 0x20);
    // Nothing from U+0021 to U+0084 is white space, so the rest of ASCII needs no further test.
    if (c < 0x85)
        return false;
    switch (c) {
    case 0x85: case 0xa0: case 0x1680: case 0x2028: case 0x2029: case 0x202f: case 0x205f:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200a;
    }
}

bool is_blank(const QString &text)
{
    for (QChar c : text)
        if (!is_space(c))
            return false;
    return true;
}

QString strip(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && is_space(text[b]))
        ++b;
    while (e > b && is_space(text[e - 1]))
        --e;
    // With nothing to trim, the same string is returned rather than a copy of part of it.
    if (b == 0 && e == text.size())
        return text;
    return text.mid(b, e - b);
}

// Runs of white space of any length separate words, so leading, trailing and repeated spaces make
// no empty entries, and a blank text gives an empty list.
QStringList split(const QString &text)
{
    QStringList out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && is_space(text[i]))
            ++i;
        if (i >= n)
            break;
        const qsizetype start = i;
        while (i < n && !is_space(text[i]))
            ++i;
        out << text.mid(start, i - start);
    }
    return out;
}

} // namespace pystr
