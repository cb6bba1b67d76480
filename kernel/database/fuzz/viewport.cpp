// Fuzz target of viewport filing: the first two bytes choose the filer type
// and file version, the rest is read as a viewport's record (common object
// and entity data, placement, view, drawing aids, frozen-layer list, UCS,
// lighting). Reading ends or fails with an error; a record that reads is
// written and read again. Seeds: a default viewport as each filer kind
// writes it for each version (first two bytes as above).
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace {

void vpFuzzClassesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbEntity, ZaDbViewport>();
    return true;
  }();
  (void)up;
}

constexpr ZaDb::FilerType kVpFuzzTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler, ZaDb::kPageFiler,
                                            ZaDb::kDeepCloneFiler};
constexpr ZaDb::DwgVersion kVpFuzzVersions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800,
                                                ZaDb::kDHL_2100a, ZaDb::kDHL_1021, ZaDb::kDHL_1032};

ZaSmartPtr<ZaDbViewport> vpFuzzRead(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
  if (!zafuzz_db::flatDwgIn(vp.get(), bytes, type, version)) return {};
  return vp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  vpFuzzClassesUp();
  const ZaDb::FilerType type = kVpFuzzTypes[data[0] % std::size(kVpFuzzTypes)];
  const ZaDb::DwgVersion version = kVpFuzzVersions[data[1] % std::size(kVpFuzzVersions)];
  std::vector<std::uint8_t> bytes(data + 2, data + size);
  ZaSmartPtr<ZaDbViewport> vp = vpFuzzRead(bytes, type, version);
  // A paging filer carries the graphics view pointer, which is not to be
  // followed or written back from fuzzed bytes.
  if (!vp || type == ZaDb::kFileFiler || type == ZaDb::kPageFiler) return 0;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(vp.get(), type, version);
  ZaSmartPtr<ZaDbViewport> back = vpFuzzRead(again, type, version);
  zafuzz::check(back != nullptr, "a written record does not read back");
  return 0;
}
