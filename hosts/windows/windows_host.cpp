// The Windows console host's main flow: frames out, key events in, and the control handler's
// markers acted on between them.
#include "hosts/windows/windows_host.h"

#include <array>
#include <vector>

#include "console/break_request.h"
#include "console/program_end.h"
#include "hosts/windows/input_batch.h"
#include "hosts/windows/owned_console.h"

namespace hosts::windows {

using console::breakRequested;
using console::EndReason;
using console::Key;
using console::ProgramEnd;
using console::Screen;
namespace {

[[noreturn]] void consoleGone() {
  throw ProgramEnd{EndReason::inputGone};
}

}  // namespace

WindowsHost::WindowsHost(HANDLE input, HANDLE output)
    : input_(input),
      output_(output),
      mode_(input, output),
      out_(output, mode_.attributesAsFound(), mode_.cursorAsFound()) {
  measureWindow();
}

WindowsHost::~WindowsHost() {
  finish();
}

bool WindowsHost::nextKeyWaiting() {
  // Input is read only while no key waits, so that a flood of typing stays in the console's
  // buffer instead of piling up here.
  if (keys_.empty()) readInput();
  return !keys_.empty();
}

std::optional<Key> WindowsHost::nextKey() {
  if (!nextKeyWaiting()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowsHost::waitForKey() {
  if (breakReport_.takeUnreported()) return;
  for (;;) {
    // A key read while the window is too small ends the wait too; WindowHost drops it.
    if (!keys_.empty()) return;
    readInput();
    if (breakReport_.takeUnreported()) return;
    if (!keys_.empty()) return;
    // The input handle is signalled while the console holds an input record: a key, a size
    // change, or the control handler's marker.
    if (WaitForSingleObject(input_, INFINITE) != WAIT_OBJECT_0) consoleGone();
  }
}

void WindowsHost::discardTypeAhead() {
  FlushConsoleInputBuffer(input_);
  keys_.clear();
  batches_ = {};
}

void WindowsHost::giveBack(const HandBack& cursor) noexcept {
  mode_.restore();
  SetConsoleCursorPosition(output_, out_.at(cursor.row, cursor.column));
  // At the bottom of the buffer the line end scrolls it by one row. A console the program owns
  // alone has no prompt to follow: its window closes, or keeps the last screen whole.
  if (cursor.lineEnd && !consoleOwnedAlone()) {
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
  std::vector<KEY_EVENT_RECORD> keyEvents;
  for (DWORD i = 0; i < got; ++i) {
    const INPUT_RECORD& record = records[i];
    switch (record.EventType) {
      case KEY_EVENT:
        keyEvents.push_back(record.Event.KeyEvent);
        break;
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
  // A paste comes as many key events at once; input_batch.h tells it from typing.
  const BatchKeys batch = batches_.keysOf(keyEvents, got == records.size());
  if (batch.breakKey) breakRequested = true;
  keys_.insert(keys_.end(), batch.keys.begin(), batch.keys.end());
  if (resized) measureWindow();
}

void WindowsHost::measureWindow() {
  const Window& window = out_.measure();
  windowIs(window.columns, window.rows);
}

}  // namespace hosts::windows
