// The small objects with which the orthogonal clipper's handlers decide
// whether a call passes, is dropped, goes to the ghosts or is cut, and read
// their stages back.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "gi/clip/GiOrthoClipperExHelpers.h"
#include "gi/clipengine/ExClipSpace.h"
#include "gi/nodes/GiExtAccum.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_giorthoclipperexhelpers {
using Node = ZaGiClipExNode;

/// Replays a call given as a function.
struct FnAdapt : ClipExFuncAdapt {
  std::function<void(ZaGiConveyorGeometry&)> fn;
  explicit FnAdapt(std::function<void(ZaGiConveyorGeometry&)> f) : fn(std::move(f)) {}
  // The destination comes in per call, so one adapter can replay the same geometry into the output
  // log, the ghost log or an extents accumulator.
  void passGeom(ZaGiConveyorGeometry& dest) override { fn(dest); }
};

// The last member is d = -n.o, which makes n.p + d zero on the plane and positive on the side the
// normal points to. For o = (2,0,0) and n = (1,0,0), d is -2 and a point at x = 3 gives 1.
ExClip::Plane plane(ZaGePoint3d o, ZaGeVector3d n) { return {o, n, -n.dotProduct(o.asVector())}; }

// Member order matters here: the runtime and the class scopes come first and so are destroyed
// last, after the smart pointer to the accumulator. The node comes after the accumulator because
// it holds only a raw pointer to it.
class GiOrthoClipperExHelpersTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> nodeClass;
  ScopedRxClass<ZaGiExtAccum> accumClass;
  GiTestContext ctx;
  ZaSmartPtr<ZaGiExtAccum> accum;
  Node node;
  GiCallLog out, ghosts;
  // Runs from x = -1 to x = 1, so a plane at x = 0 crosses it and its box alone cannot settle the
  // call.
  const ZaGePoint3d line[2] = {{-1, 0, 0}, {1, 0, 0}};
  FnAdapt polyline{[this](ZaGiConveyorGeometry& g) { g.polylineProc(2, line, nullptr, nullptr, -1); }};

  void SetUp() override {
    accum = ZaGiExtAccum::createObject();
    accum->setDrawContext(&ctx);
    node.extAccum = accum.get();
    node.output = &out;
    node.ghostOutput = &ghosts;
    node.context = &ctx;
    node.status = Node::kClipping;
  }
  void TearDown() override { node.clipSpace.clear(true); }
  /// Keeps x >= x0.
  void keepRightOf(double x0, bool ghostShape = false) {
    // The normal (1,0,0) points to the kept side. The ghost flag belongs to this one shape; the
    // clip space and the node have ghost switches of their own, which a test has to turn on
    // separately.
    ExClip::ClipPlane* s = node.clipSpace.createClipPlane();
    node.clipSpace.setClipPlane(s, plane({x0, 0, 0}, {1, 0, 0}), nullptr);
    node.clipSpace.setGhostsGeneration(s, ghostShape);
    node.clipSpace.pushShape(s);
  }
  // Masks out switches such as kClipping and kSkipExtents, so that tests compare only the outcome
  // recorded for a call.
  std::uint32_t routeBits() const { return node.status & (Node::kDropped | Node::kDrawn | Node::kCut); }
};

// Catches a call that is clipped while clipping is off, or replayed while
// everything is clipped away.
TEST_F(GiOrthoClipperExHelpersTest, NeedClipFollowsTheSwitches) {
  ClipExPrimitive prim(node, polyline);
  EXPECT_TRUE(prim.needClip());
  EXPECT_EQ(routeBits(), 0u);
  // The same primitive is asked again after each change, so needClip must read the node's status
  // at the time of the call, not when the primitive was built.
  node.status = 0;
  EXPECT_FALSE(prim.needClip());
  EXPECT_EQ(routeBits(), std::uint32_t(Node::kDrawn));
  EXPECT_EQ(out.calls.size(), 1u);
  node.status = Node::kClipping | Node::kAllClipped;
  EXPECT_FALSE(prim.needClip());
  EXPECT_EQ(routeBits(), std::uint32_t(Node::kDropped));
  // The log is not cleared in between: the one call is the earlier pass with clipping off, and the
  // dropped call adds nothing.
  EXPECT_EQ(out.calls.size(), 1u);
}

// Catches a box answer routed to the wrong output, and uncut calls passed
// by the wrong rule.
TEST_F(GiOrthoClipperExHelpersTest, BoxAnswersAndUncutCalls) {
  // Answer 1 replays the call to the output, 2 drops it but replays it as a ghost, 0 drops it
  // without a trace, and -1 leaves it undecided, so the caller has to clip and no outcome bit is
  // set yet.
  struct Row {
    int answer;
    bool clip;
    std::uint32_t bits;
    std::size_t outCalls, ghostCalls;
  } rows[] = {{1, false, Node::kDrawn, 1, 0},
              {2, false, Node::kDropped, 0, 1},
              {0, false, Node::kDropped, 0, 0},
              {-1, true, 0, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    // Outcome bits add up on the node, so each row starts from a status without them.
    node.status = Node::kClipping;
    out.calls.clear(), ghosts.calls.clear();
    ClipExPrimitive prim(node, polyline);
    EXPECT_EQ(prim.wrapCheckExtents(row.answer), row.clip);
    EXPECT_EQ(routeBits(), row.bits);
    EXPECT_EQ(out.calls.size(), row.outCalls);
    EXPECT_EQ(ghosts.calls.size(), row.ghostCalls);
  }
  // Visibility wins over the ghost flag: with both set, the call goes to the output alone and is
  // not repeated as a ghost.
  struct Pass {
    bool visible, ghost;
    std::size_t outCalls, ghostCalls;
  } passes[] = {{true, true, 1, 0}, {false, true, 0, 1}, {false, false, 0, 0}};
  for (const Pass& p : passes) {
    out.calls.clear(), ghosts.calls.clear();
    ClipExPrimitive(node, polyline).passGeometry(p.visible, p.ghost);
    EXPECT_EQ(out.calls.size(), p.outCalls);
    EXPECT_EQ(ghosts.calls.size(), p.ghostCalls);
  }
}

// Catches a pre-test that measures the wrong call, ignores the skip switch
// or decides a call without a box.
TEST_F(GiOrthoClipperExHelpersTest, ExtentsPreTest) {
  keepRightOf(0.0);
  const ZaGePoint3d right[2] = {{1, 0, 0}, {2, 1, 0}};
  FnAdapt inside([&](ZaGiConveyorGeometry& g) { g.polylineProc(2, right, nullptr, nullptr, -1); });
  // The box spans x = 1..2, wholly on the kept side of x = 0. False means that the call is already
  // dealt with, here by being sent on whole.
  EXPECT_FALSE(ClipExPrimitive(node, inside).checkExtents(true, false));
  EXPECT_EQ(out.calls.size(), 1u);
  // The box spans x = -1..1 and straddles the plane, so the caller has to clip and nothing is sent
  // on.
  EXPECT_TRUE(ClipExPrimitive(node, polyline).checkExtents(true, false));
  const ZaGePoint3d left[2] = {{-3, 0, 0}, {-2, 1, 0}};
  FnAdapt outside([&](ZaGiConveyorGeometry& g) { g.polylineProc(2, left, nullptr, nullptr, -1); });
  EXPECT_FALSE(ClipExPrimitive(node, outside).checkExtents(true, false));
  EXPECT_EQ(out.calls.size(), 1u);
  // Both bits are set because they gather over the calls: kDrawn from the inside box and kDropped
  // from the outside one. The crossing call added neither.
  EXPECT_EQ(routeBits(), std::uint32_t(Node::kDrawn | Node::kDropped));
  FnAdapt nothing([](ZaGiConveyorGeometry&) {});
  // A replay that emits nothing leaves no box to judge, so the decision falls back to clipping.
  EXPECT_TRUE(ClipExPrimitive(node, nothing).checkExtents(true, false));
  node.status |= Node::kSkipExtents;
  // This same call was passed whole above. With the skip switch set it is left to the clipper, and
  // the output count stays at 1.
  EXPECT_TRUE(ClipExPrimitive(node, inside).checkExtents(true, false));
  EXPECT_EQ(out.calls.size(), 1u);
}

// Catches a box cut away by a ghost-generating shape that is dropped while
// ghost output is on.
TEST_F(GiOrthoClipperExHelpersTest, GhostBoxGoesToTheGhostOutput) {
  keepRightOf(0.0, true);
  node.clipSpace.setGhostsOutputEnable(true);
  // Ghost output takes three settings together: the flag on the shape, the enable on the clip
  // space and this option on the node.
  node.options |= Node::kOptGhosts;
  const ZaGePoint3d left[2] = {{-3, 0, 0}, {-2, 1, 0}};
  FnAdapt outside([&](ZaGiConveyorGeometry& g) { g.polylineProc(2, left, nullptr, nullptr, -1); });
  EXPECT_FALSE(ClipExPrimitive(node, outside).checkExtents(false, false));
  EXPECT_EQ(out.calls.size(), 0u);
  EXPECT_EQ(ghosts.calls.size(), 1u);
}

/// What the pieces of a tessellation leave: drawn, dropped or cut pieces.
enum class Pieces { kNone, kAllDrawn, kSomeDropped, kCut };

class ThroughSimplifierTest : public GiOrthoClipperExHelpersTest {
 protected:
  // The original call is a circle while its pieces are polylines, so the first word in a log tells
  // whether the call itself or its recorded pieces were sent on.
  FnAdapt circle{[](ZaGiConveyorGeometry& g) { g.circleProc(ZaGePoint3d(0, 0, 0), 1, ZaGeVector3d::kZAxis, nullptr); }};
  /// Acts as the node's handler for two pieces of the tessellation.
  void tessellate(Pieces pieces) {
    const ZaGePoint3d a[2] = {{0, 0, 0}, {1, 0, 0}};
    // Leaves neither geometry nor outcome bits, which the scope must read as everything clipped
    // away.
    if (pieces == Pieces::kNone) return;
    node.destination().polylineProc(2, a, nullptr, nullptr, -1);
    node.status |= Node::kDrawn;
    // Only one polyline is sent; the second piece exists just as this bit. Drawn and dropped
    // together must end up as a cut call, though no single piece was cut.
    if (pieces == Pieces::kSomeDropped) node.status |= Node::kDropped;
    if (pieces == Pieces::kCut) node.status |= Node::kCut;
  }
};

// Catches pieces sent on when the call is wholly visible, the call sent on
// when it was cut, and the node's bits not given back.
TEST_F(ThroughSimplifierTest, OutcomeOfThePieces) {
  // With kAllDrawn the recorded polyline is discarded and the circle replayed. With kSomeDropped
  // the node holds kDrawn and kDropped inside the scope, but leaves it with kCut alone and the
  // polyline sent. With kNone the call counts as dropped, and the circle reaches the ghosts only
  // if the option is on.
  struct Row {
    Pieces pieces;
    bool ghostsOn;
    std::uint32_t bits;
    const char* out;
    const char* ghost;
  } rows[] = {{Pieces::kAllDrawn, false, Node::kDrawn, "circle", ""},
              {Pieces::kSomeDropped, false, Node::kCut, "polyline", ""},
              {Pieces::kCut, false, Node::kCut, "polyline", ""},
              {Pieces::kNone, false, Node::kDropped, "", ""},
              {Pieces::kNone, true, Node::kDropped, "", "circle"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.pieces) * 10 + row.ghostsOn);
    out.calls.clear(), ghosts.calls.clear();
    node.status = Node::kClipping;
    node.options = row.ghostsOn ? std::uint32_t(Node::kOptGhosts) : 0u;
    ClipExPrimitive prim(node, circle);
    {
      // The outcome is settled when this scope is destroyed, so the inner braces are needed: logs
      // and bits can be checked only after they close.
      ClipExThroughSimplifier scope(node, prim, true);
      EXPECT_NE(node.redirect, nullptr);
      // While set, this keeps the extents pre-test from passing or dropping the pieces by their
      // boxes.
      EXPECT_TRUE(node.status & Node::kSkipExtents);
      tessellate(row.pieces);
    }
    EXPECT_EQ(node.redirect, nullptr);
    EXPECT_FALSE(node.status & Node::kSkipExtents);
    EXPECT_EQ(routeBits(), row.bits);
    // Cuts the entry at its first space, so "polyline 2 ..." becomes "polyline". An entry without
    // a space is kept whole, and an empty log gives an empty string to match the table.
    const auto first = [](const GiCallLog& log) { return log.calls.empty() ? "" : log.calls[0].substr(0, log.calls[0].find(' ')); };
    EXPECT_EQ(first(out), row.out);
    EXPECT_EQ(first(ghosts), row.ghost);
    EXPECT_LE(out.calls.size() + ghosts.calls.size(), 1u);
  }
}

// Catches crossing text cut although it should be drawn whole.
TEST_F(ThroughSimplifierTest, TextDrawnWholeOnRequest) {
  for (bool whole : {false, true}) {
    out.calls.clear();
    node.status = Node::kClipping | (whole ? std::uint32_t(Node::kTextsWhole) : 0u);
    ClipExPrimitive prim(node, circle);
    {
      // The pieces report a cut in both passes. With kTextsWhole the recorded polyline is given up
      // for the original call, and the node ends with kDrawn in place of kCut.
      ClipTextThroughSimplifier scope(node, prim, false);
      tessellate(Pieces::kCut);
    }
    ASSERT_EQ(out.calls.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(out.calls[0].rfind(whole ? "circle" : "polyline", 0), 0u);
    EXPECT_EQ(routeBits(), std::uint32_t(whole ? Node::kDrawn : Node::kCut));
  }
}

// Catches an inner scope recording into the outer scope's recorder, and a
// node left redirected after a throw.
TEST_F(ThroughSimplifierTest, NestedScopesAndExceptions) {
  ClipExPrimitive prim(node, circle);
  {
    ClipExThroughSimplifier outer(node, prim, false);
    ZaGiConveyorGeometry* outerRecorder = node.redirect;
    {
      ClipExThroughSimplifier inner(node, prim, false);
      EXPECT_NE(node.redirect, outerRecorder);
      tessellate(Pieces::kCut);
    }
    EXPECT_EQ(node.redirect, outerRecorder);
    // The inner scope leaves its kCut on the node, where the outer scope takes it as the outcome
    // of its own pieces. That is why the outer one sends on the recorded polyline and not the
    // circle.
    EXPECT_EQ(routeBits(), std::uint32_t(Node::kCut));
  }
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0].rfind("polyline", 0), 0u);
  // kDrawn is set beforehand as a marker: after the throw the status must be exactly this again,
  // without the kCut and kSkipExtents added inside the scope.
  node.status = Node::kClipping | Node::kDrawn;
  EXPECT_THROW(
      {
        ClipExThroughSimplifier scope(node, prim, true);
        tessellate(Pieces::kCut);
        throw std::runtime_error("tessellation failed");
      },
      std::runtime_error);
  EXPECT_EQ(node.redirect, nullptr);
  EXPECT_EQ(node.status, std::uint32_t(Node::kClipping | Node::kDrawn));
  // The one call is left from the nested scopes above; the pieces recorded before the throw are
  // discarded.
  EXPECT_EQ(out.calls.size(), 1u);
}

// Catches visible intervals handed out again as ghosts.
TEST_F(GiOrthoClipperExHelpersTest, ChainIteratorMovesToTheGhosts) {
  ExClip::ClipSpace& s = node.clipSpace;
  ClipExChainIterator<ExClip::ClipIntervalChain> it;
  EXPECT_FALSE(it.next());
  it.current.append(s.newInterval(s.newParam(0.0, 0, true), s.newParam(1.0, 0, false)));
  it.ghosts.append(s.newInterval(s.newParam(1.0, 0, true), s.newParam(2.0, 0, false)));
  it.ghosts.append(s.newInterval(s.newParam(3.0, 0, true), s.newParam(4.0, 0, false)));
  EXPECT_FALSE(it.showingGhosts());
  // Moving on replaces the visible chain with the ghost chain. The size of 2 below shows that 0..1
  // is gone and that 1..2 and 3..4 were not appended to it.
  EXPECT_TRUE(it.next());
  EXPECT_TRUE(it.showingGhosts());
  ASSERT_EQ(it.current.size(), 2u);
  EXPECT_EQ(it.current.first->from->param, 1.0);
  EXPECT_EQ(it.current.last->to->param, 4.0);
  EXPECT_TRUE(it.ghosts.isEmpty());
  // The ghost chain was emptied by the move, so there is no second switch.
  EXPECT_FALSE(it.next());
}

// Catches arcs clipped analytically when their end points or arc type
// need a compensation the engine cannot make.
TEST(GiOrthoClipperExArcs, AnalyticArcClipping) {
  const ZaGeEllipArc3d full(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1);
  const ZaGeEllipArc3d half(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1, 0, 3.14159);
  const ZaGePoint3d own[2] = {half.startPoint(), half.endPoint()};
  const ZaGePoint3d moved[2] = {half.startPoint(), ZaGePoint3d(5, 5, 0)};
  // End points are accepted when absent or equal to the arc's own. A chord closing the half arc
  // rules out the analytic way, while on the full ellipse it does not; a sector does so even
  // there.
  struct Row {
    const ZaGeEllipArc3d* arc;
    const ZaGePoint3d* ends;
    ZaGiArcType type;
    bool analytic;
  } rows[] = {{&half, nullptr, kZaGiArcSimple, true}, {&half, own, kZaGiArcSimple, true},
              {&half, moved, kZaGiArcSimple, false}, {&half, nullptr, kZaGiArcChord, false},
              {&full, nullptr, kZaGiArcChord, true},  {&full, nullptr, kZaGiArcSector, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(&row - rows));
    EXPECT_EQ(checkXformCompensation(*row.arc, row.ends, row.type, 1e-10), row.analytic);
  }
}

// Catches the planes of a 2D boundary's Z limits on the wrong side or with
// the wrong marks.
TEST(GiOrthoClipperExPlanes, TwoDimensionalClippingPlanes) {
  const ZaGePoint2d base(1, 2);
  // Only the back limit is on, so it takes slot 0 but keeps mark 2: marks tell the kind of limit,
  // not the index. The origin is the base point lifted to the limit, (1,2,5), and the normal -Z
  // keeps z <= 5.
  const Make2dClippingPlanes back(false, 0.0, true, 5.0, &base, ZaGeVector3d::kZAxis);
  ASSERT_EQ(back.count, 1u);
  EXPECT_EQ(back.planes[0].mark, 2);
  EXPECT_TRUE(back.planes[0].origin.isEqualTo(ZaGePoint3d(1, 2, 5)));
  EXPECT_TRUE(back.planes[0].normal.isEqualTo(-ZaGeVector3d::kZAxis));
  EXPECT_EQ(back.planes[0].clipTolerance.value, 1e-10);
  // The front plane faces up from z = -1 and the back plane down from z = 3, which leaves the slab
  // -1..3 between them. Without a base point the origins lie on the Z axis.
  const Make2dClippingPlanes both(true, -1.0, true, 3.0, nullptr, ZaGeVector3d::kZAxis);
  ASSERT_EQ(both.count, 2u);
  EXPECT_EQ(both.planes[0].mark, 1);
  EXPECT_TRUE(both.planes[0].origin.isEqualTo(ZaGePoint3d(0, 0, -1)));
  EXPECT_TRUE(both.planes[0].normal.isEqualTo(ZaGeVector3d::kZAxis));
  EXPECT_EQ(both.planes[1].mark, 2);
  EXPECT_TRUE(both.planes[1].origin.isEqualTo(ZaGePoint3d(0, 0, 3)));
  EXPECT_EQ(Make2dClippingPlanes(false, 0, false, 0, nullptr, ZaGeVector3d::kZAxis).count, 0u);
}

// Catches a stage read back with planes marked wrongly or contours missing
// their further contours.
TEST_F(GiOrthoClipperExHelpersTest, StageReadBack) {
  ExClip::ClipSpace& s = node.clipSpace;
  ExClip::ClipPlane* p[3];
  ExClip::ClipShapeLink links[3];
  for (int i = 0; i < 3; ++i) {
    p[i] = s.createClipPlane();
    // Each plane can be told apart by its height z = i, and the middle one also by its reversed
    // normal.
    s.setClipPlane(p[i], plane({0, 0, double(i)}, {0, 0, i == 1 ? -1.0 : 1.0}), nullptr);
    links[i].shape = p[i];
    links[i].next = i < 2 ? &links[i + 1] : nullptr;
  }
  const ExClip::TolOverride tol{0.5, 1};
  s.setClipTolOverride(p[2], tol, nullptr);
  ExClip::ClipPoly* poly = s.createClipPoly();
  const ZaGePoint2d outer[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const ZaGePoint2d hole[3] = {{2, 2}, {4, 2}, {3, 4}};
  ASSERT_TRUE(s.appendPolygon(poly, ExClip::Polygon2d{outer, 4}, ExClip::ClipPoly::kOrdinary));
  ASSERT_TRUE(s.appendPolygon(poly, ExClip::Polygon2d{hole, 3}, ExClip::ClipPoly::kOrdinary));
  ExClip::ClipShapeLink polyLink{poly, nullptr};
  // The planes carry no marks themselves. These flags say what the leading links of the chain are:
  // the first is the front plane, the second the back plane, and the third an ordinary one with
  // mark 0.
  ExClip::ClipStage stage{links, &polyLink, ExClip::ClipStage::kFrontPlane | ExClip::ClipStage::kBackPlane};
  std::vector<ZaGiOrthoClipperEx::ClipPlane> planes;
  ClipStageExtractor(stage).getPlanes(planes);
  ASSERT_EQ(planes.size(), 3u);
  EXPECT_EQ(planes[0].mark, 1);
  EXPECT_EQ(planes[1].mark, 2);
  EXPECT_EQ(planes[2].mark, 0);
  EXPECT_TRUE(planes[1].normal.isEqualTo(-ZaGeVector3d::kZAxis));
  EXPECT_EQ(planes[2].origin.z, 2.0);
  EXPECT_EQ(planes[2].clipTolerance.value, 0.5);
  EXPECT_EQ(planes[2].clipTolerance.mode, 1);
  // Without a front plane the back mark moves up to the first link, and the second plane becomes
  // ordinary.
  stage.flags = ExClip::ClipStage::kBackPlane;
  ClipStageExtractor(stage).getPlanes(planes);
  EXPECT_EQ(planes[0].mark, 2);
  EXPECT_EQ(planes[1].mark, 0);
  std::vector<std::int32_t> counts;
  std::vector<ZaGePoint2d> points;
  ClipStageExtractor(stage).getContours(counts, points);
  // Contours come back flattened: 4 and 3 points in one array, so the hole occupies indices 4 to
  // 6.
  EXPECT_EQ(counts, (std::vector<std::int32_t>{4, 3}));
  ASSERT_EQ(points.size(), 7u);
  // The hole's corner is accepted at each of its three positions, so the test does not depend on
  // which vertex the loop starts from.
  EXPECT_TRUE(points[4].isEqualTo(ZaGePoint2d(2, 2)) || points[5].isEqualTo(ZaGePoint2d(2, 2)) ||
              points[6].isEqualTo(ZaGePoint2d(2, 2)));
  // Both arrays still hold the previous contours, so this also checks that a stage without a
  // polygon empties them.
  stage.poly = nullptr;
  ClipStageExtractor(stage).getContours(counts, points);
  EXPECT_TRUE(counts.empty() && points.empty());
  // These shapes were linked by hand and not pushed onto the clip space, so the test deletes them
  // itself.
  for (ExClip::ClipPlane* shape : p) s.deleteShape(shape);
  s.deleteShape(poly);
}

// Catches the extents of a NURBS curve taken from the curve instead of its
// control polygon, and the control polygon sent to a real destination.
TEST_F(GiOrthoClipperExHelpersTest, NurbsExtentsFromTheControlPolygon) {
  // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. The curve peaks at t = 0.5 with
  // y = 0.5 * 4 = 2, while its control polygon reaches y = 4, so the height of the box reveals
  // which one was measured.
  const double knots[] = {0, 0, 0, 1, 1, 1};
  ZaGePoint3dArray ctrl;
  ctrl.append(ZaGePoint3d(0, 0, 0)), ctrl.append(ZaGePoint3d(1, 4, 0)), ctrl.append(ZaGePoint3d(2, 0, 0));
  const ZaGeNurbCurve3d curve(2, ZaGeKnotVector(6, knots), ctrl);
  // The adapter is given the extents geometry so that it can recognise that destination: there it
  // sends the control polygon, elsewhere the curve itself.
  ClipExNurbsProcFuncAdapt adapt(curve, node.extentsGeometry());
  adapt.passGeom(out);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "nurbs 3");
  // Starts from an empty box, so that the extents read below come from this replay alone.
  accum->resetExtents(ZaGeExtents3d());
  adapt.passGeom(*node.extentsGeometry());
  ZaGeExtents3d box;
  ASSERT_TRUE(accum->getExtents(box));
  EXPECT_DOUBLE_EQ(box.maxPoint().y, 4.0);
}
}  // namespace zatest_giorthoclipperexhelpers
