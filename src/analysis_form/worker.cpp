/*
 * Runs analysis functions one at a time on Qt's global thread pool and writes their result files.
 * RunQueue keeps one running flag and a first-in, first-out list of waiting workers behind a
 * single mutex. enqueue starts a worker only when none is running, and each worker's run() ends by
 * calling ended(), which starts the next worker or clears the flag and wakes wait_idle. A run's
 * error and finished signals are posted through ConsolePipe, so the form gets them after the run's
 * Console lines.
 */
#include "worker.h"

#include "console_pipe.h"
#include "text_file.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

#include <deque>
#include <stdexcept>

// ---- Worker -------------------------------------------------------------------

Worker::Worker(std::function<void()> f)
    : fn(std::move(f)), worker_signals(std::make_shared<WorkerSignals>())
{
}

void Worker::run()
{
    ConsolePipe &pipe = ConsolePipe::instance();
    // The posted calls capture this copy of the shared pointer, so the signals object stays alive
    // after the pool deletes the worker.
    const std::shared_ptr<WorkerSignals> s = worker_signals;
    try {
        if (fn)
            fn();
    } catch (...) {
        // The exception travels as an exception_ptr to the GUI thread, and it is posted before
        // finished, so error always comes first.
        const std::exception_ptr e = std::current_exception();
        pipe.call([s, e] { emit s->error(e); });
    }
    // After every line of the run, so the form learns of the end once the
    // Console shows all of it.
    pipe.call([s] { emit s->finished(); });
    fn = nullptr; // what the run held goes now, on this thread
    // This must stay the last step: ended() may start the next worker at once.
    RunQueue::instance().ended();
}

// ---- RunQueue -----------------------------------------------------------------

struct RunQueue::Impl {
    mutable QMutex mutex;
    QWaitCondition idle;
    std::deque<Worker *> waiting;
    bool running = false;
    bool closed = false;
};

RunQueue &RunQueue::instance()
{
    // Allocated and never deleted, so the queue is not destroyed at exit while a worker may still
    // call ended().
    static RunQueue *queue = new RunQueue;
    return *queue;
}

RunQueue::Impl &RunQueue::impl() const
{
    // Same as the instance: the state lives on the heap for the whole process and is shared by
    // every call.
    static Impl *d = new Impl;
    return *d;
}

bool RunQueue::enqueue(Worker *worker)
{
    Impl &d = impl();
    {
        QMutexLocker lock(&d.mutex);
        // After close() a new worker is deleted here rather than handed back, and the caller gets
        // false.
        if (d.closed) {
            delete worker;
            return false;
        }
        if (d.running) {
            d.waiting.push_back(worker);
            return true;
        }
        // The flag is set under the lock but start() runs outside it; an enqueue in between sees
        // running and queues its worker behind this one.
        d.running = true;
    }
    QThreadPool::globalInstance()->start(worker);
    return true;
}

void RunQueue::ended()
{
    Impl &d = impl();
    Worker *next = nullptr;
    {
        QMutexLocker lock(&d.mutex);
        // With nothing left to start, the flag clears and every wait_idle caller is woken.
        if (d.closed || d.waiting.empty()) {
            d.running = false;
            d.idle.wakeAll();
            return;
        }
        next = d.waiting.front();
        d.waiting.pop_front();
    }
    // running stays true across the handover, so busy() never reads idle between two queued runs.
    QThreadPool::globalInstance()->start(next);
}

std::vector<Worker *> RunQueue::close()
{
    Impl &d = impl();
    QMutexLocker lock(&d.mutex);
    d.closed = true;
    // The workers handed back leave the queue's hands; the running worker is not among them.
    std::vector<Worker *> waiting(d.waiting.begin(), d.waiting.end());
    d.waiting.clear();
    return waiting;
}

bool RunQueue::wait_idle(int ms) const
{
    Impl &d = impl();
    QMutexLocker lock(&d.mutex);
    if (d.running)
        d.idle.wait(&d.mutex, QDeadlineTimer(ms));
    return !d.running;
}


bool RunQueue::busy() const
{
    Impl &d = impl();
    QMutexLocker lock(&d.mutex);
    // A queued run counts as busy even in the moment before it starts.
    return d.running || !d.waiting.empty();
}

// ---- ResultFile -----------------------------------------------------------------

ResultFile::ResultFile(const QString &path) : m_path(path)
{
    // Only a regular file or a new one: a FIFO would block the run (and
    // every run queued behind it), a device or a folder is no result file.
    const QString error =
        textfile::open_for_writing(m_file, path, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    // open_for_writing reports failure as a non-empty text, which becomes the exception's message.
    if (!error.isEmpty())
        throw ResultFileError(
            QStringLiteral("cannot create the result file %1: %2").arg(path, error).toStdString());
}

ResultFile::~ResultFile()
{
    if (m_file.isOpen())
        m_file.close();
}

void ResultFile::put(const QByteArray &bytes)
{
    if (!m_file.isOpen())
        throw ResultFileError(QStringLiteral("the result file %1 is closed").arg(m_path).toStdString());
    // A short write counts as a failure, the same as a failed one.
    if (m_file.write(bytes) != bytes.size())
        throw ResultFileError(QStringLiteral("cannot write to the result file %1: %2")
                                     .arg(m_path, m_file.errorString())
                                     .toStdString());
}

void ResultFile::write(const QString &text)
{
    put(text.toUtf8());
}

void ResultFile::write_line(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.append('\n');
    put(bytes);
}

void ResultFile::close()
{
    if (!m_file.isOpen())
        return;
    // The error text is taken before close(); it is reported when the flush failed, and otherwise
    // the text read after close() is used.
    const bool flushed = m_file.flush();
    const QString reason = m_file.errorString();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError)
        throw ResultFileError(QStringLiteral("cannot write to the result file %1: %2")
                                     .arg(m_path, flushed ? m_file.errorString() : reason)
                                     .toStdString());
}
