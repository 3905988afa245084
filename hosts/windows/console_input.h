// How the key events of a Windows console become the program's keys. The host hands over each key
// event that ReadConsoleInputW gives and is told what to do with it: nothing, type one or two keys
// (as many times as the event repeats), or press the break key. The virtual-key codes are read
// here; what the key then means is the PC keyboard's one mapping (pc_keyboard/key_action.h).
#pragma once

#include <windows.h>

#include "pc_keyboard/key_action.h"

namespace hosts::windows {

using console::Key;
using pc_keyboard::KeyAction;

KeyAction keyAction(const KEY_EVENT_RECORD& event);

}  // namespace hosts::windows
