/*
 * Builds the Styles window of Console, Input and Interface tabs, with every field starting from
 * the controller's current style settings, and writes the settings back on Save. The Console and
 * Input pages come from one builder, which sets the window's own widget pointers through
 * references; the Interface page is built inline. save_styles runs every size and colour field
 * through read_fields, which refuses the whole save at the first bad field. Only after that are
 * all values copied to the controller, the settings file written, and the main window and help
 * viewer told to reformat. Each "Choose Color..." button goes through choose_color with its own
 * field.
 */
#include "styles_dialog.h"

#include "chat_rules.h"
#include "controller.h"
#include "help_dialog.h"
#include "help_opener.h"
#include "ui_seams.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// Names the object and returns the same pointer, so a widget can be created, named and stored in
// one expression without losing its own type.
template <class W>
W *named(W *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// For example, the prefix "console" with "font_label" gives "console_font_label".
QString prefixed(const QString &prefix, const char *name)
{
    return prefix + QLatin1Char('_') + QLatin1String(name);
}

// Lists the families and shows the stored one; a family that is not listed
// (exactly, letter case included) leaves the first entry current.
void fill_font_combo(QComboBox *combo, const QStringList &fonts, const QString &stored)
{
    combo->addItems(fonts);
    const int index = combo->findText(stored);
    // findText returns -1 for a family that is not in the list; the combo then keeps index 0,
    // which addItems made current.
    if (index != -1)
        combo->setCurrentIndex(index);
}

// A colour row: its label, the "Choose Color..." button and the field.
QHBoxLayout *color_row(const QString &name, QLabel *label, QPushButton *button, QLineEdit *field)
{
    // The row is returned without a parent; the caller's addLayout takes ownership of it.
    auto *row = new QHBoxLayout;
    row->setObjectName(name);
    row->addWidget(label);
    row->addWidget(button);
    row->addWidget(field);
    return row;
}

// A font row, aligned left: family and size.
QHBoxLayout *font_row(const QString &name, QLabel *font_label, QComboBox *combo, QLabel *size_label,
                      QLineEdit *size_box)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(name);
    // Left alignment keeps the four widgets packed at the left instead of stretched across the
    // page.
    row->setAlignment(Qt::AlignLeft);
    row->addWidget(font_label);
    row->addWidget(combo);
    row->addWidget(size_label);
    row->addWidget(size_box);
    return row;
}

// A size field's whole number: the rule of the forms' number fields, and
// the number must fit a point size (an int).
std::optional<int> size_value(const QString &text)
{
    const std::optional<qint64> n = chat::input_value(text);
    // Checked before narrowing. For example, 3000000000 parses but is above the int maximum of
    // 2147483647, so it is refused instead of wrapping to a negative size.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

// The widgets of the Console or the Input page, built the same way.
struct TextAreaPageParts {
    // These are references to the window's pointer members. Even though the struct is passed by
    // value, each assignment in the builder sets the window's own member.
    QLabel *&font_label;
    QComboBox *&font_combo;
    QLabel *&size_label;
    QLineEdit *&size_box;
    QCheckBox *&bold_box;
    QCheckBox *&italic_box;
    QCheckBox *&mono_box;
    QLabel *&text_label;
    QPushButton *&text_button;
    QLineEdit *&text_box;
    QLabel *&bg_label;
    QPushButton *&bg_button;
    QLineEdit *&bg_box;
};

// The strings are referenced, not copied, and are read only while the builder runs.
struct TextAreaSettings {
    const QString &font;
    int size;
    bool is_bold;
    bool is_italic;
    bool is_mono;
    const QString &text_color;
    const QString &bg_color;
};

// Every widget is parented to owner, the tab. The returned layout is not installed yet; the caller
// sets it on the tab.
QVBoxLayout *build_text_area_page(QWidget *owner, const QString &prefix, const QStringList &fonts,
                                  const TextAreaSettings &s, TextAreaPageParts p)
{
    auto *page = new QVBoxLayout;
    page->setObjectName(prefixed(prefix, "layout"));

    p.font_label = new QLabel(QStringLiteral("Font family:"), owner);
    p.font_label->setObjectName(prefixed(prefix, "font_label"));
    p.font_combo = new QComboBox(owner);
    p.font_combo->setObjectName(prefixed(prefix, "font_combo"));
    fill_font_combo(p.font_combo, fonts, s.font);
    p.size_label = new QLabel(QStringLiteral("Font size:"), owner);
    p.size_label->setObjectName(prefixed(prefix, "size_label"));
    p.size_box = new QLineEdit(QString::number(s.size), owner);
    p.size_box->setObjectName(prefixed(prefix, "size_box"));
    page->addLayout(font_row(prefixed(prefix, "font_layout"), p.font_label, p.font_combo, p.size_label,
                             p.size_box));

    // Creates, names, checks and adds one box. The calls below add the boxes in the order Bold,
    // Italic, Monospace.
    auto check = [&](QCheckBox *&box, const char *text, const char *name, bool on) {
        box = new QCheckBox(QLatin1String(text), owner);
        box->setObjectName(prefixed(prefix, name));
        box->setChecked(on);
        page->addWidget(box);
    };
    check(p.bold_box, "Bold", "bold_box", s.is_bold);
    check(p.italic_box, "Italic", "italic_box", s.is_italic);
    check(p.mono_box, "Monospace", "mono_box", s.is_mono);

    p.text_label = new QLabel(QStringLiteral("Text color:"), owner);
    p.text_label->setObjectName(prefixed(prefix, "text_label"));
    p.text_button = new QPushButton(QStringLiteral("Choose Color..."), owner);
    p.text_button->setObjectName(prefixed(prefix, "text_button"));
    p.text_box = new QLineEdit(s.text_color, owner);
    p.text_box->setObjectName(prefixed(prefix, "text_box"));
    page->addLayout(color_row(prefixed(prefix, "text_layout"), p.text_label, p.text_button, p.text_box));

    p.bg_label = new QLabel(QStringLiteral("Background color:"), owner);
    p.bg_label->setObjectName(prefixed(prefix, "bg_label"));
    p.bg_button = new QPushButton(QStringLiteral("Choose Color..."), owner);
    p.bg_button->setObjectName(prefixed(prefix, "bg_button"));
    p.bg_box = new QLineEdit(s.bg_color, owner);
    p.bg_box->setObjectName(prefixed(prefix, "bg_box"));
    page->addLayout(color_row(prefixed(prefix, "bg_layout"), p.bg_label, p.bg_button, p.bg_box));
    return page;
}

} // namespace

// The controller is dereferenced at once, so it must not be null.
StylesDialog::StylesDialog(Controller *controller_, QWidget *parent) : QDialog(parent), controller(controller_)
{
    const Controller &c = *controller;
    setWindowTitle(QStringLiteral("Styles"));
    setGeometry(100, 100, 500, 250);

    main_layout = named(new QVBoxLayout, "main_layout");
    // The layout is installed first; widgets added to it later are reparented to this window.
    setLayout(main_layout);
    tab_widget = named(new QTabWidget(this), "tab_widget");
    main_layout->addWidget(tab_widget);

    // The tabs are created without a parent; addTab reparents them to the tab widget.
    console_tab = named(new QWidget, "console_tab");
    input_tab = named(new QWidget, "input_tab");
    ui_tab = named(new QWidget, "ui_tab");
    tab_widget->addTab(console_tab, QStringLiteral("Console"));
    tab_widget->addTab(input_tab, QStringLiteral("Input"));
    tab_widget->addTab(ui_tab, QStringLiteral("Interface"));
    tab_widget->setStyleSheet(QStringLiteral("QTabBar::tab:selected { color: green; font-weight: bold; }\n"
                                             "QTabBar::tab { color: red; }"));

    // One list of families with the Latin writing system is kept in fonts and fills all four font
    // combos.
    fonts = QFontDatabase::families(QFontDatabase::Latin);

    // Console page.
    QVBoxLayout *console_layout = build_text_area_page(
        console_tab, QStringLiteral("console"), fonts,
        {c.console_font, c.console_size, c.console_is_bold, c.console_is_italic, c.console_is_mono,
         c.console_text_color, c.console_bg_color},
        {console_font_label, console_font_combo, console_size_label, console_size_box, console_bold_box,
         console_italic_box, console_mono_box, console_text_label, console_text_button, console_text_box,
         console_bg_label, console_bg_button, console_bg_box});
    // Connected only after the builder returns, because console_text_button and console_bg_button
    // are still null before it runs.
    connect(console_text_button, &QPushButton::clicked, this, [this](bool) { choose_console_text_color(); });
    connect(console_bg_button, &QPushButton::clicked, this, [this](bool) { choose_console_bg_color(); });
    console_tab->setLayout(console_layout);

    // Input page.
    QVBoxLayout *input_layout = build_text_area_page(
        input_tab, QStringLiteral("input"), fonts,
        {c.input_font, c.input_size, c.input_is_bold, c.input_is_italic, c.input_is_mono, c.input_text_color,
         c.input_bg_color},
        {input_font_label, input_font_combo, input_size_label, input_size_box, input_bold_box, input_italic_box,
         input_mono_box, input_text_label, input_text_button, input_text_box, input_bg_label, input_bg_button,
         input_bg_box});
    // Same as for the Console page: the buttons exist only once the builder has returned.
    connect(input_text_button, &QPushButton::clicked, this, [this](bool) { choose_input_text_color(); });
    connect(input_bg_button, &QPushButton::clicked, this, [this](bool) { choose_input_bg_color(); });
    input_tab->setLayout(input_layout);

    // Interface page: the menus, the help viewer and the toolbar.
    auto *ui_layout = named(new QVBoxLayout, "ui_layout");
    ui_layout->setSpacing(1);

    menu_box = named(new QGroupBox(QStringLiteral("Menus"), ui_tab), "menu_box");
    auto *menu_box_layout = named(new QVBoxLayout, "menu_box_layout");
    menu_box_layout->setContentsMargins(7, 0, 7, 2);
    ui_font_label = named(new QLabel(QStringLiteral("Font family:"), menu_box), "ui_font_label");
    ui_font_combo = named(new QComboBox(menu_box), "ui_font_combo");
    // The menus use the same stored-family rule as the text pages: a family that is not listed
    // leaves the first entry showing.
    fill_font_combo(ui_font_combo, fonts, c.ui_font);
    ui_size_label = named(new QLabel(QStringLiteral("Font size:"), menu_box), "ui_size_label");
    ui_size_box = named(new QLineEdit(QString::number(c.ui_size), menu_box), "ui_size_box");
    menu_box_layout->addLayout(
        font_row(QStringLiteral("ui_font_layout"), ui_font_label, ui_font_combo, ui_size_label, ui_size_box));
    ui_text_label = named(new QLabel(QStringLiteral("Text color:"), menu_box), "ui_text_label");
    ui_text_button = named(new QPushButton(QStringLiteral("Choose Color..."), menu_box), "ui_text_button");
    ui_text_box = named(new QLineEdit(c.ui_text_color, menu_box), "ui_text_box");
    menu_box_layout->addLayout(color_row(QStringLiteral("ui_text_layout"), ui_text_label, ui_text_button, ui_text_box));
    connect(ui_text_button, &QPushButton::clicked, this, [this](bool) { choose_ui_text_color(); });
    menu_box->setLayout(menu_box_layout);
    ui_layout->addWidget(menu_box);

    help_box = named(new QGroupBox(QStringLiteral("Help"), ui_tab), "help_box");
    auto *help_box_layout = named(new QVBoxLayout, "help_box_layout");
    help_box_layout->setContentsMargins(5, 0, 5, 2);
    help_font_label = named(new QLabel(QStringLiteral("Font family:"), help_box), "help_font_label");
    help_font_combo = named(new QComboBox(help_box), "help_font_combo");
    fill_font_combo(help_font_combo, fonts, c.help_font);
    help_size_label = named(new QLabel(QStringLiteral("Font size:"), help_box), "help_size_label");
    help_size_box = named(new QLineEdit(QString::number(c.help_size), help_box), "help_size_box");
    help_box_layout->addLayout(font_row(QStringLiteral("help_font_layout"), help_font_label, help_font_combo,
                                        help_size_label, help_size_box));
    help_text_label = named(new QLabel(QStringLiteral("Text color:"), help_box), "help_text_label");
    help_text_button = named(new QPushButton(QStringLiteral("Choose Color..."), help_box), "help_text_button");
    help_text_box = named(new QLineEdit(c.help_text_color, help_box), "help_text_box");
    help_box_layout->addLayout(
        color_row(QStringLiteral("help_text_layout"), help_text_label, help_text_button, help_text_box));
    help_bg_label = named(new QLabel(QStringLiteral("Background color:"), help_box), "help_bg_label");
    help_bg_button = named(new QPushButton(QStringLiteral("Choose Color..."), help_box), "help_bg_button");
    help_bg_box = named(new QLineEdit(c.help_bg_color, help_box), "help_bg_box");
    help_box_layout->addLayout(color_row(QStringLiteral("help_bg_layout"), help_bg_label, help_bg_button, help_bg_box));
    connect(help_text_button, &QPushButton::clicked, this, [this](bool) { choose_help_text_color(); });
    connect(help_bg_button, &QPushButton::clicked, this, [this](bool) { choose_help_bg_color(); });
    help_box->setLayout(help_box_layout);
    ui_layout->addWidget(help_box);

    tool_box = named(new QGroupBox(QStringLiteral("Toolbar"), ui_tab), "tool_box");
    // The toolbar group has a colour row only, with no font row.
    tool_text_label = named(new QLabel(QStringLiteral("Color:"), tool_box), "tool_text_label");
    tool_text_button = named(new QPushButton(QStringLiteral("Choose Color..."), tool_box), "tool_text_button");
    tool_text_box = named(new QLineEdit(c.tool_text_color, tool_box), "tool_text_box");
    QHBoxLayout *tool_text_layout =
        color_row(QStringLiteral("tool_text_layout"), tool_text_label, tool_text_button, tool_text_box);
    tool_text_layout->setContentsMargins(5, 0, 5, 2);
    connect(tool_text_button, &QPushButton::clicked, this, [this](bool) { choose_tool_text_color(); });
    // The colour row itself becomes the group box's layout; no outer column is needed.
    tool_box->setLayout(tool_text_layout);
    ui_layout->addWidget(tool_box);
    ui_tab->setLayout(ui_layout);

    // Bottom row.
    auto *main_button_layout = named(new QHBoxLayout, "main_button_layout");
    go_button = named(new QPushButton(QStringLiteral("Save"), this), "go_button");
    cancel_button = named(new QPushButton(QStringLiteral("Cancel"), this), "cancel_button");
    help_button = named(new QPushButton(QStringLiteral("Help"), this), "help_button");
    main_button_layout->addWidget(go_button);
    main_button_layout->addWidget(cancel_button);
    main_button_layout->addWidget(help_button);
    connect(go_button, &QPushButton::clicked, this, [this](bool) { save_styles(); });
    // The clicked(bool) argument is dropped when it is connected to reject(), which takes none.
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_button, &QPushButton::clicked, this, [this](bool) { do_help(); });
    main_layout->addLayout(main_button_layout);

    // Enter in a field must not open a colour dialog: no picker is ever
    // the button that Enter presses.
    for (QPushButton *picker : {console_text_button, console_bg_button, input_text_button, input_bg_button,
                                ui_text_button, help_text_button, help_bg_button, tool_text_button})
        picker->setAutoDefault(false);
}

// ---- Colours -----------------------------------------------------------------

void StylesDialog::choose_color(QLineEdit *field)
{
    // The colour dialog opens at its own default, white, whatever the field
    // holds.
    const QColor chosen = ui::color(QColor(Qt::white), nullptr, QString());
    // A colour that is not valid leaves the field unchanged. name() gives lowercase "#rrggbb"
    // text.
    if (chosen.isValid())
        field->setText(chosen.name());
}

// Each picker slot only names the field that choose_color fills.
void StylesDialog::choose_console_text_color() { choose_color(console_text_box); }
void StylesDialog::choose_console_bg_color() { choose_color(console_bg_box); }
void StylesDialog::choose_input_text_color() { choose_color(input_text_box); }
void StylesDialog::choose_input_bg_color() { choose_color(input_bg_box); }
void StylesDialog::choose_ui_text_color() { choose_color(ui_text_box); }
void StylesDialog::choose_help_text_color() { choose_color(help_text_box); }
void StylesDialog::choose_help_bg_color() { choose_color(help_bg_box); }
void StylesDialog::choose_tool_text_color() { choose_color(tool_text_box); }

// ---- Save --------------------------------------------------------------------

bool StylesDialog::validate_me()
{
    // Always true, so save_styles always goes on to read_fields.
    return true;
}

std::optional<StylesDialog::Values> StylesDialog::read_fields()
{
    // Sizes and colours are refused as the settings file's loader refuses
    // them, so that what Save stores is what the next start reads back.
    // The fields are checked in the order of the pages before anything is
    // taken; the first refused one is told.
    static const QString console_tab_place = QStringLiteral("the Console tab");
    // The place texts that a refusal message names. They are static, so each is built only once.
    static const QString input_tab_place = QStringLiteral("the Input tab");
    static const QString menus_place = QStringLiteral("the Menus group of the Interface tab");
    static const QString help_place = QStringLiteral("the Help group of the Interface tab");
    static const QString toolbar_place = QStringLiteral("the Toolbar group of the Interface tab");
    // Each row has exactly one of size or colour set. The rows follow the order of the pages, so
    // the first refused field in that order is the one reported.
    const struct {
        QLineEdit *box;
        int Values::*size;        // a size field, or
        QString Values::*colour;  // a colour field
        const char *label;
        const QString &place;
    } checked[] = {
        {console_size_box, &Values::console_size, nullptr, "Font size:", console_tab_place},
        {console_text_box, nullptr, &Values::console_text_color, "Text color:", console_tab_place},
        {console_bg_box, nullptr, &Values::console_bg_color, "Background color:", console_tab_place},
        {input_size_box, &Values::input_size, nullptr, "Font size:", input_tab_place},
        {input_text_box, nullptr, &Values::input_text_color, "Text color:", input_tab_place},
        {input_bg_box, nullptr, &Values::input_bg_color, "Background color:", input_tab_place},
        {ui_size_box, &Values::ui_size, nullptr, "Font size:", menus_place},
        {ui_text_box, nullptr, &Values::ui_text_color, "Text color:", menus_place},
        {help_size_box, &Values::help_size, nullptr, "Font size:", help_place},
        {help_text_box, nullptr, &Values::help_text_color, "Text color:", help_place},
        {help_bg_box, nullptr, &Values::help_bg_color, "Background color:", help_place},
        {tool_text_box, nullptr, &Values::tool_text_color, "Color:", toolbar_place},
    };
    // v is filled member by member as each field passes.
    Values v;
    for (const auto &f : checked) {
        const QString text = f.box->text();
        QString refusal;
        // A set size pointer marks a size field; any other row is a colour field.
        if (f.size) {
            const std::optional<int> n = size_value(text);
            // The text must fit an int and also pass is_size_value. Text that fails either check
            // gets the same refusal message.
            if (n && Controller::is_size_value(*n))
                v.*f.size = *n;
            else
                refusal = QStringLiteral("Please enter a whole number greater than 0");
        } else if (Controller::is_colour_text(text)) {
            // The colour text is stored exactly as typed, with no normalising.
            v.*f.colour = text;
        } else {
            refusal = QStringLiteral("Please enter a color name or a #rrggbb value");
        }
        // For example: "Please enter a color name or a #rrggbb value in the 'Background color:'
        // field of the Help group of the Interface tab."
        if (!refusal.isEmpty()) {
            ui::message(this, QMessageBox::Warning, QStringLiteral("Styles"),
                        QStringLiteral("%1 in the '%2' field of %3.")
                            .arg(refusal, QLatin1String(f.label), f.place));
            // Returning here means no later field is read and the controller stays untouched.
            return std::nullopt;
        }
    }
    // Combos and check boxes need no check: their current state is taken as it is, even a combo's
    // first entry that was shown only because the stored family was not listed.
    v.console_font = console_font_combo->currentText();
    v.console_is_bold = console_bold_box->isChecked();
    v.console_is_italic = console_italic_box->isChecked();
    v.console_is_mono = console_mono_box->isChecked();
    v.input_font = input_font_combo->currentText();
    v.input_is_bold = input_bold_box->isChecked();
    v.input_is_italic = input_italic_box->isChecked();
    v.input_is_mono = input_mono_box->isChecked();
    v.ui_font = ui_font_combo->currentText();
    v.help_font = help_font_combo->currentText();
    return v;
}

void StylesDialog::save_styles()
{
    if (!validate_me())
        return;
    const std::optional<Values> read = read_fields();
    // After a refusal the window stays open with its fields as typed, and nothing is changed.
    if (!read)
        return;
    const Values &v = *read;

    // Every value is assigned before save_configs, so the file gets the new settings.
    Controller &c = *controller;
    c.console_font = v.console_font;
    c.console_size = v.console_size;
    c.console_is_bold = v.console_is_bold;
    c.console_is_italic = v.console_is_italic;
    c.console_is_mono = v.console_is_mono;
    c.console_text_color = v.console_text_color;
    c.console_bg_color = v.console_bg_color;
    c.input_font = v.input_font;
    c.input_size = v.input_size;
    c.input_is_bold = v.input_is_bold;
    c.input_is_italic = v.input_is_italic;
    c.input_is_mono = v.input_is_mono;
    c.input_text_color = v.input_text_color;
    c.input_bg_color = v.input_bg_color;
    c.ui_font = v.ui_font;
    c.ui_size = v.ui_size;
    c.ui_text_color = v.ui_text_color;
    c.help_font = v.help_font;
    c.help_size = v.help_size;
    c.help_text_color = v.help_text_color;
    c.help_bg_color = v.help_bg_color;
    c.tool_text_color = v.tool_text_color;

    // Written whole or not at all. When it cannot be written (the controller
    // logs why) the user is told, as Exit does; the settings still apply to
    // this session.
    QString reason;
    // reason is filled by save_configs when it fails and is shown under the absolute path of the
    // settings file.
    if (!c.save_configs(nullptr, &reason))
        ui::message(this, QMessageBox::Warning, QStringLiteral("Styles"),
                    QStringLiteral("The settings could not be saved to %1.\nError: %2")
                        .arg(QFileInfo(Controller::settings_file()).absoluteFilePath(), reason));

    // Reformatting happens whether or not the file was written. A null app skips the four format
    // calls.
    if (AppWindow *app = c.get_app()) {
        app->format_console();
        app->format_input();
        app->format_menus();
        app->format_toolbar();
    }
    // Likewise, a null viewer skips the help reformat.
    if (HelpViewer *viewer = c.help_doc())
        viewer->format_help();
    // The window closes even when writing failed, because the settings already apply to this
    // session.
    accept();
}

// ---- Help and raising --------------------------------------------------------

void StylesDialog::do_help()
{
    // Passes help_doc, the topic "styles" and a factory that makes a HelpDialog for the given
    // controller.
    open_help(controller, help_doc, QStringLiteral("styles"),
              [](Controller *c) -> HelpViewer * { return new HelpDialog(c); });
}

void StylesDialog::raise_dialog()
{
    // Raised first, then activated, so the window is both on top and has the focus.
    raise();
    activateWindow();
}
