#pragma once

#include "app_interfaces.h"
#include "pyregex.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTextDocument>

#include <functional>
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
// that cannot be finished (the pattern takes too long on the text) is told
// as stopped, in a box of its own, and changes nothing.
//
// The passes of a pattern's Find Next and of Replace All run on a thread of
// their own over a copy of the text, while the window's thread waits in an
// event loop that takes no user input: the windows repaint, and a pass that
// runs long shows a progress box whose "Stop" ends it with nothing changed.
// What a pass found is put into the text on the window's thread once it has
// ended, and only when the text is still the one it went over. Nothing that
// a command throws leaves it: a failure is told in the "Find" box.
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
    // empty or, in pattern mode, nothing is selected and no empty match
    // stands at the cursor). In pattern mode a selection that is not one
    // match has every match inside it replaced.
    bool do_replace(bool beep = true);
    // Replace, then Find Next (unless the replacement failed).
    void do_repl_next();
    // Replaces every match in one bounded pass, as one undo step; silent.
    // Patterns: what Python's re.sub gives over the text the pass covers.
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
    // A Find Next wraps once at most: its repeated search runs within its
    // pass, and this stays false whenever no command runs.
    bool wrapped = false;

private:
    enum class Outcome { replaced, refused, failed };

    // Runs one command: none while another one runs (its pass waits in an
    // event loop, where a queued click could start one), and whatever it
    // throws is told in the "Find" box; `refused` is then its result.
    template <class Result, class Command>
    Result run_command(Result refused, Command &&command);
    // The commands themselves.
    bool find_next(bool beep);
    void replace_next();
    // Throws RegexLimitError (RegexStopped when stopped).
    void replace_all();

    // Runs `pass` over `raw`, the text of `doc` as it stands, on a thread
    // of its own, drawing on a budget for a text of `length` units, while
    // the window's thread waits; `total`: the units that the pass may go
    // over, for the progress box titled `title`. With `hold`, the window's
    // thread waits without handling any event. False when the text of `doc`
    // changed while the pass ran: its result must not be put into it. Throws
    // what the pass threw; RegexStopped when it was stopped.
    bool run_pass(const QString &title, QTextDocument *doc, const QString &raw, qsizetype length, qint64 total,
                  const std::function<void()> &pass, bool hold);
    bool m_running = false; // a command runs

    // The search key and flags of the fields as they stand; false (after the
    // invalid-pattern box) when pattern mode holds an invalid pattern.
    struct Search;
    bool make_search(Search *search);

    // Replace on the selection of `cursor` (a copy of the area's cursor),
    // which then stands right after the inserted text.
    Outcome replace_in(QTextCursor &cursor, bool beep);
    // Replace in pattern mode.
    Outcome replace_pattern_in(QTextCursor &cursor, bool beep);
    // Replace All in pattern mode with a replacement text. Throws
    // RegexLimitError (RegexStopped when stopped).
    void substitute_all(QTextEdit *area, const Search &search, const PyRegex::Replacement &replacement);

    // The replacement of an empty match, last put in [start, end) of `doc`:
    // a search from its end goes on past that place (forward no empty match
    // there again, backward from before the text put in), as long as the
    // document does not change.
    struct EmptyReplaced {
        QPointer<QTextDocument> doc;
        int start = -1;
        int end = -1;
        QMetaObject::Connection watch;
    };
    void mark_empty_replaced(QTextDocument *doc, int start, int end);
    void forget_empty_replaced();
    // The cursor stands, with nothing selected, where the replacement of an
    // empty match ends.
    bool after_empty_replaced(const QTextCursor &cursor) const;
    EmptyReplaced m_empty;

    void beep();
    static void tell(const QString &first_line, const QString &error);
};
