#pragma once

// How a character of a text area is drawn: its own format with the display
// formats of its paragraph over it.
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

// The character at `position` (0 is the first).
inline QTextCharFormat shown_format(const QTextEdit *area, int position)
{
    const QTextBlock block = area->document()->findBlock(position);
    QTextCharFormat out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() <= position && position < f.position() + f.length())
            out = f.charFormat();
    }
    const int in_block = position - block.position();
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (r.start <= in_block && in_block < r.start + r.length)
            out.merge(r.format);
    return out;
}
