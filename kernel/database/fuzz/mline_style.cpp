// Fuzz target of multiline styles: the first byte chooses the filer (DWG
// file filer of R2013 with linetypes by index, DWG copy filer, DXF items,
// see FuzzDxfItems.h); the rest is the style's record. Reading ends or fails
// with an error; a style that reads is written and read again.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_mlinestyle {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbMlineStyle>();
    return true;
  }();
  (void)up;
}

void dwg(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbMlineStyle> style(new ZaDbMlineStyle, kZaRxObjAttach);
  if (!zafuzz_db::flatDwgIn(style.get(), bytes, type, version) || type == ZaDb::kFileFiler) return;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(style.get(), type, version);
  ZaSmartPtr<ZaDbMlineStyle> back(new ZaDbMlineStyle, kZaRxObjAttach);
  zafuzz::check(zafuzz_db::flatDwgIn(back.get(), again, type, version) && back->name() == style->name() &&
                    back->numElements() == style->numElements(),
                "a written multiline style does not read back");
}

void dxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaSmartPtr<ZaDbMlineStyle> style(new ZaDbMlineStyle, kZaRxObjAttach);
  try {
    style->dxfInFields(&in);
  } catch (const ZaError&) {
    return;
  }
  zafuzz_db::FuzzDxfItems out;
  style->dxfOutFields(&out);
  ZaSmartPtr<ZaDbMlineStyle> back(new ZaDbMlineStyle, kZaRxObjAttach);
  zafuzz::check(back->dxfInFields(&out) == eOk && back->numElements() == style->numElements(),
                "a multiline style written as DXF does not read back");
}

}  // namespace zafuzz_mlinestyle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_mlinestyle;
  if (size < 1) return 0;
  classesUp();
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 3) {
    case 0: dwg(bytes, ZaDb::kFileFiler, ZaDb::kDHL_1027); break;
    case 1: dwg(bytes, ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT); break;
    default: dxf(data + 1, size - 1); break;
  }
  return 0;
}
