// The numbers the analysis decides and computes with. Every expression is evaluated in the 80-bit
// extended format, one operation at a time in the order of its formula, from the stored 32-bit
// values; a stored value widens without change and is compared with its limit exactly, with no
// tolerance. The pH limits and the factors 0.8, 1.25 and 2.5 are the 64-bit doubles nearest those
// decimals, widened (never the extended value nearest the decimal); every other constant of the
// analysis is a whole number, exact in any format, and is written where it is used.
#pragma once

#include "numeric/extended.h"
#include "state/program_state.h"

namespace analysis {

using numeric::Extended;

// A stored 32-bit value in the working format.
inline Extended widen(float stored) {
  return Extended(stored);
}

// The pH bands: at or below the acidemia limit, at or above the alkalemia limit, normal between.
// A pH typed as 7.39, 7.41 or 7.35 is stored just below the limit of the same name.
inline constexpr Extended acidemiaPhLimit = Extended(7.39);
inline constexpr Extended alkalemiaPhLimit = Extended(7.41);
// The pH from which a normal bicarbonate with a high anion gap earns the high-gap note.
inline constexpr Extended highGapNotePh = Extended(7.35);

// The compensation factors.
inline constexpr Extended pco2RisePerHco3 = Extended(0.8);
inline constexpr Extended pco2FallPerHco3 = Extended(1.25);
inline constexpr Extended hco3FallPer10Pco2 = Extended(2.5);

// The anion gap as computed, before it is stored: na - (hco3 + cl), the sum taken first.
inline Extended unroundedAnionGap(const state::LabValues& lab) {
  const Extended measuredAnions = widen(lab.hco3) + widen(lab.cl);
  return widen(lab.na) - measuredAnions;
}

}  // namespace analysis
