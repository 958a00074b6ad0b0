// The searches of the maximums form, without widgets: the longest utterances
// (words or morphemes, English and French), the longest words, the top-N rule,
// and the result lines of one input.
#include "test_env.h"

#include "chat_rules.h"
#include "max_count.h"
#include "text_file.h"

#include <QtTest>

using namespace maxcount;

// Registers Note as a metatype, so it can be a QTest column type in tag_notes_data.
Q_DECLARE_METATYPE(chat::MorTagWatch::Note)

namespace {

// A fixture of the test data folder is read as text and split into lines by chat::file_lines, as a
// transcript would be.
QStringList fixture_lines(const QString &name)
{
    return chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/") + name));
}

// A test's input: "@name" for a fixture of tests/data, else the transcript
// text itself.
QStringList input_of(const QString &source)
{
    // A source led by "@" names a fixture file; any other source is transcript text.
    return source.startsWith(u'@') ? fixture_lines(source.mid(1)) : chat::file_lines(source);
}

// Passed where a speaker code goes, it picks the lines of the caregivers, as the caregiver rows
// show with MOT's utterances.
const QString CAREGIVER = QStringLiteral("(MOT|FAT|TAR|GRF|GRM|CAR)");

} // namespace

class TestMaxCount : public QObject {
    Q_OBJECT

private slots:
    void utterances_data();
    void utterances();
    void words_data();
    void words();
    void headings_data();
    void headings();
    void result_block();
    void french_places_data();
    void french_places();
    void item_joins_data();
    void item_joins();
    void compounds();
    void tag_notes_data();
    void tag_notes();
};

// The columns follow max_utt's arguments in order: lines, lang, speaker, bywords, ignore_utts,
// ignore_words, top, dups, minim.
void TestMaxCount::utterances_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<bool>("bywords");
    QTest::addColumn<bool>("ignore_utts");
    QTest::addColumn<bool>("ignore_words");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<bool>("dups");
    QTest::addColumn<qint64>("minim");
    QTest::addColumn<QStringList>("expected");

    const QString eng = QStringLiteral("@max_eng.cha");
    const QString fra = QStringLiteral("@max_fra.cha");
    // Four child utterances of 5, 2, 7 and 2 words.
    const QString spread = QStringLiteral("*CHI:\ta b c d e .\n*CHI:\tf g .\n*CHI:\th i j k l m n .\n*CHI:\to p .\n");

    // An item only as long as the shortest one kept does not take its place, so of two 2-word
    // utterances the first stays.
    QTest::newRow("top 1 keeps the first of the longest")
        << QStringLiteral("*CHI:\tone two .\n*CHI:\tthree four .\n") << "eng" << "CHI" << true << true << true
        << qint64(1) << false << qint64(1) << QStringList{"\"one two\" (2 words)"};
    // a–e, f g and h–n fill the three places. "o p" only ties with the shortest, so it is not
    // kept. The list comes out shortest first.
    QTest::newRow("top 3 of lengths 5 2 7 2")
        << spread << "eng" << "CHI" << true << true << true << qint64(3) << false << qint64(1)
        << QStringList{"\"f g\" (2 words)", "\"a b c d e\" (5 words)", "\"h i j k l m n\" (7 words)"};
    // Utterances under the minimum of 3 words are never stored, so only 2 of the allowed 5 remain.
    QTest::newRow("minimum 3 drops the short ones")
        << spread << "eng" << "CHI" << true << true << true << qint64(5) << false << qint64(3)
        << QStringList{"\"a b c d e\" (5 words)", "\"h i j k l m n\" (7 words)"};
    // A top of 0 or below keeps nothing.
    QTest::newRow("top 0 keeps nothing")
        << spread << "eng" << "CHI" << true << true << true << qint64(0) << false << qint64(1) << QStringList{};
    QTest::newRow("negative top keeps nothing")
        << spread << "eng" << "CHI" << true << true << true << qint64(-3) << false << qint64(1) << QStringList{};
    // The texts match once the terminator is gone, so with dups false the second is refused.
    QTest::newRow("duplicates refused")
        << QStringLiteral("*CHI:\tmore milk .\n*CHI:\tmore milk !\n") << "eng" << "CHI" << true << true << true
        << qint64(2) << false << qint64(1) << QStringList{"\"more milk\" (2 words)"};
    QTest::newRow("duplicates allowed")
        << QStringLiteral("*CHI:\tmore milk .\n*CHI:\tmore milk !\n") << "eng" << "CHI" << true << true << true
        << qint64(2) << true << qint64(1) << QStringList{"\"more milk\" (2 words)", "\"more milk\" (2 words)"};
    // The text goes out inside the quotes unchanged, with no escaping.
    QTest::newRow("a quote in the text stays as it is")
        << QStringLiteral("*CHI:\tsay \"hi\" now .\n") << "eng" << "CHI" << true << true << true << qint64(1)
        << false << qint64(1) << QStringList{"\"say \"hi\" now\" (3 words)"};
    QTest::newRow("English words, child")
        << eng << "eng" << "CHI" << true << true << true << qint64(1) << false << qint64(1)
        << QStringList{"\"I wanted the cookies\" (4 words)"};
    QTest::newRow("English morphemes split at hyphens and tildes")
        << eng << "eng" << "CHI" << false << true << true << qint64(3) << false << qint64(1)
        << QStringList{"\"doggie\" (1 morphemes)", "\"oh it's a big dog\" (5 morphemes)",
                       "\"I wanted the cookies\" (6 morphemes)"};
    // Here only the tildes split, so the cookies utterance falls to 4 and the order changes.
    QTest::newRow("other languages split morphemes at tildes only")
        << eng << "spa" << "CHI" << false << true << true << qint64(3) << false << qint64(1)
        << QStringList{"\"doggie\" (1 morphemes)", "\"I wanted the cookies\" (4 morphemes)",
                       "\"oh it's a big dog\" (5 morphemes)"};
    // ignore_utts false keeps "xxx cookie". ignore_words true leaves xxx uncounted, so it is 1
    // word.
    QTest::newRow("unintelligible utterance kept, marker not counted")
        << eng << "eng" << "CHI" << true << false << true << qint64(5) << false << qint64(1)
        << QStringList{"\"xxx cookie\" (1 words)", "\"doggie\" (1 words)", "\"I wanted the cookies\" (4 words)",
                       "\"oh it's a big dog\" (4 words)"};
    // With xxx counted, the same utterance has 2 words and moves after "doggie".
    QTest::newRow("unintelligible utterance kept, marker counted")
        << eng << "eng" << "CHI" << true << false << false << qint64(5) << false << qint64(1)
        << QStringList{"\"doggie\" (1 words)", "\"xxx cookie\" (2 words)", "\"I wanted the cookies\" (4 words)",
                       "\"oh it's a big dog\" (4 words)"};
    // The %mor tier of the dropped xxx utterance is not paired with the next main line. Otherwise
    // the counts would differ from the row above.
    QTest::newRow("a dropped utterance takes its %mor tier along")
        << eng << "eng" << "CHI" << false << true << true << qint64(5) << false << qint64(1)
        << QStringList{"\"doggie\" (1 morphemes)", "\"oh it's a big dog\" (5 morphemes)",
                       "\"I wanted the cookies\" (6 morphemes)"};
    QTest::newRow("a kept unintelligible utterance counts its %mor tier")
        << eng << "eng" << "CHI" << false << false << true << qint64(5) << false << qint64(1)
        << QStringList{"\"xxx cookie\" (1 morphemes)", "\"doggie\" (1 morphemes)",
                       "\"oh it's a big dog\" (5 morphemes)", "\"I wanted the cookies\" (6 morphemes)"};
    // xxx inside "xxxs" is enough to drop the utterance, so only "yes" is left of the two allowed.
    QTest::newRow("xxx inside a longer word drops the utterance")
        << QStringLiteral("*CHI:\txxxs here now .\n*CHI:\tyes .\n") << "eng" << "CHI" << true << true << true
        << qint64(2) << false << qint64(1) << QStringList{"\"yes\" (1 words)"};
    QTest::newRow("caregiver")
        << eng << "eng" << CAREGIVER << true << true << true << qint64(2) << false << qint64(1)
        << QStringList{"\"do you want more\" (4 words)", "\"look at the doggie over there\" (6 words)"};
    // The first two four-word utterances fill the store; the six-word one
    // takes the place of both, and the last one refills it.
    QTest::newRow("all speakers; a longer item replaces every text of the shortest length")
        << eng << "eng" << "..." << true << true << true << qint64(2) << false << qint64(1)
        << QStringList{"\"doggie\" (1 words)", "\"look at the doggie over there\" (6 words)"};
    // Groups and retracings: the text kept is the utterance as said.
    QTest::newRow("retracing, English words")
        << QStringLiteral("@retracing_eng.cha") << "eng" << "CHI" << true << true << true << qint64(1) << false
        << qint64(1) << QStringList{"\"I I need it\" (4 words)"};
    // The group's words stay in the text and in the morpheme count.
    QTest::newRow("retracing, English morphemes: an uncertain group keeps its words")
        << QStringLiteral("@retracing_eng.cha") << "eng" << "CHI" << false << true << true << qint64(1) << false
        << qint64(1) << QStringList{"\"the dog runs\" (4 morphemes)"};
    QTest::newRow("retracing, French words: an overlap code opens no group")
        << QStringLiteral("@retracing_fra.cha") << "fra" << "CHI" << true << true << true << qint64(3) << false
        << qint64(1)
        << QStringList{"\"oui\" (1 words)", "\"le chat dort\" (3 words)",
                       "\"tu veux qu'on les prenne\" (5 words)"};
    // The French verb rule only applies to morphemes, so the word count is a plain 4.
    QTest::newRow("French words: the French rule is off")
        << fra << "fra" << "CHI" << true << true << true << qint64(1) << false << qint64(1)
        << QStringList{"\"j'ai mangé la pomme\" (4 words)"};
    // j'ai mangé: ai is a one-morpheme form, mangé is not; manger-Inf is an
    // infinitive; the comma is no surface piece and cm|cm is not counted, so
    // être is aligned with est, a one-morpheme form.
    QTest::newRow("French morphemes")
        << fra << "fra" << "CHI" << false << true << true << qint64(4) << false << qint64(1)
        << QStringList{"\"il veut manger\" (3 morphemes)", "\"il mange\" (3 morphemes)",
                       "\"oui , il est là\" (4 morphemes)", "\"j'ai mangé la pomme\" (6 morphemes)"};
    // The quotation marks go from the words they touch and bq|bq, eq|eq are
    // not counted: dit is one morpheme, mange two.
    QTest::newRow("French morphemes: quotation items keep the pairing")
        << QStringLiteral("*CHI:\til dit \u201Cje mange\u201D .\n"
                          "%mor:\tpro|il verb|dire-PRES bq|bq pro|je verb|manger-PRES eq|eq .\n")
        << "fra" << "CHI" << false << true << true << qint64(1) << false << qint64(1)
        << QStringList{"\"il dit je mange\" (5 morphemes)"};
    // ".." and "...", ‡, „ and the comma stay in the text but are not counted as words.
    QTest::newRow("English words: punctuation is no word")
        << QStringLiteral("@punct_eng.cha") << "eng" << "MOT" << true << true << true << qint64(2) << false
        << qint64(1)
        << QStringList{"\"I .. said ... go home\" (4 words)",
                       QStringLiteral("\"no \u2021 you want milk , right \u201E okay\" (6 words)")};
    QTest::newRow("English morphemes: punctuation items are not counted")
        << QStringLiteral("@punct_eng.cha") << "eng" << "MOT" << false << true << true << qint64(2) << false
        << qint64(1)
        << QStringList{"\"I .. said ... go home\" (4 morphemes)",
                       QStringLiteral("\"no \u2021 you want milk , right \u201E okay\" (6 morphemes)")};
    // "c'est" splits into ce and est, and être paired with est is one morpheme, so 3 in all.
    QTest::newRow("French morphemes, mother: est is one morpheme")
        << fra << "fra" << "MOT" << false << true << true << qint64(1) << false << qint64(1)
        << QStringList{"\"c'est bien\" (3 morphemes)"};
    // Under spa, the same utterance counts 5 morphemes, not the 6 that the French rule gives.
    QTest::newRow("French file read as another language: no verb rule")
        << fra << "spa" << "CHI" << false << true << true << qint64(1) << false << qint64(1)
        << QStringList{"\"j'ai mangé la pomme\" (5 morphemes)"};
    // "$" joins an elided clitic to its host on %mor: two morphemes, in
    // line with the main line's split at the apostrophe (c'est: ce and est,
    // and être is aligned with est, a one-morpheme form; l'eau est tombée:
    // tomber with tombée). An item whose own word the main line splits at
    // its apostrophe (adv|d'accord: de and accord) takes both places and
    // still counts once, so être stays aligned with est.
    const QString items = QStringLiteral("@max_fra_items.cha");
    QTest::newRow("French morphemes: elided clitics and apostrophe words")
        << items << "fra" << "CHI" << false << true << true << qint64(3) << false << qint64(1)
        << QStringList{"\"c'est là\" (3 morphemes)", "\"d'accord il est là\" (4 morphemes)",
                       "\"l'eau est tombée\" (5 morphemes)"};
    // Outside French, tombée gets no extra morpheme, so "l'eau est tombée" is 4, not 5.
    QTest::newRow("other languages split morphemes at $ too")
        << items << "spa" << "CHI" << false << true << true << qint64(3) << false << qint64(1)
        << QStringList{"\"c'est là\" (3 morphemes)", "\"d'accord il est là\" (4 morphemes)",
                       "\"l'eau est tombée\" (4 morphemes)"};
    // a, b and the suffix PL: 3 morphemes.
    QTest::newRow("English morphemes split at $ too")
        << QStringLiteral("*CHI:\tx .\n%mor:\tn|a$n|b-PL .\n") << "eng" << "CHI" << false << true << true
        << qint64(1) << false << qint64(1) << QStringList{"\"x\" (3 morphemes)"};
    // The main line splits aujourd'hui into two pieces; its one item covers both and counts once,
    // so être stays paired with est.
    QTest::newRow("French morphemes: aujourd'hui takes two places")
        << QStringLiteral("*CHI:\taujourd'hui il est là .\n%mor:\tadv|aujourd'hui pron|il verb|être-Fin adv|là .\n")
        << "fra" << "CHI" << false << true << true << qint64(1) << false << qint64(1)
        << QStringList{"\"aujourd'hui il est là\" (4 morphemes)"};
}

// item_lines writes each kept item as "\"text\" (count unit)", in the store's order.
void TestMaxCount::utterances()
{
    TestEnv env;
    QFETCH(QString, source);
    QFETCH(QString, lang);
    QFETCH(QString, speaker);
    QFETCH(bool, bywords);
    QFETCH(bool, ignore_utts);
    QFETCH(bool, ignore_words);
    QFETCH(qint64, top);
    QFETCH(bool, dups);
    QFETCH(qint64, minim);
    QFETCH(QStringList, expected);

    const Tops tops = max_utt(input_of(source), lang, speaker, bywords, ignore_utts, ignore_words, top, dups, minim);
    QCOMPARE(item_lines(tops, bywords ? QStringLiteral("words") : QStringLiteral("morphemes")), expected);
}

void TestMaxCount::words_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<bool>("ignore_words");
    QTest::addColumn<bool>("dups");
    QTest::addColumn<QStringList>("expected");

    // wanted and cookie are both 6 characters, so they keep their order in the input.
    QTest::newRow("child, top 3: equal lengths keep their order")
        << "@max_eng.cha" << "CHI" << qint64(3) << true << false
        << QStringList{"\"wanted\" (6 characters)", "\"cookie\" (6 characters)", "\"cookies\" (7 characters)"};
    QTest::newRow("mother")
        << "@max_eng.cha" << "MOT" << qint64(1) << true << false << QStringList{"\"want\" (4 characters)"};
    // The lone comma is no word, so top 5 still gives only a and b.
    QTest::newRow("the prefix and a lone comma are no words")
        << "*CHI:\ta , b .\n" << "CHI" << qint64(5) << true << true
        << QStringList{"\"a\" (1 characters)", "\"b\" (1 characters)"};
    // "okay," and "oh," lose the ending comma and "no::" its lengthening, while the inner comma of
    // "a,b" stays. oh is a left-out communicator.
    QTest::newRow("a comma that ends a word is none of its characters; a lengthening is none")
        << "*CHI:\tokay, oh, no:: a,b .\n" << "CHI" << qint64(5) << true << true
        << QStringList{"\"no\" (2 characters)", "\"a,b\" (3 characters)", "\"okay\" (4 characters)"};
    // The quotation marks come off "hello", and ‡, (...) and „ are no words.
    QTest::newRow("punctuation is no word; quotation marks go")
        << QStringLiteral("*CHI:\t\u201Chello\u201D \u2021 a (...) \u201E ok .\n") << "CHI" << qint64(5) << true
        << true << QStringList{"\"a\" (1 characters)", "\"ok\" (2 characters)", "\"hello\" (5 characters)"};
    QTest::newRow("xxx not counted") << "*CHI:\txxx a .\n" << "CHI" << qint64(1) << true << false
                                     << QStringList{"\"a\" (1 characters)"};
    QTest::newRow("xxx counted") << "*CHI:\txxx a .\n" << "CHI" << qint64(1) << false << false
                                 << QStringList{"\"xxx\" (3 characters)"};
    // oh, hm, &-um, 0is and co|oh are left out, leaving "yes".
    QTest::newRow("communicators and non-words left out")
        << "*CHI:\toh hm &-um 0is co|oh yes .\n" << "CHI" << qint64(3) << true << false
        << QStringList{"\"yes\" (3 characters)"};
    // 𝒜 is one code point but two UTF-16 units, and "𝒜bc" counts 3, so length is in code points.
    QTest::newRow("characters are code points")
        << QStringLiteral("*CHI:\tmangé \U0001D49Cbc .\n") << "CHI" << qint64(2) << true << false
        << QStringList{QStringLiteral("\"\U0001D49Cbc\" (3 characters)"), "\"mangé\" (5 characters)"};
    QTest::newRow("duplicates refused") << "*CHI:\tmilk milk .\n" << "CHI" << qint64(2) << true << false
                                        << QStringList{"\"milk\" (4 characters)"};
    QTest::newRow("duplicates allowed") << "*CHI:\tmilk milk .\n" << "CHI" << qint64(2) << true << true
                                        << QStringList{"\"milk\" (4 characters)", "\"milk\" (4 characters)"};
    // A top of 0 keeps nothing, and a speaker with no line gives an empty list, not an error.
    QTest::newRow("top 0") << "*CHI:\tmilk .\n" << "CHI" << qint64(0) << true << false << QStringList{};
    QTest::newRow("a speaker without words") << "*MOT:\tmilk .\n" << "CHI" << qint64(1) << true << false
                                             << QStringList{};
}

// The word search always runs with lang "eng" here.
void TestMaxCount::words()
{
    TestEnv env;
    QFETCH(QString, source);
    QFETCH(QString, speaker);
    QFETCH(qint64, top);
    QFETCH(bool, ignore_words);
    QFETCH(bool, dups);
    QFETCH(QStringList, expected);

    const Tops tops = max_word(input_of(source), QStringLiteral("eng"), speaker, top, ignore_words, dups);
    QCOMPARE(item_lines(tops, QStringLiteral("characters")), expected);
}

// top_field is the raw text of the top field. The heading shows the number that set_top reads from
// it.
void TestMaxCount::headings_data()
{
    QTest::addColumn<bool>("utterances");
    QTest::addColumn<bool>("bywords");
    QTest::addColumn<QString>("top_field");
    QTest::addColumn<QStringList>("expected");

    const QString longest = QStringLiteral("\"look at the doggie over there\" (6 words)");
    // A blank field counts as 1.
    QTest::newRow("blank means 1") << true << true << " " << QStringList{"Top 1 utterances by word count:", longest};
    // " +002 " reads as 2: the sign, the leading zeros and the blanks go.
    QTest::newRow("sign, zeros and blanks are not printed")
        << true << true << " +002 "
        << QStringList{"Top 2 utterances by word count:", "\"do you want more\" (4 words)", longest};
    // The grouping underscore is dropped, so "1_0" is 10, and both utterances fit.
    QTest::newRow("grouping") << true << true << "1_0"
                              << QStringList{"Top 10 utterances by word count:", "\"do you want more\" (4 words)",
                                             longest};
    // The Arabic-Indic digit two reads as 2.
    QTest::newRow("digits of another script")
        << true << true << QStringLiteral("\u0662")
        << QStringList{"Top 2 utterances by word count:", "\"do you want more\" (4 words)", longest};
    // The number keeps all its digits in the heading, and the list holds every utterance found.
    QTest::newRow("a huge number keeps its digits")
        << true << true << "123456789012345678901234567890"
        << QStringList{"Top 123456789012345678901234567890 utterances by word count:",
                       "\"do you want more\" (4 words)", longest};
    QTest::newRow("zero lists nothing") << true << true << "0" << QStringList{"Top 0 utterances by word count:"};
    // "-0" prints as 0.
    QTest::newRow("-0") << true << true << "-0" << QStringList{"Top 0 utterances by word count:"};
    // A negative top is printed as is and lists nothing.
    QTest::newRow("negative lists nothing") << true << true << "-2"
                                            << QStringList{"Top -2 utterances by word count:"};
    QTest::newRow("morphemes") << true << false << "1"
                               << QStringList{"Top 1 utterances by morpheme count:",
                                              "\"look at the doggie over there\" (6 morphemes)"};
    // The word search has its own heading: "Longest N words by character count:".
    QTest::newRow("words") << false << true << "2"
                           << QStringList{"Longest 2 words by character count:", "\"there\" (5 characters)",
                                          "\"doggie\" (6 characters)"};
}

void TestMaxCount::headings()
{
    TestEnv env;
    QFETCH(bool, utterances);
    QFETCH(bool, bywords);
    QFETCH(QString, top_field);
    QFETCH(QStringList, expected);

    MaxOptions opts;
    opts.main_tier = CAREGIVER;
    opts.utterances = utterances;
    opts.bywords = bywords;
    set_top(opts, top_field);
    // The minimum is not used in the word search.
    set_minim(opts, utterances ? QStringLiteral("") : QStringLiteral("99"));
    // calc_max returns the input's name first, then the heading, then the item lines.
    const QStringList out = calc_max(fixture_lines(QStringLiteral("max_eng.cha")), QStringLiteral("Input tab"), opts,
                                     QStringLiteral("eng"));
    QCOMPARE(out.value(0), QStringLiteral("Input tab"));
    QCOMPARE(out.mid(1), expected);
}

void TestMaxCount::result_block()
{
    TestEnv env;
    // An input without any line of the speaker: only the name and the heading.
    MaxOptions opts;
    set_top(opts, QStringLiteral("3"));
    const QStringList out = calc_max(chat::file_lines(QStringLiteral("@Begin\n*MOT:\thello there .\n@End\n")),
                                     QStringLiteral("/data/a.cha"), opts, QStringLiteral("eng"));
    QCOMPARE(out, (QStringList{"/data/a.cha", "Top 3 utterances by word count:"}));
    QCOMPARE(calc_max({}, QStringLiteral("Input tab"), opts, QStringLiteral("eng")),
             (QStringList{"Input tab", "Top 3 utterances by word count:"}));
    // A minimum of 0 lets an utterance without counted words in.
    set_minim(opts, QStringLiteral("0"));
    opts.ignore_utts = false;
    QCOMPARE(calc_max(chat::file_lines(QStringLiteral("*CHI:\txxx .\n")), QStringLiteral("f"), opts,
                      QStringLiteral("eng")),
             (QStringList{"f", "Top 3 utterances by word count:", "\"xxx\" (0 words)"}));
    // integer_text on its own.
    QCOMPARE(integer_text(QStringLiteral("abc")), QStringLiteral("1"));
    // A field with no number gives "1". Blanks and leading zeros go, and the sign stays.
    QCOMPARE(integer_text(QStringLiteral("\t-0012\n")), QStringLiteral("-12"));
}

// The French verb rule pairs the counted %mor items with the main line's
// pieces (split at apostrophes, blanks and underscores) by place.
void TestMaxCount::french_places_data()
{
    // Each row is one child utterance, searched in French by morphemes with top 5.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");

    // je ai mangé: the elided pronoun takes the place of je, the auxiliary
    // that of ai, and the participle is paired with mangé.
    QTest::newRow("an elided word before $ takes one place")
        << QStringLiteral("*CHI:\tj'ai mangé .\n%mor:\tpron|j'$aux|avoir verb|manger-Part .\n")
        << QStringList{"\"j'ai mangé\" (4 morphemes)"};
    // The main line keeps a-t-il whole: the verb is paired with it, the
    // clitic with nothing, and the participle with mangé.
    QTest::newRow("a clitic after ~ takes no place")
        << QStringLiteral("*CHI:\ta-t-il mangé ?\n%mor:\tverb|avoir-PRES~pron|il verb|manger-Part ?\n")
        << QStringList{"\"a-t-il mangé\" (5 morphemes)"};
    // donner, IMP, le, moi, et, manger and IMP give 7, the clitics taking no place of the main
    // line.
    QTest::newRow("nor does any later one")
        << QStringLiteral("*CHI:\tdonne-le-moi et mange !\n"
                          "%mor:\tverb|donner-IMP~pron|le~pron|moi coord|et verb|manger-IMP !\n")
        << QStringList{"\"donne-le-moi et mange\" (7 morphemes)"};
    // "n'" before a blank is one piece: faire is paired with fait, a
    // one-morpheme form.
    QTest::newRow("an apostrophe before a blank leaves no piece")
        << QStringLiteral("@fra_apostrophe_blank.cha") << QStringList{QString::fromUtf8("\"je n' ai pas fait \u00e7a\" (6 morphemes)")};
    // pomme, de, terre: être is paired with est, a one-morpheme form.
    QTest::newRow("an underscore word takes one place per piece")
        << QStringLiteral("*CHI:\tla pomme_de_terre est tombée .\n"
                          "%mor:\tdet|la noun|pomme_de_terre verb|être-Fin verb|tomber-Part .\n")
        << QStringList{"\"la pomme_de_terre est tombée\" (5 morphemes)"};
}

// max_utt runs by morphemes in French for CHI, with top 5, dups false and minimum 1.
void TestMaxCount::french_places()
{
    TestEnv env;
    QFETCH(QString, source);
    QFETCH(QStringList, expected);

    const Tops tops = max_utt(input_of(source), QStringLiteral("fra"), QStringLiteral("CHI"), false, true, true, 5,
                              false, 1);
    QCOMPARE(item_lines(tops, QStringLiteral("morphemes")), expected);
}

// A %mor item splits at every "~" and "$" it holds.
void TestMaxCount::item_joins_data()
{
    // The count depends on the "~" and "$" joins, not on the language, except for the English
    // hyphen split.
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("morphemes");

    QTest::newRow("English, two ~") << "eng" << "pro:wh|what~aux|are~pro|you" << 3;
    QTest::newRow("French, two ~") << "fra" << "pro:wh|what~aux|are~pro|you" << 3;
    QTest::newRow("another language, two ~") << "spa" << "pro:wh|what~aux|are~pro|you" << 3;
    QTest::newRow("~ and $ in one item") << "spa" << "pro|a$pro|b~v|c" << 3;
    // a, b, PAST and c: the English hyphen adds one to the three joined items.
    QTest::newRow("English, with a suffix") << "eng" << "pro|a~v|b-PAST$n|c" << 4;
}

void TestMaxCount::item_joins()
{
    TestEnv env;
    QFETCH(QString, lang);
    QFETCH(QString, items);
    QFETCH(int, morphemes);

    // The items go into the %mor tier of a one-word main line, so the morpheme count is all that
    // changes.
    const QStringList lines = chat::file_lines(QStringLiteral("*CHI:\tword .\n%mor:\t") + items + QStringLiteral(" .\n"));
    const Tops tops = max_utt(lines, lang, QStringLiteral("CHI"), false);
    QCOMPARE(item_lines(tops, QStringLiteral("morphemes")),
             QStringList{QStringLiteral("\"word\" (%1 morphemes)").arg(morphemes)});
}

// A compound keeps its "+" and an underscore word its "_": on the main line
// each is one word, and a compound %mor item is one morpheme before its
// suffix.
void TestMaxCount::compounds()
{
    // hot_dog is one morpheme, and "ice+cream ice+cubes" is 3 morphemes but 2 words. The character
    // counts include "+" and "_".
    TestEnv env;
    const QStringList lines = fixture_lines(QStringLiteral("max_compounds.cha"));
    const QString eng = QStringLiteral("eng");
    QCOMPARE(item_lines(max_utt(lines, eng, QStringLiteral("CHI"), false, true, true, 2, false), "morphemes"),
             (QStringList{"\"big hot_dog\" (2 morphemes)", "\"ice+cream ice+cubes\" (3 morphemes)"}));
    QCOMPARE(item_lines(max_utt(lines, eng, QStringLiteral("CHI"), true, true, true, 1, false), "words"),
             QStringList{"\"ice+cream ice+cubes\" (2 words)"});
    QCOMPARE(item_lines(max_word(lines, eng, QStringLiteral("CHI"), 3, true, false), "characters"),
             (QStringList{"\"hot_dog\" (7 characters)", "\"ice+cream\" (9 characters)",
                          "\"ice+cubes\" (9 characters)"}));
}

// What the search in morphemes tells of the speaker's %mor tags: English
// reads the older style, French the newer one, other languages any.
void TestMaxCount::tag_notes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("bywords");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<chat::MorTagWatch::Note>("note");

    using Note = chat::MorTagWatch::Note;
    // the, dog, PL and go: 4 morphemes in the older English style.
    const QString older_eng = QStringLiteral("*CHI:\tthe dogs go .\n%mor:\tdet:art|the n|dog-PL v|go .\n");
    // The child's line has no %mor, and the tier after MOT is the mother's. So the morpheme search
    // lists nothing, while the word search lists 3 words.
    const QString no_tier = QStringLiteral("*CHI:\tthe dogs go .\n*MOT:\tyes .\n%mor:\tco|yes .\n");
    QTest::newRow("English, older tags") << older_eng << "eng" << false
                                         << QStringList{"\"the dogs go\" (4 morphemes)"} << Note::none;
    // Every feature after a hyphen counts as a morpheme: the result stays
    // as it is, and the note says why.
    QTest::newRow("English, newer tags") << "@eng_newer_tags.cha" << "eng" << false
                                         << QStringList{"\"the wheels go round\" (10 morphemes)"}
                                         << Note::other_style;
    QTest::newRow("French, older tags") << "@brown_fra_old.cha" << "fra" << false
                                        << QStringList{"\"les chats de Marie\" (4 morphemes)"} << Note::other_style;
    QTest::newRow("French, newer tags") << "@brown_fra.cha" << "fra" << false
                                        << QStringList{"\"je vais manger la pomme\" (5 morphemes)"} << Note::none;
    QTest::newRow("another language, any tags") << "@brown_spa.cha" << "spa" << false
                                                << QStringList{"\"los perros\" (2 morphemes)"} << Note::none;
    // With no tier for the child, the watch notes no_tier whatever the language.
    QTest::newRow("no %mor tier") << no_tier << "eng" << false << QStringList{} << Note::no_tier;
    QTest::newRow("no %mor tier, another language") << no_tier << "spa" << false << QStringList{}
                                                    << Note::no_tier;
    // Utterances dropped for their xxx are not read.
    QTest::newRow("only a dropped utterance without a tier")
        << QStringLiteral("*CHI:\txxx .\n") + older_eng << "eng" << false
        << QStringList{"\"the dogs go\" (4 morphemes)"} << Note::none;
    QTest::newRow("words: nothing to tell") << no_tier << "eng" << true
                                            << QStringList{"\"the dogs go\" (3 words)"} << Note::none;
}

void TestMaxCount::tag_notes()
{
    TestEnv env;
    QFETCH(QString, source);
    QFETCH(QString, lang);
    QFETCH(bool, bywords);
    QFETCH(QStringList, expected);
    QFETCH(chat::MorTagWatch::Note, note);

    // The watch gets the style that mor_style_read gives for the language. max_utt reports to it
    // through its last argument, and note() is read after the search.
    chat::MorTagWatch watch(mor_style_read(lang));
    const Tops tops =
        max_utt(input_of(source), lang, QStringLiteral("CHI"), bywords, true, true, 1, false, 1, &watch);
    QCOMPARE(item_lines(tops, bywords ? QStringLiteral("words") : QStringLiteral("morphemes")), expected);
    QCOMPARE(watch.note(), note);
}

// No widget is built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMaxCount)
#include "tst_max_count.moc"
