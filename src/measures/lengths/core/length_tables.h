#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// The four length distributions of the lengths form: words by length in
// characters, utterances by length in words, turns by length in utterances
// and turns by length in words, one row per speaker. Nothing here needs a
// widget; every function may be called from several runs at once.
namespace lengths {

// Speaker code -> (length -> count), the speakers in the order in which they
// first speak. A speaker gets an entry at its first main line, before
// anything of the line is counted, so an entry may hold no count.
class LengthTable {
public:
    using Counts = std::map<qint64, qint64>;

    // The speaker's entry, made empty when it is new.
    Counts &entry(const QString &code);
    void count(const QString &code, qint64 length, qint64 times = 1) { entry(code)[length] += times; }

    const std::vector<std::pair<QString, Counts>> &entries() const { return m_entries; }
    bool contains(const QString &code) const { return m_index.contains(code); }
    // The counts of the speaker (empty when it has no entry).
    Counts counts(const QString &code) const;
    bool operator==(const LengthTable &o) const { return m_entries == o.m_entries; }

private:
    std::vector<std::pair<QString, Counts>> m_entries;
    QHash<QString, std::size_t> m_index;
};

// A maximum is in force when it is a positive whole number; none, 0 and a
// negative number mean no capping. With a maximum M every length above M is
// counted as M + 1.
std::optional<qint64> maximum_in_force(std::optional<qint64> maximum);

// The line without the markers xxx, yyy and www (whole tokens), the others
// joined by single blanks; unchanged when `unint` is true.
QString filter_words(const QString &line, bool unint = false);

// The speaker code of a main line ("*", the code, ":" at its start; any code
// without white space or a colon: "CHI", "SIS1", "MOT-CHI"), or a null text
// for any other line.
QString main_line_speaker(const QString &line);

// The words of a main line of `speaker`: the tier label and the blank after
// it taken off, the CHAT clean-up (language code `lang`), the markers left
// out unless `unint`, then split at every blank, underscore and "+" (the
// compounds "ice_cream" and "ice+cream" are two words each). A line with
// nothing left gives one empty piece. A tier label left standing alone
// ("*CHI:" with nothing after it) and a lone terminator (".", "?" or "!") are
// no words; a label glued to a word ("*CHI:word") is part of that word.
QStringList main_line_words(const QString &line, const QString &speaker, const QString &lang, bool unint);

LengthTable word_lengths(const QStringList &lines, const QString &lang, std::optional<qint64> maximum = {},
                         bool unint = false);
LengthTable utt_lengths(const QStringList &lines, const QString &lang, std::optional<qint64> maximum = {},
                        bool unint = false);
LengthTable turn_lengths_utts(const QStringList &lines, std::optional<qint64> maximum = {});
LengthTable turn_lengths_words(const QStringList &lines, const QString &lang, std::optional<qint64> maximum = {},
                               bool unint = false);

// The text lines of one table: the header with a column per length from 1 to
// the widest length of any speaker, then a row per speaker with counts
// (`do_tier` set: only that speaker's row). A speaker entry without any
// count has no row and no share in the widest length.
QStringList output_tiers(const LengthTable &table, std::optional<qint64> maximum = {},
                         const std::optional<QString> &do_tier = {});

// The options of one run of the form.
struct LengthsOptions {
    std::optional<qint64> maximum = 12;  // the "Display a maximum of" field
    std::optional<QString> do_tier;      // none: every speaker
    bool unint = false;                  // the markers count as words
};

// The result lines of one input: the four headings and tables, the source
// name before the last table, and a last text made of one line feed.
QStringList calc_lengths(const QStringList &lines, const QString &file, const LengthsOptions &opts,
                         const QString &lang);

} // namespace lengths
