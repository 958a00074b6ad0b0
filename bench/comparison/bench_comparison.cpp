// A file-list run of the comparison form over a generated corpus of 200
// transcripts (over 40 MB), to a result file, as a researcher starts it: the
// form reads every transcript, pairs the words of two tiers and writes each
// transcript's listing. Reports the seconds of one run and the MB of
// transcripts read per second.
#include "bench_support.h"
#include "model_dialog.h"

#include <QComboBox>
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
        c.generate(0x636d7072, {WORDS, POS});
    return c;
}

// The child's main words against the %mor words, base words holding "o".
void BM_comparison_child_main_mor_word(benchmark::State &s)
{
    run_form<ModelDialog>(s, corpus(), [](ModelDialog &f) {
        f.sub_tier2_combo->setCurrentIndex(2);
        f.sub1_search_box->setText(QStringLiteral("o"));
    });
}
// Every speaker's %mor words against the main words, no filter.
void BM_comparison_all_mor_main(benchmark::State &s)
{
    run_form<ModelDialog>(s, corpus(), [](ModelDialog &f) {
        f.main_tier_combo->setCurrentIndex(7);
        f.sub_tier1_combo->setCurrentIndex(2);
    });
}

} // namespace

BENCHMARK(BM_comparison_child_main_mor_word)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_comparison_all_mor_main)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv);
}
