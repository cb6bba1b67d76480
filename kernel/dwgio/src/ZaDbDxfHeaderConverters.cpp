/*
 * Turns transparencies and layer ids into header text and back, in pairs of opposite functions. A
 * transparency has two text forms: its serialized word as a signed decimal, or a percentage with
 * the keywords ByLayer, ByBlock and ".". A layer id is written as the layer's name, with "." for
 * no layer. Text that the percentage reader cannot accept raises a ZaError, while the raw-word
 * reader takes whatever digits it finds.
 */
#include "ZaDbDxfHeaderConverters.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "ZaDbDatabase.h"
#include "ZaDbLayerTableRecord.h"
#include "ZaDbSymbolTable.h"
#include "ZaError.h"

namespace zadxf_hdrconv {

const wchar_t* const kConvByLayer = L"ByLayer";
const wchar_t* const kConvByBlock = L"ByBlock";
const wchar_t* const kConvInvalid = L".";

std::string convNarrow(const ZaString& text) {
  std::string out;
  // A character of 128 or above becomes 0x7F, which matches no keyword, digit or blank tested
  // here.
  for (const wchar_t* p = text.c_str(); p && *p; ++p) out.push_back(*p < 128 ? char(*p) : '\x7f');
  return out;
}

std::string convTrimUpper(const ZaString& text) {
  std::string s = convNarrow(text);
  std::size_t first = s.find_first_not_of(" \t"), last = s.find_last_not_of(" \t");
  // Blank text has no first position, and substr would throw on npos, so it is turned into an
  // empty string.
  s = first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
  for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

}  // namespace zadxf_hdrconv

using namespace zadxf_hdrconv;

ZaString convert_from_ZaCmTransparency(const ZaCmTransparency& value, ZaDbDatabase*) {
  // The word is printed as signed, so 0xC0000000 comes out as -1073741824.
  return ZaString(std::to_string(std::int32_t(value.serializeOut())).c_str());
}

ZaCmTransparency convert_to_ZaCmTransparency(const ZaString& text, ZaDbDatabase*) {
  std::string s = convNarrow(text);
  std::size_t i = s.find_first_not_of(" \t\n\r\f\v");
  bool negative = false;
  if (i != std::string::npos && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::uint32_t word = 0;
  // Reading stops at the first non-digit, and text without digits gives 0. Unsigned arithmetic
  // wraps instead of overflowing.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) word = word * 10u + std::uint32_t(s[i] - '0');
  ZaCmTransparency value;
  // Unsigned negation undoes the signed printing: "-1073741824" becomes 0xC0000000 again.
  value.serializeIn(negative ? 0u - word : word);
  return value;
}

ZaString convert_from_ZATTRANSPARENCYDEF(const ZaCmTransparency& value, ZaDbDatabase*) {
  if (value.isByLayer()) return kConvByLayer;
  if (value.isByBlock()) return kConvByBlock;
  if (value.isInvalid()) return kConvInvalid;
  // Alpha 127 is 49.8 percent opaque, rounded to 50, so the text is "50".
  long percent = 100 - std::lround(value.alpha() / 255.0 * 100.0);
  return ZaString(std::to_string(percent).c_str());
}

ZaCmTransparency convert_to_ZATTRANSPARENCYDEF(const ZaString& text, ZaDbDatabase*) {
  std::string s = convTrimUpper(text);
  if (s == "BYLAYER") return ZaCmTransparency(ZaCmTransparency::kByLayer);
  if (s == "BYBLOCK") return ZaCmTransparency(ZaCmTransparency::kByBlock);
  if (s == ".") return ZaCmTransparency(ZaCmTransparency::kErrorValue);
  if (s.empty()) throw ZaError(eInvalidInput);
  // Signs and decimal points are refused here, and the limit of three digits keeps stoi from
  // overflowing.
  if (s.find_first_not_of("0123456789") != std::string::npos || s.size() > 3) throw ZaError(eOutOfRange);
  int percent = std::stoi(s);
  if (percent > 90) throw ZaError(eOutOfRange);
  double opacity = (100 - percent) / 100.0;
  // 50 percent gives 127.5, cut to 127. The cut costs less than 0.4 percent, so writing the value
  // again rounds back to the same percentage.
  return ZaCmTransparency(std::uint8_t(unsigned(opacity * 255.0) & 0xFFu));
}

ZaString convert_from_ZATLAYERIDDEF(const ZaDbObjectId& id, ZaDbDatabase*) {
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  return layer ? layer->getName() : ZaString(kConvInvalid);
}

ZaDbObjectId convert_to_ZATLAYERIDDEF(const ZaString& text, ZaDbDatabase* db) {
  if (text.isEmpty() || convNarrow(text) == "." || !db) return ZaDbObjectId();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  return table ? table->getAt(text) : ZaDbObjectId();
}
