// Fuzz target of draw-order tables: the first byte chooses what the rest is
// read as: the table's DWG record through a file or copy filer, or its DXF
// groups (see FuzzDxfItems.h). Reading ends or fails with an error; a table
// that reads is written and read again to the same number of entries.
#include <cstdint>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/object/ZaResBuf.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_sortents_table {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbDatabase, ZaDbSortentsTable>();
    return true;
  }();
  (void)up;
}

ZaSmartPtr<ZaDbSortentsTable> newTable() {
  return ZaSmartPtr<ZaDbSortentsTable>(new ZaDbSortentsTable, kZaRxObjAttach);
}

std::size_t entries(const ZaDbSortentsTable* table) {
  return ZaDbSortentsTableImpl::getImpl(table)->entries().size();
}

void dwg(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type) {
  ZaSmartPtr<ZaDbSortentsTable> table = newTable();
  if (!zafuzz_db::flatDwgIn(table.get(), bytes, type, ZaDb::kDHL_CURRENT)) return;
  std::vector<std::uint8_t> again = zafuzz_db::flatDwgOut(table.get(), type, ZaDb::kDHL_CURRENT);
  ZaSmartPtr<ZaDbSortentsTable> back = newTable();
  const bool read = zafuzz_db::flatDwgIn(back.get(), again, type, ZaDb::kDHL_CURRENT);
  zafuzz::check(read && entries(back.get()) == entries(table.get()), "a written draw-order table does not read back");
}

void dxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaSmartPtr<ZaDbSortentsTable> table = newTable();
  zafuzz_db::FuzzDxfItems out;
  try {
    table->dxfInFields(&in);
    // A table outside any block has no owner to derive: the write refuses.
    table->dxfOutFields(&out);
  } catch (const ZaError&) {
    return;
  }
  ZaSmartPtr<ZaDbSortentsTable> back = newTable();
  zafuzz::check(back->dxfInFields(&out) == eOk && entries(back.get()) == entries(table.get()),
                "a draw-order table written as DXF does not read back");
}

}  // namespace zafuzz_sortents_table

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_sortents_table;
  if (size < 1) return 0;
  classesUp();
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 3) {
    case 0: dwg(bytes, ZaDb::kFileFiler); break;
    case 1: dwg(bytes, ZaDb::kCopyFiler); break;
    default: dxf(data + 1, size - 1); break;
  }
  return 0;
}
