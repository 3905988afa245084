// The differential diagnosis screen reached from the menu's D: the code menu, the list each typed
// code shows, the key prompt over the list's last row, the key wait and the menu after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "differential/cause_lists.h"
#include "tests/screen_dump.h"

namespace {

using namespace console;
using testing_support::cellColours;
using testing_support::Cursor;
using testing_support::cursorOf;
using testing_support::rowColours;
using testing_support::rowText;
using testing_support::runScripted;
using testing_support::runWholeProgram;
using testing_support::screenText;
using testing_support::ScriptedRun;

using Lines = std::vector<std::string>;

const Lines maiList = {
    "RENAL FAILURE", "KETOACIDOSIS",      "   DIABETES MELLITUS", "   ALCOHOL ASSOCIATED",
    "   STARVATION", "   GLYCOGENOSIS I", "LACTIC ACIDOSIS",      "TOXINS",
    "  SALICYLATES", "  METHANOL",        "  ETHYLENE GLYCOL",
};

const Lines maList = {
    "HYPOKALEMIC ACIDOSIS",
    "  RENAL TUBULAR ACIDOSIS",
    "    PROXIMAL",
    "    DISTAL",
    "  POST-HYPOCAPNEIC ACIDOSIS",
    "  CARBONIC ANHYDRASE INHIBITORS",
    "  URETERAL DIVERSIONS TO GASTROINTESTINAL TRACT",
    "  DIARRHEA",
    "NORMO- OR HYPERKALEMIC ACIDOSIS",
    "  EARLY RENAL FAILURE",
    "  POST OBSTRUCTIVE KIDNEY",
    "  SICKLE CELL ANEMIA",
    "  ADDITION OF 'HCl'",
    "    NH4Cl",
    "    ARGININE-HCl",
    "  HYPOALDOSTERONISM",
};

const Lines makList = {
    "WITH PLASMA VOLUME DEPLETION",
    " GI LOSSES",
    "   VOMITING",
    "   GASTRIC DRAINAGE",
    "   CHLORIDE-WASTING DIARRHEA",
    "   VILLOUS ADENOMA OF COLON",
    " DIURETIC THEWRAPY",
    " POSTHYPERCAPNIA",
    " NONREABSORBABLE ANIONS",
    "   PENICILLINS",
    " BARTTER'S SYNDROME",
    "WITH PLASMA VOLUME EXPANSION",
    " HYPERADRENOCORTICISM",
    "   ENDOGENOUS",
    "     ALDOSTERONISM",
    "     CUSHING'S SYNDROME",
    "   EXOGENOUS",
    "     GLUCO- OR MINERALOCORTICOID",
    "     CARBENOXALONE",
    "     LICORICE EXCESS",
    "   ALKALI INGESTION",
    "   POST-STARVATION FEEDING",
};

const Lines rakList = {
    "PHYSIOLOGICAL CONDITIONS",
    "  HIGH ALTITUDE",
    "  PREGNANCY",
    "CNS DISORDERS",
    "  ANXIETY",
    "  TUMORS",
    "  INFECTION",
    "  CEREBRAL VASCULAR DISEASE",
    "DRUGS",
    "  SALICYLATES",
    "  ANALEPTICS",
    "SYSTEMIC INFECTION, FEVER, ENDOTOXIN",
    "HYPOXIA",
    "HEPATIC INSUFFICIENCY",
    "LUNG DISORDERS",
    "  MILD PULMONARY EDEMA",
    "  PULMONARY EMBOLI",
    "  PNEUMONIA ",
    "MISCELLANEOUS",
    "  HYPERTHYROIDISM",
    "  INDUCTION BY ASSISTED VENTILATION",
};

const Lines raList = {
    "CNS DEPRESSION",
    "  DRUGS",
    "  LESIONS OF THE RESPIRATORY CENTER",
    "NEUROMUSCLAR DISORDERS",
    "  DRUGS",
    "  MUSCULAR DISORDERS",
    "  HYPOKALEMIA",
    "  NEUROPATHIES",
    "LUNG DISEASES",
    "  AIRWAY BLOCKAGE",
    "  SEVERE PULMONARY EDEMA",
    "  SEVERE PNEUMONIA",
    "  COPD",
    "IMPAIRED LUNG MOTION",
    "  PLEURAL DISEASES",
    "    EFFUSION",
    "    PNEUMOTHORAX",
    "  THORACIC CAGE LIMITATION",
    "MISCELLANEOUS",
    "   VENTILATOR MALFUNCTION",
    "   CARDIOPULMONARY ARREST",
};

const Lines noList = {};

struct ListCase {
  const char* code;
  const Lines& lines;
};
const ListCase listCases[] = {
    {"MAI", maiList}, {"MA", maList}, {"MAK", makList}, {"RAK", rakList}, {"RA", raList},
};

const std::string keyPrompt = "PRESS <ENTER> TO CONTINUE";

// Passes the title, answers D at the menu and types the code; the run rests in the key wait.
ScriptedRun showCode(const std::string& typed) {
  return runWholeProgram(Script().type("x").line("D").line(typed));
}

// The screen while a list is shown: its lines from row 1, nothing else but the key prompt at
// row 22, columns 25 to 49, written over whatever the list left there. Every cell the clear and
// the list made is yellow on black.
void expectListScreen(const ScriptedRun& run, const Lines& lines, const std::string& label) {
  const Screen& s = run.screen;
  EXPECT_EQ(run.end, EndReason::waiting) << label;
  for (int row = 1; row <= rows; ++row) {
    std::string expected =
        row <= static_cast<int>(lines.size()) ? lines[console::indexOf(row)] : "";
    if (row == 22) {
      expected.resize(24, ' ');
      expected += keyPrompt;
    }
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(rowText(s, row), expected) << label << " row " << row << "\n" << screenText(s);
    EXPECT_EQ(rowColours(s, row), row == 22 ? "14/0*24 12/0*25 14/0*31" : "14/0*80")
        << label << " row " << row;
  }
  EXPECT_EQ(cursorOf(s), (Cursor{22, 50, false})) << label;
}

TEST(DifferentialScreen, CodeMenuWithItsPromptInLightCyan) {
  const ScriptedRun run = runWholeProgram(Script().type("x").line("D").type("MA"));
  const Screen& s = run.screen;
  const std::string expected[rows] = {
      "DIFFERENTIAL DIAGNOSIS",
      "",
      "RESPIRATORY ALKALOSIS     => RAK",
      "RESPIRATORY ACIDOSIS      => RA",
      "METABOLIC ALKALOSIS       => MAK",
      "METABOLIC ACIDOSIS INC AG => MAI",
      "METABOLIC ACIDOSIS NOM AG => MA",
      "",
      "",
      "Enter the desired code: MA",
  };
  for (int row = 1; row <= rows; ++row) {
    EXPECT_EQ(rowText(s, row), expected[row - 1]) << row << "\n" << screenText(s);
    // The clear was made in bright white, so every row is bright white on black but the prompt
    // and the code echoed after it.
    EXPECT_EQ(rowColours(s, row), row == 10 ? "11/0*26 15/0*54" : "15/0*80") << row;
  }
  for (int row = 3; row <= 7; ++row)
    EXPECT_EQ(rowText(s, row).substr(26, 2), "=>") << row;
  EXPECT_EQ(cursorOf(s), (Cursor{10, 27, true}));
}

TEST(DifferentialScreen, EachCodeShowsItsListAndTheKeyPrompt) {
  for (const ListCase& k : listCases)
    expectListScreen(showCode(k.code), k.lines, k.code);
}

TEST(DifferentialScreen, KeyPromptOverwritesTheEndOfTheLastMakLine) {
  const ScriptedRun run = showCode("MAK");
  EXPECT_EQ(rowText(run.screen, 21), "   ALKALI INGESTION");
  EXPECT_EQ(rowText(run.screen, 22), "   POST-STARVATION FEEDIPRESS <ENTER> TO CONTINUE");
  EXPECT_EQ(cellColours(run.screen, 22, 1, 49), "14/0*24 12/0*25");
  EXPECT_EQ(rowText(run.screen, 23), "");
}

// Only the whole text, exactly as typed, chooses a list; the text item drops leading blanks and
// keeps trailing ones, and a comma or a pair of quotes ends it.
TEST(DifferentialScreen, TypedCodeMatchesExactly) {
  const struct {
    const char* typed;
    const Lines& lines;
  } cases[] = {
      {"ma", noList},   {"mai", noList},      {"Rak", noList},    {"MA ", noList},
      {"MAKE", noList}, {"XYZ", noList},      {"", noList},       {"  MA", maList},
      {"MA,K", maList}, {"\"RAK\"", rakList}, {"   RA,", raList},
  };
  for (const auto& k : cases)
    expectListScreen(showCode(k.typed), k.lines, '"' + std::string(k.typed) + '"');
}

// Printed over a light grey screen, each list writes exactly the cells of its texts: leading
// blanks and the trailing blank of "  PNEUMONIA " included, nothing beyond them.
TEST(CauseLists, EachLineWritesExactlyItsText) {
  for (const ListCase& k : listCases) {
    const ScriptedRun run = runScripted(Script(), [&](Console& c) {
      setColor(c, 14, 0);
      differential::printCauseList(c, k.code);
    });
    const int n = static_cast<int>(k.lines.size());
    for (int row = 1; row <= rows; ++row) {
      const std::string line = row <= n ? k.lines[console::indexOf(row)] : "";
      const int width = static_cast<int>(line.size());
      std::string trimmed = line;
      trimmed.erase(trimmed.find_last_not_of(' ') + 1);
      EXPECT_EQ(rowText(run.screen, row), trimmed) << k.code << " row " << row;
      EXPECT_EQ(rowColours(run.screen, row),
                width == 0
                    ? "7/0*80"
                    : "14/0*" + std::to_string(width) + " 7/0*" + std::to_string(columns - width))
          << k.code << " row " << row;
    }
    EXPECT_EQ(cursorOf(run.screen), (Cursor{n + 1, 1, false})) << k.code;
  }
  const ScriptedRun rak = runScripted(Script(), [](Console& c) {
    setColor(c, 14, 0);
    differential::printCauseList(c, "RAK");
  });
  EXPECT_EQ(cellColours(rak.screen, 18, 1, 13), "14/0*12 7/0*1");
}

// Any key ends the wait and is thrown away: a letter would otherwise show at the menu prompt.
// The menu then comes back on a cleared screen, without its name line and introduction.
TEST(DifferentialScreen, AnyKeyReturnsToTheMenuOnAClearedScreen) {
  for (const Key key : {Key::character(code::enter), Key::character('Q'), Key::character('d'),
                        Key::scan(scan::f1), Key::scan(scan::up)}) {
    const ScriptedRun run = runWholeProgram(Script().type("x").line("D").line("RA").key(key));
    const Screen& s = run.screen;
    EXPECT_EQ(run.end, EndReason::waiting) << key.name();
    EXPECT_EQ(run.keysLeft, 0u) << key.name();
    const std::pair<int, std::string> filled[] = {
        {2, "                  MENU"},    {4, " [D]  view the differential diagnosis list"},
        {5, " [A]  acid-base algorithm"}, {6, " [Q]  QUIT THE PROGRAM"},
        {20, "Your choice (D/A/Q)?"},
    };
    for (int row = 1; row <= rows; ++row) {
      std::string expected;
      for (const auto& [r, text] : filled) {
        if (r == row) expected = text;
      }
      EXPECT_EQ(rowText(s, row), expected) << key.name() << " row " << row << "\n" << screenText(s);
    }
    // The menu cleared the screen in the key prompt's light red on black.
    EXPECT_EQ(rowColours(s, 1), "12/0*80") << key.name();
    EXPECT_EQ(rowColours(s, 2), "15/0*22 12/0*58") << key.name();
    EXPECT_EQ(rowColours(s, 20), "11/0*21 12/0*59") << key.name();
    EXPECT_EQ(rowColours(s, 22), "12/0*80") << key.name();
    EXPECT_EQ(cursorOf(s), (Cursor{20, 22, true})) << key.name();
  }
}

}  // namespace
