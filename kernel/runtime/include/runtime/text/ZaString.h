// The kernel's text type: a copy-on-write UTF-32 string that may hold its text
// in narrow form until the wide text is needed, and caches a narrow form.
#pragma once

#include <cstdarg>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCodePageId.h"

/// The shared block of a ZaString. `refCount` is 1 or more for an ordinary
/// block, -1 for the shared empty block and for a locked buffer, -2 for the
/// block embedded in a ZaConstString. `capacity` is -1 when `wideText` is
/// static text the block does not own. `wideText` is null while the text
/// exists only as the pending `narrowText`.
struct ZaStringData {
  int refCount;
  int length;
  int capacity;
  wchar_t* wideText;
  ZaAnsiString narrowText;
};

/// A wide string. Copies share one block and a write first takes a private copy.
/// Every empty string points to `kEmptyData` and costs no allocation; narrow
/// input is converted on first use of the wide text. Allocation failures throw
/// ZaError(eOutOfMemory) and leave the string unchanged.
class ZaString {
 public:
  constexpr ZaString() noexcept : m_pData(&kEmptyData) {}
  ZaString(const wchar_t* text);
  /// Throws ZaError(eInvalidInput) for a negative count.
  ZaString(const wchar_t* text, int count);
  ZaString(wchar_t ch, int count);
  /// A pending narrow text in `codepage`; converted when the wide text is read.
  ZaString(const char* text, ZaCodePageId codepage = CP_CNT);
  ZaString(const char* text, int count, ZaCodePageId codepage = CP_CNT);
  ZaString(const ZaAnsiString& text);
  ZaString(const ZaString& other);
  ZaString(ZaString&& other);
  ~ZaString() { release(); }

  ZaString& operator=(const ZaString& other);
  ZaString& operator=(ZaString&& other);
  ZaString& operator=(const wchar_t* text);
  ZaString& operator=(wchar_t ch);
  ZaString& operator=(const char* text);
  ZaString& operator=(const ZaAnsiString& text);

  int getLength() const;
  bool isEmpty() const;
  const wchar_t* c_str() const;
  operator const wchar_t*() const { return c_str(); }
  /// The narrow form (pending text or cache), built from the system code page
  /// on first use.
  explicit operator const char*() const;
  int getLengthA() const;
  /// No bounds check: `index` must lie in 0..length.
  wchar_t getAt(int index) const { return c_str()[index]; }
  template <class I>
    requires std::is_integral_v<I>
  wchar_t operator[](I index) const {
    return c_str()[index];
  }
  ZaStringData* getData() const { return m_pData; }
  /// The narrow text held by the block, or null.
  const ZaAnsiString* getAnsiString() const;
  bool isUnicodeNotInSync() const { return m_pData->wideText == nullptr; }

  int compare(const wchar_t* text) const;
  int compare(const ZaString& text) const { return compare(text.c_str()); }
  int compare(const char* text) const;
  /// Case-insensitive comparison through the runtime's own case tables, so the
  /// result does not depend on the process locale.
  int iCompare(const wchar_t* text) const;
  int iCompare(const ZaString& text) const { return iCompare(text.c_str()); }
  bool operator==(const ZaString& o) const { return compare(o) == 0; }
  bool operator!=(const ZaString& o) const { return compare(o) != 0; }
  bool operator<(const ZaString& o) const { return compare(o) < 0; }
  bool operator>(const ZaString& o) const { return compare(o) > 0; }
  bool operator==(const wchar_t* o) const { return compare(o) == 0; }
  bool operator!=(const wchar_t* o) const { return compare(o) != 0; }
  bool operator==(const char* o) const { return compare(o) == 0; }
  bool operator!=(const char* o) const { return compare(o) != 0; }

  /// The ordering of case-insensitive maps and dictionaries.
  struct lessnocase {
    bool operator()(const ZaString& a, const ZaString& b) const { return a.iCompare(b) < 0; }
  };

  int find(wchar_t ch, int start = 0) const;
  int find(const wchar_t* text, int start = 0) const;
  int reverseFind(wchar_t ch) const;
  /// Searches from `start` down to 0; `start` must not exceed the last index.
  int reverseFind(wchar_t ch, int start) const;
  int findOneOf(const wchar_t* set) const;
  ZaString mid(int pos, int count) const;
  ZaString mid(int pos) const { return mid(pos, getLength() - pos); }
  ZaString left(int count) const;
  ZaString right(int count) const;
  ZaString spanIncluding(const wchar_t* set) const;
  ZaString spanExcluding(const wchar_t* set) const;

  /// No bounds check.
  ZaString& setAt(int index, wchar_t ch);
  ZaString& makeUpper();
  ZaString& makeLower();
  ZaString& makeReverse();
  int insert(int pos, wchar_t ch);
  int insert(int pos, const wchar_t* text);
  int insert(int pos, const ZaString& text) { return insert(pos, text.c_str()); }
  int deleteChars(int pos, int count = 1);
  int replace(wchar_t oldCh, wchar_t newCh);
  int replace(const wchar_t* oldText, const wchar_t* newText);
  int replace(const ZaString& oldText, const ZaString& newText);
  int remove(wchar_t ch);
  ZaString& trimLeft();
  ZaString& trimLeft(wchar_t ch);
  ZaString& trimLeft(const wchar_t* set);
  ZaString& trimRight();
  ZaString& trimRight(wchar_t ch);
  ZaString& trimRight(const wchar_t* set);
  ZaString& operator+=(const ZaString& text);
  ZaString& operator+=(const wchar_t* text);
  ZaString& operator+=(wchar_t ch);
  ZaString& operator+=(const char* text);
  void empty();

  /// Direct write access to a buffer of capacity at least `minCapacity`.
  wchar_t* getBuffer(int minCapacity);
  wchar_t* getBufferSetLength(int length);
  /// Ends direct access; the length becomes that of the zero-terminated text.
  /// Throws ZaError(eBufferTooSmall) when `length` exceeds the capacity.
  int releaseBuffer(int length = -1);
  /// Like getBuffer(0); no other string shares the block until unlockBuffer.
  wchar_t* lockBuffer();
  void unlockBuffer();
  void freeExtra();

  /// Replaces the text by the printf-style result. The arguments may refer to
  /// this string's own text.
  ZaString& format(const wchar_t* fmt, ...);
  ZaString& formatV(const wchar_t* fmt, va_list args);

  friend ZaString operator+(const ZaString& a, const ZaString& b);
  friend ZaString operator+(const ZaString& a, const wchar_t* b);
  friend ZaString operator+(const wchar_t* a, const ZaString& b);
  friend ZaString operator+(const ZaString& a, wchar_t b);
  friend ZaString operator+(wchar_t a, const ZaString& b);

  static ZaStringData kEmptyData;
  static const ZaString kEmpty;

 protected:
  static ZaStringData* newBlock(int capacity, bool headerOnly = false);
  static ZaStringData* newStaticBlock(const wchar_t* text, int length);
  static ZaStringData* newPendingBlock(const ZaAnsiString& narrow);
  static ZaString concat(const wchar_t* a, int na, const wchar_t* b, int nb);
  static void freeData(ZaStringData* block);
  bool isConstant() const { return m_pData->refCount == -2; }
  bool isMovable() const { return m_pData->refCount > 0 || m_pData == &kEmptyData; }
  bool isLocked() const { return m_pData->refCount == -1 && m_pData != &kEmptyData; }
  void letGo() { m_pData = &kEmptyData; }
  void release();
  void syncUnicode() const;
  void copyBeforeWrite();
  ZaStringData* allocBeforeWrite(int count);
  void assignCopy(int count, const wchar_t* text);
  void concatInPlace(int count, const wchar_t* text);
  void takeBlock(ZaStringData* block);
  void adopt(ZaString&& other) {
    ZaStringData* block = other.m_pData;
    other.m_pData = m_pData;
    m_pData = block;
  }
  void ownStaticText();
  int insertChars(int pos, const wchar_t* text, int count);
  int trimmedLeft(const wchar_t* set, bool (*in)(wchar_t, const wchar_t*)) const;
  int trimmedRight(const wchar_t* set, bool (*in)(wchar_t, const wchar_t*)) const;
  void cutEnds(int left, int right);
  bool overlaps(const wchar_t* text) const;

  ZaStringData* m_pData;
};

/// A ZaString over a static wide text: its block is embedded and the text is
/// neither copied nor freed. A write gives the string a private copy.
class ZaConstString : public ZaString {
 public:
  /// `text` must outlive the string (static data).
  ZaConstString(const wchar_t* text);
  ZaConstString(const ZaConstString& other);
  ~ZaConstString() {
    if (isConstant()) letGo();
  }
  ZaConstString& operator=(const ZaConstString& other);
  /// A source over static text is taken through the embedded block again.
  ZaConstString& operator=(const ZaString& other);
  ZaConstString& operator=(const wchar_t* text);
  ZaConstString& operator=(wchar_t ch);
  ZaConstString& operator=(const char* text);
  ZaConstString& operator=(const ZaAnsiString& text);
  operator const wchar_t*() const { return c_str(); }

 private:
  void useEmbedded(const wchar_t* text, int length);

  ZaStringData m_data;
};

/// Hash of the text up to its first zero character; equals the standard hash
/// of a wide string with that text.
template <>
struct std::hash<ZaString> {
  std::size_t operator()(const ZaString& s) const noexcept {
    return std::hash<std::wstring_view>{}(std::wstring_view(s.c_str()));
  }
};
