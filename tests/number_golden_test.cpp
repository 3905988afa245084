// The number rules on a fixed set of values and entries, on every platform: the texts that
// formatNumber gives and the working values and floats that the entries read as are hashed, and
// each hash must be the one recorded on x86-64, whose long double is the working format. A build
// for another processor that computes or converts one bit differently fails here. The cases come
// from a generator of our own and from the type's own arithmetic, nothing from the platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/number_format.h"
#include "console/number_parse.h"
#include "numeric/bit_cast.h"
#include "numeric/decimal_conversion.h"
#include "numeric/extended.h"

namespace {

using numeric::Extended;

// SplitMix64: the same sequence everywhere.
class Sequence {
 public:
  explicit Sequence(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  int between(int low, int high) {
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t state_;
};

// FNV-1a over the texts and bits fed to it, each followed by a separator.
class Hash {
 public:
  void add(const std::string& text) {
    for (const char c : text)
      addByte(static_cast<unsigned char>(c));
    addByte(0xFF);
  }
  void add(Extended x) {
    addWord(x.negative() ? 1 : 0);
    addWord(x.biasedExponent());
    addWord(x.significand());
  }
  void add(float f) { addWord(numeric::bitCast<std::uint32_t>(f)); }
  std::uint64_t value() const { return value_; }

 private:
  void addByte(unsigned char byte) {
    value_ ^= byte;
    value_ *= 0x100000001B3;
  }
  void addWord(std::uint64_t word) {
    for (int i = 0; i < 8; ++i)
      addByte(static_cast<unsigned char>(word >> (8 * i)));
  }
  std::uint64_t value_ = 0xCBF29CE484222325;
};

Extended withSign(Sequence& s, Extended x) {
  return s.next() % 2 != 0 ? -x : x;
}

// The values formatted: any value of the format, the range the program prints, the values next
// to the notation bounds and ties of the 16th digit, and what the reports print (a float widened,
// or a small whole number plus or minus it).
std::uint64_t formattedHash() {
  Sequence s(0x601D0001);
  Hash hash;
  auto format = [&](Extended x) { hash.add(console::formatNumber(x)); };
  for (int i = 0; i < 3000; ++i) {
    const int biased = s.between(0, Extended::maxBiasedExponent - 1);
    const std::uint64_t bits = s.next();
    const Extended x = biased == 0 ? Extended::fromBits(false, 0, bits >> s.between(1, 63))
                                   : Extended::fromBits(false, static_cast<std::uint16_t>(biased),
                                                        bits | Extended::integerBit);
    format(withSign(s, x));
  }
  for (int i = 0; i < 20000; ++i) {
    const int biased = Extended::exponentBias + s.between(-140, 140);
    format(withSign(s, Extended::fromBits(false, static_cast<std::uint16_t>(biased),
                                          s.next() | Extended::integerBit)));
  }
  for (int i = 0; i < 5000; ++i) {
    // The working value nearest a midpoint between two 16-digit decimals, and an exact tie.
    const std::uint64_t sixteen = 1000000000000000 + s.next() % 9000000000000000;
    // One draw a statement: the order in which a call's arguments are evaluated differs from
    // one processor's compiler to another's.
    const int exponent = s.between(-40, 30);
    const bool negative = s.next() % 2 != 0;
    format(numeric::fromDecimal(negative, sixteen * 10 + 5, exponent));
    format(withSign(s, Extended(sixteen / 10) + Extended(0.5)));
  }
  const Extended bounds[] = {Extended(1) / 10, Extended(1e16), Extended(1e15), Extended(1)};
  for (const Extended bound : bounds) {
    // A few units in the last place either side, within the bound's binade: a step below 1,
    // whose significand is the integer bit alone, formats the bound again.
    for (int step = -20; step <= 20; ++step) {
      const std::uint64_t significand = bound.significand() + static_cast<std::uint64_t>(step);
      format(Extended::isCanonical(bound.biasedExponent(), significand)
                 ? Extended::fromBits(false, bound.biasedExponent(), significand)
                 : bound);
    }
  }
  for (int i = 0; i < 20000; ++i) {
    const auto bits = static_cast<std::uint32_t>(s.next() % (std::uint64_t{0xFF} << 23));
    const Extended f(numeric::bitCast<float>(bits));
    const Extended k(s.between(0, 200));
    switch (s.between(0, 3)) {
      case 0:
        format(f);
        break;
      case 1:
        format(k + f);
        break;
      case 2:
        format(k - f);
        break;
      default:
        format(f - k);
        break;
    }
  }
  return hash.value();
}

// The entries read: mantissas of up to 18 digits (and some too long), points, signs, E and D
// exponents over the whole reading range and past it, and the radix forms.
std::uint64_t parsedHash() {
  Sequence s(0x601D0002);
  Hash hash;
  for (int i = 0; i < 30000; ++i) {
    std::string entry(static_cast<std::size_t>(s.between(0, 2)), ' ');
    entry += "  +-"[s.between(0, 3)];
    const int length = s.between(1, 19);
    std::string mantissa;
    for (int d = 0; d < length; ++d)
      mantissa += static_cast<char>('0' + s.between(0, 9));
    const int point = s.between(-1, length);
    if (point >= 0) mantissa.insert(static_cast<std::size_t>(point), 1, '.');
    entry += mantissa;
    if (s.between(0, 7) != 0) {
      entry += "EeDd"[s.between(0, 3)];
      const int exponent = s.between(-330, 330);
      entry += exponent < 0 ? "-" : (s.between(0, 1) != 0 ? "+" : "");
      entry += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    const Extended value = console::parseNumber(entry);
    hash.add(entry);
    hash.add(value);
    hash.add(value.toFloat());
  }
  for (int i = 0; i < 2000; ++i) {
    const char* const prefixes[] = {"&H", "&h", "&B", "&O", "&Q", "&"};
    std::string entry = prefixes[s.between(0, 5)];
    const int length = s.between(0, 17);
    for (int d = 0; d < length; ++d)
      entry += "0123456789ABCDEFx"[s.between(0, 16)];
    const Extended value = console::parseNumber(entry);
    hash.add(entry);
    hash.add(value);
  }
  return hash.value();
}

TEST(NumberGolden, FormattedTextsHashAsOnX86) {
  EXPECT_EQ(formattedHash(), 0xA043B35ECEE50DBFu);
}

TEST(NumberGolden, ParsedValuesHashAsOnX86) {
  EXPECT_EQ(parsedHash(), 0x583D363826EE5B72u);
}

}  // namespace
