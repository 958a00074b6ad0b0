// Exit while a form's run is going on: the run ends writing its result file
// before the windows go. (A program of its own: the end of the event loop
// closes the run queue for the rest of the process.)
#include "shell_test_util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QThreadPool>
#include <QTimer>

// Each test waits out a real run: the Go press, the thread-pool check and the close happen in one
// queued callback, and the test then waits in the main window's event loop until it returns.
class TestShellRunExit : public QObject {
    Q_OBJECT
private slots:
    void exit_during_a_run_keeps_its_result_file_whole()
    {
        if (!MainWindow::window_kind_of(ShellWindow::mlu).available())
            QSKIP("the MLU form is not part of this build");
        TestEnv env;
        MainWindow w;
        Parts p(w);
        w.show();
        QString transcript = QStringLiteral("@Languages:\teng\n");
        // 20000 copies of a five-morpheme utterance make the run long enough to still be going
        // when the window closes. They also give the counts the result must start with: 20000
        // utterances, 100000 morphemes, MLU 5.
        for (int i = 0; i < 20000; ++i)
            transcript += QStringLiteral("*CHI:\tI want a big cookie .\n%mor:\tpro|I v|want det|a adj|big n|cookie .\n");
        p.input->setPlainText(transcript);

        w.do_mlu();
        QWidget *form = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t != &w && t->isVisible() && t->findChild<QAbstractButton *>(QStringLiteral("go_button")))
                form = t;
        QVERIFY(form);
        const QString out = env.file(QStringLiteral("mlu.txt"));
        form->findChild<QAbstractButton *>(QStringLiteral("input_button"))->setChecked(true);
        form->findChild<QAbstractButton *>(QStringLiteral("output_file_button"))->setChecked(true);
        // The file name is pushed before choose_output_button is clicked, so the chooser that the
        // click opens takes it as its answer.
        ui::push_file_name(out);
        form->findChild<QAbstractButton *>(QStringLiteral("choose_output_button"))->click();

        bool running_at_exit = false;
        // No event is processed between the Go click and do_close. If the run has already left the
        // thread pool by then, running_at_exit is false and the test fails instead of passing
        // without having closed during a run.
        QTimer::singleShot(0, [&] {
            form->findChild<QAbstractButton *>(QStringLiteral("go_button"))->click();
            running_at_exit = QThreadPool::globalInstance()->activeThreadCount() > 0;
            w.do_close();
        });
        // 0 is the exit code of the ordinary close.
        QCOMPARE(MainWindow::run_event_loop(), 0);
        QVERIFY(running_at_exit);
        const QString written = QString::fromUtf8(read_all(out));
        QVERIFY2(written.startsWith(QStringLiteral("Input tab\nUtterances: 20000, Morphemes: 100000, MLU: 5")),
                 qPrintable(written.left(200)));
        // The result ends with a blank line, so a file cut short while writing does not pass.
        QVERIFY(written.endsWith(QStringLiteral("\n\n")));
    }
};

QTEST_MAIN(TestShellRunExit)
#include "tst_shell_run_exit.moc"
