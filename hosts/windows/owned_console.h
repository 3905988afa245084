// The end of a run in a console window that the program owns alone: one that Windows made for it
// (a double click on zandiro.exe, the Start menu) and closes the moment the program ends. There the
// last screen of an end the user must read (the break, an Error report, a failure) stays, with a
// line below it saying that a key closes the window, until a key comes; a Q closes it at once. A
// console that the user opened (a Command Prompt, PowerShell) holds a shell as well, and stays
// open by itself: there the program ends as it always does.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "console/program_end.h"
#include "hosts/windows/console_title.h"

namespace hosts::windows {

// What the line below the screen says; in the window's title where the window has no row for it.
inline constexpr std::wstring_view closingNote = L"Press any key to close this window";

// Whether this program is the only one attached to its console.
bool consoleOwnedAlone();

// Whether the run's end waits for the closing key before the program ends.
bool waitsForClosingKey(console::EndReason reason, bool ownedAlone);

// The window's row (1-based) that takes the closing note: the first below the 80x25 screen, if the
// window has one; none, and the note goes into the title, if not.
std::optional<int> closingNoteRow(int windowRows);

// Shows the closing note and waits, blocked on the console's input, for a key: a key that the
// program would take, or the break key; the keys typed before the end, a key's release and Shift,
// Ctrl or Alt alone do not close the window. A console that has gone away ends the wait.
void waitForClosingKey(HANDLE input, HANDLE output, ConsoleTitle& title);

}  // namespace hosts::windows
