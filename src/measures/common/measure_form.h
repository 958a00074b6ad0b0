#pragma once

#include "analysis_form.h"

#include <initializer_list>

class QLabel;
class QLineEdit;

// A measure form that reads a window of a speaker's utterances: the "Skip
// first" and "Read a maximum of" rows and their checks.
class UttRangeForm : public AnalysisForm {
    Q_OBJECT
public:
    using AnalysisForm::AnalysisForm;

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
