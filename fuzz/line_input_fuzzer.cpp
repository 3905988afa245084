// The line editor and the two prompted entries on arbitrary key streams. The input's first four
// bytes choose, entry by entry, a text or a number entry (bit i of byte 0) and the "? " (bit i of
// byte 1), and the row and column of the first prompt (bytes 2 and 3); the rest are keys and break
// requests (tests/key_script.h). Entries follow one another until the script runs out.
//
// A model of the editor says what each entry must deliver: printable keys add a character up to
// the 255th, Backspace and Left take one back, Esc takes all back, Enter ends the line, and every
// other key is ignored. The text entry delivers the line's text item, the number entry the float
// of parseNumber (a fatal error when that is too large); a break request ends the run at the next
// key wait. Every screen shown keeps the rule of fuzz/screen_invariants.h.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/break_request.h"
#include "console/console.h"
#include "console/number_parse.h"
#include "fuzz/checking_host.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/screen_invariants.h"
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

// The lines the editor must deliver, one per Enter before the first break request, and whether a
// break request follows them.
struct ExpectedLines {
  std::vector<std::string> lines;
  bool breakFollows = false;
};

ExpectedLines modelEditor(const console::Script& script) {
  ExpectedLines expected;
  std::string line;
  for (const ScriptStep& step : script.steps()) {
    if (step.kind != ScriptStep::Kind::key) {
      expected.breakFollows = true;
      break;
    }
    const Key key = step.key;
    if (key.kind == Key::Kind::scan) {
      if (key.code == console::scan::left && !line.empty()) line.pop_back();
    } else if (key.code == console::code::enter) {
      expected.lines.push_back(line);
      line.clear();
    } else if (key.code >= 32 && key.code <= 126) {
      if (line.size() < console::maxLineLength) line.push_back(static_cast<char>(key.code));
    } else if (key.code == console::code::backspace) {
      if (!line.empty()) line.pop_back();
    } else if (key.code == console::code::esc) {
      line.clear();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t numberEntries = data[0];
  const std::uint8_t questionMarks = data[1];
  const int startRow = 1 + data[2] % console::rows;
  const int startColumn = 1 + data[3] % console::columns;
  const console::Script script = testing_support::scriptFromBytes(data + 4, size - 4);
  const ExpectedLines expected = modelEditor(script);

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
      const float value = console::parseNumber(line).toFloat();
      FUZZ_CHECK(bitsOf(entries[i].value) == bitsOf(value), "entry %zu \"%s\" read as %a, not %a",
                 i, line.c_str(), static_cast<double>(entries[i].value),
                 static_cast<double>(value));
    } else {
      FUZZ_CHECK(entries[i].text == console::textItem(line), "entry %zu \"%s\" delivered \"%s\"", i,
                 line.c_str(), entries[i].text.c_str());
    }
  }
  const std::size_t next = entries.size();
  const bool nextIsNumber = (numberEntries >> (next % 8)) & 1;
  if (next < expected.lines.size()) {
    // The entry after the last one delivered had its line, so it must have failed: a number too
    // large for a float.
    FUZZ_CHECK(end == console::EndReason::fatalError && nextIsNumber &&
                   std::isinf(console::parseNumber(expected.lines[next]).toFloat()),
               "entry %zu \"%s\" ended the run (reason %d)", next, expected.lines[next].c_str(),
               static_cast<int>(end));
  } else {
    FUZZ_CHECK(
        end == (expected.breakFollows ? console::EndReason::breakKey : console::EndReason::waiting),
        "the run ended with reason %d after %zu entries", static_cast<int>(end), next);
  }
  fuzzing::checkScreen(console.screen);
  return 0;
}
