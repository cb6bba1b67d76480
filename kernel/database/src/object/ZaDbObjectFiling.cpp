// The common object data in DWG and DXF (owner, persistent reactors,
// extension dictionary, handle), the whole-object filing entry points and
// copying one object into another.
#include <algorithm>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "runtime/rx/ZaError.h"
#include "database/filing/ZaFlatFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/filing/ZaDbResBufFiling.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/viewport/ZaDbViewport.h"

namespace {
constexpr ZaDb::DwgVersion kVersion2000 = ZaDb::kDHL_1015;
constexpr int kDataStorageAfter = 29;

bool isDerivedFromNamed(const ZaRxObject* object, const wchar_t* className) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (classes.isNull()) return false;
  ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(classes->getAt(className));
  return !cls.isNull() && object->isA()->isDerivedFrom(cls.get());
}

void writeReactorIds(ZaDbDwgFiler* filer, const ZaArray<ZaDbObjectId>& ids) {
  bool file = filer->filerType() == ZaDb::kFileFiler;
  std::int32_t count = 0;
  for (const ZaDbObjectId& id : ids) count += (file && id.isErased() && !id.isNull()) ? 0 : 1;
  filer->wrInt32(count);
  for (const ZaDbObjectId& id : ids)
    if (!(file && id.isErased() && !id.isNull())) filer->wrSoftPointerId(id);
}

// A file read of an object outside any database reads the reactor ids and
// drops them: they name nothing the object could reach, so they are never
// compared or kept.
ZaArray<ZaDbObjectId> readReactorIds(ZaDbDwgFiler* filer, bool inDatabase) {
  bool file = filer->filerType() == ZaDb::kFileFiler;
  std::int32_t count = filer->rdInt32();
  if (count < 0) throw ZaError(eDwgObjectImproperlyRead);
  ZaArray<ZaDbObjectId> ids;
  for (std::int32_t i = 0; i < count; ++i) {
    ZaDbObjectId id = filer->rdSoftPointerId();
    if (file && (!inDatabase || id.isNull() || ids.contains(id))) continue;
    ids.append(id);
  }
  return ids;
}
}  // namespace

ZaResult ZaDbObject::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  readOwnerFromDwg(filer);
  m_pImpl->dwgInRefs(filer);
  return eOk;
}

void ZaDbObjectImpl::dwgInRefs(ZaDbDwgFiler* filer) {
  persistentReactors() = readReactorIds(filer, isDBRO());
  int version = filer->dwgVersion();
  if (version <= kVersion2000 || !filer->rdBool()) {
    ZaDbObjectId dict = filer->rdHardOwnershipId();
    setExtDictionaryId(isDBRO() ? dict : ZaDbObjectId());
  }
  if (version > kDataStorageAfter) setFlag(kHasDsData, filer->rdBool());
}

void ZaDbObject::readOwnerFromDwg(ZaDbDwgFiler* filer) {
  ZaDbObjectId owner;
  switch (filer->filerType()) {
    case ZaDb::kCopyFiler: return;
    case ZaDb::kFileFiler:
      owner = filer->rdSoftPointerId();
      if (owner == m_pImpl->objectId()) owner.setNull();
      break;
    case ZaDb::kUndoFiler: {
      std::uint8_t flags = filer->rdUInt8();
      erase((flags & 1) != 0);
      if (flags & 2) m_pImpl->setFlag(ZaDbObjectImpl::kUndoAppend, true);
      owner = filer->rdSoftPointerId();
      break;
    }
    case ZaDb::kWblockCloneFiler: owner = filer->rdHardPointerId(); break;
    default: owner = filer->rdSoftPointerId(); break;
  }
  if (isDBRO()) m_pImpl->setOwnerId(owner);
}

ZaResult ZaDbObject::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDb::FilerType type = filer->filerType();
  if (type == ZaDb::kUndoFiler)
    filer->wrUInt8(std::uint8_t((m_pImpl->isErased() ? 1 : 0) | (m_pImpl->hasFlag(ZaDbObjectImpl::kUndoAppend) ? 2 : 0)));
  if (type == ZaDb::kWblockCloneFiler)
    filer->wrHardPointerId(m_pImpl->ownerId());
  else if (type != ZaDb::kCopyFiler)
    filer->wrSoftPointerId(m_pImpl->ownerId());
  m_pImpl->dwgOutRefs(filer);
  return eOk;
}

void ZaDbObjectImpl::dwgOutRefs(ZaDbDwgFiler* filer) {
  writeReactorIds(filer, persistentReactors());
  ZaDbObjectId dict = isDBRO() ? extDictionaryId() : ZaDbObjectId();
  int version = filer->dwgVersion();
  bool none = dict.isErased();
  if (version > kVersion2000) filer->wrBool(none);
  if (version <= kVersion2000 || !none) filer->wrHardOwnershipId(dict);
  if (version > kDataStorageAfter) filer->wrBool(hasFlag(kHasDsData));
}

namespace zadb_xdata_refs {
/// The extended data as result buffers: each application name goes as the
/// id of its registered application, the list ends with a buffer of -1.
void writeAsResBufs(const ZaDbObject& object, ZaDbDwgFiler* filer) {
  ZaDbDatabase* db = object.database();
  for (ZaSmartPtr<ZaResBuf> rb = ZaDbSystemInternals::getImpl(&object)->xData(ZaString(), true); rb; rb = rb->next()) {
    if (rb->restype() != 1001) {
      writeResBuf(filer, rb.get());
      continue;
    }
    ZaSmartPtr<ZaResBuf> app = ZaResBuf::newRb(5006);
    app->setObjectId(ZaDbSymUtil::getRegAppId(rb->getString(), db));
    writeResBuf(filer, app.get());
  }
  writeResBuf(filer, ZaResBuf::newRb(-1).get());
}

/// What purging must keep for the extended data: the layers and objects
/// its handles name, but for the viewport's own settings in its "ACAD"
/// data.
void addPurgeRefs(const ZaDbObject& object, ZaDbDwgFiler* filer) {
  ZaDbDatabase* db = object.database();
  const bool viewport = ZaDbViewport::cast(&object).get() != nullptr;
  bool ownData = false;
  for (ZaSmartPtr<ZaResBuf> rb = ZaDbSystemInternals::getImpl(&object)->xData(ZaString(), true); rb; rb = rb->next()) {
    const int code = rb->restype();
    if (code == 1001) ownData = viewport && rb->getString().iCompare(ZaDbFileLiterals::kRegAppAcad) == 0;
    if ((code != 1003 && code != 1005) || ownData || !db) continue;
    ZaDbObjectId id = db->getZaDbObjectId(rb->getHandle());
    if (!id.isNull()) filer->addReference(id, ZaDb::kHardPointerRef);
  }
}

/// What a wblock must take along for the extended data: its registered
/// applications and the layers it names.
void addWblockRefs(const ZaDbObject& object, ZaDbDwgFiler* filer) {
  ZaDbDatabase* db = object.database();
  for (ZaSmartPtr<ZaResBuf> rb = ZaDbSystemInternals::getImpl(&object)->xData(ZaString(), false); rb; rb = rb->next()) {
    ZaDbObjectId id;
    if (rb->restype() == 1001) id = ZaDbSymUtil::getRegAppId(rb->getString(), db);
    else if (rb->restype() == 1003) id = ZaDbSymUtil::getLayerId(rb->getString(), db);
    if (!id.isNull()) filer->addReference(id, ZaDb::kHardPointerRef);
  }
}
}  // namespace zadb_xdata_refs

void ZaDbObject::dwgOut(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  dwgOutFields(filer);
  switch (filer->filerType()) {
    case ZaDb::kFileFiler:
    case ZaDb::kCopyFiler:
    case ZaDb::kUndoFiler:
    case ZaDb::kBagFiler:
    case ZaDb::kPageFiler:
    case ZaDb::kDeepCloneFiler: m_pImpl->dwgOutXData(filer); break;
    case ZaDb::kIdFiler: zadb_xdata_refs::writeAsResBufs(*this, filer); break;
    case ZaDb::kPurgeFiler:
      m_pImpl->dwgOutXData(filer);
      if (m_pImpl->xDataHolder()) zadb_xdata_refs::addPurgeRefs(*this, filer);
      break;
    case ZaDb::kWblockCloneFiler:
      if (filer->usesReferences()) zadb_xdata_refs::addWblockRefs(*this, filer);
      m_pImpl->dwgOutXData(filer);
      break;
    default: break;
  }
}

void ZaDbObject::dwgIn(ZaDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  dwgInFields(filer);
  ZaDb::FilerType type = filer->filerType();
  if (type == ZaDb::kIdXlateFiler || type == ZaDb::kIdFiler || int(type) > 9) return;
  m_pImpl->dwgInXData(filer);
}

ZaResult ZaDbObject::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  if (!isDBRO()) return eOk;
  filer->wrHandle(isDerivedFromNamed(this, ZaDbFileLiterals::kDimStyleRecordClassName) ? 105 : 5, getDbHandle());
  const ZaArray<ZaDbObjectId>& reactors = m_pImpl->persistentReactors();
  bool file = filer->filerType() == ZaDb::kFileFiler;
  auto written = [file](const ZaDbObjectId& id) { return !(file && id.isErased() && !id.isNull()); };
  // A file gets no group when every reactor is gone.
  if (std::any_of(reactors.begin(), reactors.end(), written)) {
    filer->wrString(102, ZaDbFileLiterals::kReactorsGroup);
    for (const ZaDbObjectId& id : reactors)
      if (written(id)) filer->wrObjectId(330, id);
    filer->wrString(102, L"}");
  }
  ZaDbObjectId dict = extensionDictionary();
  if (!dict.isNull()) {
    filer->wrString(102, ZaDbFileLiterals::kXDictionaryGroup);
    filer->wrObjectId(360, dict);
    filer->wrString(102, L"}");
  }
  filer->wrObjectId(330, m_pImpl->ownerId());
  return eOk;
}

ZaResult ZaDbObject::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(true, true);
  m_pImpl->persistentReactors().clear();
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 100) {
      // The first subclass marker ends the common data.
      filer->pushBackItem();
      break;
    }
    if (code == 102) {
      ZaString text;
      filer->rdString(text);
      if (text == ZaDbFileLiterals::kReactorsGroup) readBraceGroup(filer, 330);
      if (text == ZaDbFileLiterals::kXDictionaryGroup) readBraceGroup(filer, 360);
    } else if (code == 330) {
      setOwnerId(filer->rdObjectId());
    } else if (code != 0 && code != 5 && code != 105) {
      m_pImpl->dxfReadData(filer, code);
    }
  }
  return eOk;
}

void ZaDbObject::readBraceGroup(ZaDbDxfFiler* filer, int idCode) {
  for (int depth = 1; depth > 0 && !filer->atEOF();) {
    int code = filer->nextItem();
    if (code == 102) {
      ZaString text;
      filer->rdString(text);
      if (text.left(1) == L"{") ++depth;
      if (text.left(1) == L"}") --depth;
    } else if (code == idCode) {
      readBraceId(filer, idCode, filer->rdObjectId());
    }
  }
}

void ZaDbObject::readBraceId(ZaDbDxfFiler* filer, int idCode, const ZaDbObjectId& id) {
  if (idCode == 330) {
    auto& list = m_pImpl->persistentReactors();
    if (filer->filerType() == ZaDb::kFileFiler && (id.isNull() || list.contains(id))) return;
    list.append(id);
    return;
  }
  bool changed = id != m_pImpl->extDictionaryId();
  m_pImpl->setExtDictionaryId(id);
  if (!changed || filer->filerType() != ZaDb::kBagFiler) return;
  ZaSmartPtr<ZaDbObject> dict = id.openObject(ZaDb::kForWrite);
  if (!dict.isNull()) dict->setOwnerId(m_pImpl->objectId());
}

void ZaDbObject::dxfOut(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  if (filer->filerType() == ZaDb::kFileFiler && !checkWrittenOnce()) return;
  if (ZaDbFilerController* controller = filer->controller()) controller->pmMeterProgress();
  m_pImpl->adjustProxyForSave(filer);
  ZaRxClass* cls = m_pImpl->saveAsClass(isA());
  filer->wrString(0, cls ? cls->dxfName() : ZaString());
  if (filer->dwgVersion() < 17)
    dxfOutFields_R12(filer);
  else
    dxfOutFields(filer);
  if (!m_pImpl->hasXData(filer->dwgVersion(), filer->filerType())) return;
  filer->writeXDataStart();
  m_pImpl->dxfOutXData(filer);
}

bool ZaDbObject::checkWrittenOnce() const {
  ZaString className = isA() ? isA()->name() : ZaString();
  if (m_pImpl->hasFlag(ZaDbObjectImpl::kModifiedItself) && m_pImpl->isWriteEnabled())
    throw ZaError_WithId(eWasOpenForWrite, id(), className);
  ZaDbStub* stub = id();
  if (!stub) return true;
  if (!stub->hasFlag(ZaDbStub::kStubSaveReached)) {
    stub->setFlag(ZaDbStub::kStubSaveReached, true);
    return true;
  }
  for (const wchar_t* once : ZaDbFileLiterals::kOnceOnlyClassNames)
    if (isDerivedFromNamed(this, once)) throw ZaError_WithId(eDwgNeedsRecovery, stub, className);
  warnDuplicate();
  return false;
}

void ZaDbObject::warnDuplicate() const {
  ZaDbBaseHostAppServices* services = m_pImpl->database() ? m_pImpl->database()->appServices() : nullptr;
  if (!services) return;
  ZaString text = services->formatMessage(902);
  if (text.isEmpty()) text = L"Duplicate ownership of reference %ls";
  text.replace(ZaString(L"%ls"), zaDbGetObjectIdName(m_pImpl->objectId()));
  services->warning(text);
}

ZaResult ZaDbObject::dxfIn(ZaDbDxfFiler* filer) {
  assertWriteEnabled(true, true);
  bool bag = filer->filerType() == ZaDb::kBagFiler;
  if (bag) m_pImpl->dxfInXData(filer, true);
  ZaResult result = filer->dwgVersion() <= ZaDb::kDHL_1009 ? dxfInFields_R12(filer) : dxfInFields(filer);
  if (result != eOk) return result;
  m_pImpl->dxfInXData(filer, !bag);
  return eOk;
}

void ZaDbObject::copyFrom(const ZaRxObject* source) {
  if (!source) throw ZaError(eNullObjectPointer);
  if (source->isA() != isA()) throw ZaError(eWrongObjectType);
  copyHelper(static_cast<const ZaDbObject*>(source));
}

void ZaDbObject::copyMeFrom(const ZaDbObject* source) {
  if (!source) throw ZaError(eNullObjectPointer);
  if (!source->isA()->isDerivedFrom(isA())) throw ZaError(eWrongObjectType);
  copyHelper(source);
}

void ZaDbObject::copyHelper(const ZaDbObject* source) {
  ZaDbDatabase* sourceDb = ZaDbSystemInternals::getImpl(source)->database();
  if (source->isDBRO() && sourceDb) {
    if (!m_pImpl->database()) m_pImpl->setDatabase(sourceDb);
    if (m_pImpl->database() != sourceDb) throw ZaError(eWrongDatabase);
  }
  ZaSmartPtr<ZaDbDwgFiler> filer = zadbCreateCopyFiler(m_pImpl->database());
  ZaArray<ZaDbObjectId> reactors = m_pImpl->persistentReactors();
  if (source->isA() == isA()) {
    source->dwgOut(filer.get());
    filer->seek(0, ZaDb::kSeekFromStart);
    dwgIn(filer.get());
  } else {
    source->dwgOutFields(filer.get());
    filer->seek(0, ZaDb::kSeekFromStart);
    dwgInFields(filer.get());
    setXData(source->xData());
  }
  m_pImpl->persistentReactors() = reactors;
  ZaDbSystemInternals::getImpl(source)->fire_copied(source, this);
}
