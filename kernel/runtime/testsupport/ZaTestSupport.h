// Helpers shared by the test suites of every library: thrown-error codes and
// their expectations, and byte views. The mutate-and-check loop is in
// ZaMutation.h.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

#include "runtime/rx/ZaError.h"

/// The code of the ZaError that `f` throws, or eOk when it throws none.
inline ZaResult thrownCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

/// Expects `expr` to throw a ZaError (or derived) with result `code`.
#define EXPECT_ZA_ERROR(expr, expectedCode)                   \
  do {                                                        \
    try {                                                     \
      (void)(expr);                                           \
      ADD_FAILURE() << "no ZaError thrown by " #expr;         \
    } catch (const ZaError& e) {                              \
      EXPECT_EQ(e.code(), expectedCode) << #expr;             \
    }                                                         \
  } while (0)

namespace zatest {

using Bytes = std::vector<std::uint8_t>;

/// The bytes of any container of bytes or characters.
template <class C>
Bytes bytesOf(const C& c) {
  return Bytes(std::begin(c), std::end(c));
}
inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace zatest
