// The web host: the Console on the page that holds it. Each screen is handed to the page as it is
// presented; the keys arrive from the page's keyboard, paste and on-screen keyboard handlers and
// wait there in the order typed. A wait for a key suspends the program (the browser goes on with
// its own work) until the page has a key or the break key for it, and uses no CPU meanwhile.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/host.h"
#include "console/program_end.h"

namespace hosts::web {

using console::columns;
using console::EndReason;
using console::Host;
using console::Key;
using console::rows;
using console::Screen;

class WebHost : public Host {
 public:
  WebHost();

  void present(const Screen& screen) override;
  bool keyWaiting() override;
  std::optional<Key> takeKey() override;
  void waitForKey() override;
  void discardTypeAhead() override;

  // Tells the page that the run has ended: the last screen stays, the cursor is shown at the
  // Console's cursor, and the page says how the run ended, by the ending's name (with the message
  // of a failure).
  void finish(const Screen& screen, EndReason reason, std::string_view message = {});

 private:
  // Each cell as two bytes: the character, then its attribute byte (hosts/web/page_wire.h).
  std::array<std::uint8_t, rows * columns * 2> cells_{};
};

}  // namespace hosts::web
