// The index base, the layer index and the id buffer: their classes, the
// index's date, and the filing of all three in DWG and DXF.
#include "database/indexes/ZaDbIndex.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

// The run-time class boilerplate of a filed class with its DXF name,
// application and flags.
#define ZA_DB_INDEX_CLASS(ClassName, ParentName, Name, DxfName, AppName, ProxyFlags, MakeExpr)                  \
  namespace zadb_index_##ClassName {                                                                            \
  ZaRxClass* g_desc = nullptr;                                                                                  \
  }                                                                                                             \
  ZaRxClass* ClassName::desc() { return zadb_index_##ClassName::g_desc; }                                     \
  ZaRxClass* ClassName::isA() const { return zadb_index_##ClassName::g_desc; }                                \
  ZaRxObject* ClassName::queryX(const ZaRxClass* c) const {                                                    \
    if (!c) return nullptr;                                                                                     \
    if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_index_##ClassName::g_desc)) return found;            \
    return ParentName::queryX(c);                                                                               \
  }                                                                                                             \
  ZaSmartPtr<ClassName> ClassName::cast(const ZaRxObject* object) {                                            \
    if (!object) return ZaSmartPtr<ClassName>();                                                                \
    return ZaSmartPtr<ClassName>(static_cast<ClassName*>(object->queryX(desc())), kZaRxObjAttach);             \
  }                                                                                                             \
  ZaSmartPtr<ClassName> ClassName::createObject() { return ZaSmartPtr<ClassName>(::zaRxCreateFrom(desc())); } \
  ZaRxObjectPtr ClassName::pseudoConstructor() { return ZaRxObjectPtr(MakeExpr, kZaRxObjAttach); }             \
  void ClassName::rxInit() { rxInit(nullptr); }                                                                 \
  void ClassName::rxUninit() {                                                                                  \
    if (!zadb_index_##ClassName::g_desc) throw ZaError(eNotInitializedYet);                                     \
    ::zaRxUninitClass(zadb_index_##ClassName::g_desc);                                                          \
  }                                                                                                             \
  void ClassName::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {                                              \
    if (zadb_index_##ClassName::g_desc) throw ZaError(eExtendedError);                                          \
    zadb_index_##ClassName::g_desc = newZaRxClass(Name, ParentName::desc(), &pseudoConstructor, ZaDb::kDHL_1013, \
                                                  0, ProxyFlags, DxfName, AppName, appNameChangeFunc, 0x180);    \
  }

namespace L = ZaDbFileLiterals;
// Real files name the application of the index base "AutoCAD 2000".
ZA_DB_INDEX_CLASS(ZaDbIndex, ZaDbObject, L::kIndexClassName, L::kIndexDxfName, L"AutoCAD 2000", 0, new ZaDbIndex)
ZA_DB_INDEX_CLASS(ZaDbLayerIndex, ZaDbIndex, L::kLayerIndexClassName, L::kLayerIndexDxfName, L::kObjectDbxClasses,
                  0x8000, new ZaDbLayerIndex)
ZA_DB_INDEX_CLASS(ZaDbIdBuffer, ZaDbObject, L::kIdBufferClassName, L::kIdBufferDxfName, L::kObjectDbxClasses, 0x8000,
                  new ZaDbIdBuffer)
#undef ZA_DB_INDEX_CLASS

// ----- Index base -----
ZaDbIndex::ZaDbIndex() : ZaDbObject(new ZaDbIndexImpl) {}

ZaDbDate ZaDbIndex::lastUpdatedAt() const {
  assertReadEnabled();
  return indexImpl()->m_lastUpdated;
}

void ZaDbIndex::setLastUpdatedAt(const ZaDbDate& date) {
  assertWriteEnabled();
  indexImpl()->m_lastUpdated = date;
}

// The stored date is in local time. The conversion works on a copy, so the index's own date stays
// as it is.
ZaDbDate ZaDbIndex::lastUpdatedAtU() const {
  ZaDbDate date = lastUpdatedAt();
  date.timeStamp().localToUniversal();
  return date;
}

// The inverse of `lastUpdatedAtU`: universal time is turned to local on a copy, and
// `setLastUpdatedAt` then makes the write check and stores it.
void ZaDbIndex::setLastUpdatedAtU(const ZaDbDate& date) {
  ZaDbDate local = date;
  local.timeStamp().universalToLocal();
  setLastUpdatedAt(local);
}

// An index outside a database has no drawing date to compare with and counts as out of date.
bool ZaDbIndex::isUptoDate() const {
  ZaDbDatabase* db = database();
  if (!db) return false;
  const ZaTimeStamp& mine = indexImpl()->m_lastUpdated.timeStamp();
  const ZaTimeStamp update = db->getTDUPDATE().timeStamp();
  // The day decides first, and the milliseconds matter only within the same day: an index dated
  // one day later wins even at 0 ms.
  if (mine.julianDay() != update.julianDay()) return mine.julianDay() > update.julianDay();
  // Equal times count as up to date. They must, because a rebuild stamps the index with the
  // drawing's TDUPDATE itself: at the same day and 500 ms both ways the answer is true, at 499
  // against 500 it is false.
  return mine.msecsPastMidnight() >= update.msecsPastMidnight();
}

// The base has no contents to walk, so an index class that supports filtered iteration must
// override this.
ZaRxObjectPtr ZaDbIndex::newIterator(const ZaDbFilter*) const { throw ZaError(eNotApplicable); }
void ZaDbIndex::rebuildFull(ZaDbIndexUpdateData*) {}
void ZaDbIndex::rebuildModified(ZaDbBlockChangeIterator*) {}

ZaResult ZaDbIndex::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  // The date follows the object's own fields directly and is read for every filer type, unlike the
  // layer index's items. `dwgOutFields` writes it at the same place.
  indexImpl()->m_lastUpdated.dwgIn(filer);
  return eOk;
}

ZaResult ZaDbIndex::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  indexImpl()->m_lastUpdated.dwgOut(filer);
  return eOk;
}

ZaResult ZaDbIndex::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(L::kIndexClassName);
  // Day and time travel as one double, the day in the whole part and the time of day in the
  // fraction; `dxfInFields` splits them again.
  filer->wrDouble(40, indexImpl()->m_lastUpdated.timeStamp().julianFraction());
  return eOk;
}

// The next subclass's marker ends the index's own groups.
ZaResult ZaDbIndex::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // A record without this subclass is accepted, and the date then stays as it was.
  if (!filer->atSubclassData(L::kIndexClassName)) return eOk;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 100) {
      // The marker belongs to the derived class. Put back, it is still there when that class's
      // `dxfInFields` asks `atSubclassData`; if it stayed consumed, the derived fields would be
      // skipped.
      filer->pushBackItem();
      break;
    }
    if (code != 40) continue;
    const double julian = filer->rdDouble();
    // Converting a double outside the range of uint32 is undefined in C++, so such values are
    // passed over and the date is kept. The negated comparison also catches NaN, for which every
    // ordered comparison is false.
    if (julian < 0 || !(julian < 4294967296.0)) continue;
    ZaTimeStamp& stamp = indexImpl()->m_lastUpdated.timeStamp();
    // For example 2460000.75 gives day 2460000 and 0.75 * 86400000 = 64800000 ms, which is 18:00.
    // The cap holds the time at the last millisecond of the day, 86399999.
    stamp.setJulianDay(std::uint32_t(julian));
    stamp.setMsecsPastMidnight(std::min(std::uint32_t((julian - double(std::uint32_t(julian))) * 86400000.0), 86399999u));
  }
  return eOk;
}

// ----- Layer index -----
ZaDbLayerIndex::ZaDbLayerIndex() : ZaDbIndex(new ZaDbLayerIndexImpl) {}

// The reference is to the index's own list, so it must not be kept across a read that clears or
// extends the items.
const std::vector<ZaDbLayerIndexImpl::Item>& ZaDbLayerIndex::items() const {
  assertReadEnabled();
  return layerImpl()->m_items;
}

// A linear search that ignores case. With duplicate names the first item wins, and a layer without
// an item gives a null id.
ZaDbObjectId ZaDbLayerIndexImpl::getEntitiesOnLayer(const ZaString& layer) const {
  for (const Item& item : m_items)
    if (item.name().iCompare(layer) == 0) return item.id();
  return ZaDbObjectId();
}

void ZaDbLayerIndex::rebuildFull(ZaDbIndexUpdateData*) {}
void ZaDbLayerIndex::rebuildModified(ZaDbBlockChangeIterator*) {}

namespace zadb_index {
/// Files and id filers carry the items; so does undo, since the save's
/// conversion of a drawing undoes its changes through it and the index
/// would come back empty.
bool filesItems(const ZaDbFiler* filer) {
  // Reading and writing both ask this one test, so they agree on whether a record has items. If
  // they differed, the reader would take a count from data that was never written.
  const ZaDb::FilerType type = filer->filerType();
  return type == ZaDb::kFileFiler || type == ZaDb::kIdFiler || type == ZaDb::kUndoFiler;
}
}  // namespace zadb_index

ZaResult ZaDbLayerIndex::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbIndex::dwgInFields(filer);
  if (result != eOk) return result;
  std::vector<ZaDbLayerIndexImpl::Item>& items = layerImpl()->m_items;
  // Cleared ahead of the filer test, so reading through a filer that carries no items leaves the
  // list empty rather than stale.
  items.clear();
  if (!zadb_index::filesItems(filer)) return eOk;
  const std::int32_t count = filer->rdInt32();
  // Each item's id takes at least a byte; items are added as they are read,
  // so a count beyond the record costs no memory before the read fails.
  zadbCheckCount(filer, count, 1);
  for (std::int32_t i = 0; i < count; ++i) {
    // The count and the name go into locals because C++ leaves the order in which arguments are
    // evaluated open. Only the id is read inside the call, so the reads keep the record's order of
    // entries, name, id.
    const std::int32_t entries = filer->rdInt32();
    const ZaString name = filer->rdString();
    items.emplace_back(name, filer->rdHardOwnershipId(), entries);
  }
  return eOk;
}

ZaResult ZaDbLayerIndex::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbIndex::dwgOutFields(filer);
  // For a filer without items this returns the eOk of the base, and the record ends after the
  // date.
  if (result != eOk || !zadb_index::filesItems(filer)) return result;
  const std::vector<ZaDbLayerIndexImpl::Item>& items = layerImpl()->m_items;
  filer->wrInt32(std::int32_t(items.size()));
  for (const ZaDbLayerIndexImpl::Item& item : items) {
    filer->wrInt32(item.getNumEntries());
    filer->wrString(item.name());
    filer->wrHardOwnershipId(item.id());
  }
  return eOk;
}

ZaResult ZaDbLayerIndex::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbIndex::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(L::kLayerIndexClassName);
  for (const ZaDbLayerIndexImpl::Item& item : layerImpl()->m_items) {
    // The order within an item matters: `dxfInFields` adds the item when it meets group 90, so
    // name and id have to be out before it.
    filer->wrName(8, item.name());
    filer->wrObjectId(360, item.id());
    filer->wrInt32(90, item.getNumEntries());
  }
  return eOk;
}

// Group 90 closes an item; the pending item keeps its values for the next.
ZaResult ZaDbLayerIndex::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbIndex::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(L::kLayerIndexClassName)) return eOk;
  ZaDbLayerIndexImpl::Item pending;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 8: {
        ZaString name;
        filer->rdString(name);
        pending.setName(name);
        break;
      }
      case 360:
        // The id is set by building the item anew around the name and count gathered so far, so
        // groups 8 and 360 may come in either order.
        pending = ZaDbLayerIndexImpl::Item(pending.name(), filer->rdObjectId(), pending.getNumEntries());
        break;
      case 90:
        pending.setNumEntries(filer->rdInt32());
        // Groups 8, 360 and 90 = 3 add one item with 3 entries. A further 90 = 5 without a new 8
        // or 360 adds a second item with the same name and id and 5 entries. A name or id with no
        // group 90 after it is never added.
        layerImpl()->m_items.push_back(pending);
        break;
      default: break;
    }
  }
  return eOk;
}

// ----- Id buffer -----
ZaDbIdBuffer::ZaDbIdBuffer() : ZaDbObject(new ZaDbIdBufferImpl) {}

ZaSmartPtr<ZaDbIdBufferIterator> ZaDbIdBuffer::newIterator() const {
  assertReadEnabled();
  return ZaSmartPtr<ZaDbIdBufferIterator>(ZaRxObjectImpl<ZaDbIdBufferIterator>::createObject(this).get());
}

std::uint32_t ZaDbIdBuffer::numIds() const {
  assertReadEnabled();
  return bufferImpl()->m_ids.size();
}

// There is no test here for a null or repeated id; a caller that needs distinct ids has to check
// beforehand.
void ZaDbIdBuffer::addId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  bufferImpl()->m_ids.append(id);
}

void ZaDbIdBuffer::addIds(const ZaArray<ZaDbObjectId>& ids) {
  assertWriteEnabled();
  for (const ZaDbObjectId& id : ids) bufferImpl()->m_ids.append(id);
}

void ZaDbIdBuffer::removeAll() {
  assertWriteEnabled();
  bufferImpl()->m_ids.clear();
  // This is the byte that leads the DWG record. It is reset with the ids, so an emptied buffer
  // does not file the value of its earlier contents.
  bufferImpl()->m_leading = 0;
}

// From a file null ids are dropped; other filers keep every slot.
ZaResult ZaDbIdBuffer::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbIdBufferImpl* impl = bufferImpl();
  impl->m_leading = filer->rdUInt8();
  const std::int32_t count = filer->rdInt32();
  // An id takes at least one byte in the record, so the count is checked against that minimum
  // before the loop relies on it.
  zadbCheckCount(filer, count, 1);
  impl->m_ids.clear();
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  for (std::int32_t i = 0; i < count; ++i) {
    // The id is read before it is judged, since a dropped one still takes its place in the record.
    // A file count of 5 with two null ids leaves three in the buffer.
    const ZaDbObjectId id = filer->rdSoftPointerId();
    if (!file || !id.isNull()) impl->m_ids.append(id);
  }
  return eOk;
}

ZaResult ZaDbIdBuffer::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbIdBufferImpl* impl = bufferImpl();
  filer->wrUInt8(impl->m_leading);
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  std::int32_t written = 0;
  // The count stands ahead of the ids in the record, so a first pass finds it. Both passes must
  // use the same condition, or the reader would lose its place in everything after. Five ids with
  // two erased give 3 in a file and 5 for other filers, which keep every slot.
  for (auto it = impl->m_ids.begin(); !it.done(); ++it)
    if (!file || !(*it).isErased()) ++written;
  filer->wrInt32(written);
  for (auto it = impl->m_ids.begin(); !it.done(); ++it)
    if (!file || !(*it).isErased()) filer->wrSoftPointerId(*it);
  return eOk;
}

ZaResult ZaDbIdBuffer::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(L::kIdBufferClassName);
  // DXF has neither a count nor the leading byte: each id is a group 330 of its own, in buffer
  // order. Erased ids are not filtered out here as they are for a DWG file.
  for (auto it = bufferImpl()->m_ids.begin(); !it.done(); ++it) filer->wrObjectId(330, *it);
  return eOk;
}

ZaResult ZaDbIdBuffer::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the marker nothing is read, and the ids stay as they were.
  if (!filer->atSubclassData(L::kIdBufferClassName)) return eOk;
  while (!filer->atEOF())
    if (filer->nextItem() == 330) bufferImpl()->m_ids.append(filer->rdObjectId());
  return eOk;
}

// The walk stands on the first id from construction on, so `start` is needed only to repeat it.
// The const is cast away because `removeCurrentId` changes the buffer through the same pointer.
ZaDbIdBufferIterator::ZaDbIdBufferIterator(const ZaDbIdBuffer* buffer)
    : m_buffer(const_cast<ZaDbIdBuffer*>(buffer)), m_pos(buffer->bufferImpl()->m_ids.begin()) {}

void ZaDbIdBufferIterator::start() { m_pos = impl()->m_ids.begin(); }

ZaDbIdBufferImpl* ZaDbIdBufferIterator::impl() const { return m_buffer->bufferImpl(); }

ZaDbObjectId ZaDbIdBufferIterator::id() const { return *m_pos; }

bool ZaDbIdBufferIterator::seek(const ZaDbObjectId& id) {
  m_pos = impl()->m_ids.find(id);
  return done();
}

// The write check is on the buffer, since that is what changes, and it is made even at the end of
// the walk, where there is nothing to remove.
void ZaDbIdBufferIterator::removeCurrentId() {
  m_buffer->assertWriteEnabled();
  if (!done()) impl()->m_ids.remove(m_pos);
}
