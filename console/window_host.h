// What every host keeps whose screen stands in a window of the user's size (a terminal, a console
// window), once for them all. While the window is smaller than the 80x25 cells of the screen, the
// host shows one line saying so in place of the screen, from the start when it starts that small;
// and since the user cannot see what a key would do then (a value typed blind would be taken, a Q
// would end the run), every key that arrives meanwhile is thrown away, as are the keys typed ahead
// when the window grows back. The break key is no key and is honoured as always: at once in an
// entry, and at a "PRESS <ENTER> TO CONTINUE" wait when the next key comes, which it discards. At
// the end the cursor is given back below that line, or at the last screen's cursor, with a line
// end after it unless it stands at column 1.
#pragma once

#include <optional>

#include "console/host.h"
#include "console/key.h"
#include "console/screen.h"

namespace console {

// Where the cursor goes when the window is given back.
struct HandBack {
  int row = 1;
  int column = 1;
  // Whether a line end follows at the end of the run: a shell takes its prompt to start at
  // column 1, and redraws a long command line wrongly when it does not.
  bool lineEnd = false;
  bool operator==(const HandBack&) const = default;
};

class WindowHost : public Host {
 public:
  // The screen is drawn only while the window can show it; the last one is kept for a redraw.
  void present(const Screen& screen) final;
  // While the window cannot show the screen, no key is ever taken: each one is dropped, and
  // none waits but one that comes with the break pending, for the break to be honoured at.
  bool keyWaiting() final;
  std::optional<Key> takeKey() final;

  // Gives the window back at the end of the run, the cursor where handBack() says. Once only;
  // a host's destructor calls it.
  void finish() noexcept;

 protected:
  // The host calls this with its window's size once it has taken the window, and again each time
  // the window must be drawn afresh (a size change, a return from a suspend): too small, the line
  // is shown; else the last screen, if there was one, is drawn whole. Keys typed ahead before the
  // screen can be shown again go the way of those read while it could not.
  void windowIs(int windowColumns, int windowRows);
  bool screenFits() const { return fits_; }
  HandBack handBack() const;

 private:
  // The platform's part.
  //
  // Acts on what has come from outside the program since the host last looked (a terminal's
  // signals) before each of the operations above; nothing by default.
  virtual void actOnEvents() {}
  // The screen in the window, only what changed since the last drawing.
  virtual void draw(const Screen& screen) = 0;
  // The next draw() draws the whole window.
  virtual void forgetDrawn() = 0;
  // The line of console/size_message.h in place of the screen, for a window of this size.
  virtual void drawTooSmall(int windowColumns, int windowRows) = 0;
  // Whether a key waits, and the next key if one does; neither blocks.
  virtual bool nextKeyWaiting() = 0;
  virtual std::optional<Key> nextKey() = 0;
  // The window back as found, the cursor placed as given.
  virtual void giveBack(const HandBack& cursor) noexcept = 0;

  std::optional<Screen> shown_;
  bool fits_ = true;
  bool finished_ = false;
};

}  // namespace console
