#include "mlt_dialog.h"

#include "chat_rules.h"
#include "ui_seams.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void field_row(QVBoxLayout *parent, QLabel *before, QLineEdit *field, QLabel *after)
{
    auto *row = new QHBoxLayout;
    row->addWidget(before);
    row->addWidget(field);
    row->addWidget(after);
    parent->addLayout(row);
}

} // namespace

MLTDialog::MLTDialog(Controller *controller, QWidget *parent)
    : AnalysisForm(controller, parent, /*show_tier=*/false)
{
    skip = 0;
    setWindowTitle(QStringLiteral("Mean Length of Turn"));

    count_group = named(new QGroupBox(QStringLiteral("Count"), this), "count_group");
    auto *count_box_layout = named(new QHBoxLayout, "count_box_layout");
    count_box_layout->setAlignment(Qt::AlignCenter);
    auto *count_button_group = named(new QButtonGroup(count_group), "count_button_group");
    count_group->setGeometry(20, 20, 400, 70);
    words_button = named(new QRadioButton(QStringLiteral("Words"), count_group), "words_button");
    words_button->setChecked(true);
    count_button_group->addButton(words_button);
    ms_button = named(new QRadioButton(QStringLiteral("Seconds"), count_group), "ms_button");
    ms_button->setChecked(false);
    count_button_group->addButton(ms_button);
    count_box_layout->addWidget(words_button);
    count_box_layout->addWidget(ms_button);
    count_group->setLayout(count_box_layout);
    main_layout->addWidget(count_group);

    add_tier_chooser();

    unint_words_box = named(new QCheckBox(QStringLiteral("Count unintelligible words"), this),
                            "unint_words_box");
    main_layout->addWidget(unint_words_box);
    unint_utts_box = named(new QCheckBox(QStringLiteral("Count utterances with unintelligible words"), this),
                           "unint_utts_box");
    main_layout->addWidget(unint_utts_box);
    unint_utts_box->setChecked(true);
    no_words_box = named(new QCheckBox(QStringLiteral("Count utterances with no words"), this),
                         "no_words_box");
    main_layout->addWidget(no_words_box);
    no_words_box->setChecked(true);

    skip_label = named(new QLabel(QStringLiteral("Skip first"), this), "skip_label");
    skip_box = named(new QLineEdit(QStringLiteral("0"), this), "skip_box");
    utts_label = named(new QLabel(QStringLiteral("utterances"), this), "utts_label");
    field_row(main_layout, skip_label, skip_box, utts_label);

    max_label = named(new QLabel(QStringLiteral("Read a maximum of"), this), "max_label");
    max_box = named(new QLineEdit(this), "max_box");
    utts2_label = named(new QLabel(QStringLiteral("utterances"), this), "utts2_label");
    field_row(main_layout, max_label, max_box, utts2_label);

    add_main_buttons(QStringLiteral("mlt"));
}

bool MLTDialog::validate_me()
{
    const QString skip_text = skip_box->text();
    if (!validate_input(skip_text)) {
        ui::message(this, QMessageBox::NoIcon, QStringLiteral("MLT"),
                    QStringLiteral("Please enter an integer or blank in the 'Skip first' field."));
        return false;
    }
    skip = chat::input_value(skip_text).value_or(0);

    const QString max_text = max_box->text();
    if (!validate_input(max_text)) {
        ui::message(this, QMessageBox::NoIcon, QStringLiteral("MLT"),
                    QStringLiteral("Please enter an integer or blank in the 'Maximum' field."));
        return false;
    }
    max_utts = chat::input_value(max_text).value_or(999999);
    return true;
}

std::any MLTDialog::snapshot_options()
{
    mlt::MltOptions opts;
    opts.skip = skip;
    opts.max_utts = max_utts;
    opts.ignore_unint_words = !unint_words_box->isChecked();
    opts.ignore_unint_utts = !unint_utts_box->isChecked();
    opts.ignore_no_words = !no_words_box->isChecked();
    opts.count_ms = ms_button->isChecked();
    return opts;
}

void MLTDialog::proc_lines(const QStringList &lines, const QString &file)
{
    mlt::MltOptions opts = options<mlt::MltOptions>();
    opts.main_tier = tier_code();
    opts.sub_tier = opts.main_tier;

    const QString text = mlt::mlt_text(lines, file, opts, lang());
    const bool console = to_console();
    if (console)
        open_console();
    output(text);
    if (console)
        reset_console();
}
