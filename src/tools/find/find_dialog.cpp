#include "find_dialog.h"

#include "controller.h"
#include "edited_text.h"
#include "help_dialog.h"
#include "help_opener.h"
#include "pyregex.h"
#include "replace_pass.h"
#include "text_search.h"
#include "ui_seams.h"

#include <QApplication>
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
const QString kInvalidReplacement = QStringLiteral("Invalid replacement in the Replace field.");

// Changed stretches of a Replace All closer than this are handed to the
// document as one edit, the text between them put back as it was: one edit
// costs about as much as putting back this many characters.
constexpr qsizetype kJoinedGap = 256;

// The wait cursor while an object of this type lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The replacement of the match `m` of a Replace All pass, from the match
// that the pattern gives there over its paragraph in `text` as it now
// stands; false when it gives none there.
bool expand_in_paragraph(const find_pass::EditedText &text, const find_pass::Span &m,
                         const PyRegex &regex, const PyRegex::Replacement &replacement, QString *out)
{
    qsizetype begin = m.start;
    while (begin > 0 && text.at(begin - 1) != QChar(QChar::ParagraphSeparator))
        --begin;
    qsizetype end = m.end;
    while (end < text.size() && text.at(end) != QChar(QChar::ParagraphSeparator))
        ++end;
    QString paragraph;
    paragraph.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i)
        paragraph += text.at(i);
    paragraph = PyText(paragraph).matched_text();
    return regex.expand_in_units(replacement, reinterpret_cast<const char16_t *>(paragraph.utf16()), 0,
                                 paragraph.size(), false, m.start - begin, m.end - begin, out);
}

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

bool FindDialog::text_to_insert(const QTextCursor &cursor, QString *text)
{
    const QString typed = replace_field->text();
    if (!regex_button->isChecked()) {
        *text = typed;
        return true;
    }
    std::optional<find_pass::Key> key;
    try {
        key.emplace(find_field->text(), true, case_button->isChecked(), word_button->isChecked());
    } catch (const RegexError &e) {
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
        return false;
    }
    // Nothing of the text is touched until the replacement is made.
    try {
        const PyRegex::Replacement replacement = key->regex()->replacement(typed);
        // A selection that the pattern matches where it stands, as a search
        // of its paragraph finds it (with what lies around it and the case
        // option), takes the replacement of that match.
        const QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
        const qsizetype start = cursor.selectionStart() - block.position();
        const qsizetype end = cursor.selectionEnd() - block.position();
        if (end < block.length()) {
            const QString paragraph = key->searched(block.text());
            QString out;
            if (key->regex()->expand_in_units(replacement, reinterpret_cast<const char16_t *>(paragraph.utf16()), 0,
                                              paragraph.size(), false, start, end, &out)) {
                *text = out;
                return true;
            }
        }
        // Any other selection: the pattern's matches inside the selected
        // text alone are substituted, case-sensitively.
        *text = PyRegex(find_field->text()).sub(typed, cursor.selectedText());
    } catch (const RegexLimitError &e) {
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
        return false;
    } catch (const RegexError &e) {
        tell(kInvalidReplacement, QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception &e) {
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

FindDialog::Outcome FindDialog::replace_in(QTextCursor &cursor, bool beep_on_failure)
{
    if (replace_field->text().isEmpty() || (regex_button->isChecked() && !cursor.hasSelection())) {
        if (beep_on_failure)
            beep();
        return Outcome::refused;
    }
    if (!cursor.hasSelection())
        return Outcome::refused;
    QString text;
    if (!text_to_insert(cursor, &text))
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
    if (replace_in(cursor, beep_on_failure) != Outcome::replaced)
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
    const Outcome outcome = replace_in(cursor, true);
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
    // The replacement is read before the pass: a bad one is told, and
    // nothing changes, whether or not anything would be found.
    const QString typed = replace_field->text();
    std::optional<PyRegex::Replacement> replacement;
    if (search.pattern && !typed.isEmpty()) {
        try {
            replacement = search.key->regex()->replacement(typed);
        } catch (const RegexError &e) {
            tell(kInvalidReplacement, QString::fromUtf8(e.what()));
            return;
        }
    }
    // The same text for every match: plain text, or a pattern's
    // replacement without a group reference.
    const bool fixed = !search.pattern || (replacement && replacement->is_fixed());
    const QString fixed_text =
        find_pass::as_document_text(search.pattern ? (replacement ? replacement->fixed_text() : QString()) : typed);

    QTextDocument *doc = area->document();
    const QTextCursor start = area->textCursor();
    const int start_point = start.hasSelection()
                                ? (search.backward ? start.selectionStart() : start.selectionEnd())
                                : start.position();

    std::optional<find_pass::Span> last; // what the area shows afterwards
    QString limit;                       // why a search could not be finished
    {
        const WaitCursor wait;
        // The pass changes a text of its own, which it then hands to the
        // document, and searches a copy that follows its changes.
        const QString raw = doc->toRawText();
        find_pass::EditedText text(raw, search.backward);
        const std::unique_ptr<find_pass::PassText> copy = find_pass::pass_text(*search.key, search.backward);
        bool ready = false;

        find_pass::Steps steps;
        steps.find = [&](int from) {
            // Never start a search between the halves of a surrogate pair.
            if (!search.backward && from > 0 && from < text.size() && text.at(from).isLowSurrogate()
                && text.at(from - 1).isHighSurrogate())
                ++from;
            // The wrap starts the copy afresh on the text as it now stands.
            if (!ready || (search.backward ? from > copy->position() : from < copy->position())) {
                copy->reset(text.changed() ? text.text() : raw);
                ready = true;
            }
            return copy->find(from);
        };
        steps.replace = [&](const find_pass::Span &m) {
            if (typed.isEmpty() || m.start == m.end) {
                last = m;
                return -1;
            }
            QString put;
            if (fixed) {
                put = fixed_text;
            } else {
                if (!copy->expand(m, *replacement, &put) && !expand_in_paragraph(text, m, *search.key->regex(), *replacement, &put))
                    return -1;
                put = find_pass::as_document_text(put);
            }
            text.replace(m.start, m.end, put);
            copy->replaced(m, put);
            const int end = m.start + int(put.size());
            last = find_pass::Span{end, end};
            return int(put.size());
        };
        steps.end = [&] { return int(text.size()); };

        try {
            find_pass::replace_all(start_point, search.backward, search.wrap, steps);
        } catch (const RegexLimitError &e) {
            // A search that could not be finished: nothing changes.
            limit = QString::fromUtf8(e.what());
        }
        if (limit.isNull() && text.changed()) {
            // All the changes in one edit block (one undo step), in a few
            // edits: changed stretches close to each other make one.
            QTextCursor edit(doc);
            edit.beginEditBlock();
            for (const find_pass::EditedText::Change &change : text.changes(kJoinedGap)) {
                edit.setPosition(int(change.start));
                edit.setPosition(int(change.start + change.removed), QTextCursor::KeepAnchor);
                edit.removeSelectedText();
                edit.insertText(change.text);
            }
            edit.endEditBlock();
        }
    }
    if (!limit.isNull()) {
        tell(kInvalidPattern, limit);
        return;
    }
    if (last) {
        QTextCursor shown(doc);
        shown.setPosition(last->start);
        shown.setPosition(last->end, QTextCursor::KeepAnchor);
        area->setTextCursor(shown);
        area->ensureCursorVisible();
    }
}

void FindDialog::do_help()
{
    open_help(controller, help_doc, QStringLiteral("find"),
              [](Controller *c) -> HelpViewer * { return new HelpDialog(c); });
}
