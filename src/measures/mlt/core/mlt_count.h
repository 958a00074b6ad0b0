#pragma once

#include "measure_count.h"

#include <QList>
#include <QString>
#include <QStringList>

// The count behind the mean length of turn, free of widgets: the form hands
// it the lines of one transcript and the options of its run, and prints what
// it gives back. Everything here may run in several runs at once.
namespace mlt {

struct MltOptions : measures::WindowOptions {
    // Counted tier; the form passes the speaker code, so the main line itself
    // is counted.
    QString sub_tier = QStringLiteral("CHI");
    // The tokens xxx, yyy and www are not counted.
    bool ignore_unint_words = true;
    // Utterances whose main line holds xxx, yyy or www are dropped.
    bool ignore_unint_utts = false;
    // Turns without a counted word are not counted.
    bool ignore_no_words = false;
    // Turns are measured in seconds, from the media bullets of their lines.
    bool count_ms = false;

    // "Seconds" or "Words".
    QString unit() const;
};

struct MltCounts {
    // Words mode: the number of counted words.
    qint64 num_morphs = 0;
    // Seconds mode: the total seconds, rounded half-to-even to 3 decimals.
    double tot_ms = 0.0;
    qint64 num_turns = 0;
    // The per-turn values that feed the spread (words or seconds). In Seconds
    // mode a turn of 0 seconds is not counted as a turn but still puts its 0
    // here.
    QList<double> counts;
};

// Counts one transcript. `lines` are its lines in order with continuation
// lines joined (a line may end with "\n"); `lang` is the transcript's
// language code, for the line clean-up.
MltCounts calc_mlt(const QStringList &lines, const MltOptions &opts, const QString &lang);

// The result text of one input: the source name, the result line and a
// closing line feed ("<file>\nTurns: 2, Words: 3, MLT: 1.5, Std dev: 0.707\n").
QString mlt_result(const QString &file, const MltCounts &counts, const MltOptions &opts);

// calc_mlt followed by mlt_result.
QString mlt_text(const QStringList &lines, const QString &file, const MltOptions &opts,
                 const QString &lang);

} // namespace mlt
