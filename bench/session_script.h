// The one fixed session that every figure of the benchmark is measured on: the title, the menu and
// its re-prompt, the differential diagnosis with each of the five codes, the value entry with an N
// pass, each of the seven kinds of report (the mixed acidosis one with its offered differential),
// and Q. The session is the keys a user types, in bytes as a terminal sends them (Enter is CR), cut
// into steps; after some steps the benchmark lets the program wait and measures what it does then.
#pragma once

#include <string>
#include <vector>

#include "console/scripted_host.h"

namespace bench {

struct SessionStep {
  std::string keys;       // typed one key at a time
  std::string idleLabel;  // when not empty: the program is left waiting here and watched
};

std::vector<SessionStep> fixedSession();

// All the keys of a session, in order.
std::string sessionKeys(const std::vector<SessionStep>& session);

// The same keys as a script for the scripted host.
console::Script sessionScript(const std::vector<SessionStep>& session);

}  // namespace bench
