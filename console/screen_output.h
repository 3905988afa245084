// The Console's output operations: clearing, colours, cursor placement and printing, with the
// writing, line end, scrolling and fitting rules that every screen layout follows from.
#pragma once

#include <string_view>

#include "console/host.h"
#include "console/screen.h"
#include "numeric/extended.h"

namespace console {

// The Console of one run: its screen and the host it shows the screen to.
struct Console {
  explicit Console(Host& h) : host(h) {}

  Host& host;
  Screen screen;
  // Whether the screen has changed since the host was last shown it.
  bool changed = false;
};

// Shows the host the screen if it has changed since the host last saw it. The Console calls it
// where the program is about to ask for a key and before the program ends, and nowhere else: a
// key that draws a whole report is one frame, however many operations drew it, and what the host
// shows at every wait for a key is the whole screen of that moment.
void showScreen(Console& console);

// All 25 rows become blanks in the colours in force; the cursor goes to row 1, column 1.
void clearScreen(Console& console);

// Foreground 0..31 (16 and above blink), background 0..15 (taken modulo 8); fatal error 5 outside.
void setColor(Console& console, int foreground, int background);

// Row 1..25, column 1..80; fatal error 5 outside. Nothing is written.
void moveCursor(Console& console, int row, int column);

// Honours a pending break, applies the fitting rule, then writes the text.
void printText(Console& console, std::string_view text);

// One line end.
void endLine(Console& console);

// Honours a pending break, formats the value, applies the fitting rule to the whole text, then
// writes it. A value that is not finite ends the program with fatal error 6.
void printNumber(Console& console, numeric::Extended value);

// Writes the characters at the cursor one by one, without the fitting rule.
void writeText(Console& console, std::string_view text);

// The steps the operations above are made of, for the other Console files: they change the screen
// without marking it changed.
namespace detail {
void writeCharacter(Screen& screen, char character);
void lineEnd(Screen& screen);
}  // namespace detail

}  // namespace console
