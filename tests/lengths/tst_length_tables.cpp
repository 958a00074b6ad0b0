// The length tables of the lengths form, without widgets: words, utterances
// and turns per speaker, the maximum column, and the table text.
#include "test_env.h"

#include "chat_rules.h"
#include "length_tables.h"
#include "text_file.h"

#include <QtTest>

using namespace lengths;

namespace {

// Forwards to chat::file_lines, so a test row can give a transcript as one literal with line feeds
// and get the line list that the table functions take.
QStringList file_lines(const QString &text) { return chat::file_lines(text); }

// The Input-tab example: three main lines without line ends.
const QStringList EXAMPLE = {QStringLiteral("*CHI:\tmore_milk please ."), QStringLiteral("*CHI:\txxx ."),
                             QStringLiteral("*MOT:\tyou want milk ?")};

// The language passed to every word, utterance and turns-in-words builder; turn_lengths_utts is
// the one builder called without it.
const QString ENG = QStringLiteral("eng");

} // namespace

// Each slot calls the free functions of the lengths namespace directly and compares their text
// lines, so no form or Console is involved; every test opens a TestEnv first.
class TestLengthTables : public QObject {
    Q_OBJECT

private slots:
    void example_block_data();
    void example_block();
    void tables_data();
    void tables();
    void maximum_column_data();
    void maximum_column();
    void no_main_lines();
    void filter_words_cases_data();
    void filter_words_cases();
    void wide_counts();
};

// Two rows, box off and box on, that share one expected block in example_block.
void TestLengthTables::example_block_data()
{
    QTest::addColumn<bool>("unint");
    QTest::newRow("markers not counted") << false;
    QTest::newRow("markers counted") << true;
}

// Trace for *CHI words: more_milk splits into more (4) and milk (4), please has 6, and xxx is no
// word, so columns 4 and 6 hold 2 and 1 and the mean is 14/3 = 4.67. The two *CHI lines in a row
// make one turn of 2 utterances and 3 + 1 = 4 words, the line without words counting 1 as in the
// utterance table.
void TestLengthTables::example_block()
{
    TestEnv env;
    QFETCH(bool, unint);
    LengthsOptions opts;
    opts.unint = unint;
    // The only marker stands alone on its line: an empty utterance and a
    // one-word one both have length 1, so the box changes nothing here.
    const QStringList expected = {
        "Words by length in characters",
        "lengths:     1     2     3     4     5     6  Mean",
        "*CHI         0     0     0     2     0     1  4.67",
        "*MOT         0     0     1     2     0     0  3.67",
        "Utterances by length in words",
        "lengths:     1     2     3  Mean",
        "*CHI         1     0     1   2.0",
        "*MOT         0     0     1   3.0",
        "Turns by length in utterances",
        "lengths:     1     2  Mean",
        "*CHI         0     1   2.0",
        "*MOT         1     0   1.0",
        "Turns by length in words",
        "Input tab",
        "lengths:     1     2     3     4  Mean",
        "*CHI         0     0     0     1   4.0",
        "*MOT         0     0     1     0   3.0",
        "\n",
    };
    // The four tables come in a fixed order, each under its heading; the input name stands only
    // after the last heading, and a lone line feed closes the block. The word rows are the same
    // with the box ticked, so this block never counts xxx in the word table.
    QCOMPARE(calc_lengths(EXAMPLE, QStringLiteral("Input tab"), opts, ENG), expected);
}

// table picks the builder called in tables(); an empty do_tier asks for every speaker; expected
// holds only the header and rows of output_tiers, without headings.
void TestLengthTables::tables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("unint");
    QTest::addColumn<QString>("do_tier");
    QTest::addColumn<QStringList>("expected");

    // The %mor line between the first two *CHI lines ends no turn: *CHI has one turn of 2
    // utterances (3 words) and, after *MOT, one of 1 utterance (1 word), giving means 1.5 and 2.0.
    const QStringList turns = file_lines("*CHI:\ta .\n*CHI:\tb c .\n%mor:\tn|b n|c .\n*MOT:\td .\n*CHI:\te .");
    QTest::newRow("turns in utterances; the last line is a turn of its own")
        << "turn_utts" << turns << false << ""
        << QStringList{"lengths:     1     2  Mean", "*CHI         1     1   1.5", "*MOT         1     0   1.0"};
    QTest::newRow("turns in words")
        << "turn_words" << turns << false << ""
        << QStringList{"lengths:     1     2     3  Mean", "*CHI         1     0     1   2.0",
                       "*MOT         1     0     0   1.0"};
    // @Begin and @End are no main lines, so the one *CHI line gives one turn and one utterance of
    // 3 words.
    const QStringList single = file_lines("@Begin\n*CHI:\tone two three .\n@End\n");
    QTest::newRow("a single line is one turn (utterances)")
        << "turn_utts" << single << false << "" << QStringList{"lengths:     1  Mean", "*CHI         1   1.0"};
    QTest::newRow("a single line is one turn (words)")
        << "turn_words" << single << false << ""
        << QStringList{"lengths:     1     2     3  Mean", "*CHI         0     0     1   3.0"};
    // Every code is a speaker of its own, with a digit or in lower case too;
    // a label with a blank before its colon or without a code is no main
    // line and ends no turn.
    const QStringList odd_codes =
        file_lines("*CHI:\ta .\n*CH1:\tb .\n*chi:\tc .\n*CHI:\td e .\n*CHI :\tf .\n*:\tg .\n*CHI:\th .\n");
    // Trace: *CHI d e and *CHI h join across the two rejected labels into one turn of 2, so *CHI
    // has turns of 1 and 2 (mean 1.5) and utterances of 1, 2 and 1 words (mean 4/3 = 1.33).
    QTest::newRow("every code is a speaker of its own (turns)")
        << "turn_utts" << odd_codes << false << ""
        << QStringList{"lengths:     1     2  Mean", "*CHI         1     1   1.5", "*CH1         1     0   1.0",
                       "*chi         1     0   1.0"};
    QTest::newRow("every code is a speaker of its own (utterances)")
        << "utt" << odd_codes << false << ""
        << QStringList{"lengths:     1     2  Mean", "*CHI         2     1  1.33", "*CH1         1     0   1.0",
                       "*chi         1     0   1.0"};
    // Compounds split at "+" as at "_"; a lengthening colon is no character
    // and a pause "#" no word; the codes SIS1 and MOT-CHI have their rows.
    const QStringList marks =
        chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/cleanup_eng.cha")));
    // Each row keeps the code as written, and a code longer than three letters pushes its counts
    // to the right, since the code is followed by a fixed gap and not padded to a column.
    QTest::newRow("compounds, lengthening, pauses, long codes (words)")
        << "word" << marks << false << ""
        << QStringList{"lengths:     1     2     3     4     5     6  Mean",
                       "*CHI         1     2     3     1     2     1   3.4",
                       "*SIS1         0     1     1     1     1     0   3.5",
                       "*MOT-CHI         0     0     0     1     0     0   4.0"};
    QTest::newRow("compounds, lengthening, pauses, long codes (utterances)")
        << "utt" << marks << false << ""
        << QStringList{"lengths:     1     2     3     4     5  Mean", "*CHI         1     0     0     1     1  3.33",
                       "*SIS1         0     0     0     1     0   4.0", "*MOT-CHI         1     0     0     0     0   1.0"};
    // The *MOT words still set the columns 1 to 4, but only the *CHI row is asked for and *CHI
    // says nothing, so just the header remains.
    QTest::newRow("only the chosen speaker's row; columns from every speaker")
        << "word" << file_lines("*MOT:\tyou want milk ?\n") << false << "CHI"
        << QStringList{"lengths:     1     2     3     4  Mean"};
    QTest::newRow("one speaker's row")
        << "utt" << EXAMPLE << false << "MOT"
        << QStringList{"lengths:     1     2     3  Mean", "*MOT         0     0     1   3.0"};
    // Trace: ice (3), cream (5), 0is (3), &-uh (4) and mangé (5 code points) give columns 3, 4 and
    // 5 with 2, 1 and 2, and a mean of 20/5 = 4.0.
    QTest::newRow("compounds split; tokens with 0 and & count; code points")
        << "word" << file_lines("*CHI:\tice_cream 0is &-uh mangé .\n") << false << ""
        << QStringList{"lengths:     1     2     3     4     5  Mean", "*CHI         0     0     2     1     2   4.0"};
    // Each compound splits at every + or _, so 2 + 2 + 3 = 7 words make one utterance of length 7.
    QTest::newRow("a compound with \"+\" splits as one with \"_\"")
        << "utt" << file_lines("*CHI:\tice+cream ice_cream choo+choo_train .\n") << false << ""
        << QStringList{"lengths:     1     2     3     4     5     6     7  Mean",
                       "*CHI         0     0     0     0     0     0     1   7.0"};
    // The "+" after the "&" of a fragment joins no compound; every colon of
    // a lengthening goes; a comma that ends a word is no character of it.
    QTest::newRow("a fragment is one word (utterances)")
        << "utt" << file_lines("*CHI:\t&+uh I want it .\n") << false << ""
        << QStringList{"lengths:     1     2     3     4  Mean", "*CHI         0     0     0     1   4.0"};
    // Trace: &+uh (4), no (2), ice (3), cream (5), and a&+b splits into a& (2) and b (1): six
    // words, 17 characters, mean 2.83.
    QTest::newRow("a fragment is one word, a compound two, no:: is no (words)")
        << "word" << file_lines("*CHI:\t&+uh no:: ice+cream a&+b .\n") << false << ""
        << QStringList{"lengths:     1     2     3     4     5  Mean", "*CHI         1     2     1     1     1  2.83"};
    // Trace: okay (4), now (3) after both trailing commas go, and a,b (3) whose inner comma stays:
    // mean 10/3 = 3.33.
    QTest::newRow("a comma that ends a word is punctuation (words)")
        << "word" << file_lines("*CHI:\tokay, now,, a,b .\n") << false << ""
        << QStringList{"lengths:     1     2     3     4  Mean", "*CHI         0     0     2     1  3.33"};
    // A speaker with no word left has no row and does not widen the table.
    QTest::newRow("a speaker entry without counts")
        << "word" << file_lines("*CHI:\txxx .\n*MOT:\thi .\n") << false << ""
        << QStringList{"lengths:     1     2  Mean", "*MOT         0     1   2.0"};
    // Called with unint, the word table itself counts xxx as a word of 3 characters; the
    // calc_lengths block in example_block shows no such word.
    QTest::newRow("the markers as words when asked for")
        << "word" << file_lines("*CHI:\txxx .\n*MOT:\thi .\n") << true << ""
        << QStringList{"lengths:     1     2     3  Mean", "*CHI         0     0     1   3.0",
                       "*MOT         0     1     0   2.0"};
    // A label with nothing after it and a line holding only the terminator both leave *CHI without
    // words.
    const QStringList bare = {QStringLiteral("*CHI:"), QStringLiteral("*CHI:\t."), QStringLiteral("*MOT:\tno .")};
    QTest::newRow("a bare tier label and a lone terminator are no words")
        << "word" << bare << false << "" << QStringList{"lengths:     1     2  Mean", "*MOT         0     1   2.0"};
    // Without white space after the colon the label stays on the word; a
    // label that the clean-up leaves standing before a word is no word.
    QTest::newRow("a label glued to a word is part of it")
        << "word" << file_lines("*CHI:ab .\n*CHI:[x] cd .\n") << false << ""
        << QStringList{"lengths:     1     2     3     4     5     6     7  Mean",
                       "*CHI         0     1     0     0     0     0     1   4.5"};
    // The same lines give *CHI two utterances of length 1, so a line without words still counts
    // here, unlike in the word table.
    QTest::newRow("an utterance with no words left has length 1")
        << "utt" << bare << false << ""
        << QStringList{"lengths:     1  Mean", "*CHI         2   1.0", "*MOT         1   1.0"};
    // With the box ticked, xxx and yyy count as words beside go, 3 in all.
    QTest::newRow("xxx in the utterance table follows the box")
        << "utt" << file_lines("*CHI:\txxx yyy go .\n") << true << ""
        << QStringList{"lengths:     1     2     3  Mean", "*CHI         0     0     1   3.0"};
    // Without the box only go stays on each line, so the one *CHI turn has 1 + 1 = 2 words.
    QTest::newRow("xxx in the turn table follows the box")
        << "turn_words" << file_lines("*CHI:\txxx yyy go .\n*CHI:\tgo .\n") << false << ""
        << QStringList{"lengths:     1     2  Mean", "*CHI         0     1   2.0"};
    // CHAT punctuation is no word: satellite and tag markers, commas and
    // pause dots; the quotation marks go from the words they touch.
    const QStringList punct =
        chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/punct_eng.cha")));
    QTest::newRow("punctuation is no word (words)")
        << "word" << punct << false << ""
        << QStringList{"lengths:     1     2     3     4     5     6  Mean",
                       "*MOT         1     2     1     5     1     0   3.3",
                       "*CHI         0     0     0     1     0     1   5.0"};
    QTest::newRow("punctuation is no word (utterances)")
        << "utt" << punct << true << ""
        << QStringList{"lengths:     1     2     3     4     5     6  Mean",
                       "*MOT         0     0     0     1     0     1   5.0",
                       "*CHI         0     1     0     0     0     0   2.0"};
    // The first line has only punctuation and still counts as an utterance of length 1 beside the
    // 2 words of the second, mean 1.5.
    QTest::newRow("an utterance of punctuation only has length 1")
        << "utt" << file_lines(QStringLiteral("*CHI:\t, (...) \u201E .\n*CHI:\ta b .\n")) << false << ""
        << QStringList{"lengths:     1     2  Mean", "*CHI         1     1   1.5"};
    // Groups and retracings: a retraced word or group goes, every other
    // group keeps its words.
    QTest::newRow("retracing, utterances (english)")
        << "utt" << chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/retracing_eng.cha")))
        << false << ""
        << QStringList{"lengths:     1     2     3     4  Mean", "*CHI         1     5     2     1  2.33",
                       "*MOT         0     0     0     1   4.0"};
    QTest::newRow("retracing, utterances (french)")
        << "utt" << chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/retracing_fra.cha")))
        << false << ""
        << QStringList{"lengths:     1     2     3     4     5  Mean", "*MOT         0     0     0     1     0   4.0",
                       "*CHI         1     0     1     0     1   3.0"};
    // Seven utterances of 1 word and one of 2 give 9/8 = 1.125, printed as 1.12.
    QTest::newRow("means round half to even")
        << "utt" << file_lines(QStringLiteral("*CHI:\ta .\n").repeated(7) + "*CHI:\ta b .\n") << false << ""
        << QStringList{"lengths:     1     2  Mean", "*CHI         7     1  1.12"};
}

// Every builder gets the maximum 12 and output_tiers the same 12; turn_lengths_utts takes neither
// language nor box.
void TestLengthTables::tables()
{
    TestEnv env;
    QFETCH(QString, table);
    QFETCH(QStringList, lines);
    QFETCH(bool, unint);
    QFETCH(QString, do_tier);
    QFETCH(QStringList, expected);

    LengthTable t;
    if (table == u"word")
        t = word_lengths(lines, ENG, 12, unint);
    else if (table == u"utt")
        t = utt_lengths(lines, ENG, 12, unint);
    else if (table == u"turn_utts")
        t = turn_lengths_utts(lines, 12);
    else
        t = turn_lengths_words(lines, ENG, 12, unint);
    // An empty do_tier becomes nullopt, which asks output_tiers for every speaker, as the rows
    // with an empty do_tier show.
    const std::optional<QString> tier = do_tier.isEmpty() ? std::nullopt : std::optional<QString>(do_tier);
    QCOMPARE(output_tiers(t, 12, tier), expected);
}

// The rows try the maximum on a 20-letter *CHI word beside *MOT words of 1 to 5 letters; the two
// lambdas build the expected text in the table's format.
void TestLengthTables::maximum_column_data()
{
    QTest::addColumn<std::optional<qint64>>("maximum");
    QTest::addColumn<QStringList>("expected");

    // Each label is right-aligned in 6 characters, the last one with a + when it gathers all
    // longer words, so 13 with plus becomes three blanks and 13+.
    auto header = [](int last, bool plus) {
        QString h = QStringLiteral("lengths:");
        for (int i = 1; i <= last; ++i) {
            const QString label = QString::number(i) + (plus && i == last ? QStringLiteral("+") : QString());
            h += QString(6 - label.size(), u' ') + label;
        }
        return h + QStringLiteral("  Mean");
    };
    // The code is followed by a fixed four blanks and each count by a width of 6, so CHI gives
    // *CHI, 9 blanks, then 0; the mean is right-aligned in 6.
    auto row = [](const QString &code, const QList<int> &counts, const QString &mean) {
        QString r = u'*' + code + QStringLiteral("    ");
        for (int n : counts)
            r += QStringLiteral("%1").arg(n, 6);
        return r + QString(6 - mean.size(), u' ') + mean;
    };
    // Capped at 12, the 20-letter word falls into index 12, the 13+ column, and the *CHI mean
    // becomes 13.0, so the mean uses the capped length.
    QList<int> chi_capped(13, 0);
    chi_capped[12] = 1;
    QList<int> mot_capped(13, 0);
    for (int i = 0; i < 5; ++i)
        mot_capped[i] = 1;
    // Uncapped, the word fills the last of 20 columns; *MOT has 15 characters over 5 words, mean
    // 3.0, in both layouts.
    QList<int> chi_full(20, 0);
    chi_full[19] = 1;
    QList<int> mot_full(20, 0);
    for (int i = 0; i < 5; ++i)
        mot_full[i] = 1;

    const QStringList capped = {header(13, true), row("CHI", chi_capped, "13.0"), row("MOT", mot_capped, "3.0")};
    const QStringList full = {header(20, false), row("CHI", chi_full, "20.0"), row("MOT", mot_full, "3.0")};
    QTest::newRow("12: the long word in column 13+") << std::optional<qint64>(12) << capped;
    // No maximum, zero, a negative value and a maximum at or above the longest word all give the
    // same 20 plain columns.
    QTest::newRow("none") << std::optional<qint64>() << full;
    QTest::newRow("0 means none") << std::optional<qint64>(0) << full;
    QTest::newRow("a negative maximum means none") << std::optional<qint64>(-4) << full;
    QTest::newRow("a huge maximum caps nothing")
        << std::optional<qint64>(std::numeric_limits<qint64>::max()) << full;
    // 20 equals the longest word, so nothing is gathered and no + label appears.
    QTest::newRow("a maximum of 20 has no plus column")
        << std::optional<qint64>(20) << full;
}

void TestLengthTables::maximum_column()
{
    TestEnv env;
    QFETCH(std::optional<qint64>, maximum);
    QFETCH(QStringList, expected);
    const QStringList lines = file_lines("*CHI:\tabcdefghijklmnopqrst .\n*MOT:\ta bb ccc dddd eeeee .\n");
    // The same optional maximum goes to both calls; word_lengths is called here without the box
    // argument.
    QCOMPARE(output_tiers(word_lengths(lines, ENG, maximum), maximum), expected);
}

// A file with only headers and a comment, and an empty line list, give the same block: every table
// shrinks to a header with no columns and no rows.
void TestLengthTables::no_main_lines()
{
    TestEnv env;
    const QStringList expected = {
        "Words by length in characters", "lengths:  Mean", "Utterances by length in words", "lengths:  Mean",
        "Turns by length in utterances", "lengths:  Mean", "Turns by length in words", "/c/a.cha",
        "lengths:  Mean", "\n",
    };
    QCOMPARE(calc_lengths(file_lines("@Begin\n@Languages:\teng\n%com:\tnothing said\n@End\n"),
                          QStringLiteral("/c/a.cha"), LengthsOptions{}, ENG),
             expected);
    QCOMPARE(calc_lengths({}, QStringLiteral("/c/a.cha"), LengthsOptions{}, ENG), expected);
}

// filter_words returns the line with the markers xxx, yyy and www dropped unless unint is set.
void TestLengthTables::filter_words_cases_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("unint");
    QTest::addColumn<QString>("expected");
    QTest::newRow("markers go") << "xxx a yyy b www" << false << "a b";
    // With unint the line comes back as it is, double blank included; only without it is white
    // space collapsed, as the last row shows.
    QTest::newRow("kept when asked for") << "xxx a  yyy" << true << "xxx a  yyy";
    // Only a whole token equal to a marker goes, so xxxs and XXX stay.
    QTest::newRow("whole tokens only, case-sensitive") << "xxxs XXX" << false << "xxxs XXX";
    QTest::newRow("nothing left") << "xxx" << false << "";
    QTest::newRow("white space collapsed") << " a \t b " << false << "a b";
}

void TestLengthTables::filter_words_cases()
{
    TestEnv env;
    QFETCH(QString, line);
    QFETCH(bool, unint);
    QFETCH(QString, expected);
    QCOMPARE(filter_words(line, unint), expected);
}

// count gets a speaker, a length and a number, seen here as 1234567 entries of length 2: the mean
// is 2.0 and the column 1 cell still shows 0.
void TestLengthTables::wide_counts()
{
    TestEnv env;
    // A count wider than the column is printed whole and pushes the row.
    LengthTable t;
    t.count(QStringLiteral("CHI"), 2, 1234567);
    // The seven digits exceed the 6-character cell, so they follow the 0 of column 1 with no blank
    // between.
    QCOMPARE(output_tiers(t), (QStringList{"lengths:     1     2  Mean", "*CHI         01234567   2.0"}));
}

QTEST_GUILESS_MAIN(TestLengthTables)
#include "tst_length_tables.moc"
