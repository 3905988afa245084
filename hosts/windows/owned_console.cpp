// The closing key of a console window that the program owns alone.
#include "hosts/windows/owned_console.h"

#include <array>

#include "console/break_request.h"
#include "console/screen.h"
#include "hosts/windows/console_input.h"
#include "hosts/windows/control_events.h"

namespace hosts::windows {

using console::EndReason;

bool consoleOwnedAlone() {
  // Two places are enough to tell one process from more.
  std::array<DWORD, 2> processes{};
  return GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) == 1;
}

bool waitsForClosingKey(EndReason reason, bool ownedAlone) {
  if (!ownedAlone) return false;
  switch (reason) {
    case EndReason::breakKey:
    case EndReason::fatalError:
    case EndReason::failed:
      return true;
    // Q is the user's own wish to leave; a window closed or a console gone has no one to read
    // it; a run that never began has drawn nothing.
    case EndReason::quit:
    case EndReason::inputGone:
    case EndReason::notInteractive:
    case EndReason::waiting:
      return false;
  }
  return false;
}

std::optional<int> closingNoteRow(int windowRows) {
  if (windowRows <= console::rows) return std::nullopt;
  return console::rows + 1;
}

namespace {

void showClosingNote(HANDLE output, ConsoleTitle& title) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const std::optional<int> row = GetConsoleScreenBufferInfo(output, &info)
                                     ? closingNoteRow(info.srWindow.Bottom - info.srWindow.Top + 1)
                                     : std::nullopt;
  if (!row) {
    title.showWith(closingNote);
    return;
  }
  // In the colours the console writes text in, which the host left as it found them.
  const COORD at{info.srWindow.Left, static_cast<SHORT>(info.srWindow.Top + *row - 1)};
  SetConsoleCursorPosition(output, at);
  DWORD written = 0;
  WriteConsoleW(output, closingNote.data(), static_cast<DWORD>(closingNote.size()), &written,
                nullptr);
}

// Whether the records hold a key that closes the window, or the close of the window itself.
bool holdsClosingKey(const INPUT_RECORD* records, DWORD count) {
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& record = records[i];
    if (markerOf(record) == Marker::close) return true;
    if (record.EventType == KEY_EVENT &&
        keyAction(record.Event.KeyEvent).kind != KeyAction::Kind::ignore) {
      return true;
    }
  }
  return false;
}

}  // namespace

void waitForClosingKey(HANDLE input, HANDLE output, ConsoleTitle& title) {
  // The console's input mode is the user's again, in which Ctrl+C and Ctrl+Break come as control
  // events; taken here, they close the window as a key does, and the program keeps the exit
  // status of its end instead of the one Windows gives a program ended by Ctrl+C.
  const ControlEvents controlEvents;
  console::breakRequested = false;
  showClosingNote(output, title);
  // What was typed while the last screen came, and the release of the key that ended the run.
  FlushConsoleInputBuffer(input);
  std::array<INPUT_RECORD, 16> records{};
  for (;;) {
    if (WaitForSingleObject(input, INFINITE) != WAIT_OBJECT_0) return;
    DWORD got = 0;
    if (!ReadConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &got)) return;
    if (console::breakRequested || holdsClosingKey(records.data(), got)) return;
  }
}

}  // namespace hosts::windows
