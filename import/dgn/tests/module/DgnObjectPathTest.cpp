// The imported-object map: what an element became, set aside while a
// reference file is imported, and parts of objects known only by path.
#include "DgnImportTestSupport.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "module/DgnImportContext.h"

namespace zatest_dgnimport {

class DgnObjectPath : public ImportFixture {};

// Catches a map that keeps elements across a push, forgets those recorded
// before it, or answers an id for an element that became only a part.
TEST_F(DgnObjectPath, PushPopAndParts) {
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kEnglish);
  ZaSmartPtr<ZaDgDatabase> dgn = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  const ZaDgElementId before = ZaDgDatabaseImpl::getElementId(dgn.get(), ZaDbHandle(0x100), true);
  const ZaDgElementId inside = ZaDgDatabaseImpl::getElementId(dgn.get(), ZaDbHandle(0x101), true);
  KV_DGN_IMPORT::DgnImportContext context;
  KV_DGN_IMPORT::pushImportContext(&context);
  KV_DGN_IMPORT::addObjectPath(before, db->getLayerZeroId());
  KV_DGN_IMPORT::pushIdMap();
  EXPECT_TRUE(KV_DGN_IMPORT::getObjectId(before).isNull());
  KV_DGN_IMPORT::addObjectPath(inside, db->modelSpaceId());
  EXPECT_EQ(KV_DGN_IMPORT::getObjectId(inside), db->modelSpaceId());
  KV_DGN_IMPORT::popIdMap();
  KV_DGN_IMPORT::popIdMap();  // without a push: nothing
  EXPECT_TRUE(KV_DGN_IMPORT::getObjectId(inside).isNull());
  EXPECT_EQ(KV_DGN_IMPORT::getObjectId(before), db->getLayerZeroId());
  KV_DGN_IMPORT::ZaDgnImportPathToDwgObject part;
  part.path.objectIds().append(db->modelSpaceId());
  part.wholeObject = false;
  part.firstPartIndex = 3;
  KV_DGN_IMPORT::addObjectPath(inside, part);
  EXPECT_TRUE(KV_DGN_IMPORT::getObjectId(inside).isNull());
  KV_DGN_IMPORT::ZaDgnImportPathToDwgObject got;
  ASSERT_TRUE(KV_DGN_IMPORT::getObjectPath(inside, got));
  EXPECT_EQ(got.firstPartIndex, 3);
  KV_DGN_IMPORT::popImportContext();
}

}  // namespace zatest_dgnimport
