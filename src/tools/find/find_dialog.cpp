#include "find_dialog.h"

#include "controller.h"
#include "help_dialog.h"
#include "help_opener.h"
#include "pyregex.h"
#include "replace_pass.h"
#include "text_search.h"
#include "ui_seams.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

const QString kInvalidPattern = QStringLiteral("Invalid pattern in the Find field.");

// A search for a pattern in the document, paragraph by paragraph, from
// `from` as QTextDocument::find goes: forward the first match at or after
// it; backward, of a paragraph's matches taken left to right, the last one
// that begins before it (in an earlier paragraph the last one). Throws
// RegexLimitError.
QTextCursor find_pattern(QTextDocument *doc, const find_pass::Key &key, int from, bool backward)
{
    int pos = from;
    if (backward && --pos < 0)
        return {};
    QTextBlock block = doc->findBlock(pos);
    qsizetype offset = pos - block.position();
    while (block.isValid()) {
        const QString text = key.searched(block.text());
        const find_pass::Span m = key.in_paragraph(text, offset, backward);
        if (m.found()) {
            QTextCursor cursor(doc);
            cursor.setPosition(block.position() + m.start);
            cursor.setPosition(block.position() + m.end, QTextCursor::KeepAnchor);
            return cursor;
        }
        block = backward ? block.previous() : block.next();
        offset = backward ? block.length() - 1 : 0;
    }
    return {};
}

} // namespace

// What one command searches for, read from the fields as they stand.
struct FindDialog::Search {
    QString text;
    std::optional<find_pass::Key> key;
    QTextDocument::FindFlags flags;
    bool pattern = false;
    bool backward = false;
    bool wrap = false;
};

FindDialog::FindDialog(Controller *controller_, QWidget *parent) : QDialog(parent), controller(controller_)
{
    setWindowTitle(QStringLiteral("Find & Replace"));
    setGeometry(100, 100, 500, 250);

    main_layout = new QHBoxLayout;
    main_layout->setObjectName(QStringLiteral("main_layout"));
    field_layout = new QVBoxLayout;
    field_layout->setObjectName(QStringLiteral("field_layout"));
    button_layout = new QVBoxLayout;
    button_layout->setObjectName(QStringLiteral("button_layout"));
    main_layout->addLayout(field_layout);
    main_layout->addLayout(button_layout);

    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };

    find_layout = named(new QHBoxLayout, "find_layout");
    find_label = named(new QLabel(QStringLiteral("Find"), this), "find_label");
    find_field = named(new QLineEdit(this), "find_field");
    find_layout->addWidget(find_label);
    find_layout->addWidget(find_field);
    field_layout->addLayout(find_layout);

    replace_layout = named(new QHBoxLayout, "replace_layout");
    replace_label = named(new QLabel(QStringLiteral("Replace"), this), "replace_label");
    replace_field = named(new QLineEdit(this), "replace_field");
    replace_layout->addWidget(replace_label);
    replace_layout->addWidget(replace_field);
    field_layout->addLayout(replace_layout);

    case_button = named(new QCheckBox(QStringLiteral("Case-sensitive"), this), "case_button");
    back_button = named(new QCheckBox(QStringLiteral("Search backward"), this), "back_button");
    word_button = named(new QCheckBox(QStringLiteral("Match whole words only"), this), "word_button");
    regex_button = named(new QCheckBox(QStringLiteral("Use patterns (regular expressions)"), this), "regex_button");
    wrap_button = named(new QCheckBox(QStringLiteral("Wrap around"), this), "wrap_button");
    wrap_button->setChecked(true);
    for (QCheckBox *box : {case_button, back_button, word_button, regex_button, wrap_button})
        field_layout->addWidget(box);

    find_button = named(new QPushButton(QStringLiteral("Find Next"), this), "find_button");
    replace_button = named(new QPushButton(QStringLiteral("Replace"), this), "replace_button");
    repl_next_button = named(new QPushButton(QStringLiteral("Replace/Next"), this), "repl_next_button");
    repl_all_button = named(new QPushButton(QStringLiteral("Replace All"), this), "repl_all_button");
    help_button = named(new QPushButton(QStringLiteral("Help"), this), "help_button");
    cancel_button = named(new QPushButton(QStringLiteral("Cancel"), this), "cancel_button");
    for (QPushButton *button :
         {find_button, replace_button, repl_next_button, repl_all_button, help_button, cancel_button})
        button_layout->addWidget(button);

    // The slots ignore the signal's argument: a click always beeps on
    // failure.
    connect(find_button, &QPushButton::clicked, this, [this] { do_find(); });
    connect(replace_button, &QPushButton::clicked, this, [this] { do_replace(); });
    connect(repl_next_button, &QPushButton::clicked, this, [this] { do_repl_next(); });
    connect(repl_all_button, &QPushButton::clicked, this, [this] { do_repl_all(); });
    connect(help_button, &QPushButton::clicked, this, [this] { do_help(); });
    connect(cancel_button, &QPushButton::clicked, this, [this] { reject(); });

    setLayout(main_layout);
    wrapped = false;
}

FindDialog::~FindDialog() = default;

void FindDialog::raise_dialog()
{
    raise();
    activateWindow();
}

void FindDialog::beep()
{
    if (controller && controller->app)
        controller->app->my_beep();
}

void FindDialog::tell(const QString &first_line, const QString &error)
{
    ui::message(nullptr, QMessageBox::Critical, QStringLiteral("Find"),
                first_line + QStringLiteral("\nError: ") + error);
}

bool FindDialog::make_search(Search *search)
{
    search->text = find_field->text();
    search->backward = back_button->isChecked();
    search->flags = {};
    if (search->backward)
        search->flags |= QTextDocument::FindBackward;
    if (case_button->isChecked())
        search->flags |= QTextDocument::FindCaseSensitively;
    if (word_button->isChecked())
        search->flags |= QTextDocument::FindWholeWords;
    search->wrap = wrap_button->isChecked();
    search->pattern = regex_button->isChecked();
    try {
        search->key.emplace(search->text, search->pattern, case_button->isChecked(), word_button->isChecked());
    } catch (const RegexError &e) {
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

QTextCursor FindDialog::search_from(const Search &search, QTextDocument *doc, int position) const
{
    if (search.pattern)
        return find_pattern(doc, *search.key, position, search.backward);
    return doc->find(search.text, position, search.flags);
}

bool FindDialog::do_find(bool beep_on_failure)
{
    QTextEdit *area = controller ? controller->get_cur_tab() : nullptr;
    if (!area)
        return false;
    Search search;
    if (!make_search(&search))
        return false;
    QTextDocument *doc = area->document();
    const QTextCursor before = area->textCursor();
    try {
        // At most twice: once from the cursor, once more from the other end
        // of the text after a wrap.
        for (;;) {
            QTextCursor from = area->textCursor();
            if (from.hasSelection())
                from.setPosition(search.backward ? from.selectionStart() : from.selectionEnd());

            const QTextCursor found = search_from(search, doc, from.position());
            if (!found.isNull()) {
                area->setTextCursor(found);
                area->ensureCursorVisible();
                wrapped = false;
                return true;
            }
            if (search.wrap && !wrapped) {
                QTextCursor restart = area->textCursor();
                restart.movePosition(search.backward ? QTextCursor::End : QTextCursor::Start);
                area->setTextCursor(restart);
                wrapped = true;
                continue;
            }
            wrapped = false;
            if (beep_on_failure)
                beep();
            return false;
        }
    } catch (const RegexLimitError &e) {
        // A search that could not be finished is told as a bad pattern; the
        // cursor stays as it was before the command.
        area->setTextCursor(before);
        wrapped = false;
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
        return false;
    }
}

bool FindDialog::text_to_insert(const QString &selected, const PyRegex *substitution, QString *text, bool *limit)
{
    if (!regex_button->isChecked()) {
        *text = replace_field->text();
        return true;
    }
    std::optional<PyRegex> fresh;
    if (!substitution) {
        try {
            fresh.emplace(find_field->text());
        } catch (const RegexError &e) {
            tell(kInvalidPattern, QString::fromUtf8(e.what()));
            return false;
        }
        substitution = &*fresh;
    }
    // The substitution matches case-sensitively, anywhere in the selected
    // text; nothing of the text is touched until it has succeeded.
    try {
        *text = substitution->sub(replace_field->text(), selected);
    } catch (const RegexLimitError &e) {
        if (limit)
            *limit = true;
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
        return false;
    } catch (const RegexError &e) {
        tell(QStringLiteral("Invalid replacement in the Replace field."), QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception &e) {
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

FindDialog::Outcome FindDialog::replace_in(QTextCursor &cursor, bool beep_on_failure, const PyRegex *substitution)
{
    if (replace_field->text().isEmpty() || (regex_button->isChecked() && !cursor.hasSelection())) {
        if (beep_on_failure)
            beep();
        return Outcome::refused;
    }
    if (!cursor.hasSelection())
        return Outcome::refused;
    QString text;
    if (!text_to_insert(cursor.selectedText(), substitution, &text))
        return Outcome::failed;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(text);
    cursor.endEditBlock();
    return Outcome::replaced;
}

bool FindDialog::do_replace(bool beep_on_failure)
{
    QTextEdit *area = controller ? controller->get_cur_tab() : nullptr;
    if (!area)
        return false;
    QTextCursor cursor = area->textCursor();
    if (replace_in(cursor, beep_on_failure, nullptr) != Outcome::replaced)
        return false;
    area->setTextCursor(cursor);
    return true;
}

void FindDialog::do_repl_next()
{
    QTextEdit *area = controller ? controller->get_cur_tab() : nullptr;
    if (!area)
        return;
    QTextCursor cursor = area->textCursor();
    const Outcome outcome = replace_in(cursor, true, nullptr);
    if (outcome == Outcome::failed)
        return;
    if (outcome == Outcome::replaced)
        area->setTextCursor(cursor);
    do_find(true);
}

void FindDialog::do_repl_all()
{
    QTextEdit *area = controller ? controller->get_cur_tab() : nullptr;
    if (!area)
        return;
    Search search;
    if (!make_search(&search))
        return;
    std::optional<PyRegex> substitution;
    if (search.pattern)
        substitution.emplace(search.text); // checked above

    QTextDocument *doc = area->document();
    const QTextCursor start = area->textCursor();
    const int start_point = start.hasSelection()
                                ? (search.backward ? start.selectionStart() : start.selectionEnd())
                                : start.position();

    // All the pass's changes go through one cursor, in one edit block: one
    // undo step takes them all back.
    QTextCursor edit(doc);
    bool editing = false;
    bool limit = false;
    std::optional<QTextCursor> last; // what the area shows afterwards

    // The pass searches a copy of the text that follows its changes.
    const std::unique_ptr<find_pass::PassText> copy = find_pass::pass_text(*search.key, search.backward);
    bool ready = false;

    find_pass::Steps steps;
    steps.find = [&](int from) {
        // Never start a search between the halves of a surrogate pair.
        if (!search.backward && from > 0 && doc->characterAt(from).isLowSurrogate()
            && doc->characterAt(from - 1).isHighSurrogate())
            ++from;
        // The wrap starts the copy afresh on the text as it now stands.
        if (!ready || (search.backward ? from > copy->position() : from < copy->position())) {
            copy->reset(doc->toRawText());
            ready = true;
        }
        return copy->find(from);
    };
    steps.replace = [&](const find_pass::Span &m) {
        edit.setPosition(m.start);
        edit.setPosition(m.end, QTextCursor::KeepAnchor);
        // The replacement is checked before the edit block opens on the
        // first change, so a refused or failed first step changes nothing.
        if (replace_field->text().isEmpty() || !edit.hasSelection()) {
            last = edit;
            return -1;
        }
        QString text;
        if (!text_to_insert(edit.selectedText(), substitution ? &*substitution : nullptr, &text, &limit))
            return -1;
        if (!editing) {
            edit.beginEditBlock();
            editing = true;
        }
        edit.removeSelectedText();
        edit.insertText(text);
        last = edit;
        // A line end in the text becomes one paragraph break: count what
        // the document holds.
        const int inserted = edit.position() - m.start;
        QTextCursor put(doc);
        put.setPosition(m.start);
        put.setPosition(edit.position(), QTextCursor::KeepAnchor);
        copy->replaced(m, put.selectedText());
        return inserted;
    };
    steps.end = [&] { return doc->characterCount() - 1; };

    try {
        find_pass::replace_all(start_point, search.backward, search.wrap, steps);
    } catch (const RegexLimitError &e) {
        limit = true;
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
    }
    if (limit) {
        // A search or substitution that could not be finished: the pass
        // takes back what it changed, leaving nothing to redo.
        if (editing) {
            edit.endEditBlock();
            editing = false;
            doc->undo();
            doc->clearUndoRedoStacks(QTextDocument::RedoStack);
        }
        last.reset();
    }
    if (editing)
        edit.endEditBlock();
    if (last) {
        area->setTextCursor(*last);
        area->ensureCursorVisible();
    }
}

void FindDialog::do_help()
{
    open_help(controller, help_doc, QStringLiteral("find"),
              [](Controller *c) -> HelpViewer * { return new HelpDialog(c); });
}
