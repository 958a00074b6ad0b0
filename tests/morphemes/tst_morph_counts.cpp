// The grammatical morpheme counts without widgets: each English and French
// test with its neighbours, the speaker's block of lines, the "@" cut, and
// the row's CSV field.
#include "test_env.h"

#include "chat_rules.h"
#include "morph_counts.h"
#include "text_file.h"

#include <QtTest>

using namespace brown;

namespace {

// The position of each label matches the index of the count it names in the array that morphs_eng
// returns. headers_and_languages checks that the same 14 labels, in this order, follow "File" in
// ENG_HEADER.
const char *const ENG_LABELS[] = {"PRESP", "prep:in", "prep:on", "PL",     "irr_PAST", "poss",   "un_cop",
                                  "det:art", "PAST",  "3S",      "irr_3S", "un_aux",   "con_cop", "con_aux"};
// These are the 11 French labels, in the order of morphs_fra's counts and of FRA_HEADER after
// "File".
const char *const FRA_LABELS[] = {"art:le", "art:un", "agr",     "pl",   "prep:de", "prep:a",
                                  "sub:cl", "pron:y", "pron:en", "futp", "neg"};

// The counts that are not 0, as "PL 2, poss 1" (column order), or "-".
template <std::size_t N>
QString nonzero(const std::array<qint64, N> &counts, const char *const (&labels)[N])
{
    // Each count that is not zero becomes "label n", in column order. For example, counts 0, 2, 1
    // with ENG_LABELS give "PRESP" nothing and yield "prep:in 2, prep:on 1". The shared template
    // size N means that a label array and a count array of different lengths do not compile.
    QStringList out;
    for (std::size_t i = 0; i < N; ++i)
        if (counts[i])
            out << QStringLiteral("%1 %2").arg(QLatin1String(labels[i])).arg(counts[i]);
    // An array of all zeros gives "-", which is the value that the "nothing" rows expect.
    return out.isEmpty() ? QStringLiteral("-") : out.join(QStringLiteral(", "));
}

// One utterance of the child with the given %mor text, as read from a file.
QStringList one_tier(const QString &mor)
{
    // Each %mor text is wrapped in a child main line and a tier ending in " .", so a data row
    // gives only its tokens. file_lines then splits the text as it would a file.
    return chat::file_lines(QStringLiteral("*CHI:\tx .\n%mor:\t") + mor + QStringLiteral(" .\n"));
}

// The speaker defaults to CHI, and "eng" is passed as the language code of the lines.
QString eng(const QStringList &lines, const QString &speaker = QStringLiteral("CHI"))
{
    return nonzero(morphs_eng(lines, speaker, QStringLiteral("eng")), ENG_LABELS);
}

QString fra(const QStringList &lines, const QString &speaker = QStringLiteral("CHI"))
{
    return nonzero(morphs_fra(lines, speaker, QStringLiteral("fra")), FRA_LABELS);
}

// The fixture name is appended to the test-data directory, then read and split as a file's lines.
QStringList fixture_lines(const QString &name)
{
    return chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/") + name));
}

} // namespace

// QtTest runs each private slot as a test and feeds every slot that has a _data twin one row at a
// time from it.
class TestMorphCounts : public QObject {
    Q_OBJECT
private slots:
    void english_tokens_data();
    void english_tokens();
    void french_tokens_data();
    void french_tokens();
    void speaker_blocks_data();
    void speaker_blocks();
    void at_sign_cut_data();
    void at_sign_cut();
    void at_sign_cut_in_french();
    void fixtures();
    void rows_data();
    void rows();
    void headers_and_languages();
    void columns_and_their_examples();
    void tag_style_data();
    void tag_style();
};

// Each row is one child %mor tier, with the nonzero counts expected in column order.
void TestMorphCounts::english_tokens_data()
{
    QTest::addColumn<QString>("mor");
    QTest::addColumn<QString>("expected");

    QTest::newRow("present progressive") << "part|run-PRESP" << "PRESP 1";
    QTest::newRow("prep|on and prep|in") << "prep|on prep|in prep|in" << "prep:in 2, prep:on 1";
    // Only the exact words prep|in and prep|on count, so onto and inside add nothing.
    QTest::newRow("longer than prep|on") << "prep|onto prep|inside" << "-";
    QTest::newRow("plural") << "n|dog-PL n|cat-PL" << "PL 2";
    // &PASTP counts as an irregular past just as &PAST does, giving irr_PAST 2.
    QTest::newRow("irregular past, also &PASTP") << "v|go&PAST v|take&PASTP" << "irr_PAST 2";
    QTest::newRow("regular past, also -PASTP") << "v|walk-PAST v|bake-PASTP" << "PAST 2";
    // Of these five tokens only ~poss|s counts; det:poss and pro:poss categories are not
    // possessives here.
    QTest::newRow("the possessive, not the possessive determiners and pronouns")
        << "n:prop|Mommy~poss|s det:poss|my pro:poss|mine pro:poss:det|your" << "poss 1";
    // Two -POSS suffixes and the standalone poss|s give poss 3, while cookie-PL adds PL 1.
    QTest::newRow("the possessive suffix and a standalone poss|s")
        << "adj|Eve&dn-POSS n|cookie-PL-POSS poss|s" << "PL 1, poss 3";
    // Here -PROG counts as PRESP, det|the and det|a count as det:art, and v:cop|be&3S counts as
    // un_cop, or as con_cop after a tilde. No irr_3S is counted for the copula.
    QTest::newRow("later codes: progressive, articles, copulas")
        << "part|run-PROG det|the det|a v:cop|be&3S pro|it~v:cop|be&3S"
        << "PRESP 1, un_cop 1, det:art 2, con_cop 1";
    // &PERF counts as irregular past and -PERF as regular past.
    QTest::newRow("later codes: perfect participles") << "part|take&PERF part|walk-PERF" << "irr_PAST 1, PAST 1";
    // -PROGRESS and -Def-Art do not match, so a code counts only as a whole piece.
    QTest::newRow("later codes only where whole") << "n|x-PROGRESS det|an det|the-Def-Art" << "-";
    // One token can add to two columns.
    QTest::newRow("plural and possessive in one token") << "n|dog-PL~poss|s" << "PL 1, poss 1";
    // The contracted copula adds only con_cop, with neither un_cop nor irr_3S.
    QTest::newRow("contracted copula, not also uncontracted") << "pro:sub|he~cop|be&3S" << "con_cop 1";
    // cop|be&PAST adds both irr_PAST and un_cop, while cop|be&3S adds only un_cop.
    QTest::newRow("uncontracted copula") << "cop|be&3S cop|be&PAST" << "irr_PAST 1, un_cop 2";
    QTest::newRow("contracted auxiliary") << "pro:sub|it~aux|be&3S" << "con_aux 1";
    // Two uncontracted auxiliary tokens give only un_aux 1.
    QTest::newRow("uncontracted auxiliary") << "aux|be&3S aux|be&PRES" << "un_aux 1";
    // det:art|an and det:art|thee are not counted.
    QTest::newRow("articles a and the, not an") << "det:art|the det:art|a det:art|an det:art|thee"
                                                << "det:art 2";
    // An article followed by a tilde and another word is not at the token's end, so it adds
    // nothing.
    QTest::newRow("article at the token's end only") << "det:art|the~n|x" << "-";
    // The $ does not split English tokens, so the copula stays uncontracted, un_cop rather than
    // con_cop.
    QTest::newRow("an English token is not split at $ either") << "pro:sub|he$cop|be&3S" << "un_cop 1";
    // -3S counts as regular, while &3S on have and do counts as irregular third person.
    QTest::newRow("third person") << "v|run-3S v|have&3S aux|do&3S" << "3S 1, irr_3S 2";
    QTest::newRow("nothing") << "pro|I v|want n|cookie" << "-";
    // xxx, yyy, www, "&-" and "0"-prefixed tokens are skipped, even 0det:art|the.
    QTest::newRow("skipped tokens") << "xxx 0det:art|the &-uh yyy www" << "-";
    // The [: ...] replacement and the <...> [/] retracing are dropped, so only dog-PL and pig-PL
    // remain.
    QTest::newRow("the clean-up drops bracketed material")
        << "n|dog-PL [: n|cat-PL] <n|cow-PL> [/] n|pig-PL" << "PL 2";
}

// Each row's tier goes through one_tier and eng, and the result is compared as a string.
void TestMorphCounts::english_tokens()
{
    QFETCH(QString, mor);
    QFETCH(QString, expected);
    QCOMPARE(eng(one_tier(mor)), expected);
}

// These are the French rows. Agreement and plural compare a noun with the piece just before it
// after splitting.
void TestMorphCounts::french_tokens_data()
{
    QTest::addColumn<QString>("mor");
    QTest::addColumn<QString>("expected");

    // agr counts a noun directly after det|le with the same gender.
    QTest::newRow("masculine agreement") << "det|le-Masc noun|chat-Masc" << "art:le 1, agr 1";
    QTest::newRow("feminine agreement") << "det|le-Fem noun|table-Fem" << "art:le 1, agr 1";
    QTest::newRow("no agreement across genders") << "det|le-Fem noun|chat-Masc" << "art:le 1";
    // pl needs plural on both det|le and the noun.
    QTest::newRow("plural after a masculine plural article")
        << "det|le-Masc-Plur noun|chat-Masc-Plur" << "art:le 1, pl 1";
    QTest::newRow("plural noun after a singular article") << "det|le-Masc noun|chat-Masc-Plur" << "art:le 1";
    // An article other than le gives no agreement.
    QTest::newRow("only after det|le") << "det|un-Masc noun|chat-Masc" << "art:un 1";
    // A noun with no piece before it cannot agree.
    QTest::newRow("noun at position 0") << "noun|chat-Masc det|le-Masc" << "art:le 1";
    // The empty piece after the tilde sits between article and noun, so the noun's predecessor is
    // empty and no agr is counted.
    QTest::newRow("the piece before is the split's, empty ones included")
        << "det|le-Masc~ noun|chat-Masc" << "art:le 1";
    // Of adp|à and adp|a only one prep:a is counted, and adp|des adds nothing.
    QTest::newRow("prepositions") << "adp|de adp|\u00e0 adp|a adp|des" << "prep:de 1, prep:a 1";
    QTest::newRow("a with a combining accent is not \u00e0") << "adp|a\u0300" << "-";
    // An accusative pron|le is not a subject clitic; only the -Nom form counts.
    QTest::newRow("subject clitics and y, en") << "pron|il-Prs-Nom pron|le-Prs-Acc pron|y pron|en"
                                               << "sub:cl 1, pron:y 1, pron:en 1";
    QTest::newRow("clitics split at the tilde")
        << "pron|je-Prs-Nom~verb|aller-Fin verb|manger-Inf" << "sub:cl 1, futp 1";
    // futp counts a finite aller with an infinitive up to three pieces later: aller at 0 and
    // manger at 3 counts.
    QTest::newRow("future: infinitive three pieces on")
        << "verb|aller-Fin adv|bien adv|vite verb|manger-Inf" << "futp 1";
    // The infinitive is four pieces on, so nothing is counted.
    QTest::newRow("future: infinitive four pieces on")
        << "verb|aller-Fin adv|bien adv|vite adv|encore verb|manger-Inf" << "-";
    // The pieces are aller 0, empty 1, empty 2, bien 3 and manger 4. That puts the infinitive four
    // on, so nothing is counted.
    QTest::newRow("future: empty pieces keep their places")
        << "verb|aller-Fin~~~adv|bien verb|manger-Inf" << "-";
    // xxx still holds place 1, so manger at 2 is within reach.
    QTest::newRow("future: a skipped token keeps its place")
        << "verb|aller-Fin xxx verb|manger-Inf" << "futp 1";
    // Three infinitives after one aller still give futp 1.
    QTest::newRow("future: once however many infinitives")
        << "verb|aller-Fin verb|a-Inf verb|b-Inf verb|c-Inf" << "futp 1";
    // An infinitive aller does not start the future.
    QTest::newRow("future: not a finite aller") << "verb|aller-Inf verb|manger-Inf" << "-";
    // neg counts adv|pas directly followed by a verb.
    QTest::newRow("negation") << "adv|pas verb|manger-Inf" << "neg 1";
    QTest::newRow("negation needs a verb next") << "adv|pas noun|chat" << "-";
    QTest::newRow("negation as the last piece") << "verb|manger-Fin adv|pas" << "-";
    // A leading tilde gives an empty first piece, which does not block agreement.
    QTest::newRow("a tilde at the start") << "~det|le-Masc noun|chat-Masc" << "art:le 1, agr 1";
    // "$" joins an elided clitic to its host as "~" joins a clitic.
    QTest::newRow("elided clitics split at $")
        << "pron|ce$verb|\u00eatre-Fin det|le-Def-Fem-Sing$noun|eau-Fem-Sing" << "art:le 1, agr 1";
    QTest::newRow("a subject clitic joined by $")
        << "pron|je-Prs-Nom$verb|aller-Fin verb|manger-Inf" << "sub:cl 1, futp 1";
    QTest::newRow("a $ at the start") << "$det|le-Masc noun|chat-Masc" << "art:le 1, agr 1";
    // The pieces are split at both signs, so pas sits before manger and counts as neg.
    QTest::newRow("$ and ~ in one token") << "pron|je-Prs-Nom~verb|aller-Fin$adv|pas$verb|manger-Inf"
                                          << "sub:cl 1, futp 1, neg 1";
    QTest::newRow("nothing") << "intj|oui" << "-";
}

void TestMorphCounts::french_tokens()
{
    QFETCH(QString, mor);
    QFETCH(QString, expected);
    QCOMPARE(fra(one_tier(mor)), expected);
}

// Each row gives a whole text, a speaker pattern and the expected counts. The text is split as a
// file unless it is empty.
void TestMorphCounts::speaker_blocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<QString>("expected");

    // The tier before any main line belongs to no speaker. The other tiers belong to the last main
    // line above them, whatever tiers or headers come between.
    const QString before_and_after = QStringLiteral(
        "%mor:\tn|a-PL .\n"                                   // before any main line
        "*CHI:\tx .\n%gra:\t1|0|ROOT\n@Comment:\tc\n%mor:\tn|b-PL .\n" // counted past other tiers
        "%mor:\tn|c-PL .\n"                                   // a second %mor still counts
        "*MOT:\tx .\n%mor:\tn|d-PL n|e-PL .\n"                // the mother's
        "*CHI:\tx .\n%mor:\tn|f-PL .\n");
    QTest::newRow("the child's blocks") << before_and_after << "CHI" << "PL 3";
    QTest::newRow("the mother's blocks") << before_and_after << "MOT" << "PL 2";
    // With "..." every speaker counts from the first main line on: b, c, d, e and f, but not a.
    QTest::newRow("all speakers: from the first main line on") << before_and_after << "..." << "PL 5";
    // The group pattern matches MOT here, giving d and e.
    QTest::newRow("caregiver") << before_and_after << "(MOT|FAT|TAR|GRF|GRM|CAR)" << "PL 2";
    // *CHIX counts for CHI, so the speaker code is matched as a prefix.
    QTest::newRow("a code that begins with the speaker's")
        << "*CHIX:\tx .\n%mor:\tn|a-PL .\n" << "CHI" << "PL 1";
    // A tab or space must follow "%mor:" for the line to count as a tier.
    QTest::newRow("no white space after the colon") << "*CHI:\tx .\n%mor:n|a-PL .\n" << "CHI" << "-";
    // Neither %xmor nor "%mor :" is a %mor tier.
    QTest::newRow("a tier whose name ends in mor")
        << "*CHI:\tx .\n%xmor:\tn|a-PL .\n%mor :\tn|b-PL .\n" << "CHI" << "-";
    QTest::newRow("no main line of the speaker") << "*MOT:\tx .\n%mor:\tn|a-PL .\n" << "CHI" << "-";
    QTest::newRow("no lines") << "" << "CHI" << "-";
}

void TestMorphCounts::speaker_blocks()
{
    QFETCH(QString, text);
    QFETCH(QString, speaker);
    QFETCH(QString, expected);
    // An empty text is passed as an empty list rather than through file_lines.
    const QStringList lines = text.isEmpty() ? QStringList{} : chat::file_lines(text);
    QCOMPARE(eng(lines, speaker), expected);
}

void TestMorphCounts::at_sign_cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The joined tier is one line, from a file as from the Input tab: its
    // first "@" cuts it to its end, continuation lines included.
    QTest::newRow("an @ on the first line cuts the continuation lines")
        << "*CHI:\tx .\n%mor:\tn|a-PL @x n|b-PL\n\tn|c-PL @y n|d-PL\n\tn|e-PL .\n" << "PL 1";
    // The cut comes after c-PL, leaving a, b and c.
    QTest::newRow("an @ on a continuation line")
        << "*CHI:\tx .\n%mor:\tn|a-PL n|b-PL\n\tn|c-PL @y n|d-PL\n\tn|e-PL .\n" << "PL 3";
    QTest::newRow("a joined tier without @") << "*CHI:\tx .\n%mor:\tn|a-PL\n\tn|b-PL\n\tn|c-PL .\n" << "PL 3";
    // An "@" that ends a physical line still drops the continuation line after it.
    QTest::newRow("an @ at the end of a physical line")
        << "*CHI:\tx .\n%mor:\tn|a-PL@\n\tn|b-PL .\n" << "PL 1";
}

// Each text must give the same counts split as a file, as Input tab text and as a file with CRLF
// line ends.
void TestMorphCounts::at_sign_cut()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(eng(chat::file_lines(text)), expected);
    QCOMPARE(eng(chat::input_lines(text)), expected);
    QString crlf = text;
    // Every LF becomes CRLF, so the join of continuation lines and the cut are checked with
    // carriage returns present.
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QCOMPARE(eng(chat::file_lines(crlf)), expected);
}

void TestMorphCounts::at_sign_cut_in_french()
{
    // The same cut before the split.
    QCOMPARE(fra(chat::file_lines(QStringLiteral("*CHI:\tx .\n%mor:\tdet|le-Masc@s noun|chat-Masc .\n"))),
             QStringLiteral("art:le 1"));
    // The "@" cuts the continuation line, so det|un-Masc never adds art:un.
    QCOMPARE(fra(chat::file_lines(QStringLiteral("*CHI:\tx .\n%mor:\tdet|le-Masc@s\n\tdet|un-Masc .\n"))),
             QStringLiteral("art:le 1"));
}

void TestMorphCounts::fixtures()
{
    const QStringList e = fixture_lines(QStringLiteral("brown_eng.cha"));
    // The "@" on the first line of the child's last tier cuts its
    // continuation line off (det:art|the and v|have&3S).
    QCOMPARE(eng(e), QStringLiteral("PRESP 1, prep:on 1, PL 1, irr_PAST 1, poss 1, un_cop 1, det:art 1, "
                                    "PAST 1, con_aux 1"));
    // These are the mother's counts from the same English fixture.
    QCOMPARE(eng(e, QStringLiteral("MOT")), QStringLiteral("prep:in 1, det:art 1, con_cop 1"));
    const QStringList f = fixture_lines(QStringLiteral("brown_fra.cha"));
    // The French fixture, counted for the child.
    QCOMPARE(fra(f), QStringLiteral("art:le 4, art:un 1, agr 3, pl 1, prep:de 1, prep:a 1, sub:cl 1, futp 1, neg 1"));
    QCOMPARE(fra(f, QStringLiteral("MOT")), QStringLiteral("sub:cl 1, pron:y 1, pron:en 1"));
}

void TestMorphCounts::rows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    // A CSV row starts with the path's file name and then holds every count, zeros included, as
    // 1,0,2.
    QTest::newRow("path") << "/data/kids/anna01.cha" << "anna01.cha,1,0,2";
    QTest::newRow("Input tab") << "Input tab" << "Input tab,1,0,2";
    // A name with a comma is quoted.
    QTest::newRow("a comma") << "/d/anna,01.cha" << "\"anna,01.cha\",1,0,2";
    // Quotes inside the name are doubled inside the quoted field, so the "best".cha becomes "the
    // ""best"".cha".
    QTest::newRow("a double quote") << "/d/the \"best\".cha" << "\"the \"\"best\"\".cha\",1,0,2";
    // A carriage return also makes the field quoted.
    QTest::newRow("a line end") << "/d/a\rb.cha" << "\"a\rb.cha\",1,0,2";
    // Only the file name enters the row, so a comma in the folder leaves it unquoted.
    QTest::newRow("a comma in the folder only") << "/d,e/a.cha" << "a.cha,1,0,2";
}

void TestMorphCounts::rows()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QCOMPARE(row(file, std::array<qint64, 3>{1, 0, 2}), expected);
}

// Headers, the choice of table and the line for an unsupported language.
void TestMorphCounts::headers_and_languages()
{
    QCOMPARE(ENG_HEADER, QStringLiteral("File,PRESP,prep:in,prep:on,PL,irr_PAST,poss,un_cop,det:art,PAST,3S,"
                                        "irr_3S,un_aux,con_cop,con_aux"));
    QCOMPARE(FRA_HEADER, QStringLiteral("File,art:le,art:un,agr,pl,prep:de,prep:a,sub:cl,pron:y,pron:en,futp,neg"));
    QCOMPARE(ENG_HEADER.count(u','), 14);
    QCOMPARE(FRA_HEADER.count(u','), 11);
    QCOMPARE(table_of(QStringLiteral("eng")), Table::eng);
    QCOMPARE(table_of(QStringLiteral("fra")), Table::fra);
    // table_of matches the code case by case, so "ENG" gives Table::none.
    QCOMPARE(table_of(QStringLiteral("ENG")), Table::none);
    QCOMPARE(table_of(QStringLiteral("spa")), Table::none);
    // The line names the transcript as its row would.
    QCOMPARE(unsupported_line(QStringLiteral("/d/b.cha"), QStringLiteral("spa")),
             QStringLiteral("b.cha: Morphemes: unsupported language - spa"));
    QCOMPARE(unsupported_line(QStringLiteral("Input tab"), QStringLiteral("ENG")),
             QStringLiteral("Input tab: Morphemes: unsupported language - ENG"));
    // A name needing quotes is quoted in this line as in a row.
    QCOMPARE(unsupported_line(QStringLiteral("/d/a, b.cha"), QStringLiteral("spa")),
             QStringLiteral("\"a, b.cha\": Morphemes: unsupported language - spa"));
}

void TestMorphCounts::columns_and_their_examples()
{
    // The columns are the header's, and each example, in the style of tags
    // that the counts read, counts in its own column and is told nothing.
    QStringList eng_labels{QStringLiteral("File")};
    // For each column, its label is collected and its example is counted alone. The count at the
    // column's own index must be above zero, and the watch, built for the style that the table
    // reads, must report no note.
    for (std::size_t i = 0; i < eng_columns().size(); ++i) {
        const Column &c = eng_columns()[i];
        eng_labels << c.label;
        chat::MorTagWatch watch(style_read(Table::eng));
        QVERIFY2(morphs_eng(one_tier(c.example), QStringLiteral("CHI"), QStringLiteral("eng"), &watch)[i] > 0,
                 qPrintable(c.example));
        QVERIFY2(watch.note() == chat::MorTagWatch::Note::none, qPrintable(c.example));
    }
    // The collected labels must equal the header, so the columns and the header cannot drift
    // apart.
    QCOMPARE(eng_labels.join(u','), ENG_HEADER);
    QStringList fra_labels{QStringLiteral("File")};
    for (std::size_t i = 0; i < fra_columns().size(); ++i) {
        const Column &c = fra_columns()[i];
        fra_labels << c.label;
        chat::MorTagWatch watch(style_read(Table::fra));
        QVERIFY2(morphs_fra(one_tier(c.example), QStringLiteral("CHI"), QStringLiteral("fra"), &watch)[i] > 0,
                 qPrintable(c.example));
        QVERIFY2(watch.note() == chat::MorTagWatch::Note::none, qPrintable(c.example));
    }
    QCOMPARE(fra_labels.join(u','), FRA_HEADER);

}

// Each row gives a language, a text, a speaker and the note expected from the watch. The note
// travels as an int, which QTest columns accept without a metatype declaration.
void TestMorphCounts::tag_style_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text"); // as read from a file
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<int>("note"); // a chat::MorTagWatch::Note

    const QString eng = QStringLiteral("eng");
    const QString fra = QStringLiteral("fra");
    const int none = int(chat::MorTagWatch::Note::none);
    const int other = int(chat::MorTagWatch::Note::other_style);
    const int no_tier = int(chat::MorTagWatch::Note::no_tier);
    // Tags in the style that the table reads give no note.
    QTest::newRow("English, counted") << eng << "*CHI:\tx .\n%mor:\tn|dog-PL .\n" << "CHI" << none;
    // A young child's row of zeros in the style that is read.
    QTest::newRow("English, read but nothing counted")
        << eng << "*CHI:\tx .\n%mor:\tco|more n|ball .\n" << "CHI" << none;
    // The newer pron, verb and noun tags in English give other_style.
    QTest::newRow("English, newer tags") << eng << "*CHI:\tx .\n%mor:\tpron|I verb|want-Fin noun|ball .\n"
                                         << "CHI" << other;
    // det and aux are written by both styles: they do not make newer tags
    // read.
    QTest::newRow("English, newer tags with shared categories")
        << eng << "*CHI:\tx .\n%mor:\tdet|the-Def-Art noun|wheel-Plur aux|be-Fin-Ind-Pres-S3 .\n" << "CHI"
        << other;
    QTest::newRow("English, a colon tells the older style")
        << eng << "*CHI:\tx .\n%mor:\tpro:poss|mine .\n" << "CHI" << none;
    QTest::newRow("English, a clitic of the newer style")
        << eng << "*CHI:\tx .\n%mor:\tpron|it~verb|be .\n" << "CHI" << other;
    QTest::newRow("English, the older style after a tilde")
        << eng << "*CHI:\tx .\n%mor:\tadv|there~cop|be&3S .\n" << "CHI" << none;
    QTest::newRow("French, older tags")
        << fra << "*CHI:\tx .\n%mor:\tdet:art|le&m n|chat prep|de pro:subj|il v|aller .\n" << "CHI" << other;
    // adv and det are written by both styles.
    QTest::newRow("French, older tags with shared categories")
        << fra << "*CHI:\tx .\n%mor:\tdet|le adv|pas n|chat .\n" << "CHI" << other;
    QTest::newRow("French, read but nothing counted")
        << fra << "*CHI:\tx .\n%mor:\tnoun|chat-Masc-Sing .\n" << "CHI" << none;
    // French clitics are items of their own.
    QTest::newRow("French, read after a tilde") << fra << "*CHI:\tx .\n%mor:\tco|oui~noun|chat .\n" << "CHI"
                                                << none;
    // Only the chosen speaker's items tell.
    QTest::newRow("another speaker's tags are read")
        << fra << "*MOT:\tx .\n%mor:\tnoun|chat .\n*CHI:\tx .\n%mor:\tn|chat .\n" << "CHI" << other;
    // A speaker with no %mor tier gives no_tier.
    QTest::newRow("no %mor tier") << eng << "*CHI:\tno tier here .\n" << "CHI" << no_tier;
    QTest::newRow("a %mor tier for another speaker only")
        << fra << "*CHI:\tx .\n*MOT:\tx .\n%mor:\tnoun|chat .\n" << "CHI" << no_tier;
    // One utterance with a tier is enough for no note.
    QTest::newRow("one utterance of two with a tier")
        << eng << "*CHI:\tx .\n*CHI:\ty .\n%mor:\tn|y .\n" << "CHI" << none;
    // Nothing to judge: no utterance of the speaker, or no item with a
    // category.
    QTest::newRow("speaker absent") << eng << "*MOT:\tx .\n%mor:\tpron|I .\n" << "CHI" << none;
    QTest::newRow("items without a category") << eng << "*CHI:\tx .\n%mor:\thello there .\n" << "CHI" << none;
    // Nonword items are not judged, so no note arises.
    QTest::newRow("nonword items") << eng << "*CHI:\tx .\n%mor:\txxx 0pron|I &-verb|go .\n" << "CHI" << none;
}

void TestMorphCounts::tag_style()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(QString, speaker);
    QFETCH(int, note);
    // Any table other than eng is counted with morphs_fra, so the rows use only eng and fra.
    const Table table = table_of(lang);
    chat::MorTagWatch watch(style_read(table));
    if (table == Table::eng)
        morphs_eng(chat::file_lines(text), speaker, lang, &watch);
    else
        morphs_fra(chat::file_lines(text), speaker, lang, &watch);
    QCOMPARE(int(watch.note()), note);
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMorphCounts)
#include "tst_morph_counts.moc"
