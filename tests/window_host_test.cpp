// The rules of a host whose window may be too small for the screen, on a fake host that scripts
// what happens at each wait for a key: the keys typed while the screen cannot be shown dropped
// and the break honoured all the same, the keys typed ahead dropped when the window grows back,
// what is drawn when, and where the cursor is given back.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/window_host.h"

namespace {

using namespace console;

// What happens before a wait for a key returns: keys typed, the break key, a new window size.
struct Happening {
  std::string keys;
  bool breakKey = false;
  int columns = 0;  // 0: the size stays
  int rows = 0;
};

Happening typed(std::string keys) {
  return {std::move(keys)};
}
Happening resized(int columns, int rows) {
  return {"", false, columns, rows};
}
const Happening breakKey{"", true};

class FakeWindow : public WindowHost {
 public:
  FakeWindow(int columns, int rows, std::vector<std::vector<Happening>> waits = {})
      : waits_(waits.begin(), waits.end()) {
    windowIs(columns, rows);
  }
  ~FakeWindow() override { finish(); }

  void waitForKey() override {
    if (waits_.empty()) throw ProgramEnd{EndReason::waiting};
    for (const Happening& h : waits_.front()) {
      for (char c : h.keys)
        keys_.push_back(Key::character(static_cast<std::uint8_t>(c)));
      if (h.breakKey) breakRequested = true;
      if (h.columns != 0) resize(h.columns, h.rows);
    }
    waits_.pop_front();
  }
  void discardTypeAhead() override {
    keys_.clear();
    note("type-ahead dropped");
  }

  void resize(int columns, int rows) { windowIs(columns, rows); }

  std::string drawn;  // what was drawn and dropped, in order
  std::vector<HandBack> givenBack;

 private:
  void draw(const Screen& screen) override {
    note("screen, cursor " + std::to_string(screen.state.cursorRow) + "," +
         std::to_string(screen.state.cursorColumn));
  }
  void forgetDrawn() override { note("afresh"); }
  void drawTooSmall(int columns, int rows) override {
    note("too small " + std::to_string(columns) + "x" + std::to_string(rows));
  }
  bool nextKeyWaiting() override { return !keys_.empty(); }
  std::optional<Key> nextKey() override {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void giveBack(const HandBack& cursor) noexcept override { givenBack.push_back(cursor); }

  void note(const std::string& what) { drawn += (drawn.empty() ? "" : "; ") + what; }

  std::deque<std::vector<Happening>> waits_;
  std::deque<Key> keys_;
};

// A window of a size, what happens at each of its waits, and what the run comes to.
struct WaitCase {
  const char* name;
  int columns;
  int rows;
  std::vector<std::vector<Happening>> waits;
  const char* comesTo;
};

// Each case run on a fake window of its own through `run`, with no break pending before or after.
template <std::size_t n>
void expectEach(const WaitCase (&cases)[n], std::string (*run)(FakeWindow&)) {
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    breakRequested = false;
    FakeWindow window(c.columns, c.rows, c.waits);
    EXPECT_EQ(run(window), c.comesTo);
  }
  breakRequested = false;
}

// What a line entry on the fake window comes to: the line read, or how the run ended.
std::string lineEntry(FakeWindow& window) {
  Console console(window);
  try {
    return "line \"" + readLine(console) + "\"";
  } catch (const ProgramEnd& end) {
    return std::string(reasonName(end.reason));
  }
}

TEST(WindowHost, KeysReachTheProgramOnlyWhileTheScreenCanBeShown) {
  const WaitCase cases[] = {
      {"a window that fits takes the line", 80, 25, {{typed("12\r")}}, "line \"12\""},
      {"keys typed blind are dropped, Enter and Q too",
       70,
       20,
       {{typed("12\r")}, {typed("Q\r")}},
       "waiting"},
      {"one row short is too small", 80, 24, {{typed("12\r")}}, "waiting"},
      {"one column short is too small", 79, 25, {{typed("12\r")}}, "waiting"},
      {"the break still ends the run", 70, 20, {{typed("12")}, {breakKey}}, "break"},
      {"the break with keys in the same wait", 70, 20, {{typed("1"), breakKey}}, "break"},
      {"the keys typed ahead are dropped when the window grows",
       70,
       20,
       {{typed("12"), resized(80, 25)}, {typed("7\r")}},
       "line \"7\""},
      {"keys once grown are taken",
       70,
       20,
       {{typed("1")}, {resized(80, 25)}, {typed("7\r")}},
       "line \"7\""},
      {"keys after shrinking are dropped",
       80,
       25,
       {{typed("1")}, {resized(70, 20)}, {typed("2\r")}},
       "waiting"},
      {"shrinking keeps what was typed while it fitted",
       80,
       25,
       {{typed("1")}, {resized(70, 20)}, {typed("2")}, {resized(80, 25)}, {typed("3\r")}},
       "line \"13\""},
  };
  expectEach(cases, lineEntry);
}

// What a "PRESS <ENTER> TO CONTINUE" wait on the fake window comes to: the key it took, or how
// the run ended.
std::string continueWait(FakeWindow& window) {
  Console console(window);
  try {
    std::string key;
    while ((key = pollKey(console)).empty())
      window.waitForKey();
    return "key " + key;
  } catch (const ProgramEnd& end) {
    return std::string(reasonName(end.reason));
  }
}

// There the break takes effect at the next key, and discards it; so while too small a key that
// comes with the break pending ends the run, and no other key is taken.
TEST(WindowHost, AtAContinueWaitOnlyTheBreakActsWhileTooSmall) {
  const WaitCase cases[] = {
      {"a window that fits takes the key", 80, 25, {{typed("x")}}, "key x"},
      {"keys typed blind are dropped", 70, 20, {{typed("x")}, {typed("\r")}}, "waiting"},
      {"the break alone waits for a key", 70, 20, {{breakKey}}, "waiting"},
      {"the break, then a key", 70, 20, {{typed("x")}, {breakKey}, {typed("y")}}, "break"},
      {"the break and a key in one wait", 70, 20, {{breakKey, typed("y")}}, "break"},
      {"a key once grown", 70, 20, {{typed("x")}, {resized(80, 25)}, {typed("y")}}, "key y"},
  };
  expectEach(cases, continueWait);
}

Screen screenWithCursorAt(int row, int column) {
  Screen screen;
  screen.state.cursorRow = row;
  screen.state.cursorColumn = column;
  return screen;
}

TEST(WindowHost, DrawsTheLineAtOnceAndTheScreenWhenItFits) {
  struct Case {
    const char* name;
    int columns;
    int rows;
    bool present;    // a screen with its cursor at 6,10, after the start
    int newColumns;  // then the window's new size, 0 for none
    int newRows;
    const char* drawn;
  };
  const Case cases[] = {
      {"nothing before the first screen", 80, 25, false, 0, 0, "afresh"},
      {"a window that fits shows the screen", 80, 25, true, 0, 0, "afresh; screen, cursor 6,10"},
      {"too small at the start says so at once", 70, 20, false, 0, 0, "too small 70x20"},
      {"too small, a screen is not drawn", 70, 20, true, 0, 0, "too small 70x20"},
      {"grown, the type-ahead is dropped and the screen drawn whole", 70, 20, true, 80, 25,
       "too small 70x20; type-ahead dropped; afresh; screen, cursor 6,10"},
      {"grown while too small, the line again", 60, 20, true, 70, 20,
       "too small 60x20; too small 70x20"},
      {"drawn again at the same size, the screen whole", 80, 25, true, 80, 25,
       "afresh; screen, cursor 6,10; afresh; screen, cursor 6,10"},
      {"shrunk, the line in its place", 100, 30, true, 60, 20,
       "afresh; screen, cursor 6,10; too small 60x20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindow window(c.columns, c.rows);
    if (c.present) window.present(screenWithCursorAt(6, 10));
    if (c.newColumns != 0) window.resize(c.newColumns, c.newRows);
    EXPECT_EQ(window.drawn, c.drawn);
  }
}

TEST(WindowHost, GivesTheCursorBackBelowTheLineOrAtTheScreensCursor) {
  struct Case {
    const char* name;
    int columns;
    int rows;
    std::optional<Screen> shown;
    bool grown;
    HandBack expected;
  };
  const Case cases[] = {
      {"no screen shown", 80, 25, std::nullopt, false, {1, 1, false}},
      {"at the cursor, a line end after it",
       80,
       25,
       screenWithCursorAt(6, 10),
       false,
       {6, 10, true}},
      {"at column 1, no line end", 80, 25, screenWithCursorAt(21, 1), false, {21, 1, false}},
      {"after Q, at the top", 80, 25, screenWithCursorAt(1, 1), false, {1, 1, false}},
      {"on the last row and column", 80, 25, screenWithCursorAt(25, 80), false, {25, 80, true}},
      {"too small, below the line", 70, 20, screenWithCursorAt(6, 10), false, {2, 1, false}},
      {"too small with no screen, below the line", 70, 20, std::nullopt, false, {2, 1, false}},
      {"grown back, at the cursor", 70, 20, screenWithCursorAt(6, 10), true, {6, 10, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindow window(c.columns, c.rows);
    if (c.shown) window.present(*c.shown);
    if (c.grown) window.resize(80, 25);
    window.finish();
    window.finish();
    ASSERT_EQ(window.givenBack.size(), 1u) << "given back once only";
    EXPECT_EQ(window.givenBack[0], c.expected);
  }
}

}  // namespace
