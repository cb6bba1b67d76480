// Reading and writing whole files: the database hands the stream to the
// I/O module; the host services open files by path and make the database.
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbHostAppServices.h"
#include "ZaDbIOModule.h"
#include "ZaDbLayoutUpdater.h"
#include "ZaDbLayouts.h"
#include "ZaError.h"
#include "ZaFileModes.h"
#include "ZaStreamBuf.h"
#include "RxSystemServices.h"

namespace zadb_fileentry {

// The I/O module, loaded by name each time; ZaError(eNotThatKindOfClass)
// for a module of another kind.
ZaDbIOModule* ioModule(ZaRxModulePtr& holder) {
  // The caller owns the holder, and the raw pointer returned here is meant for use only while that
  // holder keeps the module referenced.
  holder = zarxSafeLoadApp(L"KV_DbIO");
  auto* module = dynamic_cast<ZaDbIOModule*>(holder.get());
  if (!module) throw ZaError(eNotThatKindOfClass);
  return module;
}

}  // namespace zadb_fileentry

// Order matters here: the names are set before the module runs, and the layout steps come after it
// because they work on the loaded contents. If ReadFile throws, neither layout step happens.
void ZaDbDatabase::readFile(ZaStreamBuf* stream, bool partialLoad, ZaAuditInfo* audit, const ZaString& password,
                            bool allowCPConversion) {
  ZaRxModulePtr holder;
  ZaDbIOModule* module = zadb_fileentry::ioModule(holder);
  // A null stream gives an empty name here but is still passed on to the module.
  const ZaString name = stream ? stream->fileName() : ZaString();
  m_pImpl->setFileName(name);
  m_pImpl->setOriginalFileName(name);
  module->ReadFile(this, stream, partialLoad, audit, password, allowCPConversion);
  zaAdjustLayouts(this);
  zadbAttachLayoutUpdater(this);
}

// Unlike readFile, this leaves the stored file names alone, so saving to another stream does not
// rename the database here.
void ZaDbDatabase::writeFile(ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version, bool savePreview,
                             int dxfPrecision) {
  ZaRxModulePtr holder;
  zadb_fileentry::ioModule(holder)->WriteFile(this, stream, saveType, version, savePreview, dxfPrecision);
}

// The two flags come in the opposite order to ZaDbDatabase::readFile. Both are bool, so a swap
// would compile unnoticed. The null argument means that no audit runs alongside.
ZaSmartPtr<ZaDbDatabase> ZaDbHostAppServices::readFile(ZaStreamBuf* stream, bool allowCPConversion, bool partialLoad,
                                                       const ZaString& password) {
  ZaSmartPtr<ZaDbDatabase> db = createDatabase(false, ZaDb::kEnglish);
  db->readFile(stream, partialLoad, nullptr, password, allowCPConversion);
  return db;
}

// Recovery is the same read with the caller's audit object passed along, partial loading off and
// code page conversion on.
ZaSmartPtr<ZaDbDatabase> ZaDbHostAppServices::recoverFile(ZaStreamBuf* stream, ZaAuditInfo* audit,
                                                          const ZaString& password) {
  ZaSmartPtr<ZaDbDatabase> db = createDatabase(false, ZaDb::kEnglish);
  db->readFile(stream, false, audit, password, true);
  return db;
}

// Each failure has its own error: eNoFileName for an empty path, eNullPtr without system services,
// eCantOpenFile when no stream comes back. The stream overload then does the reading while the
// local pointer holds the stream.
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
