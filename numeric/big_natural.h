// A whole number of any size, just big enough for exact conversions between decimals and the
// working format: products of a significand with powers of two and five (a power of ten is both),
// and one division whose quotient fits 64 bits. The largest such number has about 11,600 bits:
// a significand times 5^4966, for the 16 digits of the smallest subnormal value.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace numeric {

class BigNatural {
 public:
  BigNatural() = default;
  explicit BigNatural(std::uint64_t value);

  bool isZero() const { return limbs_.empty(); }
  // The number of bits up to the highest one; 0 for zero.
  int bitLength() const;

  BigNatural& multiplyBy(std::uint64_t factor);
  BigNatural& multiplyByPowerOfFive(int exponent);  // exponent >= 0
  BigNatural& shiftLeft(int bits);                  // bits >= 0
  BigNatural& add(const BigNatural& other);
  BigNatural& subtract(const BigNatural& smaller);

  friend bool operator==(const BigNatural&, const BigNatural&) = default;
  friend std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b);

  // numerator / denominator, which must be below 2^64, and how the remainder stands against half
  // the denominator: less means the quotient is nearer, greater means quotient + 1 is nearer,
  // equal is an exact tie.
  struct Quotient {
    std::uint64_t value;
    std::strong_ordering remainderAgainstHalf;
  };
  static Quotient divide(const BigNatural& numerator, const BigNatural& denominator);

 private:
  // The 64 bits from bit `position` up (those beyond the highest limb being 0).
  std::uint64_t bitsFrom(int position) const;
  void trim();

  std::vector<std::uint64_t> limbs_;  // least significant first, no leading zero limb
};

}  // namespace numeric
