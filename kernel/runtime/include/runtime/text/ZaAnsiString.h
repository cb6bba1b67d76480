// The kernel's 8-bit string: a copy-on-write byte text tagged with the code
// page it is written in. It is also the narrow half of ZaString.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "runtime/text/ZaCodePageId.h"

class ZaString;

/// The shared block of a ZaAnsiString. The bytes follow the fields in the same
/// allocation; `refCount` is -1 for the shared empty block and for a locked
/// buffer.
struct ZaStringDataA {
  int refCount;
  int length;
  int capacity;
  ZaCodePageId codepage;
  char text[1];

  char* data() { return text; }
};

/// A narrow text and its code page. Copies share one block; a write first takes
/// a private copy. The empty string points to the static `kEmptyData` and costs
/// no allocation. Allocation failures throw ZaError(eOutOfMemory) and leave the
/// string unchanged.
class ZaAnsiString {
 public:
  constexpr ZaAnsiString() noexcept : m_pchData(kEmptyData.text) {}
  ZaAnsiString(const char* text);
  ZaAnsiString(char ch, int count);
  ZaAnsiString(const char* text, int count);
  ZaAnsiString(const char* text, ZaCodePageId codepage);
  ZaAnsiString(const char* text, int count, ZaCodePageId codepage);
  ZaAnsiString(const ZaAnsiString& other);
  ZaAnsiString(ZaAnsiString&& other);
  /// Shares `text`'s narrow form when its code page fits `codepage` (or
  /// `codepage` is 0); otherwise converts the wide text into `codepage`.
  ZaAnsiString(const ZaString& text, ZaCodePageId codepage);
  ~ZaAnsiString() { release(); }

  ZaAnsiString& operator=(const ZaAnsiString& other);
  ZaAnsiString& operator=(ZaAnsiString&& other);
  ZaAnsiString& operator=(const char* text);
  ZaAnsiString& operator=(char ch);
  /// Shares the wide string's narrow text, or converts the wide text from the
  /// system code page; the code page field is then not set.
  ZaAnsiString& operator=(const ZaString& text);

  int getLength() const { return getData()->length; }
  bool isEmpty() const { return getData()->length == 0; }
  const char* c_str() const { return m_pchData; }
  operator const char*() const { return m_pchData; }
  /// No bounds check.
  template <class I>
    requires std::is_integral_v<I>
  char operator[](I index) const {
    return m_pchData[index];
  }
  char getAt(int index) const { return m_pchData[index]; }
  ZaStringDataA* getData() const { return reinterpret_cast<ZaStringDataA*>(m_pchData - offsetof(ZaStringDataA, text)); }
  ZaCodePageId codepage() const { return getData()->codepage; }

  int find(char ch, int start = 0) const;
  int find(const char* text, int start = 0) const;
  int reverseFind(char ch) const;
  int findOneOf(const char* set) const;
  ZaAnsiString mid(int pos, int count) const;
  ZaAnsiString mid(int pos) const { return mid(pos, getLength() - pos); }
  ZaAnsiString left(int count) const;
  ZaAnsiString right(int count) const;
  ZaAnsiString spanIncluding(const char* set) const;
  ZaAnsiString spanExcluding(const char* set) const;

  int compare(const char* text) const;
  bool operator==(const ZaAnsiString& o) const { return compare(o.c_str()) == 0; }
  bool operator!=(const ZaAnsiString& o) const { return compare(o.c_str()) != 0; }
  bool operator==(const char* o) const { return compare(o) == 0; }
  bool operator!=(const char* o) const { return compare(o) != 0; }

  /// No bounds check.
  void setAt(int index, char ch);
  ZaAnsiString& makeUpper();
  ZaAnsiString& makeLower();
  ZaAnsiString& makeReverse();
  int insert(int pos, char ch);
  int insert(int pos, const char* text);
  int deleteChars(int pos, int count = 1);
  int replace(char oldCh, char newCh);
  int replace(const char* oldText, const char* newText);
  int remove(char ch);
  ZaAnsiString& trimLeft();
  ZaAnsiString& trimLeft(char ch);
  ZaAnsiString& trimLeft(const char* set);
  ZaAnsiString& trimRight();
  ZaAnsiString& trimRight(char ch);
  ZaAnsiString& trimRight(const char* set);
  ZaAnsiString& operator+=(char ch);
  ZaAnsiString& operator+=(const char* text);
  ZaAnsiString& operator+=(const ZaAnsiString& text);
  void empty();
  /// Tags the text with `codepage`; an empty string first gets a block of its own.
  void setCodepage(ZaCodePageId codepage);

  char* getBuffer(int minCapacity);
  char* getBufferSetLength(int length);
  /// Ends direct access; the length becomes that of the zero-terminated text.
  /// Throws ZaError(eBufferTooSmall) when `length` exceeds the capacity.
  int releaseBuffer(int length = -1);
  char* lockBuffer();
  void unlockBuffer();
  void freeExtra();

  /// Replaces the text by the printf-style result; the buffer is sized by an
  /// estimate from the format and its arguments.
  ZaAnsiString& format(const char* fmt, ...);
  ZaAnsiString& formatV(const char* fmt, va_list args);

  friend ZaAnsiString operator+(const ZaAnsiString& a, const ZaAnsiString& b);
  friend ZaAnsiString operator+(const ZaAnsiString& a, const char* b);
  friend ZaAnsiString operator+(const char* a, const ZaAnsiString& b);
  friend ZaAnsiString operator+(const ZaAnsiString& a, char b);
  friend ZaAnsiString operator+(char a, const ZaAnsiString& b);

  static ZaStringDataA kEmptyData;

 private:
  static ZaStringDataA* newBlock(int capacity);
  static ZaAnsiString concat(const char* a, int na, const char* b, int nb);
  bool isShared() const { return getData()->refCount > 1; }
  bool isLocked() const { return getData()->refCount == -1 && getData() != &kEmptyData; }
  void setBlock(ZaStringDataA* block) { m_pchData = block->text; }
  void release();
  void copyBeforeWrite();
  ZaStringDataA* allocBeforeWrite(int count);
  void assignCopy(int count, const char* text);
  void concatInPlace(int count, const char* text);
  void reallocExact(int capacity);
  void adopt(ZaAnsiString&& other) { std::swap(m_pchData, other.m_pchData); }
  void cutEnds(int left, int right);
  bool overlaps(const char* text) const;

  char* m_pchData;
};
