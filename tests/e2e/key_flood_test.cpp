// 100,000 bytes typed at once into the real program: printable text, control codes, the escape
// sequences of real keys, malformed and unknown sequences, report strings, pastes, lone Escs and
// bytes 128-255, with now and then a line that takes the program on to another screen. It takes
// them all, shows nothing but printable text, comes to rest without spinning, and still ends as
// documented with the terminal given back.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/e2e/fault_record.h"
#include "tests/e2e/process_watch.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

constexpr std::size_t floodSize = 100'000;

// The sequences of real keys in their xterm, VT220, rxvt and Linux-console forms.
constexpr std::string_view keySequences[] = {
    "\x1b[A",   "\x1b[B",   "\x1b[C",   "\x1b[D",     "\x1bOA",    "\x1bOD",  "\x1bOP",  "\x1bOS",
    "\x1b[11~", "\x1b[15~", "\x1b[24~", "\x1b[1;5A",  "\x1b[1;2P", "\x1b[[A", "\x1b[[E", "\x1b[2$",
    "\x1b[5^",  "\x1b[3@",  "\x1b[H",   "\x1b[F",     "\x1b[1~",   "\x1b[4~", "\x1b[2~", "\x1b[3~",
    "\x1b[5~",  "\x1b[6~",  "\x1bx",    "\x1b\x1b[A", "\x1b\x7f",  "\x1b\r",  "\x1b[Z",  "\x1bO5C",
};

// Answers that move the program on: the menu's choices, values, the confirmation, codes.
constexpr std::string_view lines[] = {
    "A\r",  "D\r",   "Y\r",  "N\r",   "y\r",  "40\r", "7.4\r",  "140\r",  "104\r",
    "24\r", "7.2\r", "60\r", "MAK\r", "RA\r", "\r",   "-1E3\r", "&HFF\r", "1E30\r",
};

// One flood, the same for the same seed.
std::string keyFlood(std::uint32_t seed) {
  std::mt19937 random(seed);
  const auto pick = [&](std::size_t n) -> std::size_t { return random() % n; };
  const auto byteIn = [&](int from, int to) {
    return static_cast<char>(from +
                             static_cast<int>(pick(static_cast<std::size_t>(to - from + 1))));
  };
  std::string out;
  while (out.size() < floodSize) {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:  // printable text
        for (std::size_t n = 1 + pick(12); n > 0; --n)
          out += byteIn(32, 126);
        break;
      case 3:  // a control code or DEL
        out += pick(33) == 32 ? '\x7f' : byteIn(0, 31);
        break;
      case 4:
        out += keySequences[pick(std::size(keySequences))];
        break;
      case 5: {  // a CSI sequence no key sends, or one cut off, or one far too long
        out += "\x1b[";
        for (std::size_t n = pick(pick(8) == 0 ? 60 : 6); n > 0; --n)
          out += byteIn(0x30, 0x3f);
        if (pick(4) == 0) out += byteIn(0x20, 0x2f);
        if (pick(6) != 0) out += byteIn(0x40, 0x7e);
        break;
      }
      case 6:  // bytes 128-255
        for (std::size_t n = 1 + pick(6); n > 0; --n)
          out += byteIn(128, 255);
        break;
      case 7:  // a lone Esc, SS3 with anything, a report string, a short paste
        switch (pick(4)) {
          case 0:
            out += '\x1b';
            break;
          case 1:
            out += "\x1bO";
            out += byteIn(32, 126);
            break;
          case 2:
            out += pick(2) == 0 ? "\x1b]0;title\x07" : "\x1bP1$r0m\x1b\\";
            break;
          default:
            out += "\x1b[200~pasted 4,5\r\x1b[201~";
            break;
        }
        break;
      default:
        out += lines[pick(std::size(lines))];
        break;
    }
  }
  out.resize(floodSize);
  return out;
}

// The flood that the program must take in whole: without the break key (Ctrl+C), without Ctrl+Z,
// whose suspend hands the terminal to the shell for a moment, and without Q, so that no answer
// ends the run while bytes are still coming (nor, for this seed, a value too large to store).
std::string floodWithoutEnds() {
  std::string flood = keyFlood(20240611);
  for (char& c : flood) {
    if (c == '\x03' || c == '\x1a') c = '\x01';
    if (c == 'Q' || c == 'q') c = 'R';
  }
  return flood;
}

TEST(KeyFlood, AllTakenNothingButPrintableTextAndRestingAfterwards) {
  const std::string flood = floodWithoutEnds();
  ASSERT_EQ(flood.find_first_of(std::string_view("\x03\x1aQq", 4)), std::string::npos);
  TmuxSession tmux;
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({20, 22, true})) << tmux.capture().dump();
  const int pid = tmux.programPid();
  ASSERT_NE(pid, 0);
  const std::optional<ProcessUse> start = processUse(pid);
  ASSERT_TRUE(start);

  const auto pasted = std::chrono::steady_clock::now();
  tmux.paste(flood);
  ASSERT_TRUE(tmux.waitUntilResting(25s)) << "the program did not come to rest\n"
                                          << tmux.capture().dump();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - pasted);
  const std::optional<ProcessUse> taken = processUse(pid);
  ASSERT_TRUE(taken);
  const RestFigures rest = watchAtRest(pid);
  expectResting(rest, "after the flood");
  EXPECT_EQ(nonPrintable(tmux.captureText()), "") << tmux.captureText();
  const PaneCursor cursor = tmux.cursor();
  EXPECT_TRUE(cursor.row >= 1 && cursor.row <= 25 && cursor.column >= 1 && cursor.column <= 80)
      << cursor;

  // Still answering: the break ends it (at once in an entry, at the next key in a key wait).
  tmux.press("C-c");
  tmux.type("x");
  const std::optional<int> status = tmux.waitForExit();
  ASSERT_TRUE(status) << tmux.capture().dump();
  EXPECT_EQ(*status, 130);
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
  recordFaultRow({"MenuPrompt", "100,000 bytes pasted (no Ctrl+C, Ctrl+Z or Q), then Ctrl+C", "130",
                  status, tmux.settingsAfter() == tmux.settingsBefore() ? "same" : "differ", rest,
                  "taken in " + std::to_string(took.count()) + " ms, " +
                      std::to_string(taken->cpuMilliseconds - start->cpuMilliseconds) + " ms CPU"});
}

// The flood as it comes, break key and Ctrl+Z and Ctrl+\ included, with a Ctrl+C before the
// first line ends so that the break ends the run at the menu prompt. The bytes still arriving
// after the end reach the shell's terminal, which echoes them, so the pane is not looked at;
// but the settings are back as they were. Ctrl+\ is an ordinary key to the program; only when it
// reaches a terminal already given back (by the end, or by the suspend of a Ctrl+Z just before)
// is it the terminal's quit signal, which ends the program by SIGQUIT once it has tidied up.
TEST(KeyFlood, WithTheBreakAndSuspendKeysTheTerminalStillComesBack) {
  std::string flood = keyFlood(7);
  flood.insert(std::min<std::size_t>(flood.find('\r'), 300), 1, '\x03');
  flood.resize(floodSize);
  ASSERT_NE(flood.find('\x1a'), std::string::npos);
  ASSERT_NE(flood.find('\x1c'), std::string::npos);
  TmuxSession tmux;
  ASSERT_TRUE(tmux.waitForText("PRESS <ENTER> TO CONTINUE")) << tmux.capture().dump();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.waitForCursor({20, 22, true})) << tmux.capture().dump();

  tmux.paste(flood);
  const std::optional<int> status = tmux.waitForExit(25s);
  ASSERT_TRUE(status) << "the program did not end\n" << tmux.capture().dump();
  EXPECT_TRUE(*status == 130 || *status == 131) << *status;
  EXPECT_EQ(tmux.settingsAfter(), tmux.settingsBefore());
  recordFaultRow({"MenuPrompt", "100,000 bytes pasted with Ctrl+C, Ctrl+Z and Ctrl+\\",
                  "130 (131 if a Ctrl+\\ meets the given-back terminal)", status,
                  tmux.settingsAfter() == tmux.settingsBefore() ? "same" : "differ", std::nullopt,
                  "the pane then shows the shell terminal's echo of the rest"});
}

}  // namespace
}  // namespace e2e
