#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// The speaker and tier filter: the blocks of one speaker (a main line and
// the dependent lines after it, up to the next main line or "@End") whose
// main line matches a pattern and whose dependent tiers match further
// patterns, written and counted. Nothing here needs a widget; every function
// may be called from several runs at once.
namespace filter {

// The tier of a sub-tier row, by the index of its combo box: 1 "x?pho",
// 2 "x?mor", 3 "x?gra", 4 "x?mod"; 0 (the empty item) chooses none.
QString sub_tier(int index);
constexpr int kSubTiers = 5;
constexpr int kRows = 3;

struct Row {
    int tier = 0;  // combo index; 0 leaves the row out
    QString text;  // its "Match:" text as typed
};

// The options of one run.
struct Options {
    QString speaker_code = QStringLiteral("CHI");
    QString speaker_label = QStringLiteral("Child");
    QString main_text;               // the speaker row's "Match:" text as typed
    std::array<Row, kRows> rows;
    bool match_all = false;          // "All sub-tiers" (else "Any sub-tier")
    bool count_only = false;         // "Display match counts only"
};

// The patterns of a run, as the scan uses them (matched at the start of a
// line, ignoring case). A typed text is grouped before it is joined to the
// tier's prefix, so that every alternative of it keeps the prefix.
QString main_pattern(const Options &o);
// The pattern of each chosen row, in row order (rows on the empty item are
// left out), with its row number (1 to 3).
struct RowPattern {
    int row;
    QString pattern;
};
QList<RowPattern> row_patterns(const Options &o);

// What is wrong with the typed patterns, told before a run: the field (the
// speaker row or a sub-tier row) and the engine's error text.
struct PatternProblem {
    QString field;
    QString error;
};
std::optional<PatternProblem> pattern_problem(const Options &o);

// The counts of one input, and the sums over the inputs of one run.
struct Counts {
    qint64 matches = 0; // the speaker row's matches on the qualifying blocks
    qint64 blocks = 0;  // the qualifying blocks
};

// Scans one input's lines (as a run hands them to a form): each qualifying
// block's lines go to `write`, one call per line, a line equal to one
// already written for that block passed over (none with count_only). A
// block still open at the end of the lines is closed there. The main lines
// are written cleaned (the line clean-up with `lang`), the dependent lines
// as they came in; the sub-tier patterns test a dependent line with every
// line feed in it left out, as the Input tab gives it, so that a tier
// continued on further lines reads the same from a file. A sub-tier pattern
// that cannot be used on a line (an invalid pattern once the groups are
// filled in, a group that took no part) is told to `debug` with the error's
// text and the line is not collected for it. Throws RegexError when the
// speaker row's text does not compile. The patterns' searches over all the
// lines draw on one RegexBudget, which grows with their length; a search
// past the engine's limits, or past the budget, throws an error that names
// the field and its text.
Counts scan(const QStringList &lines, const Options &o, const QString &lang,
            const std::function<void(const QString &)> &write,
            const std::function<void(const QString &)> &debug);

// "<base name of file>: There were M matches on B <label> tiers.\n\n"
QString count_line(const QString &file, const QString &label, const Counts &c);
// "There were M matches on B <label> tiers in N files."
QString total_line(const QString &label, const Counts &c, qsizetype files);

} // namespace filter
