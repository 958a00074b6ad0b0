/*
 * Builds the result text for one input of the mean-length counts. The mean is rounded to three
 * places by numfmt::round_str and the spread is formatted by chat::stdev_text, while the total
 * arrives already formatted, so the caller chooses its notation.
 */
#include "measure_count.h"

#include "chat_rules.h"
#include "numfmt.h"

namespace measures {

QString mean_result(const QString &file, const QString &items, qint64 n, const QString &unit,
                    const QString &total, const QString &measure, double mean, const QList<double> &values)
{
    if (n <= 0)
        return file + QStringLiteral("\n") + items + QStringLiteral(": 0, ") + unit + QStringLiteral(": 0, ")
            + measure + QStringLiteral(": 0, Std dev: 0\n");
    return file + QStringLiteral("\n") + items + QStringLiteral(": ") + QString::number(n)
        + QStringLiteral(", ") + unit + QStringLiteral(": ") + total + QStringLiteral(", ") + measure
        + QStringLiteral(": ") + numfmt::round_str(mean, 3) + QStringLiteral(", Std dev: ")
        + chat::stdev_text(values) + QStringLiteral("\n");
}

} // namespace measures
