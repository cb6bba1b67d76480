// Fuzz target of the view style record readers: the first byte picks the
// style (bit 1: section, else detail), the reader (bit 0: DXF items, see
// FuzzDxfItems.h, else the DWG bit stream) and, for DWG, the filer (bit 2:
// a copy filer, which carries one more word); the rest is the record's
// own fields after its class version. A read either succeeds, ends in
// eMakeMeProxy or in a ZaError; the angle count never reserves memory
// before the angles are there.
#include <cstdint>

#include "database/object/ZaResBuf.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/viewstyle/ZaDbDetailViewStyle.h"
#include "entities/viewstyle/ZaDbSectionViewStyle.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class ViewStyleFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::FilerType type = ZaDb::kFileFiler;
  ZaDb::FilerType filerType() const override { return type; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return ZaDb::kDHL_1032; }
};

void readDwg(const std::uint8_t* data, std::size_t size, bool section, bool copy) {
  ZaBinaryData bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<ViewStyleFuzzStreamBase> stream;
  stream.type = copy ? ZaDb::kCopyFiler : ZaDb::kFileFiler;
  stream.openR(&bytes);
  if (section) {
    ZaDbSectionViewStyleImpl r;
    if (r.dwgInSection(&stream) == eOk)
      zafuzz::check(r.m_hatchAngles.size() <= size * 4, "more angles than the record has bits");
  } else {
    ZaDbDetailViewStyleImpl r;
    r.dwgInDetail(&stream);
  }
}

void readDxf(const std::uint8_t* data, std::size_t size, bool section) {
  zafuzz_db::FuzzDxfItems filer;
  filer.decode(data, size);
  if (section) {
    ZaDbSectionViewStyleImpl r;
    if (r.dxfInSection(&filer) == eOk)
      zafuzz::check(r.m_hatchAngles.size() <= filer.items.size(), "more angles than the record has groups");
  } else {
    ZaDbDetailViewStyleImpl r;
    r.dxfInDetail(&filer);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  // The DXF items are result buffers.
  static const bool classes = [] {
    if (!ZaResBuf::desc()) ZaResBuf::rxInit();
    return true;
  }();
  (void)classes;
  const bool section = (data[0] & 2) != 0;
  try {
    if (data[0] & 1) readDxf(data + 1, size - 1, section);
    else readDwg(data + 1, size - 1, section, (data[0] & 4) != 0);
  } catch (const ZaError&) {
  }
  return 0;
}
