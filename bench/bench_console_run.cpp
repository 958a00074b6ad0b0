// A run that writes many result lines to the Console: the time from the
// press of "Go" until the last line shows, and the longest time the GUI
// thread went without handling its events meanwhile.
#include "analysis_form.h"
#include "bench_support.h"

#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace {

using bench::BenchApp;

// Writes `lines` result lines for the Input tab's text.
class LinesForm : public AnalysisForm {
public:
    LinesForm(Controller *c, int lines) : AnalysisForm(c), m_lines(lines) { add_main_buttons(); }

protected:
    void proc_lines(const QStringList &, const QString &) override
    {
        open_console();
        for (int i = 0; i < m_lines; ++i)
            output(QStringLiteral("*CHI:\tline %1 of the results, with a few words .").arg(i));
        reset_console();
    }

private:
    int m_lines;
};

void BM_ConsoleRun(benchmark::State &state)
{
    const int lines = int(state.range(0));
    double worst_gap_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Controller controller;
        BenchApp app(&controller);
        app.tabs.show();
        app.console->setPlainText(QStringLiteral("Lemtaro startup at: 2025-01-01 00:00:00"));
        app.input->setPlainText(QStringLiteral("*CHI:\thello ."));
        LinesForm form(&controller, lines);
        form.input_button->setChecked(true);
        QCoreApplication::processEvents();

        // How long the event loop goes without turning.
        QElapsedTimer since_tick;
        qint64 gap = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, since_tick.restart());
        });
        state.ResumeTiming();

        since_tick.start();
        ticker.start();
        form.go_button->click();
        while (form.runs_going() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

        state.PauseTiming();
        ticker.stop();
        worst_gap_ms = std::max(worst_gap_ms, double(gap));
        if (app.console->document()->blockCount() != lines + 1)
            state.SkipWithError("the Console does not hold every line");
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["worst_gui_gap_ms"] = worst_gap_ms;
}
BENCHMARK(BM_ConsoleRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv);
}
