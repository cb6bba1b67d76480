// Run-time class descriptions, protocol extensions and the class-declaration
// boilerplate that every run-time class carries.
//
// Declare a class with ZA_DECLARE_MEMBERS(C) in its body and define it in one
// source file with ZA_CONS_DEFINE_MEMBERS(C, Parent) (concrete) or
// ZA_NO_CONS_DEFINE_MEMBERS(C, Parent) (abstract).
#pragma once

#include <cstdint>

#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaRxClassImpl;
class ZaRxModule;
class ZaRxDictionary;
class ZaRxMemberCollectionImpl;
class ZaRxMemberCollectionBuilder;
class ZaRxAttributeCollection;

/// Makes a new instance of a class; may return null.
using ZaPseudoConstructor = ZaRxObjectPtr (*)();
/// Stored with a class for users of its application name.
using AppNameChangeFuncPtr = void (*)(const ZaRxClass* classObj, ZaString& newAppName, int saveVer);
/// Fills a class's member collection on first use.
using ZaRxMemberCollectionConstructorPtr = void (*)(ZaRxMemberCollectionBuilder& builder, void* userData);

// Declares the boilerplate members of a run-time class. Place it in the
// public part of the class body.
#define ZA_DECLARE_MEMBERS(ClassName)                               \
  static ZaRxClass* desc();                                         \
  ZaRxClass* isA() const override;                                  \
  ZaRxObject* queryX(const ZaRxClass* c) const override;            \
  static ZaSmartPtr<ClassName> cast(const ZaRxObject* object);      \
  static ZaSmartPtr<ClassName> createObject();                      \
  static ZaRxObjectPtr pseudoConstructor();                         \
  static void rxInit();                                             \
  static void rxInit(AppNameChangeFuncPtr appNameChangeFunc);       \
  static void rxUninit()

#define ZA_RX_WIDEN2(text) L##text
#define ZA_RX_WIDEN(text) ZA_RX_WIDEN2(text)

// Defines the boilerplate members that every registration shares: the
// class description and its queries, cast, createObject, rxInit() and
// rxUninit. The class still defines pseudoConstructor and
// rxInit(AppNameChangeFuncPtr), which registers g_p<ClassName>Desc.
#define ZA_DEFINE_RX_COMMON_MEMBERS(ClassName, ParentName)                                   \
  namespace {                                                                                \
  ZaRxClass* g_p##ClassName##Desc = nullptr;                                                 \
  }                                                                                          \
  ZaRxClass* ClassName::desc() { return g_p##ClassName##Desc; }                              \
  ZaRxClass* ClassName::isA() const { return g_p##ClassName##Desc; }                         \
  ZaRxObject* ClassName::queryX(const ZaRxClass* c) const {                                  \
    if (!c) return nullptr;                                                                  \
    if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_p##ClassName##Desc)) return found;     \
    return ParentName::queryX(c);                                                            \
  }                                                                                          \
  ZaSmartPtr<ClassName> ClassName::cast(const ZaRxObject* object) {                          \
    if (!object) return ZaSmartPtr<ClassName>();                                             \
    return ZaSmartPtr<ClassName>(static_cast<ClassName*>(object->queryX(desc())),            \
                                 kZaRxObjAttach);                                            \
  }                                                                                          \
  ZaSmartPtr<ClassName> ClassName::createObject() {                                          \
    return ZaSmartPtr<ClassName>(::zaRxCreateFrom(g_p##ClassName##Desc));                    \
  }                                                                                          \
  void ClassName::rxInit() { rxInit(nullptr); }                                              \
  void ClassName::rxUninit() { ::zaRxUninitClass(g_p##ClassName##Desc); }

// Defines every boilerplate member except pseudoConstructor. RegName is the
// registered (wide) name; RegCons the pseudo-constructor given to the class
// description (null for abstract classes).
#define ZA_DEFINE_RX_MEMBERS(ClassName, ParentName, RegName, RegCons)                        \
  ZA_DEFINE_RX_COMMON_MEMBERS(ClassName, ParentName)                                         \
  void ClassName::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {                           \
    ::zaRxInitClass(g_p##ClassName##Desc, RegName, ParentName::desc(), RegCons,              \
                    appNameChangeFunc);                                                      \
  }

// A concrete class registered under RegName whose pseudo-constructor
// returns MakeFn().
#define ZA_DEFINE_MEMBERS_EX(ClassName, ParentName, RegName, MakeFn)                    \
  ZA_DEFINE_RX_MEMBERS(ClassName, ParentName, RegName, &ClassName::pseudoConstructor)   \
  ZaRxObjectPtr ClassName::pseudoConstructor() { return MakeFn(); }

// A concrete class: its pseudo-constructor makes a counted instance.
#define ZA_CONS_DEFINE_MEMBERS(ClassName, ParentName) \
  ZA_DEFINE_MEMBERS_EX(ClassName, ParentName, ZA_RX_WIDEN(#ClassName), ::zaRxNewObject<ClassName>)

// An abstract class registered under RegName: no pseudo-constructor.
#define ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ClassName, ParentName, RegName) \
  ZA_DEFINE_RX_MEMBERS(ClassName, ParentName, RegName, nullptr)         \
  ZaRxObjectPtr ClassName::pseudoConstructor() { return ZaRxObjectPtr(); }

// An abstract class registered under its own name.
#define ZA_NO_CONS_DEFINE_MEMBERS(ClassName, ParentName) \
  ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ClassName, ParentName, ZA_RX_WIDEN(#ClassName))

/// The run-time description of a class: name, parent, registering module,
/// pseudo-constructor, database names and versions, members, attributes and
/// protocol extensions. All data lives in its ZaRxClassImpl record.
class ZaRxClass : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxClass);

  /// Allocates a fresh record of its own, freed by the destructor.
  ZaRxClass();
  /// Keeps `impl` as its record.
  explicit ZaRxClass(ZaRxClassImpl* impl);
  ~ZaRxClass() override;
  ZaRxClass(const ZaRxClass&) = delete;
  ZaRxClass& operator=(const ZaRxClass&) = delete;

  /// A new instance; throws ZaError(eNotApplicable) without a pseudo-constructor.
  virtual ZaRxObjectPtr create() const;
  /// True when `d` is this description or one of its ancestors; false for null.
  virtual bool isDerivedFrom(const ZaRxClass* d) const;

  ZaString name() const;
  ZaString dxfName() const;
  ZaString appName() const;
  AppNameChangeFuncPtr appNameCallbackPtr() const;
  std::uint32_t proxyFlags() const;
  std::uint32_t customFlags() const;
  /// The DWG version; writes the maintenance version when the pointer is set.
  int getClassVersion(int* maintVer = nullptr) const;
  ZaRxClass* myParent() const;
  ZaRxModule* module() const;
  ZaPseudoConstructor constructor() const;
  /// Null stores the default constructor, which creates nothing.
  void setConstructor(ZaPseudoConstructor pseudoConstructor);

  /// Registers `object` as the extension `extClass` of this very class and
  /// returns the previous object (the same one when nothing changed); null
  /// `object` removes the extension as delX does.
  ZaRxObjectPtr addX(ZaRxClass* extClass, ZaRxObject* object);
  /// The extension registered on this class itself (parents are not searched).
  ZaRxObjectPtr getX(const ZaRxClass* extClass) const;
  /// Removes the extension; returns its object or null.
  ZaRxObjectPtr delX(ZaRxClass* extClass);

  /// The member collection, built on first use; null while empty.
  ZaRxMemberCollectionImpl* members() const;
  ZaRxAttributeCollection& attributes();
  const ZaRxAttributeCollection& attributes() const;

 protected:
  template <class, class>
  friend class ZaObjectWithImpl;
  friend class ZaRxClassImpl;
  ZaRxClassImpl* m_pImpl;
};

using ZaRxClassPtr = ZaSmartPtr<ZaRxClass>;

/// Creates and registers a class description; the result carries one
/// reference for the caller. Throws std::bad_alloc when the heap is
/// exhausted, in which case nothing is registered.
ZaRxClass* newZaRxClass(const ZaString& name, ZaRxClass* parent,
                        ZaPseudoConstructor pseudoConstructor = nullptr, int dwgVer = 0,
                        int maintVer = 0, int proxyFlags = 0,
                        const ZaString& dxfName = ZaString::kEmpty,
                        const ZaString& appName = ZaString::kEmpty,
                        AppNameChangeFuncPtr appNameChangeFunc = nullptr, int customFlags = 0,
                        ZaRxMemberCollectionConstructorPtr memberConstruct = nullptr,
                        void* userData = nullptr);
/// Unregisters `cls`, unlocks its parent and releases the creation
/// reference; null does nothing.
void deleteZaRxClass(ZaRxClass* cls);
/// Keeps the parent class (and its module, when another) alive while `cls`
/// lives; does nothing for classes registered outside module loading.
void zarxLockParent(const ZaRxClass* cls);
/// Reverses zarxLockParent.
void zarxUnlockParent(const ZaRxClass* cls);
/// Stores a new member constructor; an existing collection is not rebuilt.
void zarxSetMemberConstructor(ZaRxClass* cls, ZaRxMemberCollectionConstructorPtr memberConstruct,
                              void* userData);
/// "Locked modules:\n" and the loaded-module dump, or empty while the dump is.
ZaString zadiagDumpLockers();

/// The dictionary new classes are entered in (no reference held); null
/// until runtime start-up sets it.
ZaRxDictionary* zarxClassDictionaryPointer();
/// Set by runtime start-up and cleared by shut-down.
void zarxSetClassDictionaryPointer(ZaRxDictionary* dictionary);

// Helpers of the boilerplate macros.
/// `self` (with a reference) when `c` is `own`, else the extension `c`
/// registered on `own`, else null.
ZaRxObject* zaRxQueryOwn(const ZaRxObject* self, const ZaRxClass* c, const ZaRxClass* own);
/// `create` on `cls`; throws ZaError(eNotInitializedYet) for null.
ZaRxObjectPtr zaRxCreateFrom(const ZaRxClass* cls);
/// Registers a boilerplate class into `slot`; throws
/// ZaError(eExtendedError) when the slot is set.
void zaRxInitClass(ZaRxClass*& slot, const ZaString& name, ZaRxClass* parent,
                   ZaPseudoConstructor pseudoConstructor, AppNameChangeFuncPtr appNameChangeFunc);
/// Deletes the class in `slot` and clears it; throws
/// ZaError(eNotInitializedYet) when the slot is null.
void zaRxUninitClass(ZaRxClass*& slot);

/// Pseudo-constructor body of concrete classes.
template <class C>
ZaRxObjectPtr zaRxNewObject() {
  return ZaRxObjectPtr(ZaRxObjectImpl<C>::createObject().detach(), kZaRxObjAttach);
}
