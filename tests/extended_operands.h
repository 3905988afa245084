// Operands for testing the working format's arithmetic: random canonical values of every kind,
// and pairs built so that the exact result lands where rounding decides something (a tie, a carry
// out of 64 bits, a cancellation, the subnormal range and its carry into the normals, the overflow
// threshold) or where the operation has a special result (zeros, infinities, NaNs). The generator
// is a fixed integer recipe, so a seed gives the same operands on every platform.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "numeric/extended.h"

namespace operands {

// SplitMix64: small, fast, and the same sequence everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // A number in [0, n).
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  // A number in [low, high].
  int between(int low, int high) {
    return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low) + 1));
  }
  bool coin() { return (next() >> 63) != 0; }

 private:
  std::uint64_t state_;
};

// A 64-bit significand with the integer bit set, drawn from patterns that stress rounding:
// random bits, runs of ones, a power of two plus or minus a little, trailing zeros, few bits.
std::uint64_t significand(Random& random);

// A canonical value with the given biased exponent (clamped to the finite range; 0 or below makes
// a subnormal or zero) and a patterned significand.
numeric::Extended finite(Random& random, bool negative, int biasedExponent);

// Any canonical value: mostly finite, of any exponent, sometimes a zero, subnormal, infinity or
// NaN.
numeric::Extended any(Random& random);

// A special value: zeros, infinities, NaNs, the ends of the normal and subnormal ranges, one.
numeric::Extended special(Random& random);

enum class Kind { add, multiply, divide };

// A pair of operands for the kind of operation, built so that its result stresses rounding.
std::pair<numeric::Extended, numeric::Extended> pair(Random& random, Kind kind);

// A value whose rounding to float (fractionBits 23) or double (52) is hard: near the narrow
// format's ties, its overflow threshold or its subnormal range, or any value at all.
numeric::Extended forNarrowing(Random& random, int fractionBits);

// The operands of the boundary sweep, a fixed list in the manner of a level-1 floating-point test:
// every biased exponent where some format changes behaviour (the subnormals and the smallest
// normals; within 64 binary places of 1, where a sum's operands start to overlap; the ends of the
// float and double ranges, normal and subnormal; the largest finite exponents, the infinities and
// the NaNs) crossed with significands of few or many ones (each of a few single bits, runs of
// ones from the top and from the bottom, all ones, the integer bit alone), in both signs.
std::vector<numeric::Extended> boundaryOperands();

}  // namespace operands
