// The key poll, the line editor and the prompted entries.
#include "console/line_input.h"

#include "console/break_request.h"
#include "console/fatal_error.h"
#include "console/number_parse.h"

namespace console {
namespace {

// Backspace's erase: the cursor steps back one cell (from column 1 to column 80 of the row
// above), the cell is blanked in the colours in force, and the cursor stays on it.
void eraseLastCharacter(Screen& screen) {
  ConsoleState& s = screen.state;
  if (s.cursorColumn > 1) {
    --s.cursorColumn;
  } else if (s.cursorRow > 1) {
    --s.cursorRow;
    s.cursorColumn = columns;
  }
  const int row = s.cursorRow;
  const int column = s.cursorColumn;
  detail::writeCharacter(screen, ' ');
  s.cursorRow = row;
  s.cursorColumn = column;
}

std::string enterLine(Console& console, std::string_view prompt, bool appendQuestionMark) {
  writeText(console, prompt);
  if (appendQuestionMark) writeText(console, "? ");
  std::string line = readLine(console);
  endLine(console);
  return line;
}

}  // namespace

std::string pollKey(Console& console) {
  // The program may wait next, or go on for as long as it likes; either way the screen it has
  // drawn so far is what the user sees meanwhile.
  showScreen(console);
  if (!console.host.keyWaiting()) return {};
  honourBreakRequest(console);
  const std::optional<Key> key = console.host.takeKey();
  if (!key) return {};
  if (key->kind == Key::Kind::character) return std::string(1, static_cast<char>(key->code));
  return std::string{'\0', static_cast<char>(key->code)};
}

void waitForAnyKey(Console& console) {
  while (pollKey(console).empty())
    console.host.waitForKey();
}

std::string readLine(Console& console) {
  ConsoleState& s = console.screen.state;
  s.cursorVisible = true;
  console.changed = true;

  std::string line;
  for (;;) {
    honourBreakRequest(console);
    showScreen(console);
    const std::optional<Key> key = console.host.takeKey();
    if (!key) {
      console.host.waitForKey();
      continue;
    }
    if (key->kind == Key::Kind::scan) {
      if (key->code == scan::left && !line.empty()) {
        line.pop_back();
        eraseLastCharacter(console.screen);
        console.changed = true;
      }
      continue;
    }
    const std::uint8_t c = key->code;
    if (c == code::enter) break;
    if (c >= 32 && c <= 126) {
      if (line.size() < maxLineLength) {
        line.push_back(static_cast<char>(c));
        writeText(console, std::string_view(&line.back(), 1));
      }
    } else if (c == code::backspace && !line.empty()) {
      line.pop_back();
      eraseLastCharacter(console.screen);
      console.changed = true;
    } else if (c == code::esc && !line.empty()) {
      while (!line.empty()) {
        line.pop_back();
        eraseLastCharacter(console.screen);
      }
      console.changed = true;
    }
  }

  s.cursorVisible = false;
  console.changed = true;
  return line;
}

std::string readText(Console& console, std::string_view prompt, bool appendQuestionMark) {
  return textItem(enterLine(console, prompt, appendQuestionMark));
}

float readNumber(Console& console, std::string_view prompt, bool appendQuestionMark) {
  const std::string line = enterLine(console, prompt, appendQuestionMark);
  return toSingle(console, parseNumber(line), position::readNumber);
}

std::string textItem(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

}  // namespace console
