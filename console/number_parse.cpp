// parseNumber: the decimal and radix forms, with every limit of the rule.
//
//   decimal:  [+|-] digits [. digits] [E|D [+|-] digits]      at most 18 mantissa digits
//   radix:    & [H|B|O|Q] digits                               16 bits, two's complement
#include "console/number_parse.h"

#include <cctype>
#include <cstdint>

#include "numeric/decimal_conversion.h"

namespace console {
namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return 99;
}

numeric::Extended parseRadix(std::string_view text) {
  int radix = 8;
  if (!text.empty()) {
    switch (std::toupper(static_cast<unsigned char>(text.front()))) {
      case 'H':
        radix = 16;
        text.remove_prefix(1);
        break;
      case 'B':
        radix = 2;
        text.remove_prefix(1);
        break;
      case 'O':
      case 'Q':
        text.remove_prefix(1);
        break;
      default:
        // Any other character leaves the radix at 8 and is read as the first digit.
        break;
    }
  }
  std::uint32_t value = 0;
  std::size_t digits = 0;
  for (char c : text) {
    const int d = digitValue(c);
    if (d >= radix) break;
    value = value * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(d);
    if (value > 0xFFFF) return 0;
    ++digits;
  }
  if (digits == 0) return 0;
  // The 16 bits as a two's complement number: &HFFFF is -1.
  return value >= 0x8000 ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
}

numeric::Extended parseDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  std::uint64_t mantissa = 0;
  int mantissaDigits = 0;
  int fractionDigits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (++mantissaDigits > maxMantissaDigits) return 0;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++fractionDigits;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return 0;

  int exponent = 0;
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    int exponentDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > maxExponentDigitsValue) return 0;
      ++exponentDigits;
    }
    if (exponentDigits == 0) return 0;
    if (negativeExponent) exponent = -exponent;
  }

  const int effectiveExponent = exponent - fractionDigits;
  if (effectiveExponent < -maxEffectiveExponent || effectiveExponent > maxEffectiveExponent) {
    return 0;
  }
  // The exact decimal, rounded once: for any exponent in the range, not only where the power of
  // ten itself is exact in the working format.
  return numeric::fromDecimal(negative, mantissa, effectiveExponent);
}

}  // namespace

numeric::Extended parseNumber(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  line.remove_prefix(start);
  if (line.front() == '&') return parseRadix(line.substr(1));
  return parseDecimal(line);
}

}  // namespace console
