// The style of %mor tags: which categories tell it, and when a count's watch
// has something to say.
#include "mor_style.h"

#include <QtTest>

using chat::MorStyle;
using chat::MorTagWatch;
using Note = chat::MorTagWatch::Note;

Q_DECLARE_METATYPE(chat::MorStyle)
Q_DECLARE_METATYPE(chat::MorTagWatch::Note)

class TestMorStyle : public QObject {
    Q_OBJECT
private slots:
    void category_of_item_data();
    void category_of_item();
    void watch_data();
    void watch();
    void note_lines();
};

void TestMorStyle::category_of_item_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<MorStyle>("style");

    const MorStyle older = MorStyle::older;
    const MorStyle newer = MorStyle::newer;
    const MorStyle none = MorStyle::none;
    for (const char *item : {"n|cookie-PL", "v|go&PAST", "cop|be&3S", "mod|can", "prep|in", "qn|more", "co|yes",
                             "conj|and"})
        QTest::newRow(item) << QString::fromLatin1(item) << older;
    // Any category with a colon.
    for (const char *item : {"det:art|the", "pro:sub|I", "n:prop|Mommy", "v:cop|être&PRES", "un#v:x|do"})
        QTest::newRow(item) << QString::fromUtf8(item) << older;
    for (const char *item : {"noun|wheel-Plur", "verb|go-Fin", "pron|I-Prs-Nom", "adp|de", "intj|oh",
                             "propn|Marie", "cconj|and", "sconj|if"})
        QTest::newRow(item) << QString::fromLatin1(item) << newer;
    // Categories both write, near misses and items without a category.
    for (const char *item : {"det|the-Def-Art", "adv|now", "adj|big", "aux|be-Fin-Ind-Pres-S3", "cm|cm", "part|to",
                             "pro|it", "nouns|x", "Noun|x", "N|x", "co", "cookie", "", "|x", "x:y", "nounverb|x"})
        QTest::newRow(item[0] ? item : "empty") << QString::fromLatin1(item) << none;
    // Only the text before the first "|" is the category.
    QTest::newRow("a colon after the bar") << QStringLiteral("adv|a:b") << none;
    QTest::newRow("a second bar") << QStringLiteral("adv|noun|x") << none;
}

void TestMorStyle::category_of_item()
{
    QFETCH(QString, item);
    QFETCH(MorStyle, style);
    // The category is the text before the first "|"; an item without one
    // has none.
    const qsizetype bar = item.indexOf(u'|');
    QCOMPARE(bar < 0 ? MorStyle::none : chat::category_style(QStringView(item).first(bar)), style);
}

void TestMorStyle::watch_data()
{
    QTest::addColumn<MorStyle>("reads");
    // The calls of one transcript: "U" an utterance, "T" a %mor tier, any
    // other word a piece.
    QTest::addColumn<QString>("calls");
    QTest::addColumn<Note>("note");

    const MorStyle older = MorStyle::older;
    const MorStyle newer = MorStyle::newer;
    QTest::newRow("older tags, older read") << older << "U T det:art|the n|dog-PL" << Note::none;
    QTest::newRow("newer tags, older read") << older << "U T det|the-Def-Art noun|dog-Plur" << Note::other_style;
    QTest::newRow("older tags, newer read") << newer << "U T det:art|le&m n|chat prep|de" << Note::other_style;
    QTest::newRow("newer tags, newer read") << newer << "U T det|le-Def-Masc-Sing noun|chat" << Note::none;
    // adv, det and aux are written by both styles: they tell nothing.
    QTest::newRow("only shared categories") << newer << "U T adv|pas det|le aux|avoir" << Note::other_style;
    QTest::newRow("one item of the style read is enough")
        << newer << "U T n|chat v|manger adv|bien U T noun|chat" << Note::none;
    // Every item of a piece tells, not only the first.
    QTest::newRow("after a tilde") << newer << "U T co|oui~noun|chat" << Note::none;
    QTest::newRow("after a dollar") << newer << "U T pro:dem|ce$verb|être" << Note::none;
    QTest::newRow("a clitic of the other style") << older << "U T pron|it~verb|be" << Note::other_style;
    // Nothing to judge.
    QTest::newRow("items without a category") << older << "U T hello there" << Note::none;
    QTest::newRow("nonword items") << newer << "U T 0det:art|the &-n|uh" << Note::none;
    QTest::newRow("an empty tier") << older << "U T" << Note::none;
    QTest::newRow("no utterance") << older << "" << Note::none;
    QTest::newRow("utterances without a tier") << older << "U U" << Note::no_tier;
    QTest::newRow("one utterance with a tier") << older << "U U T n|dog U" << Note::none;
    // The missing tier goes first: there are no items then.
    QTest::newRow("no tier, newer read") << newer << "U" << Note::no_tier;
    // A count that reads every style alike tells only a missing tier.
    QTest::newRow("no style read, any tags") << MorStyle::none << "U T noun|dog n|cat" << Note::none;
    QTest::newRow("no style read, no tier") << MorStyle::none << "U" << Note::no_tier;
}

void TestMorStyle::watch()
{
    QFETCH(MorStyle, reads);
    QFETCH(QString, calls);
    QFETCH(Note, note);
    MorTagWatch w(reads);
    for (const QString &call : calls.split(u' ', Qt::SkipEmptyParts)) {
        if (call == u"U")
            w.utterance();
        else if (call == u"T")
            w.tier();
        else
            w.piece(call);
    }
    QCOMPARE(w.note(), note);
}

void TestMorStyle::note_lines()
{
    QCOMPARE(chat::mor_note_line(QStringLiteral("a.cha"), Note::other_style),
             QStringLiteral("a.cha: its %mor tags are in another style than the one these counts read"));
    QCOMPARE(chat::mor_note_line(QStringLiteral("Input tab"), Note::no_tier),
             QStringLiteral("Input tab: it has no %mor tier for this speaker"));
    QVERIFY(chat::mor_note_line(QStringLiteral("a.cha"), Note::none).isNull());
}

QTEST_MAIN(TestMorStyle)
#include "tst_mor_style.moc"
