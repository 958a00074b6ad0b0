#pragma once

#include "mor_style.h"

#include <QString>
#include <QStringList>

#include <map>

// The searches of the maximums form: the longest utterances of a speaker
// (in main-line words or in %mor morphemes) or the speaker's longest words
// (in characters). Nothing here needs a widget; every function may be called
// from several runs at once.
namespace maxcount {

// Length -> the texts kept with that length, in the order they were kept.
using Tops = std::map<int, QStringList>;

// The longest utterances of the speaker `main_tier` (a regular expression for
// the speaker code, used after "\*") among `lines` (as a run hands them to a
// form). `lang` is the transcript's language code: %mor lines split into
// morphemes at blanks, "~" and "$", and "eng" splits them at hyphens too;
// "fra" switches on the French verb rule of the morpheme measure, which pairs
// the counted %mor items with the main line's surface pieces by place (an
// item takes one place per surface piece of its word, split at apostrophes
// and underscores as the main line is; a clitic after "~" takes none).
//   bywords      measure in main-line words (else in %mor morphemes)
//   ignore_utts  drop an utterance whose main line holds xxx, yyy or www
//   ignore_words do not count the tokens xxx, yyy and www
//   top          number of texts kept (nothing is kept when it is below 1)
//   dups         a text already kept may be kept again
//   minim        least length kept
//   watch        in morphemes, told the utterances read, their %mor tiers
//                and the pieces on them
Tops max_utt(const QStringList &lines, const QString &lang, const QString &main_tier = QStringLiteral("CHI"),
             bool bywords = true, bool ignore_utts = true, bool ignore_words = true, qint64 top = 1,
             bool dups = true, qint64 minim = 1, chat::MorTagWatch *watch = nullptr);

// The style of %mor tags that the morpheme measure reads for a language:
// English splits the suffixes of the older style off at their hyphens
// (n|dog-PL), the French verb rule reads the newer style (verb|manger-Inf);
// in every other language an item is one morpheme whatever its style.
chat::MorStyle mor_style_read(const QString &lang);

// The longest words (in characters, code points) of the speaker's main lines.
Tops max_word(const QStringList &lines, const QString &lang, const QString &main_tier = QStringLiteral("CHI"),
              qint64 top = 1, bool ignore_words = true, bool dups = true);

// The options of one run of the form.
struct MaxOptions {
    QString main_tier = QStringLiteral("CHI"); // speaker code (a regular expression)
    bool utterances = true;  // longest utterances, else longest words
    bool bywords = true;     // utterances measured in words, else in morphemes
    bool ignore_utts = true;
    bool ignore_words = true;
    qint64 top = 1;
    QString top_text = QStringLiteral("1"); // `top` as the heading prints it
    qint64 minim = 1;
    bool dups = false;
};

// The options that the fields' texts give: blank means 1; a number too large
// for qint64 is saturated for counting, while the heading keeps its exact
// digits. Texts that validate_input refuses also give 1 (the form checks its
// fields before a run).
void set_top(MaxOptions &opts, const QString &field_text);
void set_minim(MaxOptions &opts, const QString &field_text);

// The whole number that a field's text spells, printed as a plain decimal
// integer (no sign for a positive number, no leading zeros, no grouping):
// " +0_12 " gives "12". `blank` for a blank text or one that is no number.
QString integer_text(const QString &field_text, const QString &blank = QStringLiteral("1"));

// The result lines of one input: the source name, the heading and one line
// per kept item, shortest first. `watch` as for max_utt.
QStringList calc_max(const QStringList &lines, const QString &file, const MaxOptions &opts,
                     const QString &lang, chat::MorTagWatch *watch = nullptr);

// The item lines of a search's result: "\"text\" (length unit)".
QStringList item_lines(const Tops &tops, const QString &unit);

} // namespace maxcount
