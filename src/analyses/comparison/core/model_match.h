#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The comparison of a base tier with a comparison tier: in every utterance of
// the speaker whose two tiers hold the same number of words, the base word at
// each position is paired with the comparison word at the same position.
// Nothing here needs a widget; every function may be called from several
// runs at once.
namespace model {

// Orders texts by their characters' code points (a character outside the
// Basic Multilingual Plane after every character inside it).
struct CodePointLess {
    bool operator()(const QString &a, const QString &b) const;
};

// Base word -> the comparison words paired with it, once per pairing, in
// the order found (utterance order, then position order).
using Pairs = std::map<QString, QStringList, CodePointLess>;

// The tier choices of the "Base:" and "Comparison:" combo boxes, by index:
// 0 "Main", 1 "x?pho", 2 "mor", 3 "gra", 4 "x?mod".
QString sub_tier(int index);
constexpr int kSubTiers = 5;

// The options of one run.
struct Options {
    QString speaker = QStringLiteral("CHI"); // the speaker code, a regular expression
    int base = 0;                            // index of the base tier choice
    int comparison = 1;                      // index of the comparison tier choice
    QString base_match;                      // the base "Match:" text as typed
    QString comparison_match;                // the comparison "Match:" text as typed
};

// The pattern of a tier choice, matched at the start of a line,
// case-sensitive: the speaker's main line ("^\*" + speaker) for 0, the
// dependent tier ("^%" + sub_tier(index)) otherwise.
QString tier_pattern(int index, const QString &speaker);

// A "Match:" text that is not a valid regular expression: the engine's
// error text; std::nullopt for a valid or blank text.
std::optional<QString> match_error(const QString &typed);

// The pairs of one transcript's lines (as a run hands them to a form). `lang`
// is the transcript's language code, for the line clean-up. Throws
// RegexError when a "Match:" text does not compile, and RegexLimitError when
// its searches over the transcript go past the engine's limits or their
// budget (see RegexBudget).
Pairs match(const QStringList &lines, const Options &o, const QString &lang);

// The result lines of one input: the input's name, then for each base word
// in code-point order the word alone and one line per distinct comparison
// word: a TAB, its count, a blank and the word, the most frequent first
// (equal counts in the order first paired).
QStringList listing(const Pairs &pairs, const QString &file);

} // namespace model
