#include "edited_text.h"

#include <algorithm>

namespace find_pass {

QString as_document_text(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'\r':
            if (i + 1 < n && text[i + 1] == u'\n')
                ++i;
            out += QChar(QChar::ParagraphSeparator);
            break;
        case u'\n':
        case QChar::ParagraphSeparator:
        case 0xFDD0: // beginning of a frame
        case 0xFDD1: // end of a frame
            out += QChar(QChar::ParagraphSeparator);
            break;
        default:
            out += QChar(c);
        }
    }
    return out;
}

EditedText::EditedText(const QString &raw, bool backward) : m_backward(backward), m_left(raw)
{
    // A backward pass starts at the end, a forward one at the start: the
    // gap stands where the first change will most likely be.
    if (!backward)
        move_gap(0);
}

void EditedText::move_gap(qsizetype pos)
{
    const qsizetype size = this->size();
    if (pos < m_left.size()) {
        const qsizetype keep = pos;
        const qsizetype had = m_right.size();
        m_right.resize(had + (m_left.size() - keep));
        std::reverse_copy(m_left.cbegin() + keep, m_left.cend(), m_right.begin() + had);
        m_left.truncate(keep);
        while (!m_before.empty() && m_before.back().end > pos) {
            const Stretch s = m_before.back();
            m_before.pop_back();
            if (s.start >= pos) {
                m_after.push_back({size - s.start, size - s.end, s.removed});
            } else {
                // Split at the gap; the two halves stay next to each other.
                m_before.push_back({s.start, pos, s.removed});
                m_after.push_back({size - pos, size - s.end, 0});
            }
        }
    } else if (pos > m_left.size()) {
        const qsizetype take = pos - m_left.size();
        const qsizetype had = m_left.size();
        m_left.resize(had + take);
        std::reverse_copy(m_right.cend() - take, m_right.cend(), m_left.begin() + had);
        m_right.truncate(m_right.size() - take);
        while (!m_after.empty() && size - m_after.back().start < pos) {
            const Stretch s = m_after.back();
            m_after.pop_back();
            const qsizetype start = size - s.start;
            const qsizetype end = size - s.end;
            if (end <= pos) {
                m_before.push_back({start, end, s.removed});
            } else {
                m_before.push_back({start, pos, s.removed});
                m_after.push_back({size - pos, s.end, 0});
            }
        }
    }
}

void EditedText::replace(qsizetype start, qsizetype end, const QString &text)
{
    move_gap(start);
    const qsizetype size_before = size();
    const qsizetype inserted = text.size();
    const qsizetype size_after = size_before - (end - start) + inserted;

    // The changed stretch: this change with the stretches changed before
    // that it touches or overlaps.
    qsizetype first = start;
    qsizetype end_from_end = size_after - (start + inserted); // same before and after the change
    qsizetype removed = 0;   // units of the text the pass started on in those stretches
    qsizetype own_units = 0; // units of those stretches as they stood
    if (!m_before.empty() && m_before.back().end == start) {
        const Stretch s = m_before.back();
        m_before.pop_back();
        first = s.start;
        removed += s.removed;
        own_units += s.end - s.start;
    }
    while (!m_after.empty() && size_before - m_after.back().start <= end) {
        const Stretch s = m_after.back();
        m_after.pop_back();
        end_from_end = std::min(end_from_end, s.end);
        removed += s.removed;
        own_units += s.start - s.end;
    }
    // The units of the stretch as it stood that were not changed before.
    removed += (size_before - end_from_end - first) - own_units;

    m_right.truncate(m_right.size() - (end - start));
    const qsizetype last = size_after - end_from_end; // the stretch's end after the change
    if (!m_backward) {
        m_left += text;
        const qsizetype gap = start + inserted;
        m_before.push_back({first, gap, removed});
        if (last > gap)
            m_after.push_back({size_after - gap, end_from_end, 0});
    } else {
        const qsizetype had = m_right.size();
        m_right.resize(had + inserted);
        std::reverse_copy(text.cbegin(), text.cend(), m_right.begin() + had);
        if (first < start) {
            m_before.push_back({first, start, removed});
            m_after.push_back({size_after - start, end_from_end, 0});
        } else {
            m_after.push_back({size_after - first, end_from_end, removed});
        }
    }
}

QString EditedText::text() const
{
    QString out(size(), Qt::Uninitialized);
    std::copy(m_left.cbegin(), m_left.cend(), out.begin());
    std::reverse_copy(m_right.cbegin(), m_right.cend(), out.begin() + m_left.size());
    return out;
}

std::vector<EditedText::Change> EditedText::changes(qsizetype gap) const
{
    // Every changed stretch in order of position.
    std::vector<Stretch> all = m_before;
    const qsizetype size = this->size();
    for (auto it = m_after.crbegin(); it != m_after.crend(); ++it)
        all.push_back({size - it->start, size - it->end, it->removed});

    std::vector<Change> out;
    if (all.empty())
        return out;
    const QString now = text();
    Stretch run = all.front();
    auto flush = [&] { out.push_back({run.start, run.removed, now.mid(run.start, run.end - run.start)}); };
    for (size_t i = 1; i < all.size(); ++i) {
        const Stretch &s = all[i];
        if (s.start - run.end < gap) {
            run.removed += (s.start - run.end) + s.removed;
            run.end = s.end;
        } else {
            flush();
            run = s;
        }
    }
    flush();
    return out;
}

} // namespace find_pass
