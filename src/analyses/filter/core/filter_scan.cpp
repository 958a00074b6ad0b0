#include "filter_scan.h"

#include "chat_rules.h"
#include "pyregex.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace filter {

namespace {

const QString END_MARK = QStringLiteral("@End");

// The typed text, trimmed, grouped after ".*": every alternative of it
// stands after the prefix.
QString joined(const QString &prefix, const QString &typed)
{
    const QString text = pystr::strip(typed);
    if (text.isEmpty())
        return prefix;
    return prefix + QStringLiteral(".*(?:") + text + QLatin1Char(')');
}

QString group_ref(int i)
{
    return QLatin1Char('\\') + QString::number(i);
}

// The pattern with every reference to a group of the main line's match
// (a backslash and the group's number) replaced by the text that group
// captured, escaped. The highest number goes first, so that "\1" does not
// take the start of "\10". A group that took no part leaves its references
// in place, told in `problems`.
QString fill_groups(QString pattern, const PyMatch &m, QStringList &problems)
{
    for (int i = m.captured_count(); i >= 1; --i) {
        const QString ref = group_ref(i);
        if (!pattern.contains(ref))
            continue;
        if (!m.matched(i)) {
            problems << QStringLiteral("group %1 of the main line's pattern took no part in its match; "
                                       "'%2' stays in '%3'")
                            .arg(QString::number(i), ref, pattern);
            continue;
        }
        pattern.replace(ref, PyRegex::escape(m.group(i)));
    }
    return pattern;
}

// A sub-tier row's pattern as one block uses it: compiled, or the problems
// that keep it from being used.
struct Compiled {
    std::shared_ptr<const PyRegex> re;
    QStringList problems;
};

Compiled compile(const QString &pattern, QStringList problems = {})
{
    Compiled c;
    c.problems = std::move(problems);
    try {
        c.re = std::make_shared<const PyRegex>(pattern, /*ignore_case=*/true);
    } catch (const RegexError &e) {
        c.problems << QString::fromUtf8(e.what());
    }
    return c;
}

// The typed text with each reference to a group of the main line's pattern
// (groups 1..groups) in place of a literal of the same length, so that an
// error's position stays that of the text as typed.
QString with_stand_ins(QString text, int groups)
{
    for (int i = groups; i >= 1; --i) {
        const QString ref = group_ref(i);
        text.replace(ref, QString(ref.size(), QLatin1Char('x')));
    }
    return text;
}

// The engine's error for the text, reported on the text as typed.
std::optional<QString> compile_error(const QString &text, const QString &as_typed, int *groups = nullptr)
{
    try {
        PyRegex re(text, /*ignore_case=*/true);
        if (groups)
            *groups = re.group_count();
    } catch (const RegexError &e) {
        if (text == as_typed)
            return QString::fromUtf8(e.what());
        return QString::fromUtf8(RegexError(as_typed, e.reason, e.position).what());
    }
    return std::nullopt;
}

// Runs `match`, drawing on the input's budget; when the engine gives up on
// a line (its limits), the failure names the field and the text the user
// typed in it, not the pattern built around that text.
template <class Match>
auto told_by_field(RegexBudget &budget, const QString &field, const QString &typed, Match match)
{
    try {
        const RegexBudget::Scope scope(budget);
        return match();
    } catch (const RegexLimitError &e) {
        if (typed.isEmpty())
            throw;
        throw std::runtime_error(QStringLiteral("the 'Match:' text of the %1, '%2', cannot be matched against "
                                                "a line: %3")
                                     .arg(field, typed, e.reason)
                                     .toStdString());
    }
}

// A dependent line as the sub-tier patterns see it: without its line ends
// (chat::unwrapped_line). A line whose one line end is its last character
// is seen through a view of its text, without a copy: the result must not
// outlive `line`.
QString tested_text(const QString &line)
{
    const qsizetype lf = line.indexOf(QLatin1Char('\n'));
    if (lf >= 0 && lf == line.size() - 1)
        return QString::fromRawData(line.constData(), lf);
    return chat::unwrapped_line(line);
}

const QString SPEAKER_ROW = QStringLiteral("speaker row");

QString row_field(int row)
{
    return QStringLiteral("sub-tier row %1").arg(row);
}

} // namespace

QString sub_tier(int index)
{
    static const QString TIERS[kSubTiers] = {QString(), QStringLiteral("x?pho"), QStringLiteral("x?mor"),
                                             QStringLiteral("x?gra"), QStringLiteral("x?mod")};
    return index >= 0 && index < kSubTiers ? TIERS[index] : QString();
}

QString main_pattern(const Options &o)
{
    return joined(QStringLiteral("^\\*") + o.speaker_code, o.main_text);
}

QList<RowPattern> row_patterns(const Options &o)
{
    QList<RowPattern> out;
    for (int r = 0; r < kRows; ++r) {
        const Row &row = o.rows[size_t(r)];
        if (row.tier <= 0 || row.tier >= kSubTiers)
            continue;
        out.append({r + 1, joined(QStringLiteral("^%") + sub_tier(row.tier), row.text)});
    }
    return out;
}

std::optional<PatternProblem> pattern_problem(const Options &o)
{
    const QString main_text = pystr::strip(o.main_text);
    const QString &speaker_row = SPEAKER_ROW;
    int groups = 0;
    if (!main_text.isEmpty()) {
        if (auto e = compile_error(main_text, main_text))
            return PatternProblem{speaker_row, *e};
    }
    if (auto e = compile_error(main_pattern(o), main_pattern(o), &groups))
        return PatternProblem{speaker_row, *e};

    for (int r = 0; r < kRows; ++r) {
        const Row &row = o.rows[size_t(r)];
        const QString text = pystr::strip(row.text);
        if (row.tier <= 0 || row.tier >= kSubTiers || text.isEmpty())
            continue;
        const QString field = row_field(r + 1);
        const QString stand_in = with_stand_ins(text, groups);
        if (auto e = compile_error(stand_in, text))
            return PatternProblem{field, *e};
        const QString full = joined(QStringLiteral("^%") + sub_tier(row.tier), stand_in);
        if (auto e = compile_error(full, full))
            return PatternProblem{field, *e};
    }
    return std::nullopt;
}

Counts scan(const QStringList &lines, const Options &o, const QString &lang,
            const std::function<void(const QString &)> &write,
            const std::function<void(const QString &)> &debug)
{
    const PyRegex main_re(main_pattern(o), /*ignore_case=*/true);
    const QString main_text = pystr::strip(o.main_text);
    std::unique_ptr<PyRegex> counted; // the speaker row's text, counted on the main line
    if (!main_text.isEmpty())
        counted = std::make_unique<PyRegex>(main_text, /*ignore_case=*/true);

    const QList<RowPattern> rows = row_patterns(o);
    const size_t n_rows = size_t(rows.size());
    std::vector<Compiled> plain;
    for (const RowPattern &r : rows)
        plain.push_back(compile(r.pattern));
    std::vector<Compiled> current = plain; // as the open block uses them
    QStringList row_texts; // what was typed in each chosen row, trimmed
    for (const RowPattern &r : rows)
        row_texts << pystr::strip(o.rows[size_t(r.row - 1)].text);
    const bool fills = main_re.group_count() > 0;
    // The patterns' searches over the whole input draw on one budget.
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size();
    RegexBudget budget(length);

    Counts counts;
    bool in_tier = false;
    bool has_main = false;
    QStringList tier;
    std::vector<bool> hit(n_rows, false);
    qint64 sub_count = 0;

    auto close = [&] {
        bool qualifies = has_main;
        if (qualifies && n_rows > 0) {
            qsizetype met = 0;
            for (bool h : hit)
                met += h ? 1 : 0;
            qualifies = o.match_all ? met == qsizetype(n_rows) : met > 0;
        }
        if (qualifies) {
            if (!o.count_only) {
                QStringList written;
                for (const QString &line : tier) {
                    if (written.contains(line))
                        continue;
                    written << line;
                    write(line);
                }
            }
            counts.matches += sub_count;
            counts.blocks += 1;
        }
        sub_count = 0;
        tier.clear();
        has_main = false;
        std::fill(hit.begin(), hit.end(), false);
    };

    for (const QString &raw : lines) {
        QString line = raw;
        if (raw.startsWith(QLatin1Char('*')) || raw.startsWith(END_MARK)) {
            close();
            line = chat::normalize_line(raw, lang);
        }
        if (line.startsWith(QLatin1Char('*'))) {
            const PyMatch m = told_by_field(budget, SPEAKER_ROW, main_text, [&] { return main_re.match(line); });
            if (m) {
                in_tier = true;
                has_main = true;
                sub_count = counted ? told_by_field(budget, SPEAKER_ROW, main_text,
                                                    [&] { return qint64(counted->findall(line).size()); })
                                    : sub_count + 1;
                tier.append(line);
                if (fills) {
                    for (size_t j = 0; j < n_rows; ++j) {
                        QStringList problems;
                        const QString filled = fill_groups(rows[qsizetype(j)].pattern, m, problems);
                        current[j] = filled == rows[qsizetype(j)].pattern && problems.isEmpty()
                                         ? plain[j]
                                         : compile(filled, problems);
                    }
                }
            } else {
                in_tier = false;
            }
            continue;
        }
        if (!in_tier || n_rows == 0)
            continue;
        // The patterns see a dependent line joined from several physical
        // lines as one line, as the Input tab gives it, so that ".*" runs
        // over the whole tier from a file too; the line is collected as it
        // came in.
        const QString tested = tested_text(line);
        for (size_t j = 0; j < n_rows; ++j) {
            const Compiled &c = current[j];
            for (const QString &p : c.problems)
                debug(p);
            if (c.re && told_by_field(budget, row_field(rows[qsizetype(j)].row), row_texts[qsizetype(j)],
                                      [&] { return c.re->matches_at_start(tested); })) {
                tier.append(line);
                hit[j] = true;
            }
        }
    }
    // A block still open at the end (no "@End") is closed like any other.
    close();
    return counts;
}

QString count_line(const QString &file, const QString &label, const Counts &c)
{
    const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    return name + QStringLiteral(": There were ") + QString::number(c.matches) + QStringLiteral(" matches on ")
           + QString::number(c.blocks) + QLatin1Char(' ') + label + QStringLiteral(" tiers.\n\n");
}

QString total_line(const QString &label, const Counts &c, qsizetype files)
{
    return QStringLiteral("There were ") + QString::number(c.matches) + QStringLiteral(" matches on ")
           + QString::number(c.blocks) + QLatin1Char(' ') + label + QStringLiteral(" tiers in ")
           + QString::number(files) + QStringLiteral(" files.");
}

} // namespace filter
