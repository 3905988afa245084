// The character keys of the US PC keyboard's main block: the scan code of each key's place, which
// Alt with the key delivers whatever layout is in use. A place is named by the character its key
// types on the US layout unshifted.
#pragma once

#include <cstdint>
#include <optional>

namespace pc_keyboard {

// The code of Alt with the key at this place ('a'-'z', '0'-'9' and the punctuation of the main
// block); none for any other character, the blank among them.
std::optional<std::uint8_t> altScanCode(char usPlace);

}  // namespace pc_keyboard
