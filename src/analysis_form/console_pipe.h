#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextEdit>

#include <deque>
#include <functional>

// Carries what the runs send to the GUI thread: Console paragraphs and GUI
// steps (tab switches, caret moves, the end of a run), applied there in the
// order in which they were sent. Paragraphs are appended in batches, and
// the GUI thread stops after a short slice of work and lets the event loop
// run, so a run that writes a great many lines keeps the window answering.
class ConsolePipe : public QObject {
public:
    // The one pipe; first called on the GUI thread.
    static ConsolePipe &instance();

    // Any thread. One paragraph of plain text for `console`.
    void append(const QPointer<QTextEdit> &console, const QString &text);
    // Any thread. A step to carry out on the GUI thread in its turn.
    void call(std::function<void()> fn);
    // GUI thread: carries out everything sent so far, at once.
    void flush();
    // GUI thread, at the application's quit: drops what is waiting and
    // everything sent later.
    void close();

    // Appends each text as one paragraph of plain text at the end of the
    // document, as QTextEdit::append does for plain text: the caret's block
    // and character formats, and a view that was at the bottom stays there.
    static void append_paragraphs(QTextEdit *console, const QStringList &texts);

private:
    ConsolePipe();
    struct Op {
        QPointer<QTextEdit> console;
        QString text;
        std::function<void()> fn;
    };
    void post_locked();
    void drain(qint64 budget_ms);

    QMutex m_mutex;
    std::deque<Op> m_sent; // guarded by m_mutex
    bool m_posted = false; // guarded by m_mutex
    bool m_closed = false; // guarded by m_mutex
    std::deque<Op> m_taken; // GUI thread only
    bool m_draining = false; // GUI thread only
    qsizetype m_batch = 256; // GUI thread only: paragraphs per append
};
