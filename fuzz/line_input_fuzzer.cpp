// The line editor and the two prompted entries on arbitrary key streams. The input's first four
// bytes choose, entry by entry, a text or a number entry (bit i of byte 0) and the "? " (bit i of
// byte 1), and the row and column of the first prompt (bytes 2 and 3); the rest are keys and break
// requests (tests/key_script.h). Entries follow one another until the script runs out.
//
// A model of the editor says what each entry must deliver and what it leaves on the screen:
// printable keys add a character up to the 255th and write it at the cursor, wrapping at column
// 80 and scrolling rows 1 to 24 at the bottom; Backspace and Left take one back, stepping the
// cursor back a cell (to column 80 of the row above from column 1), blanking it and leaving the
// cursor on it; Esc takes all back that way; Enter ends the line with a line end; every other key
// is ignored. Each entry writes its prompt and, when asked, "? " first. The text entry delivers
// the line's text item, the number entry the float of the line's reading, both by the references
// of fuzz/reading_reference.h (a fatal error when the number is too large for a float); a break
// request ends the run at the next key wait. The screen at the end holds exactly the model's
// characters, in light grey on black, with the cursor where the model has it; every screen shown
// keeps the rule of fuzz/screen_invariants.h.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/break_request.h"
#include "console/console.h"
#include "fuzz/checking_host.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/reading_reference.h"
#include "fuzz/screen_invariants.h"
#include "fuzz/text_screen.h"
#include "tests/key_script.h"

namespace {

using console::Key;
using console::ScriptStep;

constexpr std::string_view prompts[] = {
    "pCO2 = ",
    "pH = ",
    "NA+ = ",
    "CL- = ",
    "HCO3- = ",
    "ARE ALL VALUES CORRECT ? TYPE Y/N/Q: ",
    "Enter the desired code: ",
    "Your choice (D/A/Q)",
    "",
};
constexpr std::size_t promptCount = std::size(prompts);

// The lines the editor must deliver, one per Enter before the first break request, whether a
// break request follows them, and the screen they leave: characters and the cursor, every cell
// in the colours at start, which nothing here changes.
struct ExpectedLines {
  std::vector<std::string> lines;
  bool breakFollows = false;
  fuzzing::TextScreen screen{console::Screen{}};
};

ExpectedLines modelEditor(const console::Script& script,
                          int startRow,
                          int startColumn,
                          const std::function<std::string(std::size_t)>& promptOf,
                          const std::function<bool(std::size_t, const std::string&)>& endsRun) {
  ExpectedLines expected;
  fuzzing::TextScreen& screen = expected.screen;
  screen.moveTo(startRow, startColumn);
  std::string line;
  screen.write(promptOf(0));
  for (const ScriptStep& step : script.steps()) {
    if (step.kind != ScriptStep::Kind::key) {
      expected.breakFollows = true;
      break;
    }
    const Key key = step.key;
    const bool erase = key.kind == Key::Kind::scan ? key.code == console::scan::left
                                                   : key.code == console::code::backspace;
    if (erase) {
      if (!line.empty()) {
        line.pop_back();
        screen.eraseBack();
      }
    } else if (key.kind == Key::Kind::scan) {
      // Any other key without a character is ignored.
    } else if (key.code == console::code::enter) {
      expected.lines.push_back(line);
      line.clear();
      screen.lineEnd();
      if (endsRun(expected.lines.size() - 1, expected.lines.back())) break;
      screen.write(promptOf(expected.lines.size()));
    } else if (key.code >= 32 && key.code <= 126) {
      if (line.size() < console::maxLineLength) {
        line.push_back(static_cast<char>(key.code));
        screen.write(std::string(1, static_cast<char>(key.code)));
      }
    } else if (key.code == console::code::esc) {
      for (; !line.empty(); line.pop_back())
        screen.eraseBack();
    }
  }
  return expected;
}

struct Entry {
  bool number;
  std::string text;
  float value;
};

std::uint32_t bitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// The screen holds the model's characters in the colours at start, the cursor where it has it.
void checkScreenModel(const console::Screen& screen, const fuzzing::TextScreen& model) {
  for (int row = 1; row <= console::rows; ++row) {
    for (int column = 1; column <= console::columns; ++column) {
      const console::Cell& cell = screen.at(row, column);
      FUZZ_CHECK(cell.foreground == 7 && cell.background == 0,
                 "row %d column %d is in %d on %d, not the colours at start", row, column,
                 cell.foreground, cell.background);
    }
  }
  const std::string differences = model.differences(screen);
  FUZZ_CHECK(differences.empty(), "the screen differs from the editor's:\n%s", differences.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t numberEntries = data[0];
  const std::uint8_t questionMarks = data[1];
  const int startRow = 1 + data[2] % console::rows;
  const int startColumn = 1 + data[3] % console::columns;
  const console::Script script = testing_support::scriptFromBytes(data + 4, size - 4);
  const auto isNumber = [&](std::size_t i) { return ((numberEntries >> (i % 8)) & 1) != 0; };
  const auto promptOf = [&](std::size_t i) {
    const bool questionMark = (questionMarks >> (i % 8)) & 1;
    return std::string(prompts[(i + data[2]) % promptCount]) + (questionMark ? "? " : "");
  };
  // The value the line of a number entry reads as, infinite when too large for a float.
  const auto numberOf = [](const std::string& line) {
    return static_cast<float>(fuzzing::referenceReading(line));
  };
  // A number too large for a float ends the run with the fatal error report.
  const auto endsRun = [&](std::size_t i, const std::string& line) {
    return isNumber(i) && std::isinf(numberOf(line));
  };
  const ExpectedLines expected = modelEditor(script, startRow, startColumn, promptOf, endsRun);

  console::breakRequested = false;
  fuzzing::CheckingHost host(script);
  console::Console console(host);
  std::vector<Entry> entries;
  console::EndReason end = console::EndReason::inputGone;
  try {
    console::moveCursor(console, startRow, startColumn);
    for (std::size_t i = 0;; ++i) {
      const bool number = (numberEntries >> (i % 8)) & 1;
      const bool questionMark = (questionMarks >> (i % 8)) & 1;
      const std::string_view prompt = prompts[(i + data[2]) % promptCount];
      if (number) {
        entries.push_back({true, {}, console::readNumber(console, prompt, questionMark)});
      } else {
        entries.push_back({false, console::readText(console, prompt, questionMark), 0});
      }
    }
  } catch (const console::ProgramEnd& e) {
    end = e.reason;
  }
  console::breakRequested = false;

  // Every entry that delivered matches the model; then comes the end the model foresees.
  FUZZ_CHECK(entries.size() <= expected.lines.size(), "%zu entries for %zu lines", entries.size(),
             expected.lines.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& line = expected.lines[i];
    if (entries[i].number) {
      const float value = numberOf(line);
      FUZZ_CHECK(bitsOf(entries[i].value) == bitsOf(value), "entry %zu \"%s\" read as %a, not %a",
                 i, line.c_str(), static_cast<double>(entries[i].value),
                 static_cast<double>(value));
    } else {
      FUZZ_CHECK(entries[i].text == fuzzing::referenceTextItem(line),
                 "entry %zu \"%s\" delivered \"%s\"", i, line.c_str(), entries[i].text.c_str());
    }
  }
  const std::size_t next = entries.size();
  const bool nextIsNumber = (numberEntries >> (next % 8)) & 1;
  if (next < expected.lines.size()) {
    // The entry after the last one delivered had its line, so it must have failed: a number too
    // large for a float.
    FUZZ_CHECK(end == console::EndReason::fatalError && nextIsNumber &&
                   endsRun(next, expected.lines[next]),
               "entry %zu \"%s\" ended the run (reason %d)", next, expected.lines[next].c_str(),
               static_cast<int>(end));
  } else {
    FUZZ_CHECK(
        end == (expected.breakFollows ? console::EndReason::breakKey : console::EndReason::waiting),
        "the run ended with reason %d after %zu entries", static_cast<int>(end), next);
  }
  fuzzing::checkScreen(console.screen);
  if (end != console::EndReason::fatalError) checkScreenModel(console.screen, expected.screen);
  return 0;
}
