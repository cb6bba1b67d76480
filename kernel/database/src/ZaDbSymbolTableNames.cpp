// Record names for older files.
#include "ZaDbSymbolTableNames.h"

#include <cstring>

#include "ZaDbSymbolTable.h"
#include "ZaError.h"

ZaExtendSymNameCounter::ZaExtendSymNameCounter() {
  std::memset(m_buf, '0', kPlaces);
  m_buf[kPlaces] = '\0';
}

void ZaExtendSymNameCounter::increment() {
  // Counts like an odometer over 0-9 then A-Z, from the right: 9 becomes A, and Z becomes 0 with a
  // carry.
  for (int i = kPlaces - 1; i >= m_first; --i) {
    char& digit = m_buf[i];
    if (digit != 'Z') {
      digit = digit == '9' ? 'A' : char(digit + 1);
      return;
    }
    digit = '0';
  }
  if (m_first == 0) throw ZaError(eOutOfRange);
  // A carry out of the leftmost place adds one more zero in front, so "Z" is followed by "00".
  m_buf[--m_first] = '0';
}

void adjustRecordName(const ZaDbSymbolTableRecord* record, ZaString& name) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(record->ownerId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  const int length = name.getLength();
  ZaExtendSymNameCounter counter;
  ZaString candidate = name;
  while (table->has(candidate)) {
    const ZaString suffix(counter.getBuf());
    const int keep = length - suffix.getLength();
    // Past 25 characters the suffix replaces the tail of the name: 24 characters with a suffix of
    // 2 keep 22, giving 24 again.
    if (suffix.getLength() + length > 25) {
      candidate = keep > 0 ? ZaString(name.c_str(), keep) + suffix : suffix;
    } else {
      candidate = name + suffix;
    }
    counter.increment();
  }
  name = candidate;
}
