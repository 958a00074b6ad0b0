/*
 * Drives TranscriptPicker, a dialog that reads its folder and chosen files from a Controller,
 * shows the folder through a QFileSystemModel in a list view, and keeps the chosen transcripts in
 * a QListWidget that the tests compare with the controller's FileList. Each test builds a
 * temporary Corpus folder, answers "Choose Folder..." in advance through ui::push_file_name, and
 * counts beeps through a FakeApp set on the controller. The model lists folders in the background,
 * so tests that click in the view first wait with wait_listed or wait_shows until the rows are
 * sorted and laid out. The checks cover the first layout, adding by double click and by selection,
 * removal, Clear All, Save and Cancel, and Select All while a large folder is still being listed.
 */
#include "beep_app.h"
#include "controller.h"
#include "logger.h"
#include "test_env.h"
#include "transcript_picker.h"

#include <QAccessible>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTimer>

namespace {

using FakeApp = BeepCountingApp;

// A folder as researchers have them: three transcripts, a note and a
// sub-folder that holds a transcript of its own.
struct Corpus {
    // QTemporaryDir removes the folder and everything written into it when the Corpus goes out of
    // scope.
    QTemporaryDir dir;
    QString folder;
    Corpus()
    {
        folder = dir.path();
        // The names are written out of order (b, a, c), so the tests can show that the view sorts
        // them while the chosen list keeps the order in which files were added.
        for (const char *name : {"b.cha", "a.cha", "c.cha"})
            write_all(path(QLatin1String(name)), "@Begin\n*CHI:\thi .\n@End\n");
        write_all(path(QStringLiteral("notes.txt")), "not a transcript\n");
        // d.cha lies one level down, so the corpus view shows only the folder sub, and d.cha is
        // reached by showing sub itself.
        write_all(path(QStringLiteral("sub/d.cha")), "@Begin\n@End\n");
    }
    // Joins with '/', so a name such as "sub/d.cha" gives a path inside a sub-folder.
    QString path(const QString &name) const { return folder + QLatin1Char('/') + name; }
};

// Texts of the chosen-files list, top to bottom.
QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// File names under the view's root in the model's row order; comparing them with an expected list
// checks that the sorting has already been applied.
QStringList view_rows(const TranscriptPicker &p)
{
    QStringList out;
    const QModelIndex root = p.list_view->rootIndex();
    for (int i = 0; i < p.model->rowCount(root); ++i)
        out << p.model->fileName(p.model->index(i, 0, root));
    return out;
}

// The key is the text after the last '/', so ".../c.cha" gives the key "c.cha" with the full path
// as its value; the order of paths given is the order of insertion.
FileList files_of(const QStringList &paths)
{
    FileList list;
    for (const QString &p : paths)
        list.insert(p.mid(p.lastIndexOf(QLatin1Char('/')) + 1), p);
    return list;
}

// The corpus folder as the sorted view shows it: the folder sub first, then files by name.
// notes.txt stays listed because the model greys out files that fail its name filter instead of
// hiding them.
const QStringList kFolderRows = {QStringLiteral("sub"), QStringLiteral("a.cha"), QStringLiteral("b.cha"),
                                 QStringLiteral("c.cha"), QStringLiteral("notes.txt")};


// Shows the picker and waits until the folder view shows `expected`,
// sorted and laid out, so that clicks land on the right entry.
bool wait_shows(TranscriptPicker &p, const QStringList &expected)
{
    // Returns false instead of failing, so that the QVERIFY at the call site reports where the
    // wait broke off.
    p.show();
    if (!QTest::qWaitForWindowExposed(&p, kWaitCapMs))
        return false;
    if (!wait_until([&] { return view_rows(p) == expected; }))
        return false;
    // The last row under the root is the last one to be laid out; once it has a non-empty rect,
    // clicks on any row can land.
    const QModelIndex last = p.model->index(p.model->rowCount(p.list_view->rootIndex()) - 1, 0,
                                            p.list_view->rootIndex());
    return wait_until([&] { return !p.list_view->visualRect(last).isEmpty(); });
}

// The same for the corpus folder, once the model has reported it loaded.
bool wait_listed(TranscriptPicker &p, QSignalSpy &loaded)
{
    p.show();
    if (!QTest::qWaitForWindowExposed(&p, kWaitCapMs))
        return false;
    // directoryLoaded may have fired before this call, so the spy is checked first; waiting for a
    // signal that has already come would only time out.
    if (loaded.isEmpty() && !loaded.wait(kWaitCapMs))
        return false;
    return wait_shows(p, kFolderRows);
}

void click(QListView *view, const QModelIndex &index)
{
    // Clicks the centre of the entry's rect, so the entry must already be laid out or the click
    // lands on an empty spot.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void double_click(QAbstractItemView *view, const QModelIndex &index)
{
    // A real double click: press and release, then the double-click event.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

} // namespace

class TestTranscriptPicker : public QObject {
    Q_OBJECT
private slots:
    // With an empty controller the picker opens hidden, as a top-level window, at a fixed
    // geometry, with no folder, nothing listed and no root in the view.
    void first_opening_shows_no_folder()
    {
        TestEnv env;
        Controller c;
        TranscriptPicker p(&c);
        QCOMPARE(p.windowTitle(), QStringLiteral("Choose Files"));
        QCOMPARE(p.findChild<QLabel *>(QStringLiteral("folder_label"))->text(), QStringLiteral("No folder chosen"));
        QCOMPARE(p.findChild<QListWidget *>(QStringLiteral("file_list"))->count(), 0);
        QVERIFY(!p.list_view->rootIndex().isValid());
        QVERIFY(!p.isVisible());
        QVERIFY(p.parentWidget() == nullptr);
        QCOMPARE(p.geometry(), QRect(100, 100, 650, 500));
#ifdef Q_OS_WIN
        const int middle_width = 95;
#else
        const int middle_width = 105;
#endif
        struct Button {
            const char *name;
            QString text;
            QSize size;
        };
        // Each button is found by object name and must have its text, a fixed size (minimum equal
        // to maximum) and a white style sheet.
        const QList<Button> buttons{{"choose_folder_button", QStringLiteral("Choose Folder..."), QSize(100, 25)},
                                    {"add_selected_button", QStringLiteral("Add Selected>"), QSize(middle_width, 25)},
                                    {"select_all_button", QStringLiteral("<Select All"), QSize(middle_width, 25)},
                                    {"clear_button", QStringLiteral("Clear All>"), QSize(middle_width, 25)},
                                    {"deselect_button", QStringLiteral("<Unselect All"), QSize(middle_width, 25)},
                                    {"save_button", QStringLiteral("Save"), QSize(75, 30)},
                                    {"cancel_button", QStringLiteral("Cancel"), QSize(75, 30)}};
        for (const Button &b : buttons) {
            auto *button = p.findChild<QPushButton *>(QLatin1String(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), b.text);
            QCOMPARE(button->minimumSize(), b.size);
            QCOMPARE(button->maximumSize(), b.size);
            QCOMPARE(button->styleSheet(), QStringLiteral("background-color: white"));
        }
        // The middle buttons stand top to bottom in this order.
        QStringList middle;
        for (int i = 0; i < p.button_pane_layout->count(); ++i)
            middle << p.button_pane_layout->itemAt(i)->widget()->objectName();
        QCOMPARE(middle, (QStringList{"add_selected_button", "select_all_button", "clear_button", "deselect_button"}));
        QStringList labels;
        for (const QLabel *label : p.findChildren<QLabel *>())
            labels << label->text();
        // findChildren gives no promised order, so the texts are sorted before the comparison.
        labels.sort();
        QCOMPARE(labels, (QStringList{"Files:", "Folder:", "No folder chosen", "Selected:"}));
        for (const QLabel *label : p.findChildren<QLabel *>())
            QVERIFY(label->styleSheet().isEmpty());
        QCOMPARE(p.styleSheet(), QStringLiteral("background-color: lightblue"));
        QCOMPARE(p.list_view->styleSheet(), QStringLiteral("background-color: white"));
        QCOMPARE(p.file_list->styleSheet(), QStringLiteral("background-color: white"));
        // The model lists files and all folders but not "." or ".."; only *.cha files pass the
        // name filter, and nameFilterDisables keeps the other files shown but not enabled.
        QCOMPARE(p.model->filter(), QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
        QCOMPARE(p.model->nameFilters(), QStringList{"*.cha"});
        QVERIFY(p.model->nameFilterDisables());
        // Many entries can be selected in the folder view at once, but only one row at a time in
        // the chosen list.
        QCOMPARE(p.list_view->selectionMode(), QAbstractItemView::MultiSelection);
        QCOMPARE(p.file_list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(p.get_files().isEmpty());
    }

    // A controller that already holds a folder and files: the picker opens on that folder and
    // keeps the files in the controller's order c, a, b, not sorted.
    void reopening_shows_folder_and_chosen_files_in_order()
    {
        TestEnv env;
        Corpus corpus;
        Controller c;
        c.set_main_folder(corpus.folder);
        c.set_list_of_files(files_of({corpus.path("c.cha"), corpus.path("a.cha"), corpus.path("b.cha")}));
        TranscriptPicker p(&c);
        // The spy is made before any event is processed, so the directoryLoaded of the first
        // listing is still caught.
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        QCOMPARE(p.windowTitle(), QStringLiteral("Choose Files - ") + corpus.folder);
        QCOMPARE(p.folder_label->text(), corpus.folder);
        QCOMPARE(p.model->filePath(p.list_view->rootIndex()), corpus.folder);
        QCOMPARE(rows(p.file_list), (QStringList{"c.cha", "a.cha", "b.cha"}));
        QVERIFY(wait_listed(p, loaded));
    }

    // A main folder that no longer exists is still named in the title and label, but the view gets
    // no root.
    void removed_main_folder_is_still_named()
    {
        TestEnv env;
        Controller c;
        // Nothing is written at this path, so the folder does not exist.
        const QString gone = env.file(QStringLiteral("gone"));
        c.set_main_folder(gone);
        TranscriptPicker p(&c);
        QCOMPARE(p.windowTitle(), QStringLiteral("Choose Files - ") + gone);
        QCOMPARE(p.folder_label->text(), gone);
        QVERIFY(!p.list_view->rootIndex().isValid());
    }

    // Choosing a folder answers the dialog with the name queued by push_file_name, shows that
    // folder and empties the chosen list both in the picker and in the controller.
    void choosing_a_folder_lists_transcripts_and_empties_the_list()
    {
        TestEnv env;
        Corpus corpus;
        Controller c;
        c.set_list_of_files(files_of({env.file(QStringLiteral("old.cha"))}));
        TranscriptPicker p(&c);
        QCOMPARE(p.file_list->count(), 1);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);

        ui::push_file_name(corpus.folder);
        QTest::mouseClick(p.choose_folder_button, Qt::LeftButton);
        // asked_dialogs records the titles of the dialogs that were asked; the first one must be
        // the folder dialog.
        QCOMPARE(ui::asked_dialogs().value(0), QStringLiteral("Choose folder"));
        QCOMPARE(p.windowTitle(), QStringLiteral("Choose Files - ") + corpus.folder);
        QCOMPARE(p.folder_label->text(), corpus.folder);
        QCOMPARE(c.get_main_folder(), corpus.folder);
        QCOMPARE(p.file_list->count(), 0);
        QVERIFY(c.get_list_of_files().isEmpty());
        QVERIFY(p.get_files().isEmpty());
        QCOMPARE(p.model->filePath(p.list_view->rootIndex()), corpus.folder);
        QVERIFY(wait_listed(p, loaded));

        // Transcripts and folders can be chosen; other files are disabled.
        auto enabled = [&](const char *name) {
            // Whether an entry can be chosen is read from its model flags through the path index.
            return bool(p.model->flags(p.model->index(corpus.path(QLatin1String(name)))) & Qt::ItemIsEnabled);
        };
        QVERIFY(enabled("a.cha"));
        QVERIFY(enabled("sub"));
        QVERIFY(!enabled("notes.txt"));
        // Clicking an entry that is not enabled selects nothing.
        click(p.list_view, p.model->index(corpus.path(QStringLiteral("notes.txt"))));
        QVERIFY(p.list_view->selectionModel()->selectedIndexes().isEmpty());
    }

    void cancelled_or_unknown_folder_changes_nothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("dialog cancelled") << true;
        QTest::newRow("folder not found") << false;
    }
    // Neither a cancelled dialog nor a path that does not exist changes the title, the label, the
    // controller's folder, the chosen files or the view's root.
    void cancelled_or_unknown_folder_changes_nothing()
    {
        QFETCH(bool, cancel);
        TestEnv env;
        Corpus corpus;
        Controller c;
        c.set_main_folder(corpus.folder);
        c.set_list_of_files(files_of({corpus.path("a.cha")}));
        TranscriptPicker p(&c);
        // A null QString stands for the cancelled dialog, an unknown path for the folder that
        // cannot be found.
        ui::push_file_name(cancel ? QString() : env.file(QStringLiteral("no/such/folder")));
        QTest::mouseClick(p.choose_folder_button, Qt::LeftButton);
        QCOMPARE(p.windowTitle(), QStringLiteral("Choose Files - ") + corpus.folder);
        QCOMPARE(p.folder_label->text(), corpus.folder);
        QCOMPARE(c.get_main_folder(), corpus.folder);
        QCOMPARE(rows(p.file_list), QStringList{"a.cha"});
        QCOMPARE(c.get_list_of_files().keys(), QStringList{"a.cha"});
        QCOMPARE(p.model->filePath(p.list_view->rootIndex()), corpus.folder);
    }

    // A double click on a transcript appends it after the files already chosen and records its
    // full path in file_list_selection.
    void double_click_adds_a_transcript_once()
    {
        TestEnv env;
        Corpus corpus;
        Controller c;
        FakeApp app;
        c.set_app(&app);
        c.set_main_folder(corpus.folder);
        c.set_list_of_files(files_of({corpus.path("c.cha")}));
        TranscriptPicker p(&c);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        QVERIFY(wait_listed(p, loaded));

        double_click(p.list_view, p.model->index(corpus.path(QStringLiteral("b.cha"))));
        QCOMPARE(app.beeps, 0);
        QCOMPARE(p.file_list_selection, corpus.path(QStringLiteral("b.cha")));
        QCOMPARE(rows(p.file_list), (QStringList{"c.cha", "b.cha"}));
        QCOMPARE(c.get_list_of_files().values(), (QStringList{corpus.path("c.cha"), corpus.path("b.cha")}));

        // Already listed: a beep and no change.
        double_click(p.list_view, p.model->index(corpus.path(QStringLiteral("b.cha"))));
        QCOMPARE(app.beeps, 1);
        QCOMPARE(rows(p.file_list), (QStringList{"c.cha", "b.cha"}));
        QCOMPARE(c.get_list_of_files().size(), 2);

        // A folder is not opened and not added.
        double_click(p.list_view, p.model->index(corpus.path(QStringLiteral("sub"))));
        QCOMPARE(app.beeps, 2);
        QCOMPARE(p.model->filePath(p.list_view->rootIndex()), corpus.folder);
        QCOMPARE(c.get_list_of_files().size(), 2);
    }

    // add_file, the slot behind the double click, beeps and adds nothing while no folder is
    // chosen.
    void double_click_before_any_choice_beeps()
    {
        TestEnv env;
        Controller c;
        FakeApp app;
        c.set_app(&app);
        TranscriptPicker p(&c);
        // Called directly, because with no folder the view has no entries to click.
        p.add_file();
        QCOMPARE(app.beeps, 1);
        QVERIFY(c.get_list_of_files().isEmpty());
    }

    void select_all_then_add_selected_adds_transcripts_in_view_order()
    {
        TestEnv env;
        Corpus corpus;
        Controller c;
        FakeApp app;
        c.set_app(&app);
        c.set_main_folder(corpus.folder);
        c.set_list_of_files(files_of({corpus.path("b.cha")}));
        TranscriptPicker p(&c);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        QVERIFY(wait_listed(p, loaded));

        // "<Select All" selects only enabled entries, so notes.txt is left out, while the folder
        // sub can still be selected.
        QTest::mouseClick(p.select_all_button, Qt::LeftButton);
        QModelIndexList selected = p.list_view->selectionModel()->selectedIndexes();
        QVERIFY(!selected.isEmpty());
        for (const QModelIndex &i : selected)
            QVERIFY(p.model->fileName(i) != QStringLiteral("notes.txt"));

        // b.cha was already chosen and sub is a folder; both are passed over without a beep, and
        // a.cha then c.cha follow in view order after b.cha.
        QTest::mouseClick(p.add_selected_button, Qt::LeftButton);
        QCOMPARE(app.beeps, 0);
        QCOMPARE(rows(p.file_list), (QStringList{"b.cha", "a.cha", "c.cha"}));
        QCOMPARE(c.get_list_of_files().values(),
                 (QStringList{corpus.path("b.cha"), corpus.path("a.cha"), corpus.path("c.cha")}));
        QCOMPARE(p.get_files(), c.get_list_of_files());
        // The selection stays; adding again adds nothing twice.
        QCOMPARE(p.list_view->selectionModel()->selectedIndexes().size(), selected.size());
        // Adding the same selection again finds nothing new, which still gives no beep.
        QTest::mouseClick(p.add_selected_button, Qt::LeftButton);
        QCOMPARE(app.beeps, 0);
        QCOMPARE(rows(p.file_list), (QStringList{"b.cha", "a.cha", "c.cha"}));

        QTest::mouseClick(p.deselect_button, Qt::LeftButton);
        QVERIFY(p.list_view->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(rows(p.file_list), (QStringList{"b.cha", "a.cha", "c.cha"}));
        // Only an empty selection beeps on "Add Selected>".
        QTest::mouseClick(p.add_selected_button, Qt::LeftButton);
        QCOMPARE(app.beeps, 1);
        QCOMPARE(c.get_list_of_files().size(), 3);
    }

    // Clicked entries are added in the order they were selected, not in view order, and a selected
    // folder is passed over.
    void clicked_entries_are_added_in_the_order_selected()
    {
        TestEnv env;
        Corpus corpus;
        Controller c;
        FakeApp app;
        c.set_app(&app);
        c.set_main_folder(corpus.folder);
        TranscriptPicker p(&c);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        QVERIFY(wait_listed(p, loaded));

        click(p.list_view, p.model->index(corpus.path(QStringLiteral("c.cha"))));
        click(p.list_view, p.model->index(corpus.path(QStringLiteral("sub"))));
        click(p.list_view, p.model->index(corpus.path(QStringLiteral("a.cha"))));
        // file_list_selection follows the last click, even though the folder sub was clicked
        // between c.cha and a.cha.
        QCOMPARE(p.file_list_selection, corpus.path(QStringLiteral("a.cha")));
        QTest::mouseClick(p.add_selected_button, Qt::LeftButton);
        QCOMPARE(app.beeps, 0);
        QCOMPARE(rows(p.file_list), (QStringList{"c.cha", "a.cha"}));
    }

    // What was selected in one folder is out of sight once another folder
    // is shown: "Add Selected>" adds only what is selected there.
    void add_selected_after_choosing_a_folder_data()
    {
        // Folders relative to the corpus ("." the corpus itself, "other" a
        // folder beside it); "*" stands for "<Select All".
        QTest::addColumn<QString>("first");
        // picked_first and picked_next are names inside the first and next folder; added lists
        // paths relative to the corpus, which are both the expected rows (by file name) and the
        // controller's values.
        QTest::addColumn<QStringList>("picked_first");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QStringList>("picked_next");
        QTest::addColumn<QStringList>("added");
        // Choosing "other" ends the selection made in the corpus, and nothing is picked there, so
        // "Add Selected>" beeps and adds nothing.
        QTest::newRow("picked in A, nothing in B")
            << "." << QStringList{"a.cha", "c.cha"} << "other" << QStringList{} << QStringList{};
        QTest::newRow("picked in A, one in B")
            << "." << QStringList{"a.cha", "c.cha"} << "other" << QStringList{"y.cha"} << QStringList{"other/y.cha"};
        // Select All in the first folder does not carry over: only the two transcripts of "other"
        // are added.
        QTest::newRow("all of A, all of B")
            << "." << QStringList{"*"} << "other" << QStringList{"*"}
            << QStringList{"other/x.cha", "other/y.cha"};
        // Going up from sub to the corpus folder drops the selection of d.cha.
        QTest::newRow("picked in a sub-folder, nothing in the folder above")
            << "sub" << QStringList{"d.cha"} << "." << QStringList{} << QStringList{};
        QTest::newRow("picked in a folder, one in its sub-folder")
            << "." << QStringList{"a.cha"} << "sub" << QStringList{"d.cha"} << QStringList{"sub/d.cha"};
    }

    void add_selected_after_choosing_a_folder()
    {
        QFETCH(QString, first);
        QFETCH(QStringList, picked_first);
        QFETCH(QString, next);
        QFETCH(QStringList, picked_next);
        QFETCH(QStringList, added);
        TestEnv env;
        Corpus corpus;
        // "other" is made inside the corpus folder, so the corpus view now lists it first among
        // the folders.
        for (const char *name : {"other/x.cha", "other/y.cha"})
            write_all(corpus.path(QLatin1String(name)), "@Begin\n@End\n");
        // What each folder's view shows once sorted, folders first and then files by name.
        const QMap<QString, QStringList> shown{{".", {"other", "sub", "a.cha", "b.cha", "c.cha", "notes.txt"}},
                                               {"sub", {"d.cha"}},
                                               {"other", {"x.cha", "y.cha"}}};
        // "." stands for the corpus folder itself; any other name is a path under it.
        const auto folder = [&](const QString &name) {
            return name == QLatin1String(".") ? corpus.folder : corpus.path(name);
        };
        Controller c;
        FakeApp app;
        c.set_app(&app);
        c.set_main_folder(folder(first));
        TranscriptPicker p(&c);
        // "*" presses "<Select All"; any other name is clicked in the view of folder `in`, so that
        // folder must be shown and laid out first.
        const auto pick = [&](const QString &in, const QStringList &names) {
            for (const QString &name : names) {
                if (name == QLatin1String("*"))
                    QTest::mouseClick(p.select_all_button, Qt::LeftButton);
                else
                    click(p.list_view, p.model->index(folder(in) + QLatin1Char('/') + name));
            }
        };
        QVERIFY(wait_shows(p, shown[first]));
        pick(first, picked_first);
        // Makes sure the first pick took effect, so that the empty selection checked after the
        // folder change is due to that change.
        QVERIFY(!p.list_view->selectionModel()->selectedIndexes().isEmpty());

        ui::push_file_name(folder(next));
        QTest::mouseClick(p.choose_folder_button, Qt::LeftButton);
        QCOMPARE(p.model->filePath(p.list_view->rootIndex()), folder(next));
        // The selection is already empty right after the folder is chosen, before the new listing
        // comes in.
        QVERIFY(p.list_view->selectionModel()->selectedIndexes().isEmpty());
        QVERIFY(wait_shows(p, shown[next]));
        pick(next, picked_next);

        QTest::mouseClick(p.add_selected_button, Qt::LeftButton);
        QStringList paths;
        QStringList names;
        for (const QString &name : added) {
            paths << corpus.path(name);
            names << name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        }
        QCOMPARE(rows(p.file_list), names);
        QCOMPARE(c.get_list_of_files().values(), paths);
        // A beep comes only when "Add Selected>" found nothing to add.
        QCOMPARE(app.beeps, added.isEmpty() ? 1 : 0);
    }

    // An entry of another folder that stands in the view's selection is
    // passed over: only entries of the folder shown are added.
    void add_selected_passes_over_entries_out_of_sight()
    {
        // Sets up a selection that holds an entry the view does not show, alongside one that it
        // does.
        TestEnv env;
        Corpus corpus;
        Controller c;
        c.set_main_folder(corpus.folder);
        TranscriptPicker p(&c);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        QVERIFY(wait_listed(p, loaded));
        const QModelIndex hidden = p.model->index(corpus.path(QStringLiteral("sub/d.cha")));
        QVERIFY(hidden.isValid());
        // d.cha is selected through the selection model, since it cannot be clicked in the corpus
        // view.
        p.list_view->selectionModel()->select(hidden, QItemSelectionModel::Select);
        click(p.list_view, p.model->index(corpus.path(QStringLiteral("b.cha"))));
        QCOMPARE(p.list_view->selectionModel()->selectedIndexes().size(), 2);

        QTest::mouseClick(p.add_selected_button, Qt::LeftButton);
        // Only b.cha, the entry under the shown root, is added; sub/d.cha is passed over although
        // it is selected.
        QCOMPARE(rows(p.file_list), QStringList{"b.cha"});
        QCOMPARE(c.get_list_of_files().values(), QStringList{corpus.path("b.cha")});
    }

    // A transcript from another folder with the same file name as one in the corpus is already
    // chosen in the middle of the list.
    void same_name_from_another_folder_takes_the_place()
    {
        TestEnv env;
        Corpus corpus;
        const QString other = env.file(QStringLiteral("other/a.cha"));
        write_all(other, "@Begin\n@End\n");
        Controller c;
        c.set_main_folder(corpus.folder);
        c.set_list_of_files(files_of({corpus.path("b.cha"), other, corpus.path("c.cha")}));
        TranscriptPicker p(&c);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        QVERIFY(wait_listed(p, loaded));

        // Adding the corpus a.cha replaces it in place: the order b, a, c is kept and the key
        // "a.cha" now maps to the corpus path.
        double_click(p.list_view, p.model->index(corpus.path(QStringLiteral("a.cha"))));
        QCOMPARE(rows(p.file_list), (QStringList{"b.cha", "a.cha", "c.cha"}));
        QCOMPARE(c.get_list_of_files().keys(), (QStringList{"b.cha", "a.cha", "c.cha"}));
        QCOMPARE(c.get_list_of_files().value(QStringLiteral("a.cha")), corpus.path(QStringLiteral("a.cha")));
    }

    // Clear All empties the chosen list in the picker and in the controller, but leaves the view's
    // selection and the main folder alone.
    void clear_all_empties_the_list_and_keeps_the_selection()
    {
        TestEnv env;
        Corpus corpus;
        Controller c;
        c.set_main_folder(corpus.folder);
        c.set_list_of_files(files_of({corpus.path("a.cha"), corpus.path("b.cha")}));
        TranscriptPicker p(&c);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        QVERIFY(wait_listed(p, loaded));
        click(p.list_view, p.model->index(corpus.path(QStringLiteral("c.cha"))));
        QCOMPARE(p.list_view->selectionModel()->selectedIndexes().size(), 1);

        QTest::mouseClick(p.clear_button, Qt::LeftButton);
        QCOMPARE(p.file_list->count(), 0);
        QVERIFY(c.get_list_of_files().isEmpty());
        QVERIFY(p.get_files().isEmpty());
        QCOMPARE(p.list_view->selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(c.get_main_folder(), corpus.folder);
    }

    void double_click_in_selected_list_removes_that_row()
    {
        TestEnv env;
        Corpus corpus;
        Controller c;
        // The chosen list can be shown and edited even with no main folder set.
        c.set_list_of_files(files_of({corpus.path("a.cha"), corpus.path("b.cha"), corpus.path("c.cha")}));
        TranscriptPicker p(&c);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p, kWaitCapMs));
        // Row 1 is b.cha, the middle of a, b, c.
        const QModelIndex middle = p.file_list->model()->index(1, 0);
        // The row must be laid out before double_click can aim at its centre.
        QTRY_VERIFY_WITH_TIMEOUT(!p.file_list->visualRect(middle).isEmpty(), kWaitCapMs);
        double_click(p.file_list, middle);
        QCOMPARE(rows(p.file_list), (QStringList{"a.cha", "c.cha"}));
        QCOMPARE(c.get_list_of_files().values(), (QStringList{corpus.path("a.cha"), corpus.path("c.cha")}));
        QCOMPARE(p.get_files(), c.get_list_of_files());

        // With no row selected a removal does nothing.
        p.file_list->clearSelection();
        // Called directly: the removal slot works on the current selection, and there is none
        // here.
        p.item_clicked();
        QCOMPARE(rows(p.file_list), (QStringList{"a.cha", "c.cha"}));
    }

    // A row that exists only in the widget and not in the controller is still removed from the
    // widget, and the removal is logged at debug level through the controller's logger.
    void removal_of_an_unknown_name_is_logged()
    {
        TestEnv env;
        const QString log_file = env.file(QStringLiteral("picker.log"));
        QVERIFY(logging::configure(log_file));
        Controller c;
        c.logger = logging::get_logger(QStringLiteral("main"));
        c.set_list_of_files(files_of({env.file(QStringLiteral("a.cha"))}));
        TranscriptPicker p(&c);
        // ghost.cha is added to the widget only, so the controller does not know the name.
        p.file_list->addItem(QStringLiteral("ghost.cha"));
        // Row 1 is the ghost row, right after a.cha.
        p.file_list->setCurrentRow(1);
        p.item_clicked();
        logging::shutdown();
        QCOMPARE(rows(p.file_list), QStringList{"a.cha"});
        QCOMPARE(c.get_list_of_files().keys(), QStringList{"a.cha"});
        QVERIFY(QString::fromUtf8(read_all(log_file))
                    .contains(QStringLiteral("[DEBUG] main: item_clicked: 'ghost.cha'")));

        // Without a log the removal still goes through.
        c.logger = nullptr;
        p.file_list->addItem(QStringLiteral("ghost.cha"));
        p.file_list->setCurrentRow(1);
        p.item_clicked();
        QCOMPARE(rows(p.file_list), QStringList{"a.cha"});
    }

    void save_and_cancel_keep_the_changes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("Save") << QStringLiteral("save_button") << int(QDialog::Accepted);
        QTest::newRow("Cancel") << QStringLiteral("cancel_button") << int(QDialog::Rejected);
    }
    // Save and Cancel both keep the changes made while the picker was open; only the result of
    // exec differs.
    void save_and_cancel_keep_the_changes()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TestEnv env;
        Corpus corpus;
        Controller c;
        c.set_main_folder(corpus.folder);
        c.set_list_of_files(files_of({corpus.path("a.cha"), corpus.path("b.cha")}));
        TranscriptPicker p(&c);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        QVERIFY(wait_listed(p, loaded));
        double_click(p.list_view, p.model->index(corpus.path(QStringLiteral("c.cha"))));
        // Hidden so that exec shows the dialog again as modal.
        p.hide();

        // A zero-delay single shot runs once exec's event loop has started, so the click happens
        // inside that loop and ends it.
        QTimer::singleShot(0, &p, [&] { QTest::mouseClick(p.findChild<QPushButton *>(button), Qt::LeftButton); });
        QCOMPARE(p.exec(), result);
        const QStringList expected{corpus.path("a.cha"), corpus.path("b.cha"), corpus.path("c.cha")};
        QCOMPARE(c.get_list_of_files().values(), expected);
        QCOMPARE(p.get_files().values(), expected);

        // A new picker on the same controller opens with the three files and the same folder.
        TranscriptPicker next(&c);
        QCOMPARE(rows(next.file_list), (QStringList{"a.cha", "b.cha", "c.cha"}));
        QCOMPARE(next.windowTitle(), QStringLiteral("Choose Files - ") + corpus.folder);
    }

    void select_all_while_listing_takes_the_whole_folder()
    {
        // A folder large enough to be listed in several steps; "<Select All"
        // is pressed before the model has listed any of it.
        TestEnv env;
        QTemporaryDir dir;
        const int transcripts = 3000;
        for (int i = 0; i < transcripts; ++i)
            write_all(dir.filePath(QStringLiteral("t%1.cha").arg(i, 4, 10, QLatin1Char('0'))), "@Begin\n@End\n");
        write_all(dir.filePath(QStringLiteral("notes.txt")), "not a transcript\n");
        Controller c;
        FakeApp app;
        c.set_app(&app);
        TranscriptPicker p(&c);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        ui::push_file_name(dir.path());
        QTest::mouseClick(p.choose_folder_button, Qt::LeftButton);
        // Pressed right after the folder is chosen, before any event has let the model list the
        // folder.
        QTest::mouseClick(p.select_all_button, Qt::LeftButton);
        const QModelIndex root = p.list_view->rootIndex();
        QCOMPARE(p.model->filePath(root), dir.path());
        // At this point the model has not yet listed the whole folder.
        QVERIFY(p.model->rowCount(root) < transcripts);
        p.show();

        // Waits for the listing itself: the folder reported loaded and all
        // of its entries in the model.
        const auto listed = [&] {
            // A directoryLoaded for this folder must have come, and the count includes notes.txt
            // as the one extra row.
            for (const QList<QVariant> &args : loaded)
                if (args.value(0).toString() == dir.path())
                    return p.model->rowCount(root) == transcripts + 1;
            return false;
        };
        QVERIFY(wait_until(listed));

        QTest::mouseClick(p.add_selected_button, Qt::LeftButton);
        QCOMPARE(app.beeps, 0);
        // All 3000 transcripts are added and notes.txt is not, so the selection also took the rows
        // that came in after Select All was pressed.
        QCOMPARE(c.get_list_of_files().size(), transcripts);
        QCOMPARE(p.file_list->count(), transcripts);
        for (const QString &path : c.get_list_of_files().values())
            QVERIFY2(path.endsWith(QStringLiteral(".cha")), qPrintable(path));
    }

    void select_all_after_unselect_while_listing_data()
    {
        QTest::addColumn<bool>("unselect");
        QTest::newRow("select all") << false;
        QTest::newRow("select all, then unselect all") << true;
    }

    // Select All is pressed before show, while the folder is not yet listed; the data row decides
    // whether Unselect All follows.
    void select_all_after_unselect_while_listing()
    {
        // "<Unselect All" pressed while the folder is still listed ends the
        // selection of what comes in.
        QFETCH(bool, unselect);
        TestEnv env;
        QTemporaryDir dir;
        const int transcripts = 1000;
        for (int i = 0; i < transcripts; ++i)
            write_all(dir.filePath(QStringLiteral("t%1.cha").arg(i, 4, 10, QLatin1Char('0'))), "@Begin\n@End\n");
        Controller c;
        c.set_main_folder(dir.path());
        TranscriptPicker p(&c);
        QSignalSpy loaded(p.model, &QFileSystemModel::directoryLoaded);
        QTest::mouseClick(p.select_all_button, Qt::LeftButton);
        if (unselect)
            QTest::mouseClick(p.deselect_button, Qt::LeftButton);
        p.show();
        const QModelIndex root = p.list_view->rootIndex();
        // Waits until the listing has been reported and all 1000 rows are in the model before the
        // selection is counted.
        QVERIFY(wait_until([&] { return !loaded.isEmpty() && p.model->rowCount(root) == transcripts; }));
        // Counted per row with selectedRows, so a row counts once whatever columns it has.
        QCOMPARE(p.list_view->selectionModel()->selectedRows().size(), unselect ? 0 : transcripts);
    }

    // Folder names that hold markup, for a folder chosen in the picker or one the picker opens in.
    void folder_label_shows_the_name_as_plain_text_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chosen"); // chosen in the picker, else the folder it opens in
        QTest::newRow("bold tag, chosen") << "<b>bold" << true;
        QTest::newRow("bold tag, opened in") << "<b>bold" << false;
        QTest::newRow("heading and entity") << "<h1>big &amp; small" << true;
        QTest::newRow("heading and entity, opened in") << "<h1>big &amp; small" << false;
        QTest::newRow("plain") << "corpus" << true;
    }

    // The label must show the folder path as plain text, whether the folder was set on the
    // controller or chosen through the dialog.
    void folder_label_shows_the_name_as_plain_text()
    {
        QFETCH(QString, name);
        QFETCH(bool, chosen);
        TestEnv env;
        QTemporaryDir dir;
        const QString folder = dir.filePath(name);
        QVERIFY(QDir().mkpath(folder));
        Controller c;
        if (!chosen)
            c.set_main_folder(folder);
        TranscriptPicker p(&c);
        if (chosen) {
            ui::push_file_name(folder);
            QTest::mouseClick(p.choose_folder_button, Qt::LeftButton);
        }
        QCOMPARE(p.folder_label->text(), folder);
        // What the label shows, as read out to the user.
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(p.folder_label);
        QVERIFY(shown);
        QCOMPARE(shown->text(QAccessible::Name), folder);
    }

    void escape_rejects()
    {
        TestEnv env;
        Controller c;
        TranscriptPicker p(&c);
        // Sent from inside exec's event loop, as for Save and Cancel; Escape must end the dialog
        // as rejected.
        QTimer::singleShot(0, &p, [&] { QTest::keyClick(&p, Qt::Key_Escape); });
        QCOMPARE(p.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestTranscriptPicker)
#include "tst_transcript_picker.moc"
