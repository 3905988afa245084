// When a console window that closes with the program keeps its last screen, and where the line
// saying that a key closes it goes. Built for Windows only and run under Wine.
#include <gtest/gtest.h>

#include <optional>

#include "console/program_end.h"
#include "hosts/windows/owned_console.h"

namespace {

using console::EndReason;
using hosts::windows::closingNoteRow;
using hosts::windows::waitsForClosingKey;

TEST(WindowsOwnedConsole, OnlyAWindowOwnedAloneWaitsAndOnlyForTheEndsToBeRead) {
  struct Case {
    EndReason reason;
    bool waitsWhenOwnedAlone;
  };
  const Case cases[] = {
      {EndReason::breakKey, true},   {EndReason::fatalError, true},
      {EndReason::failed, true},     {EndReason::quit, false},
      {EndReason::inputGone, false}, {EndReason::notInteractive, false},
      {EndReason::waiting, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(console::reasonName(c.reason));
    EXPECT_EQ(waitsForClosingKey(c.reason, true), c.waitsWhenOwnedAlone);
    // A console the user opened stays open by itself.
    EXPECT_FALSE(waitsForClosingKey(c.reason, false));
  }
}

TEST(WindowsOwnedConsole, TheNoteTakesTheRowBelowTheScreenOrElseTheTitle) {
  struct Case {
    int windowRows;
    std::optional<int> row;
  };
  const Case cases[] = {
      {20, std::nullopt},  // too small for the screen
      {25, std::nullopt},  // the screen fills the window
      {26, 26},
      {30, 26},  // the console window's usual size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowRows);
    EXPECT_EQ(closingNoteRow(c.windowRows), c.row);
  }
}

}  // namespace
