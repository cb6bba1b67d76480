// A shared pointer to a plain object with a separately allocated counter
// that is not atomic, for lists of geometry objects passed between callers.
//
// MINIMAL VERSION: holding, copying, reading and releasing only.
#pragma once

#include "ZaError.h"
#include "ZaMemory.h"

#include <utility>

/// Shares one object among its copies; the holder that drops the count to 0
/// deletes the object and frees the counter with zarxFree. The count is not
/// atomic: copies of one shared pointer stay on one thread. An empty pointer
/// holds two nulls.
template <class T>
class ZaSharedPtr {
 public:
  ZaSharedPtr() = default;
  /// Takes ownership of `object` (may be null). Throws ZaError(eOutOfMemory)
  /// when the counter cannot be allocated; the object is deleted first.
  explicit ZaSharedPtr(T* object) {
    if (!object) return;
    m_refs = static_cast<int*>(zarxAlloc(sizeof(int)));
    if (!m_refs) {
      delete object;
      throw ZaError(eOutOfMemory);
    }
    *m_refs = 1;
    m_object = object;
  }
  ZaSharedPtr(const ZaSharedPtr& o) : m_object(o.m_object), m_refs(o.m_refs) {
    if (m_refs) ++*m_refs;
  }
  ZaSharedPtr& operator=(const ZaSharedPtr& o) {
    ZaSharedPtr held(o);
    std::swap(m_object, held.m_object);
    std::swap(m_refs, held.m_refs);
    return *this;
  }
  ~ZaSharedPtr() { release(); }

  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  bool isNull() const { return m_object == nullptr; }
  int refCount() const { return m_refs ? *m_refs : 0; }

 private:
  void release() {
    if (m_refs && --*m_refs == 0) {
      delete m_object;
      zarxFree(m_refs);
    }
  }

  T* m_object = nullptr;
  int* m_refs = nullptr;
};
