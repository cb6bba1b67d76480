#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "gi/clip/GiMultiGeometryClipConnector.h"
#include "runtime/gi/GiRasterImage.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "gi/clip/GiOrthoClipperExImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"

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
  void TearDown() override { clip->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  // One stage keeping x <= 3.
  void keepLeftOf3(std::uint32_t flags) {
    const ZaGePoint3d origin(3, 0, 0);
    const ZaGeVector3d normal(-1, 0, 0);
    clip->pushClipStage(0, nullptr, 0, nullptr, flags, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 1, &origin,
                        &normal);
  }
};

// Records which stage outputs a selector was told about.
class SelectorLog : public ZaGiMultipleClippedOutputExt {
 public:
  std::vector<std::int32_t> selected;
  void selectClipOutput(std::int32_t nStage) override { selected.push_back(nStage); }
};

// Catches removed pieces that are lost although a cutting stage and an
// attached cutting output ask for them, or that leak when either is missing.
TEST_F(GiOrthoClipperSection, RemovedGeometryGoesToTheCuttingOutput) {
  const ZaGePoint3d line[] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  const ZaGePoint3d far[] = {{5, 0, 0}, {6, 0, 0}};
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
    clip->clearClipping(true);
    sink.calls.clear(), ghosts.calls.clear();
    clip->cuttingOutput(nullptr).setDestGeometry(r.attach ? static_cast<ZaGiConveyorGeometry&>(ghosts)
                                                          : ZaGiEmptyGeometry::kVoid);
    keepLeftOf3(r.flags);
    in().polylineProc(3, line, nullptr, nullptr, 7);
    in().polylineProc(2, far, nullptr, nullptr, 1);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"polyline 3 (0,0,0)(2,0,0)(3,0,0) n- e- m7"});
    EXPECT_EQ(ghosts.calls, r.ghosts);
  }
}

// Catches a cut-away piece that a non-cutting stage removes as well.
TEST_F(GiOrthoClipperSection, OnlyCuttingStagesProduceGhosts) {
  clip->cuttingOutput(nullptr).setDestGeometry(ghosts);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting);
  const ZaGePoint2d box[] = {{-10, -1}, {10, 1}};
  const std::int32_t count = 2;
  clip->pushClipStage(1, &count, 2, box, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 0, nullptr, nullptr);
  const ZaGePoint3d line[] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
  in().polylineProc(3, line, nullptr, nullptr, -1);
  EXPECT_EQ(ghosts.calls, std::vector<std::string>{"polyline 3 (3,0,0)(5,0,0)(5,1,0) n- e- m-1"});
}

// Catches points cut away by a cutting stage of a plane and a box that are
// lost, or sent to the cutting output although a plain stage (the band
// |y| <= 5) removes them for good.
TEST_F(GiOrthoClipperSection, CutAwayPointsAreThoseOnlyCuttingStagesRemove) {
  clip->cuttingOutput(nullptr).setDestGeometry(ghosts);
  const ZaGePoint2d box[] = {{0, 0}, {10, 10}};
  const std::int32_t two = 2;
  const ZaGePoint3d origin(3, 0, 0);
  const ZaGeVector3d normal(-1, 0, 0);
  clip->pushClipStage(1, &two, 2, box, ZaGiOrthoClipperEx::kCSCutting, ZaGiOrthoClipperEx::kCCDontClassify, nullptr,
                      1, &origin, &normal);
  const ZaGePoint2d band[] = {{-100, -5}, {100, 5}};
  clip->pushClipStage(1, &two, 2, band, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 0, nullptr, nullptr);
  // In the band and the box right of the plane; visible; above the band;
  // below the box; right of the box; right of the box and above the band.
  const ZaGePoint3d pts[] = {{5, 1, 0}, {2, 1, 0}, {2, 7, 0}, {2, -1, 0}, {20, 1, 0}, {20, 9, 0}};
  in().polypointProc(6, pts, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"polypoint (2,1,0) n- s0"});
  EXPECT_EQ(ghosts.calls, std::vector<std::string>{"polypoint (5,1,0)(2,-1,0)(20,1,0) n- s0"});
}

// Catches a block whose geometry would go to the cutting output told as
// partly kept, or the query passed on to either output.
TEST_F(GiOrthoClipperSection, BoundaryQueryCountsCutAwayAsClipped) {
  clip->cuttingOutput(nullptr).setDestGeometry(ghosts);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting);
  struct Row {
    double x0, x1;
    std::uint32_t flags;
  };
  for (const Row& r : {Row{0, 2, 0x4}, Row{2, 4, 0x4 | 8}, Row{5, 6, 0x4 | 0x18}}) {
    SCOPED_TRACE(r.x0);
    std::uint32_t flags = 0x4;
    auto& impl = static_cast<ZaGiOrthoClipperExImpl&>(*clip);
    impl.conveyorBoundaryInfoProc(ZaGeBoundBlock3d({r.x0, 0, 0}, {r.x1, 1, 1}), flags);
    EXPECT_EQ(flags, r.flags);
  }
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_TRUE(ghosts.calls.empty());
}

// Catches auxiliary stages that do not follow the latest switch of either
// endpoint.
TEST_F(GiOrthoClipperSection, AuxiliaryStagesFollowTheOutputs) {
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting | ZaGiOrthoClipperEx::kCSAuxGeometry | ZaGiOrthoClipperEx::kCSDisabled);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSAuxGeometry | ZaGiOrthoClipperEx::kCSDisabled);  // not auxiliary alone
  EXPECT_FALSE(clip->isClipStageEnabled(0));
  clip->sectionOutput(nullptr).setDestGeometry(ghosts);
  EXPECT_TRUE(clip->isClipStageEnabled(0));
  EXPECT_FALSE(clip->isClipStageEnabled(1));
  clip->cuttingOutput(nullptr).setDestGeometry(ZaGiEmptyGeometry::kVoid);
  EXPECT_FALSE(clip->isClipStageEnabled(0));
}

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
  auto& impl = static_cast<ZaGiOrthoClipperExImpl&>(*clip);
  impl.pendingClosedSections().push_back(square(0, false, 0));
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
  const std::int32_t base = std::int32_t(v.size());
  for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? hi : lo, i & 2 ? hi : lo, i & 4 ? hi : lo);
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) f.insert(f.end(), {4, base + q[0], base + q[1], base + q[2], base + q[3]});
}

// The area in YZ of a logged section shell; holes count negative.
double sectionArea(const GiCallLog& log, int& holes) {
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
    i += std::size_t(k) + 1;
  }
  return total;
}

// Catches sections not collected where a sectionable plane cuts a solid,
// inner loops that are not holes, and sections collected while no section
// output is attached.
TEST_F(GiOrthoClipperSection, SectionablePlanesCollectSections) {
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
    for (const auto& b : r.boxes) addBox(v, f, b.first, b.second);
    in().shellProc(std::int32_t(v.size()), v.data(), std::int32_t(f.size()), f.data(), nullptr, nullptr, nullptr);
    clip->flushSection(true, true, true);
    if (!r.attach) {
      EXPECT_TRUE(ghosts.calls.empty());
      continue;
    }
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
  const ZaGePoint3d quad[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
  const std::int32_t faces[] = {4, 0, 1, 2, 3};
  in().shellProc(4, quad, 5, faces, nullptr, nullptr, nullptr);
  clip->flushSection(true, true, true);
  EXPECT_EQ(ghosts.calls, std::vector<std::string>{"polyline 2 (1,0,0)(1,3,0) n- e- m-1"});
}


// Catches cut primitives whose removed parts are lost, drawn twice (a dot
// on the boundary) or sent to the wrong output. The stage keeps x <= 3.
TEST_F(GiOrthoClipperSection, CutPiecesOfEveryKindGoToTheCuttingOutput) {
  using Draw = std::function<void(ZaGiConveyorGeometry&)>;
  const ZaGePoint3d square[] = {{0, 0, 0}, {6, 0, 0}, {6, 2, 0}, {0, 2, 0}};
  const ZaGePoint3d pts[] = {{1, 0, 0}, {5, 0, 0}, {2, 1, 0}};
  const std::int32_t faces[] = {4, 0, 1, 2, 3};
  struct Row {
    const char* name;
    Draw draw;
    std::vector<std::string> kept, removed;
  } rows[] = {
      {"row of dots, one on the boundary",
       [](ZaGiConveyorGeometry& g) { g.rowOfDotsProc(11, {0, 0, 0}, {1, 0, 0}); },
       {"dots 4 (0,0,0)(1,0,0)"},
       {"dots 7 (4,0,0)(1,0,0)"}},
      {"polygon",
       [&](ZaGiConveyorGeometry& g) { g.polygonProc(4, square, nullptr, nullptr); },
       {"polygon 4 (0,0,0)(3,0,0)(3,2,0)(0,2,0) n- e-"},
       {"polygon 4 (3,0,0)(6,0,0)(6,2,0)(3,2,0) n- e-"}},
      {"point set",
       [&](ZaGiConveyorGeometry& g) { g.polypointProc(3, pts, nullptr, nullptr, nullptr, nullptr, nullptr, 0); },
       {"polypoint (1,0,0)(2,1,0) n- s0"},
       {"polypoint (5,0,0) n- s0"}},
      {"circle",
       [](ZaGiConveyorGeometry& g) { g.circleProc({3, 0, 0}, 1, {0, 0, 1}, nullptr); },
       {"arc (3,0,0) r1 n(0,0,1) s(0,1,0) w3.14159 t0 e-"},
       {"arc (3,0,0) r1 n(0,0,1) s(0,-1,0) w3.14159 t0 e-"}},
      {"ellipse",
       [](ZaGiConveyorGeometry& g) {
         g.ellipArcProc(ZaGeEllipArc3d({3, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1), nullptr, kZaGiArcSimple, nullptr);
       },
       {"ellipse (3,0,0) maj(2,0,0) min(0,1,0) [1.5708,4.71239] ends- t0 e-"},
       {"ellipse (3,0,0) maj(2,0,0) min(0,1,0) [4.71239,7.85398] ends- t0 e-"}},
      {"nurbs",
       [](ZaGiConveyorGeometry& g) { g.nurbsProc(ZaGeNurbCurve3d(ZaGeLineSeg3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(6, 0, 0)))); },
       {"nurbs 2"},
       {"nurbs 2"}},
      {"shell",
       [&](ZaGiConveyorGeometry& g) { g.shellProc(4, square, 5, faces, nullptr, nullptr, nullptr); },
       {"shell 4 (0,0,0)(3,0,0)(3,2,0)(0,2,0) [4 0 1 2 3] vis1011"},
       {"shell 4 (3,0,0)(6,0,0)(6,2,0)(3,2,0) [4 0 1 2 3] vis1110"}},
  };
  clip->enableAnalyticCurvesClipping(true);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    sink.calls.clear(), ghosts.calls.clear();
    clip->cuttingOutput(nullptr).setDestGeometry(ghosts);
    r.draw(in());
    EXPECT_EQ(sink.calls, r.kept);
    EXPECT_EQ(ghosts.calls, r.removed);
    // Without an attached cutting output nothing is cut away.
    sink.calls.clear(), ghosts.calls.clear();
    clip->cuttingOutput(nullptr).setDestGeometry(ZaGiEmptyGeometry::kVoid);
    r.draw(in());
    EXPECT_EQ(sink.calls, r.kept);
    EXPECT_TRUE(ghosts.calls.empty());
  }
}

// Catches removed areas that a non-cutting stage should have trimmed: the
// square 0..6 x -2..2 behind a cutting stage x <= 3 and a plain band
// |y| <= 1 leaves 3 x 2 visible and 3 x 2 cut away.
TEST_F(GiOrthoClipperSection, CutAwayAreasRespectTheOtherStages) {
  clip->cuttingOutput(nullptr).setDestGeometry(ghosts);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting);
  const ZaGePoint2d band[] = {{-10, -1}, {10, 1}};
  const std::int32_t count = 2;
  clip->pushClipStage(1, &count, 2, band, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 0, nullptr, nullptr);
  const ZaGePoint3d square[] = {{0, -2, 0}, {6, -2, 0}, {6, 2, 0}, {0, 2, 0}};
  in().polygonProc(4, square, nullptr, nullptr);
  const auto area = [](const std::vector<std::string>& calls, GiCallLog& log) {
    EXPECT_EQ(calls.size(), 1u);
    const std::vector<ZaGePoint3d>& p = log.lastPoints;
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(a) / 2;
  };
  EXPECT_NEAR(area(sink.calls, sink), 6.0, 1e-12);
  EXPECT_NEAR(area(ghosts.calls, ghosts), 6.0, 1e-12);
  for (const ZaGePoint3d& p : ghosts.lastPoints) {
    EXPECT_GE(p.x, 3.0 - 1e-12);
    EXPECT_LE(std::fabs(p.y), 1.0 + 1e-12);
  }
}


// Keeps the pixel x range of each image boundary it receives.
class ImageBounds : public GiCallLog {
 public:
  std::vector<std::pair<double, double>> xRanges;
  void rasterImageProc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiRasterImage*,
                       const ZaGePoint2d* b, std::uint32_t n, bool, double, double, double) override {
    double lo = 1e300, hi = -1e300;
    for (std::uint32_t i = 0; i < n; ++i) lo = std::min(lo, b[i].x), hi = std::max(hi, b[i].x);
    xRanges.emplace_back(lo, hi);
  }
};

// Catches images passed whole across a boundary, or cut in world instead
// of pixel coordinates: pixel centres start half a pixel in, so x <= 3 in
// the world is pixel x <= 2.5.
TEST_F(GiOrthoClipperSection, ImagesAreCutAlongTheirBoundary) {
  ImageBounds kept, removed;
  clip->output().setDestGeometry(kept);
  clip->cuttingOutput(nullptr).setDestGeometry(removed);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting);
  GiBlankImage image(10, 10);
  const ZaGePoint2d corners[2] = {{0, 0}, {10, 10}};
  for (std::uint32_t n : {0u, 2u}) {
    SCOPED_TRACE(n);
    kept.xRanges.clear(), removed.xRanges.clear();
    in().rasterImageProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &image, corners, n, false, 50, 50, 0);
    ASSERT_EQ(kept.xRanges.size(), 1u);
    EXPECT_NEAR(kept.xRanges[0].first, 0.0, 1e-12);
    EXPECT_NEAR(kept.xRanges[0].second, 2.5, 1e-12);
    ASSERT_EQ(removed.xRanges.size(), 1u);
    EXPECT_NEAR(removed.xRanges[0].first, 2.5, 1e-12);
    EXPECT_NEAR(removed.xRanges[0].second, 10.0, 1e-12);
  }
  clip->output().setDestGeometry(sink);
}

// Keeps each image boundary it receives, in pixel coordinates.
class ImageLoops : public GiCallLog {
 public:
  std::vector<std::vector<ZaGePoint2d>> loops;
  void rasterImageProc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiRasterImage*,
                       const ZaGePoint2d* b, std::uint32_t n, bool, double, double, double) override {
    loops.emplace_back(b, b + n);
  }
};
double imageLoopArea(const std::vector<ZaGePoint2d>& loop) {
  double a = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const ZaGePoint2d& p = loop[i];
    const ZaGePoint2d& q = loop[(i + 1) % loop.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2.0;
}

// Catches an image cut by a non-convex region that leaves as one image per
// convex piece, and a boundary that encodes a hole by a bridge edge cut as
// one polygon (the hole filled). The image spans world [0.5, 10.5] x
// [-0.5, 9.5]; an L of area 12 loses a strip of 0.5 x 4 to it (area 10);
// a 10 x 10 pixel boundary with a 2 x 2 hole cut at pixel x 2.5 keeps
// 2.5 x 10 = 25 and removes 7.5 x 10 - 4 = 71.
TEST_F(GiOrthoClipperSection, ImagesCutByRegionsAndHoledBoundariesStayOneImage) {
  ImageLoops kept, removed;
  clip->output().setDestGeometry(kept);
  GiBlankImage image(10, 10);
  const ZaGePoint2d ell[] = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  const std::int32_t count = 6;
  clip->pushClipStage(1, &count, 6, ell, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 0, nullptr, nullptr);
  in().rasterImageProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &image, nullptr, 0, false, 50, 50, 0);
  ASSERT_EQ(kept.loops.size(), 1u);
  EXPECT_NEAR(imageLoopArea(kept.loops[0]), 10.0, 1e-9);
  clip->popClipStage();

  kept.loops.clear();
  clip->cuttingOutput(nullptr).setDestGeometry(removed);
  keepLeftOf3(ZaGiOrthoClipperEx::kCSCutting);
  const ZaGePoint2d holed[] = {{0, 0}, {4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}, {0, 0}, {0, 10}, {10, 10}, {10, 0}};
  in().rasterImageProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &image, holed, 10, false, 50, 50, 0);
  ASSERT_EQ(kept.loops.size(), 1u);
  EXPECT_NEAR(imageLoopArea(kept.loops[0]), 25.0, 1e-9);
  ASSERT_EQ(removed.loops.size(), 1u);
  EXPECT_NEAR(imageLoopArea(removed.loops[0]), 71.0, 1e-9);
  clip->output().setDestGeometry(sink);
}

// Catches a boundary split into its loops in time that grows with the
// square of its points (a 10^5-point circle took minutes, a comb of as
// many points in 16666 loops as long while its holes were told apart and
// cut out) and hostile
// boundaries that hang or leak non-finite points: the circle about pixel
// (5, 5) of radius 4.5 cut at pixel x 2.5 keeps its segment,
// r^2 acos(d / r) - d sqrt(r^2 - d^2) with d = 2.5.
TEST_F(GiOrthoClipperSection, LargeAndHostileImageBoundaries) {
  ImageLoops kept;
  clip->output().setDestGeometry(kept);
  keepLeftOf3(0);
  GiBlankImage image(10, 10);
  const std::size_t n = 100000;
  const double r = 4.5, d = 2.5, pi = std::acos(-1.0);
  std::vector<ZaGePoint2d> circle;
  for (std::size_t i = 0; i < n; ++i)
    circle.emplace_back(5 + r * std::cos(2 * pi * double(i) / double(n)), 5 + r * std::sin(2 * pi * double(i) / double(n)));
  in().rasterImageProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &image, circle.data(), std::uint32_t(n), false, 50, 50, 0);
  double area = 0;
  for (const auto& loop : kept.loops) area += imageLoopArea(loop);
  EXPECT_NEAR(area, r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d), 1e-6);
  // A boundary that crosses itself all the way round, and one with NaN points.
  std::vector<ZaGePoint2d> zigzag, holes = circle;
  for (std::size_t i = 0; i < n; ++i) zigzag.emplace_back(i % 2 ? 9.0 : 1.0, 1 + 8.0 * double(i) / double(n));
  for (std::size_t i = 0; i < n; i += 7) holes[i] = ZaGePoint2d(std::nan(""), 1.0);
  // 16666 squares of side s hung from the corner of the square 0.5..9.5 by
  // edges walked there and back: x <= 2.5 keeps 2 x 9 less the squares' part.
  const std::size_t m = n / 6, side = std::size_t(std::ceil(std::sqrt(double(m))));
  const double step = 9.0 / double(side + 1), s = step / 2;
  std::vector<ZaGePoint2d> comb{{0.5, 0.5}};
  double combArea = 18.0;
  for (std::size_t k = 0; k < m; ++k) {
    const double x = 0.5 + step * double(k % side + 1) - step / 4, y = 0.5 + step * double(k / side + 1) - step / 4;
    comb.insert(comb.end(), {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}, {0.5, 0.5}});
    combArea -= s * std::clamp(2.5 - x, 0.0, s);
  }
  comb.insert(comb.end(), {{9.5, 0.5}, {9.5, 9.5}, {0.5, 9.5}});
  kept.loops.clear();
  in().rasterImageProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &image, comb.data(), std::uint32_t(comb.size()), false, 50, 50, 0);
  area = 0;
  for (const auto& loop : kept.loops) area += imageLoopArea(loop);
  EXPECT_NEAR(area, combArea, 1e-9);
  for (const auto* b : {&zigzag, &holes}) {
    kept.loops.clear();
    in().rasterImageProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &image, b->data(), std::uint32_t(b->size()), false, 50,
                         50, 0);
    for (const auto& loop : kept.loops)
      for (const ZaGePoint2d& p : loop) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  clip->output().setDestGeometry(sink);
}

}  // namespace zatest_GiOrthoClipperSectionTest
namespace zatest_GiOrthoClipperSectionTest {

}  // namespace zatest_GiOrthoClipperSectionTest
