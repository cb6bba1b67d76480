// Fuzz target of the data-storage file reader and writer: the input is the
// file itself. Only the documented errors may come out, every record read
// holds no more bytes than the file, and the records read, written again,
// read back the same. The file is also located without its records' bytes
// and each record fetched through its locator: a fetch fails with the
// documented errors only, holds no more than its locator claims, and gives
// what the whole read gave when that read succeeded. The located records,
// kept by a drawing, are handed out by type and handle as its objects take
// them: with the same errors only, and staying with the drawing.
#include <cstdint>
#include <memory>
#include <optional>

#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "dwgio/datastorage/ZaDwgDataStorage.h"
#include "ZaDxfToolRuntime.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_dwg_datastorage {

bool sameRecords(const std::vector<ZaDs::StoredRecord>& a, const std::vector<ZaDs::StoredRecord>& b) {
  if (a.size() != b.size()) return false;
  for (int type : {ZaDs::kAcisDataRecord, ZaDs::kThumbnailRecord}) {
    auto x = ZaDs::recordsOfType(a, ZaDs::RecordType(type)), y = ZaDs::recordsOfType(b, ZaDs::RecordType(type));
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i]->handle != y[i]->handle || x[i]->data != y[i]->data) return false;
  }
  return true;
}

/// The records of a whole read of `file`, none when it fails.
std::optional<std::vector<ZaDs::StoredRecord>> readWhole(std::span<const std::uint8_t> file) {
  ZaDs::FileReader reader(file);
  try {
    reader.read();
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eInvalidIndex, eEndOfFile, eDwgNeedsRecovery});
    return std::nullopt;
  }
  std::size_t total = 0;
  for (const ZaDs::StoredRecord& r : reader.records()) {
    zafuzz::check(r.type == ZaDs::kThumbnailRecord || r.type == ZaDs::kAcisDataRecord, "a record of no known type");
    zafuzz::check(!r.locator, "a record read whole still located");
    total += r.data.size();
  }
  zafuzz::check(total <= file.size(), "records hold more bytes than the file");
  return reader.records();
}

/// A drawing keeps `located` with `file`; each record is handed out by its
/// type and handle.
void extractKept(std::span<const std::uint8_t> file, const std::vector<ZaDs::StoredRecord>& located) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDs::keepLocatedRecords(db.get(), located, std::make_shared<const std::vector<std::uint8_t>>(file.begin(), file.end()));
  ZaDs::RecordsSet* set = ZaDbDatabaseImpl::getImpl(db.get())->dsRecordsSet();
  zafuzz::check(set && set->hasDsRecords() == !located.empty(), "the drawing does not hold the records kept");
  for (const ZaDs::StoredRecord& r : located) {
    try {
      ZaSmartPtr<ZaStreamBuf> stream = set->extractDsAcisData(r.type, ZaDbHandle(r.handle));
      zafuzz::check(stream && stream->length() <= file.size(), "a record handed out holds more than the file");
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eEndOfFile, eDwgNeedsRecovery});
    }
  }
  zafuzz::check(ZaDs::keptRecordCount(db.get()) == located.size(), "records left in the file were handed over");
}

/// Locates `file` and fetches each record; `whole` is what a whole read gave.
void fetchLocated(std::span<const std::uint8_t> file, const std::optional<std::vector<ZaDs::StoredRecord>>& whole) {
  ZaDs::FileReader reader(file);
  try {
    reader.locate();
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eInvalidIndex, eEndOfFile, eDwgNeedsRecovery});
    zafuzz::check(!whole, "locating failed where the whole read did not");
    return;
  }
  zafuzz::check(!whole || whole->size() == reader.records().size(), "located records differ from those read");
  std::uint64_t claimed = 0;
  for (std::size_t i = 0; i < reader.records().size(); ++i) {
    const ZaDs::StoredRecord& r = reader.records()[i];
    zafuzz::check(r.locator && r.data.empty(), "a located record without its locator");
    claimed += r.locator->claimedSize();
    try {
      std::vector<std::uint8_t> bytes = ZaDs::fetchData(*r.locator, file);
      zafuzz::check(bytes.size() <= r.locator->claimedSize(), "a fetch holds more than its locator claims");
      zafuzz::check(!whole || bytes == (*whole)[i].data, "a fetch differs from the whole read");
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eEndOfFile, eDwgNeedsRecovery});
      zafuzz::check(!whole, "a fetch failed where the whole read did not");
    }
  }
  zafuzz::check(claimed <= file.size(), "located records claim more bytes than the file");
  extractKept(file, reader.records());
}

}  // namespace zafuzz_dwg_datastorage

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zadxftool::drawingRuntimeUp();
  std::span<const std::uint8_t> file(data, size);
  const std::optional<std::vector<ZaDs::StoredRecord>> whole = zafuzz_dwg_datastorage::readWhole(file);
  zafuzz_dwg_datastorage::fetchLocated(file, whole);
  if (!whole) return 0;
  std::vector<std::uint8_t> written = ZaDs::writeFile(*whole);
  ZaDs::FileReader again(written);
  again.read();
  zafuzz::check(zafuzz_dwg_datastorage::sameRecords(again.records(), *whole), "records written again differ");
  return 0;
}
