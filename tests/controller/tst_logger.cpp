/*
 * Tests the logging module through its public functions: configure opens a file sink, get_logger
 * hands out named loggers, shutdown ends writing, and prepare_log_file readies the log folder and
 * file at start-up. Each test works in a fresh TestEnv folder and reads the written file back as
 * lines. The tests check the record layout, whole records from several threads, line counting, the
 * backup and restart once a log passes 10000 lines, and the refusal of paths that are not regular
 * files. Every test that calls configure calls shutdown before it reads the file.
 */
#include "fifo_guard.h"
#include "logger.h"
#include "test_env.h"

#include <memory>
#include <QRegularExpression>
#include <QThread>

#include <thread>

class TestLogger : public QObject {
    Q_OBJECT
private:
    // Drops one trailing newline before splitting on '\n', so a file that ends with a line end
    // gives no empty last element. An empty file still gives one empty string.
    static QStringList lines_of(const QString &path)
    {
        QString text = QString::fromUtf8(read_all(path));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.split(QLatin1Char('\n'));
    }

private slots:
    void record_layout()
    {
        TestEnv env;
        const QString file = env.file(QStringLiteral("lemtaro.log"));
        QVERIFY(logging::configure(file));
        Logger *log = logging::get_logger(QStringLiteral("main"));
        // Asking twice for the same name must give back the same pointer.
        QCOMPARE(logging::get_logger(QStringLiteral("main")), log);
        log->info(QStringLiteral("Lemtaro startup at: 2025-03-05 14:02:11"));
        log->debug(QStringLiteral("é ünïcode"));
        log->error(QStringLiteral("get_input: boom"));
        // The message becomes one ERROR record, and the detail text follows as raw lines with no
        // stamp or level. That is why lines[4] and lines[5] are compared whole.
        log->exception(QStringLiteral("get_input: failed"), QStringLiteral("detail one\ndetail two"));
        logging::shutdown();
        // This record is written after shutdown and must not reach the file; the count of 6 lines
        // below proves it.
        log->info(QStringLiteral("dropped after shutdown"));

        const QStringList lines = lines_of(file);
        QCOMPARE(lines.size(), 6);
        // The stamp is 10 date characters, a space, 8 time characters, a comma with 3 digits, and
        // a space: 10+1+8+4+1 = 24. That is why mid(24) skips exactly the stamp.
        const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} )"));
        QVERIFY(stamp.match(lines[0]).hasMatch());
        QCOMPARE(lines[0].mid(24), QStringLiteral("[INFO] main: Lemtaro startup at: 2025-03-05 14:02:11"));
        QCOMPARE(lines[1].mid(24), QStringLiteral("[DEBUG] main: é ünïcode"));
        QCOMPARE(lines[2].mid(24), QStringLiteral("[ERROR] main: get_input: boom"));
        QCOMPARE(lines[3].mid(24), QStringLiteral("[ERROR] main: get_input: failed"));
        QCOMPARE(lines[4], QStringLiteral("detail one"));
        QCOMPARE(lines[5], QStringLiteral("detail two"));
        // Called with a fixed stamp, format_record shows the layout "stamp [LEVEL] name: message"
        // without depending on the clock.
        QCOMPARE(logging::format_record(QStringLiteral("2025-03-05 14:02:11,042"), "WARNING",
                                        QStringLiteral("x"), QStringLiteral("m")),
                 QStringLiteral("2025-03-05 14:02:11,042 [WARNING] x: m"));
    }

    void records_from_threads_stay_whole()
    {
        TestEnv env;
        const QString file = env.file(QStringLiteral("lemtaro.log"));
        QVERIFY(logging::configure(file));
        Logger *log = logging::get_logger(QStringLiteral("main"));
        // Four threads each write 250 records of a thread prefix plus 300 'x', so the file must
        // hold exactly 1000 lines.
        const QString payload(300, QLatin1Char('x'));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 250; ++i)
                    log->debug(QStringLiteral("t%1 ").arg(t) + payload);
            });
        for (auto &th : threads)
            th.join();
        logging::shutdown();
        const QStringList lines = lines_of(file);
        QCOMPARE(lines.size(), 1000);
        for (const QString &l : lines)
            QVERIFY(l.endsWith(QStringLiteral("] main: t") + l.mid(l.indexOf(QStringLiteral(": t")) + 3, 1)
                               + QLatin1Char(' ') + payload));
    }

    void line_count()
    {
        TestEnv env;
        const QString f = env.file(QStringLiteral("count.txt"));
        // A last line without a line end still counts, CRLF counts as one line end, "\n\n" is two
        // empty lines, and an empty file has 0 lines.
        const struct { QByteArray bytes; qint64 lines; } cases[] = {
            {"", 0}, {"a", 1}, {"a\n", 1}, {"a\nb", 2}, {"a\r\nb\r\n", 2}, {"\n\n", 2},
        };
        for (const auto &c : cases) {
            write_all(f, c.bytes);
            QCOMPARE(logging::count_lines(f), c.lines);
        }
    }

    void restart_after_more_than_ten_thousand_lines()
    {
        TestEnv env;
        // A folder name with a space whose parent does not exist yet shows that prepare_log_file
        // makes the whole path.
        const QString dir = env.file(QStringLiteral("log dir/nested"));
        // First start: nothing to count, the folder is made.
        const QString log = logging::prepare_log_file(dir);
        // The returned path names lemtaro.log inside the folder, but the file itself is not
        // created.
        QCOMPARE(log, QDir(dir).filePath(QStringLiteral("lemtaro.log")));
        QVERIFY(QDir(dir).exists());
        QVERIFY(!QFile::exists(log));

        // Exactly 10000 lines, the last without a line end: left alone.
        QByteArray ten_k;
        // 9999 ended lines plus "last" make exactly 10000 lines by count_lines' rule. That many is
        // still within the limit, so the file stays as it is and no logs folder appears.
        for (int i = 0; i < 9999; ++i)
            ten_k += "line\n";
        ten_k += "last";
        write_all(log, ten_k);
        logging::prepare_log_file(dir);
        QCOMPARE(read_all(log), ten_k);
        QVERIFY(!QDir(dir).exists(QStringLiteral("logs")));

        // One more line: backed up and restarted, twice on one day.
        const QString backup = QDir(dir).filePath(QStringLiteral("logs/lemtaro.log")
                                                  + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        for (int round = 0; round < 2; ++round) {
            // "\n" ends "last" and "extra N\n" adds one more line, giving 10001 lines, one over
            // the limit.
            const QByteArray big = ten_k + "\nextra " + QByteArray::number(round) + "\n";
            write_all(log, big);
            logging::prepare_log_file(dir);
            // The backup is named after the log with today's date as yyyyMMdd appended, inside a
            // logs subfolder, and holds the old content byte for byte.
            QCOMPARE(read_all(backup), big);
            const QStringList lines = lines_of(log);
            QCOMPARE(lines.size(), 2);
            QVERIFY(lines[0].startsWith(QStringLiteral("Log file created: ")));
            // Only the length of a "yyyy-MM-dd hh:mm:ss" time is checked, so the test does not
            // depend on the clock.
            QCOMPARE(lines[0].size(), int(strlen("Log file created: 2025-03-05 14:02:11")));
            QCOMPARE(lines[1], QStringLiteral("Previous log backed up to: ") + QFileInfo(backup).absoluteFilePath());
        }
        // Both rounds on one day write the same backup name, so the logs folder holds a single
        // file.
        QCOMPARE(QDir(QDir(dir).filePath(QStringLiteral("logs"))).entryList(QDir::Files).size(), 1);

        // The sink appends after the restart lines.
        QVERIFY(logging::configure(log));
        logging::get_logger(QStringLiteral("main"))->info(QStringLiteral("after"));
        logging::shutdown();
        QCOMPARE(lines_of(log).size(), 3);
        QVERIFY(lines_of(log)[2].endsWith(QStringLiteral("[INFO] main: after")));
    }

    // Three kinds of non-regular path at the log's place: a FIFO, a folder, and a symbolic link to
    // a character device.
    void a_log_that_is_not_a_regular_file_is_refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a device") << "device";
    }

    // Refused at once, never waited on (a FIFO has no reader), and the
    // start-up's preparation leaves it as it is.
    void a_log_that_is_not_a_regular_file_is_refused()
    {
        QFETCH(QString, kind);
        TestEnv env;
        const QString log = env.file(QStringLiteral("lemtaro.log"));
        std::unique_ptr<FifoGuard> fifo;
        if (kind == QLatin1String("fifo")) {
            // FifoGuard makes the FIFO at the log path; made reports that mkfifo succeeded, and
            // had_to_open is checked at the end.
            fifo = std::make_unique<FifoGuard>(log);
            QVERIFY(fifo->made);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(log));
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), log));
        }
        // prepare_log_file does not throw here and still returns the log path.
        QCOMPARE(logging::prepare_log_file(env.path()), log);
        QString error;
        // The optional second argument receives the reason for the refusal.
        QVERIFY(!logging::configure(log, &error));
        QCOMPARE(error, QStringLiteral("it is not a regular file"));
        if (fifo)
            QVERIFY(!fifo->had_to_open());
    }

    void unusable_log_folder_fails()
    {
        TestEnv env;
        // A regular file stands where a folder is needed below it, so the folder cannot be made.
        write_all(env.file(QStringLiteral("plain")), "x");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 logging::prepare_log_file(env.file(QStringLiteral("plain/sub"))));
        // configure returns false rather than throwing when the path cannot be opened.
        QVERIFY(!logging::configure(env.file(QStringLiteral("plain/sub/lemtaro.log"))));
    }
};

QTEST_MAIN(TestLogger)
#include "tst_logger.moc"
