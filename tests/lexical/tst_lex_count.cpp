// The lexical class count without widgets: the class keys, the speaker's
// %mor tiers, the tokens that are not counted, the percentages and the
// report and row of one input.
#include "test_env.h"

#include "chat_rules.h"
#include "lex_count.h"

#include <QtTest>

using namespace lex;

namespace {

// The classes that are not 0, as "nouns 2, verbs 1" (table order), after the
// total: "5: nouns 2, verbs 1"; "none" for no count.
QString summary(const std::optional<LexCounts> &counts)
{
    // A nullopt from calc_lex means no %mor tier of the speaker was found, so it prints as "none"
    // and a row can compare it like any other result.
    if (!counts)
        return QStringLiteral("none");
    // Only the classes with a nonzero count go in, so a row names just what it expects, e.g. "2:
    // nouns 1, verbs 1".
    QStringList parts;
    // Each class_table entry holds a pointer to a LexCounts member, read through ".*". chopped(2)
    // strips the label's ending ": ", so "nouns: " becomes "nouns".
    for (const LexClass &c : class_table())
        if (const qint64 n = (*counts).*(c.count))
            parts << c.label.chopped(2) + QLatin1Char(' ') + QString::number(n);
    // The total comes from counts->words, not from the sum of the parts. A count with every class
    // at 0 would print as "N: " with nothing after it.
    return QString::number(counts->words) + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

// chat::file_lines joins the TAB-led lines onto their tier, as continued_tier shows, so text read
// here counts as one file would. The speaker defaults to CHI.
std::optional<LexCounts> count_text(const QString &text, const QString &speaker = QStringLiteral("CHI"))
{
    return calc_lex(chat::file_lines(text), speaker);
}

} // namespace

// Each *_data slot fills the table of rows that its namesake slot then checks, one run per row.
class TestLexCount : public QObject {
    Q_OBJECT
private slots:
    void class_keys_data();
    void class_keys();
    void tokens_data();
    void tokens();
    void speaker_blocks_data();
    void speaker_blocks();
    void continued_tier();
    void later_english_codes_data();
    void later_english_codes();
    void percentages_data();
    void percentages();
    void report_and_row();
    void no_count();
};

// Each row pairs a %mor token with the key class_key takes from it and the class that key falls
// into.
void TestLexCount::class_keys_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("cls"); // console label without ": ", or "-" for none

    // The key is what comes before "|", cut at the first ":" (n:prop gives n) and past any "#"
    // prefixes (re#un#adj gives adj). Only the first item of a "~" join counts. A token without
    // "|" is its own key. Keys are case-sensitive, so N is other. cm gets no class at all.
    const struct {
        const char *token, *key, *cls;
    } rows[] = {
        {"n|dog", "n", "nouns"},
        {"noun|chat", "noun", "nouns"},
        {"propn|Marie", "propn", "nouns"},
        {"n:prop|Mary", "n", "nouns"},
        {"v|go", "v", "verbs"},
        {"verb|aller", "verb", "verbs"},
        {"cop|be&3S", "cop", "verbs"},
        {"part|go-PRESP", "part", "verbs"},
        {"inf|to", "inf", "verbs"},
        {"aux|will", "aux", "verbs"},
        {"adj|big", "adj", "adjectives"},
        {"un#adj|happy", "adj", "adjectives"},
        {"adv|here", "adv", "adverbs"},
        {"det:art|the", "det", "determiners"},
        {"mod|can", "mod", "modifiers"},
        {"conj|because", "conj", "conjunctions"},
        {"cconj|et", "cconj", "conjunctions"},
        {"sconj|que", "sconj", "conjunctions"},
        {"coord|and", "coord", "coordinators"},
        {"pro:sub|I~aux|will", "pro", "pronouns"},
        {"pron|il", "pron", "pronouns"},
        {"prep|in", "prep", "prepositions"},
        {"adp|de", "adp", "prepositions"},
        {"qn|more", "qn", "quantifiers"},
        {"on|woof", "on", "onomatopoeia"},
        {"neg|not", "neg", "negators"},
        {"sing|lalala", "sing", "singing"},
        {"co|ah", "co", "communicators"},
        {"co|please", "co", "communicators"},
        {"intj|oui", "intj", "interjections"},
        {"num|deux", "num", "numerals"},
        {"|x", "", "other"},
        {"N|dog", "N", "other"},
        {"zzz", "zzz", "other"},
        {"re#un#adj|x", "adj", "adjectives"},
        {"v|want\n", "v", "verbs"},
        {"cm|cm", "cm", "-"},
    };
    // The token itself names the row, so a failing case shows the token that failed.
    for (const auto &r : rows)
        QTest::newRow(r.token) << QString::fromUtf8(r.token) << QString::fromUtf8(r.key)
                               << QString::fromUtf8(r.cls);
}

// The row is checked in two steps: first the key class_key returns, then the class class_of finds
// for that key.
void TestLexCount::class_keys()
{
    QFETCH(QString, token);
    QFETCH(QString, key);
    QFETCH(QString, cls);
    QCOMPARE(class_key(token), key);
    const int place = class_of(key);
    // A negative place means the key is no word at all (cm|cm), shown as "-". Any other place
    // indexes class_table, and the cast to size_t comes only after the sign check.
    QCOMPARE(place < 0 ? QStringLiteral("-") : class_table()[size_t(place)].label.chopped(2), cls);
}

// Every row is one %mor tier, placed under a CHI main line in tokens().
void TestLexCount::tokens_data()
{
    QTest::addColumn<QString>("mor");
    QTest::addColumn<QString>("expected");

    // cm|cm is not counted, so the total is 2 words, not 3.
    QTest::newRow("a comma is no word") << "%mor:\tn|dog cm|cm v|go ." << "2: nouns 1, verbs 1";
    // beg, end, bq and eq are dropped as items, and so is cm even when its word is "begin". So the
    // total is 2.
    QTest::newRow("punctuation items are no words")
        << "%mor:\tbeg|beg n|dog end|end cm|begin bq|bq v|go eq|eq ." << "2: nouns 1, verbs 1";
    // The key decides: n|end is a noun, though end|end is no word.
    QTest::newRow("a noun end is a word") << "%mor:\tn|end cm|cm ." << "1: nouns 1";
    // co|hm, co|oh and co|uh are left out. co|ah and co|rah stay, so the total is 3: 2
    // communicators and 1 noun.
    QTest::newRow("three communicators are left out")
        << "%mor:\tco|hm co|oh co|uh co|ah co|rah n|x ." << "3: nouns 1, communicators 2";
    // The tokens led by 0, &, *, -, $ or + are dropped. This tier has no terminator, and n|dog
    // still counts.
    QTest::newRow("nonwords are left out")
        << "%mor:\t0det|the &-uh *x -y $z +... n|dog" << "1: nouns 1";
    // xxx has no "|", so its key is "xxx", which counts as other.
    QTest::newRow("the markers are not left out") << "%mor:\txxx n|dog ." << "2: nouns 1, other 1";
    // The empty token between two blanks is skipped, not counted as an empty key.
    QTest::newRow("two blanks in a row are no word") << "%mor:\tn|dog  v|go ." << "2: nouns 1, verbs 1";
    QTest::newRow("an empty key is other") << "%mor:\t|x n|dog ." << "2: nouns 1, other 1";
    QTest::newRow("a terminator with blanks after it") << "%mor:\tv|go .  " << "1: verbs 1";
    QTest::newRow("question") << "%mor:\tn|dog ?" << "1: nouns 1";
    // These three give nullopt, not a zero count. "%mor: ." has a blank, not a TAB, after the
    // colon.
    QTest::newRow("an empty tier") << "%mor:" << "none";
    QTest::newRow("a tier of a full stop") << "%mor: ." << "none";
    QTest::newRow("a blank tier") << "%mor:\t  " << "none";
    QTest::newRow("a blank before the line end") << "%mor:\tn|dog \n" << "1: nouns 1";
    // [/] and <v|go> are not removed from %mor, so each one is a word of the other class.
    QTest::newRow("no clean-up") << "%mor:\tn|dog [/] <v|go> ." << "3: nouns 1, other 2";
    // A clitic joined by "~", or an elided French clitic joined by "$",
    // stays inside its word: one word, of its first item's class.
    QTest::newRow("joined items are one word")
        << "%mor:\tpro:sub|I~aux|will pro:dem|ce$v:aux|\u00eatre&PRES&3s det:art|le$n|eau&f ."
        << "3: determiners 1, pronouns 2";
}

// The lines go to calc_lex as given, without file_lines. The main line comes first, so the tier
// belongs to CHI.
void TestLexCount::tokens()
{
    QFETCH(QString, mor);
    QFETCH(QString, expected);
    QCOMPARE(summary(calc_lex({QStringLiteral("*CHI:\tx ."), mor})), expected);
}

// Each speaker code runs against the same text, checking which tiers count for whom.
void TestLexCount::speaker_blocks_data()
{
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<QString>("expected");

    // CHI gets n|a, n|b, v|go and n|c from the *CHIX block. n|before is not counted, since no main
    // line comes before it.
    QTest::newRow("child") << "CHI" << "4: nouns 3, verbs 1";
    QTest::newRow("mother") << "MOT" << "2: verbs 1, pronouns 1";
    // "..." counts every speaker: the 4 CHI words plus the 2 of MOT.
    QTest::newRow("all") << "..." << "6: nouns 3, verbs 2, pronouns 1";
    // FAT has no main line, so no tier is found and the result is nullopt, not a zero count.
    QTest::newRow("father: none") << "FAT" << "none";
}

void TestLexCount::speaker_blocks()
{
    QFETCH(QString, speaker);
    QFETCH(QString, expected);
    const QString text = QStringLiteral(
        "%mor:\tn|before .\n"                                          // before any main line
        "*CHI:\tx .\n%gra:\t1|0|ROOT\n@Comment:\tc\n%mor:\tn|a n|b .\n" // past other tiers and headers
        "*CHI:\tx .\n%mor:\tv|go .\n"
        "*MOT:\tx .\n%mor:\tpro|you v|go .\n"
        "*CHIX:\tx .\n%mor:\tn|c .\n");                                // begins with CHI
    QCOMPARE(summary(count_text(text, speaker)), expected);
}

// The continued token "v|want\n" keeps its line feed. class_keys shows that this still gives the
// key v.
void TestLexCount::continued_tier()
{
    // Joined by the run: one tier, the line feed inside a token.
    const QString text = QStringLiteral("*CHI:\tx .\n%mor:\tn|dog v|want\n\tadj|big n|cat .\n");
    QCOMPARE(summary(count_text(text)), QStringLiteral("4: nouns 2, verbs 1, adjectives 1"));
    // Raw lines: a TAB-led line goes on with a counted tier, but not after
    // another dependent tier.
    QCOMPARE(summary(calc_lex({"*CHI:\tx .", "%mor:\tn|dog", "\tv|go ."})), QStringLiteral("2: nouns 1, verbs 1"));
    // Here the TAB-led line follows %gra, so it belongs to %gra and only n|dog counts.
    QCOMPARE(summary(calc_lex({"*CHI:\tx .", "%mor:\tn|dog", "%gra:\t1|0|ROOT", "\tv|go ."})),
             QStringLiteral("1: nouns 1"));
}

// The lang column is passed as calc_lex's third argument.
void TestLexCount::later_english_codes_data()
{
    QTest::addColumn<QString>("mor");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");

    // "that is my hat": the possessive determiner is a determiner, whichever
    // tagger wrote it.
    const QString row = QStringLiteral("4: nouns 1, verbs 1, determiners 1, pronouns 1");
    QTest::newRow("older tags") << "%mor:\tpro:dem|that cop|be&3S det:poss|my n|hat ." << "eng" << row;
    // pro:poss:det|my counts as a determiner here, so the row matches the older det:poss|my row.
    QTest::newRow("later tags") << "%mor:\tpro:dem|that v:cop|be&3S pro:poss:det|my n|hat ." << "eng" << row;
    // "your~poss|s" is one word of its first item's class, so one determiner.
    QTest::newRow("later tags, a clitic's host")
        << "%mor:\tpro:poss:det|your~poss|s n|hat ." << "eng" << "2: nouns 1, determiners 1";
    // The rule still holds after file_lines joins the TAB-led line into one tier.
    QTest::newRow("later tags, continued")
        << "%mor:\tpro:dem|that v:cop|be&3S\n\tpro:poss:det|my n|hat ." << "eng" << row;
    // Only in English.
    QTest::newRow("another language") << "%mor:\tpro:poss:det|my ." << "fra" << "1: pronouns 1";
}

// A CHI main line comes before the tier's lines, so the tier is the child's.
void TestLexCount::later_english_codes()
{
    QFETCH(QString, mor);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    QCOMPARE(summary(calc_lex(QStringList{QStringLiteral("*CHI:\tx .")} + chat::file_lines(mor), "CHI", lang)),
             expected);
}

// Each row gives a count, a total and the text percent() must return.
void TestLexCount::percentages_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("words");
    QTest::addColumn<QString>("expected");

    // The cases pin two decimals, with halves going either way: 1/32 is 3.12 but 3/32 is 9.38.
    // Whole values keep one decimal: 29.0, 100.0, 0.0.
    QTest::newRow("1/32") << qint64(1) << qint64(32) << "3.12";
    QTest::newRow("5/32") << qint64(5) << qint64(32) << "15.62";
    QTest::newRow("3/32") << qint64(3) << qint64(32) << "9.38";
    QTest::newRow("29/100") << qint64(29) << qint64(100) << "29.0";
    QTest::newRow("23/160") << qint64(23) << qint64(160) << "14.37";
    QTest::newRow("88/160") << qint64(88) << qint64(160) << "55.0";
    QTest::newRow("1/3") << qint64(1) << qint64(3) << "33.33";
    QTest::newRow("2/3") << qint64(2) << qint64(3) << "66.67";
    QTest::newRow("all") << qint64(7) << qint64(7) << "100.0";
    QTest::newRow("none") << qint64(0) << qint64(7) << "0.0";
}

void TestLexCount::percentages()
{
    QFETCH(qint64, count);
    QFETCH(qint64, words);
    QFETCH(QString, expected);
    QCOMPARE(percent(count, words), expected);
}

// The tier has three words, one each of pronoun, verb and noun, so each is 1/3, shown as 33.33.
void TestLexCount::report_and_row()
{
    // The comma is no word: three words.
    const std::optional<LexCounts> counts =
        count_text(QStringLiteral("*CHI:\tx .\n%mor:\tpro:sub|I v|want n|cookie-PL cm|cm .\n"));
    // The report gives the total, then the classes in class_table order, four to a line, each as
    // "label: count (percent%)".
    QCOMPARE(report(counts),
             QStringLiteral("total words = 3.\n"
                            "nouns: 1 (33.33%), verbs: 1 (33.33%), adjectives: 0 (0.0%), adverbs: 0 (0.0%),\n"
                            "determiners: 0 (0.0%), modifiers: 0 (0.0%), conjunctions: 0 (0.0%), "
                            "coordinators: 0 (0.0%),\n"
                            "pronouns: 1 (33.33%), prepositions: 0 (0.0%), quantifiers: 0 (0.0%), "
                            "onomatopoeia: 0 (0.0%),\n"
                            "negators: 0 (0.0%), singing: 0 (0.0%), communicators: 0 (0.0%), "
                            "interjections: 0 (0.0%),\n"
                            "numerals: 0 (0.0%), other: 0 (0.0%)\n"));
    // A row is a count and a percent for each of the 18 classes, in the same order: 36 fields.
    QCOMPARE(row(counts), QStringLiteral("1,33.33,1,33.33,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,1,33.33,0,0.0,0,0.0,"
                                         "0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0"));
    QCOMPARE(HEADER, QStringLiteral("#nouns,%nouns,#verbs,%verbs,#adj,%adj,#adv,%adv,#det,%det,#mod,%mod,#conj,"
                                    "%conj,#coord,%coord,#pro,%pro,#prep,%prep,#quan,%quan,#onom,%onom,#neg,%neg,"
                                    "#sing,%sing,#co,%co,#intj,%intj,#num,%num,#oth,%oth"));
    // Fields are counted as commas plus one, so HEADER and a row are bound to the same width.
    QCOMPARE(HEADER.count(u',') + 1, 36);
    QCOMPARE(row(counts).count(u',') + 1, 36);
}

void TestLexCount::no_count()
{
    // An empty input and a main line with no %mor both give nullopt.
    QCOMPARE(calc_lex({}), std::nullopt);
    QCOMPARE(count_text(QStringLiteral("*CHI:\tno tier .\n")), std::nullopt);
    // For nullopt, the report has only the total line.
    QCOMPARE(report(std::nullopt), QStringLiteral("total words = 0.\n"));
    // The row for nullopt keeps all 36 fields, each count 0 and each percent empty, so the columns
    // of a result file still line up.
    const QString placeholder = row(std::nullopt);
    QCOMPARE(placeholder, QStringLiteral("0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,"));
    QCOMPARE(placeholder.count(u',') + 1, 36);
}

QTEST_MAIN(TestLexCount)
#include "tst_lex_count.moc"
