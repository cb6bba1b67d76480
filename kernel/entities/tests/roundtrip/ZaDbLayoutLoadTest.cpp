// Layouts of older DWG files taken back after the read: the paper-space
// block's self-reference xrecord of R14 files goes (with the extension
// dictionary it leaves empty), and the current paper layout of an R2000
// file takes its viewport lists from the viewport-entity header table,
// most recently active first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"

namespace zatest_ZaDbLayoutLoadTest {

struct LoadRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewport;
  ScopedRxClass<ZaDbVXTable> vxTable;
  ScopedRxClass<ZaDbVXTableRecord> vxRecord;
};

ZaSmartPtr<ZaDbBlockTableRecord> paperSpace(ZaDbDatabase* db) {
  return ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
}

/// The paper layout found by name in the layout dictionary, not through
/// the block's link.
ZaDbObjectId layoutNamed(ZaDbDatabase* db, const wchar_t* name) {
  auto dict = ZaDbDictionary::cast(db->getLayoutDictionaryId(false).safeOpenObject().get());
  return dict ? dict->getAt(name) : ZaDbObjectId();
}

/// A drawing whose paper layout holds three viewports, the third and then
/// the second made active: activity differs from block order.
ZaSmartPtr<ZaDbDatabase> threeViewports() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  std::vector<ZaDbObjectId> ids;
  {
    auto space = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    for (int i = 0; i < 3; ++i) {
      ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
      vp->setCenterPoint(ZaGePoint3d(5 + i, 5, 0));
      vp->setWidth(4);
      vp->setHeight(3);
      ids.push_back(space->appendZaDbEntity(vp.get()));
    }
  }
  auto layout = ZaDbLayout::cast(layoutNamed(db.get(), L"Layout1").safeOpenObject(ZaDb::kForWrite).get());
  layout->setActiveViewportId(ids[2]);
  layout->setActiveViewportId(ids[1]);
  return db;
}

std::vector<std::uint64_t> handlesOf(ZaSmartPtr<ZaDbObjectIterator> it) {
  std::vector<std::uint64_t> handles;
  for (; !it->done(); it->step()) handles.push_back(std::uint64_t(it->objectId().getHandle()));
  return handles;
}

/// The layout's activity and viewport lists, by handle.
struct Lists {
  std::vector<std::uint64_t> activity, viewports;
  bool operator==(const Lists&) const = default;
};

Lists listsOf(ZaDbDatabase* db) {
  auto layout = ZaDbLayout::cast(layoutNamed(db, L"Layout1").safeOpenObject().get());
  return {handlesOf(zadbNewViewportsActivityIterator(layout.get())), handlesOf(zadbNewViewportsIterator(layout.get()))};
}

bool hasSelfRef(ZaDbBlockTableRecord* block) {
  if (block->extensionDictionary().isNull()) return false;
  auto dict = ZaDbDictionary::cast(block->extensionDictionary().safeOpenObject().get());
  return dict && !dict->getAt(L"ACAD_LAYOUTSELFREF").isNull();
}

/// An extension dictionary left without entries (the block's own round
/// trips may keep one with entries).
bool hasEmptyXdict(ZaDbObject* object) {
  const ZaDbObjectId id = object->extensionDictionary();
  if (id.isNull() || id.isErased()) return false;
  auto dict = ZaDbDictionary::cast(id.safeOpenObject().get());
  return dict && dict->numEntries() == 0;
}

DwgDrawing savedAs(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  std::vector<std::uint8_t> out;
  zadwgSaveAs(db, version, out, nullptr, 7);
  return DwgDrawing(std::string(out.begin(), out.end()));
}

}  // namespace zatest_ZaDbLayoutLoadTest
namespace zatest_ZaDbLayoutLoadTest {

// Catches a self-reference xrecord left in the drawing read or in the
// drawing saved, and an empty extension dictionary left behind: saved as
// R14 and read back, the paper-space block carries no xrecord and names
// its layout again.
TEST(LayoutLoad, R14SelfReferenceGoes) {
  LoadRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = threeViewports();
  DwgDrawing read = savedAs(db.get(), ZaDb::kDHL_1014);
  EXPECT_FALSE(hasSelfRef(paperSpace(db.get()).get()));
  ZaSmartPtr<ZaDbBlockTableRecord> space = paperSpace(read.db.get());
  EXPECT_FALSE(hasSelfRef(space.get()));
  EXPECT_FALSE(hasEmptyXdict(space.get()));
  // The read links the space block back to its layout.
  EXPECT_EQ(space->getLayoutId(), layoutNamed(read.db.get(), L"Layout1"));
}

// Catches the current paper layout of an R2000 file taking its lists from
// the block (activity beyond the last active viewport in block order):
// saved as R2000 and read back, the lists are those of the drawing saved.
TEST(LayoutLoad, ViewportListsComeBackInActivityOrder) {
  LoadRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = threeViewports();
  const Lists saved = listsOf(db.get());
  ASSERT_EQ(saved.activity.size(), 3u);
  ASSERT_NE(saved.activity, saved.viewports);
  DwgDrawing read = savedAs(db.get(), ZaDb::kDHL_1015);
  const Lists back = listsOf(read.db.get());
  EXPECT_EQ(back.viewports, saved.viewports);
  EXPECT_EQ(back.activity, saved.activity);
}

// Catches the last active viewport lost by an R2004 file: the read's
// activity list is the viewport list with the last active viewport first.
TEST(LayoutLoad, R2004KeepsTheLastActiveViewportFirst) {
  LoadRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = threeViewports();
  const Lists saved = listsOf(db.get());
  DwgDrawing read = savedAs(db.get(), ZaDb::kDHL_1800);
  const Lists back = listsOf(read.db.get());
  ASSERT_EQ(back.viewports, saved.viewports);
  ASSERT_FALSE(back.activity.empty());
  EXPECT_EQ(back.activity.front(), saved.activity.front());
}

}  // namespace zatest_ZaDbLayoutLoadTest
