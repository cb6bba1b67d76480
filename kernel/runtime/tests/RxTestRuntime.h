// Brings up the root classes and a class dictionary for the length of one
// test, the way runtime start-up does, and takes them down again.
#pragma once

#include "RxClass.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"

/// The root classes registered and a case-insensitive class dictionary in
/// place while the object lives.
class ScopedRxRuntime {
 public:
  ScopedRxRuntime() {
    ZaRxObject::rxInit();
    ZaRxClass::rxInit();
    ZaRxIterator::rxInit();
    ZaRxDictionaryIterator::rxInit();
    ZaRxDictionary::rxInit();
    ZaRxModule::rxInit();
    m_classes = zarxCreateSyncRxDictionary();
    zarxSetClassDictionaryPointer(m_classes);
  }
  ~ScopedRxRuntime() {
    zarxSetClassDictionaryPointer(nullptr);
    m_classes.release();
    ZaRxModule::rxUninit();
    ZaRxDictionary::rxUninit();
    ZaRxDictionaryIterator::rxUninit();
    ZaRxIterator::rxUninit();
    ZaRxClass::rxUninit();
    ZaRxObject::rxUninit();
  }
  ScopedRxRuntime(const ScopedRxRuntime&) = delete;
  ScopedRxRuntime& operator=(const ScopedRxRuntime&) = delete;

  ZaRxDictionary* classes() const { return m_classes; }

 private:
  ZaRxDictionaryPtr m_classes;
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
