// Names of keys, for test output and diagnostics: a scan code by the named key and modifier it is
// the code of in the PC key table.
#include "console/key.h"

#include <array>

namespace console {

std::string Key::name() const {
  // Each name is built by appending, never by adding to a literal: GCC's -Wrestrict misreads the
  // inlined operator+ of a literal and a string in an optimised build.
  std::string name;
  if (kind == Kind::character) {
    if (code >= 32 && code <= 126) {
      name.push_back(static_cast<char>(code));
    } else if (code < 32) {
      name.push_back('^');
      name.push_back(static_cast<char>(code + 64));
    } else {
      name.append("#").append(std::to_string(code));
    }
    return name;
  }
  for (const NamedKeyCodes& row : namedKeyCodes) {
    const std::array<std::pair<std::string_view, Key>, 4> forms = {
        {{"", row.plain}, {"Shift+", row.shift}, {"Ctrl+", row.ctrl}, {"Alt+", row.alt}}};
    for (const auto& [held, key] : forms) {
      if (key == *this) return name.append(held).append(row.name);
    }
  }
  return name.append("scan ").append(std::to_string(code));
}

}  // namespace console
