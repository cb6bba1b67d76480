// Fuzz target of page setup and layout filing: the first three bytes
// choose the record class, the filer type and the file version, the rest
// is read as that object's record. Reading ends or fails with an error;
// a record that reads from an in-memory filer is written and read again.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/layout/ZaDbLayout.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_layout {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbPlotSettings, ZaDbLayout>();
    return true;
  }();
  (void)up;
}

constexpr ZaDb::FilerType kFuzzTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler, ZaDb::kPurgeFiler};
constexpr ZaDb::DwgVersion kFuzzVersions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800,
                                              ZaDb::kDHL_1021, ZaDb::kDHL_1032};

ZaSmartPtr<ZaDbObject> makeObject(std::uint8_t kind) {
  if (kind % 2 == 0) return ZaSmartPtr<ZaDbObject>(new ZaDbPlotSettings, kZaRxObjAttach);
  return ZaSmartPtr<ZaDbObject>(new ZaDbLayout, kZaRxObjAttach);
}

/// Reads `bytes` into a new object of `kind`; null when the reading failed.
ZaSmartPtr<ZaDbObject> readObject(std::vector<std::uint8_t>& bytes, std::uint8_t kind, ZaDb::FilerType type,
                                  ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbObject> object = makeObject(kind);
  if (!zafuzz_db::flatDwgIn(object.get(), bytes, type, version)) return {};
  return object;
}

}  // namespace zafuzz_layout

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_layout;
  if (size < 3) return 0;
  classesUp();
  const std::uint8_t kind = data[0];
  ZaDb::FilerType type = kFuzzTypes[data[1] % std::size(kFuzzTypes)];
  ZaDb::DwgVersion version = kFuzzVersions[data[2] % std::size(kFuzzVersions)];
  std::vector<std::uint8_t> bytes(data + 3, data + size);
  ZaSmartPtr<ZaDbObject> object = readObject(bytes, kind, type, version);
  if (!object || type == ZaDb::kFileFiler) return 0;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(object.get(), type, version);
  ZaSmartPtr<ZaDbObject> back = readObject(again, kind, type, version);
  zafuzz::check(back != nullptr, "a written record does not read back");
  return 0;
}
