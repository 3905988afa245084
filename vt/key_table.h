// The keys behind the escape sequences that terminals send, normalised across terminals to PC
// scan codes. Used by the key decoder.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"

namespace vt {

using console::Key;

// Modifier bits as the terminals encode them: the xterm parameter m is 1 + these bits.
namespace modifier {
inline constexpr std::uint8_t shift = 1;
inline constexpr std::uint8_t alt = 2;
inline constexpr std::uint8_t ctrl = 4;
inline constexpr std::uint8_t meta = 8;  // read as Alt
}  // namespace modifier

// How a sequence starts: ESC [ (CSI), ESC O (SS3), or the Linux console's ESC [ [.
enum class Introducer : std::uint8_t { csi, ss3, linuxFunction };

// The key that a complete sequence stands for, with the modifiers held, or none if the sequence
// is not a key (an unknown sequence, a report the program never asked for).
//
// `number` is the first parameter of a sequence that ends in '~' (the key's number, `CSI 15~`)
// and 0 for one that ends in a letter, whose parameter carries only the modifiers.
std::optional<Key> sequenceKey(Introducer introducer,
                               std::uint16_t number,
                               char final,
                               std::uint8_t modifiers);

}  // namespace vt
