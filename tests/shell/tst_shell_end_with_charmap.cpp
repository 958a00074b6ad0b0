// Ending the program, by Exit or by closing the main window, while the
// character map is still open. The program runs as a child process: this
// test program, started again with kAsProgram, builds the application and
// runs the real main window through the shell's entry, opens the character
// map, then ends the way it is told. The parent checks how the child ended,
// what it logged and that no character map was left running.
#include "shell_test_util.h"

#include "controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

const char kAsProgram[] = "--as-program";

// Every form and tool window, and the help viewer, that the main window
// opens without waiting on it.
void open_every_window(MainWindow &w)
{
    for (void (MainWindow::*open)() :
         {&MainWindow::do_mlu, &MainWindow::do_mlt, &MainWindow::do_freq, &MainWindow::do_brown,
          &MainWindow::do_lex, &MainWindow::do_max, &MainWindow::do_model, &MainWindow::do_len,
          &MainWindow::do_div, &MainWindow::do_filter, &MainWindow::do_ipamap, &MainWindow::do_find,
          &MainWindow::do_styles, &MainWindow::do_help})
        (w.*open)();
    // Each window's own help, which shares the viewer.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != &w && top->isVisible())
            if (auto *help = top->findChild<QAbstractButton *>(QStringLiteral("help_button")))
                help->click();
}

// The child: `how` is "exit" (File > Exit) or "close" (the close box);
// `charmap` the program to open `count` times; `windows` "all" to open
// every other window too.
int run_as_program(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true); // the parent's log
    ui::set_scripted(true);
    const QString how = QString::fromLocal8Bit(argv[2]);
    const QString charmap = QString::fromLocal8Bit(argv[3]);
    const int count = QByteArray(argv[4]).toInt();
    const bool all_windows = qstrcmp(argv[5], "all") == 0;
    QApplication app(argc, argv);
    configure_application(app);
    QTimer::singleShot(0, [how, charmap, count, all_windows] {
        MainWindow *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<MainWindow *>(top))
                w = m;
        if (!w) {
            QApplication::exit(2);
            return;
        }
        if (all_windows) {
            open_every_window(*w);
            int shown = 0;
            for (QWidget *top : QApplication::topLevelWidgets())
                shown += top != w && top->isVisible();
            std::printf("windows open %d\n", shown);
        }
        w->controller_ptr()->charmap = charmap;
        for (int i = 0; i < count; ++i)
            menu_action(*w, "tools_menu", QStringLiteral("System &Character Map..."))->trigger();
        // The parent learns which processes to look for afterwards.
        for (QProcess *p : w->findChildren<QProcess *>()) {
            if (!p->waitForStarted(kWaitCapMs)) {
                QApplication::exit(3);
                return;
            }
            std::printf("charmap pid %lld\n", p->processId());
        }
        std::fflush(stdout);
        if (how == QLatin1String("exit"))
            menu_action(*w, "file_menu", QStringLiteral("&Exit"))->trigger();
        else
            w->close();
    });
    return run_main_window();
}

bool process_gone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

class TestShellEndWithCharmap : public QObject {
    Q_OBJECT
private slots:
    void ending_with_the_character_map_open_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("all_windows"); // every form, tool window and help viewer open too
        QTest::newRow("Exit, one open") << QStringLiteral("exit") << 1 << false;
        QTest::newRow("Exit, two open") << QStringLiteral("exit") << 2 << false;
        QTest::newRow("Exit, one open beside every window") << QStringLiteral("exit") << 1 << true;
        QTest::newRow("close box, one open") << QStringLiteral("close") << 1 << false;
        QTest::newRow("close box, two open") << QStringLiteral("close") << 2 << false;
        QTest::newRow("close box, two open beside every window") << QStringLiteral("close") << 2 << true;
    }

    void ending_with_the_character_map_open()
    {
        QFETCH(QString, how);
        QFETCH(int, count);
        QFETCH(bool, all_windows);
        TestEnv env;
        // A stand-in character map that stays open until it is ended.
        const QString charmap = env.file(QStringLiteral("charmap.sh"));
        write_all(charmap, "#!/bin/sh\nexec sleep 600\n");
        QFile::setPermissions(charmap, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const qint64 before = log_size();

        QProcess program;
        program.setWorkingDirectory(env.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(kAsProgram), how, charmap, QString::number(count),
                       all_windows ? QStringLiteral("all") : QStringLiteral("none")});
        QVERIFY(program.waitForFinished(kWaitCapMs));
        const QByteArray said = program.readAll();
        QList<qint64> started;
        for (const QByteArray &line : said.split('\n'))
            if (line.startsWith("charmap pid "))
                started << line.mid(12).toLongLong();
        // The character maps go with the program; nothing is left behind,
        // whatever the outcome.
        QList<qint64> left_running;
        for (qint64 pid : started)
            if (!process_gone(pid))
                left_running << pid;
        for (qint64 pid : left_running)
            ::kill(pid_t(pid), SIGKILL);

        const QString ended = program.exitStatus() == QProcess::NormalExit
            ? QStringLiteral("exit code %1").arg(program.exitCode())
            : QStringLiteral("crashed");
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(ended + QLatin1Char('\n') + QString::fromLocal8Bit(said)));
        QCOMPARE(started.size(), count);
        if (all_windows) {
            const qsizetype at = said.indexOf("windows open ");
            QVERIFY(at >= 0);
            QVERIFY2(said.mid(at + 13).split('\n').value(0).toInt() >= 2, said.constData());
        }

        // The log is whole: the start-up line, then for the close box the
        // shutdown line, and nothing about the character maps, whose end
        // was the program's own.
        const QStringList records = log_since(before);
        QVERIFY(!records.isEmpty());
        const QRegularExpression startup(QStringLiteral(R"(^INFO main: Lemtaro startup at: [-\d]{10} [:\d]{8}$)"));
        const QRegularExpression shutdown(QStringLiteral(R"(^INFO main: Shutdown at: [-\d]{10} [:\d]{8}$)"));
        if (how == QLatin1String("close")) {
            QVERIFY2(records.size() >= 2, qPrintable(records.join(QLatin1Char('\n'))));
            QVERIFY2(startup.match(records[records.size() - 2]).hasMatch(), qPrintable(records.join('\n')));
            QVERIFY2(shutdown.match(records.last()).hasMatch(), qPrintable(records.join('\n')));
            QVERIFY(!QFileInfo::exists(env.file(QStringLiteral("configs/lemtaro.cfg"))));
        } else {
            QVERIFY2(startup.match(records.last()).hasMatch(), qPrintable(records.join('\n')));
            QVERIFY(QFileInfo::exists(env.file(QStringLiteral("configs/lemtaro.cfg"))));
        }
        QVERIFY2(records.filter(QStringLiteral("do_charmap")).isEmpty(), qPrintable(records.join('\n')));
        QCOMPARE(left_running, QList<qint64>());
    }
};

int main(int argc, char **argv)
{
    if (argc == 6 && qstrcmp(argv[1], kAsProgram) == 0)
        return run_as_program(argc, argv);
    QApplication app(argc, argv);
    TestShellEndWithCharmap test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_end_with_charmap.moc"
