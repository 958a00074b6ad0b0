// The end of the program while a run goes on: the window keeps handling its
// events (no user input) until the run has ended. A program of its own,
// since no run starts after the end.
#include "form_fixture.h"

#include <QDeadlineTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <atomic>
#include <thread>

class TestFormQuitEvents : public QObject {
    Q_OBJECT
private slots:
    void timers_keep_firing_while_the_end_waits_for_a_run()
    {
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        const QString path = env.file(QStringLiteral("a.cha"));
        write_all(path, "*CHI:\tone .\n");
        FileList list;
        list.insert(QStringLiteral("a.cha"), path);
        c.set_list_of_files(list);

        // The run ends only once the window has handled ten timer events
        // while the end waits for it; a frozen window never lets it end.
        std::atomic<int> ticks = 0;
        TestForm form(&c);
        form.body = [&ticks](TestForm *f, const QStringList &, const QString &) {
            const QDeadlineTimer cap(kWaitCapMs);
            while (ticks.load() < 10 && !cap.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            f->output(QStringLiteral("done"));
        };
        form.go_button->click();
        QVERIFY(wait_until([&] { return form.calls().size() >= 2; }));

        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        AnalysisForm::end_runs();
        timer.stop();

        QVERIFY2(ticks.load() >= 10, qPrintable(QString::number(ticks.load())));
        QCOMPARE(paragraphs(app.console).value(0), QStringLiteral("done"));
        QCOMPARE(form.runs_going(), 0);
    }
};

QTEST_MAIN(TestFormQuitEvents)
#include "tst_form_quit_events.moc"
