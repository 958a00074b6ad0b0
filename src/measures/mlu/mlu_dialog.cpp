#include "mlu_dialog.h"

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

QHBoxLayout *field_row(QVBoxLayout *parent, QLabel *before, QLineEdit *field, QLabel *after)
{
    auto *row = new QHBoxLayout;
    row->addWidget(before);
    row->addWidget(field);
    row->addWidget(after);
    parent->addLayout(row);
    return row;
}

} // namespace

MLUDialog::MLUDialog(Controller *controller, QWidget *parent)
    : AnalysisForm(controller, parent, /*show_tier=*/false)
{
    skip = 0;
    setWindowTitle(QStringLiteral("Mean Length of Utterance"));

    count_group = named(new QGroupBox(QStringLiteral("Count"), this), "count_group");
    count_box_layout = named(new QHBoxLayout, "count_box_layout");
    count_box_layout->setAlignment(Qt::AlignCenter);
    count_button_group = named(new QButtonGroup(this), "count_button_group");
    count_group->setGeometry(20, 20, 400, 70);
    morphemes_button = named(new QRadioButton(QStringLiteral("Morphemes"), count_group), "morphemes_button");
    morphemes_button->setChecked(true);
    words_button = named(new QRadioButton(QStringLiteral("Words"), count_group), "words_button");
    words_button->setChecked(false);
    count_button_group->addButton(morphemes_button);
    count_button_group->addButton(words_button);
    count_box_layout->addWidget(morphemes_button);
    count_box_layout->addWidget(words_button);
    count_group->setLayout(count_box_layout);
    main_layout->addWidget(count_group);

    add_tier_chooser();

    unint_box = named(new QCheckBox(QStringLiteral("Use utterances with unintelligible words"), this),
                      "unint_box");
    unint_box->setChecked(false);
    main_layout->addWidget(unint_box);
    top5_box = named(new QCheckBox(QStringLiteral("Count only five longest utterances"), this), "top5_box");
    top5_box->setChecked(false);
    main_layout->addWidget(top5_box);

    skip_label = named(new QLabel(QStringLiteral("Skip first"), this), "skip_label");
    skip_box = named(new QLineEdit(QStringLiteral("0"), this), "skip_box");
    utts_label = named(new QLabel(QStringLiteral("utterances"), this), "utts_label");
    field_row(main_layout, skip_label, skip_box, utts_label);

    max_label = named(new QLabel(QStringLiteral("Read a maximum of"), this), "max_label");
    max_box = named(new QLineEdit(this), "max_box");
    utts2_label = named(new QLabel(QStringLiteral("utterances"), this), "utts2_label");
    field_row(main_layout, max_label, max_box, utts2_label);

    add_main_buttons(QStringLiteral("mlu"));
}

bool MLUDialog::validate_me()
{
    const QString skip_text = skip_box->text();
    if (!validate_input(skip_text)) {
        ui::message(this, QMessageBox::NoIcon, QStringLiteral("MLU"),
                    QStringLiteral("Please enter an integer or blank in the 'Skip first' field."));
        return false;
    }
    skip = chat::input_value(skip_text).value_or(0);

    const QString max_text = max_box->text();
    if (!validate_input(max_text)) {
        ui::message(this, QMessageBox::NoIcon, QStringLiteral("MLU"),
                    QStringLiteral("Please enter an integer or blank in the 'Maximum' field."));
        return false;
    }
    max_utts = chat::input_value(max_text).value_or(999999);
    return true;
}

std::any MLUDialog::snapshot_options()
{
    RunOptions run;
    run.words = words_button->isChecked();
    run.count.skip = skip;
    run.count.max_utts = max_utts;
    run.count.ignore_unint = !unint_box->isChecked();
    run.count.top5 = top5_box->isChecked();
    return run;
}

void MLUDialog::proc_lines(const QStringList &lines, const QString &file)
{
    const RunOptions &run = options<RunOptions>();
    mlu::MluOptions opts = run.count;
    opts.main_tier = tier_code();
    opts.sub_tier = run.words ? opts.main_tier : QStringLiteral("mor");

    const QString text = mlu::mlu_text(lines, file, opts, lang());
    const bool console = to_console();
    if (console)
        open_console();
    output(text);
    if (console)
        reset_console();
}
