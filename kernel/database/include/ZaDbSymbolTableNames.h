// Names of symbol-table records for older files: the suffix counter and
// the routine that makes a name unique in its record's table.
#pragma once

#include "ZaString.h"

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
