// How a failing test shows a working-format value: its exact fields, the significand in hex and
// the power of two of its last bit, so that a value one unit in the last place off stands out.
#pragma once

#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <string>

#include "numeric/extended.h"

namespace numeric {

inline std::string fieldsOf(Extended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%c0x%016" PRIx64 " x 2^%d (biased exponent %d)",
                x.negative() ? '-' : '+', x.significand(),
                (x.biasedExponent() == 0 ? 1 : x.biasedExponent()) - Extended::exponentBias - 63,
                x.biasedExponent());
  return text;
}

// Found by GoogleTest through the argument's namespace.
inline void PrintTo(Extended x, std::ostream* out) {
  *out << fieldsOf(x);
}

}  // namespace numeric
