// Reading and writing whole files: the database hands the stream to the
// I/O module; the host services open files by path and make the database.
#include <memory>

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/filing/ZaDbFileServices.h"
#include "database/filing/ZaDbFiler.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/indexes/ZaDbIndexUpdateData.h"
#include "database/layout/ZaDbLayoutUpdater.h"
#include "database/layout/ZaDbLayouts.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/io/RxSystemServices.h"

namespace zadb_fileentry {

// The I/O module, loaded by name each time; ZaError(eNotThatKindOfClass)
// for a module of another kind.
ZaDbIOModule* ioModule(ZaRxModulePtr& holder) {
  holder = zarxSafeLoadApp(L"KV_DbIO");
  auto* module = dynamic_cast<ZaDbIOModule*>(holder.get());
  if (!module) throw ZaError(eNotThatKindOfClass);
  return module;
}

}  // namespace zadb_fileentry

void ZaDbDatabase::readFile(ZaStreamBuf* stream, bool partialLoad, ZaAuditInfo* audit, const ZaString& password,
                            bool allowCPConversion) {
  ZaRxModulePtr holder;
  ZaDbIOModule* module = zadb_fileentry::ioModule(holder);
  const ZaString name = stream ? stream->fileName() : ZaString();
  m_pImpl->setFileName(name);
  m_pImpl->setOriginalFileName(name);
  module->ReadFile(this, stream, partialLoad, audit, password, allowCPConversion);
  m_pImpl->updateEntLastCache(this);
  zaAdjustLayouts(this);
  zadbAttachLayoutUpdater(this);
}

void ZaDbDatabaseImpl::updateEntLastCache(ZaDbDatabase* db) {
  m_entLastCache = EntLastCache();
  m_entLastCache.nextHandle = getNextAvailableHandle();
  // A read that made no block table (an I/O module that reads nothing)
  // leaves no model space to note.
  if (db->getBlockTableId().isNull()) return;
  m_entLastCache.modelSpace = db->getModelSpaceId();
  ZaSmartPtr<ZaDbObject> object;
  if (m_entLastCache.modelSpace.openObject(object, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(object);
  if (!space) return;
  // Entity changes reach the indexes only through this iterator, and only
  // when it exists: a freshly read drawing must have it.
  zaDbGetBlockChangeIterator(space.get(), true);
  ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(false, true);
  if (it && !it->done()) m_entLastCache.lastEntity = it->objectId();
}

void ZaDbDatabase::writeFile(ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version, bool savePreview,
                             int dxfPrecision) {
  ZaRxModulePtr holder;
  zadb_fileentry::ioModule(holder)->WriteFile(this, stream, saveType, version, savePreview, dxfPrecision);
}

ZaSmartPtr<ZaDbDatabase> ZaDbHostAppServices::readFile(ZaStreamBuf* stream, bool allowCPConversion, bool partialLoad,
                                                       const ZaString& password) {
  ZaSmartPtr<ZaDbDatabase> db = createDatabase(false, ZaDb::kEnglish);
  db->readFile(stream, partialLoad, nullptr, password, allowCPConversion);
  return db;
}

// A recovery fixes what it finds, with the caller's audit information or
// one of the entities module's, given back when the read ends; without
// that module a plain one serves.
ZaSmartPtr<ZaDbDatabase> ZaDbHostAppServices::recoverFile(ZaStreamBuf* stream, ZaAuditInfo* audit,
                                                          const ZaString& password) {
  ZaSmartPtr<ZaDbDatabase> db = createDatabase(false, ZaDb::kEnglish);
  std::unique_ptr<ZaAuditInfo> own;
  if (!audit) {
    ZaDbEntitiesServices* services = zadbEntitiesServices();
    own.reset(services ? services->CreateAuditInfo() : nullptr);
    if (!own) own = std::make_unique<ZaAuditInfo>();
    audit = own.get();
  }
  audit->setFixErrors(true);
  db->readFile(stream, false, audit, password, false);
  return db;
}

ZaSmartPtr<ZaDbDatabase> ZaDbHostAppServices::readFile(const ZaString& path, bool allowCPConversion, bool partialLoad,
                                                       std::uint32_t shareMode, const ZaString& password) {
  if (path.isEmpty()) throw ZaError(eNoFileName);
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) throw ZaError(eNullPtr);
  ZaSmartPtr<ZaStreamBuf> stream = services->createFile(path, Zav::kFileRead, Zav::FileShareMode(shareMode),
                                                        Zav::kOpenExisting);
  if (stream.isNull()) throw ZaError(eCantOpenFile);
  return readFile(stream.get(), allowCPConversion, partialLoad, password);
}

namespace zadb_fileentry {

constexpr std::uint64_t kLeastIncrementalFile = 25;

/// The version a save compares: the one last saved as, else the file's.
/// The save count also counts the saves the file was made by, before this
/// database held it: those left no version here.
ZaDb::DwgVersion comparedVersion(ZaDbDatabase* db) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  const ZaDb::DwgVersion saved = impl->lastSavedAsVersion(nullptr);
  return impl->numberOfSaves() != 0 && saved != ZaDb::DwgVersion(0) ? saved : db->originalFileVersion();
}

/// True when a save of `db` into `stream` may go into the file's own pages.
bool savesIncrementally(ZaDbDatabase* db, ZaStreamBuf* stream) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  if (comparedVersion(db) != ZaDb::kDHL_1032) return false;
  auto* controller = dynamic_cast<const ZaDbFilerController*>(impl->filerController());
  if (!controller || !controller->hasIncrementalSaveInfo()) return false;
  // An audit that found errors asks for the whole file to be written anew.
  if (controller->auditErrorCount() != 0) return false;
  if ((impl->security().nFlags & 0x3) != 0) return false;
  if (!stream || stream->length() < kLeastIncrementalFile) return false;
  return streamTimeIsEqualToDbTime(stream, db);
}

/// Clears the save's two flags on the way out, also after an error.
class SaveFlags {
 public:
  SaveFlags(ZaDbDatabaseImpl* impl, bool incremental) : m_impl(impl) {
    m_impl->setIncrementalSaving(incremental);
    m_impl->setSavingInProgress(true);
  }
  ~SaveFlags() {
    m_impl->setIncrementalSaving(false);
    m_impl->setSavingInProgress(false);
  }
  SaveFlags(const SaveFlags&) = delete;
  SaveFlags& operator=(const SaveFlags&) = delete;

 private:
  ZaDbDatabaseImpl* m_impl;
};

/// The checks of a save into the file at `path`, opened as `stream`.
void checkSaveTarget(ZaDbDatabase* db, ZaStreamBuf* stream, const ZaString& path) {
  if (stream->length() < kLeastIncrementalFile) throw ZaError(ZaString(L"Can't save incrementally to an empty stream!"));
  std::uint8_t head[24] = {};
  stream->seek(0, ZaDb::kSeekFromStart);
  stream->getBytes(head, sizeof head);
  stream->seek(0, ZaDb::kSeekFromStart);
  if (head[0] != 'A' || head[1] != 'C') throw ZaError(ZaString(L"Can't save incrementally to a non-dwg stream!"));
  if (path != db->getFilename()) throw ZaError(ZaString(L"Can't save incrementally using the specified path!"));
}

}  // namespace zadb_fileentry

void ZaDbDatabase::save(ZaStreamBuf* stream, bool saveThumbnail) {
  const bool incremental = zadb_fileentry::savesIncrementally(this, stream);
  zadb_fileentry::SaveFlags flags(m_pImpl, incremental);
  writeFile(stream, ZaDb::kDwg, ZaDb::kDHL_1032, saveThumbnail, 16);
}

void ZaDbDatabase::save(const ZaString& path, bool saveThumbnail) {
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) throw ZaError(eNullPtr);
  ZaSmartPtr<ZaStreamBuf> stream = services->createFile(path, Zav::FileAccessMode(Zav::kFileRead | Zav::kFileWrite),
                                                        Zav::FileShareMode(16), Zav::kOpenAlways);
  if (stream.isNull()) throw ZaError(eCantOpenFile);
  zadb_fileentry::checkSaveTarget(this, stream.get(), path);
  save(stream.get(), saveThumbnail);
}

ZaSmartPtr<ZaStreamBuf> ZaDbHostAppServices::getHistoryFile(ZaDbDatabase* db) {
  ZaRxSystemServices* services = zarxSystemServices();
  if (!db || !services) return ZaSmartPtr<ZaStreamBuf>();
  const ZaString name = db->getFilename() + L".history";
  if (!services->accessFile(name, int(Zav::kFileRead | Zav::kFileWrite))) return ZaSmartPtr<ZaStreamBuf>();
  return services->createFile(name, Zav::FileAccessMode(Zav::kFileRead | Zav::kFileWrite), Zav::FileShareMode(32),
                              Zav::kOpenExisting);
}

ZaDbDate getLastModTimeFromStream(ZaStreamBuf* stream) {
  ZaRxModulePtr holder;
  return zadb_fileentry::ioModule(holder)->GetModificationTimeFromStream(stream);
}

bool streamTimeIsEqualToDbTime(ZaStreamBuf* stream, ZaDbDatabase* db) {
  // Files keep the universal update time: compared with the universal one,
  // the times agree in every time zone.
  return db && getLastModTimeFromStream(stream) == ZaDbDatabaseImpl::getImpl(db)->getTDUUPDATE();
}

void zaDbGetPreviewBitmap(ZaStreamBuf* stream, ZaThumbnailImage* image) {
  ZaSmartPtr<ZaDbFilerController> controller = ZaDbFilerController::createFilerController(stream, false);
  if (controller) controller->getPreviewImg(image);
}

ZaRxObjectPtr getClassByName(ZaDbDatabase* db, const ZaString& name) {
  return db ? ZaDbDatabaseImpl::getImpl(db)->classList().getAt(name) : ZaRxObjectPtr();
}
