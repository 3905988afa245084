// The scripted host.
#include "console/scripted_host.h"

#include <algorithm>

#include "console/break_request.h"
#include "console/program_end.h"

namespace console {

Script& Script::type(std::string_view text) {
  for (char c : text)
    key(Key::character(static_cast<std::uint8_t>(c)));
  return *this;
}

Script& Script::enter() {
  return key(Key::character(code::enter));
}

Script& Script::line(std::string_view text) {
  return type(text).enter();
}

Script& Script::key(Key k) {
  steps_.push_back({ScriptStep::Kind::key, k});
  return *this;
}

Script& Script::breakKey() {
  // The empty key is a filler: takeKey reads a step's key only when its kind is key.
  steps_.push_back({ScriptStep::Kind::breakNow, {}});
  return *this;
}

Script& Script::breakWhileWaiting() {
  steps_.push_back({ScriptStep::Kind::breakWhileWaiting, {}});
  return *this;
}

// The host consumes its own copy of the steps, so one Script can feed several hosts.
ScriptedHost::ScriptedHost(const Script& script)
    : script_(script.steps().begin(), script.steps().end()) {}

void ScriptedHost::present(const Screen& screen) {
  screen_ = screen;
  ++frames_;
  if (observer) observer(screen_);
}

// A break step at the front hides the keys behind it: this returns false although keysLeft still
// counts them.
bool ScriptedHost::keyWaiting() {
  return !script_.empty() && script_.front().kind == ScriptStep::Kind::key;
}

std::optional<Key> ScriptedHost::takeKey() {
  if (!keyWaiting()) return std::nullopt;
  const Key key = script_.front().key;
  script_.pop_front();
  // With the steps A, breakNow, B, taking A also sets breakRequested and leaves B at the front.
  pressPendingBreaks();
  return key;
}

void ScriptedHost::waitForKey() {
  if (keyWaiting()) return;
  // The front is not a key here, so it is a break of either kind; a breakNow gets this far when no
  // key was taken before it. One step is used up, and the return does not promise a waiting key.
  if (!script_.empty()) {
    // The front is a break: the user presses it while the program waits.
    script_.pop_front();
    breakRequested = true;
    return;
  }
  throw ProgramEnd{EndReason::waiting};
}

void ScriptedHost::discardTypeAhead() {
  // Breaks still in the script go too, so the next waitForKey ends the run as waiting.
  script_.clear();
  discarded_ = true;
}

std::size_t ScriptedHost::keysLeft() const {
  return static_cast<std::size_t>(
      std::count_if(script_.begin(), script_.end(),
                    [](const ScriptStep& s) { return s.kind == ScriptStep::Kind::key; }));
}

void ScriptedHost::pressPendingBreaks() {
  // Stops at a breakWhileWaiting, which is left for waitForKey.
  while (!script_.empty() && script_.front().kind == ScriptStep::Kind::breakNow) {
    script_.pop_front();
    breakRequested = true;
  }
}

}  // namespace console
