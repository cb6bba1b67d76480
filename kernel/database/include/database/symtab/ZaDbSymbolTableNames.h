// Names of symbol-table records for older files: the suffix counter and
// the routine that makes a name unique in its record's table.
#pragma once

#include "runtime/text/ZaCodePageId.h"
#include "runtime/text/ZaString.h"

class ZaDbSymbolTableRecord;

/// Suffixes "0" ... "9", "A" ... "Z", "00" ... "ZZ", "000" ...: every
/// string over the 36 digits, shorter ones first; at most 7 places.
class ZaExtendSymNameCounter {
 public:
  ZaExtendSymNameCounter();
  /// The current suffix.
  const char* getBuf() const { return m_buf + m_first; }
  /// The next suffix; eOutOfRange beyond 7 places.
  void increment();
  ZaExtendSymNameCounter operator++(int) {
    ZaExtendSymNameCounter before = *this;
    increment();
    return before;
  }

 private:
  static constexpr int kPlaces = 7;
  char m_buf[kPlaces + 1];
  int m_first = kPlaces - 1;
};

/// Changes `name` until no live record of `record`'s table has it: the
/// name, then the name followed by the counter's suffixes, cut from the
/// end so that the result stays within 25 characters plus the suffix's
/// length. Throws when the owner does not open as a table.
void adjustRecordName(const ZaDbSymbolTableRecord* record, ZaString& name);

/// False for the characters older names may not hold besides those a code
/// page lacks: space, ".", "(", ")", "[", "]", "+" and "&".
bool zaIsValidR14Char(wchar_t ch);

/// The characters of a symbol name with the code page it will be stored
/// in. Throws ZaError(eInvalidInput) for 65535 characters or more.
class ZaNameIterator {
 public:
  ZaNameIterator(const ZaString& name, ZaCodePageId codePage);
  int length() const { return m_name.getLength(); }
  /// The first position of `ch`, or -1.
  int find(wchar_t ch) const { return m_name.find(ch); }
  /// The first or last `n` characters (the whole name for n >= length).
  ZaString left(int n) const;
  ZaString right(int n) const;
  /// The old-format form: a leading "*" kept, every character the code
  /// page cannot hold or zaIsValidR14Char refuses replaced by "_", then
  /// upper-cased.
  ZaString convertToR14Name() const;

 private:
  bool representable(wchar_t ch) const;
  ZaString m_name;
  ZaCodePageId m_codePage;
};
