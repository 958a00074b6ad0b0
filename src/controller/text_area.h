#pragma once

#include <QString>

class QTextEdit;

namespace textarea {

// The area's text as a file holds it: every paragraph or line break becomes
// `line_end`; every other character (no-break spaces, a byte-order mark) is
// kept as it stands. QTextEdit::toPlainText would turn no-break spaces into
// blanks, which changes what the clean-up of a CHAT line does.
QString plain_text(const QTextEdit *area, const QString &line_end = QStringLiteral("\n"));

} // namespace textarea
