// The web host's side of the page: each call crosses to the page's script, which keeps the keys
// and draws the grid. The page is reached as `Module.page`, handed in when the program is started.
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <array>
#include <string_view>
#include <vector>

#include "console/break_request.h"
#include "console/paste.h"
#include "hosts/web/page_wire.h"
#include "hosts/web/web_keys.h"

namespace {

namespace wire = hosts::web::wire;

// clang-format off
// The cells as two bytes each, row by row; the page reads them before the call returns.
EM_JS(void, pageShow, (const std::uint8_t* cells, int size, int cursorRow, int cursorColumn,
                       int cursorVisible), {
  Module.page.present(HEAPU8.subarray(cells, cells + size), cursorRow, cursorColumn,
                      cursorVisible !== 0);
});

// The next key: wire::keyNone when none waits, the character code for a character key,
// wire::scanKeyBase plus the scan code for a key without one.
EM_JS(int, pageTakeKey, (), { return Module.page.takeKey(); });

EM_JS(int, pageKeyWaiting, (), { return Module.page.keyWaiting() ? 1 : 0; });

EM_JS(void, pageDiscardKeys, (), { Module.page.discardKeys(); });

// Suspends the program until a key waits or the break key is pressed: wire::wokenByKey or
// wire::wokenByBreak.
EM_ASYNC_JS(int, pageWaitForKey, (), { return await Module.page.waitForKey(); });

EM_JS(void, pageEnded, (const char* ending, int endingLength, int cursorRow, int cursorColumn,
                        const char* message, int messageLength), {
  Module.page.ended(UTF8ToString(ending, endingLength), cursorRow, cursorColumn,
                    UTF8ToString(message, messageLength));
});

// Hands the page the two functions through which it asks the program about its input. What a key
// event stands for: it writes the event's key and code names into `text` (two strings of `size`
// bytes) and calls zandiroKeyOf with the modifiers. The keys a paste is typed as: it writes the
// pasted text's character codes into `paste` (one byte each, 0 for a character past 255, at most
// `pasteSize` of them) and calls zandiroPasteKeys, whose keys it reads back from there.
EM_JS(void, pageConnect, (char* text, int size, std::uint8_t* paste, int pasteSize), {
  Module.page.connect(function(key, code, flags) {
    stringToUTF8(key, text, size);
    stringToUTF8(code, text + size, size);
    return Module._zandiroKeyOf(flags);
  }, function(pasted) {
    const length = Math.min(pasted.length, pasteSize);
    for (let i = 0; i < length; i++) {
      const character = pasted.charCodeAt(i);
      HEAPU8[paste + i] = character <= 255 ? character : 0;
    }
    return Array.from(HEAPU8.subarray(paste, paste + Module._zandiroPasteKeys(length)));
  });
});
// clang-format on

// The key event the page asks about: its key and code names, each a string of at most
// keyTextSize - 1 bytes (the longest name the program knows is far shorter).
constexpr int keyTextSize = 32;
char keyText[2 * keyTextSize];

// A paste the page asks about, its characters as codes; then the keys it is typed as.
std::array<std::uint8_t, console::pasteLimit> pasteText;

int pageCode(console::Key key) {
  return key.kind == console::Key::Kind::scan ? wire::scanKeyBase + key.code : key.code;
}

}  // namespace

// What the page does with a key event, for the page's keydown handler: nothing, the break key or
// leave it to the browser; else the keys to type, each as the page queues them, the first plus
// wire::secondKey times the second (0 for none). The flags are the wire's modifier bits.
extern "C" EMSCRIPTEN_KEEPALIVE int zandiroKeyOf(int flags) {
  using hosts::web::KeyAction;
  const std::string_view key(keyText);
  const std::string_view code(keyText + keyTextSize);
  const KeyAction action =
      hosts::web::keyAction({.key = key,
                             .code = code,
                             .shift = (flags & wire::shiftFlag) != 0,
                             .ctrl = (flags & wire::ctrlFlag) != 0,
                             .alt = (flags & wire::altFlag) != 0,
                             .altGraph = (flags & wire::altGraphFlag) != 0,
                             .textSelected = (flags & wire::textSelectedFlag) != 0});
  switch (action.kind) {
    case KeyAction::Kind::ignore:
      return wire::keyNone;
    case KeyAction::Kind::breakKey:
      return wire::keyBreak;
    case KeyAction::Kind::leave:
      return wire::keyBrowser;
    case KeyAction::Kind::type:
      break;
  }
  return pageCode(action.keys[0]) +
         (action.count > 1 ? wire::secondKey * pageCode(action.keys[1]) : 0);
}

// The keys that the paste the page has put into pasteText (its first `length` characters) is
// typed as, by the paste rule of every host (console/paste.h); they are all character keys, so
// each goes back into pasteText as its code, in order, and their number is returned.
extern "C" EMSCRIPTEN_KEEPALIVE int zandiroPasteKeys(int length) {
  const std::string_view text(reinterpret_cast<const char*>(pasteText.data()),
                              static_cast<std::size_t>(length));
  const std::vector<console::Key> keys = console::pasteKeys(text);
  for (std::size_t i = 0; i < keys.size(); ++i)
    pasteText[i] = keys[i].code;
  return static_cast<int>(keys.size());
}

namespace hosts::web {

using console::breakRequested;
using console::Cell;
using console::ConsoleState;
using console::EndReason;
using console::Key;
using console::reasonName;
using console::Screen;

WebHost::WebHost() {
  pageConnect(keyText, keyTextSize, pasteText.data(), static_cast<int>(pasteText.size()));
}

void WebHost::present(const Screen& screen) {
  std::size_t i = 0;
  for (const auto& row : screen.cells) {
    for (const Cell& cell : row) {
      cells_[i++] = static_cast<std::uint8_t>(cell.character);
      cells_[i++] = static_cast<std::uint8_t>(
          (cell.foreground & wire::foregroundMask) |
          ((cell.background & wire::backgroundMask) << wire::backgroundShift) |
          (cell.blink ? wire::blinkBit : 0));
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
  if (key == wire::keyNone) return std::nullopt;
  if (key >= wire::scanKeyBase)
    return Key::scan(static_cast<std::uint8_t>(key - wire::scanKeyBase));
  return Key::character(static_cast<std::uint8_t>(key));
}

// The page's handlers run only while the program is suspended here (or before the run has
// started). A break key pressed while the program waits wakes it with 1 at once; one pressed
// before, while it drew, the page keeps and reports at this next wait. Either way it is recorded
// as the terminal's signal handler would record it, and the Console honours it at its next point.
void WebHost::waitForKey() {
  if (pageWaitForKey() == wire::wokenByBreak) breakRequested = true;
}

void WebHost::discardTypeAhead() {
  pageDiscardKeys();
}

void WebHost::finish(const Screen& screen, EndReason reason, std::string_view message) {
  present(screen);
  const std::string_view name = reasonName(reason);
  pageEnded(name.data(), static_cast<int>(name.size()), screen.state.cursorRow,
            screen.state.cursorColumn, message.data(), static_cast<int>(message.size()));
}

}  // namespace hosts::web
