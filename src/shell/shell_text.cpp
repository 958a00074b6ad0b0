/*
 * Plain-text helpers for the two tabs: text is added and written back with insertText and
 * plain-text conversion, never as HTML, and line ends are detected, reduced to LF and restored on
 * saving.
 */
#include "shell_text.h"

#include "text_area.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace shell_text {

void append_paragraph(QTextEdit *area, const QString &text)
{
    // Taken before inserting so that the new paragraph keeps the area's current format rather than
    // that of the block it follows.
    const QTextCharFormat format = area->currentCharFormat();
    QTextCursor cursor(area->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document gets no leading empty paragraph.
    if (!area->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text, format);
}

QString first_line_end(const QString &text, const QString &fallback)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            return QStringLiteral("\n");
        // For "a\r\nb" the CR at index 1 is followed by LF, so "\r\n" is returned.
        if (text[i] == QLatin1Char('\r'))
            return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? QStringLiteral("\r\n")
                                                                          : QStringLiteral("\r");
    }
    return fallback;
}

QString normalize_line_ends(const QString &text)
{
    QString out = text;
    // CR LF must go first; otherwise its CR would become a second LF.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString file_text(const QTextEdit *area, const QString &line_end)
{
    return textarea::plain_text(area, line_end);
}

QString platform_line_end()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

} // namespace shell_text
