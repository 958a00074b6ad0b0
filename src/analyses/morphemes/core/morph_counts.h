#pragma once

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

// What a count saw of the style of the speaker's %mor tags.
struct TagsSeen {
    // An item with a category (the text before its first "|") was looked at.
    bool any = false;
    // One of them raised a count or is of a category that the counts read.
    bool read = false;
    // The row then means that nothing was recognised.
    bool none_read() const { return any && !read; }
};

// Counts the English grammatical morphemes on the %mor tier of the
// speaker's utterances. `lines` are the transcript's lines in order with
// continuation lines joined (a line may end with "\n"); `main_tier` is the
// speaker code, itself a regular expression ("CHI", "..."); `lang` is the
// transcript's language code, for the line clean-up. The tier is read as
// one line whatever its source, up to its first "@" (a continuation line
// after that is cut too). The tokens are the cleaned tier split at blanks,
// so a clitic stays inside its token. With `seen`, also tells what it saw of
// the tags' style.
EngCounts morphs_eng(const QStringList &lines, const QString &main_tier, const QString &lang,
                     TagsSeen *seen = nullptr);

// The same for the French features; the cleaned tier is split at blanks and
// at the marks that join two items, "~" and "$" (pro:dem|ce$v:aux|être for
// c'est gives two tokens), and the neighbour tests look at the pieces of that
// split.
FraCounts morphs_fra(const QStringList &lines, const QString &main_tier, const QString &lang,
                     TagsSeen *seen = nullptr);

// A column of a table: its label and a cleaned %mor text, in the style of
// tags that the counts read, on which the column counts.
struct Column {
    QString label;
    QString example;
};
const std::array<Column, 14> &eng_columns();
const std::array<Column, 11> &fra_columns();

// The categories that a table's counts read: those of the items of its
// columns' examples, in the order in which they first come.
const QStringList &read_categories(Table table);

// The Console line for a transcript whose speaker's tags are in none of
// those categories.
QString unread_tags_line(const QString &file, Table table);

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
Table table_of(const QString &lang);

} // namespace brown
