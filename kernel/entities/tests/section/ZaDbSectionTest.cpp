// The section entity: vertices and states, directions and plane, heights,
// transformation, the solid cache and the record readers.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "SectionTestSupport.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbSectionTest {

std::vector<ZaGePoint3d> verticesOf(const ZaDbSection* s) {
  ZaGePoint3dArray out;
  s->getVertices(out);
  return std::vector<ZaGePoint3d>(out.begin(), out.end());
}

std::vector<ZaGePoint3d> allVertices(const ZaDbSection* s) {
  const ZaGePoint3dArray& v = s->sectionImpl()->m_vertices;
  return std::vector<ZaGePoint3d>(v.begin(), v.end());
}

// The Part's example: leaving the plane state closes a two-vertex line with
// back vertices at depth 10 on the viewing side. Catches the back vertices
// built from the normal of the new state, which is zero for two vertices,
// so that the boundary collapses onto its own line.
TEST(ZaDbSection, BoundaryStateBuildsBackVertices) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(s->normal(), ZaGeVector3d(0, 1, 0));
  s->setState(ZaDbSection::kBoundary);
  const std::vector<ZaGePoint3d> closed = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  EXPECT_EQ(s->numVertices(), 4);
  EXPECT_EQ(verticesOf(s.get()), closed);
  // Back in the plane the back vertices stay, hidden, and come back as they
  // were.
  s->setState(ZaDbSection::kPlane);
  EXPECT_EQ(s->numVertices(), 2);
  EXPECT_EQ(verticesOf(s.get()).size(), 2u);
  EXPECT_EQ(allVertices(s.get()), closed);
  s->setState(ZaDbSection::kVolume);
  EXPECT_EQ(verticesOf(s.get()), closed);
  // The other side when the viewing direction is reversed.
  ZaSmartPtr<ZaDbSection> t = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(t->setViewingDirection(ZaGeVector3d(0, -3, 0)), eOk);
  t->setState(ZaDbSection::kBoundary);
  EXPECT_EQ(verticesOf(t.get())[2], ZaGePoint3d(10, -10, 0));
}

// A jogged line whose last segment runs along the viewing direction gets a
// short run along the line (5 % of its length) before the back vertices;
// a deep jog deepens the boundary to 1.5 times its depth.
TEST(ZaDbSection, JoggedLineBackVertices) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {4, 0, 0}, {4, 20, 0}});
  s->setState(ZaDbSection::kBoundary);
  const std::vector<ZaGePoint3d> want = {{0, 0, 0},  {4, 0, 0},  {4, 20, 0}, {4.2, 20, 0},
                                         {4.2, 30, 0}, {0, 30, 0}};
  EXPECT_EQ(verticesOf(s.get()), want);
  EXPECT_EQ(s->sectionImpl()->m_frontCount, 4);
}

// Catches the slice flag kept when the state asked for is the current one.
TEST(ZaDbSection, SetStateAlwaysClearsSlice) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  s->sectionImpl()->m_slice = true;
  s->setState(ZaDbSection::kPlane);
  EXPECT_FALSE(s->isSlice());
}

// Heights accept positive values of the two kinds only.
TEST(ZaDbSection, HeightsRefuseBadKindsAndValues) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(s->setHeight(ZaDbSection::kHeightAbove, 0.0), eInvalidInput);
  EXPECT_EQ(s->setHeight(ZaDbSection::Height(3), 1.0), eInvalidInput);
  EXPECT_THROW(s->height(ZaDbSection::Height(3)), ZaError);
  EXPECT_EQ(s->setBottomPlane(2.5), eOk);
  EXPECT_EQ(s->topPlane(), 5.0);
  EXPECT_EQ(s->bottomPlane(), 2.5);
}

// Direction setters refuse what would leave the section without a plane
// and change nothing then.
TEST(ZaDbSection, DirectionsAndPlane) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{1, 1, 2}, {1, 6, 2}});
  EXPECT_EQ(s->elevation(), 2.0);
  EXPECT_EQ(s->setVerticalDirection(ZaGeVector3d(0, 0, 0)), eInvalidInput);
  EXPECT_EQ(s->setVerticalDirection(ZaGeVector3d(0, 2, 0)), eInvalidInput);
  EXPECT_EQ(s->setVerticalDirection(ZaGeVector3d(0, 0, 4)), eOk);
  EXPECT_EQ(s->verticalDirection(), ZaGeVector3d(0, 0, 1));
  EXPECT_EQ(s->setViewingDirection(ZaGeVector3d(0, 1, 0)), eInvalidInput);
  EXPECT_EQ(s->viewingDirection(), ZaGeVector3d(-1, 0, 0));
  ZaGeVector3d u, v;
  EXPECT_EQ(s->plane(u, v), eOk);
  EXPECT_EQ(u, ZaGeVector3d(0, 1, 0));
  EXPECT_EQ(v, ZaGeVector3d(0, 0, 1));
  ZaSmartPtr<ZaDbSection> dot = sectionThrough({{1, 1, 0}, {1, 1, 0}});
  EXPECT_EQ(dot->plane(u, v), eDegenerateGeometry);
  EXPECT_EQ(dot->setViewingDirection(ZaGeVector3d(1, 0, 0)), eDegenerateGeometry);
  ZaGePoint3d p;
  EXPECT_EQ(s->getVertex(2, p), eInvalidInput);
  EXPECT_EQ(s->getVertex(-1, p), eInvalidInput);
  EXPECT_EQ(s->getVertex(1, p), eOk);
  EXPECT_EQ(p, ZaGePoint3d(1, 6, 2));
}

// Transformation moves vertices and the vertical direction; a singular
// matrix changes nothing; a copy refuses non-uniform scaling.
TEST(ZaDbSection, TransformBy) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(s->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 3))), eOk);
  EXPECT_EQ(verticesOf(s.get())[1], ZaGePoint3d(11, 2, 3));
  ZaGeMatrix3d flat;
  flat.setToScaling(ZaGeScale3d(1, 1, 0));
  EXPECT_EQ(s->sectionImpl()->transformBy(flat), eInvalidInput);
  EXPECT_EQ(verticesOf(s.get())[1], ZaGePoint3d(11, 2, 3));
  ZaGeMatrix3d stretch;
  stretch.setToScaling(ZaGeScale3d(2, 1, 1));
  ZaSmartPtr<ZaDbEntity> copy;
  EXPECT_EQ(s->getTransformedCopy(stretch, copy), eCannotScaleNonUniformly);
}

// Cache items come out first in, first taken; invalidation keeps items
// but drops their solids, and a change of the live flag drops them all.
TEST(ZaDbSection, SolidCacheChain) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  SolidCacheItem* a = getLiveSectionSolidCache(s.get());
  EXPECT_TRUE(a->isEmpty());
  a->set(ZaRxObjectPtr(ZaDbSection::createObject().get()), ZaGeExtents3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1)));
  setLiveSectionSolidCache(s.get(), a);
  a->release();
  SolidCacheItem* again = getLiveSectionSolidCache(s.get());
  EXPECT_EQ(again, a);
  EXPECT_FALSE(again->isEmpty());
  setLiveSectionSolidCache(s.get(), again);
  again->release();
  s->setTopPlane(7.0);
  SolidCacheItem* invalid = getLiveSectionSolidCache(s.get());
  EXPECT_EQ(invalid, a);
  EXPECT_TRUE(invalid->isEmpty());
  setLiveSectionSolidCache(s.get(), invalid);
  invalid->release();
  s->enableLiveSection(true);
  EXPECT_TRUE(s->sectionImpl()->m_cache.isEmpty());
}

// Geometry generation needs the solid modeler: it answers so and leaves the
// lists as they were.
TEST(ZaDbSection, GenerationWaitsForTheModeler) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  ZaDbEntityArray a, b, c, d, e;
  e.push_back(ZaSmartPtr<ZaDbEntity>(sectionThrough({{0, 0, 0}, {1, 0, 0}}).get()));
  EXPECT_EQ(s->generateSectionGeometry(s.get(), a, b, c, d, e), eNotImplementedYet);
  EXPECT_EQ(e.size(), 1u);
}

// A DWG boundary record without back vertices gets them as it is read;
// counts the record cannot hold fail the read.
TEST(ZaDbSection, DwgRecordReads) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  s->sectionImpl()->m_state = ZaDbSection::kBoundary;
  s->setName(L"Section Plane(1)");
  ZaBinaryData bytes;
  FileStream w;
  w.version = ZaDb::kDHL_1024;
  w.openW(bytes);
  s->sectionImpl()->dwgOutSection(&w);
  w.close();
  FileStream r;
  r.openR(&bytes);
  ZaDbSectionImpl back;
  back.dwgInSection(&r);
  EXPECT_EQ(back.m_vertices.size(), 4u);
  EXPECT_EQ(back.m_frontCount, 2);
  EXPECT_EQ(back.m_name, ZaString(L"Section Plane(1)"));
  EXPECT_TRUE(back.m_viewingSide);
  for (std::int32_t count : {-1, 0x7fffffff}) {
    ZaBinaryData bad;
    FileStream out;
    out.openW(bad);
    out.wrInt32(1), out.wrInt32(4), out.wrString(L""), out.wrVector3d(ZaGeVector3d(0, 0, 1));
    out.wrDouble(5), out.wrDouble(5), out.wrInt16(70);
    ZaCmColor().dwgOutAsTrueColor(&out);
    out.wrInt32(count);
    out.close();
    FileStream in;
    in.openR(&bad);
    ZaDbSectionImpl hostile;
    EXPECT_THROW(hostile.dwgInSection(&in), ZaError) << count;
  }
}

// DXF vertex groups: a count larger than the points that follow keeps the
// front count to the points read (the list never claims vertices it does
// not hold); unknown groups are skipped.
TEST(ZaDbSection, DxfRecordReadsCountsAgainstPoints) {
  SectionRuntime rt;
  ZaStaticRxObject<zafuzz_db::FuzzDxfItemsBase> filer;
  auto add = [&](int code, auto value) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    using V = decltype(value);
    if constexpr (std::is_same_v<V, int>) rb->setInt32(value);
    else rb->setPoint3d(value);
    filer.items.push_back(rb);
  };
  add(90, 2);
  add(91, 1);
  add(92, 5);
  add(11, ZaGePoint3d(0, 0, 0));
  add(11, ZaGePoint3d(3, 0, 0));
  add(95, 7);
  add(93, 0);
  ZaDbSectionImpl r;
  r.dxfInSection(&filer);
  EXPECT_EQ(r.m_state, 2);
  EXPECT_TRUE(r.m_live);
  EXPECT_FALSE(r.m_viewingSide);
  EXPECT_EQ(r.m_frontCount, 2);
  // The boundary was read without back vertices: they are built.
  EXPECT_EQ(r.m_vertices.size(), 4u);
}

}  // namespace zatest_ZaDbSectionTest
