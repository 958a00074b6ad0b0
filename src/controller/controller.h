#pragma once

#include "app_interfaces.h"
#include "file_list.h"
#include "logger.h"

#include <QMutex>
#include <QPointer>
#include <QString>
#include <QTextEdit>

// The one object through which the main window, the forms and the tools
// share state. Built by the main window; the appearance settings and
// "charmap" come from configs/lemtaro.cfg (relative to the working
// folder), else from defaults.
class Controller {
public:
    Controller();
    Controller(const Controller &) = delete;
    Controller &operator=(const Controller &) = delete;

    static QString settings_file();
    // What the settings file may hold for a point size and a colour; the
    // loader keeps the default for anything else, and the Styles window's
    // Save refuses it. A colour is one that QColor reads, made of letters,
    // digits and "#" only, since the text goes into style sheets as it is.
    static bool is_size_value(int size);
    static bool is_colour_text(const QString &text);

    // Text areas.
    void set_console(QTextEdit *w) { m_console = w; }
    void set_input(QTextEdit *w) { m_input = w; }
    void set_cur_tab(QTextEdit *w) { m_cur_tab = w; }
    QTextEdit *get_console() const { return m_console; }
    QTextEdit *get_input() const { return m_input; }
    QTextEdit *get_cur_tab() const { return m_cur_tab; }
    // The transcript file that the Input tab was opened from or last saved
    // to; empty while it has none.
    void set_input_file(const QString &path) { m_input_file = path; }
    QString get_input_file() const { return m_input_file; }

    // Main window.
    void set_app(AppWindow *w) { app = w; }
    AppWindow *get_app() const { return app; }
    AppWindow *app = nullptr;

    // Help viewer: the one registered, or null.
    void set_help(HelpViewer *viewer);
    HelpViewer *get_help() const;
    HelpViewer *help_doc() const { return get_help(); }

    // Chosen transcripts and their folder.
    FileList &get_list_of_files() { return m_files; }
    void set_list_of_files(const FileList &files) { m_files = files; }
    QString get_main_folder() const { return m_main_folder; }
    void set_main_folder(const QString &folder) { m_main_folder = folder; }

    // Writes the settings file; on failure returns false, logs and sets
    // *error (the logged text) and *reason (why, alone). The old file stays
    // intact when the new one cannot be written.
    bool save_configs(QString *error = nullptr, QString *reason = nullptr);
    // What loading the settings met (missing or damaged file); empty when
    // the file was read cleanly. Logged once the log exists.
    QString load_problem() const { return m_load_problem; }
    // Sets every setting to its default.
    void reset_settings();

    // The language code of the transcript being read (safe from any thread).
    QString lang() const;
    void set_lang(const QString &code);

    Logger *logger = nullptr;
    QString platform;
    QString charmap;

    QString console_font;
    int console_size = 0;
    bool console_is_mono = false;
    bool console_is_bold = false;
    bool console_is_italic = false;
    QString console_text_color;
    QString console_bg_color;
    QString input_font;
    int input_size = 0;
    bool input_is_mono = false;
    bool input_is_bold = false;
    bool input_is_italic = false;
    QString input_text_color;
    QString input_bg_color;
    QString ui_font;
    int ui_size = 0;
    QString ui_text_color;
    QString help_font;
    int help_size = 0;
    QString help_text_color;
    QString help_bg_color;
    QString tool_text_color;

private:
    void load_configs();

    QPointer<QTextEdit> m_console;
    QPointer<QTextEdit> m_input;
    QPointer<QTextEdit> m_cur_tab;
    QString m_input_file;
    HelpViewer *m_help = nullptr;
    QPointer<QWidget> m_help_widget;
    FileList m_files;
    QString m_main_folder;
    QString m_load_problem;
    mutable QMutex m_lang_mutex;
    QString m_lang = QStringLiteral("eng");
};

// The operating-system name the program reports: "win32", "linux", "darwin".
QString system_platform_name();
