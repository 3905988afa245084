// The arithmetic of the working format, in integers only, so that every platform computes the
// same bits: each operation forms its exact result (or, for a quotient, enough of it with a
// sticky bit for what is left) and rounds it once to 64 significant bits, to nearest with ties
// to even, gradually underflowing into the subnormal range and overflowing to infinity. The NaN
// results follow the x87: an invalid operation gives the default NaN, a NaN operand comes back
// quiet, and of two NaN operands the one with the larger significand wins.
#include "numeric/extended.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "numeric/bit_cast.h"
#include "numeric/wide_integer.h"

namespace numeric {
namespace {

using wide::Wide;

constexpr std::uint64_t quietBit = std::uint64_t{1} << 62;
constexpr int maxExponent = Extended::maxBiasedExponent;

// A finite non-zero operand as significand x 2^(exponent - bias - 63). A subnormal takes the
// exponent 1 of the smallest normals; `normalized` shifts its significand up to the integer bit
// and lowers the exponent below 1 to match, as the product and the quotient want.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

Unpacked unpacked(Extended x) {
  return {x.negative(), x.biasedExponent() == 0 ? 1 : x.biasedExponent(), x.significand()};
}

Unpacked normalized(Extended x) {
  Unpacked u = unpacked(x);
  const int shift = std::countl_zero(u.significand);
  u.significand <<= shift;
  u.exponent -= shift;
  return u;
}

Extended zero(bool negative) {
  return Extended::fromBits(negative, 0, 0);
}

// The exact value `m` x 2^(exponent - bias - 127), m non-zero, rounded to the format. The top
// 64 bits of m become the significand; the low 64 bits decide the rounding.
Extended rounded(bool negative, int exponent, Wide m) {
  const int leading = wide::countLeadingZeros(m);
  m = wide::shiftLeft(m, leading);
  exponent -= leading;
  if (exponent < 1) {
    // Below the normal range the significand loses bits: a subnormal (or zero) result, rounded
    // once at its own precision.
    m = wide::shiftRightSticky(m, 1 - exponent);
    exponent = 1;
  }
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  std::uint64_t significand = m.high;
  if (m.low > half || (m.low == half && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      // A carry out of 64 bits.
      significand = Extended::integerBit;
      ++exponent;
    }
  }
  if (exponent >= maxExponent) return Extended::infinity(negative);
  // A subnormal that rounded up to the integer bit has become the smallest normal.
  if ((significand & Extended::integerBit) == 0)
    return Extended::fromBits(negative, 0, significand);
  return Extended::fromBits(negative, static_cast<std::uint16_t>(exponent), significand);
}

Extended quietened(Extended nan) {
  return Extended::fromBits(nan.negative(), nan.biasedExponent(), nan.significand() | quietBit);
}

// The NaN result of an operation with at least one NaN operand. A quiet NaN beats a signaling
// one; between two of the same kind the larger significand wins, and of two equal significands
// the positive one.
Extended propagatedNaN(Extended a, Extended b) {
  if (!b.isNaN()) return quietened(a);
  if (!a.isNaN()) return quietened(b);
  const bool aQuiet = (a.significand() & quietBit) != 0;
  const bool bQuiet = (b.significand() & quietBit) != 0;
  if (aQuiet != bQuiet) return aQuiet ? a : quietened(b);
  if (a.significand() != b.significand()) {
    return quietened(a.significand() > b.significand() ? a : b);
  }
  return quietened(a.negative() ? b : a);
}

// a + b with b's sign taken as `bNegative`, which makes subtraction the same operation.
Extended sum(Extended a, Extended b, bool bNegative) {
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  const bool aNegative = a.negative();
  if (a.isInfinite()) {
    if (b.isInfinite() && aNegative != bNegative) return Extended::defaultNaN();
    return a;
  }
  if (b.isInfinite()) return Extended::infinity(bNegative);
  if (b.isZero()) {
    // x + 0 is x; of two zeros the sum is -0 only when both are.
    return a.isZero() ? zero(aNegative && bNegative) : a;
  }
  if (a.isZero()) return Extended::fromBits(bNegative, b.biasedExponent(), b.significand());

  Unpacked x = unpacked(a);
  Unpacked y = unpacked(b);
  y.negative = bNegative;
  if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
    std::swap(x, y);
  }
  // Both significands at bit 126 of 128, which leaves room for the carry of a sum; the smaller
  // operand is aligned with a sticky bit for what falls off the end.
  const Wide big = wide::shiftRightSticky({x.significand, 0}, 1);
  const Wide small = wide::shiftRightSticky({y.significand, 0}, 1 + x.exponent - y.exponent);
  if (x.negative == y.negative) return rounded(x.negative, x.exponent + 1, wide::add(big, small));
  const Wide difference = wide::subtract(big, small);
  // Exact cancellation gives +0 when rounding to nearest.
  if (wide::isZero(difference)) return zero(false);
  return rounded(x.negative, x.exponent + 1, difference);
}

}  // namespace

Extended operator+(Extended a, Extended b) {
  return sum(a, b, b.negative());
}

Extended operator-(Extended a, Extended b) {
  return sum(a, b, !b.negative());
}

Extended operator*(Extended a, Extended b) {
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  const bool negative = a.negative() != b.negative();
  if (a.isInfinite() || b.isInfinite()) {
    if (a.isZero() || b.isZero()) return Extended::defaultNaN();
    return Extended::infinity(negative);
  }
  if (a.isZero() || b.isZero()) return zero(negative);
  const Unpacked x = normalized(a);
  const Unpacked y = normalized(b);
  return rounded(negative, x.exponent + y.exponent - Extended::exponentBias + 1,
                 wide::multiply(x.significand, y.significand));
}

Extended operator/(Extended a, Extended b) {
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  const bool negative = a.negative() != b.negative();
  if (a.isInfinite()) {
    return b.isInfinite() ? Extended::defaultNaN() : Extended::infinity(negative);
  }
  if (b.isInfinite()) return zero(negative);
  if (b.isZero()) return a.isZero() ? Extended::defaultNaN() : Extended::infinity(negative);
  if (a.isZero()) return zero(negative);

  const Unpacked x = normalized(a);
  const Unpacked y = normalized(b);
  // The dividend is placed so that the quotient of the significands has exactly 64 bits: x 2^63
  // when the dividend's significand is the larger, x 2^64 otherwise.
  const bool dividendLarger = x.significand >= y.significand;
  const Wide dividend =
      dividendLarger ? Wide{x.significand >> 1, x.significand << 63} : Wide{x.significand, 0};
  const auto [quotient, remainder] = wide::divide(dividend, y.significand);
  // The remainder against half the divisor gives the bit below the quotient, and whether
  // anything lies below that.
  const std::uint64_t rest = y.significand - remainder;
  const std::uint64_t roundBit = remainder >= rest ? std::uint64_t{1} << 63 : 0;
  const std::uint64_t stickyBit = remainder != 0 && remainder != rest ? 1 : 0;
  const int exponent = x.exponent - y.exponent + Extended::exponentBias + (dividendLarger ? 0 : -1);
  return rounded(negative, exponent, {quotient, roundBit | stickyBit});
}

std::partial_ordering operator<=>(Extended a, Extended b) {
  if (a.isNaN() || b.isNaN()) return std::partial_ordering::unordered;
  if (a.isZero() && b.isZero()) return std::partial_ordering::equivalent;
  if (a.negative() != b.negative()) {
    return a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Canonical encodings of one sign order as their exponent and significand do.
  const Wide x{a.biasedExponent(), a.significand()};
  const Wide y{b.biasedExponent(), b.significand()};
  if (x == y) return std::partial_ordering::equivalent;
  const bool magnitudeLess = wide::lessThan(x, y);
  return magnitudeLess != a.negative() ? std::partial_ordering::less
                                       : std::partial_ordering::greater;
}

bool operator==(Extended a, Extended b) {
  return (a <=> b) == std::partial_ordering::equivalent;
}

namespace {

// x rounded to an IEEE binary format with `fractionBits` stored fraction bits and the exponent
// bias `bias`, as the bits of that format (sign, exponent and fraction fields).
std::uint64_t narrowed(Extended x, int fractionBits, int bias) {
  const int width = 1 + fractionBits + (bias == 127 ? 8 : 11);
  const std::uint64_t sign = std::uint64_t{x.negative() ? 1u : 0u} << (width - 1);
  const std::uint64_t infinityBits = ((std::uint64_t{1} << (width - 1 - fractionBits)) - 1)
                                     << fractionBits;
  if (x.isNaN()) {
    // The top of the fraction carries over, made quiet.
    const std::uint64_t fraction = (x.significand() | quietBit) << 1 >> (64 - fractionBits);
    return sign | infinityBits | fraction;
  }
  if (x.isInfinite()) return sign | infinityBits;
  if (x.isZero()) return sign;

  const Unpacked u = normalized(x);
  // The narrow format's biased exponent, and how many low bits of the significand drop off: 63
  // minus its fraction bits for a normal result, more for a subnormal one.
  const int exponent = u.exponent - Extended::exponentBias + bias;
  const int shift = (63 - fractionBits) + (exponent < 1 ? 1 - exponent : 0);
  std::uint64_t kept = 0;
  if (shift <= 64) {
    const Wide m = wide::shiftRightSticky({u.significand, 0}, shift);
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    kept = m.high + (m.low > half || (m.low == half && (m.high & 1) != 0) ? 1 : 0);
  }
  if (exponent < 1) return sign | kept;  // a carry into the integer bit makes the exponent 1
  if (exponent >= (1 << (width - 1 - fractionBits)) - 1) return sign | infinityBits;
  // The integer bit adds into the exponent field, so a carry out of the fraction raises the
  // exponent, up to infinity.
  return sign | ((static_cast<std::uint64_t>(exponent - 1) << fractionBits) + kept);
}

}  // namespace

float Extended::toFloat() const {
  return bitCast<float>(static_cast<std::uint32_t>(narrowed(*this, 23, 127)));
}

double Extended::toDouble() const {
  return bitCast<double>(narrowed(*this, 52, 1023));
}

}  // namespace numeric
