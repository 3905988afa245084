// The console's control events, which the system hands to a handler on a thread of its own: Ctrl+C
// and Ctrl+Break where they come as signals rather than keys (Windows sends Ctrl+Break so whatever
// the input mode; Wine on a terminal raises Ctrl+C from the terminal's interrupt key), and the
// console window being closed (or the session ending). The handler only records: the break key
// sets the break request, and each event puts a marker record into the console's input, which
// ends the host's wait as a key would; the host acts on it there. A close waits, a few seconds at
// most, for the host to give the console back and the program to end.
#pragma once

#include <windows.h>

#include <cstdint>

namespace hosts::windows {

// The handler, installed for the lifetime of the object, in front of any installed before it. Its
// markers go to the console input of the program's standard input, which the host reads.
class ControlEvents {
 public:
  ControlEvents();
  ~ControlEvents();
  ControlEvents(const ControlEvents&) = delete;
  ControlEvents& operator=(const ControlEvents&) = delete;
};

// What an input record is to the host when it is one of the handler's markers.
// The break key's marker only ends the wait, which then finds the break request set; it is
// nothing more to the host than an ordinary record.
enum class Marker : std::uint8_t {
  none,   // an ordinary record of the console, or the break key's marker
  close,  // the console is going away: the run ends
};

Marker markerOf(const INPUT_RECORD& record);

}  // namespace hosts::windows
