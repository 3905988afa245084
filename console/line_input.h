// The keyboard half of the Console: the key poll, the line editor and the prompted text and number
// entries built on it.
#pragma once

#include <string>
#include <string_view>

#include "console/screen_output.h"

namespace console {

inline constexpr std::size_t maxLineLength = 255;

// The empty text when no key waits; otherwise (after honouring a pending break) the key taken:
// its character, or a 0 followed by its scan code.
std::string pollKey(Console& console);

// Waits for any key and throws it away: the "PRESS <ENTER> TO CONTINUE" wait. It polls again and
// again as the screens say, but between polls the host blocks, so nothing spins.
void waitForAnyKey(Console& console);

// The line editor: echoes printable characters, Backspace and Left take one back, Esc takes all
// back, Enter ends the line (not echoed, no line end).
std::string readLine(Console& console);

// The prompt, "? " when asked for, the line, a line end; then the text item of the line.
std::string readText(Console& console, std::string_view prompt, bool appendQuestionMark);

// The prompt, "? " when asked for, the line, a line end; then the number the line reads as,
// rounded to a 32-bit float (fatal error 6 when too large).
float readNumber(Console& console, std::string_view prompt, bool appendQuestionMark);

// The text item rule: leading blanks skipped; a quoted text up to its closing quote, otherwise
// everything up to the first comma, trailing blanks kept.
std::string textItem(std::string_view line);

}  // namespace console
