// Helpers of the fuzz targets: the runtime brought up once per process, and
// the check that an input failed only in a way the reader documents.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/ZaError.h"

namespace zafuzz {

/// Ends the run as a crash, so libFuzzer and the replay runner report it.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz contract broken: %s\n", what);
  std::abort();
}

/// A broken contract when `condition` is false.
inline void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

/// A broken contract unless the error's code is one of `allowed`.
inline void expectCode(const ZaError& e, std::initializer_list<ZaResult> allowed) {
  for (ZaResult r : allowed) {
    if (e.code() == r) return;
  }
  std::fprintf(stderr, "undocumented error code %d\n", int(e.code()));
  fail("undocumented error");
}

/// Starts the runtime with plain services on first use; it stays up for the
/// rest of the process. Warnings are dropped, so memory does not grow.
inline void runtimeUp() {
  static ZaStaticRxObject<RxSystemServicesImpl> services;
  static const bool up = zarxInitialize(&services);
  (void)up;
}

/// The bytes as 16-bit units (little-endian pairs, an odd last byte dropped).
inline std::wstring units16(const std::uint8_t* data, std::size_t size) {
  std::wstring s;
  for (std::size_t i = 0; i + 1 < size; i += 2) s.push_back(wchar_t(data[i] | data[i + 1] << 8));
  return s;
}

}  // namespace zafuzz
