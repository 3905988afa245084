// The seam between the Console and the outside world. The Console shows the host its screen when
// the program is about to ask for a key or to end, and asks it for keys; the terminal host
// (hosts/terminal), the Windows console host (hosts/windows), the web host (hosts/web) and the
// scripted test host (console/scripted_host.h) implement it.
#pragma once

#include <optional>

#include "console/key.h"
#include "console/screen.h"

namespace console {

class Host {
 public:
  virtual ~Host() = default;

  // The screen as it stands when the program is about to ask for a key (and so perhaps to wait
  // for one) or to end; called only when it has changed since the last call. The operations in
  // between are never shown one by one: a key that draws a whole report is one call.
  virtual void present(const Screen& screen) = 0;

  // Whether a key waits to be taken; never blocks.
  virtual bool keyWaiting() = 0;

  // Takes the next key if one waits; never blocks. A host may leave what it has not yet read (the
  // bytes still in a terminal's buffer) to keyWaiting and waitForKey, which look for them.
  virtual std::optional<Key> takeKey() = 0;

  // Blocks until a key waits or something from outside (the break key, a signal) needs the
  // program's attention. May return with no key waiting; callers look again.
  virtual void waitForKey() = 0;

  // Throws away every key typed ahead.
  virtual void discardTypeAhead() = 0;
};

}  // namespace console
