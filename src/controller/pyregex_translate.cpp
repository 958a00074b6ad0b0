#include "pyregex_translate.h"

#include "pyregex.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace pyregex_translate {

namespace {

// The white-space set, as it goes inside a character class.
const QString WS_ITEMS = QStringLiteral(
    "\\x{9}-\\x{d}\\x{1c}-\\x{20}\\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}"
    "\\x{2028}\\x{2029}\\x{202f}\\x{205f}\\x{3000}");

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

QString code_point_escape(char32_t c)
{
    return QStringLiteral("\\x{%1}").arg(uint(c), 0, 16);
}

// The width of a stretch of pattern in characters: the fewest and the most
// it can match (unbounded: the most is not bounded).
struct Width {
    static constexpr uint64_t unbounded = UINT64_MAX;
    uint64_t lo = 0;
    uint64_t hi = 0;
};

uint64_t width_add(uint64_t a, uint64_t b)
{
    return a > Width::unbounded - b ? Width::unbounded : a + b;
}

uint64_t width_times(uint64_t a, uint64_t n)
{
    if (a == 0 || n == 0)
        return 0;
    return a > Width::unbounded / n ? Width::unbounded : a * n;
}

// Rewrites a pattern written with the program's meanings into the engine's
// syntax, keeping for every output character the offset of the input
// character it came from (for error positions). It refuses what Python's re
// refuses where the engine would take it: the engine's own group forms
// (recursion, subroutine calls, branch reset, callouts, "(?)", "(?<name>"),
// global flags after the start, a look-behind whose width varies, a
// reference inside a look-behind to a group that the look-behind holds.
class Translator {
public:
    explicit Translator(const QString &pattern) : p(pattern) { frames.emplace_back(); }

    QString run()
    {
        while (i < p.size()) {
            const QChar c = p[i];
            if (verbose && is_verbose_space(c)) {
                put(QString(c), i);
                ++i;
            } else if (verbose && c == u'#') {
                // A comment up to the end of the line.
                qsizetype end = p.indexOf(u'\n', i);
                end = end < 0 ? p.size() : end + 1;
                put(p.mid(i, end - i), i);
                i = end;
            } else if (c == u'\\') {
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
            } else if (c == u'*' || c == u'+' || c == u'?') {
                put(QString(c), i);
                ++i;
                repeat(c == u'+' ? 1 : 0, c == u'?' ? 1 : Width::unbounded, i - 1);
            } else if (c == u'|') {
                alternative();
            } else if (c == u'^' || c == u'$') {
                put(QString(c), i);
                ++i;
                anchor();
            } else if (c.isHighSurrogate() && i + 1 < p.size() && p[i + 1].isLowSurrogate()) {
                put(p.mid(i, 2), i);
                i += 2;
                atom({1, 1}, true);
            } else {
                // The engine's verbose mode passes over a few more white-space
                // characters than Python's, which match them as they are.
                put(verbose && is_engine_only_verbose_space(c) ? code_point_escape(c.unicode()) : QString(c), i);
                ++i;
                atom({1, 1}, true);
            }
        }
        return out;
    }

    // For each character of the engine's form, the offset of the pattern's
    // character it came from; to be taken once run() is done.
    std::vector<qsizetype> take_origins() { return std::move(map); }

private:
    [[noreturn]] void fail(const QString &reason, qsizetype pos) const
    {
        throw RegexError(p, reason, pos);
    }

    void put(const QString &s, qsizetype from)
    {
        last_put = out.size();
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
        case 'N':
            fail(QStringLiteral("named character escapes are not supported"), at);
        default:
            break;
        }
        if (is_ascii_letter(c) || is_ascii_digit(c))
            return QString();
        // Any other character stands for itself.
        char32_t cp = c.unicode();
        qsizetype len = 1;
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
        char32_t v = char32_t(p[at].unicode() - '0');
        qsizetype j = at + 1;
        for (int k = 0; k < more && j < p.size() && is_oct_digit(p[j]); ++k, ++j)
            v = v * 8 + char32_t(p[j].unicode() - '0');
        if (v > 0377)
            fail(QStringLiteral("octal escape value is outside of range 0-0o377"), esc_start);
        i = j;
        return v;
    }

    // The pieces of the pattern's structure that its checks need: where an
    // item stands, how wide it is, what a repeat makes of it.
    void item()
    {
        if (frames.size() == 1)
            top_items = true;
    }
    // `one_char`: the item is one character (a literal, a class, "."), put
    // just now.
    void atom(Width w, bool one_char = false)
    {
        Frame &f = frames.back();
        f.before_last = f.branch;
        f.last = w;
        f.has_last = true;
        f.last_one_char = one_char;
        f.last_start = last_put;
        f.last_group_repeats = -1;
        f.sent_back_before_last = f.sent_back;
        f.repeated = false;
        f.branch.lo = width_add(f.branch.lo, w.lo);
        f.branch.hi = width_add(f.branch.hi, w.hi);
        item();
    }
    // "^", "$", "\b" and the like: no width, nothing to repeat.
    void anchor()
    {
        frames.back().has_last = false;
        frames.back().repeated = false;
        item();
    }
    // A repeat, which began at `at`, of the last item, with its lazy or
    // possessive mark.
    void repeat(uint64_t min, uint64_t max, qsizetype at)
    {
        const qsizetype quantifier = last_put;
        QChar mark;
        if (i < p.size() && (p[i] == u'?' || p[i] == u'+')) {
            mark = p[i];
            put(QString(p[i]), i);
            ++i;
        }
        Frame &f = frames.back();
        // A comment between two repeats does not part them.
        if (f.repeated)
            fail(QStringLiteral("multiple repeat"), at);
        f.repeated = true;
        if (!f.has_last)
            return; // the engine refuses it
        if (f.last_one_char && max > 1)
            one_char_repeats.push_back({f.last_start, quantifier, min, max, f.sent_back, mark == u'+'});
        // A group repeated is gone through again, and so is every repeat
        // and every look-around inside it.
        if (f.last_group_repeats >= 0 && max > 1) {
            for (size_t k = size_t(f.last_group_repeats); k < one_char_repeats.size(); ++k)
                one_char_repeats[k].sent_back = true;
            for (SealedGroup &g : sealed_groups)
                if (g.first >= size_t(f.last_group_repeats))
                    g.gone_through_again = true;
        }
        // What a repeat takes it may give back, and what follows it is then
        // gone through again; a possessive repeat gives nothing back.
        if (mark == u'+')
            f.sent_back = f.sent_back_before_last;
        else if (max > min)
            f.sent_back = f.any_sent_back = true;
        const uint64_t lo = width_times(f.last.lo, min);
        const uint64_t hi = max == Width::unbounded && f.last.hi ? Width::unbounded : width_times(f.last.hi, max);
        f.branch.lo = width_add(f.before_last.lo, lo);
        f.branch.hi = width_add(f.before_last.hi, hi);
        f.has_last = false;
    }
    void alternative()
    {
        Frame &f = frames.back();
        f.alternatives = f.branches++ == 1 ? f.branch
                                             : Width{std::min(f.alternatives.lo, f.branch.lo),
                                                     std::max(f.alternatives.hi, f.branch.hi)};
        f.branch = Width();
        f.has_last = false;
        f.repeated = false;
        // Another alternative is another way from the group's start.
        f.sent_back = f.sent_back_at_open;
        // Global flags stand in the first alternative only.
        top_items = true;
        put(QStringLiteral("|"), i);
        ++i;
    }

    // A reference to group `number` (its width is that of the group). In a
    // look-behind the group must be one that was closed before it.
    void check_reference(int number, qsizetype at)
    {
        if (lookbehind_groups < 0)
            return;
        if (std::find(closed.begin(), closed.end(), number) == closed.end())
            fail(QStringLiteral("cannot refer to an open group"), at);
        if (number > lookbehind_groups)
            fail(QStringLiteral("cannot refer to group defined in the same lookbehind subpattern"), at);
    }
    Width group_width(int number) const
    {
        return number < qsizetype(widths.size()) ? widths[size_t(number)] : Width();
    }

    static bool is_flag(QChar c) { return QStringView(u"iLmsxatu").contains(c); }
    static bool is_verbose_space(QChar c) { return QStringView(u" \t\n\r\v\f").contains(c); }
    static bool is_engine_only_verbose_space(QChar c)
    {
        return QStringView(u"\u0085\u200e\u200f\u2028\u2029").contains(c);
    }
    static bool is_identifier(const QString &name)
    {
        if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
            return false;
        for (QChar c : name)
            if (!(c.isLetterOrNumber() || c == u'_' || c.isMark()))
                return false;
        return true;
    }

    // A group opens: "(", "(?:", "(?P<name>", "(?=", "(?!", "(?<=",
    // "(?<!", "(?>", "(?flags:", a conditional "(?(name)" or "(?(n)"; or a
    // whole "(?#comment)", "(?P=name)" or "(?flags)" goes by. Anything else
    // after "(?" is refused, as Python's re refuses it.
    void open_group()
    {
        const qsizetype at = i;
        const qsizetype n = p.size();
        auto next = [&](qsizetype k) { return k < n ? p[k] : QChar(); };
        if (next(at + 1) != u'?') {
            open_frame(Kind::plain, ++opened, QString(), 1);
            return;
        }
        const QChar c = next(at + 2);
        if (at + 2 >= n)
            fail(QStringLiteral("unexpected end of pattern"), n);
        switch (c.unicode()) {
        case '#': {
            const qsizetype end = p.indexOf(u')', at);
            if (end < 0)
                fail(QStringLiteral("missing ), unterminated comment"), at);
            put(p.mid(at, end - at + 1), at);
            i = end + 1;
            return;
        }
        case 'P':
            if (next(at + 3) == u'<') {
                qsizetype k = at + 4;
                while (k < n && p[k] != u'>')
                    ++k;
                const QString name = p.mid(at + 4, k - at - 4);
                open_names << name;
                names.push_back({name, opened + 1});
                open_frame(Kind::plain, ++opened, name, std::min(k + 1, n) - at);
                return;
            }
            if (next(at + 3) == u'=') {
                const qsizetype end = p.indexOf(u')', at);
                if (end < 0)
                    fail(QStringLiteral("missing ), unterminated name"), at + 4);
                const QString name = p.mid(at + 4, end - at - 4);
                if (!closed_names.contains(name)) {
                    if (open_names.contains(name))
                        fail(QStringLiteral("cannot refer to an open group"), at);
                    fail(QStringLiteral("unknown group name '%1'").arg(name), at + 4);
                }
                const int number = number_of(name);
                check_reference(number, at + 4);
                put(p.mid(at, end - at + 1), at);
                i = end + 1;
                atom(group_width(number));
                return;
            }
            if (at + 3 >= n)
                fail(QStringLiteral("unexpected end of pattern"), n);
            fail(QStringLiteral("unknown extension ?P%1").arg(p[at + 3]), at + 1);
        case ':':
            open_frame(Kind::plain, 0, QString(), 3);
            return;
        case '>':
            open_frame(Kind::plain, 0, QString(), 3);
            frames.back().sealed = true;
            return;
        case '=':
        case '!':
            open_frame(Kind::lookahead, 0, QString(), 3);
            frames.back().sealed = true;
            return;
        case '<':
            if (next(at + 3) == u'=' || next(at + 3) == u'!') {
                open_frame(Kind::lookbehind, 0, QString(), 4);
                frames.back().sealed = true;
                return;
            }
            if (at + 3 >= n)
                fail(QStringLiteral("unexpected end of pattern"), n);
            fail(QStringLiteral("unknown extension ?<%1").arg(p[at + 3]), at + 1);
        case '(':
            conditional();
            return;
        default:
            break;
        }
        if (is_flag(c) || c == u'-') {
            flags();
            return;
        }
        fail(QStringLiteral("unknown extension ?%1").arg(c), at + 1);
    }

    // "(?(name)" or "(?(n)", put through as the engine's "(?(<name>)" and
    // "(?(n)": a name is that of a group opened before it, a number one of a
    // group anywhere in the pattern.
    void conditional()
    {
        const qsizetype at = i;
        const qsizetype from = at + 3;
        const qsizetype end = p.indexOf(u')', from);
        if (end < 0)
            fail(QStringLiteral("missing ), unterminated name"), from);
        const QString name = p.mid(from, end - from);
        if (name.isEmpty())
            fail(QStringLiteral("missing group name"), from);
        int number = 0;
        QString put_as;
        if (is_identifier(name)) {
            if (!open_names.contains(name) && !closed_names.contains(name))
                fail(QStringLiteral("unknown group name '%1'").arg(name), from);
            number = number_of(name);
            put_as = QStringLiteral("(?(<%1>)").arg(name);
        } else {
            for (QChar d : name)
                if (!is_ascii_digit(d))
                    fail(QStringLiteral("bad character in group name '%1'").arg(name), from);
            bool ok = false;
            number = name.size() > 9 ? INT_MAX : name.toInt(&ok);
            if (number == 0)
                fail(QStringLiteral("bad group number"), from);
            put_as = QStringLiteral("(?(%1)").arg(number);
        }
        check_reference(number, from);
        put(put_as, at);
        i = end + 1;
        frames.emplace_back();
        enter();
        Frame &f = frames.back();
        f.kind = Kind::conditional;
        f.at = at;
        f.outer_verbose = verbose;
        f.outer_lookbehind = lookbehind_groups;
    }

    // "(?flags)" at the start of the pattern, or "(?flags-flags:" opening a
    // group, read as Python reads them.
    void flags()
    {
        const qsizetype at = i;
        const qsizetype n = p.size();
        qsizetype k = at + 2;
        QString on, off;
        QChar c = p[k];
        if (c != u'-') {
            for (;;) {
                if (c == u'L')
                    fail(QStringLiteral("bad inline flags: cannot use 'L' flag with a str pattern"), k);
                if ((c == u'a' && on.contains(u'u')) || (c == u'u' && on.contains(u'a')))
                    fail(QStringLiteral("bad inline flags: flags 'a', 'u' and 'L' are incompatible"), k);
                on += c;
                if (++k >= n)
                    fail(QStringLiteral("missing -, : or )"), n);
                c = p[k];
                if (c == u')' || c == u'-' || c == u':')
                    break;
                if (!is_flag(c))
                    fail(c.isLetter() ? QStringLiteral("unknown flag") : QStringLiteral("missing -, : or )"), k);
            }
        }
        if (c == u')') {
            // Flags for the whole pattern: Python takes them only before
            // anything else of it.
            if (frames.size() > 1 || top_items)
                fail(QStringLiteral("global flags not at the start of the expression"), at);
            if (on.contains(u'x'))
                verbose = true;
            put(p.mid(at, k - at + 1), at);
            i = k + 1;
            return;
        }
        if (on.contains(u't'))
            fail(QStringLiteral("bad inline flags: cannot turn on global flag"), at + 2);
        if (c == u'-') {
            if (++k >= n)
                fail(QStringLiteral("missing flag"), n);
            c = p[k];
            if (!is_flag(c))
                fail(c.isLetter() ? QStringLiteral("unknown flag") : QStringLiteral("missing flag"), k);
            for (;;) {
                if (c == u'a' || c == u'u' || c == u'L')
                    fail(QStringLiteral("bad inline flags: cannot turn off flags 'a', 'u' and 'L'"), k);
                off += c;
                if (++k >= n)
                    fail(QStringLiteral("missing :"), n);
                c = p[k];
                if (c == u':')
                    break;
                if (!is_flag(c))
                    fail(c.isLetter() ? QStringLiteral("unknown flag") : QStringLiteral("missing :"), k);
            }
        }
        if (off.contains(u't'))
            fail(QStringLiteral("bad inline flags: cannot turn off global flag"), at + 2);
        for (QChar f : on)
            if (off.contains(f))
                fail(QStringLiteral("bad inline flags: flag turned on and off"), at + 2);
        const bool inner_verbose = (verbose || on.contains(u'x')) && !off.contains(u'x');
        open_frame(Kind::plain, 0, QString(), k + 1 - at);
        verbose = inner_verbose;
    }

    enum class Kind { plain, lookahead, lookbehind, conditional };

    // Puts the opening of a group (`length` characters) through as it is.
    void open_frame(Kind kind, int number, const QString &name, qsizetype length)
    {
        const qsizetype at = i;
        put(p.mid(at, length), at);
        i = at + length;
        frames.emplace_back();
        enter();
        Frame &f = frames.back();
        f.kind = kind;
        f.number = number;
        f.name = name;
        f.at = at;
        f.outer_verbose = verbose;
        f.outer_lookbehind = lookbehind_groups;
        if (kind == Kind::lookbehind && lookbehind_groups < 0)
            lookbehind_groups = opened;
    }

    // A group opens inside the one that now holds it (frames' second last):
    // what comes before the group may send the search back into it.
    void enter()
    {
        Frame &inner = frames.back();
        const Frame &outer = frames[frames.size() - 2];
        inner.sent_back = inner.sent_back_at_open = outer.sent_back;
        inner.first_repeat = one_char_repeats.size();
    }

    void close_group()
    {
        if (frames.size() == 1) {
            put(QStringLiteral(")"), i); // the engine refuses it
            ++i;
            return;
        }
        const Frame f = frames.back();
        frames.pop_back();
        Width w = f.branches == 1 ? f.branch
                                  : Width{std::min(f.alternatives.lo, f.branch.lo),
                                          std::max(f.alternatives.hi, f.branch.hi)};
        // A conditional without a "no" branch may match nothing.
        if (f.kind == Kind::conditional && f.branches == 1)
            w.lo = 0;
        if (f.kind == Kind::lookbehind && w.lo != w.hi)
            fail(QStringLiteral("look-behind requires fixed-width pattern"), f.at);
        verbose = f.outer_verbose;
        lookbehind_groups = f.outer_lookbehind;
        if (f.number > 0) {
            closed.push_back(f.number);
            if (widths.size() <= size_t(f.number))
                widths.resize(size_t(f.number) + 1);
            widths[size_t(f.number)] = w;
        }
        if (!f.name.isEmpty()) {
            open_names.removeOne(f.name);
            closed_names << f.name;
        }
        put(QStringLiteral(")"), i);
        ++i;
        const bool assertion = f.kind == Kind::lookahead || f.kind == Kind::lookbehind;
        if (f.sealed)
            sealed_groups.push_back({f.first_repeat, one_char_repeats.size(), f.sent_back_at_open});
        atom(assertion ? Width() : w);
        Frame &outer = frames.back();
        outer.last_group_repeats = qsizetype(f.first_repeat);
        // Once a look-around or an atomic group has matched, nothing in it
        // is tried again; any other group may give back what its repeats
        // took.
        if (!f.sealed && f.any_sent_back)
            outer.sent_back = outer.any_sent_back = true;
    }

    int number_of(const QString &name) const
    {
        for (const auto &entry : names)
            if (entry.first == name)
                return entry.second;
        return 0;
    }

    void escape_outside()
    {
        const qsizetype at = i;
        if (at + 1 >= p.size())
            fail(QStringLiteral("bad escape (end of pattern)"), at);
        const QChar c = p[at + 1];
        switch (c.unicode()) {
        case 's': put("[" + WS_ITEMS + "]", at); i = at + 2; atom({1, 1}, true); return;
        case 'S': put("[^" + WS_ITEMS + "]", at); i = at + 2; atom({1, 1}, true); return;
        case 'd': case 'D': case 'w': case 'W':
            put(QString(QChar(u'\\')) + c, at); i = at + 2; atom({1, 1}, true); return;
        case 'b': case 'B': case 'A':
            put(QString(QChar(u'\\')) + c, at); i = at + 2; anchor(); return;
        case 'Z': put(QStringLiteral("\\z"), at); i = at + 2; anchor(); return;
        default: break;
        }
        if (c == u'0') {
            const char32_t v = octal(at + 1, 2, at);
            put(code_point_escape(v), at);
            atom({1, 1}, true);
            return;
        }
        if (is_ascii_digit(c)) {
            // Three octal digits make an octal escape, else one or two digits
            // are a group reference.
            qsizetype j = at + 1;
            if (j + 2 < p.size() && is_oct_digit(p[j]) && is_oct_digit(p[j + 1])
                && is_oct_digit(p[j + 2])) {
                const char32_t v = octal(j, 2, at);
                put(code_point_escape(v), at);
                atom({1, 1}, true);
                return;
            }
            int group = p[j].unicode() - '0';
            ++j;
            if (j < p.size() && is_ascii_digit(p[j])) {
                group = group * 10 + (p[j].unicode() - '0');
                ++j;
            }
            if (std::find(closed.begin(), closed.end(), group) == closed.end()) {
                if (group <= opened)
                    fail(QStringLiteral("cannot refer to an open group"), at);
                fail(QStringLiteral("invalid group reference %1").arg(group), at + 1);
            }
            check_reference(group, at);
            put(QStringLiteral("\\g{%1}").arg(group), at);
            i = j;
            atom(group_width(group));
            return;
        }
        const QString s = simple_escape(at);
        if (s.isNull())
            fail(QStringLiteral("bad escape \\%1").arg(c), at);
        put(s, at);
        atom({1, 1}, true);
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
        // Reads one item of the class; true when it is a class of its own
        // ("\s", "\d", ...).
        auto read_item = [&]() -> bool {
            const QChar c = p[i];
            if (c == u'\\') {
                const qsizetype at = i;
                if (at + 1 >= p.size())
                    fail(QStringLiteral("bad escape (end of pattern)"), at);
                const QChar e = p[at + 1];
                switch (e.unicode()) {
                case 's': items += WS_ITEMS; i = at + 2; return true;
                case 'S': not_space = true; i = at + 2; return true;
                case 'd': case 'D': case 'w': case 'W':
                    items += QChar(u'\\');
                    items += e;
                    i = at + 2;
                    return true;
                case 'b': items += code_point_escape(8); i = at + 2; return false;
                default: break;
                }
                if (is_oct_digit(e)) {
                    items += code_point_escape(octal(at + 1, 2, at));
                    return false;
                }
                const QString s = simple_escape(at);
                if (s.isNull())
                    fail(QStringLiteral("bad escape \\%1").arg(e), at);
                items += s;
                return false;
            }
            if (c == u'[') {
                items += QStringLiteral("\\[");
            } else if (c == u']') {
                items += QStringLiteral("\\]");
            } else if (c.isHighSurrogate() && i + 1 < p.size() && p[i + 1].isLowSurrogate()) {
                items += p.mid(i, 2);
                ++i;
            } else {
                items += c;
            }
            ++i;
            return false;
        };
        // An item followed by "-" and another item than the closing "]" is
        // a range, which Python refuses when either end is a class. Its
        // text names each end by its first character (by the backslash and
        // the next one for an escape), and its position is reckoned from
        // those as Python reckons it.
        bool in_range = false; // the item read next is the end of a range
        QString range_start;   // the text of the range's first end
        bool range_from_class = false;
        bool first = true;
        while (true) {
            if (i >= p.size())
                fail(QStringLiteral("unterminated character set"), open);
            if (p[i] == u']' && !first) {
                ++i;
                break;
            }
            first = false;
            const qsizetype at = i;
            const bool is_class = read_item();
            const QString text = p[at] == u'\\' ? p.mid(at, 2) : p.mid(at, i - at);
            if (in_range) {
                in_range = false;
                if (range_from_class || is_class)
                    fail(QStringLiteral("bad character range %1-%2").arg(range_start, text),
                         i - (range_start.size() + 1 + text.size()));
            } else if (i + 1 < p.size() && p[i] == u'-' && p[i + 1] != u']') {
                in_range = true;
                range_start = text;
                range_from_class = is_class;
                items += QChar(u'-');
                ++i;
            }
        }
        QString cls;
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
        atom({1, 1}, true);
    }

    // A repeat in braces, as Python reads one: "{m}", "{m,}", "{,n}",
    // "{m,n}", "{,}" ("{,n}" and "{,}" repeat from zero); any other brace is
    // the character itself.
    void brace()
    {
        const qsizetype at = i;
        const qsizetype n = p.size();
        auto digits = [&](qsizetype from) {
            qsizetype k = from;
            while (k < n && is_ascii_digit(p[k]))
                ++k;
            return k;
        };
        auto number = [&](qsizetype from, qsizetype to) {
            uint64_t v = 0;
            for (qsizetype k = from; k < to; ++k)
                v = std::min<uint64_t>(v * 10 + uint64_t(p[k].unicode() - '0'), Width::unbounded / 16);
            return v;
        };
        const qsizetype min_end = digits(at + 1);
        qsizetype close = min_end;
        const bool comma = min_end < n && p[min_end] == u',';
        if (comma)
            close = digits(min_end + 1);
        if (close >= n || p[close] != u'}' || close == at + 1) {
            put(QStringLiteral("{"), at);
            ++i;
            atom({1, 1}, true);
            return;
        }
        const uint64_t min = number(at + 1, min_end);
        const uint64_t max = !comma ? min : close == min_end + 1 ? Width::unbounded : number(min_end + 1, close);
        if (min_end == at + 1)
            put(QStringLiteral("{0,") + p.mid(min_end + 1, close - min_end - 1) + "}", at);
        else
            put(p.mid(at, close - at + 1), at);
        i = close + 1;
        repeat(min, max, at);
    }

    // A group being read (the whole pattern at the bottom), with the widths
    // of its alternatives so far.
    struct Frame {
        Kind kind = Kind::plain;
        int number = 0; // 0: not a capturing group
        QString name;
        qsizetype at = 0; // where it opens
        bool outer_verbose = false;
        int outer_lookbehind = -1;
        int branches = 1;
        Width alternatives; // of the alternatives before the last one
        Width branch;       // of the last alternative so far
        Width before_last;  // of that alternative before its last item
        Width last;         // of its last item
        bool has_last = false;
        bool last_one_char = false; // the last item is one character
        qsizetype last_start = 0;   // where the last item begins in `out`
        bool repeated = false; // the last item is a repeat
        // What can send the search back into what follows: a repeat before
        // this point of the alternative (or before the group) that may give
        // back what it took, and is not sealed in a look-around, an atomic
        // group or a possessive repeat.
        bool sealed = false; // a look-around or an atomic group
        bool sent_back = false;
        bool sent_back_at_open = false;
        bool sent_back_before_last = false; // before the last item
        bool any_sent_back = false;         // in any alternative of the group
        size_t first_repeat = 0;            // the first of one_char_repeats inside the group
        qsizetype last_group_repeats = -1;  // the last item is a group: its first_repeat
    };

public:
    // Each repeat of one character that may take more than one: where the
    // character begins in the engine's form, where its repeat begins, its
    // bounds, and whether the search may come back to it from further on
    // and go over its stretch again.
    struct OneCharRepeat {
        qsizetype item;
        qsizetype quantifier;
        uint64_t min;
        uint64_t max;
        bool sent_back;
        bool possessive;
    };
    std::vector<OneCharRepeat> one_char_repeats;
    // Each look-around and atomic group: the one_char_repeats inside it
    // ([first, last)), and whether the search may go through it again.
    struct SealedGroup {
        size_t first;
        size_t last;
        bool gone_through_again;
    };
    std::vector<SealedGroup> sealed_groups;

private:
    const QString &p;
    qsizetype i = 0;
    QString out;
    qsizetype last_put = 0; // where the last piece put begins in `out`
    std::vector<qsizetype> map;
    std::vector<Frame> frames;
    std::vector<int> closed;
    std::vector<Width> widths; // of the closed groups, by number
    int opened = 0;
    QStringList open_names, closed_names;
    std::vector<std::pair<QString, int>> names; // group numbers by name
    bool verbose = false;   // white space and "#" comments are ignored here
    bool top_items = false; // the pattern holds an item before this point (or an alternative)
    // Inside a look-behind: the number of groups opened before the
    // outermost one; -1 elsewhere.
    int lookbehind_groups = -1;
};

} // namespace

Translation translate(const QString &pattern)
{
    Translator tr(pattern);
    Translation t;
    t.body = tr.run();
    t.origins = tr.take_origins();
    t.pattern_size = pattern.size();
    // Each repeated character that the search may go over again becomes a
    // group of its own, repeated. A repeat of fixed length, and one whose
    // bounds are large, stay as they are: the engine would write the group
    // out once for each time it may be taken.
    constexpr uint64_t counted_bound = 16;
    QString &c = t.counted;
    qsizetype from = 0;
    for (size_t k = 0; k < tr.one_char_repeats.size(); ++k) {
        const auto &r = tr.one_char_repeats[k];
        const bool bounded = r.max != Width::unbounded;
        if (!r.sent_back || r.min == r.max || (bounded ? r.max : r.min) > counted_bound)
            continue;
        c += QStringView(t.body).sliced(from, r.item - from);
        c += QStringLiteral("(?:");
        c += QStringView(t.body).sliced(r.item, r.quantifier - r.item);
        c += QChar(u')');
        from = r.quantifier;
        // The compiled code counts the times a repeated group is taken
        // only as it comes back to them: a possessive repeat, or one in a
        // look-around or an atomic group that the search goes through again
        // and that matches, goes forward uncounted.
        bool forward_only = r.possessive;
        for (const auto &g : tr.sealed_groups)
            forward_only = forward_only || (g.gone_through_again && g.first <= k && k < g.last);
        t.counted_by_interpreter = t.counted_by_interpreter || forward_only;
    }
    if (from > 0)
        c += QStringView(t.body).sliced(from);
    return t;
}

} // namespace pyregex_translate
