/*
 * Every Logger writes through one shared file sink guarded by one mutex. configure swaps a newly
 * opened file in, shutdown drops it, and writes made with no sink are discarded. get_logger hands
 * out one never-freed Logger per name. prepare_log_file works apart from the sink: it makes the
 * folder and, past 10000 lines, copies the log to a dated backup and restarts it, throwing on any
 * failed step.
 */
#include "logger.h"

#include "text_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <memory>
#include <stdexcept>

namespace {

// Created on first call, like the sink below, so any logger reaching it finds it constructed.
QMutex &sink_mutex()
{
    static QMutex m;
    return m;
}

std::unique_ptr<QFile> &sink()
{
    static std::unique_ptr<QFile> f;
    return f;
}

// Records and the restart lines end with CR LF on Windows and LF elsewhere.
QByteArray line_end()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

} // namespace

void Logger::write(const char *level, const QString &message, const QString &details) const
{
    // Local time to the millisecond, with a comma before the milliseconds.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss,zzz"));
    QByteArray record = logging::format_record(stamp, level, m_name, message).toUtf8();
    record += line_end();
    if (!details.isEmpty()) {
        QString d = details;
        // Only one trailing line feed is chopped, so details that end in one do not leave an empty
        // line after the added line end.
        if (d.endsWith(QLatin1Char('\n')))
            d.chop(1);
        record += d.toUtf8();
        record += line_end();
    }
    // The record is built outside the lock, and the lock covers only the write and flush, so
    // records from different threads never interleave.
    QMutexLocker lock(&sink_mutex());
    auto &f = sink();
    // With no sink yet, or after shutdown, the record is dropped.
    if (!f)
        return;
    // A record that cannot be written is lost; the caller goes on.
    f->write(record);
    f->flush();
}

void Logger::debug(const QString &message) const { write("DEBUG", message); }
void Logger::info(const QString &message) const { write("INFO", message); }
void Logger::warning(const QString &message) const { write("WARNING", message); }
void Logger::error(const QString &message) const { write("ERROR", message); }
void Logger::exception(const QString &message, const QString &details) const
{
    write("ERROR", message, details);
}

namespace logging {

Logger *get_logger(const QString &name)
{
    static QMutex m;
    // The loggers serve until the very end of the process (a record may be
    // written while static objects go), so the table that holds them is
    // never destroyed: they stay reachable from it.
    static auto *const loggers = new QHash<QString, Logger *>;
    QMutexLocker lock(&m);
    auto it = loggers->find(name);
    // The first request for a name creates its Logger, and later requests from any thread get the
    // same pointer.
    if (it == loggers->end())
        it = loggers->insert(name, new Logger(name));
    return it.value();
}

bool configure(const QString &file_path, QString *error)
{
    // A log that is no regular file (a FIFO would hold up the start) is
    // refused like one that cannot be opened.
    auto f = std::make_unique<QFile>();
    // The new file is opened before the lock is taken, so on failure the current sink stays as it
    // was.
    const QString reason = textfile::open_for_writing(*f, file_path, QIODevice::WriteOnly | QIODevice::Append);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    QMutexLocker lock(&sink_mutex());
    sink() = std::move(f);
    return true;
}

void shutdown()
{
    QMutexLocker lock(&sink_mutex());
    sink().reset();
}

QString format_record(const QString &timestamp, const char *level, const QString &name,
                      const QString &message)
{
    return timestamp + QStringLiteral(" [") + QLatin1String(level) + QStringLiteral("] ") + name
        + QStringLiteral(": ") + message;
}

qint64 count_lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()).toStdString());
    qint64 count = 0;
    // Starting with last as a line feed lets an empty file count zero; for "a", line feed, "b" the
    // count is one feed plus one for the unended last line, so 2.
    char last = '\n';
    bool empty = true;
    while (!f.atEnd()) {
        // Reading in 1 MiB chunks keeps memory bounded on a large log.
        const QByteArray chunk = f.read(1 << 20);
        if (chunk.isEmpty())
            break;
        empty = false;
        count += chunk.count('\n');
        last = chunk.back();
    }
    // A read error throws rather than giving a short count.
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()).toStdString());
    if (!empty && last != '\n')
        ++count;
    return count;
}

QString prepare_log_file(const QString &dir)
{
    if (!QDir().mkpath(dir))
        throw std::runtime_error(QStringLiteral("cannot create the log folder %1").arg(dir).toStdString());
    const QString log_path = QDir(dir).filePath(QStringLiteral("lemtaro.log"));
    const QFileInfo info(log_path);
    // A missing path, or something other than a regular file, is returned untouched for configure
    // to create or refuse.
    if (!info.exists() || !info.isFile())
        return log_path;
    if (count_lines(log_path) <= 10000)
        return log_path;

    const QString backup_dir = QDir(dir).filePath(QStringLiteral("logs"));
    const QString backup = QDir(backup_dir).filePath(
        QStringLiteral("lemtaro.log") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    if (!QDir().mkpath(backup_dir))
        throw std::runtime_error(QStringLiteral("cannot create the backup folder %1").arg(backup_dir).toStdString());
    if (QFile::exists(backup) && !QFile::remove(backup))
        throw std::runtime_error(QStringLiteral("cannot replace the backup %1").arg(backup).toStdString());
    if (!QFile::copy(log_path, backup))
        throw std::runtime_error(QStringLiteral("cannot copy the log to %1").arg(backup).toStdString());

    QFile log(log_path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("cannot restart the log %1: %2").arg(log_path, log.errorString()).toStdString());
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QByteArray text = (QStringLiteral("Log file created: ") + now).toUtf8() + line_end();
    text += (QStringLiteral("Previous log backed up to: ") + QFileInfo(backup).absoluteFilePath()).toUtf8() + line_end();
    if (log.write(text) != text.size())
        throw std::runtime_error(QStringLiteral("cannot restart the log %1: %2").arg(log_path, log.errorString()).toStdString());
    return log_path;
}

} // namespace logging
