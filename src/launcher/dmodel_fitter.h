#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

// The bisection's range [D_min, D_max] holds no D whose model ratio equals
// the observed one (a type-token ratio of 1.0, for instance).
class BisectionRangeError : public std::runtime_error {
public:
    BisectionRangeError();
};

// Estimates the lexical-diversity parameter D from type-token ratios (TTR)
// observed in random samples of N tokens. The model ratio for a sample size N
// is, with x = D / N, m(D, N) = x * (sqrt(1 + 2 / x) - 1). Pure computation:
// one fitter per estimate, used on one thread.
class DModelFitter {
public:
    using Ratios = QList<double>;
    // Sample size N -> the ratios observed at that N, in insertion order.
    using Data = QList<std::pair<int, Ratios>>;
    // One observation of compute_individual_Ds: D is empty when the
    // bisection range does not bracket a root for it.
    struct IndividualD {
        int n;
        double ttr;
        std::optional<double> d;
    };
    using ErrorFn = std::function<double(double)>;

    // Keeps the data. A sample size given twice keeps its first place and
    // its last list, as a map would. Throws std::invalid_argument for a
    // sample size below 1: the model is not defined there.
    explicit DModelFitter(const Data &data);

    const Data &data() const { return m_data; }
    const QList<IndividualD> &individual_Ds() const { return m_individual_Ds; }
    std::optional<double> best_D() const { return m_best_D; }

    // (mean, sample standard deviation) of a non-empty list; the deviation
    // is 0.0 for a single value. Throws std::invalid_argument when empty.
    static std::pair<double, double> _mean_std(const Ratios &values);

    // The model ratio; +inf for D <= 0, NaN for N <= 0.
    static double T_model(double D, int N);

    // The D in [D_min, D_max] whose model ratio at N equals T, by bisection
    // on the ratio difference. Throws BisectionRangeError when the range
    // does not bracket a root, std::invalid_argument for N <= 0.
    static double solve_for_D(double T, int N, double D_min = 1e-06, double D_max = 250,
                              double tol = 1e-10, int max_iter = 100);

    // Rebuilds individual_Ds: every N in ascending order, every ratio in
    // list order, with its D or none.
    void compute_individual_Ds();

    // Sum over every N (insertion order) and ratio T of (T - m(D, N))^2.
    double total_squared_error(double D) const;

    // Golden-section minimum of error_fn on [a, b]; the result stays inside.
    static double golden_section_search_for_N(const ErrorFn &error_fn, double a = 1e-06,
                                              double b = 100.0, double tol = 1e-08,
                                              int max_iter = 100);
    // The same search on total_squared_error.
    double golden_section_search(double a = 1e-06, double b = 100.0, double tol = 1e-08,
                                 int max_iter = 100) const;

    // Stores and returns the D of least total squared error.
    double compute_best_fit_D();

    // The per-N summary: a title, column titles, a rule, one row per N with
    // ratios (ascending N); lines joined by line feeds, none at the end.
    QString get_individual_Ds_table() const;

    // "\nBest-fit D = " and the best-fit D with three decimals; computes the
    // best fit first when there is none yet.
    QString print_best_fit_D();

private:
    Data m_data;
    QList<IndividualD> m_individual_Ds;
    std::optional<double> m_best_D;
};
