// A linked array: a chain of fixed-size pages, so that appending never
// moves stored elements and removing one touches a single page. The id
// buffer keeps its ids in one.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "runtime/base/ZaMemory.h"
#include "runtime/rx/ZaError.h"

template <class T>
class ZaLinkedArray {
  struct PAGE {
    PAGE* next = nullptr;
    PAGE* prev = nullptr;
    std::uint32_t count = 0;
    T* items() { return reinterpret_cast<T*>(this + 1); }
  };
  static_assert(alignof(T) <= alignof(PAGE), "elements follow the page header");

 public:
  /// A page and an index in it; done when the page is null or the index is
  /// past its count.
  class iterator {
   public:
    iterator() = default;
    iterator(PAGE* page, std::uint32_t index) : m_page(page), m_index(index) {}
    bool done() const { return !m_page || m_index >= m_page->count; }
    /// ZaError_InvalidIndex past the page's elements.
    T& operator*() const {
      if (done()) throw ZaError_InvalidIndex();
      return m_page->items()[m_index];
    }
    iterator& next(std::uint32_t n = 1) {
      m_index += n;
      while (m_page && m_page->next && m_index >= m_page->count) {
        m_index -= m_page->count;
        m_page = m_page->next;
      }
      return *this;
    }
    iterator& operator++() { return next(); }
    bool operator==(const iterator& other) const = default;

   private:
    friend class ZaLinkedArray;
    PAGE* m_page = nullptr;
    std::uint32_t m_index = 0;
  };

  /// ZaError(eInvalidInput) for a page size of 0.
  explicit ZaLinkedArray(std::uint32_t pageSize) : m_pageSize(pageSize) {
    if (pageSize == 0) throw ZaError(eInvalidInput);
  }
  ~ZaLinkedArray() { clear(); }
  ZaLinkedArray(const ZaLinkedArray&) = delete;
  ZaLinkedArray& operator=(const ZaLinkedArray&) = delete;

  std::uint32_t size() const { return m_size; }
  std::uint32_t pageCount() const { return m_pageCount; }
  void reserve(std::uint32_t) {}

  void append(const T& value) {
    if (!m_last || m_last->count == m_pageSize) linkPage();
    new (m_last->items() + m_last->count) T(value);
    ++m_last->count;
    ++m_size;
  }

  /// A default element when empty.
  T removeLast() {
    if (!m_last) return T();
    T value = std::move(m_last->items()[--m_last->count]);
    m_last->items()[m_last->count].~T();
    --m_size;
    if (m_last->count == 0) dropLast();
    return value;
  }

  /// Removes the element at `it`, which then designates the element that
  /// followed it (or is done).
  T remove(iterator& it) {
    PAGE* page = it.m_page;
    if (it.done()) throw ZaError_InvalidIndex();
    if (page == m_last && it.m_index + 1 == page->count) {
      T value = removeLast();
      it = end();
      return value;
    }
    T value = std::move(page->items()[it.m_index]);
    if (page->count == 1) {
      PAGE* after = page->next;
      unlink(page);
      it = iterator(after, 0);
      return value;
    }
    --m_size;
    for (std::uint32_t i = it.m_index; i + 1 < page->count; ++i) page->items()[i] = std::move(page->items()[i + 1]);
    page->items()[--page->count].~T();
    if (it.m_index >= page->count) it = iterator(page->next, 0);
    return value;
  }

  /// Grows with default elements (the last page first) or shrinks from
  /// the end.
  void resize(std::uint32_t n) {
    while (m_size < n) append(T());
    while (m_size > n) removeLast();
  }

  void clear() {
    while (m_first) unlink(m_first);
    m_size = 0;
  }

  iterator begin() const { return iterator(m_first, 0); }
  iterator end() const { return m_last ? iterator(m_last, m_last->count) : iterator(); }
  iterator find(const T& value) const {
    for (iterator it = begin(); !it.done(); ++it)
      if (*it == value) return it;
    return end();
  }
  bool contains(const T& value) const { return !find(value).done(); }

 private:
  void linkPage() {
    void* memory = ::zarxAlloc(sizeof(PAGE) + sizeof(T) * std::size_t(m_pageSize));
    if (!memory) throw ZaError(eOutOfMemory);
    PAGE* page = new (memory) PAGE;
    page->prev = m_last;
    if (m_last) m_last->next = page;
    else m_first = page;
    m_last = page;
    ++m_pageCount;
  }
  void dropLast() { unlink(m_last); }
  void unlink(PAGE* page) {
    for (std::uint32_t i = 0; i < page->count; ++i) page->items()[i].~T();
    m_size -= page->count;
    if (page->prev) page->prev->next = page->next;
    else m_first = page->next;
    if (page->next) page->next->prev = page->prev;
    else m_last = page->prev;
    --m_pageCount;
    page->~PAGE();
    ::zarxFree(page);
  }

  PAGE* m_first = nullptr;
  PAGE* m_last = nullptr;
  std::uint32_t m_pageCount = 0;
  std::uint32_t m_pageSize;
  std::uint32_t m_size = 0;
};
