// The dictionary and xrecord classes a converter test registers itself
// when its runtime has not: they go again with the test, so that the next
// test's runtime (and its class dictionary) registers its own.
#pragma once

#include "RxDictionary.h"
#include "RxInit.h"
#include "ZaDbDictionary.h"
#include "ZaDbDictionaryWithDefault.h"
#include "ZaDbXrecord.h"

namespace zatest_app {

class ScopedDictionaryClasses {
 public:
  ScopedDictionaryClasses() = default;
  ScopedDictionaryClasses(const ScopedDictionaryClasses&) = delete;
  ScopedDictionaryClasses& operator=(const ScopedDictionaryClasses&) = delete;
  /// Registers those the runtime lacks; call after the runtime started.
  void registerMissing() {
    m_dictionary = take<ZaDbDictionary>();
    m_withDefault = take<ZaDbDictionaryWithDefault>();
    m_placeHolder = take<ZaDbPlaceHolder>();
    m_xrecord = take<ZaDbXrecord>();
  }
  /// Takes out those registered here; call after the runtime stopped.
  void unregisterOwn() {
    give<ZaDbXrecord>(m_xrecord);
    give<ZaDbPlaceHolder>(m_placeHolder);
    give<ZaDbDictionaryWithDefault>(m_withDefault);
    give<ZaDbDictionary>(m_dictionary);
  }

 private:
  template <class T>
  static bool take() {
    if (T::desc() && inClassDictionary(T::desc())) return false;
    // A class left behind by an earlier runtime, whose dictionary is gone.
    if (T::desc()) T::rxUninit();
    T::rxInit();
    return true;
  }
  static bool inClassDictionary(ZaRxClass* cls) {
    ZaRxDictionaryPtr classes = zarxClassDictionary();
    return classes && classes->getAt(cls->name()).get() == cls;
  }
  template <class T>
  static void give(bool& own) {
    if (own && T::desc()) T::rxUninit();
    own = false;
  }
  bool m_dictionary = false, m_withDefault = false, m_placeHolder = false, m_xrecord = false;
};

}  // namespace zatest_app
