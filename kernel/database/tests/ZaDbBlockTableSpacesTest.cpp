// The block table's model space and paper space ids: those the drawing
// keeps, for its own block table only.
#include <gtest/gtest.h>

#include "ZaDbBlockTableRecord.h"
#include "ZaDbCoreTestObjects.h"
#include "ZaDbHostAppServices.h"
#include "ZaDbSymbolTables.h"
#include "ZaTestSupport.h"

namespace zatest_ZaDbBlockTableSpacesTest {
struct SpacesRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// The drawing's own table answers the drawing's ids, by name the records
// "*Model_Space" and "*Paper_Space"; a second table in the drawing and a
// table outside any drawing answer null.
TEST(ZaDbBlockTableSpaces, IdsOfTheDrawing) {
  SpacesRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->getModelSpaceId().isNull());
  EXPECT_EQ(table->getModelSpaceId(), db->modelSpaceId());
  EXPECT_EQ(table->getPaperSpaceId(), db->paperSpaceId());
  EXPECT_EQ(table->getModelSpaceId(), table->getAt(L"*Model_Space"));
  EXPECT_EQ(table->getPaperSpaceId(), table->getAt(L"*Paper_Space"));
  EXPECT_NE(table->getModelSpaceId(), table->getPaperSpaceId());

  ZaSmartPtr<ZaDbBlockTable> loose = ZaDbBlockTable::createObject();
  EXPECT_TRUE(loose->getModelSpaceId().isNull());
  EXPECT_TRUE(loose->getPaperSpaceId().isNull());
  db->addZaDbObject(loose.get());
  EXPECT_TRUE(loose->getModelSpaceId().isNull());
  EXPECT_TRUE(loose->getPaperSpaceId().isNull());
}
}  // namespace zatest_ZaDbBlockTableSpacesTest
