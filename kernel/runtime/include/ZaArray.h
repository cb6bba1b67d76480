// PLACEHOLDER: a minimal stand-in for the kernel's copy-on-write array, kept
// only until the real array lands. Same names for the members it has.
#pragma once

#include <vector>

#include "ZaError.h"

// Keeps elements in a std::vector and routes indexed access through one bounds check that throws
// ZaError_InvalidIndex. The raw pointers from asArrayPtr, getPtr, begin and end bypass that check
// and dangle once the vector reallocates. The allocator parameter only tells array types apart;
// storage stays the vector's own.
template <class T> class ZaObjectsAllocator {};
template <class T> class ZaMemoryAllocator {};

template <class T, class A = ZaObjectsAllocator<T>>
class ZaArray {
 public:
  using size_type = unsigned int;
  ZaArray() = default;
  // Reserves capacity only: the length stays 0, so at(0) still throws until something is appended.
  explicit ZaArray(size_type physicalLength, int growLength = 8) { m_v.reserve(physicalLength); (void)growLength; }
  size_type size() const { return static_cast<size_type>(m_v.size()); }
  size_type length() const { return size(); }
  size_type logicalLength() const { return size(); }
  bool isEmpty() const { return m_v.empty(); }
  bool empty() const { return m_v.empty(); }
  size_type append(const T& v) { m_v.push_back(v); return size() - 1; }
  void push_back(const T& v) { m_v.push_back(v); }
  T& at(size_type i) { check(i); return m_v[i]; }
  const T& at(size_type i) const { check(i); return m_v[i]; }
  const T& getAt(size_type i) const { return at(i); }
  ZaArray& setAt(size_type i, const T& v) { at(i) = v; return *this; }
  T& operator[](size_type i) { return at(i); }
  const T& operator[](size_type i) const { return at(i); }
  // An index equal to the size is allowed and appends; removeAt rejects that same index.
  ZaArray& insertAt(size_type i, const T& v) { if (i > size()) throw ZaError_InvalidIndex(); m_v.insert(m_v.begin() + i, v); return *this; }
  ZaArray& removeAt(size_type i) { check(i); m_v.erase(m_v.begin() + i); return *this; }
  // Checking index 0 makes an empty array throw, since pop_back on an empty vector is undefined.
  ZaArray& removeLast() { check(0); m_v.pop_back(); return *this; }
  // Growing adds value-initialized elements, zero for numbers.
  ZaArray& setLogicalLength(size_type n) { m_v.resize(n); return *this; }
  ZaArray& resize(size_type n) { m_v.resize(n); return *this; }
  void clear() { m_v.clear(); }
  T& first() { return at(0); }
  // When empty, size() - 1 wraps to 4294967295, which the check rejects.
  T& last() { return at(size() - 1); }
  T* asArrayPtr() { return m_v.data(); }
  const T* asArrayPtr() const { return m_v.data(); }
  const T* getPtr() const { return m_v.data(); }
  T* begin() { return m_v.data(); }
  T* end() { return m_v.data() + m_v.size(); }
  const T* begin() const { return m_v.data(); }
  const T* end() const { return m_v.data() + m_v.size(); }

 private:
  void check(size_type i) const { if (i >= m_v.size()) throw ZaError_InvalidIndex(); }
  std::vector<T> m_v;
};
