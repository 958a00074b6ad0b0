#pragma once

#include "pyregex.h"
#include "replace_pass.h"

#include <QString>
#include <QStringView>

#include <optional>

// The searches of the find window over a document's text, apart from any
// widget. The text is a document's raw text: its paragraphs joined by
// U+2029, so that an index in it is a cursor position of the document.
namespace find_pass {

constexpr char16_t paragraph_separator = 0x2029;

// What one command looks for: a plain text, or a pattern with Python's
// meanings (PyRegex), with the find window's case and whole-word options.
// A match lies within one paragraph, as in the document's own search: a
// pattern's "^" and "$" stand at the paragraph's start and end.
class Key {
public:
    // Throws RegexError when the pattern does not compile.
    Key(const QString &text, bool pattern, bool case_sensitive, bool whole_words);

    bool is_pattern() const { return m_regex.has_value(); }
    const QString &text() const { return m_text; }

    // A paragraph's text as the search reads it (the same length): plain
    // text sees a no-break space as a space, as the document's search does;
    // a pattern sees each lone surrogate as U+FFFD.
    QString searched(const QString &text) const;

    // In one paragraph's text (as searched() gives it): forward the first
    // match that begins at or after `offset`; backward the last match that
    // begins at or before it (patterns only; the matches taken left to
    // right, without overlap). With whole words, a match next to a letter
    // or digit is passed over and the search goes on after it (before it,
    // backward). An empty text finds nothing. Throws RegexLimitError.
    Span in_paragraph(QStringView paragraph, qsizetype offset, bool backward) const;

    // How many code units before a forward search's start the search may
    // read (whole words: one; a pattern: its look-behind, in units, with
    // one more so that the paragraph's start is never taken for it).
    qsizetype context() const { return m_context; }

private:
    bool whole(QStringView paragraph, qsizetype start, qsizetype end) const;

    QString m_text;
    std::optional<PyRegex> m_regex;
    Qt::CaseSensitivity m_case = Qt::CaseInsensitive;
    bool m_words = false;
    qsizetype m_context = 2;
};

// The text of a document as a forward Replace All pass goes through it:
// each search starts at or after the end of the last replacement, and the
// text from there on is still the text the pass started on, so the pass
// reads each part of the text a bounded number of times (linear in the
// text, however many matches a paragraph holds). Before the search start
// it keeps only the few units that a search may read.
class ForwardText {
public:
    explicit ForwardText(const Key &key) : m_key(key) {}

    // Starts over on the text as it stands (a document's raw text).
    void reset(const QString &raw);
    // The position from which searches may start (0 after reset(), then
    // the end of the last replacement).
    qsizetype position() const { return m_cur; }
    // The first match at or after `from` (>= position()) in its paragraph
    // or a later one, as the document's own forward search finds it.
    Span find(qsizetype from);
    // The match `m` (at or after position()) was replaced by `inserted`,
    // as the document now holds it (raw text: U+2029 for a line end).
    void replaced(const Span &m, const QString &inserted);

private:
    const Key &m_key;
    QString m_buf; // m_pad units of room, then the text
    qsizetype m_pad = 0;
    qsizetype m_rest = 0;  // index in m_buf of position m_cur
    qsizetype m_cur = 0;   // position in the document as it now stands
    qsizetype m_valid = 0; // units before m_rest that hold the text as it now stands
    qsizetype m_next_sep = -1;
};

// The same for a backward pass of a plain text (not a pattern): each search
// starts at or before the start of the last replacement, the text before
// that is still the text the pass started on, and a search reads at most as
// many units after its start as the text looked for has (and one more for
// whole words), so only those are kept.
class BackwardText {
public:
    explicit BackwardText(const Key &key) : m_key(key) {}

    // Starts over on the text as it stands (a document's raw text).
    void reset(const QString &raw);
    // The position at or before which searches start (the end of the text
    // after reset(), then the start of the last replacement).
    qsizetype position() const { return m_cur; }
    // The nearest match that begins before `from` (<= position()), in its
    // paragraph or an earlier one, as the document's own backward search
    // finds it.
    Span find(qsizetype from);
    // The match `m` (ending at or before position()) was replaced by
    // `inserted`, as the document now holds it.
    void replaced(const Span &m, const QString &inserted);

private:
    // Sets m_begin and m_end to the paragraph that holds the unit `pos`.
    void paragraph_of(qsizetype pos);

    const Key &m_key;
    QString m_buf; // the text, then room for the units kept after m_cur
    qsizetype m_cur = 0;   // before it, positions and text are those the pass started on
    qsizetype m_after = 0; // units from m_cur on that hold the text as it now stands (all of it, or
                           // more than a search reads)
    // The paragraph last looked at: [m_begin, m_end), m_end its separator,
    // or m_cur when it goes on into the units kept after m_cur.
    qsizetype m_begin = -1;
    qsizetype m_end = -1;
};

} // namespace find_pass
