// Fuzz target of multileader styles: the first byte chooses the filer (DWG
// file filer of R2007 in its older layout, DWG copy filer of the current
// version, DXF items, see FuzzDxfItems.h); the rest is the style's record.
// Reading ends or fails with an error; a style that reads through the copy
// filer or DXF is written and read again.
#include <cstdint>
#include <vector>

#include "FuzzFlatIdFiler.h"
#include "FuzzRoundTrip.h"
#include "ZaDbDatabase.h"
#include "ZaDbMLeaderStyle.h"
#include "ZaFuzzSupport.h"
#include "ZaResBuf.h"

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

void dwg(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type, ZaDb::DwgVersion version) {
  zafuzz_db::dwgRoundTrip<ZaDbMLeaderStyle>(bytes, type, version, sameStyle, "a written multileader style does not read back");
}

void dxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::dxfRoundTrip<ZaDbMLeaderStyle>(data, size, sameStyle, "a multileader style written as DXF does not read back");
}

}  // namespace zafuzz_mleaderstyle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_mleaderstyle;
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
