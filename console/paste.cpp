// The paste rule: values ended by Enter, separators run together, control characters dropped.
#include "console/paste.h"

namespace console {
namespace {

bool separates(std::uint8_t c) {
  return c == '\t' || c == '\r' || c == '\n';
}

bool isControl(std::uint8_t c) {
  return c < 0x20 || c == 0x7F;
}

}  // namespace

std::optional<Key> PasteTyping::type(std::uint8_t character) {
  if (fed_ == pasteLimit) return std::nullopt;
  // Dropped characters count towards the limit too.
  ++fed_;
  if (separates(character)) {
    // In "5\r\n7" the CR gives the Enter and the LF, finding inRun_ set, gives nothing.
    const bool endsValue = typedAny_ && !inRun_;
    inRun_ = true;
    if (endsValue) return Key::character(code::enter);
    return std::nullopt;
  }
  // Returning before inRun_ changes keeps a run whole: Tab, NUL, Tab is still one Enter.
  if (isControl(character)) return std::nullopt;
  typedAny_ = true;
  inRun_ = false;
  return Key::character(character);
}

// Adds no Enter of its own: "5" without a separator after it stays unended.
std::vector<Key> pasteKeys(std::string_view text) {
  PasteTyping typing;
  std::vector<Key> keys;
  for (const char c : text) {
    if (const std::optional<Key> key = typing.type(static_cast<std::uint8_t>(c))) {
      keys.push_back(*key);
    }
  }
  return keys;
}

}  // namespace console
