/*
 * Reads and writes text files while refusing anything that is not a regular file, and decodes what
 * is read as strict UTF-8. On Unix each open first checks the name with stat, then opens without
 * blocking, checks the opened descriptor with fstat, clears O_NONBLOCK and hands the descriptor to
 * QFile; elsewhere QFileInfo makes the check and QFile opens by name. sequence_length is the
 * single test of well-formed UTF-8 behind both find_invalid_utf8 and decode_utf8_strict, so the
 * two agree on where the bytes go wrong. read_text chains open_regular_file, read_opened_text and
 * the decoder, and read_lines adds split_lines.
 */
#include "text_file.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The byte is shown as two upper-case hex digits (9 becomes "09") and the offset in decimal.
static std::string utf8_error_text(const QString &file, unsigned char byte, qint64 offset)
{
    return QStringLiteral("%1 is not valid UTF-8 (byte 0x%2 at offset %3)")
        .arg(file)
        .arg(QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')))
        .arg(offset)
        .toStdString();
}

Utf8Error::Utf8Error(const QString &f, unsigned char b, qint64 o)
    : std::runtime_error(utf8_error_text(f, b, o)), file(f), byte(b), offset(o)
{
}

FileReadError::FileReadError(const QString &f, const QString &reason)
    : std::runtime_error(QStringLiteral("cannot read %1: %2").arg(f, reason).toStdString()), file(f)
{
}

NotRegularFileError::NotRegularFileError(const QString &f)
    : std::runtime_error(QStringLiteral("%1 is not a regular file").arg(f).toStdString()), file(f)
{
}

namespace textfile {

#ifdef Q_OS_UNIX
// Opens `path` for reading once it is known to be a regular file. The name
// is looked at first, so that a device is never opened; the open itself
// does not wait (a FIFO put in place meanwhile would wait for a writer),
// and what was opened is looked at again before anything is read.
void open_regular_file(QFile &file, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(name.constData(), &st) != 0)
        throw FileReadError(path, qt_error_string(errno));
    if (!S_ISREG(st.st_mode))
        throw NotRegularFileError(path);
    int fd;
    // EINTR means a signal broke in before the open finished, so the open is tried again.
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw FileReadError(path, qt_error_string(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw NotRegularFileError(path);
    }
    // Once the file is known to be regular, reads block as usual again; if the flags cannot be
    // read, the descriptor stays non-blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // With AutoCloseHandle, QFile closes the descriptor when it closes; when the open fails, the
    // descriptor is closed here instead.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString reason = file.errorString();
        ::close(fd);
        throw FileReadError(path, reason);
    }
}
#else
void open_regular_file(QFile &file, const QString &path)
{
    // Only an existing path that is not a file is refused here; a missing path is left to
    // QFile::open, which fails with its own reason.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw NotRegularFileError(path);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(path, file.errorString());
}
#endif

namespace {

// Length of the well-formed sequence starting at i, or 0 when it is not one.
// Follows the table of well-formed byte sequences of the Unicode standard:
// no overlong forms, no surrogates, nothing above U+10FFFF.
inline int sequence_length(const unsigned char *p, qint64 i, qint64 n)
{
    const unsigned char b0 = p[i];
    if (b0 < 0x80)
        return 1;
    // cont checks that byte k lies inside the buffer and within [lo, hi]; the default range is
    // that of any continuation byte.
    auto cont = [&](qint64 k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return k < n && p[k] >= lo && p[k] <= hi;
    };
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so two-byte leads start at 0xC2.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    // After 0xE0 the second byte must be at least 0xA0, else the code point would fit in two
    // bytes.
    if (b0 == 0xE0)
        return cont(i + 1, 0xA0, 0xBF) && cont(i + 2) ? 3 : 0;
    if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF)
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    // 0xED with a second byte above 0x9F would encode a surrogate, U+D800 to U+DFFF.
    if (b0 == 0xED)
        return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
    if (b0 == 0xF0)
        return cont(i + 1, 0x90, 0xBF) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b0 >= 0xF1 && b0 <= 0xF3)
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    // 0xF4 with a second byte of at most 0x8F keeps the code point at or below U+10FFFF; leads F5
    // to FF, and a continuation byte 80 to BF standing alone, fall through to 0.
    if (b0 == 0xF4)
        return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    return 0;
}

// Returned by open_for_writing in place of a system reason when the path is not a regular file.
const QString kNotRegular = QStringLiteral("it is not a regular file");

} // namespace

#ifdef Q_OS_UNIX
QString open_for_writing(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // A name that leads to something other than a regular file is never
    // opened: a device could be, and a FIFO would wait for a reader.
    if (::stat(name.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return kNotRegular;
    } else if (errno != ENOENT) {
        // Any stat failure other than a missing name is reported as it stands; ENOENT goes on so
        // that the open can create the file.
        return qt_error_string(errno);
    }
    // O_CREAT with 0666 creates a missing file, the process umask trimming those permissions.
    int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    int fd;
    do {
        fd = ::open(name.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // errno is saved first because the stat below may overwrite it.
        const int error = errno;
        // A FIFO put in place meanwhile, with no reader, refuses the open
        // that does not wait.
        if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return kNotRegular;
        return qt_error_string(error);
    }
    // What was opened is looked at before anything is changed in it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNotRegular;
    }
    // Truncation is done here, only after the fstat check, so a file is emptied only once it is
    // known to be regular; that is why QFile gets the mode without Truncate.
    if ((mode & QIODevice::Truncate) && ::ftruncate(fd, 0) != 0) {
        const QString reason = qt_error_string(errno);
        ::close(fd);
        return reason;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl != -1)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    // QFile takes over the descriptor only when this open succeeds; otherwise it is closed here.
    if (!file.open(fd, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        const QString reason = file.errorString();
        ::close(fd);
        return reason;
    }
    return QString();
}
#else
QString open_for_writing(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    // Here the check and the open are two separate steps, both by name.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return kNotRegular;
    file.setFileName(path);
    if (!file.open(mode))
        return file.errorString();
    return QString();
}
#endif

qint64 find_invalid_utf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qint64 n = bytes.size();
    qint64 i = 0;
    while (i < n) {
        // ASCII bytes are stepped over one at a time without the full test.
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int len = sequence_length(p, i, n);
        // The offset is that of the lead byte of the bad sequence, not of the byte that broke it:
        // for C3 28 it is the C3.
        if (len == 0)
            return i;
        i += len;
    }
    return -1;
}

QString decode_utf8_strict(const QByteArray &bytes, const QString &name)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qint64 n = bytes.size();
    QString out;
    out.resize(n); // never more UTF-16 units than bytes
    // Units are written straight into the sized buffer; w counts how many have been written.
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qint64 w = 0;
    qint64 i = 0;
    while (i < n) {
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
            o[w++] = b0;
            ++i;
            continue;
        }
        const int len = sequence_length(p, i, n);
        char32_t cp = 0;
        // Each case joins the payload bits: E2 82 AC gives (2 << 12) | (2 << 6) | 0x2C = 0x20AC.
        switch (len) {
        case 2:
            cp = (char32_t(b0 & 0x1F) << 6) | (p[i + 1] & 0x3F);
            break;
        case 3:
            cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
            break;
        case 4:
            cp = (char32_t(b0 & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12)
                | (char32_t(p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
            break;
        // A length of 0 throws with the lead byte and its offset, the same offset
        // find_invalid_utf8 returns.
        default:
            throw Utf8Error(name, b0, i);
        }
        // Code points above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
        // 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            o[w++] = char16_t(0xD800 + (cp >> 10));
            o[w++] = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            o[w++] = char16_t(cp);
        }
        i += len;
    }
    // Drops the units left over from bytes that multi-byte sequences used up.
    out.truncate(w);
    return out;
}

QString read_opened_text(QFile &file, const QString &path)
{
    const QByteArray bytes = file.readAll();
    // A read error is checked before decoding, so a file that was only partly read is reported as
    // unreadable rather than decoded.
    if (file.error() != QFileDevice::NoError)
        throw FileReadError(path, file.errorString());
    return decode_utf8_strict(bytes, path);
}

QString read_text(const QString &path)
{
    QFile f;
    open_regular_file(f, path);
    return read_opened_text(f, path);
}

QStringList split_lines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    const QChar *d = text.constData();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = d[i].unicode();
        // For "a\r\nb\rc" the lines are "a\n", "b\n" and "c".
        if (c == u'\n' || c == u'\r') {
            QString line = text.mid(start, i - start);
            line.append(QLatin1Char('\n'));
            lines.append(std::move(line));
            // A CR followed by an LF is one line end; the LF is skipped so that it does not end an
            // empty line of its own.
            if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Only text after the last line end becomes a line without a newline; a text that ends in a
    // line end adds nothing more.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList read_lines(const QString &path)
{
    return split_lines(read_text(path));
}

} // namespace textfile
