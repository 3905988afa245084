// The number rule of the value prompts: the decimal and radix forms with every limit, the value
// in the working format, the float that is stored, and the error 6 report after an entry.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/number_parse.h"
#include "numeric/decimal_conversion.h"
#include "tests/extended_print.h"
#include "tests/screen_dump.h"

namespace {

using console::parseNumber;
using numeric::Extended;
using testing_support::rowColours;
using testing_support::rowText;
using testing_support::runScripted;
using testing_support::ScriptedRun;

struct ValueCase {
  const char* entry;
  Extended value;  // the working-format value, exactly
};

void expectValues(const ValueCase* begin, const ValueCase* end) {
  for (const ValueCase* k = begin; k != end; ++k) {
    EXPECT_EQ(parseNumber(k->entry), k->value) << '"' << k->entry << '"';
  }
}

TEST(ParseNumber, DecimalForm) {
  const ValueCase cases[] = {
      {"7,35", 7},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"-.5", Extended(-0.5)},
      {"5E", 0},
      {"5E+", 0},
      {"5e-x", 0},
      {"5 E3", 5},
      {"- 5", 0},
      {"+ 5", 0},
      {"+7", 7},
      {"+-7", 0},
      {".", 0},
      {"-.E1", 0},
      {"5.", 5},
      {"  -12.5xyz", Extended(-12.5)},
      {"1.2.3", Extended(12) / 10},
      {"12e2", 1200},
      {"1E+2", 100},
      {"1e5x", 100000},
      {"1D2", 100},
      {"2.5d+1", 25},
      {"3D-0", 3},
      {"1E000000000000000000002", 100},  // leading zeros of the exponent do not count
      {"123456789012345678",
       Extended(std::int64_t{123456789012345678})},  // 18 digits: the most there can be
      {"1234567890123456789", 0},                    // 19 digits
      {"0000000000000000001", 0},                    // leading zeros count
      {"1.234567890123456789", 0},
      {"12345678.9012345678", Extended(std::int64_t{123456789012345678}) / Extended(1e10)},
  };
  expectValues(std::begin(cases), std::end(cases));
}

// The effective exponent (exponent minus fraction digits) may run from -306 to 306; while the
// exponent digits are read, a value above 324 gives 0 at once. Beyond 10^27 the power of ten is
// not exact in the working format, yet the value is still the typed decimal rounded once: each
// expected value below is the exact decimal rounded to 64 bits, given by its fields.
TEST(ParseNumber, ExponentLimits) {
  const Extended tenTo306 = Extended::fromBits(false, 0x43F7, 0xB6472E511C81471E);
  const Extended tenTo307 = Extended::fromBits(false, 0x43FA, 0xE3D8F9E563A198E5);
  const Extended fifteenTimesTenTo306 = Extended::fromBits(false, 0x43FB, 0xAAE2BB6C0AB932AC);
  const Extended tenToMinus306 = Extended::fromBits(false, 0x3C06, 0xB3C4F1BA87BC8697);
  const Extended fifteenTimesTenToMinus306 = Extended::fromBits(false, 0x3C0A, 0xA888A29EDF40BE2D);
  const ValueCase cases[] = {
      {"1E306", tenTo306},
      {"1E307", 0},
      {"10E306", tenTo307},  // the effective exponent decides, not the value
      {"1.5E307", fifteenTimesTenTo306},
      {"0.1E307", tenTo306},
      {"1E-306", tenToMinus306},
      {"1E-307", 0},
      {"1.5E-305", fifteenTimesTenToMinus306},
      {"1.5E-306", 0},
      {"1000E-309", 0},  // 10^-306 in value, but the effective exponent is -309
      {".000000000000000001E324", tenTo306},
      {".000000000000000001E325", 0},
      {"-.000000000000000001E-288", -tenToMinus306},
      {"1E-325", 0},
      {"1E99999999999999999999", 0},
      {"1E-99999999999999999999", 0},
  };
  for (const ValueCase& k : cases) {
    const Extended value = parseNumber(k.entry);
    EXPECT_EQ(value, k.value) << k.entry;
    EXPECT_EQ(value.negative(), k.value.negative()) << k.entry;
  }
}

TEST(ParseNumber, RadixForm) {
  const ValueCase cases[] = {
      {"&H1F", 31},  // H: hexadecimal, in either case
      {"&h1f", 31},
      {"&HFFFF", -1},  // 16 bits read as two's complement
      {"&H8000", -32768},
      {"&H7FFF", 32767},
      {"&H10000", 0},  // past 65535
      {"&H0000FFFF", -1},
      {"&HG", 0},  // no digit
      {"&H", 0},
      {"&", 0},
      {"&-1", 0},
      {"&18", 1},  // no letter: octal, and 8 is not an octal digit
      {"&177777", -1},
      {"&200000", 0},
      {"&O17", 15},  // O and Q: octal
      {"&o777", 511},
      {"&Q17", 15},
      {"&q8", 0},
      {"&B101", 5},  // B: binary
      {"&b1111111111111111", -1},
      {"&B2", 0},
      {"&B1012", 5},
      {"  &H1F ", 31},
  };
  expectValues(std::begin(cases), std::end(cases));
}

// Within an effective exponent of -27..27 the value is the mantissa times an exact power of ten,
// rounded once, so the stored float is the float nearest the typed decimal.
TEST(ParseNumber, StoresTheFloatNearestTheTypedDecimal) {
  struct FloatCase {
    const char* entry;
    const char* decimal;  // the same number for strtof
  };
  const FloatCase cases[] = {
      {"  7.40  ", "7.4"},
      {"7.4", "7.4"},
      {"1e-1", "0.1"},
      {"-.5", "-0.5"},
      {"1d-2", "0.01"},
      {"24.3", "24.3"},
      {"11.7", "11.7"},
      {".000000000000000001E-9", "1e-27"},
      {"123456789E-27", "123456789e-27"},
      {"999999999E18", "999999999e18"},
      {"3.4E38", "3.4e38"},
  };
  for (const FloatCase& k : cases) {
    const float stored = parseNumber(k.entry).toFloat();
    const float nearest = std::strtof(k.decimal, nullptr);
    EXPECT_EQ(std::memcmp(&stored, &nearest, sizeof stored), 0) << '"' << k.entry << '"';
  }
  // 10^27 = 5^27 x 2^27, exact: one rounding of the product or quotient.
  const Extended tenToThe27 =
      Extended(std::uint64_t{7450580596923828125}) * Extended(std::int64_t{1} << 27);
  const Extended digits(std::int64_t{123456789012345678});
  EXPECT_EQ(parseNumber("123456789012345678E-27"), digits / tenToThe27);
  EXPECT_EQ(parseNumber("123456789012345678E27"), digits * tenToThe27);
}

// readNumber stores through toSingle: a value too large for a float ends the program with error
// 6, reported below the entry after one empty row.
TEST(ReadNumber, TooLargeForAFloatEndsWithError6) {
  const char* const entries[] = {
      "1E39", "-1E39", ".000000000000000001E324",
      "340282356779733662E21",  // just past the largest float's rounding range
  };
  for (const char* entry : entries) {
    const ScriptedRun run = runScripted(console::Script().line(entry), [](console::Console& c) {
      console::setColor(c, 14, 1);
      console::moveCursor(c, 10, 1);
      console::readNumber(c, "HCO3- = ", false);
    });
    EXPECT_EQ(run.end, console::EndReason::fatalError) << entry;
    EXPECT_EQ(rowText(run.screen, 10), std::string("HCO3- = ") + entry) << entry;
    EXPECT_EQ(rowText(run.screen, 11), "") << entry;
    EXPECT_EQ(rowText(run.screen, 12), "Error 6  at pgm-ctr: 21") << entry;
    EXPECT_EQ(rowColours(run.screen, 12), "7/0*80") << entry;
  }
}

TEST(ReadNumber, StoresWhatFitsAFloat) {
  const struct {
    const char* entry;
    float stored;
  } cases[] = {
      {"340282356779733661E21", FLT_MAX},  // rounds down to the largest float
      {".000000000000000001E325", 0},
      {"1E307", 0},
      {"1E-306", 0},  // too small for a float: quietly 0
      {"&HFFFF", -1},
  };
  for (const auto& k : cases) {
    float stored = -99;
    const ScriptedRun run = runScripted(console::Script().line(k.entry), [&](console::Console& c) {
      stored = console::readNumber(c, "pH = ", false);
    });
    EXPECT_EQ(run.end, console::EndReason::waiting) << k.entry;
    EXPECT_EQ(stored, k.stored) << k.entry;
  }
}

// A decimal within half a unit below a power of two: its 64 quotient bits are all ones and round
// up, carried out of the significand into the exponent. 2^70 = 11805916207174113034 x 10^2 + 24,
// the unit just below 2^70 weighing 64; 2^93 = 9903520314283042199 x 10^9 + 192993792, the unit
// 2^30. One unit less and the value keeps its top significand of all ones but the last bit.
TEST(DecimalConversion, ARoundingCarriedOutOfTheSignificandRaisesTheExponent) {
  struct Case {
    std::uint64_t digits;
    int exponent;
    Extended value;
  };
  constexpr int bias = Extended::exponentBias;
  const Case cases[] = {
      {11805916207174113034u, 2, Extended::fromBits(false, 70 + bias, Extended::integerBit)},
      {9903520314283042199u, 9, Extended::fromBits(false, 93 + bias, Extended::integerBit)},
      {11805916207174113033u, 2, Extended::fromBits(false, 69 + bias, ~std::uint64_t{1})},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(numeric::fromDecimal(false, k.digits, k.exponent), k.value)
        << k.digits << "E" << k.exponent;
    EXPECT_EQ(numeric::fromDecimal(true, k.digits, k.exponent), -k.value)
        << "-" << k.digits << "E" << k.exponent;
  }
}

}  // namespace
