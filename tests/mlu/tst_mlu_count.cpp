// The MLU count on small transcripts, without widgets.
#include "chat_rules.h"
#include "mlu_count.h"
#include "test_env.h"
#include "text_file.h"

#include <QtTest>

#include <limits>

Q_DECLARE_METATYPE(mlu::MluOptions)
Q_DECLARE_METATYPE(chat::MorTagWatch::Note)

namespace {

QString cha(const QString &body, const QString &lang = QStringLiteral("eng"))
{
    return QStringLiteral("@UTF8\n@Begin\n@Languages:\t") + lang
        + QStringLiteral("\n@Participants:\tCHI Target_Child, MOT Mother\n") + body
        + QStringLiteral("@End\n");
}

// A main line of `who` with n words.
QString utt(int n, const QString &who = QStringLiteral("CHI"))
{
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QStringLiteral("w%1").arg(i);
    return QStringLiteral("*") + who + QStringLiteral(":\t") + w.join(' ') + QStringLiteral(" .\n");
}

QString utts(const QList<int> &lengths)
{
    QString s;
    for (int n : lengths)
        s += utt(n);
    return s;
}

QString repeat(int times, int n)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += utt(n);
    return s;
}

mlu::MluOptions morph() { return {}; }
mlu::MluOptions words(const QString &who = QStringLiteral("CHI"))
{
    mlu::MluOptions o;
    o.main_tier = who;
    o.sub_tier = who;
    return o;
}
mlu::MluOptions with(mlu::MluOptions o, qint64 skip, qint64 max_utts)
{
    o.skip = skip;
    o.max_utts = max_utts;
    return o;
}
mlu::MluOptions keep_unint(mlu::MluOptions o)
{
    o.ignore_unint = false;
    return o;
}
mlu::MluOptions top5(mlu::MluOptions o)
{
    o.top5 = true;
    return o;
}

const QString THREE = QStringLiteral(
    "*CHI:\tmore cookie .\n%mor:\tqn|more n|cookie .\n"
    "*MOT:\there you go .\n%mor:\tadv|here pro|you v|go .\n"
    "*CHI:\tI want it .\n%mor:\tpro|I v|want pro|it .\n"
    "%gra:\t1|2|SUBJ 2|0|ROOT 3|2|OBJ\n"
    "*CHI:\tthe dog runs fast .\n%com:\tpoints at the dog\n"
    "%mor:\tdet|the n|dog v|run adv|fast .\n");

const QString UNINT = QStringLiteral(
    "*CHI:\tmore cookie .\n%mor:\tqn|more n|cookie .\n"
    "*CHI:\txxx cookie .\n%mor:\txxx n|cookie .\n"
    "*CHI:\tI want it .\n%mor:\tpro|I v|want pro|it .\n");

} // namespace

class TestMluCount : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void defaults();
    void words_never_outnumber_morphemes();
    void tag_notes_data();
    void tag_notes();
};

void TestMluCount::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<mlu::MluOptions>("opts");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");

    const QString eng = QStringLiteral("eng");
    // Worked examples.
    QTest::newRow("morphemes 2 3 4") << cha(THREE) << morph() << eng
        << "Utterances: 3, Morphemes: 9, MLU: 3.0, Std dev: 1.0";
    QTest::newRow("words 2 3 4") << cha(THREE) << words() << eng
        << "Utterances: 3, Words: 9, MLU: 3.0, Std dev: 1.0";
    QTest::newRow("no utterance, morphemes") << cha(utt(3, "MOT")) << morph() << eng
        << "Utterances: 0, Morphemes: 0, MLU: 0, Std dev: 0";
    QTest::newRow("no utterance, words") << cha(utt(3, "MOT")) << words() << eng
        << "Utterances: 0, Words: 0, MLU: 0, Std dev: 0";
    QTest::newRow("one of five") << cha(utt(5)) << words() << eng
        << "Utterances: 1, Words: 5, MLU: 5.0, Std dev: 0";
    QTest::newRow("two of two") << cha(utts({2, 2})) << words() << eng
        << "Utterances: 2, Words: 4, MLU: 2.0, Std dev: 0.0";
    QTest::newRow("one and two") << cha(utts({1, 2})) << words() << eng
        << "Utterances: 2, Words: 3, MLU: 1.5, Std dev: 0.707";
    // Ties to even on the double quotient.
    QTest::newRow("17 over 16") << cha(repeat(15, 1) + utt(2)) << words() << eng
        << "Utterances: 16, Words: 17, MLU: 1.062, Std dev: 0.25";
    QTest::newRow("81 over 80") << cha(repeat(79, 1) + utt(2)) << words() << eng
        << "Utterances: 80, Words: 81, MLU: 1.012, Std dev: 0.112";
    QTest::newRow("83 over 80") << cha(repeat(77, 1) + repeat(3, 2)) << words() << eng
        << "Utterances: 80, Words: 83, MLU: 1.038, Std dev: 0.191";

    // Morpheme pieces: -PL adds one, a tilde splits, &PAST adds nothing,
    // several codes add one; lower-case codes add nothing.
    QTest::newRow("suffix codes")
        << cha("*CHI:\tdogs it's went cookies' .\n"
               "%mor:\tn|dog-PL pro|it~v|be&3S v|go&PAST n|cookie-PL-POSS .\n"
               "*CHI:\teaten dogs cats .\n%mor:\tv|eat-PASTP n|dog-pl n|cat-PL-3S .\n")
        << morph() << eng << "Utterances: 2, Morphemes: 12, MLU: 6.0, Std dev: 1.414";
    QTest::newRow("more suffix codes")
        << cha("*CHI:\trunning .\n"
               "%mor:\tv|run-PRESP adj|big-CP adj|good-SP n|a-b-PL n|dog-Pl n|x-P n|y- .\n")
        << morph() << eng << "Utterances: 1, Morphemes: 11, MLU: 11.0, Std dev: 0";
    // Communicators, omissions, fillers and markers never count.
    QTest::newRow("left-out pieces")
        << cha("*CHI:\thm oh &-uh 0is xxx yyy www go .\n"
               "%mor:\tco|hm co|oh co|uh co|ah co|rah hm uh 0v|be xxx v|go .\n")
        << keep_unint(morph()) << eng << "Utterances: 1, Morphemes: 1, MLU: 1.0, Std dev: 0";
    QTest::newRow("left-out words")
        << cha("*CHI:\thm oh uh ah rah &-uh 0is +< xxx go ~ the~dog .\n") << keep_unint(words())
        << eng << "Utterances: 1, Words: 3, MLU: 3.0, Std dev: 0";
    QTest::newRow("empty after clean-up")
        << cha("*CHI:\t[+ bch] .\n*CHI:\thm &-uh 0is .\n*CHI:\t.\n" + utt(2)) << words() << eng
        << "Utterances: 1, Words: 2, MLU: 2.0, Std dev: 0";

    // Unintelligible utterances.
    QTest::newRow("xxx utterance dropped") << cha(UNINT) << morph() << eng
        << "Utterances: 2, Morphemes: 5, MLU: 2.5, Std dev: 0.707";
    QTest::newRow("dropped one keeps its number") << cha(UNINT) << with(morph(), 2, 999999)
        << eng << "Utterances: 1, Morphemes: 3, MLU: 3.0, Std dev: 0";
    QTest::newRow("xxx utterance used") << cha(UNINT) << keep_unint(morph()) << eng
        << "Utterances: 3, Morphemes: 6, MLU: 2.0, Std dev: 1.0";
    QTest::newRow("xxx alone, words") << cha("*CHI:\txxx .\n" + utt(1)) << keep_unint(words())
        << eng << "Utterances: 1, Words: 1, MLU: 1.0, Std dev: 0";
    QTest::newRow("xxx inside a word drops") << cha("*CHI:\txxxs go .\n" + utt(1)) << words()
        << eng << "Utterances: 1, Words: 1, MLU: 1.0, Std dev: 0";
    QTest::newRow("xxxs is a word when used")
        << cha("*CHI:\txxxs go .\n" + utt(1)) << keep_unint(words()) << eng
        << "Utterances: 2, Words: 3, MLU: 1.5, Std dev: 0.707";

    // Five longest.
    QTest::newRow("top5") << cha(utts({1, 7, 3, 7, 2, 9, 4})) << top5(words()) << eng
        << "Utterances: 5, Words: 30, MLU: 6.0, Std dev: 2.449";
    QTest::newRow("top5, fewer than five") << cha(utts({2, 3})) << top5(words()) << eng
        << "Utterances: 2, Words: 5, MLU: 2.5, Std dev: 0.707";
    QTest::newRow("top5, equal to the smallest stays out")
        << cha(utts({1, 2, 2, 2, 2, 1, 3})) << top5(words()) << eng
        << "Utterances: 5, Words: 11, MLU: 2.2, Std dev: 0.447";
    QTest::newRow("top5, none") << cha(utt(2, "MOT")) << top5(words()) << eng
        << "Utterances: 0, Words: 0, MLU: 0, Std dev: 0";

    // Skip first and Read a maximum of.
    const QString six = cha(utts({1, 2, 3, 4, 5, 6}));
    QTest::newRow("skip 2 max 3") << six << with(words(), 2, 3) << eng
        << "Utterances: 3, Words: 12, MLU: 4.0, Std dev: 1.0";
    QTest::newRow("max 0") << six << with(words(), 0, 0) << eng
        << "Utterances: 0, Words: 0, MLU: 0, Std dev: 0";
    QTest::newRow("skip -2 max 3") << six << with(words(), -2, 3) << eng
        << "Utterances: 1, Words: 1, MLU: 1.0, Std dev: 0";
    QTest::newRow("skip past the end") << six << with(words(), 6, 999999) << eng
        << "Utterances: 0, Words: 0, MLU: 0, Std dev: 0";
    const qint64 huge = std::numeric_limits<qint64>::max();
    QTest::newRow("huge maximum") << six << with(words(), 0, huge) << eng
        << "Utterances: 6, Words: 21, MLU: 3.5, Std dev: 1.871";
    // The last line read is skip + maximum = -1: none.
    QTest::newRow("huge negative skip") << six << with(words(), -huge - 1, huge) << eng
        << "Utterances: 0, Words: 0, MLU: 0, Std dev: 0";
    // Skipped lines that give no count still take their number.
    QTest::newRow("numbering counts empty lines")
        << cha("*CHI:\t0 .\n" + utts({2, 3})) << with(words(), 1, 1) << eng
        << "Utterances: 1, Words: 2, MLU: 2.0, Std dev: 0";

    // Speakers.
    const QString mixed = cha(utt(2) + utt(3, "MOT") + utt(4, "FAT") + utt(1, "GRM") + utt(5, "INV"));
    QTest::newRow("all speakers") << mixed << words(chat::ALL_SPEAKERS) << eng
        << "Utterances: 5, Words: 15, MLU: 3.0, Std dev: 1.581";
    QTest::newRow("caregiver") << mixed << words("(MOT|FAT|TAR|GRF|GRM|CAR)") << eng
        << "Utterances: 3, Words: 8, MLU: 2.667, Std dev: 1.528";
    QTest::newRow("investigator") << mixed << words("INV") << eng
        << "Utterances: 1, Words: 5, MLU: 5.0, Std dev: 0";
    const QString mor_after_mot = cha(
        "*CHI:\tmore .\n*MOT:\tmore juice .\n%mor:\tqn|more n|juice .\n");
    QTest::newRow("other speaker closes the block") << mor_after_mot << morph() << eng
        << "Utterances: 0, Morphemes: 0, MLU: 0, Std dev: 0";
    mlu::MluOptions all_mor = morph();
    all_mor.main_tier = chat::ALL_SPEAKERS;
    QTest::newRow("all keeps the block open") << mor_after_mot << all_mor << eng
        << "Utterances: 1, Morphemes: 2, MLU: 2.0, Std dev: 0";
    QTest::newRow("speaker code is a prefix")
        << cha("*CHIX:\ta b c .\n%mor:\tn|a n|b n|c .\n") << morph() << eng
        << "Utterances: 1, Morphemes: 3, MLU: 3.0, Std dev: 0";
    QTest::newRow("prefix speaker has no counted main line")
        << cha("*CHIX:\ta b c .\n") << words() << eng
        << "Utterances: 0, Words: 0, MLU: 0, Std dev: 0";
    // Every %mor line of an open block is an utterance of its own; headers
    // and other tiers in between keep the block open.
    QTest::newRow("two mor lines")
        << cha("*CHI:\ta b .\n%gra:\t1|2|X\n@Comment:\tx\n%mor:\tn|a n|b .\n%mor:\tn|c .\n")
        << morph() << eng << "Utterances: 2, Morphemes: 3, MLU: 1.5, Std dev: 0.707";
    QTest::newRow("dependent tiers never count in words mode")
        << cha("*CHI:\ta b .\n%mor:\tn|a n|b n|c .\n%pho:\tx y z\n") << words() << eng
        << "Utterances: 1, Words: 2, MLU: 2.0, Std dev: 0";
    QTest::newRow("continuation line")
        << cha("*CHI:\tI want\n\tthe cookie .\n%mor:\tpro|I v|want\n\tdet|the n|cookie-PL .\n")
        << morph() << eng << "Utterances: 1, Morphemes: 5, MLU: 5.0, Std dev: 0";
    // "$" joins an elided French clitic to its host on %mor as "~" joins a
    // clitic: two morphemes (c'est 2, l'eau 2; je veux de l'eau 5). The main
    // line is not split at it.
    const QString elided = textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/mlu_fra_items.cha"));
    const QString fra = QStringLiteral("fra");
    QTest::newRow("elided clitics, morphemes") << elided << morph() << fra
        << "Utterances: 2, Morphemes: 9, MLU: 4.5, Std dev: 0.707";
    QTest::newRow("elided clitics, words") << elided << words() << fra
        << "Utterances: 2, Words: 6, MLU: 3.0, Std dev: 1.414";
    mlu::MluOptions mot_elided = morph();
    mot_elided.main_tier = QStringLiteral("MOT");
    QTest::newRow("elided clitics, the mother") << elided << mot_elided << fra
        << "Utterances: 1, Morphemes: 4, MLU: 4.0, Std dev: 0";
    // Each item of a joined pair is a piece of its own: a suffix code adds
    // one to its own item only, and a mark at either end of an item leaves
    // an empty piece, as a tilde does.
    QTest::newRow("items joined by $")
        << cha("*CHI:\tx .\n%mor:\tn|dog-PL$pro|le n|a~ ~n|b n|c$ $n|d .\n", "fra") << morph() << fra
        << "Utterances: 1, Morphemes: 7, MLU: 7.0, Std dev: 0";

    // English and French clean-up: the same rules for groups and
    // retracings.
    const QString retrace = QStringLiteral(
        "*CHI:\t<the dog> [?] runs .\n*CHI:\tI want [/] I want a cookie .\n");
    QTest::newRow("english") << cha(retrace) << words() << eng
        << "Utterances: 2, Words: 8, MLU: 4.0, Std dev: 1.414";
    QTest::newRow("french") << cha(retrace, "fra") << words() << QStringLiteral("fra")
        << "Utterances: 2, Words: 8, MLU: 4.0, Std dev: 1.414";
    // CHAT punctuation is no word on the main line nor on %mor: 6 and 4
    // words for the mother (9 and 6 with it), 2 for the child.
    const QString punct = textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/punct_eng.cha"));
    mlu::MluOptions mot_mor = morph();
    mot_mor.main_tier = QStringLiteral("MOT");
    QTest::newRow("punctuation, main line") << punct << words("MOT") << eng
        << "Utterances: 2, Words: 10, MLU: 5.0, Std dev: 1.414";
    QTest::newRow("punctuation, %mor") << punct << mot_mor << eng
        << "Utterances: 2, Morphemes: 10, MLU: 5.0, Std dev: 1.414";
    QTest::newRow("punctuation, child's %mor") << punct << morph() << eng
        << "Utterances: 1, Morphemes: 2, MLU: 2.0, Std dev: 0";
    // Groups and retracings, alike in every language: a retraced word or
    // group goes, with the codes between it and its retracing code; every
    // other group keeps its words; an overlap code opens no group.
    const QString retracing_eng =
        textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/retracing_eng.cha"));
    const QString retracing_fra =
        textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/retracing_fra.cha"));
    QTest::newRow("retracing, english words") << retracing_eng << words() << eng
        << "Utterances: 9, Words: 21, MLU: 2.333, Std dev: 0.866";
    QTest::newRow("retracing, english morphemes") << retracing_eng << morph() << eng
        << "Utterances: 9, Morphemes: 23, MLU: 2.556, Std dev: 1.13";
    QTest::newRow("retracing, english words of the mother") << retracing_eng << words("MOT") << eng
        << "Utterances: 1, Words: 4, MLU: 4.0, Std dev: 0";
    QTest::newRow("retracing, french words") << retracing_fra << words() << QStringLiteral("fra")
        << "Utterances: 3, Words: 9, MLU: 3.0, Std dev: 2.0";
    // "hm:" is the communicator "hm", "ice+cream" one word and
    // "n|+n|ice+n|cube-PL" one item with its suffix, "#" a pause: words and
    // morphemes count the same utterances. Under "All" the speakers SIS1 and
    // MOT-CHI count too.
    const QString marks = textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/cleanup_eng.cha"));
    mlu::MluOptions all_marks = morph();
    all_marks.main_tier = chat::ALL_SPEAKERS;
    QTest::newRow("compounds, lengthening, pauses: words") << marks << words() << eng
        << "Utterances: 2, Words: 7, MLU: 3.5, Std dev: 0.707";
    QTest::newRow("compounds, lengthening, pauses: morphemes") << marks << morph() << eng
        << "Utterances: 2, Morphemes: 8, MLU: 4.0, Std dev: 0.0";
    QTest::newRow("long speaker codes under All: words") << marks << words(chat::ALL_SPEAKERS) << eng
        << "Utterances: 4, Words: 10, MLU: 2.5, Std dev: 1.291";
    QTest::newRow("long speaker codes under All: morphemes") << marks << all_marks << eng
        << "Utterances: 4, Morphemes: 11, MLU: 2.75, Std dev: 1.5";
    QTest::newRow("codes in brackets")
        << cha("*CHI:\tgonna [: going to] go (.) baby@b &=laughs (be)cause \x15" "123_456\x15 .\n")
        << words() << eng << "Utterances: 1, Words: 4, MLU: 4.0, Std dev: 0";
}

void TestMluCount::counts()
{
    TestEnv env;
    QFETCH(QString, text);
    QFETCH(mlu::MluOptions, opts);
    QFETCH(QString, lang);
    QFETCH(QString, expected);

    // Lines of a transcript keep their line feed; lines of the Input tab have
    // none. Both give the same result.
    const QString want = QStringLiteral("t.cha\n") + expected + QStringLiteral("\n");
    QCOMPARE(mlu::mlu_text(chat::file_lines(text), QStringLiteral("t.cha"), opts, lang), want);
    QString plain = text;
    plain.chop(1);
    QCOMPARE(mlu::mlu_text(chat::input_lines(plain), QStringLiteral("t.cha"), opts, lang), want);
}

void TestMluCount::defaults()
{
    TestEnv env;
    const mlu::MluOptions o;
    QCOMPARE(o.main_tier, QStringLiteral("CHI"));
    QCOMPARE(o.sub_tier, QStringLiteral("mor"));
    QCOMPARE(o.skip, qint64(0));
    QCOMPARE(o.max_utts, qint64(999999));
    QVERIFY(o.ignore_unint);
    QVERIFY(!o.top5);
    QCOMPARE(o.unit(), QStringLiteral("Morphemes"));
    QCOMPARE(words().unit(), QStringLiteral("Words"));

    const mlu::MluCounts c = mlu::calc_mlu(chat::file_lines(cha(THREE)), o, QStringLiteral("eng"));
    QCOMPARE(c.num_utts, qint64(3));
    QCOMPARE(c.num_morphs, qint64(9));
    QCOMPARE(c.counts, (QList<qint64>{2, 3, 4}));
}

// In a transcript whose every word that the clean-up keeps has its %mor item,
// an utterance has no more words than morphemes, and the MLU in words is
// never larger than the MLU in morphemes.
void TestMluCount::words_never_outnumber_morphemes()
{
    TestEnv env;
    const QStringList lines =
        chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/retracing_eng.cha")));
    const QString eng = QStringLiteral("eng");
    for (const QString &who : {QStringLiteral("CHI"), QStringLiteral("MOT")}) {
        mlu::MluOptions in_morphemes = morph();
        in_morphemes.main_tier = who;
        const mlu::MluCounts w = mlu::calc_mlu(lines, words(who), eng);
        const mlu::MluCounts m = mlu::calc_mlu(lines, in_morphemes, eng);
        QCOMPARE(w.num_utts, m.num_utts);
        QVERIFY(w.num_utts > 0);
        for (qsizetype i = 0; i < w.counts.size(); ++i)
            QVERIFY2(w.counts[i] <= m.counts[i], qPrintable(QStringLiteral("%1, utterance %2").arg(who).arg(i + 1)));
        QVERIFY(double(w.num_morphs) / double(w.num_utts) <= double(m.num_morphs) / double(m.num_utts));
    }
}

// What the count in morphemes tells of the speaker's %mor tags: it reads the
// suffix codes of the older style, in every language.
void TestMluCount::tag_notes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<mlu::MluOptions>("opts");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<chat::MorTagWatch::Note>("note");

    using Note = chat::MorTagWatch::Note;
    const QString eng = QStringLiteral("eng");
    const QString newer =
        QStringLiteral("*CHI:\tthe wheels go .\n%mor:\tdet|the-Def-Art noun|wheel-Plur verb|go-Fin .\n");
    QTest::newRow("older tags") << cha(THREE) << morph() << eng
                                << "Utterances: 3, Morphemes: 9, MLU: 3.0, Std dev: 1.0" << Note::none;
    // Each item counts one: the result stays as it is, and the note says why.
    QTest::newRow("newer tags") << cha(newer) << morph() << eng
                                << "Utterances: 1, Morphemes: 3, MLU: 3.0, Std dev: 0" << Note::other_style;
    QTest::newRow("newer French tags")
        << cha(QStringLiteral("*CHI:\tle chat .\n%mor:\tdet|le-Def noun|chat-Masc .\n"), "fra") << morph() << "fra"
        << "Utterances: 1, Morphemes: 2, MLU: 2.0, Std dev: 0" << Note::other_style;
    QTest::newRow("no %mor tier") << cha(utts({2, 3})) << morph() << eng
                                  << "Utterances: 0, Morphemes: 0, MLU: 0, Std dev: 0" << Note::no_tier;
    QTest::newRow("a tier for the mother only")
        << cha(utt(2) + utt(2, "MOT") + QStringLiteral("%mor:\tn|a n|b .\n")) << morph() << eng
        << "Utterances: 0, Morphemes: 0, MLU: 0, Std dev: 0" << Note::no_tier;
    // Only the utterances that the count reads tell.
    QTest::newRow("a tier only on a dropped utterance")
        << cha(QStringLiteral("*CHI:\txxx .\n%mor:\tn|x .\n") + utt(2)) << morph() << eng
        << "Utterances: 0, Morphemes: 0, MLU: 0, Std dev: 0" << Note::no_tier;
    QTest::newRow("no tier on a skipped utterance")
        << cha(utt(2) + QStringLiteral("*CHI:\tmore cookie .\n%mor:\tqn|more n|cookie .\n"))
        << with(morph(), 1, 999999) << eng << "Utterances: 1, Morphemes: 2, MLU: 2.0, Std dev: 0" << Note::none;
    QTest::newRow("no utterance read") << cha(utt(3, "MOT")) << morph() << eng
                                       << "Utterances: 0, Morphemes: 0, MLU: 0, Std dev: 0" << Note::none;
    // Words come from the main line: nothing to tell.
    QTest::newRow("words, no %mor tier") << cha(utts({2, 3})) << words() << eng
                                         << "Utterances: 2, Words: 5, MLU: 2.5, Std dev: 0.707" << Note::none;
    QTest::newRow("words, newer tags") << cha(newer) << words() << eng
                                       << "Utterances: 1, Words: 3, MLU: 3.0, Std dev: 0" << Note::none;
}

void TestMluCount::tag_notes()
{
    TestEnv env;
    QFETCH(QString, text);
    QFETCH(mlu::MluOptions, opts);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    QFETCH(chat::MorTagWatch::Note, note);

    chat::MorTagWatch watch(mlu::MOR_STYLE_READ);
    const mlu::MluCounts counts = mlu::calc_mlu(chat::file_lines(text), opts, lang, &watch);
    QCOMPARE(mlu::mlu_result(QStringLiteral("t.cha"), counts, opts), "t.cha\n" + expected + "\n");
    QCOMPARE(watch.note(), note);
}

QTEST_GUILESS_MAIN(TestMluCount)
#include "tst_mlu_count.moc"
