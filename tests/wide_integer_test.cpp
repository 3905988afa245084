// The 128-bit helper of the working format's arithmetic: the plain 64-bit forms of the product and
// the quotient, which a compiler without a 128-bit integer would use, give the same results as
// the forms in use, and both satisfy the defining identities.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "numeric/wide_integer.h"
#include "tests/extended_operands.h"

namespace {

using numeric::wide::Wide;

std::vector<std::uint64_t> edgeWords() {
  return {0,
          1,
          2,
          0xFFFFFFFF,
          0x100000000,
          0x1FFFFFFFF,
          0x7FFFFFFFFFFFFFFF,
          0x8000000000000000,
          0x8000000000000001,
          0xFFFFFFFF00000000,
          0xFFFFFFFFFFFFFFFE,
          0xFFFFFFFFFFFFFFFF};
}

void checkProduct(std::uint64_t a, std::uint64_t b) {
  const Wide product = numeric::wide::multiply(a, b);
  ASSERT_EQ(numeric::wide::plainMultiply(a, b), product) << a << " * " << b;
  // The low half is the wrapped product, and the product divided by a non-zero factor gives the
  // other factor back.
  ASSERT_EQ(product.low, a * b);
  if (a != 0 && product.high < a) {
    const auto [quotient, remainder] = numeric::wide::plainDivide(product, a);
    ASSERT_EQ(quotient, b);
    ASSERT_EQ(remainder, 0u);
  }
}

void checkQuotient(Wide dividend, std::uint64_t divisor) {
  const auto result = numeric::wide::divide(dividend, divisor);
  ASSERT_EQ(numeric::wide::plainDivide(dividend, divisor), result)
      << dividend.high << ":" << dividend.low << " / " << divisor;
  ASSERT_LT(result.remainder, divisor);
  ASSERT_EQ(numeric::wide::add(numeric::wide::multiply(result.quotient, divisor),
                               Wide{0, result.remainder}),
            dividend);
}

TEST(WideInteger, ProductsOfEdgeAndRandomWords) {
  const std::vector<std::uint64_t> words = edgeWords();
  for (const std::uint64_t a : words) {
    for (const std::uint64_t b : words)
      checkProduct(a, b);
  }
  operands::Random random(0x3175);
  for (int i = 0; i < 200'000; ++i) {
    const std::uint64_t a = random.next() >> random.below(64);
    checkProduct(a, random.next() >> random.below(64));
  }
}

TEST(WideInteger, QuotientsOfEdgeAndRandomDividends) {
  const std::vector<std::uint64_t> words = edgeWords();
  for (const std::uint64_t divisor : words) {
    if (divisor == 0) continue;
    for (const std::uint64_t high : words) {
      for (const std::uint64_t low : words) {
        if (high < divisor) checkQuotient({high, low}, divisor);
      }
    }
    checkQuotient({divisor - 1, ~std::uint64_t{0}}, divisor);  // the largest quotient
  }
  operands::Random random(0x3176);
  for (int i = 0; i < 200'000; ++i) {
    const std::uint64_t divisor = (random.next() >> random.below(64)) | 1;
    const std::uint64_t high = random.next() % divisor;
    checkQuotient({high, random.next()}, divisor);
  }
}

}  // namespace
