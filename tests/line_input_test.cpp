// The line editor, the text item rule, the key poll, the fatal error report after an entry, the
// break request at each point where it is honoured, and where the host is shown the screen.
#include <algorithm>

#include <gtest/gtest.h>

#include "flow/screens.h"
#include "tests/screen_dump.h"

namespace {

using namespace console;
using testing_support::Cursor;
using testing_support::cursorOf;
using testing_support::rowColours;
using testing_support::rowText;
using testing_support::runScripted;
using testing_support::ScriptedRun;

const Key backspace = Key::character(code::backspace);
const Key esc = Key::character(code::esc);

// Reads one text with the prompt at row 5, column 1 and keeps what it delivered.
ScriptedRun readAt(const Script& script, std::string& result, int row = 5, int column = 1) {
  return runScripted(script, [&](Console& c) {
    moveCursor(c, row, column);
    result = readText(c, "? ", false);
  });
}

TEST(LineEditor, EchoesBackspacesAndErases) {
  struct Case {
    const char* name;
    Script script;
    std::string row5;
    std::string delivered;
  };
  const Case cases[] = {
      {"plain", Script().line("ABC"), "? ABC", "ABC"},
      {"backspace", Script().type("ABC").key(backspace).line("D"), "? ABD", "ABD"},
      {"left arrow acts as backspace", Script().type("AB").key(Key::scan(scan::left)).enter(),
       "? A", "A"},
      {"backspace on empty line", Script().key(backspace).key(backspace).line("X"), "? X", "X"},
      {"esc erases all", Script().type("HELLO").key(esc).line("Y"), "? Y", "Y"},
      {"esc on empty line", Script().key(esc).line("Z"), "? Z", "Z"},
      {"ignored keys",
       Script()
           .type("A")
           .key(Key::character(9))
           .key(Key::character(3))
           .key(Key::character(10))
           .key(Key::character(127))
           .key(Key::character(200))
           .key(Key::scan(scan::f1))
           .key(Key::scan(scan::right))
           .key(Key::scan(scan::del))
           .key(Key::scan(scan::insert))
           .line("B"),
       "? AB", "AB"},
  };
  for (const Case& k : cases) {
    std::string delivered;
    const ScriptedRun run = readAt(k.script, delivered);
    EXPECT_EQ(rowText(run.screen, 5), k.row5) << k.name;
    EXPECT_EQ(delivered, k.delivered) << k.name;
    EXPECT_EQ(cursorOf(run.screen), (Cursor{6, 1, false})) << k.name;
  }
}

TEST(LineEditor, ShowsTheCursorOnlyWhileTakingALine) {
  const ScriptedRun run = runScripted(Script().type("12"), [](Console& c) {
    moveCursor(c, 3, 1);
    readNumber(c, "pCO2 = ", false);
  });
  EXPECT_EQ(run.end, EndReason::waiting);
  EXPECT_EQ(rowText(run.screen, 3), "pCO2 = 12");
  EXPECT_EQ(cursorOf(run.screen), (Cursor{3, 10, true}));
}

TEST(LineEditor, EchoWrapsAtColumn80AndBackspaceReturnsToIt) {
  // "pCO2 = " and 73 characters fill row 3 exactly: the cursor moves on to row 4.
  const std::string typed(73, '7');
  ScriptedRun run = runScripted(Script().type(typed), [](Console& c) {
    moveCursor(c, 3, 1);
    readNumber(c, "pCO2 = ", false);
  });
  EXPECT_EQ(rowText(run.screen, 3), "pCO2 = " + typed);
  EXPECT_EQ(cursorOf(run.screen), (Cursor{4, 1, true}));

  // Backspace at column 1 blanks column 80 of the row above and leaves the cursor on it.
  run = runScripted(Script().type(typed).key(backspace), [](Console& c) {
    moveCursor(c, 3, 1);
    readNumber(c, "pCO2 = ", false);
  });
  EXPECT_EQ(rowText(run.screen, 3), "pCO2 = " + std::string(72, '7'));
  EXPECT_EQ(cursorOf(run.screen), (Cursor{3, 80, true}));

  // Enter after the full row leaves the next row empty.
  run = runScripted(Script().line(typed), [](Console& c) {
    moveCursor(c, 3, 1);
    readNumber(c, "pCO2 = ", false);
    printText(c, "next");
  });
  EXPECT_EQ(rowText(run.screen, 4), "");
  EXPECT_EQ(rowText(run.screen, 5), "next");
}

TEST(LineEditor, TakesAtMost255Characters) {
  std::string delivered;
  const std::string typed(255, 'a');
  const ScriptedRun run = readAt(Script().type(typed).type("bc").line(""), delivered, 1, 1);
  EXPECT_EQ(delivered, typed);
  // "? " and 255 characters: rows 1 to 3 full, 17 on row 4; the 256th never appears.
  EXPECT_EQ(rowText(run.screen, 4), std::string(17, 'a'));
  EXPECT_EQ(rowText(run.screen, 5), "");
}

TEST(LineEditor, EchoInTheColoursInForceAndEraseBlanksInThem) {
  const ScriptedRun run = runScripted(Script().type("ab").key(backspace), [](Console& c) {
    setColor(c, 11, 0);
    moveCursor(c, 2, 1);
    readText(c, "Q", true);
  });
  EXPECT_EQ(rowText(run.screen, 2), "Q? a");
  EXPECT_EQ(rowColours(run.screen, 2), "11/0*5 7/0*75");
}

TEST(TextItemRule, DeliversTheItem) {
  const std::pair<const char*, const char*> cases[] = {
      {"  D", "D"},         {"D ", "D "},   {"D,Q", "D"},       {"", ""},
      {"   ", ""},          {"\"D\"", "D"}, {"\"D, E", "D, E"}, {"  \"A B\" C", "A B"},
      {"a\"b\"", "a\"b\""}, {",x", ""},     {"MA  ,", "MA  "},
  };
  for (const auto& [line, item] : cases)
    EXPECT_EQ(textItem(line), item) << "[" << line << "]";
}

TEST(PollKey, GivesTheKeyTextAndNeverWaits) {
  std::vector<std::string> polled;
  runScripted(Script().enter().key(Key::scan(scan::f1)), [&](Console& c) {
    for (int i = 0; i < 3; ++i)
      polled.push_back(pollKey(c));
  });
  ASSERT_EQ(polled.size(), 3u);
  EXPECT_EQ(polled[0], "\r");
  EXPECT_EQ(polled[1], std::string("\0;", 2));  // 0 and scan code 59
  EXPECT_EQ(polled[2], "");
}

TEST(FatalErrorReport, LandsBelowTheEntryAfterAnEmptyRow) {
  const ScriptedRun run = runScripted(Script().line("1E39"), [](Console& c) {
    setColor(c, 15, 0);
    moveCursor(c, 6, 1);
    readNumber(c, "pCO2 = ", false);
  });
  EXPECT_EQ(run.end, EndReason::fatalError);
  EXPECT_EQ(rowText(run.screen, 6), "pCO2 = 1E39");
  EXPECT_EQ(rowText(run.screen, 7), "");
  EXPECT_EQ(rowText(run.screen, 8), "Error 6  at pgm-ctr: 21");
  EXPECT_EQ(rowColours(run.screen, 8), "7/0*80");
  EXPECT_EQ(run.screen.at(8, 24).character, ' ');  // the position's trailing blank
  EXPECT_EQ(cursorOf(run.screen), (Cursor{8, 25, false}));
}

TEST(ToSingle, RoundsAndReportsOverflow) {
  float stored = 0;
  runScripted(Script(), [&](Console& c) { stored = toSingle(c, numeric::Extended(74) / 10, 99); });
  EXPECT_EQ(stored, 7.4f);
  runScripted(Script(), [&](Console& c) { stored = toSingle(c, numeric::Extended(1e-50), 99); });
  EXPECT_EQ(stored, 0.0f);
  const ScriptedRun run =
      runScripted(Script(), [](Console& c) { toSingle(c, numeric::Extended(-3.5e38), 99); });
  EXPECT_EQ(run.end, EndReason::fatalError);
  EXPECT_EQ(rowText(run.screen, 2), "Error 6  at pgm-ctr: 99");
}

// The break request is honoured at the start of printText and printNumber, on every pass of the
// line editor's wait, and by pollKey when a key waits; honouring it discards the keys typed ahead
// and ends the program with the screen as it was.
TEST(BreakRequest, HonouredAtEachPoint) {
  struct Case {
    const char* name;
    Script script;
    std::function<void(Console&)> body;
    std::string row1;
  };
  auto printAfterKey = [](Console& c) {
    printText(c, "before");
    readText(c, "", false);
    printText(c, "after");
  };
  const Case cases[] = {
      {"printText", Script().enter().breakKey().line("typed ahead"), printAfterKey, "before"},
      {"printNumber", Script().enter().breakKey().enter(),
       [](Console& c) {
         readText(c, ">", false);
         moveCursor(c, 1, 1);
         setColor(c, 14, 0);
         endLine(c);
         clearScreen(c);
         printNumber(c, 5);
       },
       ""},
      {"readLine wait", Script().type("AB").breakKey().line("CD"),
       [](Console& c) { readText(c, ">", false); }, ">AB"},
      {"pollKey with a key waiting", Script().breakKey().type("x").line("more"),
       [](Console& c) {
         printText(c, "wait");
         waitForAnyKey(c);
         printText(c, "never");
       },
       "wait"},
  };
  for (const Case& k : cases) {
    const ScriptedRun run = runScripted(k.script, k.body);
    EXPECT_EQ(run.end, EndReason::breakKey) << k.name;
    EXPECT_EQ(rowText(run.screen, 1), k.row1) << k.name;
    EXPECT_TRUE(run.typeAheadDiscarded) << k.name;
    EXPECT_EQ(run.keysLeft, 0u) << k.name;
  }
}

TEST(BreakRequest, DuringAKeyWaitEndsTheProgramAtTheNextKey) {
  const ScriptedRun run =
      runScripted(Script().breakWhileWaiting().type("x").line("more"), [](Console& c) {
        printText(c, "wait");
        waitForAnyKey(c);
        printText(c, "never");
      });
  EXPECT_EQ(run.end, EndReason::breakKey);
  EXPECT_EQ(rowText(run.screen, 1), "wait");
  EXPECT_EQ(run.keysLeft, 0u);
}

TEST(BreakRequest, PendingDuringAKeyWaitUntilAKeyArrives) {
  // endLine, clearScreen, setColor, moveCursor and a poll that finds no key leave it pending.
  const ScriptedRun run = runScripted(Script().breakKey(), [](Console& c) {
    printText(c, "wait");
    waitForAnyKey(c);
  });
  EXPECT_EQ(run.end, EndReason::waiting);
  EXPECT_EQ(rowText(run.screen, 1), "wait");
  EXPECT_FALSE(run.typeAheadDiscarded);
}

// A scripted host that looks, at every request for a key, whether the screen it was last shown is
// the screen as it stands, and counts the frames it is shown between two requests.
class WatchingHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;

  void present(const Screen& screen) override {
    ScriptedHost::present(screen);
    ++framesSinceRequest_;
  }
  bool keyWaiting() override {
    look("keyWaiting");
    return ScriptedHost::keyWaiting();
  }
  std::optional<Key> takeKey() override {
    look("takeKey");
    return ScriptedHost::takeKey();
  }
  void waitForKey() override {
    look("waitForKey");
    ScriptedHost::waitForKey();
  }

  bool showsNow(const Screen& now) const {
    return screen().cells == now.cells && cursorOf(screen()) == cursorOf(now);
  }

  const Console* console = nullptr;
  std::size_t requests = 0;
  std::size_t mostFramesBetweenRequests = 0;
  std::vector<std::string> stale;  // the requests that found the screen shown out of date

 private:
  void look(const char* request) {
    ++requests;
    mostFramesBetweenRequests = std::max(mostFramesBetweenRequests, framesSinceRequest_);
    framesSinceRequest_ = 0;
    if (!showsNow(console->screen)) {
      stale.push_back(std::string(request) + " at request " + std::to_string(requests) + "\n" +
                      testing_support::screenText(console->screen));
    }
  }

  std::size_t framesSinceRequest_ = 0;
};

// The host is shown the screen where the program asks for a key, whichever way it asks (the key
// poll, the line editor's wait, the key taken while more wait), and before every end; never
// between, so a key that draws a whole report is one frame however many operations drew it.
TEST(ScreenShown, AtEveryRequestForAKeyAndEveryEndOnly) {
  struct Case {
    const char* name;
    Script script;
    EndReason end;
  };
  const Case cases[] = {
      {"value entry with corrections, a report, a cause list and Q",
       Script()
           .enter()
           .line("A")
           .type("4X")
           .key(backspace)
           .line("0")
           .type("7.44")
           .key(Key::scan(scan::left))
           .line("3")
           .line("140")
           .line("104")
           .type("30")
           .key(esc)
           .line("24")
           .line("Y")
           .enter()
           .line("D")
           .line("MAK")
           .enter()
           .line("Q"),
       EndReason::quit},
      {"the break pressed while the title waits", Script().breakWhileWaiting().enter(),
       EndReason::breakKey},
      {"the break with keys typed ahead", Script().enter().line("A").type("4").breakKey().type("0"),
       EndReason::breakKey},
      {"a fatal error", Script().enter().line("A").line("1E39"), EndReason::fatalError},
      {"waiting at the end of the keys", Script().enter().line("D"), EndReason::waiting},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    breakRequested = false;
    WatchingHost host(k.script);
    Console console(host);
    host.console = &console;
    EndReason end = EndReason::failed;
    try {
      flow::runProgram(console);
    } catch (const ProgramEnd& e) {
      end = e.reason;
    }
    breakRequested = false;
    EXPECT_EQ(end, k.end);
    EXPECT_GT(host.requests, 0u);
    EXPECT_LE(host.mostFramesBetweenRequests, 1u);
    for (const std::string& s : host.stale)
      ADD_FAILURE() << "the screen shown was not the screen at " << s;
    EXPECT_TRUE(host.showsNow(console.screen)) << testing_support::screenText(console.screen);
  }
}

}  // namespace
