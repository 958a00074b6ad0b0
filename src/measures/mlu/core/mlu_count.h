#pragma once

#include "measure_count.h"
#include "mor_style.h"

#include <QList>
#include <QString>
#include <QStringList>

// The count behind the mean length of utterance, free of widgets: the form
// hands it the lines of one transcript and the options of its run, and
// prints what it gives back. Everything here may run in several runs at once.
namespace mlu {

struct MluOptions : measures::WindowOptions {
    // Counted tier: "mor" counts morphemes on the %mor tier; the speaker code
    // itself counts the words of the main line.
    QString sub_tier = QStringLiteral("mor");
    // Drop every utterance whose main line holds xxx, yyy or www.
    bool ignore_unint = true;
    // Keep only the five longest utterances.
    bool top5 = false;

    // "Words" when the main line itself is counted, else "Morphemes".
    QString unit() const;
};

struct MluCounts {
    qint64 num_morphs = 0;
    qint64 num_utts = 0;
    // The per-utterance counts that feed the spread (the five kept ones with
    // top5).
    QList<qint64> counts;
};

// Counts one transcript. `lines` are its lines in order with continuation
// lines joined (a line may end with "\n"); `lang` is the transcript's
// language code, for the line clean-up. With `watch`, a count of morphemes
// also tells it the utterances that it reads, their %mor tiers and the
// pieces on them.
MluCounts calc_mlu(const QStringList &lines, const MluOptions &opts, const QString &lang,
                   chat::MorTagWatch *watch = nullptr);

// The style of %mor tags whose suffix codes the count of morphemes reads:
// the older one (n|dog-PL, v|walk-PAST).
inline constexpr chat::MorStyle MOR_STYLE_READ = chat::MorStyle::older;

// The result text of one input: the source name, the result line and a
// closing line feed ("<file>\nUtterances: 3, Morphemes: 9, MLU: 3.0, Std dev: 1.0\n").
QString mlu_result(const QString &file, const MluCounts &counts, const MluOptions &opts);

// calc_mlu followed by mlu_result.
QString mlu_text(const QStringList &lines, const QString &file, const MluOptions &opts,
                 const QString &lang);

} // namespace mlu
