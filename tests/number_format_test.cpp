// The number display format, digit for digit: every value is built the way the program computes
// it (in the working format, or a 32-bit float widened without change).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/number_format.h"
#include "numeric/decimal_conversion.h"
#include "tests/extended_print.h"

namespace {

using console::formatNumber;
using numeric::Extended;

// A 32-bit field's value as the reports pass it on: the float's exact value, widened.
Extended single(float value) {
  return Extended(value);
}

// The working value nearest digits x 10^exponent.
Extended decimal(std::uint64_t digits, int exponent) {
  return numeric::fromDecimal(false, digits, exponent);
}

struct FormatCase {
  const char* value;  // how the value is made, for failure messages
  Extended x;
  const char* text;
};

TEST(FormatNumber, ShowsEachValueLetterForLetter) {
  const float anionGap = (140 - (single(24.3f) + 104)).toFloat();
  const FormatCase cases[] = {
      {"30", 30, " 30 "},
      {"12.5", Extended(12.5), " 12.5 "},
      {"-3.75", Extended(-3.75), "-3.75 "},
      {"0", 0, " 0 "},
      {"negative zero", -Extended(0), " 0 "},
      {"-0.25", Extended(-0.25), "-.25 "},
      {"2 / 5", Extended(2) / 5, " .4 "},
      {"float nearest 0.4", single(0.4f), " .4000000059604645 "},
      {"anion gap 140 - (24.3 + 104) stored", single(anionGap), " 11.70000076293945 "},
      {"float nearest 11.7", single(11.7f), " 11.69999980926514 "},
      {"float nearest 7.4", single(7.4f), " 7.400000095367432 "},
      {"28 + float nearest 4.8", 28 + single(4.8f), " 32.80000019073486 "},
      {"40 - 16.25", 40 - single(16.25f), " 23.75 "},
      {"2 / 3", Extended(2) / 3, " .6666666666666667 "},
      {"-1 / 3", Extended(-1) / 3, "-.3333333333333333 "},
      {"2.5e-7", Extended(25) / 100000000, " 2.5E-007 "},
      {"-2.5e-7", Extended(-25) / 100000000, "-2.5E-007 "},
      {"float nearest 2.5e-7", single(2.5e-7f), " 2.499999993688107E-007 "},
      {"float nearest 0.05", single(0.05f), " 5.000000074505806E-002 "},
      {"123456789", 123456789, " 123456789 "},
      {"2^52", Extended(std::int64_t{4503599627370496}), " 4503599627370496 "},
      {"10^16", Extended(1e16), " 1E+016 "},
      {"12345678901234567", Extended(std::int64_t{12345678901234567}), " 1.234567890123457E+016 "},
      // Entered values: a whole number shows as it was typed, decimals show the float's error.
      {"float 24", single(24.0f), " 24 "},
      {"float nearest 24.3", single(24.3f), " 24.29999923706055 "},
      {"1e100", decimal(1, 100), " 1E+100 "},
      {"1e-100", 1 / decimal(1, 100), " 1E-100 "},
  };
  for (const FormatCase& k : cases)
    EXPECT_EQ(formatNumber(k.x), k.text) << k.value;
}

// The notation follows the magnitude before rounding; the 16-digit rounding itself goes to
// nearest, an exact tie to the even digit, and a carry into a new leading digit adds that digit.
TEST(FormatNumber, RoundsToSixteenDigitsAndChoosesNotationBeforeRounding) {
  // 0.1 - 2 x 10^-18, and 17 nines (both exact in 64 bits before the division).
  const Extended tenthBelow =
      Extended(std::int64_t{99999999999999998}) / Extended(std::int64_t{1000000000000000000});
  const Extended nines(std::int64_t{99999999999999999});
  const FormatCase cases[] = {
      // Below 0.1 but 0.1 after rounding: still scientific. The working value nearest 0.1
      // lies just above it: fixed.
      {"0.1 - 2e-18", tenthBelow, " 1E-001 "},
      {"nearest 0.1", Extended(1) / 10, " .1 "},
      {"-(0.1 - 2e-18)", -tenthBelow, "-1E-001 "},
      // Just below 10^16: fixed, even when the rounding reaches 10^16.
      {"10^16 - 1", Extended(std::int64_t{9999999999999999}), " 9999999999999999 "},
      {"10^16 - 0.5 (tie, odd digit up)", Extended(std::int64_t{19999999999999999}) / 2,
       " 10000000000000000 "},
      {"10^16 - 1.5 (tie, even digit kept)", Extended(std::int64_t{19999999999999997}) / 2,
       " 9999999999999998 "},
      {"17 nines", nines, " 1E+017 "},
      // 9.99...9 with more than 16 nines carries into a new leading digit.
      {"9.9999999999999999", nines / Extended(1e16), " 10 "},
      {".99999999999999999", nines / Extended(1e17), " 1 "},
      {"9.9999999999999999e-5", nines / Extended(1e21), " 1E-004 "},
      // Exact ties at the 16th digit go to the even digit, in both notations.
      {"10^15 + 0.5", Extended(std::int64_t{2000000000000001}) / 2, " 1000000000000000 "},
      {"10^15 + 1.5", Extended(std::int64_t{2000000000000003}) / 2, " 1000000000000002 "},
      {"123456789012345.25", Extended(std::int64_t{493827156049381}) / 4, " 123456789012345.2 "},
      {"123456789012345.75", Extended(std::int64_t{493827156049383}) / 4, " 123456789012345.8 "},
      {"12345678901234565", Extended(std::int64_t{12345678901234565}), " 1.234567890123456E+016 "},
      {"12345678901234575", Extended(std::int64_t{12345678901234575}), " 1.234567890123458E+016 "},
      {"-12345678901234575", Extended(std::int64_t{-12345678901234575}),
       "-1.234567890123458E+016 "},
      // Just off a tie, the rounding goes to the nearer side.
      {"10^15 + 0.5 + 2^-13", Extended(std::int64_t{2000000000000001}) / 2 + Extended(1) / 8192,
       " 1000000000000001 "},
      // From 10^15 on, a fraction beyond the 16th digit is rounded away.
      {"1234567890123456.75", Extended(std::int64_t{4938271560493827}) / 4, " 1234567890123457 "},
  };
  for (const FormatCase& k : cases)
    EXPECT_EQ(formatNumber(k.x), k.text) << k.value;
}

TEST(FormatNumber, TextLengthRunsFromThreeToTwentyFour) {
  const std::string longest = formatNumber(Extended(-1) / 3 / Extended(1e10));
  EXPECT_EQ(longest, "-3.333333333333333E-011 ");
  EXPECT_EQ(longest.size(), console::maxNumberTextLength);
  // Where the working format goes past 10^999, the exponent's fourth digit takes the place of
  // the 16th significant digit.
  EXPECT_EQ(formatNumber(-Extended::fromBits(false, 0x7FFE, ~std::uint64_t{0})),
            "-1.18973149535723E+4932 ");
  EXPECT_EQ(formatNumber(Extended::fromBits(false, 0, 1)), " 3.64519953188247E-4951 ");
  EXPECT_EQ(formatNumber(7), " 7 ");
  EXPECT_EQ(formatNumber(-Extended(0)).size(), 3u);
}

}  // namespace
