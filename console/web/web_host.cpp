// The web host's side of the page: each call crosses to the page's script, which keeps the keys
// and draws the grid. The page is reached as `Module.page`, handed in when the program is started.
#include "console/web/web_host.h"

#include <emscripten.h>

#include "console/break_request.h"

namespace {

// clang-format off
// The cells as two bytes each, row by row; the page reads them before the call returns.
EM_JS(void, pageShow, (const std::uint8_t* cells, int size, int cursorRow, int cursorColumn,
                       int cursorVisible), {
  Module.page.present(HEAPU8.subarray(cells, cells + size), cursorRow, cursorColumn,
                      cursorVisible !== 0);
});

// The next key: -1 when none waits, the character code for a character key, 256 plus the scan
// code for a key without one.
EM_JS(int, pageTakeKey, (), { return Module.page.takeKey(); });

EM_JS(int, pageKeyWaiting, (), { return Module.page.keyWaiting() ? 1 : 0; });

EM_JS(void, pageDiscardKeys, (), { Module.page.discardKeys(); });

// Suspends the program until a key waits or the break key is pressed; 1 for the break key.
EM_ASYNC_JS(int, pageWaitForKey, (), { return await Module.page.waitForKey(); });

EM_JS(void, pageEnded, (int ending, int cursorRow, int cursorColumn, const char* message,
                        int messageLength), {
  Module.page.ended(["quit", "break", "fatal", "failed"][ending], cursorRow, cursorColumn,
                    UTF8ToString(message, messageLength));
});
// clang-format on

constexpr int keyNone = -1;
constexpr int scanKeyBase = 256;

}  // namespace

namespace console::web {

void WebHost::present(const Screen& screen) {
  std::size_t i = 0;
  for (const auto& row : screen.cells) {
    for (const Cell& cell : row) {
      cells_[i++] = static_cast<std::uint8_t>(cell.character);
      cells_[i++] = static_cast<std::uint8_t>(
          (cell.foreground & 0x0F) | ((cell.background & 0x07) << 4) | (cell.blink ? 0x80 : 0));
    }
  }
  const ConsoleState& s = screen.state;
  pageShow(cells_.data(), static_cast<int>(cells_.size()), s.cursorRow, s.cursorColumn,
           s.cursorVisible ? 1 : 0);
}

bool WebHost::keyWaiting() {
  return pageKeyWaiting() != 0;
}

std::optional<Key> WebHost::takeKey() {
  const int key = pageTakeKey();
  if (key == keyNone) return std::nullopt;
  if (key >= scanKeyBase) return Key::scan(static_cast<std::uint8_t>(key - scanKeyBase));
  return Key::character(static_cast<std::uint8_t>(key));
}

// The page runs its handlers only while the program is suspended here, so a break key pressed at
// any moment is one pressed during a wait: it is recorded as the terminal's signal handler would
// record it, and the Console honours it at its next point.
void WebHost::waitForKey() {
  if (pageWaitForKey() != 0) breakRequested = true;
}

void WebHost::discardTypeAhead() {
  pageDiscardKeys();
}

void WebHost::finish(const Screen& screen, Ending ending, std::string_view message) {
  present(screen);
  pageEnded(static_cast<int>(ending), screen.state.cursorRow, screen.state.cursorColumn,
            message.data(), static_cast<int>(message.size()));
}

Ending endingOf(EndReason reason) {
  switch (reason) {
    case EndReason::quit:
      return Ending::quit;
    case EndReason::breakKey:
      return Ending::breakKey;
    case EndReason::fatalError:
      return Ending::fatalError;
    case EndReason::terminalGone:
    case EndReason::waiting:
      break;
  }
  return Ending::failed;
}

}  // namespace console::web
