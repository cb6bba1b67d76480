// Fuzz target of the field record: the first byte picks DWG or DXF and the
// file version; the rest is the field's own part of its record (test DWG
// filer bytes, or DXF items after the subclass marker). A read ends or
// raises a ZaError; its counts never size anything the input cannot hold,
// and the field read writes again and shows its text.
#include <cstdint>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void fieldRecordFuzzUp() {
  static bool up = false;
  if (up) return;
  up = true;
  ZaDbObject::rxInit();
  ZaResBuf::rxInit();
  ZaValue::rxInit();
  ZaFieldValue::rxInit();
  ZaDbField::rxInit();
  zadbInitFieldEngine();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  fieldRecordFuzzUp();
  if (size < 1) return 0;
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1032};
  TestController ctrl;
  ctrl.version = versions[data[0] & 3];
  ZaDbFieldPtr field(new ZaDbField, kZaRxObjAttach);
  ZaDbFieldImpl* impl = field->fieldImpl();
  try {
    if (data[0] & 4) {
      zafuzz_db::FuzzDxfItems in;
      in.ctrl = &ctrl;
      in.decode(data + 1, size - 1);
      impl->dxfInFieldData(&in);
      TestDxfFiler out;
      out.ctrl = &ctrl;
      impl->dxfOutFieldData(&out);
    } else {
      TestDwgFiler in;
      in.ctrl = &ctrl;
      in.bytes.assign(data + 1, data + size);
      impl->dwgInFieldData(&in);
      TestDwgFiler out;
      out.ctrl = &ctrl;
      impl->dwgOutFieldData(&out);
    }
    field->getFieldCode(ZaDbField::kEvaluatedText);
    field->getFieldCode(ZaDbField::kAddMarkers | ZaDbField::kFieldCode);
    field->evaluate(255);
  } catch (const ZaError&) {
  }
  return 0;
}
