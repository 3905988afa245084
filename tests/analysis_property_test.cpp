// The analysis against the independent reference of tests/analysis_reference.h over many random
// value sets (fixed seed, so a failure repeats). Each case runs ClassifyValues on the scripted
// host, from a blank screen; the screen must match the reference's rows row for row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis/classify_values.h"
#include "tests/analysis_reference.h"
#include "tests/screen_dump.h"

namespace {

using Random = std::mt19937_64;

// A random value: mostly clinical decimals, often a limit or a neighbour of one, sometimes near
// the baseline (tiny estimates in scientific notation) or of any magnitude up to overflow.
float draw(Random& rng, float low, float high, const std::vector<float>& limits) {
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
  };
  const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
  if (kind < 50) {
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.*f", std::uniform_int_distribution<int>(0, 3)(rng),
                  uniform(low, high));
    return std::strtof(typed, nullptr);
  }
  const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, limits.size() - 1)(rng);
  const float limit = limits[pick];
  if (kind < 68) return limit;
  if (kind < 78) {
    // A few float steps from a limit.
    const int steps = std::uniform_int_distribution<int>(-3, 3)(rng);
    float value = limit;
    for (int i = 0; i < std::abs(steps); ++i) {
      value = std::nextafter(value, steps < 0 ? -1e30f : 1e30f);
    }
    return value;
  }
  if (kind < 85) return limit + static_cast<float>(uniform(-1e-4, 1e-4));
  const float sign = uniform(0, 1) < 0.5 ? -1.0f : 1.0f;
  if (kind < 92) return sign * static_cast<float>(std::pow(10.0, uniform(-3, 37)));
  return sign * static_cast<float>(uniform(1e38, 3.4e38));  // sums of two of these overflow
}

TEST(AnalysisProperty, EveryReportAgainstAnIndependentReference) {
  Random rng(20261222);
  std::map<std::string, int> outcomes;
  int mismatches = 0;
  for (int i = 0; i < 3000; ++i) {
    state::ProgramState state;
    state::LabValues& lab = state.lab;
    lab.pco2 = draw(rng, 10, 90, {35, 40, 45, 60, 30});
    lab.ph = draw(rng, 6.9f, 7.9f, {7.35f, 7.39f, 7.40f, 7.41f, 7.3f, 7.5f});
    lab.na = draw(rng, 110, 170, {140, 137, 145});
    lab.cl = draw(rng, 75, 125, {100, 104, 110});
    lab.hco3 = draw(rng, 2, 60, {25, 28, 32, 20, 40});

    const analysis_reference::Expected expected =
        analysis_reference::analyse(lab.pco2, lab.ph, lab.na, lab.cl, lab.hco3);
    ++outcomes[expected.outcome];
    const testing_support::ScriptedRun run =
        testing_support::runScripted(console::Script(), [&](console::Console& c) {
          console::setColor(c, 15, 0);
          analysis::ClassifyValues(c, state);
        });

    const auto& rows = expected.layout.rows();
    bool same =
        run.end == (expected.fatal ? console::EndReason::fatalError : console::EndReason::waiting);
    for (int row = 1; row <= console::rows; ++row) {
      const std::size_t index = static_cast<std::size_t>(row - 1);
      same = same && testing_support::rowText(run.screen, row) ==
                         (index < rows.size() ? rows[index] : std::string());
    }
    if (!same && ++mismatches <= 5) {
      std::string wanted;
      for (const std::string& r : rows)
        wanted += r + "\n";
      char values[200];
      std::snprintf(values, sizeof values, "pco2 %.9g ph %.9g na %.9g cl %.9g hco3 %.9g", lab.pco2,
                    lab.ph, lab.na, lab.cl, lab.hco3);
      ADD_FAILURE() << values << " (" << expected.outcome << ")\nexpected:\n"
                    << wanted << "shown:\n"
                    << testing_support::screenText(run.screen);
    }
  }
  EXPECT_EQ(mismatches, 0);

  // The draw must keep reaching every routine, so that the comparison covers them all.
  for (const char* outcome :
       {"respiratory acidosis", "metabolic acidosis MA", "metabolic acidosis MAI", "mixed acidosis",
        "respiratory alkalosis", "metabolic alkalosis", "mixed alkalosis",
        "normal band, no evidence", "normal band, mismatch", "acidemia, no evidence",
        "acidemia, mismatch", "alkalemia, no evidence", "alkalemia, mismatch", "anion gap overflow",
        "metabolic acidosis overflow"}) {
    EXPECT_GE(outcomes[outcome], 5) << outcome;
  }
}

}  // namespace
