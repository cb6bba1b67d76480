// Record names for older files.
#include "database/symtab/ZaDbSymbolTableNames.h"

#include <cstring>

#include "runtime/text/ZaCharMapper.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

// All places start as "0" with a closing null, so a place that increment() brings into use already
// holds a valid digit.
ZaExtendSymNameCounter::ZaExtendSymNameCounter() {
  std::memset(m_buf, '0', kPlaces);
  m_buf[kPlaces] = '\0';
}

// Counts in the digits 0-9 and then A-Z: "09" becomes "0A" and "0Z" becomes "10". When every place
// in use is "Z" they all return to "0" and one more place opens, so "Z" is followed by "00". Past
// the last place it throws.
void ZaExtendSymNameCounter::increment() {
  for (int i = kPlaces - 1; i >= m_first; --i) {
    char& digit = m_buf[i];
    if (digit != 'Z') {
      digit = digit == '9' ? 'A' : char(digit + 1);
      return;
    }
    digit = '0';
  }
  if (m_first == 0) throw ZaError(eOutOfRange);
  m_buf[--m_first] = '0';
}

// Tries the name itself first, so a free name comes back unchanged, then suffixes until the table
// has no such name.
void adjustRecordName(const ZaDbSymbolTableRecord* record, ZaString& name) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(record->ownerId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  const int length = name.getLength();
  ZaExtendSymNameCounter counter;
  ZaString candidate = name;
  while (table->has(candidate)) {
    const ZaString suffix(counter.getBuf());
    const int keep = length - suffix.getLength();
    // Past 25 characters the suffix overwrites the tail instead of extending the name: 25
    // characters with suffix "0" keep 24 and stay 25 long.
    if (suffix.getLength() + length > 25) {
      candidate = keep > 0 ? ZaString(name.c_str(), keep) + suffix : suffix;
    } else {
      candidate = name + suffix;
    }
    counter.increment();
  }
  name = candidate;
}

bool zaIsValidR14Char(wchar_t ch) {
  switch (ch) {
    case L' ': case L'.': case L'(': case L')': case L'[': case L']': case L'+': case L'&': return false;
    default: return true;
  }
}

ZaNameIterator::ZaNameIterator(const ZaString& name, ZaCodePageId codePage) : m_name(name), m_codePage(codePage) {
  if (name.getLength() >= 65535) throw ZaError(eInvalidInput);
}

ZaString ZaNameIterator::left(int n) const { return n >= length() ? m_name : m_name.left(n < 0 ? 0 : n); }

ZaString ZaNameIterator::right(int n) const {
  return n >= length() ? m_name : m_name.mid(length() - (n < 0 ? 0 : n));
}

// ASCII passes without asking the code page.
bool ZaNameIterator::representable(wchar_t ch) const {
  unsigned int code = 0;
  return ch <= 127 || ZaCharMapper::unicodeToCodepage(ch, m_codePage, code) == eOk;
}

// Each character gives one character, the unusable ones an underscore: "My Layer.1" becomes
// "MY_LAYER_1".
ZaString ZaNameIterator::convertToR14Name() const {
  ZaString out;
  for (int i = 0; i < length(); ++i) {
    const wchar_t ch = m_name.getAt(i);
    const bool keep = (i == 0 && ch == L'*') || (representable(ch) && zaIsValidR14Char(ch));
    out += keep ? ch : L'_';
  }
  out.makeUpper();
  return out;
}
