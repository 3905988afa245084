// The analysis against an independent reference over many random value sets (fixed seed, so a
// failure repeats). Each case runs ClassifyValues on the scripted host; the reference computes
// every expression with MPFR, rounding to a 64-bit significand after each operation and to a
// 32-bit float where a value is stored, decides the band, the pattern and the notes from those
// values, formats each printed figure from its exact decimal expansion, and lays out the rows the
// report should leave. The screen must match row for row.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis/classify_values.h"
#include "tests/screen_dump.h"

namespace {

using Random = std::mt19937_64;

// A value of the working format: 64-bit significand, each operation rounded to nearest, ties to
// even. MPFR's exponent range covers everything the analysis can reach, so nothing is subnormal.
class Extended {
 public:
  Extended() { mpfr_init2(v_, 64); }
  explicit Extended(float f) : Extended() { mpfr_set_flt(v_, f, MPFR_RNDN); }
  explicit Extended(double d) : Extended() { mpfr_set_d(v_, d, MPFR_RNDN); }
  Extended(const Extended& o) : Extended() { mpfr_set(v_, o.v_, MPFR_RNDN); }
  Extended& operator=(const Extended& o) {
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  ~Extended() { mpfr_clear(v_); }

  friend Extended operator+(const Extended& a, const Extended& b) {
    Extended r;
    mpfr_add(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  friend Extended operator-(const Extended& a, const Extended& b) {
    Extended r;
    mpfr_sub(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  friend Extended operator*(const Extended& a, const Extended& b) {
    Extended r;
    mpfr_mul(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  friend Extended operator/(const Extended& a, const Extended& b) {
    Extended r;
    mpfr_div(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  friend int compare(const Extended& a, const Extended& b) { return mpfr_cmp(a.v_, b.v_); }

  // Rounded to a 32-bit float as a store does; infinite when too large.
  float single() const { return mpfr_get_flt(v_, MPFR_RNDN); }

  // The display text: sign position, 16 significant digits in fixed or scientific notation, one
  // blank, worked out from the exact value.
  std::string text() const {
    if (mpfr_zero_p(v_)) return " 0 ";
    std::string out = mpfr_sgn(v_) < 0 ? "-" : " ";
    mpfr_t magnitude, tenTimes;
    mpfr_init2(magnitude, 64);
    mpfr_init2(tenTimes, 128);
    mpfr_abs(magnitude, v_, MPFR_RNDN);
    mpfr_mul_ui(tenTimes, magnitude, 10, MPFR_RNDN);  // exact at 128 bits
    const bool scientific = mpfr_cmp_ui(tenTimes, 1) < 0 || mpfr_cmp_d(magnitude, 1e16) >= 0;
    char buffer[32];
    mpfr_exp_t exponent = 0;  // magnitude = 0.d1d2...d16 x 10^exponent
    mpfr_get_str(buffer, &exponent, 10, 16, magnitude, MPFR_RNDN);
    mpfr_clear(magnitude);
    mpfr_clear(tenTimes);
    const std::string digits = buffer;
    auto stripped = [](std::string s) {
      s.erase(s.find_last_not_of('0') + 1);
      return s;
    };
    if (scientific) {
      const std::string rest = stripped(digits.substr(1));
      const long power = exponent - 1;
      std::string power3 = std::to_string(std::labs(power));
      power3.insert(0, 3 - std::min<std::size_t>(3, power3.size()), '0');
      out += digits.substr(0, 1) + (rest.empty() ? "" : "." + rest) + "E" +
             (power < 0 ? "-" : "+") + power3;
    } else if (exponent >= 16) {
      out += digits + std::string(static_cast<std::size_t>(exponent - 16), '0');
    } else if (exponent > 0) {
      const std::string fraction = stripped(digits.substr(static_cast<std::size_t>(exponent)));
      out += digits.substr(0, static_cast<std::size_t>(exponent)) +
             (fraction.empty() ? "" : "." + fraction);
    } else {
      out += "." + std::string(static_cast<std::size_t>(-exponent), '0') + stripped(digits);
    }
    return out + " ";
  }

 private:
  mpfr_t v_;
};

Extended whole(int n) {
  return Extended(static_cast<double>(n));
}

const std::string lowGapNote =
    "THE ANION GAP IS DECREASED - R/O MULTIPLE MYELOMA, HYPOALBUMINEMIA, BROMIDE POISONING.";
const std::string highGapNote =
    "THE ANION GAP IS INCREASED BUT ACIDOSIS IS NOT PRESENT. IS THE PATIENT RECEIVING SODIUM AS "
    "LACTATE ,ACETATE, CITRATE, TICARCILLIN, CARBENICILLIN? ALSO CHECK FOR ALKALEMIA";

// The rows a report should leave, from row 1, column 1 of a blank screen, built text by text.
class Layout {
 public:
  // A text printed at the cursor: a line end first when it does not fit the rest of the row,
  // then its characters one by one, writing column 80 moving on to the next row at once.
  void print(const std::string& text) {
    if (current_.size() + text.size() > 80) lineEnd();
    for (const char character : text) {
      current_ += character;
      if (current_.size() == 80) lineEnd();
    }
  }
  void lineEnd() {
    current_.erase(current_.find_last_not_of(' ') + 1);
    rows_.push_back(current_);
    current_.clear();
  }
  void line(const std::string& text) {
    print(text);
    lineEnd();
  }
  void error(int position) {
    lineEnd();  // the report's own line end below the cursor
    current_ = "Error 6  at pgm-ctr: " + std::to_string(position);
    lineEnd();
  }
  const std::vector<std::string>& rows() const { return rows_; }

 private:
  std::vector<std::string> rows_;
  std::string current_;
};

struct Expected {
  std::string outcome;  // which routine ran, or where the program ended
  Layout layout;
  bool fatal = false;
};

// The reference analysis of one value set.
Expected analyse(float pco2, float ph, float na, float cl, float hco3) {
  Expected e;
  Layout& out = e.layout;
  const Extended p(pco2), h(hco3);
  const Extended gapUnrounded = Extended(na) - (h + Extended(cl));
  const float anionGap = gapUnrounded.single();
  if (std::isinf(anionGap)) {
    e.outcome = "anion gap overflow";
    e.fatal = true;
    out.error(301);
    return e;
  }
  const Extended gap(anionGap);
  const bool lowGap = compare(gap, whole(9)) <= 0;
  const bool highGap = compare(gap, whole(14)) > 0;
  const Extended phValue(ph);
  const bool acidemia = compare(phValue, Extended(7.39)) <= 0;
  const bool alkalemia = !acidemia && compare(phValue, Extended(7.41)) >= 0;

  auto fallback = [&] {
    if (compare(h, whole(25)) >= 0 && compare(h, whole(32)) <= 0) {
      e.outcome += "no evidence";
      out.line("NO EVIDENCE OF ACID-BASE DISORDER");
      out.lineEnd();
      out.lineEnd();
      if (compare(phValue, Extended(7.35)) >= 0 && highGap) out.line(highGapNote);
      if (lowGap) out.line(lowGapNote);
    } else {
      e.outcome += "mismatch";
      out.line("DATA MISMATCH; RECHECK LAB VALUES");
      out.lineEnd();
    }
  };
  // A stored intermediate; false when it overflows and the program ends there.
  auto store = [&](const Extended& value, int position, Extended& stored) {
    const float single = value.single();
    if (std::isinf(single)) {
      e.outcome += " overflow";
      e.fatal = true;
      out.error(position);
      return false;
    }
    stored = Extended(single);
    return true;
  };

  const bool highPco2 = compare(p, whole(45)) > 0;
  const bool lowHco3 = compare(h, whole(25)) < 0;
  const bool lowPco2 = compare(p, whole(35)) < 0;
  const bool highHco3 = compare(h, whole(32)) > 0;
  Extended stored;
  if (!acidemia && !alkalemia) {
    e.outcome = "normal band, ";
    fallback();
  } else if (acidemia && highPco2 && !lowHco3) {
    e.outcome = "respiratory acidosis";
    out.line("PATIENT HAS RESP ACIDOSIS.");
    out.line("IF HCO3 > 30 THEN ");
    if (!store(whole(4) * ((p - whole(40)) / whole(10)), 311, stored)) return e;
    out.print("FOR COMPENSATION OF CHRONIC R-A HCO3 SHOULD BE ABOUT ");
    out.print(stored.text());
    out.line(" ABOVE BASELINE");
    out.print("IF ");
    out.print((whole(28) + stored).text());
    out.line(" IS +/- 1.5 MEQ > OR < ACTUAL HCO3 CONSIDER A MIXED DISORDER.");
    if (lowGap) out.line(lowGapNote);
  } else if (acidemia && !highPco2 && lowHco3) {
    e.outcome = "metabolic acidosis";
    out.line("                PATIENT HAS METABOLIC ACIDOSIS");
    out.lineEnd();
    out.lineEnd();
    if (!store(Extended(1.25) * (whole(28) - h), 312, stored)) return e;
    Extended excess;
    if (!store(gapUnrounded - whole(14), 313, excess)) return e;
    const bool increased = compare(excess, whole(0)) > 0;
    e.outcome += increased ? " MAI" : " MA";
    out.print("PROPER COMPENSATION SHOULD SET PCO2 TO ");
    out.print((whole(40) - stored).text());
    out.lineEnd();
    out.line("IF THIS IS NOT THE CASE R/O A MIXED DISORDER");
    out.lineEnd();
    out.lineEnd();
    out.print("ANION GAP= ");
    out.print(gap.text());
    out.lineEnd();
    if (!increased && compare(gap, whole(9)) < 0) out.line(lowGapNote);
  } else if (acidemia && highPco2 && lowHco3) {
    e.outcome = "mixed acidosis";
    out.line("MIXED ACIDOSIS DISORDER IS POSSIBLE");
    if (lowGap) {
      out.line(lowGapNote);
      out.lineEnd();
    }
    out.line(" FOR A DIFFERENTIAL DIAGNOSIS OF ACIDOSIS TYPE D. PRESS <ENTER> TO QUIT");
    out.print("? ");
  } else if (acidemia) {
    e.outcome = "acidemia, ";
    fallback();
  } else if (lowPco2 && !highHco3) {
    e.outcome = "respiratory alkalosis";
    out.line("PATIENT HAS RESP ALKALOSIS.");
    out.line("IF PCO2 <17 ALKALOSIS IS PROBABLY CHRONIC ");
    if (!store(Extended(2.5) * ((whole(40) - p) / whole(10)), 314, stored)) return e;
    out.print("COMPENSATION SHOULD SET HCO3 TO ");
    out.print((whole(27) - stored).text());
    out.line(" OTHERWISE CONSIDER A MIXED DISORDER.");
    if (lowGap) out.line(lowGapNote);
  } else if (!lowPco2 && highHco3) {
    e.outcome = "metabolic alkalosis";
    out.line("PATIENT HAS METABOLIC ALKALOSIS");
    if (!store(Extended(0.8) * (h - whole(28)), 315, stored)) return e;
    out.print("COMPENSATION SHOULD GIVE PCO2 OF ");
    out.print((whole(40) + stored).text());
    out.lineEnd();
    out.print("IF THE PCO2 IS SIGNIFICANTLY > OR < ");
    out.print((whole(40) + stored).text());
    out.line(" THERE IS A POSSIBILITY OF A MIXED DISORDER");
    out.lineEnd();
    if (highGap) out.line(" THE ANION GAP IS ELEVATED WHICH CAN OCCUR IN ALKALEMIC STATES");
    if (lowGap) out.line(lowGapNote);
  } else if (lowPco2 && highHco3) {
    e.outcome = "mixed alkalosis";
    out.line(" MIXED ALKALOSIS DISORDER IS POSSIBLE");
    out.lineEnd();
    if (lowGap) out.line(lowGapNote);
    out.lineEnd();
    out.line("FOR A DIFFERENTIAL OF ALKALOSIS TYPE D, OR <ENTER> TO QUIT");
    out.print("? ");
  } else {
    e.outcome = "alkalemia, ";
    fallback();
  }
  if (!e.fatal && e.outcome.rfind("mixed", 0) == 0) out.lineEnd();  // the row of "? "
  return e;
}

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

    const Expected expected = analyse(lab.pco2, lab.ph, lab.na, lab.cl, lab.hco3);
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
