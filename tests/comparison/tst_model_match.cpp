// The pairing of the comparison form, without widgets: the speaker and tier
// choices, the case rules, the label removal, the length check, a second
// line of one tier, the markers, the filters and the order of the listing.
#include "test_env.h"

#include "chat_rules.h"
#include "model_match.h"
#include "pyregex.h"
#include "text_file.h"

#include <QtTest>

using namespace model;

namespace {

QStringList input_of(const QString &source)
{
    if (source.startsWith(u'@'))
        return chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/") + source.mid(1)));
    return chat::file_lines(source);
}

const QString CAREGIVER = QStringLiteral("(MOT|FAT|TAR|GRF|GRM|CAR)");

} // namespace

class TestModelMatch : public QObject {
    Q_OBJECT

private slots:
    void listing_data();
    void listing();
    void input_tab_lines();
    void code_point_order();
    void pairs_in_order_found();
    void match_errors_data();
    void match_errors();
    void invalid_filter_throws();
    void filter_that_backtracks_on_every_word_stops_data();
    void filter_that_backtracks_on_every_word_stops();
};

void TestModelMatch::listing_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QString>("base_match");
    QTest::addColumn<QString>("comparison_match");
    QTest::addColumn<QStringList>("expected");

    const QString pairs = QStringLiteral("@cmp_pairs.cha");
    // Child, Main against Phonetic: a %pho of another length adds nothing,
    // xxx among the base words is passed over (its neighbours still pair),
    // xxx opposite a word pairs, the second %pho of an utterance replaces
    // the first, %xpho counts as Phonetic, "*chi:" gives no main words, an
    // utterance cleaned to nothing pairs an empty word, and the last
    // utterance before "@End" pairs.
    const QStringList child_main_pho = {"F", "", "\t1 hɑ", "Dog", "\t1 dɔ", "ball", "\t1 bɑ", "\t1 bɔ",
                                        "dog", "\t2 dɔ", "\t1 gɔg", "\t1 xxx", "\t1 dɑ", "go", "\t1 go",
                                        "home", "\t1 hom"};
    QTest::newRow("child, main against phonetic") << pairs << "CHI" << 0 << 1 << "" << "" << child_main_pho;
    QTest::newRow("a blank filter sets none") << pairs << "CHI" << 0 << 1 << "   " << " \t" << child_main_pho;
    QTest::newRow("base filter d: letter case counts")
        << pairs << "CHI" << 0 << 1 << "d" << ""
        << QStringList{"F", "dog", "\t2 dɔ", "\t1 gɔg", "\t1 xxx", "\t1 dɑ"};
    QTest::newRow("base filter, trimmed, searched anywhere")
        << pairs << "CHI" << 0 << 1 << "  l+ " << "" << QStringList{"F", "ball", "\t1 bɑ", "\t1 bɔ"};
    QTest::newRow("comparison filter")
        << pairs << "CHI" << 0 << 1 << "" << "ɔ"
        << QStringList{"F", "Dog", "\t1 dɔ", "ball", "\t1 bɔ", "dog", "\t2 dɔ", "\t1 gɔg"};
    QTest::newRow("both filters") << pairs << "CHI" << 0 << 1 << "^d" << "g$"
                                  << QStringList{"F", "dog", "\t1 gɔg"};
    QTest::newRow("morpheme: %mor only, not %xmor")
        << pairs << "CHI" << 0 << 2 << "" << ""
        << QStringList{"F", "dog", "\t1 n|dog", "go", "\t1 v|go", "home", "\t1 n|home"};
    QTest::newRow("phonetic against main: markers only count on the base side")
        << pairs << "CHI" << 1 << 0 << "" << ""
        << QStringList{"F", "bɑ", "\t1 ball", "bɔ", "\t1 xxx", "\t1 ball", "dɑ", "\t1 dog", "dɔ", "\t2 dog",
                       "\t1 Dog", "go", "\t1 go", "gɔg", "\t1 dog", "hom", "\t1 home", "hɑ", "\t1 "};
    // "..." takes any three-character code, "chi" too on the main side; the
    // three-times form comes first, the others in the order first paired.
    QTest::newRow("all speakers")
        << pairs << "..." << 0 << 1 << "" << ""
        << QStringList{"F",  "",      "\t1 hɑ",  "Dog",    "\t1 dɔ",  "a",    "\t1 ə",  "ball",
                       "\t1 bɑ", "\t1 bɔ", "dog",  "\t3 dɔg", "\t2 dɔ", "\t1 gɔg", "\t1 xxx", "\t1 dɑ",
                       "go", "\t1 go", "home", "\t1 hom", "look", "\t1 lʊk"};
    QTest::newRow("caregiver") << pairs << CAREGIVER << 0 << 1 << "" << ""
                               << QStringList{"F", "a", "\t1 ə", "dog", "\t1 dɔg", "look", "\t1 lʊk"};
    QTest::newRow("no pair: the file line alone") << pairs << "FAT" << 0 << 1 << "" << "" << QStringList{"F"};

    const QString tiers = QStringLiteral("*CHI:\tcat .\n%xmod:\tkat .\n%mor:\tn|cat .\n%gra:\t1|0|ROOT .\n"
                                         "*CHI:\tcow .\n%mod:\tkaʊ .\n%xmor:\tn|cow .\n%xgra:\t1|0|ROOT .\n@End\n");
    QTest::newRow("model: %mod and %xmod")
        << tiers << "CHI" << 0 << 4 << "" << "" << QStringList{"F", "cat", "\t1 kat", "cow", "\t1 kaʊ"};
    QTest::newRow("grammar: %gra only") << tiers << "CHI" << 0 << 3 << "" << ""
                                        << QStringList{"F", "cat", "\t1 1|0|ROOT"};
    QTest::newRow("two dependent tiers") << tiers << "CHI" << 2 << 4 << "" << ""
                                         << QStringList{"F", "n|cat", "\t1 kat"};
    // The label goes only when white space follows its colon.
    QTest::newRow("label without white space stays")
        << QStringLiteral("*CHI:\tdog go .\n%pho:dɔ go .\n*CHI:\tdog .\n%pho:  dɔ .\n") << "CHI" << 0 << 1 << ""
        << "" << QStringList{"F", "dog", "\t1 %pho:dɔ", "\t1 dɔ", "go", "\t1 go"};
    QTest::newRow("the cleaning of both tiers")
        << QStringLiteral("*CHI:\t<I want> [/] I want [: wanna] cookie@f .\n%pho:\taɪ wɑnt kʊki .\n") << "CHI"
        << 0 << 1 << "" << "" << QStringList{"F", "I", "\t1 aɪ", "cookie", "\t1 kʊki", "want", "\t1 wɑnt"};
    // A comma that ends a main-tier word stands alone, as its %mor item
    // "cm|cm" does, so the two tiers pair word for word, either way round.
    const QString commas = QStringLiteral("*CHI:\tokay, more .\n%mor:\tco|okay cm|cm qn|more .\n");
    QTest::newRow("a comma that ends a word, main against %mor")
        << commas << "CHI" << 0 << 2 << "" << ""
        << QStringList{"F", ",", "\t1 cm|cm", "more", "\t1 qn|more", "okay", "\t1 co|okay"};
    QTest::newRow("a comma that ends a word, %mor against main")
        << commas << "CHI" << 2 << 0 << "" << ""
        << QStringList{"F", "cm|cm", "\t1 ,", "co|okay", "\t1 okay", "qn|more", "\t1 more"};
    // An English main tier keeps the words of an overlap group and drops a
    // retraced word, so it pairs word for word with its %pho.
    QTest::newRow("groups and retracings of the main tier")
        << QStringLiteral("*CHI:\t<more cookie> [>] more [/] more juice .\n%pho:\tmɔ kʊki mɔ dʒus .\n") << "CHI"
        << 0 << 1 << "" << "" << QStringList{"F", "cookie", "\t1 kʊki", "juice", "\t1 dʒus", "more", "\t2 mɔ"};
}

void TestModelMatch::listing()
{
    QFETCH(QString, source);
    QFETCH(QString, speaker);
    QFETCH(int, base);
    QFETCH(int, comparison);
    QFETCH(QString, base_match);
    QFETCH(QString, comparison_match);
    QFETCH(QStringList, expected);
    Options o;
    o.speaker = speaker;
    o.base = base;
    o.comparison = comparison;
    o.base_match = base_match;
    o.comparison_match = comparison_match;
    const QStringList got = model::listing(model::match(input_of(source), o, QStringLiteral("eng")), "F");
    if (got != expected)
        qWarning().noquote() << got.join(QStringLiteral("|"));
    QCOMPARE(got, expected);
}

void TestModelMatch::input_tab_lines()
{
    // Lines without ends and no "@End": the last utterance pairs all the same.
    Options o;
    const QStringList lines = chat::input_lines(QStringLiteral("*CHI:\tdog go .\n%pho:\tdɔ go .\n*CHI:\tcat .\n%pho:\tkæt ."));
    QCOMPARE(model::listing(model::match(lines, o, QStringLiteral("eng")), QStringLiteral("Input tab")),
             (QStringList{"Input tab", "cat", "\t1 kæt", "dog", "\t1 dɔ", "go", "\t1 go"}));
}

void TestModelMatch::code_point_order()
{
    const CodePointLess less;
    const QString fullwidth_a = QString(QChar(0xFF21));
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // By code units the surrogate pair would come first.
    QVERIFY(less(fullwidth_a, emoji));
    QVERIFY(!less(emoji, fullwidth_a));
    QVERIFY(less(QString(), QStringLiteral("A")));
    QVERIFY(less(QStringLiteral("Z"), QStringLiteral("a")));
    QVERIFY(less(QStringLiteral("do"), QStringLiteral("dog")));
    QVERIFY(!less(QStringLiteral("dog"), QStringLiteral("dog")));
    QVERIFY(less(QStringLiteral("z"), QStringLiteral("é")));

    Options o;
    const QString text = QStringLiteral("*CHI:\t") + emoji + QStringLiteral(" ") + fullwidth_a
                         + QStringLiteral(" b .\n%pho:\tx y z .\n");
    QCOMPARE(model::listing(model::match(chat::file_lines(text), o, QStringLiteral("eng")), "F"),
             (QStringList{"F", "b", "\t1 z", fullwidth_a, "\t1 y", emoji, "\t1 x"}));
}

void TestModelMatch::pairs_in_order_found()
{
    Options o;
    const QString text = QStringLiteral("*CHI:\tdog dog .\n%pho:\ta b .\n*CHI:\tdog .\n%pho:\tc .\n"
                                        "*CHI:\tdog .\n%pho:\tb .\n");
    const Pairs p = model::match(chat::file_lines(text), o, QStringLiteral("eng"));
    QCOMPARE(p.size(), size_t(1));
    QCOMPARE(p.at(QStringLiteral("dog")), (QStringList{"a", "b", "c", "b"}));
    QCOMPARE(model::listing(p, "F"), (QStringList{"F", "dog", "\t2 b", "\t1 a", "\t1 c"}));
}

void TestModelMatch::match_errors_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::newRow("blank") << "  " << true;
    QTest::newRow("word") << "dog" << true;
    QTest::newRow("up to three") << "o{,3}" << true;
    QTest::newRow("unicode class") << "\\w+" << true;
    QTest::newRow("open group") << "a(" << false;
    QTest::newRow("lone bracket") << "[ab" << false;
    QTest::newRow("nothing to repeat") << "*a" << false;
    QTest::newRow("unknown escape") << "\\q" << false;
}

void TestModelMatch::match_errors()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    const std::optional<QString> e = model::match_error(typed);
    QCOMPARE(!e.has_value(), valid);
    if (e)
        QVERIFY2(e->contains(pystr::strip(typed)), qPrintable(*e));
}

void TestModelMatch::invalid_filter_throws()
{
    // Unchecked, a pattern that does not compile stops the pairing.
    Options o;
    o.comparison_match = QStringLiteral("(");
    QVERIFY_THROWS_EXCEPTION(RegexError, model::match(chat::file_lines("*CHI:\ta .\n%pho:\tb .\n"), o, "eng"));
}

void TestModelMatch::filter_that_backtracks_on_every_word_stops_data()
{
    QTest::addColumn<bool>("base_side");
    QTest::newRow("base") << true;
    QTest::newRow("comparison") << false;
}

void TestModelMatch::filter_that_backtracks_on_every_word_stops()
{
    // The pattern takes a few million steps at each word of 20 letters,
    // within what one attempt may take: the pairing of one utterance ends
    // at once, and the filters' searches over many utterances stop once they
    // have spent the transcript's budget, instead of running for minutes.
    QFETCH(bool, base_side);
    Options o;
    (base_side ? o.base_match : o.comparison_match) = QStringLiteral("\\b(?=(\\w+\\w+)+!)");
    const QString utterance = QStringLiteral("*CHI:\tabcdefghijklmnopqrst .\n%pho:\tabcdefghijklmnopqrst .\n");
    QVERIFY(model::match(chat::file_lines(utterance), o, "eng").empty());
    QVERIFY_THROWS_EXCEPTION(RegexLimitError, model::match(chat::file_lines(utterance.repeated(2000)), o, "eng"));
}

QTEST_APPLESS_MAIN(TestModelMatch)
#include "tst_model_match.moc"
