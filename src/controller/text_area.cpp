#include "text_area.h"

#include <QTextDocument>
#include <QTextEdit>

namespace textarea {

QString plain_text(const QTextEdit *area, const QString &line_end)
{
    if (!area)
        return {};
    // Paragraph and line breaks, and the frame marks of pasted tables,
    // become line ends.
    const QString raw = area->document()->toRawText();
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

} // namespace textarea
