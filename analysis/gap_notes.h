// The two notes on the anion gap that the reports print beside their verdicts, each on a row of
// its own (the high-gap note wraps onto a second row).
#pragma once

#include <string_view>

namespace analysis {

inline constexpr std::string_view highGapNote =
    "THE ANION GAP IS INCREASED BUT ACIDOSIS IS NOT PRESENT. IS THE PATIENT RECEIVING SODIUM "
    "AS LACTATE ,ACETATE, CITRATE, TICARCILLIN, CARBENICILLIN? ALSO CHECK FOR ALKALEMIA";
inline constexpr std::string_view lowGapNote =
    "THE ANION GAP IS DECREASED - R/O MULTIPLE MYELOMA, HYPOALBUMINEMIA, BROMIDE POISONING.";

}  // namespace analysis
