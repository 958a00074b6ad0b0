#pragma once

#include "chat_rules.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The word frequency count, free of widgets: the form hands it the lines of
// one input and the options of its run, and prints what it gives back.
// Everything here may run in several runs at once.
namespace frequency {

// ---- What is counted ----------------------------------------------------------

struct CountOptions {
    // The speaker code, a regular expression ("CHI", "...").
    QString main_tier = QStringLiteral("CHI");
    // "mor": the %mor tier of the speaker's utterances is counted (Lemmas,
    // Morphemes); empty: the speaker's main lines (Words).
    QString sub_tier;
    // Lemmas rather than morpheme stems (only with the %mor tier).
    bool use_lemmas = false;
    // A Python regular expression searched (case-sensitively) in each word:
    // the word (Words), the stem in English and the %mor token in other
    // languages (Lemmas), each part of a %mor item as the transcript writes
    // it, gloss, parentheses and dots included ("co|oui=yes", the clitic
    // "aux|be&3S" of "pro|he~aux|be&3S"; Morphemes); words without a match
    // are not counted.
    std::optional<QString> pattern;
    // Only keys in the list are counted; in effect when it holds an entry.
    std::optional<QStringList> word_list;

    bool on_mor() const { return sub_tier == QLatin1String("mor"); }
    bool word_list_in_effect() const { return word_list && !word_list->isEmpty(); }
};

// The three choices of the form's "Count" group.
enum class Mode { words, lemmas, morphemes };
CountOptions count_options(Mode mode, const QString &main_tier);

// The written word for an English clitic (an item after a "~") in Morphemes
// mode ("aux|be&3S" -> "is", "poss|s" -> "s"), in table order.
const QList<std::pair<QString, QString>> &mor_to_word();

struct Entry {
    QString key;
    qint64 count = 0;
    bool operator==(const Entry &o) const { return key == o.key && count == o.count; }
};

// Counts by key, keys in the order in which they were first counted.
class CountMap {
public:
    void add(const QString &key, qint64 n = 1);
    // Adds every entry of `other`, in its order.
    void merge(const CountMap &other);
    qint64 value(const QString &key) const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

struct Counts {
    CountMap counts;
    qint64 word_count = 0; // counted tokens
};

// Counts one input. `lines` are its lines in order with continuation lines
// joined (a transcript line ends with "\n"); `lang` is the input's language
// code ("eng" and "fra" switch rules). A bad pattern in `o` throws
// RegexError; its searches over the input draw on one RegexBudget, and one
// past the engine's limits or the budget throws RegexLimitError.
Counts freq(const QStringList &lines, const CountOptions &o, const QString &lang);

// The keys that the word list of `o` lets through, for looking them up;
// empty when no list is in effect. A run builds it once for all of its
// inputs and hands it to the freq below.
QSet<QString> word_lookup(const CountOptions &o);
Counts freq(const QStringList &lines, const CountOptions &o, const QString &lang,
            const QSet<QString> &listed);

// The words of the speaker's main line that the %mor tokens are aligned
// with: the line cleaned (chat::normalize_line, which keeps the words that
// have %mor items, those of "<...> [?]" among them) and split at blanks, without the tier label, the unintelligible markers, the non-words
// and the punctuation (whose %mor items take no place either); for "fra" an
// elided word and its rest are two entries ("qu'il" -> "que", "il").
QStringList main_words(const QString &line, const QString &lang);

// ---- How it is listed ----------------------------------------------------------------

using chat::code_point_less;

// The entries in listing order. By frequency: count descending, equal counts
// by key in code-point order. Alphabetically: by the keys' lower-case forms
// in code-point order, equal forms in first-counted order.
QList<Entry> listing_order(const CountMap &counts, bool by_frequency);

struct ListingOptions {
    bool sort_freq = true;
    // List only this many keys (none, 0 or a negative number: all of them).
    std::optional<qint64> top;
    // Close a listing with the type/token line.
    bool show_ttr = true;
};

// The type/token line is shown while no pattern, no word list with an entry
// and no top other than 0 is in effect.
bool shows_ttr(const CountOptions &count, std::optional<qint64> top);

// "Type/token ratio (TTR) = 2 / 3 = 0.6666666666666666"
QString ttr_text(qsizetype types, qint64 tokens);

// One input's listing on the Console: one text per paragraph, from the
// "File: " heading to the closing type/token text or empty text.
QStringList console_listing(const QString &file, const Counts &c, const ListingOptions &o);

// The same listing in a result file, as one text with its line feeds.
QString file_listing(const QString &file, const Counts &c, const ListingOptions &o);

// The summary's texts, one per output line (Console paragraph or result
// file line): "\nFrequencies summary:\n", then the entries or "No results".
QStringList summary_texts(const CountMap &counts, const ListingOptions &o, bool to_file);

// What a run takes at the press.
struct RunOptions {
    CountOptions count;
    ListingOptions listing;
    bool summary_only = false;
};

// ---- The word list file --------------------------------------------------------

// The entries of a word list file's text: every line without white space at
// its ends that holds no blank, in file order (an empty line gives an empty
// entry).
QStringList word_list_entries(const QString &text);

} // namespace frequency
