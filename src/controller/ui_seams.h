#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

// Every modal message box and every file, folder, print, colour and font
// dialog of the program goes through these functions. A test switches on
// the scripted mode and queues the next answers: nothing then waits on a
// real modal window.
namespace ui {

struct ShownMessage {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
};

// Shows a modal box (parentless when `parent` is null) and returns the
// button chosen. In scripted mode returns the next queued answer, or the
// default button (else the first of `buttons`) when none is queued.
QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton default_button = QMessageBox::NoButton);

// The file and folder dialogs open in `dir`; an empty `dir` opens them in
// the folder last used by any of them since the program started (a chosen
// file's folder, or the chosen folder), else in the user's home folder.
QString open_file_name(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
QString save_file_name(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
QString existing_directory(QWidget *parent, const QString &caption, const QString &dir);
// Runs the print dialog on `printer`; true when the user chose to print.
bool print_dialog(QPrinter *printer, QWidget *parent);
// An invalid colour when cancelled.
QColor color(const QColor &initial, QWidget *parent, const QString &title);
// false when cancelled.
bool font(QFont *chosen, const QFont &initial, QWidget *parent, const QString &title);

// --- scripted mode, for tests -------------------------------------------
void set_scripted(bool on);
bool scripted();
void push_answer(QMessageBox::StandardButton answer);
// The next file or folder name; an empty text answers as a cancel.
void push_file_name(const QString &name);
void push_print_answer(bool accept);
// The next print dialog is accepted with the printer set to write a PDF
// file at `pdf_path`.
void push_print_to_pdf(const QString &pdf_path);
void push_color(const QColor &c);
void push_font(const QFont &f, bool accept = true);
// Runs `action` when the next box is shown, before it is answered (to
// play what happens while a box is open).
void on_next_message(std::function<void()> action);
// Boxes shown (or answered) so far, oldest first; clear() between cases.
QList<ShownMessage> &shown_messages();
// Captions of the file dialogs asked so far, and their filters (empty for
// a folder, print, colour or font dialog), in the same order.
QStringList &asked_dialogs();
QStringList &asked_filters();
// The folder each file or folder dialog opened in, in the same order as
// its caption (no entry for the other dialogs).
QStringList &asked_start_folders();
void reset();

} // namespace ui
