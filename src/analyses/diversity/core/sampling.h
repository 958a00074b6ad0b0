#pragma once

#include "dmodel_fitter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

// The random samples of the lexical diversity estimate and the estimate's
// texts, free of widgets. Every function that draws takes the generator as
// a parameter: the form hands it the program's generator, a test one of its
// own with a fixed seed. The draws depend only on the generator's output
// (no library distribution is used), so a given seed gives the same samples,
// ratios and tables everywhere.
namespace diversity {

using Generator = std::mt19937_64;

// A generator seeded from the system's source of randomness, never from a
// fixed value: the program makes one, once.
Generator unpredictable_generator();

// Sample sizes, samples per size, estimates per transcript and the fewest
// tokens that an estimate needs.
constexpr int FIRST_N = 35;
constexpr int LAST_N = 50;
constexpr int SAMPLES = 100;
constexpr int ESTIMATES = 3;
constexpr int MIN_WORDS = 50;

// get_numbers asked for more distinct numbers than its range holds.
class RangeError : public std::runtime_error {
public:
    RangeError();
};

// A uniform draw from 0 to bound - 1 (bound > 0), without bias.
quint64 below(Generator &gen, quint64 bound);

// `count` distinct integers from `start` to `end`, both included, drawn
// uniformly without replacement (every set of `count` of them is equally
// likely); their order carries no meaning. Throws RangeError when `count`
// exceeds end - start + 1, std::invalid_argument for a negative count.
std::vector<qint64> get_numbers(qint64 start, qint64 end, qint64 count, Generator &gen);

// The token list as the samples read it: each token's type as a number
// (equal texts, compared exactly, have equal numbers).
struct Tokens {
    std::vector<int> types;
    int type_count = 0;

    static Tokens of(const QStringList &tokens);
    qsizetype size() const { return qsizetype(types.size()); }
};

// SAMPLES type-token ratios for the sample size `num`: each is the number of
// distinct tokens among `num` positions drawn by get_numbers(0, size - 1,
// num), divided by `num`. An error while drawing ends the list: its text goes
// to `errors` and the ratios drawn before it are returned.
QList<double> calc_t(const Tokens &words, int num, Generator &gen, QStringList &errors);

// The data of one estimate: calc_t for N = FIRST_N to LAST_N, in this order.
DModelFitter::Data ratio_data(const Tokens &words, Generator &gen, QStringList &errors);

// One estimate from its data, each text as soon as it is made: the fitter's
// table, its best-fit line ("\nBest-fit D = 39.204") and "\n". What the
// fitter throws goes to the caller, after the texts made before it.
void write_estimate(const DModelFitter::Data &data, const std::function<void(const QString &)> &write);

// The two messages that name the transcript.
QString unsupported_language_text(const QString &file, const QString &lang);
QString too_few_words_text(const QString &file);

} // namespace diversity
