// A file-list run of the lexical class form over a generated corpus of 200
// transcripts (over 40 MB), to a result file, as a researcher starts it: the
// form reads every transcript, counts the %mor tiers of the speaker by class
// and writes one row per transcript. Reports the seconds of one run and the
// MB of transcripts read per second.
#include "bench_support.h"
#include "lex_dialog.h"

#include <QComboBox>

namespace {

const char *const WORDS[] = {"I", "want", "a", "cookie", "the", "dog", "runs", "no", "more", "mommy",
                             "go", "baby", "ball", "look", "that", "is", "big", "yeah", "you", "hm",
                             "put", "it", "there", "what", "caf\u00e9", "xxx", "0is", "&-uh"};
const char *const POS[] = {"pro:sub", "v",  "det:art", "n",  "adv", "adj", "co",    "prep", "aux", "qn",
                           "cm",      "un#adj", "n:prop", "conj", "coord", "neg", "on", "num", "zz"};

bench::Corpus &corpus()
{
    static bench::Corpus c;
    if (c.files.isEmpty())
        c.generate(0x6c6578, {WORDS, POS});
    return c;
}

// bench::run_form, for a result file whose rows carry no transcript name:
// every transcript has its row under the header line.
void run_lex(benchmark::State &state, int speaker)
{
    bench::Corpus &corp = corpus();
    Controller c;
    bench::BenchApp app(&c);
    c.set_list_of_files(corp.files);
    LexDialog form(&c);
    form.output_file_button->setChecked(true);
    form.output_file = QDir(corp.dir.path()).filePath(QStringLiteral("results.txt"));
    form.tier_combo->setCurrentIndex(speaker);

    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        form.go_button->click();
        while (form.runs_going() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const double secs = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(secs);
        total += secs;
    }
    QFile results(form.output_file);
    qsizetype lines = 0;
    if (results.open(QIODevice::ReadOnly))
        lines = results.readAll().count('\n');
    if (lines != 1 + bench::kTranscripts)
        state.SkipWithError("the result file does not hold every transcript");
    const double mb = double(corp.bytes) / 1e6;
    state.counters["seconds"] = total / double(state.iterations());
    state.counters["MB"] = mb;
    state.counters["MB/s"] = mb * double(state.iterations()) / total;
}

void BM_lexical_child(benchmark::State &s)
{
    run_lex(s, 0);
}
void BM_lexical_all(benchmark::State &s)
{
    run_lex(s, 7);
}

} // namespace

BENCHMARK(BM_lexical_child)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_lexical_all)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv);
}
