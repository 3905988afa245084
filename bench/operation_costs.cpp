// Each operation runs over a few thousand independent operand pairs, many rounds over; the figure
// is the fastest of several repetitions divided by the operations done, measured on the thread's
// CPU clock. The software operations are calls into the numeric library as the program makes
// them; the long double ones are inline machine instructions.
#include "bench/operation_costs.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "numeric/extended.h"

namespace bench {
namespace {

constexpr std::size_t pairs = 4096;
constexpr int rounds = 200;
constexpr int repetitions = 9;

std::int64_t threadCpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// Laboratory-like singles: 0.1 to 1000 with a few decimals, some negative.
std::vector<float> labValues(std::uint64_t seed) {
  std::vector<float> values;
  std::uint64_t state = seed;
  for (std::size_t i = 0; i < pairs; ++i) {
    state = state * 6364136223846793005 + 1442695040888963407;
    const auto hundredths = static_cast<std::int64_t>((state >> 33) % 100000) + 10;
    const float value = static_cast<float>(hundredths) / 100.0f;
    values.push_back((state >> 32 & 7) == 0 ? -value : value);
  }
  return values;
}

// Defeats the removal of results that nothing reads.
volatile std::uint64_t sink;

template <class Result, class Operand, class Operation>
double nanosecondsPerOperation(const std::vector<Operand>& a,
                               const std::vector<Operand>& b,
                               Operation operation) {
  std::vector<Result> out(a.size());
  double best = 1e30;
  for (int r = 0; r < repetitions; ++r) {
    const std::int64_t start = threadCpuNow();
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t i = 0; i < a.size(); ++i)
        out[i] = operation(a[i], b[i]);
    }
    const std::int64_t elapsed = threadCpuNow() - start;
    best = std::min(best, static_cast<double>(elapsed) /
                              (static_cast<double>(rounds) * static_cast<double>(a.size())));
    sink = sink + (out[static_cast<std::size_t>(r) % out.size()] == out[0] ? 1 : 0);
  }
  return best;
}

template <class T>
struct Operands {
  std::vector<T> a;
  std::vector<T> b;
};

// The same values for both types; the second operands are kept away from zero.
template <class T>
Operands<T> operands() {
  const std::vector<float> x = labValues(1);
  const std::vector<float> y = labValues(2);
  Operands<T> o;
  for (std::size_t i = 0; i < pairs; ++i) {
    // A sum of two singles, as most of the program's operands are once it has added.
    o.a.push_back(T(x[i]) + T(y[i]));
    o.b.push_back(T(y[i]));
  }
  return o;
}

template <class T, class ToFloat, class ToDouble>
std::vector<double> costs(ToFloat toFloat, ToDouble toDouble) {
  const Operands<T> o = operands<T>();
  return {
      nanosecondsPerOperation<T>(o.a, o.b, [](T x, T y) { return x + y; }),
      nanosecondsPerOperation<T>(o.a, o.b, [](T x, T y) { return x - y; }),
      nanosecondsPerOperation<T>(o.a, o.b, [](T x, T y) { return x * y; }),
      nanosecondsPerOperation<T>(o.a, o.b, [](T x, T y) { return x / y; }),
      nanosecondsPerOperation<bool>(o.a, o.b, [](T x, T y) { return x < y; }),
      nanosecondsPerOperation<float>(o.a, o.b, [&](T x, T) { return toFloat(x); }),
      nanosecondsPerOperation<double>(o.a, o.b, [&](T x, T) { return toDouble(x); }),
  };
}

}  // namespace

std::vector<OperationCost> measureOperationCosts() {
  using numeric::Extended;
  const std::vector<double> software = costs<Extended>([](Extended x) { return x.toFloat(); },
                                                       [](Extended x) { return x.toDouble(); });
  const std::vector<double> hardware =
      costs<long double>([](long double x) { return static_cast<float>(x); },
                         [](long double x) { return static_cast<double>(x); });
  const char* const names[] = {"a + b", "a - b",    "a * b",    "a / b",
                               "a < b", "to float", "to double"};
  std::vector<OperationCost> result;
  for (std::size_t i = 0; i < software.size(); ++i) {
    result.push_back({names[i], software[i], hardware[i]});
  }
  return result;
}

}  // namespace bench
