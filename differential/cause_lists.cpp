// The cause lists: one table of distinct texts, and each list a sequence of references into it,
// so that a text standing in two lists is held once and prints the same in both.
#include "differential/cause_lists.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace differential {
namespace {

// Every text of the lists once, in the order of its first use (MAI, MA, MAK, RAK, RA). The
// leading blanks give a line's depth in its list and are part of the text; the depth steps are
// not the same in every list. The spelling is the list's own and stays as it is.
constexpr std::array<std::string_view, 88> causeTexts = {
    // MAI: metabolic acidosis with an increased anion gap.
    "RENAL FAILURE",          //  0
    "KETOACIDOSIS",           //  1
    "   DIABETES MELLITUS",   //  2
    "   ALCOHOL ASSOCIATED",  //  3
    "   STARVATION",          //  4
    "   GLYCOGENOSIS I",      //  5
    "LACTIC ACIDOSIS",        //  6
    "TOXINS",                 //  7
    "  SALICYLATES",          //  8, also in RAK
    "  METHANOL",             //  9
    "  ETHYLENE GLYCOL",      // 10
    // MA: metabolic acidosis with a normal anion gap.
    "HYPOKALEMIC ACIDOSIS",                             // 11
    "  RENAL TUBULAR ACIDOSIS",                         // 12
    "    PROXIMAL",                                     // 13
    "    DISTAL",                                       // 14
    "  POST-HYPOCAPNEIC ACIDOSIS",                      // 15
    "  CARBONIC ANHYDRASE INHIBITORS",                  // 16
    "  URETERAL DIVERSIONS TO GASTROINTESTINAL TRACT",  // 17
    "  DIARRHEA",                                       // 18
    "NORMO- OR HYPERKALEMIC ACIDOSIS",                  // 19
    "  EARLY RENAL FAILURE",                            // 20
    "  POST OBSTRUCTIVE KIDNEY",                        // 21
    "  SICKLE CELL ANEMIA",                             // 22
    "  ADDITION OF 'HCl'",                              // 23
    "    NH4Cl",                                        // 24
    "    ARGININE-HCl",                                 // 25
    "  HYPOALDOSTERONISM",                              // 26
    // MAK: metabolic alkalosis.
    "WITH PLASMA VOLUME DEPLETION",      // 27
    " GI LOSSES",                        // 28
    "   VOMITING",                       // 29
    "   GASTRIC DRAINAGE",               // 30
    "   CHLORIDE-WASTING DIARRHEA",      // 31
    "   VILLOUS ADENOMA OF COLON",       // 32
    " DIURETIC THEWRAPY",                // 33
    " POSTHYPERCAPNIA",                  // 34
    " NONREABSORBABLE ANIONS",           // 35
    "   PENICILLINS",                    // 36
    " BARTTER'S SYNDROME",               // 37
    "WITH PLASMA VOLUME EXPANSION",      // 38
    " HYPERADRENOCORTICISM",             // 39
    "   ENDOGENOUS",                     // 40
    "     ALDOSTERONISM",                // 41
    "     CUSHING'S SYNDROME",           // 42
    "   EXOGENOUS",                      // 43
    "     GLUCO- OR MINERALOCORTICOID",  // 44
    "     CARBENOXALONE",                // 45
    "     LICORICE EXCESS",              // 46
    "   ALKALI INGESTION",               // 47
    "   POST-STARVATION FEEDING",        // 48
    // RAK: respiratory alkalosis.
    "PHYSIOLOGICAL CONDITIONS",              // 49
    "  HIGH ALTITUDE",                       // 50
    "  PREGNANCY",                           // 51
    "CNS DISORDERS",                         // 52
    "  ANXIETY",                             // 53
    "  TUMORS",                              // 54
    "  INFECTION",                           // 55
    "  CEREBRAL VASCULAR DISEASE",           // 56
    "DRUGS",                                 // 57, not the indented "  DRUGS" of RA
    "  ANALEPTICS",                          // 58
    "SYSTEMIC INFECTION, FEVER, ENDOTOXIN",  // 59
    "HYPOXIA",                               // 60
    "HEPATIC INSUFFICIENCY",                 // 61
    "LUNG DISORDERS",                        // 62
    "  MILD PULMONARY EDEMA",                // 63
    "  PULMONARY EMBOLI",                    // 64
    "  PNEUMONIA ",                          // 65, the one line that ends in a blank
    "MISCELLANEOUS",                         // 66, also in RA
    "  HYPERTHYROIDISM",                     // 67
    "  INDUCTION BY ASSISTED VENTILATION",   // 68
    // RA: respiratory acidosis.
    "CNS DEPRESSION",                       // 69
    "  DRUGS",                              // 70, twice in RA
    "  LESIONS OF THE RESPIRATORY CENTER",  // 71
    "NEUROMUSCLAR DISORDERS",               // 72
    "  MUSCULAR DISORDERS",                 // 73
    "  HYPOKALEMIA",                        // 74
    "  NEUROPATHIES",                       // 75
    "LUNG DISEASES",                        // 76
    "  AIRWAY BLOCKAGE",                    // 77
    "  SEVERE PULMONARY EDEMA",             // 78
    "  SEVERE PNEUMONIA",                   // 79
    "  COPD",                               // 80
    "IMPAIRED LUNG MOTION",                 // 81
    "  PLEURAL DISEASES",                   // 82
    "    EFFUSION",                         // 83
    "    PNEUMOTHORAX",                     // 84
    "  THORACIC CAGE LIMITATION",           // 85
    "   VENTILATOR MALFUNCTION",            // 86
    "   CARDIOPULMONARY ARREST",            // 87
};

using Line = std::uint8_t;  // an index into causeTexts

constexpr std::array<Line, 11> maiLines = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<Line, 16> maLines = {11, 12, 13, 14, 15, 16, 17, 18,
                                          19, 20, 21, 22, 23, 24, 25, 26};
constexpr std::array<Line, 22> makLines = {27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                                           38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
constexpr std::array<Line, 21> rakLines = {49, 50, 51, 52, 53, 54, 55, 56, 57, 8, 58,
                                           59, 60, 61, 62, 63, 64, 65, 66, 67, 68};
constexpr std::array<Line, 21> raLines = {69, 70, 71, 72, 70, 73, 74, 75, 76, 77, 78,
                                          79, 80, 81, 82, 83, 84, 85, 66, 86, 87};

struct CauseList {
  std::string_view code;
  std::span<const Line> lines;
};

constexpr std::array<CauseList, 5> causeLists = {{
    {"MAI", maiLines},
    {"MA", maLines},
    {"MAK", makLines},
    {"RAK", rakLines},
    {"RA", raLines},
}};

// The table holds each text once, every text is used, and every list fits the screen below the
// cursor at row 1 without wrapping or scrolling, leaving row 22 the last one a list can reach.
consteval bool tableIsConsistent() {
  for (std::size_t i = 0; i < causeTexts.size(); ++i) {
    if (causeTexts[i].empty() || causeTexts[i].size() > 47) return false;
    for (std::size_t j = i + 1; j < causeTexts.size(); ++j) {
      if (causeTexts[i] == causeTexts[j]) return false;
    }
  }
  std::array<bool, causeTexts.size()> used{};
  for (const CauseList& list : causeLists) {
    if (list.lines.size() > 22) return false;
    for (Line line : list.lines) {
      if (line >= causeTexts.size()) return false;
      used[line] = true;
    }
  }
  for (bool u : used) {
    if (!u) return false;
  }
  return true;
}
static_assert(tableIsConsistent());

}  // namespace

void printCauseList(console::Console& console, std::string_view code) {
  for (const CauseList& list : causeLists) {
    if (list.code != code) continue;
    for (Line line : list.lines) {
      console::printText(console, causeTexts[line]);
      console::endLine(console);
    }
  }
}

}  // namespace differential
