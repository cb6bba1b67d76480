// Fuzz target of the data-storage file reader and writer: the input is the
// file itself. Only the documented errors may come out, every record read
// holds no more bytes than the file, and the records read, written again,
// read back the same.
#include <cstdint>

#include "ZaDsFileWriter.h"
#include "ZaDwgDataStorage.h"
#include "ZaFuzzSupport.h"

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

}  // namespace zafuzz_dwg_datastorage

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  ZaDs::FileReader reader(std::span<const std::uint8_t>(data, size));
  try {
    reader.read();
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eInvalidIndex, eEndOfFile, eDwgNeedsRecovery});
    return 0;
  }
  std::size_t total = 0;
  for (const ZaDs::StoredRecord& r : reader.records()) {
    zafuzz::check(r.type == ZaDs::kThumbnailRecord || r.type == ZaDs::kAcisDataRecord, "a record of no known type");
    total += r.data.size();
  }
  zafuzz::check(total <= size, "records hold more bytes than the file");
  std::vector<std::uint8_t> written = ZaDs::writeFile(reader.records());
  ZaDs::FileReader again(written);
  again.read();
  zafuzz::check(zafuzz_dwg_datastorage::sameRecords(again.records(), reader.records()), "records written again differ");
  return 0;
}
