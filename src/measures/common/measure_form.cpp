/*
 * Builds and reads the utterance window of a measure form, the "Skip first" and "Read a maximum
 * of" rows. add_range_rows puts both rows into main_layout. read_range_fields then reads skip_box
 * and max_box, which exist only once add_range_rows has made them, and stores skip and max_utts.
 */
#include "measure_form.h"

#include "chat_rules.h"
#include "ui_seams.h"

#include <QLabel>
#include <QLineEdit>

void UttRangeForm::add_range_rows()
{
    skip_label = named(new QLabel(QStringLiteral("Skip first"), this), "skip_label");
    skip_box = named(new QLineEdit(QStringLiteral("0"), this), "skip_box");
    utts_label = named(new QLabel(QStringLiteral("utterances"), this), "utts_label");
    field_row(main_layout, skip_label, skip_box, utts_label);

    max_label = named(new QLabel(QStringLiteral("Read a maximum of"), this), "max_label");
    max_box = named(new QLineEdit(this), "max_box");
    utts2_label = named(new QLabel(QStringLiteral("utterances"), this), "utts2_label");
    field_row(main_layout, max_label, max_box, utts2_label);
}

bool UttRangeForm::read_range_fields(const QString &title)
{
    const QString skip_text = skip_box->text();
    if (!validate_input(skip_text)) {
        ui::message(this, QMessageBox::NoIcon, title,
                    QStringLiteral("Please enter an integer or blank in the 'Skip first' field."));
        return false;
    }
    // A valid box that gives no value, such as a blank one, skips nothing.
    skip = chat::input_value(skip_text).value_or(0);

    const QString max_text = max_box->text();
    if (!validate_input(max_text)) {
        ui::message(this, QMessageBox::NoIcon, title,
                    QStringLiteral("Please enter an integer or blank in the 'Maximum' field."));
        // skip is already stored by now, so a false result can leave a new skip beside the old
        // max_utts.
        return false;
    }
    // With no value, max_utts falls back to 999999, the same default as in the class.
    max_utts = chat::input_value(max_text).value_or(999999);
    return true;
}
