// The data-storage records a drawing holds between its read and its saves,
// and the decomposition objects of R2000 to 2010 saves.
#include "dwgio/datastorage/ZaDsRecordsSet.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/database/ZaDbUndoRecordingOff.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/datastorage/ZaDsFileController.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dwgio/datastorage/ZaDsObjects.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "database/object/ZaResBuf.h"
#include "runtime/text/ZaTimeStamp.h"

namespace zads_recordsset {

namespace L = ZaDbFileLiterals;

/// The records held by a database.
class RecordsHolder : public ZaDs::RecordsSet {
 public:
  // Those kept by the read come first and later ones are appended; SaveRecordsScope counts on that
  // order. A record with a locator has its bytes fetched when they are asked for.
  std::vector<ZaDs::StoredRecord> records;
  /// The data-storage file that located records lie in.
  std::shared_ptr<const std::vector<std::uint8_t>> section;
  std::vector<ZaSmartPtr<ZaDs::Schema>> schemas;
  // Finds a schema by its m_index. The list above can hold two schemas with one index; here the
  // later one takes over the entry.
  std::map<std::uint32_t, ZaSmartPtr<ZaDs::Schema>> schemaMap;

  bool hasDsRecords(ZaDs::RecordType type, const ZaDbHandle& handle) const override;
  bool hasDsRecords() const override { return !records.empty(); }
  void addDsRecord(ZaDs::RecordType type, const ZaDbHandle& handle, ZaStreamBuf* stream) override;
  ZaSmartPtr<ZaStreamBuf> extractDsAcisData(ZaDs::RecordType type, const ZaDbHandle& handle) override;
  void clear() override;

 private:
  /// Taken while a record is handed out.
  std::mutex m_extracting;
};

// Null for a null database, for one without a set and for a set of another class, so callers need
// one test.
RecordsHolder* holderOf(ZaDbDatabase* db) {
  return db ? dynamic_cast<RecordsHolder*>(ZaDbDatabaseImpl::getImpl(db)->dataStorageRecords()) : nullptr;
}

/// The holder of `db`, made when it has none.
RecordsHolder& ownHolder(ZaDbDatabase* db) {
  // db must not be null here, unlike in holderOf. The reference returned for a new holder relies
  // on the database keeping the set once made is gone.
  if (RecordsHolder* holder = holderOf(db)) return *holder;
  auto made = ZaRxObjectImpl<RecordsHolder>::createObject();
  ZaDbDatabaseImpl::getImpl(db)->setDataStorageRecords(made.get());
  return *made;
}

// Null when the dictionary is missing or erased. It comes back open for write, so callers let go
// of it before it is opened again.
ZaSmartPtr<ZaDbDictionary> namedObjects(ZaDbDatabase* db) {
  ZaDbObjectId nod = db->getNamedObjectsDictionaryId();
  if (nod.isNull() || nod.isErased()) return ZaSmartPtr<ZaDbDictionary>();
  return ZaDbDictionary::cast(nod.openObject(ZaDb::kForWrite).get());
}

/// Appends an item of group `code` after `tail` and makes it the tail.
ZaResBuf* append(ZaSmartPtr<ZaResBuf>& head, ZaResBuf*& tail, int code) {
  ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(code);
  if (tail) tail->setNext(item.get());
  else head = item;
  tail = item.get();
  return tail;
}

struct Chain {
  ZaSmartPtr<ZaResBuf> head;
  ZaResBuf* tail = nullptr;
  void text(int code, const ZaString& value) { append(head, tail, code)->setString(value); }
};

ZaSmartPtr<ZaDbDictionary> newDictionary(ZaDbDatabase* db, ZaDbDictionary& owner, const ZaString& key) {
  ZaSmartPtr<ZaDbDictionary> made(new ZaDbDictionary(), kZaRxObjAttach);
  db->addZaDbObject(made.get(), ZaDbSystemInternals::getImpl(&owner)->objectId());
  owner.setAt(key, made.get());
  return made;
}

/// The key of schema `index`'s xrecord: the local time in seconds, cut to
/// 24 bits on an 8-second grid, past a fixed base.
ZaString schemaKey(int index) {
  ZaTimeStamp now;
  now.getLocalTime();
  // The mask clears the low three bits and all above bit 23. At t = 0 the first key is
  // 8796076245008 and the second 8796076245024; the step of 16 keeps the six keys of one moment
  // apart.
  const std::int64_t t = now.packedValue() & 0xFFFFF8;
  return ZaString().format(L"%lld", static_cast<long long>(t + 0x7FFFF000010LL + 16 * index));
}

/// Erases `id` and, for a dictionary, what it holds.
void eraseTree(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForWrite);
  if (!object) return;
  if (auto* dict = dynamic_cast<ZaDbDictionary*>(object.get())) {
    // The ids are collected before the erasing, so that the iterator does not run while entries
    // change. Held objects go before the dictionary itself.
    std::vector<ZaDbObjectId> held;
    for (auto it = dict->newIterator(); !it->done(); it->next()) held.push_back(it->objectId());
    for (const ZaDbObjectId& h : held) eraseTree(h);
  }
  object->erase();
}

/// `db` holds the records of the data-storage section of `source`, those
/// of objects it lacks left out (none without a section).
void readSourceSection(ZaDbDatabase* db, ZaDwgFileLoader& source) {
  std::vector<std::uint8_t> section;
  // A file without the section still replaces whatever records the database held, leaving an empty
  // set.
  if (!ZaDs::sourceSection(source, section)) return ZaDs::keepRecords(db, {});
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(section.data(), section.size());
  ZaSmartPtr<ZaDs::FileController> controller = ZaRxObjectImpl<ZaDs::FileController>::createObject();
  controller->setDatabase(db);
  controller->setStream(stream.get());
  controller->setPartiallyOpened(source.isPartiallyOpened());
  controller->read();
  // Runs after read, since the records are not in the holder before. A record stays if its handle
  // leads to an object that is not erased. ownHolder also covers a read that made no holder.
  std::erase_if(ownHolder(db).records, [db](const ZaDs::StoredRecord& r) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(r.handle));
    return id.isNull() || id.isErased();
  });
}

/// The row of a data-storage section that cannot be read.
void reportDamagedSection(ZaAuditInfo& audit) {
  // Counted as found and as fixed at once: keepRecordsOfRead has already put an empty set in
  // place.
  audit.errorsFound(1);
  audit.errorsFixed(1);
  const ZaString section(L::kDwgSectionDataStorageAudit);
  audit.printError(L".dwg file",
                   ZaString().format(L"File section \"%ls\" has invalid data", static_cast<const wchar_t*>(section)),
                   ZaString(), L"Removed");
}

/// `record` with its bytes, read from `holder`'s file when left there.
ZaDs::StoredRecord fetched(const RecordsHolder& holder, ZaDs::StoredRecord record) {
  // The record came in by value, so the holder's own stays located and can be fetched again.
  if (!record.locator) return record;
  std::span<const std::uint8_t> section;
  if (holder.section) section = *holder.section;
  record.data = ZaDs::fetchData(*record.locator, section);
  record.locator.reset();
  return record;
}

bool RecordsHolder::hasDsRecords(ZaDs::RecordType type, const ZaDbHandle& handle) const {
  const std::uint64_t h = std::uint64_t(handle);
  return std::any_of(records.begin(), records.end(),
                     [&](const ZaDs::StoredRecord& r) { return r.type == type && r.handle == h; });
}

/// The bytes of `stream` from its start to its end; its position stays.
std::vector<std::uint8_t> streamBytes(ZaStreamBuf& stream) {
  const std::uint64_t at = stream.tell();
  const std::uint64_t length = stream.length();
  // getBytes takes a 32-bit count, so longer streams are refused, before memory is taken or the
  // position moved.
  if (length > std::uint64_t(UINT32_MAX)) throw ZaError(eOutOfMemory);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  stream.seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) stream.getBytes(bytes.data(), std::uint32_t(bytes.size()));
  stream.seek(std::int64_t(at), ZaDb::kSeekFromStart);
  return bytes;
}

// A null stream adds nothing. A record with the same type and handle is not replaced: the new one
// is appended and both stay in the set.
void RecordsHolder::addDsRecord(ZaDs::RecordType type, const ZaDbHandle& handle, ZaStreamBuf* stream) {
  if (!stream) return;
  ZaDs::StoredRecord record;
  record.handle = std::uint64_t(handle);
  record.type = type;
  // The standard schemas: thumbnails first, then modeler data.
  record.schemaIndex = type == ZaDs::kThumbnailRecord ? 0 : 1;
  record.data = streamBytes(*stream);
  records.push_back(std::move(record));
}

// The bytes are copied into a stream with its own memory, which is rewound so that the reader
// starts at the first byte.
ZaSmartPtr<ZaStreamBuf> streamOf(const std::vector<std::uint8_t>& bytes) {
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStreamManaged::createNew(bytes.size());
  if (!bytes.empty()) stream->putBytes(bytes.data(), std::uint32_t(bytes.size()));
  stream->seek(0, ZaDb::kSeekFromStart);
  return ZaSmartPtr<ZaStreamBuf>(stream.get());
}

// A record in memory is handed out once and leaves the set; one in the file stays and can be asked
// for again. Those in memory are taken first, whatever their order. The result is null when
// neither is found.
ZaSmartPtr<ZaStreamBuf> RecordsHolder::extractDsAcisData(ZaDs::RecordType type, const ZaDbHandle& handle) {
  std::lock_guard<std::mutex> lock(m_extracting);
  const std::uint64_t h = std::uint64_t(handle);
  const auto ofHandle = [&](const ZaDs::StoredRecord& r) { return r.type == type && r.handle == h; };
  const auto inMemory = std::find_if(records.begin(), records.end(), [&](const ZaDs::StoredRecord& r) {
    return ofHandle(r) && (!r.locator || dynamic_cast<const ZaDs::DataInMemory*>(r.locator.get()));
  });
  if (inMemory != records.end()) {
    // The stream is made first: erase destroys the bytes, and if the fetch throws, the record is
    // still held.
    ZaSmartPtr<ZaStreamBuf> stream = streamOf(fetched(*this, *inMemory).data);
    records.erase(inMemory);
    return stream;
  }
  const auto inFile = std::find_if(records.begin(), records.end(), ofHandle);
  if (inFile == records.end()) return ZaSmartPtr<ZaStreamBuf>();
  return streamOf(fetched(*this, *inFile).data);
}

// Drops the records together with the file they lie in, and leaves the schemas as they are.
void RecordsHolder::clear() {
  records.clear();
  section.reset();
}

}  // namespace zads_recordsset

// Gives copies with their bytes fetched; the holder's records keep their locators. A database
// without a holder gives an empty list.
std::vector<ZaDs::StoredRecord> ZaDs::keptRecords(ZaDbDatabase* db) {
  zads_recordsset::RecordsHolder* holder = zads_recordsset::holderOf(db);
  std::vector<StoredRecord> records;
  if (!holder) return records;
  records.reserve(holder->records.size());
  for (const StoredRecord& r : holder->records) records.push_back(zads_recordsset::fetched(*holder, r));
  return records;
}

std::size_t ZaDs::keptRecordCount(ZaDbDatabase* db) {
  zads_recordsset::RecordsHolder* holder = zads_recordsset::holderOf(db);
  return holder ? holder->records.size() : 0;
}

// Returns every match in order and removes none, unlike extractDsAcisData.
std::vector<std::vector<std::uint8_t>> ZaDs::extractDsData(ZaDbDatabase* db, RecordType type, std::uint64_t handle) {
  zads_recordsset::RecordsHolder* holder = zads_recordsset::holderOf(db);
  std::vector<std::vector<std::uint8_t>> found;
  if (!holder) return found;
  for (const StoredRecord& r : holder->records)
    if (r.type == type && r.handle == handle) found.push_back(zads_recordsset::fetched(*holder, r).data);
  return found;
}

// A null database gives an empty list, as the filter then has nothing to test. The bytes are
// fetched before the filter, so records of missing objects are read too.
std::vector<ZaDs::StoredRecord> ZaDs::liveRecords(ZaDbDatabase* db) {
  std::vector<StoredRecord> records = keptRecords(db);
  std::erase_if(records, [db](const StoredRecord& r) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(r.handle));
    return id.isNull() || id.isErased();
  });
  return records;
}

// A new set takes the place of the old one, which is how SaveRecordsScope notices the change. The
// schemas carry over but the section does not; records located in a file go through
// keepLocatedRecords.
void ZaDs::keepRecords(ZaDbDatabase* db, std::vector<StoredRecord> records) {
  auto holder = ZaRxObjectImpl<zads_recordsset::RecordsHolder>::createObject();
  holder->records = std::move(records);
  if (zads_recordsset::RecordsHolder* old = zads_recordsset::holderOf(db)) {
    holder->schemas = old->schemas;
    holder->schemaMap = old->schemaMap;
  }
  ZaDbDatabaseImpl::getImpl(db)->setDataStorageRecords(holder.get());
}

void ZaDs::keepLocatedRecords(ZaDbDatabase* db, std::vector<StoredRecord> records,
                              std::shared_ptr<const std::vector<std::uint8_t>> section) {
  // keepRecords installs a fresh holder without a section, so the section has to be set after it.
  keepRecords(db, std::move(records));
  zads_recordsset::holderOf(db)->section = std::move(section);
}

void ZaDs::appendRecord(ZaDbDatabase* db, StoredRecord record) {
  zads_recordsset::ownHolder(db).records.push_back(std::move(record));
}

void ZaDs::keepSchema(ZaDbDatabase* db, Schema* schema) {
  zads_recordsset::RecordsHolder& holder = zads_recordsset::ownHolder(db);
  holder.schemas.emplace_back(schema);
  holder.schemaMap[schema->m_index] = schema;
}

std::vector<ZaSmartPtr<ZaDs::Schema>> ZaDs::keptSchemas(ZaDbDatabase* db) {
  zads_recordsset::RecordsHolder* holder = zads_recordsset::holderOf(db);
  return holder ? holder->schemas : std::vector<ZaSmartPtr<Schema>>();
}

ZaSmartPtr<ZaDs::Schema> ZaDs::keptSchema(ZaDbDatabase* db, std::uint32_t index) {
  zads_recordsset::RecordsHolder* holder = zads_recordsset::holderOf(db);
  if (!holder) return ZaSmartPtr<Schema>();
  auto found = holder->schemaMap.find(index);
  return found == holder->schemaMap.end() ? ZaSmartPtr<Schema>() : found->second;
}

// The index map is untouched, so keptSchema still answers from the schemas added by keepSchema.
void ZaDs::replaceSchemas(ZaDbDatabase* db, const std::vector<ZaSmartPtr<Schema>>& schemas) {
  zads_recordsset::ownHolder(db).schemas = schemas;
}

void ZaDs::keepRecordsOfRead(ZaDbDatabase* db, ZaDbFilerControllerImpl& controller) {
  if (auto* dxf = dynamic_cast<ZaDbDxfLoader*>(&controller)) {
    keepRecords(db, dxf->contents().dataStorage);
  } else if (auto* dwg = dynamic_cast<ZaDwgFileLoader*>(&controller)) {
    try {
      zads_recordsset::readSourceSection(db, *dwg);
    } catch (const ZaError&) {
      // Discards what a failed read had already stored, before the error goes on or is reported.
      keepRecords(db, {});
      // A recovering read reports the section and goes on without it.
      ZaAuditInfo* audit = dwg->getAuditInfo();
      if (!audit) throw;
      zads_recordsset::reportDamagedSection(*audit);
    }
  }
}

// ids must have room for six. Without a named-objects dictionary the result is null and ids stays
// untouched. Otherwise one dictionary is made that holds a records dictionary, left empty, and a
// schemas dictionary with six xrecords.
ZaDbObjectId ZaDs::createDsDecomposeRecords(ZaDbDatabase* db, ZaDbObjectId* ids) {
  using namespace zads_recordsset;
  ZaSmartPtr<ZaDbDictionary> nod = namedObjects(db);
  if (!nod) return ZaDbObjectId();
  ZaSmartPtr<ZaDbDictionary> data = newDictionary(db, *nod, L::kDsDecomposeData);
  Chain xdata;
  xdata.text(1001, L::kDsDecomposeApp);
  append(xdata.head, xdata.tail, 1070)->setInt16(2);
  data->setXData(xdata.head.get());
  newDictionary(db, *data, L::kDsDecomposeRecords);
  ZaSmartPtr<ZaDbDictionary> schemas = newDictionary(db, *data, L::kDsDecomposeSchemas);
  // The xrecords are still empty here. Their ids must all exist before any content is written, as
  // initializeDsSchema takes the whole array.
  for (int k = 0; k < 6; ++k) {
    ZaSmartPtr<ZaDbXrecord> made(new ZaDbXrecord(), kZaRxObjAttach);
    ids[k] = db->addZaDbObject(made.get(), ZaDbSystemInternals::getImpl(schemas.get())->objectId());
    schemas->setAt(schemaKey(k), made.get());
  }
  return ZaDbSystemInternals::getImpl(data.get())->objectId();
}

ZaDbObjectId ZaDs::saveDsDecomposeData(ZaDbDatabase* db) {
  ZaDbObjectId ids[6];
  const ZaDbObjectId data = createDsDecomposeRecords(db, ids);
  if (data.isNull()) return data;
  // Schema k is written to the xrecord of ids[k], so the two must agree in order and standard must
  // hold at least six.
  const std::vector<ZaSmartPtr<Schema>> standard = initializeDsSchema(db, ids);
  for (std::size_t k = 0; k < 6; ++k) {
    ZaSmartPtr<ZaDbXrecord> xrecord = ZaDbXrecord::cast(ids[k].openObject(ZaDb::kForWrite).get());
    if (!xrecord) throw ZaError(eNotThatKindOfClass);
    ZaSmartPtr<ZaDbXrecDxfFiler> filer(new ZaDbXrecDxfFiler(xrecord.get(), db), kZaRxObjAttach);
    standard[k]->dxfXrecOutFields(filer.get());
    filer->push();
  }
  return data;
}

void ZaDs::removeDsDecomposeData(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> nod = zads_recordsset::namedObjects(db);
  const ZaDbObjectId data = nod ? nod->getAt(ZaDbFileLiterals::kDsDecomposeData) : ZaDbObjectId();
  if (data.isNull()) return;
  // The entry goes first, then the dictionary is let go, so that it is not held open for write
  // while the tree is erased.
  nod->remove(ZaDbFileLiterals::kDsDecomposeData);
  nod = ZaSmartPtr<ZaDbDictionary>();
  zads_recordsset::eraseTree(data);
}

// Notes the set and its length, to which the destructor cuts back. A holder is made when there is
// none, so that records added by the save have a known set to be taken from.
ZaDs::SaveRecordsScope::SaveRecordsScope(ZaDbDatabase* db) : m_db(db) {
  zads_recordsset::RecordsHolder& holder = zads_recordsset::ownHolder(db);
  m_set = &holder;
  m_count = holder.records.size();
}

ZaDs::SaveRecordsScope::~SaveRecordsScope() {
  // Records appended by the save follow those the drawing held; a set
  // replaced meanwhile is left alone.
  zads_recordsset::RecordsHolder* holder = zads_recordsset::holderOf(m_db);
  // With fewer records than at the start there is nothing to cut, and begin() + m_count would run
  // past the end.
  if (!holder || holder != m_set.get() || holder->records.size() < m_count) return;
  // With 5 records at the start and 7 now, the last two go.
  holder->records.erase(holder->records.begin() + std::ptrdiff_t(m_count), holder->records.end());
}

namespace zads_recordsset {

/// The entries of the layout dictionary; none without one (a drawing
/// without a named-objects dictionary has none either).
std::vector<ZaDbObjectId> layoutIds(ZaDbDatabase* db) {
  std::vector<ZaDbObjectId> ids;
  if (!namedObjects(db)) return ids;
  const ZaDbObjectId id = db->getLayoutDictionaryId(false);
  ZaSmartPtr<ZaDbDictionary> dict =
      id.isNull() ? ZaSmartPtr<ZaDbDictionary>() : ZaDbDictionary::cast(id.openObject(ZaDb::kForRead).get());
  if (!dict) return ids;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(); !it->done(); it->next()) ids.push_back(it->objectId());
  return ids;
}

/// Calls `step` with each layout of `db` and its record, open for write;
/// entries kept as read (no layout class) are passed over.
template <class Step>
void forEachLayout(ZaDbDatabase* db, Step step) {
  for (const ZaDbObjectId& id : layoutIds(db)) {
    ZaSmartPtr<ZaDbObject> object;
    // Null ids and entries that fail to open are skipped without an error, so one bad entry does
    // not stop the rest.
    if (id.isNull() || id.openObject(object, ZaDb::kForWrite) != eOk) continue;
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get());
    if (layout) step(layout.get(), ZaDbLayoutImpl::getImpl(layout.get()));
  }
}

}  // namespace zads_recordsset

void ZaDs::composeLayoutPreviews(ZaDbDatabase* db) {
  const ZaDb::DwgVersion version = db->originalFileVersion();
  ZaDbUndoRecordingOff undoOff(db);
  // The preview xrecords stay: the layouts' records, written as read,
  // still name them.
  zads_recordsset::forEachLayout(db, [version](ZaDbLayout* layout, ZaDbLayoutImpl* impl) {
    // Caught for each layout, so a failing preview does not keep the following ones from being
    // composed.
    try {
      impl->composePreview(layout, version, true);
    } catch (const ZaError&) {
      // A finished read is not undone for a preview it cannot take.
    }
  });
}

// Unlike in composeLayoutPreviews, an error from a layout ends the walk and reaches the caller.
void ZaDs::saveLayoutPreviews(ZaDbDatabase* db) {
  zads_recordsset::forEachLayout(db, [](ZaDbLayout* layout, ZaDbLayoutImpl* impl) { impl->savePreviewRecord(layout); });
}

ZaDs::DecomposeScope::DecomposeScope(ZaDbDatabase* db, int version) : m_db(db) {
  if (version < ZaDb::kDHL_1500 || version > ZaDb::kDHL_1024) return;
  // Objects of the file read are saved as they are.
  ZaSmartPtr<ZaDbDictionary> nod = zads_recordsset::namedObjects(db);
  if (!nod || !nod->getAt(ZaDbFileLiterals::kDsDecomposeData).isNull()) return;
  // Lets go of the dictionary before saveDsDecomposeData opens it for write again.
  nod = ZaSmartPtr<ZaDbDictionary>();
  const std::vector<StoredRecord> records = liveRecords(db);
  // The database's flag is enough by itself; otherwise one thumbnail record of an object still
  // present is needed.
  const bool thumbnails = ZaDbDatabaseImpl::getImpl(db)->useDsDecomposedData() ||
      std::any_of(records.begin(), records.end(), [](const StoredRecord& r) { return r.type == kThumbnailRecord; });
  // saveDsDecomposeData runs only when thumbnails is true. m_made records whether the destructor
  // has objects to remove.
  m_made = thumbnails && !saveDsDecomposeData(db).isNull();
}

ZaDs::DecomposeScope::~DecomposeScope() {
  if (!m_made) return;
  // An exception leaving a destructor would by default end the program, so a ZaError stops here.
  try {
    removeDsDecomposeData(m_db);
  } catch (const ZaError&) {
    // The drawing keeps the objects: they hold nothing of its own.
  }
}
