#pragma once

#include "app_interfaces.h"

#include <QDialog>
#include <QString>
#include <QTextDocument>

#include <memory>

class Controller;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextCursor;
class QTextEdit;
class QVBoxLayout;

// The find and replace window: searches the current text tab (Console or
// Input, as the controller names it at each command) for a text or a
// pattern, selects the match, and replaces the selection, one match at a
// time or all in one pass. Modeless and top-level; closing it hides it.
//
// Patterns are searched for and substituted with PyRegex, so they have
// Python's meanings (\w, \b, x{,n}; \1, \g<name>, escapes), one paragraph
// at a time; plain text is searched with the document's own search. A search
// that cannot be finished is told as a bad pattern.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(Controller *controller, QWidget *parent = nullptr);
    ~FindDialog() override;

    // Find Next: selects the next match in the current tab; false when none
    // was found (beeping when `beep`) or the pattern is invalid.
    bool do_find(bool beep = true);
    // Replace: puts the replacement in place of the current selection; false
    // when nothing was replaced (beeping when `beep` and the replacement is
    // empty or, in pattern mode, nothing is selected).
    bool do_replace(bool beep = true);
    // Replace, then Find Next (unless the replacement failed).
    void do_repl_next();
    // Replaces every match in one bounded pass, as one undo step; silent.
    void do_repl_all();
    // Opens the help viewer at the topic "find".
    void do_help();
    // Raises the window, then activates it.
    void raise_dialog();

    Controller *controller = nullptr;
    QHBoxLayout *main_layout = nullptr;
    QVBoxLayout *field_layout = nullptr;
    QVBoxLayout *button_layout = nullptr;
    QHBoxLayout *find_layout = nullptr;
    QHBoxLayout *replace_layout = nullptr;
    QLabel *find_label = nullptr;
    QLineEdit *find_field = nullptr;
    QLabel *replace_label = nullptr;
    QLineEdit *replace_field = nullptr;
    QCheckBox *case_button = nullptr;
    QCheckBox *back_button = nullptr;
    QCheckBox *word_button = nullptr;
    QCheckBox *regex_button = nullptr;
    QCheckBox *wrap_button = nullptr;
    QPushButton *find_button = nullptr;
    QPushButton *replace_button = nullptr;
    QPushButton *repl_next_button = nullptr;
    QPushButton *repl_all_button = nullptr;
    QPushButton *help_button = nullptr;
    QPushButton *cancel_button = nullptr;
    HelpViewerRef help_doc;
    // True only while the repeated search of a wrapping Find Next runs.
    bool wrapped = false;

private:
    enum class Outcome { replaced, refused, failed };

    // The search key and flags of the fields as they stand; false (after the
    // invalid-pattern box) when pattern mode holds an invalid pattern.
    struct Search;
    bool make_search(Search *search);
    QTextCursor search_from(const Search &search, QTextDocument *doc, int position) const;

    // Replace on the selection of `cursor` (a copy of the area's cursor),
    // which then stands right after the inserted text.
    Outcome replace_in(QTextCursor &cursor, bool beep);
    // The text that takes the place of the selection of `cursor`; false
    // (after a box) when the pattern or the replacement is bad.
    bool text_to_insert(const QTextCursor &cursor, QString *text);

    void beep();
    void tell(const QString &first_line, const QString &error);
};
