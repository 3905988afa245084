// Whole numbers of any size, in 64-bit limbs; a product of two limbs goes through the 128-bit
// helpers of the working format's arithmetic.
#include "numeric/big_natural.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "numeric/wide_integer.h"

namespace numeric {

BigNatural::BigNatural(std::uint64_t value) {
  if (value != 0) limbs_.push_back(value);
}

void BigNatural::trim() {
  while (!limbs_.empty() && limbs_.back() == 0)
    limbs_.pop_back();
}

int BigNatural::bitLength() const {
  if (limbs_.empty()) return 0;
  return static_cast<int>(limbs_.size()) * 64 - std::countl_zero(limbs_.back());
}

std::uint64_t BigNatural::bitsFrom(int position) const {
  const auto limb = static_cast<std::size_t>(position / 64);
  const int offset = position % 64;
  auto at = [&](std::size_t i) { return i < limbs_.size() ? limbs_[i] : 0; };
  if (offset == 0) return at(limb);
  return (at(limb) >> offset) | (at(limb + 1) << (64 - offset));
}

BigNatural& BigNatural::multiplyBy(std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::uint64_t& limb : limbs_) {
    // limb x factor + carry stays below 2^128.
    const wide::Wide product = wide::add(wide::multiply(limb, factor), wide::Wide{0, carry});
    limb = product.low;
    carry = product.high;
  }
  if (carry != 0) limbs_.push_back(carry);
  trim();  // a factor of 0
  return *this;
}

BigNatural& BigNatural::multiplyByPowerOfFive(int exponent) {
  constexpr std::uint64_t fiveToThe27th = 7450580596923828125;  // the largest power below 2^64
  for (; exponent >= 27; exponent -= 27)
    multiplyBy(fiveToThe27th);
  std::uint64_t rest = 1;
  for (; exponent > 0; --exponent)
    rest *= 5;
  return multiplyBy(rest);
}

BigNatural& BigNatural::shiftLeft(int bits) {
  if (limbs_.empty() || bits == 0) return *this;
  const auto wholeLimbs = static_cast<std::size_t>(bits / 64);
  const int partBits = bits % 64;
  if (partBits != 0) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs_) {
      const std::uint64_t next = limb >> (64 - partBits);
      limb = (limb << partBits) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  limbs_.insert(limbs_.begin(), wholeLimbs, 0);
  return *this;
}

BigNatural& BigNatural::add(const BigNatural& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint64_t addend = i < other.limbs_.size() ? other.limbs_[i] : 0;
    const std::uint64_t sum = limbs_[i] + addend;
    const std::uint64_t withCarry = sum + carry;
    carry = (sum < addend || withCarry < sum) ? 1 : 0;
    limbs_[i] = withCarry;
  }
  if (carry != 0) limbs_.push_back(carry);
  return *this;
}

BigNatural& BigNatural::subtract(const BigNatural& smaller) {
  assert(*this >= smaller);
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint64_t take = i < smaller.limbs_.size() ? smaller.limbs_[i] : 0;
    const std::uint64_t difference = limbs_[i] - take - borrow;
    borrow = (limbs_[i] < take || (limbs_[i] == take && borrow != 0)) ? 1 : 0;
    limbs_[i] = difference;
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

BigNatural::Quotient BigNatural::divide(const BigNatural& numerator,
                                        const BigNatural& denominator) {
  assert(!denominator.isZero());
  // An estimate from the leading bits: the denominator's top 64 bits (all of it when it is
  // shorter) and the numerator's bits from the same place, at most 128 of them because the
  // quotient is below 2^64. Cutting the denominator short can only make the estimate larger,
  // by at most 2 (its top bits are at least 2^63 and the quotient below 2^64), and cutting the
  // numerator short at the same place never takes it below the quotient: the quotient times the
  // shortened denominator is a whole number no larger than the shortened numerator. The exact
  // product then corrects it downwards.
  const int low = std::max(0, denominator.bitLength() - 64);
  const std::uint64_t denominatorTop = denominator.bitsFrom(low);
  const wide::Wide numeratorTop{numerator.bitsFrom(low + 64), numerator.bitsFrom(low)};
  std::uint64_t quotient = numeratorTop.high >= denominatorTop
                               ? ~std::uint64_t{0}
                               : wide::divide(numeratorTop, denominatorTop).quotient;
  BigNatural product = denominator;
  product.multiplyBy(quotient);
  while (product > numerator) {
    product.subtract(denominator);
    --quotient;
  }
  BigNatural remainder = numerator;
  remainder.subtract(product);
  assert(remainder < denominator);
  // The remainder against half the denominator: 2 x remainder against it.
  remainder.shiftLeft(1);
  return {quotient, remainder <=> denominator};
}

}  // namespace numeric
