// The number display format and the number reading rule on values made from the input.
//
// formatNumber: any finite working-format value, its 80 bits taken from the input (sign, 15-bit
// exponent, 64-bit significand with the integer bit made consistent) or a few units in the last
// place from a value where the format decides something, gives 3 to 24 characters of
// " -0123456789.E+": the sign position, the number, one blank; E exactly when the magnitude is
// below 0.1 or at least 10^16; and digits that read back within half a unit of their last place.
//
// parseNumber: a well-formed decimal made from the input (a sign or none, up to 9 significant
// digits with leading zeros and a point anywhere, an exponent with E, e, D or d, or none, its
// effective exponent within -27..27, blanks in front and a comma after) reads as the float strtof
// gives for the same decimal, bit for bit. Any text at all reads as a finite value.
//
// The fuzzer runs on x86-64, whose long double is the working format: the values are made and
// read back there, and handed to the program as numeric::Extended with the same 80 bits.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/number_format.h"
#include "console/number_parse.h"
#include "fuzz/fuzz_check.h"
#include "tests/x87_oracle.h"

namespace {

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
  long double value = anchors[input.ConsumeIntegralInRange<std::size_t>(0, std::size(anchors) - 1)];
  // A few units in the last place either way.
  const int steps = input.ConsumeIntegralInRange(-8, 8);
  for (int i = 0; i < std::abs(steps); ++i) {
    value = std::nextafter(value, steps < 0 ? 0.0L : HUGE_VALL);
  }
  if (!std::isfinite(value)) value = LDBL_MAX;
  return input.ConsumeBool() ? -value : value;
}

long double workingValue(FuzzedDataProvider& input) {
  if (input.ConsumeIntegralInRange(0, 3) == 0) return anchorValue(input);
  const bool negative = input.ConsumeBool();
  const auto exponent = input.ConsumeIntegralInRange<std::uint16_t>(0, 0x7FFE);
  auto significand = input.ConsumeIntegral<std::uint64_t>();
  // The integer bit is set exactly for the normal numbers; 0x7FFF (infinities, NaNs) is left out.
  constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
  significand = exponent == 0 ? significand & ~integerBit : significand | integerBit;
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  const std::uint16_t signAndExponent = static_cast<std::uint16_t>(exponent | (negative << 15));
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void checkFormat(long double value) {
  const std::string text = console::formatNumber(x87::fromHardware(value));
  FUZZ_CHECK(text.size() >= 3 && text.size() <= console::maxNumberTextLength,
             "%La gives \"%s\" (%zu characters)", value, text.c_str(), text.size());
  FUZZ_CHECK(text.find_first_not_of(" -0123456789.E+") == std::string::npos, "%La gives \"%s\"",
             value, text.c_str());
  FUZZ_CHECK(text.front() == (value < 0 ? '-' : ' ') && text.back() == ' ' &&
                 text.find(' ', 1) == text.size() - 1,
             "%La gives \"%s\": sign position or trailing blank", value, text.c_str());

  const long double magnitude = std::fabs(value);
  if (magnitude == 0) {
    FUZZ_CHECK(text == " 0 ", "%La gives \"%s\"", value, text.c_str());
    return;
  }
  // The working value nearest to 0.1 lies above it, so it decides "below 0.1" exactly.
  const bool scientific = magnitude < std::strtold("0.1", nullptr) || magnitude >= 1e16L;
  FUZZ_CHECK(scientific == (text.find('E') != std::string::npos), "%La gives \"%s\": notation",
             value, text.c_str());

  // The digits read back: 16 significant digits are within 5 x 10^-16 of the value, relatively;
  // beyond 10^+-999 the text holds one digit less. Reading them back is exact to far better than
  // that, apart from the subnormal values, whose reading may be off by half the smallest one.
  const long double readBack = std::strtold(text.c_str(), nullptr);
  const bool longExponent = magnitude < 1e-998L || magnitude >= 1e998L;
  const long double tolerance = longExponent ? 5.0000001e-15L : 5.0000001e-16L;
  FUZZ_CHECK(std::fabs(readBack - value) <= tolerance * magnitude + LDBL_TRUE_MIN,
             "%La gives \"%s\", which reads as %La", value, text.c_str(), readBack);
}

std::uint32_t bitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

void checkDecimal(FuzzedDataProvider& input) {
  std::string digits;
  const int leadingZeros = input.ConsumeIntegralInRange(0, 9);
  digits.append(static_cast<std::size_t>(leadingZeros), '0');
  const int significant = input.ConsumeIntegralInRange(0, 9);
  for (int i = 0; i < significant; ++i) {
    digits.push_back(static_cast<char>('0' + input.ConsumeIntegralInRange(i == 0 ? 1 : 0, 9)));
  }
  if (digits.empty()) digits = "0";
  const int point = input.ConsumeIntegralInRange(-1, static_cast<int>(digits.size()));
  const int fractionDigits = point < 0 ? 0 : static_cast<int>(digits.size()) - point;
  std::string mantissa = digits;
  if (point >= 0) mantissa.insert(static_cast<std::size_t>(point), ".");

  std::string text;
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 1:
      text = "-";
      break;
    case 2:
      text = "+";
      break;
    default:
      break;
  }
  text += mantissa;
  const int effectiveExponent = input.ConsumeIntegralInRange(-27, 27);
  const bool exponentWritten = input.ConsumeBool();
  if (exponentWritten) {
    const int exponent = effectiveExponent + fractionDigits;
    const char letter = "EeDd"[input.ConsumeIntegralInRange(0, 3)];
    const bool plus = exponent >= 0 && input.ConsumeBool();
    const int zeros = input.ConsumeIntegralInRange(0, 2);
    text += letter;
    if (exponent < 0) text += '-';
    if (plus) text += '+';
    text.append(static_cast<std::size_t>(zeros), '0');
    text += std::to_string(std::abs(exponent));
  }

  std::string forStrtof = text;
  for (char& c : forStrtof) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const float expected = std::strtof(forStrtof.c_str(), nullptr);
  const std::string line = std::string(input.ConsumeIntegralInRange<std::size_t>(0, 3), ' ') +
                           text + (input.ConsumeBool() ? "," : "");
  const float single = console::parseNumber(line).toFloat();
  FUZZ_CHECK(bitsOf(single) == bitsOf(expected), "\"%s\" reads as %a, strtof gives %a",
             line.c_str(), static_cast<double>(single), static_cast<double>(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Any text: a finite value, whatever it holds.
  const numeric::Extended anyText =
      console::parseNumber(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(anyText.isFinite(), "a text reads as a value that is not finite");

  FuzzedDataProvider input(data, size);
  while (input.remaining_bytes() > 0) {
    checkFormat(workingValue(input));
    checkDecimal(input);
  }
  return 0;
}
