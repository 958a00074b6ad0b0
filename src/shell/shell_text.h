#pragma once

#include <QString>

class QTextEdit;

// Plain-text helpers of the Console and Input tabs. Text is never taken for
// HTML: a CHAT line such as "*CHI:\t<I want> [/] I want ." stays as written.
namespace shell_text {

// Appends `text` as a new paragraph at the end of the area, as plain text,
// in the area's current character format.
void append_paragraph(QTextEdit *area, const QString &text);

// The first line end of `text` ("\r\n", "\r" or "\n"), or `fallback` when it
// has none.
QString first_line_end(const QString &text, const QString &fallback);

// CR LF and a lone CR each become one LF.
QString normalize_line_ends(const QString &text);

// The area's text as a file holds it: every paragraph or line break becomes
// `line_end`; every other character (non-breaking spaces, a byte-order
// mark) is kept as it stands.
QString file_text(const QTextEdit *area, const QString &line_end);

// The platform's line end: CR LF on Windows, LF elsewhere.
QString platform_line_end();

} // namespace shell_text
