// A file-list run of the frequency form over the generated corpus of 200
// transcripts (over 40 MB) that the MLU and MLT figures are taken on, to a
// result file, as a researcher starts it: every speaker's words, then every
// speaker's morphemes, sorted by frequency. The form reads every transcript,
// counts, writes each transcript's listing and last the summary. Reports the
// seconds of one run and the MB of transcripts read per second.
#include "bench_support.h"
#include "freq_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using bench::run_form;

// The vocabulary and seed of the MLU and MLT benchmarks: the same corpus.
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

void BM_freq_words_all(benchmark::State &s)
{
    run_form<FreqDialog>(s, corpus(), [](FreqDialog &f) {
        f.words_button->setChecked(true);
        f.freq_button->setChecked(true);
        f.tier_combo->setCurrentIndex(7);
    });
}
void BM_freq_morphemes_all(benchmark::State &s)
{
    run_form<FreqDialog>(s, corpus(), [](FreqDialog &f) {
        f.morph_button->setChecked(true);
        f.freq_button->setChecked(true);
        f.tier_combo->setCurrentIndex(7);
    });
}

// The morphemes run with a pattern, which is searched in each item as the
// tier writes it: the verbs.
void BM_freq_morphemes_pattern(benchmark::State &s)
{
    run_form<FreqDialog>(s, corpus(), [](FreqDialog &f) {
        f.morph_button->setChecked(true);
        f.freq_button->setChecked(true);
        f.tier_combo->setCurrentIndex(7);
        f.pat_box->setChecked(true);
        f.pat_edit->setText(QStringLiteral(R"(^v\|)"));
    });
}

// The same run with "Count only words from file" and a word list of half a
// million entries (the corpus's words among them): the list's lookup set is
// built once for the run, not once per transcript.
void BM_freq_words_large_word_list(benchmark::State &s)
{
    QStringList list;
    for (const char *w : WORDS)
        list.append(QString::fromUtf8(w));
    for (int i = 0; list.size() < 500000; ++i)
        list.append(QStringLiteral("word%1").arg(i));
    run_form<FreqDialog>(s, corpus(), [&list](FreqDialog &f) {
        f.words_button->setChecked(true);
        f.freq_button->setChecked(true);
        f.tier_combo->setCurrentIndex(7);
        f.word_list = list;
        f.words_box->setChecked(true);
    });
}

} // namespace

BENCHMARK(BM_freq_words_all)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_freq_morphemes_all)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_freq_morphemes_pattern)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_freq_words_large_word_list)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv);
}
