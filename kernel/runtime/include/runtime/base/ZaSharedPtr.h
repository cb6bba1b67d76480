// Shared ownership of a plain object that has no reference count of its own.
#pragma once

#include <utility>

#include "runtime/base/ZaMemory.h"

/// Holds an object pointer and a separately allocated use count, made with 1
/// from a non-null object. Copies share and increment the count; the release
/// that brings it to 0 deletes the object and frees the count. The count is
/// not atomic: a shared pointer and its copies stay within one thread.
///
/// The deleter is captured where the pointer is first made from a complete
/// type, so holders may keep shared pointers to types they only declare.
template <class T>
class ZaSharedPtr {
 public:
  ZaSharedPtr() = default;
  ZaSharedPtr(std::nullptr_t) {}
  /// Takes ownership of `object`; throws std::bad_alloc (after deleting
  /// `object`) when the count cannot be allocated.
  template <class U>
  explicit ZaSharedPtr(U* object) : m_pObject(object), m_pDelete(&deleteAs<U>) {
    if (!object) return;
    try {
      m_pRefCount = new int(1);
    } catch (...) {
      delete object;
      throw;
    }
  }
  /// Takes ownership of `object`, to be freed by `deleter`; throws as above.
  ZaSharedPtr(T* object, void (*deleter)(T*)) : m_pObject(object), m_pDelete(deleter) {
    if (!object) return;
    try {
      m_pRefCount = new int(1);
    } catch (...) {
      deleter(object);
      throw;
    }
  }
  ZaSharedPtr(const ZaSharedPtr& other)
      : m_pObject(other.m_pObject), m_pRefCount(other.m_pRefCount), m_pDelete(other.m_pDelete) {
    if (m_pRefCount) ++*m_pRefCount;
  }
  ZaSharedPtr(ZaSharedPtr&& other) noexcept { swap(other); }
  ~ZaSharedPtr() { release(); }

  ZaSharedPtr& operator=(const ZaSharedPtr& other) {
    if (other.m_pObject != m_pObject) ZaSharedPtr(other).swap(*this);
    return *this;
  }
  ZaSharedPtr& operator=(ZaSharedPtr&& other) noexcept {
    if (this != &other) ZaSharedPtr(std::move(other)).swap(*this);
    return *this;
  }

  /// Drops this holder's count; the last holder deletes the object.
  void release() {
    if (m_pRefCount && --*m_pRefCount == 0) {
      m_pDelete(m_pObject);
      delete m_pRefCount;
    }
    m_pObject = nullptr;
    m_pRefCount = nullptr;
  }

  T* get() const { return m_pObject; }
  T* operator->() const { return m_pObject; }
  T& operator*() const { return *m_pObject; }
  bool isNull() const { return m_pObject == nullptr; }
  /// The number of holders; 0 when null.
  int refCount() const { return m_pRefCount ? *m_pRefCount : 0; }
  void swap(ZaSharedPtr& other) noexcept {
    std::swap(m_pObject, other.m_pObject);
    std::swap(m_pRefCount, other.m_pRefCount);
    std::swap(m_pDelete, other.m_pDelete);
  }

 private:
  template <class U>
  static void deleteAs(T* object) {
    delete static_cast<U*>(object);
  }

  T* m_pObject = nullptr;
  int* m_pRefCount = nullptr;
  void (*m_pDelete)(T*) = nullptr;
};
