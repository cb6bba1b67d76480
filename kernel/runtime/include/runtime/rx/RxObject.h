// The root of every run-time object and the pointers that hold them.
//
// A run-time object carries its reference count inside itself (added by the
// concrete wrapper ZaRxObjectImpl), so a holding pointer is one machine word.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "runtime/base/ZaInterlocked.h"
#include "runtime/base/ZaMemory.h"

class ZaRxClass;
class ZaRxObjectPtr;

namespace ZaRx {
/// Answers of ZaRxObject::comparedTo. Only kNotOrderable is given by the
/// root; classes that order their objects use the other three.
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
}  // namespace ZaRx

/// Passed to a pointer constructor to take over a reference the caller
/// already owns instead of adding one.
enum ZaRxObjMod { kZaRxObjAttach = 0 };

/// Base of every run-time object. It has a table of virtual operations and no
/// data; counting is added by ZaRxObjectImpl (or switched off by
/// ZaStaticRxObject). Objects live on the kernel heap.
class ZaRxObject {
 public:
  ZA_HEAP_OPERATORS()

  ZaRxObject() = default;
  ZaRxObject(const ZaRxObject&) = default;
  ZaRxObject& operator=(const ZaRxObject&) = default;
  /// Calls the destructor callback, if one is set, with this address.
  virtual ~ZaRxObject();

  /// Protocol query: this object or an extension registered for `c`, with a
  /// reference for the caller; null when there is none or `c` is null.
  virtual ZaRxObject* queryX(const ZaRxClass* c) const;
  /// Like queryX, but throws ZaError(eInvalidInput) for a null `c` and
  /// ZaError_NotThatKindOfClass when nothing is found.
  virtual ZaRxObject* x(const ZaRxClass* c) const;
  virtual ZaRxClass* isA() const;
  virtual void addRef() = 0;
  virtual void release() = 0;
  /// 1 unless a counting wrapper answers.
  virtual int numRefs() const;
  /// A new object of the same class with this one's contents. Null when the
  /// class creates nothing; throws what `create` or `copyFrom` throw.
  virtual ZaRxObjectPtr clone() const;
  /// Throws ZaError(eNotApplicable) unless a class overrides it.
  virtual void copyFrom(const ZaRxObject* other);
  /// ZaRx::kNotOrderable unless a class overrides it.
  virtual ZaRx::Ordering comparedTo(const ZaRxObject* other) const;
  /// True exactly when `other` is this same object, unless overridden.
  virtual bool isEqualTo(const ZaRxObject* other) const;

  /// True when this object's class is `c` or derives from it.
  bool isKindOf(const ZaRxClass* c) const;

  /// The root class description; null before rxInit and after rxUninit.
  static ZaRxClass* desc();
  /// Creates the root description; throws ZaError(eExtendedError) when it
  /// exists already.
  static void rxInit();
  /// Destroys the root description; throws ZaError(eNotInitializedYet)
  /// when there is none.
  static void rxUninit();
};

/// The process-wide destructor callback: sees the address of every run-time
/// object being destroyed (as an identity only; derived parts are gone).
using ZaRxDestructorCallback = void (*)(ZaRxObject* object);
/// Stores `callback` in the one slot, replacing any earlier one.
void zarxRegisterDestructorCallback(ZaRxDestructorCallback callback);
/// Clears the slot.
void zarxUnregisterDestructorCallback();

/// `object` as a T, or null when it is none. The class description answers
/// first (a walk up the registered parents); the language's cast runs only
/// when it says no, for objects whose class is unregistered or registered
/// apart from their C++ base. T must be registered (have `desc()`).
template <class T>
T* zaRxKindCast(ZaRxObject* object) {
  if (!object) return nullptr;
  if (object->isKindOf(T::desc())) return static_cast<T*>(object);
  return dynamic_cast<T*>(object);
}

template <class T>
const T* zaRxKindCast(const ZaRxObject* object) {
  if (!object) return nullptr;
  if (object->isKindOf(T::desc())) return static_cast<const T*>(object);
  return dynamic_cast<const T*>(object);
}

/// Holds a run-time object pointer without counting.
class ZaBaseObjectPtr {
 public:
  ZaRxObject* get() const { return m_pObject; }
  bool isNull() const { return m_pObject == nullptr; }

 protected:
  ZaBaseObjectPtr() = default;
  explicit ZaBaseObjectPtr(const ZaRxObject* p) : m_pObject(const_cast<ZaRxObject*>(p)) {}
  void addRefIfAny() const {
    if (m_pObject) m_pObject->addRef();
  }
  void releaseIfAny() {
    if (ZaRxObject* p = std::exchange(m_pObject, nullptr)) p->release();
  }

  ZaRxObject* m_pObject = nullptr;
};

/// Holds one reference to a run-time object of any class.
class ZaRxObjectPtr : public ZaBaseObjectPtr {
 public:
  ZaRxObjectPtr() = default;
  ZaRxObjectPtr(std::nullptr_t) {}
  ZaRxObjectPtr(const ZaRxObject* p) : ZaBaseObjectPtr(p) { addRefIfAny(); }
  ZaRxObjectPtr(const ZaRxObject* p, ZaRxObjMod) : ZaBaseObjectPtr(p) {}
  ZaRxObjectPtr(const ZaBaseObjectPtr& p) : ZaBaseObjectPtr(p.get()) { addRefIfAny(); }
  ZaRxObjectPtr(const ZaRxObjectPtr& p) : ZaBaseObjectPtr(p.get()) { addRefIfAny(); }
  ZaRxObjectPtr(ZaRxObjectPtr&& p) noexcept : ZaBaseObjectPtr(p.detach()) {}
  ~ZaRxObjectPtr() { releaseIfAny(); }

  ZaRxObjectPtr& operator=(const ZaRxObjectPtr& p) { return assign(p.get()); }
  ZaRxObjectPtr& operator=(ZaRxObjectPtr&& p) noexcept {
    if (this != &p) {
      releaseIfAny();
      m_pObject = p.detach();
    }
    return *this;
  }
  ZaRxObjectPtr& operator=(const ZaBaseObjectPtr& p) { return assign(p.get()); }
  ZaRxObjectPtr& operator=(const ZaRxObject* p) { return assign(p); }

  /// Holds `p` with a new reference; the same object changes nothing.
  ZaRxObjectPtr& assign(const ZaRxObject* p) {
    if (p != m_pObject) {
      ZaRxObject* old = std::exchange(m_pObject, const_cast<ZaRxObject*>(p));
      addRefIfAny();
      if (old) old->release();
    }
    return *this;
  }
  /// Drops the reference and becomes null.
  void release() { releaseIfAny(); }
  /// Hands the pointer and its reference to the caller; becomes null.
  ZaRxObject* detach() { return std::exchange(m_pObject, nullptr); }

  ZaRxObject* operator->() const { return m_pObject; }
  operator ZaRxObject*() const { return m_pObject; }
};

/// Throws ZaError_NotThatKindOfClass for `object` (non-null) and `required`.
[[noreturn]] void zaRxThrowNotThatKindOfClass(const ZaRxObject* object, const ZaRxClass* required);

/// Holds one reference to a T. Pointers of other classes are converted by
/// protocol query; a failed query throws ZaError_NotThatKindOfClass and
/// leaves the pointer null.
template <class T>
class ZaSmartPtr : public ZaBaseObjectPtr {
 public:
  ZaSmartPtr() = default;
  ZaSmartPtr(std::nullptr_t) {}
  ZaSmartPtr(const T* p) : ZaBaseObjectPtr(p) { addRefIfAny(); }
  ZaSmartPtr(const T* p, ZaRxObjMod) : ZaBaseObjectPtr(p) {}
  ZaSmartPtr(const ZaRxObject* p)
    requires(!std::is_same_v<T, ZaRxObject>)
  {
    internalQuery(p);
  }
  ZaSmartPtr(const ZaBaseObjectPtr& p) { internalQuery(p.get()); }
  ZaSmartPtr(const ZaSmartPtr& p) : ZaBaseObjectPtr(p.get()) { addRefIfAny(); }
  ZaSmartPtr(ZaSmartPtr&& p) noexcept : ZaBaseObjectPtr(p.m_pObject) { p.m_pObject = nullptr; }
  ~ZaSmartPtr() { releaseIfAny(); }

  ZaSmartPtr& operator=(const ZaSmartPtr& p) { return assign(p.get()); }
  ZaSmartPtr& operator=(ZaSmartPtr&& p) noexcept {
    if (this != &p) {
      releaseIfAny();
      m_pObject = std::exchange(p.m_pObject, nullptr);
    }
    return *this;
  }
  ZaSmartPtr& operator=(const T* p) { return assign(p); }
  ZaSmartPtr& operator=(const ZaBaseObjectPtr& p) { return assignQuery(p.get()); }

  /// Holds `p` with a new reference; the same object changes nothing.
  ZaSmartPtr& assign(const T* p) {
    const ZaRxObject* o = p;
    if (o != m_pObject) {
      ZaRxObject* old = std::exchange(m_pObject, const_cast<ZaRxObject*>(o));
      addRefIfAny();
      if (old) old->release();
    }
    return *this;
  }
  /// Releases the old object, then queries `p` for T (throws as the
  /// constructor does); the object already held changes nothing.
  ZaSmartPtr& assign(const ZaRxObject* p)
    requires(!std::is_same_v<T, ZaRxObject>)
  {
    return assignQuery(p);
  }
  /// Takes over the caller's reference to `p` after querying it for T.
  void attach(const ZaRxObject* p) {
    releaseIfAny();
    internalQuery(p);
    if (p) const_cast<ZaRxObject*>(p)->release();
  }
  /// Drops the reference and becomes null.
  void release() { releaseIfAny(); }
  /// Hands the pointer and its reference to the caller; becomes null.
  T* detach() { return static_cast<T*>(std::exchange(m_pObject, nullptr)); }

  T* get() const { return static_cast<T*>(m_pObject); }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }

 private:
  void internalQuery(const ZaRxObject* p) {
    if (!p) return;
    ZaRxObject* q = p->queryX(T::desc());
    if (!q) zaRxThrowNotThatKindOfClass(p, T::desc());
    m_pObject = q;
  }
  ZaSmartPtr& assignQuery(const ZaRxObject* p) {
    if (p != m_pObject) {
      releaseIfAny();
      internalQuery(p);
    }
    return *this;
  }
};

/// Concrete counting wrapper: T plus one atomic counter. Objects made by
/// createObject start with one reference, owned by the returned pointer;
/// the release that finds the count at 1 deletes the object.
template <class T, class TInterface = T>
class ZaRxObjectImpl : public T {
 public:
  template <class... Args>
  explicit ZaRxObjectImpl(Args&&... args) : T(std::forward<Args>(args)...) {}

  void addRef() override { ++m_nRefCounter; }
  void release() override {
    // The value before the decrement decides; 0 or below only goes further down.
    if (--m_nRefCounter == 0) delete this;
  }
  int numRefs() const override { return int(m_nRefCounter); }

  /// A new object with one reference held by the result; throws
  /// std::bad_alloc when the heap is exhausted.
  template <class... Args>
  static ZaSmartPtr<TInterface> createObject(Args&&... args) {
    auto* p = new ZaRxObjectImpl(std::forward<Args>(args)...);
    p->m_nRefCounter = 1;
    return ZaSmartPtr<TInterface>(static_cast<TInterface*>(p), kZaRxObjAttach);
  }

 private:
  ZaRefCounter m_nRefCounter;
};

/// Non-counting wrapper for objects whose lifetime is static or owned
/// elsewhere: addRef and release do nothing; numRefs keeps T's answer.
template <class T>
class ZaStaticRxObject : public T {
 public:
  template <class... Args>
  explicit ZaStaticRxObject(Args&&... args) : T(std::forward<Args>(args)...) {}
  void addRef() override {}
  void release() override {}
};

/// An interface T whose implementation object TImpl is embedded right after
/// it. T must have a constructor taking a TImpl pointer and a protected
/// `m_pImpl` that its own destructor frees when set.
template <class T, class TImpl>
class ZaObjectWithImpl : public T {
 public:
  // T only stores the address; the embedded record is built right after.
  ZaObjectWithImpl() : T(&m_Impl) {}
  // Cleared first so that T's destructor leaves the embedded record alone.
  ~ZaObjectWithImpl() override { T::m_pImpl = nullptr; }

 protected:
  TImpl m_Impl;
};
