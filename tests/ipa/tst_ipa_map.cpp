// The IPA symbol map: its grid of 101 symbols, the field they are appended
// to, and the clipboard buttons.
#include "ipa_map_dialog.h"

#include "controller.h"
#include "main_window.h"
#include "test_env.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Lists the object names of a layout's direct children, widgets and nested layouts alike. Spacer
// items add nothing.
QStringList items(const QLayout *layout)
{
    QStringList out;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *w = item->widget())
            out << w->objectName();
        else if (QLayout *l = item->layout())
            out << l->objectName();
    }
    return out;
}

QGridLayout *grid(const IPAMapDialog &d)
{
    return d.findChild<QGridLayout *>(QStringLiteral("grid_layout"));
}

QPushButton *cell(const IPAMapDialog &d, int row, int col)
{
    // itemAtPosition is null for empty cells, such as row 9 from column 2 on. The result is also
    // null when the widget is not a QPushButton.
    QLayoutItem *item = grid(d)->itemAtPosition(row, col);
    return item ? qobject_cast<QPushButton *>(item->widget()) : nullptr;
}

// The symbol buttons in the grid's reading order.
QList<QPushButton *> symbol_buttons(const IPAMapDialog &d)
{
    QList<QPushButton *> out;
    // Reads row by row, so the button at index k sits at row k / 11, column k % 11.
    for (int r = 0; r < grid(d)->rowCount(); ++r)
        for (int c = 0; c < grid(d)->columnCount(); ++c)
            if (QPushButton *b = cell(d, r, c))
                out << b;
    return out;
}

QPushButton *button_for(const IPAMapDialog &d, const QString &symbol)
{
    // Returns the first button whose text equals the symbol, or null when none matches.
    for (QPushButton *b : symbol_buttons(d))
        if (b->text() == symbol)
            return b;
    return nullptr;
}

// The order of the map: the IPA Extensions block ascending, with seven
// letters of other blocks each after its neighbour.
QString expected_symbols()
{
    // Each key gets its mapped letter inserted right after it. 0x0250 to 0x02AD inclusive is 94
    // code points, and the six entries here plus the one added below make 101.
    const QMap<char16_t, char16_t> after = {{0x0253, 0x03B2}, {0x0255, 0x00E7}, {0x0267, 0x0127},
                                            {0x0271, 0x014B}, {0x0288, 0x03B8}, {0x028D, 0x03C7}};
    QString out;
    for (char16_t c = 0x0250; c <= 0x02AD; ++c) {
        out += QChar(c);
        if (after.contains(c))
            out += QChar(after.value(c));
        // A map holds one value per key, so the second letter after 0x0288 is added here, after
        // the mapped one.
        if (c == 0x0288)
            out += QChar(char16_t(0x00F0)); // theta, then eth
    }
    return out;
}

IPAMapDialog *open_map(MainWindow &w)
{
    // Triggers every Tools-menu action with this text, then returns the first visible IPAMapDialog
    // among the top-level windows, or null.
    for (QAction *a : w.findChild<QMenu *>(QStringLiteral("tools_menu"))->actions())
        if (a->text() == QStringLiteral("&IPA Map..."))
            a->trigger();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<IPAMapDialog *>(top); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

class TestIpaMap : public QObject {
    Q_OBJECT
private slots:
    void window()
    {
        TestEnv env;
        Controller c;
        IPAMapDialog d(&c);
        QCOMPARE(d.windowTitle(), QStringLiteral("IPA Map"));
        QVERIFY(!d.isVisible());
        QVERIFY(!d.parentWidget());
        QVERIFY(!d.isModal());
        QCOMPARE(d.clipboard, QApplication::clipboard());

        QCOMPARE(d.layout()->objectName(), QStringLiteral("main_layout"));
        QCOMPARE(items(d.layout()), (QStringList{"grid_layout", "copy_layout", "main_button_layout"}));
        // Zero spacing makes the 30×30 buttons touch.
        QCOMPARE(grid(d)->spacing(), 0);

        QLayout *copy = d.findChild<QLayout *>(QStringLiteral("copy_layout"));
        QVERIFY(qobject_cast<QHBoxLayout *>(copy));
        QCOMPARE(copy->alignment(), Qt::AlignLeft);
        QCOMPARE(items(copy), (QStringList{"copy_label", "copy_box"}));
        QCOMPARE(d.copy_label->text(), QStringLiteral("Text to copy"));
        QCOMPARE(d.copy_box->text(), QString());

        QCOMPARE(items(d.findChild<QLayout *>(QStringLiteral("main_button_layout"))),
                 (QStringList{"copy_button", "cancel_button", "close_button"}));
        QCOMPARE(d.copy_button->text(), QStringLiteral("Copy"));
        QCOMPARE(d.cancel_button->text(), QStringLiteral("Cancel"));
        QCOMPARE(d.close_button->text(), QStringLiteral("Copy/Close"));
    }

    // Ten rows of eleven columns; the last row holds two symbols.
    void grid_of_symbols()
    {
        TestEnv env;
        Controller c;
        IPAMapDialog d(&c);
        QCOMPARE(grid(d)->rowCount(), 10);
        QCOMPARE(grid(d)->columnCount(), 11);
        // Ten rows of eleven give 110 cells, but only 101 are filled: 9 × 11 + 2, so the last row
        // holds two.
        QCOMPARE(grid(d)->count(), 101);

        QStringList first_row;
        for (int col = 0; col < 11; ++col)
            first_row << cell(d, 0, col)->text();
        QCOMPARE(first_row.join(QString()), QStringLiteral("ɐɑɒɓβɔɕçɖɗɘ"));
        QCOMPARE(cell(d, 9, 0)->text(), QStringLiteral("ʬ"));
        QCOMPARE(cell(d, 9, 1)->text(), QStringLiteral("ʭ"));
        for (int col = 2; col < 11; ++col)
            QVERIFY(!grid(d)->itemAtPosition(9, col));

        const QString expected = expected_symbols();
        // 94 block letters plus 7 inserted ones.
        QCOMPARE(expected.size(), 101);
        QString shown;
        QSet<QString> tooltips;
        for (QPushButton *b : symbol_buttons(d)) {
            shown += b->text();
            QCOMPARE(b->text().size(), 1);
            // Each tooltip starts with the symbol itself followed by " - ".
            QVERIFY(b->toolTip().startsWith(b->text() + QStringLiteral(" - ")));
            tooltips.insert(b->toolTip());
            QCOMPARE(b->minimumSize(), QSize(30, 30));
            QCOMPARE(b->maximumSize(), QSize(30, 30));
            QCOMPARE(b->styleSheet(), QStringLiteral("padding: 0px; margin: 0px; font-family: Arial, Verdana, "
                                                     "sans-serif; font-size: 14pt"));
        }
        QCOMPARE(shown, expected);
        // All 101 symbols and all 101 tooltips are distinct.
        QCOMPARE(QSet<QChar>(shown.begin(), shown.end()).size(), 101);
        QCOMPARE(tooltips.size(), 101);

        // The table behind the grid, entry by entry.
        QCOMPARE(d.ipa.size(), 101);
        // Table entry k is shown at cell (k / 11, k % 11). For example, k = 100 gives row 9,
        // column 1, the last button.
        for (int k = 0; k < d.ipa.size(); ++k) {
            QCOMPARE(d.ipa[k].char_, QString(expected[k]));
            QCOMPARE(cell(d, k / 11, k % 11)->toolTip(), d.ipa[k].desc);
        }
    }

    void tooltips_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("first") << QStringLiteral("\u0250") << QStringLiteral("ɐ - Open front unrounded vowel");
        QTest::newRow("beta") << QStringLiteral("\u03b2") << QStringLiteral("β - Voiced bilabial fricative");
        QTest::newRow("script g") << QStringLiteral("\u0261") << QStringLiteral("ɡ - Voiced velar plosive");
        QTest::newRow("sj") << QStringLiteral("\u0267")
                            << QStringLiteral("ɧ - Voiceless palatal-velar fricative (Swedish SJ)");
        QTest::newRow("capital letter name") << QStringLiteral("\u028f") << QStringLiteral("ʏ - CAPITAL Y");
        QTest::newRow("glottal stop") << QStringLiteral("\u0294") << QStringLiteral("ʔ - Glottal stop");
        QTest::newRow("last") << QStringLiteral("\u02ad") << QStringLiteral("ʭ - Bidental percussive");
    }

    void tooltips()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, tooltip);
        TestEnv env;
        Controller c;
        IPAMapDialog d(&c);
        QPushButton *b = button_for(d, symbol);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), tooltip);
    }

    // Every button appends its own symbol, and only that.
    void each_button_appends_its_symbol()
    {
        TestEnv env;
        Controller c;
        IPAMapDialog d(&c);
        for (QPushButton *b : symbol_buttons(d)) {
            // The field is cleared before each click so every button's text is checked on its own.
            d.copy_box->clear();
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(d.copy_box->text(), b->text());
        }
    }

    void symbols_go_to_the_end()
    {
        TestEnv env;
        Controller c;
        IPAMapDialog d(&c);
        d.show();
        QTest::mouseClick(button_for(d, QStringLiteral("ɐ")), Qt::LeftButton);
        QTest::mouseClick(button_for(d, QStringLiteral("ʃ")), Qt::LeftButton);
        QCOMPARE(d.copy_box->text(), QStringLiteral("ɐʃ"));
        // A repeated symbol is appended again, not skipped.
        QTest::mouseClick(button_for(d, QStringLiteral("ʃ")), Qt::LeftButton);
        QCOMPARE(d.copy_box->text(), QStringLiteral("ɐʃʃ"));

        // Typed text stays in front, wherever the caret stands or whatever
        // is selected.
        d.copy_box->clear();
        QTest::keyClicks(d.copy_box, QStringLiteral("ab"));
        // The caret sits between "a" and "b", yet the symbol still goes to the end, and the caret
        // follows it to 3.
        d.copy_box->setCursorPosition(1);
        QTest::mouseClick(button_for(d, QStringLiteral("ə")), Qt::LeftButton);
        QCOMPARE(d.copy_box->text(), QStringLiteral("abə"));
        QCOMPARE(d.copy_box->cursorPosition(), 3);
        // A selection is neither replaced nor kept: the symbol is appended and the selection
        // cleared.
        d.copy_box->setSelection(0, 2);
        QTest::mouseClick(button_for(d, QStringLiteral("ŋ")), Qt::LeftButton);
        QCOMPARE(d.copy_box->text(), QStringLiteral("abəŋ"));
        QVERIFY(!d.copy_box->hasSelectedText());
    }

    void copy_puts_the_text_on_the_clipboard()
    {
        TestEnv env;
        Controller c;
        IPAMapDialog d(&c);
        d.show();
        // The clipboard is seeded first, so the test shows that copying an empty field puts empty
        // text on it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(d.copy_button, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QString());
        QVERIFY(d.isVisible());

        d.copy_box->setText(QStringLiteral("tʃɪp"));
        // Copy fills the clipboard but leaves the field's text and the dialog open.
        QTest::mouseClick(d.copy_button, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("tʃɪp"));
        QCOMPARE(d.copy_box->text(), QStringLiteral("tʃɪp"));
        QVERIFY(d.isVisible());
    }

    void copy_close_and_cancel()
    {
        TestEnv env;
        Controller c;
        {
            IPAMapDialog d(&c);
            d.show();
            d.copy_box->setText(QStringLiteral("ʔʕ"));
            // Copy/Close copies, hides the dialog and sets its result to Accepted.
            QTest::mouseClick(d.close_button, Qt::LeftButton);
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ʔʕ"));
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        {
            IPAMapDialog d(&c);
            d.show();
            // Seeded after showing. Cancel must leave it untouched and set the result to Rejected.
            QApplication::clipboard()->setText(QStringLiteral("kept"));
            d.copy_box->setText(QStringLiteral("ʘ"));
            QTest::mouseClick(d.cancel_button, Qt::LeftButton);
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
    }

    // The window has no default button: Enter in "Text to copy", also with
    // a symbol button pressed before, appends nothing and presses nothing.
    void enter_in_the_field_presses_no_button()
    {
        TestEnv env;
        Controller c;
        IPAMapDialog d(&c);
        d.show();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        d.copy_box->setFocus();
        QTest::keyClicks(d.copy_box, QStringLiteral("ab"));
        // Return in the field must not press any button.
        QTest::keyClick(d.copy_box, Qt::Key_Return);
        QTest::mouseClick(button_for(d, QStringLiteral("ʃ")), Qt::LeftButton);
        d.copy_box->setFocus();
        // The keypad Enter key is checked as well, after a symbol button has taken focus.
        QTest::keyClick(d.copy_box, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(d.copy_box->text(), QStringLiteral("abʃ"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(d.isVisible());
        // In a QDialog a focused autoDefault button takes Enter, so both flags are checked on
        // every push button.
        for (QPushButton *b : d.findChildren<QPushButton *>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->text()));
    }

    // From the main window's Tools menu: raised while on show with its
    // text, and a new, empty map once it was closed.
    void opened_from_the_menu()
    {
        TestEnv env;
        MainWindow w;
        QPointer<IPAMapDialog> first = open_map(w);
        QVERIFY(first);
        QTest::mouseClick(button_for(*first, QStringLiteral("θ")), Qt::LeftButton);
        // Opening the map again while it is shown returns the same dialog with its text intact.
        QCOMPARE(open_map(w), first.data());
        QCOMPARE(first->copy_box->text(), QStringLiteral("θ"));

        QTest::mouseClick(first->close_button, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("θ"));
        // After Copy/Close, the menu builds a new dialog whose field is empty.
        IPAMapDialog *second = open_map(w);
        QVERIFY(second && second != first);
        QCOMPARE(second->copy_box->text(), QString());
        delete first.data(); // replaced: its deferred deletion is not run here
    }
};

QTEST_MAIN(TestIpaMap)
#include "tst_ipa_map.moc"
