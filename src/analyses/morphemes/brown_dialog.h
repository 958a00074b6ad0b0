#pragma once

#include "analysis_form.h"
#include "morph_counts.h"

// The grammatical morpheme form: for each transcript, or for the Input tab,
// one comma-separated row with the transcript's name and how often the
// chosen speaker uses each of Brown's morphemes (English) or of the French
// features, read from the %mor tier. A header line stands before the first
// row of each language and again whenever the language changes. A row whose
// speaker's %mor tags are in another style than the one its counts read, or
// whose speaker has no %mor tier, is told on the Console too.
class BrownDialog : public AnalysisForm {
    Q_OBJECT
public:
    explicit BrownDialog(Controller *controller, QWidget *parent = nullptr);

    // The counts with the language code of the transcript being read.
    brown::EngCounts morphs_eng(const QStringList &lines, const QString &main_tier = QStringLiteral("CHI")) const;
    brown::FraCounts morphs_fra(const QStringList &lines, const QString &main_tier = QStringLiteral("CHI")) const;

protected:
    void do_header() override;
    void proc_lines(const QStringList &lines, const QString &file) override;

private:
    // What one run keeps: the table whose header it wrote last.
    struct Headers {
        brown::Table last = brown::Table::none;
    };
};
