// Fuzz target of the field list's records: the first byte chooses the DWG
// record (the rest read over the flat id filer) or the DXF record (the rest
// read as items); a DWG record that reads is written and read again.
// Seeds: lists of zero and two ids as each form writes them.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/objects/ZaDbFieldList.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace {

void fieldListFuzzClassesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbFieldList>();
    return true;
  }();
  (void)up;
}

void fieldListFuzzDwg(std::vector<std::uint8_t>& bytes) {
  ZaSmartPtr<ZaDbFieldList> list(new ZaDbFieldList, kZaRxObjAttach);
  if (!zafuzz_db::flatDwgIn(list.get(), bytes, ZaDb::kCopyFiler, ZaDb::kDHL_1032)) return;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(list.get(), ZaDb::kCopyFiler, ZaDb::kDHL_1032);
  ZaSmartPtr<ZaDbFieldList> back(new ZaDbFieldList, kZaRxObjAttach);
  zafuzz::check(zafuzz_db::flatDwgIn(back.get(), again, ZaDb::kCopyFiler, ZaDb::kDHL_1032),
                "a written field list does not read back");
  zafuzz::check(back->fieldCount() == list->fieldCount(), "a field list reads back another count");
}

void fieldListFuzzDxf(const std::uint8_t* data, std::size_t size) {
  ZaStaticRxObject<zafuzz_db::FuzzDxfItemsBase> filer;
  filer.decode(data, size);
  ZaSmartPtr<ZaDbFieldList> list(new ZaDbFieldList, kZaRxObjAttach);
  try {
    list->dxfInFields(&filer);
  } catch (const ZaError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fieldListFuzzClassesUp();
  if (data[0] & 1) {
    fieldListFuzzDxf(data + 1, size - 1);
    return 0;
  }
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  fieldListFuzzDwg(bytes);
  return 0;
}
