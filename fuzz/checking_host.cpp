// The checking host.
#include "fuzz/checking_host.h"

#include "fuzz/screen_invariants.h"

namespace fuzzing {

void CheckingHost::present(const console::Screen& screen) {
  checkScreen(screen);
  lastShown_ = &screen;
}

}  // namespace fuzzing
