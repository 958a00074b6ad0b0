#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

// The one regular-expression layer of the program. Every pattern the program
// holds, and every pattern a user types (find, filter, frequency), goes
// through PyRegex, which gives it these meanings whatever the underlying
// engine does by default:
//   - "\s" is exactly the white-space set of pystr::is_space below (and "\S",
//     "[^\s]", "\s" inside a class follow it); "\d" and "\w" are Unicode-aware;
//   - "." matches any character except the line feed (a carriage return
//     included); "$" matches at the end and just before a line feed that ends
//     the text; "\Z" is the very end;
//   - a backslash before a character that is not an ASCII letter or digit
//     stands for that character; an unknown letter escape is an error;
//     "\uXXXX", "\UXXXXXXXX", "\xXX", octal escapes and "\1".."\99"
//     back-references work as usual; "[" inside a class is a plain "[";
//     "x{,n}" means "x{0,n}";
//   - matching is case-sensitive unless the regex is made case-insensitive;
//   - a pattern that Python's re refuses is refused, though the engine has a
//     meaning for it: recursion and subroutine calls ("(?R)", "(?1)",
//     "(?&name)", "(?P>name)"), branch reset "(?|", callouts "(?C1)", "(?)",
//     "(?<name>" and the engine's other group forms, global flags anywhere
//     but at the start ("a(?i)b"), a look-behind whose width varies
//     ("(?<=a|bb)"), a reference in a look-behind to a group of its own;
//   - sub() replaces every non-overlapping match (an empty match right after
//     a previous match counts too); in a replacement "\1", "\g<1>" and
//     "\g<name>" stand for a group ("" when the group took no part), "\n",
//     "\t" and the other character escapes for their character, "\\" for a
//     backslash.
// Positions (pos, start, end) are UTF-16 offsets into the QString. A lone
// surrogate in a text is matched as if it were U+FFFD (any character, not
// white space, not a word character) and comes back unchanged. A pos
// between the two halves of a surrogate pair finds no match.
// A PyRegex is compiled once in its constructor; all its methods are const
// and may be called from several threads at once (each thread matches with
// its own match data; nothing mutable is shared between threads).
// A match whose backtracking goes past the engine's limits (a pattern such as
// "(a+)+$" on a long text), or past what is left of the RegexBudget it draws
// on, throws RegexLimitError: it is never taken for "no match".

// A pattern that does not compile, or a bad replacement template. The text
// reads like: invalid pattern 'a(': missing closing parenthesis at position 2
// (or "invalid replacement '\\9': ..." for a template).
class RegexError : public std::runtime_error {
public:
    RegexError(const QString &pattern, const QString &reason, qsizetype position = -1,
               const QString &kind = QStringLiteral("pattern"));
    QString pattern;   // the pattern (or template) as the user wrote it
    QString reason;    // what is wrong, without the pattern
    qsizetype position; // offset in `pattern`, or -1

protected:
    RegexError(const std::string &what, const QString &pattern, const QString &reason);
};

// A pattern that compiled but could not finish matching a text: its
// backtracking went past the engine's limits, or the engine failed. The text
// reads like: pattern '(a+)+$' cannot be matched against this text: the
// engine's match limit was reached (the pattern backtracks too much).
class RegexLimitError : public RegexError {
public:
    RegexLimitError(const QString &pattern, const QString &reason);
};

// A pass that was asked to stop while it ran (see RegexBudget::set_stop):
// thrown by the next call that draws on its budget, and by
// RegexBudget::check_stop(). It says nothing of the pattern: the pass ends
// because the user asked, with nothing to tell.
class RegexStopped : public RegexLimitError {
public:
    RegexStopped();
};

// The work that the engine may do over one pass through a text: a search
// of a document, a Replace All, a form's count over one transcript. While a
// RegexBudget::Scope lives, every match made on its thread draws on the
// budget: 100 steps a code unit of the pass's text, and never fewer than 40
// million (the longest attempt that a short text allows, with the tries
// that find out how long it is). When it is spent, the call throws
// RegexLimitError, as an attempt past the engine's limit for one attempt
// does, so a pattern that backtracks at every place ends the pass soon.
// An attempt at one place that goes over the rest of its text a few times,
// as most patterns and a look-ahead such as "(?=.*dog)" do, costs nothing
// but the place; one that costs more is charged what it costs, counted so
// that a pattern such as ".*.*x", which goes over the rest of its line for
// each place it backtracks to, is charged with each of those places. The
// rule (what is charged, and which compiled form makes an attempt) stands
// in one place, "The budget's rule" in pyregex.cpp.
class RegexBudget {
public:
    // A budget for a pass through a text of `length` code units.
    explicit RegexBudget(qsizetype length);
    // The same, with at most `most` steps: for a look that must end at
    // once, and leaves a text it cannot finish to a pass of its own.
    RegexBudget(qsizetype length, qint64 most);
    RegexBudget(const RegexBudget &) = delete;
    RegexBudget &operator=(const RegexBudget &) = delete;

    // All the steps of the budget, and those left.
    qint64 steps() const { return m_steps; }
    qint64 left() const { return m_left; }
    // Takes `steps` from those left; false, with none left, when fewer are.
    bool take(qint64 steps)
    {
        if (steps > m_left) {
            m_left = 0;
            return false;
        }
        m_left -= steps;
        return true;
    }

    // Once *flag is true, the pass ends: the next call that draws on this
    // budget, or the next check_stop(), throws RegexStopped. A call over a
    // long text draws on it in stretches, so the pass ends soon after the
    // flag is set, whatever the length of its lines. The flag may be set
    // from another thread; null: never stopped.
    void set_stop(const std::atomic<bool> *flag) { m_stop = flag; }
    bool stop_requested() const { return m_stop && m_stop->load(std::memory_order_relaxed); }
    // Throws RegexStopped when the pass was asked to stop: for the work of a
    // pass that calls no pattern (a plain text's search).
    void check_stop() const
    {
        if (stop_requested())
            throw RegexStopped();
    }

    // Makes `budget` the one that the matches made on this thread draw on,
    // until the scope ends (then the budget of the scope around it, if any).
    class Scope {
    public:
        explicit Scope(RegexBudget &budget);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        RegexBudget *m_outer;
    };
    // The budget of this thread's innermost scope; null outside every scope.
    static RegexBudget *current();

private:
    qint64 m_steps = 0;
    qint64 m_left = 0;
    const std::atomic<bool> *m_stop = nullptr;
};

// A text whose lone-surrogate check is done once, for a chain of calls on
// it: the calls that take a PyText skip their own check, and sub() on a
// PyText gives back a PyText that needs none either.
class PyText {
public:
    explicit PyText(const QString &text);
    const QString &str() const { return m_text; }
    // The text holds no lone surrogate.
    bool well_formed() const { return m_well_formed; }
    // The text as patterns see it: each lone surrogate as U+FFFD (so the
    // same length and positions); the text itself when it holds none.
    QString matched_text() const;

private:
    friend class PyRegex;
    PyText(const QString &text, bool well_formed) : m_text(text), m_well_formed(well_formed) {}
    QString m_text;
    bool m_well_formed = false;
};

// One match. A default-constructed or failed match is false. A match holds
// the searched text (shared, not copied) and its own offsets: it stays valid
// after its PyRegex is gone.
class PyMatch {
public:
    PyMatch() = default;

    explicit operator bool() const { return m_ok; }
    bool has_match() const { return m_ok; }

    // Group n (0 = the whole match). A group that took no part gives a null
    // QString (isNull() true, equal to ""). n outside 0..captured_count()
    // throws std::out_of_range.
    QString group(int n = 0) const;
    QString group(const QString &name) const;
    // Start and end of group n; -1 when it took no part.
    qsizetype start(int n = 0) const;
    qsizetype end(int n = 0) const;
    bool matched(int n) const; // group n took part in the match
    // The number of groups of the pattern (not counting group 0).
    int captured_count() const { return m_groups; }
    // Groups 1..captured_count(); a group that took no part is a null QString.
    QStringList groups() const;
    // The replacement template filled from this match, as sub() fills it:
    // "\1", "\g<1>" and "\g<name>" stand for a group ("" when it took no
    // part), the character escapes for their character. Throws RegexError
    // for a bad template (a group the pattern lacks, an unknown escape).
    QString expand(const QString &repl) const;

private:
    friend class PyRegex;
    void check(int n) const;
    QString text(qsizetype start, qsizetype end) const;
    QString m_subject;
    QVarLengthArray<qsizetype, 8> m_offsets; // start and end of each group
    std::shared_ptr<const QStringList> m_names; // group names by number; null: none
    int m_groups = 0;
    bool m_ok = false;
};

class PyRegex {
    struct Template;

public:
    // A replacement template read once for this pattern, with sub()'s rules.
    class Replacement {
    public:
        // No group reference: every match is replaced by fixed_text().
        bool is_fixed() const;
        QString fixed_text() const;

    private:
        friend class PyRegex;
        std::shared_ptr<const Template> m_template;
    };

    // Compiles the pattern; throws RegexError when it does not compile.
    explicit PyRegex(const QString &pattern, bool ignore_case = false);
    ~PyRegex();
    PyRegex(const PyRegex &) = delete;
    PyRegex &operator=(const PyRegex &) = delete;
    PyRegex(PyRegex &&) noexcept;
    PyRegex &operator=(PyRegex &&) noexcept;

    QString pattern() const { return m_pattern; }
    bool ignore_case() const { return m_ignore_case; }
    int group_count() const { return m_groups; }

    // First match at or after pos.
    PyMatch search(const QString &text, qsizetype pos = 0) const;
    // A match that starts exactly at pos (anchored at the start only: it may
    // end anywhere).
    PyMatch match(const QString &text, qsizetype pos = 0) const;
    // A match that starts at pos and runs to the end of the text.
    PyMatch fullmatch(const QString &text, qsizetype pos = 0) const;
    // The same on a text checked once (see PyText).
    PyMatch search(const PyText &text, qsizetype pos = 0) const;
    PyMatch match(const PyText &text, qsizetype pos = 0) const;
    // Shorthands. A pattern that begins with plain characters ("\*CHI",
    // "%mor:\s*") first compares them with the start of the text, so a text
    // that does not start with them costs a prefix test only.
    bool contains(const QString &text) const { return test(text, false); }
    bool matches_at_start(const QString &text) const { return test(text, true); }

    // For a long chain of searches in a buffer that the caller edits in
    // place: the first match at or after pos within the code units
    // [begin, end) of `units`, which are matched as if they were the whole
    // text (nothing outside them is seen: "^" and "\b" at begin, "$" at
    // end). On a match sets its start and end, counted from `units`, and
    // gives true. The stretch must hold no lone surrogate (matched_text of a
    // PyText gives one that holds none); it is not checked. Throws
    // RegexLimitError as search() does.
    bool search_units(const char16_t *units, qsizetype begin, qsizetype end, qsizetype pos,
                      qsizetype *match_start, qsizetype *match_end) const;
    // One step of finditer() over the code units [begin, end) of `units`,
    // matched as search_units() matches them: the next match from pos on,
    // where the last match ended (after an empty one when `after_empty`).
    // With `open` the text goes on after `end` and what follows is not
    // known: a step whose outcome could depend on it (a match that starts
    // before `end` could be found or change with it) gives Step::more; a
    // step that gives Step::found then gives the same whatever follows, and
    // Step::none says that no match starts before `end`. The match limit
    // is that of a text of `limit_length` units from pos (or of the
    // stretch, when longer). Throws RegexLimitError as search() does.
    enum class Step { none, found, more };
    Step next_in_units(const char16_t *units, qsizetype begin, qsizetype end, bool open, qsizetype pos,
                       bool after_empty, qsizetype limit_length, qsizetype *match_start,
                       qsizetype *match_end) const;
    // Reads a replacement template for this pattern; throws RegexError for
    // a bad one (a group the pattern lacks, an unknown escape), whether or
    // not anything will match, as sub() does.
    Replacement replacement(const QString &repl) const;
    // Appends to *out the replacement of the match from match_start to
    // match_end within the code units [begin, end) of `units`: the match that
    // search_units() or a step of next_in_units() over the same units (with
    // the same `open`) found there, its groups filled in. Gives false, with
    // nothing appended, when the pattern does not match exactly there. The
    // match limit is that of a text of `limit_length` units (or of the
    // stretch, when longer). Throws RegexLimitError as search() does.
    bool expand_in_units(const Replacement &replacement, const char16_t *units, qsizetype begin, qsizetype end,
                         bool open, qsizetype match_start, qsizetype match_end, QString *out,
                         qsizetype limit_length = 0) const;

    // The most characters that the pattern looks back from the place where
    // a match attempt starts ("\b" looks back one).
    int max_lookbehind() const;

    // Every non-overlapping match from pos on, left to right.
    QList<PyMatch> finditer(const QString &text, qsizetype pos = 0) const;
    // The matched texts: the whole match when the pattern has no group, group 1
    // when it has one; with two or more groups use findall_groups (findall
    // then gives the whole matches).
    QStringList findall(const QString &text, qsizetype pos = 0) const;
    // One entry per match: all groups 1..n (the whole match when there is no
    // group); a group that took no part is "".
    QList<QStringList> findall_groups(const QString &text, qsizetype pos = 0) const;

    // Replaces the first `count` matches (all when count <= 0). `repl` is a
    // template as described above; throws RegexError for a bad template.
    QString sub(const QString &repl, const QString &text, int count = 0) const;
    // The same with a function that gives each match's replacement.
    QString sub(const std::function<QString(const PyMatch &)> &repl, const QString &text,
                int count = 0) const;
    // sub() that also gives the number of replacements made.
    QString subn(const QString &repl, const QString &text, int *replaced, int count = 0) const;
    // sub() on a text checked once; the result needs no check either when
    // the template holds no lone surrogate.
    PyText sub(const QString &repl, const PyText &text, int count = 0) const;

    // Splits the text at the matches; the groups' texts go into the list
    // between the pieces (a group that took no part is a null QString).
    // At most maxsplit splits when maxsplit > 0.
    QStringList split(const QString &text, int maxsplit = 0) const;

    // The pattern that matches `text` literally.
    static QString escape(const QString &text);

    // The engine's form of the pattern (for diagnostics).
    QString translated_pattern() const;

private:
    struct Impl;
    class Subject;
    enum class Mode { Search, Match, Full };
    Template parse_template(const QString &repl) const;
    bool test(const QString &text, bool at_start) const;
    PyMatch one(const QString &text, qsizetype pos, Mode mode, int well_formed) const;
    QString replace(const Template &t, const Subject &subject, int count, int *replaced) const;
    int chain_step(const char16_t *data, size_t size, size_t offset, bool previous_empty, uint32_t partial,
                   size_t limit_length) const;
    template <class F>
    void each(const Subject &subject, qsizetype pos, F &&f) const;
    PyMatch make_match(const QString &text, const size_t *ovector, int pairs) const;

    QString m_pattern;
    bool m_ignore_case = false;
    int m_groups = 0;
    std::unique_ptr<Impl> m_impl;
};

// The white-space set of "\s" and of the program's trimming and splitting:
// U+0009-U+000D, U+001C-U+001F, U+0020, U+0085, U+00A0, U+1680,
// U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
namespace pystr {

inline bool is_space(char32_t c)
{
    if (c <= 0x20)
        return (c >= 0x9 && c <= 0xd) || (c >= 0x1c && c <= 0x20);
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
inline bool is_space(QChar c) { return is_space(char32_t(c.unicode())); }
// The text is empty or holds only white space.
bool is_blank(const QString &text);
// The text without white space at either end.
QString strip(const QString &text);
// The words of the text: the pieces between runs of white space, none empty.
QStringList split(const QString &text);
} // namespace pystr

#include "pystr_views.h"
