/*
 * Shows a folder's entries in a list view backed by a QFileSystemModel on the left, and the chosen
 * transcripts in a list widget on the right, with transfer buttons between them. The chosen set
 * lives in list_of_files, keyed by base name. Each add, removal or clear is written back to the
 * controller at once, so the controller is current whichever button closes the dialog.
 * Double-click adds go through the path that list_view_on_select records, while the button adds go
 * through the view's selection. select_all keeps widening that selection through rows_listed until
 * folder_listed reports the shown folder complete.
 */
#include "transcript_picker.h"

#include "app_interfaces.h"
#include "controller.h"
#include "logger.h"
#include "ui_seams.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Takes the part after the last '/'. When there is none, lastIndexOf gives -1 and mid(0) returns
// the whole path, so "a/b/c.cha" gives "c.cha" and "c.cha" stays "c.cha". A path ending in '/'
// gives an empty name.
QString base_name(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

#ifdef Q_OS_WIN
constexpr int kButtonWidth = 95;
#else
constexpr int kButtonWidth = 105;
#endif

// One folder icon and one file icon, made once, and a fixed type text: the
// model asks for them for every entry (on its gatherer thread too), and the
// default provider's MIME-type and theme look-ups stall the window for
// seconds on a folder of a few thousand transcripts.
class PlainIconProvider : public QAbstractFileIconProvider {
public:
    // The icons come from the application style, so a QApplication must exist when the provider is
    // built.
    PlainIconProvider()
        : m_folder(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
          m_file(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
    {
    }
    // Only the File type gets the file icon; every other IconType, such as Drive or Computer, gets
    // the folder icon.
    QIcon icon(IconType type) const override { return type == File ? m_file : m_folder; }
    QIcon icon(const QFileInfo &info) const override { return info.isDir() ? m_folder : m_file; }
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
    }

private:
    const QIcon m_folder;
    const QIcon m_file;
};

} // namespace

TranscriptPicker::TranscriptPicker(Controller *controller_) : QDialog(nullptr), controller(controller_)
{
    // list_of_files starts as the controller's list, and store() hands it back after each change.
    list_of_files = controller->get_list_of_files();
    main_folder = controller->get_main_folder();
    update_title();
    setGeometry(100, 100, 650, 500);
    setStyleSheet(QStringLiteral("background-color: lightblue"));

    main_layout = new QVBoxLayout;
    layout = new QHBoxLayout;
    left_pane_layout = new QVBoxLayout;

    choose_folder_layout = new QHBoxLayout;
    choose_folder_layout->setAlignment(Qt::AlignLeft);
    choose_folder_layout->addWidget(new QLabel(QStringLiteral("Folder:")));
    choose_folder_button = new QPushButton(QStringLiteral("Choose Folder..."));
    choose_folder_button->setObjectName(QStringLiteral("choose_folder_button"));
    choose_folder_button->setFixedSize(100, 25);
    choose_folder_layout->addWidget(choose_folder_button);
    left_pane_layout->addLayout(choose_folder_layout);
    folder_label = new QLabel(main_folder.isEmpty() ? QStringLiteral("No folder chosen") : main_folder);
    folder_label->setObjectName(QStringLiteral("folder_label"));
    // A folder name is never markup, whatever it looks like.
    folder_label->setTextFormat(Qt::PlainText);
    left_pane_layout->addWidget(folder_label);
    connect(choose_folder_button, &QPushButton::clicked, this, &TranscriptPicker::choose_folder);

    model = new QFileSystemModel(this);
    model->setObjectName(QStringLiteral("model"));
    icon_provider = std::make_unique<PlainIconProvider>();
    model->setIconProvider(icon_provider.get());
    model->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    // An empty root path sets no particular folder; choose_folder later sets the chosen folder as
    // the root path so that the model loads it.
    model->setRootPath(QString());
    list_view = new QListView;
    list_view->setObjectName(QStringLiteral("list_view"));
    list_view->setModel(model);
    // In MultiSelection mode each click toggles one entry without needing a modifier key.
    list_view->setSelectionMode(QAbstractItemView::MultiSelection);
    // Every folder and file, without "." and ".."; files that are not
    // transcripts stay visible but disabled.
    model->setFilter(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setNameFilters({QStringLiteral("*.cha")});
    left_pane_layout->addWidget(new QLabel(QStringLiteral("Files:")));
    left_pane_layout->addWidget(list_view);

    right_pane_layout = new QVBoxLayout;
    file_list = new QListWidget;
    file_list->setObjectName(QStringLiteral("file_list"));
    // While this is empty, add_file beeps; only a selection change in the folder view fills it.
    file_list_selection.clear();
    right_pane_layout->addWidget(new QLabel(QStringLiteral("Selected:")));
    right_pane_layout->addWidget(file_list);

    // A double-click in the right-hand list removes that entry, while a double-click in the folder
    // view adds the recorded entry.
    connect(file_list, &QListWidget::doubleClicked, this, &TranscriptPicker::item_clicked);
    connect(list_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { list_view_on_select(); });
    connect(list_view, &QListView::doubleClicked, this, &TranscriptPicker::add_file);
    // These two signals carry "<Select All" on across a folder that the model is still listing.
    connect(model, &QFileSystemModel::rowsInserted, this, &TranscriptPicker::rows_listed);
    connect(model, &QFileSystemModel::directoryLoaded, this, &TranscriptPicker::folder_listed);

    button_pane_layout = new QVBoxLayout;
    button_pane_layout->setAlignment(Qt::AlignCenter);
    // Each button is added to the middle pane as it is made, so the order of the calls below is
    // their top-to-bottom order.
    auto make_button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        button_pane_layout->addWidget(b);
        return b;
    };
    add_selected_button = make_button(QStringLiteral("Add Selected>"), "add_selected_button");
    select_all_button = make_button(QStringLiteral("<Select All"), "select_all_button");
    clear_button = make_button(QStringLiteral("Clear All>"), "clear_button");
    deselect_button = make_button(QStringLiteral("<Unselect All"), "deselect_button");
    connect(add_selected_button, &QPushButton::clicked, this, &TranscriptPicker::add_selected);
    connect(select_all_button, &QPushButton::clicked, this, &TranscriptPicker::select_all);
    connect(clear_button, &QPushButton::clicked, this, &TranscriptPicker::clear_all);
    connect(deselect_button, &QPushButton::clicked, this, &TranscriptPicker::deselect_all);
    for (QPushButton *b : {add_selected_button, select_all_button, clear_button, deselect_button})
        b->setFixedSize(kButtonWidth, 25);

    file_button_layout = new QHBoxLayout;
    save_button = new QPushButton(QStringLiteral("Save"));
    save_button->setObjectName(QStringLiteral("save_button"));
    cancel_button = new QPushButton(QStringLiteral("Cancel"));
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    file_button_layout->addWidget(save_button);
    file_button_layout->addWidget(cancel_button);
    save_button->setFixedSize(75, 30);
    cancel_button->setFixedSize(75, 30);
    connect(save_button, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);

    layout->addLayout(left_pane_layout);
    layout->addLayout(button_pane_layout);
    layout->addLayout(right_pane_layout);
    main_layout->addLayout(layout);
    main_layout->addLayout(file_button_layout);

    const QString white = QStringLiteral("background-color: white");
    list_view->setStyleSheet(white);
    file_list->setStyleSheet(white);
    for (QPushButton *b : {choose_folder_button, add_selected_button, select_all_button, clear_button,
                           deselect_button, save_button, cancel_button})
        b->setStyleSheet(white);

    setLayout(main_layout);

    // A saved folder that no longer resolves to a valid index leaves the view at the model's
    // default root.
    if (!main_folder.isEmpty()) {
        const QModelIndex root = model->index(main_folder);
        if (root.isValid())
            list_view->setRootIndex(root);
    }
    populate_file_list();
}

TranscriptPicker::~TranscriptPicker()
{
    // QObject deletes its children only in ~QObject, which runs after the unique_ptr member has
    // freed the provider, so the model is deleted here first. Deleting it takes it off this
    // dialog's child list, so it is not deleted twice.
    delete model;
    model = nullptr;
}

void TranscriptPicker::update_title()
{
    QString title = QStringLiteral("Choose Files");
    if (!main_folder.isEmpty())
        title += QStringLiteral(" - ") + main_folder;
    setWindowTitle(title);
}

void TranscriptPicker::beep()
{
    // Without an app window from the controller, the platform's message beep is used instead.
    if (AppWindow *app = controller->get_app())
        app->my_beep();
    else
        message_beep();
}

void TranscriptPicker::store()
{
    controller->set_list_of_files(list_of_files);
}

bool TranscriptPicker::can_add(const QString &path) const
{
    // Checks full paths, not names. The same file is refused twice, but "/a/x.cha" and then
    // "/b/x.cha" both pass, and the second then takes over the "x.cha" entry. Folders and missing
    // paths fail isFile.
    if (list_of_files.values().contains(path))
        return false;
    return QFileInfo(path).isFile();
}

void TranscriptPicker::add_path(const QString &path)
{
    const QString name = base_name(path);
    // The name check comes before insert, which would otherwise make contains always true; a new
    // row is added only for a new name.
    if (!list_of_files.contains(name))
        file_list->addItem(name);
    list_of_files.insert(name, path);
}

void TranscriptPicker::populate_file_list()
{
    // Appends without clearing the widget, so it suits only an empty list.
    for (const QString &name : list_of_files.keys())
        file_list->addItem(name);
}

void TranscriptPicker::list_view_on_select()
{
    // Keeps the current entry's path, not the whole selection; an invalid current index leaves the
    // earlier path in place.
    const QModelIndex current = list_view->currentIndex();
    if (current.isValid())
        file_list_selection = model->filePath(current);
}

void TranscriptPicker::add_file(const QModelIndex &)
{
    // The double-clicked index is not used: the path recorded at the last selection change is the
    // one added. The user hears a beep when nothing is recorded or can_add refuses the path.
    if (file_list_selection.isEmpty() || !can_add(file_list_selection)) {
        beep();
        return;
    }
    add_path(file_list_selection);
    store();
}

void TranscriptPicker::add_selected()
{
    // "<Select All" selects every column of the model; one entry is one
    // index of the column the view shows. Only entries of the folder shown
    // count: the user cannot see, and did not pick, any other.
    const QModelIndex shown = list_view->rootIndex();
    QModelIndexList selected;
    for (const QModelIndex &index : list_view->selectionModel()->selectedIndexes())
        if (index.column() == list_view->modelColumn() && index.parent() == shown)
            selected.append(index);
    // An empty result beeps but still falls through to store(). Entries that can_add refuses, such
    // as folders, are skipped without a beep.
    if (selected.isEmpty())
        beep();
    for (const QModelIndex &index : selected) {
        const QString path = model->filePath(index);
        if (can_add(path))
            add_path(path);
    }
    store();
}

void TranscriptPicker::select_all()
{
    list_view->selectAll();
    // The model lists a folder bit by bit: until the shown folder is listed
    // whole, the entries that come in join the selection.
    selecting_all = !root_listed;
}

void TranscriptPicker::deselect_all()
{
    selecting_all = false;
    list_view->clearSelection();
}

void TranscriptPicker::rows_listed(const QModelIndex &parent, int first, int last)
{
    // Rows arriving for any other parent, such as a subfolder the model lists in the background,
    // are ignored.
    if (!selecting_all || parent != list_view->rootIndex())
        return;
    // Selects whole rows, column 0 to the last column, like selectAll does, so add_selected's
    // column filter still finds them.
    const int columns = model->columnCount(parent);
    list_view->selectionModel()->select(
        QItemSelection(model->index(first, 0, parent), model->index(last, columns - 1, parent)),
        QItemSelectionModel::Select);
}

void TranscriptPicker::folder_listed(const QString &path)
{
    // directoryLoaded fires for every folder the model finishes loading; only the shown one ends
    // select-all.
    if (model->index(path) != list_view->rootIndex())
        return;
    root_listed = true;
    selecting_all = false;
}

void TranscriptPicker::clear_all()
{
    // Empties the widget, the controller's list and the member, so a later store() cannot bring
    // back old entries.
    file_list->clear();
    controller->set_list_of_files(FileList());
    list_of_files = FileList();
}

void TranscriptPicker::item_clicked(const QModelIndex &)
{
    const QList<QListWidgetItem *> selected = file_list->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.first()->text();
    delete file_list->takeItem(file_list->currentRow());
    // A name missing from the map only leaves a debug line; the row is removed either way.
    if (!list_of_files.remove(name) && controller->logger)
        controller->logger->debug(QStringLiteral("item_clicked: '%1'").arg(name));
    store();
}

void TranscriptPicker::choose_folder()
{
    const QString folder = ui::existing_directory(this, QStringLiteral("Choose folder"), QString());
    // An empty result means the folder dialog was cancelled, and nothing changes.
    if (folder.isEmpty())
        return;
    const QModelIndex index = model->index(folder);
    if (!index.isValid())
        return;
    selecting_all = false;
    // The new folder is not listed yet, so a select-all from now on keeps collecting rows until
    // its directoryLoaded arrives.
    root_listed = false;
    // What was selected in the folder shown before is out of sight from
    // now on.
    list_view->clearSelection();
    list_view->setRootIndex(index);
    // Setting the root path makes the model load this folder, and that loading emits rowsInserted
    // and directoryLoaded for it.
    model->setRootPath(folder);
    controller->set_main_folder(folder);
    main_folder = folder;
    update_title();
    folder_label->setText(folder);
    // Choosing a folder also drops every transcript chosen so far, both here and in the
    // controller.
    clear_all();
}
