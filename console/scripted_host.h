// A host for tests and fuzzing: fed a script of keys and break requests, it keeps the screen it is
// shown, and when the program asks for a key that the script does not have, it ends the run as
// "waiting", so the screen can be looked at while the program rests.
#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "console/host.h"

namespace console {

// One step of a script: a key, or the break key. A break is pressed as soon as the key before it
// has been taken (or when the program first waits, at the start); a break "while waiting" is
// pressed only once the program waits for a key, after it has drawn everything it draws before.
struct ScriptStep {
  enum class Kind { key, breakNow, breakWhileWaiting };
  Kind kind = Kind::key;
  Key key;
};

class Script {
 public:
  Script& type(std::string_view text);  // one character key for each character
  Script& enter();
  Script& line(std::string_view text);  // the text, then Enter
  Script& key(Key key);
  Script& breakKey();
  Script& breakWhileWaiting();

  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  std::vector<ScriptStep> steps_;
};

class ScriptedHost : public Host {
 public:
  explicit ScriptedHost(const Script& script);

  void present(const Screen& screen) override;
  bool keyWaiting() override;
  std::optional<Key> takeKey() override;
  void waitForKey() override;
  void discardTypeAhead() override;

  // Called with every screen shown, for checks that must hold at all times.
  std::function<void(const Screen&)> observer;

  const Screen& screen() const { return screen_; }
  std::size_t framesShown() const { return frames_; }
  std::size_t keysLeft() const;
  bool typeAheadDiscarded() const { return discarded_; }

 private:
  void pressPendingBreaks();

  std::deque<ScriptStep> script_;
  Screen screen_;
  std::size_t frames_ = 0;
  bool discarded_ = false;
};

}  // namespace console
