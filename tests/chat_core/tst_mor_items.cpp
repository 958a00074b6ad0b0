// How the counts read %mor items: the parts of an item and their joins, the
// later English codes read as the older ones, and a verb's subcategory.
#include "test_env.h"

#include "mor_items.h"

#include <QtTest>

// The tests run data-driven: each *_data slot adds columns and rows, and QtTest runs the slot of
// the same name once per row, fetching that row's values with QFETCH.
class TestMorItems : public QObject {
    Q_OBJECT
private slots:
    void parts_data();
    void parts();
    void older_codes_data();
    void older_codes();
    void older_codes_without_copy();
    void every_pair_of_the_table_data();
    void every_pair_of_the_table();
    void part_beginning_data();
    void part_beginning();
    void verb_subcategory_data();
    void verb_subcategory();
};

void TestMorItems::parts_data()
{
    QTest::addColumn<QString>("text");
    // Each part with what joins it to the one before: "" none, "~" or "$".
    QTest::addColumn<QString>("expected");

    QTest::newRow("one item") << "n|dog-PL" << "n|dog-PL";
    QTest::newRow("items at blanks") << "pro|I v|want" << "pro|I v|want";
    QTest::newRow("a clitic") << "pro|it~v|be&3S" << "pro|it ~v|be&3S";
    QTest::newRow("an elision") << "pro:dem|ce$v:aux|\u00eatre" << "pro:dem|ce $v:aux|\u00eatre";
    QTest::newRow("a chain of joins") << "pro:wh|what~aux|are~pro|you" << "pro:wh|what ~aux|are ~pro|you";
    QTest::newRow("a join after an elision") << "pro|j'$v|ai~neg|pas n|x" << "pro|j' $v|ai ~neg|pas n|x";
    // The blank and both tildes each end a part, so four parts come out: "a", an empty clitic, an
    // empty part after the blank, then "b" as a clitic; joined by blanks this reads "a ~  ~b".
    QTest::newRow("empty parts kept") << "a~ ~b" << "a ~  ~b";
    QTest::newRow("empty text") << "" << "";
}

void TestMorItems::parts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QStringList out;
    chat::for_each_mor_part(text, [&out](chat::MorPart part) {
        // A part is first in its item exactly when nothing joins it to the one before.
        QCOMPARE(part.first(), part.join == chat::MorJoin::none);
        // Every part except a clitic takes a place, so a part after "$" takes one too.
        QCOMPARE(part.takes_place(), !part.clitic());
        const QString mark = part.join == chat::MorJoin::clitic    ? QStringLiteral("~")
                             : part.join == chat::MorJoin::elision ? QStringLiteral("$")
                                                                   : QString();
        out << mark + part.text.toString();
    });
    QCOMPARE(out.join(u' '), expected);
    // split_mor_items must give one entry for each part the walk gives, clitics and empty parts
    // included.
    QCOMPARE(chat::split_mor_items(text).size(), out.size());
    // Each part, and no text inside one, begins a part.
    for (const QString &part : std::as_const(out)) {
        // The join mark is stripped to get the bare part. Empty parts are skipped because there is
        // no text to look for.
        const QString bare = part.startsWith(u'~') || part.startsWith(u'$') ? part.mid(1) : part;
        if (!bare.isEmpty())
            QVERIFY(chat::has_part_beginning(text, bare));
    }
}

void TestMorItems::older_codes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("progressive") << "part|run-PROG" << "part|run-PRESP";
    QTest::newRow("perfect, regular") << "part|walk-PERF" << "part|walk-PASTP";
    QTest::newRow("perfect, irregular") << "part|take&PERF" << "part|take&PASTP";
    QTest::newRow("articles") << "det|the n|dog det|a n|cat" << "det:art|the n|dog det:art|a n|cat";
    // The copula code is rewritten after a "~" as well as at an item's start.
    QTest::newRow("contracted copula") << "pro:dem|that~v:cop|be&3S" << "pro:dem|that~cop|be&3S";
    QTest::newRow("uncontracted copula") << "v:cop|be&3S" << "cop|be&3S";
    // A code is still replaced when another "-" mark, "&" mark or a "~" follows it.
    QTest::newRow("a code before another mark") << "n|run-PROG-PL n|x&PERF~y" << "n|run-PRESP-PL n|x&PASTP~y";
    QTest::newRow("at a line end and a continuation")
        << "det|the\n det|a\npart|go-PROG\n" << "det:art|the\n det:art|a\npart|go-PRESP\n";
    QTest::newRow("an article after a join") << "x~det|a y$det|the" << "x~det:art|a y$det:art|the";
    // Only whole codes: a longer feature, another article, an article with
    // more to it, a category inside an item.
    QTest::newRow("longer features") << "n|x-PROGRESS n|y&PERFECT n|z-PROG2" << "n|x-PROGRESS n|y&PERFECT n|z-PROG2";
    QTest::newRow("other determiners") << "det|an det|this det|athe" << "det|an det|this det|athe";
    QTest::newRow("the newer style's articles") << "det|the-Def-Art det|a-Ind-Art" << "det|the-Def-Art det|a-Ind-Art";
    // "det" and "v:cop" are left alone when a letter or a "|" stands before them, because they are
    // not at a part's start.
    QTest::newRow("not at a part's start") << "adet|a xv:cop|be n|det|a" << "adet|a xv:cop|be n|det|a";
    QTest::newRow("a gloss") << "det|a=one" << "det|a=one";
    QTest::newRow("no code") << "pro:sub|I v|want n|cookie-PL" << "pro:sub|I v|want n|cookie-PL";
    QTest::newRow("empty") << "" << "";
}

void TestMorItems::older_codes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(chat::older_english_codes(text), expected);
}

void TestMorItems::older_codes_without_copy()
{
    const QString text = QStringLiteral("pro:sub|I v|want n|cookie-PL");
    // When no code is replaced, the result must share the input's data (the same constData
    // pointer) rather than build a new string.
    QCOMPARE(chat::older_english_codes(text).constData(), text.constData());
}

// Every pair of the table, wherever its kind of code may stand and where it
// may not: a pair added to the table is read without a further edit.
void TestMorItems::every_pair_of_the_table_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    using Kind = chat::CodePair::Kind;
    // Without this check an empty table would add no rows, and the test would pass without reading
    // anything.
    QVERIFY(!chat::later_english_codes().empty());
    for (const chat::CodePair &pair : chat::later_english_codes()) {
        const QString later = pair.later.toString();
        const QString older = pair.older.toString();
        const QByteArray name = later.toUtf8();
        const auto row = [&name](const char *where, const QString &text, const QString &expected) {
            // Row names take the form "<later code>, <where>", so a failure names the pair that
            // failed.
            QTest::newRow((name + ", " + where).constData()) << text << expected;
        };
        // Each kind is replaced in its own place. A feature is replaced after an item's text, at
        // the item's end or before another mark. A whole item is replaced where a part begins. A
        // category is replaced at a part's start before more text.
        switch (pair.kind) {
        case Kind::feature:
            row("at an item's end", "n|x" + later, "n|x" + older);
            row("before another mark", "n|x" + later + "-PL n|y" + later + "&3S",
                "n|x" + older + "-PL n|y" + older + "&3S");
            row("in a clitic, at a line end", "pro|it~v|x" + later + "\n", "pro|it~v|x" + older + "\n");
            // Extra text after a feature makes it a different, longer feature, so it stays as
            // written.
            row("a longer feature", "n|x" + later + "X n|y" + later + "2", "n|x" + later + "X n|y" + later + "2");
            break;
        case Kind::item:
            row("alone", later, older);
            row("after a blank, a join, a line feed", "n|x " + later + " n|y~" + later + " n|z$" + later + "\n" + later,
                "n|x " + older + " n|y~" + older + " n|z$" + older + "\n" + older);
            // A later code with text before or after it inside one item is not a whole item, so
            // nothing changes.
            row("inside an item", "a" + later + " " + later + "x " + later + "-Def",
                "a" + later + " " + later + "x " + later + "-Def");
            break;
        case Kind::category:
            row("at the start", later + "x", older + "x");
            row("after a blank, a join, a TAB",
                "n|y " + later + "x n|y~" + later + "x n|y$" + later + "x\t" + later + "x",
                "n|y " + older + "x n|y~" + older + "x n|y$" + older + "x\t" + older + "x");
            // A category with text before it does not start a part, so it stays.
            row("inside an item", "a" + later + "x", "a" + later + "x");
            break;
        }
    }
}

void TestMorItems::every_pair_of_the_table()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(chat::older_english_codes(text), expected);
}

void TestMorItems::part_beginning_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("a clitic") << "n:prop|Mommy~poss|s" << true;
    QTest::newRow("an item of its own") << "n|hat poss|s" << true;
    QTest::newRow("the text's start") << "poss|s" << true;
    QTest::newRow("after an elision") << "x$poss|s" << true;
    // Each "poss|" here follows a colon, inside a category, so none of them begins a part.
    QTest::newRow("inside a category") << "det:poss|my pro:poss|mine pro:poss:det|your" << false;
    // The first "poss|" sits inside "det:poss|", but the one after "~" begins a part, and one
    // match is enough.
    QTest::newRow("a later one at a part's start") << "det:poss|my~poss|s" << true;
    QTest::newRow("nothing") << "" << false;
}

void TestMorItems::part_beginning()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    // The function looks only for "poss|" where a part begins: at the text's start or after a
    // blank, "~" or "$".
    QCOMPARE(chat::has_part_beginning(text, u"poss|"), expected);
}

void TestMorItems::verb_subcategory_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("expected");

    // The result drops the "v:" or "verb:" category and keeps the subcategory and all text from
    // the bar on.
    QTest::newRow("v:cop") << "v:cop|be&3S" << "cop|be&3S";
    QTest::newRow("v:aux") << "v:aux|have" << "aux|have";
    QTest::newRow("verb:aux") << "verb:aux|be-Fin" << "aux|be-Fin";
    QTest::newRow("a plain verb") << "v|go&PAST" << "v|go&PAST";
    QTest::newRow("another category") << "pro:sub|I" << "pro:sub|I";
    // With an empty subcategory, or no bar as in the next row, the part comes back unchanged.
    QTest::newRow("no subcategory") << "v:|x" << "v:|x";
    QTest::newRow("no bar") << "v:cop" << "v:cop";
    // Only a colon before the bar counts, so a colon in the word changes nothing.
    QTest::newRow("a colon after the bar") << "verb|a:b" << "verb|a:b";
}

void TestMorItems::verb_subcategory()
{
    QFETCH(QString, part);
    QFETCH(QString, expected);
    QCOMPARE(chat::verb_subcategory_read(part).toString(), expected);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI objects.
QTEST_GUILESS_MAIN(TestMorItems)
#include "tst_mor_items.moc"
