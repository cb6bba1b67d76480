// Fuzz target of context data filing: the first two bytes choose the filer
// type and file version, the rest is read as a block reference's context
// data (common object data, class version, flags, scale entry, placement).
// A record that reads is written and read again. Seeds: short records of
// each filer kind.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace {

void ctxFuzzClassesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbObjectContextData, ZaDbAnnotScaleObjectContextData, ZaDbBlkRefObjectContextData>();
    return true;
  }();
  (void)up;
}

constexpr ZaDb::FilerType kCtxFuzzTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler};
constexpr ZaDb::DwgVersion kCtxFuzzVersions[] = {ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};

ZaSmartPtr<ZaDbBlkRefObjectContextData> ctxFuzzRead(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type,
                                                    ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data(new ZaDbBlkRefObjectContextData, kZaRxObjAttach);
  if (!zafuzz_db::flatDwgIn(data.get(), bytes, type, version)) return {};
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  ctxFuzzClassesUp();
  const ZaDb::FilerType type = kCtxFuzzTypes[data[0] % std::size(kCtxFuzzTypes)];
  const ZaDb::DwgVersion version = kCtxFuzzVersions[data[1] % std::size(kCtxFuzzVersions)];
  std::vector<std::uint8_t> bytes(data + 2, data + size);
  ZaSmartPtr<ZaDbBlkRefObjectContextData> read = ctxFuzzRead(bytes, type, version);
  if (!read || type == ZaDb::kFileFiler) return 0;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(read.get(), type, version);
  zafuzz::check(ctxFuzzRead(again, type, version) != nullptr, "a written record does not read back");
  return 0;
}
