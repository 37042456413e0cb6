#pragma once

#include <cstdint>

namespace mensurator {

// Where a value is passed as a 16-bit integer (a row, a column, a colour, a count, a code) it
// is rounded to the nearest integer, ties to even; one that does not fit raises Overflow.
std::int16_t toInt16(long double value);

// Arithmetic runs in extended precision (long double, 80-bit on x86-64) and is rounded once
// when it is assigned to a double; a result beyond the double range raises Overflow, and a
// NaN (0/0, inf - inf) raises Overflow as well, as the original runtime did.
double toDouble(long double value);

// Division in extended precision; a zero divisor raises DivisionByZero.
long double divide(long double dividend, long double divisor);

}  // namespace mensurator
