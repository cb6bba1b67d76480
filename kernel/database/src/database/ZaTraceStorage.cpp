// The trace storage and the database's slot for it.
#include "database/database/ZaTraceStorage.h"

#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace zadb_trace {
// Holds a block of trace bytes with a flag telling whether they were changed since loading, and
// keeps one such object per database in a slot of its implementation. Both setters end by raising
// the flag, while onDrawingLoading stores the bytes and lowers it.
ZaRxObjectPtr makeStorage() { return zaRxNewObject<ZaTraceStorage>(); }
}  // namespace zadb_trace

ZA_DEFINE_MEMBERS_EX(ZaTraceStorage, ZaRxObject, L"ZaTraceStorage", zadb_trace::makeStorage)

void ZaTraceStorage::setTraceStorageData(const ZaBinaryData& data) {
  m_data = data;
  m_modified = true;
}

void ZaTraceStorage::setTraceStorageData(const ZaString& fileName) {
  // The file is read into a local buffer first, so an exception on the way leaves the stored data
  // and flag alone. An empty name stores empty data.
  ZaBinaryData data;
  if (!fileName.isEmpty()) {
    ZaRxSystemServices* system = zarxSystemServices();
    if (!system) throw ZaError(eNoInterface);
    ZaSmartPtr<ZaStreamBuf> stream =
        system->createFile(fileName, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
    if (!stream) throw ZaError(eFileAccessErr);
    const std::uint64_t length = stream->length();
    data.setLogicalLength(ZaBinaryData::size_type(length));
    if (length) stream->getBytes(data.asArrayPtr(), std::uint32_t(length));
  }
  setTraceStorageData(data);
}

void ZaTraceStorage::onDrawingLoading(const ZaBinaryData& data) {
  m_data = data;
  m_modified = false;
}

ZaTraceStoragePtr zadbTraceStorage(ZaDbDatabase* db, bool create) {
  if (!db) return ZaTraceStoragePtr();
  // A reference, so that the assignment below fills the database's own slot.
  ZaRxObjectPtr& slot = ZaDbDatabaseImpl::getImpl(db)->traceStorageSlot();
  // Without `create`, an empty slot stays empty and the result is null.
  if (!slot && create) slot = zaRxNewObject<ZaTraceStorage>();
  return ZaTraceStoragePtr(static_cast<ZaTraceStorage*>(slot.get()));
}
