// The linetype and block tables as DWG records: the records each keeps
// apart (ByBlock and ByLayer; model and paper space) follow the list as
// hard owners, and the table's reader takes the list without them (the
// linetype table's reads them into its slots).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"

namespace zatest_ZaDwgTableRecordsTest {

using TablesRuntime = DwgLoaderRuntime<DxfRuntime>;

/// The ids of the records `table` lists.
std::vector<ZaDbObjectId> listedIds(const ZaDbSymbolTable* table) {
  std::vector<ZaDbObjectId> ids;
  const ZaDbSymbolTableCore::ItemArray& items = table->tableImpl()->items();
  for (std::uint32_t i = 0; i < items.size(); ++i) ids.push_back(items[i].getVal());
  return ids;
}

}  // namespace zatest_ZaDwgTableRecordsTest
namespace zatest_ZaDwgTableRecordsTest {

TEST(DwgTableRecords, RecordsKeptApartFollowTheList) {
  TablesRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db.get())->dbIds();
  struct Row {
    const char* table;
    ZaDbObjectId tableId;
    std::array<ZaDbObjectId, 2> apart;
  };
  const Row rows[] = {
      {"linetype", ids.linetypeTable, {ids.linetypeByBlock, ids.linetypeByLayer}},
      {"block", ids.blockTable, {ids.modelSpace, ids.paperSpace}},
  };
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = ZaRxObjectImpl<ZaDbFilerControllerImpl>::createObject();
  controller->setDatabase(db.get());
  controller->setDwgVer(ZaDb::kDHL_1015, ZaDb::MaintReleaseVer(0));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.table);
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(row.tableId.openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(table);
    std::vector<ZaDbObjectId> others;
    for (const ZaDbObjectId& id : listedIds(table.get()))
      if (id != row.apart[0] && id != row.apart[1]) others.push_back(id);
    ZaSmartPtr<ZaDwgFileStream> s = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
    s->setFileController(controller.get());
    ZaBinaryData data;
    s->openW(data);
    zadwgWriteRecordFields(table.get(), s.get());
    s->close();
    // The table's own reader takes the list; the two follow it (the
    // linetype table reads them into its slots).
    ZaSmartPtr<ZaDbSymbolTable> read = ZaDbSymbolTable::cast(table->isA()->create().get());
    s->openR(&data);
    ASSERT_EQ(read->dwgInFields(s.get()), eOk);
    EXPECT_EQ(listedIds(read.get()), others);
    if (ZaSmartPtr<ZaDbLinetypeTable> linetypes = ZaDbLinetypeTable::cast(read.get())) {
      EXPECT_EQ(linetypes->linetypeImpl()->m_byBlock, row.apart[0]);
      EXPECT_EQ(linetypes->linetypeImpl()->m_byLayer, row.apart[1]);
      continue;
    }
    EXPECT_EQ(s->rdHardOwnershipId(), row.apart[0]);
    EXPECT_EQ(s->rdHardOwnershipId(), row.apart[1]);
  }
}

}  // namespace zatest_ZaDwgTableRecordsTest
