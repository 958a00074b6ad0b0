#include "text_area.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace textarea {

namespace {

// The document property that holds the colours shown over its text.
const char *const kShownColours = "lemtaro_shown_colours";

QTextCharFormat shown_colours(const QTextDocument *doc)
{
    return doc->property(kShownColours).value<QTextFormat>().toCharFormat();
}

void show_on_block(const QTextBlock &block, const QTextCharFormat &colours)
{
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = block.length();
    range.format = colours;
    block.layout()->setFormats({range});
}

} // namespace

void show_colours(QTextEdit *area, const QColor &text, const QColor &background)
{
    QTextDocument *doc = area->document();
    QTextCharFormat colours;
    colours.setForeground(text);
    colours.setBackground(background);

    if (!doc->property(kShownColours).isValid()) {
        // A changed paragraph gets the colours again over its new length;
        // this runs before the document lays the change out.
        QObject::connect(doc, &QTextDocument::contentsChange, doc, [doc](int from, int, int added) {
            const QTextCharFormat now = shown_colours(doc);
            const QTextBlock last = doc->findBlock(from + added);
            for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
                show_on_block(b, now);
                if (b == last)
                    break;
            }
        });
    }
    doc->setProperty(kShownColours, QVariant::fromValue(QTextFormat(colours)));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        show_on_block(b, colours);
    doc->markContentsDirty(0, doc->characterCount());

    // What is typed or appended next carries the colours as its own format.
    // Without a selection this changes no character.
    QTextCursor cursor = area->textCursor();
    cursor.clearSelection();
    cursor.mergeCharFormat(colours);
    area->setTextCursor(cursor);
}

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
