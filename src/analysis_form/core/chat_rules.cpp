/*
 * Plain functions over CHAT text for the forms' cores. They join continuation lines, find the
 * language header, read whole-number fields, match token and tier rules, compute an exact sample
 * standard deviation, and measure and order text by code points. They also unwrap joined lines and
 * strip %mor glosses. The standard deviation sums every value exactly in the small BigUInt integer
 * class and rounds only once, at the end, to a double. Apart from two function-local static
 * regexes, no function keeps state between calls.
 */
#include "chat_rules.h"
#include "mor_items.h"

#include "numfmt.h"
#include "pyregex.h"
#include "text_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace chat {

// ---- Lines of a text ------------------------------------------------------

ContinuationLineError::ContinuationLineError()
    : std::runtime_error("the text begins with a continuation line (a line that starts with a "
                         "TAB), which has no line before it to continue")
{
}

// A line that starts with a TAB continues the output line before it: the TAB becomes one space.
// For example, ["*CHI: a", "\tb"] gives ["*CHI: a b"]. A continuation line with nothing before it
// throws ContinuationLineError.
QStringList normalize_lines(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        if (line.startsWith(QChar(u'\t'))) {
            if (out.isEmpty())
                throw ContinuationLineError();
            QString &last = out.last();
            last += QChar(u' ');
            last += QStringView(line).mid(1);
        } else {
            out.append(line);
        }
    }
    return out;
}

QStringList file_lines(const QString &text)
{
    return normalize_lines(textfile::split_lines(text));
}

QStringList input_lines(const QString &plain_text)
{
    // Split on '\n' only, so no line keeps a line feed. A text that ends with '\n' yields a final
    // empty line.
    return normalize_lines(plain_text.split(QChar(u'\n')));
}

std::optional<QString> language_code(const QStringList &lines)
{
    // Built once, on the first call. The first line that header matches decides the result: a
    // lowercase code after "@Languages:" is returned, and if there is none, nullopt is returned
    // without looking at later lines.
    static const PyRegex header(QStringLiteral("@Languages"), true);
    static const PyRegex code(QStringLiteral(R"(@Languages:\s*([a-z]+))"), true);
    for (const QString &line : lines) {
        if (!header.match(line))
            continue;
        const PyMatch m = code.match(line);
        if (m)
            return m.group(1);
        return std::nullopt;
    }
    return std::nullopt;
}

// ---- Number fields of the forms --------------------------------------------

namespace {

// Reads a whole number as described for validate_input. Gives false for a
// text that is not one (a blank text included); otherwise sets *value to the
// number saturated into qint64.
bool parse_whole_number(const QString &text, qint64 *value)
{
    // The information separators U+001C-U+001F are white space to strip()
    // but not around a number: int() refuses them.
    for (QChar c : text)
        if (c.unicode() >= 0x1C && c.unicode() <= 0x1F)
            return false;
    const QString s = pystr::strip(text);
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool negative = false;
    // At most one sign, and only before the digits.
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // Magnitude, saturated just past the largest value either sign can take.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 mag = 0;
    bool any_digit = false;
    bool after_digit = false; // the previous character was a digit
    while (i < n) {
        char32_t cp = s[i].unicode();
        qsizetype len = 1;
        // A digit beyond U+FFFF is a surrogate pair and is decoded into a single code point.
        if (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            len = 2;
        }
        if (cp == U'_') {
            // Only between two digits.
            if (!after_digit)
                return false;
            after_digit = false;
            i += len;
            continue;
        }
        // Any Unicode decimal digit is accepted, not only ASCII 0-9.
        if (QChar::category(cp) != QChar::Number_DecimalDigit)
            return false;
        const int d = QChar::digitValue(cp);
        if (d < 0)
            return false;
        // Once mag would pass limit it is pinned at limit + 1 and never grows again, so it cannot
        // wrap. For example, with limit 2^63, a next digit that would overflow sets mag to 2^63 +
        // 1.
        if (mag <= limit)
            mag = mag > (limit - quint64(d)) / 10 ? limit + 1 : mag * 10 + quint64(d);
        any_digit = true;
        after_digit = true;
        i += len;
    }
    // Rejects text with no digit and text that ends in '_'. "1__2" has already failed at its
    // second '_', because after_digit was false there.
    if (!any_digit || !after_digit)
        return false;
    if (value) {
        // A magnitude of exactly 2^63 is the true value of qint64's minimum when negative; a
        // positive 2^63 or anything larger saturates to the nearest bound.
        if (negative)
            *value = mag >= limit ? std::numeric_limits<qint64>::min() : -qint64(mag);
        else
            *value = mag >= limit ? std::numeric_limits<qint64>::max() : qint64(mag);
    }
    return true;
}

} // namespace

bool validate_input(const QString &text)
{
    if (pystr::is_blank(text))
        return true;
    return parse_whole_number(text, nullptr);
}

// A blank text and an invalid text both give nullopt; validate_input is the function that tells
// them apart.
std::optional<qint64> input_value(const QString &text)
{
    qint64 v = 0;
    if (pystr::is_blank(text) || !parse_whole_number(text, &v))
        return std::nullopt;
    return v;
}

// ---- Token and tier rules ---------------------------------------------------

const QString NON_WORD_PAT = QStringLiteral(R"(0|&|\*|\-|\$|\+)");
const QStringList UNINT_WORDS = {QStringLiteral("xxx"), QStringLiteral("yyy"), QStringLiteral("www")};
const QString UNINT_PAT = QStringLiteral("xxx|yyy|www");
const QStringList CO_MORS = {QStringLiteral("co|hm"), QStringLiteral("co|oh"), QStringLiteral("co|uh"),
                             QStringLiteral("co|ah"), QStringLiteral("co|rah")};
const QStringList CO_WORDS = {QStringLiteral("hm"), QStringLiteral("oh"), QStringLiteral("uh"),
                              QStringLiteral("ah"), QStringLiteral("rah")};

// Looks only at the first character, so "-ing" and "0x" both count as non-words, and an empty
// token does not.
bool is_non_word(QStringView token)
{
    // The same as NON_WORD_PAT matched at the token's start.
    if (token.isEmpty())
        return false;
    switch (token[0].unicode()) {
    case '0': case '&': case '*': case '-': case '$': case '+':
        return true;
    default:
        return false;
    }
}

bool is_unint_word(QStringView token)
{
    // Whole-token match only: "xxxx" is not an unintelligible word.
    return UNINT_WORDS.contains(token);
}

// A substring search, so a word such as "boxxx" in the raw line also counts.
bool has_unint(const QString &raw_line)
{
    // The same as a search for UNINT_PAT.
    for (const QString &w : UNINT_WORDS)
        if (raw_line.contains(w))
            return true;
    return false;
}

const QString ALL_SPEAKERS = QStringLiteral(R"([^:\s]+)");

// The result is a regex fragment. A sub_tier that differs gives a dependent-tier pattern and
// ignores main_tier: ("CHI", "mor") gives "%mor:\s*". Equal arguments give "\*CHI:\s*". main_tier
// is inserted as a regex, so ALL_SPEAKERS works there.
QString make_tier_pat(const QString &main_tier, const QString &sub_tier)
{
    if (sub_tier != main_tier)
        return QStringLiteral("%") + sub_tier + QStringLiteral(R"(:\s*)");
    return QStringLiteral(R"(\*)") + main_tier + QStringLiteral(R"(:\s*)");
}

// ---- Standard deviation -----------------------------------------------------

namespace {

// A small unsigned big integer, just enough for exact sums of squares of
// doubles and an integer square root.
class BigUInt {
public:
    BigUInt() = default;
    explicit BigUInt(quint64 v)
    {
        while (v) {
            d.push_back(uint32_t(v));
            v >>= 32;
        }
    }

    bool is_zero() const { return d.empty(); }
    // The index of the highest set bit plus one: 0 for zero, 33 for 2^32.
    size_t bits() const
    {
        if (d.empty())
            return 0;
        size_t b = (d.size() - 1) * 32;
        uint32_t top = d.back();
        while (top) {
            ++b;
            top >>= 1;
        }
        return b;
    }
    bool bit(size_t i) const
    {
        const size_t w = i / 32;
        return w < d.size() && ((d[w] >> (i % 32)) & 1u);
    }

    // Comparing word counts first is valid only because trim() keeps the top word nonzero.
    static int compare(const BigUInt &a, const BigUInt &b)
    {
        if (a.d.size() != b.d.size())
            return a.d.size() < b.d.size() ? -1 : 1;
        for (size_t i = a.d.size(); i-- > 0;)
            if (a.d[i] != b.d[i])
                return a.d[i] < b.d[i] ? -1 : 1;
        return 0;
    }

    BigUInt &operator+=(const BigUInt &b)
    {
        if (d.size() < b.d.size())
            d.resize(b.d.size(), 0);
        quint64 carry = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            const quint64 s = quint64(d[i]) + (i < b.d.size() ? b.d[i] : 0) + carry;
            d[i] = uint32_t(s);
            carry = s >> 32;
        }
        if (carry)
            d.push_back(uint32_t(carry));
        return *this;
    }

    // *this -= b, with *this >= b.
    BigUInt &operator-=(const BigUInt &b)
    {
        qint64 borrow = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            qint64 s = qint64(d[i]) - (i < b.d.size() ? qint64(b.d[i]) : 0) - borrow;
            borrow = s < 0 ? 1 : 0;
            if (s < 0)
                s += qint64(1) << 32;
            d[i] = uint32_t(s);
        }
        trim();
        return *this;
    }

    // Schoolbook multiplication. (2^32 − 1)^2 plus two words of at most 2^32 − 1 is exactly 2^64 −
    // 1, so t never overflows.
    friend BigUInt operator*(const BigUInt &a, const BigUInt &b)
    {
        BigUInt r;
        if (a.is_zero() || b.is_zero())
            return r;
        r.d.assign(a.d.size() + b.d.size(), 0);
        for (size_t i = 0; i < a.d.size(); ++i) {
            quint64 carry = 0;
            for (size_t j = 0; j < b.d.size(); ++j) {
                const quint64 t = quint64(a.d[i]) * b.d[j] + r.d[i + j] + carry;
                r.d[i + j] = uint32_t(t);
                carry = t >> 32;
            }
            size_t k = i + b.d.size();
            while (carry) {
                const quint64 t = quint64(r.d[k]) + carry;
                r.d[k] = uint32_t(t);
                carry = t >> 32;
                ++k;
            }
        }
        r.trim();
        return r;
    }

    BigUInt shifted_left(size_t n) const
    {
        if (is_zero())
            return *this;
        BigUInt r;
        const size_t words = n / 32, rest = n % 32;
        r.d.assign(words, 0);
        uint32_t carry = 0;
        for (uint32_t w : d) {
            r.d.push_back(rest ? (w << rest) | carry : w);
            carry = rest ? w >> (32 - rest) : 0;
        }
        if (carry)
            r.d.push_back(carry);
        return r;
    }

    BigUInt shifted_right(size_t n) const
    {
        const size_t words = n / 32, rest = n % 32;
        if (words >= d.size())
            return BigUInt();
        BigUInt r;
        r.d.assign(d.begin() + long(words), d.end());
        if (rest) {
            for (size_t i = 0; i < r.d.size(); ++i) {
                const uint32_t hi = i + 1 < r.d.size() ? r.d[i + 1] : 0;
                r.d[i] = (r.d[i] >> rest) | (hi << (32 - rest));
            }
        }
        r.trim();
        return r;
    }

    // Divides in place by a small divisor; gives the remainder.
    uint32_t divide(uint32_t v)
    {
        quint64 rem = 0;
        for (size_t i = d.size(); i-- > 0;) {
            const quint64 cur = (rem << 32) | d[i];
            d[i] = uint32_t(cur / v);
            rem = cur % v;
        }
        trim();
        return uint32_t(rem);
    }

    // The low 64 bits.
    quint64 low64() const
    {
        quint64 v = 0;
        if (!d.empty())
            v = d[0];
        if (d.size() > 1)
            v |= quint64(d[1]) << 32;
        return v;
    }

    // floor(sqrt(*this)); *exact is set when the root is exact.
    BigUInt isqrt(bool *exact) const
    {
        BigUInt rem = *this, res;
        if (is_zero()) {
            *exact = true;
            return res;
        }
        // Rounds the highest set bit's index down to an even number. For example, 10 (binary 1010)
        // has bits() 4, so top is 2 and bitv is 4.
        size_t top = (bits() - 1) & ~size_t(1);
        BigUInt bitv = BigUInt(1).shifted_left(top);
        while (!bitv.is_zero()) {
            BigUInt t = res;
            t += bitv;
            res = res.shifted_right(1);
            if (compare(rem, t) >= 0) {
                rem -= t;
                res += bitv;
            }
            bitv = bitv.shifted_right(2);
        }
        *exact = rem.is_zero();
        return res;
    }

private:
    void trim()
    {
        while (!d.empty() && d.back() == 0)
            d.pop_back();
    }
    // Little-endian 32-bit words with no zero words at the top, so zero is the empty vector.
    std::vector<uint32_t> d;
};

} // namespace

// Fewer than two values give 0. Any NaN or infinity gives NaN. Otherwise the result is the
// correctly rounded double of the exact sample standard deviation.
double sample_stdev(const QList<double> &values)
{
    const qsizetype n = values.size();
    if (n < 2)
        return 0.0;
    // Every value is mant * 2^exp with a whole mant; bring all onto the
    // smallest exponent so that the sums are whole numbers.
    int emin = std::numeric_limits<int>::max();
    for (double x : values) {
        if (!std::isfinite(x))
            return std::numeric_limits<double>::quiet_NaN();
        if (x != 0.0) {
            int e = 0;
            std::frexp(x, &e);
            // frexp gives x = f·2^e with f in [0.5, 1), so f·2^53 is a whole number and the
            // value's unit is 2^(e − 53); emin is the smallest such unit.
            emin = std::min(emin, e - 53);
        }
    }
    if (emin == std::numeric_limits<int>::max())
        return 0.0; // all zero
    BigUInt pos, neg, squares;
    for (double x : values) {
        if (x == 0.0)
            continue;
        int e = 0;
        const double f = std::frexp(std::fabs(x), &e);
        const auto mant = quint64(std::ldexp(f, 53));
        const BigUInt m = BigUInt(mant).shifted_left(size_t(e - 53 - emin));
        (x < 0 ? neg : pos) += m;
        squares += m * m;
    }
    // With S the sum and Q the sum of squares (in units of 2^emin and
    // 2^(2 emin)): variance = (n Q - S^2) / (n (n - 1)).
    BigUInt sum;
    if (BigUInt::compare(pos, neg) >= 0) {
        sum = pos;
        sum -= neg;
    } else {
        sum = neg;
        sum -= pos;
    }
    // n·Q ≥ S² always holds (Cauchy–Schwarz), so the subtraction's precondition holds.
    BigUInt num = squares * BigUInt(quint64(n));
    num -= sum * sum;
    if (num.is_zero())
        return 0.0;
    // Scale by 4^k so that the quotient has well over 106 bits, divide by
    // n (n - 1) and take the integer root; any remainder makes the root
    // inexact (a sticky bit for the final rounding).
    const size_t den_bits = BigUInt(quint64(n) * quint64(n - 1)).bits();
    // Picks k so that the scaled quotient has about 120 bits or more, which gives the root at
    // least 60 bits and leaves room to round to 53. For example, a 10-bit num with n = 2 (den_bits
    // 2) gives k = 56.
    long k = (long(120) - long(num.bits()) + long(den_bits) + 1) / 2;
    if (k < 0)
        k = 0;
    BigUInt q = num.shifted_left(size_t(2 * k));
    // Dividing by n and then by n − 1 gives the same floor as dividing by n(n − 1). The division
    // is exact only if both remainders are zero.
    const uint32_t r1 = q.divide(uint32_t(n));
    const uint32_t r2 = q.divide(uint32_t(n - 1));
    bool exact = false;
    BigUInt root = q.isqrt(&exact);
    const bool sticky = !exact || r1 != 0 || r2 != 0;
    // Round the root to 53 bits, ties to even, with the sticky bit.
    const size_t b = root.bits();
    // The root is in units of 2^emin and scaled up by 2^k (the square root of 4^k), hence the
    // exponent emin − k.
    long exp2 = long(emin) - k;
    quint64 top = 0;
    if (b > 53) {
        const size_t shift = b - 53;
        top = root.shifted_right(shift).low64();
        const bool half = root.bit(shift - 1);
        bool below = sticky;
        for (size_t i = 0; i + 1 < shift && !below; ++i)
            below = root.bit(i);
        // Rounds up on the half bit when any lower bit or the sticky bit is set, or on an exact
        // tie when top is odd. A top that rounds up to 2^53 is still exact as a double.
        if (half && (below || (top & 1)))
            ++top;
        exp2 += long(shift);
    } else {
        top = root.low64();
    }
    return std::ldexp(double(top), int(exp2));
}

std::optional<double> stdev_rounded(const QList<double> &values)
{
    if (values.size() < 2)
        return std::nullopt;
    // Rounded to three decimals, ties to even, by numfmt.
    return numfmt::round_half_even(sample_stdev(values), 3);
}

QString stdev_text(const QList<double> &values)
{
    const std::optional<double> v = stdev_rounded(values);
    // Fewer than two values print as "0" instead of an empty text.
    if (!v)
        return QStringLiteral("0");
    return numfmt::repr(*v);
}

// ---- Lengths ----------------------------------------------------------------

qsizetype code_points(QStringView text)
{
    // Each well-formed surrogate pair counts once and a lone surrogate counts as one. For example,
    // "a" followed by one emoji has size 3 and gives 2.
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    }
    return n;
}

} // namespace chat

namespace chat {

namespace {
// UTF-16 units ranked so that comparing them compares code points: the
// surrogates (characters beyond U+FFFF) go above U+E000-U+FFFF.
inline char32_t code_point_rank(char16_t u)
{
    // Maps D800–DFFF to F800–FFFF and E000–FFFF to D800–F7FF. A surrogate then ranks above every
    // BMP unit from U+E000 up, which matches the order of the code points it stands for.
    if (u < 0xD800)
        return u;
    if (u < 0xE000)
        return char32_t(u) + 0x2000;
    return char32_t(u) - 0x800;
}
} // namespace

bool code_point_less(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return code_point_rank(x) < code_point_rank(y);
    }
    // When one text is a prefix of the other, the shorter text sorts first.
    return a.size() < b.size();
}

} // namespace chat

namespace chat {

// ---- Joined lines and %mor items --------------------------------------------

QString unwrapped_line(const QString &line)
{
    // Removes every '\n' without inserting anything: "a\nb\n" gives "ab". A line with no '\n', or
    // with only a final one, takes a shortcut.
    qsizetype end = line.indexOf(QLatin1Char('\n'));
    if (end < 0)
        return line;
    if (end == line.size() - 1)
        return line.first(end);
    QString out;
    out.reserve(line.size() - 1);
    qsizetype from = 0;
    while (end >= 0) {
        out += QStringView(line).sliced(from, end - from);
        from = end + 1;
        end = line.indexOf(QLatin1Char('\n'), from);
    }
    out += QStringView(line).sliced(from);
    return out;
}

QString drop_mor_glosses(const QString &text)
{
    // A text with no '=' has no gloss and is returned unchanged.
    if (!text.contains(u'='))
        return text;
    QString out;
    out.reserve(text.size());
    bool bar = false; // a "|" stands earlier in the current item
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // An '=' after a '|' in the current item starts a gloss. The gloss is skipped up to the
        // next character that ends_mor_part accepts, and that character is kept. An '=' before any
        // '|' is copied unchanged.
        if (c == u'=' && bar) {
            while (i + 1 < n && !ends_mor_part(text[i + 1]))
                ++i;
            continue;
        }
        if (ends_mor_part(c))
            bar = false;
        else if (c == u'|')
            bar = true;
        out.append(c);
    }
    return out;
}

} // namespace chat
