// The number rule of the value prompts: a decimal number (sign, mantissa, exponent) or an
// ampersand radix form. What does not fit the rule reads as 0; nothing is ever reported.
#pragma once

#include <string_view>

#include "numeric/extended.h"

namespace console {

// The value in the working format, before it is rounded to a 32-bit float.
numeric::Extended parseNumber(std::string_view line);

}  // namespace console
