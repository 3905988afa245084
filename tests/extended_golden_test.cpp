// The working format's arithmetic gives the same bits on every platform: a fixed set of seeded
// operations and conversions, and a sweep of the format's boundaries, hash to the checked-in
// values, and a table of single cases shows the rules a changed hash would point at (ties to
// even, carries, underflow, overflow, NaNs). The conversions into the format are checked here at
// compile time, and the canonical encodings that fromBits insists on.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

#include "numeric/bit_cast.h"
#include "numeric/extended.h"
#include "tests/extended_golden.h"

namespace {

using numeric::Extended;

// Adapts the type's own operators and conversions to the `Arithmetic` shape the golden sets are
// templates over. It holds no state, and each call forwards to a single operation, so a changed
// hash reflects that operation's bits and no work done here.
struct SoftwareArithmetic {
  Extended add(Extended a, Extended b) const { return a + b; }
  Extended subtract(Extended a, Extended b) const { return a - b; }
  Extended multiply(Extended a, Extended b) const { return a * b; }
  Extended divide(Extended a, Extended b) const { return a / b; }
  std::partial_ordering compare(Extended a, Extended b) const { return a <=> b; }
  float toFloat(Extended x) const { return x.toFloat(); }
  double toDouble(Extended x) const { return x.toDouble(); }
  Extended fromFloat(float x) const { return Extended(x); }
  Extended fromDouble(double x) const { return Extended(x); }
  Extended fromInt64(std::int64_t x) const { return Extended(x); }
  Extended fromUint64(std::uint64_t x) const { return Extended(x); }
};

// Writes the sign, four hex digits of exponent and sixteen of significand, so -0 reads
// "-0000:0000000000000000". Comparing these texts tells +0 from -0 and lets equal NaNs match,
// neither of which == does. The longest result is 22 characters and the terminator, within the
// buffer.
std::string text(Extended x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%c%04x:%016" PRIx64, x.negative() ? '-' : '+',
                x.biasedExponent(), x.significand());
  return buffer;
}

// The exact conversions are constant expressions, so the rules' double constants can stay
// constexpr: the double widened, not the nearest extended value of the decimal.
static_assert(Extended(7.39).biasedExponent() == Extended::exponentBias + 2);
// A double has 53 significant bits, so widening it leaves the low 11 of the 64 zero; a digit there
// would mean the decimal had been rounded afresh.
static_assert(Extended(7.39).significand() == 0xEC7AE147AE147800);
static_assert(Extended(0.1f).significand() == 0xCCCCCD0000000000);
// 45 is 101101 in binary; shifted until its first 1 is the integer bit, it begins 1011 0100, hence
// 0xB4.
static_assert(Extended(-45).negative() && Extended(-45).significand() == 0xB400000000000000);
static_assert(Extended(std::uint64_t{1}).biasedExponent() == Extended::exponentBias);
// The double's smallest subnormal, 2^-1074, is well inside this format's normal range, so it gets
// a true exponent and not exponent 0.
static_assert(Extended(5e-324).biasedExponent() == Extended::exponentBias - 1074);

// Together `one` and `top` encode 1.0, and 2^k is exponent one + k with significand `top`. The
// expected values below are built this way.
constexpr std::uint64_t top = Extended::integerBit;
constexpr std::uint16_t one = Extended::exponentBias;
constexpr std::uint16_t maxFinite = Extended::maxBiasedExponent - 1;

// Every integer type that holds numbers converts implicitly; a truth value, a character, the
// hardware's long double and a pointer do not convert at all.
template <class T>
constexpr bool converts = (std::is_constructible_v<Extended, T> &&
                           std::is_convertible_v<T, Extended>);
// This is not the negation of `converts`: a type with only an explicit constructor would satisfy
// neither, so a refusal has to rule out both ways in.
template <class T>
constexpr bool refused = (!std::is_constructible_v<Extended, T> &&
                          !std::is_convertible_v<T, Extended>);
// The types are listed by keyword because std::int64_t is long on some platforms and long long on
// others, and both have to convert.
static_assert(converts<signed char> && converts<short> && converts<int> && converts<long> &&
              converts<long long>);
static_assert(converts<unsigned char> && converts<unsigned short> && converts<unsigned> &&
              converts<unsigned long> && converts<unsigned long long>);
static_assert(converts<float> && converts<double>);
// Plain char is a type distinct from signed char and unsigned char, so it can be refused while
// those two convert.
static_assert(refused<bool> && refused<char> && refused<wchar_t> && refused<char8_t> &&
              refused<char16_t> && refused<char32_t> && refused<long double> &&
              refused<const char*>);

// Compares the fields and not the values, since == would accept -0 for +0. Unlike text(), it can
// be used in a static_assert.
constexpr bool hasFields(Extended x, bool negative, int biasedExponent, std::uint64_t significand) {
  return x.negative() == negative && x.biasedExponent() == biasedExponent &&
         x.significand() == significand;
}

// An integer type's largest value is all ones, and a signed type's smallest a power of two with
// no positive counterpart in the type; both convert exactly, as does -1, and 0 gives +0.
template <class Integer>
constexpr bool extremesConvertExactly() {
  using Limits = std::numeric_limits<Integer>;
  // Counts value bits without the sign: 7 for signed char, 8 for unsigned char.
  constexpr int digits = Limits::digits;
  const Extended largest = Limits::max();
  const Extended smallest = Limits::min();
  const Extended zero = Integer{0};
  // The largest value is `digits` ones, moved up to the integer bit. For signed char, 127 is seven
  // ones: exponent one + 6 and significand 0xFE followed by zeros. The shift stays between 0 and
  // 63, so it is defined for the 64-bit types too.
  if (!hasFields(largest, false, one + digits - 1, ~std::uint64_t{0} << (64 - digits)) ||
      !hasFields(zero, false, 0, 0)) {
    return false;
  }
  // The branch has to be if constexpr: Integer{-1} is a narrowing error for an unsigned type and
  // would not compile even if never reached.
  if constexpr (Limits::is_signed) {
    // The smallest value is -2^digits, -128 for signed char. Negating it within a type such as int
    // or long long would overflow, which a constant expression rejects at compile time.
    return hasFields(smallest, true, one + digits, top) &&
           hasFields(Extended(Integer{-1}), true, one, top);
  } else {
    return hasFields(smallest, false, 0, 0);
  }
}

template <class... Integers>
constexpr bool allConvertExactly() {
  return (extremesConvertExactly<Integers>() && ...);
}
static_assert(allConvertExactly<signed char, short, int, long, long long>());
static_assert(allConvertExactly<unsigned char,
                                unsigned short,
                                unsigned,
                                unsigned long,
                                unsigned long long>());
// From here the expected fields are written out for particular values, as a check that does not
// rest on the formula above.
static_assert(hasFields(INT64_MIN, true, one + 63, top));
static_assert(hasFields(UINT64_MAX, false, one + 63, ~std::uint64_t{0}));
static_assert(hasFields(static_cast<unsigned char>(255), false, one + 7, 0xFF00000000000000));
static_assert(hasFields(5u, false, one + 2, 0xA000000000000000));

// The hash also depends on the seed, the counts and the order in which results are added, so
// changing any of these needs a new expected value even when the arithmetic is the same.
TEST(ExtendedGolden, TheFixedSetHashesToTheCheckedInValue) {
  EXPECT_EQ(golden::hashOfResults(SoftwareArithmetic{}), golden::expectedHash);
}

TEST(ExtendedGolden, TheBoundarySweepHashesToTheCheckedInValue) {
  EXPECT_EQ(golden::hashOfBoundarySweep(SoftwareArithmetic{}), golden::boundarySweepHash);
}

// Only canonical encodings are values of the format; a debug build stops at any other.
TEST(ExtendedGoldenDeathTest, FromBitsRefusesAnEncodingThatIsNotCanonical) {
  struct Encoding {
    const char* what;
    std::uint16_t biasedExponent;
    std::uint64_t significand;
  };
  // Each entry breaks one rule: exponent 0 requires a clear integer bit, exponents 1 to 0x7FFF
  // require it set, and nothing lies beyond 0x7FFF.
  const Encoding encodings[] = {
      {"exponent 0 with the integer bit (a pseudo-denormal)", 0, top | 1},
      {"a normal exponent without the integer bit (an unnormal)", one, top >> 1},
      {"a normal exponent with a zero significand", one, 0},
      {"the largest exponent without the integer bit (a pseudo-infinity)", 0x7FFF, 0},
      {"the largest exponent with a fraction but no integer bit (a pseudo-NaN)", 0x7FFF, 1},
      {"an exponent beyond 15 bits", 0x8000, top},
  };
  for (const Encoding& e : encodings) {
    EXPECT_FALSE(Extended::isCanonical(e.biasedExponent, e.significand)) << e.what;
    // In a debug build the call runs in a child process that must die with "isCanonical" in its
    // message, so renaming that function affects this test. With NDEBUG the statement simply runs
    // and no death is expected, which is why the predicate is also checked directly.
    EXPECT_DEBUG_DEATH(Extended::fromBits(false, e.biasedExponent, e.significand), "isCanonical")
        << e.what;
  }
}

// The fields must be canonical. For an exponent of 1 or more the value is significand *
// 2^(exponent - one - 63), so (one - 1, top) is 0.5; exponent 0 uses the same scale as exponent 1.
Extended bits(bool negative, std::uint16_t exponent, std::uint64_t significand) {
  return Extended::fromBits(negative, exponent, significand);
}

struct Case {
  const char* what;
  Extended result;
  Extended expected;
};

TEST(ExtendedGolden, SingleOperationsFollowTheRoundingRules) {
  const Extended ulpOfOne = bits(false, one - 63, top);  // 2^-63
  const Extended halfUlp = bits(false, one - 64, top);   // 2^-64
  const Extended smallestSubnormal = bits(false, 0, 1);
  const Extended largest = bits(false, maxFinite, ~std::uint64_t{0});
  // Halfway cases depend on the last bit kept. The largest finite value ends in an odd bit, so
  // adding half an ulp rounds up and overflows. 1 / 3 is no tie: the dropped bits begin 1010, more
  // than half, so its last digit goes from A to B.
  const Case cases[] = {
      {"1 + half an ulp is a tie, to the even 1", Extended(1) + halfUlp, Extended(1)},
      {"(1 + ulp) + half an ulp is a tie, to the even 1 + 2 ulp",
       (Extended(1) + ulpOfOne) + halfUlp, bits(false, one, top | 2)},
      {"(2^64 - 1) + 1 carries out of 64 bits", Extended(~std::uint64_t{0}) + Extended(1),
       bits(false, one + 64, top)},
      {"(2^64 - 1) + 0.5 rounds up to 2^64", Extended(~std::uint64_t{0}) + Extended(0.5),
       bits(false, one + 64, top)},
      {"x - x is +0", Extended(7.39) - Extended(7.39), Extended()},
      {"-x + x is +0", -Extended(7.39) + Extended(7.39), Extended()},
      {"-0 + -0 is -0", -Extended() + -Extended(), -Extended()},
      {"cancellation is exact", (Extended(1) + ulpOfOne) - Extended(1), ulpOfOne},
      {"1 / 3", Extended(1) / Extended(3), bits(false, one - 2, 0xAAAAAAAAAAAAAAAB)},
      {"2 / 3", Extended(2) / Extended(3), bits(false, one - 1, 0xAAAAAAAAAAAAAAAB)},
      {"the double 0.1 times 10 is 1 + 2^-54, exactly", Extended(0.1) * Extended(10),
       bits(false, one, 0x8000000000000200)},
      {"the smallest subnormal halved is a tie, to 0", smallestSubnormal / Extended(2), Extended()},
      {"three smallest subnormals halved round to the even 2",
       (smallestSubnormal * Extended(3)) / Extended(2), bits(false, 0, 2)},
      {"the largest subnormal plus the smallest is the smallest normal",
       bits(false, 0, top - 1) + smallestSubnormal, bits(false, 1, top)},
      {"the smallest normal times (1 - 2^-64) rounds up to it",
       bits(false, 1, top) * bits(false, one - 1, ~std::uint64_t{0}), bits(false, 1, top)},
      {"the smallest normal halved is subnormal", bits(false, 1, top) / Extended(2),
       bits(false, 0, top >> 1)},
      {"the largest finite doubled overflows", largest * Extended(2), Extended::infinity()},
      {"the largest finite plus half an ulp of it overflows",
       largest + bits(false, maxFinite - 64, top), Extended::infinity()},
      {"the largest finite plus less than half an ulp stays",
       largest + bits(false, maxFinite - 65, top), largest},
      {"1 / -0 is -infinity", Extended(1) / -Extended(), Extended::infinity(true)},
      {"0 / 0 is the default NaN", Extended() / Extended(), Extended::defaultNaN()},
      {"infinity - infinity is the default NaN", Extended::infinity() - Extended::infinity(),
       Extended::defaultNaN()},
      {"0 * infinity is the default NaN", Extended() * Extended::infinity(true),
       Extended::defaultNaN()},
      {"a signaling NaN comes back quiet", bits(false, 0x7FFF, top | 5) + Extended(1),
       bits(false, 0x7FFF, top | (std::uint64_t{1} << 62) | 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(c.result), text(c.expected)) << c.what;
  }
}

TEST(ExtendedGolden, ComparisonsAreUnorderedWithNaN) {
  const Extended nan = Extended::defaultNaN();
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  // Both < and >= are false with a NaN, so one cannot be rewritten as the negation of the other.
  EXPECT_FALSE(nan < Extended(1));
  EXPECT_FALSE(nan >= Extended(1));
  EXPECT_EQ(nan <=> Extended(), std::partial_ordering::unordered);
  EXPECT_TRUE(Extended() == -Extended());
  EXPECT_TRUE(-Extended::infinity() < bits(true, maxFinite, ~std::uint64_t{0}));
  EXPECT_TRUE(bits(false, 0, 1) > -Extended());
  // The double's significand continues 0x47 after the 24 bits a float keeps, less than half, so
  // the float is rounded down and lies below it.
  EXPECT_TRUE(Extended(static_cast<float>(7.39)) < Extended(7.39));
  EXPECT_TRUE(Extended(45) == Extended(45.0));
  EXPECT_TRUE(Extended::infinity().isInfinite() && !Extended::infinity().isFinite());
  EXPECT_TRUE(!nan.isFinite() && bits(false, maxFinite, ~std::uint64_t{0}).isFinite());
}

TEST(ExtendedGolden, NarrowingRoundsToNearestEven) {
  struct FloatCase {
    const char* what;
    Extended value;
    std::uint32_t expected;
  };
  // Floats near 1 are 2^-23 apart, so 2^-24 is the halfway point. The row with an extra 2^-63 also
  // catches narrowing by way of double, which would drop that bit, leave a tie and give 1. Rows
  // that round to zero or to NaN check the sign bit as well.
  const FloatCase floats[] = {
      {"1 + 2^-24 is a tie, to 1", Extended(1) + bits(false, one - 24, top), 0x3F800000},
      {"1 + 3 * 2^-24 is a tie, to 1 + 2^-22", Extended(1) + bits(false, one - 23, top | top >> 1),
       0x3F800002},
      {"1 + 2^-24 + 2^-63 rounds up", bits(false, one, top | std::uint64_t{1} << 39 | 1),
       0x3F800001},
      {"the largest float plus half its ulp overflows",
       Extended(3.4028234663852886e38) + Extended(std::ldexp(1.0, 103)), 0x7F800000},
      {"the largest float plus a little less stays",
       Extended(3.4028234663852886e38) + Extended(std::ldexp(1.0, 102)), 0x7F7FFFFF},
      {"half the smallest float subnormal is a tie, to 0", bits(true, one - 150, top), 0x80000000},
      {"just over half the smallest float subnormal", bits(false, one - 150, top | 1), 0x00000001},
      {"the largest float subnormal rounds up into the normals",
       bits(false, one - 127, ~std::uint64_t{0}), 0x00800000},
      {"1e300 overflows", Extended(1e300), 0x7F800000},
      {"a NaN stays a quiet NaN", Extended::defaultNaN(), 0xFFC00000},
  };
  for (const FloatCase& c : floats) {
    EXPECT_EQ(numeric::bitCast<std::uint32_t>(c.value.toFloat()), c.expected) << c.what;
  }
  // The quotient is rounded to 64 bits and then to 53. Its low 11 bits are 0x2AB, below the half
  // of 0x400, so the second rounding goes down and agrees with direct double division.
  EXPECT_EQ(numeric::bitCast<std::uint64_t>((Extended(1) / Extended(3)).toDouble()),
            numeric::bitCast<std::uint64_t>(1.0 / 3.0));
  // 2^-1075 is half the smallest double subnormal, a tie that goes to 0; the next line sets one
  // more bit and has to reach that subnormal.
  EXPECT_EQ(numeric::bitCast<std::uint64_t>(bits(false, one - 1075, top).toDouble()), 0u);
  EXPECT_EQ(numeric::bitCast<std::uint64_t>(bits(false, one - 1075, top | 1).toDouble()), 1u);
  EXPECT_EQ(numeric::bitCast<std::uint64_t>(bits(false, maxFinite, top).toDouble()),
            0x7FF0000000000000u);
}

}  // namespace
