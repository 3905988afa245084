// The rules of a host whose window may be too small for the screen.
#include "console/window_host.h"

#include "console/break_request.h"

namespace console {

void WindowHost::present(const Screen& screen) {
  actOnEvents();
  shown_ = screen;
  if (fits_) draw(screen);
}

bool WindowHost::keyWaiting() {
  actOnEvents();
  while (nextKeyWaiting()) {
    // With the break pending, the key is let through: the poll that asked honours the break
    // before it takes a key, and the key goes with the type-ahead, never taken.
    if (fits_ || breakRequested.load()) return true;
    nextKey();
  }
  return false;
}

std::optional<Key> WindowHost::takeKey() {
  actOnEvents();
  for (;;) {
    std::optional<Key> key = nextKey();
    if (!key || fits_) return key;
  }
}

void WindowHost::finish() noexcept {
  if (finished_) return;
  finished_ = true;
  giveBack(handBack());
}

void WindowHost::windowIs(int windowColumns, int windowRows) {
  const bool fitted = fits_;
  fits_ = windowColumns >= columns && windowRows >= rows;
  if (!fitted && fits_) discardTypeAhead();
  if (!fits_) {
    drawTooSmall(windowColumns, windowRows);
    return;
  }
  forgetDrawn();
  if (shown_) draw(*shown_);
}

HandBack WindowHost::handBack() const {
  if (!fits_) return HandBack{2, 1, false};  // below the line
  if (!shown_) return HandBack{};
  const ConsoleState& s = shown_->state;
  return HandBack{s.cursorRow, s.cursorColumn, s.cursorColumn != 1};
}

}  // namespace console
