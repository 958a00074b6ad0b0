#include "mlt_count.h"

#include "chat_rules.h"
#include "measure_count.h"
#include "numfmt.h"
#include "pyregex.h"

#include <cmath>

namespace mlt {

namespace {

// Milliseconds as seconds: the double nearest to ms / 1000 (ties to even).
// Up to 2^53 both operands are exact and one division rounds once; beyond,
// converting ms first would round twice, so the 53 bits of the quotient are
// taken from the exact integers.
double ms_to_seconds(qint64 ms)
{
    constexpr qint64 exact = qint64(1) << 53;
    if (ms > -exact && ms < exact)
        return double(ms) / 1000.0;
    const bool negative = ms < 0;
    const unsigned __int128 n = negative ? -static_cast<__int128>(ms) : static_cast<__int128>(ms);
    // n lies in [2^53, 2^63]: scale it so that the quotient has exactly 53
    // bits (n * 2^10 / 1000 has more, n / 2000 fewer than 54).
    constexpr unsigned __int128 limit = static_cast<unsigned __int128>(1) << 53;
    int scale = 11;
    unsigned __int128 num = 0, den = 0, q = 0;
    do {
        --scale;
        num = scale >= 0 ? n << scale : n;
        den = scale >= 0 ? 1000 : static_cast<unsigned __int128>(1000) << -scale;
        q = num / den;
    } while (q >= limit);
    const unsigned __int128 r = num % den;
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    const double value = std::ldexp(double(static_cast<quint64>(q)), -scale);
    return negative ? -value : value;
}

// The seconds of the first media bullet of a line: the first "start_end"
// pair of millisecond digit runs. 0 when the line holds none. Times that do
// not fit in 64 bits are taken as the nearest doubles.
double bullet_seconds(const QString &line)
{
    static const PyRegex bullet_re(QStringLiteral("([0-9]+)_([0-9]+)"));
    const PyMatch m = bullet_re.search(line);
    if (!m)
        return 0.0;
    bool ok_start = false, ok_end = false;
    const qint64 start = m.group(1).toLongLong(&ok_start);
    const qint64 end = m.group(2).toLongLong(&ok_end);
    if (ok_start && ok_end) // both are >= 0, so the difference fits
        return ms_to_seconds(end - start);
    return (m.group(2).toDouble() - m.group(1).toDouble()) / 1000.0;
}

// The counted words of one line: clean it, take its label off (and a TAB at
// the start of what is left), split it at blanks and tildes, and count the
// pieces that are words.
qint64 count_words(const QString &line, const PyRegex &tier_re, bool ignore_unint_words,
                   const QString &lang)
{
    QString text = tier_re.sub(QString(), chat::normalize_line(line, lang, false));
    if (text.startsWith(QLatin1Char('\t')))
        text.remove(0, 1);
    return measures::count_pieces(text, [ignore_unint_words](QStringView piece) -> qint64 {
        if (chat::is_non_word(piece) || chat::is_punctuation(piece))
            return 0;
        if (ignore_unint_words && chat::is_unint_word(piece))
            return 0;
        return 1;
    });
}

} // namespace

QString MltOptions::unit() const
{
    return count_ms ? QStringLiteral("Seconds") : QStringLiteral("Words");
}

MltCounts calc_mlt(const QStringList &lines, const MltOptions &opts, const QString &lang)
{
    const PyRegex speaker_re(QStringLiteral("\\*") + opts.main_tier);
    const PyRegex tier_re(chat::make_tier_pat(opts.main_tier, opts.sub_tier));

    MltCounts result;
    double tot_ms = 0.0;
    bool in_tier = false;
    qint64 utt_num = 0;
    qint64 mor_count = 0;
    double ms = 0.0;
    const qsizetype last = lines.size() - 1;

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const bool speaker = speaker_re.matches_at_start(line);
        bool counted = true; // the line may still be a counted line

        if (speaker) {
            ++utt_num;
            if (opts.ignore_unint_utts && chat::has_unint(line)) {
                counted = false;
            } else if (utt_num <= opts.skip) {
                counted = false;
            } else if (opts.past_window(utt_num)) {
                // Reading stops here; the open turn is lost.
                break;
            } else {
                in_tier = true;
            }
        }

        if (counted && in_tier && tier_re.matches_at_start(line)) {
            if (opts.count_ms)
                ms += bullet_seconds(line);
            mor_count += count_words(line, tier_re, opts.ignore_unint_words, lang);
        }

        const bool other_speaker = line.startsWith(QLatin1Char('*')) && !speaker;
        if (other_speaker || i == last) {
            if (in_tier && (mor_count > 0 || !opts.ignore_no_words)) {
                if (opts.count_ms) {
                    if (ms != 0.0)
                        ++result.num_turns;
                    tot_ms += ms;
                    result.counts.append(ms);
                } else {
                    ++result.num_turns;
                    result.num_morphs += mor_count;
                    result.counts.append(double(mor_count));
                }
            }
            in_tier = false;
            ms = 0.0;
            mor_count = 0;
        }
    }

    result.tot_ms = numfmt::round_half_even(tot_ms, 3);
    return result;
}

QString mlt_result(const QString &file, const MltCounts &counts, const MltOptions &opts)
{
    QString total;
    double mean = 0.0;
    if (counts.num_turns > 0) {
        if (opts.count_ms) {
            total = numfmt::repr(counts.tot_ms);
            mean = counts.tot_ms / double(counts.num_turns);
        } else {
            total = QString::number(counts.num_morphs);
            mean = double(counts.num_morphs) / double(counts.num_turns);
        }
    }
    return measures::mean_result(file, QStringLiteral("Turns"), counts.num_turns, opts.unit(), total,
                                 QStringLiteral("MLT"), mean, counts.counts);
}

QString mlt_text(const QStringList &lines, const QString &file, const MltOptions &opts,
                 const QString &lang)
{
    return mlt_result(file, calc_mlt(lines, opts, lang), opts);
}

} // namespace mlt
