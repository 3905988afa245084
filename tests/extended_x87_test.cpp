// The software arithmetic of numeric::Extended against the x87 hardware, bit for bit: every
// operation on over a million operand pairs (seeded, so a failure repeats) drawn to stress
// rounding, subnormal results, overflow and the special values, every pair of the boundary
// sweep's operands, and a table of the NaN rules. Built on x86-64 only, where long double is the
// x87 extended format.
#include <gtest/gtest.h>

#include <cinttypes>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "numeric/bit_cast.h"
#include "numeric/extended.h"
#include "tests/extended_golden.h"
#include "tests/extended_operands.h"
#include "tests/x87_oracle.h"

namespace {

using numeric::Extended;
using operands::Kind;
using operands::Random;
using x87::Operation;

constexpr int shards = 4;
constexpr int pairsPerShard = 300'000;

std::string text(Extended x) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%c%04x:%016" PRIx64, x.negative() ? '-' : '+',
                x.biasedExponent(), x.significand());
  return buffer;
}

// Collects the first few mismatches so that a fault shows a handful of cases, not thousands.
class Mismatches {
 public:
  void add(const std::string& what) {
    if (count_++ < 10) shown_ += what + "\n";
  }
  ::testing::AssertionResult result() const {
    if (count_ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count_ << " mismatches, the first:\n" << shown_;
  }

 private:
  int count_ = 0;
  std::string shown_;
};

const char* symbol(Operation op) {
  switch (op) {
    case Operation::add:
      return "+";
    case Operation::subtract:
      return "-";
    case Operation::multiply:
      return "*";
    case Operation::divide:
      return "/";
  }
  return "?";
}

Kind kindOf(Operation op) {
  switch (op) {
    case Operation::multiply:
      return Kind::multiply;
    case Operation::divide:
      return Kind::divide;
    default:
      return Kind::add;
  }
}

// The hardware's result, the software's noted if it differs.
Extended compareOperation(Operation op, Extended a, Extended b, Mismatches& mismatches) {
  const Extended expected = x87::hardware(op, a, b);
  const Extended actual = x87::software(op, a, b);
  if (!x87::sameBits(expected, actual)) {
    mismatches.add(text(a) + " " + symbol(op) + " " + text(b) + ": " + text(actual) +
                   ", the x87 gives " + text(expected));
  }
  return expected;
}

std::string shardName(const ::testing::TestParamInfo<std::tuple<Operation, int>>& info) {
  static const char* const names[] = {"Add", "Subtract", "Multiply", "Divide"};
  return std::string(names[static_cast<int>(std::get<0>(info.param))]) + "_" +
         std::to_string(std::get<1>(info.param));
}

class ArithmeticAgainstX87 : public ::testing::TestWithParam<std::tuple<Operation, int>> {};

TEST_P(ArithmeticAgainstX87, GivesTheSameBits) {
  const auto [op, shard] = GetParam();
  Random random(0x5EED0000 + static_cast<std::uint64_t>(op) * 16 +
                static_cast<std::uint64_t>(shard));
  Mismatches mismatches;
  for (int i = 0; i < pairsPerShard; ++i) {
    const auto [a, b] = operands::pair(random, kindOf(op));
    compareOperation(op, a, b, mismatches);
    // The same pair the other way round, which matters for the NaN rules and for the
    // non-commutative operations.
    compareOperation(op, b, a, mismatches);
  }
  EXPECT_TRUE(mismatches.result());
}

INSTANTIATE_TEST_SUITE_P(EveryOperation,
                         ArithmeticAgainstX87,
                         ::testing::Combine(::testing::Values(Operation::add,
                                                              Operation::subtract,
                                                              Operation::multiply,
                                                              Operation::divide),
                                            ::testing::Range(0, shards)),
                         shardName);

// Every comparison operator and the three-way comparison, for pairs of all kinds, including
// equal values, zeros of both signs and NaNs.
TEST(ComparisonsAgainstX87, GiveTheSameAnswers) {
  Random random(0x5EED1000);
  Mismatches mismatches;
  for (int i = 0; i < shards * pairsPerShard; ++i) {
    auto [a, b] = operands::pair(random, Kind::add);
    if (random.below(8) == 0) b = a;
    const long double x = x87::toHardware(a);
    const long double y = x87::toHardware(b);
    const bool expected[] = {x == y, x != y, x<y, x <= y, x> y, x >= y,
                             (x <=> y) == std::partial_ordering::unordered};
    const bool actual[] = {a == b, a != b, a<b, a <= b, a> b, a >= b,
                           (a <=> b) == std::partial_ordering::unordered};
    for (int k = 0; k < 7; ++k) {
      if (expected[k] != actual[k]) {
        static const char* const names[] = {"==", "!=", "<", "<=", ">", ">=", "unordered"};
        mismatches.add(text(a) + " " + names[k] + " " + text(b) + ": " +
                       (actual[k] ? "true" : "false"));
      }
    }
  }
  EXPECT_TRUE(mismatches.result());
}

TEST(NarrowingAgainstX87, ToFloatGivesTheSameBits) {
  Random random(0x5EED2000);
  Mismatches mismatches;
  for (int i = 0; i < shards * pairsPerShard; ++i) {
    const Extended x = operands::forNarrowing(random, 23);
    const auto expected = numeric::bitCast<std::uint32_t>(static_cast<float>(x87::toHardware(x)));
    const auto actual = numeric::bitCast<std::uint32_t>(x.toFloat());
    if (expected != actual) {
      char line[96];
      std::snprintf(line, sizeof line, "%s: %08x, the x87 gives %08x", text(x).c_str(), actual,
                    expected);
      mismatches.add(line);
    }
  }
  EXPECT_TRUE(mismatches.result());
}

TEST(NarrowingAgainstX87, ToDoubleGivesTheSameBits) {
  Random random(0x5EED3000);
  Mismatches mismatches;
  for (int i = 0; i < shards * pairsPerShard; ++i) {
    const Extended x = operands::forNarrowing(random, 52);
    const auto expected = numeric::bitCast<std::uint64_t>(static_cast<double>(x87::toHardware(x)));
    const auto actual = numeric::bitCast<std::uint64_t>(x.toDouble());
    if (expected != actual) {
      char line[96];
      std::snprintf(line, sizeof line, "%s: %016" PRIx64 ", the x87 gives %016" PRIx64,
                    text(x).c_str(), actual, expected);
      mismatches.add(line);
    }
  }
  EXPECT_TRUE(mismatches.result());
}

// Doubles of every kind (random bits, subnormals, zeros, infinities, quiet and signaling NaNs),
// floats, and integers of every length widen exactly as the hardware widens them.
TEST(WideningAgainstX87, FromDoubleFloatAndIntegersGivesTheSameBits) {
  Random random(0x5EED4000);
  Mismatches mismatches;
  auto check = [&](Extended actual, long double expected, const std::string& what) {
    if (!x87::sameBits(actual, x87::fromHardware(expected))) {
      mismatches.add(what + ": " + text(actual) + ", the x87 gives " +
                     text(x87::fromHardware(expected)));
    }
  };
  for (int i = 0; i < shards * pairsPerShard; ++i) {
    std::uint64_t bits = random.next();
    switch (random.below(4)) {
      case 0:
        bits &= 0x800FFFFFFFFFFFFF;  // a zero or subnormal
        break;
      case 1:
        bits |= 0x7FF0000000000000;  // an infinity or NaN
        if (random.coin()) bits &= 0xFFF0000000000000 | random.below(4);
        break;
      default:
        break;
    }
    const double d = numeric::bitCast<double>(bits);
    check(Extended(d), static_cast<long double>(d), "double " + std::to_string(bits));
    const float f = numeric::bitCast<float>(static_cast<std::uint32_t>(bits >> 32));
    check(Extended(f), static_cast<long double>(f), "float " + std::to_string(bits >> 32));

    const std::uint64_t u = random.next() >> random.between(0, 63);
    const auto s = static_cast<std::int64_t>(random.coin() ? u : ~u + 1);
    const auto n = static_cast<std::int32_t>(bits);
    check(Extended(u), static_cast<long double>(u), "uint64 " + std::to_string(u));
    check(Extended(s), static_cast<long double>(s), "int64 " + std::to_string(s));
    check(Extended(n), static_cast<long double>(n), "int " + std::to_string(n));
  }
  EXPECT_TRUE(mismatches.result());
}

// The NaN results, case by case, in both operand orders: which NaN wins between two (quiet over
// signaling, then the larger significand, then the positive sign), that the winner comes back
// quiet, and that invalid operations give the default NaN whatever the signs.
TEST(NaNRulesAgainstX87, MatchTheHardware) {
  const std::uint64_t quiet = Extended::integerBit | (std::uint64_t{1} << 62);
  const std::uint64_t signaling = Extended::integerBit;
  const std::uint64_t payloads[] = {quiet,
                                    quiet | 1,
                                    quiet | 2,
                                    quiet | 0x123456789,
                                    signaling | 1,
                                    signaling | 2,
                                    signaling | (std::uint64_t{1} << 61)};
  std::vector<Extended> values;
  for (const std::uint64_t p : payloads) {
    for (const bool negative : {false, true}) {
      values.push_back(Extended::fromBits(negative, Extended::maxBiasedExponent, p));
    }
  }
  for (const bool negative : {false, true}) {
    values.push_back(Extended::fromBits(negative, 0, 0));
    values.push_back(Extended::infinity(negative));
    values.push_back(Extended(negative ? -1.5 : 1.5));
    values.push_back(Extended::fromBits(negative, 0, 1));
  }
  Mismatches mismatches;
  for (const Operation op :
       {Operation::add, Operation::subtract, Operation::multiply, Operation::divide}) {
    for (const Extended a : values) {
      for (const Extended b : values)
        compareOperation(op, a, b, mismatches);
    }
  }
  EXPECT_TRUE(mismatches.result());
}

// The golden set of operations and conversions, computed by the hardware, hashes to the value that
// the software type must give on every platform.
struct HardwareArithmetic {
  Extended add(Extended a, Extended b) const { return x87::hardware(Operation::add, a, b); }
  Extended subtract(Extended a, Extended b) const {
    return x87::hardware(Operation::subtract, a, b);
  }
  Extended multiply(Extended a, Extended b) const {
    return x87::hardware(Operation::multiply, a, b);
  }
  Extended divide(Extended a, Extended b) const { return x87::hardware(Operation::divide, a, b); }
  std::partial_ordering compare(Extended a, Extended b) const {
    return x87::toHardware(a) <=> x87::toHardware(b);
  }
  float toFloat(Extended x) const { return static_cast<float>(x87::toHardware(x)); }
  double toDouble(Extended x) const { return static_cast<double>(x87::toHardware(x)); }
  Extended fromFloat(float x) const { return x87::fromHardware(x); }
  Extended fromDouble(double x) const { return x87::fromHardware(x); }
  Extended fromInt64(std::int64_t x) const {
    return x87::fromHardware(static_cast<long double>(x));
  }
  Extended fromUint64(std::uint64_t x) const {
    return x87::fromHardware(static_cast<long double>(x));
  }
};

TEST(GoldenHashOnX87, TheHardwareGivesTheCheckedInValue) {
  EXPECT_EQ(golden::hashOfResults(HardwareArithmetic{}), golden::expectedHash);
}

// The hardware's results, each compared with the software's on the way.
class CheckedArithmetic {
 public:
  explicit CheckedArithmetic(Mismatches& mismatches) : mismatches_(mismatches) {}

  Extended add(Extended a, Extended b) const { return checked(Operation::add, a, b); }
  Extended subtract(Extended a, Extended b) const { return checked(Operation::subtract, a, b); }
  Extended multiply(Extended a, Extended b) const { return checked(Operation::multiply, a, b); }
  Extended divide(Extended a, Extended b) const { return checked(Operation::divide, a, b); }
  std::partial_ordering compare(Extended a, Extended b) const {
    const long double x = x87::toHardware(a);
    const long double y = x87::toHardware(b);
    const std::partial_ordering expected = x <=> y;
    if ((a <=> b) != expected || (a == b) != (x == y)) {
      mismatches_.add("comparing " + text(a) + " with " + text(b));
    }
    return expected;
  }
  float toFloat(Extended x) const {
    const float expected = static_cast<float>(x87::toHardware(x));
    if (numeric::bitCast<std::uint32_t>(x.toFloat()) != numeric::bitCast<std::uint32_t>(expected)) {
      mismatches_.add("toFloat of " + text(x));
    }
    return expected;
  }
  double toDouble(Extended x) const {
    const double expected = static_cast<double>(x87::toHardware(x));
    if (numeric::bitCast<std::uint64_t>(x.toDouble()) !=
        numeric::bitCast<std::uint64_t>(expected)) {
      mismatches_.add("toDouble of " + text(x));
    }
    return expected;
  }

 private:
  Extended checked(Operation op, Extended a, Extended b) const {
    return compareOperation(op, a, b, mismatches_);
  }

  Mismatches& mismatches_;
};

// The boundary sweep, case by case against the hardware, and the hardware's results hash to the
// value that the software type must give on every platform.
TEST(BoundarySweepAgainstX87, GivesTheSameBitsAndTheCheckedInHash) {
  Mismatches mismatches;
  EXPECT_EQ(golden::hashOfBoundarySweep(CheckedArithmetic(mismatches)), golden::boundarySweepHash);
  EXPECT_TRUE(mismatches.result());
}

}  // namespace
