// The key decoder: turns the bytes a terminal sends into keys. A pure parser, fed bytes and told
// the time, so that the lone-Esc timeout is exact and testable without a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/key.h"

namespace console::terminal {

using Clock = std::chrono::steady_clock;

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
  static constexpr std::chrono::milliseconds escTimeout{40};

  // Feeds one byte that arrived at the given time. Completed keys queue up for next().
  void feed(std::uint8_t byte, Clock::time_point now);

  // When the bytes so far stop inside an incomplete sequence, the time at which it is given up
  // (a lone Esc becomes the Esc key); none otherwise.
  std::optional<Clock::time_point> deadline() const;

  // Tells the decoder the time; a sequence whose deadline has passed is resolved.
  void expire(Clock::time_point now);

  // The next decoded key, if any.
  std::optional<Key> next();
  bool hasKey() const { return !keys_.empty(); }

  // Forgets every queued key and any partial sequence.
  void clear();

 private:
  std::deque<Key> keys_;
  // The helper who writes the decoder adds its state here.
};

}  // namespace console::terminal
