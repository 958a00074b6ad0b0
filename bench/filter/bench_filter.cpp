// A file-list run of the filter form over a generated corpus of 200
// transcripts (over 40 MB), to a result file, as a researcher starts it: the
// form reads every transcript, scans its blocks, writes the qualifying ones
// with a count line per transcript and the total. Reports the seconds of one
// run and the MB of transcripts read per second.
#include "bench_support.h"
#include "filter_dialog.h"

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
        c.generate(0x66696c74, {WORDS, POS});
    return c;
}

// Each transcript's count line names it once.
const QByteArray PER_INPUT = QByteArrayLiteral(".cha: There were ");

// The child's utterances holding "cookie".
void BM_filter_child_word(benchmark::State &s)
{
    run_form<FilterDialog>(s, corpus(), [](FilterDialog &f) { f.main_search_box->setText(QStringLiteral("cookie")); },
                           PER_INPUT);
}
// The child's utterances holding "cookie" whose %mor line holds a noun.
void BM_filter_child_word_morpheme(benchmark::State &s)
{
    run_form<FilterDialog>(
        s, corpus(),
        [](FilterDialog &f) {
            f.main_search_box->setText(QStringLiteral("cookie"));
            f.sub_tier1_combo->setCurrentIndex(2);
            f.sub1_search_box->setText(QStringLiteral("n\\|"));
        },
        PER_INPUT);
}
// The mother's utterances with "dog" or "ball", whose %mor line holds the
// word found (a group reference: the row's pattern is made for each block).
void BM_filter_mother_group_reference(benchmark::State &s)
{
    run_form<FilterDialog>(
        s, corpus(),
        [](FilterDialog &f) {
            f.main_tier_combo->setCurrentIndex(1);
            f.main_search_box->setText(QStringLiteral("(dog|ball)"));
            f.sub_tier1_combo->setCurrentIndex(2);
            f.sub1_search_box->setText(QStringLiteral("\\|\\1"));
        },
        PER_INPUT);
}

} // namespace

BENCHMARK(BM_filter_child_word)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_filter_child_word_morpheme)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_filter_mother_group_reference)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv);
}
