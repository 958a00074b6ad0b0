#include "length_tables.h"

#include "chat_rules.h"
#include "numfmt.h"
#include "pyregex.h"

#include <algorithm>

namespace lengths {

namespace {

constexpr qsizetype WIDTH = 6;

QString rjust(const QString &text, qsizetype width)
{
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

qint64 capped(qint64 length, const std::optional<qint64> &max_in_force)
{
    return max_in_force && length > *max_in_force ? *max_in_force + 1 : length;
}

} // namespace

LengthTable::Counts &LengthTable::entry(const QString &code)
{
    auto it = m_index.constFind(code);
    if (it != m_index.constEnd())
        return m_entries[*it].second;
    m_index.insert(code, m_entries.size());
    m_entries.emplace_back(code, Counts{});
    return m_entries.back().second;
}

LengthTable::Counts LengthTable::counts(const QString &code) const
{
    auto it = m_index.constFind(code);
    return it == m_index.constEnd() ? Counts{} : m_entries[*it].second;
}

std::optional<qint64> maximum_in_force(std::optional<qint64> maximum)
{
    if (maximum && *maximum > 0)
        return maximum;
    return std::nullopt;
}

QString filter_words(const QString &line, bool unint)
{
    if (unint)
        return line;
    QStringList kept;
    for (const QString &piece : pystr::split(line))
        if (!chat::is_unint_word(piece))
            kept.append(piece);
    return kept.join(u' ');
}

QString main_line_speaker(const QString &line)
{
    // Every speaker, whatever its code: "*SIS1:", "*MOT-CHI:".
    static const PyRegex main_line(QStringLiteral("\\*(") + chat::ALL_SPEAKERS + QStringLiteral("):"));
    const PyMatch m = main_line.match(line);
    return m ? m.group(1) : QString();
}

namespace {

// A main line as the four tables read it: its speaker and its text after the
// tier label and the clean-up, before the markers are filtered.
struct MainLine {
    QString speaker;
    QString cleaned;
};

QString clean_main_line(const QString &line, const QString &speaker, const QString &lang)
{
    // Every "*" + speaker + ":" followed by one white-space character goes
    // (the code is taken as written: a plain text search does it).
    const QString label = u'*' + speaker + u':';
    const QStringView text(line);
    QString rest;
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(label); i >= 0; i = text.indexOf(label, i)) {
        if (i + label.size() < text.size() && pystr::is_space(text[i + label.size()])) {
            rest.append(text.sliced(from, i - from));
            i += label.size() + 1;
            from = i;
        } else {
            ++i;
        }
    }
    if (from == 0)
        rest = line;
    else
        rest.append(text.sliced(from));
    // A label left standing on its own after the clean-up ("*CHI:" with
    // nothing after it, or before another word) is no word. A label glued
    // to a word ("*CHI:word") stays part of that word: only white space
    // after the colon takes the label off.
    QString cleaned = chat::normalize_line(rest, lang, false, chat::Tier::main);
    if (cleaned.startsWith(label) && (cleaned.size() == label.size() || cleaned.at(label.size()) == u' '))
        cleaned.remove(0, std::min(cleaned.size(), label.size() + 1));
    return cleaned;
}

// A "+" at `i` that joins no compound: the one right after the "&" that
// begins a word marks a fragment ("&+uh").
bool marks_fragment(QStringView text, qsizetype i)
{
    return i >= 1 && text[i - 1] == u'&' && (i == 1 || text[i - 2] == u' ');
}

// Calls `f` with each word of a cleaned main line: the pieces between every
// blank, underscore and "+" (the clean-up leaves a "+" only inside a word,
// where it joins a compound, or after the "&" of a fragment, which stays one
// word: "&+uh"), empty pieces included, of the tokens that are not CHAT
// punctuation (a line of punctuation alone has one empty word). Gives the
// number of words.
template <typename F>
qsizetype for_each_line_word(const QString &cleaned, bool unint, F f)
{
    // A cleaned line has single blanks and no white space at either end, so
    // without a marker in it the filter would give it back unchanged.
    const QString words = unint || !chat::has_unint(cleaned) ? cleaned : filter_words(cleaned, unint);
    const QStringView text(words);
    // A terminator that the clean-up leaves because nothing stands before it.
    if (text == u"." || text == u"?" || text == u"!") {
        f(QStringView());
        return 1;
    }
    qsizetype count = 0;
    auto piece = [&](QStringView word) {
        // Punctuation is a whole token, between blanks or the line's ends.
        if (chat::is_punctuation(word)) {
            const qsizetype at = word.data() - text.data();
            const qsizetype after = at + word.size();
            if ((at == 0 || text[at - 1] == u' ') && (after == text.size() || text[after] == u' '))
                return;
        }
        f(word);
        ++count;
    };
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ' || c == u'_' || (c == u'+' && !marks_fragment(text, i))) {
            piece(text.sliced(from, i - from));
            from = i + 1;
        }
    }
    piece(text.sliced(from));
    if (count == 0) {
        f(QStringView());
        return 1;
    }
    return count;
}

qsizetype word_count(const QString &cleaned, bool unint)
{
    return for_each_line_word(cleaned, unint, [](QStringView) {});
}

QStringList words_of(const QString &cleaned, bool unint)
{
    QStringList pieces;
    for_each_line_word(cleaned, unint, [&pieces](QStringView w) { pieces.append(w.toString()); });
    return pieces;
}

// The main lines of the input, in order; other lines are passed over by
// every table. With `clean` false the texts are left empty (the table of
// turns in utterances does not read them).
std::vector<MainLine> main_lines(const QStringList &lines, const QString &lang, bool clean)
{
    std::vector<MainLine> out;
    for (const QString &line : lines) {
        QString speaker = main_line_speaker(line);
        if (speaker.isNull())
            continue;
        QString cleaned = clean ? clean_main_line(line, speaker, lang) : QString();
        out.push_back({std::move(speaker), std::move(cleaned)});
    }
    return out;
}

LengthTable word_table(const std::vector<MainLine> &mains, std::optional<qint64> maximum, bool unint)
{
    const std::optional<qint64> max = maximum_in_force(maximum);
    LengthTable table;
    for (const MainLine &m : mains) {
        LengthTable::Counts &counts = table.entry(m.speaker);
        for_each_line_word(m.cleaned, unint, [&](QStringView word) {
            const qint64 length = capped(chat::code_points(word), max);
            if (length != 0)
                ++counts[length];
        });
    }
    return table;
}

LengthTable utt_table(const std::vector<MainLine> &mains, std::optional<qint64> maximum, bool unint)
{
    const std::optional<qint64> max = maximum_in_force(maximum);
    LengthTable table;
    for (const MainLine &m : mains)
        ++table.entry(m.speaker)[capped(word_count(m.cleaned, unint), max)];
    return table;
}

// Runs of main lines of one speaker; `size_of` gives a line's share of its
// turn.
template <class SizeOf>
LengthTable turn_table(const std::vector<MainLine> &mains, std::optional<qint64> maximum, SizeOf size_of)
{
    const std::optional<qint64> max = maximum_in_force(maximum);
    LengthTable table;
    QString cur_tier;
    qint64 leng = 0;
    for (const MainLine &m : mains) {
        table.entry(m.speaker);
        const qint64 size = size_of(m);
        if (m.speaker == cur_tier) {
            leng += size;
            continue;
        }
        if (!cur_tier.isEmpty())
            table.count(cur_tier, capped(leng, max));
        cur_tier = m.speaker;
        leng = size;
    }
    if (!cur_tier.isEmpty())
        table.count(cur_tier, capped(leng, max));
    return table;
}

LengthTable turn_utts_table(const std::vector<MainLine> &mains, std::optional<qint64> maximum)
{
    return turn_table(mains, maximum, [](const MainLine &) { return qint64(1); });
}

LengthTable turn_words_table(const std::vector<MainLine> &mains, std::optional<qint64> maximum, bool unint)
{
    return turn_table(mains, maximum,
                      [unint](const MainLine &m) { return qint64(word_count(m.cleaned, unint)); });
}

} // namespace

QStringList main_line_words(const QString &line, const QString &speaker, const QString &lang, bool unint)
{
    return words_of(clean_main_line(line, speaker, lang), unint);
}

LengthTable word_lengths(const QStringList &lines, const QString &lang, std::optional<qint64> maximum, bool unint)
{
    return word_table(main_lines(lines, lang, true), maximum, unint);
}

LengthTable utt_lengths(const QStringList &lines, const QString &lang, std::optional<qint64> maximum, bool unint)
{
    return utt_table(main_lines(lines, lang, true), maximum, unint);
}

LengthTable turn_lengths_utts(const QStringList &lines, std::optional<qint64> maximum)
{
    return turn_utts_table(main_lines(lines, QString(), false), maximum);
}

LengthTable turn_lengths_words(const QStringList &lines, const QString &lang, std::optional<qint64> maximum,
                               bool unint)
{
    return turn_words_table(main_lines(lines, lang, true), maximum, unint);
}

QStringList output_tiers(const LengthTable &table, std::optional<qint64> maximum,
                         const std::optional<QString> &do_tier)
{
    const std::optional<qint64> max = maximum_in_force(maximum);
    qint64 maxim = 0;
    for (const auto &[code, counts] : table.entries())
        if (!counts.empty())
            maxim = std::max(maxim, counts.rbegin()->first);

    QString header = QStringLiteral("lengths:");
    for (qint64 length = 1; length <= maxim; ++length) {
        QString label = QString::number(length);
        if (max && length - 1 == *max)
            label += u'+';
        header += rjust(label, WIDTH);
    }
    header += QStringLiteral("  Mean");

    QStringList out{header};
    for (const auto &[code, counts] : table.entries()) {
        if (counts.empty() || (do_tier && code != *do_tier))
            continue;
        QString row = u'*' + code + QStringLiteral("    ");
        qint64 total = 0;
        qint64 weighted = 0;
        for (qint64 length = 1; length <= maxim; ++length) {
            auto it = counts.find(length);
            const qint64 n = it == counts.end() ? 0 : it->second;
            row += rjust(QString::number(n), WIDTH);
            total += n;
            weighted += length * n;
        }
        // Lengths start at 1, so a row with an entry always has counts.
        const QString mean = total == 0 ? QStringLiteral("0.0")
                                        : numfmt::round_str(double(weighted) / double(total), 2);
        row += rjust(mean, WIDTH);
        out.append(row);
    }
    return out;
}

QStringList calc_lengths(const QStringList &lines, const QString &file, const LengthsOptions &opts,
                         const QString &lang)
{
    // Each line is cleaned once for the four tables.
    const std::vector<MainLine> mains = main_lines(lines, lang, true);
    QStringList out;
    out.append(QStringLiteral("Words by length in characters"));
    out += output_tiers(word_table(mains, opts.maximum, false), opts.maximum, opts.do_tier);

    out.append(QStringLiteral("Utterances by length in words"));
    out += output_tiers(utt_table(mains, opts.maximum, opts.unint), opts.maximum, opts.do_tier);

    out.append(QStringLiteral("Turns by length in utterances"));
    out += output_tiers(turn_utts_table(mains, opts.maximum), opts.maximum, opts.do_tier);

    out.append(QStringLiteral("Turns by length in words"));
    out.append(file);
    out += output_tiers(turn_words_table(mains, opts.maximum, opts.unint), opts.maximum, opts.do_tier);

    out.append(QStringLiteral("\n"));
    return out;
}

} // namespace lengths
