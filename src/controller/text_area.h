#pragma once

#include <QString>

class QColor;
class QTextEdit;

namespace textarea {

// The area's text as a file holds it: every paragraph or line break becomes
// `line_end`; every other character (no-break spaces, a byte-order mark) is
// kept as it stands. QTextEdit::toPlainText would turn no-break spaces into
// blanks, which changes what the clean-up of a CHAT line does.
QString plain_text(const QTextEdit *area, const QString &line_end = QStringLiteral("\n"));

// Shows every character of the area, the text there now and all text added
// later, in `text` on `background` (painted behind the characters only).
// The colours are display formats of the paragraphs, kept up to date as the
// text changes, and the format the cursor gives to what comes next: the
// characters' own formats, the selection and the undo history stay as they
// are, and no pass goes over the characters.
void show_colours(QTextEdit *area, const QColor &text, const QColor &background);


} // namespace textarea
