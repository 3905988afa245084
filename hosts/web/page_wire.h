// The numbers that pass between the web host and the page's script: what the page is told a key
// event stands for, how a key waits in the page, the modifiers of a key event, how a cell's colours
// fill its attribute byte and what the page's key wait answers. The host takes them from here, and
// make_page.mjs reads every `inline constexpr int` of this file into the constants of the page's
// script, so that each is written once, here. Each must therefore be a plain number.
#pragma once

namespace hosts::web::wire {

// What a key event stands for, besides one or two keys to type: nothing, the break key, or a key
// left to the browser. keyNone is also the page's answer when the program takes a key and none
// waits.
inline constexpr int keyNone = -1;
inline constexpr int keyBreak = -2;
inline constexpr int keyBrowser = -3;

// A key as it waits in the page: its character code, or scanKeyBase plus its scan code. Two keys
// of one key event are handed over as one number, the first plus secondKey times the second.
inline constexpr int scanKeyBase = 256;
inline constexpr int secondKey = 512;

// The modifiers of a key event, one bit each, and whether text is selected in the page.
inline constexpr int shiftFlag = 1;
inline constexpr int ctrlFlag = 2;
inline constexpr int altFlag = 4;
inline constexpr int altGraphFlag = 8;
inline constexpr int textSelectedFlag = 16;

// A cell's attribute byte: foreground | background << backgroundShift | blinkBit when it blinks.
inline constexpr int foregroundMask = 0x0F;
inline constexpr int backgroundMask = 0x07;
inline constexpr int backgroundShift = 4;
inline constexpr int blinkBit = 0x80;

// What the page's key wait answers once it ends: a key waits, or the break key was pressed.
inline constexpr int wokenByKey = 0;
inline constexpr int wokenByBreak = 1;

}  // namespace hosts::web::wire
