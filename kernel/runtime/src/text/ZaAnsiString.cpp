// Narrow strings: blocks, sharing, conversion from wide text and reading.
#include "runtime/text/ZaAnsiString.h"

#include <cstring>
#include <utility>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaInterlocked.h"
#include "runtime/base/ZaMemory.h"
#include "runtime/text/ZaString.h"

// Implements a narrow string as one pointer to the text inside a counted block that also holds
// length, capacity and code page. Copies share a block by raising its count, and release gives the
// reference back. A count of -1 marks a block that must not be shared: either a locked buffer or
// the static empty block that stands for strings without storage. Assignment gets a private, large
// enough block from allocBeforeWrite before it touches the text. The reading methods hand out
// positions, or new strings built through mid.
constinit ZaStringDataA ZaAnsiString::kEmptyData = {-1, 0, 0, CP_UNDEFINED, {0}};

// The length starts equal to the capacity, so a caller that fills less must lower it afterwards.
// One extra byte is allocated for the terminator. A capacity of 0 yields the shared empty block,
// which must not be written to.
ZaStringDataA* ZaAnsiString::newBlock(int capacity) {
  if (capacity < 0) throw ZaError(eInvalidInput);
  if (capacity == 0) return &kEmptyData;
  void* mem = zarxAlloc(offsetof(ZaStringDataA, text) + capacity + 1);
  if (!mem) throw ZaError(eOutOfMemory);
  ZaStringDataA* d = static_cast<ZaStringDataA*>(mem);
  d->refCount = 1;
  d->length = d->capacity = capacity;
  d->codepage = CP_UNDEFINED;
  d->data()[capacity] = 0;
  return d;
}

void ZaAnsiString::release() {
  ZaStringDataA* d = getData();
  m_pchData = kEmptyData.text;
  if (d == &kEmptyData) return;
  // A locked block has a single owner and a count of -1, so it is freed directly; counting it down
  // would give -2 and leak it.
  if (d->refCount == -1 || ZaInterlockedDecrement(&d->refCount) == 0) zarxFree(d);
}

// The end is inclusive, so a pointer to the terminator counts as inside too.
bool ZaAnsiString::overlaps(const char* text) const {
  return text && text >= m_pchData && text <= m_pchData + getLength();
}

ZaAnsiString::ZaAnsiString(const char* text) : ZaAnsiString(text, text ? static_cast<int>(std::strlen(text)) : 0) {}

ZaAnsiString::ZaAnsiString(char ch, int count) : ZaAnsiString() {
  if (count <= 0) return;
  setBlock(newBlock(count));
  std::memset(m_pchData, ch, count);
}

// A count of 0 returns before text is used, which makes a null text valid there. A negative count
// reaches newBlock and throws eInvalidInput.
ZaAnsiString::ZaAnsiString(const char* text, int count) : ZaAnsiString() {
  if (count == 0) return;
  setBlock(newBlock(count));
  std::memcpy(m_pchData, text, count);
}

ZaAnsiString::ZaAnsiString(const char* text, ZaCodePageId codepage)
    : ZaAnsiString(text, text ? static_cast<int>(std::strlen(text)) : 0, codepage) {}

ZaAnsiString::ZaAnsiString(const char* text, int count, ZaCodePageId codepage) : ZaAnsiString(text, count) {
  // An empty string still points at the static block; storing a code page there would change every
  // other empty string.
  if (count) getData()->codepage = codepage;
}

ZaAnsiString::ZaAnsiString(const ZaAnsiString& other) : ZaAnsiString() {
  ZaStringDataA* src = other.getData();
  // A locked source may be written through its raw buffer at any moment, so its text is copied
  // instead of shared.
  if (src->refCount >= 0) {
    ZaInterlockedIncrement(&src->refCount);
    m_pchData = other.m_pchData;
  } else if (src->length) {
    setBlock(newBlock(src->length));
    std::memcpy(m_pchData, other.m_pchData, src->length);
  }
}

ZaAnsiString::ZaAnsiString(ZaAnsiString&& other) : ZaAnsiString() {
  // After the swap the source holds the empty block. A locked or empty source has a negative count
  // and goes through copy assignment, so a locked buffer stays with its owner.
  if (other.getData()->refCount > 0) std::swap(m_pchData, other.m_pchData);
  else *this = other;
}

ZaAnsiString::ZaAnsiString(const ZaString& text, ZaCodePageId codepage) : ZaAnsiString() {
  const ZaAnsiString* narrow = text.getAnsiString();
  // Narrow text already held by the wide string is shared without conversion when its code page
  // fits or none was asked for.
  if (narrow && (codepage == CP_UNDEFINED || codepage == narrow->codepage())) {
    *this = *narrow;
    return;
  }
  int n = text.getLength();
  ZaArray<char> bytes(static_cast<unsigned>(2 * n + 2), 8);
  ZaCharMapper::wideCharToMultiByte(codepage, text.c_str(), n, bytes);
  // One is taken off for the terminator, since newBlock supplies its own. A result of 0 or less
  // leaves the string empty.
  int len = static_cast<int>(bytes.length()) - 1;
  if (len <= 0) return;
  setBlock(newBlock(len));
  std::memcpy(m_pchData, bytes.asArrayPtr(), len);
  getData()->codepage = codepage;
}

ZaAnsiString& ZaAnsiString::operator=(const ZaAnsiString& other) {
  if (other.m_pchData == m_pchData) return *this;
  // A locked target must not simply switch to another block, because its buffer is in use;
  // assignCopy reuses that block when the capacity is enough.
  if (isLocked() || other.getData()->refCount < 0) {
    assignCopy(other.getLength(), other.m_pchData);
    return *this;
  }
  ZaInterlockedIncrement(&other.getData()->refCount);
  release();
  m_pchData = other.m_pchData;
  return *this;
}

ZaAnsiString& ZaAnsiString::operator=(ZaAnsiString&& other) {
  if (this != &other && other.getData()->refCount > 0 && !isLocked()) {
    // The old block passes to the source instead of being released here.
    std::swap(m_pchData, other.m_pchData);
    return *this;
  }
  return *this = static_cast<const ZaAnsiString&>(other);
}

ZaAnsiString& ZaAnsiString::operator=(const char* text) {
  assignCopy(text ? static_cast<int>(std::strlen(text)) : 0, text);
  return *this;
}

ZaAnsiString& ZaAnsiString::operator=(char ch) {
  assignCopy(1, &ch);
  return *this;
}

ZaAnsiString& ZaAnsiString::operator=(const ZaString& text) {
  const ZaAnsiString* narrow = text.getAnsiString();
  if (narrow == this) return *this;
  if (narrow) return *this = *narrow;
  // CP_CNT stands for the system code page, as resolveSystem shows.
  ZaAnsiString converted(text, CP_CNT);
  assignCopy(converted.getLength(), converted.c_str());
  return *this;
}

// Returns null when the current block can be written in place. Otherwise it installs a new block
// and returns the old one unreleased, because the text about to be copied may lie in it; the
// caller must release it.
ZaStringDataA* ZaAnsiString::allocBeforeWrite(int count) {
  if (!isShared() && getData()->capacity >= count) return nullptr;
  ZaStringDataA* old = getData();
  setBlock(newBlock(count));
  return old;
}

void ZaAnsiString::assignCopy(int count, const char* text) {
  ZaStringDataA* old = allocBeforeWrite(count);
  // The text may be part of this string, hence memmove: assigning c_str() + 2 of an unshared
  // "abcdef" moves 4 bytes down and gives "cdef".
  if (count) std::memmove(m_pchData, text, count);
  if (getData() != &kEmptyData) {
    getData()->length = count;
    m_pchData[count] = 0;
  }
  if (old) {
    // The temporary takes over the old block, and its destructor gives up the reference now that
    // the text has been copied.
    ZaAnsiString drop;
    drop.m_pchData = old->text;
  }
}

// ---- reading -----------------------------------------------------------------

int ZaAnsiString::find(char ch, int start) const {
  if (start < 0) start = 0;
  if (start >= getLength()) return -1;
  // strchr stops at the first zero byte, so text behind an embedded one is not searched.
  const char* p = std::strchr(m_pchData + start, ch);
  return p ? static_cast<int>(p - m_pchData) : -1;
}

int ZaAnsiString::find(const char* text, int start) const {
  if (start < 0) start = 0;
  // A start equal to the length is allowed here, unlike in the character search: an empty or null
  // pattern then matches at the end.
  if (start > getLength()) return -1;
  const char* p = std::strstr(m_pchData + start, text ? text : "");
  return p ? static_cast<int>(p - m_pchData) : -1;
}

int ZaAnsiString::reverseFind(char ch) const {
  const char* p = std::strrchr(m_pchData, ch);
  return p ? static_cast<int>(p - m_pchData) : -1;
}

int ZaAnsiString::findOneOf(const char* set) const {
  const char* p = std::strpbrk(m_pchData, set);
  return p ? static_cast<int>(p - m_pchData) : -1;
}

// Out-of-range values are clamped: mid(4, 10) of "abcdef" gives from = 4 and n = 2, hence "ef". A
// request for the whole text shares the block instead of copying it.
ZaAnsiString ZaAnsiString::mid(int pos, int count) const {
  int len = getLength();
  int from = pos < 0 ? 0 : pos;
  if (from > len) return ZaAnsiString();
  int n = count < 0 ? 0 : count;
  if (n > len - from) n = len - from;
  if (from == 0 && n == len) return *this;
  return ZaAnsiString(m_pchData + from, n, n ? codepage() : CP_UNDEFINED);
}

ZaAnsiString ZaAnsiString::left(int count) const { return mid(0, count); }

ZaAnsiString ZaAnsiString::right(int count) const {
  int n = count < 0 ? 0 : count;
  // A count at or above the length yields the whole string; "abcdef" with 2 becomes mid(4, 2).
  return n < getLength() ? mid(getLength() - n, n) : *this;
}

ZaAnsiString ZaAnsiString::spanIncluding(const char* set) const { return left(static_cast<int>(std::strspn(m_pchData, set))); }

ZaAnsiString ZaAnsiString::spanExcluding(const char* set) const { return left(static_cast<int>(std::strcspn(m_pchData, set))); }

int ZaAnsiString::compare(const char* text) const { return std::strcmp(m_pchData, text ? text : ""); }

// ---- concatenation -------------------------------------------------------------

ZaAnsiString ZaAnsiString::concat(const char* a, int na, const char* b, int nb) {
  ZaAnsiString r;
  // newBlock has already set the length to na + nb and the terminator. The result has no code
  // page, so a caller that needs one sets it afterwards.
  r.setBlock(newBlock(na + nb));
  if (na) std::memcpy(r.m_pchData, a, na);
  if (nb) std::memcpy(r.m_pchData + na, b, nb);
  return r;
}

ZaAnsiString operator+(const ZaAnsiString& a, const ZaAnsiString& b) {
  return ZaAnsiString::concat(a.c_str(), a.getLength(), b.c_str(), b.getLength());
}

ZaAnsiString operator+(const ZaAnsiString& a, const char* b) {
  return ZaAnsiString::concat(a.c_str(), a.getLength(), b, b ? static_cast<int>(std::strlen(b)) : 0);
}

ZaAnsiString operator+(const char* a, const ZaAnsiString& b) {
  return ZaAnsiString::concat(a, a ? static_cast<int>(std::strlen(a)) : 0, b.c_str(), b.getLength());
}

ZaAnsiString operator+(const ZaAnsiString& a, char b) { return ZaAnsiString::concat(a.c_str(), a.getLength(), &b, 1); }

ZaAnsiString operator+(char a, const ZaAnsiString& b) { return ZaAnsiString::concat(&a, 1, b.c_str(), b.getLength()); }
