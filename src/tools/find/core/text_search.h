#pragma once

#include "pyregex.h"
#include "replace_pass.h"

#include <QString>
#include <QStringView>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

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
    // The pattern (null for plain text).
    const PyRegex *regex() const { return m_regex ? &*m_regex : nullptr; }
    // A match between these two characters (a null QChar at a paragraph's
    // edge) is taken: with whole words, neither is a letter or digit.
    bool takes(QChar before, QChar after) const
    {
        return !m_words || !(before.isLetterOrNumber() || after.isLetterOrNumber());
    }

    // A paragraph's text as the search reads it (the same length): plain
    // text sees a no-break space as a space, as the document's search does;
    // a pattern sees each lone surrogate as U+FFFD.
    QString searched(const QString &text) const;

    // In one paragraph's text (as searched() gives it): forward the first
    // match that begins at or after `offset`; backward the last match that
    // begins at or before it (patterns only; the matches taken left to
    // right, without overlap). With whole words, a match next to a letter
    // or digit is passed over and the search goes on after it (before it,
    // backward). An empty text finds nothing. `after_empty` (a forward
    // pattern search): an empty match has just been replaced at `offset`,
    // so the first match may not be an empty one there, as in a chain of
    // matches. Throws RegexLimitError.
    Span in_paragraph(QStringView paragraph, qsizetype offset, bool backward, bool after_empty = false) const;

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

// The match that a search for `key` from `from` finds in `text`, a
// document's raw text, paragraph by paragraph as the document's own search
// goes: forward the first match at or after `from` (not an empty one at
// `from` when `after_empty`), in its paragraph or a later one; backward, of
// a paragraph's matches, the last one that begins before `from` (in an
// earlier paragraph the last one). An unfound Span when there is none.
// Counts each paragraph it leaves behind (gone_over). Throws
// RegexLimitError.
Span find_in(const Key &key, QStringView text, qsizetype from, bool backward, bool after_empty = false);

// A match of a substitution, in positions of the text it was found in, with
// the paragraph that holds it.
struct SubMatch {
    qsizetype begin; // the paragraph: [begin, end)
    qsizetype end;
    qsizetype start; // the match: [start, stop)
    qsizetype stop;
};

// The matches that a substitution of the pattern of `key` replaces in
// `text` (a document's raw text, or a run of its paragraphs, as searched()
// reads it), paragraph by paragraph as Python's re.sub takes them on each:
// left to right without overlap, an empty match included (also one right
// after a match, never a second one at the same place); with whole words, a
// match next to a letter or digit is left as it is and the chain goes on
// after it. In the paragraph that holds `from` the chain starts with a
// search from `from` (as after an empty match there when `after_empty`), in
// each later paragraph at its start. The walk ends before the first match
// that ends after `to` (with `by_start`: that starts at or after `to`).
// Calls `take` for each match, in order. Throws RegexLimitError.
void each_sub_match(const Key &key, QStringView text, qsizetype from, bool after_empty, qsizetype to, bool by_start,
                    const std::function<void(const SubMatch &)> &take);

// The copy of a document's text that a Replace All pass searches, kept up
// to date with the pass's changes.
class PassText {
public:
    virtual ~PassText() = default;
    // Starts over on the text as it stands (a document's raw text).
    virtual void reset(const QString &raw) = 0;
    // Where the pass stands: a forward pass searches at or after it, a
    // backward pass before it.
    virtual qsizetype position() const = 0;
    // The match that the document's own search from `from` finds.
    virtual Span find(qsizetype from) = 0;
    // The match `m` was replaced by `inserted`, as the document now holds
    // it (raw text: U+2029 for a line end).
    virtual void replaced(const Span &m, const QString &inserted) = 0;
    // Appends to *out the replacement of `m`, the match find() gave last,
    // with the groups of the pattern's match there, read from the text as
    // that search read it (patterns only; false for plain text, or when the
    // pattern does not match there). Throws RegexLimitError.
    virtual bool expand(const Span &m, const PyRegex::Replacement &replacement, QString *out) const
    {
        (void)m;
        (void)replacement;
        (void)out;
        return false;
    }
};

// The copy for a pass in one direction: ForwardText, BackwardText or
// BackwardPatternText.
std::unique_ptr<PassText> pass_text(const Key &key, bool backward);

// The text of a document as a forward Replace All pass goes through it:
// each search starts at or after the end of the last replacement, and the
// text from there on is still the text the pass started on, so the pass
// reads each part of the text a bounded number of times (linear in the
// text, however many matches a paragraph holds). Before the search start
// it keeps only the few units that a search may read.
class ForwardText : public PassText {
public:
    explicit ForwardText(const Key &key) : m_key(key) {}

    // Starts over on the text as it stands (a document's raw text).
    void reset(const QString &raw) override;
    // The position from which searches may start (0 after reset(), then
    // the end of the last replacement).
    qsizetype position() const override { return m_cur; }
    // The first match at or after `from` (>= position()) in its paragraph
    // or a later one, as the document's own forward search finds it.
    Span find(qsizetype from) override;
    // The match `m` (at or after position()) was replaced by `inserted`,
    // as the document now holds it (raw text: U+2029 for a line end).
    void replaced(const Span &m, const QString &inserted) override;
    bool expand(const Span &m, const PyRegex::Replacement &replacement, QString *out) const override;

private:
    const Key &m_key;
    // The stretch of m_buf that the last find() searched in.
    qsizetype m_found_begin = 0;
    qsizetype m_found_end = 0;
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
class BackwardText : public PassText {
public:
    explicit BackwardText(const Key &key) : m_key(key) {}

    // Starts over on the text as it stands (a document's raw text).
    void reset(const QString &raw) override;
    // The position at or before which searches start (the end of the text
    // after reset(), then the start of the last replacement).
    qsizetype position() const override { return m_cur; }
    // The nearest match that begins before `from` (<= position()), in its
    // paragraph or an earlier one, as the document's own backward search
    // finds it.
    Span find(qsizetype from) override;
    // The match `m` (ending at or before position()) was replaced by
    // `inserted`, as the document now holds it.
    void replaced(const Span &m, const QString &inserted) override;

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

// The same for a backward pass of a pattern. A backward search takes the
// last of a paragraph's matches left to right, and finding those can read
// past the search's start (a greedy repeat, a look-ahead) into the text the
// pass has changed. So each step of that left-to-right chain is first made
// over the text before the last replacement alone, which is still the text
// the pass started on, and counts when the engine says that nothing after
// it could change the step; only a step that could change is made over the
// paragraph as it now stands. The chain of the paragraph is kept, each link
// with how far the text had to be read to find it, so that after a
// replacement only the links that read the changed text are found again:
// the pass reads each part of the text a bounded number of times for the
// patterns that look no further than the next few characters.
class BackwardPatternText : public PassText {
public:
    // The key must be a pattern.
    explicit BackwardPatternText(const Key &key) : m_key(key), m_regex(*key.regex()) {}

    void reset(const QString &raw) override;
    // The start of the last replacement (the end of the text after
    // reset()): before it the text is the text the pass started on.
    qsizetype position() const override { return m_cur; }
    // The nearest match that begins before `from` (<= position()), as
    // BackwardText::find.
    Span find(qsizetype from) override;
    // The match `m` (ending at or before position()) was replaced by
    // `inserted`, as the document now holds it.
    void replaced(const Span &m, const QString &inserted) override;
    bool expand(const Span &m, const PyRegex::Replacement &replacement, QString *out) const override;

private:
    // A match of the paragraph's chain, and how far the text had to be
    // read to find it and every link before it: the link holds while the
    // text before `reach` is unchanged.
    struct Link {
        qsizetype start;
        qsizetype end;
        qsizetype reach;
    };

    // Makes the paragraph that holds the unit `pos` (at most position())
    // the one whose chain is kept.
    void paragraph_of(qsizetype pos);
    // Adds the next link of the chain, or sets m_done.
    void extend();
    // Where the text may change without changing the step from `from` that
    // found a match ending at `end`: the first of end + 1, end + 2, end + 4,
    // ... (m_known at the most) over which the step gives its match for
    // certain.
    qsizetype reach_of(qsizetype from, bool after_empty, qsizetype end);
    // One step of the chain over the text the pass started on, up to `end`
    // (with more text after it when `open`).
    PyRegex::Step step(qsizetype end, bool open, qsizetype from, bool after_empty, qsizetype *start,
                       qsizetype *match_end) const;
    // The unit at `pos` of the paragraph as it now stands; a null QChar at
    // its end.
    QChar unit_at(qsizetype pos) const;
    // The paragraph now goes on after m_known, with the text put in.
    bool open() const { return m_known == m_cur && !m_tail.isEmpty(); }

    const Key &m_key;
    const PyRegex &m_regex;
    QString m_text;      // the text the pass started on (as searched)
    qsizetype m_cur = 0; // before it, the text is m_text
    QString m_tail;      // the text from m_cur to the end of its paragraph, as it now stands, reversed
    // The paragraph whose chain is kept: it starts at m_begin, and its text
    // is m_text up to m_known, which is its end or m_cur (then m_tail
    // follows).
    qsizetype m_begin = -1;
    qsizetype m_known = -1;
    std::vector<Link> m_links;
    bool m_done = false; // no link follows the last one (that starts before m_known)
    QString m_now;       // the paragraph as it now stands, when it was needed
    bool m_now_ready = false;
    qsizetype m_found_reach = 0; // the reach of the link that find() gave last
};

} // namespace find_pass
