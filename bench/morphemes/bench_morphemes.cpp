// A file-list run of the morpheme form over a generated corpus of 200
// transcripts (over 40 MB, every fifth one French), to a CSV file, as a
// researcher starts it: the form reads every transcript, counts the %mor
// tiers of the speaker and writes one row per transcript. Reports the
// seconds of one run and the MB of transcripts read per second.
#include "bench_support.h"
#include "brown_dialog.h"

#include <QComboBox>

namespace {

using bench::run_form;

const char *const WORDS[] = {"the", "a", "dog", "on", "in", "cookie", "be&3S", "have&3S", "do&3S", "go",
                             "le", "un", "de", "\u00e0", "aller", "manger", "pas", "y", "en", "chat",
                             "xxx", "0is", "&-uh", "mommy", "big", "run", "s", "it", "he", "je"};
const char *const POS[] = {"det:art", "n", "v", "prep", "cop", "aux", "pro:sub", "poss", "det", "noun",
                           "verb", "adp", "pron", "adv", "adj", "co"};

bench::Corpus &corpus()
{
    static bench::Corpus c;
    if (c.files.isEmpty())
        c.generate(0x62726f776e, {WORDS, POS});
    return c;
}

// Each row begins with its transcript's file name; the header holds none.
const QByteArray ROW = QByteArrayLiteral(".cha,");

void BM_morphemes_child(benchmark::State &s)
{
    run_form<BrownDialog>(s, corpus(), [](BrownDialog &) {}, ROW);
}
void BM_morphemes_all(benchmark::State &s)
{
    run_form<BrownDialog>(s, corpus(), [](BrownDialog &f) { f.tier_combo->setCurrentIndex(7); }, ROW);
}

} // namespace

BENCHMARK(BM_morphemes_child)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_morphemes_all)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv);
}
