// Narrow strings: the writing operations. Private copies keep the code page.
#include <cstdio>
#include <cstring>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCharCase.h"
#include "runtime/rx/ZaError.h"
#include "text/ZaFormatLength.h"

// Moves the text into a new block of `capacity` (not below the length),
// keeping the length and the code page.
void ZaAnsiString::reallocExact(int capacity) {
  ZaStringDataA* d = getData();
  ZaAnsiString fresh;
  fresh.setBlock(newBlock(capacity));
  // Capacity 0 yields the static empty block, which already has its terminator and must not be
  // written to.
  if (capacity == 0) return adopt(std::move(fresh));
  // The extra byte carries the terminator along. The new block is complete before adopt installs
  // it, so an allocation that throws leaves this string unchanged.
  std::memcpy(fresh.m_pchData, m_pchData, d->length + 1);
  fresh.getData()->length = d->length;
  fresh.getData()->codepage = d->codepage;
  adopt(std::move(fresh));
}

// Must run before a change in place; otherwise the change would show in every string that shares
// the block. A sole owner keeps its block and its spare capacity.
void ZaAnsiString::copyBeforeWrite() {
  if (isShared()) reallocExact(getLength());
}

// The index must lie inside the text; it is not checked here.
void ZaAnsiString::setAt(int index, char ch) {
  copyBeforeWrite();
  m_pchData[index] = ch;
}

ZaAnsiString& ZaAnsiString::makeUpper() {
  copyBeforeWrite();
  if (getLength()) Za_struprA(m_pchData);
  return *this;
}

ZaAnsiString& ZaAnsiString::makeLower() {
  copyBeforeWrite();
  if (getLength()) Za_strlwrA(m_pchData);
  return *this;
}

ZaAnsiString& ZaAnsiString::makeReverse() {
  copyBeforeWrite();
  if (getLength()) Za_strrevA(m_pchData);
  return *this;
}

// A zero character makes an empty text, so nothing is inserted and the current length comes back.
int ZaAnsiString::insert(int pos, char ch) {
  const char one[2] = {ch, 0};
  return insert(pos, one);
}

int ZaAnsiString::insert(int pos, const char* text) {
  if (!text || !*text) return getLength();
  ZaAnsiString keep;
  // Text taken from this string is copied first, because the reallocation and the shift below
  // would free or move it.
  if (overlaps(text)) text = (keep = ZaAnsiString(text)).c_str();
  int len = getLength(), n = static_cast<int>(std::strlen(text));
  pos = pos < 0 ? 0 : (pos > len ? len : pos);
  copyBeforeWrite();
  if (getData()->capacity < len + n) reallocExact(len + n);
  // Opens a gap of n bytes and moves the terminator with the tail. Inserting "XY" at 1 in "abcd"
  // moves 4 bytes from 1 to 3 and gives "aXYbcd".
  std::memmove(m_pchData + pos + n, m_pchData + pos, len - pos + 1);
  std::memcpy(m_pchData + pos, text, n);
  return getData()->length = len + n;
}

// Returns the remaining length. A count past the end is cut back: position 4 and count 10 in
// "abcdef" become count 2, only the terminator moves, and 4 is returned.
int ZaAnsiString::deleteChars(int pos, int count) {
  int len = getLength();
  if (pos < 0) pos = 0;
  copyBeforeWrite();
  if (count <= 0 || pos >= len) return len;
  if (count > len - pos) count = len - pos;
  std::memmove(m_pchData + pos, m_pchData + pos + count, len - pos - count + 1);
  return getData()->length = len - count;
}

int ZaAnsiString::replace(char oldCh, char newCh) {
  // Equal characters change nothing, so a shared block is not copied for them.
  if (oldCh == newCh) return 0;
  copyBeforeWrite();
  int count = 0;
  for (int i = 0; i < getLength(); ++i)
    if (m_pchData[i] == oldCh) {
      m_pchData[i] = newCh;
      ++count;
    }
  return count;
}

namespace {

// The text may hold embedded zero bytes, where strstr stops, so each zero-terminated segment is
// searched in turn. Matches do not overlap: "aa" is found once in "aaa". The pattern must not be
// empty, or the inner loop would not advance.
int countOccurrences(const char* text, int length, const char* old, int n) {
  int count = 0;
  for (const char* seg = text; seg < text + length; seg += std::strlen(seg) + 1)
    for (const char* p = std::strstr(seg, old); p; p = std::strstr(p + n, old)) ++count;
  return count;
}

// Walks segments and matches exactly as countOccurrences does, because the caller sized the output
// from that count. The output must not overlap the inputs and needs one byte more for the final
// terminator.
void replaceInto(char* out, const char* text, int length, const char* old, int n, const char* rep, int m) {
  const char* end = text + length;
  for (const char* seg = text; seg < end;) {
    const char* segEnd = seg + std::strlen(seg);
    for (const char* p = std::strstr(seg, old); p; p = std::strstr(seg, old)) {
      out = static_cast<char*>(std::memcpy(out, seg, p - seg)) + (p - seg);
      out = static_cast<char*>(std::memcpy(out, rep, m)) + m;
      seg = p + n;
    }
    // An embedded zero byte is copied with its segment; the zero at the very end is left to the
    // closing write.
    int rest = static_cast<int>(segEnd - seg) + (segEnd < end ? 1 : 0);
    out = static_cast<char*>(std::memcpy(out, seg, rest)) + rest;
    seg += rest;
  }
  *out = 0;
}

}  // namespace

int ZaAnsiString::replace(const char* oldText, const char* newText) {
  if (!oldText || !*oldText) return 0;
  if (!newText) newText = "";
  int len = getLength(), n = static_cast<int>(std::strlen(oldText)), m = static_cast<int>(std::strlen(newText));
  int count = countOccurrences(m_pchData, len, oldText, n);
  if (count == 0) return 0;
  // Replacing "-" by "--" in "a-b-c" gives 5 + (2 - 1) * 2 = 7.
  int newLen = len + (m - n) * count;
  ZaAnsiString out;
  out.setBlock(newBlock(newLen));
  // The result is built in a separate block from copies of both arguments, so they may point into
  // this string.
  ZaAnsiString keepOld(oldText), keepNew(newText);
  if (newLen > 0) replaceInto(out.m_pchData, m_pchData, len, keepOld.c_str(), n, keepNew.c_str(), m);
  // A private block with room is kept, so its capacity and address survive, which matters while
  // the buffer is locked.
  if (!isShared() && getData()->capacity >= newLen && getData() != &kEmptyData) {
    std::memcpy(m_pchData, out.m_pchData, newLen + 1);
    getData()->length = newLen;
  } else {
    if (out.getData() != &kEmptyData) out.getData()->codepage = codepage();
    adopt(std::move(out));
  }
  return count;
}

// Kept characters are packed towards the front, where out never passes i. Removing '-' from "a-b-"
// leaves "ab" and returns 2.
int ZaAnsiString::remove(char ch) {
  copyBeforeWrite();
  int len = getLength(), out = 0;
  for (int i = 0; i < len; ++i)
    if (m_pchData[i] != ch) m_pchData[out++] = m_pchData[i];
  // With nothing removed there is nothing to write, which also keeps an empty string from touching
  // the static block.
  if (out == len) return 0;
  m_pchData[out] = 0;
  getData()->length = out;
  return len - out;
}

// The caller must have made the block private, and left + right must not exceed the length.
// Cutting 2 and 1 from "  ab " moves 2 bytes to the front and gives length 2.
void ZaAnsiString::cutEnds(int left, int right) {
  // Also covers the empty string, whose static block must not be written to.
  if (left == 0 && right == 0) return;
  int len = getLength() - left - right;
  std::memmove(m_pchData, m_pchData + left, len);
  m_pchData[len] = 0;
  getData()->length = len;
}

namespace {

// Bounded by len, so text made up wholly of matching characters gives len and is trimmed to
// nothing.
template <class In>
int leadingRun(const char* text, int len, In in) {
  int n = 0;
  while (n < len && in(text[n])) ++n;
  return n;
}

template <class In>
int trailingRun(const char* text, int len, In in) {
  int n = 0;
  while (n < len && in(text[len - 1 - n])) ++n;
  return n;
}

}  // namespace

ZaAnsiString& ZaAnsiString::trimLeft() { return trimLeft(' '); }

ZaAnsiString& ZaAnsiString::trimLeft(char ch) {
  copyBeforeWrite();
  cutEnds(leadingRun(m_pchData, getLength(), [ch](char c) { return c == ch; }), 0);
  return *this;
}

ZaAnsiString& ZaAnsiString::trimLeft(const char* set) {
  if (!set || !*set) return *this;
  copyBeforeWrite();
  // strchr also finds the terminator of the set, so without the test for c an embedded zero byte
  // would be trimmed as if it were listed.
  cutEnds(leadingRun(m_pchData, getLength(), [set](char c) { return c && std::strchr(set, c); }), 0);
  return *this;
}

ZaAnsiString& ZaAnsiString::trimRight() { return trimRight(' '); }

ZaAnsiString& ZaAnsiString::trimRight(char ch) {
  copyBeforeWrite();
  cutEnds(0, trailingRun(m_pchData, getLength(), [ch](char c) { return c == ch; }));
  return *this;
}

ZaAnsiString& ZaAnsiString::trimRight(const char* set) {
  copyBeforeWrite();
  if (set && *set) cutEnds(0, trailingRun(m_pchData, getLength(), [set](char c) { return c && std::strchr(set, c); }));
  return *this;
}

void ZaAnsiString::concatInPlace(int count, const char* text) {
  if (count == 0) return;
  int len = getLength();
  if (!isShared() && getData()->capacity >= len + count) {
    std::memmove(m_pchData + len, text, count);
    m_pchData[len + count] = 0;
    getData()->length = len + count;
    return;
  }
  // concat reads both parts before adopt lets go of the old block, so the added text may lie in
  // it. The code page is set again because concat leaves it undefined.
  ZaAnsiString joined = concat(m_pchData, len, text, count);
  joined.getData()->codepage = codepage();
  adopt(std::move(joined));
}

ZaAnsiString& ZaAnsiString::operator+=(char ch) {
  concatInPlace(1, &ch);
  return *this;
}

ZaAnsiString& ZaAnsiString::operator+=(const char* text) {
  if (text) concatInPlace(static_cast<int>(std::strlen(text)), text);
  return *this;
}

ZaAnsiString& ZaAnsiString::operator+=(const ZaAnsiString& text) {
  // Holds its own reference or copy, so that in s += s the appended text outlives the change of
  // block.
  ZaAnsiString keep(text);
  concatInPlace(keep.getLength(), keep.c_str());
  return *this;
}

void ZaAnsiString::empty() {
  if (isEmpty()) return;
  // A locked block stays in place and is only cut to length 0, because its buffer address has been
  // handed out.
  if (isLocked()) {
    getData()->length = 0;
    m_pchData[0] = 0;
    return;
  }
  release();
}

void ZaAnsiString::setCodepage(ZaCodePageId codepage) {
  // The static block cannot carry a code page of its own, so an empty string first gets a real
  // block. Its length is put back to 0 because newBlock sets it to the capacity of 1.
  if (getData() == &kEmptyData) {
    setBlock(newBlock(1));
    getData()->length = 0;
    m_pchData[0] = 0;
  }
  getData()->codepage = codepage;
}

// The existing text and length are kept, even when minCapacity is smaller. After writing, the
// caller sets the new length through releaseBuffer.
char* ZaAnsiString::getBuffer(int minCapacity) {
  if (isShared() || getData()->capacity < minCapacity) reallocExact(minCapacity > getLength() ? minCapacity : getLength());
  return m_pchData;
}

char* ZaAnsiString::getBufferSetLength(int length) {
  char* buf = getBuffer(length);
  if (getData() == &kEmptyData) return buf;
  getData()->length = length;
  // The caller is about to supply new bytes, so the old code page no longer describes them.
  getData()->codepage = CP_UNDEFINED;
  buf[length] = 0;
  return buf;
}

int ZaAnsiString::releaseBuffer(int length) {
  copyBeforeWrite();
  if (length < -1) throw ZaError(eInvalidInput);
  if (length > getData()->capacity) throw ZaError(eBufferTooSmall);
  if (getData() == &kEmptyData) return 0;
  // With -1 the length is measured up to the first zero byte. Any other value puts a terminator
  // there first, yet an earlier zero still wins: "abc" released with 10 ends up with length 3.
  if (length != -1) m_pchData[length] = 0;
  return getData()->length = static_cast<int>(std::strlen(m_pchData));
}

char* ZaAnsiString::lockBuffer() {
  // Makes the block private first; setting the count to -1 on a shared block would destroy the
  // count of its other owners.
  char* buf = getBuffer(0);
  if (getData() != &kEmptyData) getData()->refCount = -1;
  return buf;
}

void ZaAnsiString::unlockBuffer() {
  // A locked block has one owner, so the count goes back to 1 and it can be shared again.
  if (isLocked()) getData()->refCount = 1;
}

void ZaAnsiString::freeExtra() {
  if (getData()->capacity > getLength()) reallocExact(getLength());
}

ZaAnsiString& ZaAnsiString::format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  formatV(fmt, args);
  va_end(args);
  return *this;
}

// Prints into a new block, so the format and the arguments may refer to this
// string's own text.
ZaAnsiString& ZaAnsiString::formatV(const char* fmt, va_list args) {
  int total = ZaFormatLength::estimate(fmt, args, 1);
  if (total == 0) {
    *this = "";
    return *this;
  }
  ZaAnsiString out;
  // total serves as an upper limit: vsnprintf writes at most total + 1 bytes with the terminator,
  // and the real length is measured afterwards.
  out.setBlock(newBlock(total));
  va_list copy;
  va_copy(copy, args);
  std::vsnprintf(out.m_pchData, total + 1, fmt, copy);
  va_end(copy);
  out.getData()->length = static_cast<int>(std::strlen(out.m_pchData));
  // Assignment copies into the locked block when it has room, where adopt would replace it.
  if (isLocked()) return *this = out;
  adopt(std::move(out));
  return *this;
}
