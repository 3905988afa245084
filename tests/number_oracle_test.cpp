// The number rules against independent references, over many random cases (fixed seeds, so a
// failure repeats): the reading rule against the C library's correctly rounded strtof and against
// MPFR's correctly rounded decimal conversion, and the display format against MPFR's exact
// decimal conversion. Every random draw takes the generator's raw 64-bit output, so the cases are
// the same with any standard library.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "console/number_parse.h"
#include "numeric/decimal_conversion.h"
#include "numeric/extended.h"
#include "tests/extended_print.h"

namespace {

using numeric::Extended;
using Random = std::mt19937_64;

// A whole number from low to high; the tiny bias of the remainder does not matter here.
std::uint64_t between64(Random& rng, std::uint64_t low, std::uint64_t high) {
  return low + rng() % (high - low + 1);
}

int between(Random& rng, int low, int high) {
  return low + static_cast<int>(rng() % static_cast<std::uint64_t>(high - low + 1));
}

std::string zeros(int count) {
  return std::string(static_cast<std::size_t>(count), '0');
}

bool coin(Random& rng) {
  return between(rng, 0, 1) == 1;
}

template <std::size_t n>
const char* pick(Random& rng, const char* const (&choices)[n]) {
  return choices[between(rng, 0, static_cast<int>(n) - 1)];
}

// x exactly, in a number of at least 64 bits.
void setExactly(mpfr_t target, Extended x) {
  static_assert(sizeof(unsigned long) == sizeof(std::uint64_t), "mpfr_set_ui_2exp takes 64 bits");
  const int lastBitWeight =
      (x.biasedExponent() == 0 ? 1 : x.biasedExponent()) - Extended::exponentBias - 63;
  mpfr_set_ui_2exp(target, x.significand(), lastBitWeight, MPFR_RNDN);
  if (x.negative()) mpfr_neg(target, target, MPFR_RNDN);
}

// Collects the first few mismatches so that a fault shows a handful of cases, not thousands.
class Mismatches {
 public:
  void add(const std::string& what) {
    if (count_++ < 10) shown_ += what + "\n";
  }
  int count() const { return count_; }
  const std::string& shown() const { return shown_; }

 private:
  int count_ = 0;
  std::string shown_;
};

// --- Reading: parseNumber and then the 32-bit store, against strtof -----------------------------

struct TypedDecimal {
  std::string entry;    // as the user types it
  std::string decimal;  // the same number, plainly, for strtof
};

// Up to 9 significant digits, an effective exponent within -27..27, in the varied forms that the
// rule allows: blanks, a sign, leading and trailing zeros, any point position, E or D in either
// case with or without an exponent sign, and something after the number that ends it.
TypedDecimal randomDecimal(Random& rng) {
  const int significant = between(rng, 1, 9);
  std::string digits(1, static_cast<char>('0' + between(rng, 1, 9)));
  for (int i = 1; i < significant; ++i) {
    const bool last = i == significant - 1;
    digits += static_cast<char>('0' + between(rng, last ? 1 : 0, 9));
  }
  // The power of ten of the last significant digit; padding zeros on the right lower the
  // effective exponent by as many, and it must stay within -27..27 too.
  const int power = between(rng, -27, 27);
  const int trailingZeros = coin(rng) ? 0 : between(rng, 0, std::min(18 - significant, power + 27));
  const int leadingZeros = coin(rng) ? 0 : between(rng, 0, 18 - significant - trailingZeros);
  const std::string mantissa = zeros(leadingZeros) + digits + zeros(trailingZeros);
  const int effective = power - trailingZeros;

  const int length = static_cast<int>(mantissa.size());
  const int pointAt = between(rng, -1, length);  // -1: no point
  const int fractionDigits = pointAt < 0 ? 0 : length - pointAt;
  std::string number = mantissa;
  if (pointAt >= 0) number.insert(static_cast<std::size_t>(pointAt), 1, '.');

  const int exponent = effective + fractionDigits;
  if (exponent != 0 || coin(rng)) {
    number += pick(rng, {"E", "e", "D", "d"});
    if (exponent < 0) {
      number += '-';
    } else {
      number += pick(rng, {"", "+", exponent == 0 ? "-" : ""});
    }
    number += std::string(static_cast<std::size_t>(between(rng, 0, 2)), '0');
    number += std::to_string(std::abs(exponent));
  }

  const char* sign = pick(rng, {"", "", "+", "-"});
  TypedDecimal d;
  d.entry = std::string(static_cast<std::size_t>(between(rng, 0, 3)), ' ') + sign + number +
            pick(rng, {"", "", " ", ",7", " 12", "x", "/3", "-"});
  d.decimal = std::string(sign) + digits + "e" + std::to_string(power);
  return d;
}

TEST(NumberOracle, ReadingStoresTheFloatThatStrtofGives) {
  Random rng(0x5eed0001);
  constexpr int cases = 300000;
  Mismatches mismatches;
  for (int i = 0; i < cases; ++i) {
    const TypedDecimal d = randomDecimal(rng);
    const float stored = console::parseNumber(d.entry).toFloat();
    const float nearest = std::strtof(d.decimal.c_str(), nullptr);
    if (std::memcmp(&stored, &nearest, sizeof stored) != 0) {
      mismatches.add('"' + d.entry + "\" stored " + std::to_string(stored) + ", strtof(" +
                     d.decimal + ") " + std::to_string(nearest));
    }
  }
  EXPECT_EQ(mismatches.count(), 0) << mismatches.shown();
}

// Any mantissa of 1 to 18 digits and any effective exponent from -306 to 306, written as digits
// with an exponent: the working value must be the exact decimal rounded once to 64 bits, which
// MPFR's reading of the same decimal into 64 bits gives. The exponents beyond +-27, where the
// power of ten is not exact in the working format, are most of the range.
TEST(NumberOracle, ReadingRoundsTheExactDecimalOnceOverTheWholeRange) {
  Random rng(0x5eed0006);
  constexpr int cases = 100000;
  mpfr_t exact;
  mpfr_t parsed;
  mpfr_init2(exact, 64);
  mpfr_init2(parsed, 64);
  Mismatches mismatches;
  for (int i = 0; i < cases; ++i) {
    const int length = between(rng, 1, 18);
    std::string digits;
    for (int d = 0; d < length; ++d)
      digits += static_cast<char>('0' + between(rng, d == 0 ? 1 : 0, 9));
    const int exponent = between(rng, -306, 306);
    const bool negative = coin(rng);
    const std::string entry = (negative ? "-" : "") + digits + "E" + std::to_string(exponent);
    const Extended value = console::parseNumber(entry);
    mpfr_set_str(exact, entry.c_str(), 10, MPFR_RNDN);
    setExactly(parsed, value);
    if (!mpfr_equal_p(exact, parsed) || value.negative() != negative) {
      char nearest[64];
      mpfr_sprintf(nearest, "%.20Re", exact);
      mismatches.add('"' + entry + "\" reads as " + fieldsOf(value) + ", exactly rounded " +
                     nearest);
    }
  }
  mpfr_clear(exact);
  mpfr_clear(parsed);
  EXPECT_EQ(mismatches.count(), 0) << mismatches.shown();
}

// --- Display: formatNumber against the text built from MPFR's digits ----------------------------

// The display text built from MPFR's correctly rounded 16 digits; the notation is chosen on the
// exact magnitude.
class ExactText {
 public:
  ExactText() {
    mpfr_init2(magnitude_, 64);  // holds every working-format value exactly
    mpfr_init2(tenTimes_, 128);  // 10 x magnitude, exactly
  }
  ~ExactText() {
    mpfr_clear(magnitude_);
    mpfr_clear(tenTimes_);
  }
  ExactText(const ExactText&) = delete;
  ExactText& operator=(const ExactText&) = delete;

  std::string of(Extended x) {
    if (x.isZero()) return " 0 ";
    setExactly(magnitude_, x.magnitude());
    mpfr_mul_ui(tenTimes_, magnitude_, 10, MPFR_RNDN);
    const bool scientific = mpfr_cmp_ui(tenTimes_, 1) < 0 || mpfr_cmp_d(magnitude_, 1e16) >= 0;

    char buffer[32];
    mpfr_exp_t exponent = 0;
    mpfr_get_str(buffer, &exponent, 10, 16, magnitude_, MPFR_RNDN);
    // Beyond 10^999 either way the exponent takes four digits and the number 15 digits.
    if (std::labs(exponent - 1) > 999) {
      mpfr_get_str(buffer, &exponent, 10, 15, magnitude_, MPFR_RNDN);
    }
    const std::string digits(buffer);  // 0.d1d2...d16 x 10^exponent
    const long power = exponent - 1;

    std::string number;
    if (scientific) {
      std::string rest = withoutTrailingZeros(digits.substr(1));
      number = digits.substr(0, 1) + (rest.empty() ? "" : "." + rest);
      const std::string exponentDigits = std::to_string(std::labs(power));
      number += std::string("E") + (power < 0 ? '-' : '+') +
                std::string(3 - std::min<std::size_t>(3, exponentDigits.size()), '0') +
                exponentDigits;
    } else if (power >= 0) {
      const std::size_t integerDigits = static_cast<std::size_t>(power) + 1;
      std::string integer = digits.substr(0, std::min(integerDigits, digits.size()));
      integer.resize(integerDigits, '0');
      const std::string fraction =
          integerDigits < digits.size() ? withoutTrailingZeros(digits.substr(integerDigits)) : "";
      number = integer + (fraction.empty() ? "" : "." + fraction);
    } else {
      number = ".";
      number.append(
          withoutTrailingZeros(std::string(static_cast<std::size_t>(-power - 1), '0') + digits));
    }
    return (x.negative() ? "-" : " ") + number + " ";
  }

 private:
  static std::string withoutTrailingZeros(std::string s) {
    while (!s.empty() && s.back() == '0')
      s.pop_back();
    return s;
  }

  mpfr_t magnitude_;
  mpfr_t tenTimes_;
};

bool wellFormed(const std::string& text) {
  return text.size() >= 3 && text.size() <= console::maxNumberTextLength &&
         text.find_first_not_of(" -0123456789.E+") == std::string::npos;
}

// Formats every value and compares with the exact text; also checks length and alphabet.
void expectExactTexts(const std::vector<Extended>& values) {
  ExactText exact;
  Mismatches mismatches;
  for (const Extended x : values) {
    const std::string text = console::formatNumber(x);
    const std::string expected = exact.of(x);
    if (text != expected || !wellFormed(text)) {
      mismatches.add(fieldsOf(x) + ": \"" + text + "\", exactly \"" + expected + '"');
    }
  }
  EXPECT_EQ(mismatches.count(), 0) << mismatches.shown();
}

Extended randomSign(Random& rng, Extended x) {
  return coin(rng) ? -x : x;
}

// A normal value significand x 2^(biasedExponent - bias - 63), its integer bit set here.
Extended normal(std::uint64_t significand, int biasedExponent) {
  return Extended::fromBits(false, static_cast<std::uint16_t>(biasedExponent),
                            significand | Extended::integerBit);
}

// The next value of the format away from zero or towards it (finite, positive values).
Extended nextUp(Extended x) {
  if (x.significand() == ~std::uint64_t{0}) {
    return normal(0, x.biasedExponent() + 1);
  }
  const std::uint64_t significand = x.significand() + 1;
  // A subnormal that reaches the integer bit becomes the smallest normal value.
  return Extended::fromBits(false, significand == Extended::integerBit ? 1 : x.biasedExponent(),
                            significand);
}
Extended nextDown(Extended x) {
  if (x.significand() == Extended::integerBit && x.biasedExponent() > 1) {
    return normal(~std::uint64_t{0}, x.biasedExponent() - 1);
  }
  const std::uint64_t significand = x.significand() - 1;
  return Extended::fromBits(false, significand < Extended::integerBit ? 0 : x.biasedExponent(),
                            significand);
}

TEST(NumberOracle, DisplayMatchesExactConversionOverAWideRange) {
  Random rng(0x5eed0002);
  std::vector<Extended> values;
  // Any 64-bit significand, magnitudes from about 1e-40 to 1e40.
  for (int i = 0; i < 150000; ++i) {
    const Extended x = normal(rng(), Extended::exponentBias + between(rng, -133, 133));
    values.push_back(randomSign(rng, x));
  }
  // The working values nearest a midpoint between two 16-digit decimals.
  for (int i = 0; i < 30000; ++i) {
    const std::uint64_t sixteenDigits = between64(rng, 1000000000000000, 9999999999999999);
    const int power = between(rng, -40, 30);
    const bool negative = coin(rng);
    values.push_back(numeric::fromDecimal(negative, sixteenDigits * 10 + 5, power));
  }
  expectExactTexts(values);
}

// Any finite working value, from the smallest denormal to the largest.
TEST(NumberOracle, DisplayMatchesExactConversionOverTheWholeFormat) {
  Random rng(0x5eed0005);
  std::vector<Extended> values;
  for (int i = 0; i < 20000; ++i) {
    const int biasedExponent = between(rng, 0, Extended::maxBiasedExponent - 1);
    // The subnormal values with any number of leading zero bits.
    const Extended x = biasedExponent == 0
                           ? Extended::fromBits(false, 0, rng() >> between(rng, 1, 63))
                           : normal(rng(), biasedExponent);
    if (!x.isZero()) values.push_back(randomSign(rng, x));
  }
  const Extended largest = normal(~std::uint64_t{0}, Extended::maxBiasedExponent - 1);
  const Extended smallestNormal = normal(0, 1);
  const Extended smallest = Extended::fromBits(false, 0, 1);
  const Extended extremes[] = {largest, -largest, smallestNormal, smallest, -smallest};
  values.insert(values.end(), std::begin(extremes), std::end(extremes));
  expectExactTexts(values);
}

// Exact ties at the 16th digit, and the values next to each bound where the notation or the
// number of integer digits changes.
TEST(NumberOracle, DisplayMatchesExactConversionAtTiesAndBounds) {
  Random rng(0x5eed0003);
  std::vector<Extended> values;
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t fifteenDigits = between64(rng, 100000000000000, 999999999999999);
    const Extended fifteen(fifteenDigits);
    const std::uint64_t seventeenDigits =
        fifteenDigits * 100 + 10 * static_cast<unsigned>(between(rng, 0, 9)) + 5;
    values.push_back(randomSign(rng, Extended(seventeenDigits)));
    values.push_back(randomSign(rng, fifteen * 10 + between(rng, 0, 9) + Extended(0.5)));
    values.push_back(randomSign(rng, fifteen + Extended(coin(rng) ? 0.25 : 0.75)));
  }
  const Extended bounds[] = {Extended(1) / 10,
                             1,
                             10,
                             Extended(1e15),
                             Extended(1e16),
                             Extended(1e17),
                             Extended(1) / 100,
                             numeric::fromDecimal(false, 1, -7),
                             numeric::fromDecimal(false, 1, 30)};
  for (const Extended bound : bounds) {
    Extended x = bound;
    for (int i = 0; i < 3000; ++i)
      x = nextDown(x);
    for (int i = 0; i < 6000; ++i) {
      values.push_back(x);
      x = nextUp(x);
    }
  }
  expectExactTexts(values);
}

// What the reports print: a 32-bit value widened, or such a value plus or minus a small whole
// number computed in the working format (28 + f, 40 - f, f - 12, ...).
TEST(NumberOracle, DisplayMatchesExactConversionForReportValues) {
  Random rng(0x5eed0004);
  std::vector<Extended> values;
  for (int i = 0; i < 150000; ++i) {
    float f = 0;
    if (coin(rng)) {
      // A value as typed at a prompt: a few digits with up to three decimals.
      const std::string typed =
          std::to_string(between(rng, 0, 999)) + "." + std::to_string(between(rng, 0, 999));
      f = std::strtof(typed.c_str(), nullptr);
    } else {
      // Any float from about 0.001 to 4000.
      const std::uint32_t bits = static_cast<std::uint32_t>(between(rng, 0, (1 << 23) - 1)) |
                                 static_cast<std::uint32_t>(between(rng, 117, 138)) << 23;
      std::memcpy(&f, &bits, sizeof f);
    }
    const Extended widened(f);
    const int k = between(rng, 0, 200);
    switch (between(rng, 0, 3)) {
      case 0:
        values.push_back(widened);
        break;
      case 1:
        values.push_back(k + widened);
        break;
      case 2:
        values.push_back(k - widened);
        break;
      default:
        values.push_back(widened - k);
        break;
    }
  }
  expectExactTexts(values);
}

}  // namespace
