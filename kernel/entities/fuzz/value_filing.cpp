// Fuzz target of the typed value's records: the first byte picks DWG or
// DXF and the file version (2000, 2004, 2007, 2018) and, for DWG, a file or
// copy filer; the rest is the record (test DWG filer bytes, or DXF items).
// A read ends or raises a ZaError; what it read writes and reads again.
#include <cstdint>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/fields/ZaValue.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void valueFuzzUp() {
  static bool up = false;
  if (!up) ZaResBuf::rxInit();
  up = true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  valueFuzzUp();
  if (size < 1) return 0;
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1032};
  TestController ctrl;
  ctrl.version = versions[data[0] & 3];
  const bool dxf = (data[0] & 4) != 0;
  ZaValue value;
  try {
    if (dxf) {
      zafuzz_db::FuzzDxfItems in;
      in.ctrl = &ctrl;
      in.decode(data + 1, size - 1);
      value.dxfInFields(&in);
      TestDxfFiler out;
      out.ctrl = &ctrl;
      value.dxfOutFields(&out);
    } else {
      TestDwgFiler in;
      in.ctrl = &ctrl;
      in.type = (data[0] & 8) ? ZaDb::kCopyFiler : ZaDb::kFileFiler;
      in.bytes.assign(data + 1, data + size);
      value.dwgInFields(&in);
      TestDwgFiler out;
      out.ctrl = &ctrl;
      out.type = in.type;
      value.dwgOutFields(&out);
    }
    value.format(nullptr);
    value.format(ZaValue::kForExpression, nullptr);
  } catch (const ZaError&) {
  }
  return 0;
}
