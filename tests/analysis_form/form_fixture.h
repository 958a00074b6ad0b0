#pragma once

// A stand-in main window with the Console and Input tabs, and a small form
// that records its hooks and writes through the base's services.
#include "analysis_form.h"
#include "controller.h"
#include "logger.h"
#include "test_env.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>

#include <functional>

class FakeApp : public AppWindow {
public:
    explicit FakeApp(Controller *c) : controller(c)
    {
        console = new QTextEdit;
        console->setReadOnly(true);
        input = new QTextEdit;
        tabs.addTab(console, QStringLiteral("Console"));
        tabs.addTab(input, QStringLiteral("Input"));
        tabs.resize(600, 400);
        c->set_console(console);
        c->set_input(input);
        c->set_cur_tab(console);
        c->set_app(this);
    }
    void open_console() override
    {
        ++open_console_calls;
        tabs.setCurrentIndex(0);
        controller->set_cur_tab(console);
    }
    void open_file_in_tab() override { ++open_file_calls; }
    void my_beep(const QString &) override {}
    void format_console() override {}
    void format_input() override {}
    void format_menus() override {}
    void format_toolbar() override {}
    QWidget *window_widget() override { return &tabs; }

    Controller *controller;
    QTabWidget tabs;
    QTextEdit *console;
    QTextEdit *input;
    int open_console_calls = 0;
    int open_file_calls = 0;
};

// The Console's paragraphs.
inline QStringList paragraphs(QTextEdit *edit)
{
    QStringList out;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// Waits until every run of the form has ended (its last Console line shown).
inline bool wait_for_runs(const AnalysisForm &form, int cap_ms = kWaitCapMs)
{
    return wait_until([&] { return form.runs_going() == 0; }, cap_ms);
}

class TestForm : public AnalysisForm {
public:
    struct Options {
        QString tag;
    };
    struct Call {
        QString what;
        bool on_gui;
    };

    explicit TestForm(Controller *c, bool show_tier = true, const QString &format = QStringLiteral("Text"))
        : AnalysisForm(c, nullptr, show_tier, true, format)
    {
        setWindowTitle(QStringLiteral("Test form"));
        add_main_buttons(QStringLiteral("mlu"));
    }
    // A case that ends early (a failed check) leaves no run behind to write
    // through a deleted form or to hold the wait cursor into the next case.
    ~TestForm() override
    {
        if (gate && runs_going() > 0)
            gate->release(100);
        wait_for_runs(*this);
    }

    // Set on the GUI thread before "Go".
    bool accept = true;
    QString tag;
    QString header;                   // written by do_header when not null
    QSemaphore *gate = nullptr;       // proc_lines waits on it when set
    std::function<void(TestForm *, const QStringList &, const QString &)> body;
    bool throw_in_lines = false;

    QList<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QStringList call_names() const
    {
        QStringList out;
        for (const Call &c : calls())
            out << c.what;
        return out;
    }
    QList<QStringList> lines_seen() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

    using AnalysisForm::console_append;
    using AnalysisForm::lang;
    using AnalysisForm::normalize_line;
    using AnalysisForm::on_go_error;
    using AnalysisForm::open_console;
    using AnalysisForm::output;
    using AnalysisForm::output_handle;
    using AnalysisForm::reset_console;
    using AnalysisForm::tier_code;
    using AnalysisForm::to_console;

protected:
    bool validate_me() override
    {
        record(QStringLiteral("validate_me"));
        return accept;
    }
    std::any snapshot_options() override { return Options{tag}; }
    void do_header() override
    {
        record(QStringLiteral("do_header %1 lang=%2 tier=%3")
                   .arg(options<Options>().tag, lang(), tier_code()));
        if (!header.isNull())
            output(header);
    }
    void proc_lines(const QStringList &lines, const QString &file) override
    {
        if (gate)
            gate->acquire();
        record(QStringLiteral("proc_lines %1 lang=%2").arg(file, lang()));
        {
            QMutexLocker lock(&m_mutex);
            m_lines << lines;
        }
        if (throw_in_lines)
            throw std::runtime_error("the form gave up");
        if (body)
            body(this, lines, file);
    }
    void print_summary() override { record(QStringLiteral("print_summary")); }

private:
    void record(const QString &what)
    {
        const bool gui = QThread::currentThread() == thread();
        QMutexLocker lock(&m_mutex);
        m_calls << Call{what, gui};
    }
    mutable QMutex m_mutex;
    QList<Call> m_calls;
    QList<QStringList> m_lines;
};


// The log of the test, written to the test's own folder.
inline QString start_log(const TestEnv &env, Controller &c)
{
    const QString file = env.file(QStringLiteral("lemtaro.log"));
    logging::configure(file);
    c.logger = logging::get_logger(QStringLiteral("main"));
    return file;
}

inline QString read_log(const QString &file)
{
    return QString::fromUtf8(read_all(file));
}
