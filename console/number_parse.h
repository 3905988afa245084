// The number rule of the value prompts: a decimal number (sign, mantissa, exponent) or an
// ampersand radix form. What does not fit the rule reads as 0; nothing is ever reported.
#pragma once

#include <string_view>

#include "numeric/extended.h"

namespace console {

// The decimal form's limits, beyond which a number reads as 0: the digits of its mantissa, the
// value of its exponent's digits, and the exponent less the digits after the point, either way.
// (The page reads them too, to tell whether a value in its link reads as written.)
inline constexpr int maxMantissaDigits = 18;
inline constexpr int maxExponentDigitsValue = 324;
inline constexpr int maxEffectiveExponent = 306;

// The value in the working format, before it is rounded to a 32-bit float.
numeric::Extended parseNumber(std::string_view line);

}  // namespace console
