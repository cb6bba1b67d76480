// Fuzz target of the table entity's record: the first byte picks DWG or
// DXF (bit 2) and the file version (bits 0 and 1: R2004, R2007, R2010,
// R2018), so both DWG layouts are reached; the rest is the record as test
// DWG filer bytes or DXF code and value lines. A read ends or raises a
// ZaError; what it read is queried and written again.
#include <cstdint>

#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaResBuf.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "table_records.h"

namespace {
void tableFuzzClassesUp() {
  static const bool up = [] {
    ZaResBuf::rxInit();
    ZaDbObject::rxInit();
    ZaDbEntity::rxInit();
    ZaDbBlockReference::rxInit();
    ZaValue::rxInit();
    ZaDbLinkedData::rxInit();
    ZaDbLinkedTableData::rxInit();
    ZaDbFormattedTableData::rxInit();
    ZaDbTableContent::rxInit();
    ZaDbTable::rxInit();
    return true;
  }();
  (void)up;
}

void tableFuzzQuery(ZaDbTable* t) {
  const std::uint32_t rows = t->numRows(), columns = t->numColumns();
  (void)t->height();
  (void)t->width();
  for (std::uint32_t r = 0; r < rows && r < 64; ++r)
    for (std::uint32_t c = 0; c < columns && c < 64; ++c) (void)t->textString(r, c);
  // The content, made from the legacy grid when that was read, and the
  // legacy grid made from it again.
  ZaSmartPtr<ZaDbTableContent> content = t->content();
  ZaDbTableImpl::getImpl(t)->setFromContent(content.get());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  tableFuzzClassesUp();
  if (size < 1) return 0;
  TestController ctrl;
  ctrl.version = zafuzz_table::kVersions[data[0] & 3];
  ZaSmartPtr<ZaDbTable> table = ZaDbTable::createObject();
  try {
    if (data[0] & 4) {
      TestDxfFiler in;
      in.ctrl = &ctrl;
      in.type = ZaDb::kCopyFiler;
      zafuzz_table::decodeItems(in, data + 1, size - 1);
      if (table->dxfInFields(&in) != eOk) return 0;
      tableFuzzQuery(table.get());
      TestDxfFiler out;
      out.ctrl = &ctrl;
      out.type = ZaDb::kCopyFiler;
      table->dxfOutFields(&out);
    } else {
      TestDwgFiler in;
      in.ctrl = &ctrl;
      in.type = ZaDb::kCopyFiler;
      in.bytes.assign(data + 1, data + size);
      if (table->dwgInFields(&in) != eOk) return 0;
      tableFuzzQuery(table.get());
      TestDwgFiler out;
      out.ctrl = &ctrl;
      out.type = ZaDb::kCopyFiler;
      table->dwgOutFields(&out);
    }
  } catch (const ZaError&) {
  }
  return 0;
}
