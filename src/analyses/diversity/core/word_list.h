#pragma once

#include "mor_style.h"

#include <QString>
#include <QStringList>

// The token list of the lexical diversity estimate, free of widgets: the
// tokens of one speaker in one transcript, in transcript order, taken from
// the main tier or from the stems of the %mor tier. Everything here may run
// in several runs at once.
namespace diversity {

// The choice of the form's "Count" group.
enum class Use {
    stems,  // %mor stems without inflections, contractions split
    lemmas, // like stems, but an irregular form is the word as spoken
    words,  // the words of the main tier
};

struct WordList {
    // Every token taken, in order; none is empty.
    QStringList tokens;
    // One text per counted line that gave tokens: each token followed by a
    // blank ("it be big ").
    QStringList echoes;
    // The texts of the errors that ended the taking of a %mor line's items
    // (the tokens taken before stay); the form logs them at debug level.
    QStringList errors;
};

// Reads the lines of one transcript (continuation lines joined; a line may
// end with "\n") and takes the tokens of the speaker `main_tier` (a speaker
// code, itself a regular expression: "CHI", "(MOT|FAT|...)", "..."). `lang`
// is the transcript's language code, for the line clean-up.
//
// In the %mor modes the k-th item of a %mor line is paired with the k-th
// spoken word of the speaker's latest main line; xxx, yyy, www and words
// taken back by a retracing marker have no %mor item and are no spoken
// words. An item whose partner is a comma, "mm" or "hm", or that has no
// partner, is not counted. An item's first part gives its stem; every part
// joined to it by "~" or "$" is a word of its own that takes no place in the
// pairing ("pro|it~aux|be&3S~neg|not": "it", "be", "not"; the possessive
// "~poss|s" gives none). A compound item is one token, its parts' stems
// joined by "+" ("n|+n|ice+n|cube-PL": "ice+cube"). Glosses ("co|oui=yes")
// go from the %mor tier before its clean-up. The English codes of the later
// tagger read as the older ones they replaced ("part|run-PROG" is "run").
// With `watch`, the %mor modes also tell it the speaker's utterances, their
// %mor tiers and the items they read.
WordList get_words(const QStringList &lines, const QString &main_tier = QStringLiteral("CHI"),
                   Use use = Use::stems, const QString &lang = QStringLiteral("eng"),
                   chat::MorTagWatch *watch = nullptr);

// The style of %mor tags that the Stems and Lemmas modes read: the older one
// (n|dog-PL, v|go&PAST, det:art|the).
inline constexpr chat::MorStyle MOR_STYLE_READ = chat::MorStyle::older;

} // namespace diversity
