// A growable in-memory byte stream made of equal pages, and the template that
// implements it over any base (a run-time stream or a plain record).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaMemory.h"
#include "runtime/io/ZaStreamBuf.h"

/// The paged memory stream interface. Pages of pageDataSize() bytes are
/// added as the stream grows; old data is never copied.
class ZaMemoryStream : public ZaStreamBuf {
 public:
  ZA_DECLARE_MEMBERS(ZaMemoryStream);

  /// An empty stream (no pages) with pages of `pageDataSize` bytes (2048 is
  /// usual). Throws std::bad_alloc when the object cannot be allocated and
  /// ZaError(eInvalidInput) for a page size of 0.
  static ZaSmartPtr<ZaMemoryStream> createNew(std::uint32_t pageDataSize);

  virtual std::uint32_t pageDataSize() const = 0;
  /// Must not be called while the stream has pages: page offsets are
  /// multiples of the size. Throws ZaError(eInvalidInput) for 0.
  virtual void setPageDataSize(std::uint32_t size) = 0;
  /// Adds pages until they hold at least `numBytes`; throws
  /// ZaError(eOutOfMemory) when a page cannot be allocated.
  virtual void reserve(std::uint64_t numBytes) = 0;
};

using ZaMemoryStreamPtr = ZaSmartPtr<ZaMemoryStream>;

/// An empty base for memory streams that are no run-time objects (the
/// copy, clone and undo filers embed one).
class ZaMemoryStreamDummyBase {};

/// "MemoryStream_" + a fresh temporary file name + ".TMP".
ZaString zaMemoryStreamName();

/// The paged memory stream over `TBase`. Pages form a doubly linked list;
/// page k holds stream bytes [k*P, (k+1)*P). The current page is the one
/// holding the position, or null when the position is the end of the last
/// page. Reads past the length throw ZaError(eEndOfFile) and read nothing.
///
/// Example with P = 4: writing "abcdefgh" gives pages "abcd" and "efgh",
/// position 8, no current page; seek(4) makes the second page current.
template <class TBase>
class ZaMemoryStreamImpl : public TBase {
 public:
  ZaMemoryStreamImpl() = default;
  explicit ZaMemoryStreamImpl(std::uint32_t pageSize) { setPageDataSize(pageSize); }
  ~ZaMemoryStreamImpl() { freeFrom(m_pFirstPage); }
  ZaMemoryStreamImpl(const ZaMemoryStreamImpl&) = delete;
  ZaMemoryStreamImpl& operator=(const ZaMemoryStreamImpl&) = delete;

  ZaString fileName() { return zaMemoryStreamName(); }
  bool isEof() { return m_nCurPos >= m_nEndPos; }
  std::uint64_t tell() { return m_nCurPos; }
  std::uint64_t length() { return m_nEndPos; }
  void rewind() {
    m_nCurPos = 0;
    m_pCurrPage = m_pFirstPage;
  }
  std::uint32_t pageDataSize() const { return m_nPageDataSize; }
  void setPageDataSize(std::uint32_t size) {
    if (size == 0) throw ZaError(eInvalidInput);
    m_nPageDataSize = size;
  }
  void reserve(std::uint64_t numBytes) {
    while (m_nNumPages * m_nPageDataSize < numBytes) addPage();
  }

  std::uint8_t getByte() {
    if (m_nCurPos >= m_nEndPos) throw ZaError(eEndOfFile);
    const std::uint8_t value = data(m_pCurrPage)[offset()];
    advance(1);
    return value;
  }
  void putByte(std::uint8_t value) {
    if (!m_pCurrPage) addPage();
    data(m_pCurrPage)[offset()] = value;
    advance(1);
    m_nEndPos = std::max(m_nEndPos, m_nCurPos);
  }
  void getBytes(void* buffer, std::uint32_t numBytes) {
    if (numBytes == 0) return;
    if (numBytes > m_nEndPos - m_nCurPos) throw ZaError(eEndOfFile);
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (numBytes != 0) {
      if (!m_pCurrPage) throw ZaError(eEndOfFile);
      const std::uint32_t n = std::min(m_nPageDataSize - offset(), numBytes);
      std::memcpy(out, data(m_pCurrPage) + offset(), n);
      out += n;
      numBytes -= n;
      advance(n);
    }
  }
  void putBytes(const void* buffer, std::uint32_t numBytes) {
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    while (numBytes != 0) {
      if (!m_pCurrPage) addPage();
      const std::uint32_t n = std::min(m_nPageDataSize - offset(), numBytes);
      std::memcpy(data(m_pCurrPage) + offset(), in, n);
      in += n;
      numBytes -= n;
      advance(n);
    }
    m_nEndPos = std::max(m_nEndPos, m_nCurPos);
  }

  /// Throws ZaError(eInvalidInput) for an unknown type and
  /// ZaError(eEndOfFile) for a target before 0 or beyond the length, in
  /// which cases the position stays.
  std::uint64_t seek(std::int64_t offset, ZaDb::FilerSeekType seekType) {
    const std::uint64_t target = seekTarget(offset, seekType);
    if (target == 0 && seekType == ZaDb::kSeekFromStart) {
      rewind();
    } else if (target != m_nCurPos) {
      m_pCurrPage = findPage(target - target % m_nPageDataSize);
      m_nCurPos = target;
    }
    return m_nCurPos;
  }

  /// Frees the pages after the current one and makes the position the
  /// length; without a current page nothing changes.
  void truncate() {
    if (!m_pCurrPage) return;
    freeFrom(m_pCurrPage->next);
    m_pCurrPage->next = nullptr;
    m_pLastPage = m_pCurrPage;
    m_nNumPages = m_pCurrPage->start / m_nPageDataSize + 1;
    m_nEndPos = m_nCurPos;
  }

  /// The address of the position inside the current page when at least
  /// `numBytes` stream bytes follow it in that page; null otherwise.
  std::uint8_t* pageDataAtPosition(std::uint32_t numBytes) {
    if (!m_pCurrPage) return nullptr;
    const std::uint64_t inPage = std::min<std::uint64_t>(m_nPageDataSize - offset(), m_nEndPos - m_nCurPos);
    return inPage >= numBytes ? data(m_pCurrPage) + offset() : nullptr;
  }

 private:
  struct Page {
    Page* next;
    Page* prev;
    std::uint64_t start;
  };

  static std::uint8_t* data(Page* page) { return reinterpret_cast<std::uint8_t*>(page + 1); }
  std::uint32_t offset() const { return static_cast<std::uint32_t>(m_nCurPos % m_nPageDataSize); }

  void advance(std::uint32_t n) {
    m_nCurPos += n;
    if (m_nCurPos % m_nPageDataSize == 0) m_pCurrPage = m_pCurrPage->next;
  }

  void addPage() {
    auto* page = static_cast<Page*>(::zarxAlloc(sizeof(Page) + m_nPageDataSize));
    if (!page) throw ZaError(eOutOfMemory);
    page->next = nullptr;
    page->prev = m_pLastPage;
    page->start = m_pLastPage ? m_pLastPage->start + m_nPageDataSize : 0;
    (m_pLastPage ? m_pLastPage->next : m_pFirstPage) = page;
    m_pLastPage = page;
    ++m_nNumPages;
    if (!m_pCurrPage) m_pCurrPage = page;
  }

  static void freeFrom(Page* page) {
    while (page) ::zarxFree(std::exchange(page, page->next));
  }

  std::uint64_t seekTarget(std::int64_t offset, ZaDb::FilerSeekType seekType) const {
    return zaSeekTarget(m_nCurPos, m_nEndPos, offset, seekType);
  }

  // Walks from whichever known page (first, current, last) starts nearest
  // to `start`; null when no page starts there.
  Page* findPage(std::uint64_t start) const {
    if (!m_pFirstPage || start > m_pLastPage->start) return nullptr;
    Page* from = m_pFirstPage;
    auto distance = [start](const Page* p) { return p->start > start ? p->start - start : start - p->start; };
    if (m_pCurrPage && distance(m_pCurrPage) < distance(from)) from = m_pCurrPage;
    if (distance(m_pLastPage) < distance(from)) from = m_pLastPage;
    while (from->start < start) from = from->next;
    while (from->start > start) from = from->prev;
    return from;
  }

  std::uint64_t m_nNumPages = 0;
  Page* m_pFirstPage = nullptr;
  Page* m_pCurrPage = nullptr;
  Page* m_pLastPage = nullptr;
  std::uint64_t m_nCurPos = 0;
  std::uint64_t m_nEndPos = 0;
  std::uint32_t m_nPageDataSize = 8192;
};
