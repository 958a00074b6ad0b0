#pragma once

// The regular-expression layer as it ran on QRegularExpression, kept for the
// benchmarks as their reference (built with its names changed, see
// CMakeLists.txt), with the PyText calls of today's layer added as plain
// calls so that today's counting code builds against it unchanged.

#include <QList>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QRegularExpressionMatchIterator>
#include <QString>
#include <QStringList>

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
//   - sub() replaces every non-overlapping match (an empty match right after
//     a previous match counts too); in a replacement "\1", "\g<1>" and
//     "\g<name>" stand for a group ("" when the group took no part), "\n",
//     "\t" and the other character escapes for their character, "\\" for a
//     backslash.
// Positions (pos, start, end) are UTF-16 offsets into the QString. A lone
// surrogate in a text is matched as if it were U+FFFD (any character, not
// white space, not a word character) and comes back unchanged.
// A PyRegex is compiled once in its constructor; all its methods are const
// and may be called from several threads at once.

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
};

// One match. A default-constructed or failed match is false.
class PyMatch {
public:
    PyMatch() = default;
    // `subject` is the text that was searched; group texts are taken from it.
    PyMatch(const QRegularExpressionMatch &m, int groups, const QString &subject);
    PyMatch(const QRegularExpressionMatch &m, int groups);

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

    const QRegularExpressionMatch &raw() const { return m_m; }

private:
    void check(int n) const;
    QString text(qsizetype start, qsizetype end) const;
    QRegularExpressionMatch m_m;
    QString m_subject;
    bool m_has_subject = false;
    int m_groups = 0;
    bool m_ok = false;
};

class PyText {
public:
    explicit PyText(const QString &text) : m_text(text) {}
    const QString &str() const { return m_text; }
    bool well_formed() const { return true; }

private:
    QString m_text;
};

class PyRegex {
public:
    PyMatch search(const PyText &text, qsizetype pos = 0) const { return search(text.str(), pos); }
    PyMatch match(const PyText &text, qsizetype pos = 0) const { return match(text.str(), pos); }
    PyText sub(const QString &repl, const PyText &text, int count = 0) const
    {
        return PyText(sub(repl, text.str(), count));
    }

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
    // Shorthands.
    bool contains(const QString &text) const { return bool(search(text)); }
    bool matches_at_start(const QString &text) const { return bool(match(text)); }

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

    // Splits the text at the matches; the groups' texts go into the list
    // between the pieces (a group that took no part is a null QString).
    // At most maxsplit splits when maxsplit > 0.
    QStringList split(const QString &text, int maxsplit = 0) const;

    // The pattern that matches `text` literally.
    static QString escape(const QString &text);

    // The engine's form of the pattern (for diagnostics).
    QString translated_pattern() const;

private:
    struct Template;
    QString expand(const Template &t, const PyMatch &m) const;
    Template parse_template(const QString &repl) const;
    const QRegularExpression &full_regex() const;
    QRegularExpressionMatch run(const QRegularExpression &re, const QString &text, qsizetype pos,
                                bool anchored) const;
    QRegularExpressionMatchIterator run_all(const QString &text, qsizetype pos) const;

    QString m_pattern;
    bool m_ignore_case = false;
    int m_groups = 0;
    QRegularExpression m_re;
    struct Lazy;
    std::unique_ptr<Lazy> m_lazy;
};

// The white-space set of "\s" and of the program's trimming and splitting:
// U+0009-U+000D, U+001C-U+001F, U+0020, U+0085, U+00A0, U+1680,
// U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
namespace pystr {

bool is_space(char32_t c);
inline bool is_space(QChar c) { return is_space(char32_t(c.unicode())); }
// The text is empty or holds only white space.
bool is_blank(const QString &text);
// The text without white space at either end.
QString strip(const QString &text);
// The words of the text: the pieces between runs of white space, none empty.
QStringList split(const QString &text);

} // namespace pystr

// The view helpers that today's counting code calls.
#include "pystr_views.h"
