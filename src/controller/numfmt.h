#pragma once

#include <QString>

// Number printing for results. Rounding works on the exact binary value of
// a double and sends ties to the even digit (0.0625 to 3 decimals is 0.062);
// printing gives the shortest text that reads back as the same double, with
// at least one decimal (3.0). Never use QString::number or arg for results:
// they round ties the other way.
namespace numfmt {

// The double nearest to x rounded to `ndigits` decimals (ndigits may be
// negative: tens, hundreds). inf and nan come back unchanged.
double round_half_even(double x, int ndigits);

// Shortest round-trip text of x with at least one decimal: 3.0, 0.1, 2.5e-07,
// 1e+16, inf, -inf, nan.
QString repr(double x);

// repr(round_half_even(x, ndigits)).
QString round_str(double x, int ndigits);

// x with exactly `decimals` decimals, ties to even on the exact binary value
// ("%.3f" style): fixed(0.0625, 3) is "0.062", fixed(2, 2) is "2.00".
QString fixed(double x, int decimals);

} // namespace numfmt
