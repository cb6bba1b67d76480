// Fuzz target of the layer filter object: the first byte chooses whether
// the rest is read as its DWG record (copy filer) or its DXF groups (see
// FuzzDxfItems.h). Reading ends or fails with an error; a record that reads
// is written and read again to the same names.
#include <cstdint>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbLayerFilter.h"
#include "database/object/ZaResBuf.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_layer_filter_object {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbDatabase, ZaDbFilter, ZaDbIndex, ZaDbLayerIndex, ZaDbLayerFilter>();
    return true;
  }();
  (void)up;
}

ZaSmartPtr<ZaDbLayerFilter> fresh() { return ZaSmartPtr<ZaDbLayerFilter>(new ZaDbLayerFilter, kZaRxObjAttach); }

bool sameNames(const ZaDbLayerFilter* a, const ZaDbLayerFilter* b) {
  if (a->layerCount() != b->layerCount()) return false;
  for (int i = 0; i < a->layerCount(); ++i)
    if (a->getAt(i) != b->getAt(i)) return false;
  return true;
}

void dwg(std::vector<std::uint8_t>& bytes) {
  ZaSmartPtr<ZaDbLayerFilter> record = fresh();
  if (!zafuzz_db::flatDwgIn(record.get(), bytes, ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT)) return;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(record.get(), ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT);
  ZaSmartPtr<ZaDbLayerFilter> back = fresh();
  const bool read = zafuzz_db::flatDwgIn(back.get(), again, ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT);
  zafuzz::check(read && sameNames(record.get(), back.get()), "a written layer filter does not read back");
}

void dxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaSmartPtr<ZaDbLayerFilter> record = fresh();
  try {
    record->dxfInFields(&in);
  } catch (const ZaError&) {
    return;
  }
  zafuzz_db::FuzzDxfItems out;
  record->dxfOutFields(&out);
  ZaSmartPtr<ZaDbLayerFilter> back = fresh();
  zafuzz::check(back->dxfInFields(&out) == eOk && sameNames(record.get(), back.get()),
                "a layer filter written as DXF does not read back");
}

}  // namespace zafuzz_layer_filter_object

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_layer_filter_object;
  if (size < 1) return 0;
  classesUp();
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  if (data[0] & 1) dxf(data + 1, size - 1);
  else dwg(bytes);
  return 0;
}
