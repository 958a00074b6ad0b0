#pragma once

#include "analysis_form.h"

#include <initializer_list>

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

// What the measure forms build and write alike: named widgets, rows of a
// label, a field and a label, and the results of one input sent to the
// Console or the result file.
class MeasureForm : public AnalysisForm {
    Q_OBJECT
public:
    using AnalysisForm::AnalysisForm;

protected:
    // Gives `widget` its objectName and hands it back.
    template <class W>
    static W *named(W *widget, const char *name)
    {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }

    // A row of `before`, `field` and `after`, added to `parent`.
    static QHBoxLayout *field_row(QVBoxLayout *parent, QLabel *before, QLineEdit *field, QLabel *after);

    // Lays `buttons` side by side (in this order), centred, in `group`,
    // makes them one exclusive choice and adds `group` to the main layout.
    // The layout and the button group carry the names given.
    struct ChoiceGroup {
        QHBoxLayout *layout;
        QButtonGroup *buttons;
    };
    ChoiceGroup add_choice_group(QGroupBox *group, std::initializer_list<QRadioButton *> buttons,
                                 const char *layout_name, const char *buttons_name);

    // Worker: writes the results of one input; to the Console, it comes
    // forward first and its caret goes back to the start of these results
    // after.
    void output_results(const QStringList &texts);
};

// A measure form that reads a window of a speaker's utterances: the "Skip
// first" and "Read a maximum of" rows and their checks.
class UttRangeForm : public MeasureForm {
    Q_OBJECT
public:
    using MeasureForm::MeasureForm;

    // Leading utterances to pass over and utterances to read at most, as the
    // last check before a run stored them.
    qint64 skip = 0;
    qint64 max_utts = 999999;

    QLabel *skip_label = nullptr;
    QLineEdit *skip_box = nullptr;
    QLabel *utts_label = nullptr;
    QLabel *max_label = nullptr;
    QLineEdit *max_box = nullptr;
    QLabel *utts2_label = nullptr;

protected:
    // Adds the two rows to the main layout.
    void add_range_rows();
    // Checks both fields and stores skip and max_utts; on a bad field, says
    // so in a box titled `title` and gives false.
    bool read_range_fields(const QString &title);
};
