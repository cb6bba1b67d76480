// The data-storage records of a drawing as its objects reach them: bulky
// data of an object kept apart from its record (layout previews, modeler
// data), by the object's handle. The I/O library fills the record set
// from the files it reads and writes it into the files it saves.
#pragma once

#include <cstdint>

#include "runtime/rx/RxObject.h"
#include "database/root/ZaDbHandle.h"
#include "runtime/io/ZaStreamBuf.h"

namespace ZaDs {

/// Record types; a record's type comes from the name of its schema.
enum RecordType : std::int32_t { kUnknownRecord = -1, kThumbnailRecord = 0, kAcisDataRecord = 1 };

/// The records a database holds (`ZaDbDatabaseImpl::dsRecordsSet`).
class RecordsSet : public ZaRxObject {
 public:
  /// Whether a record of `type` is held for `handle`.
  virtual bool hasDsRecords(RecordType type, const ZaDbHandle& handle) const = 0;
  /// Whether any record is held.
  virtual bool hasDsRecords() const = 0;
  /// Holds the bytes of `stream` (from its start to its end) as a record
  /// of `type` for `handle`, after those of the handle. A null stream adds
  /// nothing.
  virtual void addDsRecord(RecordType type, const ZaDbHandle& handle, ZaStreamBuf* stream) = 0;
  /// The bytes of the first record of `type` for `handle` as a new stream
  /// at its start; null when there is none. A record held in memory is
  /// handed over (no longer held); one left in the file read is read and
  /// stays. Throws ZaError for a record whose bytes cannot be read.
  virtual ZaSmartPtr<ZaStreamBuf> extractDsAcisData(RecordType type, const ZaDbHandle& handle) = 0;
  /// Lets go of every record; the schemas stay.
  virtual void clear() = 0;
};

}  // namespace ZaDs
