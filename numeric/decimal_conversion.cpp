// Decimal to working format and back, exactly. A power of ten is a power of five and a power of
// two; the fives go into a big whole number and the twos into a shift, so that every value is a
// quotient numerator / denominator x 2^twos of whole numbers, and the one rounding is decided
// from that quotient's remainder.
#include "numeric/decimal_conversion.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "numeric/big_natural.h"

namespace numeric {
namespace {

// The weight of the last significand bit of a subnormal, and of the smallest normal numbers.
constexpr int lowestBitWeight = 1 - Extended::exponentBias - 63;

// numerator / denominator x 2^twos, shifted so that the division yields whole quotient bits.
BigNatural::Quotient divideScaled(BigNatural numerator, BigNatural denominator, int twos) {
  if (twos >= 0) {
    numerator.shiftLeft(twos);
  } else {
    denominator.shiftLeft(-twos);
  }
  return BigNatural::divide(numerator, denominator);
}

bool roundsUp(const BigNatural::Quotient& q) {
  return q.remainderAgainstHalf > 0 || (q.remainderAgainstHalf == 0 && (q.value & 1) != 0);
}

// The working value nearest numerator / denominator x 2^twos (numerator not zero).
Extended nearest(bool negative,
                 const BigNatural& numerator,
                 const BigNatural& denominator,
                 int twos) {
  // The value lies in [2^(top - 1), 2^(top + 1)); with the last kept bit weighing 2^(top - 63)
  // the quotient has 63 or 64 bits. Below the normal range the last bit's weight stays at that of
  // a subnormal and the quotient has fewer bits.
  const int top = numerator.bitLength() - denominator.bitLength() + twos;
  int lastBit = std::max(top - 63, lowestBitWeight);
  BigNatural::Quotient q = divideScaled(numerator, denominator, twos - lastBit);
  if (q.value < Extended::integerBit && lastBit > lowestBitWeight) {
    --lastBit;
    q = divideScaled(numerator, denominator, twos - lastBit);
  }
  std::uint64_t significand = q.value;
  if (roundsUp(q)) {
    ++significand;
    if (significand == 0) {  // carried out of 64 bits: 2^64 is 2^63 one bit higher
      significand = Extended::integerBit;
      ++lastBit;
    }
  }
  // A subnormal that rounds up to 2^63 becomes the smallest normal number by itself: its biased
  // exponent below comes out as 1.
  if (significand < Extended::integerBit) return Extended::fromBits(negative, 0, significand);
  const int biased = lastBit + 63 + Extended::exponentBias;
  if (biased >= Extended::maxBiasedExponent) return Extended::infinity(negative);
  return Extended::fromBits(negative, static_cast<std::uint16_t>(biased), significand);
}

std::uint64_t powerOfTen(int exponent) {
  std::uint64_t power = 1;
  for (int i = 0; i < exponent; ++i)
    power *= 10;
  return power;
}

}  // namespace

Extended fromDecimal(bool negative, std::uint64_t digits, int exponent) {
  if (digits == 0) return Extended::fromBits(negative, 0, 0);
  BigNatural numerator(digits);
  BigNatural denominator(1);
  if (exponent >= 0) {
    numerator.multiplyByPowerOfFive(exponent);
  } else {
    denominator.multiplyByPowerOfFive(-exponent);
  }
  return nearest(negative, numerator, denominator, exponent);
}

Decimal toDecimal(Extended value, int count) {
  assert(value.isFinite() && !value.isZero() && count >= 1 && count <= 18);
  // value = significand x 2^twos exactly.
  const std::uint64_t significand = value.significand();
  const int twos = value.biasedExponent() == 0
                       ? lowestBitWeight
                       : value.biasedExponent() - Extended::exponentBias - 63;
  const int bits = 64 - std::countl_zero(significand) + twos;  // value < 2^bits

  // A first guess at the power of ten of the first digit, log10(2) being about 1233 / 4096;
  // the loop below corrects it from the quotient itself.
  int power = ((bits - 1) * 1233) >> 12;
  const std::uint64_t lowest = powerOfTen(count - 1);
  const std::uint64_t beyond = lowest * 10;
  // value / 10^scale = significand x 5^-scale x 2^(twos - scale) = numerator / denominator, whose
  // whole part should have exactly count digits; each correction of the guess multiplies one
  // side by 10.
  const int scale = power - count + 1;
  BigNatural numerator(significand);
  BigNatural denominator(1);
  if (scale >= 0) {
    denominator.multiplyByPowerOfFive(scale);
  } else {
    numerator.multiplyByPowerOfFive(-scale);
  }
  const int shift = twos - scale;
  if (shift >= 0) {
    numerator.shiftLeft(shift);
  } else {
    denominator.shiftLeft(-shift);
  }
  for (;;) {
    // The guess is never more than one too low: 1233 / 4096 falls short of log10(2) by less than
    // 5E-6, so at most 0.08 over the whole exponent range, and v < 2^bits. One too low, the
    // quotient is below 2.4 x 10^count, under 2^62 for count up to 18: it fits its 64 bits.
    assert(numerator.bitLength() - denominator.bitLength() < 63);
    const BigNatural::Quotient q = BigNatural::divide(numerator, denominator);
    if (q.value >= beyond) {
      denominator.multiplyBy(10);
      ++power;
    } else if (q.value < lowest) {
      numerator.multiplyBy(10);
      --power;
    } else {
      Decimal d{q.value, power, power};
      if (roundsUp(q) && ++d.digits == beyond) {
        d.digits = lowest;
        ++d.exponent;
      }
      return d;
    }
  }
}

}  // namespace numeric
