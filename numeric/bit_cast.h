// The bits of one trivially copyable value read as another type of the same size, usable in
// constant expressions. The project's own, made of the compiler's builtin, because the standard
// library of the web build has no std::bit_cast.
#pragma once

#include <type_traits>

namespace numeric {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bitCast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace numeric
