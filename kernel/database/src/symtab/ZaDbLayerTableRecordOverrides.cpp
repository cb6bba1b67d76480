// Per-viewport layer overrides: entries of the override xrecords in the
// layer's extension dictionary, read, set and removed per viewport, and the
// viewport draw that hands them to the traits of each viewport.
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_layerovr {

namespace L = ZaDbFileLiterals;

/// The xrecord and entry group of one property, and its value's code.
struct Property {
  // Key of the xrecord in the layer's extension dictionary. One xrecord holds the entries of all
  // viewports for this property.
  const wchar_t* xrecord;
  // Text of the 102 item that opens an entry; seekOverride compares it along with the viewport
  // handle.
  const wchar_t* group;
  // Type code given to a new value item. Searching does not test it, as the value is found by its
  // position.
  int code;
};
constexpr Property kColor{L::kLayerColorOvr, L::kLayerColorOvrGroup, 420};
constexpr Property kLinetype{L::kLayerLinetypeOvr, L::kLayerLinetypeOvrGroup, 343};
constexpr Property kLineWeight{L::kLayerLineWtOvr, L::kLayerLineWtOvrGroup, 91};
constexpr Property kPlotStyle{L::kLayerPlotStyleOvr, L::kLayerPlotStyleOvrGroup, 344};
constexpr Property kAlpha{L::kLayerAlphaOvr, L::kLayerAlphaOvrGroup, 440};
// hasOverrides, hasAnyOverrides and removeAllOverrides loop over this list, so a property left out
// of it would be ignored by them. removeViewportOverrides names its five removals one by one and
// needs its own line for a new property.
constexpr Property kAll[] = {kColor, kLinetype, kLineWeight, kPlotStyle, kAlpha};

/// The named xrecord of the object's extension dictionary, open in `mode`.
ZaSmartPtr<ZaDbXrecord> xrecord(const ZaDbObject* object, const wchar_t* name, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> dictObject = object->extensionDictionary().openObject(ZaDb::kForRead);
  // A bare pointer into the object that dictObject holds, so dictObject has to stay in scope while
  // it is used. The dictionary is opened for reading even when the xrecord is wanted for writing.
  ZaDbDictionary* dict = ZaDbDictionary::cast(dictObject.get()).get();
  if (!dict) return ZaSmartPtr<ZaDbXrecord>();
  ZaSmartPtr<ZaDbObject> opened = dict->getAt(name).openObject(mode);
  return ZaDbXrecord::cast(opened.get());
}

// Spreads the linked chain into a vector so that entries can be found, inserted and erased by
// index. A null xrecord gives an empty vector, which callers treat as having no overrides.
std::vector<ZaSmartPtr<ZaResBuf>> itemsOf(const ZaDbXrecord* xrec) {
  std::vector<ZaSmartPtr<ZaResBuf>> items;
  for (ZaSmartPtr<ZaResBuf> rb = xrec ? xrec->rbChain() : ZaSmartPtr<ZaResBuf>(); rb; rb = rb->next())
    items.push_back(rb);
  return items;
}

ZaSmartPtr<ZaResBuf> chainOf(const std::vector<ZaSmartPtr<ZaResBuf>>& items) {
  // Every link is set anew, since after an insertion or erasure the old links no longer match the
  // vector's order.
  for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i]->setNext(items[i + 1].get());
  // The last item may still point at one that was erased after it, so its link is cut. An empty
  // vector gives a null chain.
  if (!items.empty()) items.back()->setNext(nullptr);
  return items.empty() ? ZaSmartPtr<ZaResBuf>() : items.front();
}

/// The index of the value item of the viewport's entry, or -1.
int seekOverride(const std::vector<ZaSmartPtr<ZaResBuf>>& items, const ZaDbObjectId& viewport, const wchar_t* group) {
  const ZaDbHandle handle = viewport.getHandle();
  // An entry is four items: 102 with the group name, 335 with the viewport handle, the value, and
  // a closing 102. The bound i + 2 keeps the value index inside the vector and avoids unsigned
  // underflow on short lists. If the second entry starts at index 4 and matches, the answer is 6.
  for (std::size_t i = 0; i + 2 < items.size(); ++i) {
    if (items[i]->restype() != 102 || items[i + 1]->restype() != 335) continue;
    if (items[i + 1]->getHandle() == handle && items[i]->getString() == group) return int(i + 2);
  }
  return -1;
}

bool usable(const ZaDbObjectId& viewport) { return !viewport.isNull() && !viewport.isErased(); }

/// The value item of the viewport's entry, or null.
ZaSmartPtr<ZaResBuf> findOverride(const ZaDbObject* layer, const ZaDbObjectId& viewport, const Property& p) {
  // An entry may remain stored for an erased viewport, but it no longer applies, so the getters
  // fall back to the layer's own value.
  if (!usable(viewport)) return ZaSmartPtr<ZaResBuf>();
  std::vector<ZaSmartPtr<ZaResBuf>> items = itemsOf(xrecord(layer, p.xrecord, ZaDb::kForRead).get());
  int at = seekOverride(items, viewport, p.group);
  return at < 0 ? ZaSmartPtr<ZaResBuf>() : items[std::size_t(at)];
}

ZaSmartPtr<ZaResBuf> item(int code) { return ZaResBuf::newRb(code); }

void setOverride(ZaDbLayerTableRecord* layer, const ZaDbObjectId& viewport, const Property& p, ZaResBuf* value) {
  // Created on demand, unlike in findOverride and removeOverride, which do nothing when the
  // xrecord is missing.
  ZaSmartPtr<ZaDbXrecord> xrec = layer->createXrecord(p.xrecord, ZaDb::kDrcIgnore);
  std::vector<ZaSmartPtr<ZaResBuf>> items = itemsOf(xrec.get());
  int at = seekOverride(items, viewport, p.group);
  if (at >= 0) {
    // An equal value returns before setFromRbChain, so the xrecord is not rewritten for no change.
    if (*items[std::size_t(at)] == *value) return;
    items[std::size_t(at)] = value;
  } else {
    // The order open, viewport, value, close is the one seekOverride and removeOverride depend on.
    // In an empty xrecord the new value lands at index 2.
    ZaSmartPtr<ZaResBuf> open = item(102), vp = item(335), close = item(102);
    open->setString(p.group);
    vp->setHandle(viewport.getHandle());
    close->setString(L::kGroupClose);
    items.insert(items.end(), {open, vp, ZaSmartPtr<ZaResBuf>(value), close});
  }
  xrec->setFromRbChain(chainOf(items).get());
}

void removeOverride(ZaDbLayerTableRecord* layer, const ZaDbObjectId& viewport, const Property& p) {
  ZaSmartPtr<ZaDbXrecord> xrec = xrecord(layer, p.xrecord, ZaDb::kForWrite);
  std::vector<ZaSmartPtr<ZaResBuf>> items = itemsOf(xrec.get());
  // The viewport is matched by handle alone, without the `usable` test, so an entry left by an
  // erased viewport can still be removed.
  int at = seekOverride(items, viewport, p.group);
  if (at < 0) return;
  // The search for the closing item starts at the value, so an entry with several value items is
  // removed whole.
  std::size_t end = std::size_t(at);
  while (end < items.size() && !(items[end]->restype() == 102 && items[end]->getString() == L::kGroupClose)) ++end;
  if (end == items.size()) return;  // an entry that never closes stays
  // The entry begins two items before its value, and `at` is at least 2 by the way seekOverride
  // counts. With the value at 6 and the close at 7, items 4 to 7 go.
  items.erase(items.begin() + (at - 2), items.begin() + std::ptrdiff_t(end + 1));
  // An emptied xrecord has to be erased, because hasAnyOverrides judges by the presence of the
  // xrecord and not by its contents.
  if (items.empty())
    xrec->erase();
  else
    xrec->setFromRbChain(chainOf(items).get());
}

}  // namespace zadb_layerovr

ZaCmColor ZaDbLayerTableRecord::color(const ZaDbObjectId& viewport, bool* found) const {
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::findOverride(this, viewport, zadb_layerovr::kColor);
  // `found` is optional. It tells a real override from the fallback, which matters when both have
  // the same value.
  if (found) *found = !value.isNull();
  if (!value) return color();
  ZaCmColor result;
  // Reverses the cast in setColor: the 32 bits of the colour are stored as a signed integer and
  // read back unsigned.
  result.setColor(std::uint32_t(value->getInt32()));
  return result;
}

ZaDbObjectId ZaDbLayerTableRecord::linetypeObjectId(const ZaDbObjectId& viewport, bool* found) const {
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::findOverride(this, viewport, zadb_layerovr::kLinetype);
  if (found) *found = !value.isNull();
  // The stored reference is resolved against this record's database. Once an entry exists its
  // result is returned as it is, with no fallback even if it resolves to a null id.
  return value ? value->getObjectId(database()) : linetypeObjectId();
}

ZaDb::LineWeight ZaDbLayerTableRecord::lineWeight(const ZaDbObjectId& viewport, bool* found) const {
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::findOverride(this, viewport, zadb_layerovr::kLineWeight);
  if (found) *found = !value.isNull();
  // The override holds the lineweight itself, not the table index the record uses for its own
  // weight, so no conversion is needed.
  return value ? ZaDb::LineWeight(value->getInt32()) : lineWeight();
}

ZaDbObjectId ZaDbLayerTableRecord::plotStyleNameId(const ZaDbObjectId& viewport, bool* found) const {
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::findOverride(this, viewport, zadb_layerovr::kPlotStyle);
  if (found) *found = !value.isNull();
  return value ? value->getObjectId(database()) : plotStyleNameId();
}

ZaCmTransparency ZaDbLayerTableRecord::transparency(const ZaDbObjectId& viewport, bool* found) const {
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::findOverride(this, viewport, zadb_layerovr::kAlpha);
  if (found) *found = !value.isNull();
  if (!value) return transparency();
  ZaCmTransparency result;
  // Reads the packed form that serializeOut produced in setTransparency.
  result.serializeIn(std::uint32_t(value->getInt32()));
  return result;
}

void ZaDbLayerTableRecord::setColor(const ZaCmColor& color, const ZaDbObjectId& viewport) {
  // Checked first, so a rejected colour leaves the xrecords untouched.
  ZaDbLayerTableRecordImpl::checkCmColor(color);
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::item(zadb_layerovr::kColor.code);
  value->setInt32(std::int32_t(color.color()));
  zadb_layerovr::setOverride(this, viewport, zadb_layerovr::kColor, value.get());
  // Called after each override change here, set or removal, because the record caches whether it
  // has overrides and a stale answer would send subWorldDraw the wrong way.
  layerImpl()->clearOverridesFlags();
}

void ZaDbLayerTableRecord::setLinetypeObjectId(const ZaDbObjectId& linetype, const ZaDbObjectId& viewport) {
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::item(zadb_layerovr::kLinetype.code);
  value->setObjectId(linetype);
  zadb_layerovr::setOverride(this, viewport, zadb_layerovr::kLinetype, value.get());
  layerImpl()->clearOverridesFlags();
}

void ZaDbLayerTableRecord::setLineWeight(ZaDb::LineWeight weight, const ZaDbObjectId& viewport) {
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::item(zadb_layerovr::kLineWeight.code);
  value->setInt32(std::int32_t(weight));
  zadb_layerovr::setOverride(this, viewport, zadb_layerovr::kLineWeight, value.get());
  layerImpl()->clearOverridesFlags();
}

void ZaDbLayerTableRecord::setPlotStyleName(const ZaDbObjectId& plotStyle, const ZaDbObjectId& viewport) {
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::item(zadb_layerovr::kPlotStyle.code);
  value->setObjectId(plotStyle);
  zadb_layerovr::setOverride(this, viewport, zadb_layerovr::kPlotStyle, value.get());
  layerImpl()->clearOverridesFlags();
}

void ZaDbLayerTableRecord::setTransparency(const ZaCmTransparency& transparency, const ZaDbObjectId& viewport) {
  ZaSmartPtr<ZaResBuf> value = zadb_layerovr::item(zadb_layerovr::kAlpha.code);
  value->setInt32(std::int32_t(transparency.serializeOut()));
  zadb_layerovr::setOverride(this, viewport, zadb_layerovr::kAlpha, value.get());
  layerImpl()->clearOverridesFlags();
}

void ZaDbLayerTableRecord::removeColorOverride(const ZaDbObjectId& viewport) {
  zadb_layerovr::removeOverride(this, viewport, zadb_layerovr::kColor);
  // Called even when no entry was found; the cost is just one fresh look at the dictionary later.
  layerImpl()->clearOverridesFlags();
}
void ZaDbLayerTableRecord::removeLinetypeOverride(const ZaDbObjectId& viewport) {
  zadb_layerovr::removeOverride(this, viewport, zadb_layerovr::kLinetype);
  layerImpl()->clearOverridesFlags();
}
void ZaDbLayerTableRecord::removeLineWeightOverride(const ZaDbObjectId& viewport) {
  zadb_layerovr::removeOverride(this, viewport, zadb_layerovr::kLineWeight);
  layerImpl()->clearOverridesFlags();
}
void ZaDbLayerTableRecord::removePlotStyleOverride(const ZaDbObjectId& viewport) {
  zadb_layerovr::removeOverride(this, viewport, zadb_layerovr::kPlotStyle);
  layerImpl()->clearOverridesFlags();
}
void ZaDbLayerTableRecord::removeTransparencyOverride(const ZaDbObjectId& viewport) {
  zadb_layerovr::removeOverride(this, viewport, zadb_layerovr::kAlpha);
  layerImpl()->clearOverridesFlags();
}

void ZaDbLayerTableRecord::removeViewportOverrides(const ZaDbObjectId& viewport) {
  // Each call works on its own xrecord, so the order does not matter, and entries of other
  // viewports stay.
  removeColorOverride(viewport);
  removeLinetypeOverride(viewport);
  removeLineWeightOverride(viewport);
  removePlotStyleOverride(viewport);
  removeTransparencyOverride(viewport);
}

void ZaDbLayerTableRecord::removeAllOverrides() {
  // Opened for writing because entries are taken out of the dictionary itself, not just emptied.
  ZaSmartPtr<ZaDbObject> dictObject = extensionDictionary().openObject(ZaDb::kForWrite);
  if (ZaDbDictionary* dict = ZaDbDictionary::cast(dictObject.get()).get())
    for (const zadb_layerovr::Property& p : zadb_layerovr::kAll) {
      ZaDbObjectId removed = dict->remove(p.xrecord);
      // Taking the key out does not erase the xrecord, so that is done separately. A property
      // without an xrecord opens nothing and is skipped. The reconciled xrecord is not in kAll and
      // survives.
      if (ZaSmartPtr<ZaDbObject> xrec = removed.openObject(ZaDb::kForWrite)) xrec->erase();
    }
  layerImpl()->clearOverridesFlags();
}

// Looks for an actual entry of this viewport, so a null or erased viewport answers false even if
// the layer has overrides elsewhere.
bool ZaDbLayerTableRecord::hasOverrides(const ZaDbObjectId& viewport) const {
  for (const zadb_layerovr::Property& p : zadb_layerovr::kAll)
    if (zadb_layerovr::findOverride(this, viewport, p)) return true;
  return false;
}

bool ZaDbLayerTableRecord::hasAnyOverrides() const {
  ZaSmartPtr<ZaDbObject> dictObject = extensionDictionary().openObject(ZaDb::kForRead);
  ZaDbDictionary* dict = ZaDbDictionary::cast(dictObject.get()).get();
  if (!dict) return false;
  for (const zadb_layerovr::Property& p : zadb_layerovr::kAll) {
    ZaDbObjectId id = dict->getAt(p.xrecord);
    // Only the presence of a live xrecord is tested. An entry for an erased viewport therefore
    // still counts here, though hasOverrides would not report it.
    if (!id.isNull() && !id.isErased()) return true;
  }
  return false;
}

bool ZaDbLayerTableRecordImpl::hasAnyOverrides(const ZaDbLayerTableRecord* record) {
  // Bit 1 marks the answer as known and bit 2 holds it: 1 means known to have none, 3 known to
  // have some. While bit 1 is clear the dictionary is searched and the result kept.
  if (!(m_overrideFlags & 1)) m_overrideFlags = std::uint8_t(1 | (record->hasAnyOverrides() ? 2 : 0));
  return (m_overrideFlags & 2) != 0;
}

bool ZaDbLayerTableRecord::isReconciled() const {
  std::vector<ZaSmartPtr<ZaResBuf>> items =
      zadb_layerovr::itemsOf(zadb_layerovr::xrecord(this, zadb_layerovr::L::kLayerReconciled, ZaDb::kForRead).get());
  // A layer without the xrecord, or with an empty one, counts as not reconciled.
  return !items.empty() && items.front()->getBool();
}

void ZaDbLayerTableRecord::setIsReconciled(bool reconciled) {
  ZaSmartPtr<ZaDbXrecord> xrec = createXrecord(zadb_layerovr::L::kLayerReconciled, ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaResBuf> chain = xrec->rbChain();
  // An existing first item of type 290 is reused along with whatever follows it; otherwise a
  // single new item replaces the chain. The override flags need no clearing, since this xrecord is
  // not counted as an override.
  if (!chain || chain->restype() != 290) chain = zadb_layerovr::item(290);
  chain->setBool(reconciled);
  xrec->setFromRbChain(chain.get());
}

// Returning false asks for a separate draw in each viewport, needed only when some override
// exists. Without overrides the layer's own traits serve all viewports.
bool ZaDbLayerTableRecord::subWorldDraw(ZaGiWorldDraw*) const { return !layerImpl()->hasAnyOverrides(this); }

void ZaDbLayerTableRecord::subViewportDraw(ZaGiViewportDraw* vd) const {
  ZaGiSubEntityTraits& traits = vd->subEntityTraits();
  const ZaDbObjectId viewport = vd->viewportObjectId();
  ZaCmEntityColor trueColor;
  // The viewport getters fall back to the layer's own values, so all five traits are set here even
  // if just one is overridden.
  trueColor.setColor(color(viewport).color());
  traits.setTrueColor(trueColor);
  traits.setPlotStyleName(ZaDb::PlotStyleNameType(3), plotStyleNameId(viewport));
  traits.setLineType(linetypeObjectId(viewport));
  traits.setLineWeight(lineWeight(viewport));
  traits.setTransparency(transparency(viewport));
}
