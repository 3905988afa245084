// The big whole number behind the exact decimal conversions: its division, whose quotient is
// estimated from the leading bits and then corrected, must give the exact quotient and say
// exactly where the remainder stands against half the divisor, also at the ends of its range (a
// quotient of 0 or 2^64 - 1, a remainder of 0, an exact half, one short of the divisor).
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <random>

#include "numeric/big_natural.h"

namespace {

using numeric::BigNatural;

// divisor x (quotient + 1) - short, which is quotient x divisor + (divisor - short) for
// 1 <= short <= divisor.
BigNatural dividend(const BigNatural& divisor, std::uint64_t quotient, const BigNatural& shortBy) {
  BigNatural n = divisor;
  n.multiplyBy(quotient);
  n.add(divisor);
  n.subtract(shortBy);
  return n;
}

TEST(BigNatural, DividesExactlyAtTheEndsOfItsRange) {
  BigNatural large(3);
  large.multiplyByPowerOfFive(300).shiftLeft(5);  // about 700 bits
  const struct {
    const char* name;
    BigNatural divisor;
    std::uint64_t quotient;
    BigNatural shortBy;
    std::strong_ordering againstHalf;
  } cases[] = {
      {"small, remainder 0", BigNatural(7), 12, BigNatural(7), std::strong_ordering::less},
      {"small, remainder 3 of 7", BigNatural(7), 12, BigNatural(4), std::strong_ordering::less},
      {"small, remainder 4 of 7", BigNatural(7), 12, BigNatural(3), std::strong_ordering::greater},
      {"small, exact half", BigNatural(8), 5, BigNatural(4), std::strong_ordering::equal},
      {"quotient 0", BigNatural(1000), 0, BigNatural(999), std::strong_ordering::less},
      {"largest quotient, largest remainder", large, ~std::uint64_t{0}, BigNatural(1),
       std::strong_ordering::greater},
      {"largest quotient, remainder 0", large, ~std::uint64_t{0}, large,
       std::strong_ordering::less},
      {"quotient 2^63, largest remainder", large, std::uint64_t{1} << 63, BigNatural(1),
       std::strong_ordering::greater},
  };
  for (const auto& k : cases) {
    const BigNatural::Quotient q =
        BigNatural::divide(dividend(k.divisor, k.quotient, k.shortBy), k.divisor);
    EXPECT_EQ(q.value, k.quotient) << k.name;
    EXPECT_EQ(q.remainderAgainstHalf, k.againstHalf) << k.name;
  }
}

TEST(BigNatural, DividesExactlyWithAHalfRemainder) {
  // An even divisor of many limbs and a remainder of exactly half of it, then one more or less.
  BigNatural divisor(0x9E3779B97F4A7C15);
  divisor.multiplyByPowerOfFive(200).shiftLeft(1);
  BigNatural half(0x9E3779B97F4A7C15);
  half.multiplyByPowerOfFive(200);
  BigNatural halfPlusOne = half;
  halfPlusOne.add(BigNatural(1));
  BigNatural halfMinusOne = half;
  halfMinusOne.subtract(BigNatural(1));
  const std::uint64_t quotient = 0xFEDCBA9876543210;
  // short = divisor - remainder; for a remainder of half, short is half too.
  EXPECT_EQ(BigNatural::divide(dividend(divisor, quotient, half), divisor).remainderAgainstHalf,
            std::strong_ordering::equal);
  EXPECT_EQ(
      BigNatural::divide(dividend(divisor, quotient, halfMinusOne), divisor).remainderAgainstHalf,
      std::strong_ordering::greater);
  EXPECT_EQ(
      BigNatural::divide(dividend(divisor, quotient, halfPlusOne), divisor).remainderAgainstHalf,
      std::strong_ordering::less);
  EXPECT_EQ(BigNatural::divide(dividend(divisor, quotient, half), divisor).value, quotient);
}

TEST(BigNatural, DividesExactlyForRandomOperands) {
  std::mt19937_64 rng(0x5eed0008);
  int wrong = 0;
  for (int i = 0; i < 20000; ++i) {
    BigNatural divisor(rng() | 1);
    divisor.multiplyByPowerOfFive(static_cast<int>(rng() % 400))
        .shiftLeft(static_cast<int>(rng() % 200));
    // Quotients of any size, many of them near 2^64 where the estimate is clamped.
    const std::uint64_t quotient = rng() >> (rng() % 2 == 0 ? 0 : rng() % 64);
    // A remainder near 0 or near the divisor.
    BigNatural shortBy = divisor;
    if (rng() % 2 == 0) {
      shortBy = BigNatural(1 + rng() % 1000);
    } else {
      shortBy.subtract(BigNatural(rng() % 1000));
    }
    if (shortBy > divisor) shortBy = divisor;
    const BigNatural::Quotient q =
        BigNatural::divide(dividend(divisor, quotient, shortBy), divisor);
    BigNatural twiceRemainder = divisor;
    twiceRemainder.subtract(shortBy).shiftLeft(1);
    const bool right =
        q.value == quotient && q.remainderAgainstHalf == (twiceRemainder <=> divisor);
    if (!right && ++wrong <= 5) {
      ADD_FAILURE() << "case " << i << ": quotient " << q.value << ", exactly " << quotient;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
