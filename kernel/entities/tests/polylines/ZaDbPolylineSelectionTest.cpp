// Picking a lightweight polyline by geometry: the selection marker its
// drawing sets on each segment (the segment's index plus 1) reaches the
// selection with the hit, which asks the polyline for the edge at that
// marker. The plan view maps world (x, y) to device (640 + 10x, 512 - 10y);
// the square (0, 0), (10, 0), (10, 10), (0, 10) has its first segment
// along the bottom, its second up the right side and its third along the
// top.
#include <gtest/gtest.h>

#include <set>

#include "EntCurveTestSupport.h"
#include "entities/polylines/ZaDbPolygonMesh.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/selection/ZaDbGeometrySelection.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/selection/ZaDbSelectionFilter.h"

namespace zatest_ZaDbPolylineSelectionTest {

using V = ZaDbVisualSelection;

struct Fixture {
  CurveFixture f;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ScopedRxClass<ZaDbSelectionMethod> methodClass;
  ScopedRxClass<ZaDbVisualSelection> visualClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  ZaDbObjectId model = f.db->modelSpaceId();
  ZaDbObjectId square = f.db->append(model, makeSquare());
  MemoryGsView view{model, ZaGeMatrix3d(), 128.0, 102.4};

  static ZaDbPolyline* makeSquare() {
    auto* pline = new ZaDbPolyline;
    const ZaGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (unsigned i = 0; i < 4; ++i) pline->addVertexAt(i, corners[i]);
    return pline;
  }
  ZaSmartPtr<ZaDbSelectionSet> select(V::Mode mode, std::vector<ZaGePoint3d> pts, unsigned flags) {
    return ZaDbSelectionSet::selectInView(view, model, model, int(pts.size()), pts.data(), mode, flags, nullptr);
  }
  /// The edge indices of the square's sub-entity paths.
  std::set<std::int64_t> edges(const ZaDbSelectionSet* set) const {
    std::set<std::int64_t> out;
    ZaDbFullSubentPath path;
    for (std::uint32_t i = 0; set->getSubentity(square, i, path); ++i) {
      EXPECT_EQ(path.subentId().type(), ZaDb::kEdgeSubentType);
      EXPECT_EQ(path.objectIds().length(), 1u);
      out.insert(path.subentId().index());
    }
    return out;
  }
};

}  // namespace zatest_ZaDbPolylineSelectionTest
namespace zatest_ZaDbPolylineSelectionTest {

// Catches hits that carry no marker (the edge query then gets 0 and finds
// nothing) or the marker of the wrong segment: a pick on the top gives
// edge 3 with the pick as its method, one on the right side edge 2.
TEST(ZaDbPolylineSelection, APickGivesTheSegmentUnderIt) {
  Fixture x;
  ZaSmartPtr<ZaDbSelectionSet> set = x.select(V::kPoint, {{5, 10, 0}}, kRecordSubentPaths);
  EXPECT_EQ(x.edges(set.get()), std::set<std::int64_t>{3});
  ZaDbFullSubentPath path;
  ASSERT_TRUE(set->getSubentity(x.square, 0, path));
  EXPECT_EQ(path.objectIds().first(), x.square);
  ZaSmartPtr<ZaDbVisualSelection> method = ZaDbVisualSelection::cast(set->method(x.square).get());
  ASSERT_TRUE(method);
  EXPECT_EQ(method->mode(), V::kPoint);
  EXPECT_EQ(x.edges(x.select(V::kPoint, {{10, 4, 0}}, kRecordSubentPaths).get()), std::set<std::int64_t>{2});
  // Without sub-entity paths the pick records the whole polyline.
  set = x.select(V::kPoint, {{5, 10, 0}}, 0);
  EXPECT_TRUE(set->isMember(x.square));
  EXPECT_FALSE(set->getSubentity(x.square, 0, path));
}

// Catches a selection that reports one marker per entity: a crossing, a
// fence and a window each give every segment they take.
TEST(ZaDbPolylineSelection, EverySegmentTakenIsRecorded) {
  Fixture x;
  const struct {
    const char* name;
    V::Mode mode;
    std::vector<ZaGePoint3d> points;
    std::set<std::int64_t> expected;
  } cases[] = {
      {"crossing over the bottom only", V::kCrossing, {{3, -1, 0}, {6, 1, 0}}, {1}},
      {"crossing over the top right corner", V::kCrossing, {{9, 9, 0}, {11, 11, 0}}, {2, 3}},
      {"fence across bottom and top", V::kFence, {{5, -1, 0}, {5, 11, 0}}, {1, 3}},
      {"window around the square", V::kWindow, {{-1, -1, 0}, {11, 11, 0}}, {1, 2, 3}},
      {"window cutting the square: the bottom it holds", V::kWindow, {{-1, -1, 0}, {11, 9, 0}}, {1}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(x.edges(x.select(row.mode, row.points, kRecordSubentPaths).get()), row.expected);
  }
}

// Catches the markers of a mesh's edge and face data lost: a 2 x 2 mesh
// over (20, 0)-(30, 10) marks its edges 4 i + 2 (the bottom and top row
// edges 1 and 2, the left and right column edges 3 and 4) and its face
// 4 i + 1, so a pick on the right side gives edge 4, one on the top edge
// 2 and one inside face 1.
TEST(ZaDbPolylineSelection, AMeshGivesTheEdgeOrFaceUnderThePick) {
  Fixture x;
  ScopedRxClass<ZaDbPolygonMeshVertex> vertexClass;
  ScopedRxClass<ZaDbPolygonMesh> meshClass;
  auto* mesh = new ZaDbPolygonMesh(ZaDb::kSimpleMesh, 2, 2, false, false);
  for (int i = 0; i < 4; ++i)
    mesh->appendVertex(ZaSmartPtr<ZaDbPolygonMeshVertex>(
                           new ZaDbPolygonMeshVertex(ZaGePoint3d(20 + 10 * (i % 2), 10 * (i / 2), 0)), kZaRxObjAttach)
                           .get());
  const ZaDbObjectId id = x.f.db->append(x.model, mesh);
  const struct {
    const char* name;
    ZaGePoint3d pick;
    ZaDb::SubentType type;
    std::int64_t index;
  } cases[] = {{"right side", {30, 5, 0}, ZaDb::kEdgeSubentType, 4},
               {"top", {25, 10, 0}, ZaDb::kEdgeSubentType, 2},
               {"inside", {25, 5, 0}, ZaDb::kFaceSubentType, 1}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbSelectionSet> set = x.select(V::kPoint, {row.pick}, kRecordSubentPaths);
    ZaDbFullSubentPath path;
    ASSERT_TRUE(set->getSubentity(id, 0, path));
    EXPECT_EQ(path.subentId().type(), row.type);
    EXPECT_EQ(path.subentId().index(), row.index);
    EXPECT_FALSE(set->getSubentity(id, 1, path));
  }
}

}  // namespace zatest_ZaDbPolylineSelectionTest
