// Implementation objects in static storage, behind global public entities.
#pragma once

#include <cstddef>

/// An implementation object of class T whose storage is never returned to
/// a pool: deleting it through its owner runs the destructor chain only.
template <class T>
class ZaGeStaticImpl : public T {
 public:
  explicit ZaGeStaticImpl(const T& source) : T(source) {}
  ~ZaGeStaticImpl() override = default;
  static void operator delete(void*) {}
  static void* operator new(std::size_t, void* where) { return where; }
};
