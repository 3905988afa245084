// The reading rules of the entries, written out step by step as references for the fuzz targets,
// sharing no code with the program's: the number rule (its decimals handed to strtold, which gives
// the nearest value of the working format, the x86-64 long double) and the text item rule.
#pragma once

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

static_assert(LDBL_MANT_DIG == 64, "the reading reference needs the x87 long double");

namespace fuzzing {

inline int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 16;
}

// The value a line reads as, 0 for everything the rule turns to 0.
inline long double referenceReading(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ')
    ++i;
  if (i == line.size()) return 0;
  if (line[i] == '&') {
    ++i;
    unsigned radix = 8;
    if (i < line.size()) {
      const char c = line[i];
      if (c == 'H' || c == 'h') radix = 16;
      if (c == 'B' || c == 'b') radix = 2;
      if (radix != 8 || c == 'O' || c == 'o' || c == 'Q' || c == 'q') ++i;
    }
    long value = 0;
    int count = 0;
    for (; i < line.size() && static_cast<unsigned>(digitValue(line[i])) < radix; ++i, ++count) {
      value = value * radix + digitValue(line[i]);
      if (value > 65535) return 0;
    }
    if (count == 0) return 0;
    return static_cast<long double>(value >= 32768 ? value - 65536 : value);
  }
  std::string decimal;
  if (line[i] == '+' || line[i] == '-') decimal += line[i++];
  int digits = 0, afterPoint = 0;
  bool point = false;
  for (; i < line.size(); ++i) {
    if (line[i] == '.' && !point) {
      point = true;
    } else if (line[i] >= '0' && line[i] <= '9') {
      if (++digits > 18) return 0;
      decimal += line[i];
      afterPoint += point;
    } else {
      break;
    }
  }
  if (digits == 0) return 0;
  int exponent = 0;
  if (i < line.size() && std::strchr("EeDd", line[i]) != nullptr && line[i] != 0) {
    ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    int count = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++count) {
      exponent = exponent * 10 + (line[i] - '0');
      if (exponent > 324) return 0;
    }
    if (count == 0) return 0;
    if (negative) exponent = -exponent;
  }
  const int effective = exponent - afterPoint;
  if (effective < -306 || effective > 306) return 0;
  decimal += "e" + std::to_string(effective);
  return std::strtold(decimal.c_str(), nullptr);
}

// The text item of a line: after leading blanks, a quoted text up to its closing quote or the end,
// or everything up to the first comma.
inline std::string referenceTextItem(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ')
    ++start;
  line.remove_prefix(start);
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

}  // namespace fuzzing
