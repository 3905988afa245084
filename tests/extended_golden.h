// Two fixed sets of the working format's operations and conversions, one drawn from seeded
// operands and one sweeping the format's boundaries, whose results hash to one value each: the
// same value on every platform when the arithmetic gives the same bits everywhere. A set is
// computed through an `Arithmetic`, so that the x87 hardware can be shown to give the same hash as
// the software type.
//
// An Arithmetic has: add, subtract, multiply, divide (Extended, Extended) -> Extended;
// compare (Extended, Extended) -> std::partial_ordering; toFloat, toDouble (Extended) -> float,
// double; fromFloat, fromDouble, fromInt64, fromUint64 -> Extended.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "numeric/bit_cast.h"
#include "numeric/extended.h"
#include "tests/extended_operands.h"

namespace golden {

// The hashes of the two sets below, as the x87 hardware and the software type both give them.
inline constexpr std::uint64_t expectedHash = 0x1617409C8ED2C52A;
inline constexpr std::uint64_t boundarySweepHash = 0x316B0A1E4F612E11;

inline constexpr int pairsPerOperation = 100'000;
inline constexpr int valuesPerConversion = 100'000;

// FNV-1a over 64-bit words.
class Hash {
 public:
  void add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      state_ = (state_ ^ ((word >> (8 * i)) & 0xFF)) * 0x100000001B3;
    }
  }
  void add(numeric::Extended x) {
    add((std::uint64_t{x.negative() ? 1u : 0u} << 16) | x.biasedExponent());
    add(x.significand());
  }
  std::uint64_t value() const { return state_; }

 private:
  std::uint64_t state_ = 0xCBF29CE484222325;
};

inline std::uint64_t orderCode(std::partial_ordering order) {
  if (order == std::partial_ordering::less) return 1;
  if (order == std::partial_ordering::equivalent) return 2;
  if (order == std::partial_ordering::greater) return 3;
  return 4;
}

template <class Arithmetic>
std::uint64_t hashOfResults(const Arithmetic& arithmetic) {
  using operands::Kind;
  Hash hash;
  operands::Random random(0x60D0E4);
  for (int i = 0; i < pairsPerOperation; ++i) {
    const auto [a, b] = operands::pair(random, Kind::add);
    hash.add(arithmetic.add(a, b));
    hash.add(arithmetic.subtract(a, b));
    hash.add(orderCode(arithmetic.compare(a, b)));
  }
  for (int i = 0; i < pairsPerOperation; ++i) {
    const auto [a, b] = operands::pair(random, Kind::multiply);
    hash.add(arithmetic.multiply(a, b));
  }
  for (int i = 0; i < pairsPerOperation; ++i) {
    const auto [a, b] = operands::pair(random, Kind::divide);
    hash.add(arithmetic.divide(a, b));
  }
  for (int i = 0; i < valuesPerConversion; ++i) {
    hash.add(
        numeric::bitCast<std::uint32_t>(arithmetic.toFloat(operands::forNarrowing(random, 23))));
    hash.add(
        numeric::bitCast<std::uint64_t>(arithmetic.toDouble(operands::forNarrowing(random, 52))));
  }
  for (int i = 0; i < valuesPerConversion; ++i) {
    const std::uint64_t bits = random.next();
    hash.add(arithmetic.fromDouble(numeric::bitCast<double>(bits)));
    hash.add(arithmetic.fromFloat(numeric::bitCast<float>(static_cast<std::uint32_t>(bits >> 32))));
    hash.add(arithmetic.fromUint64(bits >> (bits & 63)));
    hash.add(arithmetic.fromInt64(static_cast<std::int64_t>(bits)));
  }
  return hash.value();
}

// Every ordered pair of the boundary operands through + - * / and the comparison, and every
// boundary operand narrowed to float and to double.
template <class Arithmetic>
std::uint64_t hashOfBoundarySweep(const Arithmetic& arithmetic) {
  const std::vector<numeric::Extended> values = operands::boundaryOperands();
  Hash hash;
  for (const numeric::Extended a : values) {
    for (const numeric::Extended b : values) {
      hash.add(arithmetic.add(a, b));
      hash.add(arithmetic.subtract(a, b));
      hash.add(arithmetic.multiply(a, b));
      hash.add(arithmetic.divide(a, b));
      hash.add(orderCode(arithmetic.compare(a, b)));
    }
  }
  for (const numeric::Extended x : values) {
    hash.add(numeric::bitCast<std::uint32_t>(arithmetic.toFloat(x)));
    hash.add(numeric::bitCast<std::uint64_t>(arithmetic.toDouble(x)));
  }
  return hash.value();
}

}  // namespace golden
