/*
 * Routes every message box and every file, folder, print, colour and font dialog through one
 * place, so that a scripted mode can answer in place of the user. When scripting is on, each call
 * records what was asked in one static Script and answers from its queues in the order the answers
 * were pushed, falling back to a cancel or a default when a queue is empty; otherwise the real Qt
 * dialog runs. File and folder dialogs share a remembered last folder in both modes. reset clears
 * the script and that folder but keeps whether scripting is on.
 */
#include "ui_seams.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>

namespace ui {

namespace {
// The queues are consumed from the front. asked and filters each get one entry per recorded call,
// so one index pairs a caption with its filter; folders gets entries only from the file and folder
// dialogs. The records grow until reset, or until a caller clears them through the references
// handed out below.
struct Script {
    bool on = false;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> names;
    QQueue<bool> prints;
    QQueue<QString> print_files; // beside each answer; empty = no file
    QQueue<QColor> colors;
    QQueue<QPair<QFont, bool>> fonts;
    QList<ShownMessage> shown;
    QList<std::function<void()>> while_shown;
    QStringList asked;
    QStringList filters;
    QStringList folders;
};

// The folder of the last file or folder that any file dialog gave since
// the program started.
QString &last_folder()
{
    static QString folder;
    return folder;
}

// Where a dialog opens: the folder asked for, else the last one used,
// else the user's home folder.
QString start_in(const QString &dir)
{
    if (!dir.isEmpty())
        return dir;
    const QString &last = last_folder();
    // A remembered folder that no longer exists gives way to the home folder.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

// Keeps the folder of an accepted answer (a file's folder, or the folder
// itself) and hands the answer back.
QString remember(const QString &answer, bool is_folder)
{
    // A cancelled dialog gives an empty answer, which leaves the remembered folder as it was. For
    // /a/b/c.txt the file case keeps /a/b; the folder case keeps the cleaned absolute path of the
    // folder itself.
    if (!answer.isEmpty())
        last_folder() = is_folder ? QDir::cleanPath(QFileInfo(answer).absoluteFilePath())
                                  : QFileInfo(answer).absolutePath();
    return answer;
}

Script &script()
{
    static Script s;
    return s;
}

void note_asked(const QString &caption, const QString &filter = QString())
{
    script().asked.append(caption);
    script().filters.append(filter);
}

QString next_name(const QString &caption, const QString &filter)
{
    Script &s = script();
    note_asked(caption, filter);
    // An empty queue answers as a cancelled dialog does, with an empty name.
    return s.names.isEmpty() ? QString() : s.names.dequeue();
}
} // namespace

QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button)
{
    Script &s = script();
    if (s.on) {
        s.shown.append({icon, title, text, buttons, default_button});
        // An action set by on_next_message runs after the message is recorded and before the
        // answer is chosen; each action serves one message.
        if (!s.while_shown.isEmpty())
            s.while_shown.takeFirst()();
        if (!s.answers.isEmpty())
            return s.answers.dequeue();
        // With no answer queued, the default button wins, else the lowest-valued standard button
        // in `buttons`, else Ok.
        if (default_button != QMessageBox::NoButton)
            return default_button;
        // Standard buttons are single bits from FirstButton to LastButton, so shifting b left
        // tries each in turn.
        for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
            if (buttons & b)
                return QMessageBox::StandardButton(b);
        return QMessageBox::Ok;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    // Plain text keeps the message from being read as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    if (default_button != QMessageBox::NoButton)
        box.setDefaultButton(default_button);
    return QMessageBox::StandardButton(box.exec());
}

QString open_file_name(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    const QString start = start_in(dir);
    // The start folder is still worked out and recorded in scripted mode, and the scripted name is
    // remembered like a real answer.
    if (script().on) {
        script().folders.append(start);
        return remember(next_name(caption, filter), false);
    }
    return remember(QFileDialog::getOpenFileName(parent, caption, start, filter), false);
}

QString save_file_name(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    const QString start = start_in(dir);
    if (script().on) {
        script().folders.append(start);
        return remember(next_name(caption, filter), false);
    }
    return remember(QFileDialog::getSaveFileName(parent, caption, start, filter), false);
}

QString existing_directory(QWidget *parent, const QString &caption, const QString &dir)
{
    const QString start = start_in(dir);
    if (script().on) {
        script().folders.append(start);
        return remember(next_name(caption, QString()), true);
    }
    return remember(QFileDialog::getExistingDirectory(parent, caption, start), true);
}

bool print_dialog(QPrinter *printer, QWidget *parent)
{
    Script &s = script();
    if (s.on) {
        note_asked(QStringLiteral("Print"));
        // With no print answer queued, the dialog counts as refused.
        if (s.prints.isEmpty())
            return false;
        // prints and print_files are pushed in pairs, so a queued print answer always has its file
        // beside it; a non-empty file sends the output to that PDF.
        const QString pdf = s.print_files.dequeue();
        if (!pdf.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
        }
        return s.prints.dequeue();
    }
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QColor color(const QColor &initial, QWidget *parent, const QString &title)
{
    Script &s = script();
    if (s.on) {
        note_asked(title);
        // An empty queue gives an invalid QColor, which is what the real dialog returns on cancel.
        return s.colors.isEmpty() ? QColor() : s.colors.dequeue();
    }
    return QColorDialog::getColor(initial, parent, title);
}

bool font(QFont *chosen, const QFont &initial, QWidget *parent, const QString &title)
{
    Script &s = script();
    if (s.on) {
        note_asked(title);
        if (s.fonts.isEmpty())
            return false;
        const auto next = s.fonts.dequeue();
        // `chosen` changes only on an accepted answer, as with the real dialog.
        if (next.second)
            *chosen = next.first;
        return next.second;
    }
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent, title);
    if (ok)
        *chosen = f;
    return ok;
}

void set_scripted(bool on) { script().on = on; }
bool scripted() { return script().on; }
void push_answer(QMessageBox::StandardButton answer) { script().answers.enqueue(answer); }
void push_file_name(const QString &name) { script().names.enqueue(name); }
void push_print_answer(bool accept)
{
    script().prints.enqueue(accept);
    script().print_files.enqueue(QString());
}
void push_print_to_pdf(const QString &pdf_path)
{
    script().prints.enqueue(true);
    script().print_files.enqueue(pdf_path);
}
void push_color(const QColor &c) { script().colors.enqueue(c); }
void push_font(const QFont &f, bool accept) { script().fonts.enqueue({f, accept}); }
void on_next_message(std::function<void()> action) { script().while_shown.append(std::move(action)); }
// These references let a caller read the records and clear them.
QList<ShownMessage> &shown_messages() { return script().shown; }
QStringList &asked_dialogs() { return script().asked; }
QStringList &asked_filters() { return script().filters; }
QStringList &asked_start_folders() { return script().folders; }

void reset()
{
    const bool on = script().on;
    // Replacing the whole Script empties every queue and record at once; the on flag is then put
    // back.
    script() = Script();
    script().on = on;
    last_folder().clear();
}

} // namespace ui
