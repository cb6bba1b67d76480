/*
 * Checks what the conveyor geometry defaults emit, by recording every primitive as a line of text.
 * GiCallLog is the geometry under test and the recorder at once: a default that falls back on
 * another operation ends in one of its overrides, and the tests compare log.calls with the full
 * expected list, in order. GiTestContext adds traits whose own log and fields show which
 * attributes changed on the way. The last test stands apart and calls zagiFaceNormal directly.
 */
#include <gtest/gtest.h>

#include "runtime/gi/GiConveyorGeometry.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "gi/conveyor/GiFaceNormal.h"
#include "gi/testsupport/GiTestSupport.h"

namespace zatest_GiConveyorGeometryTest {

// Gives the empty list a type, since a bare {} cannot be passed to EXPECT_EQ.
const std::vector<std::string> kNone;

// Catches defaults that drop or mangle the arguments they forward.
TEST(GiConveyorGeometry, DefaultsForwardToTheirOwnOperations) {
  GiCallLog log;
  ZaGiConveyorGeometry& g = log;
  // GiCallLog overrides circleProc2 and textProc2; call the base defaults.
  g.ZaGiConveyorGeometry::circleProc2({1, 2, 3}, 4, {0, 0, 1}, {1, 0, 0}, nullptr);
  g.ZaGiConveyorGeometry::textProc2({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"ab", 2, true, nullptr, nullptr, nullptr);
  // The direction is added to the base point to give the second logged point: z is 3 + 2 = 5.
  g.xlineProc2({1, 2, 3}, {0, 0, 2});
  g.rayProc2({1, 2, 3}, {0, 0, 2});
  // A vertex count followed by that many indices, so one quad takes the five entries announced in
  // the call.
  const std::int32_t faces[] = {4, 0, 1, 2, 3};
  const ZaGePoint3d quad[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  g.ttfPolyDrawProc(4, quad, 5, faces, nullptr, nullptr);
  // Starts at a value other than zero so that a default which clears the flags would show.
  std::uint32_t flags = 5;
  g.ZaGiConveyorGeometry::conveyorBoundaryInfoProc(ZaGeBoundBlock3d(), flags);
  EXPECT_EQ(flags, 5u);
  EXPECT_EQ(log.calls, (std::vector<std::string>{
                           "circle (1,2,3) r4 n(0,0,1) e-",
                           "text (0,0,0)(1,0,0)(0,1,0) 2 raw e-",
                           "xline (1,2,3)(1,2,5)",
                           "ray (1,2,3)(1,2,5)",
                           "shell 4 (0,0,0)(1,0,0)(1,1,0)(0,1,0) [4 0 1 2 3]",
                       }));
  EXPECT_EQ(log.ttfCharProc(L'a', false, {0, 0, 0}, nullptr), false);
}

// Catches a void sink that is not one shared object or that reacts to calls.
TEST(GiConveyorGeometry, VoidIsOneSharedSinkThatIgnoresEverything) {
  ZaGiConveyorGeometry& v = ZaGiEmptyGeometry::kVoid;
  const ZaGePoint3d p[2] = {{0, 0, 0}, {1, 1, 1}};
  v.polylineProc(2, p, nullptr, nullptr, -1);
  v.xlineProc2(p[0], ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(v.ttfCharProcFlags(), 0);
  EXPECT_EQ(&ZaGiEmptyGeometry::kVoid, &ZaGiEmptyGeometry::kVoid);
}

// Catches points that are not turned into zero-length segments, or markers
// that travel the wrong way with and without a context.
TEST(GiConveyorGeometry, PolypointBecomesDegenerateSegments) {
  const ZaGePoint3d pts[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::int64_t markers[] = {7, 8, 9};
  GiCallLog log;
  // Without a context the marker travels in the call itself, so segment i carries markers[i].
  log.polypointProc2(nullptr, 3, pts, nullptr, nullptr, nullptr, nullptr, markers, 5);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"polyline 2 (0,0,0)(0,0,0) n- e- m7",
                                                 "polyline 2 (1,0,0)(1,0,0) n- e- m8",
                                                 "polyline 2 (2,0,0)(2,0,0) n- e- m9"}));
  GiTestContext ctx;
  GiCallLog withContext;
  // With a context the marker goes to the traits instead, each followed by its own "modified"
  // entry, and the segments carry -1.
  withContext.polypointProc2(&ctx, 2, pts, nullptr, nullptr, nullptr, nullptr, markers, 0);
  EXPECT_EQ(withContext.calls, (std::vector<std::string>{"polyline 2 (0,0,0)(0,0,0) n- e- m-1",
                                                         "polyline 2 (1,0,0)(1,0,0) n- e- m-1"}));
  EXPECT_EQ(ctx.traits.log, (std::vector<std::string>{"marker 7", "modified", "marker 8", "modified"}));
  GiCallLog none;
  // A negative count must end like a zero one; read as unsigned, -1 would become a huge number of
  // points.
  none.polypointProc2(nullptr, -1, pts, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  none.rowOfDotsProc2(0, pts[0], ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(none.calls, kNone);
}

// Catches dots placed off the step or counted wrongly.
TEST(GiConveyorGeometry, RowOfDotsStepsFromTheFirstDot) {
  GiCallLog log;
  // Dot i lies at start + i × step, so three dots end at x = 2, not 3.
  log.rowOfDotsProc2(3, {0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(log.calls, (std::vector<std::string>{"polyline 2 (0,0,0)(0,0,0) n- e- m-1",
                                                 "polyline 2 (1,0,0)(1,0,0) n- e- m-1",
                                                 "polyline 2 (2,0,0)(2,0,0) n- e- m-1"}));
}

// Catches polygons not repeated per position, and traits left changed
// (fill type, draw flags) after the call.
TEST(GiConveyorGeometry, PolyPolygonRepeatsAndRestoresTraits) {
  GiTestContext ctx;
  ctx.traits.fillType_ = kZaGiFillNever;
  GiCallLog log;
  // One polygon with two positions: the triangle is drawn once at each, so (1,0,0) becomes
  // (11,0,0) in the second copy.
  const std::uint32_t positions[] = {2};
  const ZaGePoint3d at[] = {{0, 0, 0}, {10, 0, 0}};
  const std::uint32_t counts[] = {3};
  const ZaGePoint3d tri[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const ZaCmTransparency alpha[] = {ZaCmTransparency(std::uint8_t(100))};
  log.polyPolygonProc2(&ctx, 1, positions, at, counts, tri, nullptr, nullptr, nullptr, alpha);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"polygon 3 (0,0,0)(1,0,0)(0,1,0) n- e-",
                                                 "polygon 3 (10,0,0)(11,0,0)(10,1,0) n- e-"}));
  EXPECT_EQ(ctx.traits.fillType_, kZaGiFillNever);
  // The restored value equals the starting one, so only this entry proves that the fill type was
  // switched in between.
  EXPECT_EQ(ctx.traits.log[0], "fill 1");

  // Flags that already hold 0x8000 are neither set nor restored.
  GiTestContext flagged;
  flagged.traits.drawFlags_ = 0x8000;
  const ZaCmEntityColor red[] = {ZaCmEntityColor(200, 0, 0)};
  log.polyPolygonProc2(&flagged, 1, positions, at, counts, tri, red, nullptr, nullptr, nullptr);
  // rfind with position 0 matches only at the start of the line, which makes this a prefix test.
  for (const std::string& line : flagged.traits.log) EXPECT_NE(line.rfind("flags", 0), 0u) << line;
  GiTestContext plain;
  log.polyPolygonProc2(&plain, 1, positions, at, counts, tri, red, nullptr, nullptr, nullptr);
  EXPECT_EQ(plain.traits.drawFlags_, 0u);
  // 32768 is 0x8000 in decimal; together with the check above, it shows the bit being set and then
  // taken back.
  EXPECT_EQ(plain.traits.log.front(), "flags 32768");
}

// Catches a normal of the wrong orientation, or one not normalised.
TEST(GiFaceNormal, OrientedAgainstTheVertexOrder) {
  const ZaGePoint3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const ZaGeVector3d n = zagiFaceNormal(4, square);
  // The square runs counter-clockwise seen from +Z, where the right-hand rule gives +1; this
  // function returns the opposite side.
  EXPECT_DOUBLE_EQ(n.z, -1.0);
  EXPECT_DOUBLE_EQ(n.x, 0.0);
  // The cross product of the two edges is (-25, 0, 0), so the expected +1 checks both the flipped
  // sign and the division by the length.
  const ZaGePoint3d big[] = {{0, 0, 0}, {0, 0, 5}, {0, 5, 0}};
  EXPECT_NEAR(zagiFaceNormal(3, big).x, 1.0, 1e-15);
  EXPECT_TRUE(zagiFaceNormal(2, square).isZeroLength());
  // Collinear points span no plane; the result has to be a zero vector, not a division by zero
  // length.
  const ZaGePoint3d line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  EXPECT_TRUE(zagiFaceNormal(3, line).isZeroLength());
}

}  // namespace zatest_GiConveyorGeometryTest
