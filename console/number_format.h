// The one number display format: a sign position, the number rounded to 16 significant digits in
// fixed or scientific notation, and one trailing blank.
#pragma once

#include <string>

#include "numeric/extended.h"

namespace console {

// Longest text: sign, digit, point, 15 digits, E, exponent sign, 3 exponent digits, blank.
inline constexpr std::size_t maxNumberTextLength = 24;

// The text of a finite value (3 to 24 characters).
std::string formatNumber(numeric::Extended value);

}  // namespace console
