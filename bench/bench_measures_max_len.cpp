// A file-list run of the maximums and lengths forms over a generated corpus
// of 200 transcripts (over 40 MB), to a result file, as a researcher starts
// it: the form reads every transcript, searches or counts, and writes its
// result lines. Reports the seconds of one run and the MB of transcripts read
// per second.
#include "controller.h"
#include "lengths_dialog.h"
#include "max_dialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kTranscripts = 200;
constexpr qint64 kBytesEach = 210 * 1000; // 200 x 210 kB = 42 MB

class Rng {
public:
    explicit Rng(uint64_t seed) : s(seed) {}
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 11);
    }
    int below(int n) { return int(next() % uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t s;
};

const char *const WORDS[] = {"I", "want", "a", "cookie", "the", "dog", "runs", "no", "more", "mommy",
                             "gonna", "go", "baby", "ball", "look", "that", "is", "big", "yeah", "you",
                             "put", "it", "there", "what", "doing", "(be)cause", "caf\u00e9", "ni\u00f1o",
                             "hm", "xxx", "0is", "&-uh", "j'ai", "mang\u00e9", "est", "fait", ","};
const char *const POS[] = {"pro", "v", "det", "n", "adv", "adj", "co", "prep", "aux", "qn", "verb"};
const char *const SUFFIX[] = {"-PL", "-PAST", "-3S", "-PRESP", "&PAST", "-POSS"};
const char *const SPEAKERS[] = {"CHI", "CHI", "MOT", "FAT", "INV"};

QByteArray transcript(Rng &r, int index)
{
    QString s = QStringLiteral("@UTF8\n@Begin\n@Languages:\t%1\n"
                               "@Participants:\tCHI Target_Child, MOT Mother, FAT Father, INV Investigator\n"
                               "@ID:\teng|bench|CHI|2;06.||||Target_Child|||\n")
                    .arg(index % 5 == 0 ? "fra" : "eng");
    qint64 ms = 0;
    QByteArray out;
    while (out.size() < kBytesEach) {
        QString main = QStringLiteral("*") + SPEAKERS[r.below(5)] + QStringLiteral(":\t");
        QString mor = QStringLiteral("%mor:\t");
        const int n = 1 + r.below(9);
        for (int i = 0; i < n; ++i) {
            const QString w = QString::fromUtf8(WORDS[r.below(int(std::size(WORDS)))]);
            if (i) {
                main += ' ';
                mor += r.chance(10) ? '~' : ' ';
            }
            const int k = r.below(100);
            if (k < 4)
                main += "<" + w + " go> [/] ";
            else if (k < 6)
                main += w + " [: going to] ";
            else if (k < 8)
                main += "&=laughs ";
            main += w;
            mor += QString::fromUtf8(POS[r.below(int(std::size(POS)))]) + "|" + w;
            if (r.chance(20))
                mor += QString::fromUtf8(SUFFIX[r.below(int(std::size(SUFFIX)))]);
        }
        const qint64 end = ms + 300 + r.below(4000);
        main += QStringLiteral(" . \x15%1_%2\x15\n").arg(ms).arg(end);
        ms = end + r.below(500);
        if (main.size() > 60 && r.chance(30)) {
            // A long line goes on in a continuation line.
            const qsizetype cut = main.indexOf(' ', 40);
            if (cut > 0 && cut < main.indexOf(QChar(0x15)) - 2)
                main = main.left(cut) + "\n\t" + main.mid(cut + 1);
        }
        s += main + mor + " .\n";
        if (r.chance(50))
            s += QStringLiteral("%gra:\t1|2|SUBJ 2|0|ROOT 3|2|OBJ 4|2|PUNCT\n");
        if (r.chance(5))
            s += QStringLiteral("@Comment:\tchild points at the ball\n");
        if (s.size() > 4096) {
            out += s.toUtf8();
            s.clear();
        }
    }
    out += (s + QStringLiteral("@End\n")).toUtf8();
    return out;
}

// A stand-in main window: the Console and Input tabs only.
class BenchApp : public AppWindow {
public:
    explicit BenchApp(Controller *c)
    {
        console = new QTextEdit;
        input = new QTextEdit;
        tabs.addTab(console, QStringLiteral("Console"));
        tabs.addTab(input, QStringLiteral("Input"));
        c->set_console(console);
        c->set_input(input);
        c->set_cur_tab(console);
        c->set_app(this);
    }
    void open_console() override { tabs.setCurrentIndex(0); }
    void open_file_in_tab() override {}
    void my_beep(const QString &) override {}
    void format_console() override {}
    void format_input() override {}
    void format_menus() override {}
    void format_toolbar() override {}
    QWidget *window_widget() override { return &tabs; }

    QTabWidget tabs;
    QTextEdit *console;
    QTextEdit *input;
};

struct Corpus {
    QTemporaryDir dir;
    FileList files;
    qint64 bytes = 0;
};

Corpus &corpus()
{
    static Corpus c;
    if (c.files.isEmpty()) {
        Rng r(0x6d61786c);
        for (int i = 0; i < kTranscripts; ++i) {
            const QString name = QStringLiteral("t%1.cha").arg(i, 3, 10, QLatin1Char('0'));
            const QString path = QDir(c.dir.path()).filePath(name);
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            const QByteArray bytes = transcript(r, i);
            f.write(bytes);
            c.bytes += bytes.size();
            c.files.insert(name, path);
        }
    }
    return c;
}

// Presses "Go" on a form set up for a file-list run to a result file and
// waits until the run has ended.
template <class Form>
void run_form(benchmark::State &state, const std::function<void(Form &)> &setup)
{
    Corpus &corp = corpus();
    Controller c;
    BenchApp app(&c);
    c.set_list_of_files(corp.files);
    Form form(&c);
    form.output_file_button->setChecked(true);
    form.output_file = QDir(corp.dir.path()).filePath(QStringLiteral("results.txt"));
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
    // Every transcript has its result in the file (a failed run would stop
    // early).
    QFile results(form.output_file);
    int inputs = 0;
    if (results.open(QIODevice::ReadOnly))
        inputs = int(results.readAll().count(corp.dir.path().toUtf8()));
    if (inputs != kTranscripts)
        state.SkipWithError("the result file does not hold every transcript");
    const double mb = double(corp.bytes) / 1e6;
    state.counters["seconds"] = total / double(state.iterations());
    state.counters["MB"] = mb;
    state.counters["MB/s"] = mb * double(state.iterations()) / total;
}

// The presets: the child's longest utterance in words.
void BM_max_utterances_words(benchmark::State &s)
{
    run_form<MaxDialog>(s, [](MaxDialog &) {});
}
// Every speaker's ten longest utterances in morphemes (the French verb rule
// in the French transcripts), duplicates refused.
void BM_max_utterances_morphemes_all(benchmark::State &s)
{
    run_form<MaxDialog>(s, [](MaxDialog &f) {
        f.morphemes_button->setChecked(true);
        f.tier_combo->setCurrentIndex(7);
        f.max_box->setText(QStringLiteral("10"));
    });
}
// The caregivers' 25 longest words.
void BM_max_words_caregiver(benchmark::State &s)
{
    run_form<MaxDialog>(s, [](MaxDialog &f) {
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
    run_form<LengthsDialog>(s, [](LengthsDialog &) {});
}

} // namespace

BENCHMARK(BM_max_utterances_words)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_max_utterances_morphemes_all)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_max_words_caregiver)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_lengths_all)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // The settings file is looked for in the working folder: use an empty one.
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
