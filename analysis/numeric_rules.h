// The numbers the analysis decides and computes with. Every expression is evaluated in the 80-bit
// extended format, one operation at a time in the order of its formula, from the stored 32-bit
// values; a stored value widens without change and is compared with its limit exactly, with no
// tolerance. The pH limits and the factors 0.8, 1.25 and 2.5 are the 64-bit doubles nearest those
// decimals, widened (never the extended value nearest the decimal); every other constant of the
// analysis is a whole number, exact in any format, and is written where it is used.
#pragma once

#include "flow/program_state.h"

namespace analysis {

// A stored 32-bit value in the working format.
inline long double widen(float stored) {
  return static_cast<long double>(stored);
}

// The pH bands: at or below the acidemia limit, at or above the alkalemia limit, normal between.
// A pH typed as 7.39, 7.41 or 7.35 is stored just below the limit of the same name.
inline constexpr long double acidemiaPhLimit = static_cast<long double>(7.39);
inline constexpr long double alkalemiaPhLimit = static_cast<long double>(7.41);
// The pH from which a normal bicarbonate with a high anion gap earns the high-gap note.
inline constexpr long double highGapNotePh = static_cast<long double>(7.35);

// The compensation factors.
inline constexpr long double pco2RisePerHco3 = static_cast<long double>(0.8);
inline constexpr long double pco2FallPerHco3 = static_cast<long double>(1.25);
inline constexpr long double hco3FallPer10Pco2 = static_cast<long double>(2.5);

// The anion gap as computed, before it is stored: na - (hco3 + cl), the sum taken first.
inline long double unroundedAnionGap(const flow::LabValues& lab) {
  const long double measuredAnions = widen(lab.hco3) + widen(lab.cl);
  return widen(lab.na) - measuredAnions;
}

}  // namespace analysis
