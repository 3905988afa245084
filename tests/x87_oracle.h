// The x86-64 hardware's long double, the x87 extended format itself, as the reference that the
// software arithmetic of numeric::Extended is compared with. Only for x86-64 builds: elsewhere
// long double is another format and this header must not be included.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "numeric/extended.h"

static_assert(LDBL_MANT_DIG == 64, "the x87 oracle needs the x87 long double");

namespace x87 {

inline long double toHardware(numeric::Extended x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = x.significand();
  const auto top = static_cast<std::uint16_t>((x.negative() ? 0x8000 : 0) | x.biasedExponent());
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &top, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

inline numeric::Extended fromHardware(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof value);
  std::uint64_t significand;
  std::uint16_t top;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&top, bytes + 8, 2);
  return numeric::Extended::fromBits((top & 0x8000) != 0, top & 0x7FFF, significand);
}

enum class Operation { add, subtract, multiply, divide };

// One operation on either number type: on long double it is one x87 instruction on two loaded
// operands, on numeric::Extended the software arithmetic.
template <class Number>
Number applied(Operation op, Number a, Number b) {
  switch (op) {
    case Operation::add:
      return a + b;
    case Operation::subtract:
      return a - b;
    case Operation::multiply:
      return a * b;
    case Operation::divide:
      return a / b;
  }
  return Number{};
}

inline numeric::Extended hardware(Operation op, numeric::Extended a, numeric::Extended b) {
  return fromHardware(applied(op, toHardware(a), toHardware(b)));
}

inline numeric::Extended software(Operation op, numeric::Extended a, numeric::Extended b) {
  return applied(op, a, b);
}

inline bool sameBits(numeric::Extended a, numeric::Extended b) {
  return a.negative() == b.negative() && a.biasedExponent() == b.biasedExponent() &&
         a.significand() == b.significand();
}

}  // namespace x87
