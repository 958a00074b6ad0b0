// A file-list run of the MLU and MLT forms over a generated corpus of 200
// transcripts (over 40 MB), to a result file, as a researcher starts it: the
// form reads every transcript, counts and writes its result lines. Reports
// the seconds of one run and the MB of transcripts read per second.
// BM_core/<run>/new and /reference count the same transcripts in memory
// with today's layer and with the reference layer (the one that ran on
// QRegularExpression), on one thread and on eight (see measure_runs.h for the
// runs).
#include "bench_support.h"
#include "measure_core_bench.h"
#include "mlt_dialog.h"
#include "mlu_dialog.h"

#include <QComboBox>

namespace {

using bench::run_form;

const char *const WORDS[] = {"I", "want", "a", "cookie", "the", "dog", "runs", "no", "more", "mommy",
                             "gonna", "go", "baby", "ball", "look", "that", "is", "big", "yeah", "you",
                             "put", "it", "there", "what", "doing", "(be)cause", "caf\u00e9", "ni\u00f1o",
                             "hm", "xxx", "0is", "&-uh"};
const char *const POS[] = {"pro", "v", "det", "n", "adv", "adj", "co", "prep", "aux", "qn"};

bench::Corpus &corpus()
{
    static bench::Corpus c;
    if (c.files.isEmpty())
        c.generate(0x6d6c75, {WORDS, POS});
    return c;
}

void BM_mlu_morphemes(benchmark::State &s)
{
    run_form<MLUDialog>(s, corpus(), [](MLUDialog &) {});
}
void BM_mlu_words_all(benchmark::State &s)
{
    run_form<MLUDialog>(s, corpus(), [](MLUDialog &f) {
        f.words_button->setChecked(true);
        f.tier_combo->setCurrentIndex(7);
    });
}
void BM_mlt_words(benchmark::State &s)
{
    run_form<MLTDialog>(s, corpus(), [](MLTDialog &) {});
}
void BM_mlt_seconds_caregiver(benchmark::State &s)
{
    run_form<MLTDialog>(s, corpus(), [](MLTDialog &f) {
        f.ms_button->setChecked(true);
        f.tier_combo->setCurrentIndex(3);
    });
}

} // namespace

BENCHMARK(BM_mlu_morphemes)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_mlu_words_all)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_mlt_words)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_mlt_seconds_caregiver)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    // The counting alone, over the same transcripts in memory.
    bench::register_core_runs(&corpus, 0, 3);
    return bench::run_benchmarks(argc, argv);
}
