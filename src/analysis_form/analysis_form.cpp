/*
 * Gives an analysis dialog its shared frame: the "Read from", "Output to", speaker and button
 * groups, the checks made when Go is pressed, and the run those checks start. A press takes a
 * snapshot of the widgets into a FormRun and hands a Worker to the RunQueue. The worker marks its
 * thread's run through t_run, so that every output, setting and state call made during the run is
 * routed through that run and not through the live widgets. Console work from a run passes through
 * ConsolePipe, and the form holds back its own deletion until each of its runs has reported
 * finished.
 */
#include "analysis_form.h"

#include "chat_rules.h"
#include "console_pipe.h"
#include "controller.h"
#include "help_dialog.h"
#include "help_opener.h"
#include "pyregex.h"
#include "text_area.h"
#include "text_file.h"
#include "transcript_picker.h"
#include "ui_seams.h"
#include "worker.h"

#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QButtonGroup>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>


#include <typeinfo>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef __GNUG__
#include <cxxabi.h>
#include <cstdlib>
#endif

// One run: what it took at the press, its language code and its result
// file. Only the worker that carries it out touches it.
struct FormRun {
    // Set once on the GUI thread before the worker starts; current_run matches it against the form
    // asking, so one form's calls never see another form's run.
    AnalysisForm *form = nullptr;
    RunSettings settings;
    QString lang;
    std::unique_ptr<ResultFile> file;
    // Reached through run_state_slot; it lives as long as the run, so state kept here is fresh for
    // each press of Go.
    std::any state; // what the form keeps across the run's inputs
};

namespace {

// The run that the calling thread is carrying out, if any.
thread_local FormRun *t_run = nullptr;

// Marks the run for the length of the worker's call and clears the mark on any exit, an exception
// included, so the thread carries no run into its next job.
struct RunScope {
    explicit RunScope(FormRun *run) { t_run = run; }
    ~RunScope() { t_run = nullptr; }
};

const QString kInputTab = QStringLiteral("Input tab");

bool on_gui_thread(const QObject *o)
{
    // Calls outside a run act on widgets only when this test holds, which keeps a stray
    // worker-thread call away from the GUI.
    return QThread::currentThread() == o->thread();
}

void watch_quit()
{
    // Connects only once in the process; when no application object exists yet, nothing is marked,
    // so a form built later still connects.
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     QCoreApplication::instance(), [] { AnalysisForm::end_runs(); });
}

// True when both names lead to one file: the files themselves are compared
// (device and inode), so that a hard link, a symbolic link and "../" are
// all caught; where they cannot be looked at, the paths are.
bool same_file(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    // Where both files can be stat'ed, device and inode decide, so a hard link counts as the same
    // file.
    struct stat sa;
    struct stat sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    // Falls back here when either stat fails, for example for a result file that does not exist
    // yet.
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    // With a missing file, only the cleaned absolute paths are compared: "out/../a.csv" and
    // "a.csv" in the same directory match.
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// Runs `step` on one transcript; a failure that does not name it yet is
// told with its path in front (a failure of the result file names that
// file and is told as it is).
template <class Step>
void naming_failures(const QString &input, Step step)
{
    // Any failure leaves as an exception. One that is wrapped here becomes a std::runtime_error,
    // whatever its type was.
    try {
        step();
    } catch (const ResultFileError &) {
        // Result-file failures pass through untouched, so they keep their own type and message.
        throw;
    } catch (const std::exception &e) {
        const QString what = QString::fromUtf8(e.what());
        // Stops a path already named in the message from being prefixed a second time.
        if (what.contains(input))
            throw;
        throw std::runtime_error((input + QStringLiteral(": ") + what).toStdString());
    } catch (...) {
        throw std::runtime_error((input + QStringLiteral(": unknown failure")).toStdString());
    }
}

QString type_name(const std::type_info &t)
{
#ifdef __GNUG__
    int status = 0;
    // On GCC, turns the mangled name into a readable one; on failure the mangled name from
    // t.name() is returned.
    char *name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    if (status == 0 && name) {
        const QString s = QString::fromUtf8(name);
        std::free(name);
        return s;
    }
    // The buffer is freed on both paths; free of a null pointer does nothing.
    std::free(name);
#endif
    return QString::fromUtf8(t.name());
}

} // namespace

void AnalysisForm::end_runs()
{
    // Closing the queue stops new runs and returns the workers that never started; the one that is
    // running is left to finish.
    RunQueue &queue = RunQueue::instance();
    const std::vector<Worker *> not_begun = queue.close();
    // The window keeps repainting, and the run's lines keep reaching the
    // Console, while the run going on ends; the user's input waits.
    while (!queue.wait_idle(20))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // What the last run sent, its end included, reaches the Console and
    // its form while they still exist.
    ConsolePipe::instance().flush();
    // Each worker that never started still emits finished, so its form restores the cursor, lowers
    // its run count and may delete itself.
    for (Worker *w : not_begun) {
        emit w->worker_signals->finished();
        delete w;
    }
    // Closed only after the flush, so nothing sent by the last run is lost.
    ConsolePipe::instance().close();
}

// ---- Construction ------------------------------------------------------------

QMap<int, QString> AnalysisForm::default_tiers()
{
    // The keys are combo indexes and must match the order of default_tier_labels: index 3,
    // "Caregiver", is a regular expression matching any of six speaker codes.
    return {{0, QStringLiteral("CHI")},
            {1, QStringLiteral("MOT")},
            {2, QStringLiteral("FAT")},
            {3, QStringLiteral("(MOT|FAT|TAR|GRF|GRM|CAR)")},
            {4, QStringLiteral("INV")},
            {5, QStringLiteral("PAR")},
            {6, QStringLiteral("OPE")},
            {7, chat::ALL_SPEAKERS}};
}

QStringList AnalysisForm::default_tier_labels()
{
    return {QStringLiteral("Child"),        QStringLiteral("Mother"),      QStringLiteral("Father"),
            QStringLiteral("Caregiver"),    QStringLiteral("Investigator"), QStringLiteral("Participant"),
            QStringLiteral("Operator"),     QStringLiteral("All")};
}

// The input and output groups are added first, then the speaker chooser, in that order; main
// buttons come from add_main_buttons, which is not called here.
AnalysisForm::AnalysisForm(Controller *c, QWidget *parent, bool show_tier, bool add_output,
                           const QString &format)
    : QDialog(parent)
{
    // Makes sure the console pipe exists before any run of this form asks for it.
    ConsolePipe::instance();
    watch_quit();

    tiers = default_tiers();
    tier_labels = default_tier_labels();
    controller = c;
    console = c ? c->get_console() : nullptr;
    output_file = QString();
    // With no controller, app and console stay null; the commands and outputs below check for
    // that.
    app = c ? c->get_app() : nullptr;
    out_format = format;

    main_layout = new QVBoxLayout;
    main_layout->setObjectName(QStringLiteral("main_layout"));
    setLayout(main_layout);

    input_group = new QGroupBox(QStringLiteral("Read from"), this);
    input_group->setObjectName(QStringLiteral("input_group"));
    input_box_layout = new QHBoxLayout;
    input_box_layout->setObjectName(QStringLiteral("input_box_layout"));
    input_button = new QRadioButton(QStringLiteral("Input tab"), input_group);
    input_button->setObjectName(QStringLiteral("input_button"));
    input_button->setChecked(false);
    input_files_button = new QRadioButton(QStringLiteral("File list"), input_group);
    input_files_button->setObjectName(QStringLiteral("input_files_button"));
    // The file list is the default source and the Console (in add_output_group) the default
    // target.
    input_files_button->setChecked(true);
    choose_input_button = new QPushButton(QStringLiteral("Choose..."), input_group);
    choose_input_button->setObjectName(QStringLiteral("choose_input_button"));
    connect(choose_input_button, &QPushButton::clicked, this, [this] { read_from(); });
    input_box_layout->addWidget(input_button);
    input_box_layout->addWidget(input_files_button);
    input_box_layout->addWidget(choose_input_button);
    input_group->setLayout(input_box_layout);
    main_layout->addWidget(input_group);

    if (add_output)
        add_output_group(out_format);
    if (show_tier)
        add_tier_chooser();
    set_tip();
}

AnalysisForm::~AnalysisForm()
{
    // The picker has no parent, so the form deletes it; data() is null when it is already gone.
    delete chooser_dialog.data();
}

void AnalysisForm::add_output_group(const QString &format)
{
    output_group = new QGroupBox(QStringLiteral("Output to"), this);
    output_group->setObjectName(QStringLiteral("output_group"));
    output_box_layout = new QHBoxLayout;
    output_box_layout->setObjectName(QStringLiteral("output_box_layout"));
    console_button = new QRadioButton(QStringLiteral("Console"), output_group);
    console_button->setObjectName(QStringLiteral("console_button"));
    console_button->setChecked(true);
    // format is only a label here; choose_excel reads out_format to choose the filter.
    output_file_button = new QRadioButton(format + QStringLiteral(" File"), output_group);
    output_file_button->setObjectName(QStringLiteral("output_file_button"));
    output_file_button->setChecked(false);
    choose_output_button = new QPushButton(QStringLiteral("Choose..."), output_group);
    choose_output_button->setObjectName(QStringLiteral("choose_output_button"));
    connect(choose_output_button, &QPushButton::clicked, this, [this] { choose_excel(); });
    output_box_layout->addWidget(console_button);
    output_box_layout->addWidget(output_file_button);
    output_box_layout->addWidget(choose_output_button);
    output_group->setLayout(output_box_layout);
    main_layout->addWidget(output_group);
}

void AnalysisForm::add_tier_chooser()
{
    tier_layout = new QHBoxLayout;
    tier_layout->setObjectName(QStringLiteral("tier_layout"));
    tier_layout->setAlignment(Qt::AlignLeft);
    tier_label = new QLabel(QStringLiteral("Speaker (Tier):"), this);
    tier_label->setObjectName(QStringLiteral("tier_label"));
    tier_combo = new QComboBox(this);
    tier_combo->setObjectName(QStringLiteral("tier_combo"));
    // Item positions become the indexes looked up in tiers by take_run_settings.
    tier_combo->addItems(tier_labels);
    if (tier_combo->count() > 0)
        tier_combo->setCurrentIndex(0);
    tier_layout->addWidget(tier_label);
    tier_layout->addWidget(tier_combo);
    main_layout->addLayout(tier_layout);
}

void AnalysisForm::add_main_buttons(const QString &help_id)
{
    main_button_layout = new QHBoxLayout;
    main_button_layout->setObjectName(QStringLiteral("main_button_layout"));
    go_button = new QPushButton(QStringLiteral("Go"), this);
    go_button->setObjectName(QStringLiteral("go_button"));
    // Enter in a field runs the form.
    go_button->setDefault(true);
    cancel_button = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    help_button = new QPushButton(QStringLiteral("Help"), this);
    help_button->setObjectName(QStringLiteral("help_button"));
    main_button_layout->addWidget(go_button);
    main_button_layout->addWidget(cancel_button);
    main_button_layout->addWidget(help_button);
    connect(go_button, &QPushButton::clicked, this, [this] { on_go_clicked(); });
    connect(cancel_button, &QPushButton::clicked, this, [this] { reject(); });
    // help_id is captured by value, so the lambda does not depend on the caller's string.
    connect(help_button, &QPushButton::clicked, this, [this, help_id] { do_help(help_id); });
    main_layout->addLayout(main_button_layout);
}

bool AnalysisForm::validate_input(const QString &text)
{
    return chat::validate_input(text);
}

// ---- Commands of the "Read from" and "Output to" groups and of Help ------

void AnalysisForm::read_from()
{
    // With the Input tab chosen, a file is opened into the tab; a failure is logged and the dialog
    // is not raised again.
    if (input_button->isChecked()) {
        if (!app)
            return;
        try {
            app->open_file_in_tab();
        } catch (const std::exception &e) {
            if (controller && controller->logger)
                controller->logger->error(QStringLiteral("read_from: ") + QString::fromUtf8(e.what()));
            return;
        }
    } else {
        ask_files();
    }
    raise_dialog();
}

void AnalysisForm::ask_files()
{
    // The list is replaced only on Accept; Cancel keeps the earlier list and tip.
    const std::optional<FileList> files = exec_picker();
    if (files && controller) {
        controller->set_list_of_files(*files);
        set_tip();
    }
}

std::optional<FileList> AnalysisForm::exec_picker()
{
    // Each call builds a fresh picker and drops the one before, which is kept after exec until
    // then or until the form goes.
    delete chooser_dialog.data();
    auto *picker = new TranscriptPicker(controller);
    chooser_dialog = picker;
    if (picker->exec() == QDialog::Accepted)
        return picker->get_files();
    return std::nullopt;
}

void AnalysisForm::set_tip()
{
    QString tip;
    const QStringList keys = controller ? controller->get_list_of_files().keys() : QStringList();
    if (keys.isEmpty()) {
        tip = QStringLiteral("No files chosen");
    } else {
        const qsizetype n = keys.size();
        qsizetype count = 0;
        for (const QString &key : keys) {
            const QString name = key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
            if (!tip.isEmpty())
                tip += QLatin1Char('\n');
            tip += name;
            ++count;
            // At most ten names are listed: with 13 files the tip shows ten names then "... 3 more
            // file(s)"; with exactly ten, all ten and no extra line.
            if (count >= 10 && n > 10) {
                tip += QStringLiteral("\n... ") + QString::number(n - 10) + QStringLiteral(" more file(s)");
                break;
            }
        }
    }
    choose_input_button->setToolTip(tip);
}

void AnalysisForm::choose_excel()
{
    // Any format other than "Text" gets the CSV filter and suffix.
    const bool text = out_format == QLatin1String("Text");
    const QString caption = QStringLiteral("Choose a new or existing file to save to");
    const QString filter = text ? QStringLiteral("Text Files (*.txt);;All Files(*.*)")
                                : QStringLiteral("CSV Files (*.csv);;All Files(*.*)");
    const QString suffix = text ? QStringLiteral("txt") : QStringLiteral("csv");
    QString name;
    // The loop ends with a chosen name or an empty one; refusing to replace an existing file asks
    // for a name again.
    for (;;) {
        name = ui::save_file_name(this, caption, QString(), filter);
        // A name is taken as it is once it holds a dot, as the file dialog
        // takes it ("results.v2", "results.").
        if (name.isEmpty() || QFileInfo(name).fileName().contains(QLatin1Char('.')))
            break;
        // The dialog has just asked whether to replace a file of the name
        // as typed: that file it is.
        if (QFileInfo(name).isFile())
            break;
        // A name typed without a suffix gets the default one; the dialog
        // confirmed the name typed, so an existing file under the full name
        // is confirmed here.
        name += QLatin1Char('.') + suffix;
        // "results" becomes "results.csv"; if that file is new, it is taken with no question.
        if (!QFileInfo::exists(name))
            break;
        const auto answer = ui::message(this, QMessageBox::Warning, caption,
                                        QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                            .arg(QFileInfo(name).fileName()),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            break;
    }
    // Cancelling leaves output_file empty, not null, which validate then reports if file output is
    // chosen.
    output_file = name.isNull() ? QStringLiteral("") : name;
    raise_dialog();
}

void AnalysisForm::do_help(const QString &id)
{
    // The factory lets a subclass give its own viewer through make_help_viewer.
    open_help(controller, help_doc, id, [this](Controller *) { return make_help_viewer(); });
}

HelpViewer *AnalysisForm::make_help_viewer()
{
    return new HelpDialog(controller);
}

void AnalysisForm::raise_dialog()
{
    raise();
    activateWindow();
}

// ---- Pressing "Go" -----------------------------------------------------------------

void AnalysisForm::warn(const QString &text)
{
    // With no parent, the warning is not tied to this dialog's window.
    ui::message(nullptr, QMessageBox::Warning, QStringLiteral("Lemtaro"), text);
}

bool AnalysisForm::result_file_is(const QString &path) const
{
    // False unless file output is chosen and both paths are given.
    return output_file_button && output_file_button->isChecked() && !output_file.isEmpty() && !path.isEmpty()
        && same_file(output_file, path);
}

bool AnalysisForm::result_file_is_a_transcript() const
{
    // Checked only when reading from the file list; the Input tab case is
    // result_file_is_the_input_tabs.
    if (!output_file_button || !output_file_button->isChecked() || !input_files_button->isChecked()
        || !controller)
        return false;
    const QStringList paths = controller->get_list_of_files().values();
    for (const QString &path : paths)
        if (same_file(output_file, path))
            return true;
    return false;
}

bool AnalysisForm::result_file_is_the_input_tabs() const
{
    if (!output_file_button || !output_file_button->isChecked() || !input_button->isChecked() || !controller)
        return false;
    const QString transcript = controller->get_input_file();
    return !transcript.isEmpty() && same_file(output_file, transcript);
}

bool AnalysisForm::validate()
{
    // The checks run in order and stop at the first warning; the subclass's own check in
    // validate_me comes only after all of these pass.
    if (output_file_button && output_file_button->isChecked() && output_file.isEmpty()) {
        warn(QStringLiteral("Please choose a file to save the results to."));
        return false;
    }
    if (input_files_button->isChecked() && (!controller || controller->get_list_of_files().isEmpty())) {
        warn(QStringLiteral("Please select one or more files to process."));
        return false;
    }
    if (input_button->isChecked()) {
        QTextEdit *input = controller ? controller->get_input() : nullptr;
        // Blank means only whitespace, so a tab holding spaces is refused too.
        if (pystr::is_blank(textarea::plain_text(input))) {
            warn(QStringLiteral("The input tab is blank. Please add/open content and try again."));
            return false;
        }
    }
    // Writing the results over one of the transcripts being read would
    // destroy it, so such a choice is refused before anything is opened.
    if (result_file_is_a_transcript()) {
        warn(QStringLiteral("The results would be written to %1, which is one of the chosen "
                            "transcripts. Please choose another file to save the results to.")
                 .arg(output_file));
        return false;
    }
    if (result_file_is_the_input_tabs()) {
        warn(QStringLiteral("The results would be written to %1, which is the transcript in the Input tab. "
                            "Please choose another file to save the results to.")
                 .arg(output_file));
        return false;
    }
    return validate_me();
}

RunSettings AnalysisForm::take_run_settings()
{
    RunSettings s;
    // Everything the run needs is copied here on the GUI thread, so the worker never reads the
    // widgets.
    s.from_files = !input_button->isChecked();
    s.to_console = !(output_file_button && output_file_button->isChecked());
    s.output_file = output_file;
    if (s.from_files) {
        if (controller)
            s.files = controller->get_list_of_files().values();
    } else {
        QTextEdit *input = controller ? controller->get_input() : nullptr;
        s.input_text = textarea::plain_text(input);
    }
    if (tier_combo) {
        s.tier_index = tier_combo->currentIndex();
        // A missing index, such as -1 from an empty combo, gives an empty tier code.
        s.tier_code = tiers.value(s.tier_index);
    }
    s.options = snapshot_options();
    return s;
}

void AnalysisForm::on_go_clicked()
{
    if (!validate())
        return;
    // The wait cursor is undone by on_go_done, or below when settings fail or the queue refuses
    // the worker.
    QApplication::setOverrideCursor(QCursor(WAIT_CURSOR));
    auto run = std::make_shared<FormRun>();
    run->form = this;
    try {
        run->settings = take_run_settings();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        if (controller && controller->logger)
            controller->logger->error(QStringLiteral("on_go_clicked: ") + QString::fromUtf8(e.what()));
        return;
    }
    Controller *c = controller;
    // The shared_ptr is copied into the worker, so the run lives until the worker is done with it.
    auto *worker = new Worker([run, c] {
        RunScope scope(run.get());
        // The language starts as the controller's at run time; take_language_code may replace it
        // per transcript.
        run->lang = c ? c->lang() : QString();
        run->form->get_input();
    });
    connect(worker->worker_signals.get(), &WorkerSignals::finished, this, &AnalysisForm::on_go_done);
    connect(worker->worker_signals.get(), &WorkerSignals::error, this, &AnalysisForm::on_go_error);
    // Counted before enqueueing, so a deferred delete that comes before finished still sees the
    // run going.
    ++m_runs_going;
    if (!RunQueue::instance().enqueue(worker)) {
        // The program is ending: no run starts any more.
        --m_runs_going;
        QApplication::restoreOverrideCursor();
    }
}

void AnalysisForm::on_go_done()
{
    QApplication::restoreOverrideCursor();
    // Never goes below zero, even if finished comes for a run that was not counted.
    if (m_runs_going > 0)
        --m_runs_going;
    if (m_runs_going == 0 && m_delete_when_done) {
        m_delete_when_done = false;
        deleteLater();
    }
}

void AnalysisForm::on_go_error(std::exception_ptr e)
{
    QString description;
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        description = type_name(typeid(ex)) + QStringLiteral(": ") + QString::fromUtf8(ex.what());
    } catch (...) {
        description = QStringLiteral("unknown exception");
    }
    if (controller && controller->logger)
        controller->logger->exception(QStringLiteral("get_input() failed"), description);
}

bool AnalysisForm::event(QEvent *e)
{
    // A deleteLater while runs are going is swallowed and replayed from on_go_done once the count
    // reaches zero.
    if (e->type() == QEvent::DeferredDelete && m_runs_going > 0) {
        // The runs still write through this form; it goes once they end.
        m_delete_when_done = true;
        return true;
    }
    return QDialog::event(e);
}

// ---- The run (worker) -----------------------------------------------------------------

FormRun *AnalysisForm::current_run() const
{
    // A run of another form on this thread counts as no run for this form.
    return t_run && t_run->form == this ? t_run : nullptr;
}

const RunSettings &AnalysisForm::run_settings() const
{
    if (FormRun *run = current_run())
        return run->settings;
    // Outside a run, callers get default settings, not the widgets' state.
    static const RunSettings none;
    return none;
}

std::any &AnalysisForm::run_state_slot()
{
    if (FormRun *run = current_run())
        return run->state;
    // Outside a run (a direct call on the GUI thread): a slot of the form's
    // own that the next call outside a run sees again.
    return m_outside_state;
}

bool AnalysisForm::to_console() const
{
    if (FormRun *run = current_run())
        return run->settings.to_console;
    // Outside a run, the live radio button decides.
    return !(output_file_button && output_file_button->isChecked());
}

QString AnalysisForm::lang() const
{
    if (FormRun *run = current_run())
        return run->lang;
    return controller ? controller->lang() : QString();
}

void AnalysisForm::get_input()
{
    // Does nothing unless called from within this form's run.
    FormRun *run = current_run();
    if (!run)
        return;
    const RunSettings &s = run->settings;
    try {
        // The file is opened only for file output with a name; otherwise output goes to the
        // Console.
        if (!s.to_console && !s.output_file.isEmpty())
            run->file = std::make_unique<ResultFile>(s.output_file);
        do_header();
        if (s.from_files)
            proc_files();
        else
            proc_input();
        // The closing line is shown only when a file was written and is still open.
        if (run->file && run->file->is_open()) {
            run->file->close();
            open_console_tab();
            console_append(QStringLiteral("Results written to file ") + s.output_file);
        }
    } catch (const std::exception &e) {
        // Every failure ends here, so no exception reaches the worker from this call.
        stop_run(QString::fromUtf8(e.what()));
    } catch (...) {
        stop_run(QStringLiteral("unknown failure"));
    }
}

void AnalysisForm::stop_run(const QString &reason)
{
    FormRun *run = current_run();
    if (run && run->file) {
        // A second failure while closing is dropped so that the first reason is the one shown.
        try {
            run->file->close();
        } catch (...) {
            // The run has already failed; that failure is the one reported.
        }
    }
    if (controller && controller->logger)
        controller->logger->error(QStringLiteral("get_input: ") + reason);
    // The failure is shown where a finished run shows its end.
    open_console_tab();
    console_append(QStringLiteral("Run stopped: ") + reason);
}

void AnalysisForm::take_language_code(const QStringList &lines)
{
    FormRun *run = current_run();
    // Without a code, the earlier language stays: a transcript in a file list that has none
    // inherits the one read before it.
    if (const std::optional<QString> code = chat::language_code(lines)) {
        if (run)
            run->lang = *code;
        if (controller)
            controller->set_lang(*code);
    }
}

void AnalysisForm::proc_files()
{
    FormRun *run = current_run();
    if (!run)
        return;
    // A failure in one transcript leaves the loop, so later files are skipped and no summary is
    // printed.
    for (const QString &path : run->settings.files) {
        naming_failures(path, [&] {
            const QStringList lines = normalize_lines(textfile::read_lines(path));
            take_language_code(lines);
            proc_lines(lines, path);
        });
    }
    // Printed once, after the last file; the Input tab path has no summary.
    print_summary();
}

void AnalysisForm::proc_input()
{
    FormRun *run = current_run();
    if (!run)
        return;
    naming_failures(kInputTab, [&] {
        // The tab's text is split by chat::input_lines here, while files go through
        // normalize_lines.
        const QStringList lines = chat::input_lines(run->settings.input_text);
        take_language_code(lines);
        proc_lines(lines, kInputTab);
    });
}

QStringList AnalysisForm::normalize_lines(const QStringList &lines)
{
    return chat::normalize_lines(lines);
}

QString AnalysisForm::normalize_line(const QString &line, bool use_postcodes) const
{
    return chat::normalize_line(line, lang(), use_postcodes);
}

// ---- Output ---------------------------------------------------------------------------

void AnalysisForm::output(const QString &text)
{
    if (FormRun *run = current_run()) {
        // In a run, the text goes either to the Console through the pipe or to the open result
        // file; with neither, it is dropped.
        if (run->settings.to_console)
            ConsolePipe::instance().append(console, text);
        else if (run->file && run->file->is_open())
            run->file->write_line(text);
        return;
    }
    // Outside a run, only the Console is written, and only from the GUI thread.
    if (on_gui_thread(this) && to_console() && console)
        ConsolePipe::append_paragraphs(console, {text});
}

void AnalysisForm::console_append(const QString &text)
{
    // Always the Console, even when results go to a file; notes and ends of runs use this.
    if (current_run())
        ConsolePipe::instance().append(console, text);
    else if (on_gui_thread(this) && console)
        ConsolePipe::append_paragraphs(console, {text});
}

void AnalysisForm::open_console_tab()
{
    if (current_run())
        ConsolePipe::instance().call([this] {
            if (app)
                app->open_console();
        });
    else if (on_gui_thread(this) && app)
        app->open_console();
}

ResultFile *AnalysisForm::output_handle() const
{
    FormRun *run = current_run();
    // Null unless a file is open in this form's current run.
    return run && run->file && run->file->is_open() ? run->file.get() : nullptr;
}

void AnalysisForm::open_console()
{
    if (current_run())
        ConsolePipe::instance().call([this] { do_open_console(); });
    else if (on_gui_thread(this))
        do_open_console();
}

void AnalysisForm::reset_console()
{
    if (current_run())
        ConsolePipe::instance().call([this] { do_reset_console(); });
    else if (on_gui_thread(this))
        do_reset_console();
}

void AnalysisForm::do_open_console()
{
    if (app)
        app->open_console();
    if (!console)
        return;
    // Remembers where the Console ended before this batch, for do_reset_console.
    QTextCursor cursor = console->textCursor();
    cursor.movePosition(QTextCursor::End);
    console->setTextCursor(cursor);
    m_cursor = cursor;
    m_position = cursor.position();
}

void AnalysisForm::do_reset_console()
{
    // Nothing happens until do_open_console has stored a cursor.
    if (!console || m_cursor.isNull())
        return;
    // A position beyond the end (the Console was cleared meanwhile) is
    // refused, as the cursor itself would refuse it.
    if (m_position <= m_cursor.document()->characterCount() - 1)
        m_cursor.setPosition(m_position);
    // The caret is put two lines below where the batch began.
    m_cursor.movePosition(QTextCursor::Down);
    m_cursor.movePosition(QTextCursor::Down);
    console->setTextCursor(m_cursor);
    console->ensureCursorVisible();
}

QHBoxLayout *AnalysisForm::field_row(QVBoxLayout *parent, QLabel *before, QLineEdit *field, QLabel *after)
{
    // The new row is owned by parent once added.
    auto *row = new QHBoxLayout;
    row->addWidget(before);
    row->addWidget(field);
    row->addWidget(after);
    parent->addLayout(row);
    return row;
}

AnalysisForm::ChoiceGroup AnalysisForm::add_choice_group(QGroupBox *group,
                                                         std::initializer_list<QRadioButton *> buttons,
                                                         const char *layout_name, const char *buttons_name)
{
    auto *layout = named(new QHBoxLayout, layout_name);
    layout->setAlignment(Qt::AlignCenter);
    // The QButtonGroup makes the buttons exclusive with one another and is owned by group.
    auto *exclusive = named(new QButtonGroup(group), buttons_name);
    for (QRadioButton *b : buttons) {
        exclusive->addButton(b);
        layout->addWidget(b);
    }
    group->setLayout(layout);
    main_layout->addWidget(group);
    return {layout, exclusive};
}

void AnalysisForm::output_results(const QStringList &texts)
{
    output_noted(texts, QString());
}

void AnalysisForm::output_noted(const QStringList &texts, const QString &note, qsizetype note_after, Caret caret)
{
    const bool console = to_console();
    if (console)
        open_console();
    // A negative note_after puts the note after all texts; larger values are clamped to the end.
    const qsizetype at = note_after < 0 ? texts.size() : std::min(note_after, texts.size());
    // Runs one step past the last text so the note can come last: with three texts and note_after
    // 1, the order is text 0, note, text 1, text 2.
    for (qsizetype i = 0; i <= texts.size(); ++i) {
        if (i == at && !note.isEmpty())
            console_append(note);
        if (i < texts.size())
            output(texts[i]);
    }
    // Caret::back sets the Console caret back near the start of this batch.
    if (console && caret == Caret::back)
        reset_console();
}
