// Exact conversions between decimal numbers and the working format, each rounded once, to nearest
// with ties to even, from the exact value: no power of ten is ever rounded on the way.
#pragma once

#include <cstdint>

#include "numeric/extended.h"

namespace numeric {

// digits x 10^exponent, with the sign, rounded to the working format: gradual underflow below its
// normal range, infinity above it.
Extended fromDecimal(bool negative, std::uint64_t digits, int exponent);

// A magnitude rounded to a number of significant decimal digits: digits x 10^(exponent - count
// + 1), with 10^(count - 1) <= digits < 10^count, so exponent is the power of ten of the first
// digit. When the rounding carries into a new leading digit (9.99... to 10), digits is
// 10^(count - 1) and exponent one more than exponentBeforeRounding, the power of ten of the first
// digit of the exact magnitude: 10^exponentBeforeRounding <= magnitude < 10^(it + 1).
struct Decimal {
  std::uint64_t digits;
  int exponent;
  int exponentBeforeRounding;
};

// For a finite, non-zero value (its sign is ignored) and 1 <= count <= 18.
Decimal toDecimal(Extended value, int count);

}  // namespace numeric
