#include "sampling.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace diversity {

Generator unpredictable_generator()
{
    // The whole state of the generator from the system's source.
    std::array<quint32, Generator::state_size * 2> words;
    QRandomGenerator::system()->generate(words.begin(), words.end());
    std::seed_seq seed(words.begin(), words.end());
    return Generator(seed);
}

RangeError::RangeError()
    : std::runtime_error("Cannot generate more unique numbers than available in the range.")
{
}

quint64 below(Generator &gen, quint64 bound)
{
    static_assert(Generator::min() == 0 && Generator::max() == ~quint64(0));
    // Lemire's multiply-and-reject: the high word of x * bound is uniform
    // once the low words below 2^64 mod bound are turned away.
    const quint64 reject_below = (0 - bound) % bound;
    for (;;) {
        const unsigned __int128 m = static_cast<unsigned __int128>(gen()) * bound;
        if (static_cast<quint64>(m) >= reject_below)
            return static_cast<quint64>(m >> 64);
    }
}

namespace {

// get_numbers into `out`, whose room is used again from sample to sample.
void draw_numbers(qint64 start, qint64 end, qint64 count, Generator &gen, std::vector<qint64> &out)
{
    if (count < 0)
        throw std::invalid_argument("Cannot generate a negative count of numbers.");
    const __int128 available = static_cast<__int128>(end) - start + 1;
    if (count > available)
        throw RangeError();
    // Floyd's selection: for j from n - count to n - 1 take a uniform t in
    // [0, j], or j itself when t is taken already. Every set of `count`
    // positions comes out with the same chance.
    const quint64 n = static_cast<quint64>(available);
    const quint64 k = static_cast<quint64>(count);
    out.clear();
    out.reserve(size_t(k));
    const bool few = k <= 64;
    std::unordered_set<quint64> taken;
    if (!few)
        taken.reserve(size_t(k) * 2);
    auto has = [&](quint64 v) {
        if (few)
            return std::find(out.begin(), out.end(), static_cast<qint64>(static_cast<__int128>(start) + v))
                != out.end();
        return taken.count(v) > 0;
    };
    auto add = [&](quint64 v) {
        out.push_back(static_cast<qint64>(static_cast<__int128>(start) + v));
        if (!few)
            taken.insert(v);
    };
    for (quint64 j = n - k; j < n; ++j) {
        const quint64 t = below(gen, j + 1);
        add(has(t) ? j : t);
    }
}

} // namespace

std::vector<qint64> get_numbers(qint64 start, qint64 end, qint64 count, Generator &gen)
{
    std::vector<qint64> out;
    draw_numbers(start, end, count, gen, out);
    return out;
}

Tokens Tokens::of(const QStringList &tokens)
{
    Tokens t;
    QHash<QString, int> numbers;
    t.types.reserve(size_t(tokens.size()));
    for (const QString &token : tokens) {
        auto it = numbers.constFind(token);
        if (it == numbers.constEnd())
            it = numbers.insert(token, t.type_count++);
        t.types.push_back(*it);
    }
    return t;
}

QList<double> calc_t(const Tokens &words, int num, Generator &gen, QStringList &errors)
{
    QList<double> ratios;
    ratios.reserve(SAMPLES);
    const qint64 word_len = words.size() - 1;
    // The sample in which each type was last seen.
    std::vector<int> seen(size_t(words.type_count), -1);
    std::vector<qint64> positions;
    try {
        for (int sample = 0; sample < SAMPLES; ++sample) {
            draw_numbers(0, word_len, num, gen, positions);
            int distinct = 0;
            for (qint64 position : positions) {
                int &last = seen[size_t(words.types[size_t(position)])];
                if (last != sample) {
                    last = sample;
                    ++distinct;
                }
            }
            ratios.append(double(distinct) / double(num));
        }
    } catch (const std::exception &e) {
        errors << QString::fromUtf8(e.what());
    }
    return ratios;
}

DModelFitter::Data ratio_data(const Tokens &words, Generator &gen, QStringList &errors)
{
    DModelFitter::Data data;
    data.reserve(LAST_N - FIRST_N + 1);
    for (int n = FIRST_N; n <= LAST_N; ++n)
        data.append({n, calc_t(words, n, gen, errors)});
    return data;
}

void write_estimate(const DModelFitter::Data &data, const std::function<void(const QString &)> &write)
{
    DModelFitter fitter(data);
    write(fitter.get_individual_Ds_table());
    fitter.compute_best_fit_D();
    write(fitter.print_best_fit_D());
    write(QStringLiteral("\n"));
}

QString unsupported_language_text(const QString &file, const QString &lang)
{
    return file + QStringLiteral(": Diversity: unsupported language - ") + lang;
}

QString too_few_words_text(const QString &file)
{
    return QStringLiteral("Transcript ") + file
        + QStringLiteral(" does not contain enough words (50) to calculate diversity.");
}

} // namespace diversity
