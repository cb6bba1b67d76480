// Run-time class boilerplate of the concrete entities of this library: each
// registers with its DXF name, version R13 and the built-in class flags.
#pragma once

#include "RxInit.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbFiler.h"
#include "ZaError.h"

#define ZA_DBENT_DEFINE_MEMBERS(ClassName, ParentName, RegName, DxfName)                                     \
  namespace {                                                                                                \
  ZaRxClass* g_p##ClassName##Desc = nullptr;                                                                 \
  }                                                                                                          \
  ZaRxClass* ClassName::desc() { return g_p##ClassName##Desc; }                                              \
  ZaRxClass* ClassName::isA() const { return g_p##ClassName##Desc; }                                         \
  ZaRxObject* ClassName::queryX(const ZaRxClass* c) const {                                                  \
    if (!c) return nullptr;                                                                                  \
    if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_p##ClassName##Desc)) return found;                     \
    return ParentName::queryX(c);                                                                            \
  }                                                                                                          \
  ZaSmartPtr<ClassName> ClassName::cast(const ZaRxObject* object) {                                          \
    if (!object) return ZaSmartPtr<ClassName>();                                                             \
    return ZaSmartPtr<ClassName>(static_cast<ClassName*>(object->queryX(desc())), kZaRxObjAttach);           \
  }                                                                                                          \
  ZaSmartPtr<ClassName> ClassName::createObject() {                                                          \
    return ZaSmartPtr<ClassName>(::zaRxCreateFrom(g_p##ClassName##Desc));                                    \
  }                                                                                                          \
  ZaRxObjectPtr ClassName::pseudoConstructor() { return ZaRxObjectPtr(new ClassName, kZaRxObjAttach); }      \
  void ClassName::rxInit() { rxInit(nullptr); }                                                              \
  void ClassName::rxUninit() { ::zaRxUninitClass(g_p##ClassName##Desc); }                                    \
  void ClassName::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {                                           \
    if (g_p##ClassName##Desc) throw ZaError(eExtendedError);                                                 \
    g_p##ClassName##Desc = newZaRxClass(RegName, ParentName::desc(), &pseudoConstructor, ZaDb::kDHL_1012, 0, \
                                        0, DxfName, ZaString(), appNameChangeFunc,                           \
                                        int(ZaDbFileLiterals::kCustomFlags));                                 \
  }
