// Random whole sessions as key scripts (tests/key_script.h), for playing through the screen player
// of two builds and comparing what they show. Each session answers the title, runs a few analyses
// and differential lists and quits; its values range from the clinical (often at or next to a
// limit of the classification) to long digit strings, exponents far beyond a 32-bit float's
// range, radix forms and edited or garbled entries. The generator is its own: the same seed
// gives the same bytes on every processor and with every C++ library.
//
//   zandiro_random_sessions COUNT SEED DIRECTORY     writes DIRECTORY/session-00001 ...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// SplitMix64: small, fast, and fixed by its definition.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // A whole number from low to high, both included.
  int between(int low, int high) {
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
  }
  // A length or a place in a text, from 0 to most; the same draw as between(0, most).
  std::size_t upTo(std::size_t most) { return next() % (most + 1); }
  bool percent(int chance) { return between(1, 100) <= chance; }
  template <std::size_t n>
  const char* pick(const char* const (&choices)[n]) {
    return choices[next() % n];
  }

 private:
  std::uint64_t state_;
};

std::string digits(Random& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += static_cast<char>('0' + random.between(0, 9));
  return text;
}

// A decimal of the entry's usual range, with up to three decimals.
std::string clinical(Random& random, int low, int high) {
  std::string text = std::to_string(random.between(low, high));
  const int decimals = random.between(0, 3);
  if (decimals > 0) text.append(".").append(digits(random, decimals));
  return text;
}

// A value at or next to one of the limits the analysis tests, as typed.
std::string nearLimit(Random& random) {
  static const char* const limits[] = {
      "7.35", "7.39",  "7.41",  "7.40", "7.3899999", "7.39000001", "7.41000001", "7.4099999",
      "45",   "45.01", "44.99", "25",   "24.99",     "25.01",      "35",         "34.99",
      "32",   "32.01", "40",    "0.8",  "1.25",      "2.5",        "9",          "10",
      "14",   "27",    "28",    "4",    "0",         "-0"};
  return random.pick(limits);
}

// Digits with a decimal point somewhere and an exponent, up to far beyond a float's range and
// into the working format's own extremes.
std::string wideRanging(Random& random) {
  std::string text = random.percent(20) ? "-" : (random.percent(10) ? "+" : "");
  std::string mantissa = digits(random, random.between(1, 19));
  if (random.percent(60)) {
    mantissa.insert(random.upTo(mantissa.size()), 1, '.');
  }
  text += mantissa;
  if (random.percent(85)) {
    static const char* const marks[] = {"E", "e", "D", "d"};
    text += random.pick(marks);
    if (random.percent(50)) text += random.percent(80) ? "-" : "+";
    const int size = random.between(0, 3);
    text += std::to_string(size == 0   ? random.between(0, 9)
                           : size == 1 ? random.between(0, 50)
                           : size == 2 ? random.between(25, 50)
                                       : random.between(0, 340));
  }
  return text;
}

std::string radix(Random& random) {
  static const char* const marks[] = {"&H", "&h", "&O", "&o", "&Q", "&", "&B", "&b"};
  static const char* const alphabet = "0123456789ABCDEFabcdefG";
  std::string text = random.pick(marks);
  const int length = random.between(0, 7);
  for (int i = 0; i < length; ++i)
    text += alphabet[random.between(0, 22)];
  return text;
}

// Typing with corrections and stray keys: backspace, Left, Esc, F1, blanks, a comma.
std::string edited(Random& random, const std::string& value) {
  static const char* const strays[] = {"\x7f", "\x02", "\x1b", "\x01", " ", ",", "x", "\x7f\x7f"};
  std::string text;
  for (const char c : value) {
    if (random.percent(8)) text += random.pick(strays);
    text += c;
  }
  if (random.percent(30)) text += random.pick(strays);
  return text;
}

const char* const codes[] = {"MA", "MAI", "MAK", "RA", "RAK", "ma", "rak", "XX", ""};

std::string entry(Random& random, int low, int high) {
  const int kind = random.between(1, 100);
  std::string value = kind <= 45   ? clinical(random, low, high)
                      : kind <= 70 ? nearLimit(random)
                      : kind <= 87 ? wideRanging(random)
                      : kind <= 94 ? radix(random)
                                   : std::string(random.upTo(2), ' ');
  if (random.percent(10)) value = edited(random, value);
  return value + "\r";
}

// pCO2, pH, Na, Cl and HCO3, one after the other: the operands of one + may be evaluated in
// either order, so each draw has a statement of its own.
std::string fiveValues(Random& random) {
  static const int ranges[5][2] = {{10, 120}, {6, 8}, {100, 180}, {60, 140}, {2, 60}};
  std::string keys;
  for (const auto& range : ranges)
    keys += entry(random, range[0], range[1]);
  return keys;
}

std::string differentialList(Random& random) {
  std::string keys = random.percent(50) ? "D\r" : "d\r";
  keys += random.pick(codes);
  return keys + "\r\r";
}

std::string session(Random& random) {
  std::string keys = random.percent(90) ? "\r" : "x";
  const int passes = random.between(1, 4);
  for (int pass = 0; pass < passes; ++pass) {
    if (random.percent(15)) {
      keys += differentialList(random);
      continue;
    }
    keys += random.percent(85) ? "A\r" : "a\r";
    keys += fiveValues(random);
    if (random.percent(15)) {
      keys += random.percent(70) ? "N\r" : "n\r";
      keys += fiveValues(random);
    }
    static const char* const confirmations[] = {"Y", "y", "", "X", "Q"};
    keys += std::string(random.percent(90) ? "Y" : random.pick(confirmations)) + "\r";
    // The offer of a mixed-disorder report, or the menu when there is none.
    if (random.percent(40)) keys += std::string("D\r") + random.pick(codes) + "\r\r";
    if (random.percent(3)) keys += "\x03";
  }
  return keys + (random.percent(50) ? "Q\r" : "q\r");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zandiro_random_sessions COUNT SEED DIRECTORY\n";
    return 2;
  }
  const int count = std::atoi(argv[1]);
  Random random(std::strtoull(argv[2], nullptr, 10));
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/session-%05d", i);
    std::ofstream out(std::string(argv[3]) + name, std::ios::binary);
    out << session(random);
    if (!out) {
      std::cerr << "zandiro_random_sessions: cannot write " << argv[3] << name << '\n';
      return 1;
    }
  }
  return 0;
}
