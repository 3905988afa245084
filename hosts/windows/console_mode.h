// The console taken over for the run and given back exactly as it was found, by RAII: the input
// mode (no line editing, no echo, no processed Ctrl+C, no mouse; window size events on) and the
// cursor's shape and visibility, which the host changes. The output mode, the colours that the
// console writes text in and the code pages the host leaves alone: it writes cells and reads
// key events in UTF-16, with their colours given cell by cell.
#pragma once

#include <windows.h>

namespace hosts::windows {

class ConsoleMode {
 public:
  // Records the console as found, then sets the input mode for the run. Throws
  // std::system_error when the input or output is no console.
  ConsoleMode(HANDLE input, HANDLE output);
  // Gives the console back if restore() has not.
  ~ConsoleMode();
  ConsoleMode(const ConsoleMode&) = delete;
  ConsoleMode& operator=(const ConsoleMode&) = delete;

  // The input mode and the cursor as found. Idempotent; a console that has gone away is no error
  // here.
  void restore() noexcept;

  // The cursor as found: the host keeps its size and changes only whether it shows.
  const CONSOLE_CURSOR_INFO& cursorAsFound() const { return cursor_; }
  // The colours the console wrote text in when the program started, in which the host blanks
  // what lies outside its screen.
  WORD attributesAsFound() const { return attributes_; }

 private:
  HANDLE input_;
  HANDLE output_;
  DWORD inputMode_ = 0;
  CONSOLE_CURSOR_INFO cursor_{};
  WORD attributes_ = 0;
  bool active_ = false;
};

}  // namespace hosts::windows
