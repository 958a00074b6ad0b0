// The transcript picker opening on a folder of 5,000 transcripts (and 500
// other files, listed disabled): the time until every entry is listed and
// the view has shown the first and the last ones, and the longest time the
// GUI thread went without handling its events meanwhile. The reference is
// the same folder in a file-system model with its default icon provider, as
// the picker had it before.
#include "bench_support.h"
#include "transcript_picker.h"

#include <QFileSystemModel>
#include <QListView>
#include <QTimer>

#include <functional>

namespace {

constexpr int kTranscriptFiles = 5000;
constexpr int kOtherFiles = 500;

const QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        const QByteArray body = "@UTF8\n@Begin\n@Languages:\teng\n*CHI:\thello .\n@End\n";
        for (int i = 0; i < kTranscriptFiles + kOtherFiles; ++i) {
            const QString name = i < kTranscriptFiles ? QStringLiteral("child%1.cha").arg(i, 4, 10, QLatin1Char('0'))
                                                      : QStringLiteral("notes%1.txt").arg(i, 4, 10, QLatin1Char('0'));
            QFile f(QDir(dir.path()).filePath(name));
            if (f.open(QIODevice::WriteOnly))
                f.write(body);
        }
    }
    return dir;
}

// Opens a view on the folder through `open` (which gives the model and the
// view, shown), waits until the model lists every entry, then shows the last
// one. Reports the worst gap between two turns of the event loop, the
// synchronous opening included.
void measure(benchmark::State &state,
             const std::function<std::pair<QFileSystemModel *, QListView *>()> &open,
             const std::function<void()> &close)
{
    const QString path = folder().path();
    double worst_gap_ms = 0;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer since_tick, t;
        qint64 gap = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] { gap = std::max(gap, since_tick.restart()); });
        t.start();
        since_tick.start();
        ticker.start();
        auto [model, view] = open();
        bool loaded = false;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, [&](const QString &p) {
            if (QDir(p) == QDir(path))
                loaded = true;
        });
        const QModelIndex root = model->index(path);
        while ((!loaded || model->rowCount(root) < kTranscriptFiles + kOtherFiles) && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        view->scrollToBottom();
        view->repaint();
        QCoreApplication::processEvents();
        view->scrollToTop();
        view->repaint();
        QCoreApplication::processEvents();
        gap = std::max(gap, since_tick.elapsed());
        const double secs = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(secs);
        total += secs;
        ticker.stop();
        worst_gap_ms = std::max(worst_gap_ms, double(gap));
        if (model->rowCount(root) != kTranscriptFiles + kOtherFiles)
            state.SkipWithError("the folder is not listed whole");
        close();
    }
    state.counters["entries"] = kTranscriptFiles + kOtherFiles;
    state.counters["seconds"] = total / double(state.iterations());
    state.counters["worst_gui_gap_ms"] = worst_gap_ms;
}

void BM_picker(benchmark::State &state)
{
    Controller controller;
    bench::BenchApp app(&controller);
    controller.set_main_folder(folder().path());
    std::unique_ptr<TranscriptPicker> picker;
    measure(
        state,
        [&] {
            picker = std::make_unique<TranscriptPicker>(&controller);
            picker->show();
            return std::make_pair(picker->model, picker->list_view);
        },
        [&] { picker.reset(); });
}

void BM_reference_default_icons(benchmark::State &state)
{
    std::unique_ptr<QListView> view;
    measure(
        state,
        [&] {
            view = std::make_unique<QListView>();
            auto *model = new QFileSystemModel(view.get());
            model->setRootPath(QString());
            view->setModel(model);
            model->setFilter(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
            model->setNameFilters({QStringLiteral("*.cha")});
            view->setRootIndex(model->index(folder().path()));
            view->resize(300, 400);
            view->show();
            return std::make_pair(model, view.get());
        },
        [&] { view.reset(); });
}

} // namespace

BENCHMARK(BM_picker)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_reference_default_icons)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv);
}
