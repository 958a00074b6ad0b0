/*
 * Exercises the analysis form's widgets with Qt Test: the default layout and labels, the CSV and
 * no-speaker variants, the radio groups, Cancel, the input tooltip, the input and output choosers
 * and the Help button. Each slot builds a TestEnv, a Controller and a FakeApp bound to that
 * controller before any form. The form is handed only the controller, yet it must report that app
 * and its console. SeamForm overrides the virtual hooks exec_picker and make_help_viewer, so a
 * test sets what the picker returns and which help viewer is made, and counts the calls. Answers
 * for the output chooser's dialogs are queued through ui::push_file_name and ui::push_answer
 * before the click, and what was asked is read back afterwards.
 */
#include "form_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#if __has_include("help_dialog.h")
#include "help_dialog.h"
#include "help_viewers.h"
// Set only when the real help dialog headers are found; without it the last two slots skip instead
// of building a real viewer.
#define HAVE_HELP_DIALOG 1
#endif

namespace {

// Records every topic id handed to open_id and owns one plain QWidget, which it reports as its
// viewer widget. Formatting and raising do nothing.
class FakeHelp : public HelpViewer {
public:
    // Appends in call order, so a test can see both which topics were opened and how many times.
    void open_id(const QString &id) override { opened << id; }
    void format_help() override {}
    void raise_dialog() override {}
    // Returns whatever the QPointer still tracks, which is null once someone else has deleted the
    // widget.
    QWidget *viewer_widget() override { return widget; }
    // Deleting through the QPointer does nothing when the widget is already gone, because the
    // pointer has then dropped to null.
    ~FakeHelp() override { delete widget; }
    QStringList opened;
    // A hidden viewer that a new one replaces may be deleted by the form.
    QPointer<QWidget> widget = new QWidget;
};

// A form whose picker and new help viewer are stand-ins.
class SeamForm : public TestForm {
public:
    using TestForm::TestForm;
    // Returned by exec_picker: an empty optional acts as a cancelled picker, and a value acts as
    // the accepted file list.
    std::optional<FileList> picker_answer;
    // Counts exec_picker calls, so a test can tell whether the form went to the picker or to the
    // main window's file dialog.
    int pickers = 0;
    // Returned as is by make_help_viewer. The slots point it at FakeHelp objects on their own
    // stack, so its lifetime is theirs.
    FakeHelp *next_help = nullptr;
    // Counts make_help_viewer calls. It stays 0 while a viewer is registered on the controller.
    int help_viewers_made = 0;

protected:
    // Only counts and answers; no dialog is ever shown.
    std::optional<FileList> exec_picker() override
    {
        ++pickers;
        return picker_answer;
    }
    // Only counts and hands over next_help; it may return null if a test set nothing.
    HelpViewer *make_help_viewer() override
    {
        ++help_viewers_made;
        return next_help;
    }
};

// Builds n entries that map key_folder + "fN.cha" to "/data/fN.cha", with N running from 1 to n.
// For n = 0 the list is empty. For example, n = 2 with "/corpus/child/" gives the keys
// "/corpus/child/f1.cha" and "/corpus/child/f2.cha".
FileList files_named(int n, const QString &key_folder = QString())
{
    FileList list;
    for (int i = 1; i <= n; ++i)
        list.insert(key_folder + QStringLiteral("f%1.cha").arg(i), QStringLiteral("/data/f%1.cha").arg(i));
    return list;
}

// What the form's layout holds, top to bottom: a widget's objectName, or a
// row's own name.
QStringList rows(const AnalysisForm &form)
{
    QStringList out;
    for (int i = 0; i < form.main_layout->count(); ++i) {
        QLayoutItem *item = form.main_layout->itemAt(i);
        // Each item is taken to be either a widget or a nested layout. A nested layout reports its
        // own objectName, such as "tier_layout".
        out << (item->widget() ? item->widget()->objectName() : item->layout()->objectName());
    }
    return out;
}

} // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies the rows for the slot
// with the same name minus that suffix.
class TestFormWidgets : public QObject {
    Q_OBJECT
private slots:
    // Checks a form built with the controller alone. The Go, Cancel and Help buttons exist only
    // after add_main_buttons.
    void default_layout()
    {
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        AnalysisForm form(&c);
        // Input, output and speaker rows, in this order, and nothing else yet.
        QCOMPARE(rows(form), (QStringList{"input_group", "output_group", "tier_layout"}));
        QVERIFY(!form.findChild<QPushButton *>(QStringLiteral("go_button")));
        QCOMPARE(form.console.data(), app.console);
        QCOMPARE(form.app, &app);
        // Null, not just empty; the chooser test later tells the two apart.
        QVERIFY(form.output_file.isNull());

        auto *input_group = form.findChild<QGroupBox *>(QStringLiteral("input_group"));
        QCOMPARE(input_group->title(), QStringLiteral("Read from"));
        auto *input_button = form.findChild<QRadioButton *>(QStringLiteral("input_button"));
        auto *files_button = form.findChild<QRadioButton *>(QStringLiteral("input_files_button"));
        QCOMPARE(input_button->text(), QStringLiteral("Input tab"));
        QCOMPARE(files_button->text(), QStringLiteral("File list"));
        // "File list" is the input chosen by default, not "Input tab".
        QVERIFY(!input_button->isChecked());
        QVERIFY(files_button->isChecked());
        QCOMPARE(form.findChild<QGroupBox *>(QStringLiteral("output_group"))->title(), QStringLiteral("Output to"));
        auto *console_button = form.findChild<QRadioButton *>(QStringLiteral("console_button"));
        auto *file_button = form.findChild<QRadioButton *>(QStringLiteral("output_file_button"));
        QCOMPARE(console_button->text(), QStringLiteral("Console"));
        QCOMPARE(file_button->text(), QStringLiteral("Text File"));
        QVERIFY(console_button->isChecked());
        QVERIFY(!file_button->isChecked());
        // The two "Choose..." buttons, told apart by their names.
        auto *choose_input = form.findChild<QPushButton *>(QStringLiteral("choose_input_button"));
        auto *choose_output = form.findChild<QPushButton *>(QStringLiteral("choose_output_button"));
        QVERIFY(choose_input && choose_output && choose_input != choose_output);
        QCOMPARE(choose_input->text(), QStringLiteral("Choose..."));
        QCOMPARE(choose_output->text(), QStringLiteral("Choose..."));
        // Only the input chooser's parent is pinned to its group box; the two buttons are told
        // apart by name alone.
        QCOMPARE(choose_input->parentWidget(), input_group);
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("tier_label"))->text(), QStringLiteral("Speaker (Tier):"));
        auto *combo = form.findChild<QComboBox *>(QStringLiteral("tier_combo"));
        // Eight speaker choices, with "Child" at index 0 selected.
        QCOMPARE(combo->count(), 8);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->currentText(), QStringLiteral("Child"));
        QStringList labels;
        for (int i = 0; i < combo->count(); ++i)
            labels << combo->itemText(i);
        QCOMPARE(labels, (QStringList{"Child", "Mother", "Father", "Caregiver", "Investigator", "Participant",
                                      "Operator", "All"}));
        // The tiers keys match the combo indices: index 3, "Caregiver", maps to an alternation of
        // six codes, and index 7, "All", maps to any run of characters without a colon or white
        // space.
        QCOMPARE(form.tiers.value(3), QStringLiteral("(MOT|FAT|TAR|GRF|GRM|CAR)"));
        QCOMPARE(form.tiers.value(7), QStringLiteral(R"([^:\s]+)"));
        // Keys 0 to 7 and no others, so every combo index has a pattern.
        QCOMPARE(form.tiers.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(form.tier_layout->alignment() & Qt::AlignLeft);
        QCOMPARE(form.WAIT_CURSOR, Qt::WaitCursor);
        // Either no title at all, or the application's name.
        QVERIFY(form.windowTitle().isEmpty() || form.windowTitle() == QCoreApplication::applicationName());

        // Appends a fourth row, main_button_layout, below the speaker row.
        form.add_main_buttons();
        QCOMPARE(rows(form), (QStringList{"input_group", "output_group", "tier_layout", "main_button_layout"}));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("go_button"))->text(), QStringLiteral("Go"));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("cancel_button"))->text(), QStringLiteral("Cancel"));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("help_button"))->text(), QStringLiteral("Help"));
    }

    // With the third constructor argument false, no speaker row is built; with "CSV" as the format
    // word, the file radio reads "CSV File".
    void csv_format_and_no_speaker_row()
    {
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        AnalysisForm form(&c, nullptr, false, true, QStringLiteral("CSV"));
        QCOMPARE(form.output_file_button->text(), QStringLiteral("CSV File"));
        QCOMPARE(rows(form), (QStringList{"input_group", "output_group"}));
        QVERIFY(!form.findChild<QComboBox *>(QStringLiteral("tier_combo")));
        // The member pointer stays null as well, not only the child lookup.
        QVERIFY(!form.tier_combo);
    }

    // A form built without a speaker row, whose tier lists are set before add_tier_chooser builds
    // the combo.
    void own_speaker_lists()
    {
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        AnalysisForm form(&c, nullptr, false);
        form.tiers = {{0, QStringLiteral("CHI")}, {1, QStringLiteral("(MOT|FAT)")}};
        form.tier_labels = {QStringLiteral("Target Child"), QStringLiteral("Parents")};
        // The combo is filled from tiers and tier_labels as they stand at this call: two entries
        // here.
        form.add_tier_chooser();
        QCOMPARE(form.tier_combo->count(), 2);
        QCOMPARE(form.tier_combo->itemText(1), QStringLiteral("Parents"));
        // Lists changed after the call leave the combo as it was.
        form.tier_labels = {QStringLiteral("X")};
        QCOMPARE(form.tier_combo->count(), 2);
    }

    // The input and output radios form two exclusive groups: a click checks one button and
    // unchecks its partner, and leaves the other group's choice unchanged.
    void radio_groups_are_exclusive_and_independent()
    {
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        AnalysisForm form(&c);
        form.show();
        QTest::mouseClick(form.input_button, Qt::LeftButton);
        QVERIFY(form.input_button->isChecked());
        QVERIFY(!form.input_files_button->isChecked());
        QVERIFY(form.console_button->isChecked());
        QTest::mouseClick(form.output_file_button, Qt::LeftButton);
        QVERIFY(form.output_file_button->isChecked());
        QVERIFY(!form.console_button->isChecked());
        QVERIFY(form.input_button->isChecked());
        QTest::mouseClick(form.input_files_button, Qt::LeftButton);
        QVERIFY(form.input_files_button->isChecked());
        QVERIFY(!form.input_button->isChecked());
        QVERIFY(form.output_file_button->isChecked());
    }

    // TestForm already has cancel_button and tier_combo, unlike a plain AnalysisForm, which needs
    // add_main_buttons first.
    void cancel_hides_and_keeps_the_choices()
    {
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        TestForm form(&c);
        // Shown first, so that hiding by Cancel can be seen through isVisible.
        form.show();
        form.input_button->setChecked(true);
        form.output_file_button->setChecked(true);
        // Index 5 is "Participant", well away from the default index 0, so a reset would show.
        form.tier_combo->setCurrentIndex(5);
        form.output_file = env.file(QStringLiteral("r.txt"));
        // Cancel only hides the form: the radios, the speaker and the chosen file all survive.
        QTest::mouseClick(form.cancel_button, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(form.input_button->isChecked());
        QVERIFY(form.output_file_button->isChecked());
        QCOMPARE(form.tier_combo->currentIndex(), 5);
        QCOMPARE(form.output_file, env.file(QStringLiteral("r.txt")));
    }

    // The input chooser's tooltip lists the file names one per line, at most ten of them, then
    // "... N more file(s)" for the rest. With 12 files: f1 to f10, then "... 2 more file(s)". With
    // 0 files: "No files chosen".
    void tooltip_of_the_input_button_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("key_folder"); // before each key's name
        QTest::addColumn<QString>("tip");
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("f%1.cha").arg(i);
        QTest::newRow("none") << 0 << "" << QStringLiteral("No files chosen");
        QTest::newRow("three") << 3 << "" << QStringLiteral("f1.cha\nf2.cha\nf3.cha");
        QTest::newRow("ten") << 10 << "" << ten.join(QLatin1Char('\n'));
        QTest::newRow("eleven") << 11 << "" << ten.join(QLatin1Char('\n')) + QStringLiteral("\n... 1 more file(s)");
        QTest::newRow("twelve") << 12 << "" << ten.join(QLatin1Char('\n')) + QStringLiteral("\n... 2 more file(s)");
        // Keys that carry a folder show only the text after the last slash, so
        // "/corpus/child/f1.cha" shows as "f1.cha".
        QTest::newRow("keys holding a folder show the name after the last slash")
            << 2 << "/corpus/child/" << QStringLiteral("f1.cha\nf2.cha");
    }

    void tooltip_of_the_input_button()
    {
        QFETCH(int, files);
        QFETCH(QString, key_folder);
        QFETCH(QString, tip);
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        // The list is set on the controller before the form is built, so the tooltip must be
        // computed at construction.
        c.set_list_of_files(files_named(files, key_folder));
        AnalysisForm form(&c);
        QCOMPARE(form.choose_input_button->toolTip(), tip);
    }

    // "Input tab" sends the click to the main window's file dialog; "File list" sends it to the
    // picker, whose answer decides the list and the tooltip.
    void choose_reads_the_input_tab_or_the_file_list()
    {
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        c.set_list_of_files(files_named(2));
        SeamForm form(&c);
        // "Input tab": the main window's file dialog, no picker.
        form.input_button->setChecked(true);
        QTest::mouseClick(form.choose_input_button, Qt::LeftButton);
        QCOMPARE(app.open_file_calls, 1);
        QCOMPARE(form.pickers, 0);

        // "File list", picker left with Cancel: the tooltip stays.
        form.input_files_button->setChecked(true);
        // Changed behind the form's back: after a cancelled picker the tooltip still shows the two
        // files from construction, and the controller still holds these three.
        c.set_list_of_files(files_named(3)); // what a cancelled picker leaves
        QTest::mouseClick(form.choose_input_button, Qt::LeftButton);
        QCOMPARE(form.pickers, 1);
        QCOMPARE(form.choose_input_button->toolTip(), QStringLiteral("f1.cha\nf2.cha"));
        QCOMPARE(c.get_list_of_files().size(), 3);

        // Accepted: the picker's list is stored and shown.
        FileList chosen;
        chosen.insert(QStringLiteral("c.cha"), QStringLiteral("/x/c.cha"));
        chosen.insert(QStringLiteral("a.cha"), QStringLiteral("/x/a.cha"));
        chosen.insert(QStringLiteral("b.cha"), QStringLiteral("/x/b.cha"));
        form.picker_answer = chosen;
        QTest::mouseClick(form.choose_input_button, Qt::LeftButton);
        // An accepted answer replaces the controller's list outright.
        QVERIFY(c.get_list_of_files() == chosen);
        // Inserted as c, a, b and shown in that order, so the tooltip follows the list's own order
        // and is not sorted.
        QCOMPARE(form.choose_input_button->toolTip(), QStringLiteral("c.cha\na.cha\nb.cha"));

        // An accepted but empty list still replaces the old one and brings back the "No files
        // chosen" tip.
        form.picker_answer = FileList();
        QTest::mouseClick(form.choose_input_button, Qt::LeftButton);
        QCOMPARE(form.choose_input_button->toolTip(), QStringLiteral("No files chosen"));
        // Still 1: no "File list" click reached the main window's dialog.
        QCOMPARE(app.open_file_calls, 1);
    }

    // Rules for the name the output dialog returns. A name without a dot gets the format's suffix;
    // a name with any dot, even a trailing one, is kept as typed. Any format word other than
    // "Text" is treated as CSV. A confirmation box appears only when the suffixed name already
    // exists. If the answer is No, the dialog is asked again. An empty answer is a cancel.
    void choosing_the_result_file_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("answers"); // the dialog's answers in turn
        QTest::addColumn<QString>("existing");    // a file present beforehand
        QTest::addColumn<int>("confirmations");   // the Yes/No boxes shown
        QTest::addColumn<QString>("chosen");

        QTest::newRow("text, with suffix") << "Text" << QStringList{"r.txt"} << "" << 0 << "r.txt";
        QTest::newRow("csv, suffix added") << "CSV" << QStringList{"results"} << "" << 0 << "results.csv";
        QTest::newRow("text, other suffix kept") << "Text" << QStringList{"r.log"} << "" << 0 << "r.log";
        QTest::newRow("text, suffix added") << "Text" << QStringList{"results"} << "" << 0 << "results.txt";
        QTest::newRow("csv, a dot in the name keeps it as typed")
            << "CSV" << QStringList{"results.v2"} << "" << 0 << "results.v2";
        QTest::newRow("text, a name ending in a dot is kept") << "Text" << QStringList{"r."} << "" << 0 << "r.";
        QTest::newRow("any other word asks for CSV") << "Excel" << QStringList{"out"} << "" << 0 << "out.csv";
        // A cancel leaves output_file empty but not null, and the earlier choice is gone.
        QTest::newRow("cancel") << "Text" << QStringList{""} << "" << 0 << "";
        // The dialog has asked about the name as typed: it stays as typed.
        QTest::newRow("name as typed exists") << "Text" << QStringList{"old"} << "old" << 0 << "old";
        QTest::newRow("suffixed name exists, replaced")
            << "CSV" << QStringList{"old"} << "old.csv" << 1 << "old.csv";
        // The first answer "old" becomes "old.csv", which exists, so one box is shown. No brings
        // the dialog back, and "new" becomes "new.csv", which does not exist, so there is no
        // second box.
        QTest::newRow("suffixed name exists, not replaced, another name")
            << "CSV" << QStringList{"old", "new"} << "old.csv" << 1 << "new.csv";
    }

    void choosing_the_result_file()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, answers);
        QFETCH(QString, existing);
        QFETCH(int, confirmations);
        QFETCH(QString, chosen);
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        AnalysisForm form(&c, nullptr, true, true, format);
        // An earlier choice is already in place, so the cancel row shows that it is overwritten
        // rather than kept.
        form.output_file = env.file(QStringLiteral("earlier.txt"));
        if (!existing.isEmpty())
            write_all(env.file(existing), "keep");
        for (const QString &a : answers)
            ui::push_file_name(a.isEmpty() ? QString() : env.file(a));
        // Two answers mean the first suffixed name was refused with No; one answer with a box
        // means Yes.
        if (answers.size() > 1)
            ui::push_answer(QMessageBox::No);
        else if (confirmations)
            ui::push_answer(QMessageBox::Yes);
        QTest::mouseClick(form.choose_output_button, Qt::LeftButton);
        QCOMPARE(form.output_file, chosen.isEmpty() ? QString() : env.file(chosen));
        QVERIFY(!form.output_file.isNull());
        // The dialog is shown once per queued answer, each time with the same title.
        QCOMPARE(ui::asked_dialogs(),
                 QStringList(answers.size(), QStringLiteral("Choose a new or existing file to save to")));
        // Only "Text" gets the text filter; every other format word gets the CSV filter.
        const QString filter = format == QLatin1String("Text") ? QStringLiteral("Text Files (*.txt);;All Files(*.*)")
                                                               : QStringLiteral("CSV Files (*.csv);;All Files(*.*)");
        QCOMPARE(ui::asked_filters(), QStringList(answers.size(), filter));
        QCOMPARE(ui::shown_messages().size(), confirmations);
        // Each box names the existing file by its file name alone and offers Yes and No, with No
        // as the default.
        for (const ui::ShownMessage &box : ui::shown_messages()) {
            QCOMPARE(box.text, QFileInfo(existing).fileName() +
                                   QStringLiteral(" already exists.\nDo you want to replace it?"));
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box.default_button, QMessageBox::No);
        }
        // Neither the radios nor the file are touched.
        QVERIFY(form.console_button->isChecked());
        if (!existing.isEmpty())
            QCOMPARE(read_all(env.file(existing)), QByteArray("keep"));
    }

    // The topic goes to the viewer registered on the controller when there is one. Otherwise the
    // form makes a viewer, opens it at the topic, shows it and keeps it in help_doc.
    void help_opens_the_forms_topic()
    {
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        FakeHelp registered;
        c.set_help(&registered);
        SeamForm form(&c); // its topic is "mlu"
        QTest::mouseClick(form.help_button, Qt::LeftButton);
        QCOMPARE(registered.opened, QStringList{QStringLiteral("mlu")});
        // The registered viewer is used as is, with no new one made.
        QCOMPARE(form.help_doc.get(), &registered);
        QCOMPARE(form.help_viewers_made, 0);

        // None registered: a new viewer, opened at the topic and shown.
        c.set_help(nullptr);
        FakeHelp made;
        form.next_help = &made;
        QTest::mouseClick(form.help_button, Qt::LeftButton);
        QCOMPARE(form.help_viewers_made, 1);
        QCOMPARE(made.opened, QStringList{QStringLiteral("mlu")});
        // A newly made viewer's widget is shown, not only opened at the topic.
        QVERIFY(made.widget->isVisible());
        QCOMPARE(form.help_doc.get(), &made);

        // A viewer that is destroyed is not held on to.
        {
            FakeHelp gone;
            form.next_help = &gone;
            // Clears the registration left by the click before, so this click makes a viewer
            // again.
            c.set_help(nullptr);
            QTest::mouseClick(form.help_button, Qt::LeftButton);
            QCOMPARE(form.help_doc.get(), &gone);
        }
        // Once that viewer is destroyed at the end of the block, both the form's help_doc and the
        // controller's registration read null.
        QVERIFY(form.help_doc.get() == nullptr);
        QVERIFY(c.get_help() == nullptr);

        // Without a topic the button opens "top".
        AnalysisForm plain(&c);
        plain.add_main_buttons();
        c.set_help(&registered);
        QTest::mouseClick(plain.help_button, Qt::LeftButton);
        QCOMPARE(registered.opened, (QStringList{QStringLiteral("mlu"), QStringLiteral("top")}));
    }

    // With nothing registered, the form's own make_help_viewer builds the real viewer, registers
    // it on the controller and shows it; a second click reuses it.
    void help_builds_the_real_viewer_when_none_is_registered()
    {
#ifndef HAVE_HELP_DIALOG
        QSKIP("the help viewer is not built");
#else
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        TestForm form(&c);
        QTest::mouseClick(form.help_button, Qt::LeftButton);
        QVERIFY(c.get_help());
        QCOMPARE(form.help_doc.get(), c.get_help());
        QVERIFY(c.get_help()->viewer_widget()->isVisible());
        // Again while it is open: the same viewer.
        HelpViewer *first = c.get_help();
        QTest::mouseClick(form.help_button, Qt::LeftButton);
        QCOMPARE(c.get_help(), first);
        // Deleting the viewer's widget ends the viewer before the form and controller go out of
        // scope.
        delete first->viewer_widget();
#endif
    }

    // Help pressed again and again, the viewer closed in between, leaves one
    // viewer: the hidden one a new viewer replaces goes.
    void help_cycles_leave_one_viewer()
    {
#ifndef HAVE_HELP_DIALOG
        QSKIP("the help viewer is not built");
#else
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        TestForm form(&c);
        // Lists the HelpDialog objects alive right now; it is checked empty before the first
        // click.
        const auto viewers = live_help_viewers;
        QVERIFY(viewers().isEmpty());
        for (int i = 0; i < 10; ++i) {
            QTest::mouseClick(form.help_button, Qt::LeftButton);
            const QList<HelpDialog *> now = viewers();
            QCOMPARE(now.size(), 1);
            QVERIFY(now.first()->isVisible());
            QCOMPARE(form.help_doc.get(), static_cast<HelpViewer *>(now.first()));
            // Closing the viewer also clears the controller's registration, as the next check
            // shows.
            now.first()->close();
            QVERIFY(!c.get_help());
        }
        // Deletes whatever viewers are still alive, so none outlive the slot.
        for (HelpDialog *h : viewers())
            delete h;
#endif
    }
};

// QTEST_MAIN provides a QApplication, which the widgets and mouse clicks here need.
QTEST_MAIN(TestFormWidgets)
#include "tst_form_widgets.moc"
