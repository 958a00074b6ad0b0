#pragma once

#include <QString>

#include <vector>

namespace find_pass {

// A text as QTextCursor::insertText puts it into a document: CR LF, LF, CR,
// U+2029 and the frame marks U+FDD0 and U+FDD1 each become one paragraph
// separator (U+2029), as the document's raw text holds it.
QString as_document_text(const QString &text);

// The text of a document as a Replace All pass changes it, kept apart from
// the document, so that the pass hands the document all its changes at the
// end in a few edits. The text is held in two halves around the place of
// the last change (a gap buffer): a change costs its own length and its
// distance from the last one, so a pass that goes one way through the text,
// and once round after a wrap, is linear in it.
class EditedText {
public:
    // `raw`: the document's raw text (U+2029 between paragraphs).
    // `backward`: the changes will mostly come one before the other.
    EditedText(const QString &raw, bool backward);

    qsizetype size() const { return m_left.size() + m_right.size(); }
    // The unit at `pos` (0 <= pos < size()).
    QChar at(qsizetype pos) const
    {
        return pos < m_left.size() ? m_left[pos] : m_right[m_right.size() - 1 - (pos - m_left.size())];
    }
    // The units [start, end) of the text as it now stands become `text`.
    void replace(qsizetype start, qsizetype end, const QString &text);
    // The text as it now stands.
    QString text() const;
    bool changed() const { return !m_before.empty() || !m_after.empty(); }

    // One edit of the text the pass started on: from `start` on, `removed`
    // units make way for `text`.
    struct Change {
        qsizetype start = 0;
        qsizetype removed = 0;
        QString text;
    };
    // The edits that turn the text the pass started on into text(), from
    // its start to its end, each at its `start` in the text as the edits
    // before it have left it. Changed stretches less than `gap` units apart
    // are one edit, the unchanged units between them put back.
    std::vector<Change> changes(qsizetype gap) const;

private:
    // A stretch of the text as it now stands that replaced `removed` units
    // of the text the pass started on. Before the gap its ends are
    // positions; after it, distances from the end of the text.
    struct Stretch {
        qsizetype start;
        qsizetype end;
        qsizetype removed;
    };
    void move_gap(qsizetype pos);

    bool m_backward = false;
    QString m_left;  // the text before the gap
    QString m_right; // the text after the gap, reversed
    std::vector<Stretch> m_before; // in order of position, the last one nearest the gap
    std::vector<Stretch> m_after;  // the other way round, the last one nearest the gap
};

} // namespace find_pass
