#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The grammatical morpheme counts, free of widgets: the form hands them the
// lines of one transcript and the speaker of its run, and prints the row
// they give back. Everything here may run in several runs at once.
namespace brown {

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
// transcript's language code, for the line clean-up. The tokens are the
// cleaned tier split at blanks, so a clitic stays inside its token.
EngCounts morphs_eng(const QStringList &lines, const QString &main_tier, const QString &lang);

// The same for the French features; the cleaned tier is split at blanks and
// tildes, and the neighbour tests look at the pieces of that split.
FraCounts morphs_fra(const QStringList &lines, const QString &main_tier, const QString &lang);

// The transcript's name in a row: the text after the last "/" of `file`
// ("Input tab" stays as it is).
QString row_name(const QString &file);

// One CSV field: as it is, or in double quotes with each inner quote doubled
// when it holds a comma, a double quote or a line end.
QString csv_field(const QString &text);

// A row: the name as one CSV field, then the counts, joined by commas.
template <std::size_t N>
QString row(const QString &file, const std::array<qint64, N> &counts)
{
    QString out = csv_field(row_name(file));
    for (qint64 n : counts)
        out += QLatin1Char(',') + QString::number(n);
    return out;
}

// The line that stands for a transcript of another language.
QString unsupported_line(const QString &lang);

// Which table a language code has: exactly "eng" or "fra" (case matters).
enum class Table { none, eng, fra };
Table table_of(const QString &lang);

} // namespace brown
