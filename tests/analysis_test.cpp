// Whole analyses through the user interface: the five values typed and confirmed, the report that
// follows, and the main menu below it; the offers of the mixed reports; the overflow path.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/classify_values.h"
#include "tests/screen_dump.h"

namespace {

using namespace console;
using testing_support::cellColours;
using testing_support::Cursor;
using testing_support::cursorOf;
using testing_support::rowText;
using testing_support::runScripted;
using testing_support::runWholeProgram;
using testing_support::screenText;
using testing_support::ScriptedRun;

// The anion-gap notes as they stand on the screen, one row each: the 86-character low-gap note
// and the 170-character high-gap note each start on a fresh row after an empty one.
const std::vector<std::string> lowGapNote = {
    "",
    "THE ANION GAP IS DECREASED - R/O MULTIPLE MYELOMA, HYPOALBUMINEMIA, BROMIDE POIS",
    "ONING.",
};
const std::vector<std::string> highGapNote = {
    "",
    "THE ANION GAP IS INCREASED BUT ACIDOSIS IS NOT PRESENT. IS THE PATIENT RECEIVING",
    " SODIUM AS LACTATE ,ACETATE, CITRATE, TICARCILLIN, CARBENICILLIN? ALSO CHECK FOR",
    " ALKALEMIA",
};

const std::string menuPrompt = "Your choice (D/A/Q)? ";
const std::string respAcidosis = "PATIENT HAS RESP ACIDOSIS.";
const std::string unfinished = "IF HCO3 > 30 THEN";
const std::string metabolicAcidosis = "                PATIENT HAS METABOLIC ACIDOSIS";
const std::string ifNotTheCase = "IF THIS IS NOT THE CASE R/O A MIXED DISORDER";
const std::string respAlkalosis = "PATIENT HAS RESP ALKALOSIS.";
const std::string chronic = "IF PCO2 <17 ALKALOSIS IS PROBABLY CHRONIC";
const std::string metabolicAlkalosis = "PATIENT HAS METABOLIC ALKALOSIS";
const std::string possibility = " THERE IS A POSSIBILITY OF A MIXED DISORDER";
const std::string elevatedGap = " THE ANION GAP IS ELEVATED WHICH CAN OCCUR IN ALKALEMIC STATES";
const std::string noEvidence = "NO EVIDENCE OF ACID-BASE DISORDER";
const std::string mismatch = "DATA MISMATCH; RECHECK LAB VALUES";
const std::string mixedAcidosis = "MIXED ACIDOSIS DISORDER IS POSSIBLE";
const std::string acidosisOffer =
    " FOR A DIFFERENTIAL DIAGNOSIS OF ACIDOSIS TYPE D. PRESS <ENTER> TO QUIT";
const std::string mixedAlkalosis = " MIXED ALKALOSIS DISORDER IS POSSIBLE";
const std::string alkalosisOffer = "FOR A DIFFERENTIAL OF ALKALOSIS TYPE D, OR <ENTER> TO QUIT";

std::vector<std::string> operator+(std::vector<std::string> rows,
                                   const std::vector<std::string>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// The values in the order they are asked for: pCO2, pH, NA+, CL-, HCO3-.
using Values = std::array<const char*, 5>;

Script analysisScript(const Values& values, const std::vector<std::string>& afterwards = {}) {
  Script script;
  script.type("x").line("A");
  for (const char* value : values)
    script.line(value);
  script.line("Y");
  for (const std::string& line : afterwards)
    script.line(line);
  return script;
}

// One row the run leaves behind, in the order the rows were written, and the colours of its
// text: one pair for all of it, or the runs from column 1 where they differ.
struct Row {
  std::string text;
  std::string colours = "15/0";
};

// The value entry screen as it stands when the analysis starts: rows 1 to 20, the cursor on 21.
std::vector<Row> entryRows(const Values& v) {
  std::vector<Row> rows = {
      {"ZANDIRO 1.0 - ACID-BASE CALCULATIONS AND DIAGNOSIS", "11/0"},
      {""},
      {""},
      {"Enter requested information:", "11/0"},
      {""},
      {std::string("pCO2 = ") + v[0]},
      {std::string("pH = ") + v[1]},
      {std::string("NA+ = ") + v[2]},
      {std::string("CL- = ") + v[3]},
      {std::string("HCO3- = ") + v[4]},
  };
  rows.resize(19);
  rows.push_back({"ARE ALL VALUES CORRECT ? TYPE Y/N/Q: Y", "12/0"});
  return rows;
}

// Rows r to r+8 of the menu that follows a report at afterReport; the cursor goes on to r+9.
std::vector<Row> menuRows() {
  return {{""},
          {""},
          {""},
          {""},
          {"                  MENU"},
          {""},
          {" [D]  view the differential diagnosis list"},
          {" [A]  acid-base algorithm"},
          {" [Q]  QUIT THE PROGRAM"}};
}

// Compares the screen with the rows written one below the other, from row 1, with the screen
// scrolled up as far as the cursor's row below the last of them demands; the menu prompt then
// stands at row 20 over whatever row is there, the rest of that row left visible.
void expectScreen(const Screen& s, const std::vector<Row>& written, const std::string& label) {
  const int scrolled = std::max(0, static_cast<int>(written.size()) + 1 - lastScrollingRow);
  const int prompt = static_cast<int>(menuPrompt.size());
  for (int row = 1; row <= lastScrollingRow; ++row) {
    const std::size_t index = static_cast<std::size_t>(row - 1 + scrolled);
    const Row expected = index < written.size() ? written[index] : Row{""};
    std::string text = expected.text;
    int from = 1;
    if (row == 20) {
      text = menuPrompt + (text.size() > menuPrompt.size() ? text.substr(menuPrompt.size()) : "");
      text.erase(text.find_last_not_of(' ') + 1);
      EXPECT_EQ(cellColours(s, 20, 1, prompt), "11/0*21") << label;
      from = prompt + 1;
    }
    EXPECT_EQ(rowText(s, row), text) << label << ", row " << row << "\n" << screenText(s);
    const int length = static_cast<int>(text.size());
    if (length >= from) {
      const bool runs = expected.colours.find('*') != std::string::npos;
      EXPECT_EQ(
          cellColours(s, row, from, length),
          runs ? expected.colours : expected.colours + "*" + std::to_string(length - from + 1))
          << label << ", row " << row;
    }
  }
  EXPECT_EQ(rowText(s, 25), "") << label;
  EXPECT_EQ(cursorOf(s), (Cursor{20, 22, true})) << label;
}

struct Analysis {
  const char* label;
  Values values;
  bool clears;                          // the report starts on a cleared screen, else on row 21
  std::vector<std::string> report;      // its rows, bright white on black, the last one ended
  std::vector<std::string> offer = {};  // lines typed at a mixed report's offer
};

// Every routine of the analysis, every pH band limit as typed, the anion-gap limits of each
// report, each pattern boundary and the figures that show a float's representation error.
const Analysis analyses[] = {
    // The pH bands as typed: 7.39 is stored below 7.39 (acidemia), 7.41 below 7.41 (normal).
    {"pH 7.39: acidemia, respiratory acidosis",
     {"50", "7.39", "140", "100", "30"},
     false,
     {respAcidosis, unfinished,
      "FOR COMPENSATION OF CHRONIC R-A HCO3 SHOULD BE ABOUT  4  ABOVE BASELINE",
      "IF  32  IS +/- 1.5 MEQ > OR < ACTUAL HCO3 CONSIDER A MIXED DISORDER."}},
    {"pH 7.41: normal band, the same values find no disorder",
     {"50", "7.41", "140", "100", "30"},
     false,
     {noEvidence, "", ""}},
    {"pH 7.4100001: alkalemia, respiratory alkalosis",
     {"30", "7.4100001", "140", "100", "24"},
     true,
     {respAlkalosis, chronic,
      "COMPENSATION SHOULD SET HCO3 TO  24.5  OTHERWISE CONSIDER A MIXED DISORDER."}},
    {"pH 7.42: alkalemia, pCO2 25",
     {"25", "7.42", "140", "100", "24"},
     true,
     {respAlkalosis, chronic,
      "COMPENSATION SHOULD SET HCO3 TO  23.25  OTHERWISE CONSIDER A MIXED DISORDER."}},
    {"pH 7.40: normal band, bicarbonate 24 a mismatch",
     {"30", "7.40", "140", "100", "24"},
     false,
     {mismatch, ""}},
    {"pH 7.395: normal band", {"30", "7.395", "140", "100", "24"}, false, {mismatch, ""}},
    {"pH 7.35: acidemia without pattern, stored below 7.35: no high-gap note",
     {"40", "7.35", "145", "100", "28"},
     false,
     {noEvidence, "", ""}},
    {"pH 7.36: acidemia without pattern, high-gap note",
     {"40", "7.36", "145", "100", "28"},
     false,
     std::vector<std::string>{noEvidence, "", ""} + highGapNote},

    // Respiratory acidosis.
    {"pCO2 51: 4.4 and 28 + 4.4 as floats, each sentence wrapped; gap 9 gives the note",
     {"51", "7.30", "140", "100", "31"},
     false,
     std::vector<std::string>{
         respAcidosis, unfinished,
         "FOR COMPENSATION OF CHRONIC R-A HCO3 SHOULD BE ABOUT  4.400000095367432",
         " ABOVE BASELINE", "IF  32.40000009536743",
         " IS +/- 1.5 MEQ > OR < ACTUAL HCO3 CONSIDER A MIXED DISORDER."} +
         lowGapNote},
    {"respiratory acidosis, gap 9.000001907348633, just above 9: no note",
     {"50", "7.30", "140", "100.1", "30.9"},
     false,
     {respAcidosis, unfinished,
      "FOR COMPENSATION OF CHRONIC R-A HCO3 SHOULD BE ABOUT  4  ABOVE BASELINE",
      "IF  32  IS +/- 1.5 MEQ > OR < ACTUAL HCO3 CONSIDER A MIXED DISORDER."}},
    {"acidemia, HCO3 exactly 25 and pCO2 above 45: respiratory acidosis",
     {"50", "7.30", "140", "100", "25"},
     false,
     {respAcidosis, unfinished,
      "FOR COMPENSATION OF CHRONIC R-A HCO3 SHOULD BE ABOUT  4  ABOVE BASELINE",
      "IF  32  IS +/- 1.5 MEQ > OR < ACTUAL HCO3 CONSIDER A MIXED DISORDER."}},
    {"acidemia, HCO3 exactly 25 and pCO2 exactly 45: no pattern",
     {"45", "7.30", "140", "100", "25"},
     false,
     {noEvidence, "", ""}},

    // Metabolic acidosis: a cleared screen, the gap always printed, the note only below 9.
    {"acidemia, pCO2 exactly 45 and HCO3 below 25: metabolic acidosis",
     {"45", "7.30", "140", "100", "24"},
     true,
     {metabolicAcidosis, "", "", "PROPER COMPENSATION SHOULD SET PCO2 TO  35", ifNotTheCase, "", "",
      "ANION GAP=  16"}},
    {"HCO3 15 gives 23.75",
     {"30", "7.30", "140", "100", "15"},
     true,
     {metabolicAcidosis, "", "", "PROPER COMPENSATION SHOULD SET PCO2 TO  23.75", ifNotTheCase, "",
      "", "ANION GAP=  25"}},
    {"metabolic acidosis, gap exactly 9: no note",
     {"30", "7.30", "124", "100", "15"},
     true,
     {metabolicAcidosis, "", "", "PROPER COMPENSATION SHOULD SET PCO2 TO  23.75", ifNotTheCase, "",
      "", "ANION GAP=  9"}},
    {"metabolic acidosis, gap just below 9: the note",
     {"30", "7.30", "140", "108.8", "22.2"},
     true,
     std::vector<std::string>{metabolicAcidosis, "", "",
                              "PROPER COMPENSATION SHOULD SET PCO2 TO  32.75000095367432",
                              ifNotTheCase, "", "", "ANION GAP=  8.999996185302734"} +
         lowGapNote},
    {"HCO3 20 gives 30, gap exactly 14",
     {"30", "7.30", "140", "106", "20"},
     true,
     {metabolicAcidosis, "", "", "PROPER COMPENSATION SHOULD SET PCO2 TO  30", ifNotTheCase, "", "",
      "ANION GAP=  14"}},

    // Respiratory alkalosis.
    {"pCO2 34.9: 27 - 1.275 as a float, wrapped; gap 9 gives the note",
     {"34.9", "7.50", "140", "100", "31"},
     true,
     std::vector<std::string>{respAlkalosis, chronic,
                              "COMPENSATION SHOULD SET HCO3 TO  25.72500038146973",
                              " OTHERWISE CONSIDER A MIXED DISORDER."} +
         lowGapNote},
    {"pCO2 0.566: 40 - pCO2 divided by 10, not multiplied by 0.1, before the factor",
     {"0.566", "7.50", "140", "100", "24"},
     true,
     {respAlkalosis, chronic, "COMPENSATION SHOULD SET HCO3 TO  17.14150047302246",
      " OTHERWISE CONSIDER A MIXED DISORDER."}},
    {"alkalemia, HCO3 exactly 32 and pCO2 below 35: respiratory alkalosis",
     {"30", "7.50", "140", "100", "32"},
     true,
     std::vector<std::string>{
         respAlkalosis, chronic,
         "COMPENSATION SHOULD SET HCO3 TO  24.5  OTHERWISE CONSIDER A MIXED DISORDER."} +
         lowGapNote},
    {"alkalemia, HCO3 exactly 32 and pCO2 exactly 35: no pattern, gap 8",
     {"35", "7.50", "140", "100", "32"},
     false,
     std::vector<std::string>{noEvidence, "", ""} + lowGapNote},

    // Metabolic alkalosis: the second sentence always wraps.
    {"alkalemia, pCO2 exactly 35 and HCO3 above 32: metabolic alkalosis, 44; gap 7",
     {"35", "7.50", "140", "100", "33"},
     true,
     std::vector<std::string>{metabolicAlkalosis, "COMPENSATION SHOULD GIVE PCO2 OF  44",
                              "IF THE PCO2 IS SIGNIFICANTLY > OR <  44", possibility, ""} +
         lowGapNote},
    {"HCO3 40: 40 + 9.6 as a float, twice; gap 14",
     {"45", "7.50", "154", "100", "40"},
     true,
     {metabolicAlkalosis, "COMPENSATION SHOULD GIVE PCO2 OF  49.60000038146973",
      "IF THE PCO2 IS SIGNIFICANTLY > OR <  49.60000038146973", possibility, ""}},
    {"metabolic alkalosis, gap 15: the elevated-gap line",
     {"45", "7.50", "155", "100", "40"},
     true,
     {metabolicAlkalosis, "COMPENSATION SHOULD GIVE PCO2 OF  49.60000038146973",
      "IF THE PCO2 IS SIGNIFICANTLY > OR <  49.60000038146973", possibility, "", elevatedGap}},
    {"HCO3 335544448: 0.8 as the double, just above 0.8, breaks the tie of 268435536 upwards",
     {"45", "7.50", "140", "100", "335544448"},
     true,
     std::vector<std::string>{metabolicAlkalosis, "COMPENSATION SHOULD GIVE PCO2 OF  268435592",
                              "IF THE PCO2 IS SIGNIFICANTLY > OR <  268435592", possibility, ""} +
         lowGapNote},
    {"metabolic alkalosis, gap 9: the note",
     {"45", "7.50", "149", "100", "40"},
     true,
     std::vector<std::string>{
         metabolicAlkalosis, "COMPENSATION SHOULD GIVE PCO2 OF  49.60000038146973",
         "IF THE PCO2 IS SIGNIFICANTLY > OR <  49.60000038146973", possibility, ""} +
         lowGapNote},

    // The fall-back check: the bicarbonate alone decides; the notes only with no evidence.
    {"normal band, HCO3 exactly 25",
     {"40", "7.40", "137", "100", "25"},
     false,
     {noEvidence, "", ""}},
    {"normal band, HCO3 exactly 32",
     {"40", "7.40", "144", "100", "32"},
     false,
     {noEvidence, "", ""}},
    {"normal band, HCO3 24.9: mismatch, no note for a gap of 15.1",
     {"40", "7.40", "140", "100", "24.9"},
     false,
     {mismatch, ""}},
    {"normal band, HCO3 32.1: mismatch, no note for a gap of 7.9",
     {"40", "7.40", "140", "100", "32.1"},
     false,
     {mismatch, ""}},
    {"normal band, gap exactly 14: no note",
     {"40", "7.40", "142", "100", "28"},
     false,
     {noEvidence, "", ""}},
    {"normal band, gap 15: the high-gap note",
     {"40", "7.40", "143", "100", "28"},
     false,
     std::vector<std::string>{noEvidence, "", ""} + highGapNote},
    {"normal band, gap exactly 9: the low-gap note",
     {"40", "7.40", "137", "100", "28"},
     false,
     std::vector<std::string>{noEvidence, "", ""} + lowGapNote},
    {"normal band, pCO2 60 takes no part: no evidence",
     {"60", "7.40", "140", "100", "28"},
     false,
     {noEvidence, "", ""}},
    {"acidemia, pCO2 30 takes no part: no evidence",
     {"30", "7.30", "140", "100", "28"},
     false,
     {noEvidence, "", ""}},
    {"alkalemia, pCO2 50 takes no part: no evidence",
     {"50", "7.50", "140", "100", "26"},
     false,
     {noEvidence, "", ""}},
    {"acidemia without pattern, HCO3 35: mismatch",
     {"40", "7.30", "140", "100", "35"},
     false,
     {mismatch, ""}},
    {"alkalemia without pattern, HCO3 22: mismatch",
     {"40", "7.50", "140", "100", "22"},
     false,
     {mismatch, ""}},

    // The mixed reports: the verdict, the note, their own empty rows, "? " and the answer.
    {"mixed acidosis, gap 10, Enter at the offer",
     {"60", "7.20", "140", "110", "20"},
     false,
     {mixedAcidosis, acidosisOffer, "?"},
     {""}},
    {"mixed acidosis, gap 9: the note and an empty row before the offer; DD",
     {"60", "7.20", "139", "110", "20"},
     false,
     std::vector<std::string>{mixedAcidosis} + lowGapNote +
         std::vector<std::string>{"", acidosisOffer, "? DD"},
     {"DD"}},
    {"mixed acidosis, x at the offer",
     {"60", "7.20", "140", "110", "20"},
     false,
     {mixedAcidosis, acidosisOffer, "? x"},
     {"x"}},
    {"mixed acidosis, Q at the offer does not end the program",
     {"60", "7.20", "140", "110", "20"},
     false,
     {mixedAcidosis, acidosisOffer, "? Q"},
     {"Q"}},
    {"mixed alkalosis, gap 10, Enter at the offer",
     {"30", "7.55", "150", "100", "40"},
     false,
     {mixedAlkalosis, "", "", alkalosisOffer, "?"},
     {""}},
    {"mixed alkalosis, gap 9: the note, then the same empty row; Q",
     {"30", "7.55", "149", "100", "40"},
     false,
     std::vector<std::string>{mixedAlkalosis, ""} + lowGapNote +
         std::vector<std::string>{"", alkalosisOffer, "? Q"},
     {"Q"}},
    {"mixed alkalosis, DD at the offer",
     {"30", "7.55", "150", "100", "40"},
     false,
     {mixedAlkalosis, "", "", alkalosisOffer, "? DD"},
     {"DD"}},
    {"mixed alkalosis, x at the offer",
     {"30", "7.55", "150", "100", "40"},
     false,
     {mixedAlkalosis, "", "", alkalosisOffer, "? x"},
     {"x"}},
};

TEST(Analysis, WholeAnalysesThenTheMenuBelow) {
  for (const Analysis& a : analyses) {
    const ScriptedRun run = runWholeProgram(analysisScript(a.values, a.offer));
    EXPECT_EQ(run.end, EndReason::waiting) << a.label;
    std::vector<Row> written = a.clears ? std::vector<Row>{} : entryRows(a.values);
    for (const std::string& text : a.report)
      written.push_back({text});
    for (const Row& row : menuRows())
      written.push_back(row);
    expectScreen(run.screen, written, a.label);
  }
}

// A mixed report waits at its offer with "? " alone on the row below the offer line.
TEST(Analysis, MixedReportsWaitAtTheOffer) {
  struct Case {
    Values values;
    int row;  // of the "? ", after the scrolling the report caused
  };
  // Acidosis: rows 21 and 22, "? " on 23. Alkalosis: rows 21 to 24, "? " on 25 scrolled to 24.
  for (const Case& k : {Case{{"60", "7.20", "140", "110", "20"}, 23},
                        Case{{"30", "7.55", "150", "100", "40"}, 24}}) {
    const ScriptedRun run = runWholeProgram(analysisScript(k.values));
    EXPECT_EQ(run.end, EndReason::waiting);
    EXPECT_EQ(rowText(run.screen, k.row), "?");
    EXPECT_EQ(cellColours(run.screen, k.row, 1, 2), "15/0*2");
    EXPECT_EQ(cursorOf(run.screen), (Cursor{k.row, 3, true}));
  }
}

// D or d at either offer shows the differential diagnosis screen; after its key the menu
// follows below the key prompt, without clearing the screen.
TEST(Analysis, DAtTheOfferShowsTheDifferentialThenTheMenuBelowIt) {
  const Values acidosis = {"60", "7.20", "140", "110", "20"};
  const Values alkalosis = {"30", "7.55", "150", "100", "40"};
  for (const Values& values : {acidosis, alkalosis}) {
    for (const char* answer : {"D", "d"}) {
      const std::string label = std::string(values[1]) + " " + answer;
      // At rest at the code prompt.
      const ScriptedRun atCode = runWholeProgram(analysisScript(values, {answer}));
      EXPECT_EQ(rowText(atCode.screen, 1), "DIFFERENTIAL DIAGNOSIS") << label;
      EXPECT_EQ(rowText(atCode.screen, 7), "METABOLIC ACIDOSIS NOM AG => MA") << label;
      EXPECT_EQ(rowText(atCode.screen, 10), "Enter the desired code:") << label;
      EXPECT_EQ(cursorOf(atCode.screen), (Cursor{10, 25, true})) << label;

      // A code that names no list, then any key: the screen holds only the key prompt on row
      // 22. The prompt has no line end of its own, so the menu's first line end finishes its
      // row: three empty rows, not four, come before MENU, and the screen scrolls by 7 rows.
      Script script = analysisScript(values, {answer, "ZZ"});
      script.key(Key::scan(scan::f1));
      const ScriptedRun run = runWholeProgram(script);
      EXPECT_EQ(run.end, EndReason::waiting) << label;
      std::vector<Row> written(21, Row{""});
      written.push_back({"                        PRESS <ENTER> TO CONTINUE", "14/0*24 12/0*25"});
      const std::vector<Row> menu = menuRows();
      written.insert(written.end(), menu.begin() + 1, menu.end());
      expectScreen(run.screen, written, label);
    }
  }
}

// An intermediate too large for a 32-bit float ends the program with fatal error 6, with what
// was printed so far left on the screen and the report in light grey on black below it.
TEST(Analysis, OverflowEndsWithFatalError6) {
  struct Case {
    const char* label;
    Values values;
    std::vector<std::pair<int, std::string>> rows;
    int errorRow;
    std::string error;
  };
  const Case cases[] = {
      {"the anion gap, before anything of the analysis is printed",
       {"40", "7.40", "3E38", "-3E38", "28"},
       {{10, "HCO3- = 28"}, {20, "ARE ALL VALUES CORRECT ? TYPE Y/N/Q: Y"}, {21, ""}},
       22,
       "Error 6  at pgm-ctr: 301"},
      {"the anion gap the other way, from the bicarbonate",
       {"40", "7.30", "-3E38", "1", "3E38"},
       {{20, "ARE ALL VALUES CORRECT ? TYPE Y/N/Q: Y"}, {21, ""}},
       22,
       "Error 6  at pgm-ctr: 301"},
      {"expectedPco2Fall, after the metabolic acidosis heading",
       {"40", "7.30", "140", "100", "-3E38"},
       {{1, metabolicAcidosis}, {2, ""}, {3, ""}, {4, ""}},
       5,
       "Error 6  at pgm-ctr: 312"},
  };
  for (const Case& k : cases) {
    const ScriptedRun run = runWholeProgram(analysisScript(k.values));
    EXPECT_EQ(run.end, EndReason::fatalError) << k.label;
    for (const auto& [row, text] : k.rows) {
      EXPECT_EQ(rowText(run.screen, row), text) << k.label << ", row " << row << "\n"
                                                << screenText(run.screen);
    }
    EXPECT_EQ(rowText(run.screen, k.errorRow), k.error) << k.label;
    EXPECT_EQ(cellColours(run.screen, k.errorRow, 1, 25), "7/0*25") << k.label;
    for (int row = k.errorRow + 1; row <= rows; ++row) {
      EXPECT_EQ(rowText(run.screen, row), "") << k.label << ", row " << row;
    }
    EXPECT_EQ(cursorOf(run.screen), (Cursor{k.errorRow, 26, false})) << k.label;
  }
}

// The code the metabolic acidosis report leaves for the cause lists: MAI when the gap, computed
// afresh from the entered values, exceeds 14, else MA. The differential screen replaces it with
// the code typed before anything reads it, so it never shows; it is read from the state here.
TEST(Analysis, MetabolicAcidosisSetsTheCodeByTheGapAbove14) {
  struct Case {
    float na, cl, hco3;
    const char* gapRow;
    const char* code;
  };
  const float tiny = 0x1p-30f;  // far below half a float step at 14
  const Case cases[] = {
      {129, 100, 15, "ANION GAP=  14", "MA"},
      {130, 100, 15, "ANION GAP=  15", "MAI"},
      // 14 + tiny is stored as 14, but the gap computed afresh lies above 14.
      {114, 100, -tiny, "ANION GAP=  14", "MAI"},
      {114, 100, tiny, "ANION GAP=  14", "MA"},
  };
  for (const Case& k : cases) {
    state::ProgramState state;
    state.lab = {30, 7.3f, k.na, k.cl, k.hco3, 0};
    const ScriptedRun run = runScripted(Script(), [&](Console& c) {
      setColor(c, 15, 0);
      analysis::ClassifyValues(c, state);
    });
    EXPECT_EQ(run.end, EndReason::waiting);
    EXPECT_EQ(rowText(run.screen, 1), metabolicAcidosis);
    EXPECT_EQ(rowText(run.screen, 8), k.gapRow);
    EXPECT_EQ(state.currentCode, k.code) << k.na << " " << k.hco3;
  }
}

}  // namespace
