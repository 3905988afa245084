// The number display format and the number reading rule, each against a reference that shares no
// code with the program's.
//
// formatNumber: a finite working-format value made from the input (its 80 bits as they come; a few
// units in the last place from a value where the format decides something; an exact tie between
// two 16-digit decimals, m x 2^-n with m x 5^n of 17 digits; a 32-bit float widened, alone or
// plus a small whole number) gives exactly the text of a small reference formatter: the sixteen
// digits and the exponent from glibc's printf of the same value (exact, ties to even; fifteen
// digits beyond 10^+-999), laid out as the display rules say (no 0 before the point, trailing
// zeros dropped, E with a sign and three digits, the sign position and one blank). The examples
// of the display format are checked once, on the program and on the reference alike.
//
// parseNumber: a text made from the input (blanks, a sign, up to 20 mantissa digits with a point
// anywhere, an exponent with E, e, D or d reaching past both limits, the radix forms &H, &O, &Q,
// &B and & with digits of any radix, and whatever follows) reads as a reference reader says: one
// that follows the rule step by step and hands the decimals it accepts to strtold, which gives
// the nearest working-format value, bit for bit; the radix forms as a plain 16-bit integer. The
// whole input, taken as a line, is read and compared too.
//
// The fuzzer runs on x86-64, whose long double is the working format: the values are made and
// printed there, and handed to the program as numeric::Extended with the same 80 bits.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/number_format.h"
#include "console/number_parse.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/reading_reference.h"
#include "tests/x87_oracle.h"

namespace {

// ---- The display format ----

// The text the display rules give for a value, built from printf's exact digits.
std::string referenceText(long double value) {
  if (value == 0) return " 0 ";
  const long double magnitude = std::fabs(value);
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.15Le", magnitude);
  int exponent = std::atoi(std::strchr(printed, 'e') + 1);
  if (std::abs(exponent) > 999) {
    std::snprintf(printed, sizeof printed, "%.14Le", magnitude);
    exponent = std::atoi(std::strchr(printed, 'e') + 1);
  }
  // "d.ddd...e+xx": the digits without the point.
  std::string digits(1, printed[0]);
  for (const char* p = printed + 2; *p != 'e'; ++p)
    digits += *p;

  // The notation follows the magnitude before rounding; the working value nearest to 0.1 lies
  // above it, so it decides "below 0.1" exactly.
  const bool scientific = magnitude < std::strtold("0.1", nullptr) || magnitude >= 1e16L;
  std::string number;
  if (scientific) {
    std::string rest = digits.substr(1);
    while (!rest.empty() && rest.back() == '0')
      rest.pop_back();
    char power[16];
    std::snprintf(power, sizeof power, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    number = digits.substr(0, 1) + (rest.empty() ? "" : "." + rest) + power;
  } else {
    // Place the point: exponent + 1 integer digits (none below 1), zeros filled in as needed.
    std::string integer, fraction;
    if (exponent >= 0) {
      while (digits.size() < static_cast<std::size_t>(exponent) + 1)
        digits += '0';
      integer = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
      fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
      fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    while (!fraction.empty() && fraction.back() == '0')
      fraction.pop_back();
    number = integer + (fraction.empty() ? "" : "." + fraction);
  }
  return (value < 0 ? "-" : " ") + number + " ";
}

void checkFormat(long double value) {
  const std::string text = console::formatNumber(x87::fromHardware(value));
  const std::string expected = referenceText(value);
  FUZZ_CHECK(text == expected, "%La (%.20Le) gives \"%s\", the display rules \"%s\"", value, value,
             text.c_str(), expected.c_str());
}

// Values at which the format decides something: the bounds of the notations, a carry into a new
// digit, the four-digit exponents, the ends of the working format.
long double anchorValue(FuzzedDataProvider& input) {
  static const long double anchors[] = {
      std::strtold("0.1", nullptr),
      1e16L,
      9999999999999999.5L,
      1e15L,
      1.0L,
      0.5L,
      std::strtold("9.9999999999999995e-8", nullptr),
      1e-999L,
      1e999L,
      1e-998L,
      1e1000L,
      std::strtold("9.9999999999999995e999", nullptr),
      LDBL_MAX,
      LDBL_MIN,
      LDBL_TRUE_MIN,
      static_cast<long double>(FLT_MAX),
      static_cast<long double>(0.1f),
      2.5e-7L,
  };
  return anchors[input.ConsumeIntegralInRange<std::size_t>(0, std::size(anchors) - 1)];
}

// An exact tie between two 16-digit decimals: m x 2^-n = m x 5^n / 10^n, whose digits are those of
// m x 5^n; with m odd and m x 5^n of 17 digits the last is a 5 and the rounding a tie. -2^-24 is
// one (5^24 has 17 digits).
long double tieValue(FuzzedDataProvider& input) {
  const int n = input.ConsumeIntegralInRange(0, 24);
  std::uint64_t five = 1;
  for (int i = 0; i < n; ++i)
    five *= 5;
  const std::uint64_t low = (10'000'000'000'000'000ULL + five - 1) / five;
  const std::uint64_t high = (100'000'000'000'000'000ULL - 1) / five;
  const std::uint64_t m = input.ConsumeIntegralInRange(low, high) | 1;
  return std::ldexp(static_cast<long double>(m), -n);
}

long double rawValue(FuzzedDataProvider& input) {
  const bool negative = input.ConsumeBool();
  const auto exponent = input.ConsumeIntegralInRange<std::uint16_t>(0, 0x7FFE);
  auto significand = input.ConsumeIntegral<std::uint64_t>();
  // The integer bit is set exactly for the normal numbers; 0x7FFF (infinities, NaNs) is left out.
  constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
  significand = exponent == 0 ? significand & ~integerBit : significand | integerBit;
  return x87::toHardware(numeric::Extended::fromBits(negative, exponent, significand));
}

long double workingValue(FuzzedDataProvider& input) {
  long double value = 0;
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
      value = rawValue(input);
      break;
    case 1:
      value = anchorValue(input);
      break;
    case 2:
      value = tieValue(input);
      break;
    default: {
      // What the program prints: a 32-bit float, or such a float plus a small whole number.
      float f;
      const std::uint32_t bits = input.ConsumeIntegral<std::uint32_t>();
      std::memcpy(&f, &bits, sizeof f);
      if (!std::isfinite(f)) f = FLT_MAX;
      value = f;
      const int whole = input.ConsumeIntegralInRange(-40, 40);
      if (input.ConsumeBool()) value += whole;
      break;
    }
  }
  // A few units in the last place either way.
  const int steps = input.ConsumeIntegralInRange(-3, 3);
  for (int i = 0; i < std::abs(steps); ++i)
    value = std::nextafter(value, steps < 0 ? -HUGE_VALL : HUGE_VALL);
  if (!std::isfinite(value)) value = value < 0 ? -LDBL_MAX : LDBL_MAX;
  return input.ConsumeBool() ? -value : value;
}

// ---- The reading rule ----

void checkReading(std::string_view line) {
  const numeric::Extended read = console::parseNumber(line);
  const long double expected = fuzzing::referenceReading(line);
  const std::string shown(line);
  // A text the rule turns to 0 may give either zero; a number, its nearest working value.
  FUZZ_CHECK(expected == 0 ? read.isZero() : x87::sameBits(read, x87::fromHardware(expected)),
             "\"%s\" reads as %La, the rule gives %La", shown.c_str(), x87::toHardware(read),
             expected);
}

void appendDigits(FuzzedDataProvider& input, std::string& text, int count, int radix) {
  for (int i = 0; i < count; ++i)
    text += "0123456789ABCDEFabcdef"[input.ConsumeIntegralInRange(0, radix - 1)];
}

std::string decimalText(FuzzedDataProvider& input) {
  std::string text(input.ConsumeIntegralInRange<std::size_t>(0, 2), ' ');
  switch (input.ConsumeIntegralInRange(0, 5)) {
    case 1:
      text += '-';
      break;
    case 2:
      text += '+';
      break;
    case 3:
      text += "- ";  // a blank after the sign
      break;
    default:
      break;
  }
  std::string digits(input.ConsumeIntegralInRange<std::size_t>(0, 3), '0');
  // Mostly within the 18 digits; now and then past them.
  const int significant = input.ConsumeIntegralInRange(0, input.ConsumeBool() ? 18 : 20);
  appendDigits(input, digits, significant, 10);
  const int point = input.ConsumeIntegralInRange(-1, static_cast<int>(digits.size()));
  const int afterPoint = point < 0 ? 0 : static_cast<int>(digits.size()) - point;
  if (point >= 0) digits.insert(static_cast<std::size_t>(point), ".");
  text += digits;

  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      break;  // no exponent
    default: {
      text += "EeDd"[input.ConsumeIntegralInRange(0, 3)];
      // The effective exponent around its limits, or the exponent's own digits past theirs.
      int exponent = input.ConsumeBool() ? input.ConsumeIntegralInRange(-308, 308) + afterPoint
                                         : input.ConsumeIntegralInRange(-330, 330);
      const int sign = input.ConsumeIntegralInRange(0, 2);
      if (exponent < 0 || sign == 1) text += '-';
      if (exponent >= 0 && sign == 2) text += '+';
      text.append(input.ConsumeIntegralInRange<std::size_t>(0, 2), '0');
      if (!input.ConsumeBool() || exponent != 0) text += std::to_string(std::abs(exponent));
      break;
    }
  }
  return text;
}

std::string radixText(FuzzedDataProvider& input) {
  std::string text(input.ConsumeIntegralInRange<std::size_t>(0, 1), ' ');
  text += '&';
  static const char letters[] = "HhBbOoQq";
  const int choice = input.ConsumeIntegralInRange(0, 8);
  int radix = 8;
  if (choice < 8) {
    text += letters[choice];
    radix = choice < 2 ? 16 : choice < 4 ? 2 : 8;
  }
  // Digits of the radix (up to 16 bits and a little past), now and then one beyond it.
  const int bits = radix == 16 ? 4 : radix == 8 ? 3 : 1;
  const int count = input.ConsumeIntegralInRange(0, 16 / bits + 2);
  appendDigits(input, text, count, input.ConsumeIntegralInRange(0, 7) == 0 ? 22 : radix);
  return text;
}

std::string readingText(FuzzedDataProvider& input) {
  std::string text = input.ConsumeBool() ? decimalText(input) : radixText(input);
  // What follows the number: nothing, a comma, a blank, or any character.
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 1:
      text += ',';
      break;
    case 2:
      text += ' ';
      break;
    case 3:
      text += static_cast<char>(input.ConsumeIntegralInRange(32, 126));
      break;
    default:
      break;
  }
  return text;
}

// ---- The examples of the display format and of the reading rule ----

void checkExamples() {
  const volatile long double two = 2, one = 1;
  const struct {
    long double value;
    const char* text;
  } shown[] = {
      {30, " 30 "},
      {12.5L, " 12.5 "},
      {-3.75L, "-3.75 "},
      {0.0L, " 0 "},
      {-0.0L, " 0 "},
      {-0.25L, "-.25 "},
      {two / 5, " .4 "},
      {0.4f, " .4000000059604645 "},
      {11.700000762939453125L, " 11.70000076293945 "},
      {7.4f, " 7.400000095367432 "},
      {28 + static_cast<long double>(4.8f), " 32.80000019073486 "},
      {40 - 16.25L, " 23.75 "},
      {two / 3, " .6666666666666667 "},
      {-one / 3, "-.3333333333333333 "},
      {2.5e-7L, " 2.5E-007 "},
      {2.5e-7f, " 2.499999993688107E-007 "},
      {0.05f, " 5.000000074505806E-002 "},
      {123456789, " 123456789 "},
      {4503599627370496, " 4503599627370496 "},
      {1e16L, " 1E+016 "},
      {12345678901234567, " 1.234567890123457E+016 "},
      {std::strtold("0.1", nullptr) - 2e-18L, " 1E-001 "},
      {std::strtold("0.1", nullptr), " .1 "},
      {24.3f, " 24.29999923706055 "},
      {-std::ldexp(1.0L, -24), "-5.960464477539062E-008 "},
  };
  for (const auto& example : shown) {
    const std::string reference = referenceText(example.value);
    FUZZ_CHECK(reference == example.text, "the reference gives \"%s\" for \"%s\"",
               reference.c_str(), example.text);
    checkFormat(example.value);
  }
  const struct {
    const char* line;
    float value;
  } read[] = {
      {" 7.40 ", 7.4f},
      {"7,35", 7},
      {"abc", 0},
      {"", 0},
      {"-.5", -0.5f},
      {"1e-1", 0.1f},
      {"5E", 0},
      {"5 E3", 5},
      {"&H1F", 31},
      {"&HFFFF", -1},
      {"&18", 1},
      {"1E307", 0},
      {"&H8000", -32768},
      {"1234567890123456789", 0},
      {".000000000000000001E325", 0},
      {"- 5", 0},
      {"&B102", 2},
      {"&o777", 511},
  };
  for (const auto& example : read) {
    const float value = console::parseNumber(example.line).toFloat();
    FUZZ_CHECK(value == example.value, "\"%s\" reads as %a", example.line,
               static_cast<double>(value));
    checkReading(example.line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  checkExamples();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The whole input as a line: any text reads as the rule says, and as a finite value.
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(console::parseNumber(whole).isFinite(), "a text reads as a value that is not finite");
  checkReading(whole);

  FuzzedDataProvider input(data, size);
  while (input.remaining_bytes() > 0) {
    checkFormat(workingValue(input));
    checkReading(readingText(input));
  }
  return 0;
}
