// The descriptor table of the importer's properties and the dictionary
// operations over it. Each descriptor reads its field into a new value
// object and writes a value of its own kind back into the field.
#include "dwf/module/DwfProperties.h"

#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"

namespace KV_DWF_IMPORT {
namespace dwfproperties {

using Getter = ZaRxObjectPtr (*)(const DwfProperties&);
using Putter = void (*)(DwfProperties&, ZaRxObject*);

/// One property: its name and how it is read and written.
struct PropDesc {
  // The key callers use; indexOf compares it with a plain string equality, and the position of the
  // row in the table is the property's id.
  const wchar_t* name;
  // Returns a fresh variant for scalars, strings and the font list, so changing what was read does
  // not change the field. Database and Stream hand out the stored object itself.
  Getter get;
  // Throws when the value does not fit, and does so before the field is assigned, so a refused
  // write leaves the old value in place.
  Putter put;
};

// The getters pass a temporary here, so the returned smart pointer is what keeps the variant
// object in use after the holder is gone.
ZaRxObjectPtr value(const ZaRxVariantValue& v) { return ZaRxObjectPtr(v.get()); }

/// The variant a scalar or list property is written with; a null value has
/// nothing to read and is refused like one of a wrong kind.
const ZaRxVariant& variantOf(ZaRxObject* object, ZaRxVariantValue& holder) {
  // Without this check a null would reach the conversion below; the putters have no null test of
  // their own.
  if (!object) throw ZaError_NotThatKindOfClass(nullptr, ZaRxVariant::desc());
  holder = ZaRxVariantValue(static_cast<const ZaRxObject*>(object));
  // The reference points into the object held by holder, so holder must outlive every use of it.
  // That is why each putter declares a local h; its starting value false is replaced on the line
  // above.
  return *holder.get();
}

template <class T>
ZaRxObjectPtr objectOf(const ZaRxObjectPtr& p) {
  return p;
}

template <class T>
void storeObject(ZaRxObjectPtr& field, ZaRxObject* object) {
  // Null is a legal value here, unlike in variantOf: it empties the field, which is how a caller
  // detaches the database or the stream.
  if (!object) {
    field = ZaRxObjectPtr();
    return;
  }
  // The type check runs before the field is touched. The unchecked casts in databaseObject and
  // streamObject rely on it for values that arrive through putAt.
  ZaSmartPtr<T> typed(static_cast<const ZaRxObject*>(object));  // throws when not a T
  field = ZaRxObjectPtr(typed.get());
}

ZaRxObjectPtr boolValue(bool b) { return value(ZaRxVariantValue(b)); }
ZaRxObjectPtr stringValue(const ZaString& s) { return value(ZaRxVariantValue(s)); }

// Expands to two lambdas separated by a comma, so one use fills both the get and the put slot of a
// PropDesc row. They capture nothing, which lets them convert to the plain function pointers.
#define ZA_DWF_BOOL(field)                                                          \
  [](const DwfProperties& p) { return boolValue(p.field); },                        \
      [](DwfProperties& p, ZaRxObject* o) {                                         \
        ZaRxVariantValue h(false);                                                  \
        p.field = variantOf(o, h).getBool();                                        \
      }
#define ZA_DWF_STRING(field)                                                        \
  [](const DwfProperties& p) { return stringValue(p.field); },                      \
      [](DwfProperties& p, ZaRxObject* o) {                                         \
        ZaRxVariantValue h(false);                                                  \
        p.field = variantOf(o, h).getString();                                      \
      }
#define ZA_DWF_DOUBLE(field)                                                        \
  [](const DwfProperties& p) { return value(ZaRxVariantValue(p.field)); },          \
      [](DwfProperties& p, ZaRxObject* o) {                                         \
        ZaRxVariantValue h(false);                                                  \
        p.field = variantOf(o, h).getDouble();                                      \
      }

// The flag reads as true only while MarkupFrozen is set too, though its putter stores it as given.
// With skipGlobalScale true and markupFrozen false it reads false, and turns true as soon as
// MarkupFrozen is set.
ZaRxObjectPtr skipGlobalScaleValue(const DwfProperties& p) { return boolValue(p.markupFrozen && p.skipGlobalScale); }

ZaRxObjectPtr fontListValue(const DwfProperties& p) {
  ZaSmartPtr<ZaRxVariant> v = ZaRxObjectImpl<ZaRxVariant>::createObject();
  v->setStringArray(p.embeddedFontsFileList);
  return ZaRxObjectPtr(v.get());
}

// The names are taken from the variant before the old list is cleared, so a value of the wrong
// kind throws with the list intact. The new list replaces the old one; nothing is merged.
void putFontList(DwfProperties& p, ZaRxObject* o) {
  ZaRxVariantValue h(false);
  const ZaStringArray& names = variantOf(o, h).getStringArray();
  p.embeddedFontsFileList.clear();
  for (unsigned i = 0; i < names.size(); ++i) p.embeddedFontsFileList.push_back(names[i]);
}

ZaRxObjectPtr backgroundValue(const DwfProperties& p) {
  ZaSmartPtr<ZaRxVariant> v = ZaRxObjectImpl<ZaRxVariant>::createObject();
  v->setUInt32(p.background);
  return ZaRxObjectPtr(v.get());
}

ZaRxObjectPtr layoutNumberValue(const DwfProperties& p) {
  ZaSmartPtr<ZaRxVariant> v = ZaRxObjectImpl<ZaRxVariant>::createObject();
  v->setInt32(p.layoutNumber);
  return ZaRxObjectPtr(v.get());
}

ZaRxObjectPtr paletteValue(const DwfProperties& p) {
  ZaSmartPtr<ZaRxVariant> v = ZaRxObjectImpl<ZaRxVariant>::createObject();
  // Widened to 64 bits so that the variant has the same type whatever the width of the field.
  v->setInt64(std::int64_t(p.dwgPalette));
  return ZaRxObjectPtr(v.get());
}

/// The properties in the order of registration, which is the key order.
const PropDesc kProps[] = {
    {L"DwfPath", ZA_DWF_STRING(dwfPath)},
    {L"Password", ZA_DWF_STRING(password)},
    {L"PaperWidth", ZA_DWF_DOUBLE(paperWidth)},
    {L"PaperHeight", ZA_DWF_DOUBLE(paperHeight)},
    {L"Database", [](const DwfProperties& p) { return p.database; },
     [](DwfProperties& p, ZaRxObject* o) { storeObject<ZaDbDatabase>(p.database, o); }},
    {L"Background", backgroundValue,
     [](DwfProperties& p, ZaRxObject* o) {
       ZaRxVariantValue h(false);
       // The cast keeps the 32 bits as they are, so a colour whose top bit is set may come in as a
       // negative number: -1 is stored as 4294967295.
       p.background = std::uint32_t(variantOf(o, h).getInt32());
     }},
    {L"PreserveColorIndices", ZA_DWF_BOOL(preserveColorIndices)},
    {L"LayoutNumber", layoutNumberValue,
     [](DwfProperties& p, ZaRxObject* o) {
       ZaRxVariantValue h(false);
       p.layoutNumber = variantOf(o, h).getInt32();
     }},
    {L"ImportW3d", ZA_DWF_BOOL(importW3d)},
    {L"Stream", [](const DwfProperties& p) { return p.stream; },
     [](DwfProperties& p, ZaRxObject* o) { storeObject<ZaStreamBuf>(p.stream, o); }},
    {L"UseStableImageNames", ZA_DWF_BOOL(useStableImageNames)},
    {L"ProcessGradients", ZA_DWF_BOOL(processGradients)},
    {L"DwgPalette", paletteValue,
     [](DwfProperties& p, ZaRxObject* o) {
       ZaRxVariantValue h(false);
       p.dwgPalette = variantOf(o, h).getIntPtr();
     }},
    {L"ModelToLayout", ZA_DWF_BOOL(modelToLayout)},
    {L"MarkupFrozen", ZA_DWF_BOOL(markupFrozen)},
    {L"SkipGlobalScale", skipGlobalScaleValue,
     [](DwfProperties& p, ZaRxObject* o) {
       // Stores the raw flag without looking at MarkupFrozen, so the two properties can be set in
       // either order.
       ZaRxVariantValue h(false);
       p.skipGlobalScale = variantOf(o, h).getBool();
     }},
    {L"EmbeddedFontsTempPath", ZA_DWF_STRING(embeddedFontsTempPath)},
    {L"EmbeddedFontsFileList", fontListValue, putFontList},
    {L"HasInvalidEmbeddedFonts", ZA_DWF_BOOL(hasInvalidEmbeddedFonts)},
};
#undef ZA_DWF_BOOL
#undef ZA_DWF_STRING
#undef ZA_DWF_DOUBLE

// Follows the table by itself: 19 rows now, so valid ids run from 0 to 18. A row put in the middle
// shifts the ids of all rows after it.
constexpr std::uint32_t kCount = sizeof kProps / sizeof kProps[0];

// A linear search that returns the row number, or kNoId for an unknown key. It does not throw, so
// has and idAt can use it directly.
std::uint32_t indexOf(const ZaString& key) {
  for (std::uint32_t i = 0; i < kCount; ++i)
    if (key == ZaString(kProps[i].name)) return i;
  return ZaRxDictionary::kNoId;
}

// The throwing form of indexOf, used where a key must exist: reading or writing an unknown name
// ends in eInvalidInput.
const PropDesc& descOf(const ZaString& key) {
  const std::uint32_t i = indexOf(key);
  if (i == ZaRxDictionary::kNoId) throw ZaError(eInvalidInput);
  return kProps[i];
}

/// Walks the fixed entries in registration order.
class Iterator : public ZaRxDictionaryIterator {
 public:
  // Starts on entry 0, so the first entry can be read before next is called.
  explicit Iterator(const DwfProperties* owner) : m_owner(owner) {}
  bool done() const override { return m_i >= kCount; }
  // Tells whether the new position holds an entry. Calling it again past the end stays harmless to
  // done, which compares with >=.
  bool next() override { return ++m_i < kCount; }
  // The value is read from the owner at the time of the call, so a putAt made during the walk is
  // seen.
  ZaRxObjectPtr object() const override { return m_owner->getAt(checked()); }
  ZaString getKey() const override { return ZaString(kProps[checked()].name); }
  std::uint32_t id() const override { return checked(); }

 private:
  // Guards the table access of object, getKey and id: once the walk is done they throw instead of
  // reading past the last row.
  std::uint32_t checked() const {
    if (done()) throw ZaError_InvalidIndex();
    return m_i;
  }
  // A smart pointer, so the owner is still there if the caller drops its own pointer while
  // iterating.
  ZaSmartPtr<DwfProperties> m_owner;
  std::uint32_t m_i = 0;
};

}  // namespace dwfproperties

ZaRxObjectPtr DwfProperties::getAt(const ZaString& key) const { return dwfproperties::descOf(key).get(*this); }

// Unlike the version by key, an id out of range gives a null pointer and no exception.
ZaRxObjectPtr DwfProperties::getAt(std::uint32_t id) const {
  return id < dwfproperties::kCount ? dwfproperties::kProps[id].get(*this) : ZaRxObjectPtr();
}

ZaRxObjectPtr DwfProperties::putAt(const ZaString& key, ZaRxObject* object, std::uint32_t* retId) {
  const dwfproperties::PropDesc& d = dwfproperties::descOf(key);
  // Must be read before the put below, since it is the value the caller gets back.
  ZaRxObjectPtr previous = d.get(*this);
  d.put(*this, object);
  // Reached only when the put did not throw, so retId is left untouched by a refused write.
  if (retId) *retId = dwfproperties::indexOf(key);
  return previous;
}

ZaRxObjectPtr DwfProperties::putAt(std::uint32_t id, ZaRxObject* object) {
  if (id >= dwfproperties::kCount) throw ZaError(eKeyNotFound);
  // Goes through the key version so that both ways share one path for the old value and the type
  // checks.
  return putAt(ZaString(dwfproperties::kProps[id].name), object);
}

// The set of keys is fixed by the table, so renaming and removing entries are refused whatever the
// arguments.
bool DwfProperties::resetKey(std::uint32_t, const ZaString&) { throw ZaError(eNotApplicable); }
ZaRxObjectPtr DwfProperties::remove(const ZaString&) { throw ZaError(eNotApplicable); }
ZaRxObjectPtr DwfProperties::remove(std::uint32_t) { throw ZaError(eNotApplicable); }
bool DwfProperties::has(const ZaString& key) const { return dwfproperties::indexOf(key) != kNoId; }
bool DwfProperties::has(std::uint32_t id) const { return id < dwfproperties::kCount; }
std::uint32_t DwfProperties::idAt(const ZaString& key) const { return dwfproperties::indexOf(key); }

ZaString DwfProperties::keyAt(std::uint32_t id) const {
  if (id >= dwfproperties::kCount) throw ZaError_InvalidIndex();
  return ZaString(dwfproperties::kProps[id].name);
}

std::uint32_t DwfProperties::numEntries() const { return dwfproperties::kCount; }

ZaRxDictionaryIteratorPtr DwfProperties::newIterator(ZaRx::DictIterType type) {
  // Ids are table positions and key order is registration order, so one iterator serves both. Any
  // other order gives a null pointer, which the caller has to test.
  if (type != ZaRx::kDictKeyOrder && type != ZaRx::kDictIdOrder) return ZaRxDictionaryIteratorPtr();
  return ZaRxObjectImpl<dwfproperties::Iterator, ZaRxDictionaryIterator>::createObject(this);
}

// The cast is not checked at run time; it counts on storeObject having verified the type on the
// way in. An empty field gives null.
ZaDbDatabase* DwfProperties::databaseObject() const { return static_cast<ZaDbDatabase*>(database.get()); }
ZaStreamBuf* DwfProperties::streamObject() const { return static_cast<ZaStreamBuf*>(stream.get()); }

ZaSmartPtr<DwfProperties> newDwfProperties() { return ZaRxObjectImpl<DwfProperties>::createObject(); }

}  // namespace KV_DWF_IMPORT
