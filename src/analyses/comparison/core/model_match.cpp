#include "model_match.h"

#include "chat_rules.h"
#include "pyregex.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace model {

namespace {

// One side of the comparison: the tier's pattern, the label that the words
// are taken after, whether it is the main tier, and the side's filter.
struct Side {
    PyRegex tier;
    PyRegex label;
    chat::Tier kind;
    std::unique_ptr<PyRegex> filter; // null when the "Match:" text is blank

    Side(const QString &pattern, bool main, const QString &typed)
        : tier(pattern), label(pattern + QStringLiteral(":\\s+")),
          kind(main ? chat::Tier::main : chat::Tier::by_label)
    {
        const QString text = pystr::strip(typed);
        if (!text.isEmpty())
            filter = std::make_unique<PyRegex>(text);
    }

    // The line's words: the label and the line's ends removed, cleaned and
    // split; an empty clean text gives one empty word.
    QStringList words(const QString &line, const QString &lang) const
    {
        QString s = pystr::strip(line);
        if (const PyMatch m = label.match(s))
            s = s.mid(m.end());
        const QString clean = chat::normalize_line(s, lang, false, kind);
        if (clean.isEmpty())
            return {QString(QLatin1String(""))};
        return pystr::split(clean);
    }

    // Whether the side's filter finds something in `word`; its searches
    // draw on `budget`.
    bool passes(const QString &word, RegexBudget &budget) const
    {
        if (!filter)
            return true;
        const RegexBudget::Scope scope(budget);
        return filter->contains(word);
    }
};

} // namespace

bool CodePointLess::operator()(const QString &a, const QString &b) const
{
    return chat::code_point_less(a, b);
}

QString sub_tier(int index)
{
    static const QString TIERS[kSubTiers] = {QStringLiteral("Main"), QStringLiteral("x?pho"),
                                             QStringLiteral("mor"), QStringLiteral("gra"),
                                             QStringLiteral("x?mod")};
    return index >= 0 && index < kSubTiers ? TIERS[index] : QString();
}

QString tier_pattern(int index, const QString &speaker)
{
    if (index > 0)
        return QStringLiteral("^%") + sub_tier(index);
    return QStringLiteral("^\\*") + speaker;
}

std::optional<QString> match_error(const QString &typed)
{
    const QString text = pystr::strip(typed);
    if (text.isEmpty())
        return std::nullopt;
    try {
        PyRegex re(text);
    } catch (const RegexError &e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

Pairs match(const QStringList &lines, const Options &o, const QString &lang)
{
    const PyRegex main_pat(QStringLiteral("^\\*") + o.speaker, /*ignore_case=*/true);
    const Side base(tier_pattern(o.base, o.speaker), o.base == 0, o.base_match);
    const Side comp(tier_pattern(o.comparison, o.speaker), o.comparison == 0, o.comparison_match);
    // The filters' searches over the whole transcript draw on one budget.
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size();
    RegexBudget budget(length);

    Pairs mod_comp;
    bool in_tier = false;
    QStringList model_tier;
    QStringList comp_tier;

    auto close = [&] {
        if (model_tier.isEmpty() || comp_tier.isEmpty() || model_tier.size() != comp_tier.size())
            return;
        for (qsizetype k = 0; k < model_tier.size(); ++k) {
            const QString &w = model_tier[k];
            if (chat::is_unint_word(w))
                continue;
            const QString &v = comp_tier[k];
            if (!base.passes(w, budget) || !comp.passes(v, budget))
                continue;
            mod_comp[w].append(v);
        }
    };

    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('*'))) {
            close();
            model_tier.clear();
            comp_tier.clear();
            in_tier = main_pat.matches_at_start(line);
        }
        if (!in_tier)
            continue;
        // A line gives its words to one side only, the base first.
        if (base.tier.matches_at_start(line))
            model_tier = base.words(line, lang);
        else if (comp.tier.matches_at_start(line))
            comp_tier = comp.words(line, lang);
    }
    close();
    return mod_comp;
}

QStringList listing(const Pairs &pairs, const QString &file)
{
    QStringList out{file};
    for (const auto &[word, paired] : pairs) {
        out << word;
        QList<std::pair<QString, qsizetype>> counts; // in the order first paired
        QHash<QString, qsizetype> at;
        for (const QString &v : paired) {
            auto it = at.find(v);
            if (it == at.end()) {
                at.insert(v, counts.size());
                counts.append({v, 1});
            } else {
                ++counts[*it].second;
            }
        }
        std::stable_sort(counts.begin(), counts.end(),
                         [](const auto &a, const auto &b) { return a.second > b.second; });
        for (const auto &[v, n] : counts)
            out << QStringLiteral("\t") + QString::number(n) + QLatin1Char(' ') + v;
    }
    return out;
}

} // namespace model
