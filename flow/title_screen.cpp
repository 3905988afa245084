// The title screen, shown once at start-up.
#include "console/console.h"
#include "flow/screens.h"

namespace flow {

// The credit lines stand on rows 3, 5, 7 and 8, led by blanks so that each is centred about
// columns 35 and 36, like the name on row 1 (columns 30 to 40).
void TitleScreen(console::Console& c) {
  using namespace console;
  clearScreen(c);
  setColor(c, 14, 0);
  printText(c, "                             ZANDIRO 1.0");
  endLine(c);
  endLine(c);
  printText(c, "    AN AID TO CLINICAL JUDGEMENT, NOT A REPLACEMENT - MIT LICENCE");
  endLine(c);
  endLine(c);
  printText(c, "                                  BY");
  endLine(c);
  endLine(c);
  printText(c, "                         THE ZANDIRO AUTHORS");
  endLine(c);
  printText(c, "                         THE ZANDIRO PROJECT");
  endLine(c);
  moveCursor(c, 22, 25);
  printText(c, "PRESS <ENTER> TO CONTINUE");
  waitForAnyKey(c);
}

}  // namespace flow
