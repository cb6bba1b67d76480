// The chains and pools of the clipping engine: every point, parameter,
// interval and polygon the engine makes is an element of an intrusive doubly
// linked chain, taken from a pool and returned to it when its last holder
// lets go, so clipping a primitive reuses records instead of touching the heap.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"
#include "runtime/base/ZaVector.h"
#include "runtime/rx/ZaError.h"

namespace ExClip {

template <class T>
struct ChainElem;

/// What an element's `loader` points to: the pool that takes the element
/// back once its count reaches 0.
template <class T>
class ChainPool {
 public:
  virtual void ret(ChainElem<T>* elem) = 0;

 protected:
  ~ChainPool() = default;
};

/// A payload T with its chain links, its pool (null for an element nobody
/// pools: on the stack, embedded or made with new) and its reference count.
template <class T>
struct ChainElem : public T {
  using T::T;
  ChainElem* next = nullptr;
  ChainElem* prev = nullptr;
  ChainPool<T>* loader = nullptr;
  std::int32_t refs = 0;
};

/// Resets a payload whose count reached 0 before it goes back to the free
/// list, releasing what it holds; payloads that hold nothing keep the default.
template <class T>
void chainReset(T& payload) {
  if constexpr (requires { payload.chainReset(); }) payload.chainReset();
}

/// Returns an element to its pool (a null loader leaves it alone).
template <class T>
void chainReturn(ChainElem<T>* elem) {
  if (elem->loader != nullptr) elem->loader->ret(elem);
}

/// A chain: the first and last element. It does not own the elements; each
/// element counts the chains (and holding pointers) that hold it.
template <class T>
struct ChainBuilder {
  using ChainElem = ExClip::ChainElem<T>;
  ChainElem* first = nullptr;
  ChainElem* last = nullptr;

  bool isEmpty() const { return first == nullptr; }
  /// Links the element after `last` and counts the chain's hold on it.
  void append(ChainElem* elem) { insertAfter(last, elem); }
  /// Links the element after `after` (at the front when `after` is null).
  void insertAfter(ChainElem* after, ChainElem* elem);
  /// Links the element before `before` (at the end when `before` is null).
  void insertBefore(ChainElem* before, ChainElem* elem);
  /// Moves every element of `donor` behind this chain; membership moves with
  /// the elements, so no count changes and the donor ends empty.
  void splice(ChainBuilder& donor);
  /// Swaps the payloads of two elements; both stay where they are.
  static void exchange(ChainElem* a, ChainElem* b) { std::swap(static_cast<T&>(*a), static_cast<T&>(*b)); }
  /// Unlinks the element without touching its count or its own links.
  void unlink(ChainElem* elem);
  unsigned size() const;
};

/// A chain of pooled elements: removal releases an element to its pool when
/// the chain held its last count.
template <class T>
struct ChainLinker : public ChainBuilder<T> {
  using typename ChainBuilder<T>::ChainElem;
  /// Unlinks the element, drops the chain's count and returns the element to
  /// its pool at 0. The caller reads the element's successor before.
  ChainElem* remove(ChainElem* elem);
  /// Removes every element, first to last.
  void removeAll();
};

/// The release policy of every pointer that holds a pooled element.
template <class T>
struct TPtrDelocator {
  static void release(ChainElem<T>* elem) {
    if (elem == nullptr) return;
    if (elem->refs-- == 1) chainReturn(elem);
  }
};

/// A pointer that holds one count on a pooled element.
template <class T>
class TPtr {
 public:
  using Elem = ChainElem<T>;
  TPtr() = default;
  TPtr(Elem* elem) : m_elem(elem) { if (m_elem) ++m_elem->refs; }  // NOLINT: implicit by design
  TPtr(const TPtr& o) : TPtr(o.m_elem) {}
  ~TPtr() { TPtrDelocator<T>::release(m_elem); }
  TPtr& operator=(const TPtr& o) { return assign(o.m_elem); }
  TPtr& operator=(Elem* elem) { return assign(elem); }
  /// Adds 2 to the new element, releases the old one and then the new one
  /// once, so assigning the element already held is safe.
  TPtr& assign(Elem* elem);
  Elem* get() const { return m_elem; }
  Elem* operator->() const { return m_elem; }
  explicit operator bool() const { return m_elem != nullptr; }

 private:
  Elem* m_elem = nullptr;
};

/// The pooled record: the element with its links in its pool's free or busy list.
template <class T>
struct ChainRecord : public ChainElem<T> {
  ChainRecord* poolNext = nullptr;
  ChainRecord* poolPrev = nullptr;
};

/// Paged storage of records: pages of `pageSize` records, never resized, so a
/// record keeps its address until the allocator is cleared. `position` holds
/// the current page in its high 16 bits and the next free slot in the low 16.
template <class Rec>
class ChainVectorAllocator {
 public:
  using Page = ZaVector<Rec>;
  /// pageSize below 65,536.
  explicit ChainVectorAllocator(unsigned pageSize) : m_pages(0, -200), m_pageSize(pageSize) {}
  /// A fresh record; throws ZaError(eOutOfMemory) when a page cannot be made.
  Rec* alloc();
  /// Drops every page, last first; destroying a record releases what it holds.
  void clear();
  unsigned position() const { return m_position; }
  unsigned pageSize() const { return m_pageSize; }
  unsigned pageCount() const { return m_pages.length(); }

 private:
  ZaVector<ZaSharedPtr<Page>> m_pages;
  std::uint32_t m_position = 0;
  std::uint32_t m_pageSize;
};

/// The allocator kind that makes one record at a time with new.
struct ChainNewDelAllocator {};

/// The pool of one element type: free and busy lists of records, storage by
/// the allocator kind `A` (a vector allocator of records or the new/delete kind).
template <class T, class A>
class ChainLoader : public ChainPool<T> {
 public:
  using Rec = ChainRecord<T>;
  static constexpr bool kVector = !std::is_same_v<A, ChainNewDelAllocator>;
  /// The vector kind pages `pageSize` records at a time; the new/delete kind ignores it.
  explicit ChainLoader(unsigned pageSize = 0);
  ~ChainLoader() { clear(); delete m_allocator; }
  ChainLoader(const ChainLoader&) = delete;
  ChainLoader& operator=(const ChainLoader&) = delete;

  /// An element from the free list (count 0, not in any chain).
  ChainElem<T>* take();
  /// Releases what the element holds, resets it and puts it on the free list.
  void ret(ChainElem<T>* elem) override;
  /// Forgets both lists and releases all storage; handed-out elements die.
  void clear();
  A* allocator() const { return m_allocator; }
  Rec* freeFirst() const { return m_freeFirst; }
  Rec* busyFirst() const { return m_busyFirst; }
  unsigned busyCount() const { return countOf(m_busyFirst); }
  unsigned freeCount() const { return countOf(m_freeFirst); }

 private:
  Rec* newRecord();
  static void linkLast(Rec*& first, Rec*& last, Rec* rec);
  static void unlinkFrom(Rec*& first, Rec*& last, Rec* rec);
  static unsigned countOf(const Rec* rec);
  void deleteList(Rec* rec);

  A* m_allocator = nullptr;
  Rec* m_freeFirst = nullptr;
  Rec* m_freeLast = nullptr;
  Rec* m_busyFirst = nullptr;
  Rec* m_busyLast = nullptr;
};

/// Takes an element from a loader.
template <class T, class L>
ChainElem<T>* prefetchType(L& loader) {
  return loader.take();
}

/// The sort key of an element type, compared as (integer, real) pairs.
template <class T>
auto chainKey(const T& v) -> decltype(v.chainKey()) {
  return v.chainKey();
}

/// A chain kept in ascending key order.
template <class T, class Linker = ChainLinker<T>>
struct ChainSorter : public Linker {
  using typename Linker::ChainElem;
  /// Inserts the element in key order (after every equal one the walk
  /// passes) and counts the chain's hold on it.
  void insert(ChainElem* elem);
  /// Sorts the range first..last in place by payload exchange; `inFront`
  /// (element, pivot) says whether an element belongs before the pivot.
  template <class InFront>
  static void _quickSort(ChainElem* first, ChainElem* last, InFront inFront);
};

// ---- ChainBuilder ----

template <class T>
void ChainBuilder<T>::insertAfter(ChainElem* after, ChainElem* elem) {
  elem->prev = after;
  elem->next = after ? after->next : first;
  if (elem->next) elem->next->prev = elem; else last = elem;
  if (after) after->next = elem; else first = elem;
  ++elem->refs;
}

template <class T>
void ChainBuilder<T>::insertBefore(ChainElem* before, ChainElem* elem) {
  insertAfter(before ? before->prev : last, elem);
}

template <class T>
void ChainBuilder<T>::splice(ChainBuilder& donor) {
  if (donor.first == nullptr) return;
  if (last) last->next = donor.first; else first = donor.first;
  donor.first->prev = last;
  last = donor.last;
  donor.first = donor.last = nullptr;
}

template <class T>
void ChainBuilder<T>::unlink(ChainElem* elem) {
  if (elem->prev) elem->prev->next = elem->next; else first = elem->next;
  if (elem->next) elem->next->prev = elem->prev; else last = elem->prev;
}

template <class T>
unsigned ChainBuilder<T>::size() const {
  unsigned n = 0;
  for (const ChainElem* e = first; e; e = e->next) ++n;
  return n;
}

template <class T>
typename ChainLinker<T>::ChainElem* ChainLinker<T>::remove(ChainElem* elem) {
  this->unlink(elem);
  TPtrDelocator<T>::release(elem);
  return elem;
}

template <class T>
void ChainLinker<T>::removeAll() {
  while (this->first) remove(this->first);
}

// ---- TPtr ----

template <class T>
TPtr<T>& TPtr<T>::assign(Elem* elem) {
  if (elem) elem->refs += 2;
  TPtrDelocator<T>::release(m_elem);
  m_elem = elem;
  TPtrDelocator<T>::release(elem);
  return *this;
}

// ---- ChainVectorAllocator ----

template <class Rec>
Rec* ChainVectorAllocator<Rec>::alloc() {
  const unsigned page = m_position >> 16, slot = m_position & 0xFFFFu;
  if (page == m_pages.length()) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(std::size_t(m_pageSize), sizeof(Rec), &bytes)) throw ZaError(eOutOfMemory);
    try {
      m_pages.resize(page + 1);
      m_pages[page] = ZaSharedPtr<Page>(new Page(0, -200));
      m_pages[page]->resize(m_pageSize);
    } catch (const std::bad_alloc&) {
      throw ZaError(eOutOfMemory);
    }
  }
  Rec* rec = &(*m_pages[page])[slot];
  m_position = slot + 1 < m_pageSize ? (page << 16) | (slot + 1) : (page + 1) << 16;
  return rec;
}

template <class Rec>
void ChainVectorAllocator<Rec>::clear() {
  while (m_pages.length() > 0) m_pages.removeAt(m_pages.length() - 1);
  m_pages.release();
  m_position = 0;
}

// ---- ChainLoader ----

template <class T, class A>
ChainLoader<T, A>::ChainLoader(unsigned pageSize) {
  if constexpr (kVector) m_allocator = new A(pageSize);
  (void)pageSize;
}

template <class T, class A>
typename ChainLoader<T, A>::Rec* ChainLoader<T, A>::newRecord() {
  if constexpr (kVector) {
    return m_allocator->alloc();
  } else {
    try {
      return new Rec();
    } catch (const std::bad_alloc&) {
      throw ZaError(eOutOfMemory);
    }
  }
}

template <class T, class A>
ChainElem<T>* ChainLoader<T, A>::take() {
  if (m_freeFirst == nullptr) linkLast(m_freeFirst, m_freeLast, newRecord());
  Rec* rec = m_freeFirst;
  unlinkFrom(m_freeFirst, m_freeLast, rec);
  linkLast(m_busyFirst, m_busyLast, rec);
  rec->loader = this;
  return rec;
}

template <class T, class A>
void ChainLoader<T, A>::ret(ChainElem<T>* elem) {
  Rec* rec = static_cast<Rec*>(elem);
  chainReset(static_cast<T&>(*rec));
  unlinkFrom(m_busyFirst, m_busyLast, rec);
  linkLast(m_freeFirst, m_freeLast, rec);
}

template <class T, class A>
void ChainLoader<T, A>::clear() {
  if constexpr (kVector) {
    m_freeFirst = m_freeLast = m_busyFirst = m_busyLast = nullptr;
    m_allocator->clear();
  } else {
    Rec* freeList = m_freeFirst;
    Rec* busyList = m_busyFirst;
    m_freeFirst = m_freeLast = m_busyFirst = m_busyLast = nullptr;
    for (Rec* rec = busyList; rec; rec = rec->poolNext) rec->loader = nullptr;
    deleteList(freeList);
    deleteList(busyList);
  }
}

// A record may hold others of its own pool, so every record of the list is
// first cut off from the pool, then made to release what it holds, and only
// then deleted: no release reaches a deleted record or a list being freed.
template <class T, class A>
void ChainLoader<T, A>::deleteList(Rec* list) {
  for (Rec* rec = list; rec; rec = rec->poolNext) rec->loader = nullptr;
  for (Rec* rec = list; rec; rec = rec->poolNext) chainReset(static_cast<T&>(*rec));
  while (list) {
    Rec* next = list->poolNext;
    delete list;
    list = next;
  }
}

template <class T, class A>
void ChainLoader<T, A>::linkLast(Rec*& first, Rec*& last, Rec* rec) {
  rec->poolNext = nullptr;
  rec->poolPrev = last;
  if (last) last->poolNext = rec; else first = rec;
  last = rec;
}

template <class T, class A>
void ChainLoader<T, A>::unlinkFrom(Rec*& first, Rec*& last, Rec* rec) {
  if (rec->poolPrev) rec->poolPrev->poolNext = rec->poolNext; else first = rec->poolNext;
  if (rec->poolNext) rec->poolNext->poolPrev = rec->poolPrev; else last = rec->poolPrev;
  rec->poolNext = rec->poolPrev = nullptr;
}

template <class T, class A>
unsigned ChainLoader<T, A>::countOf(const Rec* rec) {
  unsigned n = 0;
  for (; rec; rec = rec->poolNext) ++n;
  return n;
}

// ---- ChainSorter ----

template <class T, class Linker>
void ChainSorter<T, Linker>::insert(ChainElem* elem) {
  const auto key = chainKey(static_cast<const T&>(*elem));
  ChainElem* f = this->first;
  ChainElem* b = this->last;
  while (f) {
    if (key < chainKey(static_cast<const T&>(*f))) return this->insertBefore(f, elem);
    if (chainKey(static_cast<const T&>(*b)) < key) return this->insertAfter(b, elem);
    f = f->next;
    b = b->prev;
  }
  this->append(elem);
}

template <class T, class Linker>
template <class InFront>
void ChainSorter<T, Linker>::_quickSort(ChainElem* first, ChainElem* last, InFront inFront) {
  if (last == nullptr || last == first || first == last->next) return;
  ChainElem* boundary = first->prev;  // last element of the front part so far
  auto afterBoundary = [&] { return boundary ? boundary->next : first; };
  for (ChainElem* e = first; e != last; e = e->next) {
    if (!inFront(static_cast<const T&>(*e), static_cast<const T&>(*last))) continue;
    ChainElem* slot = afterBoundary();
    if (slot != e) ChainBuilder<T>::exchange(slot, e);
    boundary = slot;
  }
  ChainElem* pivot = afterBoundary();
  if (pivot != last) ChainBuilder<T>::exchange(pivot, last);
  if (pivot != first) _quickSort(first, pivot->prev, inFront);
  if (pivot != last) _quickSort(pivot->next, last, inFront);
}

}  // namespace ExClip
