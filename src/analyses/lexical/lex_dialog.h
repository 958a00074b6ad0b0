#pragma once

#include "analysis_form.h"
#include "lex_count.h"

// The lexical class form: for each transcript, or for the Input tab, the
// words of one speaker's %mor tiers counted by lexical class, with the share
// of each class in percent: a short report on the Console, or one row of 36
// comma-separated fields per input under a header line in the result file.
class LexDialog : public AnalysisForm {
    Q_OBJECT
public:
    explicit LexDialog(Controller *controller, QWidget *parent = nullptr);

    static std::optional<lex::LexCounts> calc_lex(const QStringList &lines,
                                                  const QString &main_tier = QStringLiteral("CHI"),
                                                  const QString &lang = QString());

protected:
    void do_header() override;
    void proc_lines(const QStringList &lines, const QString &file) override;
};
