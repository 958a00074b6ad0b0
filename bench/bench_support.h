#pragma once

// What the benchmarks share: a fixed-seed random generator, a generated
// corpus of transcripts on disk, a stand-in main window, a file-list run of a
// form to a result file, and the main() of the Qt benchmarks.
#include "app_interfaces.h"
#include "controller.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <span>

namespace bench {

// A small fixed-seed generator, so that every run sees the same corpus.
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

// The words and parts of speech a generated transcript draws from.
struct Vocabulary {
    std::span<const char *const> words;
    std::span<const char *const> pos;
};

constexpr int kTranscripts = 200;
constexpr qint64 kBytesEach = 210 * 1000; // 200 x 210 kB = 42 MB

// One transcript of about kBytesEach bytes: every fifth one French, the
// others English; main lines with media bullets, retracings, replacements,
// events and continuation lines, %mor lines with suffixes, some %gra lines
// and comments.
inline QByteArray transcript(Rng &r, int index, const Vocabulary &v)
{
    static const char *const SUFFIX[] = {"-PL", "-PAST", "-3S", "-PRESP", "&PAST", "-POSS"};
    static const char *const SPEAKERS[] = {"CHI", "CHI", "MOT", "FAT", "INV"};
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
            const QString w = QString::fromUtf8(v.words[r.below(int(v.words.size()))]);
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
            mor += QString::fromUtf8(v.pos[r.below(int(v.pos.size()))]) + "|" + w;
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

// kTranscripts generated transcripts in a temporary folder, as a file list.
struct Corpus {
    QTemporaryDir dir;
    FileList files;
    qint64 bytes = 0;

    void generate(uint64_t seed, const Vocabulary &v)
    {
        Rng r(seed);
        for (int i = 0; i < kTranscripts; ++i) {
            const QString name = QStringLiteral("t%1.cha").arg(i, 3, 10, QLatin1Char('0'));
            const QString path = QDir(dir.path()).filePath(name);
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            const QByteArray data = transcript(r, i, v);
            f.write(data);
            bytes += data.size();
            files.insert(name, path);
        }
    }
};

// A stand-in main window: the Console and Input tabs only.
class BenchApp : public AppWindow {
public:
    explicit BenchApp(Controller *c)
    {
        console = new QTextEdit;
        console->setReadOnly(true);
        input = new QTextEdit;
        tabs.addTab(console, QStringLiteral("Console"));
        tabs.addTab(input, QStringLiteral("Input"));
        tabs.resize(900, 700);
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

// Presses "Go" on a form set up for a file-list run over `corp` to a result
// file and waits until the run has ended. Reports the seconds of one run and
// the MB of transcripts read per second. `per_input` is a text that the
// result file holds once per transcript (by default the corpus folder, which
// begins each transcript's path).
template <class Form>
void run_form(benchmark::State &state, Corpus &corp, const std::function<void(Form &)> &setup,
              const QByteArray &per_input = QByteArray())
{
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
        inputs = int(results.readAll().count(per_input.isEmpty() ? corp.dir.path().toUtf8() : per_input));
    if (inputs != kTranscripts)
        state.SkipWithError("the result file does not hold every transcript");
    const double mb = double(corp.bytes) / 1e6;
    state.counters["seconds"] = total / double(state.iterations());
    state.counters["MB"] = mb;
    state.counters["MB/s"] = mb * double(state.iterations()) / total;
}

// The main() of a benchmark that drives widgets: headless unless told
// otherwise, in an empty working folder (the settings file is looked for
// there).
inline int run_benchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
