// The find and replace window on the real main window's Console and Input
// tabs, opened from its menu entry and toolbar button.
#include "find_dialog.h"
#include "find_rig.h"

#include "controller.h"
#include "pyregex.h"
#include "shell_test_util.h"
#include "shown_format.h"
#include "text_search.h"
#include "ui_seams.h"

#include "help_dialog.h"
#include "help_viewers.h"

#ifdef HAVE_STYLES_DIALOG
#include "styles_dialog.h"
#endif

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCursor>
#include <QTextBrowser>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Stands in for a help viewer. It records each topic id passed to open_id and does nothing else,
// so a test can see which topic Help asked for without a real viewer window.
class FakeHelp : public HelpViewer {
public:
    void open_id(const QString &id) override { ids << id; }
    void format_help() override {}
    void raise_dialog() override {}
    QWidget *viewer_widget() override { return &widget; }
    QStringList ids;
    QWidget widget;
};

} // namespace

// Each test builds its own Rig, so every test starts from a fresh main window with the find window
// open on the Input tab.
class TestFindDialog : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, once for each data row, so ui::reset runs
    // before each case and earlier shown boxes do not add to the counts.
    void init() { ui::reset(); }

    // Checks the widget tree by position. The main layout holds the field layout, then the button
    // layout. The field layout holds the find row, the replace row, and then the five boxes as
    // items 2 to 6 in the listed order. The buttons follow one another in the button layout.
    void window_layout_and_start_state()
    {
        Rig r;
        FindDialog *f = r.find;
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Find & Replace"));
        QVERIFY(!f->parentWidget());
        QVERIFY(!f->isModal());
        QCOMPARE(f->layout(), f->main_layout);
        QCOMPARE(f->main_layout->itemAt(0)->layout(), f->field_layout);
        QCOMPARE(f->main_layout->itemAt(1)->layout(), f->button_layout);
        QCOMPARE(f->field_layout->itemAt(0)->layout(), f->find_layout);
        QCOMPARE(f->field_layout->itemAt(1)->layout(), f->replace_layout);
        QCOMPARE(f->find_layout->itemAt(0)->widget(), f->find_label);
        QCOMPARE(f->find_layout->itemAt(1)->widget(), f->find_field);
        QCOMPARE(f->find_label->text(), QStringLiteral("Find"));
        QCOMPARE(f->replace_label->text(), QStringLiteral("Replace"));
        QCOMPARE(f->replace_layout->itemAt(1)->widget(), f->replace_field);

        const QList<QCheckBox *> boxes = {f->case_button, f->back_button, f->word_button, f->regex_button,
                                          f->wrap_button};
        const QStringList box_texts = {"Case-sensitive", "Search backward", "Match whole words only",
                                       "Use patterns (regular expressions)", "Wrap around"};
        const QStringList box_names = {"case_button", "back_button", "word_button", "regex_button", "wrap_button"};
        for (int i = 0; i < boxes.size(); ++i) {
            QCOMPARE(f->field_layout->itemAt(2 + i)->widget(), boxes[i]);
            QCOMPARE(boxes[i]->text(), box_texts[i]);
            QCOMPARE(boxes[i]->objectName(), box_names[i]);
            // Index 4 is Wrap around, the only box checked when the window opens.
            QCOMPARE(boxes[i]->isChecked(), i == 4);
        }
        const QList<QPushButton *> buttons = {f->find_button,     f->replace_button, f->repl_next_button,
                                              f->repl_all_button, f->help_button,    f->cancel_button};
        const QStringList button_texts = {"Find Next", "Replace", "Replace/Next", "Replace All", "Help", "Cancel"};
        const QStringList button_names = {"find_button",     "replace_button", "repl_next_button",
                                          "repl_all_button", "help_button",    "cancel_button"};
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(f->button_layout->itemAt(i)->widget(), buttons[i]);
            QCOMPARE(buttons[i]->text(), button_texts[i]);
            QCOMPARE(buttons[i]->objectName(), button_names[i]);
        }
        QVERIFY(f->find_field->text().isEmpty());
        QVERIFY(f->replace_field->text().isEmpty());
        QCOMPARE(f->find_field->objectName(), QStringLiteral("find_field"));
        QCOMPARE(f->replace_field->objectName(), QStringLiteral("replace_field"));
        // The wrapped flag starts false.
        QVERIFY(!f->wrapped);
    }

    // Repeated Find Next walks from match to match, either way, from the
    // selection as it stands; the wrap goes once round.
    void find_next_walks_the_matches_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<Span>("from");
        QTest::addColumn<QList<Span>>("walk");
        const QList<Span> none;
        // In "cat Cat cat" the matches are [0,3), [4,7) and [8,11). Case is off, so "Cat" counts.
        // A forward walk from 0 takes them in order and wraps back to [0,3) on the fourth press.
        QTest::newRow("forward from the start") << false << Span{0, 0} << QList<Span>{{0, 3}, {4, 7}, {8, 11}, {0, 3}};
        QTest::newRow("forward from a match") << false << Span{4, 7} << QList<Span>{{8, 11}, {0, 3}, {4, 7}};
        // Backward from [4,7), the search looks before the selection's start, so [0,3) comes
        // first; it then wraps to the last match and comes back to [4,7).
        QTest::newRow("backward from a match") << true << Span{4, 7} << QList<Span>{{0, 3}, {8, 11}, {4, 7}};
        QTest::newRow("backward from the start wraps to the last")
            << true << Span{0, 0} << QList<Span>{{8, 11}, {4, 7}, {0, 3}, {8, 11}};
        // From the very end, a forward search finds nothing before the end and wraps to the first
        // match without a beep.
        QTest::newRow("forward from the end wraps to the first") << false << Span{11, 11} << QList<Span>{{0, 3}};
        // A caret at 5, inside [4,7), searches forward from 5, so that match is not taken and
        // [8,11) is.
        QTest::newRow("inside a match") << false << Span{5, 5} << QList<Span>{{8, 11}};
    }

    // The selection is set after the keys and options, so the first press starts from exactly the
    // span in `from`.
    void find_next_walks_the_matches()
    {
        QFETCH(bool, backward);
        QFETCH(Span, from);
        QFETCH(QList<Span>, walk);
        Rig r;
        r.set_text(QStringLiteral("cat Cat cat"));
        r.keys(QStringLiteral("cat"));
        r.find->back_button->setChecked(backward);
        r.select(from.start, from.end);
        // After every press, the selection is the expected match, its text is some case of "cat",
        // and wrapped reads false, also after a press that went round.
        for (const Span &expected : walk) {
            r.find_next();
            QCOMPARE(r.selection(), expected);
            QCOMPARE(r.area()->textCursor().selectedText().toLower(), QStringLiteral("cat"));
            QVERIFY(!r.find->wrapped);
        }
        // Going round is silent: no press in any row beeps.
        QCOMPARE(r.app.beeps, 0);
    }

    void find_next_over_a_long_text_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<bool>("one_line"); // the whole text one paragraph
        for (const bool backward : {false, true}) {
            const char *way = backward ? ", backward" : "";
            // Each pattern runs forward and backward on the multi-line text. The rare word also
            // runs on the same lines joined by spaces, which makes one paragraph of over 200000
            // characters.
            QTest::newRow(qPrintable(QStringLiteral("a line's label%1").arg(way))) << "^\\*\\w+:" << backward << false;
            QTest::newRow(qPrintable(QStringLiteral("a line's last word%1").arg(way))) << "\\w+\\s*$" << backward
                                                                                     << false;
            QTest::newRow(qPrintable(QStringLiteral("a line's end%1").arg(way))) << "$" << backward << false;
            QTest::newRow(qPrintable(QStringLiteral("a rare word%1").arg(way))) << "\\bz\u00e8bre\\b" << backward
                                                                               << false;
            QTest::newRow(qPrintable(QStringLiteral("a rare word, one line%1").arg(way)))
                << "\\bz\u00e8bre\\b" << backward << true;
        }
    }

    // Over a long text, Find Next looks first in the paragraphs near its
    // start: a walk either way, across the places where that look ends and
    // round the wrap, selects what a search of the whole text finds.
    void find_next_over_a_long_text()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, backward);
        QFETCH(bool, one_line);
        const QStringList words = {"le", "chat", "et", "la", "souris", "sont", "partis", "dans", "le", "jardin"};
        QStringList lines;
        int k = 0;
        // Lines are added until the text passes 200000 characters and the count is a multiple of
        // 100. Line i is "*PAR:\t" plus words up to at least 10 + (i*37)%190 characters; for i = 3
        // that is 121. Every 700th line from 350 gets the rare word, and every 50th from 7 is left
        // empty.
        for (int i = 0; lines.join(u'\n').size() < 200'000 || i % 100 != 0; ++i) {
            QString line = QStringLiteral("*PAR:\t");
            const int length = 10 + (i * 37) % 190;
            while (line.size() < length)
                line += words[k++ % words.size()] + u' ';
            if (i % 700 == 350)
                line += QStringLiteral("z\u00e8bre ");
            lines << (i % 50 == 7 ? QString() : line);
        }
        // With one_line, the spaces leave the whole text as one paragraph, so ^ and $ in the line
        // patterns would only meet its two ends; that is why the one-line rows only use the rare
        // word.
        const QString text = lines.join(one_line ? u' ' : u'\n');
        Rig r;
        r.set_text(text);
        r.options(backward ? QStringLiteral("pb") : QStringLiteral("p"));
        r.keys(pattern);
        // The reference search runs over the document's raw text, where each paragraph break is
        // one separator character, so its positions line up with cursor positions.
        const QString raw = r.area()->document()->toRawText();
        // The expected match comes from find_in over the whole raw text, independent of the find
        // window's own search.
        const find_pass::Key key(pattern, true, false, false);
        Span at{0, 0};
        r.place(0);
        // In each of the 120 steps, the expected match is searched from the end of the last one,
        // or from its start when backward. If nothing lies that way, the search runs again from
        // the far end, which is the wrap. Find Next must then select exactly that span.
        for (int step = 0; step < 120; ++step) {
            const int from = backward ? at.start : at.end;
            find_pass::Span m = find_pass::find_in(key, raw, from, backward);
            if (!m.found())
                m = find_pass::find_in(key, raw, backward ? int(raw.size()) : 0, backward);
            QVERIFY(m.found());
            r.find_next();
            at = Span{m.start, m.end};
            QCOMPARE(r.selection(), at);
        }
        // Over the whole walk there is no box and no beep.
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(r.app.beeps, 0);
    }

    void flags_data()
    {
        QTest::addColumn<bool>("case_sensitive");
        QTest::addColumn<bool>("whole_words");
        QTest::addColumn<bool>("pattern");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<Span>>("walk");
        // "Cat concat cat catalogue"
        QTest::newRow("default") << false << false << false << "cat" << QList<Span>{{0, 3}, {7, 10}, {11, 14}, {15, 18}};
        // In "Cat concat cat catalogue", cat occurs at [0,3), at [7,10) inside concat, at [11,14)
        // and at [15,18) in catalogue. Each walk starts from 0. With case on, "Cat" drops out and
        // the fourth press wraps to [7,10).
        QTest::newRow("case") << true << false << false << "cat" << QList<Span>{{7, 10}, {11, 14}, {15, 18}, {7, 10}};
        // Whole words leave only [0,3) and [11,14), since concat and catalogue join the key to
        // other letters.
        QTest::newRow("whole words") << false << true << false << "cat" << QList<Span>{{0, 3}, {11, 14}, {0, 3}};
        // Case and whole words together leave one match, so the second press wraps back to it.
        QTest::newRow("both") << true << true << false << "cat" << QList<Span>{{11, 14}, {11, 14}};
        // c.t\b ignores case by default and needs a word end after it: the end of concat at [7,10)
        // counts, the start of catalogue does not.
        QTest::newRow("pattern ignores case") << false << false << true << "c.t\\b" << QList<Span>{{0, 3}, {7, 10}, {11, 14}, {0, 3}};
        // With case on, C\w+ meets only "Cat" at [0,3).
        QTest::newRow("pattern, case") << true << false << true << "C\\w+" << QList<Span>{{0, 3}, {0, 3}};
        // With whole words, a pattern match must also stand as a word. cat\w* runs over catalogue
        // to [15,24), while the cat inside concat does not count.
        QTest::newRow("pattern, whole words") << false << true << true << "cat\\w*" << QList<Span>{{0, 3}, {11, 14}, {15, 24}};
    }

    void flags()
    {
        QFETCH(bool, case_sensitive);
        QFETCH(bool, whole_words);
        QFETCH(bool, pattern);
        QFETCH(QString, key);
        QFETCH(QList<Span>, walk);
        Rig r;
        r.set_text(QStringLiteral("Cat concat cat catalogue"));
        r.keys(key);
        r.find->case_button->setChecked(case_sensitive);
        r.find->word_button->setChecked(whole_words);
        r.find->regex_button->setChecked(pattern);
        for (const Span &expected : walk) {
            r.find_next();
            QCOMPARE(r.selection(), expected);
        }
        QCOMPARE(r.app.beeps, 0);
    }

    void failed_search_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<Span>("after");
        // For the two rows with the wrap, the test sets `after` itself: 0 forward, and 15, the end
        // of "the quick brown", backward.
        QTest::newRow("wrap, forward") << false << true << Span{16, 16};
        QTest::newRow("wrap, backward") << true << true << Span{16, 16};
        QTest::newRow("no wrap") << false << false << Span{4, 9};
        QTest::newRow("no wrap, backward") << true << false << Span{4, 9};
    }

    // A search that finds nothing beeps once; with the wrap the cursor is
    // left at the start (the end when backward) with nothing selected,
    // without it the selection stays.
    void failed_search()
    {
        QFETCH(bool, backward);
        QFETCH(bool, wrap);
        QFETCH(Span, after);
        Rig r;
        r.set_text(QStringLiteral("one two three"));
        r.area()->setPlainText(QStringLiteral("the quick brown"));
        // The search runs over "the quick brown", with [4,9), "quick", selected.
        r.select(4, 9);
        r.keys(QStringLiteral("fox"));
        r.find->back_button->setChecked(backward);
        r.find->wrap_button->setChecked(wrap);
        if (wrap && !backward)
            after = Span{0, 0};
        if (wrap && backward)
            after = Span{15, 15};
        // do_find returns false when nothing is found and beeps by default. With the wrap the
        // cursor goes to the far end, and without it the selection is untouched.
        QVERIFY(!r.find->do_find());
        QCOMPARE(r.app.beeps, 1);
        QCOMPARE(r.selection(), after);
        QVERIFY(!r.find->wrapped);
        // The same from the button.
        r.find_next();
        QCOMPARE(r.app.beeps, 2);
        // Quietly when asked.
        QVERIFY(!r.find->do_find(false));
        QCOMPARE(r.app.beeps, 2);
    }

    // Without the wrap, a forward search from the last match and a backward search from 0 each
    // fail with one beep and leave the cursor where it was.
    void forward_at_the_end_without_wrap_beeps()
    {
        Rig r;
        r.set_text(QStringLiteral("cat dog cat"));
        r.keys(QStringLiteral("cat"));
        r.find->wrap_button->setChecked(false);
        r.select(8, 11);
        r.find_next();
        QCOMPARE(r.app.beeps, 1);
        QCOMPARE(r.selection(), (Span{8, 11}));
        r.find->back_button->setChecked(true);
        r.place(0);
        r.find_next();
        QCOMPARE(r.app.beeps, 2);
        QCOMPARE(r.selection(), (Span{0, 0}));
    }

    void empty_find_field()
    {
        Rig r;
        r.set_text(QStringLiteral("abc abc"));
        r.keys(QString(), QStringLiteral("x"));
        // Plain mode: nothing is ever found; the wrap leaves the cursor at
        // the start.
        r.select(4, 7);
        QVERIFY(!r.find->do_find());
        QCOMPARE(r.app.beeps, 1);
        QCOMPARE(r.selection(), (Span{0, 0}));
        // With an empty key, Replace All changes nothing and does not beep: the count stays at the
        // 1 from do_find above.
        r.select(4, 7);
        r.replace_all();
        QCOMPARE(r.text(), QStringLiteral("abc abc"));
        QCOMPARE(r.app.beeps, 1);

        // Pattern mode: the empty pattern matches where the search starts;
        // Replace puts the replacement there, and Replace All before and
        // after every character.
        r.find->regex_button->setChecked(true);
        // From the selection [1,2), a forward search starts at its end, 2, where the empty pattern
        // matches at once, giving [2,2).
        r.select(1, 2);
        QVERIFY(r.find->do_find());
        QCOMPARE(r.selection(), (Span{2, 2}));
        // x goes in at 2, which turns "abc abc" into "abxc abc", and the cursor stands after it at
        // 3.
        QVERIFY(r.find->do_replace());
        QCOMPARE(r.text(), QStringLiteral("abxc abc"));
        QCOMPARE(r.selection(), (Span{3, 3}));
        // Every gap of "abxc abc" gets an x, including the gaps on both sides of the x that
        // Replace put in, so "abxc" becomes "xaxbxxxcx".
        r.replace_all();
        QCOMPARE(r.text(), QStringLiteral("xaxbxxxcx xaxbxcx"));
        QCOMPARE(r.app.beeps, 1);
        QVERIFY(ui::shown_messages().isEmpty());
    }

    // In pattern mode each paragraph is searched on its own: ^ and $ stand
    // at its start and end.
    void pattern_paragraph_anchors()
    {
        Rig r;
        // The three paragraphs are 18, 12 and 13 characters long, each of the first two followed
        // by one break, so the third starts at 32.
        r.set_text(QStringLiteral("*CHI: more juice .\n*MOT: more ?\n*CHI: juice ."));
        r.find->regex_button->setChecked(true);
        r.keys(QStringLiteral("^\\*CHI:"));
        r.find_next();
        QCOMPARE(r.selection(), (Span{0, 5}));
        // The second *CHI: is found at [32,37), at the start of the third paragraph, although it
        // is not at the start of the whole text.
        r.find_next();
        QCOMPARE(r.selection(), (Span{32, 37}));
        r.keys(QStringLiteral("\\w+ [.?]$"));
        r.place(0);
        r.find_next();
        // \w+ [.?]$ first matches "juice ." at [11,18), the end of the first paragraph, not the
        // end of the whole text.
        QCOMPARE(r.area()->textCursor().selectedText(), QStringLiteral("juice ."));
        QCOMPARE(r.selection(), (Span{11, 18}));
        r.find_next();
        QCOMPARE(r.area()->textCursor().selectedText(), QStringLiteral("more ?"));

        // Replace All with a group: \t and \1 in the replacement follow Python's rules, so each
        // *CHI: turn keeps its first word after a tab.
        r.keys(QStringLiteral("^\\*CHI:\\s+(\\w+)"), QStringLiteral("*KID:\\t\\1"));
        r.place(0);
        r.replace_all();
        QCOMPARE(r.text(), QStringLiteral("*KID:\tmore juice .\n*MOT: more ?\n*KID:\tjuice ."));
        QCOMPARE(r.app.beeps, 0);
    }

    void pattern_substitution_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("inserted");
        // Each selected text goes between brackets and is selected whole. \w and \d take accented
        // letters and digits of other scripts, and \g<0> is the whole match.
        QTest::newRow("unicode words") << "café über Ærø" << "\\w+" << "<\\g<0>>" << "<café> <über> <Ærø>";
        QTest::newRow("unicode digits") << "x٣y" << "\\d" << "#" << "x#y";
        QTest::newRow("group 1") << "more juice" << "(\\w+) (\\w+)" << "\\2 \\1" << "juice more";
        QTest::newRow("named group") << "ab" << "(?P<x>a)" << "[\\g<x>]" << "[a]b";
        QTest::newRow("escapes") << "a-b" << "-" << "\\t\\\\" << "a\t\\b";
        QTest::newRow("a match of another case") << "Cat" << "cat" << "dog" << "dog";
        // The selection "Cat cat" is not one match, so each match inside it is replaced.
        QTest::newRow("over matches of either case") << "Cat cat" << "cat" << "dog" << "dog dog";
        QTest::newRow("only the matches change") << "a1b22" << "\\d+" << "N" << "aNbN";
    }

    // Replace in pattern mode puts the replacement of the match that the
    // selection is, with the Python rules; a selection that is no match
    // where it stands has the matches inside it replaced.
    void pattern_substitution()
    {
        QFETCH(QString, selected);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, inserted);
        Rig r;
        r.set_text(QStringLiteral("[") + selected + QStringLiteral("]"));
        r.find->regex_button->setChecked(true);
        r.keys(pattern, replacement);
        r.select(1, 1 + int(selected.size()));
        QVERIFY(r.find->do_replace());
        QCOMPARE(r.text(), QStringLiteral("[") + inserted + QStringLiteral("]"));
        // The cursor lands after the inserted text: 1 for the opening bracket plus the length of
        // what went in.
        QCOMPARE(r.selection(), (Span{1 + int(inserted.size()), 1 + int(inserted.size())}));
        QVERIFY(ui::shown_messages().isEmpty());
    }

    // "a(" leaves a group open. The box is Critical, titled Find, and has only OK. There is no
    // beep, and the selection and the wrapped flag stay as they were.
    void invalid_pattern_is_told()
    {
        Rig r;
        r.set_text(QStringLiteral("a( b("));
        r.find->regex_button->setChecked(true);
        r.keys(QStringLiteral("a("), QStringLiteral("x"));
        r.select(1, 2);
        QVERIFY(!r.find->do_find());
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage box = ui::shown_messages().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Find"));
        QVERIFY2(box.text.startsWith(kInvalid + QStringLiteral("invalid pattern 'a(': ")), qPrintable(box.text));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(r.app.beeps, 0);
        QCOMPARE(r.selection(), (Span{1, 2}));
        QVERIFY(!r.find->wrapped);

        // Once per command, in Replace/Next and Replace All too; nothing
        // changes.
        for (QPushButton *button : {r.find->repl_next_button, r.find->repl_all_button, r.find->find_button}) {
            // Each click gives exactly one box, Replace All included, and the text never changes.
            ui::shown_messages().clear();
            r.click(button);
            QCOMPARE(ui::shown_messages().size(), 1);
            QVERIFY(ui::shown_messages().first().text.startsWith(kInvalid));
        }
        QCOMPARE(r.text(), QStringLiteral("a( b("));
        QCOMPARE(r.app.beeps, 0);
    }

    // A pattern that Python's re refuses is told as an invalid pattern by
    // each command, and the text and the selection stay as they were.
    void pattern_python_refuses_is_told_data()
    {
        QTest::addColumn<QString>("pattern");
        // Each row is a construct that is expected to be refused as a Python re pattern: recursion
        // such as (?0) and (?R), subroutine calls, branch reset, a variable-width look-behind, a
        // mid-pattern flag, \K, \p{L}, a reference inside its own group, and a class used as a
        // range end.
        for (const char *pattern : {"|(?0)", "|(?0)^", "^|(?0)", "(?:|(?0))", "|(?R)", "|(?0)\\b", "(a)(?1)",
                                    "(?P<n>a)(?&n)", "(?P<n>a)(?P>n)", "(?|a|b)", "(?C1)", "(?)", "(?<!a|bb)",
                                    "(?<=a+)", "a(?i)b", "(?<n>a)", "a\\Kb", "\\p{L}", "(a\\1)", "[\\S-a]",
                                    "[a-\\S]"})
            QTest::newRow(pattern) << QString::fromUtf8(pattern);
    }
    void pattern_python_refuses_is_told()
    {
        QFETCH(QString, pattern);
        Rig r;
        r.set_text(QStringLiteral("ab"));
        r.options(QStringLiteral("p"));
        r.keys(pattern, QStringLiteral("x"));
        for (QPushButton *button :
             {r.find->find_button, r.find->replace_button, r.find->repl_next_button, r.find->repl_all_button}) {
            ui::shown_messages().clear();
            // Replace tells a bad pattern when something is selected.
            r.select(0, 1);
            r.click(button);
            QCOMPARE(ui::shown_messages().size(), 1);
            const ui::ShownMessage box = ui::shown_messages().first();
            QCOMPARE(box.icon, QMessageBox::Critical);
            // The box names the pattern as typed, in quotes, after the invalid-pattern lead.
            QVERIFY2(box.text.startsWith(kInvalid + "invalid pattern '" + pattern + "': "), qPrintable(box.text));
            QCOMPARE(r.text(), QStringLiteral("ab"));
            QCOMPARE(r.selection(), (Span{0, 1}));
        }
        QCOMPARE(r.app.beeps, 0);
    }

    void large_patterns_are_matched_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Span>("found"); // by Find Next from the start
        QTest::addColumn<QString>("replaced"); // by Replace All with "#"
        // A turn line: "*CHI:\t" (6 characters), 9000 x's, then " .".
        const QString turn = QStringLiteral("*CHI:\t") + QString(9000, u'x') + QStringLiteral(" .");
        QTest::newRow("bounded repeat, then a repeat")
            << "[^\\s]{1,1500}\\s+" << "the dog ran home" << Span{0, 4} << "###home";
        const QString run = QStringLiteral("x") + QString(20000, u'a') + QStringLiteral("bb y");
        // a{20000}b* takes the 20000 a's and both b's, from 1 to 20003.
        QTest::newRow("long fixed repeat, then a repeat")
            << "a{20000}b*" << run << Span{1, 20003} << QStringLiteral("x# y");
        // \S{1700} starts at 6, after the tab. Replace All takes five runs of 1700 from the 9000
        // x's and leaves 500.
        QTest::newRow("fixed repeat of a class, a long line")
            << "\\S{1700}" << turn << Span{6, 1706}
            << QStringLiteral("*CHI:\t#####") + QString(9000 - 5 * 1700, u'x') + QStringLiteral(" .");
        // [a-z]{8000} takes one run and leaves 1000 x's.
        QTest::newRow("fixed repeat of letters, a long line")
            << "[a-z]{8000}" << turn << Span{6, 8006}
            << QStringLiteral("*CHI:\t#") + QString(1000, u'x') + QStringLiteral(" .");
        // The 250 nested groups around a*b* still match "aab" at [0,3). Replace All also replaces
        // the empty match right after it and the one at the end, as re.sub does, giving "##c#".
        QTest::newRow("250 nested groups")
            << QString(250, u'(') + QStringLiteral("a*b*") + QString(250, u')') << "aabc" << Span{0, 3} << "##c#";
        QStringList list;
        // 3501 alternatives, with dog inserted at index 1700. \b keeps "dogs" from matching, so
        // only the two whole dogs become #.
        for (int k = 0; k < 3500; ++k)
            list << QStringLiteral("w%1q").arg(k);
        list.insert(1700, QStringLiteral("dog"));
        QTest::newRow("word list") << "\\b(?:" + list.join(u'|') + ")\\b" << "the dog saw dogs and a dog"
                                   << Span{4, 7} << "the # saw dogs and a #";
    }

    // Patterns that Python's re compiles however large they are, and that
    // the engine once failed on (the program ended, the text with it), are
    // matched as they read by Find Next and Replace All, with no box.
    void large_patterns_are_matched()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(Span, found);
        QFETCH(QString, replaced);
        Rig r;
        r.set_text(text);
        r.options(QStringLiteral("p"));
        r.keys(pattern, QStringLiteral("#"));
        r.find_next();
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(r.selection(), found);
        r.place(0);
        r.replace_all();
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(r.text(), replaced);
        QCOMPARE(r.app.beeps, 0);
    }

    void too_large_a_pattern_is_told_data()
    {
        QTest::addColumn<QString>("pattern");
        // This bound and the 300-deep nesting must be refused, while a{20000} and 250 levels above
        // are matched.
        QTest::newRow("repeat bound") << "a{70000}";
        QTest::newRow("nested groups") << QString(300, u'(') + QStringLiteral("a*b*") + QString(300, u')');
    }

    // A pattern too large for the engine in every form is told in the
    // invalid-pattern box as too large, before anything runs.
    void too_large_a_pattern_is_told()
    {
        QFETCH(QString, pattern);
        Rig r;
        r.set_text(QStringLiteral("aab"));
        r.options(QStringLiteral("p"));
        r.keys(pattern, QStringLiteral("#"));
        // Find Next, Replace/Next and Replace All each show one box naming the size. The text and
        // the selection [0,1) stay.
        for (QPushButton *button : {r.find->find_button, r.find->repl_next_button, r.find->repl_all_button}) {
            ui::shown_messages().clear();
            r.select(0, 1);
            r.click(button);
            QCOMPARE(ui::shown_messages().size(), 1);
            const ui::ShownMessage box = ui::shown_messages().first();
            QCOMPARE(box.icon, QMessageBox::Critical);
            QVERIFY2(box.text.startsWith(kInvalid + QStringLiteral("invalid pattern '")), qPrintable(box.text));
            QVERIFY2(box.text.contains(QStringLiteral("': the pattern is too large for the regular-expression "
                                                      "engine (")),
                     qPrintable(box.text));
            QCOMPARE(r.text(), QStringLiteral("aab"));
            QCOMPARE(r.selection(), (Span{0, 1}));
        }
        QCOMPARE(r.app.beeps, 0);
        // None of the three commands left an undo step.
        QVERIFY(!r.area()->document()->isUndoAvailable());
    }

    // Replace All of "|(?0)" on a two-letter text, the cursor at its start,
    // used to run for ever: it is refused, and nothing changes.
    void replace_all_of_a_recursion_ends()
    {
        Rig r;
        r.set_text(QStringLiteral("ab"));
        r.options(QStringLiteral("p"));
        r.keys(QStringLiteral("|(?0)"), QStringLiteral("x"));
        r.replace_all();
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage box = ui::shown_messages().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Find"));
        // The whole message is compared. Position 2 is where ?0 begins in "|(?0)".
        QCOMPARE(box.text, kInvalid + QStringLiteral("invalid pattern '|(?0)': unknown extension ?0 at position 2"));
        QCOMPARE(r.text(), QStringLiteral("ab"));
        // The cursor stays at 0, where set_text put it.
        QCOMPARE(r.selection(), (Span{0, 0}));
        QVERIFY(!r.area()->document()->isUndoAvailable());
    }

    // Patterns are searched with Python's meanings, paragraph by paragraph,
    // with the window's options; a walk of Find Next from `from` selects
    // each span in turn (a failed search beeps).
    void pattern_search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("options"); // b backward, c case, w whole words, n no wrap
        QTest::addColumn<Span>("from");
        QTest::addColumn<QList<Span>>("walk");
        QTest::addColumn<int>("beeps");

        // Each walk starts from `from`; the beeps column counts the failed searches over the walk.
        QTest::newRow("\\w takes letters with accents")
            << "élan vital" << "\\w+" << "" << Span{0, 0} << QList<Span>{{0, 4}, {5, 10}, {0, 4}} << 0;
        QTest::newRow("\\b around a word with accents")
            << "un café noir" << "\\bcafé\\b" << "" << Span{0, 0} << QList<Span>{{3, 7}, {3, 7}} << 0;
        // The missing lower bound in a{,2}b is 0, so "b" at [0,1) matches, then "aab" at [2,5),
        // then the last three characters of "aaab", [7,10).
        QTest::newRow("x{,n} is x{0,n}")
            << "b aab aaab" << "a{,2}b" << "" << Span{0, 0} << QList<Span>{{0, 1}, {2, 5}, {7, 10}} << 0;
        QTest::newRow("\\u escape") << "xa" << "\\u0061" << "" << Span{0, 0} << QList<Span>{{1, 2}, {1, 2}} << 0;
        // Only the plain spaces at 3 and 5 match " "; the no-break space at 1 does not.
        QTest::newRow("a space is not a no-break space")
            << "a\u00a0b a b" << " " << "" << Span{0, 0} << QList<Span>{{3, 4}, {5, 6}, {3, 4}} << 0;
        QTest::newRow("case ignored") << "Café CAFÉ" << "café" << "" << Span{0, 0} << QList<Span>{{0, 4}, {5, 9}}
                                      << 0;
        QTest::newRow("case") << "Café CAFÉ café" << "café" << "c" << Span{0, 0}
                              << QList<Span>{{10, 14}, {10, 14}} << 0;
        QTest::newRow("whole words") << "cat concat écat cat" << "cat" << "w" << Span{0, 0}
                                     << QList<Span>{{0, 3}, {16, 19}, {0, 3}} << 0;
        // Backward from the end, matches come right to left, and the fourth press wraps to the
        // last one.
        QTest::newRow("backward, wrapping") << "cat concat cat" << "c.t" << "b" << Span{14, 14}
                                            << QList<Span>{{11, 14}, {7, 10}, {0, 3}, {11, 14}} << 0;
        // Backward, \w+ still takes whole words: from 11 it selects "world" at [6,11), not a
        // shorter tail of it.
        QTest::newRow("backward takes whole matches")
            << "hello world" << "\\w+" << "b" << Span{11, 11} << QList<Span>{{6, 11}, {0, 5}} << 0;
        QTest::newRow("backward from a selection")
            << "ab ab ab" << "ab" << "b" << Span{3, 5} << QList<Span>{{0, 2}, {6, 8}} << 0;
        QTest::newRow("forward from a selection") << "ab ab ab" << "ab" << "" << Span{3, 5}
                                                  << QList<Span>{{6, 8}, {0, 2}} << 0;
        // Without the wrap there is nothing after the last match, so the walk beeps once and the
        // selection stays.
        QTest::newRow("no wrap") << "ab ab" << "ab" << "n" << Span{3, 5} << QList<Span>{{3, 5}} << 1;
        QTest::newRow("backward, no wrap") << "ab ab" << "ab" << "bn" << Span{0, 2} << QList<Span>{{0, 2}} << 1;
        QTest::newRow("^ at each paragraph") << "ab\nab\nb a" << "^a" << "" << Span{0, 0}
                                             << QList<Span>{{0, 1}, {3, 4}, {0, 1}} << 0;
        QTest::newRow("$ at each paragraph") << "ab\nab\nba" << "b$" << "" << Span{0, 0}
                                             << QList<Span>{{1, 2}, {4, 5}, {1, 2}} << 0;
        QTest::newRow("^ backward") << "ab\nab" << "^a" << "b" << Span{5, 5}
                                    << QList<Span>{{3, 4}, {0, 1}, {3, 4}} << 0;
        // a\sb finds nothing, because each paragraph is searched alone and the break between a and
        // b is not inside either. The wrap then leaves the cursor at 0 with one beep.
        QTest::newRow("no match across paragraphs")
            << "a\nb" << "a\\sb" << "" << Span{1, 1} << QList<Span>{{0, 0}} << 1;
        // Only the a at 4 follows a y; the a at 1 lies before the start at 2, so a forward search
        // never reaches it.
        QTest::newRow("look-behind sees the text before the start")
            << "xa ya" << "(?<=y)a" << "" << Span{2, 2} << QList<Span>{{4, 5}} << 0;
    }

    void pattern_search()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, options);
        QFETCH(Span, from);
        QFETCH(QList<Span>, walk);
        QFETCH(int, beeps);
        Rig r;
        r.set_text(text);
        r.keys(pattern);
        r.find->regex_button->setChecked(true);
        r.find->back_button->setChecked(options.contains(QLatin1Char('b')));
        r.find->case_button->setChecked(options.contains(QLatin1Char('c')));
        r.find->word_button->setChecked(options.contains(QLatin1Char('w')));
        r.find->wrap_button->setChecked(!options.contains(QLatin1Char('n')));
        r.select(from.start, from.end);
        for (const Span &expected : walk) {
            r.find_next();
            QCOMPARE(r.selection(), expected);
            QVERIFY(!r.find->wrapped);
        }
        QCOMPARE(r.app.beeps, beeps);
        QVERIFY(ui::shown_messages().isEmpty());
    }

    void search_that_cannot_finish_data()
    {
        QTest::addColumn<bool>("console");
        QTest::addColumn<QString>("text");
        // "(a+)+$" reaches the engine's limit on a run of a's that is not at
        // the end; in the second text after a first paragraph it matches.
        const QString run = QString(40, QLatin1Char('a')) + QStringLiteral("!");
        // 40 a's then "!" means $ never follows the run, so (a+)+ tries splits of the run until
        // the engine's limit. In the rows "after a match", "xa" matches first.
        QTest::newRow("Input tab") << false << run;
        QTest::newRow("Input tab, after a match") << false << QStringLiteral("xa\n") + run;
        QTest::newRow("Console") << true << run;
        QTest::newRow("Console, after a match") << true << QStringLiteral("xa\n") + run;
    }

    // A search that reaches the engine's limit is told in the "Find" box as
    // stopped, not as a bad pattern; nothing is selected, replaced or left
    // to undo.
    void search_that_cannot_finish()
    {
        QFETCH(bool, console);
        QFETCH(QString, text);
        Rig r;
        // On the Console rows, the Console tab is shown first, so area(), set_text and the
        // commands all act on it.
        if (console)
            r.p.show_console();
        r.set_text(text);
        r.find->regex_button->setChecked(true);
        r.keys(QStringLiteral("(a+)+$"), QStringLiteral("b"));
        r.select(1, 2);
        const QString limit = kStopped + QStringLiteral("pattern '(a+)+$' cannot be matched against this text: ");
        // Find Next and Replace All each give one stopped box, and the text and the selection
        // [1,2) stay.
        for (QPushButton *button : {r.find->find_button, r.find->repl_all_button}) {
            ui::shown_messages().clear();
            r.click(button);
            QCOMPARE(ui::shown_messages().size(), 1);
            const ui::ShownMessage box = ui::shown_messages().first();
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.title, QStringLiteral("Find"));
            QVERIFY2(box.text.startsWith(limit), qPrintable(box.text));
            QCOMPARE(r.text(), text);
            QVERIFY(!r.find->wrapped);
            QCOMPARE(r.selection(), (Span{1, 2}));
        }
        QCOMPARE(r.app.beeps, 0);
        // Neither undo nor redo is available, so the commands left nothing in the document's
        // history.
        QVERIFY(!r.area()->document()->isUndoAvailable());
        QVERIFY(!r.area()->document()->isRedoAvailable());
    }

    // A pattern that Find Next has just matched, and that then cannot finish
    // further on, is told as a stopped search, not as an invalid pattern;
    // the match stays selected.
    void found_then_stopped()
    {
        Rig r;
        // "aa" in the first paragraph matches (a+)+$ at [0,2). The next search meets the 40-a run
        // and cannot finish. Without the wrap, the second press has no way back round to [0,2).
        const QString text = QStringLiteral("aa\n") + QString(40, QLatin1Char('a')) + QStringLiteral("!");
        r.set_text(text);
        r.options(QStringLiteral("pn"));
        r.keys(QStringLiteral("(a+)+$"), QStringLiteral("b"));
        r.select(0, 0);
        r.find_next();
        QCOMPARE(r.selection(), (Span{0, 2}));
        QVERIFY(ui::shown_messages().isEmpty());
        r.find_next();
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage box = ui::shown_messages().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Find"));
        QVERIFY2(box.text.startsWith(kStopped + QStringLiteral("pattern '(a+)+$' cannot be matched against this "
                                                               "text: ")),
                 qPrintable(box.text));
        QVERIFY(!box.text.contains(QStringLiteral("Invalid pattern")));
        QCOMPARE(r.selection(), (Span{0, 2}));
        QCOMPARE(r.text(), text);
        QCOMPARE(r.app.beeps, 0);
    }

    void pass_that_backtracks_everywhere_data()
    {
        QTest::addColumn<QString>("options");
        QTest::newRow("forward") << "p";
        QTest::newRow("backward") << "pb";
    }

    // A pattern that takes millions of steps at every word start of a long
    // text, but less than one attempt may take, ends each command soon: all
    // the searches of a command draw on one budget. The end is told as the
    // engine's limit, as a stopped search; nothing is selected, replaced or
    // left to undo.
    void pass_that_backtracks_everywhere()
    {
        QFETCH(QString, options);
        Rig r;
        // One 23-character word repeated 100000/23 = 4347 times, in a single paragraph.
        const QString word = QStringLiteral("abcdefghijklmnopqrstuv ");
        const QString text = word.repeated(100'000 / int(word.size()));
        r.set_text(text);
        r.options(options);
        // The text holds no "!", so the look-ahead never succeeds, and \w+\w+ tries its splits of
        // each word before failing at each word start.
        const QString pattern = QStringLiteral("\\b(?=(\\w+\\w+)+!)");
        r.keys(pattern, QStringLiteral("x"));
        const QString limit = kStopped + QStringLiteral("pattern '%1' cannot be matched against this text: the "
                                                        "engine's match limit was reached (the pattern backtracks "
                                                        "too much)")
                                             .arg(pattern);
        // Replace is included: with [5,7) selected in pattern mode it runs the pattern too, and it
        // stops with the same message.
        for (QPushButton *button :
             {r.find->find_button, r.find->repl_all_button, r.find->replace_button, r.find->repl_next_button}) {
            ui::shown_messages().clear();
            r.select(5, 7);
            r.click(button);
            QCOMPARE(ui::shown_messages().size(), 1);
            QCOMPARE(ui::shown_messages().first().text, limit);
            QCOMPARE(r.selection(), (Span{5, 7}));
            QVERIFY(!r.find->wrapped);
        }
        QCOMPARE(r.text(), text);
        QCOMPARE(r.app.beeps, 0);
        QVERIFY(!r.area()->document()->isUndoAvailable());
    }

    void pass_over_long_lines_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("length"); // of each of the 40 lines
        QTest::newRow("repeat in a repeat") << "(?=.*.*Q)" << 500;
        QTest::newRow("repeat in a repeat, a word") << "(?=.*.*zzqq)" << 300;
        QTest::newRow("repeat, letter, repeat") << "(?=.*a.*Q)" << 1000;
    }

    // A pattern whose every attempt goes over the rest of its line for each
    // place of it that it backtracks to costs the square of a line's length
    // at each place, though the engine counts a step or two: each command
    // over long lines (one speaker's whole turn on a line) ends soon, with
    // the box, the text, selection and undo history as they were. Without
    // the count these commands ran for minutes over 1 MB.
    void pass_over_long_lines()
    {
        QFETCH(QString, pattern);
        QFETCH(int, length);
        Rig r;
        const QString words = QStringLiteral("the dog saw a cat and ran off, ");
        // Each line is "*PAR:\t" plus the phrase repeated and cut to `length` characters, so a row
        // of 500 gives 506-character lines; 40 of them are joined by line ends.
        const QString line = QStringLiteral("*PAR:\t") + words.repeated(length / int(words.size()) + 1).left(length);
        QStringList lines;
        for (int k = 0; k < 40; ++k)
            lines << line;
        const QString text = lines.join(u'\n');
        r.set_text(text);
        r.options(QStringLiteral("p"));
        r.keys(pattern, QStringLiteral("x"));
        for (QPushButton *button : {r.find->find_button, r.find->repl_all_button}) {
            ui::shown_messages().clear();
            r.select(5, 7);
            r.click(button);
            QCOMPARE(ui::shown_messages().size(), 1);
            const ui::ShownMessage box = ui::shown_messages().first();
            QCOMPARE(box.icon, QMessageBox::Critical);
            QVERIFY2(box.text.startsWith(kStopped + QStringLiteral("pattern '%1' cannot be matched").arg(pattern)),
                     qPrintable(box.text));
            QCOMPARE(r.selection(), (Span{5, 7}));
            QVERIFY(!r.find->wrapped);
        }
        QCOMPARE(r.text(), text);
        QCOMPARE(r.app.beeps, 0);
        QVERIFY(!r.area()->document()->isUndoAvailable());

        // A look-ahead that goes once over the rest of its line at each place
        // ends with its result over the same lines.
        ui::shown_messages().clear();
        r.keys(QStringLiteral("(?=.*dog)(?=.*cat)"), QStringLiteral("#"));
        r.replace_all();
        QVERIFY(ui::shown_messages().isEmpty());
        QString expected = text;
        // The expected text comes from QRegularExpression, with [^\n]* in place of .*, which keeps
        // each look-ahead inside its line as the paragraph search does.
        expected.replace(QRegularExpression(QStringLiteral("(?=[^\n]*dog)(?=[^\n]*cat)")), QStringLiteral("#"));
        QCOMPARE(r.text(), expected);
    }

    void replace_data()
    {
        QTest::addColumn<bool>("pattern");
        QTest::addColumn<Span>("selected");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("after");
        // "cat dog cat"
        QTest::newRow("a hand selection") << false << Span{4, 7} << "bird" << true << 0 << "cat bird cat";
        // In "cat dog cat", a plain-mode Replace swaps any non-empty hand selection, even "dog",
        // which is not the key. A selection made from 7 back to 4 counts the same.
        QTest::newRow("backward hand selection") << false << Span{7, 4} << "bird" << true << 0 << "cat bird cat";
        // With nothing selected, plain Replace returns false without a beep.
        QTest::newRow("nothing selected") << false << Span{4, 4} << "bird" << false << 0 << "cat dog cat";
        // With an empty Replace field, nothing is replaced and Replace beeps once.
        QTest::newRow("empty replacement") << false << Span{4, 7} << "" << false << 1 << "cat dog cat";
        // In pattern mode, an empty selection beeps.
        QTest::newRow("pattern, nothing selected") << true << Span{4, 4} << "bird" << false << 1 << "cat dog cat";
        QTest::newRow("pattern, empty replacement") << true << Span{4, 7} << "" << false << 1 << "cat dog cat";
        // In pattern mode, "dog" holds no cat: the call still returns true, and the text stays.
        QTest::newRow("pattern matches nothing") << true << Span{4, 7} << "bird" << true << 0 << "cat dog cat";
        // Selecting the whole text replaces both cats and leaves dog.
        QTest::newRow("pattern, every match selected") << true << Span{0, 11} << "C" << true << 0 << "C dog C";
    }

    void replace()
    {
        QFETCH(bool, pattern);
        QFETCH(Span, selected);
        QFETCH(QString, replacement);
        QFETCH(bool, replaced);
        QFETCH(int, beeps);
        QFETCH(QString, after);
        Rig r;
        r.set_text(QStringLiteral("cat dog cat"));
        r.find->regex_button->setChecked(pattern);
        r.keys(QStringLiteral("cat"), replacement);
        r.select(selected.start, selected.end);
        QCOMPARE(r.find->do_replace(), replaced);
        QCOMPARE(r.app.beeps, beeps);
        QCOMPARE(r.text(), after);
        if (replaced) {
            // The cursor ends after the replaced text: the selection's start plus its length plus
            // the change in text length. For [4,7) with "bird" that is 4 + 3 + 1 = 8.
            const int end = qMin(selected.start, selected.end) + int(after.size() - 11)
                            + qAbs(selected.end - selected.start);
            QCOMPARE(r.selection(), (Span{end, end}));
        }
        // The button beeps as the command does.
        r.set_text(QStringLiteral("cat dog cat"));
        // The same set-up through the button must beep as often as the call did, so the total
        // doubles.
        r.select(selected.start, selected.end);
        r.replace();
        QCOMPARE(r.app.beeps, 2 * beeps);
    }

    void replace_next()
    {
        Rig r;
        r.set_text(QStringLiteral("cat dog cat dog cat"));
        r.keys(QStringLiteral("cat"), QStringLiteral("CAT"));
        // Nothing selected: it only finds.
        r.replace_next();
        QCOMPARE(r.text(), QStringLiteral("cat dog cat dog cat"));
        QCOMPARE(r.selection(), (Span{0, 3}));
        // A found match is replaced and the next one selected.
        r.replace_next();
        QCOMPARE(r.text(), QStringLiteral("CAT dog cat dog cat"));
        QCOMPARE(r.selection(), (Span{8, 11}));
        // With an empty Replace field it beeps once and moves on.
        r.keys(QStringLiteral("cat"));
        // The beep comes from the empty Replace field.
        r.replace_next();
        QCOMPARE(r.app.beeps, 1);
        QCOMPARE(r.text(), QStringLiteral("CAT dog cat dog cat"));
        // [8,11) stays unchanged, and the next cat, at [16,19), is selected.
        QCOMPARE(r.selection(), (Span{16, 19}));
    }

    // In pattern mode, a selection that is not one match has every match
    // inside it that Find finds there replaced, with the window's options
    // and what lies around the selection, as one undo step; a selection that
    // is one match takes that match's replacement alone.
    void replace_on_a_hand_selection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("options");
        QTest::addColumn<Span>("selected");
        QTest::addColumn<QString>("expected");
        // In each row the selection is replaced with one Replace click; the cases below differ in
        // options, groups and what lies around the selection.
        QTest::newRow("either case") << "Dog dog the dog" << "dog" << "cat" << "p" << Span{0, 15} << "cat cat the cat";
        QTest::newRow("case-sensitive") << "Dog dog the dog" << "dog" << "cat" << "pc" << Span{0, 15}
                                        << "Dog cat the cat";
        QTest::newRow("whole words") << "dog dogs the hotdog dog" << "dog" << "cat" << "pw" << Span{0, 23}
                                     << "cat dogs the hotdog cat";
        QTest::newRow("the groups of each match") << "Dog dog" << "(d)(og)" << "\\2\\1" << "p" << Span{0, 7}
                                                  << "ogD ogd";
        // The selection starts at 1, after the *, yet the look-behind still sees that *. The later
        // CHI has a space before it and stays.
        QTest::newRow("what lies before it") << "*CHI: CHI" << "(?<=\\*)CHI" << "KID" << "p" << Span{1, 9}
                                             << "*KID: CHI";
        QTest::newRow("over two lines") << "*CHI: dog .\n*MOT: Dog ?" << "dog" << "cat" << "p" << Span{6, 21}
                                        << "*CHI: cat .\n*MOT: cat ?";
        // [0,6) covers "dogs" and the d of the second dog. That second match runs to 8, past the
        // end of the selection, so it stays.
        QTest::newRow("a match across its end is left") << "dogs dog" << "dog\\w*" << "cat" << "p" << Span{0, 6}
                                                        << "cat dog";
        // \b gives four empty matches in "a dog", at 0, 1, 2 and 5, and each gets a bar.
        QTest::newRow("empty matches in it") << "a dog" << "\\b" << "|" << "p" << Span{0, 5} << "|a| |dog|";
        // From [2,5), only the boundaries at 2 and 5 lie inside.
        QTest::newRow("backward makes no difference") << "a dog" << "\\b" << "|" << "pb" << Span{2, 5} << "a |dog|";
        // [1,3), "oo", is itself one match of o*, so it alone is replaced, giving "f0", with no
        // further empty match after it.
        QTest::newRow("one match") << "foo" << "o*" << "0" << "p" << Span{1, 3} << "f0";
    }

    void replace_on_a_hand_selection()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, options);
        QFETCH(Span, selected);
        QFETCH(QString, expected);
        Rig r;
        r.set_text(text);
        r.keys(pattern, replacement);
        r.options(options);
        r.select(selected.start, selected.end);
        r.replace();
        QCOMPARE(r.text(), expected);
        // The cursor stands after the selection as it has become.
        const int end = selected.end + int(expected.size() - text.size());
        // For the empty-matches row, the text grows by 4 and the selection ended at 5, so the
        // cursor is at 9.
        QCOMPARE(r.selection(), (Span{end, end}));
        QCOMPARE(r.app.beeps, 0);
        QVERIFY(ui::shown_messages().isEmpty());
        QTextDocument *doc = r.area()->document();
        // One undo restores the text and leaves nothing more to undo: all the replacements of one
        // Replace form a single step.
        doc->undo();
        QCOMPARE(r.text(), text);
        QVERIFY(!doc->isUndoAvailable());
    }

    // Replace All replaces what Python's re.sub replaces over the text it
    // covers, empty matches included, in either direction; it ends where
    // its last step ends, as one undo step.
    void replace_all_empty_matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cursor");
        // \b in "a dog" stands at 0, 1, 2 and 5. The cursor ends after the last bar put in, at 9.
        QTest::newRow("\\b") << "a dog" << "\\b" << "|" << "" << 0 << "|a| |dog|" << 9;
        QTest::newRow("\\b, backward") << "a dog" << "\\b" << "|" << "b" << 5 << "|a| |dog|" << 9;
        // From 2 with the wrap, the pass goes to the end, then round from 0. Its last step is the
        // boundary at 1, whose bar now sits at 2, so the cursor is at 3.
        QTest::newRow("\\b, from the middle") << "a dog" << "\\b" << "|" << "" << 2 << "|a| |dog|" << 3;
        // Without the wrap, only the boundaries at 2 and 5 are taken, giving "a |dog|" with the
        // cursor after the last bar, at 7.
        QTest::newRow("\\b, from the middle, no wrap") << "a dog" << "\\b" << "|" << "n" << 2 << "a |dog|" << 7;
        // Backward from 2 without the wrap, the pass takes 1 and then 0. The last bar put in is
        // the one at 0, so the cursor stands at 1.
        QTest::newRow("\\b, backward from the middle, no wrap") << "a dog" << "\\b" << "|" << "bn" << 2 << "|a| dog"
                                                                << 1;
        // o* in "foo" matches empty at 0, "oo" at 1, and empty at 3 right after it, as re.sub
        // does, giving "0f00".
        QTest::newRow("o*") << "foo" << "o*" << "0" << "" << 0 << "0f00" << 4;
        QTest::newRow("o*, backward") << "foo" << "o*" << "0" << "b" << 3 << "0f00" << 4;
        QTest::newRow("(?=o)") << "foo" << "(?=o)" << "_" << "" << 0 << "f_o_o" << 4;
        // Backward, the last step is the look-ahead at 1, and the cursor stands after its _ at 2.
        QTest::newRow("(?=o), backward") << "foo" << "(?=o)" << "_" << "b" << 3 << "f_o_o" << 2;
        QTest::newRow("$ on each line") << "a\nb" << "$" << ";" << "" << 0 << "a;\nb;" << 5;
        QTest::newRow("$ on each line, backward") << "a\nb" << "$" << ";" << "b" << 3 << "a;\nb;" << 5;
        // The group inside an empty look-ahead still captures the o ahead of it.
        QTest::newRow("a group of an empty match") << "foo" << "(?=(o))" << "[\\1]" << "" << 0 << "f[o]o[o]o" << 8;
        // Of the two places before a hyphen, only 2, with spaces on both sides, passes the
        // whole-words check; 5 sits right after the b of "b-c".
        QTest::newRow("whole words") << "a - b-c" << "(?=-)" << "_" << "w" << 0 << "a _- b-c" << 3;
        // With whole words, no \b place in "a dog" passes, so nothing changes and the cursor stays
        // at 0.
        QTest::newRow("\\b, whole words") << "a dog" << "\\b" << "|" << "w" << 0 << "a dog" << 0;
        QTest::newRow("empty pattern") << "abc abc" << "" << "x" << "" << 0 << "xaxbxcx xaxbxcx" << 15;
    }

    void replace_all_empty_matches()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, options);
        QFETCH(int, from);
        QFETCH(QString, expected);
        QFETCH(int, cursor);
        Rig r;
        r.set_text(text);
        r.keys(pattern, replacement);
        r.options(options + QStringLiteral("p"));
        r.place(from);
        r.replace_all();
        QCOMPARE(r.text(), expected);
        QCOMPARE(r.selection(), (Span{cursor, cursor}));
        QCOMPARE(r.app.beeps, 0);
        QVERIFY(ui::shown_messages().isEmpty());
        QTextDocument *doc = r.area()->document();
        // An unchanged text leaves no undo step, so undo is only tried when something changed.
        if (expected != text) {
            doc->undo();
            QCOMPARE(r.text(), text);
        }
        QVERIFY(!doc->isUndoAvailable());
    }

    // A transcript opened from a file: "(?m)^" puts "# " before every line,
    // the empty one after the last line end too, forward or backward.
    void replace_all_before_every_line()
    {
        for (const bool backward : {false, true}) {
            Rig r;
            // The test file's path is queued before open_file_in_tab runs, and the tab that opens
            // must start with "@UTF8".
            ui::push_file_name(QStringLiteral(LEMTARO_TEST_DATA "/find_lines.cha"));
            r.w.open_file_in_tab();
            const QString text = r.text();
            QVERIFY(text.startsWith(QStringLiteral("@UTF8\n")));
            r.keys(QStringLiteral("(?m)^"), QStringLiteral("# "));
            r.options(backward ? QStringLiteral("pb") : QStringLiteral("p"));
            r.place(backward ? int(text.size()) : 0);
            r.replace_all();
            // Each of the eight lines gets "# ", and so does the empty place after the final line
            // end.
            QCOMPARE(r.text(), QStringLiteral("# @UTF8\n# @Begin\n# @Languages:\teng\n"
                                              "# @Participants:\tCHI Target_Child, MOT Mother\n"
                                              "# *CHI:\tmore juice .\n# %mor:\tqn|more n|juice .\n"
                                              "# *MOT:\there you go .\n# @End\n# "));
            r.area()->document()->undo();
            QCOMPARE(r.text(), text);
            QCOMPARE(r.app.beeps, 0);
        }
    }

    // Replace on an empty match puts the replacement there and Find Next
    // goes on past that place, so Replace/Next walks through the text as
    // Replace All does; the place just replaced is no match for Replace.
    void replace_on_an_empty_match_moves_on_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("expected");
        // presses counts Replace/Next clicks after the first Find Next. In every row the last
        // click's search finds nothing more and gives the one beep.
        QTest::newRow("\\b") << "a dog" << "\\b" << "|" << false << 4 << "|a| |dog|";
        // Backward from 5, the first match is at 2 rather than the empty one at 5; three presses
        // fill 2, 1 and 0.
        QTest::newRow("\\b, backward") << "a dog" << "\\b" << "|" << true << 3 << "|a| |dog";
        QTest::newRow("o*") << "foo" << "o*" << "0" << false << 3 << "0f00";
        QTest::newRow("(?=o), backward") << "foo" << "(?=o)" << "_" << true << 2 << "f_o_o";
        // The empty pattern matches at each of the three gaps of "ab".
        QTest::newRow("empty pattern") << "ab" << "" << "-" << false << 3 << "-a-b-";
    }

    void replace_on_an_empty_match_moves_on()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(bool, backward);
        QFETCH(int, presses);
        QFETCH(QString, expected);
        Rig r;
        r.set_text(text);
        r.keys(pattern, replacement);
        // Without the wrap, the walk ends with a failed search instead of going round.
        r.options(backward ? QStringLiteral("pbn") : QStringLiteral("pn"));
        r.place(backward ? int(text.size()) : 0);
        r.find_next();
        for (int i = 0; i < presses; ++i)
            r.replace_next();
        QCOMPARE(r.text(), expected);
        // The last Find Next found nothing more.
        QCOMPARE(r.app.beeps, 1);

        // Replace alone, twice at one place: the second finds no match there.
        r.set_text(text);
        r.place(backward ? int(text.size()) : 0);
        r.find_next();
        // Each replacement in these rows is one character, so after Replace the cursor is at + 1.
        const int at = r.selection().start;
        r.replace();
        const QString once = r.text();
        QCOMPARE(once, text.left(at) + replacement + text.mid(at));
        QCOMPARE(r.selection(), (Span{at + 1, at + 1}));
        // A second Replace at the same place finds no match there and beeps, which makes two beeps
        // with the one from Find Next.
        r.replace();
        QCOMPARE(r.text(), once);
        QCOMPARE(r.app.beeps, 2);
        // One undo removes the single insertion.
        r.area()->document()->undo();
        QCOMPARE(r.text(), text);
        QVERIFY(ui::shown_messages().isEmpty());
    }

    // Going on past the place of an empty match holds only while the text is
    // as Replace left it: after another change, Find Next from there finds
    // the empty match that stands there.
    void an_edit_ends_the_going_on_past()
    {
        Rig r;
        r.set_text(QStringLiteral("a dog"));
        r.keys(QStringLiteral("\\b"), QStringLiteral("|"));
        r.options(QStringLiteral("p"));
        r.find_next();
        r.replace();
        QCOMPARE(r.text(), QStringLiteral("|a dog"));
        QCOMPARE(r.selection(), (Span{1, 1}));
        // Typing an "s" at the end through another cursor changes the document, which ends the
        // going-on-past for place 1.
        QTextCursor end(r.area()->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("s"));
        r.place(1);
        r.find_next();
        // Find Next from 1 now selects the boundary at 1 itself.
        QCOMPARE(r.selection(), (Span{1, 1}));
        r.replace();
        QCOMPARE(r.text(), QStringLiteral("||a dogs"));
    }

    // A substitution that fails changes nothing: the box tells it, Replace
    // returns false, Replace/Next does not search on, Replace All ends.
    void failing_substitution_changes_nothing_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("error");
        // (a)b has one group, so \2 refers to nothing. The other rows use an unknown name, an
        // unknown escape, and a lone backslash at the end.
        QTest::newRow("missing group") << "\\2" << "invalid replacement '\\2': invalid group reference 2";
        QTest::newRow("unknown group name") << "\\g<y>" << "invalid replacement '\\g<y>': unknown group name 'y'";
        QTest::newRow("bad escape") << "\\q" << "invalid replacement '\\q': bad escape \\q";
        QTest::newRow("trailing backslash") << "x\\" << "invalid replacement 'x\\': bad escape (end of pattern)";
    }

    void failing_substitution_changes_nothing()
    {
        QFETCH(QString, replacement);
        QFETCH(QString, error);
        Rig r;
        const QString text = QStringLiteral("ab ab ab");
        r.set_text(text);
        r.find->regex_button->setChecked(true);
        r.keys(QStringLiteral("(a)b"), replacement);
        r.find_next();
        QCOMPARE(r.selection(), (Span{0, 2}));
        QVERIFY(!r.find->do_replace());
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage box = ui::shown_messages().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Find"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Invalid replacement in the Replace field.\nError: ") + error),
                 qPrintable(box.text));
        QCOMPARE(r.text(), text);
        QCOMPARE(r.selection(), (Span{0, 2}));

        // Replace/Next shows a second box and stays on [0,2).
        r.replace_next();
        QCOMPARE(ui::shown_messages().size(), 2);
        QCOMPARE(r.selection(), (Span{0, 2}));

        // Replace All shows a third box, changes nothing and leaves no undo step.
        r.replace_all();
        QCOMPARE(ui::shown_messages().size(), 3);
        QCOMPARE(r.text(), text);
        QVERIFY(!r.area()->document()->isUndoAvailable());
        QCOMPARE(r.app.beeps, 0);

        // Group 1 of the same pattern is there.
        r.keys(QStringLiteral("(a)b"), QStringLiteral("<\\1>"));
        r.replace_all();
        QCOMPARE(r.text(), QStringLiteral("<a> <a> <a>"));
    }

    // Replace All replaces each match once, in one pass that ends, also
    // where the steps of Find Next and Replace would go round forever.
    void replace_all_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("options"); // b backward, p pattern, c case, n no wrap
        QTest::addColumn<Span>("from");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << "cat dog cat" << "cat" << "bird" << "" << Span{0, 0} << "bird dog bird";
        // The replacement holds the key: each "a" becomes "aa" once, and the new a's are not
        // searched again.
        QTest::newRow("holds the key") << "a a a" << "a" << "aa" << "" << Span{0, 0} << "aa aa aa";
        QTest::newRow("differs in case only") << "cat Cat" << "cat" << "CAT" << "" << Span{0, 0} << "CAT CAT";
        QTest::newRow("pattern, a match of another case")
            << "Cat cat" << "cat" << "dog" << "p" << Span{0, 0} << "dog dog";
        // \1 puts the match itself back, so the text stays the same, yet the pass still ends.
        QTest::newRow("substitution keeps it") << "ab ab" << "(ab)" << "\\1" << "p" << Span{0, 0} << "ab ab";
        // Backward, "ba" puts an a after a b, and the pass does not go on to the a it just put in.
        QTest::newRow("backward, holds the key") << "a a" << "a" << "ba" << "b" << Span{3, 3} << "ba ba";
        QTest::newRow("backward, no wrap") << "a a" << "a" << "ba" << "bn" << Span{3, 3} << "ba ba";
        QTest::newRow("backward, from the middle") << "a a a" << "a" << "ba" << "b" << Span{2, 2} << "ba ba ba";
        // abb matches "abbb" only at 0. The result "bbaabb" holds a new abb at 3, which is not
        // replaced.
        QTest::newRow("abb from the start") << "abbb" << "abb" << "bbaab" << "" << Span{0, 0} << "bbaabb";
        // From the end with the wrap, the pass goes round to 0 and finds the same single match.
        QTest::newRow("abb from the end") << "abbb" << "abb" << "bbaab" << "" << Span{4, 4} << "bbaabb";
        QTest::newRow("abb backward") << "abbb" << "abb" << "bbaab" << "b" << Span{4, 4} << "bbaabb";
        // The lazy ab+?b still has to reach the second b, so it matches "abb" too.
        QTest::newRow("abb as a pattern") << "abbb" << "ab+?b" << "bbaab" << "p" << Span{0, 0} << "bbaabb";
        // From 5 without the wrap, only the cat at 8 is replaced; the one at 4 begins before 5.
        QTest::newRow("from the middle, no wrap") << "cat cat cat" << "cat" << "x" << "n" << Span{5, 5} << "cat cat x";
        // With the wrap, the selected cat [4,7) is reached at the end of the round and replaced
        // too.
        QTest::newRow("selected match reached by the wrap")
            << "cat cat cat" << "cat" << "x" << "" << Span{4, 7} << "x x x";
        // Without the wrap, the search starts after the selection, so the selected cat stays.
        QTest::newRow("selected match, no wrap") << "cat cat cat" << "cat" << "x" << "n" << Span{4, 7} << "cat cat x";
        QTest::newRow("case") << "Cat cat" << "cat" << "x" << "c" << Span{0, 0} << "Cat x";
        QTest::newRow("over paragraphs") << "a\na\na" << "a" << "aa" << "" << Span{2, 2} << "aa\naa\naa";
        // \n in a pattern-mode replacement puts in a line end, splitting the text into two
        // paragraphs.
        QTest::newRow("line end in the substitution")
            << "a;b" << ";" << "\\n" << "p" << Span{0, 0} << "a\nb";
        QTest::newRow("nothing found") << "cat" << "dog" << "x" << "" << Span{1, 1} << "cat";
        // A pattern's matches are those of the text as it was, backward
        // too: a look-ahead does not see a replacement made after it, and a
        // match runs on where a replacement now stands.
        QTest::newRow("backward pattern, look-ahead") << "a- a-" << "a(?=b)|-" << "b" << "bpn" << Span{5, 5} << "ab ab";
        // In "a- a-" searched backward, each - becomes b. a(?=b) saw - after each a in the text as
        // it was, so the a's stay ("ab ab"). a\w* likewise matches each a alone and turns it into
        // b as well ("bb bb").
        QTest::newRow("backward pattern, match up to a replacement")
            << "a- a-" << "a\\w*|-" << "b" << "bpn" << Span{5, 5} << "bb bb";
        // a(?!b) sees c after each a in the original text, so every a and every c becomes b.
        QTest::newRow("backward pattern, negative look-ahead")
            << "ac ac\nac" << "a(?!b)|c" << "b" << "bpn" << Span{8, 8} << "bb bb\nbb";
        // Forward the same: "^" and "\b" see the text as it was, not a line
        // end or a character that a replacement before them put in.
        QTest::newRow("pattern, start of paragraph") << "aab\naa" << "^a" << "x\\n" << "pn" << Span{0, 0}
                                                     << "x\nab\nx\na";
        // Forward, ^a on "aab\naa" replaces only at each original paragraph start, although x\n
        // puts a line end before the second a. Likewise \bb in "-bb b" takes the b's at 1 and 4,
        // not the middle b that now follows a -.
        QTest::newRow("pattern, word boundary") << "-bb b" << "\\bb" << "-" << "pn" << Span{0, 0} << "--b -";
    }

    void replace_all()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, replacement);
        QFETCH(QString, options);
        QFETCH(Span, from);
        QFETCH(QString, expected);
        Rig r;
        r.set_text(text);
        r.keys(key, replacement);
        r.find->back_button->setChecked(options.contains(QLatin1Char('b')));
        r.find->regex_button->setChecked(options.contains(QLatin1Char('p')));
        r.find->case_button->setChecked(options.contains(QLatin1Char('c')));
        r.find->wrap_button->setChecked(!options.contains(QLatin1Char('n')));
        r.select(from.start, from.end);
        r.replace_all();
        QCOMPARE(r.text(), expected);
        QCOMPARE(r.app.beeps, 0);
        QVERIFY(ui::shown_messages().isEmpty());
        // Replace All leaves a cursor with no selection.
        QVERIFY(!r.area()->textCursor().hasSelection());
    }

    // Without the wrap, Replace All gives what Find Next and Replace in turn
    // give, forward and backward, in plain and pattern mode: its own
    // searches find what Find Next finds.
    void replace_all_agrees_with_find_next_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("options"); // p pattern, c case, w whole words, b backward
        QTest::addColumn<QString>("replacement");
        // The text mixes case, hyphen-joined words, an empty paragraph, no-break spaces, and a key
        // that crosses a paragraph break; that key, "t\nc", is skipped in pattern mode.
        const QString text = QStringLiteral("Cat cat-cat concat\n\ncat\u00a0cat a--b ca\u00a0t\n-cat-");
        for (const QString &options : QStringList{"", "c", "w", "cw", "p", "pc", "pw"}) {
            for (const QString &key : QStringList{"cat", "-", " ", "t\nc", "ca t"}) {
                if (options.contains(QLatin1Char('p')) && key == QStringLiteral("t\nc"))
                    continue;
                // Each key and option set runs both backward and forward.
                QTest::addRow("%s, %s", qPrintable(key), qPrintable(options + QStringLiteral("b")))
                    << text << key << options + QStringLiteral("b") << "_";
                QTest::addRow("%s, %s", qPrintable(key), qPrintable(options)) << text << key << options << "_";
            }
        }
        QTest::newRow("pattern, look-behind") << "abab ab" << "(?<=b)a" << "p" << "xb";
        QTest::newRow("pattern, empty") << "ab" << "x*" << "p" << "_";
        QTest::newRow("pattern, empty after a match") << "foo" << "o*" << "p" << "0";
        for (const QString &options : QStringList{"p", "pb"}) {
            QTest::addRow("pattern, \\b, %s", qPrintable(options)) << "a dog\nthe cat" << "\\b" << options << "|";
            QTest::addRow("pattern, look-ahead, %s", qPrintable(options)) << "foo\noo" << "(?=o)" << options << "_";
        }
        QTest::newRow("backward, one letter at paragraph ends") << "ab\nab\n\nb" << "b" << "b" << "_";
        QTest::newRow("backward, whole words at paragraph ends") << "b\nab b\nb" << "b" << "bw" << "_";
        QTest::newRow("backward, overlapping") << "aaaaa" << "aa" << "b" << "x";
        // Groups, of matches of another case, and seen around the match.
        const QString words = QStringLiteral("Dog dog-DOG\nthe dog's dogs\n");
        for (const QString &options : QStringList{"p", "pb"}) {
            QTest::addRow("groups, %s", qPrintable(options)) << words << "(d)(o)g\\b" << options << "\\2\\1_\\g<1>";
            QTest::addRow("look-around groups, %s", qPrintable(options))
                << words << "(?<=(.))og(?=(.))" << options << "[\\2\\1]";
            QTest::addRow("line end in the replacement, %s", qPrintable(options)) << words << "-(\\w)" << options << "\\n\\1";
        }
        // Matches far apart and close together in long paragraphs.
        const QString spread = QStringLiteral("cat") + QString(300, QLatin1Char('x')) + QStringLiteral("\ncat cat\n")
                               + QString(600, QLatin1Char('y')) + QStringLiteral("cat\n\ncat");
        // "spread" holds a match, 300 x's, a paragraph with two close matches, then 600 y's before
        // a match, an empty paragraph and a last match.
        QTest::newRow("far apart") << spread << "cat" << "" << "dog";
        QTest::newRow("far apart, backward") << spread << "cat" << "b" << "dog";
        QTest::newRow("far apart, pattern") << spread << "(c)at" << "p" << "\\1\\1";
        QTest::newRow("far apart, pattern, backward") << spread << "(c)at" << "pb" << "\\1\\1";
    }

    void replace_all_agrees_with_find_next()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, options);
        QFETCH(QString, replacement);
        Rig r;
        r.keys(key, replacement);
        r.find->regex_button->setChecked(options.contains(QLatin1Char('p')));
        r.find->case_button->setChecked(options.contains(QLatin1Char('c')));
        r.find->word_button->setChecked(options.contains(QLatin1Char('w')));
        r.find->wrap_button->setChecked(false);
        const bool backward = options.contains(QLatin1Char('b'));
        r.find->back_button->setChecked(backward);
        // Resets the text. Backward, the cursor goes to characterCount() - 1, the last position,
        // since the count includes the final paragraph separator.
        auto start = [&] {
            r.set_text(text);
            if (backward)
                r.place(int(r.area()->document()->characterCount() - 1));
        };

        start();
        int steps = 0;
        // The reference text comes from quiet Find Next then quiet Replace, repeated until a
        // search fails, capped at 100 steps so that a run that never fails still ends.
        while (r.find->do_find(false) && r.find->do_replace(false) && ++steps < 100) {
        }
        const QString stepwise = r.text();
        const Span stepwise_cursor = r.selection();

        start();
        const QString original = r.text();
        r.replace_all();
        QCOMPARE(r.text(), stepwise);
        // The cursor is where the last step left it.
        QCOMPARE(r.selection(), stepwise_cursor);
        QVERIFY(ui::shown_messages().isEmpty());
        // One undo takes it all back.
        r.area()->document()->undo();
        QCOMPARE(r.text(), original);
        QVERIFY(!r.area()->document()->isUndoAvailable());
    }

    // Replace and Replace All put the replacement of the match that the
    // search found, with its groups filled from that match: a match found
    // with what lies around it, or of another case, is replaced too. Find
    // Next and Replace in turn, and Replace All, forward and backward.
    void replacement_of_the_match_found_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        // The look-behind needs the * before CHI, so the "CHI" after a space stays.
        QTest::newRow("look-behind") << "*CHI: CHI .\n*CHI: go" << "(?<=\\*)CHI" << "KID" << "*KID: CHI .\n*KID: go";
        QTest::newRow("look-ahead") << "the cat the dog then" << "the(?= )" << "a" << "a cat a dog then";
        // -\b needs a word character after the -, so only the - before b is replaced.
        QTest::newRow("\\b after the match") << "a - -b" << "-\\b" << "+" << "a - +b";
        // \B before "at" lets cat and bat match but not the word "at".
        QTest::newRow("\\B before the match") << "cat bat at" << "\\Bat" << "ow" << "cow bow at";
        QTest::newRow("another case") << "Dog dog the dog" << "dog" << "cat" << "cat cat the cat";
        // Groups take the text's own case: d and OG from "dOG" give "OGd".
        QTest::newRow("\\1 of another case") << "Dog dOG" << "(d)(og)" << "\\2\\1" << "ogD OGd";
        // The named group captured in the look-behind is the letter before each -, so "a-b-c"
        // becomes "aabbc".
        QTest::newRow("\\g<name> in a look-behind") << "a-b-c" << "(?<=(?P<c>\\w))-" << "\\g<c>" << "aabbc";
        // \1 takes the letter that the look-ahead saw after each a.
        QTest::newRow("\\1 in a look-ahead") << "ab ac" << "a(?=(b|c))" << "\\1" << "bb cc";
    }

    void replacement_of_the_match_found()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        Rig r;
        r.keys(pattern, replacement);
        r.find->regex_button->setChecked(true);
        r.find->wrap_button->setChecked(false);
        // One Rig serves both directions; start() resets the text and the cursor each time.
        for (const bool backward : {false, true}) {
            r.find->back_button->setChecked(backward);
            auto start = [&] {
                r.set_text(text);
                if (backward)
                    r.place(int(r.area()->document()->characterCount() - 1));
            };
            start();
            int steps = 0;
            while (r.find->do_find(false) && r.find->do_replace(false) && ++steps < 100) {
            }
            QVERIFY2(r.text() == expected, qPrintable(QStringLiteral("Replace, backward %1: ").arg(backward) + r.text()));

            start();
            r.replace_all();
            QVERIFY2(r.text() == expected,
                     qPrintable(QStringLiteral("Replace All, backward %1: ").arg(backward) + r.text()));
        }
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(r.app.beeps, 0);
    }

    void bad_group_reference_is_told_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("error");
        // The position is that of the group number or name in the replacement: index 2 in x\2,
        // index 3 in \g<2> and \g<b>.
        QTest::newRow("\\2 of one group") << "x\\2" << "invalid replacement 'x\\2': invalid group reference 2 at position 2";
        QTest::newRow("\\g<2> of one group") << "\\g<2>" << "invalid replacement '\\g<2>': invalid group reference 2 at position 3";
        QTest::newRow("unknown name") << "\\g<b>" << "invalid replacement '\\g<b>': unknown group name 'b' at position 3";
    }

    // A replacement that refers to a group the pattern lacks is told in the
    // "Find" box by every command that replaces, before anything changes:
    // also by a Replace All that would find nothing.
    void bad_group_reference_is_told()
    {
        QFETCH(QString, replacement);
        QFETCH(QString, error);
        Rig r;
        const QString text = QStringLiteral("a b\na");
        r.set_text(text);
        r.find->regex_button->setChecked(true);
        // (?P<a>a) has one group, named a, so \2, \g<2> and \g<b> all refer to nothing.
        r.keys(QStringLiteral("(?P<a>a)"), replacement);
        const QString told = QStringLiteral("Invalid replacement in the Replace field.\nError: ") + error;
        auto one_box = [&] {
            QCOMPARE(ui::shown_messages().size(), 1);
            const ui::ShownMessage box = ui::shown_messages().first();
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.title, QStringLiteral("Find"));
            QCOMPARE(box.text, told);
            ui::shown_messages().clear();
            QCOMPARE(r.text(), text);
            QVERIFY(!r.area()->document()->isUndoAvailable());
        };
        // Find Next does not check the replacement, so it selects [0,1) without a box.
        r.find_next();
        QCOMPARE(r.selection(), (Span{0, 1}));
        r.replace();
        one_box();
        r.replace_next();
        one_box();
        QCOMPARE(r.selection(), (Span{0, 1}));
        for (const bool backward : {false, true}) {
            r.find->back_button->setChecked(backward);
            r.place(backward ? 5 : 0);
            r.replace_all();
            one_box();
            QCOMPARE(r.selection(), (Span{backward ? 5 : 0, backward ? 5 : 0}));
        }
        // This pattern matches nothing in the text, yet Replace All still checks the replacement
        // and tells the error.
        r.keys(QStringLiteral("(?P<a>q)"), replacement);
        r.replace_all();
        one_box();
        QCOMPARE(r.app.beeps, 0);
        // No wait cursor is left behind after the boxes.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The wait cursor shows while Replace All runs (the document takes its
    // changes within the pass) and goes when it ends, also when it fails.
    void wait_cursor_during_replace_all()
    {
        Rig r;
        r.set_text(QStringLiteral("cat cat\ncat"));
        r.keys(QStringLiteral("cat"), QStringLiteral("dog"));
        QList<int> shapes;
        // Records the override cursor's shape at each change to the document, or -1 if there is
        // none, so the test sees what was shown while the pass wrote its edits.
        connect(r.area()->document(), &QTextDocument::contentsChange, this, [&shapes] {
            const QCursor *cursor = QApplication::overrideCursor();
            shapes << (cursor ? int(cursor->shape()) : -1);
        });
        QVERIFY(!QApplication::overrideCursor());
        r.replace_all();
        QCOMPARE(r.text(), QStringLiteral("dog dog\ndog"));
        QVERIFY(!shapes.isEmpty());
        // Every change happened under the wait cursor.
        for (int shape : shapes)
            QCOMPARE(shape, int(Qt::WaitCursor));
        QVERIFY(!QApplication::overrideCursor());

        // A search that cannot be finished: the box shows after the wait.
        r.set_text(QString(40, QLatin1Char('a')) + QStringLiteral("!"));
        r.find->regex_button->setChecked(true);
        r.keys(QStringLiteral("(a+)+$"), QStringLiteral("b"));
        r.replace_all();
        QCOMPARE(ui::shown_messages().size(), 1);
        // The wait cursor is gone after the stopped pass too.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The Input tab's colours, display formats of its paragraphs, cover
    // every paragraph after a Replace All that changes paragraphs far apart
    // and close together and adds paragraphs; one undo brings the text back.
    void replace_all_keeps_the_colours()
    {
        Rig r;
        // Every seventh line from the first holds 400 x's and the others 5, so the changed
        // paragraphs lie both far apart and close together.
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("*CHI:\tthe dog %1 .\n").arg(QString(i % 7 == 0 ? 400 : 5, QLatin1Char('x')));
        r.set_text(text);
        // The colours are set on the controller and applied through app, which forwards to the
        // real window.
        r.c->input_text_color = QStringLiteral("#123456");
        r.c->input_bg_color = QStringLiteral("#fedcba");
        r.c->app->format_input();
        r.find->regex_button->setChecked(true);
        // dog becomes dog, a line end, then dog again, so each of the 40 lines splits into two
        // paragraphs.
        r.keys(QStringLiteral("(dog)"), QStringLiteral("\\1\\n\\1"));
        // Starting mid-text with the wrap, the pass covers the second half and then the first.
        r.place(int(text.size() / 2));
        r.replace_all();
        QCOMPARE(r.text().count(QStringLiteral("dog\ndog")), 40);
        QTextDocument *doc = r.area()->document();
        // Every paragraph, new ones included, has exactly one format range covering its whole
        // length, with both colours.
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
            QCOMPARE(ranges.size(), 1);
            QCOMPARE(ranges.first().start, 0);
            QCOMPARE(ranges.first().length, block.length());
            QCOMPARE(ranges.first().format.foreground().color(), QColor(QStringLiteral("#123456")));
            QCOMPARE(ranges.first().format.background().color(), QColor(QStringLiteral("#fedcba")));
        }
        // The shown format at a few positions, the last one near the end, carries the text colour
        // too.
        for (int at : {0, 10, 200, int(r.text().size()) - 2})
            QCOMPARE(shown_format(r.p.input, at).foreground().color(), QColor(QStringLiteral("#123456")));
        doc->undo();
        QCOMPARE(r.text(), text);
    }

    // One undo takes the whole Replace All back; redo puts it again.
    void replace_all_is_one_undo_step()
    {
        Rig r;
        const QString text = QStringLiteral("*CHI: a b a.\n*MOT: a?\n*CHI: b a");
        r.set_text(text);
        r.keys(QStringLiteral("a"), QStringLiteral("the"));
        r.replace_all();
        const QString replaced = QStringLiteral("*CHI: the b the.\n*MOT: the?\n*CHI: b the");
        QCOMPARE(r.text(), replaced);
        QTextDocument *doc = r.area()->document();
        doc->undo();
        QCOMPARE(r.text(), text);
        // After the undo nothing is left to undo, so the pass was a single step.
        QVERIFY(!doc->isUndoAvailable());
        doc->redo();
        QCOMPARE(r.text(), replaced);
        // The Edit menu's Undo does the same.
        menu_action(r.w, "edit_menu", QStringLiteral("&Undo"))->trigger();
        QCOMPARE(r.text(), text);
    }

    // The Console is searched and changed like the Input tab; each command
    // takes the tab on show.
    void console_is_edited_too()
    {
        Rig r;
        // Input gets its own text first; the Console commands must leave it alone.
        r.p.input->setPlainText(QStringLiteral("input cat"));
        r.p.show_console();
        // area() follows the shown tab, so the Rig's helpers now act on the Console.
        QCOMPARE(r.area(), r.p.console);
        r.set_text(QStringLiteral("cat results cat"));
        r.keys(QStringLiteral("cat"), QStringLiteral("dog"));
        r.find_next();
        QCOMPARE(r.selection(), (Span{0, 3}));
        r.replace();
        QCOMPARE(r.p.console->toPlainText(), QStringLiteral("dog results cat"));
        r.replace_all();
        QCOMPARE(r.p.console->toPlainText(), QStringLiteral("dog results dog"));
        QCOMPARE(r.p.input->toPlainText(), QStringLiteral("input cat"));

        r.p.show_input();
        r.place(0);
        r.find_next();
        // Back on Input, Find Next finds the cat of "input cat" at 6.
        QCOMPARE(r.selection(), (Span{6, 9}));
        QCOMPARE(r.p.console->toPlainText(), QStringLiteral("dog results dog"));
    }

    void closing_then_opening_gives_a_fresh_window_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close") << 2;
    }

    void closing_then_opening_gives_a_fresh_window()
    {
        QFETCH(int, how);
        Rig r;
        FindDialog *first = r.find;
        r.keys(QStringLiteral("cat"), QStringLiteral("dog"));
        // Every box is flipped and both fields are filled, so the new window can be told from the
        // old one by its state.
        for (QCheckBox *box : {first->case_button, first->back_button, first->word_button, first->regex_button,
                               first->wrap_button})
            box->toggle();
        // how 0 clicks Cancel, 1 presses Escape, and 2 closes the window directly.
        if (how == 0)
            r.click(first->cancel_button);
        else if (how == 1)
            QTest::keyClick(first, Qt::Key_Escape);
        else
            first->close();
        QVERIFY(!first->isVisible());

        // The reopened window is a new object with empty fields and the default boxes, with only
        // Wrap around checked.
        FindDialog *second = r.open();
        QVERIFY(second);
        QVERIFY(second != first);
        QVERIFY(second->find_field->text().isEmpty());
        QVERIFY(second->replace_field->text().isEmpty());
        QVERIFY(!second->case_button->isChecked());
        QVERIFY(!second->back_button->isChecked());
        QVERIFY(!second->word_button->isChecked());
        QVERIFY(!second->regex_button->isChecked());
        QVERIFY(second->wrap_button->isChecked());
        // The hidden window goes.
        QPointer<FindDialog> old(first);
        // Running the deferred deletes shows the closed window was queued for deletion: the
        // QPointer turns null once it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QCOMPARE(find_windows(), QList<FindDialog *>{second});
    }

    // While it is on show, the menu entry and the toolbar button bring the
    // same window to the front, with what was typed in it.
    void open_while_on_show_raises_it()
    {
        Rig r;
        FindDialog *first = r.find;
        QVERIFY(first && first->isVisible());
        r.keys(QStringLiteral("cat"), QStringLiteral("dog"));
        first->regex_button->setChecked(true);
        // While the first window is visible, the menu entry gives the same window, and the toolbar
        // action does not make a second one.
        r.open();
        QCOMPARE(r.find, first);
        tool_action(r.p.toolbar, QStringLiteral("Find in Tab"))->trigger();
        QCOMPARE(find_windows(), QList<FindDialog *>{first});
        QCOMPARE(first->find_field->text(), QStringLiteral("cat"));
        QCOMPARE(first->replace_field->text(), QStringLiteral("dog"));
        QVERIFY(first->regex_button->isChecked());

        // The toolbar button opens a new one after a close, as the menu does.
        first->close();
        tool_action(r.p.toolbar, QStringLiteral("Find in Tab"))->trigger();
        FindDialog *second = shown_find_window();
        QVERIFY(second && second != first);
        r.find = second;
        // The menu entry's shortcut is Ctrl+F.
        QCOMPARE(menu_action(r.w, "edit_menu", QStringLiteral("&Find and Replace..."))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+F")));
    }

    void help_opens_the_find_topic()
    {
        Rig r;
        FakeHelp registered;
        // With a viewer registered on the controller, Help asks it for the "find" topic, and the
        // window keeps it as help_doc.
        r.c->set_help(&registered);
        r.click(r.find->help_button);
        QCOMPARE(registered.ids, QStringList{QStringLiteral("find")});
        QCOMPARE(r.find->help_doc.get(), &registered);
        // Unregistering the viewer makes the next click build a HelpDialog.
        r.c->set_help(nullptr);

        // No viewer registered: a new one is built, registered and shown at
        // the topic.
        r.click(r.find->help_button);
        auto *viewer = dynamic_cast<HelpDialog *>(r.c->get_help());
        QVERIFY(viewer);
        QCOMPARE(r.find->help_doc.get(), static_cast<HelpViewer *>(viewer));
        QVERIFY(viewer->isVisible());
        // The new viewer shows its source at the "find" fragment.
        QCOMPARE(viewer->help_window->source().fragment(), QStringLiteral("find"));
        delete viewer;
    }

    void help_cycles_leave_one_viewer_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("topic");
        QTest::newRow("Find") << "find" << "find";
#ifdef HAVE_STYLES_DIALOG
        QTest::newRow("Styles") << "styles" << "styles";
#endif
    }

    // Help pressed again and again, the viewer closed each time in between
    // (its close control, Exit, Escape), leaves one viewer, at the topic;
    // one on show is reused, and one that another window holds is left.
    void help_cycles_leave_one_viewer()
    {
        QFETCH(QString, window);
        QFETCH(QString, topic);
        Rig r;
        QPushButton *help = r.find->help_button;
#ifdef HAVE_STYLES_DIALOG
        // In the Styles row, the Styles window is opened from the Tools menu, and its own Help
        // button is used instead of the find window's.
        if (window == QStringLiteral("styles")) {
            for (QAction *a : menu_named(r.w, "tools_menu")->actions())
                if (a->text() == QStringLiteral("Styles..."))
                    a->trigger();
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<StylesDialog *>(top); d && d->isVisible())
                    help = d->help_button;
        }
#endif
        QVERIFY(help && help->isVisible());
        // The test expects viewers() to list no HelpDialog before the first click.
        const auto viewers = live_help_viewers;
        QList<HelpDialog *> before = viewers();
        QVERIFY(before.isEmpty());
        for (int i = 0; i < 12; ++i) {
            r.click(help);
            const QList<HelpDialog *> now = viewers();
            QCOMPARE(now.size(), 1);
            HelpDialog *viewer = now.first();
            QVERIFY(viewer->isVisible());
            QCOMPARE(r.c->get_help(), static_cast<HelpViewer *>(viewer));
            QCOMPARE(viewer->help_window->source().fragment(), topic);
            // Pressed again while on show: the same viewer.
            r.click(help);
            QCOMPARE(viewers(), QList<HelpDialog *>{viewer});
            // Each round closes the viewer a different way: close(), the Exit toolbar action, then
            // Escape.
            switch (i % 3) {
            case 0: viewer->close(); break;
            case 1: viewer->exit_tool_action->trigger(); break;
            default: QTest::keyClick(viewer, Qt::Key_Escape); break;
            }
            QVERIFY(!viewer->isVisible());
            // After closing, the controller holds no viewer, yet the next round still sees only
            // one, so closed viewers are not piling up.
            QVERIFY(!r.c->get_help());
        }
        // Twelve rounds leave one viewer object.
        QCOMPARE(viewers().size(), 1);

        // Taking turns with the main window's Help, each closing its viewer:
        // each holds at most one, however many turns.
        QAction *f1 = menu_action(r.w, "help_menu", QStringLiteral("Help &File"));
        // Alternates with the main window's Help File entry. Each shows a viewer through the
        // controller, and at most two exist at any time.
        for (int i = 0; i < 8; ++i) {
            if (i % 2)
                r.click(help);
            else
                f1->trigger();
            HelpDialog *shown = qobject_cast<HelpDialog *>(r.c->get_help()->viewer_widget());
            QVERIFY(shown && shown->isVisible());
            QVERIFY(viewers().size() <= 2);
            shown->close();
        }
        // Deletes the viewers that are left.
        for (HelpDialog *h : viewers())
            delete h;
    }

    // After the appearance has been applied, as the Styles dialog's Save
    // does, no text is left selected: Replace has nothing to replace and
    // Replace All starts where the cursor stood.
    void appearance_then_replace_leaves_the_text()
    {
        Rig r;
        const QString text = QStringLiteral("*CHI: more juice .\n*MOT: more ?");
        r.set_text(text);
        r.p.console->setPlainText(QStringLiteral("Console text"));
        r.place(6);
        // apply calls the four format methods through the controller's app, as a change of
        // appearance does.
        auto apply = [&] {
            AppWindow *app = r.c->app;
            app->format_console();
            app->format_input();
            app->format_menus();
            app->format_toolbar();
        };
        apply();
        QVERIFY(!r.p.input->textCursor().hasSelection());
        QVERIFY(!r.p.console->textCursor().hasSelection());
        // The cursor at 6 survives the reformat, with no selection in either tab.
        QCOMPARE(r.selection(), (Span{6, 6}));

        r.keys(QStringLiteral("more"), QStringLiteral("less"));
        // With no selection, Replace changes nothing in either mode; only the pattern-mode one
        // beeps, which makes the single beep.
        r.replace();
        QCOMPARE(r.text(), text);
        r.find->regex_button->setChecked(true);
        r.replace();
        QCOMPARE(r.text(), text);
        QCOMPARE(r.app.beeps, 1);

        r.find->regex_button->setChecked(false);
        // Replace/Next first only finds the "more" after the cursor, then replaces it on the next
        // click.
        r.replace_next();
        QCOMPARE(r.text(), text);
        QCOMPARE(r.area()->textCursor().selectedText(), QStringLiteral("more"));
        r.replace_next();
        QCOMPARE(r.text(), QStringLiteral("*CHI: less juice .\n*MOT: more ?"));

        // On the Console after a change of appearance, too.
        r.p.show_console();
        apply();
        r.keys(QStringLiteral("text"), QStringLiteral("line"));
        // On the Console, Replace without a selection does nothing, while Replace All replaces
        // "text".
        r.replace();
        QCOMPARE(r.p.console->toPlainText(), QStringLiteral("Console text"));
        r.replace_all();
        QCOMPARE(r.p.console->toPlainText(), QStringLiteral("Console line"));

        // The recoloured text keeps its colour when replaced.
        r.p.show_input();
        // A new text colour is applied before the Replace All; the replaced word, starting at 11,
        // must show it.
        r.c->input_text_color = QStringLiteral("#123456");
        apply();
        r.keys(QStringLiteral("juice"), QStringLiteral("milk"));
        r.place(0);
        r.replace_all();
        QCOMPARE(r.text(), QStringLiteral("*CHI: less milk .\n*MOT: more ?"));
        QCOMPARE(shown_format(r.p.input, 11).foreground().color(), QColor(QStringLiteral("#123456")));
    }

#ifdef HAVE_STYLES_DIALOG
    // The same after the Styles window's Save, which applies the new
    // appearance to both tabs.
    void styles_save_then_replace_leaves_the_text()
    {
        Rig r;
        const QString text = QStringLiteral("*CHI: more juice .\n*MOT: more ?");
        r.set_text(text);
        r.place(3);
        StylesDialog *styles = nullptr;
        for (QAction *a : menu_named(r.w, "tools_menu")->actions())
            if (a->text() == QStringLiteral("Styles..."))
                a->trigger();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<StylesDialog *>(top); d && d->isVisible())
                styles = d;
        QVERIFY(styles);
        // The Styles window's input text colour is changed and its go button pressed, which closes
        // the window and stores the colour on the controller.
        styles->input_text_box->setText(QStringLiteral("#445566"));
        r.click(styles->go_button);
        QVERIFY(!styles->isVisible());
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(r.c->input_text_color, QStringLiteral("#445566"));
        // The cursor at 3 remains, with no selection, after the save.
        QVERIFY(!r.p.input->textCursor().hasSelection());
        QCOMPARE(r.selection(), (Span{3, 3}));

        r.keys(QStringLiteral("more"), QStringLiteral("less"));
        // With nothing selected, Replace leaves the text. Two Replace/Next clicks then find, and
        // replace, the first "more", and Replace All takes the second.
        r.replace();
        QCOMPARE(r.text(), text);
        r.replace_next();
        r.replace_next();
        QCOMPARE(r.text(), QStringLiteral("*CHI: less juice .\n*MOT: more ?"));
        r.replace_all();
        QCOMPARE(r.text(), QStringLiteral("*CHI: less juice .\n*MOT: less ?"));
        QCOMPARE(r.app.beeps, 0);
    }
#endif
};

// QTEST_MAIN builds the QApplication that the widgets need.
QTEST_MAIN(TestFindDialog)
#include "tst_find_dialog.moc"
