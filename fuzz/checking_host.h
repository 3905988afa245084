// The scripted host as the fuzz targets drive it: every screen the program shows is checked
// against the screen rule (fuzz/screen_invariants.h) where the Console keeps it, without the copy
// that ScriptedHost makes of each frame for tests to look at later. An input shows thousands of
// frames, and the copy cost about as much as the check.
#pragma once

#include "console/scripted_host.h"

namespace fuzzing {

class CheckingHost : public console::ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;

  void present(const console::Screen& screen) override;

  // The screen shown last, as it stands now: the screen of the end once the run has ended by
  // endProgram, which shows the screen as it leaves it.
  const console::Screen& lastShown() const { return *lastShown_; }

 private:
  const console::Screen* lastShown_ = nullptr;
};

}  // namespace fuzzing
