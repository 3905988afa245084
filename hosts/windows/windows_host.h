// The Windows console host: the Console in a Windows console window (conhost, Windows Terminal, or
// Wine's console on a terminal) through the classic console API. It takes the console over (the
// input mode, a handler for the control events), shows each screen as the rows that changed,
// takes the keys from the console's key events, waits for them blocked on the input handle without
// using any CPU, follows the window's size changes, and gives the console back exactly as it found
// it, with the last screen left standing.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>

#include "console/break_request.h"
#include "console/host.h"
#include "hosts/windows/console_mode.h"
#include "hosts/windows/console_output.h"
#include "hosts/windows/control_events.h"

namespace hosts::windows {

using console::Key;
using console::Screen;
using console::Host;
using console::BreakReport;

class WindowsHost : public Host {
 public:
  // Takes the console of the program's standard input and output; both must be a console. Nothing
  // is drawn before the first screen is presented.
  WindowsHost(HANDLE input, HANDLE output);
  // Gives the console back if finish() has not.
  ~WindowsHost() override;
  WindowsHost(const WindowsHost&) = delete;
  WindowsHost& operator=(const WindowsHost&) = delete;

  void present(const Screen& screen) override;
  bool keyWaiting() override;
  std::optional<Key> takeKey() override;
  void waitForKey() override;
  void discardTypeAhead() override;

  // Gives the console back at the end of the run: the cursor shown at the Console's cursor, then
  // at the start of the next row unless it stands at column 1, the screen's contents left as they
  // are, the input mode and the cursor's shape as found. Idempotent; a console that has gone away
  // is no error here.
  void finish() noexcept;

 private:
  // Takes what the console's input holds, without waiting: keys into the queue, the break key
  // into the break request, size changes acted on. A close of the console ends the run.
  void readInput();
  void redraw();

  HANDLE input_;
  HANDLE output_;
  ConsoleMode mode_;
  ControlEvents controlEvents_;
  ConsoleOutput out_;
  std::deque<Key> keys_;
  std::optional<Screen> shown_;
  BreakReport breakReport_;
  bool finished_ = false;
};

}  // namespace hosts::windows
