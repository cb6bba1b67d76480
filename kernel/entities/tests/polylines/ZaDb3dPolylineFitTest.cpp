// 3D polyline spline fitting: the chain it leaves (frame and fit vertices
// with their positions), refitting, straightening and the header settings.
// The sample positions were computed once with a Cox-de Boor evaluation in
// python3 over the same knots.
#include <gtest/gtest.h>

#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace zatest_ZaDb3dPolylineFitTest {

struct FitFixture : CurveFixture {
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
};

/// One vertex of the chain: 'S' simple, 'C' control, 'F' fit.
struct ChainVertex {
  char type;
  ZaGePoint3d at;
};

ZaSmartPtr<ZaDb3dPolyline> frame(const std::vector<ZaGePoint3d>& pts, bool closed) {
  auto p = makeEnt<ZaDb3dPolyline>();
  for (const ZaGePoint3d& q : pts) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(q), kZaRxObjAttach);
    p->appendVertex(v.get());
  }
  if (closed) p->makeClosed();
  return p;
}

std::vector<ChainVertex> chainOf(const ZaDb3dPolyline* p) {
  std::vector<ChainVertex> out;
  for (auto it = p->vertexIterator(); !it->done(); it->step()) {
    auto v = ZaDb3dPolylineVertex::cast(it->entity().get());
    out.push_back({"SCF"[v->vertexType()], v->position()});
  }
  return out;
}

void expectChain(const ZaDb3dPolyline* p, const std::vector<ChainVertex>& want) {
  const std::vector<ChainVertex> got = chainOf(p);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].type, want[i].type);
    EXPECT_TRUE(got[i].at.isEqualTo(want[i].at, ZaGeTol(1e-6))) << got[i].at.x << "," << got[i].at.y;
  }
}

// The first frame vertex heads the chain, then the samples, then the rest of
// the frame. A cubic over three points doubles the middle one; the closed
// square asks for 8 samples of a periodic curve, which gives 7 and the first
// once more.
TEST(ZaDb3dPolylineFit, SamplesWrittenAfterTheFirstControlVertex) {
  FitFixture f;
  const std::vector<ZaGePoint3d> arch = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  const std::vector<ZaGePoint3d> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  struct Row {
    const char* name;
    std::vector<ZaGePoint3d> pts;
    bool closed;
    ZaDb::Poly3dType type;
    std::vector<ChainVertex> chain;
  } rows[] = {
      {"quadratic",
       arch,
       false,
       ZaDb::k3dQuadSplinePoly,
       {{'C', {0, 0, 0}}, {'F', {0, 0, 0}}, {'F', {1, 0.5, 0}}, {'F', {2, 0, 0}}, {'C', {1, 1, 0}}, {'C', {2, 0, 0}}}},
      {"cubic of three",
       arch,
       false,
       ZaDb::k3dCubicSplinePoly,
       {{'C', {0, 0, 0}}, {'F', {0, 0, 0}}, {'F', {1, 0.75, 0}}, {'F', {2, 0, 0}}, {'C', {1, 1, 0}}, {'C', {2, 0, 0}}}},
      {"closed quadratic",
       square,
       true,
       ZaDb::k3dQuadSplinePoly,
       {{'C', {0, 0, 0}},
        {'F', {1, 0, 0}},
        {'F', {1.816327, 0.326531, 0}},
        {'F', {1.979592, 1.265306, 0}},
        {'F', {1.489796, 1.918367, 0}},
        {'F', {0.510204, 1.918367, 0}},
        {'F', {0.020408, 1.265306, 0}},
        {'F', {0.183673, 0.326531, 0}},
        {'F', {1, 0, 0}},
        {'C', {2, 0, 0}},
        {'C', {2, 2, 0}},
        {'C', {0, 2, 0}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto p = frame(row.pts, row.closed);
    ASSERT_EQ(p->splineFit(row.type, 2), eOk);
    EXPECT_EQ(p->polyType(), row.type);
    expectChain(p.get(), row.chain);
  }
}

// Refitting starts again from the frame: fit vertices move in place,
// surplus ones go. Two frame points straighten; bad types and counts change
// nothing.
TEST(ZaDb3dPolylineFit, RefitStraightenAndRefusals) {
  FitFixture f;
  auto p = frame({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false);
  ASSERT_EQ(p->splineFit(ZaDb::k3dQuadSplinePoly, 4), eOk);
  ASSERT_EQ(chainOf(p.get()).size(), 8u);
  ASSERT_EQ(p->splineFit(ZaDb::k3dCubicSplinePoly, 2), eOk);
  expectChain(p.get(), {{'C', {0, 0, 0}},
                        {'F', {0, 0, 0}},
                        {'F', {1, 0.75, 0}},
                        {'F', {2, 0, 0}},
                        {'C', {1, 1, 0}},
                        {'C', {2, 0, 0}}});
  EXPECT_EQ(p->splineFit(ZaDb::k3dSimplePoly, 2), eInvalidInput);
  EXPECT_EQ(p->splineFit(ZaDb::k3dQuadSplinePoly, 0), eInvalidInput);
  EXPECT_EQ(p->polyType(), ZaDb::k3dCubicSplinePoly);
  EXPECT_EQ(p->convertToPolyType(ZaDb::k3dSimplePoly), eOk);
  expectChain(p.get(), {{'S', {0, 0, 0}}, {'S', {1, 1, 0}}, {'S', {2, 0, 0}}});
  EXPECT_EQ(p->polyType(), ZaDb::k3dSimplePoly);
  EXPECT_ZA_ERROR(p->convertToPolyType(ZaDb::Poly3dType(3)), eInvalidInput);

  auto two = frame({{0, 0, 0}, {1, 0, 0}}, false);
  EXPECT_EQ(two->splineFit(ZaDb::k3dCubicSplinePoly, 8), eNotApplicable);
  expectChain(two.get(), {{'S', {0, 0, 0}}, {'S', {1, 0, 0}}});
  EXPECT_EQ(two->polyType(), ZaDb::k3dSimplePoly);
  EXPECT_EQ(two->splineFit(), eNoDatabase);
}

// In a database the type and count come from SPLINETYPE and SPLINESEGS,
// and surplus fit vertices are erased.
TEST(ZaDb3dPolylineFit, HeaderSettingsInADatabase) {
  FitFixture f;
  auto made = frame({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false);
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
  auto p = f.write<ZaDb3dPolyline>(id);
  ZaDbDatabaseImpl* header = ZaDbDatabaseImpl::getImpl(f.db.get());
  header->setSPLINETYPE(7);
  EXPECT_EQ(p->splineFit(), eInvalidInput);
  EXPECT_EQ(p->polyType(), ZaDb::k3dSimplePoly);
  header->setSPLINETYPE(5);
  header->setSPLINESEGS(4);
  ASSERT_EQ(p->splineFit(), eOk);
  EXPECT_EQ(p->polyType(), ZaDb::k3dQuadSplinePoly);
  EXPECT_EQ(chainOf(p.get()).size(), 3u + 5u);
  header->setSPLINESEGS(1);
  ASSERT_EQ(p->convertToPolyType(ZaDb::k3dCubicSplinePoly), eOk);
  expectChain(p.get(), {{'C', {0, 0, 0}}, {'F', {0, 0, 0}}, {'F', {2, 0, 0}}, {'C', {1, 1, 0}}, {'C', {2, 0, 0}}});
}

}  // namespace zatest_ZaDb3dPolylineFitTest
namespace zatest_ZaDb3dPolylineFitTest {

}  // namespace zatest_ZaDb3dPolylineFitTest
