#include "console_pipe.h"
#include "fifo_guard.h"
#include "form_fixture.h"
#include "pyregex.h"
#include "worker.h"

#include <memory>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>

#include <sys/stat.h>
#include <unistd.h>

using Lines = QStringList;

// Opens a gate when the test leaves, also on a failed check, so that no run
// stays blocked.
struct OpenOnExit {
    // A reference, so each case declares the semaphore before this guard; the guard is then
    // destroyed first and releases while the semaphore still exists.
    QSemaphore &gate;
    // A run blocked in proc_lines can go on once this runs, even when a failed check leaves the
    // case before its own release.
    ~OpenOnExit() { gate.release(100); }
};
// Lets the data table of language_code hold a list of transcript bytes as one column.
Q_DECLARE_METATYPE(QList<QByteArray>)

class TestFormRun : public QObject {
    Q_OBJECT

    struct Setup {
        // Members are built in declaration order, so the controller exists before app's
        // constructor hands it the Console and Input edits. The log starts last and gives the
        // controller its "main" logger.
        explicit Setup(const TestEnv &env) : app(&controller) { log = start_log(env, controller); }
        Controller controller;
        FakeApp app;
        // The log file's path, read back with read_log to check the ERROR lines a run wrote.
        QString log;
    };

    // Writes the transcripts (name, bytes) into the test folder and makes
    // them the chosen list, in this order.
    static QStringList choose(const TestEnv &env, Controller &c, const QList<QPair<QString, QByteArray>> &files)
    {
        // Keyed by file name; each later run takes the files in the order they were inserted here,
        // not sorted.
        FileList list;
        QStringList paths;
        for (const auto &[name, bytes] : files) {
            const QString path = env.file(name);
            write_all(path, bytes);
            list.insert(name, path);
            // Paths come back in the given order, so paths[i] is the i-th transcript a run should
            // reach.
            paths << path;
        }
        c.set_list_of_files(list);
        return paths;
    }

    static void use_input_tab(TestForm &form, FakeApp &app, const QString &text)
    {
        // The Input radio button must be checked, or Go takes the file list instead of the tab's
        // text.
        form.input_button->setChecked(true);
        app.input->setPlainText(text);
    }

    static void use_result_file(TestForm &form, const QString &path)
    {
        // The path is set directly, with no file dialog; an empty path acts as a cancelled choice
        // in pre_run_checks.
        form.output_file_button->setChecked(true);
        form.output_file = path;
    }

    // A body that writes each line, escaped, between open_console and
    // reset_console.
    static void echo_lines(TestForm *f, const QStringList &lines, const QString &file)
    {
        // Only a Console run brackets its lines with open_console and reset_console; a file run
        // leaves the Console alone.
        if (f->to_console())
            f->open_console();
        f->output(QStringLiteral("== ") + file);
        for (QString l : lines)
            f->output(l.replace(QLatin1Char('\n'), QStringLiteral("\\n")));
        if (f->to_console())
            f->reset_console();
    }

private slots:
    // No run of a case, nor a form it left to be deleted, reaches into the
    // next one.
    void cleanup()
    {
        // Waits until the run queue has nothing left. It then deletes at once every object passed
        // to deleteLater, instead of leaving that to a later case's event loop.
        QVERIFY(wait_until([] { return !RunQueue::instance().busy(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void file_list_run_calls_the_hooks_in_order_on_the_worker()
    {
        TestEnv env;
        Setup s(env);
        // Insertion order differs from the alphabetical one.
        const QStringList paths = choose(env, s.controller,
                                         {{QStringLiteral("zoe.cha"), "*CHI:\tone .\n"},
                                          {QStringLiteral("adam.cha"), "*CHI:\ttwo .\n"},
                                          {QStringLiteral("mia.cha"), "*CHI:\tthree .\n"}});
        TestForm form(&s.controller);
        // snapshot_options copies the tag at the press, so do_header reports "A".
        form.tag = QStringLiteral("A");
        form.go_button->click();
        // The wait cursor is on as soon as Go is pressed, before the worker has begun.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(wait_for_runs(form));
        // It is taken off again only once the last run has ended.
        QVERIFY(!QApplication::overrideCursor());

        const QList<TestForm::Call> calls = form.calls();
        QStringList names;
        for (const auto &c : calls)
            names << c.what;
        // validate_me comes first, then one do_header, one proc_lines per transcript in insertion
        // order (zoe, adam, mia), and print_summary last.
        QCOMPARE(names, (QStringList{QStringLiteral("validate_me"), QStringLiteral("do_header A lang=eng tier=CHI"),
                                     QStringLiteral("proc_lines %1 lang=eng").arg(paths[0]),
                                     QStringLiteral("proc_lines %1 lang=eng").arg(paths[1]),
                                     QStringLiteral("proc_lines %1 lang=eng").arg(paths[2]),
                                     QStringLiteral("print_summary")}));
        // validate_me runs on the GUI thread at the press; every hook after it runs off the GUI
        // thread.
        QVERIFY(calls[0].on_gui);
        for (int i = 1; i < calls.size(); ++i)
            QVERIFY2(!calls[i].on_gui, qPrintable(calls[i].what));
        // A run that goes well shows no message box.
        QVERIFY(ui::shown_messages().isEmpty());
    }

    void the_run_takes_the_speaker_code_of_the_chosen_index_data()
    {
        // When true, the tier lists are set and the combo is built by hand, then the lists are
        // replaced under it.
        QTest::addColumn<bool>("own_lists"); // lists put in place, then replaced after the combo is built
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        // The code is what do_header reports as tier_code for the combo entry at that index.
        QTest::newRow("Caregiver") << false << 3 << "(MOT|FAT|TAR|GRF|GRM|CAR)";
        QTest::newRow("All") << false << 7 << R"([^:\s]+)";
        // Index 1 of the replaced lists gives "PAR", while the combo still shows its built label
        // "Parents".
        QTest::newRow("codes replaced after the combo was built") << true << 1 << "PAR";
    }

    void the_run_takes_the_speaker_code_of_the_chosen_index()
    {
        QFETCH(bool, own_lists);
        QFETCH(int, index);
        QFETCH(QString, code);
        TestEnv env;
        Setup s(env);
        choose(env, s.controller, {{QStringLiteral("a.cha"), "*CHI:\ta .\n"}});
        // show_tier is false when the case builds its own chooser, so the form does not add a
        // default one first.
        TestForm form(&s.controller, /*show_tier=*/!own_lists);
        if (own_lists) {
            form.tiers = {{0, QStringLiteral("CHI")}, {1, QStringLiteral("(MOT|FAT)")}};
            form.tier_labels = {QStringLiteral("Target Child"), QStringLiteral("Parents")};
            form.add_tier_chooser();
            // The combo keeps the entries it was built with, but the run takes the code from the
            // tiers list as it is at the press.
            form.tiers = {{0, QStringLiteral("CHI")}, {1, QStringLiteral("PAR")}};
            form.tier_labels = {QStringLiteral("X")};
        }
        form.tier_combo->setCurrentIndex(index);
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        // The tag is empty, so two spaces stand between "do_header" and "lang=".
        QCOMPARE(form.call_names().value(1), QStringLiteral("do_header  lang=eng tier=") + code);
        if (own_lists)
            QCOMPARE(form.tier_combo->currentText(), QStringLiteral("Parents"));
    }

    void input_tab_run_calls_proc_lines_once_and_no_summary()
    {
        TestEnv env;
        Setup s(env);
        TestForm form(&s.controller);
        // "\tthere ." continues the line before it: the line end and the TAB become one space,
        // giving "*CHI:\thi . there .".
        use_input_tab(form, s.app, QStringLiteral("@Begin\n*CHI:\thi .\n\tthere .\n@End\n"));
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        QCOMPARE(form.call_names(), (QStringList{QStringLiteral("validate_me"), QStringLiteral("do_header  lang=eng tier=CHI"),
                                                 QStringLiteral("proc_lines Input tab lang=eng")}));
        // Input-tab lines have no line ends; the continuation is joined; a
        // text ending with a line feed gives a last, empty line.
        QCOMPARE(form.lines_seen().value(0),
                 (Lines{QStringLiteral("@Begin"), QStringLiteral("*CHI:\thi . there ."), QStringLiteral("@End"),
                        QString()}));
        // The Input-tab run also reads its lines off the GUI thread.
        QVERIFY(!form.calls()[2].on_gui);
    }

    void input_tab_text_keeps_no_break_spaces()
    {
        // The run sees the Input tab's characters as a file would hold them.
        TestEnv env;
        Setup s(env);
        TestForm form(&s.controller);
        // The no-break space (U+00A0) and the ideographic space (U+3000) must reach proc_lines as
        // they are, not as plain spaces.
        use_input_tab(form, s.app, QString::fromUtf8("*CHI:\tbaby@b\u00a0doll .\n%mor:\tn|baby\u3000n|doll"));
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        QCOMPARE(form.lines_seen().value(0),
                 (Lines{QString::fromUtf8("*CHI:\tbaby@b\u00a0doll ."), QString::fromUtf8("%mor:\tn|baby\u3000n|doll")}));
    }

    void transcript_lines_data()
    {
        // The raw file bytes, and the lines one proc_lines call should get for them.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("LF") << QByteArray("a\nb\n") << Lines{"a\n", "b\n"};
        // CR LF and a lone CR both become "\n"; each line keeps its end.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Lines{"a\n", "b\n"};
        QTest::newRow("CR") << QByteArray("a\rb\r") << Lines{"a\n", "b\n"};
        // The last line has no end in the file and gets none added: "d" stays "d".
        QTest::newRow("mixed, last line without end")
            << QByteArray("a\r\nb\rc\nd") << Lines{"a\n", "b\n", "c\n", "d"};
        QTest::newRow("empty lines") << QByteArray("\r\n\n\r") << Lines{"\n", "\n", "\n"};
        // An empty file still gives one proc_lines call, with no lines.
        QTest::newRow("empty file") << QByteArray() << Lines{};
        // The UTF-8 byte-order mark is decoded as U+FEFF and kept at the start of the first line.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF@Begin\r\n@End\r\n") << Lines{QStringLiteral("\uFEFF@Begin\n"), "@End\n"};
        // A continuation line's first TAB becomes a space, while the first line's "\n" and any
        // inner TAB stay.
        QTest::newRow("continuation keeps the first line's end")
            << QByteArray("*CHI:\tI want\r\n\tmore\tcookies .\r\n%mor:\tx\n")
            << Lines{"*CHI:\tI want\n more\tcookies .\n", "%mor:\tx\n"};
        // Only the leading TAB of each continuation turns into a space: "\t\tc" gives " \tc".
        QTest::newRow("two continuation lines")
            << QByteArray("*MOT:\ta\n\tb\n\t\tc") << Lines{"*MOT:\ta\n b\n \tc"};
    }

    void transcript_lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Lines, lines);
        TestEnv env;
        Setup s(env);
        choose(env, s.controller, {{QStringLiteral("t.cha"), bytes}});
        TestForm form(&s.controller);
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        // One transcript gives exactly one proc_lines call.
        QCOMPARE(form.lines_seen().size(), 1);
        QCOMPARE(form.lines_seen()[0], lines);
        QVERIFY(form.call_names().contains(QStringLiteral("print_summary")));
    }

    void language_code_data()
    {
        // The controller's language code before the run.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<QByteArray>>("transcripts");
        QTest::addColumn<QStringList>("seen"); // by each proc_lines
        QTest::addColumn<QString>("after");    // the controller's code at the end

        // The header name matches whatever its letter case, and the code is taken as written
        // ("Fra", "ENG").
        QTest::newRow("TAB and eng") << "xyz" << QList<QByteArray>{"@Begin\n@Languages:\teng\n"}
                                     << QStringList{"eng"} << "eng";
        QTest::newRow("small letters, code as written")
            << "eng" << QList<QByteArray>{"@languages:\tFra\n"} << QStringList{"Fra"} << "Fra";
        QTest::newRow("capitals") << "eng" << QList<QByteArray>{"@LANGUAGES:\tENG\n"} << QStringList{"ENG"}
                                  << "ENG";
        // Of a comma-separated list, only the first code counts.
        QTest::newRow("first of several codes")
            << "xyz" << QList<QByteArray>{"@Languages:\teng, fra\n"} << QStringList{"eng"} << "eng";
        // An empty value, a blank before the colon, or an empty first header leaves the code as it
        // was, even when a later header has a value.
        QTest::newRow("nothing after the colon")
            << "xyz" << QList<QByteArray>{"@Languages:\n"} << QStringList{"xyz"} << "xyz";
        QTest::newRow("blank before the colon")
            << "xyz" << QList<QByteArray>{"@Languages :\teng\n"} << QStringList{"xyz"} << "xyz";
        QTest::newRow("a later header is not looked at")
            << "xyz" << QList<QByteArray>{"@Languages:\n@Languages:\tfra\n"} << QStringList{"xyz"} << "xyz";
        // The second transcript has no header and keeps "fra" from the first; the third switches
        // to "spa", which the controller keeps afterwards.
        QTest::newRow("no header keeps the code of the transcript before")
            << "eng" << QList<QByteArray>{"@Languages:\tfra\n", "*CHI:\tbonjour .\n", "@Languages:\tspa\n"}
            << QStringList{"fra", "fra", "spa"} << "spa";
    }

    void language_code()
    {
        QFETCH(QString, before);
        QFETCH(QList<QByteArray>, transcripts);
        QFETCH(QStringList, seen);
        QFETCH(QString, after);
        TestEnv env;
        Setup s(env);
        QList<QPair<QString, QByteArray>> files;
        for (int i = 0; i < transcripts.size(); ++i)
            files.append({QStringLiteral("t%1.cha").arg(i), transcripts[i]});
        const QStringList paths = choose(env, s.controller, files);
        // Set before the form exists, so do_header, which runs before any transcript is read,
        // reports this code.
        s.controller.set_lang(before);
        TestForm form(&s.controller);
        QString normalized;
        form.body = [&](TestForm *f, const QStringList &, const QString &) {
            // Called inside the run, after the transcript's header has set the code.
            normalized = f->normalize_line(QStringLiteral("*CHI:\tI want [/] I want a cookie .\n"));
        };
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        // Every row expects do_header to see the code from before the run.
        QStringList expected{QStringLiteral("validate_me"), QStringLiteral("do_header  lang=%1 tier=CHI").arg(before)};
        for (int i = 0; i < paths.size(); ++i)
            expected << QStringLiteral("proc_lines %1 lang=%2").arg(paths[i], seen[i]);
        expected << QStringLiteral("print_summary");
        QCOMPARE(form.call_names(), expected);
        QCOMPARE(s.controller.lang(), after);
        // Whatever the code, the clean-up drops the word before a retracing.
        QCOMPARE(normalized, QStringLiteral("*CHI: I I want a cookie"));

        // The next run's header sees the code that this run left.
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        QVERIFY(form.call_names().contains(QStringLiteral("do_header  lang=%1 tier=CHI").arg(after)));
    }

    void a_failure_ends_the_run_and_says_so_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<bool>("throw_in_lines");
        // A placeholder is filled with paths[1], the bad transcript.
        QTest::addColumn<QString>("reason"); // %1 is the bad transcript's path

        // A transcript that starts with a TAB line has nothing to continue, and it stops the run.
        QTest::newRow("continuation line first")
            << QByteArray("\tcontinues nothing\n*CHI:\thi .\n") << false
            << QStringLiteral("%1: the text begins with a continuation line (a line that starts with a TAB), "
                              "which has no line before it to continue");
        // "@Begin\n" is 7 bytes and "*CHI:\tcaf" 9 more, so the stray 0xE9 sits at offset 16.
        QTest::newRow("not UTF-8") << QByteArray("@Begin\n*CHI:\tcaf\xE9 .\n") << false
                                   << QStringLiteral("%1 is not valid UTF-8 (byte 0xE9 at offset 16)");
        // The body turns on throw_in_lines after good.cha, so proc_lines for bad.cha throws before
        // its body writes anything.
        QTest::newRow("failure inside a hook") << QByteArray("*CHI:\tfine .\n") << true
                                               << QStringLiteral("%1: the form gave up");
    }

    void a_failure_ends_the_run_and_says_so()
    {
        QFETCH(QByteArray, bad);
        QFETCH(bool, throw_in_lines);
        QFETCH(QString, reason);
        // Each row runs twice: once to the Console and once to a result file.
        for (const bool to_file : {false, true}) {
            TestEnv env;
            Setup s(env);
            const QStringList paths = choose(env, s.controller,
                                             {{QStringLiteral("good.cha"), "*CHI:\tgood .\n"},
                                              {QStringLiteral("bad.cha"), bad},
                                              {QStringLiteral("never.cha"), "*CHI:\tnever .\n"}});
            // A line already on the Console shows that the run adds below it and does not clear
            // it.
            s.app.console->setPlainText(QStringLiteral("Lemtaro startup at: now"));
            // The Input tab is in front, so the switch back to the Console can be seen.
            s.app.tabs.setCurrentIndex(1);
            TestForm form(&s.controller);
            form.header = QStringLiteral("header");
            form.body = [&](TestForm *f, const QStringList &lines, const QString &file) {
                echo_lines(f, lines, file);
                if (file == paths[0])
                    f->throw_in_lines = throw_in_lines; // the next transcript fails
            };
            const QString result = env.file(QStringLiteral("out.txt"));
            if (to_file)
                use_result_file(form, result);
            form.go_button->click();
            QVERIFY(wait_for_runs(form));

            const QStringList names = form.call_names();
            QVERIFY(!names.contains(QStringLiteral("print_summary")));
            // never.cha, after the bad one, is never read.
            QVERIFY(!names.join(QLatin1Char('|')).contains(paths[2]));
            const QStringList console = paragraphs(s.app.console);
            const QString stopped = console.last();
            QVERIFY2(stopped.startsWith(QStringLiteral("Run stopped: ")), qPrintable(stopped));
            if (!reason.isEmpty())
                QCOMPARE(stopped, QStringLiteral("Run stopped: ")
                                      + (reason.contains(QLatin1String("%1")) ? reason.arg(paths[1]) : reason));
            const QString log = read_log(s.log);
            // "Run stopped: " is 13 characters, so mid(13) is the bare reason that follows
            // "get_input: " in the log.
            QVERIFY2(log.contains(QStringLiteral("[ERROR] main: get_input: ") + stopped.mid(13)), qPrintable(log));
            // These failures are logged by their reason alone, without the "get_input() failed"
            // line that on_go_error writes.
            QVERIFY(!log.contains(QStringLiteral("get_input() failed")));
            QVERIFY(ui::shown_messages().isEmpty());
            QVERIFY(!QApplication::overrideCursor());
            // The failure is in view, as a finished run's end is.
            QCOMPARE(s.app.tabs.currentIndex(), 0);
            // What the run wrote before the failure: the header, good.cha's "==" line and its
            // escaped line.
            const Lines earlier{QStringLiteral("header"), QStringLiteral("== ") + paths[0],
                                QStringLiteral("*CHI:\tgood .\\n")};
            if (to_file) {
                // What was written before the failure stays in the file.
                QCOMPARE(QString::fromUtf8(read_all(result)), earlier.join(QLatin1Char('\n')) + QLatin1Char('\n'));
                // To a file, the Console gets only the stop line under what was already there.
                QCOMPARE(console, (Lines{QStringLiteral("Lemtaro startup at: now"), stopped}));
            } else {
                QCOMPARE(console, Lines{QStringLiteral("Lemtaro startup at: now")} + earlier + Lines{stopped});
            }
        }
    }

    void a_failed_input_tab_run_is_told_in_front_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("throw_in_lines");
        QTest::addColumn<bool>("to_file");
        QTest::addColumn<QString>("stopped");
        // An Input-tab failure names "Input tab" where a transcript's failure names its path.
        const QString continuation = QStringLiteral(
            "Run stopped: Input tab: the text begins with a continuation line (a line that starts with a TAB), "
            "which has no line before it to continue");
        QTest::newRow("continuation line first") << "\tcontinues nothing\n*CHI:\thi ." << false << false
                                                 << continuation;
        // Even with a result file chosen, the stop line goes to the Console.
        QTest::newRow("continuation line first, to a file") << "\tcontinues nothing" << false << true
                                                            << continuation;
        QTest::newRow("failure inside a hook")
            << "*CHI:\thi ." << true << false << "Run stopped: Input tab: the form gave up";
    }

    // The user started from the Input tab: the failure comes forward on the
    // Console and names its source, as a transcript's failure names it.
    void a_failed_input_tab_run_is_told_in_front()
    {
        QFETCH(QString, text);
        QFETCH(bool, throw_in_lines);
        QFETCH(bool, to_file);
        QFETCH(QString, stopped);
        TestEnv env;
        Setup s(env);
        TestForm form(&s.controller);
        use_input_tab(form, s.app, text);
        // Starts with the Input tab in front, as a user who typed there would have it.
        s.app.tabs.setCurrentIndex(1);
        form.throw_in_lines = throw_in_lines;
        if (to_file)
            use_result_file(form, env.file(QStringLiteral("out.txt")));
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        QCOMPARE(paragraphs(s.app.console).last(), stopped);
        QCOMPARE(s.app.tabs.currentIndex(), 0);
        // The controller's current tab follows the switch to the Console.
        QCOMPARE(s.controller.get_cur_tab(), s.app.console);
        QVERIFY(read_log(s.log).contains(QStringLiteral("[ERROR] main: get_input: ") + stopped.mid(13)));
    }

    void a_transcript_that_is_not_a_regular_file_stops_the_run_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
        QTest::newRow("folder") << "folder";
    }

    // Put in place after the picking: the run neither waits for a writer
    // nor reads without end.
    void a_transcript_that_is_not_a_regular_file_stops_the_run()
    {
        QFETCH(QString, kind);
        TestEnv env;
        Setup s(env);
        const QStringList paths = choose(env, s.controller,
                                         {{QStringLiteral("good.cha"), "*CHI:\tgood .\n"},
                                          {QStringLiteral("odd.cha"), "*CHI:\todd .\n"},
                                          {QStringLiteral("never.cha"), "*CHI:\tnever .\n"}});
        // The transcript is swapped after choose has listed it, so the list holds a path that no
        // longer leads to a regular file.
        QVERIFY(QFile::remove(paths[1]));
        const QByteArray odd = QFile::encodeName(paths[1]);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(odd.constData(), 0600), 0);
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), paths[1]));
        else
            QVERIFY(QDir().mkdir(paths[1]));
        TestForm form(&s.controller);
        form.body = echo_lines;
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        const QStringList console = paragraphs(s.app.console);
        // good.cha before it has been read; the odd one stops the run by its path.
        QCOMPARE(console.last(), QStringLiteral("Run stopped: %1 is not a regular file").arg(paths[1]));
        const QString names = form.call_names().join(QLatin1Char('|'));
        QVERIFY(names.contains(paths[0]));
        QVERIFY(!names.contains(paths[2]));
        QVERIFY(!names.contains(QStringLiteral("print_summary")));
        QVERIFY(read_log(s.log).contains(QStringLiteral("get_input: %1 is not a regular file").arg(paths[1])));
    }

    void pre_run_checks_data()
    {
        QTest::addColumn<bool>("input_tab");
        QTest::addColumn<QString>("input_text");
        QTest::addColumn<bool>("files_chosen");
        QTest::addColumn<bool>("file_radio");
        // A "-" leaves output_file untouched.
        QTest::addColumn<QString>("output_file"); // "-" for none
        QTest::addColumn<QString>("message");      // empty: validate_me says no

        const QString no_file = QStringLiteral("Please choose a file to save the results to.");
        const QString no_list = QStringLiteral("Please select one or more files to process.");
        const QString blank = QStringLiteral("The input tab is blank. Please add/open content and try again.");
        // With the file radio checked and no file, that box comes before the one for an empty
        // list.
        QTest::newRow("file radio, no file, no list either") << false << "" << false << true << "-" << no_file;
        // Text and a list are both present; only the result path is empty.
        QTest::newRow("file radio, cancelled choice") << true << "x" << true << true << "" << no_file;
        QTest::newRow("empty list") << false << "" << false << false << "-" << no_list;
        QTest::newRow("Input tab empty") << true << "" << true << false << "-" << blank;
        // Spaces, TABs, U+3000 and U+2028 count as blank just as an empty tab does.
        QTest::newRow("Input tab of blanks and empty lines")
            << true << QStringLiteral(" \n\t\n\u3000\u2028 \n") << true << false << "-" << blank;
        // An empty message means every check passes and validate_me refuses.
        QTest::newRow("validate_me says no") << true << "*CHI:\thi ." << true << false << "-" << QString();
    }

    void pre_run_checks()
    {
        QFETCH(bool, input_tab);
        QFETCH(QString, input_text);
        QFETCH(bool, files_chosen);
        QFETCH(bool, file_radio);
        QFETCH(QString, output_file);
        QFETCH(QString, message);
        TestEnv env;
        Setup s(env);
        if (files_chosen)
            choose(env, s.controller, {{QStringLiteral("a.cha"), "*CHI:\ta .\n"}});
        TestForm form(&s.controller);
        // accept is true exactly when a box is expected; there the earlier checks stop the run
        // before validate_me is asked.
        form.accept = !message.isEmpty();
        if (input_tab)
            use_input_tab(form, s.app, input_text);
        if (file_radio) {
            form.output_file_button->setChecked(true);
            if (output_file != QLatin1String("-"))
                form.output_file = output_file;
        }
        form.go_button->click();
        // Right after the click there is no wait cursor and no run.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(form.runs_going(), 0);
        // Gives a run that should not have started time to record a call.
        QTest::qWait(50);
        const QStringList names = form.call_names();
        if (message.isEmpty()) {
            QCOMPARE(names, QStringList{QStringLiteral("validate_me")});
            QVERIFY(ui::shown_messages().isEmpty());
        } else {
            // The box is shown before validate_me, so no hook was called.
            QVERIFY(names.isEmpty());
            QCOMPARE(ui::shown_messages().size(), 1);
            QCOMPARE(ui::shown_messages()[0].icon, QMessageBox::Warning);
            QCOMPARE(ui::shown_messages()[0].title, QStringLiteral("Lemtaro"));
            QCOMPARE(ui::shown_messages()[0].text, message);
            QCOMPARE(ui::shown_messages()[0].buttons, QMessageBox::Ok);
        }
    }

    void two_presses_queue_two_runs_with_their_own_settings()
    {
        TestEnv env;
        Setup s(env);
        // The transcript's header says fra while the controller starts at eng, so each run's
        // language can be told apart.
        const QStringList paths = choose(env, s.controller, {{QStringLiteral("a.cha"), "@Languages:\tfra\n"}});
        s.controller.set_lang(QStringLiteral("eng"));
        QSemaphore gate;
        OpenOnExit open_gate{gate};
        TestForm form(&s.controller);
        form.gate = &gate;
        form.body = echo_lines;
        form.tag = QStringLiteral("first");
        form.go_button->click();
        // The first run waits at its first transcript.
        QVERIFY(wait_until([&] { return form.calls().size() == 2; }));
        // Changes after the press reach only the next run.
        form.tag = QStringLiteral("second");
        // Index 3 is the caregiver entry, "(MOT|FAT|TAR|GRF|GRM|CAR)".
        form.tier_combo->setCurrentIndex(3);
        const QString result = env.file(QStringLiteral("second.txt"));
        use_result_file(form, result);
        // Go stays enabled while a run goes on.
        QVERIFY(form.go_button->isEnabled());
        form.go_button->click();
        // Both presses are counted at once: one run blocked, one queued behind it.
        QCOMPARE(form.runs_going(), 2);

        // The second has not begun.
        QTest::qWait(100);
        // The second press asked validate_me on the GUI thread at once, but its do_header waits
        // for the first run to end.
        QCOMPARE(form.call_names(), (QStringList{QStringLiteral("validate_me"),
                                                 QStringLiteral("do_header first lang=eng tier=CHI"),
                                                 QStringLiteral("validate_me")}));
        QVERIFY(QApplication::overrideCursor());
        // One permit for each run's single proc_lines.
        gate.release(2);
        QVERIFY(wait_for_runs(form));
        QVERIFY(!QApplication::overrideCursor());
        // The second run's do_header sees "fra", left by the first run's transcript, along with
        // the tag and tier set after the first press.
        QCOMPARE(form.call_names(),
                 (QStringList{QStringLiteral("validate_me"), QStringLiteral("do_header first lang=eng tier=CHI"),
                              QStringLiteral("validate_me"),
                              QStringLiteral("proc_lines %1 lang=fra").arg(paths[0]), QStringLiteral("print_summary"),
                              QStringLiteral("do_header second lang=fra tier=(MOT|FAT|TAR|GRF|GRM|CAR)"),
                              QStringLiteral("proc_lines %1 lang=fra").arg(paths[0]),
                              QStringLiteral("print_summary")}));
        // The first run wrote to the Console, the second to its file.
        QCOMPARE(paragraphs(s.app.console),
                 (Lines{QStringLiteral("== ") + paths[0], QStringLiteral("@Languages:\tfra\\n"),
                        QStringLiteral("Results written to file ") + result}));
        // The second run's file holds its own lines, and the Console only reports where they went.
        QCOMPARE(read_all(result), QByteArray("== ") + paths[0].toUtf8() + "\n@Languages:\tfra\\n\n");
    }

    void result_file_is_written_and_reported()
    {
        TestEnv env;
        Setup s(env);
        const QStringList paths = choose(env, s.controller, {{QStringLiteral("a.cha"), "*CHI:\tone .\n"}});
        s.app.console->setPlainText(QStringLiteral("before"));
        s.app.tabs.setCurrentIndex(1);
        const QString result = env.file(QStringLiteral("results.txt"));
        // The old file is longer than the new results, so a result that matches exactly shows the
        // file was cut down, not overwritten in place.
        write_all(result, QByteArray(5000, 'x')); // an old, longer file
        TestForm form(&s.controller);
        form.header = QStringLiteral("Header, «ünï»");
        bool had_handle = false;
        form.body = [&had_handle](TestForm *f, const QStringList &, const QString &) {
            // The handle exists only while results go to a file.
            had_handle = f->output_handle() != nullptr;
            // Embedded line feeds are written as they stand and one "\n" is added; an empty output
            // is an empty line; a raw write adds no line end, so the next output continues that
            // line.
            f->output(QStringLiteral("one\ntwo\nthree"));
            f->output(QString());
            f->output_handle()->write(QStringLiteral("raw, no line end|"));
            f->output(QStringLiteral("<a ball> [/]"));
        };
        use_result_file(form, result);
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        QVERIFY(had_handle);
        QCOMPARE(QString::fromUtf8(read_all(result)),
                 QStringLiteral("Header, «ünï»\none\ntwo\nthree\n\nraw, no line end|<a ball> [/]\n"));
        // The Console gets one report line and comes forward through a single open_console call.
        QCOMPARE(paragraphs(s.app.console),
                 (Lines{QStringLiteral("before"), QStringLiteral("Results written to file ") + result}));
        QCOMPARE(s.app.tabs.currentIndex(), 0);
        QCOMPARE(s.app.open_console_calls, 1);
        QVERIFY(!read_log(s.log).contains(QStringLiteral("ERROR")));
    }

    void a_result_file_that_cannot_be_written_data()
    {
        // A relative path lies inside the test's folder.
        QTest::addColumn<QString>("path");   // in the test's folder unless absolute
        QTest::addColumn<QString>("make");   // what stands at the path: "", "fifo", "folder", or "link:<target>"
        QTest::addColumn<QString>("reason"); // %1 is the path
        const QString not_regular = QStringLiteral("cannot create the result file %1: it is not a regular file");
        // Only the start of the reason is fixed; the system's own words follow it.
        QTest::newRow("missing folder") << "missing/out.txt" << "" << "cannot create the result file %1: ";
        QTest::newRow("FIFO") << "out.txt" << "fifo" << not_regular;
        QTest::newRow("folder") << "out.txt" << "folder" << not_regular;
        QTest::newRow("link to a device") << "out.txt" << "link:/dev/null" << not_regular;
        // An absolute device path, skipped where the system has no such device.
        QTest::newRow("device") << "/dev/full" << "" << not_regular;
    }

    // Nothing is written, the run never waits in the open, and the failure
    // is told on the Console, which comes forward.
    void a_result_file_that_cannot_be_written()
    {
        QFETCH(QString, path);
        QFETCH(QString, make);
        QFETCH(QString, reason);
        if (path.startsWith(QLatin1Char('/')) && !QFile::exists(path))
            QSKIP("no such device here");
        TestEnv env;
        Setup s(env);
        const QString file = path.startsWith(QLatin1Char('/')) ? path : env.file(path);
        // Made only for the FIFO row, and kept alive until the case ends.
        std::unique_ptr<FifoGuard> fifo;
        if (make == QLatin1String("fifo")) {
            fifo = std::make_unique<FifoGuard>(file);
            QVERIFY(fifo->made);
        } else if (make == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(file));
        } else if (make.startsWith(QLatin1String("link:"))) {
            QVERIFY(QFile::link(make.mid(5), file));
        }
        TestForm form(&s.controller);
        use_input_tab(form, s.app, QStringLiteral("*CHI:\tx ."));
        s.app.tabs.setCurrentIndex(1);
        form.header = QStringLiteral("header");
        form.body = [](TestForm *f, const QStringList &, const QString &) { f->output(QStringLiteral("result")); };
        use_result_file(form, file);
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        if (fifo)
            QVERIFY(!fifo->had_to_open());
        // The result file is opened before do_header, so not even the header is written.
        QCOMPARE(form.call_names(), QStringList{QStringLiteral("validate_me")});
        const QStringList console = paragraphs(s.app.console);
        // The stop line is the Console's only paragraph.
        QCOMPARE(console.size(), 1);
        QVERIFY2(console[0].startsWith(QStringLiteral("Run stopped: ") + reason.arg(file)), qPrintable(console[0]));
        QVERIFY(read_log(s.log).contains(QStringLiteral("get_input: ") + reason.arg(file)));
        QCOMPARE(s.app.open_console_calls, 1);
        QCOMPARE(s.app.tabs.currentIndex(), 0);
        // The refused folder is left as it was.
        if (make == QLatin1String("folder"))
            QVERIFY(QFileInfo(file).isDir());
        // The next run is not held up behind it.
        form.console_button->setChecked(true);
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        QCOMPARE(paragraphs(s.app.console).last(), QStringLiteral("result"));
    }

    // A typed pattern that backtracks past the engine's limits stops the run
    // with the limit error, not with an empty result.
    void a_regex_limit_stops_the_run()
    {
        TestEnv env;
        Setup s(env);
        TestForm form(&s.controller);
        // 3000 'a's followed by a 'b' keep "(a+)+$" from matching at the end, so the engine
        // backtracks.
        use_input_tab(form, s.app, QStringLiteral("*CHI:\t") + QString(3000, QLatin1Char('a')) + QStringLiteral("b ."));
        form.body = [](TestForm *f, const QStringList &lines, const QString &) {
            const PyRegex typed(QStringLiteral("(a+)+$"));
            for (const QString &line : lines)
                if (typed.search(line))
                    f->output(QStringLiteral("found"));
            // Were the limit read as "no match", this line would appear; the one Console paragraph
            // must be the stop line instead.
            f->output(QStringLiteral("nothing found"));
        };
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        const QStringList console = paragraphs(s.app.console);
        QCOMPARE(console.size(), 1);
        QVERIFY2(console[0].startsWith(QStringLiteral("Run stopped: Input tab: pattern '(a+)+$' cannot be matched "
                                                      "against this text: the engine's match limit was reached")),
                 qPrintable(console[0]));
    }

    void the_worker_reports_an_escaped_failure_before_its_end()
    {
        TestEnv env;
        Setup s(env);
        TestForm form(&s.controller); // the Console's owner for the pipe
        QStringList seen;
        // The job writes through the Console pipe and then throws out of the worker.
        auto *worker = new Worker([&] {
            ConsolePipe::instance().call([&] { seen << QStringLiteral("line"); });
            throw std::out_of_range("past the end");
        });
        QObject::connect(worker->worker_signals.get(), &WorkerSignals::error, [&](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception &ex) {
                seen << QStringLiteral("error ") + QString::fromUtf8(ex.what());
            }
            // The error signal arrives on the GUI thread.
            QVERIFY(QThread::currentThread() == qApp->thread());
        });
        QObject::connect(worker->worker_signals.get(), &WorkerSignals::finished, [&] { seen << QStringLiteral("finished"); });
        QVERIFY(RunQueue::instance().enqueue(worker));
        QVERIFY(wait_until([&] { return seen.contains(QStringLiteral("finished")); }));
        // The piped line comes first, then the error, then finished, even though the job threw.
        QCOMPARE(seen, (QStringList{"line", "error past the end", "finished"}));

        // The form's handler logs the failure with its kind and text.
        form.on_go_error(std::make_exception_ptr(std::out_of_range("past the end")));
        const QStringList log = read_log(s.log).split(QLatin1Char('\n'));
        // The line that ends with "get_input() failed" is followed by the exception's type and
        // text.
        const qsizetype at = log.indexOf(QRegularExpression(QStringLiteral(".*\\[ERROR\\] main: get_input\\(\\) failed$")));
        QVERIFY(at >= 0);
        QCOMPARE(log.value(at + 1), QStringLiteral("std::out_of_range: past the end"));
    }

    void a_result_file_that_is_a_transcript_is_refused()
    {
        TestEnv env;
        Setup s(env);
        const QStringList paths = choose(env, s.controller,
                                         {{QStringLiteral("a.cha"), "*CHI:\ta .\n"},
                                          {QStringLiteral("b.cha"), "*CHI:\tb .\n"}});
        // A symbolic link to b.cha.
        QFile::link(paths[1], env.file(QStringLiteral("link.txt")));
        // A second name of the same file, in another folder: no path leads
        // from one name to the other.
        QDir().mkpath(env.file(QStringLiteral("other")));
        // A hard link: one file with two names and no path leading from one to the other.
        QCOMPARE(::link(QFile::encodeName(paths[1]).constData(),
                        QFile::encodeName(env.file(QStringLiteral("other/hard.txt"))).constData()),
                 0);
        // Three other spellings of b.cha: one through a "sub/.." that does not exist, the symbolic
        // link, and the hard link.
        const QStringList spellings{QDir(env.path()).filePath(QStringLiteral("sub/../b.cha")),
                                    env.file(QStringLiteral("link.txt")), env.file(QStringLiteral("other/hard.txt"))};
        for (const QString &spelling : spellings) {
            // Cleared on each pass, so index 0 is this spelling's box.
            ui::shown_messages().clear();
            TestForm form(&s.controller);
            use_result_file(form, spelling);
            form.go_button->click();
            QCOMPARE(form.runs_going(), 0);
            QCOMPARE(ui::shown_messages().size(), 1);
            QCOMPARE(ui::shown_messages()[0].icon, QMessageBox::Warning);
            QCOMPARE(ui::shown_messages()[0].title, QStringLiteral("Lemtaro"));
            QCOMPARE(ui::shown_messages()[0].text,
                     QStringLiteral("The results would be written to %1, which is one of the chosen transcripts. "
                                    "Please choose another file to save the results to.")
                         .arg(spelling));
            // Refused at the press, before validate_me or any hook.
            QVERIFY(form.calls().isEmpty());
            // The transcript is untouched.
            QCOMPARE(read_all(paths[1]), QByteArray("*CHI:\tb .\n"));
        }
        // An Input-tab run may write anywhere.
        TestForm form(&s.controller);
        use_input_tab(form, s.app, QStringLiteral("*CHI:\tx ."));
        use_result_file(form, paths[1]);
        form.header = QStringLiteral("h");
        const qsizetype boxes = ui::shown_messages().size();
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        QCOMPARE(ui::shown_messages().size(), boxes);
        // The transcript is overwritten by the run's only line, the header.
        QCOMPARE(read_all(paths[1]), QByteArray("h\n"));
    }

    void a_result_file_that_is_the_input_tabs_transcript_is_refused_data()
    {
        QTest::addColumn<QString>("spelling"); // of the result file, in the test's folder
        QTest::newRow("its path") << "t.cha";
        QTest::newRow("another way to it") << "sub/../t.cha";
        QTest::newRow("symbolic link") << "link.txt";
        QTest::newRow("hard link in another folder") << "other/hard.txt";
    }

    void a_result_file_that_is_the_input_tabs_transcript_is_refused()
    {
        QFETCH(QString, spelling);
        TestEnv env;
        Setup s(env);
        const QString transcript = env.file(QStringLiteral("t.cha"));
        write_all(transcript, "*CHI:\tt .\n");
        QVERIFY(QFile::link(transcript, env.file(QStringLiteral("link.txt"))));
        QVERIFY(QDir().mkpath(env.file(QStringLiteral("other"))));
        QCOMPARE(::link(QFile::encodeName(transcript).constData(),
                        QFile::encodeName(env.file(QStringLiteral("other/hard.txt"))).constData()),
                 0);
        // Marks t.cha as the file the Input tab holds.
        s.controller.set_input_file(transcript);
        TestForm form(&s.controller);
        use_input_tab(form, s.app, QStringLiteral("*CHI:\tt ."));
        // Every spelling leads to t.cha, and the box names the path as typed.
        const QString result = QDir(env.path()).filePath(spelling);
        use_result_file(form, result);
        form.go_button->click();
        QCOMPARE(form.runs_going(), 0);
        QCOMPARE(ui::shown_messages().size(), 1);
        QCOMPARE(ui::shown_messages()[0].icon, QMessageBox::Warning);
        QCOMPARE(ui::shown_messages()[0].title, QStringLiteral("Lemtaro"));
        QCOMPARE(ui::shown_messages()[0].text,
                 QStringLiteral("The results would be written to %1, which is the transcript in the Input tab. "
                                "Please choose another file to save the results to.")
                     .arg(result));
        QVERIFY(form.calls().isEmpty());
        QCOMPARE(read_all(transcript), QByteArray("*CHI:\tt .\n"));

        // A file-list run reads other transcripts: it may write there.
        choose(env, s.controller, {{QStringLiteral("a.cha"), "*CHI:\ta .\n"}});
        form.input_files_button->setChecked(true);
        use_result_file(form, transcript);
        form.header = QStringLiteral("h");
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        QCOMPARE(ui::shown_messages().size(), 1);
        QCOMPARE(read_all(transcript), QByteArray("h\n"));
    }

    void console_output_is_plain_text_paragraphs()
    {
        TestEnv env;
        Setup s(env);
        s.app.console->setPlainText(QStringLiteral("start"));
        TestForm form(&s.controller);
        use_input_tab(form, s.app, QStringLiteral("*CHI:\tx ."));
        form.body = [](TestForm *f, const QStringList &, const QString &) {
            // Each output starts a paragraph after "start", and each line feed starts another.
            f->output(QStringLiteral("one\ntwo\nthree"));
            f->output(QString());
            // Markup and entities reach the Console as plain text.
            f->output(QStringLiteral("<a ball> [/] &amp; <b>bold</b>"));
            // A trailing line feed leaves an empty paragraph after the text.
            f->output(QStringLiteral("ends with a line feed\n"));
            f->console_append(QStringLiteral("appended"));
            // A lone CR ends a paragraph as an LF does: "a\r" gives "a" and an empty paragraph,
            // "\nb" an empty one and "b".
            f->output(QStringLiteral("a\r"));
            f->output(QStringLiteral("\nb"));
        };
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        QCOMPARE(paragraphs(s.app.console),
                 (Lines{QStringLiteral("start"), QStringLiteral("one"), QStringLiteral("two"),
                        QStringLiteral("three"), QString(), QStringLiteral("<a ball> [/] &amp; <b>bold</b>"),
                        QStringLiteral("ends with a line feed"), QString(), QStringLiteral("appended"),
                        QStringLiteral("a"), QString(), QString(), QStringLiteral("b")}));
        // Nothing went to the document as markup.
        QVERIFY(!s.app.console->document()->toHtml().contains(QStringLiteral("<b>bold")));
    }

    void many_lines_arrive_whole_and_in_order()
    {
        TestEnv env;
        Setup s(env);
        // Shown, so the Console has a real scroll bar to follow the end.
        s.app.tabs.show();
        TestForm form(&s.controller);
        use_input_tab(form, s.app, QStringLiteral("x"));
        const int n = 30000;
        // 30000 separate outputs from the worker must all arrive, each in its place.
        form.body = [n](TestForm *f, const QStringList &, const QString &) {
            for (int i = 0; i < n; ++i)
                f->output(QString::number(i));
        };
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        const QStringList got = paragraphs(s.app.console);
        QCOMPARE(got.size(), n); // the empty Console takes the first text in its first paragraph
        for (int i = 0; i < n; ++i)
            QCOMPARE(got[i], QString::number(i));
        // A view that followed the end stays at the end.
        QCOMPARE(s.app.console->verticalScrollBar()->value(), s.app.console->verticalScrollBar()->maximum());
    }

    void caret_returns_to_the_start_of_each_inputs_results()
    {
        TestEnv env;
        Setup s(env);
        s.app.tabs.show();
        // Two paragraphs (0 and 1) are already on the Console before the run.
        s.app.console->setPlainText(QStringLiteral("first\nsecond"));
        choose(env, s.controller, {{QStringLiteral("a.cha"), "1\n2\n3\n"}, {QStringLiteral("b.cha"), "4\n5\n6\n"}});
        TestForm form(&s.controller);
        QList<int> caret_blocks;
        QList<int> positions;
        form.body = [&](TestForm *f, const QStringList &lines, const QString &file) {
            echo_lines(f, lines, file);
            // Seen on the GUI thread in its turn, after reset_console.
            ConsolePipe::instance().call([&] {
                caret_blocks << s.app.console->textCursor().blockNumber();
                positions << s.app.console->textCursor().position();
            });
        };
        s.app.tabs.setCurrentIndex(1);
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        // Paragraphs: 0 first, 1 second, 2-5 a.cha's results, 6-9 b.cha's.
        QCOMPARE(paragraphs(s.app.console).size(), 10);
        // Each value is two paragraphs below the Console's last paragraph when open_console ran:
        // 1+2=3 for a.cha and 5+2=7 for b.cha.
        QCOMPARE(caret_blocks, (QList<int>{3, 7}));
        QCOMPARE(s.app.tabs.currentIndex(), 0);
        // One open_console for each transcript.
        QCOMPARE(s.app.open_console_calls, 2);

        // An empty Console: open_console remembers 0, and the caret ends two
        // lines below.
        s.app.console->clear();
        caret_blocks.clear();
        use_input_tab(form, s.app, QStringLiteral("x\ny\nz"));
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        // Input-tab lines have no line ends, so none are shown escaped.
        QCOMPARE(paragraphs(s.app.console), (Lines{"== Input tab", "x", "y", "z"}));
        QCOMPARE(caret_blocks, QList<int>{2});
    }

    void console_cleared_between_open_and_reset()
    {
        TestEnv env;
        Setup s(env);
        s.app.tabs.show();
        s.app.console->setPlainText(QStringLiteral("a long first paragraph\nand a second one"));
        TestForm form(&s.controller);
        use_input_tab(form, s.app, QStringLiteral("x"));
        int caret = -1;
        form.body = [&](TestForm *f, const QStringList &, const QString &) {
            // Remembers where the results begin, in text that is then cleared before
            // reset_console.
            f->open_console();
            f->output(QStringLiteral("r"));
            ConsolePipe::instance().call([&] { s.app.console->clear(); });
            f->reset_console();
            ConsolePipe::instance().call([&] { caret = s.app.console->textCursor().position(); });
        };
        form.go_button->click();
        QVERIFY(wait_for_runs(form));
        // The caret ends at 0 in the empty Console, and no error is logged.
        QCOMPARE(caret, 0);
        QVERIFY(!read_log(s.log).contains(QStringLiteral("ERROR")));
    }

    void a_form_deleted_later_waits_for_its_runs()
    {
        TestEnv env;
        Setup s(env);
        choose(env, s.controller, {{QStringLiteral("a.cha"), "*CHI:\ta .\n"}});
        QSemaphore gate;
        OpenOnExit open_gate{gate};
        // Made on the heap so it can be deleted later; the QPointer turns null once it really is
        // deleted.
        auto *form = new TestForm(&s.controller);
        QPointer<TestForm> alive(form);
        form->gate = &gate;
        form->body = echo_lines;
        form->go_button->click();
        // Closed and marked for deletion while its run is blocked at the gate.
        form->close();
        form->deleteLater();
        QTest::qWait(100);
        // Deferred deletions are handled now, yet the form must still be alive while its run
        // waits.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive);
        gate.release();
        // Once the run can go on, the form is deleted after it ends.
        QVERIFY(wait_until([&] { return alive.isNull(); }));
        // The run's last line still reaches the Console.
        QCOMPARE(paragraphs(s.app.console).last(), QStringLiteral("*CHI:\ta .\\n"));
        QVERIFY(!QApplication::overrideCursor());
    }
};

// Makes the application object and runs every private slot as a case, with cleanup after each.
QTEST_MAIN(TestFormRun)
#include "tst_form_run.moc"
