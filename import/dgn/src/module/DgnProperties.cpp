// The descriptor table of the importer's properties and the dictionary
// operations over it. Each descriptor reads its field into a new value
// object and writes a value of its own kind back into the field; a value
// is read whole before the field changes, so a failed put keeps the old.
#include "dgnimport/module/DgnProperties.h"

#include <cwctype>
#include <iterator>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {
namespace dgnproperties {

/// The default weights of indices 0 to 31, then by level and by cell.
constexpr std::int32_t kDefaultWeights[34] = {0,   13,  30,  40,  53,  70,  80,  100, 106, 120, 140, 158,
                                              158, 158, 200, 211, 211, 211, 211, 211, 211, 211, 211, 211,
                                              211, 211, 211, 211, 211, 211, 211, 211, -1,  -2};
// These are the 32-bit patterns of -1 and -2, the same values the last two default weights hold,
// so an unsigned index can carry them.
constexpr std::uint32_t kByLevel = 0xFFFFFFFFu, kByCell = 0xFFFFFFFEu;

/// The slot of an index in a table of 34; none (34) for another index.
std::uint32_t slotOf(std::uint32_t index) {
  // Index 5 gives slot 5 and 0xFFFFFFFF gives slot 32, but a plain index 32 gives 34: the two
  // special slots are reached by their markers, not by their positions. Callers must test for a
  // result below 34 before they index a table.
  if (index < 32) return index;
  if (index == kByLevel) return 32;
  return index == kByCell ? 33 : 34;
}

// Tells whether a weight may be put into the map. The list has no negative entry, so the by-level
// and by-cell values -1 and -2 are refused for an ordinary index; each default weight of indices 0
// to 31 is in it.
bool isStoredWeight(std::int32_t weight) {
  constexpr std::int32_t kStandard[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                        53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (std::int32_t w : kStandard)
    if (w == weight) return true;
  return false;
}

// Holds one weight for each of the 32 indices and two more slots for by level and by cell. The
// setter reaches only the first 32, so the last two keep their defaults.
class LineWeightsMapImpl : public ZaDgnImportLineWeightsMap {
 public:
  LineWeightsMapImpl() { resetToDefaults(); }
  ZaResult setLineWeightForDgnIndex(std::uint32_t index, ZaDb::LineWeight weight) override {
    // A weight outside the standard list gets the same eInvalidIndex as a bad index, and the table
    // stays as it was. The markers are above 31 and so fail here too.
    if (index > 31 || !isStoredWeight(weight)) return eInvalidIndex;
    m_weights[index] = weight;
    return eOk;
  }
  void copyLineWeightsMap(const ZaDgnImportLineWeightsMap* source) override {
    // A null source leaves the present weights alone, unlike the font map below, which a null
    // source empties.
    if (!source) return;
    // Going through the setter keeps the rule on weights: a value of the source that is not a
    // standard one is passed over and the old weight of that index stays.
    for (std::uint32_t i = 0; i < 32; ++i) setLineWeightForDgnIndex(i, source->getLineWeightByDgnIndex(i));
  }
  ZaDb::LineWeight getLineWeightByDgnIndex(std::uint32_t index) const override {
    const std::uint32_t slot = slotOf(index);
    // An index without a slot, such as 32, reads as the zero weight instead of an error.
    return slot < 34 ? ZaDb::LineWeight(m_weights[slot]) : ZaDb::kLnWt000;
  }
  void resetToDefaults() override {
    for (std::uint32_t i = 0; i < 34; ++i) m_weights[i] = kDefaultWeights[i];
  }

 private:
  std::int32_t m_weights[34] = {};
};

// Folds a font name for comparison, one wide character at a time by the current C locale. Storing
// and looking up must both use it, or the keys would not meet.
std::wstring lowered(const ZaString& name) {
  std::wstring s = name.c_str();
  for (wchar_t& c : s) c = wchar_t(std::towlower(c));
  return s;
}

// Pairs RSC font names with TrueType names. RSC names match whatever their case, because they are
// lowered on the way in and on lookup; TrueType names are kept and compared as given.
class RscFontExchangeMapImpl : public ZaDgnImportRscFontExchangeMap {
 public:
  void setTrueTypeFontForRscFont(const ZaString& rscFont, const ZaString& ttfFont) override {
    const std::wstring key = lowered(rscFont);
    // A standard font cannot be remapped: "Working" and "WORKING" both lower to "working", so the
    // call returns without storing and without telling the caller.
    for (const auto& standard : standardRscFontNames())
      if (lowered(ZaString(standard.second)) == key) return;
    // A second call for the same font, in whatever case, replaces the earlier pair.
    m_fonts[key] = std::wstring(ttfFont.c_str());
  }
  void copyRscFontExchangeMap(const ZaDgnImportRscFontExchangeMap* source) override {
    // The clearing comes before the null test, so copying from null leaves an empty map.
    clear();
    if (!source) return;
    for (std::uint32_t i = 0; i < source->getNumberOfExchangePairs(); ++i) {
      ZaString rsc, ttf;
      source->getExchangePair(i, rsc, ttf);
      // The pairs pass through the setter, so keys are lowered again and standard names are
      // dropped even if another implementation of the interface lists them.
      setTrueTypeFontForRscFont(rsc, ttf);
    }
  }
  ZaString getTrueTypeFontByRscFont(const ZaString& rscFont) const override {
    auto it = m_fonts.find(lowered(rscFont));
    // An empty string means that no pair exists for the font.
    return it == m_fonts.end() ? ZaString() : ZaString(it->second.c_str());
  }
  ZaString getRscFontByTrueTypeFont(const ZaString& ttfFont) const override {
    // Searches the values in key order, so when "b" and "a" both map to the same TrueType font,
    // "a" is returned. The name comes back in its lowered form, not as the caller first wrote it.
    for (const auto& [rsc, ttf] : m_fonts)
      if (ttf == ttfFont.c_str()) return ZaString(rsc.c_str());
    return ZaString();
  }
  std::uint32_t getNumberOfExchangePairs() const override { return std::uint32_t(m_fonts.size()); }
  void getExchangePair(std::uint32_t index, ZaString& rscFont, ZaString& ttfFont) const override {
    // Both results are emptied first, so an index past the end yields two empty strings rather
    // than what the caller's variables held before.
    rscFont = ZaString();
    ttfFont = ZaString();
    if (index >= m_fonts.size()) return;
    // The index counts in sorted key order, so adding a pair can shift the index of others; do not
    // keep one across changes.
    auto it = std::next(m_fonts.begin(), std::ptrdiff_t(index));
    rscFont = ZaString(it->first.c_str());
    ttfFont = ZaString(it->second.c_str());
  }
  void clear() override { m_fonts.clear(); }

 private:
  // Lowered RSC name to TrueType name as given.
  std::map<std::wstring, std::wstring> m_fonts;
};

using Getter = ZaRxObjectPtr (*)(const DgnProperties&);
using Putter = void (*)(DgnProperties&, ZaRxObject*);

/// One property: its name and how it is read and written.
struct PropDesc {
  const wchar_t* name;
  // Plain function pointers, so the lambdas in the table must not capture; they get the dictionary
  // as their argument.
  Getter get;
  Putter put;
};

ZaRxObjectPtr value(const ZaRxVariantValue& v) { return ZaRxObjectPtr(v.get()); }

/// The variant a value property is written with; anything else (null
/// included) is refused as another class.
const ZaRxVariant& variantOf(ZaRxObject* object, ZaRxVariantValue& holder) {
  // The cast of a null object gives null, so null is refused by the same test as a wrong class.
  auto* variant = dynamic_cast<ZaRxVariant*>(object);
  if (!variant) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaRxVariant::desc());
  // The returned reference points into the caller's holder, which must therefore live until the
  // value has been read from it.
  holder = ZaRxVariantValue(static_cast<const ZaRxObject*>(object));
  return *holder.get();
}

template <class T>
void storeObject(ZaRxObjectPtr& field, ZaRxObject* object) {
  // Null is a legal value here and empties the field.
  if (!object) {
    field = ZaRxObjectPtr();
    return;
  }
  // The class is checked before the assignment, so an object of the wrong class leaves the field
  // untouched.
  if (!dynamic_cast<T*>(object)) throw ZaError_NotThatKindOfClass(object->isA(), T::desc());
  if (field.get() != object) field = ZaRxObjectPtr(object);
}

/// A read-only property: a value of the interface (or null) is refused
/// all the same.
template <class T>
void refuseObject(DgnProperties&, ZaRxObject* object) {
  // Both paths throw; the test only picks the error. Null and objects of the right class go on to
  // eNotImplementedYet.
  if (object && !dynamic_cast<T*>(object))
    throw ZaError_NotThatKindOfClass(object->isA()->name(), ZaString(L"ZaDgnImportObject"));
  // The line weight and font maps are changed through the object their getters hand out, never by
  // replacing it.
  throw ZaError(eNotImplementedYet);
}

// The one way in for byte-sized properties, shared by the byte macro and the view index.
std::uint8_t byteOf(ZaRxObject* object) {
  ZaRxVariantValue h(false);
  const ZaRxVariant& v = variantOf(object, h);
  return v.getUInt8();
}

// Each of these macros expands to two initialisers, the getter and the putter, and so fills the
// last two members of a table row. The false in the holder is only a placeholder that variantOf
// overwrites.
#define ZA_DGN_BOOL(field)                                                       \
  [](const DgnProperties& p) { return value(ZaRxVariantValue(p.field)); },       \
      [](DgnProperties& p, ZaRxObject* o) {                                      \
        ZaRxVariantValue h(false);                                               \
        p.field = variantOf(o, h).getBool();                                     \
      }
// The getter casts to an unsigned byte, so the value is handed out as that type whatever integer
// type the field has. No range is checked on the way in.
#define ZA_DGN_BYTE(field)                                                       \
  [](const DgnProperties& p) { return value(ZaRxVariantValue(std::uint8_t(p.field))); }, \
      [](DgnProperties& p, ZaRxObject* o) { p.field = byteOf(o); }
#define ZA_DGN_STRING(field)                                                     \
  [](const DgnProperties& p) { return value(ZaRxVariantValue(p.field)); },       \
      [](DgnProperties& p, ZaRxObject* o) {                                      \
        ZaRxVariantValue h(false);                                               \
        p.field = variantOf(o, h).getString();                                   \
      }
// The getter returns the stored pointer itself, so the caller and the dictionary share one object
// and changes to it are seen by both.
#define ZA_DGN_OBJECT(field, Class)                                              \
  [](const DgnProperties& p) { return p.field; },                                \
      [](DgnProperties& p, ZaRxObject* o) { storeObject<Class>(p.field, o); }

// The whole list travels as a single string-array variant, made anew for each read.
ZaRxObjectPtr symbolResourcesValue(const DgnProperties& p) {
  ZaSmartPtr<ZaRxVariant> v = ZaRxObjectImpl<ZaRxVariant>::createObject();
  v->setStringArray(p.symbolResources);
  return ZaRxObjectPtr(v.get());
}

void putSymbolResources(DgnProperties& p, ZaRxObject* o) {
  ZaRxVariantValue h(false);
  // Replaces the whole list; to add one path, a caller must read the list, extend it and put it
  // back.
  p.symbolResources = variantOf(o, h).getStringArray();
}

ZaRxObjectPtr viewIndexValue(const DgnProperties& p) { return value(ZaRxVariantValue(p.importViewIndex)); }
// The field is signed while the variant is read as an unsigned byte: 0 to 127 keep their value and
// 255 is stored as -1.
void putViewIndex(DgnProperties& p, ZaRxObject* o) { p.importViewIndex = std::int8_t(byteOf(o)); }

/// The properties in the order of registration: the id is the position.
const PropDesc kProps[] = {
    {L"DgnPath", ZA_DGN_STRING(dgnPath)},
    {L"DgnDatabase", ZA_DGN_OBJECT(dgnDatabase, ZaDgDatabase)},
    {L"Database", ZA_DGN_OBJECT(database, ZaDbDatabase)},
    {L"Services", ZA_DGN_OBJECT(services, ZaDbHostAppServices)},
    {L"DgnServices", ZA_DGN_OBJECT(dgnServices, ZaDgHostAppServices)},
    {L"ImportActiveModelToModelSpace", ZA_DGN_BOOL(importActiveModelToModelSpace)},
    {L"ImportPaperSpaceModels", ZA_DGN_BOOL(importPaperSpaceModels)},
    {L"XRefImportMode", ZA_DGN_BYTE(xrefImportMode)},
    {L"ExplodeTextNodes", ZA_DGN_BOOL(explodeTextNodes)},
    {L"ImportDgTextsAsDbMTexts", ZA_DGN_BOOL(importTextsAsMTexts)},
    {L"RecomputeDimensionsAfterImport", ZA_DGN_BOOL(recomputeDimensionsAfterImport)},
    {L"MS_SYMBRSRC", symbolResourcesValue, putSymbolResources},
    {L"DontImportInvisibleElements", ZA_DGN_BOOL(dontImportInvisibleElements)},
    {L"ImportViewIndex", viewIndexValue, putViewIndex},
    {L"3dEllipseImportMode", ZA_DGN_BYTE(ellipseImportMode3d)},
    {L"2dEllipseImportMode", ZA_DGN_BYTE(ellipseImportMode2d)},
    {L"3dShapeImportMode", ZA_DGN_BYTE(shapeImportMode3d)},
    {L"3dObjectImportMode", ZA_DGN_BYTE(objectImportMode3d)},
    {L"2dShapeImportMode", ZA_DGN_BYTE(shapeImportMode2d)},
    {L"3dClosedBSplineCurveImportMode", ZA_DGN_BYTE(closedBSplineImportMode3d)},
    {L"2dClosedBSplineCurveImportMode", ZA_DGN_BYTE(closedBSplineImportMode2d)},
    {L"shxFontsPath", ZA_DGN_STRING(shxFontsPath)},
    {L"dgnFastFont", ZA_DGN_STRING(dgnFastFont)},
    {L"BreakDimensionAssociation", ZA_DGN_BOOL(breakDimensionAssociation)},
    {L"LineStyleImporter", [](const DgnProperties&) { return dgnImportLineStyleImporter(); },
     refuseObject<ZaDgnImportLineStyle>},
    {L"LineWeightsMap", [](const DgnProperties& p) { return ZaRxObjectPtr(p.lineWeights.get()); },
     refuseObject<ZaDgnImportLineWeightsMap>},
    {L"ConvertDgnColorIndicesToTrueColors", ZA_DGN_BOOL(convertColorIndicesToTrueColors)},
    {L"ConvertEmptyDataFieldsToSpaces", ZA_DGN_BOOL(convertEmptyDataFieldsToSpaces)},
    {L"EraseUnusedResources", ZA_DGN_BOOL(eraseUnusedResources)},
    {L"CropXRefExtraClipByExtents", ZA_DGN_BOOL(cropXRefExtraClipByExtents)},
    {L"EnableDgnFileMTLoading", ZA_DGN_BOOL(enableMtLoading)},
    {L"ShowNewXRefLevels", ZA_DGN_BOOL(showNewXRefLevels)},
    {L"ConvertFilledRscFonts", ZA_DGN_BOOL(convertFilledRscFonts)},
    {L"RscFontExchangeMap", [](const DgnProperties& p) { return ZaRxObjectPtr(p.rscFonts.get()); },
     refuseObject<ZaDgnImportRscFontExchangeMap>},
    {L"UnderlineTextDataFields", ZA_DGN_BOOL(underlineTextDataFields)},
    {L"ViewportImportMode", ZA_DGN_BYTE(viewportImportMode)},
    {L"SupportPriorityFor2dElements", ZA_DGN_BOOL(supportPriorityFor2dElements)},
    {L"TempPath", ZA_DGN_STRING(tempPath)},
    {L"AdoptXRefLevels", ZA_DGN_BOOL(adoptXRefLevels)},
    {L"UseNamedPlotStylesMode", ZA_DGN_BOOL(useNamedPlotStylesMode)},
};
#undef ZA_DGN_BOOL
#undef ZA_DGN_BYTE
#undef ZA_DGN_STRING
#undef ZA_DGN_OBJECT

constexpr std::uint32_t kCount = sizeof kProps / sizeof kProps[0];
// Adding or removing a row stops the build until the number is changed too. Ids are positions, 0
// for "DgnPath" to 39 for "UseNamedPlotStylesMode", so a row put in the middle shifts the id of
// each one after it.
static_assert(kCount == 40, "the importer has forty properties");

std::uint32_t indexOf(const ZaString& key) {
  for (std::uint32_t i = 0; i < kCount; ++i)
    if (key == ZaString(kProps[i].name)) return i;
  // An unknown name is no error here; callers either report kNoId or pass it to descOf, which
  // throws because it lies outside the table.
  return ZaRxDictionary::kNoId;
}

const PropDesc& descOf(std::uint32_t id) {
  // The single bounds check for reading and writing by id or by name.
  if (id >= kCount) throw ZaError(eInvalidInput);
  return kProps[id];
}

/// Walks the fixed entries by id, forwards or backwards.
class Iterator : public ZaRxDictionaryIterator {
 public:
  Iterator(const DgnProperties* owner, bool backwards) : m_owner(owner), m_backwards(backwards) {}
  // The counter is the number of steps taken in either direction, so the end test is the same for
  // both.
  bool done() const override { return m_i >= kCount; }
  // Steps first and then tells whether an entry is there, so the first entry must be read before
  // the first call.
  bool next() override { return ++m_i < kCount; }
  // Reads through the dictionary at the time of the call, so a property put during the walk shows
  // its new value.
  ZaRxObjectPtr object() const override { return m_owner->getAt(checked()); }
  ZaString getKey() const override { return ZaString(kProps[checked()].name); }
  std::uint32_t id() const override { return checked(); }

 private:
  std::uint32_t checked() const {
    // Without this check the backward formula would wrap below zero at the end.
    if (done()) throw ZaError_InvalidIndex();
    // With 40 entries, a backward walk starts at 40 - 1 - 0 = 39 and ends at 40 - 1 - 39 = 0.
    return m_backwards ? kCount - 1 - m_i : m_i;
  }
  // A smart pointer rather than a raw one, to hold on to the dictionary while the iterator is in
  // use.
  ZaSmartPtr<DgnProperties> m_owner;
  bool m_backwards;
  std::uint32_t m_i = 0;
};

}  // namespace dgnproperties

ZaDb::LineWeight ZaDgnImportLineWeightsMap::getDefaultLineWeightByDgnIndex(std::uint32_t index) {
  // Reads the constant table and not a map object, so weights set on a map do not show here: index
  // 3 gives 40, by level gives -1 and index 32 the zero weight.
  const std::uint32_t slot = dgnproperties::slotOf(index);
  return slot < 34 ? ZaDb::LineWeight(dgnproperties::kDefaultWeights[slot]) : ZaDb::kLnWt000;
}

ZaRxObjectPtr& dgnImportLineStyleImporter() {
  // One object for the whole process, null until someone assigns through the returned reference.
  // The "LineStyleImporter" property of each dictionary reads this same object.
  static ZaRxObjectPtr importer;
  return importer;
}

DgnProperties::DgnProperties() {
  // Both maps are made here because their properties refuse a put. Each dictionary gets its own
  // pair, so changes in one do not reach another.
  lineWeights = ZaSmartPtr<ZaDgnImportLineWeightsMap>(
      ZaRxObjectImpl<dgnproperties::LineWeightsMapImpl, ZaDgnImportLineWeightsMap>::createObject().get());
  rscFonts = ZaSmartPtr<ZaDgnImportRscFontExchangeMap>(
      ZaRxObjectImpl<dgnproperties::RscFontExchangeMapImpl, ZaDgnImportRscFontExchangeMap>::createObject().get());
}

// An unknown name throws eInvalidInput; ask has() first when the name may be missing.
ZaRxObjectPtr DgnProperties::getAt(const ZaString& key) const { return getAt(dgnproperties::indexOf(key)); }

ZaRxObjectPtr DgnProperties::getAt(std::uint32_t id) const { return dgnproperties::descOf(id).get(*this); }

ZaRxObjectPtr DgnProperties::putAt(const ZaString& key, ZaRxObject* object, std::uint32_t* retId) {
  const std::uint32_t id = dgnproperties::indexOf(key);
  // Written before the lookup by id can throw, so after a failed put with an unknown name the
  // caller's variable holds kNoId.
  if (retId) *retId = id;
  return putAt(id, object);
}

ZaRxObjectPtr DgnProperties::putAt(std::uint32_t id, ZaRxObject* object) {
  const dgnproperties::PropDesc& d = dgnproperties::descOf(id);
  // The old value must be read before the put, which overwrites the field. For the read-only
  // properties the put then throws and this value is not returned.
  ZaRxObjectPtr previous = d.get(*this);
  d.put(*this, object);
  return previous;
}

// The set of entries is fixed by the table, so resetting and removing fail for every key, known or
// not.
bool DgnProperties::resetKey(std::uint32_t, const ZaString&) { throw ZaError(eNotApplicable); }
ZaRxObjectPtr DgnProperties::remove(const ZaString&) { throw ZaError(eNotApplicable); }
ZaRxObjectPtr DgnProperties::remove(std::uint32_t) { throw ZaError(eNotApplicable); }
bool DgnProperties::has(const ZaString& key) const { return dgnproperties::indexOf(key) != kNoId; }
bool DgnProperties::has(std::uint32_t id) const { return id < dgnproperties::kCount; }
std::uint32_t DgnProperties::idAt(const ZaString& key) const { return dgnproperties::indexOf(key); }

ZaString DgnProperties::keyAt(std::uint32_t id) const {
  // A bad id throws an invalid-index error here, where getAt and putAt throw eInvalidInput.
  if (id >= dgnproperties::kCount) throw ZaError_InvalidIndex();
  return ZaString(dgnproperties::kProps[id].name);
}

std::uint32_t DgnProperties::numEntries() const { return dgnproperties::kCount; }

ZaRxDictionaryIteratorPtr DgnProperties::newIterator(ZaRx::DictIterType type) {
  // Only the reverse id order walks backwards; any other kind asked for gets ascending ids.
  return ZaRxObjectImpl<dgnproperties::Iterator, ZaRxDictionaryIterator>::createObject(
      this, type == ZaRx::kDictReverseIdOrder);
}

ZaSmartPtr<DgnProperties> newDgnProperties() { return ZaRxObjectImpl<DgnProperties>::createObject(); }

// The font names that the exchange map refuses to remap, by number. The numbers have gaps and some
// names are in lower case, so look up by key and compare names lowered.
const std::map<std::uint32_t, const wchar_t*>& standardRscFontNames() {
  static const std::map<std::uint32_t, const wchar_t*> names = {
      {0, L"STANDARD"},        {1, L"WORKING"},          {2, L"FANCY"},
      {3, L"ENGINEERING"},     {7, L"COMPRESSED"},       {15, L"IGES1001"},
      {16, L"IGES1002"},       {17, L"IGES1003"},        {23, L"ITALICS"},
      {26, L"GREEK"},          {27, L"ISOREC"},          {30, L"INTL_FONTLEFT"},
      {31, L"INTL_FONTRIGHT"}, {32, L"INTL_ENGINEERING"}, {33, L"INTL_WORKING"},
      {41, L"ARCHITECTURAL"},  {42, L"BLOCK_OUTLINE"},   {43, L"LOW_RES_FILLED"},
      {50, L"UPPERCASE"},      {60, L"FONT060"},         {100, L"ANSI_SYMBOLS"},
      {101, L"FEATURE_CONTROL_SYMB"}, {102, L"SYMB_FAST"}, {105, L"INTL_ISO"},
      {106, L"INTL_ISO_EQUAL"}, {107, L"INTL_ISO_ITALIC"}, {108, L"INTL_ISO_ITALIC_EQUA"},
      {127, L"CHAR_FAST_FONT"}, {130, L"gen_eng"},        {140, L"font75"},
      {144, L"font85"},        {148, L"font95"},         {235, L"font_iso"},
  };
  // Built once on the first call and shared, so the reference stays valid for later use.
  return names;
}

}  // namespace KV_DGN_IMPORT
