// Picking faces, solids and hatches by what they show: a face and a solid
// by their own outline and edges (their extents only state a box), a
// pattern hatch by its loops, with the pattern line under the pick as the
// marker of the hit. The plan view maps world (x, y) to device
// (640 + 10x, 512 - 10y) and the pick box is 0.3 around the pick.
//
// The face is the triangle (0, 0), (10, 0), (0, 10) (its fourth corner on
// the third); its mesh marks the bottom 1, the degenerate top 2, the left
// side 3 and the long side 4. The solid is the triangle (20, 0), (30, 0),
// (20, 10) (its fourth corner on the first); its shell marks the bottom 1
// and the left side 2 and hides the long side. The hatch fills the square
// (40, 0)-(50, 10) with the lines y = 1, 5 and 9.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "EntCurveTestSupport.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/selection/ZaDbGeometrySelection.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/selection/ZaDbSelectionFilter.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/hatch/ZaDbHatch.h"
#include "runtime/gi/GiFill.h"

namespace zatest_ZaDbFaceSelectionTest {

using V = ZaDbVisualSelection;

struct Fixture {
  CurveFixture f;
  ScopedRxClass<ZaDbHatch> hatchClass;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ScopedRxClass<ZaDbSelectionMethod> methodClass;
  ScopedRxClass<ZaDbVisualSelection> visualClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  ZaDbObjectId model = f.db->modelSpaceId();
  ZaDbObjectId face = f.db->append(model, makeFace());
  ZaDbObjectId solid = f.db->append(model, makeSolid());
  ZaDbObjectId hatch = f.db->append(model, makeHatch());
  MemoryGsView view{model, ZaGeMatrix3d(), 128.0, 102.4};

  static ZaDbFace* makeFace() {
    auto* face = new ZaDbFace;
    const ZaGePoint3d corners[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 10, 0}};
    for (std::uint16_t i = 0; i < 4; ++i) face->setVertexAt(i, corners[i]);
    return face;
  }
  static ZaDbSolid* makeSolid() {
    auto* solid = new ZaDbSolid;
    const ZaGePoint3d corners[4] = {{20, 0, 0}, {30, 0, 0}, {20, 10, 0}, {20, 0, 0}};
    for (int i = 0; i < 4; ++i) solid->setPointAt(i, corners[i]);
    return solid;
  }
  static ZaDbHatch* makeHatch() {
    auto* h = new ZaDbHatch;
    ZaHatchPatternLine line;
    line.m_basePoint = {0.0, 1.0};
    line.m_patternOffset = {0.0, 4.0};
    ZaArray<ZaHatchPatternLine> lines;
    lines.append(line);
    h->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, lines);
    ZaArray<ZaGePoint2d> pts;
    for (const ZaGePoint2d& p : {ZaGePoint2d(40, 0), ZaGePoint2d(50, 0), ZaGePoint2d(50, 10), ZaGePoint2d(40, 10)})
      pts.append(p);
    h->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, pts, ZaArray<double>());
    return h;
  }
  ZaSmartPtr<ZaDbSelectionSet> select(V::Mode mode, std::vector<ZaGePoint3d> pts, unsigned flags = 0) {
    return ZaDbSelectionSet::selectInView(view, model, model, int(pts.size()), pts.data(), mode, flags, nullptr);
  }
  std::set<ZaDbObjectId> ids(V::Mode mode, std::vector<ZaGePoint3d> pts) {
    std::set<ZaDbObjectId> out;
    for (const ZaDbObjectId& id : select(mode, std::move(pts))->objectIdArray()) out.insert(id);
    return out;
  }
  /// The edge indices recorded for `id`.
  static std::set<std::int64_t> edges(const ZaDbSelectionSet* set, const ZaDbObjectId& id) {
    std::set<std::int64_t> out;
    ZaDbFullSubentPath path;
    for (std::uint32_t i = 0; set->getSubentity(id, i, path); ++i) {
      EXPECT_EQ(path.subentId().type(), ZaDb::kEdgeSubentType);
      out.insert(path.subentId().index());
    }
    return out;
  }
  /// The marker of the hatch line y = `y`, as the hatch numbers its lines.
  std::int64_t hatchLine(double y) {
    ZaSmartPtr<ZaDbHatch> h = ZaDbHatch::cast(hatch.openObject(ZaDb::kForRead).get());
    for (int i = 0; i < h->numHatchLines(); ++i) {
      ZaGePoint2d a, b;
      h->getHatchLineDataAt(i, a, b);
      if (std::fabs(a.y - y) < 1e-9) return i + 1;
    }
    return 0;
  }
};

}  // namespace zatest_ZaDbFaceSelectionTest
namespace zatest_ZaDbFaceSelectionTest {

// Catches faces and solids judged by the box their extents state: a
// crossing in the box's empty corner takes neither, one over the long
// side takes each, a window cutting the triangle takes neither.
TEST(ZaDbFaceSelection, FacesAndSolidsByTheirOutline) {
  Fixture x;
  const struct {
    const char* name;
    V::Mode mode;
    std::vector<ZaGePoint3d> points;
    std::set<ZaDbObjectId> expected;
  } cases[] = {
      {"crossing in the face's empty corner", V::kCrossing, {{8, 8, 0}, {9, 9, 0}}, {}},
      {"crossing over the face's long side", V::kCrossing, {{4, 4, 0}, {6, 6, 0}}, {x.face}},
      {"pick inside the face", V::kPoint, {{2, 2, 0}}, {x.face}},
      {"crossing in the solid's empty corner", V::kCrossing, {{28, 8, 0}, {29, 9, 0}}, {}},
      {"crossing over the solid's long side", V::kCrossing, {{24, 4, 0}, {26, 6, 0}}, {x.solid}},
      {"window around both", V::kWindow, {{-1, -1, 0}, {31, 11, 0}}, {x.face, x.solid}},
      {"window cutting both", V::kWindow, {{-1, -1, 0}, {31, 9, 0}}, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(x.ids(row.mode, row.points), row.expected);
  }
}

// Catches the edges of faces and solids lost to a box's marker 0: a pick
// on an edge records that edge; one inside records no edge.
TEST(ZaDbFaceSelection, APickGivesTheEdgeUnderIt) {
  Fixture x;
  const struct {
    const char* name;
    ZaGePoint3d pick;
    ZaDbObjectId id;
    std::set<std::int64_t> expected;
  } cases[] = {
      {"face bottom", {5, 0, 0}, x.face, {1}},
      {"face left side", {0, 5, 0}, x.face, {3}},
      {"face long side", {5, 5, 0}, x.face, {4}},
      {"face inside", {2, 2, 0}, x.face, {}},
      {"solid bottom", {25, 0, 0}, x.solid, {1}},
      {"solid left side", {20, 5, 0}, x.solid, {2}},
      {"solid's hidden long side", {25, 5, 0}, x.solid, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Fixture::edges(x.select(V::kPoint, {row.pick}, kRecordSubentPaths).get(), row.id), row.expected);
  }
}

// Catches a hatch hit without the marker of its pattern line: a pick or a
// crossing over a line records that line, one between lines none (yet it
// takes the hatch); a window holding two of the lines but not the whole
// hatch records those two and takes no hatch, nor a nested path of it.
TEST(ZaDbFaceSelection, AHatchGivesThePatternLinesTaken) {
  Fixture x;
  const std::int64_t y1 = x.hatchLine(1), y5 = x.hatchLine(5), y9 = x.hatchLine(9);
  ASSERT_EQ((std::set<std::int64_t>{y1, y5, y9}), (std::set<std::int64_t>{1, 2, 3}));
  const struct {
    const char* name;
    V::Mode mode;
    std::vector<ZaGePoint3d> points;
    std::set<std::int64_t> expected;
  } cases[] = {
      {"pick on y = 5", V::kPoint, {{45, 5, 0}}, {y5}},
      {"pick between lines", V::kPoint, {{45, 3, 0}}, {}},
      {"crossing over y = 5 and y = 9", V::kCrossing, {{44, 4, 0}, {46, 9.5, 0}}, {y5, y9}},
      {"fence across all lines", V::kFence, {{45, -1, 0}, {45, 11, 0}}, {y1, y5, y9}},
      {"window holding y = 1 and y = 5", V::kWindow, {{39, -1, 0}, {51, 6, 0}}, {y1, y5}},
      {"window around the hatch", V::kWindow, {{39, -1, 0}, {51, 11, 0}}, {y1, y5, y9}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Fixture::edges(x.select(row.mode, row.points, kRecordSubentPaths).get(), x.hatch), row.expected);
  }
  EXPECT_EQ(x.ids(V::kPoint, {{45, 3, 0}}), std::set<ZaDbObjectId>{x.hatch});
  const std::vector<ZaGePoint3d> part = {{39, -1, 0}, {51, 6, 0}};
  EXPECT_EQ(x.ids(V::kWindow, part), std::set<ZaDbObjectId>{});
  EXPECT_EQ(x.select(V::kWindow, part, kRecordNestedPaths)->numEntities(), 0u);
}

}  // namespace zatest_ZaDbFaceSelectionTest
