/*
 * Exposes the regex-based line clean-up and the run measurement under one namespace, each function
 * passing its arguments straight through unchanged.
 */
#include "regex_reference.h"

#include "chat_rules.h"
#define MEASURE_RUNS_NS reference_runs
#include "measure_runs.h"

namespace regex_reference {

QString normalize_line(const QString &line, const QString &lang, bool use_postcodes)
{
    return chat::normalize_line(line, lang, use_postcodes);
}

QStringList measure(int run, const QStringList &lines, const QString &file, const QString &lang)
{
    return reference_runs::measure(run, lines, file, lang);
}

} // namespace regex_reference
