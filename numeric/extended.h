// The working number format: the x87 80-bit extended format (sign, 15-bit biased exponent, 64-bit
// significand with an explicit integer bit), held and computed in software so that every platform
// gets the same bits. Arithmetic rounds to nearest, ties to even, at 64 significant bits, with
// gradual underflow and overflow to infinity; an invalid operation gives the x87's default NaN.
//
// Only canonical encodings are held:
//
//   biased exponent   integer bit   fraction (63 bits)   value
//   0                 0             0                    zero of either sign
//   0                 0             not 0                subnormal: 0.fraction x 2^-16382
//   1 .. 32766        1             any                  normal: 1.fraction x 2^(exponent - 16383)
//   32767             1             0                    infinity
//   32767             1             not 0                NaN (quiet when fraction bit 62 is set)
#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "numeric/bit_cast.h"

namespace numeric {

// The character types hold letters, not numbers, although the language counts them as integers.
template <class T>
concept CharacterType = (std::same_as<T, char> || std::same_as<T, wchar_t> ||
                         std::same_as<T, char8_t> || std::same_as<T, char16_t> ||
                         std::same_as<T, char32_t>);

// The integer types of at most 64 bits that hold numbers: the signed and unsigned standard
// integer types, not bool and not the character types.
template <class T>
concept WholeNumberType = std::integral<T> && !std::same_as<T, bool> && !CharacterType<T> &&
                          sizeof(T) <= sizeof(std::uint64_t);

// What must not convert: a truth value or a character is not a number, and long double is another
// format on most platforms (and here only ever the test suite's reference).
template <class T>
concept NotANumberType = std::same_as<T, bool> || CharacterType<T> || std::same_as<T, long double>;

class Extended {
 public:
  static constexpr int exponentBias = 16383;
  static constexpr std::uint16_t maxBiasedExponent = 0x7FFF;
  static constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;

  // Positive zero.
  constexpr Extended() = default;

  // Exact conversions, implicit so that whole numbers and double constants mix with values of
  // the format: every integer of up to 64 bits, every float and every double is one of its values.
  template <WholeNumberType Integer>
  constexpr Extended(Integer value);
  constexpr Extended(double value);
  constexpr Extended(float value);
  // Refused, rather than left to a conversion that would pick one of the above.
  template <NotANumberType T>
  Extended(T) = delete;

  // Whether the fields form a canonical encoding (table above): the integer bit is set exactly
  // when the biased exponent is not 0.
  static constexpr bool isCanonical(std::uint16_t biasedExponent, std::uint64_t significand) {
    return biasedExponent <= maxBiasedExponent &&
           (biasedExponent == 0) == ((significand & integerBit) == 0);
  }

  // The value with these fields, which must form a canonical encoding.
  static constexpr Extended fromBits(bool negative,
                                     std::uint16_t biasedExponent,
                                     std::uint64_t significand) {
    assert(isCanonical(biasedExponent, significand));
    Extended x;
    x.signAndExponent_ =
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biasedExponent & 0x7FFF));
    x.significand_ = significand;
    return x;
  }
  static constexpr Extended infinity(bool negative = false) {
    return fromBits(negative, maxBiasedExponent, integerBit);
  }
  // The x87's default NaN ("real indefinite"), the result of an invalid operation.
  static constexpr Extended defaultNaN() {
    return fromBits(true, maxBiasedExponent, integerBit | (std::uint64_t{1} << 62));
  }

  constexpr bool negative() const { return (signAndExponent_ & 0x8000) != 0; }
  constexpr std::uint16_t biasedExponent() const { return signAndExponent_ & 0x7FFF; }
  constexpr std::uint64_t significand() const { return significand_; }

  constexpr bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }
  constexpr bool isFinite() const { return biasedExponent() != maxBiasedExponent; }
  constexpr bool isInfinite() const {
    return biasedExponent() == maxBiasedExponent && significand_ == integerBit;
  }
  constexpr bool isNaN() const {
    return biasedExponent() == maxBiasedExponent && significand_ != integerBit;
  }

  constexpr Extended operator-() const {
    return fromBits(!negative(), biasedExponent(), significand_);
  }
  constexpr Extended magnitude() const { return fromBits(false, biasedExponent(), significand_); }

  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b);
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);

  // Comparisons as IEEE defines them: -0 equals +0, and NaN is unordered with everything.
  friend bool operator==(Extended a, Extended b);
  friend std::partial_ordering operator<=>(Extended a, Extended b);

  // Rounded to nearest, ties to even; too large in magnitude gives infinity, too small gives a
  // subnormal or zero. A NaN stays a quiet NaN.
  float toFloat() const;
  double toDouble() const;

 private:
  constexpr Extended(bool negative, std::uint64_t magnitude);

  std::uint16_t signAndExponent_ = 0;
  std::uint64_t significand_ = 0;
};

constexpr Extended::Extended(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) {
    *this = fromBits(negative, 0, 0);
    return;
  }
  const int shift = std::countl_zero(magnitude);
  *this =
      fromBits(negative, static_cast<std::uint16_t>(exponentBias + 63 - shift), magnitude << shift);
}

// A negative value's magnitude is taken in unsigned arithmetic, so that the most negative value
// of a type has one too.
template <WholeNumberType Integer>
constexpr Extended::Extended(Integer value) : Extended(false, static_cast<std::uint64_t>(value)) {
  if constexpr (std::is_signed_v<Integer>) {
    if (value < 0) *this = Extended(true, ~static_cast<std::uint64_t>(value) + 1);
  }
}

constexpr Extended::Extended(double value) {
  const auto bits = bitCast<std::uint64_t>(value);
  const bool sign = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    // Infinity, or a NaN whose payload moves to the top of the fraction; a NaN comes in quiet,
    // as the x87 loads one.
    const std::uint64_t quiet = fraction != 0 ? std::uint64_t{1} << 62 : 0;
    *this = fromBits(sign, maxBiasedExponent, integerBit | quiet | (fraction << 11));
  } else if (exponent == 0) {
    // Zero or a double subnormal, which is a normal number in this format.
    *this = Extended(sign, fraction);
    if (fraction != 0) {
      signAndExponent_ = static_cast<std::uint16_t>(signAndExponent_ - (1022 + 52));
    }
  } else {
    *this = fromBits(sign, static_cast<std::uint16_t>(exponent - 1023 + exponentBias),
                     integerBit | (fraction << 11));
  }
}

// Read from the float's own bits rather than through a conversion to double, which some
// platforms are free to give another NaN.
constexpr Extended::Extended(float value) {
  const auto bits = bitCast<std::uint32_t>(value);
  const bool sign = (bits >> 31) != 0;
  const int exponent = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint64_t fraction = bits & ((std::uint32_t{1} << 23) - 1);
  if (exponent == 0xFF) {
    const std::uint64_t quiet = fraction != 0 ? std::uint64_t{1} << 62 : 0;
    *this = fromBits(sign, maxBiasedExponent, integerBit | quiet | (fraction << 40));
  } else if (exponent == 0) {
    *this = Extended(sign, fraction);
    if (fraction != 0) {
      signAndExponent_ = static_cast<std::uint16_t>(signAndExponent_ - (126 + 23));
    }
  } else {
    *this = fromBits(sign, static_cast<std::uint16_t>(exponent - 127 + exponentBias),
                     integerBit | (fraction << 40));
  }
}

}  // namespace numeric
