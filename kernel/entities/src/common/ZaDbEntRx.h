// Run-time class boilerplate of the concrete entities of this library: each
// registers with its DXF name, version R13 and the built-in class flags.
#pragma once

#include "runtime/rx/RxInit.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/filing/ZaDbFiler.h"
#include "runtime/rx/ZaError.h"

// Generates the run-time class members that let the class system identify, cast and create
// entities. The first macro builds a new descriptor, and initializing twice throws. The built-in
// macros keep no descriptor of their own: desc and isA read the class map slot that rxInit fills
// and rxUninit releases, so the slot number must be the class's own. In both, the parent's
// descriptor is passed on, so the parent is initialized first. queryX tries the class itself and
// then climbs to the parent; cast wraps its result with attach, which takes over the reference
// already counted. Each body line but the last needs its closing backslash.
#define ZA_DBENT_DEFINE_MEMBERS(ClassName, ParentName, RegName, DxfName)                                     \
  ZA_DEFINE_RX_COMMON_MEMBERS(ClassName, ParentName)                                                         \
  ZaRxObjectPtr ClassName::pseudoConstructor() { return ZaRxObjectPtr(new ClassName, kZaRxObjAttach); }      \
  void ClassName::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {                                           \
    if (g_p##ClassName##Desc) throw ZaError(eExtendedError);                                                 \
    g_p##ClassName##Desc = newZaRxClass(RegName, ParentName::desc(), &pseudoConstructor, ZaDb::kDHL_1012, 0, \
                                        0, DxfName, ZaString(), appNameChangeFunc,                           \
                                        int(ZaDbFileLiterals::kCustomFlags));                                 \
  }

// A built-in class registered in its slot of the DWG class map, with the
// slot's names, versions and flags; `PseudoCons` is null for an abstract
// class.
#define ZA_DBENT_DEFINE_BUILTIN(ClassName, ParentName, Slot, PseudoCons)                                      \
  ZaRxClass* ClassName::desc() { return g_zaDbRegistredDwgClasses[Slot]; }                                  \
  ZaRxClass* ClassName::isA() const { return g_zaDbRegistredDwgClasses[Slot]; }                             \
  ZaRxObject* ClassName::queryX(const ZaRxClass* c) const {                                                 \
    if (!c) return nullptr;                                                                                 \
    if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_zaDbRegistredDwgClasses[Slot])) return found;         \
    return ParentName::queryX(c);                                                                           \
  }                                                                                                         \
  ZaSmartPtr<ClassName> ClassName::cast(const ZaRxObject* object) {                                         \
    if (!object) return ZaSmartPtr<ClassName>();                                                            \
    return ZaSmartPtr<ClassName>(static_cast<ClassName*>(object->queryX(desc())), kZaRxObjAttach);          \
  }                                                                                                         \
  ZaSmartPtr<ClassName> ClassName::createObject() { return ZaSmartPtr<ClassName>(::zaRxCreateFrom(desc())); } \
  void ClassName::rxInit() { rxInit(nullptr); }                                                             \
  void ClassName::rxInit(AppNameChangeFuncPtr) {                                                            \
    zaDbDwgClassMap()->initBuiltIn(Slot, ParentName::desc(), PseudoCons);                                   \
  }                                                                                                         \
  void ClassName::rxUninit() { zaDbDwgClassMap()->uninitEntry(Slot); }

// A concrete built-in entity in its slot.
#define ZA_DBENT_DEFINE_BUILTIN_ENTITY(ClassName, ParentName, Slot)                                            \
  ZA_DBENT_DEFINE_BUILTIN(ClassName, ParentName, Slot, &ClassName::pseudoConstructor)                         \
  ZaRxObjectPtr ClassName::pseudoConstructor() { return ZaRxObjectPtr(new ClassName, kZaRxObjAttach); }
