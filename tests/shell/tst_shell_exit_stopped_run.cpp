// Exit while a Comparison run meets a pattern that takes millions of steps at
// every word: the run stops once its searches have spent their budget, and
// the program ends then, with the stop told, instead of waiting for the run
// to go through every word. (A program of its own: the end of the event loop
// closes the run queue for the rest of the process.)
#include "shell_test_util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QThreadPool>
#include <QTimer>

class TestShellExitStoppedRun : public QObject {
    Q_OBJECT
private slots:
    void exit_during_a_run_that_stops()
    {
        if (!MainWindow::window_kind_of(ShellWindow::model).available())
            QSKIP("the Comparison form is not part of this build");
        TestEnv env;
        MainWindow w;
        Parts p(w);
        w.show();
        p.input->setPlainText(
            QStringLiteral("*CHI:\tabcdefghijklmnopqrst .\n%pho:\tabcdefghijklmnopqrst .\n").repeated(2000));

        w.do_model();
        QWidget *form = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t != &w && t->isVisible() && t->findChild<QAbstractButton *>(QStringLiteral("go_button")))
                form = t;
        QVERIFY(form);
        form->findChild<QAbstractButton *>(QStringLiteral("input_button"))->setChecked(true);
        form->findChild<QComboBox *>(QStringLiteral("sub_tier2_combo"))->setCurrentIndex(1);
        const QString typed = QStringLiteral("\\b(?=(\\w+\\w+)+!)");
        form->findChild<QLineEdit *>(QStringLiteral("sub1_search_box"))->setText(typed);

        bool running_at_exit = false;
        QTimer::singleShot(0, [&] {
            form->findChild<QAbstractButton *>(QStringLiteral("go_button"))->click();
            running_at_exit = QThreadPool::globalInstance()->activeThreadCount() > 0;
            menu_action(w, "file_menu", QStringLiteral("&Exit"))->trigger();
        });
        QCOMPARE(MainWindow::run_event_loop(), 0);
        QVERIFY(running_at_exit);
        const QStringList console = p.console->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(console.contains(QStringLiteral("Run stopped: Input tab: pattern '%1' cannot be matched against "
                                                 "this text: the engine's match limit was reached (the pattern "
                                                 "backtracks too much)")
                                      .arg(typed)),
                 qPrintable(console.join(QLatin1Char('\n')).right(500)));
        QVERIFY(!console.contains(QStringLiteral("abcdefghijklmnopqrst")));
    }
};

QTEST_MAIN(TestShellExitStoppedRun)
#include "tst_shell_exit_stopped_run.moc"
