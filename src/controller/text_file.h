#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Strict UTF-8 reading for every text file the program reads: a byte
// sequence that is not UTF-8 is an error naming the file and the offset,
// never a silent replacement; a byte-order mark stays in the text as U+FEFF.
class Utf8Error : public std::runtime_error {
public:
    Utf8Error(const QString &file, unsigned char byte, qint64 offset);
    QString file;
    unsigned char byte;
    qint64 offset;
};

class FileReadError : public std::runtime_error {
public:
    FileReadError(const QString &file, const QString &reason);
    QString file;
};

// The path names something other than a regular file (a folder, a FIFO, a
// device): reading it could wait for a writer or go on without end.
class NotRegularFileError : public std::runtime_error {
public:
    explicit NotRegularFileError(const QString &file);
    QString file;
};

namespace textfile {

// Offset of the first byte that does not belong to well-formed UTF-8, or -1.
qint64 find_invalid_utf8(const QByteArray &bytes);

// Decodes well-formed UTF-8; throws Utf8Error (naming `name`) otherwise.
QString decode_utf8_strict(const QByteArray &bytes, const QString &name);

// Reads a whole regular file as strict UTF-8. Throws NotRegularFileError
// (checked before anything is read, without waiting on a FIFO),
// FileReadError or Utf8Error.
QString read_text(const QString &path);

// read_text in its two steps, for a caller that tells a file that cannot be
// opened from one that cannot be read: open_regular_file opens `path` for
// reading when it names a regular file (a folder, FIFO or device is never
// opened; throws NotRegularFileError or FileReadError), read_opened_text
// reads the rest of the opened file as strict UTF-8 (throws FileReadError
// or Utf8Error).
void open_regular_file(QFile &file, const QString &path);
QString read_opened_text(QFile &file, const QString &path);

// Splits text into lines: CR LF, a lone CR and LF each end a line; every
// line that had an end keeps it as one line feed. A last line without an
// end has none; an empty text gives no lines.
QStringList split_lines(const QString &text);

// read_text followed by split_lines.
QStringList read_lines(const QString &path);

// Opens `path` for writing (`mode` holds WriteOnly, with Truncate or Append
// and Text as wanted) when it names a regular file or nothing yet, which is
// then created. Anything else (a folder, a FIFO, a device) is refused before
// it is opened or written, and the open itself never waits for a reader.
// Returns the empty text on success, else why it failed ("it is not a
// regular file", or the system's reason).
QString open_for_writing(QFile &file, const QString &path, QIODevice::OpenMode mode);

} // namespace textfile
