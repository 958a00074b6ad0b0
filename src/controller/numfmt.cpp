#include "numfmt.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace numfmt {

namespace {

// Fixed notation of the exact binary value, rounded to `decimals` digits with
// ties to even (std::to_chars rounds correctly).
std::string fixed_chars(double x, int decimals)
{
    std::string buf(400, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
    buf.resize(res.ptr - buf.data());
    return buf;
}

} // namespace

double round_half_even(double x, int ndigits)
{
    if (!std::isfinite(x) || x == 0.0)
        return x;
    if (ndigits > 340)
        return x;
    if (ndigits >= 0) {
        const std::string text = fixed_chars(x, ndigits);
        double out = 0;
        std::from_chars(text.data(), text.data() + text.size(), out);
        if (out == 0.0)
            return std::copysign(0.0, x);
        return out;
    }
    // Negative digits: round x / 10^k to a whole number on the exact value by
    // writing x in full and rounding the digit string by hand.
    const double whole = std::floor(std::fabs(x));
    const std::string full = fixed_chars(whole, 0);
    const size_t k = size_t(-ndigits);
    if (full.size() < k)
        return std::copysign(0.0, x);
    std::string head = full.substr(0, full.size() - k);
    const std::string tail = full.substr(full.size() - k);
    // Exact remainder: tail digits, plus whether the fraction of x was nonzero.
    const double frac = std::fabs(x) - whole;
    std::string half(k, '0');
    half[0] = '5';
    int cmp = tail.compare(half);
    if (cmp == 0 && frac > 0)
        cmp = 1;
    long double base = head.empty() ? 0 : std::stold(head);
    bool up = cmp > 0 || (cmp == 0 && std::fmod(base, 2.0L) != 0);
    if (up)
        base += 1;
    double out = double(base * std::pow(10.0L, (long double)k));
    return std::copysign(out, x);
}

QString repr(double x)
{
    if (std::isnan(x))
        return QStringLiteral("nan");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Shortest digits in scientific form, then laid out the way the
    // reference printer does: fixed for exponents from -4 to 15.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    const bool neg = s[0] == '-';
    if (neg)
        s.erase(0, 1);
    const size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    const int exp = std::stoi(s.substr(e + 1));
    std::string digits;
    for (char c : mant)
        if (c != '.')
            digits += c;
    std::string out;
    if (exp >= -4 && exp < 16) {
        if (exp < 0) {
            out.assign("0.");
            out.append(size_t(-exp - 1), '0');
            out.append(digits);
        } else if (size_t(exp) + 1 >= digits.size()) {
            out = digits;
            out.append(size_t(exp) + 1 - digits.size(), '0');
            out.append(".0");
        } else {
            out.assign(digits, 0, size_t(exp) + 1);
            out.push_back('.');
            out.append(digits, size_t(exp) + 1);
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        char eb[16];
        std::snprintf(eb, sizeof eb, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        out += eb;
    }
    if (neg)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString round_str(double x, int ndigits)
{
    return repr(round_half_even(x, ndigits));
}

QString fixed(double x, int decimals)
{
    if (std::isnan(x))
        return QStringLiteral("nan");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    const std::string s = fixed_chars(x, decimals < 0 ? 0 : decimals);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace numfmt
