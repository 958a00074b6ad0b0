// The text a Replace All pass changes apart from the document, and the few
// edits that hand its changes to the document.
#include "edited_text.h"

#include <QtTest>

#include <cstdint>

using find_pass::EditedText;

namespace {

// A small fixed-seed generator, so that every run makes the same edits.
class Rng {
public:
    explicit Rng(uint64_t seed) : s(seed * 2654435761u + 1) {}
    int below(int n)
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return int((s >> 11) % uint64_t(n));
    }

private:
    uint64_t s;
};

QString random_text(Rng &r, int length)
{
    static const char16_t units[] = {u'a', u'b', u'c', u' ', 0x2029};
    QString out;
    for (int i = 0; i < length; ++i)
        out += QChar(units[r.below(int(std::size(units)))]);
    return out;
}

// The edits applied in turn to `text`.
QString applied(QString text, const std::vector<EditedText::Change> &changes)
{
    for (const EditedText::Change &c : changes)
        text.replace(c.start, c.removed, c.text);
    return text;
}

} // namespace

class TestEditedText : public QObject {
    Q_OBJECT
private slots:
    void document_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "a b" << "a b";
        QTest::newRow("line feed") << "a\nb" << "a\u2029b";
        QTest::newRow("CR LF is one break") << "a\r\nb\r" << "a\u2029b\u2029";
        QTest::newRow("LF CR is two") << "\n\r" << "\u2029\u2029";
        QTest::newRow("frame marks and separators") << "\ufdd0x\ufdd1\u2029" << "\u2029x\u2029\u2029";
        QTest::newRow("a line separator stays") << "a\u2028b" << "a\u2028b";
        QTest::newRow("empty") << "" << "";
    }
    void document_text()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(find_pass::as_document_text(text), stored);
    }

    // Edits one after the other, forward, backward and once round as a
    // pass makes them, and anywhere at all, overlapping earlier ones too:
    // the text is the text edited in turn, and the few edits handed on give
    // the same text from the one the pass started on, at every gap.
    void edits_in_any_order_data()
    {
        QTest::addColumn<int>("order"); // 0 forward, 1 backward, 2 forward then round, 3 anywhere
        QTest::newRow("forward") << 0;
        QTest::newRow("backward") << 1;
        QTest::newRow("forward, then from the start") << 2;
        QTest::newRow("anywhere") << 3;
    }
    void edits_in_any_order()
    {
        QFETCH(int, order);
        for (int seed = 1; seed <= 300; ++seed) {
            Rng r(uint64_t(seed) * 7 + uint64_t(order));
            const QString start = random_text(r, r.below(60));
            QString model = start;
            EditedText text(start, order == 1);
            qsizetype at = order == 1 ? start.size() : 0;
            bool round = false;
            const int edits = r.below(12);
            for (int e = 0; e < edits; ++e) {
                qsizetype from = 0;
                if (order == 3) {
                    from = r.below(int(model.size()) + 1);
                } else if (order == 1) {
                    if (at == 0)
                        break;
                    from = at - 1 - r.below(int(std::min<qsizetype>(at, 5)));
                } else {
                    if (at > model.size() || (order == 2 && !round && r.below(4) == 0)) {
                        if (order != 2 || round)
                            break;
                        round = true;
                        at = 0;
                    }
                    from = std::min<qsizetype>(at + r.below(5), model.size());
                }
                const qsizetype to = std::min<qsizetype>(from + r.below(4), order == 1 ? at : model.size());
                const QString put = random_text(r, r.below(4));
                model.replace(from, to - from, put);
                text.replace(from, std::max(from, to), put);
                at = order == 1 ? from : from + put.size();
                QCOMPARE(text.size(), model.size());
            }
            QCOMPARE(text.text(), model);
            for (qsizetype i = 0; i < model.size(); ++i)
                QCOMPARE(text.at(i), model[i]);
            QCOMPARE(text.changed(), !text.changes(1).empty());
            for (qsizetype gap : {1, 2, 5, 1000}) {
                const std::vector<EditedText::Change> changes = text.changes(gap);
                QVERIFY2(applied(start, changes) == model, qPrintable(QStringLiteral("seed %1 gap %2").arg(seed).arg(gap)));
                // In order, apart by at least the gap.
                for (size_t i = 1; i < changes.size(); ++i)
                    QVERIFY(changes[i].start - (changes[i - 1].start + changes[i - 1].text.size()) >= gap);
            }
        }
    }

    // Changes far apart stay apart; close ones make one edit, with the
    // text between them put back.
    void close_changes_make_one_edit()
    {
        const QString start = QStringLiteral("cat ") + QString(20, QLatin1Char('x')) + QStringLiteral(" cat cat");
        EditedText text(start, false);
        text.replace(0, 3, QStringLiteral("dog"));
        text.replace(25, 28, QStringLiteral("bird"));
        text.replace(30, 33, QStringLiteral("bird"));
        const std::vector<EditedText::Change> far = text.changes(10);
        QCOMPARE(far.size(), size_t(2));
        QCOMPARE(far[0].start, qsizetype(0));
        QCOMPARE(far[0].removed, qsizetype(3));
        QCOMPARE(far[0].text, QStringLiteral("dog"));
        QCOMPARE(far[1].start, qsizetype(25));
        QCOMPARE(far[1].removed, qsizetype(7));
        QCOMPARE(far[1].text, QStringLiteral("bird bird"));
        const std::vector<EditedText::Change> one = text.changes(100);
        QCOMPARE(one.size(), size_t(1));
        QCOMPARE(one[0].removed, start.size());
        QCOMPARE(one[0].text, text.text());
        QVERIFY(EditedText(start, true).changes(1).empty());
        QVERIFY(!EditedText(start, true).changed());
    }
};

QTEST_APPLESS_MAIN(TestEditedText)
#include "tst_edited_text.moc"
