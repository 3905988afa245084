// formatNumber: exact decimal rounding to 16 significant digits (15 beyond 10^+-999), ties to
// even, taken from the working value itself through an exact binary-to-decimal conversion.
#include "console/number_format.h"

#include <cstdio>
#include <cstdlib>

#include "numeric/decimal_conversion.h"

namespace console {
namespace {

constexpr int significantDigits = 16;

// The rounded magnitude's significant digits as text and the power of ten of the first one.
struct Decimal {
  explicit Decimal(const numeric::Decimal& rounded)
      : digits(std::to_string(rounded.digits)), exponent(rounded.exponent) {}

  std::string digits;
  int exponent;
};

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

std::string formatNumber(numeric::Extended value) {
  if (value.isZero()) return " 0 ";
  const char sign = value.negative() ? '-' : ' ';
  numeric::Decimal rounded = numeric::toDecimal(value, significantDigits);
  // The notation follows the magnitude before rounding: 0.1 <= |x| < 10^16 is fixed.
  const int power = rounded.exponentBeforeRounding;
  const bool scientific = power < -1 || power >= significantDigits;
  // No value the program computes comes near 10^+-999, but the working format reaches 10^+-4932:
  // beyond 10^+-999 the exponent takes four digits and the number one digit less, so that the
  // text still fits its 24 characters.
  if (std::abs(rounded.exponent) > 999) {
    rounded = numeric::toDecimal(value, significantDigits - 1);
  }
  const Decimal d(rounded);
  return sign + (scientific ? scientificNotation(d) : fixedNotation(d)) + ' ';
}

}  // namespace console
