// The title screen, the main menu from each of its entries, and the value entry with its passes.
#include <gtest/gtest.h>

#include "flow/menu_entry.h"
#include "flow/screens.h"
#include "tests/screen_dump.h"

namespace {

using namespace console;
using testing_support::Cursor;
using testing_support::cursorOf;
using testing_support::rowColours;
using testing_support::rowText;
using testing_support::runScripted;
using testing_support::runWholeProgram;
using testing_support::screenText;
using testing_support::ScriptedRun;

const std::string menuWord = "                  MENU";
const std::string choiceD = " [D]  view the differential diagnosis list";
const std::string choiceA = " [A]  acid-base algorithm";
const std::string choiceQ = " [Q]  QUIT THE PROGRAM";
const std::string prompt = "Your choice (D/A/Q)? ";
const std::string barePrompt = "Your choice (D/A/Q)?";  // as a row reads, trailing blank dropped

TEST(TitleScreen, ShowsTheTitleInYellowAndWaits) {
  const ScriptedRun run = runWholeProgram(Script());
  const Screen& s = run.screen;
  EXPECT_EQ(run.end, EndReason::waiting);
  EXPECT_EQ(rowText(s, 1), "                             ZANDIRO 1.0");
  EXPECT_EQ(rowText(s, 3), "    AN AID TO CLINICAL JUDGEMENT, NOT A REPLACEMENT - MIT LICENCE");
  EXPECT_EQ(rowText(s, 5), "                                  BY");
  EXPECT_EQ(rowText(s, 7), "                         THE ZANDIRO AUTHORS");
  EXPECT_EQ(rowText(s, 8), "                         THE ZANDIRO PROJECT");
  EXPECT_EQ(rowText(s, 22), "                        PRESS <ENTER> TO CONTINUE");
  for (int row : {2, 4, 6, 9, 10, 21, 23, 24, 25})
    EXPECT_EQ(rowText(s, row), "") << row;
  // Every written cell yellow on black; the rest blank from the start-up colours.
  EXPECT_EQ(rowColours(s, 1), "14/0*40 7/0*40");
  EXPECT_EQ(rowColours(s, 22), "7/0*24 14/0*25 7/0*31");
  EXPECT_EQ(cursorOf(s), (Cursor{22, 50, false}));
}

TEST(TitleScreen, AnyKeyEndsTheWaitAndIsConsumed) {
  for (const Key key : {Key::character('A'), Key::character(code::enter), Key::scan(scan::f1),
                        Key::scan(scan::up)}) {
    const ScriptedRun run = runWholeProgram(Script().key(key));
    EXPECT_EQ(rowText(run.screen, 20), barePrompt) << key.name();
    EXPECT_EQ(cursorOf(run.screen), (Cursor{20, 22, true})) << key.name();
  }
}

TEST(MainMenu, FromStartLayoutAndColours) {
  const ScriptedRun run = runWholeProgram(Script().type("x").type("d"));
  const Screen& s = run.screen;
  const std::pair<int, std::string> rows[] = {
      {1, "                     ZANDIRO 1.0"},
      {3, " This program will aid in the diagnosis of acid-base disorders."},
      {4, "You will need ABG and 6/60 data to use the algorithm."},
      {9, menuWord},
      {11, choiceD},
      {12, choiceA},
      {13, choiceQ},
      {20, prompt + "d"},
  };
  for (const auto& [row, text] : rows)
    EXPECT_EQ(rowText(s, row), text) << row;
  for (int row : {2, 5, 6, 7, 8, 10, 14, 15, 16, 17, 18, 19, 21}) {
    EXPECT_EQ(rowText(s, row), "") << row;
  }
  EXPECT_EQ(rowColours(s, 1), "14/0*21 0/7*11 14/0*48");
  EXPECT_EQ(rowColours(s, 3), "14/0*80");
  // The rest of each row keeps the blanks of the clear, made in the title's yellow.
  EXPECT_EQ(rowColours(s, 9), "15/0*22 14/0*58");
  EXPECT_EQ(rowColours(s, 13), "15/0*22 14/0*58");
  EXPECT_EQ(rowColours(s, 20), "11/0*22 14/0*58");
  EXPECT_EQ(cursorOf(s), (Cursor{20, 23, true}));
}

TEST(MainMenu, UnrecognisedAnswersRepromptOverTheOldAnswer) {
  // Enter alone, two letters and a word are not answers; the old text beyond the new stays.
  const ScriptedRun run =
      runWholeProgram(Script().type("x").line("").line("DA").line("Quit").type("Z"));
  EXPECT_EQ(rowText(run.screen, 20), prompt + "Zuit");
  EXPECT_EQ(cursorOf(run.screen), (Cursor{20, 23, true}));
  EXPECT_EQ(run.end, EndReason::waiting);
}

TEST(MainMenu, QuitInEitherCaseClearsAndEnds) {
  for (const char* answer : {"Q", "q"}) {
    const ScriptedRun run = runWholeProgram(Script().type("x").line(answer).line("ignored"));
    EXPECT_EQ(run.end, EndReason::quit) << answer;
    for (int row = 1; row <= rows; ++row)
      EXPECT_EQ(rowText(run.screen, row), "") << row;
    EXPECT_EQ(rowColours(run.screen, 20), "11/0*80");
  }
}

// After a report the menu block follows three empty rows below it; the prompt stands on row 20
// whatever the block's rows, so for r = 12, 13 and 14 it lands on a choice.
TEST(MainMenu, AfterReportAtEachRow) {
  struct Case {
    int r;
    std::vector<std::pair<int, std::string>> rows;
  };
  const Case cases[] = {
      {11, {{15, menuWord}, {17, choiceD}, {18, choiceA}, {19, choiceQ}, {20, barePrompt}}},
      {12, {{16, menuWord}, {18, choiceD}, {19, choiceA}, {20, prompt + "M"}}},
      {13, {{17, menuWord}, {19, choiceD}, {20, prompt + "ithm"}, {21, choiceQ}}},
      {14, {{18, menuWord}, {20, prompt + "ential diagnosis list"}, {21, choiceA}, {22, choiceQ}}},
      {15,
       {{14, "report"},
        {19, menuWord},
        {20, barePrompt},
        {21, choiceD},
        {22, choiceA},
        {23, choiceQ},
        {24, ""}}},
      {20, {{14, "report"}, {19, menuWord}, {20, barePrompt}, {21, choiceD}, {23, choiceQ}}},
  };
  for (const Case& k : cases) {
    const ScriptedRun run = runScripted(Script(), [&](Console& c) {
      state::ProgramState state;
      setColor(c, 15, 0);
      moveCursor(c, k.r - 1, 1);
      printText(c, "report");
      endLine(c);
      flow::MainMenu(c, state, flow::MenuEntry::afterReport);
    });
    for (const auto& [row, text] : k.rows) {
      EXPECT_EQ(rowText(run.screen, row), text) << "r=" << k.r << " row " << row << "\n"
                                                << screenText(run.screen);
    }
    EXPECT_EQ(cursorOf(run.screen), (Cursor{20, 22, true})) << "r=" << k.r;
  }
}

TEST(MainMenu, QChoiceAtRow20KeepsItsLastLetterUntilTypedOver) {
  const ScriptedRun run = runScripted(Script(), [](Console& c) {
    state::ProgramState state;
    moveCursor(c, 12, 1);
    flow::MainMenu(c, state, flow::MenuEntry::afterReport);
  });
  EXPECT_EQ(rowText(run.screen, 20), prompt + "M");
  EXPECT_EQ(rowColours(run.screen, 20), "11/0*21 15/0*1 7/0*58");
}

TEST(LabEntry, FirstPassLayoutAndColours) {
  const ScriptedRun run = runWholeProgram(
      Script().type("x").line("a").line("40").line("7.4").line("140").line("104").line("24"));
  const Screen& s = run.screen;
  const std::pair<int, std::string> rows[] = {
      {1, "ZANDIRO 1.0 - ACID-BASE CALCULATIONS AND DIAGNOSIS"},
      {4, "Enter requested information:"},
      {6, "pCO2 = 40"},
      {7, "pH = 7.4"},
      {8, "NA+ = 140"},
      {9, "CL- = 104"},
      {10, "HCO3- = 24"},
      {20, "ARE ALL VALUES CORRECT ? TYPE Y/N/Q:"},
  };
  for (const auto& [row, text] : rows)
    EXPECT_EQ(rowText(s, row), text) << row;
  for (int row : {2, 3, 5, 11, 12, 19, 21})
    EXPECT_EQ(rowText(s, row), "") << row;
  // The clear was made in the menu prompt's light cyan, so the blanks are light cyan on black.
  EXPECT_EQ(rowColours(s, 1), "11/0*80");
  EXPECT_EQ(rowColours(s, 6), "15/0*9 11/0*71");
  EXPECT_EQ(rowColours(s, 20), "12/0*37 11/0*43");
  EXPECT_EQ(cursorOf(s), (Cursor{20, 38, true}));
}

TEST(LabEntry, PassAfterNScrollsAndThePromptCoversItsPhLine) {
  Script script = Script().type("x").line("A");
  for (const char* v : {"40", "7.4", "140", "104", "24"})
    script.line(v);
  script.line("N");
  for (const char* v : {"41", "7.3", "141", "105", "25"})
    script.line(v);
  const ScriptedRun run = runWholeProgram(script);
  const Screen& s = run.screen;
  // The new pass stands on rows 19 to 23 after scrolling; the prompt writes over its pH line.
  EXPECT_EQ(rowText(s, 19), "pCO2 = 41");
  EXPECT_EQ(rowText(s, 20), "ARE ALL VALUES CORRECT ? TYPE Y/N/Q:");
  EXPECT_EQ(rowText(s, 21), "NA+ = 141");
  EXPECT_EQ(rowText(s, 22), "CL- = 105");
  EXPECT_EQ(rowText(s, 23), "HCO3- = 25");
  EXPECT_EQ(rowText(s, 24), "");
  EXPECT_EQ(rowColours(s, 20), "12/0*37 11/0*43");
  // Three line ends scrolled: the old pass moved up three rows, its answer now on row 17.
  EXPECT_EQ(rowText(s, 17), "ARE ALL VALUES CORRECT ? TYPE Y/N/Q: N");
  EXPECT_EQ(rowText(s, 7), "HCO3- = 24");
  EXPECT_EQ(rowText(s, 1), "Enter requested information:");
  EXPECT_EQ(cursorOf(s), (Cursor{20, 38, true}));
}

TEST(LabEntry, QAtTheConfirmationClearsAndEnds) {
  Script script = Script().type("x").line("A");
  for (const char* v : {"1", "2", "3", "4", "5"})
    script.line(v);
  script.line("q");
  const ScriptedRun run = runWholeProgram(script);
  EXPECT_EQ(run.end, EndReason::quit);
  for (int row = 1; row <= rows; ++row)
    EXPECT_EQ(rowText(run.screen, row), "") << row;
}

// Each answer at the confirmation, after one pass of the values 40, 7.4, 140, 104 and 24: the
// whole text is compared, in either case of its letter, after the leading blanks are skipped.
TEST(LabEntry, EachAnswerAtTheConfirmation) {
  enum class Outcome { newPass, quit, analysis };
  struct Case {
    const char* answer;
    Outcome outcome;
  };
  const Case cases[] = {
      {"N", Outcome::newPass},   {"n", Outcome::newPass},   {"  n", Outcome::newPass},
      {"Q", Outcome::quit},      {"q", Outcome::quit},      {"Y", Outcome::analysis},
      {"y", Outcome::analysis},  {"", Outcome::analysis},   {"NO", Outcome::analysis},
      {"n ", Outcome::analysis}, {"N,Q", Outcome::newPass}, {"q,N", Outcome::quit},
  };
  const std::string confirmation = "ARE ALL VALUES CORRECT ? TYPE Y/N/Q: ";
  for (const Case& k : cases) {
    Script script = Script().type("x").line("A");
    for (const char* v : {"40", "7.4", "140", "104", "24"})
      script.line(v);
    script.line(k.answer);
    const ScriptedRun run = runWholeProgram(script);
    const Screen& s = run.screen;
    const std::string answered = confirmation + k.answer;
    const std::string answerRow = answered.substr(0, answered.find_last_not_of(' ') + 1);
    const std::string label = std::string("answer \"") + k.answer + "\"\n" + screenText(s);
    // The answer as typed, in light red up to its last character; the rest of the row is the
    // entry screen's light cyan blanks.
    const int typed = static_cast<int>(answered.size());
    const std::string answerColours =
        "12/0*" + std::to_string(typed) + " 11/0*" + std::to_string(columns - typed);
    switch (k.outcome) {
      case Outcome::newPass:
        // The screen is not cleared: the first pass stays above, the new one starts on row 22.
        EXPECT_EQ(run.end, EndReason::waiting) << label;
        EXPECT_EQ(rowText(s, 1), "ZANDIRO 1.0 - ACID-BASE CALCULATIONS AND DIAGNOSIS") << label;
        EXPECT_EQ(rowText(s, 6), "pCO2 = 40") << label;
        EXPECT_EQ(rowText(s, 10), "HCO3- = 24") << label;
        EXPECT_EQ(rowText(s, 20), answerRow) << label;
        EXPECT_EQ(rowColours(s, 20), answerColours) << label;
        EXPECT_EQ(rowText(s, 21), "") << label;
        EXPECT_EQ(rowText(s, 22), "pCO2 =") << label;
        EXPECT_EQ(rowColours(s, 22), "15/0*7 11/0*73") << label;
        EXPECT_EQ(cursorOf(s), (Cursor{22, 8, true})) << label;
        break;
      case Outcome::quit:
        EXPECT_EQ(run.end, EndReason::quit) << label;
        for (int row = 1; row <= rows; ++row) {
          EXPECT_EQ(rowText(s, row), "") << label << "row " << row;
          EXPECT_EQ(rowColours(s, row), "15/0*80") << label << "row " << row;
        }
        break;
      case Outcome::analysis:
        // The report follows the answer, which has scrolled up to row 12; the menu comes below.
        EXPECT_EQ(run.end, EndReason::waiting) << label;
        EXPECT_EQ(rowText(s, 1), "CL- = 104") << label;
        EXPECT_EQ(rowText(s, 12), answerRow) << label;
        EXPECT_EQ(rowColours(s, 12), answerColours) << label;
        EXPECT_EQ(rowText(s, 13), "DATA MISMATCH; RECHECK LAB VALUES") << label;
        EXPECT_EQ(rowText(s, 19), menuWord) << label;
        EXPECT_EQ(rowText(s, 20), barePrompt) << label;
        EXPECT_EQ(cursorOf(s), (Cursor{20, 22, true})) << label;
        break;
    }
  }
}

}  // namespace
