// std::bit_cast for the web build: the libc++ of Emscripten 3.1.6 leaves it out, although its
// clang has the builtin that the function is made of. The web build includes this file ahead of
// every source file, so that the program's own code stays plain C++20.
#pragma once

#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
                is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
