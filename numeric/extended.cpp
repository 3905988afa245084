// The arithmetic of the working format. For now it goes through the x86-64 hardware's long
// double, which is this format; the software arithmetic replaces it.
#include "numeric/extended.h"

#include <cfloat>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64, "the interim arithmetic needs the x87 long double");

namespace numeric {
namespace {

long double toHardware(Extended x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = x.significand();
  const std::uint16_t top =
      static_cast<std::uint16_t>((x.negative() ? 0x8000 : 0) | x.biasedExponent());
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &top, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

Extended fromHardware(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof value);
  std::uint64_t significand;
  std::uint16_t top;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&top, bytes + 8, 2);
  return Extended::fromBits((top & 0x8000) != 0, top & 0x7FFF, significand);
}

}  // namespace

Extended operator+(Extended a, Extended b) {
  return fromHardware(toHardware(a) + toHardware(b));
}
Extended operator-(Extended a, Extended b) {
  return fromHardware(toHardware(a) - toHardware(b));
}
Extended operator*(Extended a, Extended b) {
  return fromHardware(toHardware(a) * toHardware(b));
}
Extended operator/(Extended a, Extended b) {
  return fromHardware(toHardware(a) / toHardware(b));
}
bool operator==(Extended a, Extended b) {
  return toHardware(a) == toHardware(b);
}
std::partial_ordering operator<=>(Extended a, Extended b) {
  return toHardware(a) <=> toHardware(b);
}
float Extended::toFloat() const {
  return static_cast<float>(toHardware(*this));
}
double Extended::toDouble() const {
  return static_cast<double>(toHardware(*this));
}

}  // namespace numeric
