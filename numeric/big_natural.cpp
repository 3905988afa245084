// Whole numbers of any size, in 32-bit limbs so that every step fits plain 64-bit arithmetic.
#include "numeric/big_natural.h"

#include <bit>
#include <cassert>

namespace numeric {

BigNatural::BigNatural(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
}

void BigNatural::trim() {
  while (!limbs_.empty() && limbs_.back() == 0)
    limbs_.pop_back();
}

int BigNatural::bitLength() const {
  if (limbs_.empty()) return 0;
  return static_cast<int>(limbs_.size()) * 32 - std::countl_zero(limbs_.back());
}

BigNatural& BigNatural::multiplyBy(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs_) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  trim();  // a factor of 0
  return *this;
}

BigNatural& BigNatural::multiplyByPowerOfFive(int exponent) {
  constexpr std::uint32_t fiveToTheThirteenth = 1220703125;  // the largest power below 2^32
  for (; exponent >= 13; exponent -= 13)
    multiplyBy(fiveToTheThirteenth);
  std::uint32_t rest = 1;
  for (; exponent > 0; --exponent)
    rest *= 5;
  return multiplyBy(rest);
}

BigNatural& BigNatural::shiftLeft(int bits) {
  if (limbs_.empty() || bits == 0) return *this;
  const auto wholeLimbs = static_cast<std::size_t>(bits / 32);
  const int partBits = bits % 32;
  if (partBits != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - partBits);
      limb = (limb << partBits) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  limbs_.insert(limbs_.begin(), wholeLimbs, 0);
  return *this;
}

BigNatural& BigNatural::shiftRightOne() {
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
    limbs_[i] = (limbs_[i] >> 1) | high;
  }
  trim();
  return *this;
}

BigNatural& BigNatural::subtract(const BigNatural& smaller) {
  assert(*this >= smaller);
  std::uint32_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint64_t take =
        std::uint64_t{i < smaller.limbs_.size() ? smaller.limbs_[i] : 0} + borrow;
    borrow = limbs_[i] < take ? 1 : 0;
    limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - take);
  }
  trim();
  return *this;
}

std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
  }
  return std::strong_ordering::equal;
}

BigNatural::Quotient BigNatural::divide(BigNatural numerator, const BigNatural& denominator) {
  assert(!denominator.isZero());
  // Schoolbook division in base 2, one quotient bit at a time: at most 64 steps.
  std::uint64_t quotient = 0;
  const int quotientBits = numerator.bitLength() - denominator.bitLength() + 1;
  if (quotientBits > 0) {
    BigNatural shifted = denominator;
    shifted.shiftLeft(quotientBits - 1);
    for (int bit = quotientBits - 1; bit >= 0; --bit) {
      if (numerator >= shifted) {
        assert(bit < 64);  // the caller promised a quotient below 2^64
        numerator.subtract(shifted);
        quotient |= std::uint64_t{1} << bit;
      }
      if (bit > 0) shifted.shiftRightOne();
    }
  }
  // The remainder, now in numerator, against half the denominator: 2 x remainder against it.
  numerator.shiftLeft(1);
  return {quotient, numerator <=> denominator};
}

}  // namespace numeric
