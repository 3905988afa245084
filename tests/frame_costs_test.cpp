// The benchmark's lower bound on the bytes a frame needs, on frames small enough to count by hand,
// and held against the renderer over whole runs of the program: being a lower bound, it is never
// more than what the renderer sends for the same screen.
#include "bench/frame_costs.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bench/session_script.h"

#include "console/console.h"
#include "console/scripted_host.h"
#include "flow/screens.h"
#include "tests/key_script.h"

namespace bench {
namespace {

using console::Cell;
using console::Screen;

// What the last screen adds to the bound of the ones before it.
ByteKinds lastFrameCost(const std::vector<Screen>& screens) {
  const ByteKinds all = measureFrames(screens).lowerBound;
  const ByteKinds before = measureFrames({screens.begin(), screens.end() - 1}).lowerBound;
  return {all.cells - before.cells,     all.moves - before.moves,
          all.colours - before.colours, all.cursor - before.cursor,
          all.scrolls - before.scrolls, all.takeOverAndGiveBack - before.takeOverAndGiveBack};
}

// Every screen the whole program shows with the script, in order.
std::vector<Screen> screensOf(const console::Script& script) {
  console::breakRequested = false;
  console::ScriptedHost host(script);
  std::vector<Screen> screens;
  host.observer = [&screens](const Screen& s) { screens.push_back(s); };
  console::Console console(host);
  try {
    flow::runProgram(console);
  } catch (const console::ProgramEnd&) {
  }
  console::breakRequested = false;
  return screens;
}

// Rows 1 to 24 each start with their own letter, so that a scroll moves something worth keeping.
Screen lettered() {
  Screen s;
  for (int r = 1; r <= console::lastScrollingRow; ++r)
    s.at(r, 1).character = static_cast<char>('A' + r - 1);
  return s;
}

TEST(FrameCosts, TheFirstFramePaintsEveryCellSinceTheTerminalShowsWhatItShowedBefore) {
  // A screen of blanks in the default colours, the cursor hidden at the top left: the 2000
  // blanks; the moves of the cheapest assignment of the 26 arrivals, 3 bytes each (an absolute
  // move to row 1, CR and IND to each next row) but row 2's, 4 (CUP from the end of row 25), and
  // the top left's, 1 (a CR at the end of row 1); one look, entered from the terminal's own
  // colours by naming both (8); and the take-over and give-back: SGR 0 twice, ED 2, DECAWM off
  // and on (22), the cursor hidden and shown (12).
  const ByteKinds bound = measureFrames({Screen{}}).lowerBound;
  EXPECT_EQ(bound.cells, 2000u);
  EXPECT_EQ(bound.moves, 77u);
  EXPECT_EQ(bound.colours, 8u);
  EXPECT_EQ(bound.cursor, 12u);
  EXPECT_EQ(bound.takeOverAndGiveBack, 22u);
  EXPECT_EQ(bound.total(), 2119u);
}

TEST(FrameCosts, AChangeFarFromTheCursorCostsTheWayThereAndBack) {
  Screen before;
  before.state.cursorRow = 20;
  before.state.cursorColumn = 22;
  Screen after = before;
  after.at(5, 10).character = 'Z';
  // ESC[5;10H (7) to the cell, the cell, ESC[20;22H (8) back: the look in force may be its own.
  const ByteKinds cost = lastFrameCost({before, after});
  EXPECT_EQ(cost.cells, 1u);
  EXPECT_EQ(cost.moves, 15u);
  EXPECT_EQ(cost.colours, 0u);
  EXPECT_EQ(cost.total(), 16u);
}

TEST(FrameCosts, ARowAScrollBringsInIsPaintedCellByCellInItsColours) {
  const Screen before = lettered();
  Screen after = before;
  std::move(after.cells.begin() + 1, after.cells.begin() + console::lastScrollingRow,
            after.cells.begin());
  // The program scrolled with blue in force, which a terminal with background-colour erase would
  // fill the row in, and the row is blue on the screen too.
  after.state.background = 1;
  after.cells[console::lastScrollingRow - 1].fill(Cell{' ', 7, 1, false});
  after.scrolls = 1;

  // The cursor to row 24 (2) and one IND (2); the 80 blanks, since the terminal may have filled
  // the row in its own default colours, written from where the scroll left the cursor, in a look
  // the terminal may be in; ESC[H (3) back to the cursor; and the scroll region reset when the
  // terminal is given back (3). Not scrolling would write the 23 letters that moved as well.
  const ByteKinds cost = lastFrameCost({before, after});
  EXPECT_EQ(cost.scrolls, 4u);
  EXPECT_EQ(cost.cells, 80u);
  EXPECT_EQ(cost.moves, 3u);
  EXPECT_EQ(cost.takeOverAndGiveBack, 3u);
  EXPECT_EQ(cost.total(), 90u);
}

TEST(FrameCosts, TheBlankUnderAVisibleCursorShowsTheScreensForeground) {
  Screen before;
  before.state.cursorVisible = true;
  before.state.cursorRow = 5;
  before.state.cursorColumn = 10;

  struct Case {
    int column;  // where a blank turns red
    std::size_t total;
  };
  // Under the cursor, where the first frame wrote it in light grey: the blank and a BS back to it
  // (in a look the terminal may be in). Anywhere else a blank's foreground shows nowhere.
  for (const Case& c : {Case{10, 2}, Case{20, 0}}) {
    Screen after = before;
    after.at(5, c.column).foreground = 4;
    EXPECT_EQ(lastFrameCost({before, after}).total(), c.total) << "column " << c.column;
  }
}

TEST(FrameCosts, TheBoundIsNeverMoreThanTheRendererSends) {
  const console::Script sessions[] = {
      console::Script()
          .enter()
          .line("D")
          .line("RAK")
          .enter()
          .line("A")
          .line("40")
          .line("7.4")
          .line("140")
          .line("104")
          .line("24")
          .line("N")
          .line("60")
          .line("7.2")
          .line("135")
          .line("100")
          .line("15")
          .line("Y")
          .enter()
          .line("D")
          .line("MA")
          .enter()
          .line("A"),
      console::Script()
          .enter()
          .line("A")
          .type("4X")
          .key(console::Key::character(8))
          .line("0")
          .type("7.44")
          .key(console::Key::scan(console::scan::left))
          .line("3")
          .line("140")
          .line("101")
          .type("30")
          .key(console::Key::character(27))
          .line("15")
          .line("Y"),
  };
  for (const console::Script& script : sessions) {
    const std::vector<Screen> screens = screensOf(script);
    // Up to every screen: the renderer may pay early for what the bound counts where it is needed
    // (the blanks it writes ahead of the cursor).
    const FrameCosts costs = measureFrames(screens);
    ASSERT_EQ(costs.boundPerScreen.size(), screens.size());
    std::size_t bound = 0;
    std::size_t renderer = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      bound += costs.boundPerScreen[i];
      renderer += costs.rendererPerScreen[i];
      EXPECT_LE(bound, renderer) << "up to screen " << i;
    }
    EXPECT_LE(costs.lowerBound.total(), costs.renderer.total());
  }
}

// Frame by frame, over the benchmark's session and the key scripts of the program fuzzer's seed
// corpus: no frame's bound is more than the bytes the renderer sends for it. Two slips of the
// bound broke this: a blank's foreground taken as still known where a cursor had stood on it in
// an earlier frame, though a renderer may write such a blank again unseen; and the moves taken as
// never going from where a frame begins straight to where it ends, though after a scroll the
// renderer writes the new row's right part first and its left part last, ending on the cursor.
TEST(FrameCosts, NoFramesBoundIsMoreThanTheRendererSendsForIt) {
  std::vector<std::pair<std::string, console::Script>> scripts = {
      {"the benchmark's session", sessionScript(fixedSession())}};
  const std::filesystem::path corpus =
      std::filesystem::path(ZANDIRO_SOURCE_DIR) / "fuzz/corpus/program_fuzzer";
  for (const auto& file : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    scripts.emplace_back(file.path().filename().string(),
                         testing_support::scriptFromBytes(
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }
  ASSERT_GT(scripts.size(), 20u);
  for (const auto& [name, script] : scripts) {
    const std::vector<Screen> screens = screensOf(script);
    const FrameCosts costs = measureFrames(screens);
    ASSERT_EQ(costs.boundPerScreen.size(), screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
      EXPECT_LE(costs.boundPerScreen[i], costs.rendererPerScreen[i]) << name << ", frame " << i;
    }
  }
}

}  // namespace
}  // namespace bench
