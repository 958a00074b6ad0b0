// A file-list run of the diversity form over the generated corpus of 200
// transcripts (over 40 MB), to a result file, as a researcher starts it: the
// form reads every transcript, takes the child's tokens, and for each English
// one draws its three estimates (16 x 100 samples and two fits each). Reports
// the seconds of one run and the MB of transcripts read per second.
#include "bench_support.h"
#include "diversity_dialog.h"

namespace {

const char *const WORDS[] = {"I", "want", "a", "cookie", "the", "dog", "runs", "no", "more", "mommy",
                             "gonna", "go", "baby", "ball", "look", "that", "is", "big", "yeah", "you",
                             "put", "it", "there", "what", "doing", "(be)cause", "caf\u00e9", "ni\u00f1o",
                             "hm", "xxx", "0is", "&-uh", "went", "dogs", "it's", "don't"};
const char *const POS[] = {"pro", "v", "det", "n", "adv", "adj", "co", "prep", "aux", "qn"};

bench::Corpus &corpus()
{
    static bench::Corpus c;
    if (c.files.isEmpty())
        c.generate(0x646976, {WORDS, POS});
    return c;
}

// The transcripts that the result file accounts for: each gives either its
// language line, its too-few line or three best-fit lines.
int inputs_in(const QString &results)
{
    QFile f(results);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = f.readAll();
    return int(text.count(": Diversity: unsupported language - ") + text.count("does not contain enough words (50)")
               + text.count("\nBest-fit D = ") / 3);
}

template <class Setup>
void run_diversity(benchmark::State &state, Setup setup)
{
    bench::Corpus &corp = corpus();
    Controller c;
    bench::BenchApp app(&c);
    c.set_list_of_files(corp.files);
    DiversityDialog form(&c);
    form.output_file_button->setChecked(true);
    form.output_file = QDir(corp.dir.path()).filePath(QStringLiteral("diversity.txt"));
    setup(form);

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
    if (inputs_in(form.output_file) != bench::kTranscripts)
        state.SkipWithError("the result file does not hold every transcript");
    const double mb = double(corp.bytes) / 1e6;
    state.counters["seconds"] = total / double(state.iterations());
    state.counters["MB"] = mb;
    state.counters["MB/s"] = mb * double(state.iterations()) / total;
}

void BM_diversity_stems(benchmark::State &s)
{
    run_diversity(s, [](DiversityDialog &) {});
}
void BM_diversity_words(benchmark::State &s)
{
    run_diversity(s, [](DiversityDialog &f) { f.words_button->setChecked(true); });
}

} // namespace

BENCHMARK(BM_diversity_stems)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_diversity_words)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv);
}
