// The extension records of a named view: view information (category, layer
// state, layout, viewport association), thumbnail, and the round-trip
// record that keeps the fields older DWG versions lack.
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_viewxdata {

namespace L = ZaDbFileLiterals;
using Items = std::vector<ZaSmartPtr<ZaResBuf>>;

/// The named xrecord of the record's extension dictionary: made (and open
/// for write) when `create`, else open for read or null.
ZaSmartPtr<ZaDbXrecord> xrecordOf(const ZaDbObject* record, const wchar_t* name, bool create) {
  // The const is cast away because making an xrecord changes the object. Only the setters pass
  // `create`, and they hold a non-const record; the getters pass false and so never create
  // anything.
  if (create) return const_cast<ZaDbObject*>(record)->createXrecord(name, ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaDbObject> extObject = record->extensionDictionary().openObject(ZaDb::kForRead);
  ZaDbDictionary* ext = ZaDbDictionary::cast(extObject.get()).get();
  if (!ext) return ZaSmartPtr<ZaDbXrecord>();
  ZaSmartPtr<ZaDbObject> opened = ext->getAt(name).openObject(ZaDb::kForRead);
  return ZaDbXrecord::cast(opened.get());
}

Items itemsOf(const ZaDbXrecord* xrec) {
  Items items;
  // A null record gives an empty list. The list holds smart pointers, so its items stay alive
  // while chainOf() links them anew.
  for (ZaSmartPtr<ZaResBuf> rb = xrec ? xrec->rbChain(xrec->database()) : ZaSmartPtr<ZaResBuf>(); rb; rb = rb->next())
    items.push_back(rb);
  return items;
}

ZaSmartPtr<ZaResBuf> chainOf(const Items& items) {
  // Every link is set afresh, since items may still point to neighbours that have been replaced or
  // left out. With B dropped from A, B, C, A is linked to C.
  for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i]->setNext(items[i + 1].get());
  // Ends the chain explicitly: if C was dropped, B would otherwise still lead to it.
  if (!items.empty()) items.back()->setNext(nullptr);
  return items.empty() ? ZaSmartPtr<ZaResBuf>() : items.front();
}

ZaSmartPtr<ZaResBuf> item(int code) { return ZaResBuf::newRb(code); }
ZaSmartPtr<ZaResBuf> boolItem(int code, bool value) {
  ZaSmartPtr<ZaResBuf> rb = item(code);
  rb->setBool(value);
  return rb;
}
ZaSmartPtr<ZaResBuf> textItem(int code, const ZaString& text) {
  ZaSmartPtr<ZaResBuf> rb = item(code);
  rb->setString(text);
  return rb;
}
ZaSmartPtr<ZaResBuf> idItem(int code, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaResBuf> rb = item(code);
  rb->setObjectId(id);
  return rb;
}

/// The first item of either code, or -1.
int firstOf(const Items& items, int placeholder, int value) {
  // A slot holds either its placeholder or its value, so both codes are searched at once. In 290,
  // 302, 293, 294 the layer state pair 292/302 is found at index 1.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]->restype() == placeholder || items[i]->restype() == value) return int(i);
  return -1;
}

const ZaResBuf* viewInfoValue(const ZaDbObject* record, int placeholder, int value, Items& items) {
  // The caller owns `items` because the result is a bare pointer into it; a local list would free
  // the item on return.
  items = itemsOf(xrecordOf(record, L::kViewInfoXrecord, false).get());
  int at = firstOf(items, placeholder, value);
  // A slot that still holds its placeholder counts as no value and gives null. Where both codes
  // are the same, as with 294, the item found is itself the value.
  return at >= 0 && items[std::size_t(at)]->restype() == value ? items[std::size_t(at)].get() : nullptr;
}

/// Replaces the slot of `placeholder`/`value` by `replacement` (null: the
/// placeholder again when the slot holds a value).
void setViewInfo(ZaDbObject* record, int placeholder, int value, ZaSmartPtr<ZaResBuf> replacement) {
  ZaSmartPtr<ZaDbXrecord> xrec = xrecordOf(record, L::kViewInfoXrecord, true);
  Items items = itemsOf(xrec.get());
  // A new record gets all four slots as placeholders first, so that the slot looked for below
  // exists. Setting the category "Plan" on it turns 290, 292, 293, 294 into 300, 292, 293, 294.
  if (items.empty()) items = {boolItem(290, false), boolItem(292, false), boolItem(293, false), boolItem(294, false)};
  int at = firstOf(items, placeholder, value);
  // A record that has items but not this slot is left unchanged; no slot is appended.
  if (at < 0) return;
  // Clearing a slot that is already a placeholder needs no rewrite.
  if (!replacement && items[std::size_t(at)]->restype() == placeholder) return;
  items[std::size_t(at)] = replacement ? replacement : boolItem(placeholder, false);
  xrec->setFromRbChain(chainOf(items).get(), record->database());
}

}  // namespace zadb_viewxdata

ZaString ZaDbViewTableRecord::getCategoryName() const {
  zadb_viewxdata::Items items;
  const ZaResBuf* value = zadb_viewxdata::viewInfoValue(this, 290, 300, items);
  return value ? value->getString() : ZaString();
}

void ZaDbViewTableRecord::setCategoryName(const ZaString& name) {
  // An empty name is stored as an empty 300 item, whereas setLayerState() and setLayout() put the
  // placeholder back for an empty name or a null id.
  zadb_viewxdata::setViewInfo(this, 290, 300, zadb_viewxdata::textItem(300, name));
}

ZaString ZaDbViewTableRecord::getLayerState() const {
  zadb_viewxdata::Items items;
  const ZaResBuf* value = zadb_viewxdata::viewInfoValue(this, 292, 302, items);
  return value ? value->getString() : ZaString();
}

void ZaDbViewTableRecord::setLayerState(const ZaString& name) {
  // An empty name passes null, which makes setViewInfo() restore the 292 placeholder.
  zadb_viewxdata::setViewInfo(this, 292, 302,
                              name.isEmpty() ? ZaSmartPtr<ZaResBuf>() : zadb_viewxdata::textItem(302, name));
}

ZaDbObjectId ZaDbViewTableRecord::getLayout() const {
  zadb_viewxdata::Items items;
  const ZaResBuf* value = zadb_viewxdata::viewInfoValue(this, 293, 330, items);
  // The id is resolved against the record's database, so a view outside a database reports a null
  // layout.
  return value && database() ? value->getObjectId(database()) : ZaDbObjectId();
}

void ZaDbViewTableRecord::setLayout(const ZaDbObjectId& layout) {
  zadb_viewxdata::setViewInfo(this, 293, 330,
                              layout.isNull() ? ZaSmartPtr<ZaResBuf>() : zadb_viewxdata::idItem(330, layout));
}

bool ZaDbViewTableRecord::isViewAssociatedToViewport() const {
  zadb_viewxdata::Items items;
  // Placeholder and value share code 294, so the answer is the bool in the item and not its
  // presence. A missing record or slot reads as false.
  const ZaResBuf* value = zadb_viewxdata::viewInfoValue(this, 294, 294, items);
  return value && value->getBool();
}

void ZaDbViewTableRecord::setViewAssociatedToViewport(bool associated) {
  zadb_viewxdata::setViewInfo(this, 294, 294, zadb_viewxdata::boolItem(294, associated));
}

void ZaDbViewTableRecord::getThumbnail(ZaBinaryData& data) const {
  // Cleared first, so a view without a thumbnail gives empty data and not what the caller passed
  // in.
  data = ZaBinaryData();
  auto xrec = zadb_viewxdata::xrecordOf(this, ZaDbFileLiterals::kViewThumbnailXrecord, false);
  // Chunks are joined in chain order, whatever their lengths; items with other codes are passed
  // over.
  for (const auto& rb : zadb_viewxdata::itemsOf(xrec.get()))
    if (rb->restype() == 310) data.append(rb->getBinaryChunk());
}

void ZaDbViewTableRecord::setThumbnail(const ZaBinaryData& data) {
  namespace L = ZaDbFileLiterals;
  // An xrecord is created only when there are bytes to store, so clearing a thumbnail that does
  // not exist does nothing.
  ZaSmartPtr<ZaDbXrecord> xrec = zadb_viewxdata::xrecordOf(this, L::kViewThumbnailXrecord, !data.isEmpty());
  if (!xrec) return;
  if (data.isEmpty()) {
    // With empty data the xrecord was opened for read only, so it is opened again for write. Its
    // chain is emptied, but the xrecord itself stays.
    ZaSmartPtr<ZaDbObject> opened = xrec->objectId().openObject(ZaDb::kForWrite);
    if (auto writable = ZaDbXrecord::cast(opened.get())) writable->setFromRbChain(nullptr);
    return;
  }
  zadb_viewxdata::Items items;
  // Splits the data into items of at most 127 bytes: 300 bytes become 127, 127 and 46.
  // getThumbnail() joins them again.
  for (std::uint32_t offset = 0; offset < data.length(); offset += 127) {
    ZaBinaryData chunk;
    for (std::uint32_t i = offset; i < data.length() && i < offset + 127; ++i) chunk.append(data[i]);
    ZaSmartPtr<ZaResBuf> rb = zadb_viewxdata::item(310);
    rb->setBinaryChunk(chunk);
    items.push_back(rb);
  }
  xrec->setFromRbChain(zadb_viewxdata::chainOf(items).get());
}

namespace zadb_viewxdata {

bool roundTripOn(const ZaDbObject* record) {
  ZaDbDatabase* db = record->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  // Defaults to on: only a host of this type whose setting is off turns the round-trip record off.
  return !host || host->getSAVEROUNDTRIP();
}

ZaSmartPtr<ZaResBuf> int16Item(int code, std::int16_t value) {
  ZaSmartPtr<ZaResBuf> rb = item(code);
  rb->setInt16(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> pointItem(const ZaGePoint3d& p) {
  ZaSmartPtr<ZaResBuf> rb = item(10);
  rb->setPoint3d(p);
  return rb;
}

/// The fields of a view that DWG files of `version` cannot hold.
Items roundTripItems(const ZaDbViewTableRecordImpl* impl, ZaDb::DwgVersion version, bool withSun) {
  const ZaViInfo& v = impl->m_view;
  // The camera flag is always written, even when false, so the list is never empty.
  Items items{textItem(102, L::kViewRtCameraPlottable), int16Item(70, impl->m_cameraPlottable ? 1 : 0)};
  auto marked = [&](const wchar_t* marker, int code, const ZaDbObjectId& id) {
    // A null id leaves out its marker too, since the reader takes the item after a marker as its
    // value.
    if (id.isNull()) return;
    items.push_back(textItem(102, marker));
    items.push_back(idItem(code, id));
  };
  marked(L::kViewRtLiveSection, 330, impl->m_liveSectionId);
  marked(L::kViewRtBackground, 330, v.m_backgroundId);
  marked(L::kViewRtVisualStyle, 340, v.m_visualStyleId);
  if (withSun) marked(L::kViewRtSun, 360, v.m_sunId);
  // For versions after kDHL_1014 the list ends here; the UCS and render mode are added only for
  // kDHL_1014 and older.
  if (version > ZaDb::kDHL_1014) return items;
  ZaSmartPtr<ZaResBuf> elevation = item(146);
  elevation->setDouble(v.m_ucsElevation);
  ZaSmartPtr<ZaResBuf> renderMode = item(281);
  renderMode->setInt8(std::int8_t(v.m_renderMode));
  // The order is a contract with readUcs(), which expects 72, three times 10, 146, an optional
  // 340, then 79. The axes are vectors kept as points: the origin plus the axis here, asVector()
  // there.
  Items ucs{textItem(102, L::kViewRtUcs), int16Item(72, impl->m_ucsSavedWithViewport ? 1 : 0),
            pointItem(v.m_ucsOrigin), pointItem(ZaGePoint3d::kOrigin + v.m_ucsXAxis),
            pointItem(ZaGePoint3d::kOrigin + v.m_ucsYAxis), elevation};
  if (!v.m_baseUcsId.isNull()) ucs.push_back(idItem(340, v.m_baseUcsId));
  ucs.push_back(int16Item(79, std::int16_t(v.m_orthoView)));
  // The render mode has a marker of its own, so it is read by readValue() and not as part of the
  // UCS group.
  ucs.push_back(textItem(102, L::kViewRtView));
  ucs.push_back(renderMode);
  items.insert(items.end(), ucs.begin(), ucs.end());
  return items;
}

/// A marker of the round-trip record: its text starts with the name's
/// capital and equals the name without regard to case.
bool isMarker(const ZaResBuf* rb, const wchar_t* name) {
  if (rb->restype() != 102) return false;
  const ZaString text = rb->getString();
  return !text.isEmpty() && text.getAt(0) == name[0] && text.iCompare(name) == 0;
}

/// Reads the UCS group after its marker at `at`; the index after what it
/// consumed.
std::size_t readUcs(const Items& items, std::size_t at, ZaDbViewTableRecordImpl* impl, ZaDbDatabase* db) {
  ZaViInfo& v = impl->m_view;
  std::size_t i = at + 1;
  // Steps forward only when the code matches; otherwise it gives null and the same item is still
  // there for the next test.
  auto next = [&](int code) { return i < items.size() && items[i]->restype() == code ? items[i++].get() : nullptr; };
  const ZaResBuf* rb = next(72);
  if (rb) impl->m_ucsSavedWithViewport = rb->getInt16() != 0;
  // Each step depends on the one before: the first missing code makes `rb` null and all later
  // steps are skipped. Values already taken are kept. With 72, 10, 10, 146, the origin and X axis
  // are set, but the third point is missing, so the elevation is not read.
  if (rb && (rb = next(10))) v.m_ucsOrigin = rb->getPoint3d();
  if (rb && (rb = next(10))) v.m_ucsXAxis = rb->getPoint3d().asVector();
  if (rb && (rb = next(10))) v.m_ucsYAxis = rb->getPoint3d().asVector();
  if (rb && (rb = next(146))) v.m_ucsElevation = rb->getDouble();
  if (rb) {
    // The base UCS is optional, so it goes into a variable of its own; its absence must not end
    // the sequence as a null `rb` would.
    if (const ZaResBuf* base = next(340)) v.m_baseUcsId = base->getObjectId(db);
    if ((rb = next(79))) v.m_orthoView = rb->getInt16();
  }
  // After a complete group the index is already past it. After a broken one the loop skips to the
  // next 102 item, so leftovers do not end up among the foreign items.
  if (rb) return i;
  while (i < items.size() && items[i]->restype() != 102) ++i;
  return i;
}

/// Applies the one value after a marker.
void readValue(const wchar_t* marker, const ZaResBuf* rb, ZaDbViewTableRecordImpl* impl, ZaDbDatabase* db) {
  const int code = rb->restype();
  ZaViInfo& v = impl->m_view;
  // Markers are compared by pointer, which works because takeKeptFields() passes on the very
  // literals of its table; a copy of the text would match nothing. A value with the wrong code is
  // ignored.
  if (marker == L::kViewRtBackground && code == 330) v.m_backgroundId = rb->getObjectId(db);
  if (marker == L::kViewRtCameraPlottable && code == 70) impl->m_cameraPlottable = rb->getInt16() != 0;
  if (marker == L::kViewRtLiveSection && code == 330) impl->m_liveSectionId = rb->getObjectId(db);
  if (marker == L::kViewRtVisualStyle && code == 340) v.m_visualStyleId = rb->getObjectId(db);
  if (marker == L::kViewRtView && code == 281) v.setRenderModeClamped(rb->getInt8());
  if (marker == L::kViewRtSun && code == 360) {
    v.m_sunId = rb->getObjectId(db);
    // Saving made the round-trip xrecord the sun's owner; this gives the sun back to the view,
    // before that xrecord may be erased.
    if (ZaSmartPtr<ZaDbObject> sun = v.m_sunId.openObject(ZaDb::kForWrite)) sun->setOwnerId(impl->objectId());
  }
}

/// The items of the chain that are not the view's kept fields.
Items takeKeptFields(const Items& items, ZaDbViewTableRecordImpl* impl, ZaDbDatabase* db) {
  // The UCS marker is not in the table because it is followed by a whole group, while each of
  // these is followed by one value.
  static const wchar_t* const kMarkers[] = {L::kViewRtBackground, L::kViewRtCameraPlottable, L::kViewRtLiveSection,
                                            L::kViewRtSun,        L::kViewRtView,            L::kViewRtVisualStyle};
  Items rest;
  for (std::size_t i = 0; i < items.size();) {
    if (isMarker(items[i].get(), L::kViewRtUcs)) {
      i = readUcs(items, i, impl, db);
      continue;
    }
    const wchar_t* marker = nullptr;
    for (const wchar_t* m : kMarkers)
      if (isMarker(items[i].get(), m)) marker = m;
    if (!marker) {
      // Items of others keep their order, and the caller writes them back.
      rest.push_back(items[i++]);
      continue;
    }
    // Marker and value are both dropped, even if the value's code did not fit. A marker at the
    // very end has no value, and stepping by two then ends the loop.
    if (i + 1 < items.size()) readValue(marker, items[i + 1].get(), impl, db);
    i += 2;
  }
  return rest;
}

}  // namespace zadb_viewxdata

void ZaDbViewTableRecordImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType,
                                               ZaDb::DwgVersion version) {
  ZaDbAbstractViewTableRecordImpl::decomposeForSave(object, saveType, version);
  // Only a DWG save up to kDHL_1800, for a record in a database and with the round-trip setting
  // on, gets the extra record.
  if (saveType != ZaDb::kDwg || version > ZaDb::kDHL_1800 || !zadb_viewxdata::roundTripOn(object) || !isDBRO())
    return;
  // Opened before the list is built, because a sun that cannot be opened for write is left out of
  // it, and kept open for the change of owner below.
  ZaSmartPtr<ZaDbObject> sun = m_view.m_sunId.openObject(ZaDb::kForWrite);
  zadb_viewxdata::Items items = zadb_viewxdata::roundTripItems(this, version, !sun.isNull());
  ZaSmartPtr<ZaDbXrecord> xrec = object->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore);
  // Appends, so that items already in the shared round-trip record survive.
  xrec->appendRbChain(zadb_viewxdata::chainOf(items).get(), database());
  if (sun) sun->setOwnerId(xrec->objectId());
}

void ZaDbViewTableRecordImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbAbstractViewTableRecordImpl::composeForLoad(object, saveType, version);
  // Must come before the render mode step, since the round-trip record may bring back the render
  // mode that step works on.
  takeRoundTripRecord(object, version);
  m_view.composeForLoadRenderMode(object, saveType, version);
}

void ZaDbViewTableRecordImpl::takeRoundTripRecord(ZaDbObject* object, ZaDb::DwgVersion) {
  ZaSmartPtr<ZaDbObject> extObject = extDictionaryId().openObject(ZaDb::kForWrite);
  // `ext` is a bare pointer kept alive by `extObject`, so it must not be used once that is reset
  // below.
  ZaDbDictionary* ext = ZaDbDictionary::cast(extObject.get()).get();
  if (!ext) return;
  const ZaDbObjectId id = ext->getAt(ZaDbFileLiterals::kRoundTripXrecord);
  ZaSmartPtr<ZaDbObject> opened = id.openObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(opened.get());
  if (xrec) {
    zadb_viewxdata::Items rest = zadb_viewxdata::takeKeptFields(zadb_viewxdata::itemsOf(xrec.get()), this, database());
    // Foreign items keep the xrecord alive with just those items. If none are left, its dictionary
    // entry is removed and the xrecord erased.
    if (!rest.empty()) {
      xrec->setFromRbChain(zadb_viewxdata::chainOf(rest).get(), database());
    } else {
      ext->remove(ZaDbFileLiterals::kRoundTripXrecord);
      xrec->erase();
    }
  }
  // The pointers are let go first, so that this method no longer holds the xrecord or the
  // dictionary open when the object is asked to release its dictionary.
  xrec = ZaSmartPtr<ZaDbXrecord>();
  opened = ZaSmartPtr<ZaDbObject>();
  extObject = ZaSmartPtr<ZaDbObject>();
  object->releaseExtensionDictionary();
}
