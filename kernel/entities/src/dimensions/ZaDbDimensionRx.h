// Run-time class boilerplate of the dimensions that take a fixed slot of
// the DWG class map.
#pragma once

#include "database/filing/ZaDbDwgClassMap.h"
#include "runtime/rx/ZaError.h"

// Ties a class to one slot of the class map, through which desc, isA, queryX and createObject all
// find the class description. The slot must therefore be the same one rxInit fills, and the parent
// must be initialised first, since its desc() is passed along. queryX tries the class itself and
// then climbs to the parent, and cast turns a null or unrelated object into a null pointer.
// pseudoConstructor is registered here but not defined, so a class using this macro alone has to
// supply it.
#define ZA_DBDIM_SLOT_COMMON(ClassName, ParentName, Slot)                                                   \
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
  void ClassName::rxUninit() { zaDbDwgClassMap()->uninitEntry(Slot); }                                      \
  void ClassName::rxInit(AppNameChangeFuncPtr) {                                                            \
    zaDbDwgClassMap()->initBuiltIn(Slot, ParentName::desc(), &pseudoConstructor);                           \
  }

// Adds the default pseudoConstructor, for classes that a plain `new` can create. Attaching makes
// the smart pointer take over the reference the new object starts with instead of adding another,
// which would keep the object alive for good.
#define ZA_DBDIM_SLOT_MEMBERS(ClassName, ParentName, Slot) \
  ZA_DBDIM_SLOT_COMMON(ClassName, ParentName, Slot)        \
  ZaRxObjectPtr ClassName::pseudoConstructor() { return ZaRxObjectPtr(new ClassName, kZaRxObjAttach); }
