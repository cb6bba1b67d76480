// Fuzz target of table styles: the first byte chooses the filer (DWG file
// filer of R2007 with the legacy row form, DWG copy filer of the current
// version with the cell styles, DXF items, see FuzzDxfItems.h); the rest is
// the style's record.
// Reading ends or fails with an error; a style that reads through the copy
// filer or DXF is written and read again.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzFlatIdFiler.h"
#include "FuzzRoundTrip.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbTableStyle.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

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

}  // namespace zafuzz_tablestyle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_tablestyle;
  classesUp();
  zafuzz_db::styleRoundTrips<ZaDbTableStyle>(data, size, ZaDb::kDHL_1021, sameStyle,
                                  "a written table style does not read back",
                                  "a table style written as DXF does not read back");
  return 0;
}
