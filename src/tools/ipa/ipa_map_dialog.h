#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class Controller;
class QClipboard;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A grid of 101 IPA symbol buttons; a click appends the symbol to a field
// whose text "Copy" and "Copy/Close" put on the clipboard. The controller is
// taken like every tool window's and not used.
class IPAMapDialog : public QDialog {
    Q_OBJECT
public:
    struct Entry {
        QString char_; // the symbol, one character
        QString desc;  // the symbol, " - " and its name
    };

    explicit IPAMapDialog(Controller *controller, QWidget *parent = nullptr);

    // The symbols in the grid's order (the same table for every window).
    static const QList<Entry> &symbol_table();

    QClipboard *clipboard = nullptr;
    QList<Entry> ipa;
    QVBoxLayout *main_layout = nullptr;
    QGridLayout *grid_layout = nullptr;
    QHBoxLayout *copy_layout = nullptr;
    QHBoxLayout *main_button_layout = nullptr;
    QLabel *copy_label = nullptr;
    QLineEdit *copy_box = nullptr;
    QPushButton *copy_button = nullptr;
    QPushButton *cancel_button = nullptr;
    QPushButton *close_button = nullptr;

public slots:
    // Appends the symbol to the end of the field's text.
    void copy_char(const QString &char_);
    // Puts the field's text on the clipboard.
    void copy_text();
    void copy_close();
    void raise_dialog();
};
