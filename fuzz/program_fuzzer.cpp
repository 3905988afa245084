// The whole program on the scripted host, from the title screen on, with the keys and break
// requests of the input (tests/key_script.h). What must hold:
//
// - every run ends the way a run of ZANDIRO can end: waiting for a key the script does not have,
//   with the whole screen shown; Q on a cleared screen; the break key, the request taken; or a
//   fatal error report; the cursor hidden once the program has ended;
// - every screen shown along the way keeps the rule of fuzz/screen_invariants.h;
// - every report the run reaches leaves exactly the screen that the independent reference of
//   tests/analysis_reference.h lays out for the five values confirmed, on the screen as it stood
//   at the confirmation, the menu below it or the report's wait for an answer included;
// - the first report's values typed anew in two other runs, each after a first pass of other
//   values and N, once plainly and once with corrections (Backspace, Left, Esc and retyping), give
//   the same screen at the confirmation and the same report.
//
// Crashes, hangs, leaks and undefined behaviour are libFuzzer's and the sanitizers' to catch.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "console/break_request.h"
#include "console/program_end.h"
#include "console/scripted_host.h"
#include "flow/screens.h"
#include "fuzz/checking_host.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/screen_invariants.h"
#include "fuzz/text_screen.h"
#include "state/program_state.h"
#include "tests/analysis_reference.h"
#include "tests/key_script.h"

namespace {

using fuzzing::rowText;
using fuzzing::TextScreen;

constexpr std::string_view confirmationPrompt = "ARE ALL VALUES CORRECT ? TYPE Y/N/Q: ";
constexpr std::string_view firstValuePrompt = "pCO2 = ";
constexpr int confirmationRow = 20;
constexpr int confirmationColour = 12;

bool startsWith(const std::string& text, std::string_view start) {
  return text.compare(0, start.size(), start) == 0;
}

bool showsErrorReport(const console::Screen& screen) {
  for (int row = 1; row <= console::rows; ++row) {
    if (startsWith(rowText(screen, row), "Error ")) return true;
  }
  return false;
}

// What the menu draws below a report before it waits for the answer at its prompt.
void drawMenuAfterReport(TextScreen& screen) {
  for (int i = 0; i < 4; ++i)
    screen.lineEnd();
  for (const char* text :
       {"                  MENU", "", " [D]  view the differential diagnosis list",
        " [A]  acid-base algorithm", " [Q]  QUIT THE PROGRAM"}) {
    screen.write(text);
    screen.lineEnd();
  }
  screen.moveTo(confirmationRow, 1);
  screen.write("Your choice (D/A/Q)? ");
}

// The screen the reference says the report of these values leaves, from the screen at the
// confirmation's Enter.
TextScreen expectedReport(const console::Screen& confirmed,
                          const analysis_reference::Expected& expected) {
  TextScreen screen(confirmed);
  screen.lineEnd();  // the confirmation's own
  if (expected.clearsFirst) screen.clear();
  for (const std::string& row : expected.layout.written())
    screen.writeRow(row);
  screen.write(expected.layout.pending());
  if (!expected.fatal && !expected.waitsForAnswer) drawMenuAfterReport(screen);
  return screen;
}

// The checking host that also holds every report shown against the reference: it notes the
// screen when the Enter of the confirmation is taken, and the frame shown next is the report's
// unless the answer was N (the next pass's first prompt) or Q (the cleared screen of the end).
class ReportCheckingHost : public fuzzing::CheckingHost {
 public:
  struct Report {
    state::LabValues values;
    console::Screen confirmed;  // the screen at the confirmation's Enter
    console::Screen shown;      // the frame the report left
  };

  ReportCheckingHost(const console::Script& script, const state::ProgramState& state)
      : CheckingHost(script), state_(state) {}

  std::optional<console::Key> takeKey() override {
    const std::optional<console::Key> key = CheckingHost::takeKey();
    // A break pressed with the Enter ends the run at the report's first row.
    if (key == console::Key::character(console::code::enter) && !console::breakRequested &&
        atConfirmation()) {
      confirmed_ = lastShown();
    }
    return key;
  }

  void present(const console::Screen& screen) override {
    CheckingHost::present(screen);
    if (!confirmed_) return;
    const console::Screen confirmed = *confirmed_;
    confirmed_.reset();
    if (startsWith(rowText(screen, screen.state.cursorRow), firstValuePrompt)) return;  // N
    if (fuzzing::screenIsBlank(screen)) return;                                         // Q
    const state::LabValues& lab = state_.lab;
    const std::string wrong =
        expectedReport(confirmed,
                       analysis_reference::analyse(lab.pco2, lab.ph, lab.na, lab.cl, lab.hco3))
            .differences(screen);
    FUZZ_CHECK(wrong.empty(), "pCO2 %.9g pH %.9g NA %.9g CL %.9g HCO3 %.9g: the report shows\n%s",
               static_cast<double>(lab.pco2), static_cast<double>(lab.ph),
               static_cast<double>(lab.na), static_cast<double>(lab.cl),
               static_cast<double>(lab.hco3), wrong.c_str());
    if (!first_) first_ = Report{lab, confirmed, screen};
  }

  const std::optional<Report>& firstReport() const { return first_; }

 private:
  bool atConfirmation() const {
    const console::Screen& screen = lastShown();
    return screen.state.foreground == confirmationColour &&
           screen.state.cursorRow >= confirmationRow &&
           startsWith(rowText(screen, confirmationRow), confirmationPrompt);
  }

  const state::ProgramState& state_;
  std::optional<console::Screen> confirmed_;
  std::optional<Report> first_;
};

struct Run {
  console::EndReason end = console::EndReason::inputGone;
  std::optional<ReportCheckingHost::Report> report;
};

Run runProgram(const console::Script& script) {
  console::breakRequested = false;
  state::ProgramState state;
  ReportCheckingHost host(script, state);
  console::Console console(host);
  Run run;
  try {
    flow::runProgram(console, state);
  } catch (const console::ProgramEnd& e) {
    run.end = e.reason;
  }
  const console::Screen& last = console.screen;
  switch (run.end) {
    case console::EndReason::waiting:
      // What the host shows at a wait for a key is the whole screen of that moment.
      FUZZ_CHECK(!console.changed, "waiting for a key on a screen the host was not shown");
      break;
    case console::EndReason::quit:
      FUZZ_CHECK(fuzzing::screenIsBlank(last), "Q left text on the screen");
      FUZZ_CHECK(!last.state.cursorVisible, "the cursor left visible at the end");
      break;
    case console::EndReason::breakKey:
      FUZZ_CHECK(!console::breakRequested, "the break ended the run but is still requested");
      FUZZ_CHECK(!last.state.cursorVisible, "the cursor left visible at the end");
      break;
    case console::EndReason::fatalError:
      FUZZ_CHECK(showsErrorReport(last), "a fatal error without its Error line");
      FUZZ_CHECK(!last.state.cursorVisible, "the cursor left visible at the end");
      break;
    case console::EndReason::inputGone:
    case console::EndReason::notInteractive:
    case console::EndReason::failed:
      FUZZ_CHECK(false, "the run ended in a way the scripted host cannot bring about");
      break;
  }
  fuzzing::checkScreen(last);
  console::breakRequested = false;
  run.report = host.firstReport();
  return run;
}

console::Script scriptOf(const std::string& bytes) {
  return testing_support::scriptFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                          bytes.size());
}

// A text that reads back as exactly this float: nine significant digits are always enough.
std::string typed(float value, bool scientific) {
  char text[32];
  std::snprintf(text, sizeof text, scientific ? "%.9E" : "%.9g", static_cast<double>(value));
  return text;
}

// The text typed with a correction, one of six by the choice (tests/key_script.h: Backspace is
// 127, Left 2, Esc 27).
std::string corrected(const std::string& text, unsigned choice) {
  switch (choice % 6) {
    case 0:
      return "9\x7f" + text;
    case 1:
      return text + "7\x7f";
    case 2:
      return "12\x1b" + text;
    case 3:
      return text.substr(0, 1) + "\x7f" + text;
    case 4:
      return text + "x\x02";
    default:
      return "3\x02" + text.substr(0, text.size() - 1) + "5\x7f" + text.back();
  }
}

// The five values typed anew after a first pass of other values and N, plainly or corrected.
std::string retyped(const state::LabValues& lab, unsigned choice, bool withCorrections) {
  std::string keys = "\rA\r1\r2\r3\r4\r5\rN\r";
  unsigned field = 0;
  for (const float value : {lab.pco2, lab.ph, lab.na, lab.cl, lab.hco3}) {
    const std::string text = typed(value, (choice >> 3) & 1);
    keys += (withCorrections ? corrected(text, choice + 5 * field) : text) + "\r";
    ++field;
  }
  return keys + "Y\r";
}

bool sameValues(const state::LabValues& a, const state::LabValues& b) {
  return a.pco2 == b.pco2 && a.ph == b.ph && a.na == b.na && a.cl == b.cl && a.hco3 == b.hco3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Run run = runProgram(testing_support::scriptFromBytes(data, size));
  if (!run.report) return 0;

  // The first report's values typed again, the two ways, must show the same screens. Those runs
  // depend only on the values and the way chosen, so each pair is run once: most inputs that
  // libFuzzer makes reach a report already seen and change only what follows it.
  unsigned choice = 0;
  for (std::size_t i = 0; i < size; ++i)
    choice = choice * 31 + data[i];
  choice = choice % 6 + ((choice >> 3) & 1) * 8;
  const state::LabValues& lab = run.report->values;
  static std::set<std::array<float, 6>> retypedAlready;
  if (retypedAlready.size() > 100000) retypedAlready.clear();  // a bound on the memory
  if (!retypedAlready
           .insert({lab.pco2, lab.ph, lab.na, lab.cl, lab.hco3, static_cast<float>(choice)})
           .second) {
    return 0;
  }
  const Run plain = runProgram(scriptOf(retyped(lab, choice, false)));
  const Run edited = runProgram(scriptOf(retyped(lab, choice, true)));
  FUZZ_CHECK(plain.report && sameValues(plain.report->values, lab),
             "the values typed again plainly read back otherwise");
  FUZZ_CHECK(edited.report && sameValues(edited.report->values, lab),
             "the values typed again with corrections read back otherwise");
  FUZZ_CHECK(fuzzing::sameScreen(plain.report->confirmed, edited.report->confirmed),
             "the corrections left another screen at the confirmation:\nplain\n%s\ncorrected\n%s",
             fuzzing::screenDump(plain.report->confirmed).c_str(),
             fuzzing::screenDump(edited.report->confirmed).c_str());
  FUZZ_CHECK(fuzzing::sameScreen(plain.report->shown, edited.report->shown),
             "the corrections left another report:\nplain\n%s\ncorrected\n%s",
             fuzzing::screenDump(plain.report->shown).c_str(),
             fuzzing::screenDump(edited.report->shown).c_str());
  return 0;
}
