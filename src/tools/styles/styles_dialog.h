#pragma once

#include "app_interfaces.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class Controller;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The appearance settings: fonts, sizes, flags and colours of the Console
// and Input tabs, the menus, the help viewer and the toolbar. The fields are
// filled once from the controller; nothing takes effect before "Save", which
// stores all 22 settings, writes the settings file and applies them to the
// main window and the registered help viewer. Every widget carries its
// attribute name as objectName.
class StylesDialog : public QDialog {
    Q_OBJECT
public:
    explicit StylesDialog(Controller *controller, QWidget *parent = nullptr);

    // The 22 settings as the fields hold them, read before anything is
    // written.
    struct Values {
        QString console_font;
        int console_size = 0;
        bool console_is_bold = false;
        bool console_is_italic = false;
        bool console_is_mono = false;
        QString console_text_color;
        QString console_bg_color;
        QString input_font;
        int input_size = 0;
        bool input_is_bold = false;
        bool input_is_italic = false;
        bool input_is_mono = false;
        QString input_text_color;
        QString input_bg_color;
        QString ui_font;
        int ui_size = 0;
        QString ui_text_color;
        QString help_font;
        int help_size = 0;
        QString help_text_color;
        QString help_bg_color;
        QString tool_text_color;
    };

    Controller *controller = nullptr;
    // The font families of the Latin writing system, asked once.
    QStringList fonts;
    // The viewer that the last Help press opened (also the registered one).
    HelpViewerRef help_doc;

    QVBoxLayout *main_layout = nullptr;
    QTabWidget *tab_widget = nullptr;
    QWidget *console_tab = nullptr;
    QWidget *input_tab = nullptr;
    QWidget *ui_tab = nullptr;
    QGroupBox *menu_box = nullptr;
    QGroupBox *help_box = nullptr;
    QGroupBox *tool_box = nullptr;

    QLabel *console_font_label = nullptr;
    QComboBox *console_font_combo = nullptr;
    QLabel *console_size_label = nullptr;
    QLineEdit *console_size_box = nullptr;
    QCheckBox *console_bold_box = nullptr;
    QCheckBox *console_italic_box = nullptr;
    QCheckBox *console_mono_box = nullptr;
    QLabel *console_text_label = nullptr;
    QPushButton *console_text_button = nullptr;
    QLineEdit *console_text_box = nullptr;
    QLabel *console_bg_label = nullptr;
    QPushButton *console_bg_button = nullptr;
    QLineEdit *console_bg_box = nullptr;

    QLabel *input_font_label = nullptr;
    QComboBox *input_font_combo = nullptr;
    QLabel *input_size_label = nullptr;
    QLineEdit *input_size_box = nullptr;
    QCheckBox *input_bold_box = nullptr;
    QCheckBox *input_italic_box = nullptr;
    QCheckBox *input_mono_box = nullptr;
    QLabel *input_text_label = nullptr;
    QPushButton *input_text_button = nullptr;
    QLineEdit *input_text_box = nullptr;
    QLabel *input_bg_label = nullptr;
    QPushButton *input_bg_button = nullptr;
    QLineEdit *input_bg_box = nullptr;

    QLabel *ui_font_label = nullptr;
    QComboBox *ui_font_combo = nullptr;
    QLabel *ui_size_label = nullptr;
    QLineEdit *ui_size_box = nullptr;
    QLabel *ui_text_label = nullptr;
    QPushButton *ui_text_button = nullptr;
    QLineEdit *ui_text_box = nullptr;

    QLabel *help_font_label = nullptr;
    QComboBox *help_font_combo = nullptr;
    QLabel *help_size_label = nullptr;
    QLineEdit *help_size_box = nullptr;
    QLabel *help_text_label = nullptr;
    QPushButton *help_text_button = nullptr;
    QLineEdit *help_text_box = nullptr;
    QLabel *help_bg_label = nullptr;
    QPushButton *help_bg_button = nullptr;
    QLineEdit *help_bg_box = nullptr;

    QLabel *tool_text_label = nullptr;
    QPushButton *tool_text_button = nullptr;
    QLineEdit *tool_text_box = nullptr;

    QPushButton *go_button = nullptr;
    QPushButton *cancel_button = nullptr;
    QPushButton *help_button = nullptr;

public slots:
    // Each opens the colour dialog and, unless it is cancelled, puts the
    // chosen colour's name (#rrggbb) into the field of its row.
    void choose_console_text_color();
    void choose_console_bg_color();
    void choose_input_text_color();
    void choose_input_bg_color();
    void choose_ui_text_color();
    void choose_help_text_color();
    void choose_help_bg_color();
    void choose_tool_text_color();

    // "Save": reads and checks every field first; a size that is not a
    // whole number above 0 fitting an int, or a colour text that the
    // settings file could not hold, is told in a box and nothing changes.
    // Otherwise stores the 22 settings, writes the settings file, applies
    // them to the Console, the Input tab, the menus, the toolbar and the
    // registered help viewer, and closes the dialog as accepted.
    void save_styles();
    // "Help": the help page at "styles".
    void do_help();
    void raise_dialog();

protected:
    // Asked before Save reads the fields; a derived dialog may refuse.
    virtual bool validate_me();
    // What the fields hold, or nothing after telling the user which field
    // was refused.
    std::optional<Values> read_fields();

private:
    void choose_color(QLineEdit *field);
};
