// The edit, file, print and character-map commands of the main window.
#include "main_window.h"

#include "controller.h"
#include "shell_text.h"
#include "text_file.h"
#include "ui_seams.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

// ---------------------------------------------------------------- edit

void MainWindow::my_beep(const QString &)
{
    message_beep();
}

void MainWindow::copy()
{
    clipboard->setText(current_text_area()->textCursor().selectedText());
}

void MainWindow::cut()
{
    if (console_is_current()) {
        controller->app->my_beep();
        return;
    }
    if (input->textCursor().selectedText().isEmpty())
        controller->app->my_beep();
    else
        input->cut();
}

void MainWindow::paste()
{
    if (console_is_current()) {
        ui::message(nullptr, QMessageBox::Warning, QStringLiteral("Paste"),
                    QStringLiteral("The Console is not writeable. Please switch to the Input tab."));
        return;
    }
    input->paste();
}

void MainWindow::undo()
{
    if (tab_widget->currentIndex() == tab_widget->indexOf(tab2))
        input->undo();
}

void MainWindow::redo()
{
    if (tab_widget->currentIndex() == tab_widget->indexOf(tab2))
        input->redo();
}

void MainWindow::clear_console()
{
    // The tab on show when the command was chosen is the one cleared, even
    // when a run brings the Console forward while the box is open.
    QTextEdit *area = current_text_area();
    const auto answer = ui::message(nullptr, QMessageBox::Question, QStringLiteral("Confirm Clear Tab"),
                                    QStringLiteral("Clear the current tab?"),
                                    QMessageBox::Yes | QMessageBox::Cancel);
    if (answer != QMessageBox::Yes)
        return;
    area->clear();
    if (area == input) {
        // An empty Input tab holds nothing of the file it came from: a later
        // save of new text asks where to write it.
        input->document()->setModified(false);
        controller->set_input_file(QString());
    }
}

// ---------------------------------------------------------------- file

void MainWindow::open_file_in_tab()
{
    if (!input_changes_settled())
        return;
    const QString path = ui::open_file_name(this, QStringLiteral("Open a CHAT file"), QString(),
                                            QStringLiteral("CHAT Files (*.cha);;All Files (*.*)"));
    if (path.isEmpty())
        return;
    // The whole file is read and checked before the Input tab is touched:
    // a file that cannot be read, or is not UTF-8, leaves it as it was.
    QString text;
    try {
        text = textfile::read_text(path);
    } catch (const Utf8Error &e) {
        ui::message(nullptr, QMessageBox::Warning, QStringLiteral("Open"),
                    QStringLiteral("Could not open %1: it is not UTF-8 text (byte 0x%2 at offset %3).")
                        .arg(path)
                        .arg(QString::number(e.byte, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                        .arg(e.offset));
        return;
    } catch (const std::exception &e) {
        ui::message(nullptr, QMessageBox::Warning, QStringLiteral("Open"),
                    QStringLiteral("Could not open %1.\nError: %2").arg(path, QString::fromUtf8(e.what())));
        return;
    }
    input_line_end = shell_text::first_line_end(text, shell_text::platform_line_end());
    controller->set_input_file(path);

    // Plain text, never HTML; the character format in use (the Input
    // appearance) carries over to the new text.
    input->setPlainText(shell_text::normalize_line_ends(text));
    input->document()->setModified(false);
    tab_widget->setCurrentIndex(tab_widget->indexOf(tab2));
    input->verticalScrollBar()->setValue(0);
    QTextCursor cursor = input->textCursor();
    cursor.setPosition(0);
    input->setTextCursor(cursor);
}

void MainWindow::save_tab()
{
    QTextEdit *area = console_is_current() ? console : input;
    const QString path = ui::save_file_name(this, QStringLiteral("Choose a file to save to"), QString(),
                                            QStringLiteral("All Files (*.*)"));
    if (path.isEmpty())
        return;
    save_area(area, path);
}

bool MainWindow::save_input()
{
    QString path = controller->get_input_file();
    if (path.isEmpty())
        path = ui::save_file_name(this, QStringLiteral("Choose a file to save to"), QString(),
                                  QStringLiteral("All Files (*.*)"));
    return !path.isEmpty() && save_area(input, path);
}

bool MainWindow::save_area(QTextEdit *area, const QString &path)
{
    const bool is_input = area == input;
    // The Input tab keeps the line ends of the transcript it was opened
    // from; the Console writes the platform's.
    const QString line_end =
        !is_input || input_line_end.isEmpty() ? shell_text::platform_line_end() : input_line_end;
    const QByteArray bytes = shell_text::file_text(area, line_end).toUtf8();

    // The new file is written whole beside the old one and only then takes
    // its place: a failed save leaves the old file as it was.
    QSaveFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly))
        error = file.errorString();
    else if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        file.cancelWriting();
    } else if (!file.commit())
        error = file.errorString();
    if (!error.isEmpty()) {
        ui::message(nullptr, QMessageBox::Critical, QStringLiteral("Save"),
                    QStringLiteral("Could not open ") + path + QStringLiteral(" for writing.\nError: ") + error);
        return false;
    }
    if (is_input) {
        controller->set_input_file(path);
        input->document()->setModified(false);
    }
    return true;
}

bool MainWindow::input_changes_settled()
{
    // The flag is cleared when the text is opened, saved or cleared, and
    // set by every edit since (typing, pasting, Find & Replace); colours and
    // fonts are not edits. An empty tab has nothing to lose.
    const QTextDocument *doc = input->document();
    if (!doc->isModified() || doc->isEmpty())
        return true;
    // The box says where Save writes: over the file the text came from, by
    // its full path (two folders may hold transcripts of the same name).
    const QString file = controller->get_input_file();
    const QString where = file.isEmpty()
                              ? QStringLiteral("Save asks for a file name.")
                              : QStringLiteral("Save writes them to ") + QDir::toNativeSeparators(file)
                                    + QLatin1Char('.');
    const auto answer = ui::message(nullptr, QMessageBox::Warning, QStringLiteral("Lemtaro"),
                                    QStringLiteral("The Input tab has changes that are not saved.\n") + where,
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                    QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer == QMessageBox::Save)
        return save_input();
    // Cancel, or the box closed without an answer.
    return false;
}

// ---------------------------------------------------------------- print

void MainWindow::do_print()
{
    printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    if (!printer->isValid()) {
        ui::message(nullptr, QMessageBox::Warning, QStringLiteral("Print"),
                    QStringLiteral("Unable to establish a printer connection.\n"
                                   "Please connect a printer and try again."));
        return;
    }
    QTextEdit *area = current_text_area();
    if (ui::print_dialog(printer.get(), this))
        area->print(printer.get());
}

// ---------------------------------------------------------------- character map

void MainWindow::do_charmap()
{
    const QString platform = controller->platform;
    if (platform == QLatin1String("win32")) {
        // The system's character map, found through the program search.
        start_charmap(QStringLiteral("charmap"));
        return;
    }
    if (platform != QLatin1String("linux"))
        return;

    const QString setting = controller->charmap;
    if (setting.isEmpty())
        return;
    const QFileInfo info(setting);
    if (!info.isFile()) {
        ui::message(nullptr, QMessageBox::Critical, QStringLiteral("Character Map"),
                    QStringLiteral("Could not find character map ") + setting
                        + QStringLiteral(".\nIf the desired program is at a different location,\n"
                                         "please modify the \"charmap\" setting in configs/lemtaro.cfg"));
        return;
    }
    // The very file that was checked is started, by its absolute path.
    start_charmap(info.absoluteFilePath());
}

void MainWindow::start_charmap(const QString &program)
{
    // Started without arguments and without a shell; what it prints goes
    // nowhere. Its end is examined when it comes, without waiting for it.
    auto *process = new QProcess(this);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A crash is reported by finished().
        if (error == QProcess::Crashed)
            return;
        controller->logger->debug(QStringLiteral("do_charmap: ") + process->errorString());
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit)
            controller->logger->debug(QStringLiteral("do_charmap: %1 was ended abnormally").arg(process->program()));
        else if (code != 0)
            controller->logger->debug(
                QStringLiteral("do_charmap: %1 exited with status %2").arg(process->program()).arg(code));
        process->deleteLater();
    });
    process->start(program, {});
    charmap_process = process;
}

void MainWindow::end_charmaps()
{
    // A character map still open when the window goes is ended with it.
    // That end is the program's own doing, so it is not examined: nothing
    // may reach the controller, which goes before the window's children.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
        delete process;
    }
}
