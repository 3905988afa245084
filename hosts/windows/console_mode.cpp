// Taking the console and giving it back.
#include "hosts/windows/console_mode.h"

#include <system_error>

namespace hosts::windows {
namespace {

[[noreturn]] void failed(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// The run's input mode: key events as they are pressed, Ctrl+C among them, and the window's size
// changes. Of the user's settings only those of the console window's own editing are kept
// (QuickEdit selection, insert mode), which ENABLE_EXTENDED_FLAGS must accompany.
DWORD runMode(DWORD found) {
  constexpr DWORD kept = ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE;
  return ENABLE_WINDOW_INPUT | ((found & kept) != 0 ? (found & kept) | ENABLE_EXTENDED_FLAGS : 0);
}

}  // namespace

ConsoleMode::ConsoleMode(HANDLE input, HANDLE output) : input_(input), output_(output) {
  if (!GetConsoleMode(input_, &inputMode_)) failed("GetConsoleMode");
  if (!GetConsoleCursorInfo(output_, &cursor_)) failed("GetConsoleCursorInfo");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output_, &info)) failed("GetConsoleScreenBufferInfo");
  attributes_ = info.wAttributes;
  if (!SetConsoleMode(input_, runMode(inputMode_))) failed("SetConsoleMode");
  active_ = true;
}

ConsoleMode::~ConsoleMode() {
  restore();
}

void ConsoleMode::restore() noexcept {
  if (!active_) return;
  active_ = false;
  SetConsoleCursorInfo(output_, &cursor_);
  SetConsoleMode(input_, inputMode_);
}

}  // namespace hosts::windows
