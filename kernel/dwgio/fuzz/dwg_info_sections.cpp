// Fuzz target of the small sections of paged drawings: the object free
// space, the application information and the revision history. The first
// byte picks the reader (low two bits) and the form (bit 2: 2007 and later
// texts; bit 3: the 64-bit free-space form); the rest is the section.
// Only the documented error may come out.
#include <cstdint>
#include <span>

#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/dwg/paged/ZaDwgPagedInfoSections.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const int textVersion = (data[0] & 4) ? ZaDb::kDHL_2100a : ZaDb::kDHL_1800;
  const int spaceVersion = (data[0] & 8) ? ZaDb::kDHL_2400a : ZaDb::kDHL_1800;
  try {
    switch (data[0] & 3) {
      case 0:
        zadwgReadObjFreeSpace(bytes, spaceVersion);
        break;
      case 1:
        zadwgReadAppInfo(bytes, textVersion);
        break;
      default:
        zafuzz::check(zadwgReadRevHistory(bytes).droppedBytes + 12 == bytes.size(), "revision bytes lost");
        break;
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead});
  }
  return 0;
}
