// A paper layout with three viewports saved as R2000 DWG keeps its VX
// records, their viewport links and the activity chain; a later DWG
// version drops the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgVxTableRoundTripTest {

struct VxRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewport;
  ScopedRxClass<ZaDbVXTable> vxTable;
  ScopedRxClass<ZaDbVXTableRecord> vxRecord;
  ScopedRxClass<ZaDwgR12Loader> r12;
};

/// A drawing whose paper layout holds three viewports.
ZaSmartPtr<ZaDbDatabase> vxThreeViewports() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  auto space = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  for (int i = 0; i < 3; ++i) {
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    vp->setCenterPoint(ZaGePoint3d(5 + i, 5, 0));
    vp->setWidth(4);
    vp->setHeight(3);
    space->appendZaDbEntity(vp.get());
  }
  return db;
}

/// The paper-space viewports in block order.
std::vector<ZaDbObjectId> paperViewports(ZaDbDatabase* db) {
  auto space = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
  std::vector<ZaDbObjectId> ids;
  for (auto it = space->newIterator(); !it->done(); it->step())
    if (ZaDbViewport::cast(it->entity().get())) ids.push_back(it->objectId());
  return ids;
}

/// The handles of the viewports the chain from the header's active record
/// leads through (at most ten steps).
std::vector<std::uint64_t> chainOf(ZaDbDatabase* db) {
  std::vector<std::uint64_t> handles;
  ZaDbObjectId id = ZaDbDatabaseImpl::getImpl(db)->headerKept().activeVxRecordId;
  for (; !id.isNull() && handles.size() < 10;) {
    auto record = ZaDbVXTableRecord::cast(id.safeOpenObject().get());
    if (!record) break;
    handles.push_back(std::uint64_t(record->viewportEntityId().getHandle()));
    id = record->prevActiveRecordId();
  }
  return handles;
}

std::vector<std::uint64_t> activityOf(ZaDbDatabase* db) {
  auto space = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
  auto layout = ZaDbLayout::cast(space->getLayoutId().safeOpenObject().get());
  std::vector<std::uint64_t> handles;
  for (auto it = zadbNewViewportsActivityIterator(layout.get()); !it->done(); it->step())
    handles.push_back(std::uint64_t(it->objectId().getHandle()));
  return handles;
}

std::size_t liveRecords(ZaDbDatabase* db) {
  const ZaDbObjectId id = ZaDbDatabaseImpl::getImpl(db)->dbIds().vxTable;
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead, false) != eOk) return 0;
  std::size_t count = 0;
  for (auto it = ZaDbVXTable::cast(object.get())->newIterator(); !it->done(); it->step()) ++count;
  return count;
}

}  // namespace zatest_ZaDwgVxTableRoundTripTest
namespace zatest_ZaDwgVxTableRoundTripTest {

TEST(DwgVxTableRoundTrip, R2000KeepsRecordsLinksAndActivity) {
  VxRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = vxThreeViewports();
  const std::vector<std::uint64_t> activity = activityOf(db.get());
  ASSERT_EQ(activity.size(), 3u);
  std::vector<std::uint8_t> out;
  zadwgSaveAs(db.get(), ZaDb::kDHL_1015, out, nullptr, 7);
  DwgDrawing again(std::string(out.begin(), out.end()));
  EXPECT_EQ(liveRecords(again.db.get()), 4u);
  EXPECT_EQ(chainOf(again.db.get()), activity);
  EXPECT_EQ(activityOf(again.db.get()), activity);
  out.clear();
  zadwgSaveAs(again.db.get(), ZaDb::kDHL_1800, out, nullptr, 7);
  DwgDrawing later(std::string(out.begin(), out.end()));
  EXPECT_EQ(liveRecords(later.db.get()), 0u);
}

// An R12 save takes its VX records from the table rebuilt in the layout's
// activity order, not from the order the viewports are written in: the
// last viewport made active heads the chain and is the header's current
// viewport, which keeps its number by writing order (3).
TEST(DwgVxTableRoundTrip, R12KeepsTheActivityOrderOfItsViewports) {
  VxRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = vxThreeViewports();
  const std::vector<ZaDbObjectId> viewports = paperViewports(db.get());
  ASSERT_EQ(viewports.size(), 3u);
  {
    auto space = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
    auto layout = ZaDbLayout::cast(space->getLayoutId().safeOpenObject(ZaDb::kForWrite).get());
    layout->setActiveViewportId(viewports[2]);
  }
  const std::vector<std::uint64_t> activity = activityOf(db.get());
  ASSERT_EQ(activity.size(), 3u);
  ASSERT_EQ(activity.front(), std::uint64_t(viewports[2].getHandle()));
  std::vector<std::uint8_t> out;
  zadwgSaveAs(db.get(), ZaDb::kDHL_1009, out, nullptr, 7);
  ASSERT_GT(out.size(), 0x637u);
  EXPECT_EQ(out[0x635] | (out[0x636] << 8), 3);
  DwgDrawing again(std::string(out.begin(), out.end()));
  EXPECT_EQ(liveRecords(again.db.get()), 4u);
  EXPECT_EQ(chainOf(again.db.get()), activity);
  // Saved again, the drawing read keeps the chain.
  out.clear();
  zadwgSaveAs(again.db.get(), ZaDb::kDHL_1009, out, nullptr, 7);
  DwgDrawing twice(std::string(out.begin(), out.end()));
  EXPECT_EQ(chainOf(twice.db.get()), activity);
}

}  // namespace zatest_ZaDwgVxTableRoundTripTest
