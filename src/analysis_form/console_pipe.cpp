/*
 * Carries Console paragraphs and GUI steps from any thread to the GUI thread, in the order they
 * were sent. append() and call() push an Op onto m_sent under m_mutex and post at most one queued
 * drain. drain() moves the whole queue into m_taken and then works through it: it runs each step,
 * and it joins consecutive paragraphs for the same console into one edit of up to m_batch texts. A
 * timed drain stops after kSliceMs and posts itself again for what is left. flush() drains with no
 * budget, and close() drops the queue and refuses later sends.
 */
#include "console_pipe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <algorithm>

namespace {
// The GUI thread's slice of work before it lets other events through, and
// the time one batch of paragraphs should take: the batch size follows the
// cost of a paragraph as measured on the last full batch.
constexpr qint64 kSliceMs = 20;
constexpr qint64 kBatchTargetUs = 8000;
constexpr qsizetype kMinBatch = 32;
constexpr qsizetype kMaxBatch = 8000;
} // namespace

ConsolePipe &ConsolePipe::instance()
{
    // Never destroyed: runs may still send while the program ends.
    static ConsolePipe *pipe = new ConsolePipe;
    return *pipe;
}

// Queued drains are delivered on the object's thread, so the pipe is moved to the application's
// thread even if it is first built on another. Without an application object it stays on the
// thread that built it.
ConsolePipe::ConsolePipe()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

// The caller holds m_mutex. m_posted keeps at most one drain queued; drain() clears it when it
// takes the queue, so a later send posts a new one.
void ConsolePipe::post_locked()
{
    if (m_posted || m_closed)
        return;
    m_posted = true;
    QMetaObject::invokeMethod(
        this, [this] { drain(kSliceMs); }, Qt::QueuedConnection);
}

void ConsolePipe::append(const QPointer<QTextEdit> &console, const QString &text)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed)
        return;
    // An Op with an empty fn is a paragraph, and one with a fn is a step; drain() tells them apart
    // this way.
    m_sent.push_back(Op{console, text, {}});
    post_locked();
}

void ConsolePipe::call(std::function<void()> fn)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed)
        return;
    m_sent.push_back(Op{{}, {}, std::move(fn)});
    post_locked();
}

void ConsolePipe::flush()
{
    drain(-1);
}

void ConsolePipe::close()
{
    // The dropped ops are destroyed when this function returns, after the lock is released, so
    // what the steps captured is freed outside the mutex.
    std::deque<Op> dropped;
    {
        QMutexLocker lock(&m_mutex);
        m_closed = true;
        dropped.swap(m_sent);
    }
    // m_taken is touched only on the GUI thread, so it is cleared without the lock.
    m_taken.clear();
}

void ConsolePipe::drain(qint64 budget_ms)
{
    if (m_draining)
        return; // a step of the outer drain runs an event loop
    m_draining = true;
    {
        QMutexLocker lock(&m_mutex);
        // Cleared while taking the queue, so a send that arrives during this drain posts a fresh
        // drain instead of being left waiting.
        m_posted = false;
        for (Op &op : m_sent)
            m_taken.push_back(std::move(op));
        m_sent.clear();
    }
    QElapsedTimer timer;
    timer.start();
    while (!m_taken.empty()) {
        if (m_taken.front().fn) {
            // The step is moved out and popped before it runs, so a step that throws is not found
            // at the front again; its failure is logged and the drain goes on.
            std::function<void()> fn = std::move(m_taken.front().fn);
            m_taken.pop_front();
            try {
                fn();
            } catch (const std::exception &e) {
                qWarning("A step of an analysis run failed on the GUI thread: %s", e.what());
            } catch (...) {
                qWarning("A step of an analysis run failed on the GUI thread");
            }
        } else {
            const QPointer<QTextEdit> console = m_taken.front().console;
            QStringList texts;
            // Collects consecutive paragraphs for the same console and stops at a step, at another
            // console or at m_batch, so paragraphs never overtake a step.
            while (!m_taken.empty() && !m_taken.front().fn && m_taken.front().console == console
                   && texts.size() < m_batch) {
                texts.append(std::move(m_taken.front().text));
                m_taken.pop_front();
            }
            // Paragraphs whose console has been destroyed (the QPointer is null) are popped and
            // discarded.
            if (console) {
                QElapsedTimer took;
                took.start();
                append_paragraphs(console, texts);
                // Only a full batch is timed. For example, 256 paragraphs taking 16000 µs give 256
                // × 8000 / 16000 = 128; the clamp keeps the size within 32..8000.
                if (texts.size() == m_batch) {
                    const qint64 us = std::max<qint64>(took.nsecsElapsed() / 1000, 1);
                    m_batch = std::clamp<qsizetype>(m_batch * kBatchTargetUs / us, kMinBatch, kMaxBatch);
                }
            }
        }
        // Without a budget, the drain keeps taking new arrivals until both queues are empty.
        if (budget_ms < 0 && m_taken.empty()) {
            // Take what came in meanwhile too.
            QMutexLocker lock(&m_mutex);
            for (Op &op : m_sent)
                m_taken.push_back(std::move(op));
            m_sent.clear();
        }
        if (budget_ms >= 0 && timer.elapsed() >= budget_ms)
            break;
    }
    m_draining = false;
    // What is left after the slice is posted again, so other events are handled before the rest is
    // applied.
    if (!m_taken.empty()) {
        QMutexLocker lock(&m_mutex);
        post_locked();
    }
}

void ConsolePipe::append_paragraphs(QTextEdit *console, const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    QTextDocument *doc = console->document();
    QScrollBar *bar = console->verticalScrollBar();
    const QTextCursor caret = console->textCursor();
    // A read-only console counts as at the bottom when the scroll bar is at its maximum; an
    // editable one counts as at the bottom when its caret is at the end.
    const bool at_bottom = console->isReadOnly() ? bar->value() >= bar->maximum() : caret.atEnd();
    const QTextCharFormat char_format = caret.charFormat();

    QTextCursor end(doc);
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    // A new block is inserted only after existing text, so the first paragraph of an empty
    // document leaves no empty line above it.
    if (!doc->isEmpty())
        end.insertBlock(caret.blockFormat(), char_format);
    else
        end.setCharFormat(char_format);
    // insertText never reads markup; a paragraph separator between the
    // texts starts each one in a paragraph of its own, as one append each.
    end.insertText(texts.size() == 1 ? texts.front() : texts.join(QChar::ParagraphSeparator));
    end.endEditBlock();

    // Restores the typing format after the insert, unless the user has a selection.
    if (!console->textCursor().hasSelection() && console->currentCharFormat() != char_format)
        console->setCurrentCharFormat(char_format);
    if (at_bottom)
        bar->setValue(bar->maximum());
}
