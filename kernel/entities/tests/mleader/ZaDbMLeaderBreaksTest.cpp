// A multileader's stored break gaps and where its lines meet block
// content: the farthest point of the block's drawn geometry along a line,
// wipeouts left out, and the layout placing landings on that geometry
// rather than on the block's box.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "gi/vectorizer/GiModule.h"
#include "mleader/ZaDbMLeaderIntersect.h"

namespace zatest_ZaDbMLeaderBreaksTest {
struct GiScope {
  GiScope() { zagiInitialize(); }
  ~GiScope() { zagiUninitialize(); }
  GiScope(const GiScope&) = delete;
  GiScope& operator=(const GiScope&) = delete;
};

struct BreaksFixture : CurveFixture {
  GiScope gi;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
  ScopedRxClass<ZaDbImage> image;
  ScopedRxClass<ZaDbRasterImage> rasterImage;
  ScopedRxClass<ZaDbWipeout> wipeout;
  ~BreaksFixture() { db = nullptr; }

  /// A reference at `at` of a new block holding `entities`.
  ZaSmartPtr<ZaDbBlockReference> referenceTo(std::initializer_list<ZaDbEntity*> entities, const ZaGePoint3d& at) {
    const ZaDbObjectId block = db->addBlock(ZaString(L"B") + ZaString(std::to_wstring(++blocks).c_str()));
    for (ZaDbEntity* e : entities) db->append(block, e);
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    ref->setBlockTableRecord(block);
    ref->setPosition(at);
    return ref;
  }
  int blocks = 0;
};

/// One leader (index 0) with one line (index 0) of three vertices.
ZaSmartPtr<ZaDbMLeader> oneLine() {
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(10, 0, 0));
  ML_Leader line;
  for (double x : {0.0, 3.0, 6.0}) line.m_points.append(ZaGePoint3d(x, -5, 0));
  root.m_leaderLines.append(line);
  m->mleaderImpl()->m_defaultContext.m_leaderRoots.append(root);
  return m;
}

ZaDbMLeaderBreaks::BreakInfo gap(std::int32_t segment, std::size_t starts, std::size_t ends) {
  ZaDbMLeaderBreaks::BreakInfo b;
  b.m_segmentIndex = segment;
  for (std::size_t i = 0; i < starts; ++i) b.m_startPoints.append(ZaGePoint3d(double(i), -5, 0));
  for (std::size_t i = 0; i < ends; ++i) b.m_endPoints.append(ZaGePoint3d(i + 0.5, -5, 0));
  return b;
}

// Catches a bad segment index or unequal lists partly stored, one empty
// record kept instead of clearing, two empty records dropped, and unknown
// indexes answered as bad input.
TEST(ZaDbMLeaderBreaks, StoredGapsAreChecked) {
  BreaksFixture f;
  ZaSmartPtr<ZaDbMLeader> m = oneLine();
  ZaArray<ZaDbMLeaderBreaks::BreakInfo> in, out;
  in.append(gap(2, 1, 1));
  ASSERT_EQ(ZaDbMLeaderBreaks::setBreaks(m.get(), 0, in), eOk);
  ASSERT_EQ(ZaDbMLeaderBreaks::getBreaks(m.get(), 0, out), eOk);
  ASSERT_EQ(out.length(), 1u);
  EXPECT_EQ(out[0].m_endPoints[0], ZaGePoint3d(0.5, -5, 0));
  const struct {
    ZaDbMLeaderBreaks::BreakInfo bad;
  } rows[] = {{gap(3, 1, 1)}, {gap(-1, 1, 1)}, {gap(0, 2, 1)}};
  for (const auto& row : rows) {
    ZaArray<ZaDbMLeaderBreaks::BreakInfo> two;
    two.append(gap(0, 1, 1));
    two.append(row.bad);
    EXPECT_EQ(ZaDbMLeaderBreaks::setBreaks(m.get(), 0, two), eInvalidInput) << row.bad.m_segmentIndex;
    ASSERT_EQ(ZaDbMLeaderBreaks::getBreaks(m.get(), 0, out), eOk);
    EXPECT_EQ(out.length(), 1u);
    EXPECT_EQ(out[0].m_segmentIndex, 2);
  }
  ZaArray<ZaDbMLeaderBreaks::BreakInfo> empties;
  empties.append(gap(0, 0, 0));
  empties.append(gap(1, 0, 0));
  ASSERT_EQ(ZaDbMLeaderBreaks::setBreaks(m.get(), 0, empties), eOk);
  ASSERT_EQ(ZaDbMLeaderBreaks::getBreaks(m.get(), 0, out), eOk);
  EXPECT_EQ(out.length(), 2u);
  empties.setLogicalLength(1);
  ASSERT_EQ(ZaDbMLeaderBreaks::setBreaks(m.get(), 0, empties), eOk);
  ASSERT_EQ(ZaDbMLeaderBreaks::getBreaks(m.get(), 0, out), eOk);
  EXPECT_TRUE(out.isEmpty());
  EXPECT_EQ(ZaDbMLeaderBreaks::setBreaks(m.get(), 7, in), eInvalidIndex);
  EXPECT_EQ(ZaDbMLeaderBreaks::getBreaks(m.get(), 7, out), eInvalidIndex);

  ZaGePoint3dArray starts, ends, s2, e2;
  starts.append(ZaGePoint3d(11, 0, 0));
  starts.append(ZaGePoint3d(13, 0, 0));
  ends.append(ZaGePoint3d(12, 0, 0));
  EXPECT_EQ(ZaDbMLeaderBreaks::setDoglegBreaks(m.get(), 0, starts, ends), eInvalidInput);
  EXPECT_EQ(ZaDbMLeaderBreaks::setDoglegBreaks(m.get(), 5, starts, ends), eInvalidIndex);
  ends.append(ZaGePoint3d(14, 0, 0));
  ASSERT_EQ(ZaDbMLeaderBreaks::setDoglegBreaks(m.get(), 0, starts, ends), eOk);
  ASSERT_EQ(ZaDbMLeaderBreaks::getDoglegBreaks(m.get(), 0, s2, e2), eOk);
  EXPECT_EQ(s2.length(), 2u);
  EXPECT_EQ(e2[1], ZaGePoint3d(14, 0, 0));
  EXPECT_EQ(ZaDbMLeaderBreaks::getDoglegBreaks(m.get(), 5, s2, e2), eInvalidIndex);
  // Without break data there is nothing to recompute from.
  EXPECT_EQ(m->recomputeBreakPoints(), eNotApplicable);
}

// Catches the near hit kept instead of the far one, a wipeout stopping
// the line, and a miss that moves the point.
TEST(ZaDbMLeaderBreaks, LineMeetsTheBlockFarthestAlong) {
  BreaksFixture f;
  using ZaDbMLeaderGeometry::getBlockIntersectionPoint;
  const ZaGePoint3d at(10, 5, 0);
  ZaSmartPtr<ZaDbBlockReference> circle =
      f.referenceTo({new ZaDbCircle(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 2.0)}, at);
  EXPECT_TRUE(getBlockIntersectionPoint(circle.get(), at, ZaGeVector3d::kXAxis).isEqualTo(ZaGePoint3d(12, 5, 0)));
  EXPECT_TRUE(getBlockIntersectionPoint(circle.get(), at, -ZaGeVector3d::kXAxis).isEqualTo(ZaGePoint3d(8, 5, 0)));
  // A line that passes the circle by is answered as given.
  const ZaGePoint3d off(10, 9, 0);
  EXPECT_EQ(getBlockIntersectionPoint(circle.get(), off, ZaGeVector3d::kXAxis), off);

  ZaSmartPtr<ZaDbWipeout> w(new ZaDbWipeout, kZaRxObjAttach);
  ZaArray<ZaGePoint3d> outline;
  for (const ZaGePoint3d& p : {ZaGePoint3d(6, -1, 0), ZaGePoint3d(8, -1, 0), ZaGePoint3d(8, 1, 0),
                               ZaGePoint3d(6, 1, 0), ZaGePoint3d(6, -1, 0)})
    outline.push_back(p);
  w->setBoundary(outline);
  ZaSmartPtr<ZaDbBlockReference> masked = f.referenceTo(
      {new ZaDbLine(ZaGePoint3d(3, -2, 0), ZaGePoint3d(3, 2, 0)), w.detach()}, ZaGePoint3d::kOrigin);
  EXPECT_TRUE(getBlockIntersectionPoint(masked.get(), ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis)
                  .isEqualTo(ZaGePoint3d(3, 0, 0)));
}

// Catches a one-point polyline away from the line dropped, and the
// closing edge of a polygon tested.
TEST(ZaDbMLeaderBreaks, PointsAndPolygonEdges) {
  BreaksFixture f;
  {
    ZaStaticRxObject<LineIntersectCalculator> c(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis);
    const ZaGePoint3d lone(5, 5, 0);
    c.polylineOut(1, &lone);
    EXPECT_EQ(c.getIntersection(), lone);
  }
  ZaStaticRxObject<LineIntersectCalculator> c(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis);
  // Crossed at x = 2 by an edge and at x = 6 only by the closing edge.
  const ZaGePoint3d square[] = {{6, 1, 0}, {2, 1, 0}, {2, -1, 0}, {6, -1, 0}};
  c.polygonOut(4, square, nullptr);
  EXPECT_TRUE(c.getIntersection().isEqualTo(ZaGePoint3d(2, 0, 0)));
}

// Catches landings placed on the block's box: the circle of the block
// is met inside its box, where the line beside it widens the box.
TEST(ZaDbMLeaderBreaks, LandingMeetsTheDrawnBlock) {
  BreaksFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"Tag");
  f.db->append(block, new ZaDbCircle(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 2.0));
  f.db->append(block, new ZaDbLine(ZaGePoint3d(1, 3, 0), ZaGePoint3d(5, 3, 0)));
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_contentType = ZaDbMLeaderStyle::kBlockContent;
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.m_blockConnectionType = ZaDbMLeaderStyle::kConnectExtents;
  auto* content = static_cast<MLContent_Block*>(c.newContent(ZaDbMLeaderStyle::kBlockContent));
  content->m_blockId = block;
  content->m_location = ZaGePoint3d(20, 0, 0);
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(30, 0.5, 0));
  root.m_doglegDirection = -ZaGeVector3d::kXAxis;
  root.m_hasDoglegDirection = true;
  root.m_landingDistance = 2.0;
  ML_Leader line;
  line.m_points.append(ZaGePoint3d(40, 10, 0));
  root.m_leaderLines.append(line);
  c.m_leaderRoots.append(root);
  impl->recompute(m.get(), &c, 0x2u);
  // Box centre (21.5, 0.5); the circle is met at x = 20 + sqrt(4 - 0.25)
  // (python3: 21.936491673103708), the landing 2 further out.
  EXPECT_TRUE(c.m_leaderRoots[0].m_lastLeaderPoint.isEqualTo(ZaGePoint3d(23.936491673103708, 0.5, 0),
                                                             ZaGeTol(1e-9)));
}
}  // namespace zatest_ZaDbMLeaderBreaksTest
