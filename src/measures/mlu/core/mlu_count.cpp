#include "mlu_count.h"

#include "chat_rules.h"
#include "measure_count.h"
#include "mor_items.h"
#include "pyregex.h"

#include <algorithm>

namespace mlu {

namespace {

// Suffix codes that add one morpheme to the piece that carries them (at most
// one extra per piece): "-PAST", "-PASTP", "-PRESP", "-PL", "-3S", "-CP",
// "-SP", "-POSS" anywhere in the piece. Every code begins with a hyphen, and
// "-PASTP" holds "-PAST", so the test looks behind each hyphen only.
bool has_suffix_code(QStringView piece)
{
    static const QLatin1StringView codes[] = {
        QLatin1StringView("PAST"), QLatin1StringView("PRESP"), QLatin1StringView("PL"),
        QLatin1StringView("3S"),   QLatin1StringView("CP"),    QLatin1StringView("SP"),
        QLatin1StringView("POSS"),
    };
    for (qsizetype at = piece.indexOf(QLatin1Char('-')); at >= 0;
         at = piece.indexOf(QLatin1Char('-'), at + 1)) {
        const QStringView rest = piece.mid(at + 1);
        for (const QLatin1StringView code : codes)
            if (rest.startsWith(code))
                return true;
    }
    return false;
}

bool is_left_out(QStringView piece)
{
    return chat::is_non_word(piece) || chat::is_punctuation(piece) || chat::CO_MORS.contains(piece) || chat::CO_WORDS.contains(piece)
        || chat::is_unint_word(piece);
}

qint64 piece_weight(QStringView piece)
{
    if (is_left_out(piece))
        return 0;
    return has_suffix_code(piece) ? 2 : 1;
}

// The count of one counted line: clean it, take its label off, split it
// into pieces and count those that are words. A main line splits at blanks
// and tildes; a %mor line into the parts of its items, whose English codes
// of the later tagger count as the older ones they replaced.
qint64 count_line(const QString &line, const PyRegex &tier_re, const QString &lang, bool mor,
                  chat::MorTagWatch *watch)
{
    const QString text = tier_re.sub(QString(), chat::normalize_line(line, lang, false));
    if (!mor)
        return measures::count_pieces(text, [](QStringView piece) { return piece_weight(piece); });
    qint64 count = 0;
    const QString items = lang == QLatin1String("eng") ? chat::older_english_codes(text) : text;
    chat::for_each_mor_part(items, [&count, watch](chat::MorPart part) {
        const QStringView piece = pystr::strip(part.text);
        if (piece.isEmpty())
            return;
        if (watch)
            watch->piece(piece);
        count += piece_weight(piece);
    });
    return count;
}

// The five longest counts, in reading order: a longer count takes the place
// of the first of the shortest ones; an equal one does not enter.
void keep_top5(QList<qint64> &tops, qint64 count)
{
    if (tops.size() >= 5) {
        const auto smallest = std::min_element(tops.begin(), tops.end());
        if (count > *smallest) {
            tops.erase(smallest);
            tops.append(count);
        }
    } else {
        tops.append(count);
    }
}

} // namespace

QString MluOptions::unit() const
{
    return sub_tier == main_tier ? QStringLiteral("Words") : QStringLiteral("Morphemes");
}

MluCounts calc_mlu(const QStringList &lines, const MluOptions &opts, const QString &lang,
                   chat::MorTagWatch *watch)
{
    const PyRegex speaker_re(QStringLiteral("\\*") + opts.main_tier);
    const PyRegex tier_re(chat::make_tier_pat(opts.main_tier, opts.sub_tier));
    const bool mor = opts.sub_tier != opts.main_tier;
    if (!mor)
        watch = nullptr;

    MluCounts result;
    QList<qint64> tops;
    bool in_tier = false;
    qint64 utt_num = 0;

    for (const QString &line : lines) {
        if (speaker_re.matches_at_start(line)) {
            ++utt_num;
            if (opts.ignore_unint && chat::has_unint(line)) {
                in_tier = false;
                continue;
            }
            if (utt_num <= opts.skip) {
                in_tier = false;
                continue;
            }
            if (opts.past_window(utt_num))
                break;
            in_tier = true;
            if (watch)
                watch->utterance();
        } else if (line.startsWith(QLatin1Char('*'))) {
            in_tier = false;
            continue;
        }

        if (!in_tier || !tier_re.matches_at_start(line))
            continue;
        if (watch)
            watch->tier();
        const qint64 count = count_line(line, tier_re, lang, mor, watch);
        if (count <= 0)
            continue;
        if (opts.top5) {
            keep_top5(tops, count);
        } else {
            ++result.num_utts;
            result.num_morphs += count;
            result.counts.append(count);
        }
    }

    if (opts.top5 && !tops.isEmpty()) {
        result.num_utts = tops.size();
        result.num_morphs = 0;
        for (qint64 c : tops)
            result.num_morphs += c;
        result.counts = tops;
    }
    return result;
}

QString mlu_result(const QString &file, const MluCounts &counts, const MluOptions &opts)
{
    QList<double> values;
    double mean = 0.0;
    if (counts.num_utts > 0) {
        values.reserve(counts.counts.size());
        for (qint64 c : counts.counts)
            values.append(double(c));
        mean = double(counts.num_morphs) / double(counts.num_utts);
    }
    return measures::mean_result(file, QStringLiteral("Utterances"), counts.num_utts, opts.unit(),
                                 QString::number(counts.num_morphs), QStringLiteral("MLU"), mean, values);
}

QString mlu_text(const QStringList &lines, const QString &file, const MluOptions &opts,
                 const QString &lang)
{
    return mlu_result(file, calc_mlu(lines, opts, lang), opts);
}

} // namespace mlu
