/*
 * Checks one_morpheme_conjugations, a list of 54 French verb forms: its exact order, that no form
 * repeats, that each is lower case and in composed form, and that membership through contains is
 * an exact match with no folding of case, accents or blanks.
 */
#include "one_morph_fr.h"

#include "test_env.h"

#include <QSet>
#include <QtTest>

class TestOneMorphFr : public QObject {
    Q_OBJECT
private slots:
    void forms_in_order()
    {
        TestEnv env;
        const QStringList expected = {
            "suis", "es", "est", "sommes", QStringLiteral(u"\u00eates"), "sont",
            QStringLiteral(u"\u00e9t\u00e9"),
            "ai", "as", "a", "avons", "avez", "ont", "eu",
            "vais", "vas", "va", "vont", QStringLiteral(u"all\u00e9"),
            "fais", "fait", "font", "dis", "dit",
            "peux", "peut", "pu", "veux", "veut", "voulu",
            "dois", "doit", QStringLiteral(u"d\u00fb"), "viens", "vient", "venu",
            "tiens", "tient", "tenu", "vois", "voit", "vu",
            "mets", "met", "mis", "prends", "prend", "pris",
            "lis", "lit", "lu", "sais", "sait", "su",
        };
        const QStringList &forms = one_morpheme_conjugations();
        QCOMPARE(forms.size(), 54);
        QCOMPARE(forms, expected);
        // Building a set from the list and finding the same size shows that no form appears twice.
        QCOMPARE(QSet<QString>(forms.begin(), forms.end()).size(), 54);
        for (const QString &form : forms) {
            QCOMPARE(form, form.toLower());
            QCOMPARE(form, form.normalized(QString::NormalizationForm_C));
        }
        // The accented forms hold single precomposed characters.
        QCOMPARE(forms.at(6).size(), 3);
        // Index 6 is the participle of the first verb, 4 the form with a circumflex e, and 32 the
        // form with a circumflex u, as in the expected list.
        QCOMPARE(forms.at(6).at(0).unicode(), char16_t(0x00e9));
        QCOMPARE(forms.at(4).at(0).unicode(), char16_t(0x00ea));
        QCOMPARE(forms.at(32).at(1).unicode(), char16_t(0x00fb));
    }

    // Only exact strings match: a capital letter, dropped accents, accents built from combining
    // marks, a trailing blank or an empty string each miss.
    void membership_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("member");
        QTest::newRow("est") << "est" << true;
        QTest::newRow("été") << QStringLiteral(u"\u00e9t\u00e9") << true;
        QTest::newRow("capital Est") << "Est" << false;
        QTest::newRow("capital Été") << QStringLiteral(u"\u00c9t\u00e9") << false;
        QTest::newRow("without accents") << "ete" << false;
        // An e followed by a combining acute mark looks like the precomposed letter but differs in
        // code units, and contains compares code units, so it is not found.
        QTest::newRow("combining accents") << QStringLiteral(u"e\u0301te\u0301") << false;
        QTest::newRow("dû without accent") << "du" << false;
        QTest::newRow("a") << "a" << true;
        QTest::newRow("as") << "as" << true;
        QTest::newRow("mangé") << QStringLiteral(u"mang\u00e9") << false;
        QTest::newRow("fait") << "fait" << true;
        QTest::newRow("dit") << "dit" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("trailing blank") << "est " << false;
    }
    void membership()
    {
        TestEnv env;
        QFETCH(QString, word);
        QFETCH(bool, member);
        QCOMPARE(one_morpheme_conjugations().contains(word), member);
    }
};

QTEST_MAIN(TestOneMorphFr)
#include "tst_one_morph_fr.moc"
