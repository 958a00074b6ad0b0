/*
 * Shows the IPA symbols as a grid of small buttons, and builds up a text that can be put on the
 * system clipboard. Each button click appends its symbol to the "Text to copy" field. "Copy" puts
 * that field's text on the clipboard, and "Copy/Close" does the same and then accepts the window.
 * symbol_table turns the fixed table below into Entry values once. The constructor copies those
 * entries into ipa and lays them out row by row. The field can also be typed into directly, and
 * whatever it holds is what gets copied. "Cancel" rejects the window without touching the
 * clipboard.
 */
#include "ipa_map_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One row of the table: a single UTF-16 unit (every listed code point fits a char16_t) and a name
// that is read as Latin-1 text when the Entry is built.
struct Symbol {
    char16_t code;
    const char *name;
};

// The IPA Extensions block, U+0250 to U+02AD, with seven letters of other
// blocks placed beside their neighbours. Written as code points: several
// symbols look like ordinary Latin or Greek letters.
const Symbol kSymbols[] = {
        {u'\u0250', "Open front unrounded vowel"},
        {u'\u0251', "Open back unrounded vowel"},
        {u'\u0252', "Open back rounded vowel"},
        {u'\u0253', "Voiced bilabial implosive"},
        {u'\u03b2', "Voiced bilabial fricative"},
        {u'\u0254', "Open-mid back rounded vowel"},
        {u'\u0255', "Voiceless alveolo-palatal fricative"},
        {u'\u00e7', "Voiceless palatal fricative"},
        {u'\u0256', "Voiced retroflex stop"},
        {u'\u0257', "Voiced alveolar implosive"},
        {u'\u0258', "REVERSED E"},
        {u'\u0259', "Schwa"},
        {u'\u025a', "SCHWA WITH HOOK"},
        {u'\u025b', "Open-mid front unrounded vowel"},
        {u'\u025c', "Open-mid central unrounded vowel"},
        {u'\u025d', "REVERSED OPEN E WITH HOOK"},
        {u'\u025e', "Open-mid central rounded vowel"},
        {u'\u025f', "Voiced palatal stop"},
        {u'\u0260', "Voiced velar implosive"},
        {u'\u0261', "Voiced velar plosive"},
        {u'\u0262', "Voiced uvular stop"},
        {u'\u0263', "Voiced velar fricative"},
        {u'\u0264', "Close-mid back unrounded vowel"},
        {u'\u0265', "Voiced labial-palatal approximant"},
        {u'\u0266', "Voiced glottal fricative"},
        {u'\u0267', "Voiceless palatal-velar fricative (Swedish SJ)"},
        {u'\u0127', "Voiceless pharyngeal fricative"},
        {u'\u0268', "Close central unrounded vowel"},
        {u'\u0269', "IOTA"},
        {u'\u026a', "Near-close near-front unrounded vowel"},
        {u'\u026b', "Dark L"},
        {u'\u026c', "Voiceless alveolar lateral fricative"},
        {u'\u026d', "Voiced retroflex lateral approximant"},
        {u'\u026e', "Voiced alveolar lateral fricative"},
        {u'\u026f', "Close back unrounded vowel"},
        {u'\u0270', "Voiced velar approximant"},
        {u'\u0271', "Voiced labiodental nasal"},
        {u'\u014b', "Voiced velar nasal"},
        {u'\u0272', "Voiced palatal nasal"},
        {u'\u0273', "Voiced retroflex nasal"},
        {u'\u0274', "Voiced uvular nasal"},
        {u'\u0275', "Close-mid central rounded vowel"},
        {u'\u0276', "Open-mid front rounded vowel"},
        {u'\u0277', "CLOSED OMEGA"},
        {u'\u0278', "Voiceless bilabial fricative"},
        {u'\u0279', "Voiced alveolar approximant"},
        {u'\u027a', "Voiced alveolar lateral flap"},
        {u'\u027b', "Voiced retroflex approximant"},
        {u'\u027c', "R WITH LONG LEG"},
        {u'\u027d', "Voiced retroflex flap"},
        {u'\u027e', "Voiced alveolar flap"},
        {u'\u027f', "REVERSED R WITH FISHHOOK"},
        {u'\u0280', "Voiced uvular trill"},
        {u'\u0281', "Voiced uvular fricative"},
        {u'\u0282', "Voiceless retroflex sibilant fricative"},
        {u'\u0283', "Voiceless postalveolar fricative"},
        {u'\u0284', "DOTLESS J WITH STROKE AND HOOK"},
        {u'\u0285', "SQUAT REVERSED ESH"},
        {u'\u0286', "ESH WITH CURL"},
        {u'\u0287', "TURNED T"},
        {u'\u0288', "Voiceless retroflex stop"},
        {u'\u03b8', "Voiceless dental fricative"},
        {u'\u00f0', "Voiced dental fricative"},
        {u'\u0289', "Close central rounded vowel"},
        {u'\u028a', "Near-close near-back rounded vowel"},
        {u'\u028b', "Voiced labiodental approximant"},
        {u'\u028c', "Open-mid back unrounded vowel"},
        {u'\u028d', "Labialized velar"},
        {u'\u03c7', "Voiceless uvular fricative"},
        {u'\u028e', "Voiced palatal lateral approximant"},
        {u'\u028f', "CAPITAL Y"},
        {u'\u0290', "Voiced retroflex fricative"},
        {u'\u0291', "Voiced alveolo-palatal fricative"},
        {u'\u0292', "Voiced postalveolar fricative"},
        {u'\u0293', "EZH WITH CURL"},
        {u'\u0294', "Glottal stop"},
        {u'\u0295', "Pharyngeal voiced fricative"},
        {u'\u0296', "INVERTED GLOTTAL STOP"},
        {u'\u0297', "STRETCHED C"},
        {u'\u0298', "Bilabial click"},
        {u'\u0299', "Voiced bilabial trill"},
        {u'\u029a', "CLOSED OPEN E"},
        {u'\u029b', "CAPITAL G WITH HOOK"},
        {u'\u029c', "Voiceless pharyngeal trill"},
        {u'\u029d', "Voiced palatal fricative"},
        {u'\u029e', "TURNED K"},
        {u'\u029f', "CAPITAL L"},
        {u'\u02a0', "Q WITH HOOK"},
        {u'\u02a1', "Pharyngeal stop"},
        {u'\u02a2', "REVERSED GLOTTAL STOP WITH STROKE"},
        {u'\u02a3', "DZ DIGRAPH"},
        {u'\u02a4', "Voiced postalveolar affricate"},
        {u'\u02a5', "DZ DIGRAPH WITH CURL"},
        {u'\u02a6', "TS DIGRAPH"},
        {u'\u02a7', "Voiceless postalveolar affricate"},
        {u'\u02a8', "Voiceless alveolo-palatal affricate"},
        {u'\u02a9', "FENG DIGRAPH"},
        {u'\u02aa', "LS DIGRAPH"},
        {u'\u02ab', "LZ DIGRAPH"},
        {u'\u02ac', "Bilabial percussive"},
        {u'\u02ad', "Bidental percussive"},
};

// Buttons per grid row. With the 101 symbols, nine rows of 11 hold 99 of them and a tenth row
// holds the last two.
const int kColumns = 11;

} // namespace

// The table is a function-local static, so it is built on the first call only and every later call
// and every window shares it.
const QList<IPAMapDialog::Entry> &IPAMapDialog::symbol_table()
{
    static const QList<Entry> table = [] {
        QList<Entry> t;
        for (const Symbol &s : kSymbols) {
            // Each entry's desc starts with the symbol itself. For example, the row for U+0259
            // gives that character followed by " - Schwa", which becomes the button's tooltip.
            const QString symbol(QChar(s.code));
            t.append({symbol, symbol + QStringLiteral(" - ") + QLatin1String(s.name)});
        }
        return t;
    }();
    return table;
}

// The Controller argument is unnamed and never read.
IPAMapDialog::IPAMapDialog(Controller *, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("IPA Map"));
    // The application-wide clipboard is kept so that copy_text can write to it later.
    clipboard = QApplication::clipboard();
    // The window keeps its own list, a copy of the shared table; the grid below is laid out from
    // it.
    ipa = symbol_table();

    main_layout = new QVBoxLayout;
    main_layout->setObjectName(QStringLiteral("main_layout"));
    grid_layout = new QGridLayout;
    grid_layout->setObjectName(QStringLiteral("grid_layout"));
    // Zero spacing puts the 30-pixel buttons edge to edge.
    grid_layout->setSpacing(0);

    int row = 0;
    int col = 0;
    // std::as_const lets the range-for iterate the implicitly shared QList without detaching it.
    for (const Entry &entry : std::as_const(ipa)) {
        auto *button = new QPushButton(entry.char_, this);
        button->setFixedSize(30, 30);
        button->setToolTip(entry.desc);
        // The symbol is copied into the lambda, so each button appends its own character no matter
        // what later happens to ipa.
        const QString symbol = entry.char_;
        connect(button, &QPushButton::clicked, this, [this, symbol](bool) { copy_char(symbol); });
        // No padding or margin, so a 14pt glyph still fits inside the fixed 30×30 button.
        button->setStyleSheet(
            QStringLiteral("padding: 0px; margin: 0px; font-family: Arial, Verdana, sans-serif; font-size: 14pt"));
        grid_layout->addWidget(button, row, col);
        // When col reaches 11 after the eleventh button of a row, the next button goes to column 0
        // of the next row.
        if (++col >= kColumns) {
            col = 0;
            ++row;
        }
    }
    main_layout->addLayout(grid_layout);

    copy_layout = new QHBoxLayout;
    copy_layout->setObjectName(QStringLiteral("copy_layout"));
    // Left alignment keeps the label and field together instead of spreading them across the
    // window's width.
    copy_layout->setAlignment(Qt::AlignLeft);
    copy_label = new QLabel(QStringLiteral("Text to copy"), this);
    copy_label->setObjectName(QStringLiteral("copy_label"));
    copy_box = new QLineEdit(this);
    copy_box->setObjectName(QStringLiteral("copy_box"));
    copy_layout->addWidget(copy_label);
    copy_layout->addWidget(copy_box);
    main_layout->addLayout(copy_layout);

    main_button_layout = new QHBoxLayout;
    main_button_layout->setObjectName(QStringLiteral("main_button_layout"));
    copy_button = new QPushButton(QStringLiteral("Copy"), this);
    copy_button->setObjectName(QStringLiteral("copy_button"));
    cancel_button = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    close_button = new QPushButton(QStringLiteral("Copy/Close"), this);
    close_button->setObjectName(QStringLiteral("close_button"));
    main_button_layout->addWidget(copy_button);
    main_button_layout->addWidget(cancel_button);
    main_button_layout->addWidget(close_button);

    // The lambdas drop the clicked(bool) argument that these slots do not take.
    connect(copy_button, &QPushButton::clicked, this, [this](bool) { copy_text(); });
    connect(close_button, &QPushButton::clicked, this, [this](bool) { copy_close(); });
    connect(cancel_button, &QPushButton::clicked, this, [this](bool) { reject(); });

    main_layout->addLayout(main_button_layout);

    // The window has no default button: Enter in "Text to copy" presses
    // neither a symbol nor any other button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // Installing the layout last hands it, and every layout nested in it, to the window.
    setLayout(main_layout);
}

void IPAMapDialog::copy_char(const QString &char_)
{
    // The symbol always goes to the end of the text, not to the field's cursor position.
    copy_box->setText(copy_box->text() + char_);
}

void IPAMapDialog::copy_text()
{
    // Clipboard mode is the system clipboard, not the X11 selection. An empty field puts an empty
    // text there.
    clipboard->setText(copy_box->text(), QClipboard::Clipboard);
}

void IPAMapDialog::copy_close()
{
    // The text is copied before accept(), which closes the window.
    copy_text();
    accept();
}

void IPAMapDialog::raise_dialog()
{
    // Raised first, then activated, so the window is both on top and has the focus.
    raise();
    activateWindow();
}
