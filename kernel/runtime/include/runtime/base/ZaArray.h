// The kernel's copy-on-write dynamic array, passed and returned by value
// across every interface of the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "runtime/base/ZaArrayAllocators.h"
#include "runtime/base/ZaInterlocked.h"
#include "runtime/base/ZaMemory.h"
#include "runtime/base/ZaResult.h"

/// Throws ZaError with `code`; kept out of line so this header stays small.
[[noreturn]] void zaArrayRaiseError(ZaResult code);
/// Throws ZaError_InvalidIndex.
[[noreturn]] void zaArrayRaiseInvalidIndex();

/// Capacity for a request of `n` elements: `n` rounded up to a multiple of a
/// positive `growBy`, else `length` grown by -`growBy` percent but at least
/// `n`. Computed in 64 bits and capped at the largest 32-bit count, so the
/// count never wraps.
inline unsigned int zaArrayGrowCapacity(int growBy, unsigned int length, unsigned int n) {
  std::uint64_t cap = 0;
  if (growBy > 0) {
    const std::uint64_t g = std::uint64_t(growBy);
    cap = (n + g - 1) / g * g;
  } else {
    cap = length + std::uint64_t(-std::int64_t(growBy)) * length / 100;
    if (cap < n) cap = n;
  }
  return cap > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(cap);
}

/// The header that precedes element 0 of every array buffer in the same block.
/// `refs` changes only through the interlocked functions.
struct ZaArrayBuffer {
  int refs;
  int growBy;
  unsigned int allocated;
  unsigned int length;

  /// Shared by every empty array; never freed (its count stays far above 1).
  alignas(16) static ZaArrayBuffer g_empty_array_buffer;
};
static_assert(sizeof(ZaArrayBuffer) == 16, "array header is four 32-bit fields");

/// A dynamic array holding one pointer to element 0 of a reference-counted
/// buffer. Copies share the buffer (one atomic increment); every writing
/// operation first takes a private copy while the buffer is shared. The
/// allocator policy `A` decides whether elements are raw memory or objects.
/// Index errors throw ZaError_InvalidIndex or ZaError(eInvalidIndex); a failed
/// allocation or an overflowing size throws ZaError(eOutOfMemory) and leaves
/// the array as it was.
template <class T, class A = ZaObjectsAllocator<T>>
class ZaArray {
 public:
  using size_type = unsigned int;
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;
  static_assert(alignof(T) <= 16, "array elements follow a 16-byte header");

  /// Operations on a buffer of this array's element type.
  struct Buffer {
    static T* data(ZaArrayBuffer* b) { return reinterpret_cast<T*>(b + 1); }
    static ZaArrayBuffer* _default() { return &ZaArrayBuffer::g_empty_array_buffer; }
    static void addref(ZaArrayBuffer* b) { ZaInterlockedIncrement(&refsOf(b)); }
    /// A new buffer with one reference; throws ZaError(eOutOfMemory).
    static ZaArrayBuffer* allocate(size_type n, int growLength) {
      auto* b = static_cast<ZaArrayBuffer*>(zarxAlloc(byteSize(n)));
      if (b == nullptr) zaArrayRaiseError(eOutOfMemory);
      *b = ZaArrayBuffer{1, growLength, n, 0};
      return b;
    }
    /// Drops one reference; the last one destroys the elements and frees the block.
    static void release(ZaArrayBuffer* b) {
      if (ZaInterlockedDecrement(&refsOf(b)) == 0 && b != _default()) {
        A::destroyRange(data(b), b->length);
        zarxFree(b);
      }
    }
    /// Header plus `n` elements in bytes; throws ZaError(eOutOfMemory) on overflow.
    static std::size_t byteSize(size_type n) {
      std::size_t bytes = 0;
      if (__builtin_mul_overflow(std::size_t(n), sizeof(T), &bytes) ||
          __builtin_add_overflow(bytes, sizeof(ZaArrayBuffer), &bytes)) {
        zaArrayRaiseError(eOutOfMemory);
      }
      return bytes;
    }
    static volatile int& refsOf(ZaArrayBuffer* b) { return b->refs; }
  };

  ZaArray() : m_pData(Buffer::data(Buffer::_default())) { Buffer::addref(Buffer::_default()); }
  /// A new buffer of `physicalLength` slots growing by `growLength` (0 means 8).
  explicit ZaArray(size_type physicalLength, int growLength = 8)
      : m_pData(Buffer::data(Buffer::allocate(physicalLength, growLength == 0 ? 8 : growLength))) {}
  ZaArray(const ZaArray& o) : m_pData(o.m_pData) { Buffer::addref(buffer()); }
  ZaArray(ZaArray&& o) noexcept : m_pData(o.m_pData) { o.resetToEmpty(); }
  ~ZaArray() { Buffer::release(buffer()); }
  ZaArray& operator=(const ZaArray& o) {
    Buffer::addref(o.buffer());
    Buffer::release(buffer());
    m_pData = o.m_pData;
    return *this;
  }
  ZaArray& operator=(ZaArray&& o) noexcept {
    if (this != &o) {
      Buffer::release(buffer());
      m_pData = o.m_pData;
      o.resetToEmpty();
    }
    return *this;
  }

  // ---- Reading; never copies the buffer.
  size_type length() const { return buffer()->length; }
  size_type size() const { return length(); }
  size_type logicalLength() const { return length(); }
  size_type physicalLength() const { return buffer()->allocated; }
  int growLength() const { return buffer()->growBy; }
  bool isEmpty() const { return length() == 0; }
  bool empty() const { return isEmpty(); }
  /// True while another array shares the buffer.
  bool referenced() const { return __atomic_load_n(&buffer()->refs, __ATOMIC_ACQUIRE) > 1; }
  bool isValid(size_type i) const { return i < length(); }
  /// Throws ZaError_InvalidIndex when `i` is not below the length.
  void assertValid(size_type i) const {
    if (!isValid(i)) zaArrayRaiseInvalidIndex();
  }
  const T& getAt(size_type i) const { assertValid(i); return m_pData[i]; }
  const T& at(size_type i) const { return getAt(i); }
  const T& operator[](size_type i) const { return getAt(i); }
  const T& first() const { return getAt(0); }
  const T& last() const { return getAt(length() - 1); }
  const T* begin_const() const { return m_pData; }
  const T* end_const() const { return m_pData + length(); }
  const T* getPtr() const { return m_pData; }
  /// Null for an empty array.
  const T* data() const { return isEmpty() ? nullptr : m_pData; }
  const T* asArrayPtr() const { return data(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + length(); }

  /// Finds `v` from `start` on; false for an empty array. A start at or past
  /// the length of a non-empty array throws ZaError_InvalidIndex.
  bool find(const T& v, size_type& index, size_type start = 0) const {
    if (isEmpty()) return false;
    assertValid(start);
    for (size_type i = start, n = length(); i < n; ++i) {
      if (m_pData[i] == v) {
        index = i;
        return true;
      }
    }
    return false;
  }
  bool contains(const T& v, size_type start = 0) const {
    size_type i = 0;
    return find(v, i, start);
  }
  bool operator==(const ZaArray& o) const {
    if (length() != o.length()) return false;
    for (size_type i = 0, n = length(); i < n; ++i) {
      if (!(m_pData[i] == o.m_pData[i])) return false;
    }
    return true;
  }

  // ---- Writing; each first makes the buffer private when it is shared.
  T& at(size_type i) {
    assertValid(i);
    copy_if_referenced();
    return m_pData[i];
  }
  T& operator[](size_type i) { return at(i); }
  ZaArray& setAt(size_type i, const T& v) {
    at(i) = v;
    return *this;
  }
  /// The first element; throws ZaError_InvalidIndex when empty.
  T& first() { return at(0); }
  /// The last element; throws ZaError_InvalidIndex when empty.
  T& last() { return at(length() - 1); }
  /// Null for an empty array.
  T* begin() { return isEmpty() ? nullptr : begin_non_const(); }
  T* end() { return isEmpty() ? nullptr : end_non_const(); }
  T* begin_non_const() {
    copy_if_referenced();
    return m_pData;
  }
  T* end_non_const() { return begin_non_const() + length(); }
  T* asArrayPtr() {
    copy_if_referenced();
    return isEmpty() ? nullptr : m_pData;
  }

  void push_back(const T& v) { append(v); }
  /// Appends a copy of `v` (which may be one of this array's own elements).
  size_type append(const T& v) {
    const size_type len = length();
    if (referenced() || len == physicalLength()) {
      if (isInside(&v)) {
        T aside(v);
        growForAppend();
        return appendConstructed([&](T* p) { A::moveConstruct(p, std::move(aside)); });
      }
      growForAppend();
    }
    return appendConstructed([&](T* p) { A::copyConstruct(p, v); });
  }
  size_type appendMove(T&& v) {
    if (referenced() || length() == physicalLength()) {
      T aside(std::move(v));
      growForAppend();
      return appendConstructed([&](T* p) { A::moveConstruct(p, std::move(aside)); });
    }
    return appendConstructed([&](T* p) { A::moveConstruct(p, std::move(v)); });
  }
  /// Appends a default element and returns it.
  T* append() {
    if (referenced() || length() == physicalLength()) growForAppend();
    return m_pData + appendConstructed([](T* p) { A::defaultConstruct(p); });
  }
  /// Appends every element of `o` (which may be this array).
  ZaArray& append(const ZaArray& o) {
    insertRange(length(), o.begin_const(), o.length());
    return *this;
  }

  /// Inserts `v` before index `i`; `i` equal to the length appends; above it
  /// throws ZaError(eInvalidIndex).
  ZaArray& insertAt(size_type i, const T& v) {
    if (i > length()) zaArrayRaiseError(eInvalidIndex);
    T aside(v);
    openSlots(i, 1, aside);
    m_pData[i] = std::move(aside);
    return *this;
  }
  ZaArray& insertAtMove(size_type i, T&& v) {
    if (i > length()) zaArrayRaiseError(eInvalidIndex);
    T aside(std::move(v));
    openSlots(i, 1, aside);
    m_pData[i] = std::move(aside);
    return *this;
  }
  /// Inserts before `pos` (a pointer into this array, or its end); a
  /// position outside the array throws ZaError(eInvalidInput).
  T* insert(T* pos, const T& v) {
    const size_type i = indexOf(pos);
    insertAt(i, v);
    return m_pData + i;
  }
  T* insert(T* pos, size_type count, const T& v) {
    const size_type i = indexOf(pos);
    if (count == 0) return pos;
    T aside(v);
    openSlots(i, count, aside);
    for (size_type k = 0; k < count; ++k) m_pData[i + k] = aside;
    return m_pData + i;
  }
  /// Inserts the range [first, last); a range that ends before it starts
  /// throws ZaError(eInvalidInput).
  T* insert(T* pos, const T* first, const T* last) {
    const size_type i = indexOf(pos);
    if (last < first) zaArrayRaiseError(eInvalidInput);
    insertRange(i, first, size_type(last - first));
    return m_pData + i;
  }

  /// Removes element `i`; throws ZaError_InvalidIndex when it does not exist.
  ZaArray& removeAt(size_type i) {
    assertValid(i);
    const size_type len = length();
    if (i != len - 1) {
      copy_if_referenced();
      A::moveAssignRange(m_pData + i, m_pData + i + 1, len - i - 1);
    }
    return resize(len - 1);
  }
  T* erase(T* pos) {
    const size_type i = indexOf(pos);
    removeAt(i);
    return m_pData + i;
  }
  ZaArray& removeFirst() { return removeAt(0); }
  /// Removes the last element; nothing happens on an empty array.
  ZaArray& removeLast() {
    if (!isEmpty()) removeAt(length() - 1);
    return *this;
  }
  /// Removes elements `start` to `end`, both included; bad bounds throw
  /// ZaError(eInvalidIndex).
  ZaArray& removeSubArray(size_type start, size_type end) {
    const size_type len = length();
    if (start >= len || end < start || end >= len) zaArrayRaiseError(eInvalidIndex);
    copy_if_referenced();
    const size_type count = end - start + 1;
    A::moveAssignRange(m_pData + start, m_pData + end + 1, len - end - 1);
    A::destroyRange(m_pData + len - count, count);
    buffer()->length = len - count;
    return *this;
  }
  /// Removes the first element equal to `v` from `start` on.
  bool remove(const T& v, size_type start = 0) {
    size_type i = 0;
    if (!find(v, i, start)) return false;
    removeAt(i);
    return true;
  }
  /// Destroys every element; the capacity stays.
  ZaArray& clear() {
    ZaArrayBuffer* b = buffer();
    if (b == Buffer::_default()) return *this;
    if (referenced()) {
      // A private buffer of the same shape, without copying elements only to destroy them.
      m_pData = Buffer::data(Buffer::allocate(b->allocated, b->growBy));
      Buffer::release(b);
      return *this;
    }
    A::destroyRange(m_pData, b->length);
    b->length = 0;
    return *this;
  }
  ZaArray& resize(size_type n) {
    return resizeWith(n, [](T* p, size_type k) { A::defaultConstructFill(p, k); });
  }
  ZaArray& resize(size_type n, const T& v) {
    if (isInside(&v)) {
      T aside(v);
      return resizeWith(n, [&](T* p, size_type k) { A::copyConstructFill(p, k, aside); });
    }
    return resizeWith(n, [&](T* p, size_type k) { A::copyConstructFill(p, k, v); });
  }
  ZaArray& setLogicalLength(size_type n) { return resize(n); }
  /// Grows the capacity to at least `n`; never shrinks it.
  ZaArray& reserve(size_type n) {
    if (physicalLength() < n) setPhysicalLength(n);
    return *this;
  }
  /// Sets the capacity to exactly `n`, dropping elements beyond it; 0 makes
  /// the array empty and frees its buffer.
  ZaArray& setPhysicalLength(size_type n) {
    if (n == 0) {
      Buffer::release(buffer());
      resetToEmpty();
    } else if (n != physicalLength()) {
      copy_buffer(n, !referenced(), true, true);
    }
    return *this;
  }
  /// Sets the growth policy; 0 is ignored.
  ZaArray& setGrowLength(int g) {
    if (g != 0) {
      copy_if_referenced();
      buffer()->growBy = g;
    }
    return *this;
  }
  ZaArray& reverse() {
    if (isEmpty()) return *this;
    copy_if_referenced();
    for (size_type i = 0, j = length() - 1; i < j; ++i, --j) std::swap(m_pData[i], m_pData[j]);
    return *this;
  }
  /// Exchanges two elements; an invalid index throws ZaError(eInvalidIndex).
  ZaArray& swap(size_type i, size_type j) {
    if (!isValid(i) || !isValid(j)) zaArrayRaiseError(eInvalidIndex);
    if (i != j) {
      copy_if_referenced();
      std::swap(m_pData[i], m_pData[j]);
    }
    return *this;
  }

 protected:
  static void rise_error(ZaResult code) { zaArrayRaiseError(code); }
  ZaArrayBuffer* buffer() const {
    return reinterpret_cast<ZaArrayBuffer*>(reinterpret_cast<char*>(m_pData) - sizeof(ZaArrayBuffer));
  }
  void copy_if_referenced() {
    if (referenced()) copy_buffer(physicalLength(), false, true, true);
  }
  void copy_before_write(size_type n, bool move) {
    if (referenced()) {
      copy_buffer(n, false, false, true);
    } else if (physicalLength() < n) {
      copy_buffer(n, move, false, true);
    }
  }
  /// Moves the array to a buffer for `n` elements (see capacityFor); the
  /// first min(n, length) elements are moved or copied over.
  void copy_buffer(size_type n, bool move, bool force, bool releaseOld) {
    ZaArrayBuffer* old = buffer();
    const size_type cap = capacityFor(old, n, force);
    const size_type keep = n < old->length ? n : old->length;
    if constexpr (A::useRealloc) {
      if (move && old->length != 0) return reallocInPlace(old, cap, keep);
    }
    ZaArrayBuffer* b = Buffer::allocate(cap, old->growBy);
    if (move) {
      A::moveConstructRange(Buffer::data(b), m_pData, keep);
    } else {
      copyInto(b, keep);
    }
    b->length = keep;
    m_pData = Buffer::data(b);
    if (releaseOld) Buffer::release(old);
  }

 private:
  static size_type capacityFor(const ZaArrayBuffer* b, size_type n, bool force) {
    return force ? n : zaArrayGrowCapacity(b->growBy, b->length, n);
  }
  // Copies the first `count` elements into the fresh buffer `b`; when an
  // element's copy throws, the copies made so far and `b` are given back.
  void copyInto(ZaArrayBuffer* b, size_type count) {
    T* d = Buffer::data(b);
    if constexpr (std::is_nothrow_copy_constructible_v<T>) {
      A::copyConstructRange(d, m_pData, count);
    } else {
      size_type done = 0;
      try {
        for (; done < count; ++done) A::copyConstruct(d + done, m_pData[done]);
      } catch (...) {
        A::destroyRange(d, done);
        zarxFree(b);
        throw;
      }
    }
  }
  void reallocInPlace(ZaArrayBuffer* old, size_type cap, size_type keep) {
    A::destroyRange(m_pData + keep, old->length - keep);
    old->length = keep;
    const std::size_t oldBytes = sizeof(ZaArrayBuffer) + std::size_t(old->allocated) * sizeof(T);
    auto* b = static_cast<ZaArrayBuffer*>(zarxRealloc(old, Buffer::byteSize(cap), oldBytes));
    if (b == nullptr) rise_error(eOutOfMemory);
    b->allocated = cap;
    m_pData = Buffer::data(b);
  }
  void resetToEmpty() {
    m_pData = Buffer::data(Buffer::_default());
    Buffer::addref(Buffer::_default());
  }
  static size_type addLength(size_type len, size_type more) {
    if (len > 0xFFFFFFFFu - more) rise_error(eOutOfMemory);
    return len + more;
  }
  void growForAppend() {
    copy_buffer(addLength(length(), 1), !referenced(), false, true);
  }
  template <class Construct>
  size_type appendConstructed(Construct construct) {
    const size_type len = length();
    construct(m_pData + len);
    buffer()->length = len + 1;
    return len;
  }
  bool isInside(const T* p) const {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    const auto lo = reinterpret_cast<std::uintptr_t>(m_pData);
    return a >= lo && a < lo + std::uintptr_t(length()) * sizeof(T);
  }
  /// Index of a position pointer; null stands for the end of an empty array.
  size_type indexOf(const T* pos) const {
    if (pos == nullptr && isEmpty()) return 0;
    const auto a = reinterpret_cast<std::uintptr_t>(pos);
    const auto lo = reinterpret_cast<std::uintptr_t>(m_pData);
    if (a < lo || (a - lo) % sizeof(T) != 0 || (a - lo) / sizeof(T) > length()) {
      rise_error(eInvalidInput);
    }
    return size_type((a - lo) / sizeof(T));
  }
  /// Makes `count` slots at index `i`, shifting the elements from `i` up; the
  /// new slots at the end are constructed from `seed`, which must not live
  /// in this array.
  void openSlots(size_type i, size_type count, const T& seed) {
    const size_type len = length();
    const size_type n = addLength(len, count);
    copy_before_write(n, true);
    A::copyConstructFill(m_pData + len, count, seed);
    buffer()->length = n;
    A::moveAssignRange(m_pData + i + count, m_pData + i, len - i);
  }
  void insertRange(size_type i, const T* first, size_type count) {
    if (count == 0) return;
    if (isInside(first) || isInside(first + count - 1)) {
      ZaArray aside;
      aside.insertRange(0, first, count);
      return insertRange(i, aside.m_pData, count);
    }
    openSlots(i, count, *first);
    A::copyAssignRangeDisjoint(m_pData + i, first, count);
  }
  template <class Fill>
  ZaArray& resizeWith(size_type n, Fill fill) {
    const size_type len = length();
    if (n > len) {
      copy_before_write(n, true);
      fill(m_pData + len, n - len);
    } else if (n < len) {
      if (referenced()) {
        copy_buffer(n, false, false, true);
      } else {
        A::destroyRange(m_pData + n, len - n);
      }
    }
    if (n != len) buffer()->length = n;
    return *this;
  }

  T* m_pData;
};
