#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "gi/nodes/GiHLRemoverImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_GiHLRemoverTest {

using Remover = ZaStaticRxObject<ZaGiHLRemoverImpl>;
using Interval = ZaGiHLRemoverImpl::Interval;

std::string seg(const ZaGePoint3d& a, const ZaGePoint3d& b) { return giPt(a) + giPt(b); }

// Keeps every two-point polyline it receives as "(a)(b)".
class SegmentSink : public GiCallLog {
 public:
  std::vector<std::string> segments;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                    std::int64_t marker) override {
    GiCallLog::polylineProc(n, p, nrm, ext, marker);
    segments.push_back(n == 2 ? seg(p[0], p[1]) : "polyline " + std::to_string(n));
  }
};

// An entry point wired through an enabled remover into a segment sink.
struct HlrChain {
  Remover node;
  ZaGiConveyorEntryPoint entry;
  SegmentSink sink;
  GiTestContext ctx;
  explicit HlrChain(bool linkSink = true) {
    node.input().addSourceNode(entry);
    if (linkSink) node.output().setDestGeometry(sink);
    node.setDrawContext(&ctx);
    node.enable(true);
  }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  void line(const ZaGePoint3d& a, const ZaGePoint3d& b) {
    const ZaGePoint3d pts[2] = {a, b};
    in().polylineProc(2, pts, nullptr, nullptr, -1);
  }
  // A one-face shell without edges: an occluder only.
  void face(std::vector<ZaGePoint3d> pts) {
    std::vector<std::int32_t> faces{std::int32_t(pts.size())};
    std::vector<std::uint8_t> hidden(pts.size(), 0);
    for (std::size_t i = 0; i < pts.size(); ++i) faces.push_back(std::int32_t(i));
    ZaGiEdgeData edges;
    edges.setVisibility(hidden.data());
    in().shellProc(std::int32_t(pts.size()), pts.data(), std::int32_t(faces.size()), faces.data(), &edges, nullptr,
                   nullptr);
  }
};

// Catches a segment cut at the wrong place against one triangle, a
// crossing of the triangle's plane not cut at the crossing, touching
// spans taken as hiding, and a mirrored depth convention that differs.
// Expected pieces are worked out by hand from the scene's coordinates.
TEST(GiHLRemoverHidden, SegmentAgainstOneTriangle) {
  struct Case {
    const char* name;
    std::vector<ZaGePoint3d> triangle;
    ZaGePoint3d a, b;
    bool invert;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // y = 0.5 meets the triangle's sides at x = 0.25 and 1.75.
      {"behind", {{0, 0, 1}, {2, 0, 1}, {1, 2, 1}}, {-1, 0.5, 0}, {3, 0.5, 0}, false,
       {"(-1,0.5,0)(0.25,0.5,0)", "(1.75,0.5,0)(3,0.5,0)"}},
      {"in front", {{0, 0, 1}, {2, 0, 1}, {1, 2, 1}}, {-1, 0.5, 2}, {3, 0.5, 2}, false, {"(-1,0.5,2)(3,0.5,2)"}},
      // The segment crosses z = 0 at its middle: only its far half hides.
      {"piercing", {{-1, -1, 0}, {5, -1, 0}, {2, 5, 0}}, {1, 1, -1}, {3, 1, 1}, false, {"(2,1,0)(3,1,1)"}},
      {"piercing mirrored", {{-1, -1, 0}, {5, -1, 0}, {2, 5, 0}}, {1, 1, 1}, {3, 1, -1}, true, {"(2,1,0)(3,1,-1)"}},
      {"behind mirrored", {{0, 0, -1}, {2, 0, -1}, {1, 2, -1}}, {-1, 0.5, 0}, {3, 0.5, 0}, true,
       {"(-1,0.5,0)(0.25,0.5,0)", "(1.75,0.5,0)(3,0.5,0)"}},
      // The apex touches y = 1 at one point only.
      {"touching", {{0, 0, 1}, {1, 1, 1}, {2, 0, 1}}, {-1, 1, 0}, {3, 1, 0}, false, {"(-1,1,0)(3,1,0)"}},
      {"wholly hidden", {{-5, -5, 1}, {5, -5, 1}, {0, 5, 1}}, {-1, 0, 0}, {1, 0, 0}, false, {}},
      // A line on the triangle itself: equal depths do not hide.
      {"on the face", {{0, 0, 1}, {2, 0, 1}, {1, 2, 1}}, {0.5, 0.5, 1}, {1.5, 0.5, 1}, false,
       {"(0.5,0.5,1)(1.5,0.5,1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HlrChain chain;
    chain.node.invertZ(c.invert);
    chain.face(c.triangle);
    chain.line(c.a, c.b);
    chain.node.process();
    EXPECT_EQ(chain.sink.segments, c.expected);
  }
}

// Catches a square's edge not split into two visible pieces by a
// triangle in front of it, the triangle's own edges hidden by itself, and
// faces reaching the destination.
TEST(GiHLRemoverHidden, SquareBehindTriangle) {
  HlrChain chain;
  const ZaGePoint3d square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  const std::int32_t squareFaces[5] = {4, 0, 1, 2, 3};
  chain.in().shellProc(4, square, 5, squareFaces, nullptr, nullptr, nullptr);
  // At y = 0 the triangle spans x = 0.75 to 1.25.
  const ZaGePoint3d tri[3] = {{0.5, -1, 1}, {1.5, -1, 1}, {1, 1, 1}};
  const std::int32_t triFaces[4] = {3, 0, 1, 2};
  chain.in().shellProc(3, tri, 4, triFaces, nullptr, nullptr, nullptr);
  chain.node.process();
  const std::vector<std::string> expected = {
      "(0,0,0)(0.75,0,0)",   "(1.25,0,0)(2,0,0)",   "(2,0,0)(2,2,0)",      "(2,2,0)(0,2,0)",
      "(0,2,0)(0,0,0)",      "(0.5,-1,1)(1.5,-1,1)", "(1.5,-1,1)(1,1,1)",   "(1,1,1)(0.5,-1,1)"};
  EXPECT_EQ(chain.sink.segments, expected);
  for (const std::string& call : chain.sink.calls) EXPECT_EQ(call.rfind("polyline 2 ", 0), 0u) << call;
}

// Catches hidden spans of neighbouring triangles that leave a gap where
// they meet (touching faces), and coincident faces that hide a line lying
// on them.
TEST(GiHLRemoverHidden, TouchingAndCoincidentFaces) {
  {
    SCOPED_TRACE("two triangles of one square");
    HlrChain chain;
    chain.face({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}});
    chain.face({{0, 0, 1}, {2, 2, 1}, {0, 2, 1}});
    chain.line({-1, 1, 0}, {3, 1, 0});
    chain.node.process();
    EXPECT_EQ(chain.sink.segments, (std::vector<std::string>{"(-1,1,0)(0,1,0)", "(2,1,0)(3,1,0)"}));
  }
  {
    SCOPED_TRACE("coincident faces with a line on them");
    HlrChain chain;
    chain.face({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    chain.face({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    chain.line({0.5, 0.5, 0}, {1.5, 1, 0});
    chain.node.process();
    EXPECT_EQ(chain.sink.segments, (std::vector<std::string>{"(0.5,0.5,0)(1.5,1,0)"}));
  }
}

// Catches a mesh whose cells do not hide or whose grid edges are lost.
TEST(GiHLRemoverHidden, MeshHidesAndKeepsItsEdges) {
  HlrChain chain;
  const ZaGePoint3d grid[4] = {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}};
  chain.in().meshProc(2, 2, grid, nullptr, nullptr, nullptr);
  chain.line({-1, 1, 0}, {3, 1, 0});
  chain.node.process();
  const std::vector<std::string> expected = {"(0,0,1)(2,0,1)", "(0,2,1)(2,2,1)", "(0,0,1)(0,2,1)",
                                             "(2,0,1)(2,2,1)", "(-1,1,0)(0,1,0)", "(2,1,0)(3,1,0)"};
  EXPECT_EQ(chain.sink.segments, expected);
}

// Catches a face's hole hiding what lies behind it: a line at y = 2
// under a square [0, 4]^2 with the hole [1, 3]^2 shows through the hole.
TEST(GiHLRemoverHidden, FaceHolesLetLinesThrough) {
  HlrChain chain;
  const ZaGePoint3d pts[8] = {{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}, {1, 1, 1}, {1, 3, 1}, {3, 3, 1}, {3, 1, 1}};
  const std::int32_t faces[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  const std::uint8_t noEdges[8] = {};
  ZaGiEdgeData edges;
  edges.setVisibility(noEdges);
  chain.in().shellProc(8, pts, 10, faces, &edges, nullptr, nullptr);
  chain.line({-1, 2, 0}, {5, 2, 0});
  chain.node.process();
  EXPECT_EQ(chain.sink.segments,
            (std::vector<std::string>{"(-1,2,0)(0,2,0)", "(1,2,0)(3,2,0)", "(4,2,0)(5,2,0)"}));
}

// Catches a vertical segment (a point in the view) output as more than
// one zero-length piece, or output though its nearer end is covered. Far
// from every face it is kept as it came.
TEST(GiHLRemoverHidden, PointInViewSegment) {
  HlrChain chain;
  chain.face({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
  chain.line({1, 1, -1}, {1, 1, -0.5});
  chain.line({3, 3, -1}, {3, 3, -0.5});  // in the face's box, outside the face
  chain.line({1, 1, -1}, {1, 1, 0.5});   // its nearer end is in front
  chain.line({10, 10, -1}, {10, 10, -0.5});
  chain.node.process();
  EXPECT_EQ(chain.sink.segments, (std::vector<std::string>{"(3,3,-1)(3,3,-1)", "(1,1,-1)(1,1,-1)",
                                                           "(10,10,-1)(10,10,-0.5)"}));
}

// Minimal recorder of the hidden-output bracket and obscured colour.
class HlrContextLog : public ZaGiHLRContext {
 public:
  std::vector<std::string>* log = nullptr;
  void getObscuredColor(ZaCmEntityColor& color) override { color = ZaCmEntityColor(9, 9, 9); }
  void beginHiddenOutput() override { log->push_back("begin"); }
  void endHiddenOutput() override { log->push_back("end"); }
};

// Catches hidden pieces not output first, not in the obscured colour, not
// bracketed by the context, or output for a back edge that runs exactly
// under a front triangle's edge.
TEST(GiHLRemoverHidden, HiddenOutput) {
  HlrChain chain;
  HlrContextLog context;
  context.log = &chain.sink.segments;
  chain.node.keepHidden(true);
  chain.node.setHLRemoverContext(&context);
  chain.ctx.effective.setTrueColor(ZaCmEntityColor(1, 2, 3));
  chain.face({{0, 0, 1}, {2, 0, 1}, {1, 2, 1}});
  chain.line({-1, 0.5, 0}, {3, 0.5, 0});
  chain.line({0, 0, 0}, {2, 0, 0});  // under the front triangle's edge
  chain.node.process();
  const std::vector<std::string> expected = {"begin", "(0.25,0.5,0)(1.75,0.5,0)", "end", "(-1,0.5,0)(0.25,0.5,0)",
                                             "(1.75,0.5,0)(3,0.5,0)"};
  EXPECT_EQ(chain.sink.segments, expected);
  // The log keeps the red part: 9 for the obscured colour, then 1.
  std::vector<std::string> colours;
  for (const std::string& entry : chain.ctx.traits.log)
    if (entry.rfind("color ", 0) == 0) colours.push_back(entry);
  EXPECT_EQ(colours, (std::vector<std::string>{"color 9", "color 1"}));
}

// Catches the merge and inversion of hidden intervals going wrong: a
// table of intervals merged with tolerance 1e-9 and the ranges left.
TEST(GiHLRemoverHidden, IntervalMerging) {
  struct Case {
    const char* name;
    std::vector<Interval> in;
    std::vector<Interval> merged;
    std::vector<Interval> inverted;
  };
  const std::vector<Case> cases = {
      {"within tolerance", {{0.2, 0.5}, {0.5 + 0.5e-9, 0.8}}, {{0.2, 0.8}}, {{0, 0.2}, {0.8, 1}}},
      {"disjoint, out of order", {{0.6, 0.7}, {0.1, 0.2}}, {{0.1, 0.2}, {0.6, 0.7}}, {{0, 0.1}, {0.2, 0.6}, {0.7, 1}}},
      {"bridging three", {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}, {0.15, 0.55}}, {{0.1, 0.6}}, {{0, 0.1}, {0.6, 1}}},
      {"contained", {{0.1, 0.9}, {0.3, 0.4}}, {{0.1, 0.9}}, {{0, 0.1}, {0.9, 1}}},
      {"past both ends", {{-0.5, 0.3}, {0.8, 1.5}}, {{-0.5, 0.3}, {0.8, 1.5}}, {{0.3, 0.8}}},
      {"all", {{-1, 2}}, {{-1, 2}}, {}},
      {"none", {}, {}, {{0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaGiHLRemoverImpl::IntervalMerger m;
    for (const Interval& iv : c.in) m.merge(iv, 1e-9);
    ASSERT_EQ(m.intervals().size(), c.merged.size());
    for (std::size_t i = 0; i < c.merged.size(); ++i) {
      EXPECT_NEAR(m.intervals()[i].start, c.merged[i].start, 1e-12);
      EXPECT_NEAR(m.intervals()[i].end, c.merged[i].end, 1e-8);
    }
    m.invertIntervals(0, 1, 1e-9);
    ASSERT_EQ(m.intervals().size(), c.inverted.size());
    for (std::size_t i = 0; i < c.inverted.size(); ++i) {
      EXPECT_NEAR(m.intervals()[i].start, c.inverted[i].start, 1e-8);
      EXPECT_NEAR(m.intervals()[i].end, c.inverted[i].end, 1e-12);
    }
  }
}

// Catches two triangles whose hidden spans meet within the tolerance
// leaving a sliver of the segment visible.
TEST(GiHLRemoverHidden, SpansMeetingWithinToleranceMerge) {
  HlrChain chain;
  // Over y in [-1, 1] the quadrilaterals hide x in [0.2, 0.5] and
  // [0.5 + 0.5e-9, 0.8] of the unit segment.
  const double gap = 0.5 + 0.5e-9;
  chain.face({{0.2, -1, 1}, {0.5, -1, 1}, {0.5, 1, 1}, {0.2, 1, 1}});
  chain.face({{gap, -1, 1}, {0.8, -1, 1}, {0.8, 1, 1}, {gap, 1, 1}});
  chain.line({0, 0, 0}, {1, 0, 0});
  chain.node.process();
  EXPECT_EQ(chain.sink.segments, (std::vector<std::string>{"(0,0,0)(0.2,0,0)", "(0.8,0,0)(1,0,0)"}));
}

// Catches a pass-through that changes primitives, lines that are not
// output whole without faces, and one-point polylines and infinite lines
// producing output.
TEST(GiHLRemover, LinksAndPlainLines) {
  HlrChain chain;
  chain.node.enable(false);
  chain.line({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(chain.sink.segments, (std::vector<std::string>{"(0,0,0)(1,1,1)"}));
  EXPECT_EQ(&chain.in(), &chain.sink);
  chain.node.enable(true);
  EXPECT_NE(&chain.in(), &chain.sink);
  chain.sink.segments.clear();
  const ZaGePoint3d three[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  chain.in().polylineProc(3, three, nullptr, nullptr, -1);
  chain.in().polylineProc(1, three, nullptr, nullptr, -1);
  chain.in().xlineProc(three[0], three[1]);
  chain.in().rayProc(three[0], three[1]);
  chain.line({5, 5, 5}, {6, 6, 6});
  EXPECT_TRUE(chain.sink.segments.empty());
  chain.node.process();
  EXPECT_EQ(chain.sink.segments,
            (std::vector<std::string>{"(0,0,0)(1,0,0)", "(1,0,0)(1,1,0)", "(5,5,5)(6,6,6)"}));
}

// Catches results freed though no destination is linked, a wrong count,
// and records left over after `freeResults`.
TEST(GiHLRemoverResults, KeptWithoutDestination) {
  HlrChain chain(false);
  std::uint32_t count = 7;
  ZaSmartPtr<ZaGiHlrResults> none = chain.node.hlrResults(&count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(none->next(), nullptr);
  chain.face({{0, 0, 1}, {2, 0, 1}, {1, 2, 1}});
  chain.line({-1, 0.5, 0}, {3, 0.5, 0});
  chain.line({5, 5, 5}, {6, 6, 6});
  chain.node.process();
  ZaSmartPtr<ZaGiHlrResults> results = chain.node.hlrResults(&count);
  EXPECT_EQ(count, 2u);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    results->start();
    ZaGiHlrResults::Data* first = results->next();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->visible.size(), 4u);
    EXPECT_EQ(seg(first->visible[2], first->visible[3]), "(1.75,0.5,0)(3,0.5,0)");
    EXPECT_TRUE(first->hidden.isEmpty());
    ASSERT_NE(results->next(), nullptr);
    EXPECT_EQ(results->next(), nullptr);
  }
  chain.node.freeResults();
  chain.node.output().setDestGeometry(chain.sink);
  chain.node.process();
  EXPECT_TRUE(chain.sink.segments.empty());
}

// Catches equal traits not shared (sub-entity traits set for every line)
// and different traits shared.
TEST(GiHLRemoverResults, EqualTraitsShared) {
  HlrChain chain(false);
  chain.line({0, 0, 0}, {1, 0, 0});
  chain.line({0, 1, 0}, {1, 1, 0});
  chain.ctx.effective.setLineWeight(ZaDb::LineWeight(50));
  chain.line({0, 2, 0}, {1, 2, 0});
  chain.node.process();
  ZaSmartPtr<ZaGiHlrResults> results = chain.node.hlrResults();
  ZaGiHlrResults::Data* a = results->next();
  ZaGiHlrResults::Data* b = results->next();
  ZaGiHlrResults::Data* c = results->next();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->traits, b->traits);
  EXPECT_NE(a->traits, c->traits);
  EXPECT_EQ(c->traits->lineWeight, 50);
  EXPECT_EQ(a->traits->plotStyleName, 0);
  chain.ctx.modified = 0;
  chain.node.outputData(*results, true);
  EXPECT_EQ(chain.ctx.modified, 2);
}

// Catches a drawable path recorded per record instead of per change, and
// the iterator not restoring it where it changed.
TEST(GiHLRemoverResults, DrawablePaths) {
  HlrChain chain(false);
  ZaDbStub* const ids[3] = {reinterpret_cast<ZaDbStub*>(0x10), reinterpret_cast<ZaDbStub*>(0x20),
                            reinterpret_cast<ZaDbStub*>(0x30)};
  ZaGiHlrDrawablePath a, b, sameAsA;
  a.append(ids[0]), a.append(ids[1]);
  sameAsA.append(ids[0]), sameAsA.append(ids[1]);
  b.append(ids[0]), b.append(ids[2]);
  const ZaGiHlrDrawablePath paths[3] = {a, sameAsA, b};
  for (int i = 0; i < 3; ++i) {
    chain.node.setCurrentDrawablePath(paths[i]);
    chain.line({0, double(i), 0}, {1, double(i), 0});
  }
  chain.node.setCurrentDrawablePath(ZaGiHlrDrawablePath());
  ZaSmartPtr<ZaGiHlrResults> results = chain.node.hlrResults();
  results->next();
  EXPECT_EQ(results->currentDrawablePath(), a);
  chain.node.setCurrentDrawablePath(ZaGiHlrDrawablePath());
  results->next();
  EXPECT_TRUE(results->currentDrawablePath().isEmpty());
  results->next();
  EXPECT_EQ(results->currentDrawablePath(), b);
}

// Catches degenerate input crashing or running away: zero-area faces,
// NaN and infinite points, faces with bad indices, and a few thousand
// segments over a grid of faces.
TEST(GiHLRemoverHidden, DegenerateInputStaysBounded) {
  HlrChain chain;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  chain.face({{0, 0, 1}, {1, 1, 1}, {2, 2, 1}});     // collinear
  chain.face({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});     // one point
  chain.face({{nan, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  chain.face({{-inf, -inf, 1}, {inf, -inf, 1}, {0, inf, 1}});
  const ZaGePoint3d pts[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::int32_t badFaces[8] = {3, 0, 1, 7, 3, 0, -2, 1};
  chain.in().shellProc(3, pts, 8, badFaces, nullptr, nullptr, nullptr);
  const std::int32_t overlong[2] = {9, 0};
  chain.in().shellProc(3, pts, 2, overlong, nullptr, nullptr, nullptr);
  chain.line({nan, 0, 0}, {1, 1, 0});
  chain.line({-1, 0.5, 0}, {3, 0.5, 0});
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j)
      chain.face({{double(i), double(j), 2}, {i + 0.9, double(j), 2}, {i + 0.9, j + 0.9, 2}});
  for (int k = 0; k < 3000; ++k) chain.line({-1, k * 0.01, 0}, {31, k * 0.009, 0});
  EXPECT_NO_THROW(chain.node.process());
  EXPECT_GT(chain.sink.segments.size(), 3000u);
}

// Catches workers sharing state: records processed by four threads on one
// work source come out as a single worker makes them.
TEST(GiHLRemoverHidden, ConcurrentWorkersAgree) {
  const auto fill = [](HlrChain& chain) {
    for (int i = 0; i < 20; ++i) chain.face({{double(i), 0, 1}, {i + 0.7, 0, 1}, {i + 0.3, 5, 1}});
    for (int k = 0; k < 400; ++k) chain.line({-1, k * 0.01, 0}, {21, 5 - k * 0.01, 0.5 + k * 0.01});
  };
  HlrChain single(false), shared(false);
  fill(single);
  fill(shared);
  single.node.process();
  shared.node.computeTolerances();
  ZaSmartPtr<ZaGiHlrResults> r = shared.node.hlrResults();
  ZaGiHLRemoverImpl::Proc proc;
  proc.end = 400;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&] { proc.apcEntryPoint(shared.node); });
  for (std::thread& t : threads) t.join();
  ZaSmartPtr<ZaGiHlrResults> expected = single.node.hlrResults();
  while (ZaGiHlrResults::Data* want = expected->next()) {
    ZaGiHlrResults::Data* got = r->next();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->visible, want->visible);
  }
}

// Catches the node classes not registered under their names.
TEST(GiHLRemover, RunTimeClasses) {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiHLRemover> remover;
  ScopedRxClass<ZaGiHlrResults> results;
  EXPECT_ZA_ERROR(ZaGiHLRemover::rxInit(), eExtendedError);
  ZaSmartPtr<ZaGiHLRemover> p = ZaGiHLRemover::createObject();
  ASSERT_FALSE(p.isNull());
  EXPECT_FALSE(p->enabled());
  EXPECT_NO_THROW(p->enable(true));
  EXPECT_TRUE(ZaGiHlrResults::pseudoConstructor().isNull());
}

}  // namespace zatest_GiHLRemoverTest
