// Checked arithmetic for numbers that come from files: a real turned into an
// integer, counts multiplied into sizes and shifted into masks. A hostile
// file holds any bit pattern, so none of these may reach the undefined cases
// of the language (an out-of-range double to int, a signed overflow, a shift
// by the width or more).
//
//   zaClampToInt<std::int32_t>(1e300)        -> 2147483647
//   zaClampToInt<std::int16_t>(NaN)          -> 0
//   zaCheckedMul(count, 16, bytes)           -> false when it overflows
//   zaCheckedShiftLeft<std::uint32_t>(1, 40) -> false, out untouched
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

/// `value` truncated toward zero into `Int`, clamped to the range of `Int`;
/// NaN gives 0. Never undefined, whatever the double holds.
template <class Int>
constexpr Int zaClampToInt(double value) {
  static_assert(std::is_integral_v<Int>);
  if (value != value) return 0;
  // The limits as doubles: the lowest is exact (a power of two or zero), the
  // highest rounds up to the next power of two, so ">=" catches it.
  constexpr double lo = double(std::numeric_limits<Int>::lowest());
  constexpr double hi = double(std::numeric_limits<Int>::max());
  if (value <= lo) return std::numeric_limits<Int>::lowest();
  if (value >= hi) return std::numeric_limits<Int>::max();
  return Int(value);
}

/// True and `out` set when `value` is finite and its truncation fits `Int`;
/// otherwise false and `out` untouched.
template <class Int>
constexpr bool zaCheckedToInt(double value, Int& out) {
  static_assert(std::is_integral_v<Int>);
  constexpr double lo = double(std::numeric_limits<Int>::lowest());
  // 2^digits: one past the highest, exact as a double.
  constexpr double top = (double(std::numeric_limits<Int>::max() / 2) + 1.0) * 2.0;
  // Values in (lo - 1, lo) truncate to lo; for 64-bit types lo - 1 rounds to
  // lo. Written so NaN fails every comparison.
  if (!(value < top && (value >= lo || value > lo - 1.0))) return false;
  out = value <= lo ? std::numeric_limits<Int>::lowest() : Int(value);
  return true;
}

/// True and `out` = a * b when the product fits `T`; false on overflow.
template <class T>
constexpr bool zaCheckedMul(T a, T b, T& out) {
  static_assert(std::is_integral_v<T>);
  T product{};
  if (__builtin_mul_overflow(a, b, &product)) return false;
  out = product;
  return true;
}

/// True and `out` = a + b when the sum fits `T`; false on overflow.
template <class T>
constexpr bool zaCheckedAdd(T a, T b, T& out) {
  static_assert(std::is_integral_v<T>);
  T sum{};
  if (__builtin_add_overflow(a, b, &sum)) return false;
  out = sum;
  return true;
}

/// True and `out` = value << bits when `bits` is below the width of `T`, the
/// value is not negative and no set bit is shifted out; false otherwise.
template <class T>
constexpr bool zaCheckedShiftLeft(T value, unsigned bits, T& out) {
  static_assert(std::is_integral_v<T>);
  constexpr unsigned width = std::numeric_limits<T>::digits;  // value bits only
  if (value < 0 || bits >= width + (std::is_signed_v<T> ? 1u : 0u)) return false;
  using U = std::make_unsigned_t<T>;
  const U u = U(value);
  if (bits > 0 && (u >> (width - bits)) != 0) return false;
  out = T(u << bits);
  return true;
}

/// `count` clamped into [0, limit]: a count from a file bounded before a loop
/// or an allocation uses it.
template <class T>
constexpr T zaClampCount(T count, T limit) {
  static_assert(std::is_integral_v<T>);
  if (count < T(0)) return T(0);
  return count > limit ? limit : count;
}
