// An unshared dynamic array with the growth policy of ZaArray, for places
// where sharing is not wanted.
#pragma once

#include "runtime/base/ZaArray.h"

/// Memory policy of ZaVector: the kernel heap.
struct ZarxMemoryManager {
  static void* Alloc(std::size_t size) { return zarxAlloc(size); }
  static void* Realloc(void* block, std::size_t newSize, std::size_t oldSize) {
    return zarxRealloc(block, newSize, oldSize);
  }
  static void Free(void* block) { zarxFree(block); }
};

/// A vector that owns its storage alone; copies are deep. Index errors throw
/// ZaError_InvalidIndex (ZaError(eInvalidIndex) for insertion); a failed
/// allocation or an overflowing size throws ZaError(eOutOfMemory) and leaves
/// the vector as it was.
template <class T, class A = ZaObjectsAllocator<T>, class Mm = ZarxMemoryManager>
class ZaVector {
 public:
  using size_type = unsigned int;
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  ZaVector() = default;
  explicit ZaVector(size_type physicalLength, int growLength = -200) : m_growLength(growLength) {
    reserve(physicalLength);
  }
  ZaVector(const ZaVector& o) : m_growLength(o.m_growLength) {
    reallocate(o.m_logicalLength, true);
    A::copyConstructRange(m_pData, o.m_pData, o.m_logicalLength);
    m_logicalLength = o.m_logicalLength;
  }
  ZaVector(ZaVector&& o) noexcept { swapWith(o); }
  ~ZaVector() { release(); }
  ZaVector& operator=(const ZaVector& o) {
    if (this != &o) {
      ZaVector copy(o);
      swapWith(copy);
    }
    return *this;
  }
  ZaVector& operator=(ZaVector&& o) noexcept {
    if (this != &o) {
      release();
      swapWith(o);
    }
    return *this;
  }

  size_type length() const { return m_logicalLength; }
  size_type size() const { return m_logicalLength; }
  size_type physicalLength() const { return m_physicalLength; }
  int growLength() const { return m_growLength; }
  bool isEmpty() const { return m_logicalLength == 0; }
  bool isValid(size_type i) const { return i < m_logicalLength; }
  /// Throws ZaError_InvalidIndex when `i` is not below the length.
  void assertValid(size_type i) const {
    if (!isValid(i)) zaArrayRaiseInvalidIndex();
  }
  T& operator[](size_type i) { assertValid(i); return m_pData[i]; }
  const T& operator[](size_type i) const { assertValid(i); return m_pData[i]; }
  T& last() { return (*this)[m_logicalLength - 1]; }
  const T& last() const { return (*this)[m_logicalLength - 1]; }
  T* begin() { return m_pData; }
  T* end() { return m_pData + m_logicalLength; }
  const T* begin() const { return m_pData; }
  const T* end() const { return m_pData + m_logicalLength; }
  T* asArrayPtr() { return m_pData; }
  const T* asArrayPtr() const { return m_pData; }

  void push_back(const T& v) { append(v); }
  /// Appends a copy of `v` (which may be one of this vector's elements).
  size_type append(const T& v) {
    if (m_logicalLength == m_physicalLength) {
      T aside(v);
      reallocate(grownLength(1), false);
      A::moveConstruct(m_pData + m_logicalLength, std::move(aside));
    } else {
      A::copyConstruct(m_pData + m_logicalLength, v);
    }
    return m_logicalLength++;
  }
  /// Inserts `v` before `pos`; a position outside the vector throws ZaError(eInvalidIndex).
  T* insert(T* pos, const T& v) {
    const size_type i = size_type(pos - m_pData);
    if (pos < m_pData || i > m_logicalLength) zaArrayRaiseError(eInvalidIndex);
    T aside(v);
    if (m_logicalLength == m_physicalLength) reallocate(grownLength(1), false);
    A::copyConstruct(m_pData + m_logicalLength, aside);
    A::moveAssignRange(m_pData + i + 1, m_pData + i, m_logicalLength - i);
    m_pData[i] = std::move(aside);
    ++m_logicalLength;
    return m_pData + i;
  }
  /// Removes element `i`; throws ZaError_InvalidIndex when it does not exist.
  void removeAt(size_type i) {
    assertValid(i);
    A::moveAssignRange(m_pData + i, m_pData + i + 1, m_logicalLength - i - 1);
    A::destroy(m_pData + --m_logicalLength);
  }
  void resize(size_type n) {
    if (n > m_physicalLength) reallocate(n, false);
    if (n > m_logicalLength) A::defaultConstructFill(m_pData + m_logicalLength, n - m_logicalLength);
    setLength(n);
  }
  void resize(size_type n, const T& v) {
    T aside(v);
    if (n > m_physicalLength) reallocate(n, false);
    if (n > m_logicalLength) A::copyConstructFill(m_pData + m_logicalLength, n - m_logicalLength, aside);
    setLength(n);
  }
  /// Sets the capacity to exactly `n`, dropping elements beyond it.
  void setPhysicalLength(size_type n) {
    if (n == 0) return release();
    if (n != m_physicalLength) reallocate(n, true);
  }
  void reserve(size_type n) {
    if (m_physicalLength < n) setPhysicalLength(n);
  }
  void clear() { setLength(0); }
  /// Destroys the elements and frees the storage.
  void release() {
    A::destroyRange(m_pData, m_logicalLength);
    Mm::Free(m_pData);
    m_pData = nullptr;
    m_physicalLength = m_logicalLength = 0;
  }

 private:
  void swapWith(ZaVector& o) noexcept {
    std::swap(m_pData, o.m_pData);
    std::swap(m_physicalLength, o.m_physicalLength);
    std::swap(m_logicalLength, o.m_logicalLength);
    std::swap(m_growLength, o.m_growLength);
  }
  size_type grownLength(size_type more) const {
    if (m_logicalLength > 0xFFFFFFFFu - more) zaArrayRaiseError(eOutOfMemory);
    return m_logicalLength + more;
  }
  // Destroys the elements beyond `n` (new ones are already constructed).
  void setLength(size_type n) {
    if (n < m_logicalLength) A::destroyRange(m_pData + n, m_logicalLength - n);
    m_logicalLength = n;
  }
  static std::size_t bytesFor(size_type n) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(std::size_t(n), sizeof(T), &bytes)) zaArrayRaiseError(eOutOfMemory);
    return bytes;
  }
  /// Moves the storage to the capacity for `n` (exactly `n` when forced).
  void reallocate(size_type n, bool force) {
    const size_type cap = force ? n : zaArrayGrowCapacity(m_growLength, m_logicalLength, n);
    const size_type keep = n < m_logicalLength ? n : m_logicalLength;
    const std::size_t bytes = bytesFor(cap);
    if constexpr (A::useRealloc) {
      A::destroyRange(m_pData + keep, m_logicalLength - keep);
      m_logicalLength = keep;
      T* p = static_cast<T*>(Mm::Realloc(m_pData, bytes, std::size_t(m_physicalLength) * sizeof(T)));
      if (p == nullptr && bytes != 0) zaArrayRaiseError(eOutOfMemory);
      return adopt(p, cap, keep);
    }
    T* p = static_cast<T*>(Mm::Alloc(bytes));
    if (p == nullptr && bytes != 0) zaArrayRaiseError(eOutOfMemory);
    A::moveConstructRange(p, m_pData, keep);
    A::destroyRange(m_pData, m_logicalLength);
    Mm::Free(m_pData);
    adopt(p, cap, keep);
  }
  void adopt(T* p, size_type cap, size_type length) {
    m_pData = p;
    m_physicalLength = cap;
    m_logicalLength = length;
  }

  T* m_pData = nullptr;
  size_type m_physicalLength = 0;
  size_type m_logicalLength = 0;
  int m_growLength = -200;
};
