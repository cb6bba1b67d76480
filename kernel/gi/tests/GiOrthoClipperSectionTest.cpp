/*
 * Drives a staged clipper with polylines and shells and checks, mostly as logged call texts, what
 * reaches the main output and what goes to the cutting and section outputs. In the fixture,
 * geometry enters through in(), passes the stages a test has pushed and ends in sink, while ghosts
 * is attached to a side output where a test needs one. Some tests bypass the stages and hand
 * prepared chains straight to the section output routines. Collected sections are written by
 * flushSection, so it has to follow the drawing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GiMultiGeometryClipConnector.h"
#include "GiOrthoClipperExImpl.h"
#include "GiTestSupport.h"
#include "RxTestRuntime.h"

namespace zatest_GiOrthoClipperSectionTest {

// A staged clipper between an entry point and a call log, with a second
// log for what it cuts away.
class GiOrthoClipperSection : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiOrthoClipper> clipper;
  ScopedRxClass<ZaGiOrthoClipperEx> clipperEx;
  ZaSmartPtr<ZaGiOrthoClipperEx> clip;
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink, ghosts;

  void SetUp() override {
    clip = ZaGiOrthoClipperEx::createObject();
    clip->input().addSourceNode(entry);
    clip->output().setDestGeometry(sink);
  }
  // entry is declared after clip and is therefore destroyed first; unlinking it here keeps the
  // clipper's input from referring to a node that is gone.
  void TearDown() override { clip->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  // One stage keeping x <= 3.
  void keepLeftOf3(std::uint32_t flags) {
    const ZaGePoint3d origin(3, 0, 0);
    // The normal points to the side that is kept, so (-1,0,0) at x = 3 keeps smaller x. The zero
    // counts and null arrays before it mean the stage has no boundary polygon, just this one
    // plane.
    const ZaGeVector3d normal(-1, 0, 0);
    clip->pushClipStage(0, nullptr, 0, nullptr, flags, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 1, &origin,
                        &normal);
  }
};

// Records which stage outputs a selector was told about.
class SelectorLog : public ZaGiMultipleClippedOutputExt {
 public:
  // Kept in call order, so a test can check the sequence of selections as well as their values.
  std::vector<std::int32_t> selected;
  void selectClipOutput(std::int32_t nStage) override { selected.push_back(nStage); }
};

// Catches removed pieces that are lost although a cutting stage and an
// attached cutting output ask for them, or that leak when either is missing.
TEST_F(GiOrthoClipperSection, RemovedGeometryGoesToTheCuttingOutput) {
  // The first line crosses x = 3 inside its second segment; the other lies wholly beyond the
  // plane. Together they cover a piece that is split and one that is removed whole.
  const ZaGePoint3d line[] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  const ZaGePoint3d far[] = {{5, 0, 0}, {6, 0, 0}};
  // The removed part of the first line begins in its second segment, so its marker is 7 + 1 = 8.
  // The line removed whole keeps its own marker 1.
  struct Row {
    const char* name;
    std::uint32_t flags;
    bool attach;
    std::vector<std::string> ghosts;
  } rows[] = {
      {"cutting stage, output attached",
       ZaGiOrthoClipperEx::kCSCutting,
       true,
       {"polyline 2 (3,0,0)(4,0,0) n- e- m8", "polyline 2 (5,0,0)(6,0,0) n- e- m1"}},
      {"cutting stage, output detached", ZaGiOrthoClipperEx::kCSCutting, false, {}},
      {"plain stage, output attached", 0, true, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Removes the stage pushed by the previous row; otherwise stages would pile up from row to
    // row.
    clip->clearClipping(true);
    sink.calls.clear(), ghosts.calls.clear();
    // Attaching the void geometry counts as detaching. The cast gives both branches of the
    // conditional a common type.
    clip->cuttingOutput(nullptr).setDestGeometry(r.attach ? static_cast<ZaGiConveyorGeometry&>(ghosts)
                                                          : ZaGiEmptyGeometry::kVoid);
    keepLeftOf3(r.flags);
    in().polylineProc(3, line, nullptr, nullptr, 7);
    in().polylineProc(2, far, nullptr, nullptr, 1);
    // The main output is the same in every row: the kept part ends at the cut point (3,0,0),
    // whatever happens to the rest.
    EXPECT_EQ(sink.calls, std::vector<std::string>{"polyline 3 (0,0,0)(2,0,0)(3,0,0) n- e- m7"});
    EXPECT_EQ(ghosts.calls, r.ghosts);
  }
}

// Catches a cut-away piece that a non-cutting stage removes as well.
TEST_F(GiOrthoClipperSection, OnlyCuttingStagesProduceGhosts) {
  clip->cuttingOutput(nullptr).setDestGeometry(ghosts);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting);
  // Two points with a count of 2 describe a rectangle by opposite corners. This second stage,
  // which is not a cutting one, keeps y between -1 and 1.
  const ZaGePoint2d box[] = {{-10, -1}, {10, 1}};
  const std::int32_t count = 2;
  clip->pushClipStage(1, &count, 2, box, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 0, nullptr, nullptr);
  // The cutting stage removes (3,0,0)(5,0,0)(5,5,0). The box then trims that piece at y = 1, and
  // what it trims away must not be logged.
  const ZaGePoint3d line[] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
  in().polylineProc(3, line, nullptr, nullptr, -1);
  EXPECT_EQ(ghosts.calls, std::vector<std::string>{"polyline 3 (3,0,0)(5,0,0)(5,1,0) n- e- m-1"});
}

// Catches auxiliary stages that do not follow the latest switch of either
// endpoint.
TEST_F(GiOrthoClipperSection, AuxiliaryStagesFollowTheOutputs) {
  // Stage 0 is both auxiliary and cutting, so it follows the side outputs. Stage 1 has the
  // auxiliary flag without the cutting one and has to stay disabled.
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting | ZaGiOrthoClipperEx::kCSAuxGeometry | ZaGiOrthoClipperEx::kCSDisabled);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSAuxGeometry | ZaGiOrthoClipperEx::kCSDisabled);  // not auxiliary alone
  EXPECT_FALSE(clip->isClipStageEnabled(0));
  clip->sectionOutput(nullptr).setDestGeometry(ghosts);
  EXPECT_TRUE(clip->isClipStageEnabled(0));
  EXPECT_FALSE(clip->isClipStageEnabled(1));
  // The section output is still attached at this point, yet detaching the cutting output disables
  // the stage: the latest switch decides, not whether some output remains.
  clip->cuttingOutput(nullptr).setDestGeometry(ZaGiEmptyGeometry::kVoid);
  EXPECT_FALSE(clip->isClipStageEnabled(0));
}

// Builds a unit square in the XY plane starting at x, counter-clockwise seen from +Z. No normal is
// set, so the output routine has to supply it.
ZaGiOrthoClipperExImpl::ClosedSection square(double x, bool hole, std::int32_t index) {
  ZaGiOrthoClipperExImpl::ClosedSection s;
  s.points = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
  s.hole = hole;
  s.outputIndex = index;
  return s;
}

// Catches groups split or merged wrongly, holes written with a positive
// count, and normal lists that skip holes.
TEST_F(GiOrthoClipperSection, ClosedSectionsAreShellsPerOutput) {
  SelectorLog selector;
  // Two chains share output 0 and the third has output 1. With a selector each output gets its own
  // shell and vertex numbering restarts at 0; without one, all three chains share a shell of 12
  // vertices. The hole is written with the count -4.
  struct Row {
    const char* name;
    bool withSelector;
    std::vector<std::int32_t> selected;
    std::vector<std::string> shells;
  } rows[] = {
      {"selector",
       true,
       {0, 1},
       {"shell 8 (0,0,0)(1,0,0)(1,1,0)(0,1,0)(4,0,0)(5,0,0)(5,1,0)(4,1,0) [4 0 1 2 3 -4 4 5 6 7] fn(0,0,1)",
        "shell 4 (8,0,0)(9,0,0)(9,1,0)(8,1,0) [4 0 1 2 3] fn(0,0,1)"}},
      {"no selector",
       false,
       {},
       {"shell 12 (0,0,0)(1,0,0)(1,1,0)(0,1,0)(4,0,0)(5,0,0)(5,1,0)(4,1,0)(8,0,0)(9,0,0)(9,1,0)(8,1,0) "
        "[4 0 1 2 3 -4 4 5 6 7 4 8 9 10 11] fn(0,0,1)"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    sink.calls.clear(), selector.selected.clear();
    std::vector<ZaGiOrthoClipperExImpl::ClosedSection> chains{square(0, false, 0), square(4, true, 0),
                                                              square(8, false, 1)};
    ZaGiOrthoClipperExImpl::processClosedSectionsOutput(&sink, r.withSelector ? &selector : nullptr, chains);
    EXPECT_EQ(sink.calls, r.shells);
    EXPECT_EQ(selector.selected, r.selected);
    // The chains are changed in place: square() leaves the normal unset, and the hole must receive
    // one like the outer loops.
    EXPECT_TRUE(chains[1].hasNormal);
  }
  std::vector<ZaGiOrthoClipperExImpl::ClosedSection> none{square(0, false, 0)};
  ZaGiOrthoClipperExImpl::processClosedSectionsOutput(nullptr, nullptr, none);  // a null destination: nothing
}

// Catches open sections whose visible runs lose their cut ends or the
// vertices between them.
TEST_F(GiOrthoClipperSection, OpenSectionRunsEndAtTheirParameters) {
  ZaGiOrthoClipperExImpl::OpenSection s;
  s.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
  ZaGiOrthoClipperExImpl::OpenSection whole = s;
  // An interval holds a start segment and fraction, then an end segment and fraction. Here segment
  // 2 at 0.25 gives x = 2.25 and segment 4 at 0.5 gives x = 4.5, with vertices 3 and 4 kept
  // between. The copy without intervals is drawn whole.
  s.intervals.push_back({2, 0.25, 4, 0.5});
  ZaGiOrthoClipperExImpl::processOpenedSectionsOutput(&sink, nullptr, {whole, s});
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "polyline 7 (0,0,0)(1,0,0)(2,0,0)(3,0,0)(4,0,0)(5,0,0)(6,0,0) n- e- m-1",
                            "polyline 4 (2.25,0,0)(3,0,0)(4,0,0)(4.5,0,0) n- e- m-1",
                        }));
}

// Catches sections emitted, or kept for later, with no section output
// attached.
TEST_F(GiOrthoClipperSection, FlushEmitsOnlyToAnAttachedOutput) {
  // The pending list is reachable through the implementation class, which lets the test queue a
  // section without clipping a solid.
  auto& impl = static_cast<ZaGiOrthoClipperExImpl&>(*clip);
  impl.pendingClosedSections().push_back(square(0, false, 0));
  // With no section output attached, this flush must discard the queued square. Were it kept, the
  // second flush below would write more than the one section queued for it.
  clip->flushSection(true, true, true);
  EXPECT_TRUE(impl.pendingClosedSections().empty());
  clip->sectionOutput(nullptr).setDestGeometry(ghosts);
  impl.pendingClosedSections().push_back(square(0, false, 0));
  clip->flushSection(true, true, true);
  EXPECT_EQ(ghosts.calls.size(), 1u);
  EXPECT_TRUE(impl.pendingClosedSections().empty());
}

// Appends the six faces of the box lo..hi to a shell.
void addBox(std::vector<ZaGePoint3d>& v, std::vector<std::int32_t>& f, double lo, double hi) {
  // Indices are offset by the vertices already present, so several boxes can share one shell.
  const std::int32_t base = std::int32_t(v.size());
  // Bit 0 of the corner number picks x, bit 1 picks y and bit 2 picks z: corner 5 is (hi, lo, hi).
  for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? hi : lo, i & 2 ? hi : lo, i & 4 ? hi : lo);
  // Each quad is wound so that its normal points out of the box.
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) f.insert(f.end(), {4, base + q[0], base + q[1], base + q[2], base + q[3]});
}

// The area in YZ of a logged section shell; holes count negative.
double sectionArea(const GiCallLog& log, int& holes) {
  // Applies the shoelace formula to each face, dropping x because the section lies in a plane of
  // constant x. The sum is twice the area. Its absolute value is used, so winding does not matter;
  // the sign of the face count alone decides whether the area is subtracted.
  double total = 0;
  holes = 0;
  const std::vector<std::int32_t>& f = log.lastFaceList;
  for (std::size_t i = 0; i < f.size();) {
    const std::int32_t k = std::abs(f[i]);
    double a = 0;
    for (std::int32_t j = 0; j < k; ++j) {
      const ZaGePoint3d &p = log.lastPoints[std::size_t(f[i + 1 + j])],
                        &q = log.lastPoints[std::size_t(f[i + 1 + (j + 1) % k])];
      a += p.y * q.z - q.y * p.z;
    }
    total += f[i] < 0 ? -std::fabs(a) / 2 : std::fabs(a) / 2;
    holes += f[i] < 0 ? 1 : 0;
    // Steps over the count and its k indices to the next face.
    i += std::size_t(k) + 1;
  }
  return total;
}

// Catches sections not collected where a sectionable plane cuts a solid,
// inner loops that are not holes, and sections collected while no section
// output is attached.
TEST_F(GiOrthoClipperSection, SectionablePlanesCollectSections) {
  // The plane x = 1 cuts the solid box in a 2 by 2 square, area 4. For the hollow box the outer
  // square is 6 by 6 and the inner 2 by 2, giving 36 - 4 = 32. The inner box has its own face at x
  // = 1, so this row also covers a face lying in the clip plane.
  struct Row {
    const char* name;
    std::vector<std::pair<double, double>> boxes;
    bool attach;
    double area;
    int holes;
  } rows[] = {
      {"solid box", {{0, 2}}, true, 4.0, 0},
      {"hollow box", {{-1, 5}, {1, 3}}, true, 32.0, 1},
      {"no output", {{0, 2}}, false, 0.0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clip->clearClipping(true);
    ghosts.calls.clear();
    clip->sectionOutput(nullptr).setDestGeometry(r.attach ? static_cast<ZaGiConveyorGeometry&>(ghosts)
                                                          : ZaGiEmptyGeometry::kVoid);
    const ZaGePoint3d origin(1, 0, 0);
    const ZaGeVector3d normal(-1, 0, 0);
    clip->pushClipStage(0, nullptr, 0, nullptr, ZaGiOrthoClipperEx::kCSSections,
                        ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 1, &origin, &normal);
    std::vector<ZaGePoint3d> v;
    std::vector<std::int32_t> f;
    // Both boxes are wound outward, so the winding does not mark the inner one as a cavity.
    for (const auto& b : r.boxes) addBox(v, f, b.first, b.second);
    in().shellProc(std::int32_t(v.size()), v.data(), std::int32_t(f.size()), f.data(), nullptr, nullptr, nullptr);
    clip->flushSection(true, true, true);
    if (!r.attach) {
      EXPECT_TRUE(ghosts.calls.empty());
      // Skips the geometry checks, since the log's last points and faces were not reset and may
      // belong to an earlier row.
      continue;
    }
    // A single call means that the outer loop and its hole share one shell.
    ASSERT_EQ(ghosts.calls.size(), 1u);
    for (const ZaGePoint3d& p : ghosts.lastPoints) EXPECT_NEAR(p.x, 1.0, 1e-12);
    int holes = 0;
    EXPECT_NEAR(sectionArea(ghosts, holes), r.area, 1e-9);
    EXPECT_EQ(holes, r.holes);
  }
}

// Catches an open surface whose crossing is lost or closed up.
TEST_F(GiOrthoClipperSection, OpenSurfacesGiveOpenSections) {
  clip->sectionOutput(nullptr).setDestGeometry(ghosts);
  const ZaGePoint3d origin(1, 0, 0);
  const ZaGeVector3d normal(-1, 0, 0);
  clip->pushClipStage(0, nullptr, 0, nullptr, ZaGiOrthoClipperEx::kCSSections, ZaGiOrthoClipperEx::kCCDontClassify,
                      nullptr, 1, &origin, &normal);
  // The flat quad spans x from 0 to 2 and meets the plane x = 1 along one segment from y = 0 to y
  // = 3. That is no loop, so a polyline is expected instead of a shell.
  const ZaGePoint3d quad[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
  const std::int32_t faces[] = {4, 0, 1, 2, 3};
  in().shellProc(4, quad, 5, faces, nullptr, nullptr, nullptr);
  clip->flushSection(true, true, true);
  EXPECT_EQ(ghosts.calls, std::vector<std::string>{"polyline 2 (1,0,0)(1,3,0) n- e- m-1"});
}

}  // namespace zatest_GiOrthoClipperSectionTest
using namespace zatest_GiOrthoClipperSectionTest;
