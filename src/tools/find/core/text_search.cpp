#include "text_search.h"

#include <algorithm>

namespace find_pass {

Key::Key(const QString &text, bool pattern, bool case_sensitive, bool whole_words)
    : m_text(text), m_case(case_sensitive ? Qt::CaseSensitive : Qt::CaseInsensitive), m_words(whole_words)
{
    if (pattern) {
        m_regex.emplace(text, !case_sensitive);
        // A look-behind of n characters reads at most 2n units.
        m_context = 2 * qsizetype(m_regex->max_lookbehind()) + 2;
    }
}

QString Key::searched(const QString &text) const
{
    if (is_pattern())
        return PyText(text).matched_text();
    QString out = text;
    out.replace(QChar::Nbsp, QLatin1Char(' '));
    return out;
}

bool Key::whole(QStringView paragraph, qsizetype start, qsizetype end) const
{
    return !((start != 0 && paragraph[start - 1].isLetterOrNumber())
             || (end != paragraph.size() && paragraph[end].isLetterOrNumber()));
}

Span Key::in_paragraph(QStringView paragraph, qsizetype offset, bool backward) const
{
    const qsizetype size = paragraph.size();
    if (!is_pattern() && m_text.isEmpty())
        return {};
    if (!backward) {
        const char16_t *units = paragraph.utf16();
        while (offset >= 0 && offset <= size) {
            qsizetype start = -1;
            qsizetype end = -1;
            if (is_pattern()) {
                if (!m_regex->search_units(units, 0, size, offset, &start, &end))
                    return {};
            } else {
                start = paragraph.indexOf(m_text, offset, m_case);
                if (start < 0)
                    return {};
                end = start + m_text.size();
            }
            if (m_words && !whole(paragraph, start, end)) {
                offset = end + 1;
                continue;
            }
            return {int(start), int(end)};
        }
        return {};
    }

    if (!is_pattern()) {
        // Plain text backward: the last occurrence that begins at or
        // before the offset.
        while (offset >= 0 && offset <= size) {
            const qsizetype start = paragraph.lastIndexOf(m_text, offset, m_case);
            if (start < 0)
                return {};
            const qsizetype end = start + m_text.size();
            if (m_words && !whole(paragraph, start, end)) {
                offset = start - 1;
                continue;
            }
            return {int(start), int(end)};
        }
        return {};
    }
    if (offset < 0)
        return {};
    const QString text = QString::fromRawData(paragraph.data(), size);
    const QList<PyMatch> matches = m_regex->finditer(text);
    for (auto it = matches.crbegin(); it != matches.crend(); ++it) {
        if (it->start() > offset)
            continue;
        if (m_words && !whole(paragraph, it->start(), it->end()))
            continue;
        return {int(it->start()), int(it->end())};
    }
    return {};
}

void ForwardText::reset(const QString &raw)
{
    m_pad = m_key.context() + 2;
    m_buf = QString(m_pad, QLatin1Char(' ')) + m_key.searched(raw);
    m_rest = m_pad;
    m_cur = 0;
    m_valid = 0;
    m_next_sep = -1;
}

Span ForwardText::find(qsizetype from)
{
    const qsizetype step = std::max<qsizetype>(from - m_cur, 0);
    m_rest += step;
    m_valid += step;
    m_cur += step;
    const qsizetype size = m_buf.size();
    if (m_rest > size)
        return {};
    const QChar *units = m_buf.constData();
    const QChar sep(paragraph_separator);

    // The paragraph from its start, or from the last units before the
    // start that a search may read.
    qsizetype begin = m_rest - std::min(m_key.context(), m_valid);
    for (qsizetype i = m_rest - 1; i >= begin; --i) {
        if (units[i] == sep) {
            begin = i + 1;
            break;
        }
    }
    if (begin < m_rest && units[begin].isLowSurrogate())
        ++begin;
    if (m_next_sep < m_rest) {
        m_next_sep = m_buf.indexOf(sep, m_rest);
        if (m_next_sep < 0)
            m_next_sep = size;
    }
    qsizetype end = m_next_sep;
    qsizetype offset = m_rest - begin;
    for (;;) {
        const Span m = m_key.in_paragraph(QStringView(units + begin, end - begin), offset, false);
        if (m.found()) {
            const qsizetype shift = m_cur - m_rest + begin;
            return {int(shift + m.start), int(shift + m.end)};
        }
        if (end >= size)
            return {};
        begin = end + 1;
        end = m_buf.indexOf(sep, begin);
        if (end < 0)
            end = size;
        offset = 0;
    }
}

void ForwardText::replaced(const Span &m, const QString &inserted)
{
    const qsizetype match_start = m_rest + (m.start - m_cur);
    const qsizetype match_end = m_rest + (m.end - m_cur);
    const qsizetype context = m_key.context();
    // What the text now holds just before the match's end: the last units
    // before the match, then the inserted text.
    const qsizetype valid_start = m_rest - m_valid;
    const qsizetype before = std::min(context, match_start - valid_start);
    QString kept = QStringView(m_buf).mid(match_start - before, before).toString() + m_key.searched(inserted);
    if (kept.size() > context)
        kept = kept.right(context);
    std::copy(kept.cbegin(), kept.cend(), m_buf.data() + (match_end - kept.size()));
    m_rest = match_end;
    m_valid = kept.size();
    m_cur = m.start + inserted.size();
}

void BackwardText::reset(const QString &raw)
{
    m_buf = m_key.searched(raw) + QString(m_key.text().size() + 2, QLatin1Char(' '));
    m_cur = raw.size();
    m_after = 0;
    m_begin = m_end = -1;
}

void BackwardText::paragraph_of(qsizetype pos)
{
    if (m_begin >= 0 && pos >= m_begin && pos <= m_end)
        return;
    const QChar sep(paragraph_separator);
    const QChar *units = m_buf.constData();
    qsizetype begin = pos;
    while (begin > 0 && units[begin - 1] != sep)
        --begin;
    qsizetype end = pos;
    while (end < m_cur && units[end] != sep)
        ++end;
    m_begin = begin;
    m_end = end;
}

Span BackwardText::find(qsizetype from)
{
    from = std::min(from, m_cur);
    qsizetype pos = from - 1;
    if (pos < 0)
        return {};
    const QChar sep(paragraph_separator);
    const QChar *units = m_buf.constData();
    paragraph_of(pos);
    bool first = true;
    for (;;) {
        qsizetype end = m_end;
        if (end == m_cur) {
            // The paragraph goes on into the units kept after m_cur.
            while (end < m_cur + m_after && units[end] != sep)
                ++end;
        }
        const qsizetype offset = first ? pos - m_begin : m_end - m_begin;
        const Span m = m_key.in_paragraph(QStringView(units + m_begin, end - m_begin), offset, true);
        if (m.found())
            return {int(m_begin + m.start), int(m_begin + m.end)};
        if (m_begin == 0)
            return {};
        // The paragraph before: the separator at m_begin - 1 ends it.
        const qsizetype prev_end = m_begin - 1;
        m_begin = -1;
        paragraph_of(prev_end);
        m_end = std::min(m_end, prev_end);
        first = false;
    }
}

void BackwardText::replaced(const Span &m, const QString &inserted)
{
    const qsizetype keep = m_key.text().size() + 2;
    // What now follows the match's start: the inserted text, the text up
    // to the last replacement, then the units kept after it (these last two
    // lie one after the other in the buffer).
    QString after = m_key.searched(inserted);
    after += QStringView(m_buf).mid(m.end, std::min(m_cur + m_after - m.end, keep));
    if (after.size() > keep)
        after.truncate(keep);
    std::copy(after.cbegin(), after.cend(), m_buf.data() + m.start);
    m_cur = m.start;
    m_after = after.size();
    // The paragraph of the match now goes on into the kept units.
    if (m_begin >= 0 && m.start >= m_begin && m.start <= m_end)
        m_end = m_cur;
    else
        m_begin = m_end = -1;
}

} // namespace find_pass
