// Reading a number against the way the x87 hardware reads it, for effective exponents -27..27:
// there the power of ten is exact in long double, so the mantissa times it (or divided by it) is
// the typed decimal rounded once, and parseNumber must give those bits exactly. Built on x86-64
// only, where long double is the x87 extended format.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "console/number_parse.h"
#include "tests/extended_print.h"
#include "tests/x87_oracle.h"

namespace {

long double exactPowerOfTen(int exponent) {
  long double power = 1;
  for (int i = 0; i < exponent; ++i)
    power *= 10;
  return power;
}

// The hardware's reading: one multiplication or division by an exact power of ten.
long double hardwareReading(bool negative, std::uint64_t mantissa, int exponent) {
  const auto digits = static_cast<long double>(mantissa);
  const long double value =
      exponent >= 0 ? digits * exactPowerOfTen(exponent) : digits / exactPowerOfTen(-exponent);
  return negative ? -value : value;
}

TEST(ReadingAgainstX87, EveryExponentWhereThePowerOfTenIsExact) {
  std::mt19937_64 rng(0x5eed0007);
  int mismatches = 0;
  for (int exponent = -27; exponent <= 27; ++exponent) {
    for (int i = 0; i < 4000; ++i) {
      // 1 to 18 digits, the first not 0; with a fraction where the exponent allows it.
      const int length = 1 + static_cast<int>(rng() % 18);
      std::string digits(1, static_cast<char>('1' + rng() % 9));
      for (int d = 1; d < length; ++d)
        digits += static_cast<char>('0' + rng() % 10);
      const bool negative = rng() % 2 != 0;
      const std::uint64_t mantissa = std::stoull(digits);
      const std::string entry = (negative ? "-" : "") + digits + "E" + std::to_string(exponent);
      const numeric::Extended read = console::parseNumber(entry);
      const numeric::Extended expected =
          x87::fromHardware(hardwareReading(negative, mantissa, exponent));
      if (!x87::sameBits(read, expected) && ++mismatches <= 10) {
        ADD_FAILURE() << '"' << entry << "\" reads as " << numeric::fieldsOf(read)
                      << ", the hardware gives " << numeric::fieldsOf(expected);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
