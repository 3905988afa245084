// The key decoder.
#include "console/terminal/key_decoder.h"

namespace console::terminal {

void KeyDecoder::feed(std::uint8_t, Clock::time_point) {}
std::optional<Clock::time_point> KeyDecoder::deadline() const { return std::nullopt; }
void KeyDecoder::expire(Clock::time_point) {}
std::optional<Key> KeyDecoder::next() {
  // Calling front() on an empty deque is undefined, so this check comes first. The key is then
  // copied out before pop_front destroys it.
  if (keys_.empty()) return std::nullopt;
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}
void KeyDecoder::clear() { keys_.clear(); }

}  // namespace console::terminal
