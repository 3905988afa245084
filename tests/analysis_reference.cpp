// The independent reference for the analysis.
#include "tests/analysis_reference.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace analysis_reference {
namespace {

// A value of the working format: 64-bit significand, each operation rounded to nearest, ties to
// even. MPFR's exponent range covers everything the analysis can reach, so nothing is subnormal.
class Extended {
 public:
  // Every constructor delegates here first, because an mpfr_t must be initialised before it is
  // set. The value is NaN until something is assigned.
  Extended() { mpfr_init2(v_, 64); }
  // Any float or double fits in 64 bits, so these conversions are exact: Extended(7.39) keeps the
  // double's own representation error.
  explicit Extended(float f) : Extended() { mpfr_set_flt(v_, f, MPFR_RNDN); }
  explicit Extended(double d) : Extended() { mpfr_set_d(v_, d, MPFR_RNDN); }
  // A deep copy. Copying v_ member by member would share one significand, which both destructors
  // would then clear.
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
  // Negative, zero or positive, like a three-way comparison. A NaN operand would also give zero
  // and so pass for equal.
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
    // Fixed notation covers 0.1 up to, but not including, 1e16. The lower limit is tested as ten
    // times the value against 1 because 0.1 has no exact binary form.
    const bool scientific = mpfr_cmp_ui(tenTimes, 1) < 0 || mpfr_cmp_d(magnitude, 1e16) >= 0;
    char buffer[32];
    mpfr_exp_t exponent = 0;  // magnitude = 0.d1d2...d16 x 10^exponent
    // The digits come without a point or trailing blanks: 23.75 gives "2375000000000000" with
    // exponent 2.
    mpfr_get_str(buffer, &exponent, 10, 16, magnitude, MPFR_RNDN);
    mpfr_clear(magnitude);
    mpfr_clear(tenTimes);
    const std::string digits = buffer;
    auto stripped = [](std::string s) {
      // For a string of zeros only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // whole string is erased.
      s.erase(s.find_last_not_of('0') + 1);
      return s;
    };
    if (scientific) {
      const std::string rest = stripped(digits.substr(1));
      // MPFR puts the point before the first digit, this notation after it. 0.03125 has digits
      // 3125... and exponent -1, so it prints as 3.125E-002.
      const long power = exponent - 1;
      std::string power3 = std::to_string(std::labs(power));
      // The min keeps the unsigned subtraction from wrapping should the power ever have more than
      // three digits.
      power3.insert(0, 3 - std::min<std::size_t>(3, power3.size()), '0');
      out += digits.substr(0, 1) + (rest.empty() ? "" : "." + rest) + "E" +
             (power < 0 ? "-" : "+") + power3;
    } else if (exponent >= 16) {
      // Rounding to 16 digits can carry into a 17th place: 9999999999999999.75 gives
      // 1000000000000000 with exponent 17, so one zero is added.
      out += digits + std::string(static_cast<std::size_t>(exponent - 16), '0');
    } else if (exponent > 0) {
      const std::string fraction = stripped(digits.substr(static_cast<std::size_t>(exponent)));
      out += digits.substr(0, static_cast<std::size_t>(exponent)) +
             (fraction.empty() ? "" : "." + fraction);
    } else {
      // Fixed notation starts at 0.1, so the exponent is 0 here and no zeros are inserted: 0.25
      // prints as ".25", without a leading 0.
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

}  // namespace

void Layout::print(const std::string& text) {
  // A text longer than 80 characters never fits, so even on a blank row it first leaves an empty
  // one. That is where the empty row above each anion-gap note comes from.
  if (current_.size() + text.size() > 80) lineEnd();
  for (const char character : text) {
    current_ += character;
    if (current_.size() == 80) lineEnd();
  }
}

void Layout::lineEnd() {
  written_.push_back(current_);
  current_.clear();
}

// A text that ends exactly in column 80 has already left its row, so the line end here adds an
// empty one.
void Layout::line(const std::string& text) {
  print(text);
  lineEnd();
}

void Layout::error(int position) {
  lineEnd();  // the report's own line end below the cursor
  // The row stays pending: rows() includes it, written() does not.
  current_ = "Error 6  at pgm-ctr: " + std::to_string(position) + " ";
}

std::vector<std::string> Layout::rows() const {
  std::vector<std::string> rows = written_;
  if (!current_.empty()) rows.push_back(current_);
  for (std::string& row : rows)
    row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

Expected analyse(float pco2, float ph, float na, float cl, float hco3) {
  Expected e;
  Layout& out = e.layout;
  const Extended p(pco2), h(hco3);
  // The grouping matters, since each operation rounds. The unrounded gap is kept beside the stored
  // float because the metabolic acidosis branch decides its code from it.
  const Extended gapUnrounded = Extended(na) - (h + Extended(cl));
  const float anionGap = gapUnrounded.single();
  if (std::isinf(anionGap)) {
    e.outcome = "anion gap overflow";
    e.fatal = true;
    out.error(301);
    return e;
  }
  const Extended gap(anionGap);
  // A gap of exactly 9 counts as low, but one of exactly 14 does not count as high.
  const bool lowGap = compare(gap, whole(9)) <= 0;
  const bool highGap = compare(gap, whole(14)) > 0;
  const Extended phValue(ph);
  // The limits are doubles and ph is a float. 7.39 as a float lies below the double, so it is
  // acidemia; 7.41 also lies below its double, so it stays in the normal band.
  const bool acidemia = compare(phValue, Extended(7.39)) <= 0;
  const bool alkalemia = !acidemia && compare(phValue, Extended(7.41)) >= 0;

  // Bicarbonate alone decides, 25 and 32 included. It appends to e.outcome, so the caller must set
  // the prefix first.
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
    // On overflow the Error line is already laid out and `stored` is unchanged, so the caller must
    // return e at once.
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

  // All four limits are strict: a value exactly on one is neither high nor low and can leave the
  // case to the fallback.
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
    // For pCO2 51 this is 4 * (11 / 10), stored as 4.400000095367432. The sum with 28 below uses
    // that float, but is itself rounded only to 64 bits.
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
    e.clearsFirst = true;
    out.line("                PATIENT HAS METABOLIC ACIDOSIS");
    out.lineEnd();
    out.lineEnd();
    if (!store(Extended(1.25) * (whole(28) - h), 312, stored)) return e;
    Extended excess;
    // Taken from the unrounded gap: with na 114, cl 100 and hco3 -2^-30 the printed gap is 14, yet
    // the excess is above zero and the outcome is MAI.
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
    // Strictly below 9, unlike lowGap, so a gap of exactly 9 gets no note in this report.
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
    e.waitsForAnswer = true;
  } else if (acidemia) {
    e.outcome = "acidemia, ";
    fallback();
  } else if (lowPco2 && !highHco3) {
    e.outcome = "respiratory alkalosis";
    e.clearsFirst = true;
    out.line("PATIENT HAS RESP ALKALOSIS.");
    out.line("IF PCO2 <17 ALKALOSIS IS PROBABLY CHRONIC ");
    // Dividing by 10 before applying the factor is part of the result, since multiplying by 0.1
    // could round differently. pCO2 30 gives 2.5, printed as 24.5.
    if (!store(Extended(2.5) * ((whole(40) - p) / whole(10)), 314, stored)) return e;
    out.print("COMPENSATION SHOULD SET HCO3 TO ");
    out.print((whole(27) - stored).text());
    out.line(" OTHERWISE CONSIDER A MIXED DISORDER.");
    if (lowGap) out.line(lowGapNote);
  } else if (!lowPco2 && highHco3) {
    e.outcome = "metabolic alkalosis";
    e.clearsFirst = true;
    out.line("PATIENT HAS METABOLIC ALKALOSIS");
    // 0.8 is the double, slightly above the decimal. HCO3 40 gives 9.6 as a float, and the printed
    // sum is 49.60000038146973.
    if (!store(Extended(0.8) * (h - whole(28)), 315, stored)) return e;
    out.print("COMPENSATION SHOULD GIVE PCO2 OF ");
    out.print((whole(40) + stored).text());
    out.lineEnd();
    out.print("IF THE PCO2 IS SIGNIFICANTLY > OR < ");
    out.print((whole(40) + stored).text());
    // This sentence always wraps: 36 characters before the figure, at least 3 for it and 43 here
    // exceed 80.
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
    e.waitsForAnswer = true;
  } else {
    // Left over here: pCO2 of 35 or more with HCO3 of 32 or less.
    e.outcome = "alkalemia, ";
    fallback();
  }
  return e;
}

}  // namespace analysis_reference
