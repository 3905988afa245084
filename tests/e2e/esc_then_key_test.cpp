// Esc and the key typed straight after it, in the real program in tmux: tmux passes the two on in
// one write when the second comes within its escape delay (500 ms by default), and the program
// takes them as the Esc key and then that key, never as one Alt combination that loses both. In
// an entry the Esc clears the line and what follows stands; at a key wait the Esc ends the wait
// and what follows is typed ahead into the next prompt.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "console/key.h"
#include "console/scripted_host.h"
#include "tests/e2e/scripted_model.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using console::Key;
using console::Script;

const Key esc = Key::character(console::code::esc);
const Key left = Key::scan(console::scan::left);

struct EscCase {
  const char* name;
  std::function<void(TmuxSession&)> reach;  // from the start to where the bytes are sent
  std::string bytes;                        // in one write
  Script model;                             // the keys the program must have taken
};

void PrintTo(const EscCase& c, std::ostream* out) {
  *out << c.name;
}

void atTitle(TmuxSession& t) {
  ASSERT_TRUE(t.waitForText("PRESS <ENTER> TO CONTINUE")) << t.capture().dump();
  ASSERT_TRUE(t.waitUntilResting()) << t.capture().dump();
}

void atMenu(TmuxSession& t) {
  ASSERT_NO_FATAL_FAILURE(atTitle(t));
  t.press("Enter");
  ASSERT_TRUE(t.waitForCursor({20, 22, true})) << t.capture().dump();
}

void atFirstValue(TmuxSession& t) {
  ASSERT_NO_FATAL_FAILURE(atMenu(t));
  t.type("A");
  t.press("Enter");
  ASSERT_TRUE(t.waitForCursor({6, 8, true})) << t.capture().dump();
}

const EscCase cases[] = {
    // The entry that ran the analysis on 350: the line is cleared and 30 stands.
    {"EntryClearedAndTheValueTypedOnStands",
     [](TmuxSession& t) {
       ASSERT_NO_FATAL_FAILURE(atFirstValue(t));
       t.type("35");
       ASSERT_TRUE(t.waitForCursor({6, 10, true})) << t.capture().dump();
     },
     "\x1b"
     "30",
     Script().enter().line("A").type("35").key(esc).type("30")},
    {"EntryGoesOnWithTheValueTypedOn",
     [](TmuxSession& t) {
       ASSERT_NO_FATAL_FAILURE(atFirstValue(t));
       t.type("35");
       ASSERT_TRUE(t.waitForCursor({6, 10, true})) << t.capture().dump();
     },
     "\x1b"
     "30\r7.4\r",
     Script().enter().line("A").type("35").key(esc).line("30").line("7.4")},
    {"MenuAnswerClearedAndTheLetterTypedOnStands",
     [](TmuxSession& t) {
       ASSERT_NO_FATAL_FAILURE(atMenu(t));
       t.type("xyz");
       ASSERT_TRUE(t.waitForCursor({20, 25, true})) << t.capture().dump();
     },
     "\x1b"
     "a",
     Script().enter().type("xyz").key(esc).type("a")},
    {"MenuAnswerTypedOnIsTaken",
     [](TmuxSession& t) {
       ASSERT_NO_FATAL_FAILURE(atMenu(t));
       t.type("xyz");
       ASSERT_TRUE(t.waitForCursor({20, 25, true})) << t.capture().dump();
     },
     "\x1b"
     "a\r",
     Script().enter().type("xyz").key(esc).line("a")},
    // Esc in front of a key sequence is the Esc key and then that key: here Left, on the line the
    // Esc has just cleared.
    {"EscThenLeftInAnEntry",
     [](TmuxSession& t) {
       ASSERT_NO_FATAL_FAILURE(atFirstValue(t));
       t.type("35");
       ASSERT_TRUE(t.waitForCursor({6, 10, true})) << t.capture().dump();
     },
     "\x1b"
     "4\x1b\x1b[D"
     "2",
     Script().enter().line("A").type("35").key(esc).type("4").key(esc).key(left).type("2")},
    {"TitleWaitEndedAndTheAnswerTypedAhead", atTitle,
     "\x1b"
     "A\r",
     Script().key(esc).line("A")},
    {"CauseListWaitEndedAndTheAnswerTypedAhead",
     [](TmuxSession& t) {
       ASSERT_NO_FATAL_FAILURE(atMenu(t));
       t.type("D");
       t.press("Enter");
       ASSERT_TRUE(t.waitForCursor({10, 25, true})) << t.capture().dump();
       t.type("MAK");
       t.press("Enter");
       ASSERT_TRUE(t.waitForCursor({22, 50, false})) << t.capture().dump();
       ASSERT_TRUE(t.waitUntilResting()) << t.capture().dump();
     },
     "\x1b"
     "A\r",
     Script().enter().line("D").line("MAK").key(esc).line("A")},
};

class EscThenKey : public ::testing::TestWithParam<EscCase> {};

TEST_P(EscThenKey, IsTheEscKeyAndThenThatKey) {
  const EscCase& c = GetParam();
  TmuxSession tmux;
  ASSERT_NO_FATAL_FAILURE(c.reach(tmux));
  tmux.sendBytes(c.bytes);
  expectPaneShows(tmux, c.model);
}

INSTANTIATE_TEST_SUITE_P(InOneWrite, EscThenKey, ::testing::ValuesIn(cases), [](const auto& test) {
  return std::string(test.param.name);
});

}  // namespace
}  // namespace e2e
