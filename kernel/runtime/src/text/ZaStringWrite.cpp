// Wide strings: the writing operations. Each takes a private copy of a shared
// block first; writers that end up changing nothing take no copy.
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "runtime/text/ZaCharCase.h"
#include "runtime/rx/ZaError.h"
#include "text/ZaFormatLength.h"
#include "runtime/base/ZaMemory.h"
#include "runtime/text/ZaString.h"

namespace {

const wchar_t kConstEmpty[1] = {0};

bool isSpace(wchar_t c, const wchar_t*) { return std::iswspace(static_cast<wint_t>(c)) != 0; }
bool isChar(wchar_t c, const wchar_t* one) { return c == *one; }
bool inSet(wchar_t c, const wchar_t* set) { return c != 0 && std::wcschr(set, c) != nullptr; }

}  // namespace

void ZaString::ownStaticText() {
  ZaStringData* d = m_pData;
  if (d->length == 0) {
    release();
    return;
  }
  wchar_t* buf = static_cast<wchar_t*>(zarxAlloc((d->length + 1) * sizeof(wchar_t)));
  if (!buf) throw ZaError(eOutOfMemory);
  std::wmemcpy(buf, d->wideText, d->length + 1);
  d->wideText = buf;
  d->capacity = d->length;
}

void ZaString::copyBeforeWrite() {
  if (isConstant()) {
    const ZaStringData* src = m_pData;
    ZaStringData* fresh = newBlock(src->length);
    std::wmemcpy(fresh->wideText, src->wideText, src->length);
    m_pData = fresh;
    return;
  }
  syncUnicode();
  ZaStringData* d = m_pData;
  if (d->refCount > 1) {
    ZaStringData* fresh = newBlock(d->length);
    std::wmemcpy(fresh->wideText, d->wideText, d->length);
    takeBlock(fresh);
  } else if (d->refCount == 1 || isLocked()) {
    d->narrowText.empty();
    if (d->capacity == -1) ownStaticText();
  }
}

ZaString& ZaString::setAt(int index, wchar_t ch) {
  copyBeforeWrite();
  m_pData->wideText[index] = ch;
  return *this;
}

ZaString& ZaString::makeUpper() {
  copyBeforeWrite();
  if (m_pData->length) Za_strupr(m_pData->wideText);
  return *this;
}

ZaString& ZaString::makeLower() {
  copyBeforeWrite();
  if (m_pData->length) Za_strlwr(m_pData->wideText);
  return *this;
}

ZaString& ZaString::makeReverse() {
  copyBeforeWrite();
  if (m_pData->length) Za_strrev(m_pData->wideText);
  return *this;
}

int ZaString::insertChars(int pos, const wchar_t* text, int count) {
  ZaString keep;
  if (overlaps(text)) {
    keep = ZaString(text, count);
    text = keep.c_str();
  }
  int len = getLength();
  pos = pos < 0 ? 0 : (pos > len ? len : pos);
  if (m_pData->refCount > 1 || isConstant() || m_pData->capacity < len + count) {
    ZaStringData* fresh = newBlock(len + count);
    std::wmemcpy(fresh->wideText, c_str(), pos);
    std::wmemcpy(fresh->wideText + pos, text, count);
    std::wmemcpy(fresh->wideText + pos + count, c_str() + pos, len - pos);
    takeBlock(fresh);
    return len + count;
  }
  copyBeforeWrite();
  wchar_t* w = m_pData->wideText;
  std::wmemmove(w + pos + count, w + pos, len - pos + 1);
  std::wmemcpy(w + pos, text, count);
  return m_pData->length = len + count;
}

int ZaString::insert(int pos, wchar_t ch) { return insertChars(pos, &ch, 1); }

int ZaString::insert(int pos, const wchar_t* text) {
  if (!text || !*text) return getLength();
  return insertChars(pos, text, static_cast<int>(std::wcslen(text)));
}

int ZaString::deleteChars(int pos, int count) {
  int len = getLength();
  if (pos < 0) pos = 0;
  if (count <= 0 || pos >= len) return len;
  if (count > len - pos) count = len - pos;
  copyBeforeWrite();
  wchar_t* w = m_pData->wideText;
  std::wmemmove(w + pos, w + pos + count, len - pos - count + 1);
  return m_pData->length = len - count;
}

int ZaString::replace(wchar_t oldCh, wchar_t newCh) {
  if (oldCh == newCh) return 0;
  int count = 0, len = getLength();
  for (int i = 0; i < len; ++i) {
    if (m_pData->wideText[i] != oldCh) continue;
    if (count++ == 0) copyBeforeWrite();
    m_pData->wideText[i] = newCh;
  }
  return count;
}

namespace {

// Counts non-overlapping occurrences of `old` (length `n`) within each
// zero-terminated segment of `text[0..length)`.
int countOccurrences(const wchar_t* text, int length, const wchar_t* old, int n) {
  int count = 0;
  for (const wchar_t* seg = text; seg < text + length; seg += std::wcslen(seg) + 1)
    for (const wchar_t* p = std::wcsstr(seg, old); p; p = std::wcsstr(p + n, old)) ++count;
  return count;
}

// Writes `text` with every counted occurrence of `old` replaced into `out`.
void replaceInto(wchar_t* out, const wchar_t* text, int length, const wchar_t* old, int n, const wchar_t* rep, int m) {
  const wchar_t* end = text + length;
  for (const wchar_t* seg = text; seg < end;) {
    const wchar_t* segEnd = seg + std::wcslen(seg);
    for (const wchar_t* p = std::wcsstr(seg, old); p; p = std::wcsstr(seg, old)) {
      out = std::wmemcpy(out, seg, p - seg) + (p - seg);
      out = std::wmemcpy(out, rep, m) + m;
      seg = p + n;
    }
    int rest = static_cast<int>(segEnd - seg) + (segEnd < end ? 1 : 0);
    out = std::wmemcpy(out, seg, rest) + rest;
    seg += rest;
  }
  *out = 0;
}

}  // namespace

int ZaString::replace(const wchar_t* oldText, const wchar_t* newText) {
  if (!oldText || !*oldText) return 0;
  if (!newText) newText = kConstEmpty;
  int len = getLength(), n = static_cast<int>(std::wcslen(oldText)), m = static_cast<int>(std::wcslen(newText));
  int count = countOccurrences(c_str(), len, oldText, n);
  if (count == 0) return 0;
  ZaString keepOld(oldText), keepNew(newText);
  int newLen = len + (m - n) * count;
  ZaString out;
  out.m_pData = newBlock(newLen);
  if (newLen > 0) replaceInto(out.m_pData->wideText, c_str(), len, keepOld.c_str(), n, keepNew.c_str(), m);
  bool inPlace = (m_pData->refCount == 1 || isLocked()) && m_pData->capacity >= newLen;
  if (inPlace) {
    copyBeforeWrite();
    std::wmemcpy(m_pData->wideText, out.c_str(), newLen + 1);
    m_pData->length = newLen;
  } else {
    if (isConstant()) letGo();
    adopt(std::move(out));
  }
  return count;
}

int ZaString::replace(const ZaString& oldText, const ZaString& newText) {
  return replace(oldText.c_str(), newText.c_str());
}

int ZaString::remove(wchar_t ch) {
  int len = getLength(), out = 0;
  for (int i = 0; i < len; ++i) {
    if (m_pData->wideText[i] == ch && out == i) copyBeforeWrite();
    if (m_pData->wideText[i] != ch) m_pData->wideText[out++] = m_pData->wideText[i];
  }
  if (out == len) return 0;
  m_pData->wideText[out] = 0;
  m_pData->length = out;
  return len - out;
}

int ZaString::trimmedLeft(const wchar_t* set, bool (*in)(wchar_t, const wchar_t*)) const {
  int len = getLength(), n = 0;
  while (n < len && in(c_str()[n], set)) ++n;
  return n;
}

int ZaString::trimmedRight(const wchar_t* set, bool (*in)(wchar_t, const wchar_t*)) const {
  int len = getLength(), n = 0;
  while (n < len && in(c_str()[len - 1 - n], set)) ++n;
  return n;
}

// Removes `left` leading and `right` trailing characters.
void ZaString::cutEnds(int left, int right) {
  if (left == 0 && right == 0) return;
  copyBeforeWrite();
  int len = m_pData->length - left - right;
  std::wmemmove(m_pData->wideText, m_pData->wideText + left, len);
  m_pData->wideText[len] = 0;
  m_pData->length = len;
}

ZaString& ZaString::trimLeft() {
  if (!isEmpty()) cutEnds(trimmedLeft(nullptr, isSpace), 0);
  return *this;
}

ZaString& ZaString::trimLeft(wchar_t ch) {
  if (!isEmpty()) cutEnds(trimmedLeft(&ch, isChar), 0);
  return *this;
}

ZaString& ZaString::trimLeft(const wchar_t* set) {
  if (set && *set && !isEmpty()) cutEnds(trimmedLeft(set, inSet), 0);
  return *this;
}

ZaString& ZaString::trimRight() {
  if (!isEmpty()) cutEnds(0, trimmedRight(nullptr, isSpace));
  return *this;
}

ZaString& ZaString::trimRight(wchar_t ch) {
  if (!isEmpty()) cutEnds(0, trimmedRight(&ch, isChar));
  return *this;
}

ZaString& ZaString::trimRight(const wchar_t* set) {
  if (set && *set && !isEmpty()) cutEnds(0, trimmedRight(set, inSet));
  return *this;
}

void ZaString::concatInPlace(int count, const wchar_t* text) {
  if (count == 0) return;
  syncUnicode();
  int len = m_pData->length;
  bool unshared = m_pData->refCount == 1 || isLocked();
  if (unshared && m_pData->capacity >= len + count) {
    std::wmemmove(m_pData->wideText + len, text, count);
    m_pData->length = len + count;
    m_pData->wideText[len + count] = 0;
    m_pData->narrowText.empty();
    return;
  }
  adopt(concat(m_pData->wideText, len, text, count));
}

ZaString& ZaString::operator+=(const ZaString& text) {
  ZaString keep(text);
  concatInPlace(keep.getLength(), keep.c_str());
  return *this;
}

ZaString& ZaString::operator+=(const wchar_t* text) {
  if (text) concatInPlace(static_cast<int>(std::wcslen(text)), text);
  return *this;
}

ZaString& ZaString::operator+=(wchar_t ch) {
  if (ch) concatInPlace(1, &ch);
  return *this;
}

ZaString& ZaString::operator+=(const char* text) { return *this += ZaString(text, CP_CNT); }

void ZaString::empty() {
  if (m_pData->length == 0 && m_pData->narrowText.isEmpty()) return;
  if (isConstant()) {
    m_pData->narrowText.empty();
    m_pData->wideText = const_cast<wchar_t*>(kConstEmpty);
    m_pData->length = 0;
    return;
  }
  release();
}

wchar_t* ZaString::getBuffer(int minCapacity) {
  if (isConstant()) {
    ZaString text(c_str(), getLength());
    letGo();
    adopt(std::move(text));
  }
  syncUnicode();
  ZaStringData* d = m_pData;
  if (d->refCount > 1 || d->capacity < minCapacity) {
    int len = d->length;
    ZaStringData* fresh = newBlock(minCapacity > len ? minCapacity : len);
    std::wmemcpy(fresh->wideText, d->wideText, len + 1);
    fresh->length = len;
    takeBlock(fresh);
  } else if (d != &kEmptyData) {
    d->narrowText.empty();
  }
  return m_pData->wideText;
}

wchar_t* ZaString::getBufferSetLength(int length) {
  wchar_t* buf = getBuffer(length);
  if (m_pData != &kEmptyData) {
    m_pData->length = length;
    buf[length] = 0;
  }
  return buf;
}

int ZaString::releaseBuffer(int length) {
  copyBeforeWrite();
  if (length < -1) throw ZaError(eInvalidInput);
  if (length > m_pData->capacity) throw ZaError(eBufferTooSmall);
  if (m_pData == &kEmptyData) return 0;
  if (length != -1) m_pData->wideText[length] = 0;
  return m_pData->length = static_cast<int>(std::wcslen(m_pData->wideText));
}

wchar_t* ZaString::lockBuffer() {
  wchar_t* buf = getBuffer(0);
  if (m_pData != &kEmptyData) m_pData->refCount = -1;
  return buf;
}

void ZaString::unlockBuffer() {
  if (isLocked()) m_pData->refCount = 1;
}

void ZaString::freeExtra() {
  syncUnicode();
  if (m_pData == &kEmptyData || isConstant()) return;
  m_pData->narrowText.empty();
  if (m_pData->capacity > m_pData->length) adopt(ZaString(m_pData->wideText, m_pData->length));
}

ZaString& ZaString::format(const wchar_t* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  formatV(fmt, args);
  va_end(args);
  return *this;
}

// Prints into a new block, so the format and the arguments may refer to this
// string's own text.
ZaString& ZaString::formatV(const wchar_t* fmt, va_list args) {
  int total = ZaFormatLength::estimate(fmt, args, 2);
  ZaString out;
  out.m_pData = newBlock(total + 1);
  wchar_t* buf = out.m_pData->wideText;
  va_list copy;
  va_copy(copy, args);
  if (std::vswprintf(buf, total + 2, fmt, copy) < 0) buf[total + 1] = 0;
  va_end(copy);
  out.m_pData->length = static_cast<int>(std::wcslen(buf));
  if (isLocked()) {
    assignCopy(out.getLength(), out.c_str());
    return *this;
  }
  if (isConstant()) letGo();
  adopt(std::move(out));
  return *this;
}
