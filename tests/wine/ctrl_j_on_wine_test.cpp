// A terminal's Ctrl+J under Wine: Wine's console gives the line feed as Ctrl with Enter, which the
// PC types as the line feed and the menu's entry ignores, so the entry goes on after it.
#include <gtest/gtest.h>

#include "console/key.h"
#include "console/scripted_host.h"
#include "tests/e2e/tmux_session.h"
#include "tests/wine/wine_screens.h"

namespace e2e::wine {
namespace {

using console::Key;
using console::Script;

TEST(WineKeys, CtrlJAtTheMenuDoesNotChoose) {
  WineSession tmux;
  ASSERT_NO_FATAL_FAILURE(toMenuPrompt(tmux));
  // Had Ctrl+J ended the entry, A would be chosen and the D typed after it a pCO2.
  tmux.type("a");
  tmux.press("C-j");
  tmux.press("BSpace");
  tmux.type("D");
  tmux.press("Enter");
  expectConsoleShows(tmux, Script()
                               .enter()
                               .type("a")
                               .key(console::pcKey(console::NamedKey::enter, {.ctrl = true}))
                               .key(Key::character(console::code::backspace))
                               .line("D"));
  EXPECT_TRUE(tmux.waitForText("Enter the desired code:", stepTimeout)) << tmux.capture().dump();
}

}  // namespace
}  // namespace e2e::wine
