// Fuzz target of table styles: the first byte chooses the filer (DWG file
// filer of R2007 with the legacy row form, DWG copy filer of the current
// version with the cell styles, DXF items, see FuzzDxfItems.h); the rest is
// the style's record.
// Reading ends or fails with an error; a style that reads through the copy
// filer or DXF is written and read again.
#include <cstdint>
#include <vector>

#include "FuzzFlatIdFiler.h"
#include "FuzzRoundTrip.h"
#include "ZaDbDatabase.h"
#include "ZaDbTableStyle.h"
#include "ZaFuzzSupport.h"
#include "ZaResBuf.h"

namespace zafuzz_tablestyle {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbTableStyle>();
    return true;
  }();
  (void)up;
}

bool sameStyle(const ZaDbTableStyle* a, const ZaDbTableStyle* b) {
  return a->description() == b->description() && a->numCellStyles() == b->numCellStyles() &&
         a->flowDirection() == b->flowDirection() &&
         a->alignment(ZaDbTableStyle::kTitleRow) == b->alignment(ZaDbTableStyle::kTitleRow);
}

void dwg(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type, ZaDb::DwgVersion version) {
  zafuzz_db::dwgRoundTrip<ZaDbTableStyle>(bytes, type, version, sameStyle, "a written table style does not read back");
}

void dxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::dxfRoundTrip<ZaDbTableStyle>(data, size, sameStyle, "a table style written as DXF does not read back");
}

}  // namespace zafuzz_tablestyle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_tablestyle;
  if (size < 1) return 0;
  classesUp();
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 3) {
    case 0: dwg(bytes, ZaDb::kFileFiler, ZaDb::kDHL_1021); break;
    case 1: dwg(bytes, ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT); break;
    default: dxf(data + 1, size - 1); break;
  }
  return 0;
}
