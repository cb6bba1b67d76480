// The MPolygon's records: fill and excluded loops, pattern, gradient and
// normal through DWG and DXF of the versions before and after 2004, the
// closing vertex never stored twice, hostile counts, audit and R12 saving.
#include <gtest/gtest.h>

#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbMPolygonTest {

struct MPolygonFixture : EntityFixture {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbMPolygon> mpolygon;
  TestController ctrl;
};

ZaDbHatchImpl::Loop polyLoop(std::initializer_list<ZaGePoint2d> points, std::initializer_list<double> bulges) {
  ZaDbHatchImpl::Loop loop(ZaDbHatch::kPolyline);
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  for (const ZaGePoint2d& p : points) chain->vertices().append(p);
  for (double b : bulges) chain->bulges().append(b);
  chain->setClosed(true);
  loop.setChain(std::move(chain));
  return loop;
}

// Two fill loops (the outer one stored with its closing vertex, the other a
// pair of equal vertices) and one excluded loop with its flags.
ZaSmartPtr<ZaDbMPolygon> sample() {
  ZaSmartPtr<ZaDbMPolygon> m(new ZaDbMPolygon, kZaRxObjAttach);
  ZaDbMPolygonImpl* impl = m->mpolygonImpl();
  ZaDbHatchImpl* h = impl->hatchImpl();
  h->m_loops.append(polyLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {0, 0.5, 0, 0, 0}));
  h->m_loops.append(polyLoop({{3, 3}, {3, 3}}, {}));
  ZaDbHatchImpl::Loop excluded = polyLoop({{20, 0}, {30, 0}, {25, 5}}, {});
  excluded.m_ignored = 1;
  excluded.m_reservedFlag = 1;
  impl->m_excludedLoops.append(excluded);
  h->m_elevation = 2.5;
  h->m_patternName = L"ANSI31";
  h->m_patternType = ZaDbHatch::kPreDefined;
  h->m_patternAngle = 0.75;
  h->m_patternScale = 2.0;
  ZaHatchPatternLine line;
  line.m_dLineAngle = 0.25;
  line.m_basePoint = {1, 2};
  line.m_patternOffset = {3, 4};
  line.m_dashes.append(0.5);
  line.m_dashes.append(-0.25);
  h->m_patternLines.append(line);
  h->m_offset = ZaGeVector2d(1.5, -2);
  h->m_gradient = true;
  h->m_gradientName = L"LINEAR";
  h->m_gradientShift = 0.125;
  h->m_shadeTint = 0.5;
  ZaCmColor c1, c2;
  c1.setColorIndex(1);
  c2.setColorIndex(5);
  h->m_gradientColors.append(c1);
  h->m_gradientColors.append(c2);
  h->m_gradientValues.append(0.0);
  h->m_gradientValues.append(1.0);
  return m;
}

void expectLoops(const ZaDbMPolygon& m) {
  ASSERT_EQ(m.numMPolygonLoops(), 3);
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  m.getMPolygonLoopAt(0, v, b);
  ASSERT_EQ(v.length(), 5u);  // stored without the closing duplicate, handed out closed
  EXPECT_EQ(b.length(), 5u);
  EXPECT_EQ(v[4], v[0]);
  EXPECT_EQ(b[1], 0.5);
  m.getMPolygonLoopAt(1, v, b);
  EXPECT_EQ(v.length(), 1u);  // two equal vertices are written, the reader drops the repeat
  m.getMPolygonLoopAt(2, v, b);
  EXPECT_EQ(v.length(), 4u);
  EXPECT_TRUE(b.isEmpty());
  const ZaDbHatchImpl::Loop& excluded = m.loopAt(2);
  EXPECT_EQ(excluded.m_ignored, 1);
  EXPECT_EQ(excluded.m_reservedFlag, 1);
  EXPECT_EQ(m.loopAt(0).m_reservedFlag, 0);
  EXPECT_FALSE(m.isBalanced());
  EXPECT_EQ(thrownCode([&] { m.loopAt(3); }), eInvalidIndex);
  EXPECT_EQ(thrownCode([&] { m.loopAt(-1); }), eInvalidIndex);
}

void expectPattern(const ZaDbMPolygon& m) {
  EXPECT_EQ(m.elevation(), 2.5);
  EXPECT_EQ(m.patternName(), ZaString(L"ANSI31"));
  EXPECT_EQ(m.patternType(), ZaDbHatch::kPreDefined);
  EXPECT_NEAR(m.patternScale(), 2.0, 1e-12);
  EXPECT_EQ(m.getOffsetVector(), ZaGeVector2d(1.5, -2));
  const ZaDbHatchImpl* h = m.mpolygonImpl()->hatchImpl();
  ASSERT_EQ(h->m_patternLines.length(), 1u);
  EXPECT_NEAR(h->m_patternLines[0].m_patternOffset.y, 4.0, 1e-12);
  EXPECT_EQ(h->m_patternLines[0].m_dashes.length(), 2u);
}

}  // namespace zatest_ZaDbMPolygonTest
namespace zatest_ZaDbMPolygonTest {

// Catches a field out of order, the gradient written to R2000 files, the
// pattern angle not the one kept over the gradient angle, and the closing
// vertex written twice.
TEST(ZaDbMPolygon, DwgRecordByVersion) {
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_CURRENT}) {
    MPolygonFixture f;
    f.ctrl.version = version;
    ZaSmartPtr<ZaDbMPolygon> m = sample();
    TestDwgFiler out, in;
    out.ctrl = in.ctrl = &f.ctrl;
    ASSERT_EQ(m->dwgOutFields(&out), eOk);
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbMPolygon> back(new ZaDbMPolygon, kZaRxObjAttach);
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    EXPECT_EQ(in.bytesLeft(), 0u) << version;
    expectLoops(*back);
    expectPattern(*back);
    EXPECT_NEAR(back->patternAngle(), 0.75, 1e-12);
    const ZaDbHatchImpl* h = back->mpolygonImpl()->hatchImpl();
    EXPECT_EQ(h->m_gradient, version != ZaDb::kDHL_1015) << version;
    EXPECT_EQ(h->m_gradientColors.length(), version == ZaDb::kDHL_1015 ? 0u : 2u);
    EXPECT_EQ(h->m_gradientName, ZaString(version == ZaDb::kDHL_1015 ? L"" : L"LINEAR"));
  }
}

// Catches a normal along z read as it stands instead of by its side.
TEST(ZaDbMPolygon, DwgNormalAlongZKeepsItsSide) {
  const std::pair<ZaGeVector3d, ZaGeVector3d> cases[] = {
      {{0, 0, 0.2}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, -1}}, {{0, 0, -3}, {0, 0, -1}}};
  for (const auto& [stored, expected] : cases) {
    MPolygonFixture f;
    ZaSmartPtr<ZaDbMPolygon> m = sample();
    m->mpolygonImpl()->hatchImpl()->m_normal = stored;
    TestDwgFiler out, in;
    out.ctrl = in.ctrl = &f.ctrl;
    ASSERT_EQ(m->dwgOutFields(&out), eOk);
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbMPolygon> back(new ZaDbMPolygon, kZaRxObjAttach);
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    EXPECT_EQ(back->normal(), expected);
  }
}

// Catches a truncated record or a corrupt loop count read past the end or
// reserving memory for the count.
TEST(ZaDbMPolygon, DwgHostileRecordsFail) {
  MPolygonFixture f;
  ZaSmartPtr<ZaDbMPolygon> m = sample();
  TestDwgFiler out;
  out.ctrl = &f.ctrl;
  ASSERT_EQ(m->dwgOutFields(&out), eOk);
  for (std::size_t cut : {out.bytes.size() / 3, out.bytes.size() - 1}) {
    TestDwgFiler in;
    in.ctrl = &f.ctrl;
    in.bytes.assign(out.bytes.begin(), out.bytes.begin() + std::ptrdiff_t(cut));
    ZaSmartPtr<ZaDbMPolygon> back(new ZaDbMPolygon, kZaRxObjAttach);
    EXPECT_NE(thrownCode([&] { back->dwgInFields(&in); }), eOk) << cut;
  }
}

// Catches group 74 ignored (the loop left among the fill loops), the
// gradient or group 63 written to R2000 files, and fields lost in DXF.
TEST(ZaDbMPolygon, DxfRecordByVersion) {
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_CURRENT}) {
    MPolygonFixture f;
    f.ctrl.version = version;
    ZaSmartPtr<ZaDbMPolygon> m = sample();
    TestDxfFiler dxf;
    dxf.ctrl = &f.ctrl;
    ASSERT_EQ(m->dxfOutFields(&dxf), eOk);
    bool marker = false, group63 = false, group450 = false;
    for (const auto& rb : dxf.items) {
      marker |= rb->restype() == 100 && rb->getString() == ZaString(L"AcDbMPolygon");
      group63 |= rb->restype() == 63;
      group450 |= rb->restype() == 450;
    }
    EXPECT_TRUE(marker);
    EXPECT_EQ(group63, version != ZaDb::kDHL_1015);
    EXPECT_EQ(group450, version != ZaDb::kDHL_1015);
    dxf.pos = 0;
    ZaSmartPtr<ZaDbMPolygon> back(new ZaDbMPolygon, kZaRxObjAttach);
    ASSERT_EQ(back->dxfInFields(&dxf), eOk);
    expectLoops(*back);
    expectPattern(*back);
    const ZaDbHatchImpl* h = back->mpolygonImpl()->hatchImpl();
    EXPECT_EQ(h->m_gradientColors.length(), version == ZaDb::kDHL_1015 ? 0u : 2u);
    EXPECT_NEAR(back->patternAngle(), 0.75, 1e-12);
  }
}

// Catches a record that ends inside a loop read into the next object or
// crashing.
TEST(ZaDbMPolygon, DxfTruncatedLoopFails) {
  MPolygonFixture f;
  ZaSmartPtr<ZaDbMPolygon> m = sample();
  TestDxfFiler dxf;
  dxf.ctrl = &f.ctrl;
  ASSERT_EQ(m->dxfOutFields(&dxf), eOk);
  std::size_t cut = 0;
  for (std::size_t i = 0; i < dxf.items.size(); ++i)
    if (dxf.items[i]->restype() == 93) cut = i + 2;
  dxf.items.resize(cut);
  dxf.pos = 0;
  ZaSmartPtr<ZaDbMPolygon> back(new ZaDbMPolygon, kZaRxObjAttach);
  EXPECT_EQ(thrownCode([&] { back->dxfInFields(&dxf); }), eInvalidInput);
}

// Catches an MPolygon of excluded loops only passing the audit, and one kept
// in a drawing saved as R12.
TEST(ZaDbMPolygon, AuditAndR12Saving) {
  MPolygonFixture f;
  ZaSmartPtr<ZaDbMPolygon> m = sample();
  m->mpolygonImpl()->hatchImpl()->m_loops.clear();
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), m.detach());
  ZaAuditInfo reporting;
  f.write<ZaDbMPolygon>(id)->audit(&reporting);
  EXPECT_EQ(reporting.numErrors(), 1);
  EXPECT_FALSE(f.read<ZaDbMPolygon>(id)->isErased());
  ZaAuditInfo fixing;
  fixing.setFixErrors(true);
  f.write<ZaDbMPolygon>(id)->audit(&fixing);
  EXPECT_EQ(fixing.numFixes(), 1);
  EXPECT_TRUE(id.isErased());

  const ZaDbObjectId kept = f.db->append(f.db->modelSpaceId(), sample().detach());
  {
    ZaSmartPtr<ZaDbMPolygon> w = f.write<ZaDbMPolygon>(kept);
    ZaDbSystemInternals::getImpl(w.get())->decomposeForSave(w.get(), ZaDb::kDwg, ZaDb::kDHL_1014);
  }
  EXPECT_FALSE(kept.isErased());
  {
    ZaSmartPtr<ZaDbMPolygon> w = f.write<ZaDbMPolygon>(kept);
    ZaDbSystemInternals::getImpl(w.get())->decomposeForSave(w.get(), ZaDb::kDwg, ZaDb::kDHL_1009);
  }
  EXPECT_TRUE(kept.isErased());
}

}  // namespace zatest_ZaDbMPolygonTest
namespace zatest_ZaDbMPolygonTest {

// Catches ignored loops measured, clockwise loops added instead of
// subtracted, and bulges left out (a half-disc bulge of 1 over a chord of 2
// adds pi/2).
TEST(ZaDbMPolygon, AreaAndPerimeterSkipIgnoredLoops) {
  MPolygonFixture f;
  ZaSmartPtr<ZaDbMPolygon> m(new ZaDbMPolygon, kZaRxObjAttach);
  ZaDbHatchImpl* h = m->mpolygonImpl()->hatchImpl();
  h->m_loops.append(polyLoop({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {1, 0, 0, 0}));    // 4 + pi/2
  h->m_loops.append(polyLoop({{0.5, 0.5}, {0.5, 1.5}, {1.5, 1.5}, {1.5, 0.5}}, {}));  // clockwise, -1
  ZaDbHatchImpl::Loop ignored = polyLoop({{10, 10}, {20, 10}, {20, 20}}, {});
  ignored.m_ignored = 1;
  m->mpolygonImpl()->m_excludedLoops.append(ignored);
  double area = 0;
  ASSERT_EQ(m->getArea(area), eOk);
  const double pi = 3.14159265358979323846;
  EXPECT_NEAR(area, 3.0 + pi / 2, 1e-9);
  EXPECT_NEAR(m->getPerimeter(), 6.0 + pi + 4.0, 1e-9);
}

}  // namespace zatest_ZaDbMPolygonTest
