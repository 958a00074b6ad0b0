#pragma once

#include "app_interfaces.h"
#include "file_list.h"
#include "worker.h"

#include <QCursor>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextCursor>

#include <any>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>

class Controller;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;
struct FormRun;

// What a run takes from the form on the GUI thread when "Go" is pressed; it
// stays fixed for the whole run, whatever the user changes in the meantime.
struct RunSettings {
    bool from_files = true;  // "File list" (else the Input tab)
    bool to_console = true;  // "Console" (else the result file)
    QString output_file;     // the result file's path as chosen
    QString input_text;      // the Input tab's plain text (Input-tab run)
    QStringList files;       // full paths, in the list's insertion order
    int tier_index = -1;     // current index of tier_combo, -1 without one
    QString tier_code;       // tiers[tier_index] at the press
    std::any options;        // what snapshot_options() gave
};

// The base dialog of every analysis form.
//
// Writing a form
// --------------
//     class MLUDialog : public AnalysisForm {
//     public:
//         explicit MLUDialog(Controller *c, QWidget *parent = nullptr)
//             : AnalysisForm(c, parent, /*show_tier=*/false)
//         {
//             setWindowTitle("Mean Length of Utterance");
//             ... own rows appended to main_layout ...
//             add_tier_chooser();
//             add_main_buttons("mlu");
//         }
//     protected:
//         struct Options { qint64 skip = 0; std::optional<qint64> max_utts; bool no_xxx; };
//         bool validate_me() override;          // GUI: check fields, fill m_opts
//         std::any snapshot_options() override { return m_opts; }   // GUI
//         void proc_lines(const QStringList &lines, const QString &file) override; // worker
//     private:
//         Options m_opts; // GUI side only
//     };
//
// A form folder
// -------------
// src/<group>/<form>/ holds the dialog (<form>_dialog.h/.cpp, the shared
// library <NAME>) and core/, a library <NAME>Core of plain functions over
// the joined lines and the run's options, with no widget, which the tests
// call directly. Its CMakeLists.txt is one line (cmake/LemtaroForm.cmake):
//     lemtaro_form(Frequency CORE_LIBS ChatCore)
// proc_lines() takes the options, calls the core and only prints:
//     void proc_lines(const QStringList &lines, const QString &file) override
//     {
//         const freq::Counts counts = freq::count(lines, options<Options>().core);
//         output_results(freq::listing(counts, file));
//     }
// A core function that keeps something across the inputs of one run takes
// it as an explicit state object, never a form member that later runs see:
//     struct RunTotals { ... };                         // core/
//     void count(const QStringList &lines, const Options &o, RunTotals &totals);
// The form makes a fresh one in do_header() (run_state<RunTotals>()) and
// print_summary() reads it. A core function that samples takes the random
// generator as a parameter (a template on a URBG, or std::mt19937_64 &), so
// that tests hand it a generator of their own; the form passes its run's
// generator, seeded unpredictably once.
//
// Threads
// -------
// GUI thread: the constructor, the widgets, validate_me() and
// snapshot_options(). A worker of Qt's global thread pool: do_header(),
// proc_lines() and print_summary(). Runs are carried out one at a time for
// the whole program, in the order in which "Go" was pressed; "Go" stays
// enabled and queues the next run.
//
// The hooks on the worker must not touch any widget nor any member that the
// GUI thread writes. They read what the run took at the press:
//   - options<Options>(): a copy of what snapshot_options() returned, taken
//     right after validate_me() said yes;
//   - tier_code() / tier_index(): the speaker chosen in tier_combo;
//   - to_console(): the run's destination;
//   - lang(): the run's language code (it starts from the controller's lang
//     and follows each transcript's "@Languages" header; the controller gets
//     the same code, and keeps the run's last one);
//   - normalize_line(line, use_postcodes): the CHAT clean-up with lang().
// Members that a form changes only on the worker (running totals that
// print_summary() writes, say) are safe: no two runs go on at once.
//
// Writing results (from the hooks)
// --------------------------------
//   - output(text): one result text, to the Console as one paragraph (line
//     feeds inside begin further paragraphs) or to the result file followed
//     by a line feed. Always plain text, never HTML.
//   - open_console() before and reset_console() after the results of one
//     input when to_console(): the Console tab comes forward and its caret
//     returns to the start of those results.
//   - console_append(text): one paragraph to the Console whatever the
//     destination; open_console_tab(): the main window's open_console.
//   - output_handle(): the run's open result file, or null; its write(text)
//     writes the text as it is (no line feed added).
// Everything sent to the Console reaches it on the GUI thread, in call
// order, in batches. Call these services from the hook's own thread: the
// run is known by the thread that carries it out, so a call from a thread
// that a hook starts itself is dropped.
//
// Outside a run, on the GUI thread, output(), open_console() and
// reset_console() act at once. A form built without the "Output to" group
// writes to the Console.
//
// A failure (an exception) in a hook ends the run: the result file is closed
// with what was written, the log gets "get_input: " and the text, and the
// Console comes forward with a paragraph "Run stopped: " and the text (which
// names the transcript, or "Input tab", where the failure does not).
//
// Lifetime
// --------
// A form lives until every run that it started has ended: deleteLater()
// (and so WA_DeleteOnClose) waits for them. Never delete a form directly
// while runs_going() is not zero.
class AnalysisForm : public QDialog {
    Q_OBJECT
public:
    explicit AnalysisForm(Controller *controller, QWidget *parent = nullptr, bool show_tier = true,
                          bool add_output = true, const QString &out_format = QStringLiteral("Text"));
    ~AnalysisForm() override;

    // The speaker table: combo index to speaker code (a regular expression
    // fragment) and the combo's labels. A form may put other lists in place
    // of both before it calls add_tier_chooser().
    static QMap<int, QString> default_tiers();
    static QStringList default_tier_labels();

    QMap<int, QString> tiers;
    QStringList tier_labels;
    Controller *controller = nullptr;
    QPointer<QTextEdit> console;
    QString output_file; // null until a file is chosen, empty after a cancel
    AppWindow *app = nullptr;
    QString out_format;
    const Qt::CursorShape WAIT_CURSOR = Qt::WaitCursor;

    QVBoxLayout *main_layout = nullptr;
    QGroupBox *input_group = nullptr;
    QHBoxLayout *input_box_layout = nullptr;
    QRadioButton *input_button = nullptr;
    QRadioButton *input_files_button = nullptr;
    QPushButton *choose_input_button = nullptr;
    QGroupBox *output_group = nullptr;
    QHBoxLayout *output_box_layout = nullptr;
    QRadioButton *console_button = nullptr;
    QRadioButton *output_file_button = nullptr;
    QPushButton *choose_output_button = nullptr;
    QHBoxLayout *tier_layout = nullptr;
    QLabel *tier_label = nullptr;
    QComboBox *tier_combo = nullptr;
    QHBoxLayout *main_button_layout = nullptr;
    QPushButton *go_button = nullptr;
    QPushButton *cancel_button = nullptr;
    QPushButton *help_button = nullptr;
    QPointer<QDialog> chooser_dialog; // the last transcript picker
    HelpViewerRef help_doc;           // the viewer of the last do_help

    void add_output_group(const QString &out_format);
    void add_tier_chooser();
    void add_main_buttons(const QString &help_id = QStringLiteral("top"));

    // True for a blank text or a whole number (see chat::validate_input).
    static bool validate_input(const QString &text);

    // Runs started by this form that have not ended yet (GUI thread).
    int runs_going() const { return m_runs_going; }

    // For the end of the program, on the GUI thread (called by itself when
    // the application quits): waits for the run going on, lets its last
    // lines and its end reach the Console and its form, and drops the runs
    // that had not begun (each form learns of their end). No run starts
    // after it.
    static void end_runs();

public slots:
    void on_go_clicked();
    void read_from();
    void ask_files();
    void set_tip();
    void choose_excel();
    void do_help(const QString &id = QStringLiteral("top"));
    void raise_dialog();

protected:
    // ---- Hooks ---------------------------------------------------------
    // GUI thread, last of the pre-run checks; false when the form has told
    // the user why in its own box.
    virtual bool validate_me() { return true; }
    // GUI thread, right after validate_me() said yes: the options that the
    // run's hooks read through options<T>().
    virtual std::any snapshot_options() { return {}; }
    // Worker: once per run, after the result file has been opened.
    virtual void do_header() {}
    // Worker: once per transcript (file = its full path) or once for the
    // Input tab (file = "Input tab"). A transcript line ends with "\n" (the
    // last one may not), an Input-tab line has none; continuation lines are
    // already joined to the line before.
    virtual void proc_lines(const QStringList &lines, const QString &file)
    {
        Q_UNUSED(lines);
        Q_UNUSED(file);
    }
    // Worker: once after the last transcript of a file-list run that did
    // not fail.
    virtual void print_summary() {}

    // ---- What the run took at the press (worker, during a run) -----------
    const RunSettings &run_settings() const;
    bool to_console() const;
    int tier_index() const { return run_settings().tier_index; }
    QString tier_code() const { return run_settings().tier_code; }
    template <class T>
    const T &options() const
    {
        const T *p = std::any_cast<T>(&run_settings().options);
        if (!p)
            throw std::logic_error("the run holds no options of the type asked for");
        return *p;
    }
    // The run's own state object of type T, made empty (T{}) the first
    // time the run asks for it: what a form keeps across the inputs of one
    // run (a summary's totals, say). Each run starts without one.
    template <class T>
    T &run_state()
    {
        std::any &slot = run_state_slot();
        if (T *p = std::any_cast<T>(&slot))
            return *p;
        return slot.emplace<T>();
    }
    // The run's language code (outside a run: the controller's).
    QString lang() const;

    // ---- Form kit (GUI thread, while the form is built) ------------------------
    // Gives `widget` its objectName and hands it back.
    template <class W>
    static W *named(W *widget, const char *name)
    {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }
    // A row of `before`, `field` and `after`, added to `parent`.
    static QHBoxLayout *field_row(QVBoxLayout *parent, QLabel *before, QLineEdit *field, QLabel *after);
    // Lays `buttons` side by side (in this order), centred, in `group`,
    // makes them one exclusive choice and adds `group` to the main layout.
    // The layout and the button group carry the names given.
    struct ChoiceGroup {
        QHBoxLayout *layout;
        QButtonGroup *buttons;
    };
    ChoiceGroup add_choice_group(QGroupBox *group, std::initializer_list<QRadioButton *> buttons,
                                 const char *layout_name, const char *buttons_name);

    // ---- Services ----------------------------------------------------------
    // Worker: writes the results of one input; to the Console, it comes
    // forward first and its caret goes back to the start of these results
    // after.
    void output_results(const QStringList &texts);
    // Worker: the same, with a note about the input on the Console (a line
    // that chat::mor_note_line gives; nothing when empty) after the first
    // `note_after` texts, or after all of them when -1, whatever the
    // destination of the results. With Caret::stays the Console's caret
    // stays at the end of the results.
    enum class Caret { back, stays };
    void output_noted(const QStringList &texts, const QString &note, qsizetype note_after = -1,
                      Caret caret = Caret::back);
    void output(const QString &text);
    void open_console();
    void reset_console();
    void console_append(const QString &text);
    void open_console_tab();
    ResultFile *output_handle() const;
    QString normalize_line(const QString &line, bool use_postcodes = false) const;

    // ---- Pre-run checks (GUI thread) -------------------------------------------
    // True when a result file is chosen and it is the file `path`, under
    // whatever name ("../", a symbolic or a hard link): a run would write
    // its results over it.
    bool result_file_is(const QString &path) const;
    // A Warning box titled "Lemtaro", as the checks of "Go" show it.
    void warn(const QString &text);

    // ---- The run's steps (worker) ----------------------------------------------
    bool validate();
    void get_input();
    void proc_files();
    void proc_input();
    static QStringList normalize_lines(const QStringList &lines);

    // End of a run (GUI thread).
    void on_go_done();
    void on_go_error(std::exception_ptr e);

    // The transcript picker and the help viewer are made here, so that a
    // test can stand in for them.
    virtual std::optional<FileList> exec_picker();
    virtual HelpViewer *make_help_viewer();

    bool event(QEvent *e) override;

private:
    std::any &run_state_slot();
    FormRun *current_run() const;
    RunSettings take_run_settings();
    bool result_file_is_a_transcript() const;
    bool result_file_is_the_input_tabs() const;
    void take_language_code(const QStringList &lines);
    void stop_run(const QString &reason);
    // GUI-thread halves of the console services.
    void do_open_console();
    void do_reset_console();

    QTextCursor m_cursor;
    std::any m_outside_state;
    int m_position = 0;
    int m_runs_going = 0;
    bool m_delete_when_done = false;
};
