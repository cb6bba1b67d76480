// Fuzz target of a table's round-trip xrecord, which a table loaded from a
// file of an older release reads back. The first byte picks the load
// (bits 0 and 1: DWG R2004, DWG R2007, DWG R2018, DXF R2018; bit 2: the
// table listed for recomposition) and the size of the data table of cell
// values (bits 3 to 7: rows); the rest is the xrecord's items (see
// FuzzDxfItems.h), whose handles may name the content copy, the geometry
// object, the data table or its value xrecords the drawing holds at handles
// from 1 up. The load never fails.
#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_tableroundtrip {
void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaDbDatabase,
                               ZaDbDictionary, ZaDbXrecord, ZaDbEntity, ZaDbBlockReference, ZaValue, ZaDbLinkedData,
                               ZaDbLinkedTableData, ZaDbFormattedTableData, ZaDbTableContent, ZaDbTableGeometry,
                               ZaDbDataCell, ZaDbDataColumn, ZaDbDataTable, ZaDbTable>();
    return true;
  }();
  (void)up;
}

struct Load {
  ZaDb::SaveType type;
  ZaDb::DwgVersion version;
};
constexpr Load kLoads[] = {{ZaDb::kDwg, ZaDb::kDHL_1800},
                           {ZaDb::kDwg, ZaDb::kDHL_1021},
                           {ZaDb::kDwg, ZaDb::kDHL_1032},
                           {ZaDb::kDxf, ZaDb::kDHL_1032}};

/// A 2 x 2 table with its content, a content copy, a geometry object and
/// a data table of `rows` rows of four cells, each a value xrecord.
ZaSmartPtr<ZaDbTable> drawing(ZaDbDatabase* db, unsigned rows) {
  ZaSmartPtr<ZaDbTable> table = ZaDbTable::createObject();
  ZaDbTableImpl* t = ZaDbTableImpl::getImpl(table.get());
  t->numRows = t->numColumns = 2;
  t->rowHeights.setLogicalLength(2);
  t->columnWidths.setLogicalLength(2);
  t->cells.setLogicalLength(2);
  for (ZaArray<ZaCell>& row : t->cells) row.setLogicalLength(2);
  t->contentStale = true;
  ZaSmartPtr<ZaDbTableContent> copy = ZaDbTableContent::createObject();
  db->addZaDbObject(copy.get());
  ZaSmartPtr<ZaDbTableGeometry> geometry = ZaDbTableGeometry::createObject();
  db->addZaDbObject(geometry.get());
  ZaSmartPtr<ZaDbDataTable> data = ZaDbDataTable::createObject();
  db->addZaDbObject(data.get());
  data->appendColumn(ZaDbDataCell::kCellDouble, ZaString());
  data->appendColumn(ZaDbDataCell::kCellInt32, ZaString());
  data->appendColumn(ZaDbDataCell::kCellInt32, ZaString());
  data->appendColumn(ZaDbDataCell::kCellHardOwnerId, ZaString());
  for (unsigned r = 0; r < rows; ++r) {
    ZaSmartPtr<ZaDbXrecord> value(new ZaDbXrecord, kZaRxObjAttach);
    db->addZaDbObject(value.get());
    ZaArray<ZaSmartPtr<ZaDbDataCell>> cells;
    for (int i = 0; i < 4; ++i) cells.append(ZaDbDataCell::createObject());
    cells[0]->set(0.0);
    cells[1]->set(0);
    cells[2]->set(0);
    cells[3]->set(value->objectId(), ZaDbDataCell::kCellHardOwnerId);
    data->appendRow(cells, true);
  }
  db->addZaDbObject(table.get());
  return table;
}
}  // namespace zafuzz_tableroundtrip

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_tableroundtrip;
  if (size < 1) return 0;
  classesUp();
  zafuzz_db::FuzzDxfItems items;
  items.decode(data + 1, size - 1);
  ZaSmartPtr<ZaResBuf> head, tail;
  for (const ZaSmartPtr<ZaResBuf>& rb : items.items) {
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
  }
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbTable> table;
  try {
    table = drawing(db.get(), unsigned(data[0] >> 3));
    table->createXrecord(ZaDbFileLiterals::kRoundTripXrecord)->setFromRbChain(head.get());
  } catch (const ZaError&) {
    return 0;
  }
  if (data[0] & 4) ZaDbDatabaseImpl::getImpl(db.get())->addToRecompose(table->objectId());
  const Load& load = kLoads[data[0] & 3];
  ZaDbSystemInternals::getImpl(table.get())->composeForLoad(table.get(), load.type, load.version);
  // The drawing has no tables dictionary: a content made from the grid
  // again may fail for want of the default style.
  try {
    (void)table->content();
  } catch (const ZaError&) {
  }
  return 0;
}
