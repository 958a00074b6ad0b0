/*
 * Finds matches of a plain or regular-expression key in a document's raw text, one paragraph (up
 * to a U+2029) at a time. Key matches within a single paragraph, while find_in and each_sub_match
 * walk a text that does not change. ForwardText, BackwardText and BackwardPatternText keep the
 * original text together with what the pass's replacements made of it near the current point, so
 * each find() after a replaced() reads the text as it now stands. Paragraphs searched without a
 * match are counted through gone_over(), which also ends a pass that was asked to stop.
 */
#include "text_search.h"

#include "pass_thread.h"

#include <algorithm>
#include <limits>

namespace find_pass {

Key::Key(const QString &text, bool pattern, bool case_sensitive, bool whole_words)
    : m_text(text), m_case(case_sensitive ? Qt::CaseSensitive : Qt::CaseInsensitive), m_words(whole_words)
{
    // m_context is how many units before a search's start ForwardText keeps valid, so a
    // look-behind there reads the text as it now stands.
    if (pattern) {
        m_regex.emplace(text, !case_sensitive);
        // A look-behind of n characters reads at most 2n units.
        m_context = 2 * qsizetype(m_regex->max_lookbehind()) + 2;
    }
}

QString Key::searched(const QString &text) const
{
    // Callers use positions in the result as positions in `text`; the plain branch keeps the
    // length by swapping each non-breaking space for a space.
    if (is_pattern())
        return PyText(text).matched_text();
    QString out = text;
    out.replace(QChar::Nbsp, QLatin1Char(' '));
    return out;
}

bool Key::whole(QStringView paragraph, qsizetype start, qsizetype end) const
{
    // A null QChar stands for the paragraph's edge on either side; takes() judges the match by
    // these two neighbours alone.
    return takes(start != 0 ? paragraph[start - 1] : QChar(), end != paragraph.size() ? paragraph[end] : QChar());
}

Span Key::in_paragraph(QStringView paragraph, qsizetype offset, bool backward, bool after_empty) const
{
    const qsizetype size = paragraph.size();
    if (!is_pattern() && m_text.isEmpty())
        return {};
    if (!backward) {
        const char16_t *units = paragraph.utf16();
        // A candidate that fails the whole-word test is skipped, and the next try starts one unit
        // past its end. after_empty reaches only the first regex step.
        while (offset >= 0 && offset <= size) {
            qsizetype start = -1;
            qsizetype end = -1;
            if (is_pattern()) {
                if (m_regex->next_in_units(units, 0, size, false, offset, after_empty, 0, &start, &end)
                    != PyRegex::Step::found)
                    return {};
                after_empty = false;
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
            // A rejected occurrence sends the search to start - 1, so an earlier occurrence that
            // overlaps it is still tried.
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
    // Backward with a pattern, the matches of a forward scan of the whole paragraph are tried from
    // the last, so the match given is one a forward scan also makes. fromRawData wraps the view's
    // units without copying them.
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

Span find_in(const Key &key, QStringView text, qsizetype from, bool backward, bool after_empty)
{
    const qsizetype size = text.size();
    const QChar sep(paragraph_separator);
    qsizetype pos = from;
    // Backward, only matches that begin before `from` count, so from = 0 finds nothing.
    if (backward && --pos < 0)
        return {};
    if (pos < 0 || pos > size)
        return {};
    // The paragraph that holds `pos` (a separator belongs to the paragraph
    // it ends): [begin, end), end its separator or the end of the text.
    qsizetype begin = pos > 0 ? text.lastIndexOf(sep, pos - 1) + 1 : 0;
    qsizetype end = text.indexOf(sep, pos);
    if (end < 0)
        end = size;
    // Example: in "ab" U+2029 "cd", forward from 4 gives begin 3, end 5 and offset 1. Backward
    // from 3 gives pos 2, the separator, so begin 0, end 2 and offset 2, the end of "ab".
    qsizetype offset = pos - begin;
    for (;;) {
        const QString paragraph = key.searched(text.mid(begin, end - begin).toString());
        const Span m = key.in_paragraph(paragraph, offset, backward, after_empty);
        after_empty = false;
        if (m.found())
            return {int(begin + m.start), int(begin + m.end)};
        if (backward) {
            // Backward, offset + 1 units of this paragraph are counted; the previous paragraph is
            // then searched in full, its offset at its end.
            gone_over(offset + 1);
            if (begin == 0)
                return {};
            end = begin - 1;
            begin = end > 0 ? text.lastIndexOf(sep, end - 1) + 1 : 0;
            offset = end - begin;
        } else {
            gone_over(end + 1 - (begin + offset));
            if (end >= size)
                return {};
            begin = end + 1;
            end = text.indexOf(sep, begin);
            if (end < 0)
                end = size;
            offset = 0;
        }
    }
}

void each_sub_match(const Key &key, QStringView text, qsizetype from, bool after_empty, qsizetype to, bool by_start,
                    const std::function<void(const SubMatch &)> &take)
{
    const PyRegex *regex = key.regex();
    // Only a pattern key has sub-matches; for a plain key take() is never called.
    if (!regex)
        return;
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    const QChar sep(paragraph_separator);
    from = std::clamp<qsizetype>(from, 0, size);
    // Never between the halves of a surrogate pair.
    if (from > 0 && from < size && QChar::isLowSurrogate(units[from]) && QChar::isHighSurrogate(units[from - 1]))
        ++from;
    // The regex is given the whole paragraph from `begin`, so the units before `from` serve as its
    // context.
    qsizetype begin = from > 0 ? text.lastIndexOf(sep, from - 1) + 1 : 0;
    qsizetype pos = from;
    for (;;) {
        qsizetype end = text.indexOf(sep, pos);
        if (end < 0)
            end = size;
        const qsizetype counted = pos;
        for (;;) {
            qsizetype start = 0;
            qsizetype stop = 0;
            if (regex->next_in_units(units, begin, end, false, pos, after_empty, 0, &start, &stop)
                != PyRegex::Step::found)
                break;
            // With by_start, a match that starts before `to` is taken however far it reaches;
            // without it, a match is taken only if it ends by `to`.
            if (by_start ? start >= to : stop > to)
                return;
            if (key.takes(start > begin ? QChar(units[start - 1]) : QChar(), stop < end ? QChar(units[stop]) : QChar()))
                take({begin, end, start, stop});
            pos = stop;
            after_empty = start == stop;
        }
        gone_over(end + 1 - counted);
        // The next paragraph, while a match in it can still be taken.
        if (end >= size || (by_start ? end + 1 >= to : end + 1 > to))
            return;
        begin = pos = end + 1;
        after_empty = false;
    }
}

void ForwardText::reset(const QString &raw)
{
    // m_pad spaces come before the searched original text. Buffer index m_rest stands for document
    // position m_cur, and the m_valid units before m_rest hold what the text now holds just before
    // m_cur. The padding leaves room for replaced() to write up to context units ending at a
    // match's end.
    m_pad = m_key.context() + 2;
    m_buf = QString(m_pad, QLatin1Char(' ')) + m_key.searched(raw);
    m_rest = m_pad;
    m_cur = 0;
    m_valid = 0;
    m_next_sep = -1;
}

Span ForwardText::find(qsizetype from)
{
    // A `from` behind m_cur searches from m_cur, because the buffer only moves forward; original
    // units that are stepped over stay valid as context.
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
    // The search never starts before the valid units, which may hold text a replacement has
    // changed. Example: context 6, m_valid 3 and m_rest 20 give begin 17; a separator at 18 moves
    // it to 19.
    for (qsizetype i = m_rest - 1; i >= begin; --i) {
        if (units[i] == sep) {
            begin = i + 1;
            break;
        }
    }
    if (begin < m_rest && units[begin].isLowSurrogate())
        ++begin;
    // m_next_sep caches the separator that ends the paragraph at m_rest, and it is looked up again
    // only once m_rest has passed it.
    if (m_next_sep < m_rest) {
        m_next_sep = m_buf.indexOf(sep, m_rest);
        if (m_next_sep < 0)
            m_next_sep = size;
    }
    qsizetype end = m_next_sep;
    qsizetype offset = m_rest - begin;
    qsizetype counted = m_rest; // the units before it are counted as gone over
    for (;;) {
        const Span m = m_key.in_paragraph(QStringView(units + begin, end - begin), offset, false);
        if (m.found()) {
            m_found_begin = begin;
            m_found_end = end;
            // Buffer index i stands for document position i - m_rest + m_cur; the paragraph view
            // is kept for expand().
            const qsizetype shift = m_cur - m_rest + begin;
            return {int(shift + m.start), int(shift + m.end)};
        }
        gone_over(end + 1 - counted);
        if (end >= size)
            return {};
        begin = counted = end + 1;
        end = m_buf.indexOf(sep, begin);
        if (end < 0)
            end = size;
        offset = 0;
    }
}

bool ForwardText::expand(const Span &m, const PyRegex::Replacement &replacement, QString *out) const
{
    const PyRegex *regex = m_key.regex();
    if (!regex)
        return false;
    // Valid only between the find() that gave m and the next replaced(), whose bounds and offset
    // m_rest - m_cur it relies on.
    const qsizetype to_buf = m_rest - m_cur;
    return regex->expand_in_units(replacement, reinterpret_cast<const char16_t *>(m_buf.utf16()), m_found_begin,
                                  m_found_end, false, m.start + to_buf, m.end + to_buf, out);
}

void ForwardText::replaced(const Span &m, const QString &inserted)
{
    // Writes the last context units of the text as it now stands so that they end at the match's
    // end, leaving the original text after the match in place. Example: context 4, match at buffer
    // 10 to 12, inserted "xyz", at least 4 valid units: buf[6,10) + "xyz" is cut to 4 units and
    // written to 8..12; m_rest becomes 12 and m_valid 4.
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
    // The next find() reads original text from m_rest, just after the match, with the insertion as
    // its context.
    m_cur = m.start + inserted.size();
}

void BackwardText::reset(const QString &raw)
{
    // Before m_cur the buffer holds the original text, and the m_after units from m_cur on hold
    // what follows m_cur as the text now stands. A match that begins before m_cur ends at most
    // text().size() units past it, and the whole-word test reads one unit more. So text().size() +
    // 2 kept units are enough, and the padding leaves room for them even at the text's end.
    m_buf = m_key.searched(raw) + QString(m_key.text().size() + 2, QLatin1Char(' '));
    m_cur = raw.size();
    m_after = 0;
    m_begin = m_end = -1;
}

namespace {

// The reach of a link found over the paragraph as it now stands.
constexpr qsizetype read_to_the_end = std::numeric_limits<qsizetype>::max();

// The paragraph of `units` that holds the unit `pos`: its start, and its
// end (its separator), or `limit` when none comes before it.
void paragraph_around(const QChar *units, qsizetype pos, qsizetype limit, qsizetype *begin, qsizetype *end)
{
    const QChar sep(paragraph_separator);
    *begin = pos;
    while (*begin > 0 && units[*begin - 1] != sep)
        --*begin;
    *end = pos;
    while (*end < limit && units[*end] != sep)
        ++*end;
}

} // namespace

void BackwardText::paragraph_of(qsizetype pos)
{
    if (m_begin >= 0 && pos >= m_begin && pos <= m_end)
        return;
    // The end is sought no further than m_cur, since the units past it are not the original ones.
    paragraph_around(m_buf.constData(), pos, m_cur, &m_begin, &m_end);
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
        gone_over(offset + 1);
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

// Forward passes use ForwardText for both kinds of key; a backward pattern search needs
// BackwardPatternText, which follows the forward scan of each paragraph.
std::unique_ptr<PassText> pass_text(const Key &key, bool backward)
{
    if (!backward)
        return std::make_unique<ForwardText>(key);
    if (key.is_pattern())
        return std::make_unique<BackwardPatternText>(key);
    return std::make_unique<BackwardText>(key);
}

void BackwardPatternText::reset(const QString &raw)
{
    // m_cur is where the last replacement starts, and m_tail holds, reversed, what follows m_cur
    // in its paragraph as the text now stands. m_begin and m_known bound the current paragraph's
    // original units, with m_known stopping at m_cur. m_links is the chain of matches a forward
    // scan makes from m_begin.
    m_text = m_key.searched(raw);
    m_cur = m_text.size();
    m_tail.clear();
    m_begin = m_known = -1;
    m_links.clear();
    m_done = false;
    m_now_ready = false;
}

void BackwardPatternText::paragraph_of(qsizetype pos)
{
    if (m_begin >= 0 && pos >= m_begin && pos <= m_known)
        return;
    paragraph_around(m_text.constData(), pos, m_cur, &m_begin, &m_known);
    // A new paragraph drops the chain and m_now, which belong to the paragraph left.
    m_links.clear();
    m_done = false;
    m_now_ready = false;
}

QChar BackwardPatternText::unit_at(qsizetype pos) const
{
    if (pos < m_known)
        return m_text[pos];
    // Past m_known, the text as it stands goes on only when m_known is m_cur, in the tail read
    // back to front; otherwise a null QChar stands for the edge.
    if (m_known != m_cur || pos - m_cur >= m_tail.size())
        return QChar();
    return m_tail[m_tail.size() - 1 - (pos - m_cur)];
}

PyRegex::Step BackwardPatternText::step(qsizetype end, bool open, qsizetype from, bool after_empty,
                                        qsizetype *start, qsizetype *match_end) const
{
    const qsizetype length = m_known - m_begin + (m_known == m_cur ? m_tail.size() : 0);
    return m_regex.next_in_units(reinterpret_cast<const char16_t *>(m_text.utf16()), m_begin, end, open, from,
                                 after_empty, length - (from - m_begin), start, match_end);
}

qsizetype BackwardPatternText::reach_of(qsizetype from, bool after_empty, qsizetype end)
{
    const QChar *units = m_text.constData();
    // Tries cuts at end + 1, end + 2, end + 4, and so on, before m_known, and returns the first
    // cut at which a step with open set no longer gives Step::more, else m_known. For end 10 and
    // m_known 40 the cuts are 11, 12, 14, 18 and 26. replaced() drops any link whose reach passes
    // its start.
    for (qsizetype more = 1; end + more < m_known; more *= 2) {
        qsizetype t = end + more;
        // Never between the halves of a surrogate pair.
        if (units[t].isLowSurrogate() && units[t - 1].isHighSurrogate())
            ++t;
        if (t >= m_known)
            break;
        qsizetype s = 0;
        qsizetype e = 0;
        if (step(t, true, from, after_empty, &s, &e) != PyRegex::Step::more)
            return t;
    }
    return m_known;
}

void BackwardPatternText::extend()
{
    // Each link starts where the one before ended, flagged after_empty if that one was empty. Its
    // reach is at least the reach of the one before, because finding it depended on every earlier
    // step.
    const bool first = m_links.empty();
    const qsizetype from = first ? m_begin : m_links.back().end;
    const bool after_empty = !first && m_links.back().start == m_links.back().end;
    const qsizetype before = first ? 0 : m_links.back().reach;
    qsizetype start = 0;
    qsizetype end = 0;
    if (from <= m_known) {
        const PyRegex::Step found = step(m_known, open(), from, after_empty, &start, &end);
        if (found == PyRegex::Step::none) {
            m_done = true;
            return;
        }
        if (found == PyRegex::Step::found) {
            const qsizetype reach = end < m_known ? reach_of(from, after_empty, end) : m_known;
            m_links.push_back({start, end, std::max(before, reach)});
            return;
        }
    }
    // The step could read the text put in: search the paragraph as it now
    // stands.
    if (!m_now_ready) {
        // m_now is the original units up to m_cur followed by the tail in text order. It is built
        // once and reused until the next replaced() or paragraph change.
        m_now = QStringView(m_text).mid(m_begin, m_cur - m_begin).toString();
        m_now.resize(m_now.size() + m_tail.size());
        std::reverse_copy(m_tail.cbegin(), m_tail.cend(), m_now.begin() + (m_cur - m_begin));
        m_now_ready = true;
    }
    const PyRegex::Step found =
        m_regex.next_in_units(reinterpret_cast<const char16_t *>(m_now.utf16()), 0, m_now.size(), false,
                              from - m_begin, after_empty, m_now.size() - (from - m_begin), &start, &end);
    if (found != PyRegex::Step::found) {
        m_done = true;
        return;
    }
    // The largest reach makes any later replacement drop this link.
    m_links.push_back({m_begin + start, m_begin + end, read_to_the_end});
}

Span BackwardPatternText::find(qsizetype from)
{
    from = std::min(from, m_cur);
    qsizetype pos = from - 1;
    while (pos >= 0) {
        paragraph_of(pos);
        // The chain up to the first link that ends after pos: a later one
        // would start after it.
        while (!m_done && (m_links.empty() || m_links.back().end <= pos))
            extend();
        // Links from the first one that starts after pos back to the start are tried, nearest
        // first, and the first one takes() accepts is the match.
        auto it = std::upper_bound(m_links.cbegin(), m_links.cend(), pos,
                                   [](qsizetype p, const Link &link) { return p < link.start; });
        while (it != m_links.cbegin()) {
            --it;
            const QChar before = it->start > m_begin ? unit_at(it->start - 1) : QChar();
            if (m_key.takes(before, unit_at(it->end))) {
                m_found_reach = it->reach;
                return {int(it->start), int(it->end)};
            }
        }
        // This paragraph's units up to pos are counted, and the search moves to the previous
        // paragraph, from the separator before m_begin.
        gone_over(pos + 1 - m_begin);
        if (m_begin == 0)
            return {};
        pos = m_begin - 1;
    }
    return {};
}

bool BackwardPatternText::expand(const Span &m, const PyRegex::Replacement &replacement, QString *out) const
{
    if (m_found_reach == read_to_the_end) {
        // Found over the paragraph as it now stands.
        if (!m_now_ready)
            return false;
        return m_regex.expand_in_units(replacement, reinterpret_cast<const char16_t *>(m_now.utf16()), 0,
                                       m_now.size(), false, m.start - m_begin, m.end - m_begin, out);
    }
    // Found over the text the pass started on, which still holds up to
    // m_known: the step that found it gives the same over this stretch.
    const qsizetype length = m_known - m_begin + (m_known == m_cur ? m_tail.size() : 0);
    return m_regex.expand_in_units(replacement, reinterpret_cast<const char16_t *>(m_text.utf16()), m_begin,
                                   m_known, open(), m.start, m.end, out, length);
}

void BackwardPatternText::replaced(const Span &m, const QString &inserted)
{
    const QString put = m_key.searched(inserted);
    paragraph_of(m.start);
    // What now follows the match's start in its paragraph: the text put in
    // (up to a line end in it), then the text up to the end of the
    // paragraph or the last replacement, and what followed that.
    Q_ASSERT(m.end <= m_known);
    const qsizetype line_end = put.indexOf(QChar(paragraph_separator));
    // A line end in the inserted text ends the paragraph there, so only the units before it follow
    // m_cur.
    if (line_end >= 0) {
        m_tail.resize(line_end);
        std::reverse_copy(put.cbegin(), put.cbegin() + line_end, m_tail.begin());
    } else {
        // The old tail still follows only when the known units ran up to the last replacement;
        // otherwise the paragraph ended at its separator first.
        if (m_known != m_cur)
            m_tail.clear();
        const qsizetype kept = m_tail.size();
        const qsizetype between = m_known - m.end;
        m_tail.resize(kept + between + put.size());
        // Because the tail is reversed, appending the reversed original units and then the
        // reversed inserted text gives, in text order, inserted text, those units, old tail.
        // Example: tail "ZY", units "cd", put "ab" give "ZYdcba", which reads "abcdYZ".
        auto out = std::reverse_copy(m_text.cbegin() + m.end, m_text.cbegin() + m_known, m_tail.begin() + kept);
        std::reverse_copy(put.cbegin(), put.cend(), out);
    }
    m_cur = m.start;
    m_known = m.start;
    // Links whose reach passes the new m_cur read text that has now changed. The links before it
    // still hold, and extend() continues the chain from the last one left.
    while (!m_links.empty() && m_links.back().reach > m_cur)
        m_links.pop_back();
    m_done = false;
    m_now_ready = false;
}

} // namespace find_pass
