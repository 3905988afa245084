// Unsigned 128-bit integers as two 64-bit halves, with the few operations the extended arithmetic
// needs: shifts (a right shift can keep a sticky bit for what it drops), addition, subtraction,
// comparison, and the two that need a double-width machine operation, a 64x64 -> 128 product and
// a 128 / 64 quotient with its remainder. Those two use the compiler's 128-bit integer where it
// has one (64-bit g++ and clang, clang for wasm32) and a plain form in 64-bit integers elsewhere;
// the plain forms are always there under their own names, so that they can be tested everywhere.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__)
#define NUMERIC_HAS_INT128 1
#else
#define NUMERIC_HAS_INT128 0
#endif

namespace numeric::wide {

struct Wide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend constexpr bool operator==(Wide, Wide) = default;
};

constexpr bool isZero(Wide x) {
  return (x.high | x.low) == 0;
}

constexpr bool lessThan(Wide a, Wide b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

constexpr Wide add(Wide a, Wide b) {
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

// a - b for a >= b.
constexpr Wide subtract(Wide a, Wide b) {
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

constexpr int countLeadingZeros(Wide x) {
  return x.high != 0 ? std::countl_zero(x.high) : 64 + std::countl_zero(x.low);
}

// x << n for 0 <= n < 128.
constexpr Wide shiftLeft(Wide x, int n) {
  if (n == 0) return x;
  if (n < 64) return {(x.high << n) | (x.low >> (64 - n)), x.low << n};
  return {x.low << (n - 64), 0};
}

// x >> n for n >= 0, with bit 0 of the result set when any bit shifted out was set (a sticky
// bit: enough to round correctly as long as the rounding position lies at least two bits above).
constexpr Wide shiftRightSticky(Wide x, int n) {
  if (n == 0) return x;
  if (n < 64) {
    const bool lost = (x.low << (64 - n)) != 0;
    return {x.high >> n, (x.low >> n) | (x.high << (64 - n)) | (lost ? 1 : 0)};
  }
  if (n == 64) return {0, x.high | (x.low != 0 ? 1 : 0)};
  if (n < 128) {
    const bool lost = x.low != 0 || (x.high << (128 - n)) != 0;
    return {0, (x.high >> (n - 64)) | (lost ? 1 : 0)};
  }
  return {0, isZero(x) ? 0u : 1u};
}

// The exact product of two 64-bit numbers, from four 32 x 32 -> 64 products.
constexpr Wide plainMultiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xFFFFFFFF, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFF, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highHigh = aHigh * bHigh;
  // The middle column cannot overflow: three 32-bit parts sum below 2^34.
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFF) + (lowHigh & 0xFFFFFFFF);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xFFFFFFFF)};
}

struct QuotientRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;

  friend constexpr bool operator==(QuotientRemainder, QuotientRemainder) = default;
};

// The quotient and remainder of a 128-bit dividend by a 64-bit divisor, for a dividend whose
// high half is below the divisor, so that the quotient fits 64 bits: restoring long division, one
// quotient bit a step. The running remainder stays below the divisor, with the bit shifted out of
// its top kept in `carry`.
constexpr QuotientRemainder plainDivide(Wide dividend, std::uint64_t divisor) {
  std::uint64_t remainder = dividend.high;
  std::uint64_t low = dividend.low;
  std::uint64_t quotient = 0;
  for (int i = 0; i < 64; ++i) {
    const bool carry = (remainder >> 63) != 0;
    remainder = (remainder << 1) | (low >> 63);
    low <<= 1;
    quotient <<= 1;
    if (carry || remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
  }
  return {quotient, remainder};
}

// The exact product of two 64-bit numbers.
constexpr Wide multiply(std::uint64_t a, std::uint64_t b) {
#if NUMERIC_HAS_INT128
  __extension__ using U128 = unsigned __int128;
  const U128 product = static_cast<U128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return plainMultiply(a, b);
#endif
}

// As plainDivide, with the same precondition.
constexpr QuotientRemainder divide(Wide dividend, std::uint64_t divisor) {
#if NUMERIC_HAS_INT128
  __extension__ using U128 = unsigned __int128;
  const U128 n = (static_cast<U128>(dividend.high) << 64) | dividend.low;
  return {static_cast<std::uint64_t>(n / divisor), static_cast<std::uint64_t>(n % divisor)};
#else
  return plainDivide(dividend, divisor);
#endif
}

}  // namespace numeric::wide
