// Fuzz target of the data link record: the first byte picks the file
// version (bits 0 and 1: R2004, R2007, R2010, R2018) and DWG or DXF (bit
// 2); the rest is the record as test DWG filer bytes or DXF code and value
// lines. A read ends or raises a ZaError; what it read is queried and
// written again.
#include <cstdint>

#include "database/object/ZaResBuf.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataLink.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "table_records.h"

namespace {
void dataLinkFuzzClassesUp() {
  static const bool up = [] {
    ZaResBuf::rxInit();
    ZaDbObject::rxInit();
    ZaValue::rxInit();
    ZaDbDataLink::rxInit();
    ZaDbDataLinkUpdatePE::rxInit();
    return true;
  }();
  (void)up;
}

void dataLinkFuzzQuery(ZaDbDataLink* link) {
  ZaDb::UpdateDirection direction{};
  ZaTimeStamp time;
  ZaString message;
  (void)link->getUpdateStatus(&direction, &time, &message);
  ZaArray<ZaDbObjectId> targets;
  (void)link->getTargets(targets);
  const ZaArray<ZaCustomData>& items = link->linkImpl()->customData;
  for (unsigned i = 0; i < items.length() && i < 16; ++i) (void)link->getCustomData(items[i].key);
  // The update without an adapter changes only the status.
  link->update(ZaDb::kUpdateDirectionSourceToData, ZaDb::UpdateOption(link->updateOption()));
}

void dataLinkFuzzRun(ZaDbDataLink* link, std::uint8_t head, const std::uint8_t* data, std::size_t size) {
  TestController ctrl;
  ctrl.version = zafuzz_table::kVersions[head & 3];
  if (head & 4) {
    TestDxfFiler in;
    in.ctrl = &ctrl;
    zafuzz_table::decodeItems(in, data, size);
    if (link->dxfInFields(&in) != eOk) return;
    dataLinkFuzzQuery(link);
    TestDxfFiler out;
    out.ctrl = &ctrl;
    link->dxfOutFields(&out);
    return;
  }
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes.assign(data, data + size);
  if (link->dwgInFields(&in) != eOk) return;
  dataLinkFuzzQuery(link);
  TestDwgFiler out;
  out.ctrl = &ctrl;
  link->dwgOutFields(&out);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  dataLinkFuzzClassesUp();
  if (size < 1) return 0;
  try {
    ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::createObject();
    dataLinkFuzzRun(link.get(), data[0], data + 1, size - 1);
  } catch (const ZaError&) {
  }
  return 0;
}
