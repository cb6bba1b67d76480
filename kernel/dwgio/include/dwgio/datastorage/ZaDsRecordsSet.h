// The data-storage records a drawing holds between its read and its saves,
// and the decomposition objects that stand for the data storage in drawings
// saved as R2000 to 2010.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "dwgio/datastorage/ZaDwgDataStorage.h"
#include "runtime/rx/RxObject.h"

class ZaDbDatabase;
class ZaDbFilerControllerImpl;
class ZaResBuf;

namespace ZaDs {

class Schema;

/// The records of `db` (none when it holds none), as they were kept, each
/// with its bytes (those left in the file read now). Throws ZaError for a
/// record whose bytes cannot be read (see `DataLocator::GetData`).
std::vector<StoredRecord> keptRecords(ZaDbDatabase* db);
/// How many records `db` holds; none of them is read.
std::size_t keptRecordCount(ZaDbDatabase* db);
/// Those of `keptRecords` whose handle names a live object of `db`.
std::vector<StoredRecord> liveRecords(ZaDbDatabase* db);
/// `db` holds `records` in place of those it held.
void keepRecords(ZaDbDatabase* db, std::vector<StoredRecord> records);
/// `db` holds `records`, located in the data-storage file `section`, in
/// place of those it held; the file is kept with them and each record's
/// bytes are read from it when the record is asked for.
void keepLocatedRecords(ZaDbDatabase* db, std::vector<StoredRecord> records,
                        std::shared_ptr<const std::vector<std::uint8_t>> section);
/// The bytes of the records of `type` that `db` holds for `handle`, in the
/// order kept, those left in the file read now; none when it holds none.
/// Throws ZaError for a record whose bytes cannot be read.
std::vector<std::vector<std::uint8_t>> extractDsData(ZaDbDatabase* db, RecordType type, std::uint64_t handle);
/// Appends `record` to those `db` holds (after those of its handle).
void appendRecord(ZaDbDatabase* db, StoredRecord record);
/// `db` holds `schema`: appended to its schema list, and the schema of
/// its index from now on.
void keepSchema(ZaDbDatabase* db, Schema* schema);
/// The schemas `db` holds, in the order they were kept.
std::vector<ZaSmartPtr<Schema>> keptSchemas(ZaDbDatabase* db);
/// The schema `db` holds for `index`; null when none.
ZaSmartPtr<Schema> keptSchema(ZaDbDatabase* db, std::uint32_t index);
/// After a read by `controller`: `db` keeps the records of the file's
/// data storage (a DXF ACDSDATA section, the data-storage section of a
/// 2013 or later DWG file). A section that cannot be read throws its
/// ZaError, unless the read recovers: then it is a row of the audit report
/// and none is kept. Records of a DWG file opened partially are
/// kept located, their bytes read when asked for; those of other reads
/// are read whole. The decomposition objects of older files stay as read.
void keepRecordsOfRead(ZaDbDatabase* db, ZaDbFilerControllerImpl& controller);

/// The six standard schemas, made anew, with the attributes of the record
/// schemas naming `ids`[k] (six ids; null ids when `ids` is null) as the
/// xrecord of attribute schema k. They replace the schema list of `db`
/// (when given); its schema map stays.
std::vector<ZaSmartPtr<Schema>> initializeDsSchema(ZaDbDatabase* db, const ZaDbObjectId* ids);
/// The schema list of `db` becomes `schemas`.
void replaceSchemas(ZaDbDatabase* db, const std::vector<ZaSmartPtr<Schema>>& schemas);

/// Makes "AcDsDecomposeData" in the named-objects dictionary (an entry of
/// that name replaced): the dictionaries "AcDsRecords" (empty) and
/// "AcDsSchemas" with six empty xrecords, keyed by the local time, whose
/// ids go to `ids`[0] to `ids`[5]. The id of the dictionary made; null
/// (and `ids` untouched) for a drawing without a named-objects dictionary.
ZaDbObjectId createDsDecomposeRecords(ZaDbDatabase* db, ZaDbObjectId* ids);
/// Those objects with the six standard schemas in the xrecords (schema k
/// in xrecord k, which its attributes name). The id of the dictionary
/// made; null for a drawing without a named-objects dictionary.
ZaDbObjectId saveDsDecomposeData(ZaDbDatabase* db);
/// Takes "AcDsDecomposeData" out of the named-objects dictionary and
/// erases it with what it holds; nothing when there is none.
void removeDsDecomposeData(ZaDbDatabase* db);

/// For the life of a save of `db` (made before the save's conversion):
/// the drawing has a record set for the records its objects add; the
/// records the save adds (layout previews of 2013 and later files) are
/// taken out again at the end, so that the next save takes what the
/// objects hold then.
class SaveRecordsScope {
 public:
  explicit SaveRecordsScope(ZaDbDatabase* db);
  ~SaveRecordsScope();
  SaveRecordsScope(const SaveRecordsScope&) = delete;
  SaveRecordsScope& operator=(const SaveRecordsScope&) = delete;

 private:
  ZaDbDatabase* m_db;
  ZaRxObjectPtr m_set;
  std::size_t m_count = 0;
};

/// After a read of `db`: each layout takes its preview from the drawing's
/// records (2013 and later) or from its preview xrecord (2010 and older,
/// the xrecord left in place), as its composition for the file's version
/// does. A preview that cannot be read leaves the layout without one.
void composeLayoutPreviews(ZaDbDatabase* db);
/// Each layout adds its preview as a thumbnail record, unless the drawing
/// holds one for it (the 2013 and later form of a save's conversion).
void saveLayoutPreviews(ZaDbDatabase* db);

/// For the life of a save of `db` as `version`: R2000 to 2010 saves of a
/// drawing whose layouts keep their previews in xrecords, or that holds
/// layout thumbnails in its data storage, carry the decomposition objects,
/// taken out of the drawing again at the end. A drawing that has them
/// already (read from such a file) keeps its own.
class DecomposeScope {
 public:
  DecomposeScope(ZaDbDatabase* db, int version);
  ~DecomposeScope();
  DecomposeScope(const DecomposeScope&) = delete;
  DecomposeScope& operator=(const DecomposeScope&) = delete;

 private:
  ZaDbDatabase* m_db;
  bool m_made = false;
};

}  // namespace ZaDs
