/*
 * Maps each benchmark run number to a fixed set of options for one of the counting routines (MLU,
 * MLT, maximums, lengths) and to a display name, so that one transcript's lines are measured the
 * same way under either build. measure() builds the options afresh on each call and returns the
 * routine's output lines. run_name() indexes its table by the run value, so the Run enum and the
 * names must stay in the same order.
 */
#pragma once

// The measure runs of the benchmarks, as the forms set them up. Included
// once for today's layer and once, in reference.cpp, for the reference
// build (whose names differ); MEASURE_RUNS_NS names the namespace.
#include "chat_rules.h"
#include "length_tables.h"
#include "max_count.h"
#include "mlt_count.h"
#include "mlu_count.h"

#include <QString>
#include <QStringList>

#ifndef MEASURE_RUNS_NS
#define MEASURE_RUNS_NS measure_runs
#endif

namespace MEASURE_RUNS_NS {

enum Run {
    MLU_MORPHEMES_CHILD,
    MLU_WORDS_ALL,
    MLT_WORDS_CHILD,
    MLT_SECONDS_CAREGIVER,
    MAX_CHILD_UTTERANCE_WORDS,
    MAX_ALL_MORPHEMES,
    MAX_CAREGIVER_WORDS,
    LENGTHS_ALL,
    // Not a run: the number of runs, eight, one for each entry of run_name's table.
    RUN_COUNT
};

// run must lie in 0..RUN_COUNT-1, since names[] is indexed directly by it.
inline const char *run_name(int run)
{
    static const char *const names[] = {"MLU, morphemes, Child", "MLU, words, All", "MLT, words, Child",
                                        "MLT, seconds, Caregiver", "Maximums, Child, utterances in words",
                                        "Maximums, All, morphemes", "Maximums, Caregiver, longest words",
                                        "Lengths, All, maximum 12"};
    return names[run];
}

inline QStringList measure(int run, const QStringList &lines, const QString &file, const QString &lang)
{
    // Speaker codes as one alternation, used as both the main and the sub tier of the caregiver
    // runs.
    const QString caregiver = QStringLiteral("(MOT|FAT|TAR|GRF|GRM|CAR)");
    const QString &all = chat::ALL_SPEAKERS;
    switch (run) {
    // Default MluOptions stand for the child's run in morphemes, as run_name labels it.
    case MLU_MORPHEMES_CHILD:
        return {mlu::mlu_text(lines, file, mlu::MluOptions(), lang)};
    case MLU_WORDS_ALL: {
        mlu::MluOptions o;
        o.main_tier = all;
        o.sub_tier = all;
        return {mlu::mlu_text(lines, file, o, lang)};
    }
    case MLT_WORDS_CHILD:
        return {mlt::mlt_text(lines, file, mlt::MltOptions(), lang)};
    case MLT_SECONDS_CAREGIVER: {
        mlt::MltOptions o;
        o.main_tier = caregiver;
        o.sub_tier = caregiver;
        o.count_ms = true;
        return {mlt::mlt_text(lines, file, o, lang)};
    }
    case MAX_CHILD_UTTERANCE_WORDS:
        return maxcount::calc_max(lines, file, maxcount::MaxOptions(), lang);
    case MAX_ALL_MORPHEMES: {
        maxcount::MaxOptions o;
        o.main_tier = all;
        o.bywords = false;
        maxcount::set_top(o, QStringLiteral("10"));
        return maxcount::calc_max(lines, file, o, lang);
    }
    case MAX_CAREGIVER_WORDS: {
        maxcount::MaxOptions o;
        o.main_tier = caregiver;
        o.utterances = false;
        maxcount::set_top(o, QStringLiteral("25"));
        return maxcount::calc_max(lines, file, o, lang);
    }
    case LENGTHS_ALL:
        return lengths::calc_lengths(lines, file, lengths::LengthsOptions(), lang);
    // A run outside the enum yields an empty list rather than throwing.
    default:
        return {};
    }
}

} // namespace MEASURE_RUNS_NS
