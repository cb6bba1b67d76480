// Brings the runtime up for the length of one test with the real start-up
// (root classes, linker, registry and class dictionary) and takes it down
// again.
#pragma once

#include "RxClass.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxRuntimeTestServices.h"
#include "ZaCharMapper.h"
#include "ZaError.h"

/// The runtime up while the object lives.
class ScopedRxRuntime {
 public:
  ScopedRxRuntime() { zarxInitialize(&m_services); }
  /// The runtime up with the host's own services, which outlive it.
  explicit ScopedRxRuntime(ZaRxSystemServices* services) { zarxInitialize(services); }
  ~ScopedRxRuntime() {
    zarxUninitialize();
    zaInitCodepageMapper();  // other suites of this binary convert text
  }
  ScopedRxRuntime(const ScopedRxRuntime&) = delete;
  ScopedRxRuntime& operator=(const ScopedRxRuntime&) = delete;

  ZaRxDictionary* classes() const { return zarxClassDictionaryPointer(); }
  RecordingServices& services() { return m_services; }

 private:
  StaticRecordingServices m_services;
};

/// Registers class C for one scope.
template <class C>
class ScopedRxClass {
 public:
  ScopedRxClass() { C::rxInit(); }
  ~ScopedRxClass() { C::rxUninit(); }
  ScopedRxClass(const ScopedRxClass&) = delete;
  ScopedRxClass& operator=(const ScopedRxClass&) = delete;
};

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
