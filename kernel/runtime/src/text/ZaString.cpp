// Wide strings: blocks, sharing, conversion and reading.
#include "runtime/text/ZaString.h"

#include <atomic>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <new>

#include "runtime/text/ZaCharCase.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaInterlocked.h"
#include "runtime/base/ZaMemory.h"

namespace {
// Writable so that a terminator written through getBuffer(0) on the empty
// string is harmless; it always holds 0.
wchar_t g_emptyWide[1] = {0};
// Stands in for null wide text in comparisons, searches and constant strings.
const wchar_t kStaticEmpty[1] = {0};

// True for a text not yet widened as well as for a wide one whose narrow form has been cached.
bool hasNarrow(const ZaStringData* d) { return !d->narrowText.isEmpty(); }
}  // namespace

// The one block shared by empty strings. It is constant-initialised, so strings built during
// static initialisation can already point to it. Its count of -1 keeps copies from counting it,
// and release recognises it by address.
constinit ZaStringData ZaString::kEmptyData = {-1, 0, 0, g_emptyWide, ZaAnsiString()};
const ZaString ZaString::kEmpty;

// ---- blocks -----------------------------------------------------------------

ZaStringData* ZaString::newBlock(int capacity, bool headerOnly) {
  if (capacity < 0) throw ZaError(eInvalidInput);
  // Callers that get the shared empty block must not write text into it; headerOnly asks for a
  // block of their own.
  if (capacity == 0 && !headerOnly) return &kEmptyData;
  // Header and characters share one allocation: capacity 5 takes the header plus 6 wchar_t, the
  // last for the terminator.
  std::size_t bytes = sizeof(ZaStringData) + (capacity > 0 ? (capacity + 1) * sizeof(wchar_t) : 0);
  void* mem = zarxAlloc(bytes);
  if (!mem) throw ZaError(eOutOfMemory);
  // The length starts out equal to the capacity, so the caller has to fill every character.
  ZaStringData* d = new (mem) ZaStringData{1, capacity, capacity, nullptr, ZaAnsiString()};
  if (capacity > 0) {
    d->wideText = reinterpret_cast<wchar_t*>(d + 1);
    d->wideText[capacity] = 0;
  }
  return d;
}

// Points at the caller's characters without copying, so they must outlive the block and its
// copies. Capacity -1 marks text that is not owned: freeData leaves it alone, and a write finds no
// room and allocates.
ZaStringData* ZaString::newStaticBlock(const wchar_t* text, int length) {
  ZaStringData* d = newBlock(0, true);
  d->wideText = const_cast<wchar_t*>(text);
  d->length = length;
  d->capacity = -1;
  return d;
}

// Holds only the narrow form. Until syncUnicode runs, wideText is null and length is 0, so neither
// may be read directly.
ZaStringData* ZaString::newPendingBlock(const ZaAnsiString& narrow) {
  ZaStringData* d = newBlock(0, true);
  d->narrowText = narrow;
  return d;
}

void ZaString::freeData(ZaStringData* d) {
  d->narrowText.~ZaAnsiString();
  // Only a wide buffer allocated apart from the header, as syncUnicode does, needs its own free;
  // characters behind the header go with it.
  bool separate = d->wideText && d->capacity != -1 && d->wideText != reinterpret_cast<wchar_t*>(d + 1);
  if (separate) zarxFree(d->wideText);
  zarxFree(d);
}

void ZaString::release() {
  ZaStringData* d = m_pData;
  // The string points to the empty block before the old one is freed, so it stays usable.
  m_pData = &kEmptyData;
  // A count of -2 marks the header embedded in a ZaConstString, which is not a heap block.
  if (d == &kEmptyData || d->refCount == -2) return;
  // A count of -1 means a single owner, so the block is freed without decrementing.
  if (d->refCount == -1 || ZaInterlockedDecrement(&d->refCount) == 0) freeData(d);
}

// Adopts a reference the caller has already counted; nothing is incremented here.
void ZaString::takeBlock(ZaStringData* block) {
  if (block == m_pData) return;
  release();
  m_pData = block;
}

bool ZaString::overlaps(const wchar_t* text) const {
  const wchar_t* w = m_pData->wideText;
  // The end is included, so a pointer to the terminator counts as inside. A text not yet widened
  // has no wide buffer and overlaps nothing.
  return text && w && text >= w && text <= w + m_pData->length;
}

// ---- construction -----------------------------------------------------------

ZaString::ZaString(const wchar_t* text) : ZaString(text, text ? static_cast<int>(std::wcslen(text)) : 0) {}

// Null is fine with count 0; a negative count throws in newBlock, while the fill constructor below
// treats it as empty.
ZaString::ZaString(const wchar_t* text, int count) : m_pData(&kEmptyData) {
  m_pData = newBlock(count);
  if (count > 0) std::wmemcpy(m_pData->wideText, text, count);
}

ZaString::ZaString(wchar_t ch, int count) : m_pData(&kEmptyData) {
  if (count <= 0) return;
  m_pData = newBlock(count);
  std::wmemset(m_pData->wideText, ch, count);
}

// The text stays narrow, with its code page, until someone asks for the wide form.
ZaString::ZaString(const char* text, ZaCodePageId codepage) : m_pData(&kEmptyData) {
  if (text) m_pData = newPendingBlock(ZaAnsiString(text, static_cast<int>(std::strlen(text)), codepage));
}

ZaString::ZaString(const char* text, int count, ZaCodePageId codepage) : m_pData(&kEmptyData) {
  if (text) m_pData = newPendingBlock(ZaAnsiString(text, count, codepage));
}

ZaString::ZaString(const ZaAnsiString& text) : m_pData(&kEmptyData) {
  if (!text.isEmpty()) m_pData = newPendingBlock(text);
}

ZaString::ZaString(const ZaString& other) : m_pData(&kEmptyData) {
  ZaStringData* src = other.m_pData;
  // Blocks with a count of 0 or more are shared. Negative counts, including the empty block's,
  // must not be incremented and are handled case by case below.
  if (src->refCount >= 0) {
    ZaInterlockedIncrement(&src->refCount);
    m_pData = src;
  } else if (other.isEmpty()) {
    return;
  } else if (src->capacity == -1) {
    // Unowned text gets a new header over the same characters, as the source's header may be
    // embedded in another object.
    m_pData = newStaticBlock(src->wideText, src->length);
  } else {
    int n = other.getLength();
    m_pData = newBlock(n);
    std::wmemcpy(m_pData->wideText, other.c_str(), n);
  }
}

ZaString::ZaString(ZaString&& other) : m_pData(&kEmptyData) {
  if (other.isMovable()) {
    m_pData = other.m_pData;
    other.m_pData = &kEmptyData;
  } else {
    *this = static_cast<const ZaString&>(other);
  }
}

// ---- assignment -------------------------------------------------------------

ZaString& ZaString::operator=(const ZaString& other) {
  ZaStringData* src = other.m_pData;
  if (src == m_pData) return *this;
  // Checked before sharing: an unowned text is not copied, and its header is not shared either.
  if (src->capacity == -1) {
    takeBlock(other.isEmpty() ? &kEmptyData : newStaticBlock(src->wideText, src->length));
    return *this;
  }
  if (isConstant()) letGo();
  // A locked string keeps its buffer and receives the characters; a source with a negative count
  // cannot be shared.
  if (isLocked() || src->refCount < 0) {
    assignCopy(other.getLength(), other.c_str());
    return *this;
  }
  // Counted first, because takeBlock adopts the reference without adding one.
  ZaInterlockedIncrement(&src->refCount);
  takeBlock(src);
  return *this;
}

ZaString& ZaString::operator=(ZaString&& other) {
  if (this != &other && other.isMovable() && !isConstant() && !isLocked()) {
    release();
    m_pData = other.m_pData;
    other.m_pData = &kEmptyData;
    return *this;
  }
  return *this = static_cast<const ZaString&>(other);
}

ZaString& ZaString::operator=(const wchar_t* text) {
  if (isConstant()) letGo();
  assignCopy(text ? static_cast<int>(std::wcslen(text)) : 0, text);
  return *this;
}

ZaString& ZaString::operator=(wchar_t ch) {
  if (isConstant()) letGo();
  assignCopy(1, &ch);
  return *this;
}

ZaString& ZaString::operator=(const char* text) { return *this = ZaString(text, CP_CNT); }

ZaString& ZaString::operator=(const ZaAnsiString& text) { return *this = ZaString(text); }

// Makes the block writable for `count` characters, replacing it when it is shared or too small.
// The replaced block is returned, not released, since the text about to be copied may lie inside
// it; the caller must release it. Null means the block was kept.
ZaStringData* ZaString::allocBeforeWrite(int count) {
  if (isConstant()) letGo();
  ZaStringData* old = nullptr;
  if (m_pData->refCount > 1 || m_pData->capacity < count) {
    ZaStringData* fresh = newBlock(count);
    old = m_pData;
    m_pData = fresh;
  }
  // The cached narrow form would no longer match the new text.
  m_pData->narrowText.empty();
  return old;
}

void ZaString::assignCopy(int count, const wchar_t* text) {
  if (count == 0) {
    // A locked string is emptied in place so that its buffer stays; otherwise the block is given
    // up.
    if (isLocked()) {
      m_pData->length = 0;
      m_pData->wideText[0] = 0;
      m_pData->narrowText.empty();
    } else {
      release();
    }
    return;
  }
  ZaStringData* old = allocBeforeWrite(count);
  // The source may overlap the same buffer, as in s = s.c_str() + 2, so this has to be a move and
  // not a plain copy.
  std::wmemmove(m_pData->wideText, text, count);
  m_pData->length = count;
  m_pData->wideText[count] = 0;
  // Released only after the copy, through the destructor of a temporary string that takes the
  // block over.
  if (old) {
    ZaString drop;
    drop.m_pData = old;
  }
}

// ---- reading ------------------------------------------------------------------

// A text read in its narrow form is shared by every copy, also across the
// threads of a load: the first reader of its wide form converts it under a
// lock and publishes the buffer last, so no reader sees a half-made text
// and no second buffer is made and lost.
void ZaString::syncUnicode() const {
  ZaStringData* d = m_pData;
  if (std::atomic_ref<wchar_t*>(d->wideText).load(std::memory_order_acquire)) return;
  static std::mutex converting;
  const std::lock_guard<std::mutex> hold(converting);
  // Another thread may have converted the text while this one waited; the mutex already gives the
  // ordering, so a relaxed load is enough.
  if (std::atomic_ref<wchar_t*>(d->wideText).load(std::memory_order_relaxed)) return;
  const ZaAnsiString& narrow = d->narrowText;
  ZaArray<wchar_t> wide(static_cast<unsigned>(narrow.getLength()) * 4 + 1);
  ZaCharMapper::multiByteToWideChar(narrow.codepage(), narrow.c_str(), narrow.getLength(), wide);
  int n = static_cast<int>(wide.length());
  wchar_t* buf = static_cast<wchar_t*>(zarxAlloc(n * sizeof(wchar_t)));
  if (!buf) throw ZaError(eOutOfMemory);
  std::wmemcpy(buf, wide.asArrayPtr(), n);
  // n includes the terminator. Both fields are set before the pointer is published, so a reader
  // that sees the buffer also sees its length.
  d->length = d->capacity = n - 1;
  std::atomic_ref<wchar_t*>(d->wideText).store(buf, std::memory_order_release);
}

int ZaString::getLength() const {
  syncUnicode();
  return m_pData->length;
}

bool ZaString::isEmpty() const {
  const ZaStringData* d = m_pData;
  // Looks at both forms instead of converting: a text still narrow has length 0 without being
  // empty.
  return d->length == 0 && !hasNarrow(d);
}

const wchar_t* ZaString::c_str() const {
  syncUnicode();
  return m_pData->wideText;
}

// Returns the narrow form, making it on first use and keeping it in the block. A string built from
// narrow text gives back those bytes in their own code page, not converted to CP_CNT. The pointer
// lasts only until the string is changed or its block released.
ZaString::operator const char*() const {
  ZaStringData* d = m_pData;
  if (d == &kEmptyData) return ZaAnsiString::kEmptyData.text;
  if (!hasNarrow(d)) {
    if (getLength() == 0) return ZaAnsiString::kEmptyData.text;
    d->narrowText = ZaAnsiString(*this, CP_CNT);
  }
  return d->narrowText.c_str();
}

// Counts bytes of the narrow form, which can differ from getLength in a multibyte code page.
int ZaString::getLengthA() const { return static_cast<int>(std::strlen(static_cast<const char*>(*this))); }

// Gives null instead of converting when no narrow form is held.
const ZaAnsiString* ZaString::getAnsiString() const { return hasNarrow(m_pData) ? &m_pData->narrowText : nullptr; }

int ZaString::compare(const wchar_t* text) const { return std::wcscmp(c_str(), text ? text : kStaticEmpty); }

int ZaString::compare(const char* text) const { return std::strcmp(static_cast<const char*>(*this), text ? text : ""); }

namespace {
// Keys are mostly ASCII: those fold here without the case tables' call.
inline long foldedLower(wchar_t ch) {
  const auto u = static_cast<unsigned long>(ch);
  // One unsigned comparison tests both ends: 'C' gives 67 - 65 = 2 and becomes 99, while '0' wraps
  // to a huge number and stays.
  if (u < 0x80) return static_cast<long>(u - 'A' < 26u ? u + 32 : u);
  return static_cast<long>(ch) + getOffsetToLower(ch);
}
}  // namespace

// Keys compared are mostly spelt alike (the class and service names of the
// run-time dictionaries share long prefixes): equal characters are passed
// over without folding, and only a pair that differs is folded.
int ZaString::iCompare(const wchar_t* text) const {
  const wchar_t* a = c_str();
  const wchar_t* b = text ? text : kStaticEmpty;
  for (;; ++a, ++b) {
    if (*a == *b) {
      // Both texts ended together. When only one has ended, its 0 differs from the other character
      // and sorts first below.
      if (*a == 0) return 0;
      continue;
    }
    const long x = foldedLower(*a);
    const long y = foldedLower(*b);
    if (x != y) return x < y ? -1 : 1;
  }
}

int ZaString::find(wchar_t ch, int start) const {
  if (start < 0) start = 0;
  if (start >= getLength()) return -1;
  const wchar_t* p = std::wcschr(c_str() + start, ch);
  return p ? static_cast<int>(p - c_str()) : -1;
}

int ZaString::find(const wchar_t* text, int start) const {
  if (start < 0) start = 0;
  // A start equal to the length is allowed, so empty text is found at the end: on "abc" from 3 the
  // result is 3.
  if (start > getLength()) return -1;
  const wchar_t* p = std::wcsstr(c_str() + start, text ? text : kStaticEmpty);
  return p ? static_cast<int>(p - c_str()) : -1;
}

int ZaString::reverseFind(wchar_t ch) const {
  const wchar_t* p = std::wcsrchr(c_str(), ch);
  return p ? static_cast<int>(p - c_str()) : -1;
}

// Scans down from `start`, which must not lie beyond the terminator; a negative start finds
// nothing.
int ZaString::reverseFind(wchar_t ch, int start) const {
  const wchar_t* t = c_str();
  for (int i = start; i >= 0; --i)
    if (t[i] == ch) return i;
  return -1;
}

int ZaString::findOneOf(const wchar_t* set) const {
  const wchar_t* p = std::wcspbrk(c_str(), set);
  return p ? static_cast<int>(p - c_str()) : -1;
}

// Clips the range to the text: on "abcdef", mid(4, 10) gives "ef". A negative position counts as 0
// without shortening the count, so mid(-2, 3) gives "abc".
ZaString ZaString::mid(int pos, int count) const {
  int len = getLength();
  int from = pos < 0 ? 0 : pos;
  if (from > len) return ZaString();
  int n = count < 0 ? 0 : count;
  // Compared by subtraction, since from + n could overflow for a very large count.
  if (n > len - from) n = len - from;
  // The whole text is returned as a copy of this string, which can share the block.
  if (pos <= 0 && n == len) return *this;
  return ZaString(c_str() + from, n);
}

ZaString ZaString::left(int count) const {
  int n = count < 0 ? 0 : count;
  return n < getLength() ? ZaString(c_str(), n) : *this;
}

ZaString ZaString::right(int count) const {
  int n = count < 0 ? 0 : count;
  int len = getLength();
  // Asking for 2 of "abcde" starts at 5 - 2 = 3 and gives "de".
  return n < len ? ZaString(c_str() + len - n, n) : *this;
}

ZaString ZaString::spanIncluding(const wchar_t* set) const { return left(static_cast<int>(std::wcsspn(c_str(), set))); }

ZaString ZaString::spanExcluding(const wchar_t* set) const { return left(static_cast<int>(std::wcscspn(c_str(), set))); }

// ---- concatenation ------------------------------------------------------------

ZaString ZaString::concat(const wchar_t* a, int na, const wchar_t* b, int nb) {
  ZaString r;
  // Two empty parts give the shared empty block; the length tests below then keep it from being
  // written and allow null pointers.
  r.m_pData = newBlock(na + nb);
  if (na) std::wmemcpy(r.m_pData->wideText, a, na);
  if (nb) std::wmemcpy(r.m_pData->wideText + na, b, nb);
  return r;
}

ZaString operator+(const ZaString& a, const ZaString& b) {
  return ZaString::concat(a.c_str(), a.getLength(), b.c_str(), b.getLength());
}

ZaString operator+(const ZaString& a, const wchar_t* b) {
  return ZaString::concat(a.c_str(), a.getLength(), b, b ? static_cast<int>(std::wcslen(b)) : 0);
}

ZaString operator+(const wchar_t* a, const ZaString& b) {
  return ZaString::concat(a, a ? static_cast<int>(std::wcslen(a)) : 0, b.c_str(), b.getLength());
}

ZaString operator+(const ZaString& a, wchar_t b) { return ZaString::concat(a.c_str(), a.getLength(), &b, 1); }

ZaString operator+(wchar_t a, const ZaString& b) { return ZaString::concat(&a, 1, b.c_str(), b.getLength()); }

// ---- constant strings -----------------------------------------------------------

ZaConstString::ZaConstString(const wchar_t* text) : m_data{-2, 0, -1, const_cast<wchar_t*>(kStaticEmpty), ZaAnsiString()} {
  useEmbedded(text, text ? static_cast<int>(std::wcslen(text)) : 0);
}

ZaConstString::ZaConstString(const ZaConstString& other)
    : ZaString(), m_data{-2, 0, -1, const_cast<wchar_t*>(kStaticEmpty), ZaAnsiString()} {
  // A constant source is copied by pointing this object's own header at the same characters; any
  // other source follows the normal assignment.
  if (other.isConstant())
    useEmbedded(other.m_data.wideText, other.m_data.length);
  else
    ZaString::operator=(other);
}

// Does not copy the text, which must outlive this object. Any previous block is released before
// the string is pointed at its own header.
void ZaConstString::useEmbedded(const wchar_t* text, int length) {
  release();
  m_data.narrowText.empty();
  m_data.wideText = const_cast<wchar_t*>(text ? text : kStaticEmpty);
  m_data.length = length;
  m_pData = &m_data;
}

// Needed because a generated assignment would also copy m_data, the header that belongs to the
// other object.
ZaConstString& ZaConstString::operator=(const ZaConstString& other) {
  ZaString::operator=(other);
  return *this;
}

ZaConstString& ZaConstString::operator=(const ZaString& other) {
  const ZaStringData* src = other.getData();
  // Unowned text reuses the embedded header without allocating; a source that is already this
  // header goes to the base assignment, which returns at once.
  if (src->capacity == -1 && src != &m_data)
    useEmbedded(src->wideText, src->length);
  else
    ZaString::operator=(other);
  return *this;
}

// Copies the characters, while the constructor from the same type only points at them.
ZaConstString& ZaConstString::operator=(const wchar_t* text) {
  ZaString::operator=(text);
  return *this;
}

ZaConstString& ZaConstString::operator=(wchar_t ch) {
  ZaString::operator=(ch);
  return *this;
}

ZaConstString& ZaConstString::operator=(const char* text) {
  ZaString::operator=(text);
  return *this;
}

ZaConstString& ZaConstString::operator=(const ZaAnsiString& text) {
  ZaString::operator=(text);
  return *this;
}
