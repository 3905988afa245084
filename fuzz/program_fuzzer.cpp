// The whole program on the scripted host, from the title screen on, with the keys and break
// requests of the input (tests/key_script.h). Every run must end the way a run of ZANDIRO can end:
// waiting for a key the script does not have, Q (on a cleared screen), the break key, or a fatal
// error report; every screen shown along the way keeps the rule of fuzz/screen_invariants.h.
// Crashes, hangs, leaks and undefined behaviour are libFuzzer's and the sanitizers' to catch.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/break_request.h"
#include "console/program_end.h"
#include "console/scripted_host.h"
#include "flow/screens.h"
#include "fuzz/checking_host.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/screen_invariants.h"
#include "tests/key_script.h"

namespace {

bool screenIsBlank(const console::Screen& screen) {
  for (const auto& row : screen.cells) {
    for (const console::Cell& cell : row) {
      if (cell.character != ' ') return false;
    }
  }
  return true;
}

bool showsErrorReport(const console::Screen& screen) {
  for (const auto& row : screen.cells) {
    std::string text;
    for (const console::Cell& cell : row)
      text.push_back(cell.character);
    if (text.rfind("Error ", 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const console::Script script = testing_support::scriptFromBytes(data, size);
  console::breakRequested = false;
  fuzzing::CheckingHost host(script);
  console::Console console(host);

  console::EndReason end = console::EndReason::inputGone;
  try {
    flow::runProgram(console);
  } catch (const console::ProgramEnd& e) {
    end = e.reason;
  }
  console::breakRequested = false;

  switch (end) {
    case console::EndReason::waiting:
      FUZZ_CHECK(host.keysLeft() == 0, "waiting with %zu keys left", host.keysLeft());
      break;
    case console::EndReason::quit:
      FUZZ_CHECK(screenIsBlank(host.lastShown()), "Q left text on the screen");
      break;
    case console::EndReason::breakKey:
      FUZZ_CHECK(host.typeAheadDiscarded(), "the break kept the keys typed ahead");
      break;
    case console::EndReason::fatalError:
      FUZZ_CHECK(showsErrorReport(host.lastShown()), "a fatal error without its Error line");
      break;
    case console::EndReason::inputGone:
    case console::EndReason::notInteractive:
    case console::EndReason::failed:
      FUZZ_CHECK(false, "the run ended in a way the scripted host cannot bring about");
      break;
  }
  fuzzing::checkScreen(console.screen);
  return 0;
}
