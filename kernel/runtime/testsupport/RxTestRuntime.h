// Brings the runtime up for the length of one test with the real start-up
// (root classes, linker, registry and class dictionary) and takes it down
// again.
#pragma once

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxRuntimeTestServices.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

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

/// Registers class C for one scope, unless start-up has registered it.
template <class C>
class ScopedRxClass {
 public:
  ScopedRxClass() : m_owned(C::desc() == nullptr) {
    if (m_owned) C::rxInit();
  }
  ~ScopedRxClass() {
    if (m_owned) C::rxUninit();
  }
  ScopedRxClass(const ScopedRxClass&) = delete;
  ScopedRxClass& operator=(const ScopedRxClass&) = delete;

 private:
  bool m_owned;
};

