// The end of the program while a run goes on: the window keeps handling its
// events (no user input) until the run has ended. A program of its own,
// since no run starts after the end.
#include "form_fixture.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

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

        TestForm form(&c);
        form.body = [](TestForm *f, const QStringList &, const QString &) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            f->output(QStringLiteral("done"));
        };
        form.go_button->click();
        QVERIFY(QTest::qWaitFor([&] { return form.calls().size() >= 2; }));

        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        QElapsedTimer waited;
        waited.start();
        AnalysisForm::end_runs();
        timer.stop();

        QVERIFY(waited.elapsed() >= 1000);
        // About 30 ticks in 1.5 s; a frozen window has none.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QCOMPARE(paragraphs(app.console).value(0), QStringLiteral("done"));
        QCOMPARE(form.runs_going(), 0);
    }
};

QTEST_MAIN(TestFormQuitEvents)
#include "tst_form_quit_events.moc"
