#pragma once

#include "mor_style.h"

#include <QString>
#include <QStringList>

#include <array>

// The grammatical morpheme counts, free of widgets: the form hands them the
// lines of one transcript and the speaker of its run, and prints the row
// they give back. Everything here may run in several runs at once.
namespace brown {

// The tables: exactly "eng" or "fra".
enum class Table { none, eng, fra };

// The 14 English counts, in the order of the English columns.
using EngCounts = std::array<qint64, 14>;
// The 11 French counts, in the order of the French columns.
using FraCounts = std::array<qint64, 11>;

// The header lines of the two tables ("File" and the column labels).
extern const QString ENG_HEADER; // "File,PRESP,prep:in,...,con_aux"
extern const QString FRA_HEADER; // "File,art:le,art:un,...,neg"

// Counts the English grammatical morphemes on the %mor tier of the
// speaker's utterances. `lines` are the transcript's lines in order with
// continuation lines joined (a line may end with "\n"); `main_tier` is the
// speaker code, itself a regular expression ("CHI", "..."); `lang` is the
// transcript's language code, for the line clean-up. The tier is read as
// one line whatever its source, up to its first "@" (a continuation line
// after that is cut too). The tokens are the cleaned tier split at blanks,
// so a clitic stays inside its token. The counts read the older style of
// tags (n|dog-PL, v|go&PAST, det:art|the). With `watch`, also tells it the
// speaker's utterances, their %mor tiers and the items on them.
EngCounts morphs_eng(const QStringList &lines, const QString &main_tier, const QString &lang,
                     chat::MorTagWatch *watch = nullptr);

// The same for the French features; the cleaned tier is split at blanks and
// at the marks that join two items, "~" and "$" (pro:dem|ce$v:aux|être for
// c'est gives two tokens), and the neighbour tests look at the pieces of that
// split. The counts read the newer style of tags (det|le-Def-Masc-Sing,
// noun|chat-Masc-Sing, adp|de).
FraCounts morphs_fra(const QStringList &lines, const QString &main_tier, const QString &lang,
                     chat::MorTagWatch *watch = nullptr);

// The style of tags that a table's counts read.
chat::MorStyle style_read(Table table);

// A column of a table: its label and a cleaned %mor text, in the style of
// tags that the counts read, on which the column counts.
struct Column {
    QString label;
    QString example;
};
const std::array<Column, 14> &eng_columns();
const std::array<Column, 11> &fra_columns();

// The transcript's name in a row: the text after the last "/" of `file`
// ("Input tab" stays as it is).
QString row_name(const QString &file);
// The same as the first field of a row gives it (csv_field below), which
// also begins the lines that stand for a row or tell about one.
QString row_label(const QString &file);

// One CSV field: as it is, or in double quotes with each inner quote doubled
// when it holds a comma, a double quote or a line end.
QString csv_field(const QString &text);

// A row: the name as one CSV field, then the counts, joined by commas.
template <std::size_t N>
QString row(const QString &file, const std::array<qint64, N> &counts)
{
    QString out = row_label(file);
    for (qint64 n : counts)
        out += QLatin1Char(',') + QString::number(n);
    return out;
}

// The line that stands for the row of a transcript of another language:
// "a.cha: Morphemes: unsupported language - spa".
QString unsupported_line(const QString &file, const QString &lang);

// Which table a language code has: exactly "eng" or "fra" (case matters).
Table table_of(const QString &lang);

} // namespace brown
