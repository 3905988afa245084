// The number display format, digit for digit: every value is built the way the program computes
// it (in the working format, or a 32-bit float widened without change).
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "console/number_format.h"

namespace {

using console::formatNumber;

// A 32-bit field's value as the reports pass it on: the float's exact value, widened.
long double single(float value) {
  return static_cast<long double>(value);
}

struct FormatCase {
  const char* value;  // how the value is made, for failure messages
  long double x;
  const char* text;
};

TEST(FormatNumber, ShowsEachValueLetterForLetter) {
  const float anionGap = static_cast<float>(140.0L - (single(24.3f) + 104));
  const FormatCase cases[] = {
      {"30", 30, " 30 "},
      {"12.5", 12.5L, " 12.5 "},
      {"-3.75", -3.75L, "-3.75 "},
      {"0", 0.0L, " 0 "},
      {"negative zero", -0.0L, " 0 "},
      {"-0.25", -0.25L, "-.25 "},
      {"2 / 5", 2.0L / 5, " .4 "},
      {"float nearest 0.4", single(0.4f), " .4000000059604645 "},
      {"anion gap 140 - (24.3 + 104) stored", single(anionGap), " 11.70000076293945 "},
      {"float nearest 11.7", single(11.7f), " 11.69999980926514 "},
      {"float nearest 7.4", single(7.4f), " 7.400000095367432 "},
      {"28 + float nearest 4.8", 28 + single(4.8f), " 32.80000019073486 "},
      {"40 - 16.25", 40 - single(16.25f), " 23.75 "},
      {"2 / 3", 2.0L / 3, " .6666666666666667 "},
      {"-1 / 3", -1.0L / 3, "-.3333333333333333 "},
      {"2.5e-7", 25.0L / 100000000, " 2.5E-007 "},
      {"-2.5e-7", -25.0L / 100000000, "-2.5E-007 "},
      {"float nearest 2.5e-7", single(2.5e-7f), " 2.499999993688107E-007 "},
      {"float nearest 0.05", single(0.05f), " 5.000000074505806E-002 "},
      {"123456789", 123456789, " 123456789 "},
      {"2^52", 4503599627370496.0L, " 4503599627370496 "},
      {"10^16", 1e16L, " 1E+016 "},
      {"12345678901234567", 12345678901234567.0L, " 1.234567890123457E+016 "},
      // Entered values: a whole number shows as it was typed, decimals show the float's error.
      {"float 24", single(24.0f), " 24 "},
      {"float nearest 24.3", single(24.3f), " 24.29999923706055 "},
      {"1e100", 1e100L, " 1E+100 "},
      {"1e-100", 1.0L / 1e100L, " 1E-100 "},
  };
  for (const FormatCase& k : cases)
    EXPECT_EQ(formatNumber(k.x), k.text) << k.value;
}

// The notation follows the magnitude before rounding; the 16-digit rounding itself goes to
// nearest, an exact tie to the even digit, and a carry into a new leading digit adds that digit.
TEST(FormatNumber, RoundsToSixteenDigitsAndChoosesNotationBeforeRounding) {
  const FormatCase cases[] = {
      // Below 0.1 but 0.1 after rounding: still scientific. The working value nearest 0.1
      // lies just above it: fixed.
      {"0.1 - 2e-18", 99999999999999998.0L / 1e18L, " 1E-001 "},
      {"nearest 0.1", 1.0L / 10, " .1 "},
      {"-(0.1 - 2e-18)", -99999999999999998.0L / 1e18L, "-1E-001 "},
      // Just below 10^16: fixed, even when the rounding reaches 10^16.
      {"10^16 - 1", 9999999999999999.0L, " 9999999999999999 "},
      {"10^16 - 0.5 (tie, odd digit up)", 9999999999999999.5L, " 10000000000000000 "},
      {"10^16 - 1.5 (tie, even digit kept)", 9999999999999998.5L, " 9999999999999998 "},
      {"17 nines", 99999999999999999.0L, " 1E+017 "},
      // 9.99...9 with more than 16 nines carries into a new leading digit.
      {"9.9999999999999999", 99999999999999999.0L / 1e16L, " 10 "},
      {".99999999999999999", 99999999999999999.0L / 1e17L, " 1 "},
      {"9.9999999999999999e-5", 99999999999999999.0L / 1e21L, " 1E-004 "},
      // Exact ties at the 16th digit go to the even digit, in both notations.
      {"10^15 + 0.5", 1000000000000000.5L, " 1000000000000000 "},
      {"10^15 + 1.5", 1000000000000001.5L, " 1000000000000002 "},
      {"123456789012345.25", 123456789012345.25L, " 123456789012345.2 "},
      {"123456789012345.75", 123456789012345.75L, " 123456789012345.8 "},
      {"12345678901234565", 12345678901234565.0L, " 1.234567890123456E+016 "},
      {"12345678901234575", 12345678901234575.0L, " 1.234567890123458E+016 "},
      {"-12345678901234575", -12345678901234575.0L, "-1.234567890123458E+016 "},
      // Just off a tie, the rounding goes to the nearer side.
      {"10^15 + 0.5 + 2^-13", 1000000000000000.5L + 1.0L / 8192, " 1000000000000001 "},
      // From 10^15 on, a fraction beyond the 16th digit is rounded away.
      {"1234567890123456.75", 1234567890123456.75L, " 1234567890123457 "},
  };
  for (const FormatCase& k : cases)
    EXPECT_EQ(formatNumber(k.x), k.text) << k.value;
}

TEST(FormatNumber, TextLengthRunsFromThreeToTwentyFour) {
  const std::string longest = formatNumber(-1.0L / 3 / 1e10L);
  EXPECT_EQ(longest, "-3.333333333333333E-011 ");
  EXPECT_EQ(longest.size(), console::maxNumberTextLength);
  // Where the working format goes past 10^999, the exponent's fourth digit takes the place of
  // the 16th significant digit.
  EXPECT_EQ(formatNumber(-LDBL_MAX), "-1.18973149535723E+4932 ");
  EXPECT_EQ(formatNumber(LDBL_TRUE_MIN), " 3.64519953188247E-4951 ");
  EXPECT_EQ(formatNumber(7), " 7 ");
  EXPECT_EQ(formatNumber(-0.0L).size(), 3u);
}

}  // namespace
