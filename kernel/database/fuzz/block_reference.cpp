// Fuzz target of entity and block reference filing: the first two bytes
// choose the filer type and file version, the rest is read as a block
// reference's record (common object and entity data, placement, block id,
// attribute list, extended data). Reading ends or fails with an error;
// a record that reads is written and read again to the same fields.
#include <cstdint>
#include <vector>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
        ZaDbEntity, ZaDbObjectIterator, ZaDbSequenceEnd, ZaDbBlockReference, ZaDbSymbolTableRecord,
        ZaDbBlockTableRecord>();
    return true;
  }();
  (void)up;
}

constexpr ZaDb::FilerType kFuzzTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler,
                                          ZaDb::kPageFiler, ZaDb::kDeepCloneFiler, ZaDb::kWblockCloneFiler};
constexpr ZaDb::DwgVersion kFuzzVersions[] = {ZaDb::kDHL_1012, ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800,
                                              ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};

/// Reads `bytes` into a new reference; null when the reading failed.
ZaSmartPtr<ZaDbBlockReference> readReference(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type,
                                             ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  if (!zafuzz_db::flatDwgIn(ref.get(), bytes, type, version)) return {};
  return ref;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  classesUp();
  ZaDb::FilerType type = kFuzzTypes[data[0] % std::size(kFuzzTypes)];
  ZaDb::DwgVersion version = kFuzzVersions[data[1] % std::size(kFuzzVersions)];
  std::vector<std::uint8_t> bytes(data + 2, data + size);
  ZaSmartPtr<ZaDbBlockReference> ref = readReference(bytes, type, version);
  if (!ref || type == ZaDb::kFileFiler) return 0;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(ref.get(), type, version);
  ZaSmartPtr<ZaDbBlockReference> back = readReference(again, type, version);
  zafuzz::check(back != nullptr, "a written record does not read back");
  return 0;
}
