// The program positions that a fatal error report of the analysis names: one stable number for
// each place where a computed value is stored as a 32-bit float and may be too large for it.
#pragma once

namespace analysis::position {

inline constexpr int anionGap = 301;          // na - (hco3 + cl), before anything is printed
inline constexpr int expectedHco3Rise = 311;  // respiratory acidosis report
inline constexpr int expectedPco2Fall = 312;  // metabolic acidosis report, after its heading
inline constexpr int gapExcess = 313;         // metabolic acidosis report
inline constexpr int expectedHco3Fall = 314;  // respiratory alkalosis report
inline constexpr int expectedPco2Rise = 315;  // metabolic alkalosis report

}  // namespace analysis::position
