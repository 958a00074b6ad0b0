#pragma once

#include "pyregex.h"

#include <QList>
#include <QString>

// The steps the mean-length counts share, free of widgets.
namespace measures {

// Whose main lines a count reads, and which of them.
struct WindowOptions {
    // Speaker code, itself a regular expression ("CHI", "(MOT|FAT|...)", "...").
    QString main_tier = QStringLiteral("CHI");
    // Leading main lines of the speaker passed over, and main lines read at
    // most after them (negative values are allowed).
    qint64 skip = 0;
    qint64 max_utts = 999999;

    // True once the speaker's `utt_num`-th main line (from 1) lies past the
    // window. Computed wide: skip and max_utts may be any 64-bit values.
    bool past_window(qint64 utt_num) const { return static_cast<__int128>(utt_num) - skip > max_utts; }
};

// The count of a cleaned line without its label: split it at blanks and
// tildes, strip each piece, and add up `weight(piece)` over the pieces that
// are not empty (0 for a piece that is not counted).
template <class Weight>
qint64 count_pieces(const QString &text, Weight weight)
{
    qint64 count = 0;
    pystr::for_each_piece(text, u" ~", [&](QStringView raw) {
        const QStringView piece = pystr::strip(raw);
        if (!piece.isEmpty())
            count += weight(piece);
    });
    return count;
}

// The result text of one input: the source name, then "<items>: <n>,
// <unit>: <total>, <measure>: <mean to 3 places>, Std dev: <spread of
// values>", then a line feed. With no items (n <= 0) every figure is 0.
QString mean_result(const QString &file, const QString &items, qint64 n, const QString &unit,
                    const QString &total, const QString &measure, double mean, const QList<double> &values);

} // namespace measures
