#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QRunnable>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// The signals of one run, delivered to the form on the GUI thread: error
// (when the run's function let an exception out) before finished (always,
// last). They are emitted after every Console line of the run has been
// shown.
class WorkerSignals : public QObject {
    Q_OBJECT
signals:
    void finished();
    void error(std::exception_ptr e);
};

// One analysis run on Qt's global thread pool. Constructed on the GUI
// thread; the pool deletes it once run() has returned. Runs go through
// RunQueue, one at a time.
class Worker : public QRunnable {
public:
    explicit Worker(std::function<void()> fn);
    void run() override;

    std::function<void()> fn;
    // Shared: it outlives the worker until its signals have been delivered.
    std::shared_ptr<WorkerSignals> worker_signals;
};

// Runs one Worker at a time, in the order given, on the global thread pool.
class RunQueue {
public:
    static RunQueue &instance();
    // Any thread. False (and the worker deleted) once shut down.
    bool enqueue(Worker *worker);
    // Takes no more runs and hands back those that had not begun (the
    // caller deletes them); the run going on, if any, goes on.
    std::vector<Worker *> close();
    // Waits at most `ms` milliseconds for the run going on to end; true
    // when none is going on.
    bool wait_idle(int ms) const;
    // True while a run is going on or waiting.
    bool busy() const;

private:
    friend class Worker;
    RunQueue() = default;
    void ended(); // called by the worker at the very end of run()
    struct Impl;
    Impl &impl() const;
};

// A failure to create or write a run's result file; the text names it.
class ResultFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The result file of a run: created anew (an existing file is truncated),
// UTF-8 without a byte-order mark, every line feed written as the platform's
// line end. Used on the worker. Every failure throws ResultFileError.
class ResultFile {
public:
    explicit ResultFile(const QString &path);
    ~ResultFile();
    ResultFile(const ResultFile &) = delete;
    ResultFile &operator=(const ResultFile &) = delete;

    // Writes the text as it is (no line feed added).
    void write(const QString &text);
    // Writes the text followed by one line feed.
    void write_line(const QString &text);
    // Flushes and closes; a second call does nothing.
    void close();
    bool is_open() const { return m_file.isOpen(); }
    QString path() const { return m_path; }

private:
    void put(const QByteArray &bytes);
    QString m_path;
    QFile m_file;
};
