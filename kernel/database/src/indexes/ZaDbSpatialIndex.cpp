// The spatial index: its class and its filing (six values, binary data
// and entity ids). One read from a file is kept as read: the readers turn
// a record that does not read cleanly into a stand-in, and erasing it
// while the reader holds it is not safe, so it stays, inert, and is
// written back unchanged.
#include "database/indexes/ZaDbSpatialIndex.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_spatialindex {
ZaRxClass* g_desc = nullptr;
/// The text that closes the binary data in DXF (unreplaced in real files).
constexpr const wchar_t* kEndOfData = L"END ACDBSPATIALINDEX BINARY DATA";
}  // namespace zadb_spatialindex

ZaRxClass* ZaDbSpatialIndex::desc() { return zadb_spatialindex::g_desc; }
ZaRxClass* ZaDbSpatialIndex::isA() const { return zadb_spatialindex::g_desc; }
ZaRxObject* ZaDbSpatialIndex::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_spatialindex::g_desc)) return found;
  return ZaDbIndex::queryX(c);
}
ZaSmartPtr<ZaDbSpatialIndex> ZaDbSpatialIndex::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbSpatialIndex>();
  return ZaSmartPtr<ZaDbSpatialIndex>(static_cast<ZaDbSpatialIndex*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbSpatialIndex> ZaDbSpatialIndex::createObject() {
  return ZaSmartPtr<ZaDbSpatialIndex>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbSpatialIndex::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbSpatialIndex, kZaRxObjAttach); }
void ZaDbSpatialIndex::rxInit() { rxInit(nullptr); }
void ZaDbSpatialIndex::rxUninit() {
  if (!zadb_spatialindex::g_desc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(zadb_spatialindex::g_desc);
}
// The application name of this class varies between real files; this one
// is what newer files carry.
void ZaDbSpatialIndex::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace L = ZaDbFileLiterals;
  if (zadb_spatialindex::g_desc) throw ZaError(eExtendedError);
  zadb_spatialindex::g_desc = newZaRxClass(L::kSpatialIndexClassName, ZaDbIndex::desc(), &pseudoConstructor,
                                           ZaDb::kDHL_1013, 0, 0, L::kSpatialIndexDxfName, L"AutoCAD 2000",
                                           appNameChangeFunc, 0);
}

ZaDbSpatialIndex::ZaDbSpatialIndex() : ZaDbIndex(new ZaDbSpatialIndexImpl) {}

ZaRxObjectPtr ZaDbSpatialIndex::newIterator(const ZaDbFilter*) const { return ZaRxObjectPtr(); }
void ZaDbSpatialIndex::rebuildFull(ZaDbIndexUpdateData*) {}
void ZaDbSpatialIndex::rebuildModified(ZaDbBlockChangeIterator*) {}

ZaResult ZaDbSpatialIndex::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbIndex::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbSpatialIndexImpl* impl = spatialImpl();
  for (double& value : impl->m_values) value = filer->rdDouble();
  const std::int32_t bytes = filer->rdInt32();
  zadbCheckCount(filer, bytes, 1);
  impl->m_data.resize(ZaBinaryData::size_type(bytes));
  if (bytes) filer->rdBytes(impl->m_data.asArrayPtr(), std::uint32_t(bytes));
  const std::int32_t count = filer->rdInt32();
  zadbCheckCount(filer, count, 1);
  impl->m_ids.clear();
  for (std::int32_t i = 0; i < count; ++i) impl->m_ids.push_back(filer->rdSoftPointerId());
  return eOk;
}

ZaResult ZaDbSpatialIndex::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbIndex::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbSpatialIndexImpl* impl = spatialImpl();
  for (double value : impl->m_values) filer->wrDouble(value);
  filer->wrInt32(std::int32_t(impl->m_data.length()));
  if (!impl->m_data.isEmpty()) filer->wrBytes(impl->m_data.asArrayPtr(), impl->m_data.length());
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  std::int32_t written = 0;
  for (const ZaDbObjectId& id : impl->m_ids)
    if (!file || !id.isErased()) ++written;
  filer->wrInt32(written);
  for (const ZaDbObjectId& id : impl->m_ids)
    if (!file || !id.isErased()) filer->wrSoftPointerId(id);
  return eOk;
}

ZaResult ZaDbSpatialIndex::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbIndex::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbSpatialIndexImpl* impl = spatialImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kSpatialIndexClassName);
  for (double value : impl->m_values) filer->wrDouble(40, value);
  filer->wrInt32(90, std::int32_t(impl->m_ids.size()));
  for (const ZaDbObjectId& id : impl->m_ids) filer->wrObjectId(330, id);
  filer->wrInt32(90, std::int32_t(impl->m_data.length()));
  filer->wrBinaryChunk(310, impl->m_data);
  filer->wrString(1, zadb_spatialindex::kEndOfData);
  return eOk;
}

// Items are taken in order whatever their codes, as the writer puts them;
// the end of the object's data ends each step.
ZaResult ZaDbSpatialIndex::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbIndex::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kSpatialIndexClassName)) return eOk;
  ZaDbSpatialIndexImpl* impl = spatialImpl();
  impl->m_data.setLogicalLength(0);
  for (double& value : impl->m_values) {
    if (filer->atEOF()) break;
    filer->nextItem();
    value = filer->rdDouble();
  }
  if (!filer->atEOF()) {
    filer->nextItem();
    const std::int32_t count = filer->rdInt32();
    impl->m_ids.clear();
    for (std::int32_t i = 0; i < count && !filer->atEOF(); ++i) {
      filer->nextItem();
      impl->m_ids.push_back(filer->rdObjectId());
    }
  }
  if (!filer->atEOF()) {
    filer->nextItem();
    filer->rdInt32();
  }
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 310) {
      ZaBinaryData chunk;
      filer->rdBinaryChunk(chunk);
      impl->m_data.append(chunk);
      continue;
    }
    ZaString text;
    if (code == 1) filer->rdString(text);
    if (code == 1 && text == zadb_spatialindex::kEndOfData) break;
    return eBadDxfSequence;
  }
  return eOk;
}
