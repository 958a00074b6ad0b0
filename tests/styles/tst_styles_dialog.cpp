// The styles dialog: its pages and fields as built from the settings, the
// colour pickers, Save (checked first, then stored, written and applied) and
// Help.
#include "styles_dialog.h"

#include "controller.h"
#include "help_dialog.h"
#include "main_window.h"
#include "shown_format.h"
#include "test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// What a layout holds, in order: each widget's or inner layout's name.
QStringList items(const QLayout *layout)
{
    // Items with neither a widget nor a layout, such as spacers and stretches, are listed as
    // "(space)". Gaps in a row therefore count in the compared order.
    QStringList out;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *w = item->widget())
            out << w->objectName();
        else if (QLayout *l = item->layout())
            out << l->objectName();
        else
            out << QStringLiteral("(space)");
    }
    return out;
}

QLayout *layout_named(const QWidget &owner, const QString &name)
{
    // findChild searches the whole tree under owner, so a name used twice gives whichever is found
    // first; a missing name gives null.
    return owner.findChild<QLayout *>(name);
}

template <class W>
W *child(const QWidget &owner, const QString &name)
{
    W *w = owner.findChild<W *>(name);
    // The warning names the widget, so the log shows which name was missing before the null
    // pointer is used.
    if (!w)
        qWarning("no widget %s", qPrintable(name));
    return w;
}

QString text_of(const QWidget &owner, const QString &name)
{
    // Labels, buttons, line edits and combo boxes are tried in turn. A missing name, or a widget
    // of another type, gives "(missing name)", which fails any comparison and shows the name in
    // the failure.
    QWidget *w = owner.findChild<QWidget *>(name);
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return QStringLiteral("(missing %1)").arg(name);
}

// The 22 settings as one comparable list.
QStringList settings_of(const Controller &c)
{
    // Flags become "true" or "false" and sizes become decimal text, so the whole list compares
    // with one QCOMPARE and prints readably. The order is fixed: seven Console values, seven Input
    // values, the menu font, size and colour, four Help values, then the toolbar colour.
    auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return {c.console_font, QString::number(c.console_size), flag(c.console_is_bold), flag(c.console_is_italic),
            flag(c.console_is_mono), c.console_text_color, c.console_bg_color,
            c.input_font, QString::number(c.input_size), flag(c.input_is_bold), flag(c.input_is_italic),
            flag(c.input_is_mono), c.input_text_color, c.input_bg_color,
            c.ui_font, QString::number(c.ui_size), c.ui_text_color,
            c.help_font, QString::number(c.help_size), c.help_text_color, c.help_bg_color,
            c.tool_text_color};
}

// Records the main window's appearance calls, and what the settings file
// held when the first of them ran.
class RecordingApp : public AppWindow {
public:
    // calls is borrowed, so the list must live longer than this object.
    explicit RecordingApp(QStringList *log) : calls(log) {}
    void open_console() override {}
    void open_file_in_tab() override {}
    void my_beep(const QString &) override {}
    void format_console() override
    {
        *calls << QStringLiteral("format_console");
        // The value is read from the settings file itself, not from the controller.
        // save_writes_the_file_before_applying compares it with the typed size to show that the
        // file was written before the first appearance call.
        QSettings s(Controller::settings_file(), QSettings::IniFormat);
        file_console_size_at_first_format = s.value(QStringLiteral("console_size")).toString();
    }
    void format_input() override { *calls << QStringLiteral("format_input"); }
    void format_menus() override { *calls << QStringLiteral("format_menus"); }
    void format_toolbar() override { *calls << QStringLiteral("format_toolbar"); }
    QWidget *window_widget() override { return nullptr; }
    QStringList *calls;
    QString file_console_size_at_first_format;
};

class RecordingHelp : public HelpViewer {
public:
    // Each entry is prefixed with the viewer's own name, so a test with two registered viewers can
    // tell which one Save or Help reached.
    RecordingHelp(QStringList *log, const QString &name) : calls(log), name(name) {}
    void open_id(const QString &id) override { *calls << name + QStringLiteral(" open_id ") + id; }
    void format_help() override { *calls << name + QStringLiteral(" format_help"); }
    void raise_dialog() override {}
    // widget is a member, so the pointer stays valid as long as the recorder does.
    QWidget *viewer_widget() override { return &widget; }
    QStringList *calls;
    QString name;
    QWidget widget;
};

// A dialog whose check refuses every Save.
class RefusingStyles : public StylesDialog {
public:
    using StylesDialog::StylesDialog;

protected:
    // Every field can be valid and Save still stops. This shows what a refused check alone skips,
    // with no field message involved.
    bool validate_me() override { return false; }
};

// The family the fonts list holds at `index`, else the first.
QString family(int index)
{
    // The list is Qt's Latin families in Qt's own order. An index past the end falls back to the
    // first name, and an empty list gives an empty name. With two families, family(2) gives the
    // first and family(1) the second.
    const QStringList fonts = QFontDatabase::families(QFontDatabase::Latin);
    if (fonts.isEmpty())
        return QString();
    return fonts.value(index, fonts.first());
}

StylesDialog *open_styles(MainWindow &w)
{
    // The dialog is opened through the Tools menu's Styles... item, as a user would open it.
    // Hidden dialogs are skipped, so after Save or Cancel the next call finds the newly built
    // dialog. While one is still open, the same dialog comes back.
    for (QAction *a : w.findChild<QMenu *>(QStringLiteral("tools_menu"))->actions())
        if (a->text() == QStringLiteral("Styles..."))
            a->trigger();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<StylesDialog *>(top); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

// Most tests pair a bare Controller with a StylesDialog. The tests that check the menus, the
// toolbar, the Input tab or the real help viewer use a whole MainWindow.
class TestStylesDialog : public QObject {
    Q_OBJECT
private slots:
    void window_pages_and_bottom_row()
    {
        TestEnv env;
        Controller c;
        StylesDialog d(&c);
        QCOMPARE(d.windowTitle(), QStringLiteral("Styles"));
        // The dialog is built with a fixed position and size, and without a parent window.
        QCOMPARE(d.geometry(), QRect(100, 100, 500, 250));
        QVERIFY(!d.isVisible());
        QVERIFY(!d.parentWidget());

        QCOMPARE(items(d.layout()), (QStringList{"tab_widget", "main_button_layout"}));
        QTabWidget *tabs = d.tab_widget;
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Console"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Input"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Interface"));
        QCOMPARE(tabs->widget(0), d.console_tab);
        QCOMPARE(tabs->widget(1), d.input_tab);
        QCOMPARE(tabs->widget(2), d.ui_tab);
        // simplified folds the style sheet's line breaks and runs of spaces into single spaces, so
        // only its content is compared.
        const QString sheet = tabs->styleSheet().simplified();
        QCOMPARE(sheet, QStringLiteral("QTabBar::tab:selected { color: green; font-weight: bold; } "
                                       "QTabBar::tab { color: red; }"));

        // Save, Cancel and Help sit in this order in one row under the tabs.
        QCOMPARE(items(layout_named(d, "main_button_layout")), (QStringList{"go_button", "cancel_button", "help_button"}));
        QCOMPARE(d.go_button->text(), QStringLiteral("Save"));
        QCOMPARE(d.cancel_button->text(), QStringLiteral("Cancel"));
        QCOMPARE(d.help_button->text(), QStringLiteral("Help"));
    }

    void text_area_page_data()
    {
        QTest::addColumn<QString>("p");
        QTest::newRow("Console") << QStringLiteral("console");
        QTest::newRow("Input") << QStringLiteral("input");
    }

    // The Console and Input pages, built alike.
    void text_area_page()
    {
        QFETCH(QString, p);
        TestEnv env;
        Controller c;
        StylesDialog d(&c);
        // All names on the page are built from p, so one body checks both pages. For example,
        // "console" gives console_font_combo and console_bg_layout.
        QWidget *page = p == QLatin1String("console") ? d.console_tab : d.input_tab;
        QCOMPARE(page->layout()->objectName(), p + "_layout");
        QVERIFY(qobject_cast<QVBoxLayout *>(page->layout()));
        QCOMPARE(items(page->layout()), (QStringList{p + "_font_layout", p + "_bold_box", p + "_italic_box",
                                                     p + "_mono_box", p + "_text_layout", p + "_bg_layout"}));

        QLayout *font_row = layout_named(d, p + "_font_layout");
        QVERIFY(qobject_cast<QHBoxLayout *>(font_row));
        // The font row is aligned left. The colour rows below keep the default alignment.
        QCOMPARE(font_row->alignment(), Qt::AlignLeft);
        QCOMPARE(items(font_row), (QStringList{p + "_font_label", p + "_font_combo", p + "_size_label", p + "_size_box"}));
        QCOMPARE(text_of(d, p + "_font_label"), QStringLiteral("Font family:"));
        QCOMPARE(text_of(d, p + "_size_label"), QStringLiteral("Font size:"));
        // The combo cannot be edited, so only a listed family can be picked.
        QVERIFY(!child<QComboBox>(d, p + "_font_combo")->isEditable());

        QCOMPARE(text_of(d, p + "_bold_box"), QStringLiteral("Bold"));
        QCOMPARE(text_of(d, p + "_italic_box"), QStringLiteral("Italic"));
        QCOMPARE(text_of(d, p + "_mono_box"), QStringLiteral("Monospace"));

        // Each colour row is a label, a Choose Color... button and a line edit, in that order. For
        // row "bg" on the Console page they are console_bg_label, console_bg_button and
        // console_bg_box.
        for (const char *row : {"text", "bg"}) {
            const QString r = p + '_' + QLatin1String(row);
            QLayout *colour_row = layout_named(d, r + "_layout");
            QVERIFY(qobject_cast<QHBoxLayout *>(colour_row));
            QCOMPARE(colour_row->alignment(), Qt::Alignment());
            QCOMPARE(items(colour_row), (QStringList{r + "_label", r + "_button", r + "_box"}));
            QCOMPARE(text_of(d, r + "_button"), QStringLiteral("Choose Color..."));
        }
        QCOMPARE(text_of(d, p + "_text_label"), QStringLiteral("Text color:"));
        QCOMPARE(text_of(d, p + "_bg_label"), QStringLiteral("Background color:"));

        // Plain fields: no validator, mask or limit of their own.
        for (const char *field : {"_size_box", "_text_box", "_bg_box"}) {
            auto *e = child<QLineEdit>(d, p + QLatin1String(field));
            QVERIFY(!e->validator());
            QVERIFY(e->inputMask().isEmpty());
            // Compared with a fresh QLineEdit's limit, so the check follows Qt's own default.
            QCOMPARE(e->maxLength(), QLineEdit().maxLength());
        }
    }

    void interface_page()
    {
        TestEnv env;
        Controller c;
        StylesDialog d(&c);
        QLayout *ui = d.ui_tab->layout();
        QCOMPARE(ui->objectName(), QStringLiteral("ui_layout"));
        // The three groups are packed with 1 pixel between them.
        QCOMPARE(ui->spacing(), 1);
        QCOMPARE(items(ui), (QStringList{"menu_box", "help_box", "tool_box"}));
        QCOMPARE(d.menu_box->title(), QStringLiteral("Menus"));
        QCOMPARE(d.help_box->title(), QStringLiteral("Help"));
        QCOMPARE(d.tool_box->title(), QStringLiteral("Toolbar"));

        QCOMPARE(d.menu_box->layout()->objectName(), QStringLiteral("menu_box_layout"));
        // The Menus group has 7-pixel side margins, 2 pixels below and none above. The other two
        // groups use 5 pixels at the sides.
        QCOMPARE(d.menu_box->layout()->contentsMargins(), QMargins(7, 0, 7, 2));
        QCOMPARE(items(d.menu_box->layout()), (QStringList{"ui_font_layout", "ui_text_layout"}));
        QCOMPARE(items(layout_named(d, "ui_font_layout")),
                 (QStringList{"ui_font_label", "ui_font_combo", "ui_size_label", "ui_size_box"}));
        QCOMPARE(layout_named(d, "ui_font_layout")->alignment(), Qt::AlignLeft);
        QCOMPARE(items(layout_named(d, "ui_text_layout")), (QStringList{"ui_text_label", "ui_text_button", "ui_text_box"}));

        QCOMPARE(d.help_box->layout()->objectName(), QStringLiteral("help_box_layout"));
        QCOMPARE(d.help_box->layout()->contentsMargins(), QMargins(5, 0, 5, 2));
        QCOMPARE(items(d.help_box->layout()), (QStringList{"help_font_layout", "help_text_layout", "help_bg_layout"}));
        QCOMPARE(items(layout_named(d, "help_font_layout")),
                 (QStringList{"help_font_label", "help_font_combo", "help_size_label", "help_size_box"}));
        QCOMPARE(layout_named(d, "help_font_layout")->alignment(), Qt::AlignLeft);
        QCOMPARE(items(layout_named(d, "help_text_layout")),
                 (QStringList{"help_text_label", "help_text_button", "help_text_box"}));
        QCOMPARE(items(layout_named(d, "help_bg_layout")), (QStringList{"help_bg_label", "help_bg_button", "help_bg_box"}));

        // The Toolbar group's layout is its single colour row itself, an HBox, not a column
        // holding rows.
        QCOMPARE(d.tool_box->layout()->objectName(), QStringLiteral("tool_text_layout"));
        QVERIFY(qobject_cast<QHBoxLayout *>(d.tool_box->layout()));
        QCOMPARE(d.tool_box->layout()->contentsMargins(), QMargins(5, 0, 5, 2));
        QCOMPARE(items(d.tool_box->layout()), (QStringList{"tool_text_label", "tool_text_button", "tool_text_box"}));

        const QList<QPair<const char *, const char *>> labels = {
            {"ui_font_label", "Font family:"},   {"ui_size_label", "Font size:"},
            {"ui_text_label", "Text color:"},    {"help_font_label", "Font family:"},
            {"help_size_label", "Font size:"},   {"help_text_label", "Text color:"},
            {"help_bg_label", "Background color:"}, {"tool_text_label", "Color:"},
            {"ui_text_button", "Choose Color..."}, {"help_text_button", "Choose Color..."},
            {"help_bg_button", "Choose Color..."}, {"tool_text_button", "Choose Color..."}};
        // Each pair is a name and the exact text its label or button must show.
        for (const auto &[name, text] : labels)
            QCOMPARE(text_of(d, QLatin1String(name)), QLatin1String(text));
        // The Interface page has no flags.
        QVERIFY(d.ui_tab->findChildren<QCheckBox *>().isEmpty());
    }

    void fields_show_the_stored_settings()
    {
        TestEnv env;
        Controller c;
        const QStringList fonts = QFontDatabase::families(QFontDatabase::Latin);
        // Two families are needed so that index 1 differs from the first entry, which is what an
        // unmatched family shows.
        if (fonts.size() < 2)
            QSKIP("the machine lists fewer than two Latin families");
        c.console_font = fonts[1];
        // The name is turned to upper case, or to lower case when it already is upper case, so it
        // differs from the listed name only in letter case.
        c.input_font = fonts[1].toUpper() == fonts[1] ? fonts[1].toLower() : fonts[1].toUpper();
        c.ui_font = QStringLiteral("No Such Family");
        c.help_font = fonts.last();
        c.console_size = 12;
        // Zero and negative sizes are shown as stored; nothing is checked when the dialog is
        // built.
        c.input_size = -3;
        c.ui_size = 0;
        c.help_size = 17;
        c.console_is_bold = true;
        c.console_is_italic = false;
        c.console_is_mono = true;
        c.input_is_bold = false;
        c.input_is_italic = true;
        c.input_is_mono = false;
        // Colour texts, including an invalid name, padded text and an empty string, are shown
        // exactly as stored.
        c.console_text_color = QStringLiteral("not a colour");
        c.console_bg_color = QStringLiteral(" #ABCDEF ");
        c.input_text_color = QString();
        c.input_bg_color = QStringLiteral("navy");
        c.ui_text_color = QStringLiteral("#010203");
        c.help_text_color = QStringLiteral("#040506");
        c.help_bg_color = QStringLiteral("#070809");
        c.tool_text_color = QStringLiteral("red");

        StylesDialog d(&c);
        // d.fonts is the same list as Qt's Latin families, and every font combo lists it in the
        // same order.
        QCOMPARE(d.fonts, fonts);
        for (QComboBox *combo : {d.console_font_combo, d.input_font_combo, d.ui_font_combo, d.help_font_combo}) {
            QStringList listed;
            for (int i = 0; i < combo->count(); ++i)
                listed << combo->itemText(i);
            QCOMPARE(listed, fonts);
        }
        QCOMPARE(d.console_font_combo->currentIndex(), 1);
        // A family that differs only in letter case, or is not listed at
        // all, shows the first one.
        QCOMPARE(d.input_font_combo->currentIndex(), 0);
        QCOMPARE(d.ui_font_combo->currentIndex(), 0);
        QCOMPARE(d.help_font_combo->currentIndex(), fonts.size() - 1);
        // Building the dialog shows no message, even with unknown families and odd values.
        QVERIFY(ui::shown_messages().isEmpty());

        QCOMPARE(d.console_size_box->text(), QStringLiteral("12"));
        QCOMPARE(d.input_size_box->text(), QStringLiteral("-3"));
        QCOMPARE(d.ui_size_box->text(), QStringLiteral("0"));
        QCOMPARE(d.help_size_box->text(), QStringLiteral("17"));
        QCOMPARE(d.console_bold_box->isChecked(), true);
        QCOMPARE(d.console_italic_box->isChecked(), false);
        QCOMPARE(d.console_mono_box->isChecked(), true);
        QCOMPARE(d.input_bold_box->isChecked(), false);
        QCOMPARE(d.input_italic_box->isChecked(), true);
        QCOMPARE(d.input_mono_box->isChecked(), false);
        QCOMPARE(d.console_text_box->text(), QStringLiteral("not a colour"));
        QCOMPARE(d.console_bg_box->text(), QStringLiteral(" #ABCDEF "));
        QCOMPARE(d.input_text_box->text(), QString());
        QCOMPARE(d.input_bg_box->text(), QStringLiteral("navy"));
        QCOMPARE(d.ui_text_box->text(), QStringLiteral("#010203"));
        QCOMPARE(d.help_text_box->text(), QStringLiteral("#040506"));
        QCOMPARE(d.help_bg_box->text(), QStringLiteral("#070809"));
        QCOMPARE(d.tool_text_box->text(), QStringLiteral("red"));

        // The size field takes any typed text.
        d.console_size_box->clear();
        // The size field takes letters, since it has no validator; a bad size is only caught at
        // Save.
        QTest::keyClicks(d.console_size_box, QStringLiteral("big"));
        QCOMPARE(d.console_size_box->text(), QStringLiteral("big"));
    }

    void default_families_exist()
    {
        // The defaults are families of a Linux desktop: with them listed,
        // a first Save keeps them.
        TestEnv env;
        Controller c;
        const QStringList fonts = QFontDatabase::families(QFontDatabase::Latin);
        // A default family missing from Qt's list would show, and then save, the first listed
        // family instead, so the test is skipped.
        for (const QString &f : {c.console_font, c.input_font, c.ui_font, c.help_font})
            if (!fonts.contains(f))
                QSKIP("the DejaVu families are not installed here");
        StylesDialog d(&c);
        const QStringList before = settings_of(c);
        // Save with nothing edited must store exactly the values the controller already had.
        d.go_button->click();
        QCOMPARE(settings_of(c), before);
    }

    void color_pickers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        // Each row names a colour button and its field. For example, "help_bg" gives
        // help_bg_button and help_bg_box.
        for (const char *row : {"console_text", "console_bg", "input_text", "input_bg", "ui_text", "help_text",
                                "help_bg", "tool_text"})
            QTest::newRow(row) << QLatin1String(row) + QStringLiteral("_button")
                               << QLatin1String(row) + QStringLiteral("_box");
    }

    void color_pickers()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        TestEnv env;
        Controller c;
        StylesDialog d(&c);
        const QStringList before = settings_of(c);
        auto *b = child<QPushButton>(d, button);
        auto *f = child<QLineEdit>(d, field);
        f->setText(QStringLiteral("#00ff00"));

        // Cancelled: the field keeps its text.
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(f->text(), QStringLiteral("#00ff00"));
        QCOMPARE(ui::asked_dialogs(), QStringList{QString()});

        // Chosen: the colour's name, lower case, replaces the text.
        ui::push_color(QColor(255, 0, 0));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(f->text(), QStringLiteral("#ff0000"));
        // Components 0xAB, 0xCD and 0xEF give "#abcdef", in lower case.
        ui::push_color(QColor(0xAB, 0xCD, 0xEF));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(f->text(), QStringLiteral("#abcdef"));

        // Only this field changed, and nothing was stored.
        StylesDialog fresh(&c);
        for (QLineEdit *other : d.findChildren<QLineEdit *>())
            if (other != f)
                QCOMPARE(other->text(), child<QLineEdit>(fresh, other->objectName())->text());
        QCOMPARE(settings_of(c), before);
        // Picking a colour only edits the field; the settings file is not created.
        QVERIFY(!QFile::exists(Controller::settings_file()));
    }

    // Save on the real main window: the settings are stored and written,
    // and the Console, the Input tab, the menus, the toolbar and the
    // registered help viewer take them.
    void save_stores_writes_and_applies()
    {
        TestEnv env;
        MainWindow w;
        Controller *c = w.controller_ptr();
        // do_help registers a real HelpDialog with the controller, so Save has a real viewer to
        // restyle.
        w.do_help();
        auto *viewer = dynamic_cast<HelpDialog *>(c->get_help());
        QVERIFY(viewer);

        QPointer<StylesDialog> d = open_styles(w);
        QVERIFY(d);
        // With exactly two families, serif is the first and other the second. With one family,
        // both are the same name.
        const QString serif = family(2);
        const QString other = family(1);
        d->console_font_combo->setCurrentText(serif);
        // " 14 " with blanks and "+9" with a sign are stored as 14 and 9, as the expected list
        // shows.
        d->console_size_box->setText(QStringLiteral(" 14 "));
        d->console_bold_box->setChecked(true);
        d->console_italic_box->setChecked(true);
        d->console_mono_box->setChecked(false);
        d->console_text_box->setText(QStringLiteral("#112233"));
        d->console_bg_box->setText(QStringLiteral("#ffeedd"));
        d->input_font_combo->setCurrentText(other);
        d->input_size_box->setText(QStringLiteral("+9"));
        d->input_italic_box->setChecked(true);
        d->input_text_box->setText(QStringLiteral("#445566"));
        d->input_bg_box->setText(QStringLiteral("#f0f0f0"));
        d->ui_font_combo->setCurrentText(other);
        d->ui_size_box->setText(QStringLiteral("13"));
        d->ui_text_box->setText(QStringLiteral("#aa0000"));
        d->help_font_combo->setCurrentText(serif);
        d->help_size_box->setText(QStringLiteral("16"));
        d->help_text_box->setText(QStringLiteral("#0000aa"));
        d->help_bg_box->setText(QStringLiteral("#fafafa"));
        d->tool_text_box->setText(QStringLiteral("navy"));

        QTest::mouseClick(d->go_button, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        // Save accepts the dialog, and no message was shown.
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(ui::shown_messages().isEmpty());

        // Input bold and Input mono were not touched, so they keep their defaults, false and true.
        const QStringList expected = {serif, "14", "true", "true", "false", "#112233", "#ffeedd",
                                      other, "9", "false", "true", "true", "#445566", "#f0f0f0",
                                      other, "13", "#aa0000", serif, "16", "#0000aa", "#fafafa", "navy"};
        QCOMPARE(settings_of(*c), expected);
        // The settings file holds them: a new controller reads them back.
        Controller reread;
        // An empty load_problem means the file just written was read back without complaint.
        QCOMPARE(reread.load_problem(), QString());
        QCOMPARE(settings_of(reread), expected);

        auto *console = w.findChild<QTextEdit *>(QStringLiteral("console"));
        QCOMPARE(console->font().family(), serif);
        QCOMPARE(console->font().pointSize(), 14);
        QVERIFY(console->font().bold());
        QVERIFY(console->font().italic());
        // shown_format reads the format drawn at a position, so the colours are checked on the
        // text itself, not only on the widget.
        QCOMPARE(shown_format(console, 0).foreground().color(), QColor(QStringLiteral("#112233")));
        QCOMPARE(shown_format(console, 0).background().color(), QColor(QStringLiteral("#ffeedd")));
        auto *input = w.findChild<QTextEdit *>(QStringLiteral("input"));
        QCOMPARE(input->font().family(), other);
        QCOMPARE(input->font().pointSize(), 9);
        QVERIFY(input->font().italic());
        // The menu bar gets the colour through a style sheet, and the size and family through its
        // font. The Tools menu gets them as well.
        QCOMPARE(w.menuBar()->styleSheet(), QStringLiteral("QMenuBar { color: #aa0000; }"));
        QCOMPARE(w.menuBar()->font().pointSize(), 13);
        QCOMPARE(w.menuBar()->font().family(), other);
        QCOMPARE(w.findChild<QMenu *>(QStringLiteral("tools_menu"))->font().pointSize(), 13);
        QVERIFY(w.findChild<QMenu *>(QStringLiteral("tools_menu"))->styleSheet().contains(QLatin1String("#aa0000")));
        // The toolbar style sheet keeps the 24px button width next to the chosen colour.
        QCOMPARE(w.findChild<QToolBar *>(QStringLiteral("toolbar"))->styleSheet(),
                 QStringLiteral("QToolButton {width: 24px; color: navy }"));
        QCOMPARE(viewer->help_window->font().family(), serif);
        QCOMPARE(viewer->help_window->font().pointSize(), 16);
        // The help viewer gets font and colours together; the colours go in a style sheet on
        // help_window.
        QCOMPARE(viewer->help_window->styleSheet(), QStringLiteral("color: #0000aa; background-color: #fafafa;"));

        // The next Styles command shows the saved settings in a new dialog.
        StylesDialog *again = open_styles(w);
        // The saved dialog is only hidden, so open_or_raise builds a new one, filled from the
        // stored settings.
        QVERIFY(again && again != d);
        QCOMPARE(again->console_size_box->text(), QStringLiteral("14"));
        QCOMPARE(again->tool_text_box->text(), QStringLiteral("navy"));
        delete d.data(); // replaced: its deferred deletion is not run here
    }

    // The order of Save: the settings file is written before the four
    // appearance methods run, in their order, and only the viewer that is
    // registered now is restyled.
    void save_writes_the_file_before_applying()
    {
        TestEnv env;
        QStringList calls;
        Controller c;
        RecordingApp app(&calls);
        // The recorder takes the main window's place, so Save's appearance calls land in calls.
        c.set_app(&app);
        RecordingHelp first(&calls, QStringLiteral("first"));
        RecordingHelp second(&calls, QStringLiteral("second"));
        c.set_help(&first);

        StylesDialog d(&c);
        // Pressing Help stores the registered viewer in the dialog's help_doc.
        d.help_button->click(); // the dialog now refers to the first viewer
        QCOMPARE(d.help_doc.get(), &first);
        // Registered after the Help press, second is the viewer the controller holds when Save
        // runs.
        c.set_help(&second);    // ... and another one is registered since
        calls.clear();

        d.console_size_box->setText(QStringLiteral("21"));
        d.go_button->click();
        // Only "second" is restyled, so Save takes the viewer the controller holds at that moment,
        // not the dialog's help_doc. The four window calls come first, in this order.
        QCOMPARE(calls, (QStringList{"format_console", "format_input", "format_menus", "format_toolbar",
                                     "second format_help"}));
        // The file already held 21 when format_console ran.
        QCOMPARE(app.file_console_size_at_first_format, QStringLiteral("21"));

        // With no viewer registered, Save skips it.
        c.set_help(nullptr);
        calls.clear();
        StylesDialog d2(&c);
        d2.go_button->click();
        QCOMPARE(calls, (QStringList{"format_console", "format_input", "format_menus", "format_toolbar"}));
        // app is declared after c and so is destroyed first; the controller lets go of it here.
        c.set_app(nullptr);
    }

    void sizes_read_as_whole_numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // Blanks, tabs and newlines around the number and a leading plus sign are accepted.
        // 2147483647, the largest int, is stored exactly; 2147483648 is among the refused texts.
        QTest::newRow("blanks around") << QStringLiteral("  14 ") << 14;
        QTest::newRow("plus sign") << QStringLiteral("+14") << 14;
        QTest::newRow("one") << QStringLiteral("1") << 1;
        QTest::newRow("tab and newline") << QStringLiteral("\t12\n") << 12;
        QTest::newRow("largest int") << QStringLiteral("2147483647") << 2147483647;
    }

    void sizes_read_as_whole_numbers()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        TestEnv env;
        Controller c;
        StylesDialog d(&c);
        // The same text in all four size fields shows that they are all read by the same rule.
        for (QLineEdit *box : {d.console_size_box, d.input_size_box, d.ui_size_box, d.help_size_box})
            box->setText(typed);
        d.go_button->click();
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(c.console_size, stored);
        QCOMPARE(c.input_size, stored);
        QCOMPARE(c.ui_size, stored);
        QCOMPARE(c.help_size, stored);
    }

    // A colour text that the settings file can hold is stored as typed,
    // letter case included.
    void colour_texts_stored_as_typed()
    {
        TestEnv env;
        Controller c;
        StylesDialog d(&c);
        // "Navy" keeps its capital, "#ABCDEF" keeps its upper-case digits, and the three-digit
        // "#abc" is accepted and stored as typed.
        d.console_text_box->setText(QStringLiteral("Navy"));
        d.console_bg_box->setText(QStringLiteral("#ABCDEF"));
        d.tool_text_box->setText(QStringLiteral("#abc"));
        d.go_button->click();
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(c.console_text_color, QStringLiteral("Navy"));
        QCOMPARE(c.console_bg_color, QStringLiteral("#ABCDEF"));
        QCOMPARE(c.tool_text_color, QStringLiteral("#abc"));
        Controller reread;
        QCOMPARE(reread.load_problem(), QString());
        // Reading the file back gives all 22 values, so each colour text was written as stored.
        QCOMPARE(settings_of(reread), settings_of(c));
    }

    // A settings file that cannot be written is told; the settings still
    // apply to the session and the dialog closes.
    void unwritable_settings_file_is_told()
    {
        TestEnv env;
        // A plain file named configs stands where the settings folder should be, so
        // configs/lemtaro.cfg cannot be written.
        write_all(env.file(QStringLiteral("configs")), "a file where the folder should be");
        QStringList calls;
        Controller c;
        RecordingApp app(&calls);
        c.set_app(&app);
        StylesDialog d(&c);
        d.show();
        d.console_size_box->setText(QStringLiteral("19"));
        d.go_button->click();
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage box = ui::shown_messages().first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Styles"));
        QVERIFY2(box.text.startsWith(QStringLiteral("The settings could not be saved to %1.\nError: ")
                                         .arg(env.file(QStringLiteral("configs/lemtaro.cfg")))),
                 qPrintable(box.text));
        // "Error: " is 7 characters, so the message must go on past it; a reason follows.
        QVERIFY(box.text.size() > box.text.indexOf(QLatin1String("Error: ")) + 7);
        QCOMPARE(c.console_size, 19);
        // All four appearance calls still run after the failed write. No help viewer is
        // registered, so no format_help is logged.
        QCOMPARE(calls, (QStringList{"format_console", "format_input", "format_menus", "format_toolbar"}));
        QVERIFY(!d.isVisible());
        c.set_app(nullptr);
    }

    void refused_field_changes_nothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // Each entry gives a field, the label its message quotes and the part of the dialog it is
        // on. All three go into the expected message.
        const struct {
            const char *field, *label, *place;
        } sizes[] = {{"console_size_box", "Font size:", "the Console tab"},
                     {"input_size_box", "Font size:", "the Input tab"},
                     {"ui_size_box", "Font size:", "the Menus group of the Interface tab"},
                     {"help_size_box", "Font size:", "the Help group of the Interface tab"}},
          colours[] = {{"console_text_box", "Text color:", "the Console tab"},
                       {"console_bg_box", "Background color:", "the Console tab"},
                       {"input_text_box", "Text color:", "the Input tab"},
                       {"input_bg_box", "Background color:", "the Input tab"},
                       {"ui_text_box", "Text color:", "the Menus group of the Interface tab"},
                       {"help_text_box", "Text color:", "the Help group of the Interface tab"},
                       {"help_bg_box", "Background color:", "the Help group of the Interface tab"},
                       {"tool_text_box", "Color:", "the Toolbar group of the Interface tab"}};
        // Refused sizes: empty text, blanks only, a fraction, a unit, an inner space, one past the
        // largest int, a very large negative number, zero in three spellings, and negative
        // numbers.
        const char *size_texts[] = {"",   "   ", "12.5", "12pt", "1 2", "2147483648", "-99999999999999999999999",
                                    "0",  "+0",  "-0",   "-2",   "-2147483648"};
        // Refused colours: an unknown name, empty text, the rgb() form, text with a semicolon or
        // braces, a padded name, five hex digits, and a digit that is not hex.
        const char *colour_texts[] = {"banana", "", "rgb(1,2,3)", "red; background: blue",
                                      "QWidget { background: red }", " navy ", "#12345", "#12345g"};
        // One row for each field and each text, named like "console_size_box '12.5'". The expected
        // text is then, for example, "Please enter a whole number greater than 0 in the 'Font
        // size:' field of the Console tab."
        auto add = [](const auto &fields, const auto &texts, const char *ask) {
            for (const auto &f : fields)
                for (const char *t : texts)
                    QTest::addRow("%s '%s'", f.field, t)
                        << QString::fromLatin1(f.field) << QString::fromLatin1(t)
                        << QStringLiteral("Please enter %1 in the '%2' field of %3.")
                               .arg(QLatin1String(ask), QLatin1String(f.label), QLatin1String(f.place));
        };
        add(sizes, size_texts, "a whole number greater than 0");
        // 4 size fields with 12 texts and 8 colour fields with 8 texts make 112 rows.
        add(colours, colour_texts, "a color name or a #rrggbb value");
    }

    // A refused size or colour is told and nothing is stored, written or
    // applied, also of the fields before it; the dialog stays open.
    void refused_field_changes_nothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        TestEnv env;
        QStringList calls;
        Controller c;
        RecordingApp app(&calls);
        c.set_app(&app);
        RecordingHelp help(&calls, QStringLiteral("help"));
        c.set_help(&help);
        const QStringList before = settings_of(c);

        StylesDialog d(&c);
        d.show();
        // Every other field edited.
        d.console_size_box->setText(QStringLiteral("20"));
        d.input_size_box->setText(QStringLiteral("20"));
        d.ui_size_box->setText(QStringLiteral("20"));
        d.help_size_box->setText(QStringLiteral("20"));
        d.console_bold_box->setChecked(!d.console_bold_box->isChecked());
        d.console_text_box->setText(QStringLiteral("#123123"));
        d.tool_text_box->setText(QStringLiteral("#321321"));
        // The refused text is typed last. When its field is one of those set above, it replaces
        // that valid value.
        child<QLineEdit>(d, field)->setText(typed);

        d.go_button->click();
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage box = ui::shown_messages().first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Styles"));
        QCOMPARE(box.text, text);
        // The message offers only an OK button.
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        QCOMPARE(settings_of(c), before);
        QVERIFY(!QFile::exists(Controller::settings_file()));
        QVERIFY(calls.isEmpty());
        QVERIFY(d.isVisible());
        // The refused text stays in the field so the user can correct it.
        QCOMPARE(child<QLineEdit>(d, field)->text(), typed);

        // Mended, the same dialog saves.
        const bool size_field = field.endsWith(QLatin1String("_size_box"));
        // The refused field gets a valid value: "20" for a size field, "#203040" for a colour
        // field.
        child<QLineEdit>(d, field)->setText(size_field ? QStringLiteral("20") : QStringLiteral("#203040"));
        d.go_button->click();
        // The count is still 1: the second Save showed no new message.
        QCOMPARE(ui::shown_messages().size(), 1);
        QCOMPARE(c.console_size, 20);
        // When the refused field was console_text_box, its corrected value is stored; otherwise
        // the #123123 typed earlier.
        QCOMPARE(c.console_text_color, field == QLatin1String("console_text_box") ? QStringLiteral("#203040")
                                                                                  : QStringLiteral("#123123"));
        QCOMPARE(c.tool_text_color, field == QLatin1String("tool_text_box") ? QStringLiteral("#203040")
                                                                            : QStringLiteral("#321321"));
        QVERIFY(QFile::exists(Controller::settings_file()));
        QVERIFY(!d.isVisible());
        c.set_app(nullptr);
        c.set_help(nullptr);
    }

    void refusing_check_changes_nothing()
    {
        TestEnv env;
        QStringList calls;
        Controller c;
        RecordingApp app(&calls);
        c.set_app(&app);
        const QStringList before = settings_of(c);
        RefusingStyles d(&c);
        d.show();
        d.console_size_box->setText(QStringLiteral("30"));
        d.tool_text_box->setText(QStringLiteral("#999999"));
        // The overridden check refuses without telling, so no message box is shown.
        d.go_button->click();
        QCOMPARE(settings_of(c), before);
        QVERIFY(!QFile::exists(Controller::settings_file()));
        QVERIFY(calls.isEmpty());
        QVERIFY(d.isVisible());
        QVERIFY(ui::shown_messages().isEmpty());
        c.set_app(nullptr);
    }

    // A stored family missing from the list shows, and saves, the first.
    void missing_family_saves_the_first()
    {
        TestEnv env;
        Controller c;
        const QStringList fonts = QFontDatabase::families(QFontDatabase::Latin);
        if (fonts.isEmpty())
            QSKIP("the machine lists no Latin family");
        // Two fields with the unknown family check that each combo falls back on its own.
        c.console_font = QStringLiteral("No Such Family");
        c.help_font = QStringLiteral("No Such Family");
        StylesDialog d(&c);
        QCOMPARE(d.console_font_combo->currentText(), fonts.first());
        d.go_button->click();
        // Save stores the shown first family, not the unknown name.
        QCOMPARE(c.console_font, fonts.first());
        QCOMPARE(c.help_font, fonts.first());
        QVERIFY(ui::shown_messages().isEmpty());
    }

    void cancel_keeps_the_settings()
    {
        TestEnv env;
        MainWindow w;
        Controller *c = w.controller_ptr();
        const QStringList before = settings_of(*c);
        QPointer<StylesDialog> d = open_styles(w);
        QVERIFY(d);
        d->console_size_box->setText(QStringLiteral("40"));
        d->tool_text_box->setText(QStringLiteral("#abcabc"));
        d->input_bold_box->setChecked(!d->input_bold_box->isChecked());
        QTest::mouseClick(d->cancel_button, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(settings_of(*c), before);
        QVERIFY(!QFile::exists(Controller::settings_file()));

        StylesDialog *again = open_styles(w);
        QVERIFY(again && again != d);
        // The new dialog is filled from the controller's unchanged values, not from the cancelled
        // edits.
        QCOMPARE(again->console_size_box->text(), QString::number(c->console_size));
        QCOMPARE(again->tool_text_box->text(), c->tool_text_color);
        delete d.data(); // replaced: its deferred deletion is not run here
    }

    void help_opens_the_styles_topic()
    {
        TestEnv env;
        Controller c;
        QStringList calls;
        RecordingHelp registered(&calls, QStringLiteral("registered"));
        c.set_help(&registered);
        StylesDialog d(&c);
        // With a viewer registered, Help only asks it for the "styles" topic.
        QTest::mouseClick(d.help_button, Qt::LeftButton);
        QCOMPARE(calls, QStringList{"registered open_id styles"});
        QCOMPARE(d.help_doc.get(), &registered);
        c.set_help(nullptr);

        // None registered: a real viewer is built, registered and shown at
        // the topic; the next press finds it.
        QTest::mouseClick(d.help_button, Qt::LeftButton);
        auto *viewer = dynamic_cast<HelpDialog *>(c.get_help());
        QVERIFY(viewer);
        QCOMPARE(d.help_doc.get(), viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->help_window->source().fragment(), QStringLiteral("styles"));
        // The source is cleared, so the next press has to set the styles topic again on the same
        // viewer.
        viewer->help_window->setSource(QUrl());
        QTest::mouseClick(d.help_button, Qt::LeftButton);
        QCOMPARE(c.get_help(), viewer);
        QCOMPARE(viewer->help_window->source().fragment(), QStringLiteral("styles"));
        delete viewer;
    }

    void enter_in_a_field_opens_no_picker_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("page");
        const struct {
            const char *field;
            int page;
        } fields[] = {{"console_size_box", 0}, {"console_text_box", 0}, {"console_bg_box", 0},
                      {"input_size_box", 1},   {"input_text_box", 1},   {"input_bg_box", 1},
                      {"ui_size_box", 2},      {"ui_text_box", 2},      {"help_size_box", 2},
                      {"help_text_box", 2},    {"help_bg_box", 2},      {"tool_text_box", 2}};
        for (const auto &f : fields)
            QTest::newRow(f.field) << QString::fromLatin1(f.field) << f.page;
    }

    // No "Choose Color..." button is one that Enter presses: Enter in a
    // field leaves it as typed and opens no colour dialog; it presses Save,
    // which Qt makes the dialog's default button.
    void enter_in_a_field_opens_no_picker()
    {
        QFETCH(QString, field);
        QFETCH(int, page);
        TestEnv env;
        Controller c;
        StylesDialog d(&c);
        d.show();
        // The field's tab is made current so the field is visible and can take focus.
        d.tab_widget->setCurrentIndex(page);
        QLineEdit *box = child<QLineEdit>(d, field);
        const QString typed = box->text();
        box->setFocus();
        // Return goes to the field that has focus, as it would when typed.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(ui::asked_dialogs(), QStringList());
        QCOMPARE(box->text(), typed);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(ui::shown_messages().isEmpty());
        QVERIFY(d.go_button->isDefault());
        // A Choose Color... button that was default or auto-default could take the Return instead
        // of Save.
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Choose Color..."))
                QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    }

    void save_leaves_the_undo_history_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << 1;
        // 3000 lines check that applying the colours to a long text also leaves the undo history
        // as it was.
        QTest::newRow("3000 lines") << 3000;
    }

    // Save shows its colours over the Input tab's text without entering
    // its undo history, however long the text: the history is as long as
    // before, and the first Undo takes back the user's last edit.
    void save_leaves_the_undo_history()
    {
        QFETCH(int, lines);
        TestEnv env;
        MainWindow w;
        auto *input = w.findChild<QTextEdit *>(QStringLiteral("input"));
        w.findChild<QTabWidget *>(QStringLiteral("tab_widget"))->setCurrentIndex(1);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("*CHI:\tmore juice %1 .").arg(i);
        // The cursor is moved to the end and '!' is typed there, so the last undo step is the
        // user's own edit.
        input->setPlainText(text.join(QLatin1Char('\n')));
        QTextCursor end = input->textCursor();
        end.movePosition(QTextCursor::End);
        input->setTextCursor(end);
        QTest::keyClick(input, '!');
        QTextDocument *doc = input->document();
        const int steps = doc->availableUndoSteps();
        QVERIFY(steps > 0);

        StylesDialog *d = open_styles(w);
        QVERIFY(d);
        d->input_text_box->setText(QStringLiteral("#445566"));
        d->input_bg_box->setText(QStringLiteral("#f0f0f0"));
        d->input_size_box->setText(QStringLiteral("15"));
        QTest::mouseClick(d->go_button, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        // The same number of undo steps before and after Save shows that Save recorded none.
        QCOMPARE(doc->availableUndoSteps(), steps);
        QCOMPARE(input->font().pointSize(), 15);
        // characterCount includes the closing paragraph separator, so characterCount - 2 is the
        // last character, the '!'. For the text "ab", characterCount is 3 and last is 1.
        const int last = doc->characterCount() - 2;
        // The start, the middle and the end are checked, so the colours cover the whole text.
        for (int at : {0, last / 2, last}) {
            QCOMPARE(shown_format(input, at).foreground().color(), QColor(QStringLiteral("#445566")));
            QCOMPARE(shown_format(input, at).background().color(), QColor(QStringLiteral("#f0f0f0")));
        }
        QVERIFY(!input->textCursor().hasSelection());
        // The cursor is left just after the '!', with no selection.
        QCOMPARE(input->textCursor().position(), last + 1);

        // Undo takes away only the '!', and the text keeps Save's colours.
        w.findChild<QAction *>(QStringLiteral("undo_action"))->trigger();
        QCOMPARE(input->toPlainText(), text.join(QLatin1Char('\n')));
        QCOMPARE(shown_format(input, 0).foreground().color(), QColor(QStringLiteral("#445566")));
        // What is typed next shows them as well.
        QTest::keyClick(input, '?');
        QCOMPARE(input->toPlainText().back(), QLatin1Char('?'));
        QCOMPARE(shown_format(input, last).foreground().color(), QColor(QStringLiteral("#445566")));
        QCOMPARE(shown_format(input, last).background().color(), QColor(QStringLiteral("#f0f0f0")));
    }

    void raise_keeps_the_edits()
    {
        TestEnv env;
        MainWindow w;
        QPointer<StylesDialog> d = open_styles(w);
        QVERIFY(d);
        // "typed" is not a valid size. It is only kept in the field, never saved.
        d->ui_size_box->setText(QStringLiteral("typed"));
        // A second Styles command raises the open dialog instead of building a new one, so the
        // unsaved edit is still there.
        QCOMPARE(open_styles(w), d.data());
        QCOMPARE(d->ui_size_box->text(), QStringLiteral("typed"));
    }
};

QTEST_MAIN(TestStylesDialog)
#include "tst_styles_dialog.moc"
