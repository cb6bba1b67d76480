// Fuzz target of the data-storage file reader: the input is the file
// itself. Only the documented errors may come out, and every record read
// holds no more bytes than the file.
#include <cstdint>

#include "ZaDwgDataStorage.h"
#include "ZaFuzzSupport.h"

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
  for (const ZaDs::Record& r : reader.records()) {
    zafuzz::check(r.type == ZaDs::kThumbnailRecord || r.type == ZaDs::kAcisDataRecord, "a record of no known type");
    total += r.data.size();
  }
  zafuzz::check(total <= size, "records hold more bytes than the file");
  return 0;
}
