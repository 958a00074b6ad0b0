#pragma once

#include "file_list.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>

#include <memory>

class Controller;
class QAbstractFileIconProvider;
class QFileSystemModel;
class QHBoxLayout;
class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// The modal dialog in which the user chooses the transcripts ("*.cha") of a
// folder for an analysis run. It starts from the controller's list of files
// and folder and hands every change back to the controller at once, so the
// controller holds the picker's state however the dialog ends.
//
// A form runs it like this:
//     auto *picker = new TranscriptPicker(controller);
//     if (picker->exec() == QDialog::Accepted)
//         controller->set_list_of_files(picker->get_files());
class TranscriptPicker : public QDialog {
    Q_OBJECT
public:
    // Top-level (no parent); construction does not show the dialog.
    explicit TranscriptPicker(Controller *controller);
    ~TranscriptPicker() override;

    // The chosen transcripts, base name to full path, in the order added:
    // the list last handed to the controller.
    FileList get_files() const { return list_of_files; }

    Controller *controller = nullptr;
    FileList list_of_files;
    QString main_folder;
    // Path of the folder view's current entry at its last selection change.
    QString file_list_selection;

    QVBoxLayout *main_layout = nullptr;
    QHBoxLayout *layout = nullptr;
    QVBoxLayout *left_pane_layout = nullptr;
    QHBoxLayout *choose_folder_layout = nullptr;
    QVBoxLayout *button_pane_layout = nullptr;
    QVBoxLayout *right_pane_layout = nullptr;
    QHBoxLayout *file_button_layout = nullptr;

    QFileSystemModel *model = nullptr;
    QListView *list_view = nullptr;
    QListWidget *file_list = nullptr;
    QLabel *folder_label = nullptr;
    QPushButton *choose_folder_button = nullptr;
    QPushButton *add_selected_button = nullptr;
    QPushButton *select_all_button = nullptr;
    QPushButton *clear_button = nullptr;
    QPushButton *deselect_button = nullptr;
    QPushButton *save_button = nullptr;
    QPushButton *cancel_button = nullptr;

public slots:
    void choose_folder();
    void list_view_on_select();
    void add_file(const QModelIndex &index = QModelIndex());
    void add_selected();
    void select_all();
    void clear_all();
    void deselect_all();
    void item_clicked(const QModelIndex &item = QModelIndex());

private:
    void populate_file_list();
    // True when `path` is not listed yet and names an existing file.
    bool can_add(const QString &path) const;
    // Lists `path` under its base name (a name already listed keeps its
    // row and now stands for `path`).
    void add_path(const QString &path);
    void store();
    // The model's icons. The model does not own its provider: the
    // destructor deletes the model before the provider goes.
    std::unique_ptr<QAbstractFileIconProvider> icon_provider;
    void beep();
    void update_title();
    // Entries listed in the folder view after "<Select All" are selected
    // too, until the folder shown has been listed whole.
    void rows_listed(const QModelIndex &parent, int first, int last);
    void folder_listed(const QString &path);
    bool root_listed = false;
    bool selecting_all = false;
};
