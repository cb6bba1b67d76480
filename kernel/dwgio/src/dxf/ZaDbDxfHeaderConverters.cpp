/*
 * Converts header variable values to text and back, in pairs of free functions: `convert_from_`
 * writes the text and `convert_to_` reads it. Styles are found by name in a dictionary of the
 * database and layers in its layer table, so those readers need a database and give a null id
 * without one. The four style pairs share two helpers and differ only in the dictionary and the
 * default name they pass. Text that cannot be used throws in some readers and gives a null result
 * in others, so a caller must be ready for both.
 */
#include "dwgio/dxf/ZaDbDxfHeaderConverters.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/root/ZaDbBaseUnitsFormatter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadxf_hdrconv {

// These are the spellings written out; the reader upper-cases its text first, so it takes them in
// any case.
const wchar_t* const kConvByLayer = L"ByLayer";
const wchar_t* const kConvByBlock = L"ByBlock";
// Written for an invalid transparency and also for a layer that cannot be opened; both readers
// turn it back into their own "no value".
const wchar_t* const kConvInvalid = L".";

// Each character outside ASCII becomes 0x7F, which matches no digit, blank or keyword, so such
// text fails the later comparisons instead of passing as something else. A null text gives an
// empty string.
std::string convNarrow(const ZaString& text) {
  std::string out;
  for (const wchar_t* p = text.c_str(); p && *p; ++p) out.push_back(*p < 128 ? char(*p) : '\x7f');
  return out;
}

// Only blanks and tabs are trimmed, and text made of nothing else becomes empty. The case change
// covers ASCII letters alone and so does not depend on the locale.
std::string convTrimUpper(const ZaString& text) {
  std::string s = convNarrow(text);
  std::size_t first = s.find_first_not_of(" \t"), last = s.find_last_not_of(" \t");
  s = first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
  for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

}  // namespace zadxf_hdrconv

using namespace zadxf_hdrconv;

// The word is written as a signed 32-bit number, so one with its top bit set comes out negative:
// 0xFFFFFFFF is written as "-1".
ZaString convert_from_ZaCmTransparency(const ZaCmTransparency& value, ZaDbDatabase*) {
  return ZaString(std::to_string(std::int32_t(value.serializeOut())).c_str());
}

// Reads what the function above writes. It never throws for bad text: reading stops at the first
// character that is not a digit, and text without digits gives the word 0.
ZaCmTransparency convert_to_ZaCmTransparency(const ZaString& text, ZaDbDatabase*) {
  std::string s = convNarrow(text);
  std::size_t i = s.find_first_not_of(" \t\n\r\f\v");
  bool negative = false;
  if (i != std::string::npos && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::uint32_t word = 0;
  // Unsigned arithmetic wraps at 32 bits, so "-1" is read as 1 and then negated to 0xFFFFFFFF, the
  // word it was written from.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) word = word * 10u + std::uint32_t(s[i] - '0');
  ZaCmTransparency value;
  value.serializeIn(negative ? 0u - word : word);
  return value;
}

// Gives the transparency in percent, the reverse of the stored opacity: alpha 255 gives 0, and
// alpha 127 is 49.8 percent opaque, rounds to 50 and gives 50. The special states are tested first
// because they have no percentage.
ZaString convert_from_ZATTRANSPARENCYDEF(const ZaCmTransparency& value, ZaDbDatabase*) {
  if (value.isByLayer()) return kConvByLayer;
  if (value.isByBlock()) return kConvByBlock;
  if (value.isInvalid()) return kConvInvalid;
  long percent = 100 - std::lround(value.alpha() / 255.0 * 100.0);
  return ZaString(std::to_string(percent).c_str());
}

ZaCmTransparency convert_to_ZATTRANSPARENCYDEF(const ZaString& text, ZaDbDatabase*) {
  std::string s = convTrimUpper(text);
  if (s == "BYLAYER") return ZaCmTransparency(ZaCmTransparency::kByLayer);
  if (s == "BYBLOCK") return ZaCmTransparency(ZaCmTransparency::kByBlock);
  if (s == ".") return ZaCmTransparency(ZaCmTransparency::kErrorValue);
  if (s.empty()) throw ZaError(eInvalidInput);
  // Digits alone and at most three of them, so `stoi` below can neither throw nor overflow. A sign
  // or a decimal point is refused here too.
  if (s.find_first_not_of("0123456789") != std::string::npos || s.size() > 3) throw ZaError(eOutOfRange);
  int percent = std::stoi(s);
  if (percent > 90) throw ZaError(eOutOfRange);
  double opacity = (100 - percent) / 100.0;
  // The fraction is cut off: 90 percent gives 0.1 * 255 = 25.5 and so alpha 25. Written out again,
  // 25 is 9.8 percent opaque, rounds to 10 and gives 90, so the value survives the round trip.
  return ZaCmTransparency(std::uint8_t(unsigned(opacity * 255.0) & 0xFFu));
}

ZaString convert_from_ZATLAYERIDDEF(const ZaDbObjectId& id, ZaDbDatabase*) {
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  return layer ? layer->getName() : ZaString(kConvInvalid);
}

// Empty text, "." and a missing database all mean no layer. The text is not trimmed, so a "." with
// blanks around it is looked up as a layer name.
ZaDbObjectId convert_to_ZATLAYERIDDEF(const ZaString& text, ZaDbDatabase* db) {
  if (text.isEmpty() || convNarrow(text) == "." || !db) return ZaDbObjectId();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  return table ? table->getAt(text) : ZaDbObjectId();
}

namespace zadxf_hdrconv {

using DictIdOf = ZaDbObjectId (ZaDbDatabase::*)(bool);

// Passing true to the getter lets it make a missing dictionary, so even this direction can change
// the database. A null id gives empty text.
ZaString convStyleName(ZaDbDatabase* db, DictIdOf dictOf, const ZaDbObjectId& id) {
  if (!db) return ZaString();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast((db->*dictOf)(true).openObject(ZaDb::kForRead).get());
  return dict && !id.isNull() ? dict->nameAt(id) : ZaString();
}

// Empty text stands for the default style, and a default the dictionary lacks gives the null id
// quietly. A name that was given but is not found throws instead.
ZaDbObjectId convStyleId(ZaDbDatabase* db, DictIdOf dictOf, const ZaString& text, const wchar_t* defaultName) {
  if (!db) return ZaDbObjectId();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast((db->*dictOf)(true).openObject(ZaDb::kForRead).get());
  if (!dict) return ZaDbObjectId();
  if (text.isEmpty()) return dict->getAt(ZaString(defaultName));
  ZaDbObjectId id = dict->getAt(text);
  if (id.isNull()) throw ZaError(eInvalidInput);
  return id;
}

// Callers evaluate this as an argument, before `convStyleId` has tested the database, so it needs
// its own test for null. The name chosen then does not matter, because `convStyleId` returns the
// null id.
const wchar_t* convViewStyleDefault(ZaDbDatabase* db) {
  namespace H = ZaDbFileLiterals::HeaderConvert;
  const bool metric = db && ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kMetric;
  return metric ? H::kMetricViewStyle : H::kImperialViewStyle;
}

}  // namespace zadxf_hdrconv

ZaString convert_from_ZATTABLESTYLEID(const ZaDbObjectId& id, ZaDbDatabase* db) {
  return convStyleName(db, &ZaDbDatabase::getTableStyleDictionaryId, id);
}

ZaDbObjectId convert_to_ZATTABLESTYLEID(const ZaString& text, ZaDbDatabase* db) {
  return convStyleId(db, &ZaDbDatabase::getTableStyleDictionaryId, text, ZaDbFileLiterals::HeaderConvert::kStandardStyle);
}

ZaString convert_from_ZATMLEADERSTYLEID(const ZaDbObjectId& id, ZaDbDatabase* db) {
  return convStyleName(db, &ZaDbDatabase::getMLeaderStyleDictionaryId, id);
}

ZaDbObjectId convert_to_ZATMLEADERSTYLEID(const ZaString& text, ZaDbDatabase* db) {
  return convStyleId(db, &ZaDbDatabase::getMLeaderStyleDictionaryId, text,
                     ZaDbFileLiterals::HeaderConvert::kStandardStyle);
}

ZaString convert_from_ZATVIEWDETAILSTYLEID(const ZaDbObjectId& id, ZaDbDatabase* db) {
  return convStyleName(db, &ZaDbDatabase::getDetailViewStyleDictionaryId, id);
}

ZaDbObjectId convert_to_ZATVIEWDETAILSTYLEID(const ZaString& text, ZaDbDatabase* db) {
  return convStyleId(db, &ZaDbDatabase::getDetailViewStyleDictionaryId, text, convViewStyleDefault(db));
}

ZaString convert_from_ZATVIEWSECTIONSTYLEID(const ZaDbObjectId& id, ZaDbDatabase* db) {
  return convStyleName(db, &ZaDbDatabase::getSectionViewStyleDictionaryId, id);
}

ZaDbObjectId convert_to_ZATVIEWSECTIONSTYLEID(const ZaString& text, ZaDbDatabase* db) {
  return convStyleId(db, &ZaDbDatabase::getSectionViewStyleDictionaryId, text, convViewStyleDefault(db));
}

ZaString convert_from_ZAANNOSCALE(const ZaSmartPtr<ZaDbAnnotationScale>& scale, ZaDbDatabase*) {
  return scale ? scale->getName() : ZaString();
}

ZaSmartPtr<ZaDbAnnotationScale> convert_to_ZAANNOSCALE(const ZaString& text, ZaDbDatabase* db) {
  if (!db) return ZaSmartPtr<ZaDbAnnotationScale>();
  // The runtime collection is set up from the scale list dictionary before it is asked for a scale
  // by name.
  zadbInitializeRuntimeAnnotationCollection(db->getScaleListDictionaryId(true));
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db);
  ZaSmartPtr<ZaDbObjectContext> context = scales ? scales->getContext(text) : ZaSmartPtr<ZaDbObjectContext>();
  if (!context) return ZaSmartPtr<ZaDbAnnotationScale>();
  ZaSmartPtr<ZaDbAnnotationScale> scale = ZaDbAnnotationScale::cast(context.get());
  // A name that is not found gives null above; a context of another class is an error.
  if (!scale) throw ZaError_NotThatKindOfClass(context->isA(), ZaDbAnnotationScale::desc());
  return scale;
}

// The order of the tests matters: the states without a colour value come first, then true colours
// such as "RGB:255,0,0", and only what is left is written as an index.
ZaString convert_from_ZATCOLORDEF(const ZaCmColor& color, ZaDbDatabase*) {
  if (color.isByLayer()) return L"BYLAYER";
  if (color.isByBlock()) return L"BYBLOCK";
  if (color.colorMethod() == ZaCmEntityColor::kNone) return L"NONE";
  if (color.isByColor()) return ZaString().format(L"RGB:%d,%d,%d", color.red(), color.green(), color.blue());
  return ZaString().format(L"%d", int(color.colorIndex()));
}

ZaCmColor convert_to_ZATCOLORDEF(const ZaString& text, ZaDbDatabase*) {
  ZaCmColor color;
  ZaDbBaseUnitsFormatter::unformatTo(text, color, 0);
  return color;
}
