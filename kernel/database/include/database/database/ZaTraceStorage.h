// The trace section of newer DWG files, kept as the file gave it so that a
// drawing read and saved again still carries it, or replaced by a host.
#pragma once

#include "database/object/ZaBinaryData.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;

class ZaTraceStorage : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaTraceStorage);

  /// A copy of the bytes.
  ZaBinaryData getTraceStorageData() const { return m_data; }
  bool isModified() const { return m_modified; }
  /// Replaces the bytes; the storage counts as modified.
  void setTraceStorageData(const ZaBinaryData& data);
  /// Replaces the bytes by the whole content of the file (none for an
  /// empty name); the storage counts as modified. The system services'
  /// errors pass on.
  void setTraceStorageData(const ZaString& fileName);
  /// The bytes of the file being read; the storage counts as unchanged.
  void onDrawingLoading(const ZaBinaryData& data);

 private:
  ZaBinaryData m_data;
  bool m_modified = false;
};

using ZaTraceStoragePtr = ZaSmartPtr<ZaTraceStorage>;

/// The trace storage `db` holds; null when it has none. With `create`, a
/// missing storage is made first.
ZaTraceStoragePtr zadbTraceStorage(ZaDbDatabase* db, bool create = false);
