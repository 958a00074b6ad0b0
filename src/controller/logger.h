#pragma once

#include <QString>

// The process-wide log. Records go to one sink, a file opened for appending
// by logging::configure(); before that (and after logging::shutdown())
// records are dropped. Safe to call from any thread: each record is written
// whole and flushed.
class Logger {
public:
    explicit Logger(const QString &name) : m_name(name) {}

    QString name() const { return m_name; }

    void debug(const QString &message) const;
    void info(const QString &message) const;
    void warning(const QString &message) const;
    void error(const QString &message) const;
    // An ERROR record followed by the failure's details on the next lines.
    void exception(const QString &message, const QString &details) const;

private:
    void write(const char *level, const QString &message, const QString &details = {}) const;
    QString m_name;
};

namespace logging {

// The logger of that name; the same object for the life of the process.
Logger *get_logger(const QString &name);

// Opens (creating when missing) the log file for appending and makes it the
// sink of every logger. Returns false and sets *error when it cannot, or
// when the name leads to something other than a regular file (never
// waiting on a FIFO).
bool configure(const QString &file_path, QString *error = nullptr);

// Closes the sink; later records are dropped.
void shutdown();

// One record's line, without line end.
QString format_record(const QString &timestamp, const char *level, const QString &name,
                      const QString &message);

// Prepares the log folder and file as start-up does: creates `dir` when
// missing, and when "lemtaro.log" there holds more than 10000 lines copies it
// to logs/lemtaro.logYYYYMMDD and restarts it with two lines. Returns the
// log file's path. Throws std::runtime_error when a step fails.
QString prepare_log_file(const QString &dir);

// Lines of a file as the restart counts them: line feeds, plus one for a
// last line without one.
qint64 count_lines(const QString &path);

} // namespace logging
