// The pairing of a DGN interface class with its record in one block, the
// pseudo-constructor that builds such a pair, and the class boilerplate of
// DGN element classes, which also enters each class in the class map.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/registry/ZaDgnClassMap.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/ZaError.h"

/// Api and its record Impl in one block from the kernel heap. Api's record
/// pointer points at the embedded record from the end of construction to
/// the start of destruction; the destructor clears it first, so Api's own
/// destructor leaves the record alone and the record dies as a member.
template <class Api, class Impl>
class ZaDgObjectWithImpl : public Api {
 public:
  ZaDgObjectWithImpl() : Api(static_cast<ZaDgElementImpl*>(nullptr)) { this->m_pImpl = &m_Impl; }
  ~ZaDgObjectWithImpl() override { this->m_pImpl = nullptr; }

  Impl m_Impl;
};

/// The pseudo-constructor body of a wrapped class: the pair built in one
/// block, cast to the class, returned with the only reference.
template <class Api, class Impl>
ZaRxObjectPtr zadgNewObjectWithImpl() {
  auto* object = new ZaDgObjectWithImpl<Api, Impl>();
  ZaRxObject* cast = object->queryX(Api::desc());
  if (!cast) {
    ZaRxClass* actual = object->isA();
    object->release();
    throw ZaError_NotThatKindOfClass(actual, Api::desc());
  }
  object->release();
  return ZaRxObjectPtr(cast, kZaRxObjAttach);
}

/// Registers `slot` as an element class and enters it in the class map.
void zadgInitElementClass(ZaRxClass*& slot, const ZaString& name, ZaRxClass* parent,
                          ZaPseudoConstructor constructor, std::uint16_t type, std::uint8_t key);
/// Removes the class-map entry, then the class.
void zadgUninitElementClass(ZaRxClass*& slot, std::uint16_t type, std::uint8_t key);

// Declares the members of a DGN element class: the run-time boilerplate and
// the fixed type getters.
#define ZA_DG_DECLARE_ELEMENT_MEMBERS(ClassName)              \
  ZA_DECLARE_MEMBERS(ClassName);                             \
  std::uint32_t getElementType() const override;             \
  std::uint32_t getElementSubType() const override

// Defines the run-time boilerplate of an element class. Type and Key are
// the class-map pair (65535, 255 for a class the map does not take); MakeFn
// is the pseudo-constructor body, or null for an abstract class.
#define ZA_DG_DEFINE_ELEMENT_CLASS(ClassName, ParentName, Type, Key, MakeFn)                            \
  namespace {                                                                                         \
  ZaRxClass* g_p##ClassName##Desc = nullptr;                                                          \
  }                                                                                                   \
  ZaRxClass* ClassName::desc() { return g_p##ClassName##Desc; }                                       \
  ZaRxClass* ClassName::isA() const { return g_p##ClassName##Desc; }                                  \
  ZaRxObject* ClassName::queryX(const ZaRxClass* c) const {                                           \
    if (!c) return nullptr;                                                                           \
    if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_p##ClassName##Desc)) return found;              \
    return ParentName::queryX(c);                                                                     \
  }                                                                                                   \
  ZaSmartPtr<ClassName> ClassName::cast(const ZaRxObject* object) {                                   \
    if (!object) return ZaSmartPtr<ClassName>();                                                      \
    return ZaSmartPtr<ClassName>(static_cast<ClassName*>(object->queryX(desc())), kZaRxObjAttach);    \
  }                                                                                                   \
  ZaSmartPtr<ClassName> ClassName::createObject() {                                                   \
    return ZaSmartPtr<ClassName>(::zaRxCreateFrom(g_p##ClassName##Desc));                             \
  }                                                                                                   \
  ZaRxObjectPtr ClassName::pseudoConstructor() {                                                      \
    ZaRxObjectPtr (*make)() = MakeFn;                                                                 \
    return make ? make() : ZaRxObjectPtr();                                                           \
  }                                                                                                   \
  void ClassName::rxInit() { rxInit(nullptr); }                                                       \
  void ClassName::rxInit(AppNameChangeFuncPtr) {                                                      \
    ZaRxObjectPtr (*make)() = MakeFn;                                                                 \
    ::zadgInitElementClass(g_p##ClassName##Desc, ZA_RX_WIDEN(#ClassName), ParentName::desc(),         \
                           make ? &ClassName::pseudoConstructor : nullptr, Type, Key);                \
  }                                                                                                   \
  void ClassName::rxUninit() { ::zadgUninitElementClass(g_p##ClassName##Desc, Type, Key); }

// The boilerplate and the fixed type getters (0xFFFFFFFF from both for the
// pair 65535, 255).
#define ZA_DG_DEFINE_ELEMENT_MEMBERS(ClassName, ParentName, Type, Key, MakeFn)                          \
  ZA_DG_DEFINE_ELEMENT_CLASS(ClassName, ParentName, Type, Key, MakeFn)                                  \
  std::uint32_t ClassName::getElementType() const {                                                   \
    return (Type) == 0xFFFF ? 0xFFFFFFFFu : std::uint32_t(Type);                                      \
  }                                                                                                   \
  std::uint32_t ClassName::getElementSubType() const {                                                \
    return (Type) == 0xFFFF ? 0xFFFFFFFFu : std::uint32_t(Key);                                       \
  }
