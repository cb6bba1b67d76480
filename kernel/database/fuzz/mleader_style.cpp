// Fuzz target of multileader styles: the first byte chooses the filer (DWG
// file filer of R2007 in its older layout, DWG copy filer of the current
// version, DXF items, see FuzzDxfItems.h); the rest is the style's record.
// Reading ends or fails with an error; a style that reads through the copy
// filer or DXF is written and read again.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzFlatIdFiler.h"
#include "FuzzRoundTrip.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_mleaderstyle {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbMLeaderStyle>();
    return true;
  }();
  (void)up;
}

/// Colours compare by their word: names are filed for true colours only.
bool sameStyle(const ZaDbMLeaderStyle* a, const ZaDbMLeaderStyle* b) {
  return a->description() == b->description() && a->maxLeaderSegmentsPoints() == b->maxLeaderSegmentsPoints() &&
         a->textAttachmentType(ZaDbMLeaderStyle::kLeftLeader) ==
             b->textAttachmentType(ZaDbMLeaderStyle::kLeftLeader) &&
         a->leaderLineColor().color() == b->leaderLineColor().color();
}

}  // namespace zafuzz_mleaderstyle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_mleaderstyle;
  classesUp();
  zafuzz_db::styleRoundTrips<ZaDbMLeaderStyle>(data, size, ZaDb::kDHL_1021, sameStyle,
                                  "a written multileader style does not read back",
                                  "a multileader style written as DXF does not read back");
  return 0;
}
