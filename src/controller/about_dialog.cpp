/*
 * Builds the About dialog: a plain-text label describing the analyses, above a single OK button,
 * stacked vertically, with object names set on the dialog and its widgets.
 */
#include "about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog()
{
    setWindowTitle(QStringLiteral("About Lemtaro"));
    setObjectName(QStringLiteral("about_dialog"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("about_label"));
    // Plain text, so nothing in the label is read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(QStringLiteral(
        "Lemtaro\n\n"
        "Analyses of child and adult speech transcribed in the CHAT format:\n"
        "MLU and MLT, maximums and lengths, word frequencies, lexical classes,\n"
        "lexical diversity (D), grammatical morphemes, tier comparison and a\n"
        "speaker and tier filter."));
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("about_buttons"));
    // Only accepted is connected; OK closes the dialog through accept().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
