// The main window's commands: edit, open, save, print, clear, character
// map, Exit and closing.
#include "shell_test_util.h"

#include "controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRunnable>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

namespace {

const QString kChatLine = QStringLiteral("*CHI:\t<I want> [/] I want .");

// Finds a File menu entry by its shown text, mnemonic ampersand included, so callers pass
// "&Open..." and not "Open...".
QAction *file_action(MainWindow &w, const char *text)
{
    return menu_action(w, "file_menu", QString::fromUtf8(text));
}

// Same lookup as file_action, in the Edit menu; the text must match the entry exactly, for example
// "Cu&t" or "C&lear Tab".
QAction *edit_action(MainWindow &w, const char *text)
{
    return menu_action(w, "edit_menu", QString::fromUtf8(text));
}

// Puts the anchor at from and the cursor at to, so the selection covers the characters from `from`
// up to `to`. For example, select(area, 1, 3) on "abcd" selects "bc". Equal positions give an
// empty selection with the cursor at that spot, which the copy and cut tests use.
void select(QTextEdit *area, int from, int to)
{
    QTextCursor c = area->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    area->setTextCursor(c);
}

// Builds the text that Open is expected to show for the given file bytes: UTF-8 decoded, a leading
// byte order mark kept as U+FEFF, and every line end turned into LF. For example, "a\r\nb\rc"
// gives "a\nb\nc".
QString decoded(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Adds U+FEFF only when the bytes start with the UTF-8 byte order mark and decoding did not
    // already keep it, so the mark never appears twice.
    if (bytes.startsWith("\xEF\xBB\xBF") && !text.startsWith(QChar(0xFEFF)))
        text.prepend(QChar(0xFEFF));
    // CR LF must be replaced before a lone CR. In the other order "\r\n" would become "\n\n" and
    // count as two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A stand-in for an analysis run: it hands each result line to the Console
// on the GUI thread and waits until it is there, writing the same lines to
// a result file that it closes at its end.
class SlowRun : public QRunnable {
public:
    // Borrows all three pointers without owning them. The console and the flag must outlive run(),
    // which uses both until its end.
    SlowRun(QTextEdit *console, const QString &path, std::atomic<bool> *started)
        : console(console), path(path), started(started)
    {
    }
    // Runs on a pool thread. Each of the five result lines is appended to the console on the GUI
    // thread and then written to the file.
    void run() override
    {
        // Writes to a ".part" file and renames it at the end. The name the test reads therefore
        // exists only after all five lines are written and the file is closed.
        QFile out(path + QStringLiteral(".part"));
        out.open(QIODevice::WriteOnly);
        // Set once the output file is open, so the test knows the run is underway before it starts
        // ending the program.
        started->store(true);
        // Five lines at 60 ms apart keep the run busy for about 300 ms, long enough for Exit or
        // close to begin while it is still writing.
        for (int i = 0; i < 5; ++i) {
            QThread::msleep(60);
            const QString line = QStringLiteral("result %1").arg(i);
            // BlockingQueuedConnection makes this thread wait until the GUI thread has run the
            // append. The GUI event loop must keep running, or this call and the whole run stall.
            QMetaObject::invokeMethod(console, [this, line] { console->append(line); },
                                      Qt::BlockingQueuedConnection);
            out.write(line.toUtf8() + '\n');
        }
        out.close();
        // Puts the finished file under the name the test checks. Before this, only the ".part"
        // file exists.
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    // Console that receives each result line, touched only from the GUI thread through the queued
    // call.
    QTextEdit *console;
    // Final result file name; the run writes to this name plus ".part" first.
    QString path;
    // Flag the run sets once it has begun; owned by the test.
    std::atomic<bool> *started;
};


// The loop's code when a command that would end the program stopped.
constexpr int kStillRunning = 7;

// The question's text: where Save writes, the file the Input tab holds
// (by its full path), or a file still to be asked for.
QString unsaved_text(const QString &file)
{
    // For example, with file "/tmp/x/original.cha" the second line reads "Save writes them to
    // /tmp/x/original.cha." in native separators. With an empty name it reads "Save asks for a
    // file name."
    return QStringLiteral("The Input tab has changes that are not saved.\n")
           + (file.isEmpty() ? QStringLiteral("Save asks for a file name.")
                             : QStringLiteral("Save writes them to ") + QDir::toNativeSeparators(file)
                                   + QLatin1Char('.'));
}

// The form whose "Choose..." reads into the Input tab.
QWidget *open_form(MainWindow &w)
{
    // Opens the MLU form, then takes the first visible top-level widget other than the main window
    // that has a "choose_input_button" child. It gives nullptr when there is none.
    w.do_mlu();
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t != &w && t->isVisible() && t->findChild<QAbstractButton *>(QStringLiteral("choose_input_button")))
            return t;
    return nullptr;
}

// Gives a command that drops the Input tab's text the way the user does:
// "Open" (File > Open...), "Choose" (a form's "Choose..." with the Input
// tab chosen), "Exit" (File > Exit) or "close box" (closing the main
// window). For the last two it runs the event loop and gives its code:
// 0 when the program ended, kStillRunning when it goes on. For the others
// it gives 0.
int give_command(MainWindow &w, const QString &command)
{
    // File > Open... runs at once, without an event loop, and its outcome is read from the widgets
    // afterwards.
    if (command == QLatin1String("Open")) {
        file_action(w, "&Open...")->trigger();
        return 0;
    }
    // Choose opens the MLU form, checks its Input choice and clicks "Choose...", so the file is
    // read into the Input tab.
    if (command == QLatin1String("Choose")) {
        QWidget *form = open_form(w);
        // -1 matches neither 0 nor kStillRunning, so any check on the code fails when no form is
        // found.
        if (!form)
            return -1;
        // Checks the Input choice before clicking, so "Choose..." reads into the Input tab and not
        // elsewhere.
        form->findChild<QAbstractButton *>(QStringLiteral("input_button"))->setChecked(true);
        form->findChild<QAbstractButton *>(QStringLiteral("choose_input_button"))->click();
        return 0;
    }
    // Safety net for Exit and close. If the command returns and the loop is still running, this
    // timer ends the loop with kStillRunning, so the test never hangs.
    QTimer still_running;
    still_running.setSingleShot(true);
    // Ends the running loop with kStillRunning instead of 0, so callers can tell a stopped command
    // from an ended program.
    QObject::connect(&still_running, &QTimer::timeout, [] { QApplication::exit(kStillRunning); });
    // Queued with a zero delay so the command runs inside the loop that run_event_loop starts
    // below, the way a user's click would.
    QTimer::singleShot(0, &w, [&] {
        if (command == QLatin1String("Exit"))
            file_action(w, "&Exit")->trigger();
        else
            w.close();
        // Reached only when the loop goes on.
        still_running.start(0);
    });
    // Returns the code the loop ended with: 0 when Exit or close ended the program, kStillRunning
    // when the fallback timer did.
    const int code = MainWindow::run_event_loop();
    // Stops the fallback timer in case the loop ended before it fired.
    still_running.stop();
    return code;
}

// The four commands that give_command knows. The data functions below build one row per command
// from this list.
const QStringList kDroppingCommands = {"Open", "Choose", "Exit", "close box"};

// True only for "Choose" when the MLU form is not built in. Tests then skip that row instead of
// failing in open_form.
bool needs_form(const QString &command)
{
    return command == QLatin1String("Choose") && !MainWindow::window_kind_of(ShellWindow::mlu).available();
}
} // namespace

// Qt Test class. Each private slot is a test, and a slot ending in "_data" supplies the rows for
// the test of the same name without that suffix. Each test makes its own TestEnv and MainWindow,
// so no state carries from one test to the next.
class TestShellCommands : public QObject {
    Q_OBJECT
private slots:
    // ------------------------------------------------------------ edit
    void copy_on_both_tabs()
    {
        // Made first so the window and settings below use the test's scratch folder.
        TestEnv env;
        MainWindow w;
        Parts p(w);
        QClipboard *clip = QApplication::clipboard();

        // The Console starts with "Lemtaro startup at: ", so positions 0 to 7 select "Lemtaro".
        select(p.console, 0, 7);
        edit_action(w, "&Copy")->trigger();
        QCOMPARE(clip->text(), QStringLiteral("Lemtaro"));

        p.show_input();
        p.input->setPlainText(QStringLiteral("one\ntwo"));
        // On "one\ntwo", positions 1 to 6 take "ne", the line break and "tw". The clipboard is
        // expected to carry the break as U+2029, the paragraph separator.
        select(p.input, 1, 6);
        tool_action(p.toolbar, QStringLiteral("Copy"))->trigger();
        QCOMPARE(clip->text(), QStringLiteral("ne") + QChar(QChar::ParagraphSeparator) + QStringLiteral("tw"));

        // An empty selection makes Copy put empty text on the clipboard; it does not keep what was
        // there.
        select(p.input, 2, 2);
        w.copy();
        QCOMPARE(clip->text(), QString());
    }

    void cut_is_refused_on_the_console_and_without_a_selection()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        QClipboard *clip = QApplication::clipboard();
        const QString console_text = p.console->toPlainText();
        // Preloaded so any write to the clipboard by a refused Cut would show.
        clip->setText(QStringLiteral("kept"));

        select(p.console, 0, 7);
        // Cut on the read-only Console changes neither the Console nor the clipboard.
        w.cut();
        QCOMPARE(p.console->toPlainText(), console_text);
        QCOMPARE(clip->text(), QStringLiteral("kept"));

        p.show_input();
        p.input->setPlainText(QStringLiteral("abcd"));
        // An empty selection on the Input tab makes Cut a no-op.
        select(p.input, 2, 2);
        edit_action(w, "Cu&t")->trigger();
        QCOMPARE(p.input->toPlainText(), QStringLiteral("abcd"));
        QCOMPARE(clip->text(), QStringLiteral("kept"));

        // On "abcd", positions 1 to 3 select "bc", which leaves "ad".
        select(p.input, 1, 3);
        edit_action(w, "Cu&t")->trigger();
        QCOMPARE(p.input->toPlainText(), QStringLiteral("ad"));
        QCOMPARE(clip->text(), QStringLiteral("bc"));
        // The cut is one undo step, so a single Undo brings back "abcd".
        edit_action(w, "&Undo")->trigger();
        QCOMPARE(p.input->toPlainText(), QStringLiteral("abcd"));
        // Both refusals are silent; unlike Paste on the Console, no box is shown.
        QVERIFY(ui::shown_messages().isEmpty());
    }

    void paste_warns_on_the_console_and_pastes_into_the_input()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        const QString console_text = p.console->toPlainText();

        // The toolbar's button stays enabled on the Console.
        w.findChild<QAction *>(QStringLiteral("paste_tool"))->trigger();
        // Paste on the Console shows exactly one Warning box and changes nothing.
        QCOMPARE(ui::shown_messages().size(), 1);
        QCOMPARE(ui::shown_messages()[0].icon, QMessageBox::Warning);
        QCOMPARE(ui::shown_messages()[0].title, QStringLiteral("Paste"));
        QCOMPARE(ui::shown_messages()[0].text,
                 QStringLiteral("The Console is not writeable. Please switch to the Input tab."));
        QCOMPARE(p.console->toPlainText(), console_text);
        // Index 0 is the Console. The warning does not switch to the Input tab by itself.
        QCOMPARE(p.tabs->currentIndex(), 0);

        p.show_input();
        p.input->setPlainText(QStringLiteral("ab"));
        // A cursor between "a" and "b" with no selection, so the paste is an insertion.
        select(p.input, 1, 1);
        edit_action(w, "&Paste")->trigger();
        QCOMPARE(p.input->toPlainText(), QStringLiteral("apastedb"));
        // Still only the first box: a paste on the Input tab warns about nothing.
        QCOMPARE(ui::shown_messages().size(), 1);
    }

    void undo_and_redo_act_on_the_input_only()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        QAction *undo = edit_action(w, "&Undo");
        QAction *redo = edit_action(w, "&Redo");

        p.show_input();
        // Both actions are enabled on the Input tab even before anything was typed.
        QVERIFY(undo->isEnabled() && redo->isEnabled());
        QTest::keyClicks(p.input, QStringLiteral("xyz"));
        QCOMPARE(p.input->toPlainText(), QStringLiteral("xyz"));
        undo->trigger();
        // Checks only that some of the typed text is gone, not how many keystrokes one undo step
        // covers.
        QVERIFY(p.input->toPlainText().size() < 3);
        redo->trigger();
        QCOMPARE(p.input->toPlainText(), QStringLiteral("xyz"));

        // On the Console both do nothing, to either tab.
        const QString console_text = p.console->toPlainText();
        p.show_console();
        // Both actions are disabled on the Console.
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        // Called directly, the undo slot still touches neither tab while the Console is current.
        w.undo();
        QCOMPARE(p.input->toPlainText(), QStringLiteral("xyz"));
        QCOMPARE(p.console->toPlainText(), console_text);
        w.redo();
        QCOMPARE(p.console->toPlainText(), console_text);
    }

    void clear_tab_data()
    {
        // Rows choose the tab, the answer given to the confirmation, and whether that tab should
        // end up empty.
        QTest::addColumn<bool>("on_input");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("console yes") << false << int(QMessageBox::Yes) << true;
        QTest::newRow("console cancel") << false << int(QMessageBox::Cancel) << false;
        QTest::newRow("input yes") << true << int(QMessageBox::Yes) << true;
        QTest::newRow("input cancel") << true << int(QMessageBox::Cancel) << false;
        // NoButton stands for the box being closed without a choice, which must count as Cancel.
        QTest::newRow("input box closed") << true << int(QMessageBox::NoButton) << false;
    }

    void clear_tab()
    {
        QFETCH(bool, on_input);
        QFETCH(int, answer);
        QFETCH(bool, cleared);
        TestEnv env;
        MainWindow w;
        Parts p(w);
        p.input->setPlainText(QStringLiteral("transcript"));
        // A typed keystroke on top of setPlainText, so the Input tab also holds a user edit.
        QTest::keyClicks(p.input, QStringLiteral("!"));
        const QString console_text = p.console->toPlainText();
        const QString input_text = p.input->toPlainText();
        if (on_input)
            p.show_input();

        // Queues the answer that the next question box will return.
        ui::push_answer(QMessageBox::StandardButton(answer));
        edit_action(w, "C&lear Tab")->trigger();
        QCOMPARE(ui::shown_messages().size(), 1);
        QCOMPARE(ui::shown_messages()[0].icon, QMessageBox::Question);
        QCOMPARE(ui::shown_messages()[0].title, QStringLiteral("Confirm Clear Tab"));
        QCOMPARE(ui::shown_messages()[0].text, QStringLiteral("Clear the current tab?"));
        QCOMPARE(ui::shown_messages()[0].buttons, QMessageBox::Yes | QMessageBox::Cancel);

        QTextEdit *current = on_input ? p.input : p.console;
        QTextEdit *other = on_input ? p.console : p.input;
        // The current tab is emptied only on Yes; otherwise it keeps its text.
        QCOMPARE(current->toPlainText(), cleared ? QString() : (on_input ? input_text : console_text));
        // The other tab keeps its text in every row.
        QCOMPARE(other->toPlainText(), on_input ? console_text : input_text);
        if (on_input && cleared) {
            // Undo after clearing the Input tab leaves it empty, so the clear cannot be undone.
            w.undo();
            QCOMPARE(p.input->toPlainText(), QString());
        }
    }

    void clear_tab_clears_the_tab_it_was_chosen_on()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        p.input->setPlainText(QStringLiteral("transcript"));
        const QString console_text = p.console->toPlainText();
        p.show_input();
        // A run brings the Console forward while the box is open.
        ui::on_next_message([&] { w.open_console(); });
        ui::push_answer(QMessageBox::Yes);
        tool_action(p.toolbar, QStringLiteral("Clear Tab"))->trigger();
        // The Console is current when the answer arrives, yet the Input tab, where the command
        // began, is the one cleared.
        QCOMPARE(p.tabs->currentIndex(), 0);
        QCOMPARE(p.input->toPlainText(), QString());
        QCOMPARE(p.console->toPlainText(), console_text);
    }

    // ------------------------------------------------------------ open and save
    void open_and_save_round_trip_data()
    {
        // Each row holds raw file bytes. Open must show them as decoded() gives them, and Save
        // must write them back byte for byte.
        QTest::addColumn<QByteArray>("bytes");
        // Byte order mark with CR LF line ends.
        QTest::newRow("BOM and CR LF") << QByteArray("\xEF\xBB\xBF" "*CHI:\t<I want> [/] I want .\r\n"
                                                     "%mor:\tpro|I v|want .\r\n@End\r\n");
        // LF line ends, with markup-like text such as "<b>" that must stay literal text.
        QTest::newRow("CHAT line first, LF") << (kChatLine.toUtf8() + "\n@Languages:\teng\n*MOT:\t<b>no</b> .\n");
        // Lone CR line ends.
        QTest::newRow("lone CR") << QByteArray("@Begin\r*CHI:\tja .\r");
        // The last line has no line end.
        QTest::newRow("no last line end") << (kChatLine.toUtf8() + "\r\n*CHI:\tmore");
        // Accented letters, a no-break space and a tab inside a line, plus two empty lines at the
        // end.
        QTest::newRow("accents, no-break space, tab")
            << QByteArray("*CHI:\tc'est l\xC3\xA0\xC2\xA0!\t\xC9\x99 .\n\n\n");
        // A single line with no line end.
        QTest::newRow("one line") << kChatLine.toUtf8();
    }

    void open_and_save_round_trip()
    {
        QFETCH(QByteArray, bytes);
        TestEnv env;
        const QString source = env.file(QStringLiteral("sample.cha"));
        const QString copy = env.file(QStringLiteral("copy.cha"));
        write_all(source, bytes);
        MainWindow w;
        Parts p(w);
        // Text that Open must replace entirely.
        p.input->setPlainText(QStringLiteral("before"));

        // Queues the file name that the next file dialog will return.
        ui::push_file_name(source);
        file_action(w, "&Open...")->trigger();
        QCOMPARE(ui::asked_dialogs(), QStringList({"Open a CHAT file"}));
        QCOMPARE(ui::asked_filters(), QStringList({"CHAT Files (*.cha);;All Files (*.*)"}));
        QVERIFY(ui::shown_messages().isEmpty());
        // Every character as the file holds it, never taken for markup.
        QCOMPARE(p.input->toPlainText().replace(QChar(0xA0), QLatin1Char(' ')),
                 decoded(bytes).replace(QChar(0xA0), QLatin1Char(' ')));
        // One block per line plus one. For example, "a\nb\n" holds two LFs and gives three blocks,
        // the last of them empty.
        QCOMPARE(p.input->document()->blockCount(), decoded(bytes).count(QLatin1Char('\n')) + 1);
        // Open brings the Input tab, index 1, forward and makes it the controller's current tab.
        QCOMPARE(p.tabs->currentIndex(), 1);
        QCOMPARE(w.controller_ptr()->get_cur_tab(), p.input);
        // After opening, the cursor is at the start and the view is scrolled to the top.
        QCOMPARE(p.input->textCursor().position(), 0);
        QCOMPARE(p.input->verticalScrollBar()->value(), 0);

        ui::push_file_name(copy);
        file_action(w, "&Save Tab...")->trigger();
        QVERIFY(ui::shown_messages().isEmpty());
        // The saved bytes equal the file that was read, so the byte order mark and the original
        // line ends, CR LF, LF or lone CR, are restored on save.
        QCOMPARE(read_all(copy), bytes);
    }

    void open_keeps_a_bom_as_the_first_character()
    {
        TestEnv env;
        const QString source = env.file(QStringLiteral("bom.cha"));
        // The file holds the byte order mark, the sample line and a CR LF.
        write_all(source, QByteArray("\xEF\xBB\xBF") + kChatLine.toUtf8() + "\r\n");
        MainWindow w;
        Parts p(w);
        ui::push_file_name(source);
        w.open_file_in_tab();
        // The mark stays as the first character, and CR LF is shown as a single line break.
        QCOMPARE(p.input->toPlainText(), QString(QChar(0xFEFF)) + kChatLine + QLatin1Char('\n'));
    }

    void open_refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        // "*CHI:\tcaf" is nine bytes, so the non-UTF-8 byte sits at offset 9, counting from 0.
        QTest::newRow("Latin-1") << QByteArray("*CHI:\tcaf\xE9 .\n") << true
                                 << QStringLiteral("it is not UTF-8 text (byte 0xE9 at offset 9)");
        // No file is written for this row, so Open must report that it cannot read it.
        QTest::newRow("missing") << QByteArray() << false << QStringLiteral("Error: cannot read");
    }

    void open_refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, message);
        TestEnv env;
        // Both rows use this name; the "missing" row simply never creates the file.
        const QString source = env.file(QStringLiteral("latin1.cha"));
        if (exists)
            write_all(source, bytes);
        MainWindow w;
        Parts p(w);
        // Text that a refused Open must leave in place.
        p.input->setPlainText(QStringLiteral("kept text"));

        ui::push_file_name(source);
        // The toolbar's Open runs the same command as File > Open....
        tool_action(p.toolbar, QStringLiteral("Open"))->trigger();
        QCOMPARE(ui::shown_messages().size(), 1);
        QCOMPARE(ui::shown_messages()[0].icon, QMessageBox::Warning);
        QCOMPARE(ui::shown_messages()[0].title, QStringLiteral("Open"));
        // The box names the file's full path and the reason, checked apart so either may appear
        // anywhere in the text.
        QVERIFY2(ui::shown_messages()[0].text.contains(source), qPrintable(ui::shown_messages()[0].text));
        QVERIFY2(ui::shown_messages()[0].text.contains(message), qPrintable(ui::shown_messages()[0].text));
        QCOMPARE(p.input->toPlainText(), QStringLiteral("kept text"));
        // A refused Open stays on the Console and does not switch tabs.
        QCOMPARE(p.tabs->currentIndex(), 0);
    }

    void cancelled_dialogs_change_nothing()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        p.input->setPlainText(QStringLiteral("kept text"));
        // An empty file name stands for a dialog the user cancelled.
        ui::push_file_name(QString());
        w.open_file_in_tab();
        QCOMPARE(p.input->toPlainText(), QStringLiteral("kept text"));
        QCOMPARE(p.tabs->currentIndex(), 0);
        ui::push_file_name(QString());
        w.save_tab();
        // Both dialogs were asked, each by its own title, even though both were cancelled.
        QCOMPARE(ui::asked_dialogs(), QStringList({"Open a CHAT file", "Choose a file to save to"}));
        // The save dialog offers only "All Files", unlike the CHAT filter of the open dialog.
        QCOMPARE(ui::asked_filters().value(1), QStringLiteral("All Files (*.*)"));
        // Neither cancelled command created any file.
        QCOMPARE(QDir(env.path()).entryList(QDir::Files), QStringList());
    }

    void save_writes_the_current_tab()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        p.console->append(QStringLiteral("second"));
        p.input->setPlainText(QStringLiteral("typed\ntext"));
        const QString out = env.file(QStringLiteral("console.txt"));
        // Longer than anything saved below, so a save that failed to truncate would leave trailing
        // "x"s.
        write_all(out, QByteArray(1000, 'x')); // replaced whole

        ui::push_file_name(out);
        tool_action(p.toolbar, QStringLiteral("Save Tab"))->trigger();
        // The Console is current by default, so its plain text is what gets saved, as UTF-8.
        QCOMPARE(read_all(out), p.console->toPlainText().toUtf8());
        QVERIFY(read_all(out).startsWith("Lemtaro startup at: "));
        QVERIFY(read_all(out).endsWith("\nsecond"));

        p.show_input();
        ui::push_file_name(out);
        w.save_tab();
        // The Input tab's text is saved as it stands, with no line end added at the end.
        QCOMPARE(read_all(out), QByteArray("typed\ntext"));
    }

    void failed_save_keeps_the_old_file()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        p.show_input();
        p.input->setPlainText(QStringLiteral("new text"));

        // A name so long that no scratch file can be made beside it: the new
        // text cannot be put in place, and the old file stays as it was.
        const QString old_file = env.file(QString(250, QLatin1Char('n')));
        write_all(old_file, "old text");
        const QString missing_folder = env.file(QStringLiteral("no/such/folder/out.cha"));
        // Two failing targets: a name too long for a scratch file beside it, and a folder that
        // does not exist.
        for (const QString &target : {old_file, missing_folder}) {
            // Clears the recorded boxes and dialogs, so each pass counts only its own box.
            ui::reset();
            ui::push_file_name(target);
            w.save_tab();
            QCOMPARE(ui::shown_messages().size(), 1);
            QCOMPARE(ui::shown_messages()[0].icon, QMessageBox::Critical);
            QCOMPARE(ui::shown_messages()[0].title, QStringLiteral("Save"));
            const QString text = ui::shown_messages()[0].text;
            // The box starts with the target path and "for writing", then the system's reason
            // after "Error: ".
            QVERIFY2(text.startsWith(QStringLiteral("Could not open ") + target + QStringLiteral(" for writing.\nError: ")),
                     qPrintable(text));
            // A failed save leaves the Input tab's text untouched.
            QCOMPARE(p.input->toPlainText(), QStringLiteral("new text"));
        }
        // The old file keeps its bytes.
        QCOMPARE(read_all(old_file), QByteArray("old text"));
        // Saving does not create the missing folders.
        QVERIFY(!QFileInfo::exists(missing_folder));
    }

    // ------------------------------------------------------------ print
    void print_to_pdf_data()
    {
        QTest::addColumn<bool>("on_input");
        QTest::newRow("input") << true;
        QTest::newRow("console") << false;
    }

    void print_to_pdf()
    {
        QFETCH(bool, on_input);
        TestEnv env;
        MainWindow w;
        Parts p(w);
        p.input->setPlainText(kChatLine + QStringLiteral("\n%mor:\tpro|I v|want ."));
        p.console->append(QStringLiteral("MLU for CHI: 3.5"));
        if (on_input)
            p.show_input();
        const QString pdf = env.file(QStringLiteral("tab.pdf"));
        // Makes the next print dialog accept, with output going to this PDF file.
        ui::push_print_to_pdf(pdf);
        file_action(w, "&Print...")->trigger();
        QCOMPARE(ui::asked_dialogs(), QStringList({"Print"}));
        // Checks that a PDF was written at all before its text is compared.
        QVERIFY(read_all(pdf).startsWith("%PDF"));
        QString expected = (on_input ? p.input : p.console)->toPlainText();
        // All whitespace is removed from the expected text, so line and page layout do not matter
        // when it is compared with pdf_text's output.
        expected.remove(QRegularExpression(QStringLiteral(R"(\s)")));
        // The one page carries its number at its foot.
        QCOMPARE(pdf_text(pdf), expected + QLatin1Char('1'));
    }

    void cancelled_print_prints_nothing()
    {
        TestEnv env;
        MainWindow w;
        // The next print dialog is cancelled.
        ui::push_print_answer(false);
        tool_action(Parts(w).toolbar, QStringLiteral("Print"))->trigger();
        QCOMPARE(ui::asked_dialogs(), QStringList({"Print"}));
        QVERIFY(ui::shown_messages().isEmpty());
        // A cancelled print writes no file and shows no box.
        QCOMPARE(QDir(env.path()).entryList(QDir::Files), QStringList());
    }

    // ------------------------------------------------------------ character map
    void charmap_data()
    {
        QTest::addColumn<QString>("setting");
        // For the rows with program bytes, the file is written at env.file(setting) before the
        // window is made.
        QTest::addColumn<QByteArray>("program"); // written to the setting's path; empty: none
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("logged");
        // An empty setting neither shows a box nor logs anything.
        QTest::newRow("empty setting") << QString() << QByteArray() << false << QString();
        QTest::newRow("missing file") << QStringLiteral("/no/such/charmap") << QByteArray() << true << QString();
        QTest::newRow("bare name") << QStringLiteral("gucharmap-that-is-not-here") << QByteArray() << true
                                   << QString();
        // Names the "configs" folder that charmap() makes, so the setting points at a folder and
        // not a program.
        QTest::newRow("folder") << QStringLiteral("configs") << QByteArray() << true << QString();
        // An existing file without execute permission logs a record starting with this prefix
        // instead of showing a box.
        QTest::newRow("not executable") << QStringLiteral("plain.txt") << QByteArray("just text") << false
                                        << QStringLiteral("DEBUG main: do_charmap: ");
        // %1 is filled with the program's full path before comparing; a nonzero exit status is
        // logged, not shown.
        QTest::newRow("exit status 1") << QStringLiteral("fails.sh") << QByteArray("#!/bin/sh\necho out\nexit 1\n")
                                       << false << QStringLiteral("DEBUG main: do_charmap: %1 exited with status 1");
        QTest::newRow("normal end") << QStringLiteral("works.sh") << QByteArray("#!/bin/sh\necho out\nexit 0\n")
                                    << false << QString();
    }

    void charmap()
    {
        QFETCH(QString, setting);
        QFETCH(QByteArray, program);
        QFETCH(bool, box);
        QFETCH(QString, logged);
        TestEnv env;
        // Relative path, so the "folder" row's setting names a folder that exists.
        QDir().mkpath(QStringLiteral("configs"));
        if (!program.isEmpty()) {
            write_all(env.file(setting), program);
            // Only files starting with "#!" are made executable, so plain.txt stays a file that
            // cannot be run.
            if (program.startsWith("#!"))
                QFile::setPermissions(env.file(setting), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        MainWindow w;
        w.controller_ptr()->charmap = setting;
        // Log size before the command, so log_since returns only the records it adds.
        const qint64 before = log_size();

        menu_action(w, "tools_menu", QStringLiteral("System &Character Map..."))->trigger();
        if (box) {
            QCOMPARE(ui::shown_messages().size(), 1);
            QCOMPARE(ui::shown_messages()[0].icon, QMessageBox::Critical);
            QCOMPARE(ui::shown_messages()[0].title, QStringLiteral("Character Map"));
            QCOMPARE(ui::shown_messages()[0].text,
                     QStringLiteral("Could not find character map ") + setting
                         + QStringLiteral(".\nIf the desired program is at a different location,\n"
                                          "please modify the \"charmap\" setting in configs/lemtaro.cfg"));
        } else {
            QVERIFY(ui::shown_messages().isEmpty());
        }
        // The program runs beside the window; once it has ended, its end is
        // examined.
        QTRY_VERIFY_WITH_TIMEOUT(w.findChildren<QProcess *>().isEmpty(), kWaitCapMs);
        const QStringList records = log_since(before);
        if (logged.isEmpty()) {
            QCOMPARE(records, QStringList());
        } else {
            QCOMPARE(records.size(), 1);
            // Fills %1 with the program's full path only for rows that carry it.
            const QString expected = logged.contains(QLatin1String("%1")) ? logged.arg(env.file(setting)) : logged;
            QVERIFY2(records[0].startsWith(expected), qPrintable(records[0]));
        }
    }


    // ------------------------------------------------------------ unsaved Input text
    void unsaved_input_asks_first_data()
    {
        QTest::addColumn<QString>("command");
        // False means the text was typed into the empty Input tab, which belongs to no file.
        QTest::addColumn<bool>("from_file");  // opened from a file, else typed into the empty tab
        // Removing the folder makes Save to the original file fail.
        QTest::addColumn<bool>("file_gone");  // the folder of that file is gone before the command
        QTest::addColumn<int>("answer");
        // "-" means no save dialog is expected and no name is queued, while "" queues a cancelled
        // dialog.
        QTest::addColumn<QString>("save_as"); // the save dialog's answer: "-" none asked, "" cancelled
        QTest::addColumn<bool>("goes_on");
        for (const QString &command : kDroppingCommands) {
            const QByteArray c = command.toUtf8();
            // From a file, so Save writes back to it with no dialog and the command goes on.
            QTest::newRow(c + ", Save to the file it came from")
                << command << true << false << int(QMessageBox::Save) << QStringLiteral("-") << true;
            QTest::newRow(c + ", Save to a file asked for")
                << command << false << false << int(QMessageBox::Save) << QStringLiteral("saved.cha") << true;
            QTest::newRow(c + ", Save cancelled in its dialog")
                << command << false << false << int(QMessageBox::Save) << QString() << false;
            // The folder is gone, so the save fails and the command stops.
            QTest::newRow(c + ", Save failing")
                << command << true << true << int(QMessageBox::Save) << QStringLiteral("-") << false;
            QTest::newRow(c + ", Discard")
                << command << true << false << int(QMessageBox::Discard) << QStringLiteral("-") << true;
            // Cancel stops the command without saving.
            QTest::newRow(c + ", Cancel")
                << command << false << false << int(QMessageBox::Cancel) << QStringLiteral("-") << false;
        }
    }

    void unsaved_input_asks_first()
    {
        QFETCH(QString, command);
        QFETCH(bool, from_file);
        QFETCH(bool, file_gone);
        QFETCH(int, answer);
        QFETCH(QString, save_as);
        QFETCH(bool, goes_on);
        // Only the "Choose" rows depend on the MLU form being built.
        if (needs_form(command))
            QSKIP("the MLU form is not part of this build");
        TestEnv env;
        // Kept in a subfolder so that removing the folder makes saving to this file fail.
        const QString original = env.file(QStringLiteral("transcripts/original.cha"));
        write_all(original, "*CHI:\tone .\n");
        const QString next = env.file(QStringLiteral("next.cha"));
        write_all(next, "*MOT:\tnext .\n");
        MainWindow w;
        Parts p(w);
        // Shown, since closing and Exit act on a visible window.
        w.show();
        if (from_file) {
            ui::push_file_name(original);
            w.open_file_in_tab();
        }
        p.show_input();
        // Typing is what marks the Input tab as changed.
        QTest::keyClicks(p.input, QStringLiteral("typed "));
        const QString edited = p.input->toPlainText();
        if (file_gone)
            QVERIFY(QDir(env.file(QStringLiteral("transcripts"))).removeRecursively());
        // Clears what opening the file recorded, so only the command's boxes and dialogs are
        // checked.
        ui::reset();
        const qint64 before = log_size();

        ui::push_answer(QMessageBox::StandardButton(answer));
        // Names are queued in the order the dialogs are asked: the save dialog's name first, then
        // the open dialog's.
        if (save_as != QLatin1String("-"))
            ui::push_file_name(save_as.isEmpty() ? save_as : env.file(save_as));
        const bool opens = command == QLatin1String("Open") || command == QLatin1String("Choose");
        // The open dialog is reached only when the question lets the command go on.
        if (opens && goes_on)
            ui::push_file_name(next);
        const int code = give_command(w, command);

        // The question, as a desktop editor asks it.
        QVERIFY(!ui::shown_messages().isEmpty());
        const ui::ShownMessage asked = ui::shown_messages()[0];
        QCOMPARE(asked.icon, QMessageBox::Warning);
        QCOMPARE(asked.title, QStringLiteral("Lemtaro"));
        // The question names the original file when the text came from one, and otherwise says
        // Save asks for a file name.
        QCOMPARE(asked.text, unsaved_text(from_file ? original : QString()));
        QCOMPARE(asked.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Pressing Enter in the box chooses Save.
        QCOMPARE(asked.default_button, QMessageBox::Save);
        if (file_gone) {
            // The second box is Save's own failure, naming the missing file.
            QCOMPARE(ui::shown_messages().size(), 2);
            QCOMPARE(ui::shown_messages()[1].icon, QMessageBox::Critical);
            QCOMPARE(ui::shown_messages()[1].title, QStringLiteral("Save"));
            QVERIFY(ui::shown_messages()[1].text.startsWith(QStringLiteral("Could not open ") + original));
        } else {
            QCOMPARE(ui::shown_messages().size(), 1);
        }

        // The dialogs asked: the save dialog only for text from no file,
        // the open dialog only when the command goes on.
        QStringList dialogs;
        if (save_as != QLatin1String("-"))
            dialogs << QStringLiteral("Choose a file to save to");
        if (opens && goes_on)
            dialogs << QStringLiteral("Open a CHAT file");
        QCOMPARE(ui::asked_dialogs(), dialogs);

        // What Save wrote: the edited text to the file it came from, or to
        // the file asked for; nothing else.
        const bool saved = answer == QMessageBox::Save && goes_on;
        if (!file_gone)
            QCOMPARE(read_all(original), saved && from_file ? edited.toUtf8() : QByteArray("*CHI:\tone .\n"));
        if (!save_as.isEmpty() && save_as != QLatin1String("-"))
            QCOMPARE(read_all(env.file(save_as)), saved ? edited.toUtf8() : QByteArray());

        // The command went on, or stopped with nothing changed.
        const QStringList records = log_since(before);
        if (opens) {
            // give_command returns 0 for Open and Choose whatever the question's outcome.
            QCOMPARE(code, 0);
            QCOMPARE(p.input->toPlainText(), goes_on ? QStringLiteral("*MOT:\tnext .\n") : edited);
            // After opening the next file the tab is unmodified; when the command stopped it stays
            // modified.
            QCOMPARE(p.input->document()->isModified(), !goes_on);
            QCOMPARE(records, QStringList());
        } else {
            QCOMPARE(code, goes_on ? 0 : kStillRunning);
            QCOMPARE(p.input->toPlainText(), edited);
            // Exit ends the loop but leaves the window shown; the close box hides it unless the
            // command stopped.
            QCOMPARE(w.isVisible(), command == QLatin1String("Exit") || !goes_on);
            // Only an Exit that goes on writes the settings file.
            QCOMPARE(QFileInfo::exists(Controller::settings_file()), command == QLatin1String("Exit") && goes_on);
            if (command == QLatin1String("close box") && goes_on) {
                QCOMPARE(records.size(), 1);
                // Only a close that goes on logs the shutdown record.
                QVERIFY2(records[0].startsWith(QStringLiteral("INFO main: Shutdown at: ")), qPrintable(records[0]));
            } else {
                QCOMPARE(records, QStringList());
            }
        }
    }

    void unchanged_input_asks_nothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("state");
        // Nine states, each leaving the Input tab's text matching its last opened or saved state,
        // or empty.
        const QStringList states = {"fresh",
                                    "typed, then deleted",
                                    "just opened",
                                    "opened, typed, saved",
                                    "typed, saved",
                                    "typed, cleared",
                                    "opened, typed, undone",
                                    "opened, colours and font changed",
                                    "opened, Console written"};
        // Four commands times nine states give 36 rows.
        for (const QString &command : kDroppingCommands)
            for (const QString &state : states)
                QTest::newRow(qPrintable(command + QStringLiteral(", ") + state)) << command << state;
    }

    // Nothing would be lost: the command goes on without a word.
    void unchanged_input_asks_nothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, state);
        if (needs_form(command))
            QSKIP("the MLU form is not part of this build");
        TestEnv env;
        const QString original = env.file(QStringLiteral("original.cha"));
        write_all(original, "*CHI:\tone .\n");
        const QString next = env.file(QStringLiteral("next.cha"));
        write_all(next, "*MOT:\tnext .\n");
        MainWindow w;
        Parts p(w);
        w.show();
        // Every state whose name starts with "opened", plus "just opened", begins with the
        // original file loaded.
        if (state.startsWith(QLatin1String("opened")) || state == QLatin1String("just opened")) {
            ui::push_file_name(original);
            w.open_file_in_tab();
        }
        p.show_input();
        if (state.contains(QLatin1String("typed")))
            QTest::keyClicks(p.input, QStringLiteral("abc"));
        // Three backspaces remove the three typed letters and bring the text back to where it was.
        if (state.contains(QLatin1String("deleted")))
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(p.input, Qt::Key_Backspace);
        // Saving the Input tab counts its edits as saved.
        if (state.contains(QLatin1String("saved"))) {
            ui::push_file_name(env.file(QStringLiteral("saved.cha")));
            w.save_tab();
        }
        // The Input tab is current here, so Clear Tab with Yes empties it.
        if (state.contains(QLatin1String("cleared"))) {
            ui::push_answer(QMessageBox::Yes);
            w.clear_console();
        }
        // Undoing every step brings the opened text back, and the tab counts as unchanged again.
        if (state.contains(QLatin1String("undone")))
            while (p.input->document()->isUndoAvailable())
                w.undo();
        // Colour, weight and size changes restyle the tab but are not edits of its text.
        if (state.contains(QLatin1String("colours"))) {
            Controller *c = w.controller_ptr();
            c->input_text_color = QStringLiteral("#aa0000");
            c->input_bg_color = QStringLiteral("#00aaff");
            c->input_is_bold = !c->input_is_bold;
            c->input_size += 3;
            w.format_input();
        }
        // Output on the Console does not count as a change to the Input tab.
        if (state.contains(QLatin1String("Console")))
            p.console->append(QStringLiteral("MLU for CHI: 1"));
        const QString kept = p.input->toPlainText();
        ui::reset();

        if (command == QLatin1String("Open") || command == QLatin1String("Choose"))
            ui::push_file_name(next);
        const int code = give_command(w, command);
        // No box at all: nothing would be lost.
        QCOMPARE(ui::shown_messages().size(), 0);
        // Exit and the close box both end the loop with 0; Open and Choose always give 0.
        QCOMPARE(code, 0);
        if (command == QLatin1String("Open") || command == QLatin1String("Choose"))
            QCOMPARE(p.input->toPlainText(), QStringLiteral("*MOT:\tnext .\n"));
        else
            QCOMPARE(p.input->toPlainText(), kept);
    }

    // Edits of every kind count, Find & Replace's among them; Find & Replace
    // and a run over the Input tab never ask themselves.
    void edits_of_every_kind_count_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("typed") << QStringLiteral("typed");
        QTest::newRow("pasted") << QStringLiteral("pasted");
        QTest::newRow("cut") << QStringLiteral("cut");
        QTest::newRow("Replace All of Find & Replace") << QStringLiteral("replace");
        QTest::newRow("typed, undone, redone") << QStringLiteral("redone");
    }

    void edits_of_every_kind_count()
    {
        QFETCH(QString, edit);
        TestEnv env;
        const QString original = env.file(QStringLiteral("original.cha"));
        write_all(original, "*CHI:\tone more .\n");
        MainWindow w;
        Parts p(w);
        w.show();
        ui::push_file_name(original);
        w.open_file_in_tab();
        // Clears the records left by opening, so the later counts start from zero.
        ui::reset();
        if (edit == QLatin1String("typed")) {
            QTest::keyClicks(p.input, QStringLiteral("x"));
        } else if (edit == QLatin1String("pasted")) {
            QApplication::clipboard()->setText(QStringLiteral("pasted "));
            // Pastes at the cursor, which opening left at position 0.
            w.paste();
        } else if (edit == QLatin1String("cut")) {
            // Selects "*CHI", the first four characters, so the cut changes the text.
            select(p.input, 0, 4);
            w.cut();
        } else if (edit == QLatin1String("redone")) {
            QTest::keyClicks(p.input, QStringLiteral("x"));
            w.undo();
            // Undoing the only edit brings back the unmodified state; Redo must then mark the tab
            // changed again.
            QVERIFY(!p.input->document()->isModified());
            w.redo();
        } else {
            if (!MainWindow::window_kind_of(ShellWindow::find).available())
                QSKIP("the find dialog is not part of this build");
            w.do_find();
            QWidget *find = nullptr;
            // The find window is recognised by its "repl_all_button" child; the last such visible
            // window is kept.
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t != &w && t->isVisible() && t->findChild<QAbstractButton *>(QStringLiteral("repl_all_button")))
                    find = t;
            QVERIFY(find);
            find->findChild<QLineEdit *>(QStringLiteral("find_field"))->setText(QStringLiteral("one"));
            find->findChild<QLineEdit *>(QStringLiteral("replace_field"))->setText(QStringLiteral("two"));
            find->findChild<QAbstractButton *>(QStringLiteral("repl_all_button"))->click();
            // Replace All changed "one" into "two" in the single line.
            QCOMPARE(p.input->toPlainText(), QStringLiteral("*CHI:\ttwo more .\n"));
        }
        // Every kind of edit left text that differs from the file.
        QVERIFY(p.input->toPlainText() != QStringLiteral("*CHI:\tone more .\n"));

        // A run over the Input tab asks nothing.
        if (MainWindow::window_kind_of(ShellWindow::mlu).available()) {
            QWidget *form = open_form(w);
            QVERIFY(form);
            form->findChild<QAbstractButton *>(QStringLiteral("input_button"))->setChecked(true);
            // Starts a run over the Input tab from the MLU form.
            form->findChild<QAbstractButton *>(QStringLiteral("go_button"))->click();
            // Waits until no override cursor is set before checking that the run showed no box.
            QVERIFY(wait_until([] { return !QApplication::overrideCursor(); }));
        }
        QCOMPARE(ui::shown_messages().size(), 0);

        // Cancel stops Exit, so the loop ends through the fallback timer with kStillRunning.
        ui::push_answer(QMessageBox::Cancel);
        QCOMPARE(give_command(w, QStringLiteral("Exit")), kStillRunning);
        QCOMPARE(ui::shown_messages().size(), 1);
        // The question names the original file, since the edits came on top of it.
        QCOMPARE(ui::shown_messages()[0].text, unsaved_text(original));
    }

    // Saving the Console leaves the Input tab's changes unsaved; saving the
    // Input tab itself, to any file, counts as saved.
    void only_a_save_of_the_input_tab_counts()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        w.show();
        p.show_input();
        QTest::keyClicks(p.input, QStringLiteral("typed"));
        p.show_console();
        ui::push_file_name(env.file(QStringLiteral("console.txt")));
        // Saving while the Console is current leaves the Input tab marked as changed.
        w.save_tab();
        QVERIFY(p.input->document()->isModified());

        // Save in the question writes where the Input tab was last saved.
        p.show_input();
        // Saving the Input tab to first.cha makes that the file the question names and Save writes
        // to.
        ui::push_file_name(env.file(QStringLiteral("first.cha")));
        w.save_tab();
        QTest::keyClicks(p.input, QStringLiteral(" more"));
        ui::reset();
        ui::push_answer(QMessageBox::Save);
        // Save in the question writes to first.cha with no dialog, and Exit then ends the loop
        // with 0.
        QCOMPARE(give_command(w, QStringLiteral("Exit")), 0);
        QCOMPARE(ui::shown_messages().size(), 1);
        QCOMPARE(ui::shown_messages()[0].text, unsaved_text(env.file(QStringLiteral("first.cha"))));
        QCOMPARE(ui::asked_dialogs(), QStringList());
        // The saved file holds both the earlier and the later typing.
        QCOMPARE(read_all(env.file(QStringLiteral("first.cha"))), QByteArray("typed more"));
    }

    // After Clear Tab the Input tab holds nothing of the file it was opened
    // from: Save in the question asks where to write the new text instead
    // of writing it over that file.
    void after_clear_tab_save_asks_for_a_file()
    {
        TestEnv env;
        const QString original = env.file(QStringLiteral("original.cha"));
        write_all(original, "*CHI:\tone .\n");
        MainWindow w;
        Parts p(w);
        w.show();
        // Opening switches to the Input tab, so the Clear Tab below empties the Input tab.
        ui::push_file_name(original);
        w.open_file_in_tab();
        ui::push_answer(QMessageBox::Yes);
        w.clear_console();
        QTest::keyClicks(p.input, QStringLiteral("new text"));
        ui::reset();
        ui::push_answer(QMessageBox::Save);
        // A cancelled save dialog stops the close, so the loop ends with kStillRunning.
        ui::push_file_name(QString());
        QCOMPARE(give_command(w, QStringLiteral("close box")), kStillRunning);
        QCOMPARE(ui::shown_messages().size(), 1);
        QCOMPARE(ui::shown_messages()[0].text, unsaved_text(QString()));
        QCOMPARE(ui::asked_dialogs(), QStringList({"Choose a file to save to"}));
        // The file the tab was opened from is never written.
        QCOMPARE(read_all(original), QByteArray("*CHI:\tone .\n"));
        // The new text stays in the tab after the close was stopped.
        QCOMPARE(p.input->toPlainText(), QStringLiteral("new text"));
    }

    // ------------------------------------------------------------ ending
    void exit_saves_the_settings_and_ends_the_loop()
    {
        TestEnv env;
        MainWindow w;
        w.show();
        const qint64 before = log_size();
        // Exit ends the loop without closing other windows, so this one is still shown afterwards.
        QWidget tool; // left open: Exit only ends the loop
        tool.show();
        // Queued so the action fires inside the loop that run_event_loop starts.
        QTimer::singleShot(0, file_action(w, "&Exit"), &QAction::trigger);
        QCOMPARE(MainWindow::run_event_loop(), 0);
        QVERIFY(tool.isVisible());
        // Exit writes the settings file.
        QVERIFY(QFileInfo::exists(Controller::settings_file()));
        // An Exit that succeeds logs nothing.
        QCOMPARE(log_since(before), QStringList());
    }

    void exit_ends_even_when_the_settings_cannot_be_saved_data()
    {
        // False puts a plain file where the configs folder would go, so the folder cannot be made.
        QTest::addColumn<bool>("read_only_folder"); // else a file stands in the folder's place
        QTest::newRow("file in place of the folder") << false;
        QTest::newRow("read-only folder") << true;
    }

    // The session's changes are lost: a Warning box says so, with the file
    // and the reason, and the program ends as ever.
    void exit_ends_even_when_the_settings_cannot_be_saved()
    {
        QFETCH(bool, read_only_folder);
        TestEnv env;
        const QString configs = env.file(QStringLiteral("configs"));
        // A file in place of the folder makes writing the settings fail.
        if (!read_only_folder)
            write_all(configs, "a file where the folder should be");
        MainWindow w;
        w.show();
        if (read_only_folder) {
            QVERIFY(QDir().mkpath(configs));
            // Takes away write permission from the folder.
            QFile::setPermissions(configs, QFile::ReadOwner | QFile::ExeOwner);
            QFile probe(QDir(configs).filePath(QStringLiteral("probe")));
            const bool writable = probe.open(QIODevice::WriteOnly);
            probe.close();
            probe.remove();
            // When a probe file can still be written, as for root, write permission is restored
            // and the row is skipped.
            if (writable) {
                QFile::setPermissions(configs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("the folder stays writable (running as root)");
            }
        }
        const qint64 before = log_size();
        QTimer::singleShot(0, tool_action(Parts(w).toolbar, QStringLiteral("Exit")), &QAction::trigger);
        QCOMPARE(MainWindow::run_event_loop(), 0);
        // Write permission is restored so the scratch folder can be removed afterwards.
        QFile::setPermissions(configs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QStringList records = log_since(before);
        QCOMPARE(records.size(), 1);
        // The log record names the failed write of the settings file.
        QVERIFY2(records[0].startsWith(QStringLiteral("ERROR main: save_configs: cannot write")), qPrintable(records[0]));
        // The reason is the text after ".cfg: "; the 6 is the length of that marker.
        const QString reason = records[0].mid(records[0].indexOf(QLatin1String(".cfg: ")) + 6);
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage box = ui::shown_messages()[0];
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Exit"));
        // The box gives the settings file's full path and the same reason as the log.
        QCOMPARE(box.text, QStringLiteral("The settings could not be saved to %1.\nError: %2")
                               .arg(env.file(QStringLiteral("configs/lemtaro.cfg")), reason));
        QVERIFY(!reason.isEmpty());
    }

    void closing_logs_the_shutdown_and_saves_nothing()
    {
        TestEnv env;
        MainWindow w;
        w.show();
        QWidget tool; // a tool window on show beside it
        tool.show();
        const qint64 before = log_size();
        // Queued so the close runs inside the loop.
        QTimer::singleShot(0, &w, &QWidget::close);
        QCOMPARE(MainWindow::run_event_loop(), 0);
        // Closing the main window also closes the other shown window.
        QVERIFY(!tool.isVisible());
        // Closing does not write the settings file.
        QVERIFY(!QFileInfo::exists(Controller::settings_file()));
        const QStringList records = log_since(before);
        QCOMPARE(records.size(), 1);
        // One shutdown record whose time reads year-month-day and hours:minutes:seconds.
        QVERIFY(QRegularExpression(QStringLiteral(R"(^INFO main: Shutdown at: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"))
                    .match(records[0])
                    .hasMatch());
    }

    void ending_waits_for_a_run_to_finish_writing_data()
    {
        QTest::addColumn<bool>("by_exit");
        QTest::newRow("Exit") << true;
        QTest::newRow("close") << false;
    }

    void ending_waits_for_a_run_to_finish_writing()
    {
        QFETCH(bool, by_exit);
        TestEnv env;
        const QString result = env.file(QStringLiteral("result.txt"));
        MainWindow w;
        Parts p(w);
        w.show();
        // Set by the run once it has begun writing; read from this thread.
        std::atomic<bool> started = false;
        // The pool deletes the SlowRun when it is done, since a QRunnable is auto-deleted by
        // default.
        QThreadPool::globalInstance()->start(new SlowRun(p.console, result, &started));
        // Ending starts only while the run is underway, so the wait is actually exercised.
        QTRY_VERIFY_WITH_TIMEOUT(started.load(), kWaitCapMs);
        QTimer::singleShot(0, [&] {
            if (by_exit)
                w.do_close();
            else
                w.close();
        });
        // The loop must keep serving events while the run works, since each append waits for the
        // GUI thread.
        QCOMPARE(MainWindow::run_event_loop(), 0);
        // The run has ended, its file closed complete, before the windows go.
        QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        // All five lines are present, and the rename to the final name happened before the program
        // ended.
        QCOMPARE(read_all(result), QByteArray("result 0\nresult 1\nresult 2\nresult 3\nresult 4\n"));
        // The last line reached the Console before the windows went.
        QVERIFY(p.console->toPlainText().endsWith(QStringLiteral("result 4")));
    }
};

// Generates a main() that makes the application object and runs every test slot in turn.
QTEST_MAIN(TestShellCommands)
#include "tst_shell_commands.moc"
