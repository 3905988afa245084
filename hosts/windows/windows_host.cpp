// The Windows console host's main flow: frames out, key events in, and the control handler's
// markers acted on between them.
#include "hosts/windows/windows_host.h"

#include <algorithm>
#include <array>

#include "console/break_request.h"
#include "console/program_end.h"
#include "hosts/windows/console_input.h"

namespace hosts::windows {

using console::Key;
using console::Screen;
using console::ProgramEnd;
using console::EndReason;
using console::breakRequested;
namespace {

[[noreturn]] void consoleGone() {
  throw ProgramEnd{EndReason::terminalGone};
}

}  // namespace

WindowsHost::WindowsHost(HANDLE input, HANDLE output)
    : input_(input),
      output_(output),
      mode_(input, output),
      out_(output, mode_.attributesAsFound(), mode_.cursorAsFound()) {
  // Too small from the start: no screen will be drawn until it grows, so say so now.
  if (out_.tooSmall()) out_.showTooSmall();
}

WindowsHost::~WindowsHost() {
  finish();
}

void WindowsHost::present(const Screen& screen) {
  shown_ = screen;
  if (!out_.tooSmall()) out_.show(screen);
}

bool WindowsHost::keyWaiting() {
  // Input is read only while no key waits, so that a flood of typing stays in the console's
  // buffer instead of piling up here.
  if (keys_.empty()) readInput();
  return !keys_.empty();
}

std::optional<Key> WindowsHost::takeKey() {
  if (!keyWaiting()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowsHost::waitForKey() {
  if (breakReport_.unreported()) return;
  for (;;) {
    if (!keys_.empty()) return;
    readInput();
    if (breakReport_.unreported()) return;
    if (!keys_.empty()) return;
    // The input handle is signalled while the console holds an input record: a key, a size
    // change, or the control handler's marker.
    if (WaitForSingleObject(input_, INFINITE) != WAIT_OBJECT_0) consoleGone();
  }
}

void WindowsHost::discardTypeAhead() {
  FlushConsoleInputBuffer(input_);
  keys_.clear();
}

void WindowsHost::finish() noexcept {
  if (finished_) return;
  finished_ = true;
  int row = 1;
  int column = 1;
  if (out_.tooSmall()) {
    row = 2;  // below the message
  } else if (shown_) {
    row = shown_->state.cursorRow;
    column = shown_->state.cursorColumn;
  }
  mode_.restore();
  SetConsoleCursorPosition(output_, out_.at(row, column));
  // A prompt that follows gets a row of its own, as after the terminal host; at the bottom of
  // the buffer the line end scrolls it by one row. At column 1 (after Q, at 1,1 on a clear
  // screen) nothing is added.
  if (column != 1) {
    DWORD written = 0;
    WriteConsoleW(output_, L"\r\n", 2, &written, nullptr);
  }
}

void WindowsHost::readInput() {
  DWORD waiting = 0;
  if (!GetNumberOfConsoleInputEvents(input_, &waiting)) consoleGone();
  if (waiting == 0) return;
  std::array<INPUT_RECORD, 128> records{};
  DWORD got = 0;
  if (!ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &got)) {
    consoleGone();
  }
  bool resized = false;
  for (DWORD i = 0; i < got; ++i) {
    const INPUT_RECORD& record = records[i];
    switch (record.EventType) {
      case KEY_EVENT: {
        const KeyAction action = keyAction(record.Event.KeyEvent);
        if (action.kind == KeyAction::Kind::breakKey) {
          breakRequested = true;
        } else if (action.kind == KeyAction::Kind::type) {
          for (WORD r = 0; r < std::max<WORD>(record.Event.KeyEvent.wRepeatCount, 1); ++r) {
            for (int k = 0; k < action.count; ++k)
              keys_.push_back(action.keys[static_cast<std::size_t>(k)]);
          }
        }
        break;
      }
      case WINDOW_BUFFER_SIZE_EVENT:
        resized = true;
        break;
      case MENU_EVENT:
        if (markerOf(record) == Marker::close) consoleGone();
        break;
      default:
        break;
    }
  }
  if (resized) {
    out_.measure();
    redraw();
  }
}

void WindowsHost::redraw() {
  if (out_.tooSmall()) {
    out_.showTooSmall();
    return;
  }
  out_.forget();
  if (shown_) out_.show(*shown_);
}

}  // namespace hosts::windows
