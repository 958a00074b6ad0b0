#pragma once

#include "analysis_form.h"
#include "length_tables.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// The lengths form: for each transcript, or for the Input tab, four length
// distributions per speaker (words in characters, utterances in words, turns
// in utterances, turns in words), each with the speaker's mean.
class LengthsDialog : public AnalysisForm {
    Q_OBJECT
public:
    explicit LengthsDialog(Controller *controller, QWidget *parent = nullptr);

    // The tables with the language code of the transcript being read.
    static QString filter_words(const QString &line, bool unint = false);
    lengths::LengthTable word_lengths(const QStringList &lines, std::optional<qint64> maximum = {},
                                      bool unint = false) const;
    lengths::LengthTable utt_lengths(const QStringList &lines, std::optional<qint64> maximum = {},
                                     bool unint = false) const;
    lengths::LengthTable turn_lengths_utts(const QStringList &lines, std::optional<qint64> maximum = {}) const;
    lengths::LengthTable turn_lengths_words(const QStringList &lines, std::optional<qint64> maximum = {},
                                            bool unint = false) const;

    QHBoxLayout *max_layout = nullptr;
    QLabel *max_label = nullptr;
    QLineEdit *max_box = nullptr;
    QLabel *utts2_label = nullptr;
    QCheckBox *unint_words_box = nullptr;

protected:
    bool validate_me() override;
    std::any snapshot_options() override;
    void proc_lines(const QStringList &lines, const QString &file) override;

    // Writes one table through output().
    void output_tiers(const lengths::LengthTable &tiers, std::optional<qint64> maximum = {},
                      const std::optional<QString> &do_tier = {});
};
