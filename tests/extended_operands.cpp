// Operands that stress the working format's rounding and special results (see the header).
#include "tests/extended_operands.h"

#include <algorithm>
#include <array>
#include <vector>

namespace operands {
namespace {

using numeric::Extended;

constexpr std::uint64_t integerBit = Extended::integerBit;
constexpr int bias = Extended::exponentBias;
constexpr int maxFinite = Extended::maxBiasedExponent - 1;

std::uint64_t lowMask(int bits) {
  return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

Extended nan(Random& random) {
  std::uint64_t fraction = random.next() & lowMask(63);
  if (random.coin()) {
    fraction |= std::uint64_t{1} << 62;  // quiet
  } else {
    fraction &= ~(std::uint64_t{1} << 62);  // signaling, which needs a bit set below
    if (fraction == 0) fraction = 1 + random.below(3);
  }
  if (random.below(4) == 0) fraction = (fraction & (std::uint64_t{1} << 62)) | random.below(4);
  if (fraction == 0) fraction = std::uint64_t{1} << 62;
  return Extended::fromBits(random.coin(), Extended::maxBiasedExponent, integerBit | fraction);
}

// A significand whose bits below position `k` are a tie or just off one, or all ones or zeros.
std::uint64_t withRoundingTail(Random& random, std::uint64_t significand, int k) {
  k = std::clamp(k, 1, 63);
  const std::uint64_t half = std::uint64_t{1} << (k - 1);
  std::uint64_t tail = 0;
  switch (random.below(5)) {
    case 0:
      tail = half;
      break;
    case 1:
      tail = half + 1;
      break;
    case 2:
      tail = half - 1;
      break;
    case 3:
      tail = lowMask(k);
      break;
    default:
      tail = 0;
      break;
  }
  return ((significand & ~lowMask(k)) | tail) | integerBit;
}

}  // namespace

std::uint64_t significand(Random& random) {
  const int k = random.between(0, 63);
  switch (random.below(8)) {
    case 0:
      return ~std::uint64_t{0} << k;
    case 1:
      return integerBit + (random.next() & lowMask(k));
    case 2:
      return ~std::uint64_t{0} - (random.next() & lowMask(k));
    case 3:
      return (random.next() | integerBit) & ~lowMask(k);
    case 4: {
      std::uint64_t s = integerBit;
      for (int i = random.between(0, 4); i > 0; --i)
        s |= std::uint64_t{1} << random.below(63);
      return s;
    }
    case 5:
      return withRoundingTail(random, random.next(), k);
    default:
      return random.next() | integerBit;
  }
}

Extended finite(Random& random, bool negative, int biasedExponent) {
  const std::uint64_t s = significand(random);
  biasedExponent = std::min(biasedExponent, maxFinite);
  if (biasedExponent >= 1) {
    return Extended::fromBits(negative, static_cast<std::uint16_t>(biasedExponent), s);
  }
  const int shift = 1 - biasedExponent;
  return Extended::fromBits(negative, 0, shift >= 64 ? 0 : s >> shift);
}

Extended special(Random& random) {
  const bool negative = random.coin();
  switch (random.below(12)) {
    case 0:
      return Extended::fromBits(negative, 0, 0);
    case 1:
      return Extended::infinity(negative);
    case 2:
      return Extended::defaultNaN();
    case 3:
      return nan(random);
    case 4:
      return Extended::fromBits(negative, 0, 1);
    case 5:
      return Extended::fromBits(negative, 0, integerBit - 1);
    case 6:
      return Extended::fromBits(negative, 1, integerBit);
    case 7:
      return Extended::fromBits(negative, maxFinite, ~std::uint64_t{0});
    case 8:
      return Extended::fromBits(negative, bias, integerBit);
    case 9:
      return Extended::fromBits(negative, static_cast<std::uint16_t>(bias + random.between(-3, 3)),
                                integerBit);
    case 10:
      return Extended::fromBits(negative, 0, random.next() >> random.between(1, 63));
    default:
      return Extended::fromBits(negative, maxFinite, significand(random));
  }
}

// Every draw from `random` is a statement of its own: the order in which a call's arguments or an
// operator's operands are evaluated is unspecified, and the operands must not depend on a compiler.
Extended any(Random& random) {
  switch (random.below(16)) {
    case 0:
      return special(random);
    case 1: {
      const bool negative = random.coin();
      return finite(random, negative, random.between(-70, 0));
    }
    case 2:
      return nan(random);
    case 3: {
      // Any 64-bit integer, negated in unsigned arithmetic so that the most negative one is
      // among them.
      const std::uint64_t bits = random.next() >> random.between(0, 63);
      return Extended(static_cast<std::int64_t>(random.coin() ? bits : ~bits + 1));
    }
    default: {
      const bool negative = random.coin();
      return finite(random, negative, random.between(1, maxFinite));
    }
  }
}

std::pair<Extended, Extended> pair(Random& random, Kind kind) {
  const bool signA = random.coin();
  const bool signB = random.coin();
  switch (random.below(10)) {
    case 0:
    case 1:
      return {any(random), any(random)};
    case 2:
      switch (random.below(3)) {
        case 0:
          return {special(random), any(random)};
        case 1:
          return {any(random), special(random)};
        default:
          return {special(random), special(random)};
      }
    case 3: {
      // Close operands: cancellation in a sum, a quotient near one.
      const Extended a = finite(random, signA, random.between(-2, maxFinite));
      const int e = std::max<int>(a.biasedExponent(), 1) + random.between(-1, 1);
      std::uint64_t s = a.significand();
      const std::uint64_t bits = random.next();
      const std::uint64_t delta = bits & lowMask(random.between(0, 40));
      s = random.coin() ? s + delta : s - delta;
      if (e >= 1 && e <= maxFinite) {
        return {a, Extended::fromBits(signB, static_cast<std::uint16_t>(e), s | integerBit)};
      }
      return {a, Extended::fromBits(signB, 0, s & ~integerBit)};
    }
    case 4: {
      // Exponents about 64 apart: the smaller operand falls around the rounding position.
      const int e = random.between(1, maxFinite);
      const Extended a = finite(random, signA, e);
      const int d = random.between(kind == Kind::add ? 55 : 0, kind == Kind::add ? 70 : 3);
      return {a,
              finite(random, signB, kind == Kind::divide ? random.between(1, maxFinite) : e - d)};
    }
    case 5:
    case 6: {
      // The result near the bottom of the normal range: subnormal results, their rounding and
      // the carry into the smallest normal.
      const int target = random.between(-70, 3);
      if (kind == Kind::add) {
        return {finite(random, signA, random.between(-66, 2)),
                finite(random, signB, random.between(-66, 2))};
      }
      if (kind == Kind::multiply) {
        const int ea = random.between(std::max(-63, target + bias - maxFinite),
                                      std::min(maxFinite, target + bias + 63));
        return {finite(random, signA, ea), finite(random, signB, target + bias - ea)};
      }
      const int ea = random.between(-63, std::min(maxFinite, target + bias - 1));
      const int eb = ea + bias - target;
      if (random.coin()) {
        // A power of two or a small integer as divisor: exact or tied quotients.
        const std::uint64_t s = random.coin() ? integerBit : (3 | (random.below(8) << 2)) << 58;
        return {finite(random, signA, ea),
                Extended::fromBits(signB, static_cast<std::uint16_t>(std::min(eb, maxFinite)),
                                   s | integerBit)};
      }
      return {finite(random, signA, ea), finite(random, signB, eb)};
    }
    case 7: {
      // The result near the top of the range: overflow to infinity or the largest finite value.
      const int target = random.between(maxFinite - 2, maxFinite + 2);
      if (kind == Kind::add) {
        return {finite(random, signA, random.between(maxFinite - 1, maxFinite)),
                finite(random, signB, random.between(maxFinite - 70, maxFinite))};
      }
      if (kind == Kind::multiply) {
        const int ea = random.between(target + bias - maxFinite, maxFinite);
        return {finite(random, signA, ea), finite(random, signB, target + bias - ea)};
      }
      const int eb = random.between(-63, 1);
      return {finite(random, signA, std::min(maxFinite, target - bias + eb)),
              finite(random, signB, eb)};
    }
    case 8: {
      // Products of a 32-bit and a 33-bit significand: 65 bits, a tie when the product is odd.
      const std::uint64_t x = (random.next() | (std::uint64_t{1} << 31)) & lowMask(32);
      const std::uint64_t y = (random.next() | (std::uint64_t{1} << 32)) & lowMask(33);
      const int ea = random.between(1, maxFinite);
      const int eb = kind == Kind::add ? ea - random.between(30, 70)
                                       : random.between(std::max(1, bias - ea), maxFinite);
      const Extended a = Extended::fromBits(signA, static_cast<std::uint16_t>(ea), x << 32);
      if (eb < 1) return {a, finite(random, signB, eb)};
      return {a, Extended::fromBits(signB, static_cast<std::uint16_t>(std::min(eb, maxFinite)),
                                    y << 31)};
    }
    default: {
      // Whole numbers and the same magnitudes.
      if (random.coin()) {
        const auto a = static_cast<std::int64_t>(random.next() >> random.between(1, 63));
        const auto b = static_cast<std::int64_t>(random.next() >> random.between(1, 63));
        return {Extended(signA ? -a : a), Extended(signB ? -b : b)};
      }
      const Extended a = any(random);
      return {a, random.coin() ? a : -a};
    }
  }
}

Extended forNarrowing(Random& random, int fractionBits) {
  const int narrowBias = fractionBits == 23 ? 127 : 1023;
  const int narrowMax = 2 * narrowBias;
  const bool negative = random.coin();
  auto at = [&](int narrowExponent, int tailBits) {
    const int e = narrowExponent - narrowBias + bias;
    const std::uint64_t s = withRoundingTail(random, random.next(), tailBits);
    return Extended::fromBits(negative, static_cast<std::uint16_t>(e), s);
  };
  switch (random.below(5)) {
    case 0:
      return any(random);
    case 1:
      // A tie or a near tie at the rounding position of a normal result.
      return at(random.between(1, narrowMax), 63 - fractionBits);
    case 2: {
      // Near the largest finite value: a round up into infinity or not.
      const int e = random.between(narrowMax - 1, narrowMax + 1);
      const Extended x = at(e, 63 - fractionBits);
      return Extended::fromBits(
          negative, x.biasedExponent(),
          x.significand() | (random.coin() ? ~lowMask(63 - fractionBits) : 0));
    }
    default: {
      // The subnormal range, where the rounding position moves up one bit per exponent step.
      const int e = random.between(-fractionBits - 2, 1);
      return at(e, 63 - fractionBits + 1 - e);
    }
  }
}

std::vector<Extended> boundaryOperands() {
  // Biased exponents: the subnormals and the smallest normals; the largest finite ones, the
  // infinities and the NaNs; around 1, sparsely, since a sum's operands overlap within 64 places;
  // and the ends of the float and double ranges: the smallest normal and the binade below it, the
  // smallest subnormal and half of it (2^-126, 2^-127, 2^-149, 2^-150 for a float), and their
  // mirror images above 1, among them the largest binade (2^127).
  std::vector<int> exponents = {0, 1, 2, maxFinite - 1, maxFinite, Extended::maxBiasedExponent};
  for (const int d : {-64, -63, -62, -32, -2, -1, 0, 1, 2, 32, 62, 63, 64})
    exponents.push_back(bias + d);
  for (const int d : {126, 127, 149, 150, 1022, 1023, 1074, 1075}) {
    exponents.push_back(bias - d);
    exponents.push_back(bias + d);
  }
  // Bit positions where a result's rounding decides something: the last bits of this format,
  // the round and last bits of a double (11 bits dropped) and of a float (40 dropped), the
  // middle, and the top two bits of the fraction (the second is a NaN's quiet bit).
  constexpr std::array positions = {0, 1, 10, 11, 12, 31, 32, 39, 40, 41, 61, 62};
  std::vector<std::uint64_t> significands = {integerBit, ~std::uint64_t{0}};
  for (const int p : positions) {
    significands.push_back(integerBit | std::uint64_t{1} << p);  // a single bit
    significands.push_back(~lowMask(p));                         // ones from the top down to p
    significands.push_back(integerBit | lowMask(p + 1));         // ones from the bottom up to p
  }
  // Some patterns are others (all ones; the integer bit with bit 0 or bit 62).
  std::sort(significands.begin(), significands.end());
  significands.erase(std::unique(significands.begin(), significands.end()), significands.end());
  std::vector<Extended> values;
  for (const bool negative : {false, true}) {
    for (const int e : exponents) {
      for (const std::uint64_t s : significands) {
        // The integer bit is set in every normal, infinity and NaN, and clear in a subnormal:
        // at exponent 0 the patterns give the subnormals, and the integer bit alone zero.
        values.push_back(Extended::fromBits(negative, static_cast<std::uint16_t>(e),
                                            e == 0 ? s & ~integerBit : s));
      }
    }
  }
  return values;
}

}  // namespace operands
