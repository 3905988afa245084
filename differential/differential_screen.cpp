// The differential diagnosis screen: the code menu, the code typed, its list of causes and the
// key wait.
#include "differential/differential_screen.h"

#include <array>
#include <string_view>

#include "differential/cause_lists.h"

namespace differential {
namespace {

// The code menu, rows 3 to 7: the blanks after each disorder's name line its arrow up in
// column 27.
constexpr std::array<std::string_view, 5> codeMenu = {
    "RESPIRATORY ALKALOSIS     => RAK", "RESPIRATORY ACIDOSIS      => RA",
    "METABOLIC ALKALOSIS       => MAK", "METABOLIC ACIDOSIS INC AG => MAI",
    "METABOLIC ACIDOSIS NOM AG => MA",
};

// The order in which the typed code is compared. Each comparison is exact and case-sensitive
// over the whole text, so "MA" never matches "MAI" nor "RA" "RAK", and at most one list shows.
constexpr std::array<std::string_view, 5> codes = {"MAI", "MA", "MAK", "RAK", "RA"};

}  // namespace

void DifferentialScreen(console::Console& c, state::ProgramState& state) {
  using namespace console;
  setColor(c, 15, 0);
  clearScreen(c);
  printText(c, "DIFFERENTIAL DIAGNOSIS");
  endLine(c);
  endLine(c);
  for (std::string_view line : codeMenu) {
    printText(c, line);
    endLine(c);
  }

  // The prompt fills columns 1 to 24 of row 10; the code is echoed from column 25.
  setColor(c, 11, 0);
  moveCursor(c, 10, 1);
  state.currentCode = readText(c, "Enter the desired code: ", false);

  setColor(c, 14, 0);
  clearScreen(c);
  for (std::string_view code : codes) {
    if (state.currentCode == code) printCauseList(c, code);
  }

  // The key prompt stands at row 22, columns 25 to 49, over whatever the list put there: the
  // longest list's last line reaches column 26 of that row.
  setColor(c, 12, 0);
  moveCursor(c, 22, 25);
  printText(c, "PRESS <ENTER> TO CONTINUE");
  waitForAnyKey(c);
}

}  // namespace differential
