#include "shell_text.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace shell_text {

void append_paragraph(QTextEdit *area, const QString &text)
{
    const QTextCharFormat format = area->currentCharFormat();
    QTextCursor cursor(area->document());
    cursor.movePosition(QTextCursor::End);
    if (!area->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text, format);
}

QString first_line_end(const QString &text, const QString &fallback)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            return QStringLiteral("\n");
        if (text[i] == QLatin1Char('\r'))
            return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? QStringLiteral("\r\n")
                                                                          : QStringLiteral("\r");
    }
    return fallback;
}

QString normalize_line_ends(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString file_text(const QTextEdit *area, const QString &line_end)
{
    // toPlainText would turn non-breaking spaces into blanks; the raw text
    // keeps them. Paragraph and line breaks, and the frame marks of pasted
    // tables, become line ends.
    QString raw = area->document()->toRawText();
    QString out;
    out.reserve(raw.size() + raw.size() / 16);
    for (const QChar ch : raw) {
        switch (ch.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // beginning of a frame
        case 0xFDD1: // end of a frame
            out += line_end;
            break;
        default:
            out += ch;
        }
    }
    return out;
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
