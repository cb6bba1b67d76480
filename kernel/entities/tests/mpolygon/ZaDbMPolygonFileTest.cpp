// MPolygons in whole drawings: made in a new drawing, saved as DWG 2000,
// 2010 and 2018 through the real writer and read back as MPolygons with
// their loops, pattern and gradient.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbMPolygonFileTest {

struct MPolygonFileRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbMPolygon> mpolygon;
};

void addLoop(ZaArray<ZaDbHatchImpl::Loop>& loops, std::initializer_list<ZaGePoint2d> points, double bulge) {
  ZaDbHatchImpl::Loop loop(ZaDbHatch::kPolyline);
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  for (const ZaGePoint2d& p : points) {
    chain->vertices().append(p);
    chain->bulges().append(bulge);
  }
  chain->setClosed(true);
  loop.setChain(std::move(chain));
  loops.append(loop);
}

ZaDbObjectId addMPolygon(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbMPolygon> m = ZaDbMPolygon::createObject();
  ZaDbMPolygonImpl* impl = m->mpolygonImpl();
  ZaDbHatchImpl* h = impl->hatchImpl();
  addLoop(h->m_loops, {{0, 0}, {8, 0}, {8, 6}, {0, 6}}, 0.0);
  addLoop(h->m_loops, {{2, 2}, {4, 2}, {3, 4}}, 0.25);
  addLoop(impl->m_excludedLoops, {{20, 0}, {24, 0}, {22, 3}}, 0.0);
  h->m_patternName = L"SOLID";
  h->m_patternType = ZaDbHatch::kPreDefined;
  h->m_solidFill = true;
  h->m_elevation = 1.25;
  h->m_gradient = true;
  h->m_gradientName = L"CYLINDER";
  h->m_offset = ZaGeVector2d(0.5, 0.25);
  return space->appendZaDbEntity(m.get());
}

}  // namespace zatest_ZaDbMPolygonFileTest
namespace zatest_ZaDbMPolygonFileTest {

// Catches the class missing from the written class list (the record then
// reads back as a stand-in), the record's length differing from what the
// reader takes, and the gradient lost after R2000 or written before.
TEST(ZaDbMPolygonFile, DwgVersionsReadBackAsMPolygons) {
  MPolygonFileRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  const ZaDbObjectId id = addMPolygon(db.get());
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    zadwgSaveAs(db.get(), version, out, nullptr, 7);
    DwgDrawing again(std::string(out.begin(), out.end()));
    ZaSmartPtr<ZaDbMPolygon> m =
        ZaDbMPolygon::cast(again.db->getZaDbObjectId(id.getHandle()).safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(m.get());
    ASSERT_EQ(m->numMPolygonLoops(), 3);
    ZaArray<ZaGePoint2d> v;
    ZaArray<double> b;
    m->getMPolygonLoopAt(1, v, b);
    ASSERT_EQ(v.length(), 4u);  // closed again, shifted by the offset vector
    EXPECT_EQ(v[2], ZaGePoint2d(3.5, 4.25));
    EXPECT_EQ(v[3], v[0]);
    EXPECT_EQ(b[0], 0.25);
    EXPECT_FALSE(m->isBalanced());
    EXPECT_EQ(m->elevation(), 1.25);
    EXPECT_EQ(m->getOffsetVector(), ZaGeVector2d(0.5, 0.25));
    EXPECT_EQ(m->numPatternDefinitions(), 0);
    const ZaDbHatchImpl* h = m->mpolygonImpl()->hatchImpl();
    EXPECT_EQ(h->m_gradient, version != ZaDb::kDHL_1015);
    EXPECT_EQ(h->m_gradientName, ZaString(version == ZaDb::kDHL_1015 ? L"" : L"CYLINDER"));
  }
}

}  // namespace zatest_ZaDbMPolygonFileTest
