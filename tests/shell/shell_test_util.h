/*
 * Gives the main-window tests what a run leaves behind: the log records written after a known
 * size, the window's tabs, text areas, toolbar and menu entries found by object name, text or
 * tooltip, and the characters a PDF written by Qt shows. log_size and log_since work as a pair: a
 * test takes the size before it acts and then reads only what came after. pdf_text works in three
 * passes: it collects every stream, builds a code-to-character table from the ToUnicode maps, and
 * then reads the shown strings through that table.
 */
#pragma once

// Helpers of the main-window tests: the log, the window's parts by name,
// and the text a printed PDF holds.
#include "main_window.h"
#include "paths.h"
#include "test_env.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

// The log file inside the log folder; log_size and log_since both read this path.
inline QString log_path()
{
    return QDir(paths::log_dir()).filePath(QStringLiteral("lemtaro.log"));
}

inline qint64 log_size()
{
    // A missing log gives size 0, so an offset taken before the log exists makes log_since read
    // the whole file.
    return QFileInfo(log_path()).size();
}

// The records written since the log had `from` bytes (messages only, with
// their level: "INFO main: ...").
inline QStringList log_since(qint64 from)
{
    QFile f(log_path());
    // A log that is missing or cannot be opened yields no records rather than a failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    f.seek(from);
    QStringList out;
    // The timestamp is dropped and the bracketed level kept, so "<timestamp> [INFO] main: hi"
    // becomes "INFO main: hi"; a line of any other shape is kept whole.
    const QRegularExpression record(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} \[(\w+)\] (.*)$)"));
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto m = record.match(line);
        out << (m.hasMatch() ? m.captured(1) + QLatin1Char(' ') + m.captured(2) : line);
    }
    return out;
}

struct Parts {
    // Each pointer is null when the window has no child of that type and name; Parts owns none of
    // them, so it is valid only while the window lives.
    explicit Parts(MainWindow &w)
        : tabs(w.findChild<QTabWidget *>(QStringLiteral("tab_widget"))),
          console(w.findChild<QTextEdit *>(QStringLiteral("console"))),
          input(w.findChild<QTextEdit *>(QStringLiteral("input"))),
          toolbar(w.findChild<QToolBar *>(QStringLiteral("toolbar")))
    {
    }
    // Index 1 is the Input tab and index 0 the Console.
    void show_input() { tabs->setCurrentIndex(1); }
    void show_console() { tabs->setCurrentIndex(0); }

    QTabWidget *tabs;
    QTextEdit *console;
    QTextEdit *input;
    QToolBar *toolbar;
};

inline QMenu *menu_named(MainWindow &w, const char *name)
{
    return w.findChild<QMenu *>(QLatin1String(name));
}

// Entry text is compared as written, with its '&' mnemonic (e.g. "&Open..."); returns null when
// the menu or the entry is missing.
inline QAction *menu_action(MainWindow &w, const char *menu, const QString &text)
{
    if (QMenu *m = menu_named(w, menu))
        for (QAction *a : m->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}

// toolbar must not be null; buttons are matched by tooltip, since the toolbar actions carry no
// text shortcuts to tell them apart.
inline QAction *tool_action(QToolBar *toolbar, const QString &tooltip)
{
    for (QAction *a : toolbar->actions())
        if (a->toolTip() == tooltip)
            return a;
    return nullptr;
}

// The text drawn on the pages of a PDF file that Qt wrote: the glyphs of
// every page's content, mapped back to characters through the fonts'
// ToUnicode tables. Blanks between words are left out (the PDF places each
// word by itself).
inline QString pdf_text(const QString &path)
{
    const QByteArray pdf = read_all(path);
    QList<QByteArray> streams;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        // 6 is the length of "stream"; the data begins after the CRLF or LF that must follow the
        // keyword.
        qsizetype begin = at + 6;
        if (pdf.mid(begin, 2) == "\r\n")
            begin += 2;
        else if (pdf.mid(begin, 1) == "\n")
            begin += 1;
        else {
            // A "stream" that has no line end after it does not start a stream (for instance the
            // tail of a stray "endstream"), so the scan moves past it.
            at = begin;
            continue;
        }
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        const QByteArray raw = pdf.mid(begin, end - begin);
        // qUncompress wants the expected size in front of the zlib data.
        QByteArray sized(4, '\0');
        // Size hint of forty times the compressed size plus 4096: 100 raw bytes announce 8096.
        const quint32 guess = quint32(raw.size() * 40 + 4096);
        // The four bytes are written big-endian, most significant first, as qUncompress reads
        // them.
        sized[0] = char(guess >> 24);
        sized[1] = char(guess >> 16);
        sized[2] = char(guess >> 8);
        sized[3] = char(guess);
        const QByteArray inflated = qUncompress(sized + raw);
        // A stream that does not inflate, such as one stored uncompressed, is kept as raw bytes.
        streams << (inflated.isEmpty() ? raw : inflated);
        // 9 is the length of "endstream", so the next search starts after it.
        at = end + 9;
    }

    QHash<quint32, QString> to_unicode;
    const QRegularExpression range(QStringLiteral(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*\[([^\]]*)\])"));
    const QRegularExpression single(QStringLiteral(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)"));
    const QRegularExpression hex(QStringLiteral(R"(<([0-9A-Fa-f]+)>)"));
    // Every four hex digits are one UTF-16 unit: "00410042" gives "AB"; a tail shorter than four
    // digits is dropped.
    auto utf16 = [](const QString &h) {
        QString s;
        for (qsizetype i = 0; i + 4 <= h.size(); i += 4)
            s += QChar(char16_t(h.mid(i, 4).toUInt(nullptr, 16)));
        return s;
    };
    for (const QByteArray &s : streams) {
        if (!s.contains("beginbfrange") && !s.contains("beginbfchar"))
            continue;
        QString text = QString::fromLatin1(s);
        // Array form: "<0003> <0004> [<0041> <0042>]" maps code 3 to "A" and code 4 to "B", one
        // array item per consecutive code.
        for (auto it = range.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            quint32 code = m.captured(1).toUInt(nullptr, 16);
            for (auto h = hex.globalMatch(m.captured(3)); h.hasNext();)
                to_unicode[code++] = utf16(h.next().captured(1));
        }
        // The array ranges are cut out first, so the three-value pattern below cannot match inside
        // them.
        text.remove(range);
        for (auto it = single.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const quint32 first = m.captured(1).toUInt(nullptr, 16);
            const quint32 last = m.captured(2).toUInt(nullptr, 16);
            const QString start = utf16(m.captured(3));
            // "<0003> <0005> <0041>" maps 3, 4 and 5 to A, B and C: the first unit of the start
            // plus the offset from first; an empty start maps nothing.
            for (quint32 c = first; c <= last && !start.isEmpty(); ++c)
                to_unicode[c] = QString(QChar(char16_t(start[0].unicode() + (c - first))));
        }
    }

    QString out;
    const QRegularExpression shown(QStringLiteral(R"(<([0-9A-Fa-f]+)>\s*Tj)"));
    for (const QByteArray &s : streams) {
        if (!s.contains(" Tj"))
            continue;
        for (auto it = shown.globalMatch(QString::fromLatin1(s)); it.hasNext();) {
            const QString h = it.next().captured(1);
            // Shown strings hold two-byte codes of four hex digits each; a code without a mapping
            // adds an empty string.
            for (qsizetype i = 0; i + 4 <= h.size(); i += 4)
                out += to_unicode.value(h.mid(i, 4).toUInt(nullptr, 16));
        }
    }
    // Every whitespace character is removed, including spaces that the maps produced.
    out.remove(QRegularExpression(QStringLiteral(R"(\s)")));
    return out;
}
