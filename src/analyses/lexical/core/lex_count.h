#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The lexical class count, free of widgets: the form hands it the lines of
// one transcript and the speaker of its run, and prints what it gives back.
// Everything here may run in several runs at once.
namespace lex {

// One count: the tokens counted in all, then per class.
struct LexCounts {
    qint64 words = 0;
    qint64 nouns = 0, verbs = 0, advs = 0, adjs = 0, dets = 0, mods = 0, conjs = 0, coords = 0, prons = 0,
           preps = 0, onoms = 0, quants = 0, cos = 0, negs = 0, sings = 0, intjs = 0, nums = 0, others = 0;
    bool operator==(const LexCounts &) const = default;
};

// One row of the class table: where its count is kept, the class keys that
// fall into it, its label in the Console report and its two columns.
struct LexClass {
    qint64 LexCounts::*count;
    QStringList keys;
    QString label;       // "nouns: "
    QString count_col;   // "#nouns"
    QString percent_col; // "%nouns"
};

// The 18 classes, in the order of the report and of the result row; the
// last, "other", takes every key that no row lists.
constexpr int kClasses = 18;
const std::array<LexClass, kClasses> &class_table();

// The place in class_table() of a class key (the part of speech of a %mor
// token), or -1 for "cm", which counts in the total only. Keys are compared
// exactly; a key in no row, the empty one included, is "other".
int class_of(const QString &key);

// The class key of a %mor token: the text before its first "|", of that the
// text before its first ":" with white space stripped from both ends, and of
// that what follows its last "#" (pro:sub|I~aux|will gives "pro",
// un#adj|happy gives "adj").
QString class_key(const QString &token);

// Counts the tokens of the speaker's %mor tiers by class. `lines` are the
// transcript's lines in order (a line may end with "\n"; a joined
// continuation line holds the line feed of the line it continues); a line
// that begins with a TAB continues a counted tier as well. `main_tier` is the
// speaker code, itself a regular expression ("CHI", "..."). The tier is read
// as it stands, without the line clean-up; in an English transcript (`lang`
// "eng") the later tagger's codes read as the older ones they replaced
// (chat::older_english_codes), so that pro:poss:det|my is a determiner, as
// det:poss|my is. std::nullopt when no token was counted.
std::optional<LexCounts> calc_lex(const QStringList &lines, const QString &main_tier = QStringLiteral("CHI"),
                                  const QString &lang = QString());

// The share of a class in percent, rounded half-to-even to 2 decimals and
// printed in shortest form with at least one decimal (1 of 32 is "3.12").
// `words` must not be 0.
QString percent(qint64 count, qint64 words);

// The header line of a result file: 36 comma-separated labels.
extern const QString HEADER;

// The Console report of one input ("total words = 3." and the 18 classes,
// ending with a line feed); for no count, "total words = 0." and a line feed.
QString report(const std::optional<LexCounts> &counts);

// The row of a result file (no line feed): count and percentage of each
// class; for no count, 18 counts 0 with empty percentages ("0,,0,,...,0,").
QString row(const std::optional<LexCounts> &counts);

} // namespace lex
