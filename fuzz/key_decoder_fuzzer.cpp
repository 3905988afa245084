// The key decoder, two ways; the input's first byte chooses (its top bit set: keys).
//
// Keys: the input picks a stream of whole keys, each with the bytes a terminal sends for it and
// the keys it must give: an entry of the sequence table (vt/key_table.h, read through
// sequenceKey, so every entry is reached however the table is kept) in each of its forms with
// any modifiers (`CSI 1;5A`, `CSI 5A`, `SS3 5A`, `CSI 15;3~`, rxvt's `CSI 15$`); the xterm forms
// of the cursor, editing and function keys with their PC codes written out here, independently
// of the table; plain bytes; Esc and a byte; a lone Esc, with its timeout; a paste; mouse reports
// in the X10, SGR and urxvt forms, which give nothing. The bytes of one key come less than the
// Esc timeout apart (now and then a microsecond short of it), the keys any time apart; between
// any two bytes the decoder may be told the time and drained, as a host reading the bytes in
// pieces does; clear() may come between keys or inside one, and drops exactly what has not been
// taken. What must hold: the keys taken are exactly the keys of the stream, in order.
//
// Bytes: arbitrary bytes at arbitrary times. The first byte says how many times (1 to 16) the
// rest is fed, so that long streams (a paste past its limit, endless parameters) come from short
// inputs; the rest is pairs of a byte and a timing byte:
//
//   timing bits 0-5   milliseconds since the byte before (0 to 63; the Esc timeout is 40)
//   timing bit 6      one microsecond less, to land just before a deadline
//   timing bit 7      expire() at the new time before the byte is fed
//   timing 255        clear() instead of expire()
//
// What must hold: every key has a kind and a non-zero code; no key is made up (never more keys
// than bytes); a byte other than Esc fed with no sequence pending (from the start, after a
// sequence ends, after clear()) gives its own key at once; a deadline lies exactly escTimeout
// after the last byte, and once it has passed, expire() resolves the sequence; clear() leaves
// nothing behind; and the decoder's memory stays bounded however much it is fed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <sanitizer/allocator_interface.h>

#include "console/key.h"
#include "fuzz/fuzz_check.h"
#include "vt/key_decoder.h"
#include "vt/key_table.h"

namespace {

using console::Key;
using vt::Clock;
using vt::KeyDecoder;

constexpr std::uint8_t esc = 0x1B;

// Whether the decoder's deadline, if it has one, lies as long after `now`, the time of the last
// byte, as a pending sequence waits: escTimeout, or pasteTimeout inside a paste.
bool deadlineAfter(const KeyDecoder& decoder, Clock::time_point now) {
  const std::optional<Clock::time_point> deadline = decoder.deadline();
  return !deadline || *deadline == now + KeyDecoder::escTimeout ||
         *deadline == now + KeyDecoder::pasteTimeout;
}

// The key a byte gives when no sequence is pending.
Key plainKey(std::uint8_t byte) {
  if (byte == 0x7F || byte == 0x08) return Key::character(console::code::backspace);
  if (byte == 0) return Key::scan(console::scan::ctrlAt);
  return Key::character(byte);
}

// ---- Keys ----

struct Entry {
  vt::Introducer introducer;
  std::uint16_t number;
  char final;
};

// Every sequence the table knows, found by asking it about every introducer, number and final.
const std::vector<Entry>& tableEntries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> found;
    for (const vt::Introducer introducer :
         {vt::Introducer::csi, vt::Introducer::ss3, vt::Introducer::linuxFunction}) {
      for (std::uint16_t number = 0; number < 256; ++number) {
        for (int final = 0x20; final <= 0x7E; ++final) {
          if (vt::sequenceKey(introducer, number, static_cast<char>(final), 0)) {
            found.push_back({introducer, number, static_cast<char>(final)});
          }
        }
      }
    }
    FUZZ_CHECK(found.size() > 50, "the sequence table holds %zu sequences", found.size());
    return found;
  }();
  return entries;
}

// What xterm sends for the cursor, editing and function keys, and their PC codes.
struct Reference {
  const char* bytes;
  Key key;
};
const Reference references[] = {
    {"\x1b[A", Key::scan(72)},       {"\x1b[B", Key::scan(80)},
    {"\x1b[C", Key::scan(77)},       {"\x1b[D", Key::scan(75)},
    {"\x1bOA", Key::scan(72)},       {"\x1bOB", Key::scan(80)},
    {"\x1bOC", Key::scan(77)},       {"\x1bOD", Key::scan(75)},
    {"\x1b[H", Key::scan(71)},       {"\x1b[F", Key::scan(79)},
    {"\x1b[2~", Key::scan(82)},      {"\x1b[3~", Key::scan(83)},
    {"\x1b[5~", Key::scan(73)},      {"\x1b[6~", Key::scan(81)},
    {"\x1bOP", Key::scan(59)},       {"\x1bOQ", Key::scan(60)},
    {"\x1bOR", Key::scan(61)},       {"\x1bOS", Key::scan(62)},
    {"\x1b[15~", Key::scan(63)},     {"\x1b[17~", Key::scan(64)},
    {"\x1b[18~", Key::scan(65)},     {"\x1b[19~", Key::scan(66)},
    {"\x1b[20~", Key::scan(67)},     {"\x1b[21~", Key::scan(68)},
    {"\x1b[23~", Key::scan(133)},    {"\x1b[24~", Key::scan(134)},
    {"\x1b[Z", Key::scan(15)},       {"\x1b[1;5D", Key::scan(115)},
    {"\x1b[1;5C", Key::scan(116)},   {"\x1b[1;5H", Key::scan(119)},
    {"\x1b[1;5F", Key::scan(117)},   {"\x1b[1;2P", Key::scan(84)},
    {"\x1bOp", Key::character('0')}, {"\x1bOM", Key::character('\r')},
};

struct Token {
  std::string bytes;
  std::vector<Key> keys;
  bool loneEsc = false;  // a lone Esc: the Esc key once its timeout passes
};

std::string modifierParameter(std::uint8_t bits) {
  return std::to_string(1 + bits);
}

Token tableToken(FuzzedDataProvider& input) {
  const std::vector<Entry>& entries = tableEntries();
  const Entry e = entries[input.ConsumeIntegralInRange<std::size_t>(0, entries.size() - 1)];
  std::uint8_t bits = input.ConsumeIntegralInRange<std::uint8_t>(0, 15);
  const int form = input.ConsumeIntegralInRange(0, 3);
  Token t;
  std::uint16_t number = e.number;
  char final = e.final;
  switch (e.introducer) {
    case vt::Introducer::linuxFunction:
      t.bytes = std::string("\x1b[[") + final;
      bits = 0;
      break;
    case vt::Introducer::ss3:
      t.bytes = "\x1bO";
      if (form == 0) {
        bits = 0;
      } else {
        t.bytes += modifierParameter(bits);
      }
      t.bytes += final;
      break;
    case vt::Introducer::csi:
      t.bytes = "\x1b[";
      if (final == '~') {
        t.bytes += std::to_string(number);
        if (form == 3) {
          // rxvt writes Shift, Ctrl or both in place of the '~'.
          const int suffix = input.ConsumeIntegralInRange(0, 2);
          t.bytes += "$^@"[suffix];
          bits = suffix == 0   ? vt::modifier::shift
                 : suffix == 1 ? vt::modifier::ctrl
                               : vt::modifier::ctrl | vt::modifier::shift;
          break;
        }
        if (form == 0) {
          bits = 0;
        } else {
          t.bytes += ";" + modifierParameter(bits);
        }
        t.bytes += '~';
      } else if (number != 0 || final == 'h') {
        t.bytes += std::to_string(number) + final;  // st's `CSI 4h`
        bits = 0;
      } else {
        if (form == 0) {
          bits = 0;
        } else if (form == 1) {
          t.bytes += modifierParameter(bits);
        } else {
          t.bytes += "1;" + modifierParameter(bits);
        }
        t.bytes += final;
      }
      break;
  }
  t.keys.push_back(*vt::sequenceKey(e.introducer, number, final, bits));
  return t;
}

std::string decimal(FuzzedDataProvider& input) {
  return std::to_string(input.ConsumeIntegralInRange(0, 300));
}

Token mouseToken(FuzzedDataProvider& input) {
  Token t;
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:  // X10: CSI M and three raw bytes, whatever they are
      t.bytes = "\x1b[M";
      for (int i = 0; i < 3; ++i)
        t.bytes += static_cast<char>(input.ConsumeIntegral<std::uint8_t>());
      break;
    case 1:  // SGR
      t.bytes = "\x1b[<" + decimal(input) + ";" + decimal(input) + ";" + decimal(input);
      t.bytes += input.ConsumeBool() ? 'M' : 'm';
      break;
    default:  // urxvt
      t.bytes = "\x1b[" + decimal(input) + ";" + decimal(input) + ";" + decimal(input) + "M";
      break;
  }
  return t;
}

Token pasteToken(FuzzedDataProvider& input) {
  Token t;
  t.bytes = "\x1b[200~";
  const int length = input.ConsumeIntegralInRange(0, 24);
  // The paste rule, written out again: a run of Tabs, CRs and LFs is one Enter, at its first byte,
  // once a character has been typed (a run before the first is none); any other byte below 32,
  // and 127, is no key; every other byte is typed as it stands.
  bool typedAny = false;
  bool inRun = false;
  for (int i = 0; i < length; ++i) {
    auto byte = input.ConsumeIntegral<std::uint8_t>();
    if (byte == esc) byte = '[';
    t.bytes += static_cast<char>(byte);
    if (byte == '\t' || byte == '\r' || byte == '\n') {
      if (typedAny && !inRun) t.keys.push_back(Key::character(console::code::enter));
      inRun = true;
    } else if (byte >= 0x20 && byte != 0x7F) {
      t.keys.push_back(Key::character(byte));
      typedAny = true;
      inRun = false;
    }
  }
  t.bytes += "\x1b[201~";
  return t;
}

Token plainToken(FuzzedDataProvider& input, bool afterEsc) {
  Token t;
  auto byte = input.ConsumeIntegral<std::uint8_t>();
  // After an Esc, the bytes that start a sequence there are left out.
  while (byte == esc || (afterEsc && (byte == '[' || byte == 'O' || byte == ']' || byte == 'P')))
    byte = static_cast<std::uint8_t>(byte + 1);
  if (afterEsc) {
    t.bytes += static_cast<char>(esc);
    t.keys.push_back(Key::character(console::code::esc));
  }
  t.bytes += static_cast<char>(byte);
  t.keys.push_back(plainKey(byte));
  return t;
}

Token nextToken(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
    case 1:
      return tableToken(input);
    case 2: {
      const Reference& r =
          references[input.ConsumeIntegralInRange<std::size_t>(0, std::size(references) - 1)];
      return Token{r.bytes, {r.key}};
    }
    case 3:
      return plainToken(input, false);
    case 4:
      return plainToken(input, true);
    case 5: {
      Token t{"\x1b", {Key::character(console::code::esc)}};
      t.loneEsc = true;
      return t;
    }
    case 6:
      return mouseToken(input);
    default:
      return pasteToken(input);
  }
}

std::string describe(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& k : keys)
    text += k.name() + " ";
  return text;
}

void keyStream(FuzzedDataProvider& input) {
  std::vector<Token> tokens;
  while (input.remaining_bytes() > 0 && tokens.size() < 64)
    tokens.push_back(nextToken(input));

  KeyDecoder decoder;
  std::vector<Key> expected;
  std::vector<Key> taken;
  std::string fed;  // for the report
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
  const auto drain = [&] {
    while (const std::optional<Key> key = decoder.next())
      taken.push_back(*key);
  };
  const auto tookPrefix = [&] {
    const bool prefix =
        taken.size() <= expected.size() && std::equal(taken.begin(), taken.end(), expected.begin());
    FUZZ_CHECK(prefix, "after bytes %s the keys %s, not the start of %s", fed.c_str(),
               describe(taken).c_str(), describe(expected).c_str());
  };
  // A gap within one key: below the Esc timeout, now and then a microsecond short of it.
  const auto shortGap = [&] {
    const int ms = input.ConsumeIntegralInRange(0, 40);
    return ms == 40
               ? std::chrono::microseconds(KeyDecoder::escTimeout) - std::chrono::microseconds(1)
               : std::chrono::microseconds(std::chrono::milliseconds(ms));
  };

  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    expected.insert(expected.end(), t.keys.begin(), t.keys.end());
    // clear() inside this key, after how many of its bytes (none: no clear).
    const std::size_t clearAt = input.ConsumeIntegralInRange(0, 7) == 0
                                    ? input.ConsumeIntegralInRange<std::size_t>(0, t.bytes.size())
                                    : t.bytes.size() + 1;
    for (std::size_t b = 0; b < t.bytes.size(); ++b) {
      if (b == clearAt) break;
      if (b > 0) {
        const auto gap = shortGap();
        // A read ends here: the host tells the time within the gap and takes the keys.
        if (input.ConsumeBool()) {
          decoder.expire(now + gap / 2);
          drain();
          tookPrefix();
        }
        now += gap;
      }
      const auto byte = static_cast<std::uint8_t>(t.bytes[b]);
      decoder.feed(byte, now);
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X ", byte);
      fed += hex;
      FUZZ_CHECK(deadlineAfter(decoder, now),
                 "a deadline neither escTimeout nor, in a paste, pasteTimeout after the last byte");
    }
    if (clearAt <= t.bytes.size()) {
      if (input.ConsumeBool()) drain();
      tookPrefix();
      decoder.clear();
      expected.resize(taken.size());
      fed += "(clear) ";
      FUZZ_CHECK(!decoder.hasKey() && !decoder.deadline(), "clear() left something");
    }
    // The gap before the next key: any, but after a lone Esc at least the timeout unless what
    // follows starts a sequence of its own or cannot continue one.
    bool mustWait = t.loneEsc && clearAt > t.bytes.size();
    if (mustWait && i + 1 < tokens.size()) {
      const char first = tokens[i + 1].bytes[0];
      mustWait = first != '\x1b' && (first == '[' || first == 'O' || first == ']' || first == 'P');
      if (!mustWait && input.ConsumeBool()) mustWait = true;
    }
    auto gap =
        std::chrono::microseconds(std::chrono::milliseconds(input.ConsumeIntegralInRange(0, 63)));
    if (mustWait && gap < KeyDecoder::escTimeout) gap += KeyDecoder::escTimeout;
    if (input.ConsumeBool()) {
      decoder.expire(now + gap);
      drain();
      tookPrefix();
    }
    now += gap;
  }
  // When the bytes stop, the last sequence is resolved at its deadline.
  if (const std::optional<Clock::time_point> deadline = decoder.deadline()) {
    decoder.expire(*deadline - std::chrono::nanoseconds(1));
    decoder.expire(*deadline);
  }
  drain();
  FUZZ_CHECK(taken == expected, "bytes %s gave the keys %s, not %s", fed.c_str(),
             describe(taken).c_str(), describe(expected).c_str());
  FUZZ_CHECK(!decoder.deadline(), "a sequence left after its deadline");
}

// ---- Bytes ----

// Far more than a decoder with a few queued keys and one sequence holds, far less than what a
// decoder keeping what it is fed would reach on the longest inputs.
constexpr std::size_t memoryBound = 16 * 1024;

struct Run {
  KeyDecoder decoder;
  std::size_t bytesFed = 0;
  std::size_t keysOut = 0;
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
    // No sequence pending (a deadline is there exactly while one is): the byte is a key of its
    // own, at once, whatever the timing.
    const bool pending = decoder.deadline().has_value();
    drain();
    decoder.feed(byte, now);
    ++bytesFed;
    FUZZ_CHECK(deadlineAfter(decoder, now),
               "a deadline neither escTimeout nor, in a paste, pasteTimeout after the last byte");
    if (!pending && byte != esc) {
      const std::optional<Key> key = decoder.next();
      FUZZ_CHECK(key.has_value() && !decoder.hasKey(), "byte %d gave no single key", byte);
      FUZZ_CHECK(*key == plainKey(byte), "byte %d gave %s", byte, key->name().c_str());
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

void byteStream(const std::uint8_t* data, std::size_t size) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 0x80) {
    FuzzedDataProvider input(data + 1, size - 1);
    keyStream(input);
  } else {
    byteStream(data, size);
  }
  return 0;
}
