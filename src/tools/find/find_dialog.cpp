#include "find_dialog.h"

#include "controller.h"
#include "edited_text.h"
#include "help_dialog.h"
#include "help_opener.h"
#include "pass_thread.h"
#include "pyregex.h"
#include "replace_pass.h"
#include "text_search.h"
#include "ui_seams.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

const QString kInvalidPattern = QStringLiteral("Invalid pattern in the Find field.");
// A pattern that compiled but whose search went past the engine's limits or
// the pass's budget.
const QString kStoppedSearch = QStringLiteral("Search stopped: the pattern takes too long on this text.");
const QString kInvalidReplacement = QStringLiteral("Invalid replacement in the Replace field.");
// Anything else that went wrong in a command.
const QString kFailedCommand = QStringLiteral("The command could not be finished.");

// The titles of the progress box.
const QString kSearching = QStringLiteral("Searching");
const QString kReplacing = QStringLiteral("Replacing");
// Most passes end at once: the window's thread waits this long for the end
// before it goes on handling events.
constexpr int kQuickPassMs = 2;
// A pass that has run this long shows the progress box; the box follows
// the pass this often.
constexpr int kBoxDelayMs = 500;
constexpr int kProgressMs = 100;
// A pass whose text changed while it ran is made again on the text as it
// then stands; after this many such passes, the last one holds the window
// (its text cannot change under it).
constexpr int kPassesOverAChangedText = 3;

// Changed stretches of a Replace All closer than this are handed to the
// document as one edit, the text between them put back as it was: one edit
// costs about as much as putting back this many characters.
constexpr qsizetype kJoinedGap = 256;

// The program's cursor has this shape while an object of this type lives.
struct OverrideCursor {
    explicit OverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor &) = delete;
    OverrideCursor &operator=(const OverrideCursor &) = delete;
};

struct WaitCursor : OverrideCursor {
    WaitCursor() : OverrideCursor(Qt::WaitCursor) {}
};

// Hands `changes` (edits of the text from its position `base` on, as
// EditedText::changes gives them) to the document as one edit block: one
// undo step.
void put_changes(QTextDocument *doc, int base, const std::vector<find_pass::EditedText::Change> &changes)
{
    if (changes.empty())
        return;
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (const find_pass::EditedText::Change &change : changes) {
        edit.setPosition(base + int(change.start));
        edit.setPosition(base + int(change.start + change.removed), QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        edit.insertText(change.text);
    }
    edit.endEditBlock();
}

// The box of a pass that runs long: how far it has come, and its one
// button, "Stop". Escape and the box's close button do the same as Stop.
// It stays until the pass has ended; while it shows, no other window of
// the program takes input.
class PassBox : public QDialog {
public:
    PassBox(const QString &title, std::function<void()> stop, QWidget *parent)
        : QDialog(parent), m_stop(std::move(stop))
    {
        setObjectName(QStringLiteral("find_progress"));
        setWindowTitle(title);
        setWindowModality(Qt::ApplicationModal);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("progress_bar"));
        m_bar->setRange(0, kSteps);
        m_bar->setValue(0);
        m_button = new QPushButton(QStringLiteral("Stop"), this);
        m_button->setObjectName(QStringLiteral("stop_button"));
        connect(m_button, &QPushButton::clicked, this, [this] { reject(); });
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_button);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_bar);
        layout->addLayout(buttons);
        setMinimumWidth(300);
    }

    // `done` of the `total` units that the pass may go over.
    void show_progress(qint64 done, qint64 total)
    {
        const qint64 at = total > 0 ? std::min<qint64>(done, total) * kSteps / total : 0;
        m_bar->setValue(int(at));
    }

    // Stop, Escape, the close button: the pass is asked to stop; the box
    // goes once it has ended.
    void reject() override
    {
        m_button->setEnabled(false);
        if (m_stop)
            m_stop();
    }

private:
    static constexpr int kSteps = 1000;
    std::function<void()> m_stop;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_button = nullptr;
};

// Most searches find their match near where they start: a search first
// looks for it on the window's thread, paragraph by paragraph from its
// start, for about this long and drawing on at most this many steps of the
// engine, in paragraphs of at most this many units (an attempt there goes
// over a few thousand units at most), before the document's text is copied
// for a pass of its own.
constexpr qint64 kNearMs = 2;
constexpr qint64 kNearSteps = 1'000'000;
constexpr int kNearParagraph = 2048;

// The match that a pattern search from `position` finds in the paragraphs
// near it, when the look there (above) finds it; otherwise none, and the
// search is made over the whole text, in a pass of its own. Forward, the
// look begins in the paragraph that holds `position`, backward in the one
// that holds the unit before it.
std::optional<find_pass::Span> search_near(const find_pass::Key &key, QTextDocument *doc, int position, bool backward,
                                           bool after_empty)
{
    QElapsedTimer clock;
    clock.start();
    try {
        RegexBudget budget(kNearParagraph, kNearSteps);
        const RegexBudget::Scope scope(budget);
        QTextBlock block = doc->findBlock(backward ? std::max(position - 1, 0) : position);
        // Where the search starts in the paragraph: past the first one, at
        // its start (backward: its end).
        int from = position - block.position();
        for (;;) {
            if (!block.isValid() || block.length() > kNearParagraph || clock.elapsed() >= kNearMs)
                return std::nullopt;
            const find_pass::Span match = find_pass::find_in(key, block.text(), from, backward, after_empty);
            if (match.found())
                return find_pass::Span{block.position() + match.start, block.position() + match.end};
            after_empty = false;
            block = backward ? block.previous() : block.next();
            from = backward ? block.length() : 0;
        }
    } catch (const RegexLimitError &) {
        // Its pass tells how the search ends.
        return std::nullopt;
    }
}

// The document's text from the start of the paragraph that holds `from`
// to the end of the one that holds `to`, paragraphs joined by U+2029 as in
// its raw text.
QString paragraphs_of(QTextDocument *doc, int from, int to)
{
    const QTextBlock last = doc->findBlock(to);
    QString text;
    for (QTextBlock block = doc->findBlock(from); block.isValid(); block = block.next()) {
        text += block.text();
        if (block == last)
            break;
        text += QChar(QChar::ParagraphSeparator);
    }
    return text;
}

// A substitution of a pattern's matches over a run of a document's
// paragraphs, built apart from the document: `raw` the run's text as the
// document holds it, `searched` as the pattern reads it.
class Substitution {
public:
    Substitution(const find_pass::Key &key, const PyRegex::Replacement &replacement, const QString &raw)
        : m_key(key), m_replacement(replacement), m_raw(raw), m_searched(key.searched(raw)), m_text(raw, false),
          m_fixed(replacement.is_fixed())
    {
        if (m_fixed)
            m_fixed_text = find_pass::as_document_text(replacement.fixed_text());
    }

    // Where the replacement of a match lies in the text as changed, and
    // where the match began in the text as it was.
    struct Placed {
        qsizetype was = -1;
        qsizetype start = -1;
        qsizetype end = -1;
        bool empty = false; // the match was an empty one
        bool found() const { return was >= 0; }
    };

    // Replaces the matches that find_pass::each_sub_match gives, calling
    // `placed` for each. Throws RegexLimitError.
    void run(qsizetype from, bool after_empty, qsizetype to, bool by_start,
             const std::function<void(const Placed &)> &placed)
    {
        QString put;
        const auto *units = reinterpret_cast<const char16_t *>(m_searched.utf16());
        find_pass::each_sub_match(m_key, m_searched, from, after_empty, to, by_start,
                                  [&](const find_pass::SubMatch &m) {
            const QString *text = &m_fixed_text;
            if (!m_fixed) {
                put.clear();
                if (!m_key.regex()->expand_in_units(m_replacement, units, m.begin, m.end, false, m.start, m.stop,
                                                    &put))
                    return;
                put = find_pass::as_document_text(put);
                text = &put;
            }
            const qsizetype start = m.start + m_shift;
            // A replacement that gives the text back as it was is no change.
            if (QStringView(m_raw).mid(m.start, m.stop - m.start) != *text)
                m_text.replace(start, m.stop + m_shift, *text);
            m_shift += text->size() - (m.stop - m.start);
            placed({m.start, start, start + text->size(), m.start == m.stop});
        });
    }

    // How much longer the text has become.
    qsizetype shift() const { return m_shift; }

    // Hands the changes to the document, from its position `base` on, as one
    // edit block (one undo step), in a few edits: changed stretches close to
    // each other make one.
    void put_into(QTextDocument *doc, int base) const { put_changes(doc, base, changes()); }

    // The changes in a few edits (EditedText::changes): changed stretches
    // close to each other make one.
    std::vector<find_pass::EditedText::Change> changes() const
    {
        if (!m_text.changed())
            return {};
        return m_text.changes(kJoinedGap);
    }

private:
    const find_pass::Key &m_key;
    const PyRegex::Replacement &m_replacement;
    const QString &m_raw;
    const QString m_searched;
    find_pass::EditedText m_text;
    const bool m_fixed;
    QString m_fixed_text;
    qsizetype m_shift = 0;
};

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

void FindDialog::mark_empty_replaced(QTextDocument *doc, int start, int end)
{
    forget_empty_replaced();
    m_empty.doc = doc;
    m_empty.start = start;
    m_empty.end = end;
    // Any later change of the text makes the place another one.
    m_empty.watch = connect(doc, &QTextDocument::contentsChange, this, [this] { forget_empty_replaced(); });
}

void FindDialog::forget_empty_replaced()
{
    if (m_empty.watch)
        disconnect(m_empty.watch);
    m_empty = EmptyReplaced();
}

bool FindDialog::after_empty_replaced(const QTextCursor &cursor) const
{
    return m_empty.doc && cursor.document() == m_empty.doc.data() && !cursor.hasSelection()
           && cursor.position() == m_empty.end;
}

template <class Result, class Command>
Result FindDialog::run_command(Result refused, Command &&command)
{
    if (m_running)
        return refused;
    m_running = true;
    // A pass waits in an event loop, where the window may go.
    const QPointer<FindDialog> alive(this);
    Result result = refused;
    try {
        result = command();
    } catch (const std::exception &e) {
        tell(kFailedCommand, QString::fromUtf8(e.what()));
    } catch (...) {
        tell(kFailedCommand, QStringLiteral("unknown failure"));
    }
    if (alive)
        m_running = false;
    return result;
}

bool FindDialog::run_pass(const QString &title, QTextDocument *doc, const QString &raw, qsizetype length,
                          qint64 total, const std::function<void()> &pass, bool hold)
{
    if (hold) {
        find_pass::PassThread thread(length, pass);
        thread.join();
        return true;
    }
    QEventLoop loop;
    // The end of the pass wakes the loop; the thread is joined before the
    // loop goes.
    find_pass::PassThread thread(length, pass, [&loop] {
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    if (thread.wait_for(kQuickPassMs)) {
        thread.join();
        return true;
    }

    // Posted events run while the pass goes on (an analysis run appends its
    // lines to the Console tab): a change of the text is noted.
    const QPointer<QTextDocument> watched(doc);
    bool changed = false;
    QObject watch;
    connect(doc, &QTextDocument::contentsChange, &watch, [&changed] { changed = true; });
    bool show_box = false;
    QTimer delay;
    delay.setSingleShot(true);
    connect(&delay, &QTimer::timeout, &loop, [&] {
        show_box = true;
        loop.quit();
    });
    delay.start(kBoxDelayMs);
    if (!thread.ended())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    delay.stop();
    if (!thread.ended() && show_box) {
        const QPointer<PassBox> box = new PassBox(title, [&thread] { thread.stop(); }, this);
        QTimer tick;
        connect(&tick, &QTimer::timeout, box, [&] { box->show_progress(thread.done(), total); });
        box->show_progress(thread.done(), total);
        tick.start(kProgressMs);
        const OverrideCursor arrow(Qt::ArrowCursor);
        box->show();
        box->activateWindow();
        if (!thread.ended())
            loop.exec();
        tick.stop();
        delete box.data();
    }
    // The wait may end before the pass does only when the program quits
    // (its end ends every event loop): the pass is stopped then.
    if (!thread.ended())
        thread.stop();
    thread.join();
    return !changed || (watched && watched->toRawText() == raw);
}

bool FindDialog::do_find(bool beep_on_failure)
{
    return run_command(false, [&] { return find_next(beep_on_failure); });
}

bool FindDialog::find_next(bool beep_on_failure)
{
    QTextEdit *area = controller ? controller->get_cur_tab() : nullptr;
    if (!area)
        return false;
    Search search;
    if (!make_search(&search))
        return false;
    const QPointer<FindDialog> alive(this);
    const QPointer<QTextEdit> held(area);
    QTextDocument *doc = area->document();
    try {
        for (int pass_count = 0;; ++pass_count) {
            QTextCursor from = area->textCursor();
            if (from.hasSelection())
                from.setPosition(search.backward ? from.selectionStart() : from.selectionEnd());
            int position = from.position();
            // Just after the replacement of an empty match the search goes
            // on past its place.
            bool after_empty = false;
            if (search.pattern && after_empty_replaced(from)) {
                if (search.backward)
                    position = m_empty.start;
                else
                    after_empty = true;
            }
            const int end = doc->characterCount() - 1;
            // The search from the cursor wraps once to the other end of the
            // text; one from the very start (backward: the very end) has
            // gone over the whole text, and the wrap would make it again.
            const bool whole = !after_empty && (search.backward ? position >= end : position == 0);
            const bool may_wrap = search.wrap && !wrapped && !whole;
            const int restart = search.backward ? end : 0;

            QTextCursor found;
            bool wrapped_round = false;
            if (!search.pattern) {
                // The document's own search goes once over the text: it
                // needs no pass of its own.
                found = doc->find(search.text, position, search.flags);
                if (found.isNull() && may_wrap) {
                    wrapped_round = true;
                    found = doc->find(search.text, restart, search.flags);
                }
            } else if (const std::optional<find_pass::Span> near =
                           search_near(*search.key, doc, position, search.backward, after_empty)) {
                found = QTextCursor(doc);
                found.setPosition(near->start);
                found.setPosition(near->end, QTextCursor::KeepAnchor);
            } else {
                const QString raw = doc->toRawText();
                find_pass::Span match;
                const auto pass = [&] {
                    match = find_pass::find_in(*search.key, raw, position, search.backward, after_empty);
                    if (!match.found() && may_wrap) {
                        wrapped_round = true;
                        match = find_pass::find_in(*search.key, raw, restart, search.backward);
                    }
                };
                const qint64 total =
                    (search.backward ? position : raw.size() - position) + (may_wrap ? raw.size() : 0);
                // The whole search, wrap included, draws on one budget.
                const bool held_text = run_pass(kSearching, doc, raw, doc->characterCount(), total, pass,
                                                pass_count == kPassesOverAChangedText);
                if (!alive || !held)
                    return false;
                if (!held_text)
                    continue;
                if (match.found()) {
                    found = QTextCursor(doc);
                    found.setPosition(match.start);
                    found.setPosition(match.end, QTextCursor::KeepAnchor);
                }
            }

            if (wrapped_round) {
                QTextCursor start = area->textCursor();
                start.movePosition(search.backward ? QTextCursor::End : QTextCursor::Start);
                area->setTextCursor(start);
            }
            wrapped = false;
            if (!found.isNull()) {
                area->setTextCursor(found);
                area->ensureCursorVisible();
                return true;
            }
            if (beep_on_failure)
                beep();
            return false;
        }
    } catch (const RegexStopped &) {
        // Stopped: nothing has changed.
        if (alive)
            wrapped = false;
        return false;
    } catch (const RegexLimitError &e) {
        // A search that could not be finished is told; nothing has changed.
        if (alive)
            wrapped = false;
        tell(kStoppedSearch, QString::fromUtf8(e.what()));
        return false;
    }
}

FindDialog::Outcome FindDialog::replace_pattern_in(QTextCursor &cursor, bool beep_on_failure)
{
    const QString typed = replace_field->text();
    auto refuse = [&] {
        if (beep_on_failure)
            beep();
        return Outcome::refused;
    };
    std::optional<find_pass::Key> key;
    try {
        key.emplace(find_field->text(), true, case_button->isChecked(), word_button->isChecked());
    } catch (const RegexError &e) {
        if (!cursor.hasSelection())
            return refuse();
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
        return Outcome::failed;
    }
    QTextDocument *doc = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Nothing of the text is touched until the replacement is made.
    try {
        // The searches of the paragraphs of the selection draw on one
        // budget.
        const QTextBlock block = doc->findBlock(start);
        const QTextBlock last = doc->findBlock(end);
        RegexBudget budget(last.position() + last.length() - block.position());
        const RegexBudget::Scope scope(budget);
        // The selection is one match where it stands (with nothing
        // selected: an empty match stands at the cursor), as Find finds it
        // there: with what lies around it, the case and whole-word options.
        const qsizetype offset = start - block.position();
        const qsizetype length = end - start;
        QString paragraph;
        bool one = false;
        if (offset + length < block.length()) {
            paragraph = key->searched(block.text());
            if (length == 0) {
                const find_pass::Span m = key->in_paragraph(paragraph, offset, false);
                one = m.start == offset && m.end == offset && !after_empty_replaced(cursor);
            } else {
                one = key->takes(offset > 0 ? paragraph[offset - 1] : QChar(),
                                 offset + length < paragraph.size() ? paragraph[offset + length] : QChar());
            }
        }
        if (!one && !cursor.hasSelection())
            return refuse();
        const PyRegex::Replacement replacement = key->regex()->replacement(typed);
        QString text;
        if (one && key->regex()->expand_in_units(replacement, reinterpret_cast<const char16_t *>(paragraph.utf16()), 0,
                                                 paragraph.size(), false, offset, offset + length, &text)) {
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            cursor.insertText(text);
            cursor.endEditBlock();
            if (length == 0)
                mark_empty_replaced(doc, start, cursor.position());
            return Outcome::replaced;
        }
        if (!cursor.hasSelection())
            return refuse();
        // Any other selection: every match inside it that Find finds there
        // is replaced, as one edit.
        const int base = block.position();
        const QString raw = paragraphs_of(doc, start, end);
        Substitution sub(*key, replacement, raw);
        sub.run(start - base, false, end - base, false, [](const Substitution::Placed &) {});
        sub.put_into(doc, base);
        cursor.setPosition(end + int(sub.shift()));
    } catch (const RegexLimitError &e) {
        tell(kStoppedSearch, QString::fromUtf8(e.what()));
        return Outcome::failed;
    } catch (const RegexError &e) {
        tell(kInvalidReplacement, QString::fromUtf8(e.what()));
        return Outcome::failed;
    } catch (const std::exception &e) {
        tell(kInvalidPattern, QString::fromUtf8(e.what()));
        return Outcome::failed;
    }
    return Outcome::replaced;
}

FindDialog::Outcome FindDialog::replace_in(QTextCursor &cursor, bool beep_on_failure)
{
    if (replace_field->text().isEmpty()) {
        if (beep_on_failure)
            beep();
        return Outcome::refused;
    }
    if (regex_button->isChecked())
        return replace_pattern_in(cursor, beep_on_failure);
    if (!cursor.hasSelection())
        return Outcome::refused;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(replace_field->text());
    cursor.endEditBlock();
    return Outcome::replaced;
}

bool FindDialog::do_replace(bool beep_on_failure)
{
    return run_command(false, [&] {
        QTextEdit *area = controller ? controller->get_cur_tab() : nullptr;
        if (!area)
            return false;
        QTextCursor cursor = area->textCursor();
        if (replace_in(cursor, beep_on_failure) != Outcome::replaced)
            return false;
        area->setTextCursor(cursor);
        return true;
    });
}

void FindDialog::do_repl_next()
{
    run_command(false, [&] {
        replace_next();
        return true;
    });
}

void FindDialog::replace_next()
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
    find_next(true);
}

void FindDialog::substitute_all(QTextEdit *area, const Search &search, const PyRegex::Replacement &replacement)
{
    const QPointer<FindDialog> alive(this);
    const QPointer<QTextEdit> held(area);
    QTextDocument *doc = area->document();
    const WaitCursor wait;
    for (int pass_count = 0;; ++pass_count) {
        const QTextCursor cursor = area->textCursor();
        int start_point = cursor.hasSelection() ? (search.backward ? cursor.selectionStart() : cursor.selectionEnd())
                                                : cursor.position();
        bool after_empty = false;
        if (after_empty_replaced(cursor)) {
            if (search.backward)
                start_point = m_empty.start;
            else
                after_empty = true;
        }

        // The pass covers the text from the start point to the end
        // (backward: the matches that begin before it), and with the wrap
        // the whole text; it replaces what re.sub replaces there, each
        // paragraph's matches taken from the text as it was. The cursor ends
        // where the last step of the pass in its direction ends: forward
        // after the last match before the start point (after the last one
        // when none is before it), backward after the first match from the
        // start point on (after the first one).
        Substitution::Placed first, last, last_before, first_from;
        std::vector<find_pass::EditedText::Change> changes;
        const QString raw = doc->toRawText();
        const auto pass = [&] {
            Substitution sub(*search.key, replacement, raw);
            auto placed = [&](const Substitution::Placed &p) {
                if (!first.found())
                    first = p;
                last = p;
                if (p.was < start_point)
                    last_before = p;
                else if (!first_from.found())
                    first_from = p;
            };
            if (search.wrap)
                sub.run(0, false, raw.size(), false, placed);
            else if (search.backward)
                sub.run(0, false, start_point, true, placed);
            else
                sub.run(start_point, after_empty, raw.size(), false, placed);
            changes = sub.changes();
        };
        const qint64 total = search.wrap ? raw.size() : search.backward ? start_point : raw.size() - start_point;
        // The whole pass draws on one budget; a search that could not be
        // finished changes nothing.
        const bool held_text =
            run_pass(kReplacing, doc, raw, raw.size(), total, pass, pass_count == kPassesOverAChangedText);
        if (!alive || !held)
            return;
        if (!held_text)
            continue;
        put_changes(doc, 0, changes);

        Substitution::Placed shown;
        if (!search.backward)
            shown = search.wrap && last_before.found() ? last_before : last;
        else
            shown = search.wrap && first_from.found() ? first_from : first;
        if (!shown.found())
            return;
        QTextCursor at(doc);
        at.setPosition(int(shown.end));
        area->setTextCursor(at);
        area->ensureCursorVisible();
        if (shown.empty)
            mark_empty_replaced(doc, int(shown.start), int(shown.end));
        return;
    }
}

void FindDialog::do_repl_all()
{
    run_command(false, [&] {
        try {
            replace_all();
        } catch (const RegexStopped &) {
            // Stopped: nothing has changed.
        } catch (const RegexLimitError &e) {
            // A search that could not be finished: nothing has changed.
            tell(kStoppedSearch, QString::fromUtf8(e.what()));
        }
        return true;
    });
}

void FindDialog::replace_all()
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
    if (search.pattern && !typed.isEmpty()) {
        std::optional<PyRegex::Replacement> replacement;
        try {
            replacement = search.key->regex()->replacement(typed);
        } catch (const RegexError &e) {
            tell(kInvalidReplacement, QString::fromUtf8(e.what()));
            return;
        }
        substitute_all(area, search, *replacement);
        return;
    }

    // Plain text, or a pattern with nothing to put in (then the pass ends at
    // the first match, which it leaves selected).
    const QString fixed_text = find_pass::as_document_text(typed);
    const QPointer<FindDialog> alive(this);
    const QPointer<QTextEdit> held(area);
    QTextDocument *doc = area->document();
    const WaitCursor wait;
    for (int pass_count = 0;; ++pass_count) {
        const QTextCursor start = area->textCursor();
        const int start_point = start.hasSelection()
                                    ? (search.backward ? start.selectionStart() : start.selectionEnd())
                                    : start.position();

        std::optional<find_pass::Span> last; // what the area shows afterwards
        std::vector<find_pass::EditedText::Change> changes;
        const QString raw = doc->toRawText();
        const auto pass = [&] {
            // The pass changes a text of its own, which is then handed to
            // the document, and searches a copy that follows its changes.
            find_pass::EditedText text(raw, search.backward);
            const std::unique_ptr<find_pass::PassText> copy = find_pass::pass_text(*search.key, search.backward);
            bool ready = false;

            find_pass::Steps steps;
            steps.find = [&](int from) {
                // Never start a search between the halves of a surrogate
                // pair.
                if (!search.backward && from > 0 && from < text.size() && text.at(from).isLowSurrogate()
                    && text.at(from - 1).isHighSurrogate())
                    ++from;
                // The wrap starts the copy afresh on the text as it now
                // stands.
                if (!ready || (search.backward ? from > copy->position() : from < copy->position())) {
                    copy->reset(text.changed() ? text.text() : raw);
                    ready = true;
                }
                return copy->find(from);
            };
            steps.replace = [&](const find_pass::Span &m) {
                if (typed.isEmpty()) {
                    last = m;
                    return -1;
                }
                text.replace(m.start, m.end, fixed_text);
                copy->replaced(m, fixed_text);
                const int end = m.start + int(fixed_text.size());
                last = find_pass::Span{end, end};
                return int(fixed_text.size());
            };
            steps.end = [&] { return int(text.size()); };
            find_pass::replace_all(start_point, search.backward, search.wrap, steps);
            if (text.changed())
                changes = text.changes(kJoinedGap);
        };
        const qint64 total =
            (search.backward ? start_point : raw.size() - start_point) + (search.wrap ? raw.size() : 0);
        // The searches of the pass draw on one budget; a search that could
        // not be finished changes nothing.
        const bool held_text =
            run_pass(kReplacing, doc, raw, raw.size(), total, pass, pass_count == kPassesOverAChangedText);
        if (!alive || !held)
            return;
        if (!held_text)
            continue;
        // All the changes in one edit block (one undo step), in a few edits.
        put_changes(doc, 0, changes);
        if (last) {
            QTextCursor shown(doc);
            shown.setPosition(last->start);
            shown.setPosition(last->end, QTextCursor::KeepAnchor);
            area->setTextCursor(shown);
            area->ensureCursorVisible();
        }
        return;
    }
}

void FindDialog::do_help()
{
    run_command(false, [&] {
        open_help(controller, help_doc, QStringLiteral("find"),
                  [](Controller *c) -> HelpViewer * { return new HelpDialog(c); });
        return true;
    });
}
