// A file-list run of the maximums and lengths forms over a generated corpus
// of 200 transcripts (over 40 MB), to a result file, as a researcher starts
// it: the form reads every transcript, searches or counts, and writes its
// result lines. Reports the seconds of one run and the MB of transcripts read
// per second.
// BM_core/<run>/new and /reference count the same transcripts in memory
// with today's layer and with the reference layer (the one that ran on
// QRegularExpression), on one thread and on eight (see measure_runs.h for the
// runs).
#include "bench_support.h"
#include "measure_core_bench.h"
#include "lengths_dialog.h"
#include "max_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

using bench::run_form;

const char *const WORDS[] = {"I", "want", "a", "cookie", "the", "dog", "runs", "no", "more", "mommy",
                             "gonna", "go", "baby", "ball", "look", "that", "is", "big", "yeah", "you",
                             "put", "it", "there", "what", "doing", "(be)cause", "caf\u00e9", "ni\u00f1o",
                             "hm", "xxx", "0is", "&-uh", "j'ai", "mang\u00e9", "est", "fait", ","};
const char *const POS[] = {"pro", "v", "det", "n", "adv", "adj", "co", "prep", "aux", "qn", "verb"};

bench::Corpus &corpus()
{
    static bench::Corpus c;
    if (c.files.isEmpty())
        c.generate(0x6d61786c, {WORDS, POS});
    return c;
}

// The presets: the child's longest utterance in words.
void BM_max_utterances_words(benchmark::State &s)
{
    run_form<MaxDialog>(s, corpus(), [](MaxDialog &) {});
}
// Every speaker's ten longest utterances in morphemes (the French verb rule
// in the French transcripts), duplicates refused.
void BM_max_utterances_morphemes_all(benchmark::State &s)
{
    run_form<MaxDialog>(s, corpus(), [](MaxDialog &f) {
        f.morphemes_button->setChecked(true);
        f.tier_combo->setCurrentIndex(7);
        f.max_box->setText(QStringLiteral("10"));
    });
}
// The caregivers' 25 longest words.
void BM_max_words_caregiver(benchmark::State &s)
{
    run_form<MaxDialog>(s, corpus(), [](MaxDialog &f) {
        for (QRadioButton *b : f.long_group->findChildren<QRadioButton *>())
            if (b != f.utts_button)
                b->setChecked(true);
        f.tier_combo->setCurrentIndex(3);
        f.max_box->setText(QStringLiteral("25"));
    });
}
// The presets: every speaker, maximum 12.
void BM_lengths_all(benchmark::State &s)
{
    run_form<LengthsDialog>(s, corpus(), [](LengthsDialog &) {});
}

} // namespace

BENCHMARK(BM_max_utterances_words)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_max_utterances_morphemes_all)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_max_words_caregiver)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_lengths_all)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    // The counting alone, over the same transcripts in memory.
    bench::register_core_runs(&corpus, 4, 7);
    return bench::run_benchmarks(argc, argv);
}
