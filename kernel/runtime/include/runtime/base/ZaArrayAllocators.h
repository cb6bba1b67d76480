// Element policies of the kernel's arrays: how a range of elements is
// constructed, copied, moved and destroyed inside an array buffer.
//
// A policy is a set of static operations; `useRealloc` tells the array whether
// its buffer may be grown by reallocation (elements moved as raw bytes).
#pragma once

#include <cstring>
#include <new>
#include <utility>

/// Elements are raw memory: every copy or move is a block copy, destruction
/// does nothing and default construction leaves the slots untouched.
template <class T>
class ZaMemoryAllocator {
 public:
  using size_type = unsigned int;
  static constexpr bool useRealloc = true;

  static void defaultConstruct(T*) {}
  static void copyConstruct(T* p, const T& v) { std::memcpy(static_cast<void*>(p), &v, sizeof(T)); }
  static void moveConstruct(T* p, T&& v) { copyConstruct(p, v); }
  static void destroy(T*) {}
  static void defaultConstructFill(T*, size_type) {}
  static void copyConstructFill(T* p, size_type n, const T& v) {
    for (size_type i = 0; i < n; ++i) copyConstruct(p + i, v);
  }
  static void destroyRange(T*, size_type) {}
  static void copyConstructRange(T* d, const T* s, size_type n) { blockCopy(d, s, n); }
  static void moveConstructRange(T* d, T* s, size_type n) { blockCopy(d, s, n); }
  static void copyAssignRange(T* d, const T* s, size_type n) { blockMove(d, s, n); }
  static void moveAssignRange(T* d, T* s, size_type n) { blockMove(d, s, n); }
  static void copyAssignRangeDisjoint(T* d, const T* s, size_type n) { blockCopy(d, s, n); }
  static void moveAssignRangeDisjoint(T* d, T* s, size_type n) { blockCopy(d, s, n); }

 private:
  static void blockCopy(T* d, const T* s, size_type n) {
    if (n != 0) std::memcpy(static_cast<void*>(d), static_cast<const void*>(s), std::size_t(n) * sizeof(T));
  }
  static void blockMove(T* d, const T* s, size_type n) {
    if (n != 0) std::memmove(static_cast<void*>(d), static_cast<const void*>(s), std::size_t(n) * sizeof(T));
  }
};

/// As ZaMemoryAllocator, but default construction fills the slots with zero bytes.
template <class T>
class ZaClrMemAllocator : public ZaMemoryAllocator<T> {
 public:
  using size_type = unsigned int;
  static void defaultConstruct(T* p) { std::memset(static_cast<void*>(p), 0, sizeof(T)); }
  static void defaultConstructFill(T* p, size_type n) {
    if (n != 0) std::memset(static_cast<void*>(p), 0, std::size_t(n) * sizeof(T));
  }
};

/// Elements are objects, constructed, assigned and destroyed one by one.
/// Fills and destruction of ranges run from the last element to the first;
/// copies and moves of ranges run from the first to the last, except that an
/// overlapping assignment to a later destination runs backwards.
template <class T>
class ZaObjectsAllocator {
 public:
  using size_type = unsigned int;
  static constexpr bool useRealloc = false;

  static void defaultConstruct(T* p) { ::new (static_cast<void*>(p)) T(); }
  static void copyConstruct(T* p, const T& v) { ::new (static_cast<void*>(p)) T(v); }
  static void moveConstruct(T* p, T&& v) { ::new (static_cast<void*>(p)) T(std::move(v)); }
  static void destroy(T* p) { p->~T(); }
  static void defaultConstructFill(T* p, size_type n) {
    while (n-- != 0) defaultConstruct(p + n);
  }
  static void copyConstructFill(T* p, size_type n, const T& v) {
    for (size_type i = 0; i < n; ++i) copyConstruct(p + i, v);
  }
  static void destroyRange(T* p, size_type n) {
    while (n-- != 0) destroy(p + n);
  }
  static void copyConstructRange(T* d, const T* s, size_type n) {
    for (size_type i = 0; i < n; ++i) copyConstruct(d + i, s[i]);
  }
  static void moveConstructRange(T* d, T* s, size_type n) {
    for (size_type i = 0; i < n; ++i) moveConstruct(d + i, std::move(s[i]));
  }
  static void copyAssignRange(T* d, const T* s, size_type n) {
    if (overlapsAfter(d, s, n)) {
      while (n-- != 0) d[n] = s[n];
    } else {
      copyAssignRangeDisjoint(d, s, n);
    }
  }
  static void moveAssignRange(T* d, T* s, size_type n) {
    if (overlapsAfter(d, s, n)) {
      while (n-- != 0) d[n] = std::move(s[n]);
    } else {
      moveAssignRangeDisjoint(d, s, n);
    }
  }
  static void copyAssignRangeDisjoint(T* d, const T* s, size_type n) {
    for (size_type i = 0; i < n; ++i) d[i] = s[i];
  }
  static void moveAssignRangeDisjoint(T* d, T* s, size_type n) {
    for (size_type i = 0; i < n; ++i) d[i] = std::move(s[i]);
  }

 private:
  // True when the destination starts inside the source range, after its start.
  static bool overlapsAfter(const T* d, const T* s, size_type n) { return d > s && d < s + n; }
};

/// Elements are constructed and destroyed as objects, but the buffer that
/// holds them may be moved as raw memory (grown by reallocation).
template <class T>
class ZaPlainObjectsAllocator : public ZaObjectsAllocator<T> {
 public:
  static constexpr bool useRealloc = true;
};
