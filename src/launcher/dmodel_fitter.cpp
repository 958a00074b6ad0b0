/*
 * Fits the model ratio m(D, N) to observed type-token ratios, both one observation at a time and
 * over all of them. The constructor merges the input by sample size. compute_individual_Ds then
 * solves each ratio for its own D by bisection. compute_best_fit_D minimises the summed squared
 * error over all sizes by golden-section search and caches the result that print_best_fit_D reads.
 * get_individual_Ds_table runs the same search once per sample size for its summary rows, while
 * the static helpers hold no state.
 */
#include "dmodel_fitter.h"

#include "numfmt.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

BisectionRangeError::BisectionRangeError()
    : std::runtime_error("Bisection range does not bracket a root")
{
}

namespace {

// Positions of the data's entries in ascending order of N.
QList<qsizetype> ascending(const DModelFitter::Data &data)
{
    QList<qsizetype> order;
    order.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i)
        order.append(i);
    // Sizes are unique after the constructor's merge, so the unstable sort still gives one fixed
    // order.
    std::sort(order.begin(), order.end(),
              [&data](qsizetype l, qsizetype r) { return data[l].first < data[r].first; });
    return order;
}

// Sum of (T - m(D, N))^2 over the ratios, in list order.
double squared_error(const DModelFitter::Ratios &ratios, int N, double D)
{
    // The model ratio depends on D and N only: worked out once.
    const double model = DModelFitter::T_model(D, N);
    double total = 0.0;
    for (double T : ratios) {
        const double diff = T - model;
        total += diff * diff;
    }
    return total;
}

QString right(const QString &text, qsizetype width)
{
    return text.rightJustified(width, QLatin1Char(' '));
}

} // namespace

DModelFitter::DModelFitter(const Data &data)
{
    for (const auto &entry : data) {
        if (entry.first < 1)
            throw std::invalid_argument("Sample size must be a positive whole number");
        // A linear look-up per entry means a repeated size overwrites the list in its first slot.
        // For example, [(10, [0.6]), (5, [0.8]), (10, [0.7])] becomes [(10, [0.7]), (5, [0.8])].
        auto same = std::find_if(m_data.begin(), m_data.end(),
                                 [&entry](const auto &e) { return e.first == entry.first; });
        if (same != m_data.end())
            same->second = entry.second;
        else
            m_data.append(entry);
    }
}

std::pair<double, double> DModelFitter::_mean_std(const Ratios &values)
{
    if (values.isEmpty())
        throw std::invalid_argument("Mean of an empty list");
    const qsizetype n = values.size();
    double sum = 0.0;
    for (double v : values)
        sum += v;
    const double mean = sum / double(n);
    double variance = 0.0;
    if (n > 1) {
        double squares = 0.0;
        for (double v : values) {
            const double diff = v - mean;
            squares += diff * diff;
        }
        // Dividing by n - 1 gives the sample deviation. For [0.5, 0.7] the mean is 0.6, the
        // squares sum to 0.02, the variance is 0.02 and the deviation is about 0.141.
        variance = squares / double(n - 1);
    }
    return {mean, std::sqrt(variance)};
}

double DModelFitter::T_model(double D, int N)
{
    // For D above zero the formula equals 2 / (sqrt(1 + 2/x) + 1), which rises with D from near 0
    // towards 1 but never reaches 1; that is why a ratio of 1.0 cannot be bracketed. For example,
    // D = N gives x = 1 and m = sqrt(3) - 1, about 0.732.
    if (D <= 0)
        return std::numeric_limits<double>::infinity();
    if (N <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double x = D / double(N);
    return x * (std::sqrt(1 + 2 / x) - 1);
}

double DModelFitter::solve_for_D(double T, int N, double D_min, double D_max, double tol,
                                 int max_iter)
{
    if (N <= 0)
        throw std::invalid_argument("Sample size must be a positive whole number");
    auto f = [T, N](double D) { return T_model(D, N) - T; };
    double a = D_min;
    double b = D_max;
    double fa = f(a);
    const double fb = f(b);
    // Since f rises with D, opposite signs at the two ends mean exactly one root lies inside. A
    // zero at either end gives a product of 0 and passes.
    if (fa * fb > 0)
        throw BisectionRangeError();
    for (int i = 0; i < max_iter; ++i) {
        const double c = (a + b) / 2;
        const double fc = f(c);
        // The tolerance applies to the ratio difference, not to the interval width. After max_iter
        // halvings the midpoint is returned whether or not it met tol.
        if (std::fabs(fc) < tol)
            return c;
        // fa keeps the sign at a and is updated only when a moves, so fb is not needed after the
        // bracket check.
        if (fa * fc < 0) {
            b = c;
        } else {
            a = c;
            fa = fc;
        }
    }
    return (a + b) / 2;
}

void DModelFitter::compute_individual_Ds()
{
    m_individual_Ds.clear();
    for (qsizetype i : ascending(m_data)) {
        const int N = m_data[i].first;
        for (double T : m_data[i].second) {
            try {
                // Each ratio gets its own record, repeats included. Ratios that fail are kept with
                // no D rather than dropped, so the list holds one entry per ratio.
                m_individual_Ds.append({N, T, solve_for_D(T, N)});
            } catch (const BisectionRangeError &) {
                m_individual_Ds.append({N, T, std::nullopt});
            }
        }
    }
}

double DModelFitter::total_squared_error(double D) const
{
    double total = 0.0;
    for (const auto &[N, ratios] : m_data) {
        const double model = T_model(D, N);
        for (double T : ratios) {
            const double diff = T - model;
            total += diff * diff;
        }
    }
    return total;
}

double DModelFitter::golden_section_search_for_N(const ErrorFn &error_fn, double a, double b,
                                                 double tol, int max_iter)
{
    // The search expects error_fn to have a single minimum in [a, b]. With a = 0 and b = 100, c is
    // about 38.2 and d about 61.8; if the error at c is lower the range shrinks to [0, 61.8],
    // otherwise to [38.2, 100].
    const double gr = (std::sqrt(5.0) + 1) / 2;
    double c = b - (b - a) / gr;
    double d = a + (b - a) / gr;
    for (int i = 0; i < max_iter; ++i) {
        if (std::fabs(b - a) < tol)
            break;
        const double error_c = error_fn(c);
        const double error_d = error_fn(d);
        if (error_c < error_d) {
            b = d;
            d = c;
            c = b - (b - a) / gr;
        } else {
            a = c;
            c = d;
            d = a + (b - a) / gr;
        }
    }
    return (a + b) / 2;
}

double DModelFitter::golden_section_search(double a, double b, double tol, int max_iter) const
{
    return golden_section_search_for_N([this](double D) { return total_squared_error(D); }, a, b,
                                       tol, max_iter);
}

double DModelFitter::compute_best_fit_D()
{
    // The default bounds are [1e-06, 100], so this best fit never exceeds 100, although
    // solve_for_D searches up to 250.
    m_best_D = golden_section_search();
    return *m_best_D;
}

QString DModelFitter::get_individual_Ds_table() const
{
    QStringList lines;
    lines << QStringLiteral("Summary per N (least-squares fitted D):");
    const QString header = right(QStringLiteral("N"), 4) + QLatin1Char(' ')
                           + right(QStringLiteral("TTR (avg)"), 10) + QLatin1Char(' ')
                           + right(QStringLiteral(u"\u03c3(T)"), 10) + QLatin1Char(' ')
                           + right(QStringLiteral("Best-fit D"), 20);
    lines << header;
    lines << QString(header.size(), QLatin1Char('-'));
    for (qsizetype i : ascending(m_data)) {
        const int N = m_data[i].first;
        const Ratios &ratios = m_data[i].second;
        // Sizes with no ratios are skipped because _mean_std would throw on them. Each row's D
        // comes from a separate search on that size's ratios alone.
        if (ratios.isEmpty())
            continue;
        const auto [mean, std_dev] = _mean_std(ratios);
        const double D = golden_section_search_for_N(
            [&ratios, N](double d) { return squared_error(ratios, N, d); });
        lines << right(QString::number(N), 4) + QLatin1Char(' ')
                     + right(numfmt::fixed(mean, 3), 10) + QLatin1Char(' ')
                     + right(numfmt::fixed(std_dev, 3), 10) + QLatin1Char(' ')
                     + right(numfmt::fixed(D, 3), 14);
    }
    return lines.join(QLatin1Char('\n'));
}

QString DModelFitter::print_best_fit_D()
{
    // The cached value is reused, and since the data never changes after construction it stays
    // valid.
    if (!m_best_D)
        compute_best_fit_D();
    return QStringLiteral("\nBest-fit D = ") + numfmt::fixed(*m_best_D, 3);
}
