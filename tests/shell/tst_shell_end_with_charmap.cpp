// Ending the program, by Exit or by closing the main window, while the
// character map is still open. The program runs as a child process: this
// test program started again with the flag below builds the application
// and runs the real main window through the shell's entry, opens the
// character map, then ends the way it is told. The parent checks how the
// child ended and what it logged.
#include "shell_test_util.h"

#include "controller.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

const char kAsProgram[] = "--as-program";

// The child: `how` is "exit" (File > Exit) or "close" (the close box);
// `charmap` the program to open `count` times.
int run_as_program(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true); // the parent's log
    ui::set_scripted(true);
    const QString how = QString::fromLocal8Bit(argv[2]);
    const QString charmap = QString::fromLocal8Bit(argv[3]);
    const int count = QByteArray(argv[4]).toInt();
    QApplication app(argc, argv);
    configure_application(app);
    QTimer::singleShot(0, [how, charmap, count] {
        MainWindow *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<MainWindow *>(top))
                w = m;
        if (!w) {
            QApplication::exit(2);
            return;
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
        QTest::newRow("Exit, one open") << QStringLiteral("exit") << 1;
        QTest::newRow("Exit, two open") << QStringLiteral("exit") << 2;
        QTest::newRow("close box, one open") << QStringLiteral("close") << 1;
        QTest::newRow("close box, two open") << QStringLiteral("close") << 2;
    }

    void ending_with_the_character_map_open()
    {
        QFETCH(QString, how);
        QFETCH(int, count);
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
                      {QString::fromLatin1(kAsProgram), how, charmap, QString::number(count)});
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
    if (argc == 5 && qstrcmp(argv[1], kAsProgram) == 0)
        return run_as_program(argc, argv);
    QApplication app(argc, argv);
    TestShellEndWithCharmap test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_end_with_charmap.moc"
