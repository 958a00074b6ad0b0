#pragma once

// The clean-up as a chain of substitutions and today's counting code, run on
// the layer as it was on QRegularExpression: the reference of the regex
// benchmarks.
#include <QString>
#include <QStringList>

namespace regex_reference {

QString normalize_line(const QString &line, const QString &lang, bool use_postcodes);
// One of the measure runs of measure_runs.h over one transcript's lines.
QStringList measure(int run, const QStringList &lines, const QString &file, const QString &lang);

} // namespace regex_reference
