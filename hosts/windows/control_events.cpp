// The control handler and its marker records. The markers are menu events, which a console
// program is otherwise sent only for its window's menu, with command numbers of the program's own.
#include "hosts/windows/control_events.h"

#include "console/break_request.h"

namespace hosts::windows {

using console::breakRequested;
namespace {

constexpr UINT wakeCommand = 0x5A01;
constexpr UINT closeCommand = 0x5A02;

// Long enough for the run to unwind and the console to be given back; Windows itself ends the
// program five seconds after a close.
constexpr DWORD closeGraceMilliseconds = 4000;

void postMarker(UINT command) {
  INPUT_RECORD record{};
  record.EventType = MENU_EVENT;
  record.Event.MenuEvent.dwCommandId = command;
  DWORD written = 0;
  WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), &record, 1, &written);
}

BOOL WINAPI onControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      breakRequested = true;
      postMarker(wakeCommand);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The program ends when the run has unwound; this thread only holds the system off
      // meanwhile.
      postMarker(closeCommand);
      Sleep(closeGraceMilliseconds);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

ControlEvents::ControlEvents() {
  SetConsoleCtrlHandler(onControlEvent, TRUE);
}

ControlEvents::~ControlEvents() {
  SetConsoleCtrlHandler(onControlEvent, FALSE);
}

Marker markerOf(const INPUT_RECORD& record) {
  if (record.EventType == MENU_EVENT && record.Event.MenuEvent.dwCommandId == closeCommand) {
    return Marker::close;
  }
  return Marker::none;
}

}  // namespace hosts::windows
