// formatNumber: exact decimal rounding to 16 significant digits, ties to even, never through
// double. glibc's printf family converts long double exactly, in the rounding mode in force
// (to nearest, ties to even).
#include "console/number_format.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

static_assert(LDBL_MANT_DIG == 64,
              "ZANDIRO computes in the x87 80-bit extended format: long double must have a 64-bit "
              "significand (g++ on x86-64)");

namespace console {
namespace {

constexpr int significantDigits = 16;

// The magnitude's 16 significant digits and the power of ten of the first one.
struct Decimal {
  std::string digits;
  int exponent;
};

Decimal roundToSignificantDigits(long double magnitude, int digits) {
  // "d.ddddddddddddddde+XXXX": one digit, a point, the other digits, the exponent.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, magnitude);
  Decimal d;
  d.digits.push_back(buffer[0]);
  d.digits.append(buffer + 2, static_cast<std::size_t>(digits - 1));
  d.exponent = std::atoi(buffer + 2 + (digits - 1) + 1);
  return d;
}

Decimal roundToSignificantDigits(long double magnitude) {
  const Decimal d = roundToSignificantDigits(magnitude, significantDigits);
  // The program prints nothing beyond 10^999 in either direction; where the working format
  // reaches that far, the exponent takes four digits and the number one digit less, so that the
  // text still fits its 24 characters.
  if (std::abs(d.exponent) > 999) return roundToSignificantDigits(magnitude, significantDigits - 1);
  return d;
}

void dropTrailingZeros(std::string& fraction) {
  while (!fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
}

std::string fixedNotation(const Decimal& d) {
  std::string integer;
  std::string fraction;
  if (d.exponent >= 0) {
    const std::size_t integerDigits = static_cast<std::size_t>(d.exponent) + 1;
    integer = d.digits.substr(0, integerDigits);
    if (integer.size() < integerDigits) integer.append(integerDigits - integer.size(), '0');
    if (integerDigits < d.digits.size()) fraction = d.digits.substr(integerDigits);
  } else {
    // Below 1 no 0 stands before the point: .4, not 0.4.
    fraction = std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  }
  dropTrailingZeros(fraction);
  return fraction.empty() ? integer : integer + "." + fraction;
}

std::string scientificNotation(const Decimal& d) {
  std::string fraction = d.digits.substr(1);
  dropTrailingZeros(fraction);
  std::string text(1, d.digits[0]);
  if (!fraction.empty()) text += "." + fraction;
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%03d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  return text + exponent;
}

}  // namespace

std::string formatNumber(long double value) {
  const char sign = value < 0 ? '-' : ' ';
  if (value == 0) return " 0 ";
  const long double magnitude = std::fabs(value);
  // The notation follows the magnitude before rounding. 0.1 has no exact working value, but
  // 10 x magnitude < 1 decides magnitude < 0.1 exactly: the largest working value below 0.1 has
  // ten times 1 - 2^-64, which the product holds, and the smallest above it has ten times
  // 1 + 2^-66, which rounds to 1. 10^16 is exact.
  const bool scientific = magnitude * 10 < 1 || magnitude >= static_cast<long double>(1e16);
  const Decimal d = roundToSignificantDigits(magnitude);
  return sign + (scientific ? scientificNotation(d) : fixedNotation(d)) + ' ';
}

}  // namespace console
