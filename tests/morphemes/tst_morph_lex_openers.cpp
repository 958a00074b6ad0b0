// The main window opens the Morphemes and Lexical Classes forms from the
// Analytics menu and the toolbar: one form at a time, raised while it is on
// show, a new one after it was closed.
#include "brown_dialog.h"
#include "lex_dialog.h"
#include "shell_test_util.h"

#include <QApplication>
#include <QComboBox>
#include <QtTest>

namespace {

QList<QWidget *> forms_on_show(QWidget *main)
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != main && qobject_cast<AnalysisForm *>(w) && w->isVisible())
            out << w;
    return out;
}

} // namespace

class TestMorphLexOpeners : public QObject {
    Q_OBJECT
private slots:
    void open_raise_replace_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("morphemes") << "&Morphemes..." << "Ctrl+M" << "Morphemes" << "Morphemes";
        QTest::newRow("lexical classes") << "&Lexical Classes..." << "Ctrl+L" << "Lexical Classes"
                                         << "Lexical classes";
    }

    void open_raise_replace()
    {
        QFETCH(QString, entry);
        QFETCH(QString, shortcut);
        QFETCH(QString, button);
        QFETCH(QString, title);
        TestEnv env;
        MainWindow w;
        QAction *action = menu_action(w, "analytics_menu", entry);
        QVERIFY(action && action->isEnabled());
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        QAction *tool = tool_action(Parts(w).toolbar, button);
        QVERIFY(tool && tool->isEnabled());

        action->trigger();
        const QList<QWidget *> first = forms_on_show(&w);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0]->windowTitle(), title);
        QVERIFY(title == "Morphemes" ? bool(qobject_cast<BrownDialog *>(first[0]))
                                     : bool(qobject_cast<LexDialog *>(first[0])));
        auto *form = static_cast<AnalysisForm *>(first[0]);
        form->tier_combo->setCurrentIndex(3);

        // On show: the toolbar button brings the same form, as it was.
        tool->trigger();
        QCOMPARE(forms_on_show(&w), first);
        QCOMPARE(form->tier_combo->currentIndex(), 3);

        // Closed: a new form with the preset choices.
        QPointer<QWidget> closed = form;
        form->close();
        tool->trigger();
        const QList<QWidget *> second = forms_on_show(&w);
        QCOMPARE(second.size(), 1);
        QVERIFY(second[0] != closed.data());
        QCOMPARE(second[0]->windowTitle(), title);
        QCOMPARE(static_cast<AnalysisForm *>(second[0])->tier_combo->currentIndex(), 0);
        delete closed.data();
    }
};

QTEST_MAIN(TestMorphLexOpeners)
#include "tst_morph_lex_openers.moc"
