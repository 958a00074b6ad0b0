/*
 * Tests the textfile reading functions and the exceptions they throw. read_lines turns each LF,
 * CRLF or lone CR into "\n" and keeps that end on its line. read_text must give text whose UTF-8
 * equals the file's bytes. find_invalid_utf8 gives the offset where the first bad sequence starts,
 * and read_text throws Utf8Error with that offset. A missing file gives FileReadError, and a FIFO,
 * device or folder gives NotRegularFileError.
 */
#include "test_env.h"
#include "text_file.h"

#include <sys/stat.h>

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    // "cr cr lf" shows that a lone CR followed by CRLF is two line ends, which gives an empty
    // second line. A last line with no end keeps no "\n", and an empty file gives no lines at all.
    void line_endings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList({"a\n", "b\n"});
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList({"a\n", "b\n"});
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << QStringList({"a\n", "b\n"});
        QTest::newRow("mixed, last unterminated") << QByteArray("a\r\n\rb\nc")
                                                 << QStringList({"a\n", "\n", "b\n", "c"});
        QTest::newRow("cr cr lf") << QByteArray("a\r\r\n") << QStringList({"a\n", "\n"});
        // The byte order mark is not stripped: it stays as the first character of the first line.
        QTest::newRow("bom kept") << QByteArray("\xEF\xBB\xBF@Begin\r\n")
                                  << QStringList({QString(QChar(0xFEFF)) + "@Begin\n"});
        QTest::newRow("multibyte") << QByteArray("*CHI:\tça \xF0\x9F\x98\x80 .\n")
                                   << QStringList({QString::fromUtf8("*CHI:\tça \xF0\x9F\x98\x80 .\n")});
    }

    void line_endings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TestEnv env;
        const QString f = env.file(QStringLiteral("t.cha"));
        write_all(f, bytes);
        QCOMPARE(textfile::read_lines(f), lines);
        // Unlike read_lines, read_text keeps the line ends as they are, so converting its result
        // back to UTF-8 must give the original bytes, CR included.
        QCOMPARE(textfile::read_text(f).toUtf8(), bytes);
    }

    void invalid_bytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("offset");
        // offset is the index where the bad sequence starts, not the index of the byte where
        // decoding gives up. The truncated row reports 2, the start of the cut-off sequence.
        QTest::newRow("latin-1 e acute") << QByteArray("abc \xE9t\xE9") << 4;
        QTest::newRow("lone continuation") << QByteArray("\x80") << 0;
        QTest::newRow("overlong slash") << QByteArray("ab\xC0\xAF") << 2;
        QTest::newRow("surrogate") << QByteArray("x\xED\xA0\x80") << 1;
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0;
        QTest::newRow("truncated at end") << QByteArray("ok\xE2\x82") << 2;
    }

    void invalid_bytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, offset);
        // The offset the scanner reports and the offset carried by the exception from reading the
        // same file must agree.
        QCOMPARE(textfile::find_invalid_utf8(bytes), qint64(offset));
        TestEnv env;
        const QString f = env.file(QStringLiteral("bad.cha"));
        write_all(f, bytes);
        try {
            textfile::read_text(f);
            QFAIL("no error");
        } catch (const Utf8Error &e) {
            QCOMPARE(e.offset, qint64(offset));
            QCOMPARE(e.file, f);
            const QString text = QString::fromUtf8(e.what());
            // Only the two ends of the message are compared, because the byte in hex differs from
            // row to row; error_text checks a whole message.
            QVERIFY(text.startsWith(f + QStringLiteral(" is not valid UTF-8 (byte 0x")));
            QVERIFY(text.endsWith(QStringLiteral(" at offset %1)").arg(offset)));
        }
    }

    void error_text()
    {
        // The offending byte is printed as two upper-case hex digits and the offset in decimal.
        const Utf8Error e(QStringLiteral("/data/eve01.cha"), 0xE9, 1043);
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("/data/eve01.cha is not valid UTF-8 (byte 0xE9 at offset 1043)"));
    }

    void missing_file()
    {
        QVERIFY_THROWS_EXCEPTION(FileReadError, textfile::read_text(QStringLiteral("/nonexistent/x.cha")));
    }

    // A FIFO without a writer, a device and a folder are refused at once;
    // a symbolic link to a regular file is read.
    void only_regular_files_are_read()
    {
        TestEnv env;
        const QString fifo = env.file(QStringLiteral("fifo.cha"));
        // A FIFO with no writer would block an open for reading, so read_text must refuse it
        // before opening.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString device = env.file(QStringLiteral("zero.cha"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), device));
        const QString folder = env.file(QStringLiteral("folder.cha"));
        QVERIFY(QDir().mkdir(folder));
        // Each path must throw NotRegularFileError carrying the path exactly as given.
        for (const QString &path : {fifo, device, folder}) {
            try {
                textfile::read_text(path);
                QFAIL(qPrintable(path + QStringLiteral(" was read")));
            } catch (const NotRegularFileError &e) {
                QCOMPARE(e.file, path);
                QCOMPARE(QString::fromUtf8(e.what()), path + QStringLiteral(" is not a regular file"));
            }
        }
        const QString file = env.file(QStringLiteral("a.cha"));
        write_all(file, "*CHI:\thi .\n");
        const QString link = env.file(QStringLiteral("link.cha"));
        // A link is followed: the link's target is a regular file, so it is read normally.
        QVERIFY(QFile::link(file, link));
        QCOMPARE(textfile::read_text(link), QStringLiteral("*CHI:\thi .\n"));
    }
};

QTEST_MAIN(TestTextFile)
#include "tst_text_file.moc"
