// The working format's software arithmetic against the x87 hardware, operation by operation.
//
// The input is a series of 21-byte records (a shorter rest is ignored): a byte choosing how the
// second operand relates to the first, then two operands of 10 bytes each, little-endian (sign and
// 15-bit exponent, 64-bit significand, with the integer bit made consistent with the exponent so
// that the encoding is canonical). The second operand is taken as it is, or moved close to the
// first (cancellation, quotients near one), or placed 50 to 80 binary places below it (its bits
// fall around the rounding position of a sum). For every pair, + - * / in both orders, the
// comparisons, and the conversions to float and double of the operands and the results must give
// the hardware's bits; so must the widening of the operands' significand bits read as a double, a
// float and a 64-bit integer.
#include <cinttypes>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "fuzz/fuzz_check.h"
#include "numeric/bit_cast.h"
#include "numeric/extended.h"
#include "tests/x87_oracle.h"

namespace {

using numeric::Extended;

Extended canonical(std::uint16_t top, std::uint64_t significand) {
  const bool negative = (top & 0x8000) != 0;
  const std::uint16_t exponent = top & 0x7FFF;
  if (exponent == 0) significand &= ~Extended::integerBit;
  if (exponent != 0) significand |= Extended::integerBit;
  return Extended::fromBits(negative, exponent, significand);
}

Extended operand(const std::uint8_t* bytes) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i)
    significand = (significand << 8) | bytes[2 + i];
  return canonical(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)), significand);
}

// The second operand near the first: the same exponent or one off, the significand moved by the
// low bits of `b`'s.
Extended closeTo(Extended a, Extended b) {
  const int step = static_cast<int>(b.biasedExponent() % 3) - 1;
  const int exponent = a.biasedExponent() + step;
  const std::uint64_t delta =
      b.significand() & ((std::uint64_t{1} << (b.biasedExponent() % 48)) - 1);
  const std::uint64_t significand =
      b.negative() ? a.significand() - delta : a.significand() + delta;
  if (exponent < 0 || exponent > 0x7FFE) return b;
  return canonical(static_cast<std::uint16_t>((b.negative() ? 0x8000 : 0) | exponent), significand);
}

Extended below(Extended a, Extended b) {
  const int exponent = a.biasedExponent() - 50 - static_cast<int>(b.biasedExponent() % 31);
  if (exponent < 0 || a.biasedExponent() == 0x7FFF) return b;
  return canonical(static_cast<std::uint16_t>((b.negative() ? 0x8000 : 0) | exponent),
                   b.significand());
}

void checkSame(Extended actual, Extended expected, const char* what, Extended a, Extended b) {
  FUZZ_CHECK(x87::sameBits(actual, expected),
             "%s of %04x:%016" PRIx64 " and %04x:%016" PRIx64 ": %04x:%016" PRIx64
             ", the x87 gives %04x:%016" PRIx64,
             what, (a.negative() ? 0x8000 : 0) | a.biasedExponent(), a.significand(),
             (b.negative() ? 0x8000 : 0) | b.biasedExponent(), b.significand(),
             (actual.negative() ? 0x8000 : 0) | actual.biasedExponent(), actual.significand(),
             (expected.negative() ? 0x8000 : 0) | expected.biasedExponent(),
             expected.significand());
}

void checkNarrowing(Extended x) {
  const long double hardware = x87::toHardware(x);
  FUZZ_CHECK(numeric::bitCast<std::uint32_t>(x.toFloat()) ==
                 numeric::bitCast<std::uint32_t>(static_cast<float>(hardware)),
             "toFloat of %04x:%016" PRIx64, x.biasedExponent(), x.significand());
  FUZZ_CHECK(numeric::bitCast<std::uint64_t>(x.toDouble()) ==
                 numeric::bitCast<std::uint64_t>(static_cast<double>(hardware)),
             "toDouble of %04x:%016" PRIx64, x.biasedExponent(), x.significand());
}

void checkWidening(std::uint64_t bits) {
  const double d = numeric::bitCast<double>(bits);
  const float f = numeric::bitCast<float>(static_cast<std::uint32_t>(bits));
  const auto s = static_cast<std::int64_t>(bits);
  const Extended none;
  checkSame(Extended(d), x87::fromHardware(d), "widening a double", none, none);
  checkSame(Extended(f), x87::fromHardware(f), "widening a float", none, none);
  checkSame(Extended(bits), x87::fromHardware(static_cast<long double>(bits)), "widening a uint64",
            none, none);
  checkSame(Extended(s), x87::fromHardware(static_cast<long double>(s)), "widening an int64", none,
            none);
}

void checkComparisons(Extended a, Extended b) {
  const long double x = x87::toHardware(a);
  const long double y = x87::toHardware(b);
  FUZZ_CHECK((a <=> b) == (x <=> y) && (a == b) == (x == y) && (a < b) == (x < y) &&
                 (a <= b) == (x <= y) && (a > b) == (x > y) && (a >= b) == (x >= y),
             "comparing %04x:%016" PRIx64 " with %04x:%016" PRIx64, a.biasedExponent(),
             a.significand(), b.biasedExponent(), b.significand());
}

void checkPair(Extended a, Extended b) {
  static constexpr struct {
    x87::Operation op;
    const char* name;
  } operations[] = {{x87::Operation::add, "sum"},
                    {x87::Operation::subtract, "difference"},
                    {x87::Operation::multiply, "product"},
                    {x87::Operation::divide, "quotient"}};
  for (const auto& [op, name] : operations) {
    for (const bool swapped : {false, true}) {
      const Extended x = swapped ? b : a;
      const Extended y = swapped ? a : b;
      const Extended result = x87::software(op, x, y);
      checkSame(result, x87::hardware(op, x, y), name, x, y);
      checkNarrowing(result);
    }
  }
  checkComparisons(a, b);
  checkComparisons(b, a);
  checkNarrowing(a);
  checkNarrowing(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (; size >= 21; data += 21, size -= 21) {
    const Extended a = operand(data + 1);
    Extended b = operand(data + 11);
    switch (data[0] % 4) {
      case 1:
        b = closeTo(a, b);
        break;
      case 2:
        b = below(a, b);
        break;
      default:
        break;
    }
    checkPair(a, b);
    checkWidening(a.significand());
    checkWidening(b.significand());
  }
  return 0;
}
