// The key decoder on arbitrary bytes at arbitrary times. The input's first byte says how many
// times (1 to 16) the rest is fed, so that long streams (a paste past its limit, endless
// parameters) come from short inputs; the rest is pairs of a byte and a timing byte:
//
//   timing bits 0-5   milliseconds since the byte before (0 to 63; the Esc timeout is 40)
//   timing bit 6      one microsecond less, to land just before a deadline
//   timing bit 7      expire() at the new time before the byte is fed
//   timing 255        clear() instead of expire()
//
// What must hold: every key has a kind and a non-zero code; no key is made up (never more keys
// than bytes); until the first Esc every byte gives its own key at once; a deadline lies exactly
// escTimeout after the last byte, and once it has passed, expire() resolves the sequence; clear()
// leaves nothing behind; and the decoder's memory stays bounded however much it is fed.
#include <cstddef>
#include <cstdint>

#include <sanitizer/allocator_interface.h>

#include "vt/key_decoder.h"
#include "fuzz/fuzz_check.h"

namespace {

using console::Key;
using vt::Clock;
using vt::KeyDecoder;

// Far more than a decoder with a few queued keys and one sequence holds, far less than what a
// decoder keeping what it is fed would reach on the longest inputs.
constexpr std::size_t memoryBound = 16 * 1024;

struct Run {
  KeyDecoder decoder;
  std::size_t bytesFed = 0;
  std::size_t keysOut = 0;
  bool escSeen = false;
  std::size_t baseline = 0;

  void drain() {
    while (const std::optional<Key> key = decoder.next()) {
      ++keysOut;
      FUZZ_CHECK(key->kind == Key::Kind::character || key->kind == Key::Kind::scan,
                 "a key of kind %d", static_cast<int>(key->kind));
      FUZZ_CHECK(key->code != 0, "a key with code 0 (%s)",
                 key->kind == Key::Kind::scan ? "scan" : "character");
    }
    FUZZ_CHECK(!decoder.hasKey(), "next() left a key");
    FUZZ_CHECK(keysOut <= bytesFed, "%zu keys from %zu bytes", keysOut, bytesFed);
  }

  void expire(Clock::time_point now) {
    const std::optional<Clock::time_point> before = decoder.deadline();
    decoder.expire(now);
    const std::optional<Clock::time_point> after = decoder.deadline();
    if (before && now >= *before) {
      FUZZ_CHECK(!after, "a sequence outlived its deadline");
    } else {
      FUZZ_CHECK(after == before, "expire() before the deadline moved it");
    }
  }

  void feed(std::uint8_t byte, Clock::time_point now) {
    decoder.feed(byte, now);
    ++bytesFed;
    const std::optional<Clock::time_point> deadline = decoder.deadline();
    FUZZ_CHECK(!deadline || *deadline == now + KeyDecoder::escTimeout,
               "a deadline not escTimeout after the last byte");
    if (byte == 0x1B) escSeen = true;
    if (!escSeen) {
      // Plain bytes: each is a key of its own, at once, whatever the timing.
      const std::optional<Key> key = decoder.next();
      FUZZ_CHECK(key.has_value() && !decoder.hasKey(), "byte %d gave no single key", byte);
      const Key expected = byte == 0x7F || byte == 0x08 ? Key::character(console::code::backspace)
                           : byte == 0                  ? Key::scan(3)
                                                        : Key::character(byte);
      FUZZ_CHECK(*key == expected, "byte %d gave %s", byte, key->name().c_str());
      ++keysOut;
    }
    drain();
  }

  void checkMemory() {
    const std::size_t now = __sanitizer_get_current_allocated_bytes();
    FUZZ_CHECK(now <= baseline + memoryBound, "the decoder holds %zu bytes after %zu bytes fed",
               now - baseline, bytesFed);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int repetitions = 1 + data[0] % 16;
  ++data;
  --size;

  Run run;
  run.baseline = __sanitizer_get_current_allocated_bytes();
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    for (std::size_t i = 0; i < size; i += 2) {
      const std::uint8_t byte = data[i];
      const std::uint8_t timing = i + 1 < size ? data[i + 1] : 0;
      std::chrono::microseconds gap = std::chrono::milliseconds(timing & 0x3F);
      if ((timing & 0x40) && gap.count() > 0) gap -= std::chrono::microseconds(1);
      now += gap;
      if (timing == 0xFF) {
        run.decoder.clear();
        FUZZ_CHECK(!run.decoder.hasKey() && !run.decoder.deadline(), "clear() left something");
      } else if (timing & 0x80) {
        run.expire(now);
        run.drain();
      }
      run.feed(byte, now);
      run.checkMemory();
    }
  }
  // When the bytes stop, the last sequence is resolved at its deadline.
  if (const std::optional<Clock::time_point> deadline = run.decoder.deadline()) {
    run.expire(*deadline - std::chrono::nanoseconds(1));
    run.expire(*deadline);
  }
  run.drain();
  FUZZ_CHECK(!run.decoder.deadline(), "a sequence left after its deadline");
  return 0;
}
