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
#include "console/window_host.h"
#include "hosts/windows/console_mode.h"
#include "hosts/windows/console_output.h"
#include "hosts/windows/control_events.h"
#include "hosts/windows/input_batch.h"

namespace hosts::windows {

using console::BreakReport;
using console::HandBack;
using console::Key;
using console::Screen;

// The rules of a window too small for the screen, and where the cursor is given back, are
// console::WindowHost's.
class WindowsHost : public console::WindowHost {
 public:
  // Takes the console of the program's standard input and output; both must be a console. Nothing
  // is drawn before the first screen is presented.
  WindowsHost(HANDLE input, HANDLE output);
  // Gives the console back if finish() has not.
  ~WindowsHost() override;
  WindowsHost(const WindowsHost&) = delete;
  WindowsHost& operator=(const WindowsHost&) = delete;

  void waitForKey() override;
  void discardTypeAhead() override;

  // finish() gives the console back at the end of the run: the cursor shown where WindowHost puts
  // it, the screen's contents left as they are, the input mode and the cursor's shape as found. A
  // console that has gone away is no error here.

 private:
  void draw(const Screen& screen) override { out_.show(screen); }
  void forgetDrawn() override { out_.forget(); }
  void drawTooSmall(int, int) override { out_.showTooSmall(); }
  bool nextKeyWaiting() override;
  std::optional<Key> nextKey() override;
  void giveBack(const HandBack& cursor) noexcept override;

  // Takes what the console's input holds, without waiting: keys into the queue, the break key
  // into the break request, size changes acted on. A close of the console ends the run.
  void readInput();
  // Tells WindowHost the window's size, which draws the window afresh.
  void measureWindow();

  HANDLE input_;
  HANDLE output_;
  ConsoleMode mode_;
  ControlEvents controlEvents_;
  ConsoleOutput out_;
  InputBatches batches_;
  std::deque<Key> keys_;
  BreakReport breakReport_;
};

}  // namespace hosts::windows
