/*
 * Drives primitives through a transform node and compares what comes out with recorded text. Most
 * tests build an XformChain: calls enter at its entry point, pass through whatever the node has
 * linked there, and end as strings in a GiCallLog. The matrix decides both the path (node,
 * optimizer, or straight to the sink) and the form of the output, for example whether a circle
 * stays a circle, becomes an ellipse or is sampled. The last test swaps in a log that also works
 * out where the corners of a resampled image land.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "gi/nodes/GiPerspectiveRasterImage.h"
#include "runtime/gi/GiRasterImage.h"
#include "gi/testsupport/GiTestSupport.h"
#include "gi/nodes/GiXformImpl.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_GiXformTest {

constexpr double kPi = std::numbers::pi;

// Registers the node classes for one test.
class GiXformTest : public testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the runtime is up before the
  // classes register and goes down after they are gone.
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiXform> xform;
  ScopedRxClass<ZaGiXformOptimizer> optimizer;
  ScopedRxClass<ZaGiTranslationXform> translation;
};

// An entry point wired through one transform node into a call log.
struct XformChain {
  ZaStaticRxObject<ZaGiXformImpl> node;
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink;
  explicit XformChain(const ZaGeMatrix3d& m) {
    // Both ends are linked before the matrix is set, so setTransform has to reroute an entry that
    // is already connected.
    node.input().addSourceNode(entry);
    node.output().setDestGeometry(sink);
    node.setTransform(m);
  }
  // Reads the entry's current destination on every call. A reference kept from before a
  // setTransform may name an object that is no longer in the path.
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
};

// Relies on a default matrix being the identity and overwrites its diagonal. A negative factor
// mirrors that axis and 0 flattens it.
ZaGeMatrix3d scaling(double x, double y, double z) {
  ZaGeMatrix3d m;
  m[0][0] = x;
  m[1][1] = y;
  m[2][2] = z;
  return m;
}

// Catches a matrix put into the wrong kind, or a wrong scale factor.
TEST_F(GiXformTest, ClassifiesMatrices) {
  struct Row {
    const char* name;
    ZaGeMatrix3d m;
    ZaGiXformImpl::Kind kind;
    double scale;
    bool mirror;
  };
  ZaGeMatrix3d skew;
  // Sends the y axis to (0.5,1,0), which is no longer perpendicular to the x axis.
  skew[0][1] = 0.5;
  ZaGeMatrix3d flat = scaling(1, 1, 0);
  // A mirror is still a similarity with a positive factor of 1; its sign shows up in isMirror
  // alone. Axis lengths that differ by as little as 2e-10 already count as non-uniform.
  const Row rows[] = {
      {"identity", ZaGeMatrix3d(), ZaGiXformImpl::kIdentity, 0, false},
      {"translation", ZaGeMatrix3d::translation({1, 2, 3}), ZaGiXformImpl::kTranslation, 0, false},
      {"rotation", ZaGeMatrix3d::rotation(0.3, {0, 0, 1}), ZaGiXformImpl::kSimilarity, 1, false},
      {"uniform 2", ZaGeMatrix3d::scaling(2.0), ZaGiXformImpl::kSimilarity, 2, false},
      {"uniform 0.5", ZaGeMatrix3d::scaling(0.5), ZaGiXformImpl::kSimilarity, 0.5, false},
      {"mirror x", scaling(-1, 1, 1), ZaGiXformImpl::kSimilarity, 1, true},
      {"scale 2,1,1", scaling(2, 1, 1), ZaGiXformImpl::kNonUniform, 1, false},
      {"lengths 1,1,1+2e-10", scaling(1, 1, 1 + 2e-10), ZaGiXformImpl::kNonUniform, 1, false},
      {"skew", skew, ZaGiXformImpl::kSkew, 1, false},
      {"flattening", flat, ZaGiXformImpl::kDegenerate, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ZaStaticRxObject<ZaGiXformImpl> node;
    node.setTransform(r.m);
    EXPECT_EQ(node.kind(), r.kind);
    // The factor is compared for similarities alone, so the scale column of the other rows is
    // filler and says nothing about what scaleFactor returns there.
    if (r.kind == ZaGiXformImpl::kSimilarity) {
      EXPECT_DOUBLE_EQ(node.scaleFactor(), r.scale);
    }
    EXPECT_EQ(node.isMirror(), r.mirror);
  }
}

// Catches identity and translation nodes that stay in the call path.
TEST_F(GiXformTest, IdentityIsBypassedAndTranslationOptimized) {
  XformChain chain(ZaGeMatrix3d::rotation(0.5, {0, 0, 1}));
  EXPECT_EQ(&chain.in(), static_cast<ZaGiConveyorGeometry*>(&chain.node));
  chain.node.setTransform(ZaGeMatrix3d());
  // With the identity the entry links directly to the sink, so a primitive costs no extra call.
  EXPECT_EQ(&chain.in(), &chain.sink);
  chain.node.setTransform(ZaGeMatrix3d::translation({1, 2, 3}));
  // The address is kept to show below that a second translation reuses this object instead of
  // making another.
  ZaGiConveyorGeometry* optimizer = &chain.in();
  EXPECT_NE(optimizer, &chain.sink);
  EXPECT_NE(optimizer, static_cast<ZaGiConveyorGeometry*>(&chain.node));
  // The centre (1,1,1) moves by (1,2,3) to (2,3,4). After the next matrix the same centre moves by
  // (-1,0,0) to (0,1,1). Radius and normal stay as given.
  chain.in().circleProc({1, 1, 1}, 2, {0, 0, 1}, nullptr);
  chain.node.setTransform(ZaGeMatrix3d::translation({-1, 0, 0}));
  EXPECT_EQ(&chain.in(), optimizer);  // the same optimizer, synced again
  chain.in().circleProc({1, 1, 1}, 2, {0, 0, 1}, nullptr);
  // A matrix that is more than a translation must put the node itself back into the path.
  chain.node.setTransform(scaling(2, 1, 1));
  EXPECT_EQ(&chain.in(), static_cast<ZaGiConveyorGeometry*>(&chain.node));
  EXPECT_EQ(chain.sink.calls,
            (std::vector<std::string>{"circle (2,3,4) r2 n(0,0,1) e-", "circle (0,1,1) r2 n(0,0,1) e-"}));
}

// Catches primitives that lose or mangle arguments through a similarity:
// rotation by 90 degrees about z, scale 2, then a move by (1,2,3).
TEST_F(GiXformTest, GoldenLogThroughASimilarity) {
  // The rightmost factor acts first. (1,0,0) rotates to (0,1,0), doubles to (0,2,0) and moves to
  // (1,4,3). Directions skip the move, so the x vector becomes (0,2,0).
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation({1, 2, 3}) * ZaGeMatrix3d::scaling(2.0) *
                         ZaGeMatrix3d::rotation(kPi / 2, {0, 0, 1});
  XformChain chain(m);
  ZaGiConveyorGeometry& g = chain.in();
  const ZaGePoint3d pts[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const ZaGeVector3d z(0, 0, 1), x(1, 0, 0), ext(0, 0, 0.5);
  // The normal comes out at unit length, while the extrusion is a real distance and doubles from
  // 0.5 to 1. The marker 7 passes unchanged.
  g.polylineProc(2, pts, &z, &ext, 7);
  g.polygonProc(3, pts, nullptr, nullptr);
  g.circleProc2({1, 0, 0}, 1, z, x, nullptr);
  // The sweep stays at pi/2 because a similarity keeps angles; the rotation shows in the start
  // vector, which turns from x to y and keeps unit length.
  g.circularArcProc({0, 0, 0}, 1, z, x, kPi / 2, kZaGiArcSector, nullptr);
  g.circleProc(pts[0], pts[1], {-1, 0, 0}, nullptr);
  g.circularArcProc(pts[0], pts[1], {-1, 0, 0}, kZaGiArcChord, nullptr);
  g.xlineProc(pts[0], pts[1]);
  // The ray arrives as two points, the second being the moved base plus the doubled direction:
  // (1,4,3) + (0,2,0) = (1,6,3).
  g.rayProc2(pts[0], x);
  g.textProc({1, 0, 0}, x, {0, 1, 0}, L"ab", 2, false, nullptr, nullptr);
  g.shapeProc({1, 0, 0}, x, {0, 1, 0}, 5, nullptr, nullptr);
  g.rowOfDotsProc(3, pts[0], x);
  // The normal of a point list is expected at length 2, unlike the unit normal of the polyline
  // above.
  g.polypointProc(1, pts, nullptr, nullptr, &z, nullptr, nullptr, 4);
  g.rasterImageProc(pts[0], x, {0, 1, 0}, nullptr, nullptr, 0, false, 0, 0, 0);
  const std::int32_t faces[] = {3, 0, 1, 2};
  g.shellProc(3, pts, 4, faces, nullptr, nullptr, nullptr);
  const std::vector<std::string> expected = {
      "polyline 2 (1,4,3)(-1,2,3) n(0,0,1) e(0,0,1) m7",
      "polygon 3 (1,4,3)(-1,2,3)(1,2,5) n- e-",
      "circle2 (1,4,3) r2 n(0,0,1) s(0,1,0) e-",
      "arc (1,2,3) r2 n(0,0,1) s(0,1,0) w1.5708 t1 e-",
      "circle3 (1,4,3)(-1,2,3)(1,0,3) e-",
      "arc3 (1,4,3)(-1,2,3)(1,0,3) t2 e-",
      "xline (1,4,3)(-1,2,3)",
      "ray (1,4,3)(1,6,3)",
      "text (1,4,3)(0,2,0)(-2,0,0) 2 e-",
      "shape (1,4,3)(0,2,0)(-2,0,0) 5",
      "dots 3 (1,4,3)(0,2,0)",
      "polypoint (1,4,3) n(0,0,2) s4",
      "image (1,4,3)(0,2,0)(-2,0,0) 0",
      "shell 3 (1,4,3)(-1,2,3)(1,2,5) [3 0 1 2]",
  };
  // Comparing the whole list also checks the order and that every primitive leaves exactly one
  // call.
  EXPECT_EQ(chain.sink.calls, expected);
}

// Catches a mirrored circle that turns the wrong way, or a non-uniform
// scale that keeps circles.
TEST_F(GiXformTest, CirclesUnderMirrorAndNonUniformScale) {
  XformChain mirror(scaling(-1, 1, 1));
  // The circle ran from +x towards +y about +z. Its mirror image runs from -x towards +y, which is
  // a turn about -z, so the normal has to flip along with the start vector.
  mirror.in().circleProc2({1, 0, 0}, 1, {0, 0, 1}, {1, 0, 0}, nullptr);
  EXPECT_EQ(mirror.sink.calls, (std::vector<std::string>{"circle2 (-1,0,0) r1 n(0,0,-1) s(-1,0,0) e-"}));

  XformChain stretch(scaling(2, 1, 1));
  stretch.in().circleProc({1, 1, 0}, 1, {0, 0, 1}, nullptr);
  ASSERT_EQ(stretch.sink.calls.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the rest of the text free.
  EXPECT_EQ(stretch.sink.calls[0].rfind("ellipse (2,1,0)", 0), 0u) << stretch.sink.calls[0];
  const ZaGeEllipArc3d& e = stretch.sink.lastEllipse;
  EXPECT_NEAR(e.majorRadius(), 2.0, 1e-12);
  EXPECT_NEAR(e.minorRadius(), 1.0, 1e-12);
  EXPECT_NE(stretch.sink.calls[0].find(" t2 "), std::string::npos);
  const std::string start = giPt(e.startPoint());
  // A full circle becomes an ellipse of the chord type whose two logged end points coincide at the
  // start point.
  EXPECT_NE(stretch.sink.calls[0].find("ends" + start + start), std::string::npos) << stretch.sink.calls[0];

  stretch.sink.calls.clear();
  // Input that defines no circle falls back to points: a zero radius gives a one-point polyline,
  // and three collinear points give an open polyline, or a polygon when a sector was asked for.
  stretch.in().circleProc({1, 1, 0}, 0.0, {0, 0, 1}, nullptr);
  stretch.in().circleProc({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, nullptr);
  stretch.in().circularArcProc({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, kZaGiArcSector, nullptr);
  EXPECT_EQ(stretch.sink.calls, (std::vector<std::string>{"polyline 1 (2,1,0) n- e- m-1",
                                                          "polyline 3 (0,0,0)(2,0,0)(4,0,0) n- e- m-1",
                                                          "polygon 3 (0,0,0)(2,0,0)(4,0,0) n- e-"}));
}

// Catches perspective curves that are not sampled into polylines.
TEST_F(GiXformTest, PerspectiveSamplesCurves) {
  ZaGeMatrix3d p;
  // Makes the divisor w = 1 + 0.1z. The curves below lie at z = 0, where w is 1 and nothing moves,
  // yet they must still be sampled: the matrix decides, not the geometry.
  p[3][2] = 0.1;
  XformChain chain(p);
  EXPECT_TRUE(chain.node.isPerspective());
  chain.in().circleProc({0, 0, 0}, 1, {0, 0, 1}, nullptr);
  chain.in().circularArcProc({0, 0, 0}, 1, {0, 0, 1}, {1, 0, 0}, kPi, kZaGiArcChord, nullptr);
  ASSERT_EQ(chain.sink.calls.size(), 2u);
  // 33 points are 32 steps of pi/16 plus the closing point; the half circle below takes 16 steps
  // and 17 points. The space after the number keeps a longer count such as 330 from matching.
  EXPECT_EQ(chain.sink.calls[0].rfind("polyline 33 ", 0), 0u) << chain.sink.calls[0];
  EXPECT_EQ(chain.sink.calls[1].rfind("polyline 17 ", 0), 0u) << chain.sink.calls[1];
}

// Catches shells whose orientation a mirror flips, and edge attributes
// left on the wrong edges.
TEST_F(GiXformTest, MirrorReversesShellLoopsAndEdges) {
  XformChain chain(scaling(1, -1, 1));
  // The points may all coincide because this test looks at the index and edge lists alone.
  const ZaGePoint3d pts[7] = {};
  // A loop of four and one of three, the latter with a negative count whose sign must survive.
  // Edges are numbered through both loops, 0 to 3 and then 4 to 6, and the distinct values below
  // make each one traceable.
  const std::int32_t faces[] = {4, 0, 1, 2, 3, -3, 4, 5, 6};
  const std::uint8_t vis[] = {1, 2, 3, 4, 5, 6, 7};
  const std::int64_t markers[] = {11, 12, 13, 14, 15, 16, 17};
  ZaGiEdgeData edges;
  edges.setVisibility(vis);
  edges.setSelectionMarkers(markers);
  chain.in().shellProc(7, pts, 9, faces, &edges, nullptr, nullptr);
  // Each loop keeps its first vertex and reverses the rest, so 0 1 2 3 becomes 0 3 2 1.
  EXPECT_EQ(chain.sink.lastFaceList, (std::vector<std::int32_t>{4, 0, 3, 2, 1, -3, 4, 6, 5}));
  // Edge k starts at the loop's vertex k. The new loop begins with 0-3, the old last edge with
  // value 4, and ends with 1-0, the old first edge with value 1, so the edge values reverse
  // completely.
  EXPECT_EQ(chain.sink.lastEdgeVisibility, (std::vector<std::uint8_t>{4, 3, 2, 1, 7, 6, 5}));
  EXPECT_EQ(chain.sink.lastEdgeMarkers, (std::vector<std::int64_t>{14, 13, 12, 11, 17, 16, 15}));
  chain.sink.calls.clear();
  chain.in().shellProc(0, pts, 0, faces, nullptr, nullptr, nullptr);
  EXPECT_TRUE(chain.sink.calls.empty());
  // The count promises five indices but two follow.
  const std::int32_t broken[] = {5, 0, 1};
  EXPECT_ZA_ERROR(chain.in().shellProc(3, pts, 3, broken, nullptr, nullptr, nullptr), eInvalidIndex);
}

// Catches a walk of a hostile face list (the most negative count, a count
// past the end) that reads outside the list: transformed face normals are
// counted over the sound loops only, and a mirror refuses the list.
TEST_F(GiXformTest, HostileFaceListsStayInsideTheList) {
  const ZaGePoint3d pts[3] = {};
  // One normal is enough: the first two lists hold one whole loop before the bad count, and the
  // third holds none.
  const ZaGeVector3d normals[1] = {ZaGeVector3d(0, 0, 1)};
  ZaGiFaceData faceData;
  faceData.setNormals(normals);
  // INT32_MIN has no positive counterpart in 32 bits, and adding 0x7FFFFFFF to a position
  // overflows, so neither count may be negated or added before it is checked.
  const std::int32_t lists[][6] = {{3, 0, 1, 2, INT32_MIN, 0}, {3, 0, 1, 2, 0x7FFFFFFF, 0}, {INT32_MIN, 0, 1, 2, 3, 0}};
  for (const auto& list : lists) {
    XformChain plain(scaling(2, 2, 2));
    plain.in().shellProc(3, pts, 6, list, nullptr, &faceData, nullptr);
    // Without a mirror the loops need no reordering, and the list goes on unchanged with all six
    // entries.
    EXPECT_EQ(plain.sink.lastFaceList, std::vector<std::int32_t>(list, list + 6));
    XformChain mirror(scaling(1, -1, 1));
    EXPECT_ZA_ERROR(mirror.in().shellProc(3, pts, 6, list, nullptr, &faceData, nullptr), eInvalidIndex);
  }
}

// Catches extents, boundary flags and 2D output not handled as documented.
TEST_F(GiXformTest, ExtentsBoundaryFlagsAnd2dOutput) {
  XformChain chain(ZaGeMatrix3d::rotation(kPi / 2, {0, 0, 1}));
  const ZaGePoint3d box[2] = {{0, 0, 0}, {2, 1, 0}};
  chain.in().setExtentsProc(box, false);
  // With the flag set, the box is turned and its bounds taken anew: x' = -y spans -1 to 0 and y' =
  // x spans 0 to 2. With false, as above, it passes untouched.
  chain.in().setExtentsProc(box, true);
  EXPECT_EQ(chain.sink.calls, (std::vector<std::string>{"extents (0,0,0)(2,1,0) f", "extents (-1,0,0)(0,2,0) t"}));

  struct Row {
    const char* name;
    ZaGeMatrix3d m;
    std::uint32_t flags;
  };
  ZaGeMatrix3d perspective;
  perspective[3][2] = 0.1;
  ZaGeMatrix3d perspectiveStretch = scaling(2, 1, 1);
  perspectiveStretch[3][2] = 0.1;
  for (const Row& r : {Row{"similarity", ZaGeMatrix3d::scaling(3.0), 1}, Row{"perspective", perspective, 1},
                       Row{"non-uniform", scaling(2, 1, 1), 3}, Row{"degenerate", scaling(1, 1, 0), 7},
                       Row{"perspective non-uniform", perspectiveStretch, 7}}) {
    SCOPED_TRACE(r.name);
    XformChain c(r.m);
    // The bit set beforehand must survive, which shows that the node adds its flags to the
    // caller's value and does not overwrite it.
    std::uint32_t flags = 0x100;
    c.in().conveyorBoundaryInfoProc(ZaGeBoundBlock3d({0, 0, 0}, {1, 1, 1}), flags);
    EXPECT_EQ(flags, 0x100u | r.flags);
  }

  // The chain still holds the 90 degree rotation. The polyline point (1,0,5) turns to (0,1,5) and
  // loses its z, while shell points keep z = 5.
  chain.node.setOutput2dPoints(true);
  chain.sink.calls.clear();
  const ZaGePoint3d pts[] = {{1, 0, 5}, {0, 1, 5}, {0, 0, 5}};
  const std::int32_t faces[] = {3, 0, 1, 2};
  chain.in().polylineProc(2, pts, nullptr, nullptr, -1);
  chain.in().shellProc(3, pts, 4, faces, nullptr, nullptr, nullptr);
  EXPECT_EQ(chain.sink.calls, (std::vector<std::string>{"polyline 2 (0,1,0)(-1,0,0) n- e- m-1",
                                                        "shell 3 (0,1,5)(-1,0,5)(0,0,5) [3 0 1 2]"}));
}

// Catches a translation node that moves vectors, or links sources while
// its translation is negligible.
TEST_F(GiXformTest, StandaloneTranslation) {
  ZaStaticRxObject<ZaGiTranslationXformImpl> t;
  GiCallLog sink;
  t.output().setDestGeometry(sink);
  // A shift of 1e-11 counts as negligible, so the source added next is linked past this node to
  // the sink.
  t.setTranslation(ZaGeVector3d(1e-11, 0, 0));
  ZaGiConveyorEntryPoint entry;
  t.input().addSourceNode(entry);
  EXPECT_EQ(&entry.destGeometry(), &sink);
  std::uint32_t flags = 0;
  t.conveyorBoundaryInfoProc(ZaGeBoundBlock3d({0, 0, 0}, {1, 1, 1}), flags);
  EXPECT_EQ(flags, 0u);
  t.setTranslation(ZaGePoint3d(0, 0, 4));
  EXPECT_DOUBLE_EQ(t.translationAsPoint().z, 4.0);
  // Called on the node itself, so the call arrives however the entry is linked. The shift is now
  // real and sets the flag.
  t.conveyorBoundaryInfoProc(ZaGeBoundBlock3d({0, 0, 0}, {1, 1, 1}), flags);
  EXPECT_EQ(flags, 1u);
  const ZaGePoint3d box[2] = {{0, 0, 0}, {1, 1, 1}};
  // The false flag lets the box through without the shift of 4 in z.
  t.setExtentsProc(box, false);
  t.circleProc2({1, 0, 0}, 3, {0, 1, 0}, {1, 0, 0}, nullptr);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"boundary 0", "boundary 1", "extents (0,0,0)(1,1,1) f",
                                                   "circle2 (1,0,4) r3 n(0,1,0) s(1,0,0) e-"}));
  ZaGiConveyorEntryPoint stranger;
  // Removing a source that was never added must leave other links alone. The entry still leads to
  // the sink, as linked while the shift was negligible.
  t.input().removeSourceNode(stranger);
  EXPECT_EQ(&entry.destGeometry(), &sink);
  ZaStaticRxObject<ZaGiXformImpl> owner;
  owner.setTransform(ZaGeMatrix3d::translation({1e-20, 0, 0}));
  t.sync(&owner);
  // After sync the node counts as active even for a shift of 1e-20, far below the 1e-11 that was
  // bypassed above.
  EXPECT_TRUE(t.isActive());
}


namespace zatest_giximage {
/// A blank 24-bit image of a given size.
class BlankImage : public ZaGiRasterImage {
 public:
  // Rows are padded to a multiple of 4 bytes, so 5 pixels take 15 bytes and occupy 16.
  // scanLineSize must use the same formula, or readers would step past the buffer.
  BlankImage(std::uint32_t w, std::uint32_t h) : m_w(w), m_h(h), m_bytes(std::size_t((w * 3 + 3) / 4 * 4) * h) {}
  // Reference counting does nothing because the test keeps the image on the stack, where its scope
  // ends its life.
  void addRef() override {}
  void release() override {}
  std::uint32_t pixelWidth() const override { return m_w; }
  std::uint32_t pixelHeight() const override { return m_h; }
  std::uint32_t colorDepth() const override { return 24; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  std::uint32_t scanLineSize() const override { return (m_w * 3 + 3) / 4 * 4; }
  const std::uint8_t* scanLines() const override { return m_bytes.data(); }
  void scanLines(std::uint8_t*, std::uint32_t, std::uint32_t) const override {}
  PixelFormatInfo pixelFormat() const override { return {}; }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  std::uint32_t m_w, m_h;
  std::vector<std::uint8_t> m_bytes;
};

/// Keeps the frame and image of the last raster image call.
class ImageLog : public GiCallLog {
 public:
  // Kept for comparing addresses. Size and corners are read during the call, so nothing is read
  // through this pointer later.
  const ZaGiRasterImage* image = nullptr;
  ZaGePoint3d origin;
  ZaGeVector3d u, v;
  std::uint32_t width = 0, height = 0;
  std::vector<ZaGePoint3d> placedCorners;  // the square's corners through the new frame
  void rasterImageProc(const ZaGePoint3d& o, const ZaGeVector3d& uu, const ZaGeVector3d& vv, const ZaGiRasterImage* img,
                       const ZaGePoint2d* b, std::uint32_t n, bool t, double br, double c, double f) override {
    GiCallLog::rasterImageProc(o, uu, vv, img, b, n, t, br, c, f);
    image = img, origin = o, u = uu, v = vv;
    width = img ? img->pixelWidth() : 0, height = img ? img->pixelHeight() : 0;
    placedCorners.clear();
    // Another kind of image leaves the corner list empty, which the test's check for four corners
    // then reports.
    if (const auto* persp = dynamic_cast<const ZaGiPerspectiveRasterImage*>(img)) {
      // The order of these corners must match the frame array in the test, which compares them by
      // index.
      for (const ZaGePoint2d& st : {ZaGePoint2d(0, 0), ZaGePoint2d(1, 0), ZaGePoint2d(1, 1), ZaGePoint2d(0, 1)}) {
        const ZaGePoint2d px = persp->transforms().sqrToQuad(st);
        // sqrToQuad yields a pixel position, and u and v are the steps for one pixel, so this is
        // where that corner is drawn.
        placedCorners.push_back(o + uu * px.x + vv * px.y);
      }
    }
  }
};
}  // namespace zatest_giximage

// Catches images under perspective sent as a parallelogram, or placed so
// that their corners miss the projected corners.
TEST_F(GiXformTest, PerspectiveImagesAreResampledOntoProjectedCorners) {
  using namespace zatest_giximage;
  ZaGeMatrix3d p;
  // Makes w = 1 + 0.05x. At x = 16 it is 1.8, so the right edge shrinks from 8 to about 4.44 while
  // the left stays 8. No parallelogram fits that outline.
  p[3][0] = 0.05;
  ZaStaticRxObject<ZaGiXformImpl> node;
  ZaGiConveyorEntryPoint entry;
  ImageLog sink;
  node.input().addSourceNode(entry);
  node.output().setDestGeometry(sink);
  node.setTransform(p);
  BlankImage img(16, 8);
  entry.destGeometry().rasterImageProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &img, nullptr, 0, false, 50, 50, 0);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_NE(sink.image, &img);
  EXPECT_EQ(std::min(sink.width, sink.height), 8u);
  // The image's corners land on the frame's projected corners.
  ASSERT_EQ(sink.placedCorners.size(), 4u);
  // The frame vectors are one unit per pixel, so the 16 by 8 image spans 16 by 8 units.
  const ZaGePoint3d frame[4] = {{0, 0, 0}, {16, 0, 0}, {16, 8, 0}, {0, 8, 0}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ZaGePoint3d projected = frame[k];
    projected.transformBy(p);
    EXPECT_TRUE(sink.placedCorners[std::size_t(k)].isEqualTo(projected, ZaGeTol(1e-9)))
        << giPt(sink.placedCorners[std::size_t(k)]) << " vs " << giPt(projected);
  }
  // The entry is declared after the node and so destroyed first; unlinking it here leaves the node
  // without a source by then.
  node.input().removeSourceNode(entry);
}
}  // namespace zatest_GiXformTest
