// Named UCS and VX records: their rules, their DXF groups by version, and
// the tables a new drawing gets at the handles drawings give them.
#include <gtest/gtest.h>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_ucsvx {
struct UcsVxRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryWithDefault> withDefault;
  ScopedRxClass<ZaDbPlaceHolder> placeHolder;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  StandardTableClasses tables;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDbVXTableRecord> vx;
  ScopedRxClass<ZaDbVXTable> vxTable;
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaDbViewport> viewportEntity;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// Catches the view, UCS and VX tables missing from a new drawing or made
// at other handles than drawings give them (6, 7 and B), or a table that
// takes records of another kind.
TEST(ZaDbUcsVxTables, NewDrawingHasThemAtTheirHandles) {
  UcsVxRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db.get())->dbIds();
  EXPECT_EQ(std::uint64_t(ids.viewTable.getHandle()), 0x6u);
  EXPECT_EQ(std::uint64_t(ids.ucsTable.getHandle()), 0x7u);
  EXPECT_EQ(std::uint64_t(ids.vxTable.getHandle()), 0xBu);
  auto ucsTable = ZaDbUCSTable::cast(ids.ucsTable.safeOpenObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(ucsTable);
  auto ucs = ZaDbUCSTableRecord::createObject();
  ucs->setName(L"North");
  EXPECT_FALSE(ucsTable->add(ucs.get()).isNull());
  EXPECT_EQ(ucsTable->getAt(L"NORTH"), ucs->objectId());
  auto wrong = ZaDbVXTableRecord::createObject();
  wrong->setName(L"X");
  EXPECT_THROW(ucsTable->add(wrong.get()), ZaError);
  EXPECT_EQ(ucsTable->tableImpl()->getEntryDxfName(), ZaString(L"UCS"));
}

// Catches base origins that are not one per view, a zero point that is
// stored instead of removing, an axis stored unnormalised.
TEST(ZaDbUcsVxTables, UcsBaseOriginsAndAxes) {
  UcsVxRuntime rt;
  auto ucs = ZaDbUCSTableRecord::createObject();
  ucs->setOrigin(ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(ucs->ucsBaseOrigin(1), ZaGePoint3d(4, 5, 6));
  ucs->setUcsBaseOrigin(ZaGePoint3d(1, 0, 0), 1);
  ucs->setUcsBaseOrigin(ZaGePoint3d(2, 0, 0), 1);
  ucs->setUcsBaseOrigin(ZaGePoint3d(0, 0, 1e-12), 3);
  EXPECT_EQ(ucs->ucsImpl()->m_orthoOrigins.size(), 2u);
  EXPECT_EQ(ucs->ucsBaseOrigin(1), ZaGePoint3d(2, 0, 0));
  EXPECT_EQ(ucs->ucsBaseOrigin(3), ZaGePoint3d(0, 0, 1e-12));
  ucs->setUcsBaseOrigin(ZaGePoint3d(0, 0, 0), 1);
  ucs->setUcsBaseOrigin(ZaGePoint3d(0, 0, 0), 5);
  EXPECT_EQ(ucs->ucsImpl()->m_orthoOrigins.size(), 1u);
  EXPECT_EQ(ucs->ucsBaseOrigin(1), ZaGePoint3d(4, 5, 6));
  ucs->setXAxis(ZaGeVector3d(0, 5, 0));
  EXPECT_EQ(ucs->xAxis(), ZaGeVector3d(0, 1, 0));
  EXPECT_THROW(ucs->setYAxis(ZaGeVector3d(0, 0, 0)), ZaError);
  EXPECT_EQ(ucs->yAxis(), ZaGeVector3d(0, 1, 0));
}

/// The UCS's groups after its subclass marker.
std::vector<int> ucsCodes(const ZaDbUCSTableRecord* ucs, ZaDb::DwgVersion version) {
  TestController ctrl;
  ctrl.version = version;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  EXPECT_EQ(ucs->dxfOutFields(&out), eOk);
  std::vector<int> codes;
  bool after = false;
  for (const auto& rb : out.items) {
    if (after) codes.push_back(rb->restype());
    if (rb->restype() == 100 && rb->getString() == ZaString(ZaDbFileLiterals::kUCSTableRecordClassName)) after = true;
  }
  return codes;
}

// Catches 79/146 left out of R13 or written for zero values in R14, 346
// without an orthographic type, pairs 71/13 lost or reordered.
TEST(ZaDbUcsVxTables, UcsDxfGroupsByVersionAndRoundTrip) {
  UcsVxRuntime rt;
  auto ucs = ZaDbUCSTableRecord::createObject();
  ucs->setName(L"Front");
  using V = std::vector<int>;
  EXPECT_EQ(ucsCodes(ucs.get(), ZaDb::kDHL_1012), (V{2, 70, 10, 11, 12, 79, 146}));
  EXPECT_EQ(ucsCodes(ucs.get(), ZaDb::kDHL_1014), (V{2, 70, 10, 11, 12}));
  ucs->ucsImpl()->m_orthoView = 3;
  ucs->ucsImpl()->m_ucsElevation = 2.5;
  ucs->setUcsBaseOrigin(ZaGePoint3d(1, 2, 3), 5);
  ucs->setUcsBaseOrigin(ZaGePoint3d(7, 8, 9), 2);
  EXPECT_EQ(ucsCodes(ucs.get(), ZaDb::kDHL_1014), (V{2, 70, 10, 11, 12, 79, 146, 346, 71, 13, 71, 13}));

  TestController ctrl;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(ucs->dxfOutFields(&out), eOk);
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  auto back = ZaDbUCSTableRecord::createObject();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->getName(), ZaString(L"Front"));
  EXPECT_EQ(back->ucsImpl()->m_orthoView, 3);
  EXPECT_EQ(back->ucsImpl()->m_ucsElevation, 2.5);
  ASSERT_EQ(back->ucsImpl()->m_orthoOrigins.size(), 2u);
  EXPECT_EQ(back->ucsImpl()->m_orthoOrigins[0].first, 5);
  EXPECT_EQ(back->ucsImpl()->m_orthoOrigins[1].second, ZaGePoint3d(7, 8, 9));

  // A 13 before any 71 has no pair to go to.
  TestDxfFiler bad;
  bad.ctrl = &ctrl;
  bad.add(100).setString(ZaDbFileLiterals::kSymbolTableRecordClassName);
  bad.add(100).setString(ZaDbFileLiterals::kUCSTableRecordClassName);
  bad.add(13).setPoint3d(ZaGePoint3d(1, 1, 1));
  EXPECT_THROW(back->dxfInFields(&bad), ZaError);
}

// Catches an R14 UCS that reads fields only later files have, and the
// orthographic origins kept from before the read.
TEST(ZaDbUcsVxTables, UcsDwgOfR14CarriesOriginAndAxesOnly) {
  UcsVxRuntime rt;
  TestController ctrl;
  auto ucs = ZaDbUCSTableRecord::createObject();
  ucs->setName(L"Side");
  ucs->setOrigin(ZaGePoint3d(1, 2, 3));
  ucs->ucsImpl()->m_ucsElevation = 4;
  ucs->setUcsBaseOrigin(ZaGePoint3d(1, 1, 1), 2);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1015}) {
    SCOPED_TRACE(int(version));
    ctrl.version = version;
    TestDwgFiler out;
    out.ctrl = &ctrl;
    ASSERT_EQ(ucs->dwgOutFields(&out), eOk);
    auto back = ZaDbUCSTableRecord::createObject();
    back->ucsImpl()->m_ucsElevation = 9;
    back->setUcsBaseOrigin(ZaGePoint3d(5, 5, 5), 4);
    out.pos = 0;
    ASSERT_EQ(back->dwgInFields(&out), eOk);
    EXPECT_EQ(out.pos, out.bytes.size());
    EXPECT_EQ(back->origin(), ZaGePoint3d(1, 2, 3));
    const bool later = version > ZaDb::kDHL_1014;
    EXPECT_EQ(back->ucsImpl()->m_ucsElevation, later ? 4.0 : 9.0);
    EXPECT_EQ(back->ucsImpl()->m_orthoOrigins.size(), later ? 1u : 0u);
  }
}

// Catches a VX record that starts off, refuses free names, or loses its
// state and ids in its DWG and DXF forms.
TEST(ZaDbUcsVxTables, VxRecordStateNamesAndFiling) {
  UcsVxRuntime rt;
  ZaDbVXTableRecord built;
  EXPECT_TRUE(built.isViewportOn());
  auto vx = ZaDbVXTableRecord::createObject();
  vx->setName(L"");
  vx->setName(L"bad|name<>");
  EXPECT_EQ(vx->getName(), ZaString(L"bad|name<>"));
  vx->setViewportOn(false);
  TestController ctrl;
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(vx->dwgOutFields(&out), eOk);
  auto back = ZaDbVXTableRecord::createObject();
  back->setViewportOn(true);
  out.pos = 0;
  ASSERT_EQ(back->dwgInFields(&out), eOk);
  EXPECT_FALSE(back->isViewportOn());
  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  vx->setViewportOn(true);
  ASSERT_EQ(vx->dxfOutFields(&dxf), eOk);
  const std::vector<int> codes = dxf.codes();
  EXPECT_EQ(std::vector<int>(codes.end() - 3, codes.end()), (std::vector<int>{290, 338, 348}));
}
// Catches a DWG load that does not pass the record's state to its
// viewport, a DXF load that does, and a record dropped from an R2000 or
// older DWG save or kept for a later one.
TEST(ZaDbUcsVxTables, VxRecordStateReachesItsViewportOnDwgLoad) {
  UcsVxRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  zaTestKeepErasedObjects(db.get());
  auto viewport = ZaDbViewport::createObject();
  const ZaDbObjectId viewportId = db->addZaDbObject(viewport.get());
  viewport->setOn();
  viewport.release();
  auto vx = ZaDbVXTableRecord::createObject();
  db->addZaDbObject(vx.get());
  vx->setViewportEntityId(viewportId);
  vx->setViewportOn(false);
  auto* impl = static_cast<ZaDbVXTableRecordImpl*>(vx->recordImpl());
  impl->composeForLoad(vx.get(), ZaDb::kDxf, ZaDb::kDHL_CURRENT);
  auto isOff = [&] { return ZaDbViewportImpl::getImpl(ZaDbViewport::cast(viewportId.openObject().get()).get())->isOff(); };
  EXPECT_FALSE(isOff());
  impl->composeForLoad(vx.get(), ZaDb::kDwg, ZaDb::kDHL_CURRENT);
  EXPECT_TRUE(isOff());
  impl->decomposeForSave(vx.get(), ZaDb::kDwg, ZaDb::kDHL_1014);
  EXPECT_FALSE(vx->isErased());
  impl->decomposeForSave(vx.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  EXPECT_TRUE(vx->isErased());
}
}  // namespace zatest_ucsvx
namespace zatest_ucsvx {

}  // namespace zatest_ucsvx
