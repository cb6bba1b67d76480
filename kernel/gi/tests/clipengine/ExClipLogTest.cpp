/*
 * Checks the log of calls that a clip space writes to a stream, first byte by byte and then by
 * playing it back. A live space with its log on answers queries or gathers sections, and the
 * results are flattened to plain numbers. A reader subclass then reads that stream into a fresh
 * space, lets the base class carry out the logged call and flattens the result the same way, so
 * the two sides compare by equality. For a replay the log is on before the shapes are made, and it
 * is closed and rewound before it is read. The last test feeds the reader hand-built streams that
 * are refused, replayed or cut short.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "gi/clipengine/ExClipSpace.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ExClipLogTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

std::vector<std::uint8_t> bytesOf(ZaStreamBuf* s) {
  std::vector<std::uint8_t> out(std::size_t(s->length()));
  // Writing leaves the position behind the last record, so reading has to start again from the
  // front.
  s->rewind();
  // An empty vector may give a null data pointer, so an empty stream is not read at all.
  if (!out.empty()) s->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

// The vector has to outlive the read. In calls such as streamOf(minimal).get() the temporary smart
// pointer lives to the end of the full expression, which covers the read it is passed to.
ZaSmartPtr<ZaFlatMemStream> streamOf(std::vector<std::uint8_t>& bytes) {
  return ZaFlatMemStream::createNew(bytes.data(), bytes.size());
}

// The last member makes n.p + d zero at the origin point: for o = (0, 3, 0) and n = (0, -1, 0) it
// is 3, so a point with y = 1 gives 2 and lies on the kept side, y <= 3.
Plane plane(ZaGePoint3d o, ZaGeVector3d n) { return {o, n, -n.dotProduct(o.asVector())}; }

// The header and end record alone, and a push record, byte for byte.
TEST(ExClipLog, StreamLayout) {
  ClipSpace space;
  ZaMemoryStreamPtr log = ZaMemoryStream::createNew(256);
  space.activateLog(log.get());
  ZaMemoryStreamPtr other = ZaMemoryStream::createNew(256);
  space.activateLog(other.get());  // ignored while active
  space.deactivateLog();
  // A second deactivation must not write a second end record; the expected bytes hold just one.
  space.deactivateLog();
  const std::vector<std::uint8_t> want = {0x45, 0x43, 0x4C, 0x30, 0xDD, 0xCC, 0xBB, 0xAA, 41, 0, 0, 0, 40, 0, 0, 0};
  EXPECT_EQ(bytesOf(log.get()), want);
  EXPECT_EQ(other->length(), 0u);
  ZaMemoryStreamPtr log2 = ZaMemoryStream::createNew(256);
  ClipPlane* p = space.createClipPlane();  // before the log: not recorded
  space.activateLog(log2.get());
  space.pushShape(p);
  const TolOverride twice{2.0, 2};
  // This one call has to leave two records, the override of 36 bytes and the plane of 68. With the
  // 12-byte header and the 12-byte push record before them they start at offsets 24 and 60.
  space.setClipPlane(p, plane({0, 0, 0}, {1, 0, 0}), &twice);
  space.deactivateLog();
  const std::vector<std::uint8_t> got = bytesOf(log2.get());
  ASSERT_EQ(got.size(), 12u + 12 + 36 + 68 + 4);
  // The identifier follows the 4-byte record code, at 12 + 4 = 16. It is copied out with memcpy
  // because the byte buffer promises no alignment for a 64-bit read.
  std::uint64_t id = 0;
  std::memcpy(&id, got.data() + 16, 8);
  EXPECT_EQ(got[12], 2);
  // The identifier is the address of the ClipShape base, so the pointer is converted to that type
  // first; the address of the derived object need not be the same.
  EXPECT_EQ(id, reinterpret_cast<std::uintptr_t>(static_cast<ClipShape*>(p)));
  EXPECT_EQ(got[24], 7);   // the override first
  EXPECT_EQ(got[60], 11);  // then the plane
  // A segment is its code and two points: 4 + 48 bytes after the record code.
  ZaMemoryStreamPtr log3 = ZaMemoryStream::createNew(256);
  space.activateLog(log3.get());
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  ClipIntervalChain in;
  space.clipCurve(&seg, in, nullptr, false);
  in.removeAll();
  space.deactivateLog();
  EXPECT_EQ(bytesOf(log3.get()).size(), 12u + 4 + 52 + 1 + 1 + 4);
  space.clear(true);
}

// Everything a test run asks of a space, as the answers it gets.
struct Answers {
  std::vector<int> checks;
  std::vector<std::vector<double>> intervals;
  std::vector<double> areas;
  // Doubles are compared exactly, without a tolerance: the replay must repeat the same arithmetic
  // on the same bits, not just come close.
  bool operator==(const Answers& o) const {
    return checks == o.checks && intervals == o.intervals && areas == o.areas;
  }
};

std::vector<double> flatten(const ClipIntervalChain& c) {
  std::vector<double> v;
  for (const ClipIntervalElem* iv = c.first; iv; iv = iv->next) {
    // Segment and parameter are folded into one number, so the middle of segment 1 becomes 1.5. A
    // missing end becomes -1e300 or 1e300, which keeps two numbers per interval and tells an open
    // end from a cut at 0.
    v.push_back(iv->from ? iv->from->segment + iv->from->param : -1e300);
    v.push_back(iv->to ? iv->to->segment + iv->to->param : 1e300);
  }
  return v;
}

double areaOf(const PolygonChainChain& l) {
  double a = 0.0;
  for (PolygonChainElem* c = l.first; c; c = c->next) {
    // Both marks are cleared so that computeArea works from the present points and not from a
    // value kept from before the cut. This changes the elements even though the list itself is
    // const.
    c->flags &= ~std::uint32_t(PolygonChain::kAreaValid | PolygonChain::kNormalValid);
    c->computeArea();
    a += c->area;
  }
  return a;
}

// The corners run counter-clockwise from (x0, y0). The polygon and its points come from the
// context's pools, and the caller takes the polygon over by appending it to a chain.
PolygonChainElem* square(ClipContext& ctx, double x0, double y0, double s) {
  PolygonChainElem* poly = ctx.newPolygon();
  for (const ZaGePoint3d& q : {ZaGePoint3d(x0, y0, 0), ZaGePoint3d(x0 + s, y0, 0), ZaGePoint3d(x0 + s, y0 + s, 0),
                               ZaGePoint3d(x0, y0 + s, 0)}) {
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = q;
    poly->append(p);
  }
  return poly;
}

// A reader that answers the queries as the space does and keeps the answers.
struct RecordingReader : ClipLogReader {
  Answers answers;
  bool logClipSpaceClipLineSegment(unsigned n, const ZaGePoint3d* pts, ClipIntervalChain& in,
                                   ClipIntervalChain* out) override {
    // The base class runs the query on the replayed space and fills the chains, so they can be
    // flattened only after it returns. The order, kept part and then ghosts, must match the order
    // in which the live run stores them.
    const bool r = ClipLogReader::logClipSpaceClipLineSegment(n, pts, in, out);
    answers.intervals.push_back(flatten(in));
    if (out) answers.intervals.push_back(flatten(*out));
    return r;
  }
  bool logClipSpaceClipLine(const ZaGePoint3d& o, const ZaGeVector3d& d, ClipIntervalChain& in,
                            ClipIntervalChain* out) override {
    const bool r = ClipLogReader::logClipSpaceClipLine(o, d, in, out);
    answers.intervals.push_back(flatten(in));
    return r;
  }
  bool logClipSpaceClipCurve(const ZaGeCurve3d* c, ClipIntervalChain& in, ClipIntervalChain* out,
                             bool postprocess) override {
    const bool r = ClipLogReader::logClipSpaceClipCurve(c, in, out, postprocess);
    answers.intervals.push_back(flatten(in));
    return r;
  }
  bool logClipSpaceClipPolygon(PolygonChainChain& list, PolygonChainChain* out) override {
    const bool r = ClipLogReader::logClipSpaceClipPolygon(list, out);
    answers.areas.push_back(areaOf(list));
    return r;
  }
  int logClipSpaceCheckAABB(const ZaGeExtents3d& e, unsigned short f) override {
    answers.checks.push_back(ClipLogReader::logClipSpaceCheckAABB(e, f));
    return answers.checks.back();
  }
  int logClipSpaceCheckPoint(const ZaGePoint3d& p, bool flag) override {
    answers.checks.push_back(ClipLogReader::logClipSpaceCheckPoint(p, flag));
    return answers.checks.back();
  }
};

// The golden comparison: a logged run replayed into a fresh space gives
// the same answers, ghosts and polygon cuts included.
TEST(ExClipLog, ReplayGivesTheSameAnswers) {
  Answers live;
  ZaMemoryStreamPtr log = ZaMemoryStream::createNew(4096);
  {
    ClipSpace space;
    space.activateLog(log.get());
    // Made while the log is on, so the stream also holds the creation that the fresh space needs.
    ClipPlane* a = space.createClipPlane();
    space.setClipPlane(a, plane({0, 0, 0}, {1, 0, 0}), nullptr);
    space.setGhostsGeneration(a, true);
    space.pushShape(a);
    ClipPlane* b = space.createClipPlane();
    space.setClipPlane(b, plane({0, 3, 0}, {0, -1, 0}), nullptr);
    space.pushShape(b);
    space.setGhostsOutputEnable(true);
    live.checks.push_back(space.checkAABBClip({{-1, -1, 0}, {1, 1, 0}}, 0));
    live.checks.push_back(space.checkPointClip({-1, 1, 0}, true));
    const ZaGePoint3d pl[3] = {{-2, 0, 0}, {2, 0, 0}, {2, 5, 0}};
    ClipIntervalChain in, ghosts;
    // The polyline crosses x = 0 halfway along segment 0 and y = 3 at 3/5 of segment 1, so the
    // kept run goes from 0.5 to 1.6 in the numbering of flatten.
    space.clipLineSegment(2, pl, in, &ghosts);
    live.intervals.push_back(flatten(in));
    live.intervals.push_back(flatten(ghosts));
    in.removeAll();
    ghosts.removeAll();
    // Here x reaches 0 at parameter 1 and y reaches 3 at parameter 2, so the line is kept between
    // them.
    space.clipLine({-1, 1, 0}, {1, 1, 0}, in, nullptr);
    live.intervals.push_back(flatten(in));
    in.removeAll();
    // The circle's top is (0, 3), where it touches the second plane and crosses the first at the
    // same point, a case in which a small difference in replay would show.
    const ZaGeCircArc3d circle(ZaGePoint3d(0, 1, 0), ZaGeVector3d(0, 0, 1), 2.0);
    space.clipCurve(&circle, in, nullptr, true);
    live.intervals.push_back(flatten(in));
    in.removeAll();
    const ZaGeLineSeg3d seg(ZaGePoint3d(-1, 1, 0), ZaGePoint3d(2, 2, 0));
    space.clipCurve(&seg, in, nullptr, false);
    live.intervals.push_back(flatten(in));
    in.removeAll();
    ZaGeKnotVector knots;
    // Seven knots fit four control points of degree 2 (4 + 2 + 1), and the curve's parameter runs
    // from 0 to 2.
    for (double k : {0, 0, 0, 1, 2, 2, 2}) knots.append(k);
    ZaGePoint3dArray cps;
    for (const ZaGePoint3d& q : {ZaGePoint3d(-2, 1, 0), ZaGePoint3d(1, 4, 0), ZaGePoint3d(2, -1, 0), ZaGePoint3d(3, 2, 0)})
      cps.append(q);
    ZaGeDoubleArray weights;
    for (double w : {1.0, 0.5, 2.0, 1.0}) weights.append(w);
    const ZaGeNurbCurve3d spline(2, knots, cps, weights, false);
    space.clipCurve(&spline, in, nullptr, false);
    live.intervals.push_back(flatten(in));
    in.removeAll();
    PolygonChainChain polys;
    // The square spans -1..4 both ways; the planes leave 0..4 by -1..3, an area of 16.
    polys.append(square(space, -1, -1, 5));
    space.clipPolygon(polys, nullptr);
    live.areas.push_back(areaOf(polys));
    polys.removeAll();
    space.deactivateShape(b);
    // The point is beyond y = 3 but on the kept side of x = 0, so the answer turns on whether the
    // deactivation was replayed too.
    live.checks.push_back(space.checkPointClip({1, 5, 0}, false));
    space.popShape(b, true);
    space.deactivateLog();
    space.clear(true);
  }
  // The live space is gone by now, so the addresses in the log serve only as keys that the reader
  // maps to shapes of its own.
  ClipSpace replayed;
  RecordingReader reader;
  log->rewind();
  EXPECT_TRUE(reader.read(log.get(), &replayed));
  EXPECT_TRUE(reader.answers == live);
  EXPECT_EQ(reader.answers.intervals.size(), 6u);
  EXPECT_GE(reader.answers.intervals[5].size(), 2u);  // the spline is cut
  // The spline starts at x = -2, on the dropped side, so its first kept interval must begin at a
  // real cut after parameter 0.
  EXPECT_GT(reader.answers.intervals[5][0], 0.0);
  EXPECT_EQ(reader.answers.checks.size(), 3u);
}

// Section loops of the flush, as (hole, area) with the points of open pieces.
std::vector<double> sectionsOf(const PolygonChainChain& closed, const ChainLinker<OpenPolygonalChain>& opened) {
  std::vector<double> out;
  for (PolygonChainElem* c = closed.first; c; c = c->next) {
    // Each closed contour gives two numbers, hole mark and area by the shoelace sum in x and y; z
    // is left out, which suits sections cut by a level plane.
    out.push_back((c->flags & PolygonChain::kFurtherContour) ? 1.0 : 0.0);
    double a = 0.0;
    for (ClipPointElem* p = c->first; p; p = p->next) {
      const ZaGePoint3d& q = (p->next ? p->next : c->first)->point;
      a += p->point.x * q.y - q.x * p->point.y;
    }
    out.push_back(std::fabs(0.5 * a));
  }
  for (OpenPolygonalChainElem* c = opened.first; c; c = c->next)
    for (ClipPointElem* p = c->first; p; p = p->next) out.insert(out.end(), {p->point.x, p->point.y, p->point.z});
  return out;
}

struct SectionReader : ClipLogReader {
  std::vector<std::vector<double>> flushes;
  bool logClipSpaceSectionFlush(bool flush, PolygonChainChain& closed, ChainLinker<OpenPolygonalChain>& opened,
                                bool wantClosed, bool wantOpened, bool releaseAll) override {
    const bool r = ClipLogReader::logClipSpaceSectionFlush(flush, closed, opened, wantClosed, wantOpened, releaseAll);
    flushes.push_back(sectionsOf(closed, opened));
    return r;
  }
};

// The same for sections: the contours' edge identifiers travel with the
// log, so the replayed flush gives the same cap, hole and open piece.
TEST(ExClipLog, ReplayGivesTheSameSections) {
  std::vector<std::vector<double>> live;
  ZaMemoryStreamPtr log = ZaMemoryStream::createNew(4096);
  {
    ClipSpace space;
    space.activateLog(log.get());
    ClipPlane* cut = space.createClipPlane();
    // Keeps z <= 1, so walls standing from z = 0 to 2 are cut at half height.
    space.setClipPlane(cut, plane({0, 0, 1}, {0, 0, -1}), nullptr);
    space.setAccumSections(cut, true, nullptr);
    space.pushShape(cut);
    space.setSectionOutputEnable(true);
    PolygonChainChain polys;
    int id = 0;
    auto wall = [&](ZaGePoint3d a, ZaGePoint3d b) {
      PolygonChainElem* poly = space.newPolygon();
      const ZaGePoint3d pts[4] = {a, b, b + ZaGeVector3d(0, 0, 2), a + ZaGeVector3d(0, 0, 2)};
      for (int j = 0; j < 4; ++j) {
        ClipPointElem* p = space.newPoint();
        p->point = pts[j];
        ChainElem<VertexData>* vd = space.newVertexData();
        // Each vertex names the edge that arrives and the edge that leaves: for id 4, vertex 0
        // gets 7 and 4. Since id grows by 4 per wall, walls that meet at a corner carry different
        // identifiers for the edge they share.
        vd->edgeIndex1 = id + (j + 3) % 4, vd->edgeIndex2 = id + j;
        p->vertexData = vd;
        poly->append(p);
      }
      id += 4;
      polys.append(poly);
    };
    for (double h : {3.0, 1.0})
      for (int i = 0; i < 4; ++i) {
        const ZaGePoint3d c[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
        wall(c[i], c[(i + 1) % 4]);
      }
    // This wall joins no other, so its cut stays an open piece from (10, 0, 1) to (12, 0, 1).
    wall({10, 0, 0}, {12, 0, 0});
    space.clipPolygon(polys, nullptr);
    polys.removeAll();
    PolygonChainChain closed;
    ChainLinker<OpenPolygonalChain> opened;
    space.flushSection(true, closed, opened, true, true, true);
    live.push_back(sectionsOf(closed, opened));
    closed.removeAll();
    opened.removeAll();
    space.deactivateLog();
  }
  // Two closed contours give 2 numbers each and the open piece 2 points of 3 coordinates. The
  // outer loop is 6 x 6 = 36 and comes first; the 2 x 2 loop follows, marked as a hole.
  ASSERT_EQ(live[0].size(), 4u + 6u);
  EXPECT_EQ(live[0][1], 36.0);
  EXPECT_EQ(live[0][2], 1.0);
  ClipSpace replayed;
  SectionReader reader;
  log->rewind();
  EXPECT_TRUE(reader.read(log.get(), &replayed));
  EXPECT_EQ(reader.flushes, live);
  // Once the read is over, the points the reader borrowed for polygons and flushed sections must
  // be back in the pool.
  EXPECT_EQ(replayed.pointPool().busyCount(), 0u);
}

// Catches a reader that accepts a wrong header or an unknown record, maps
// a new plane twice, or crashes on a truncated record.
TEST(ExClipLog, ReaderRefusesAndThrows) {
  ClipSpace space;
  ClipLogReader reader;
  std::vector<std::uint8_t> minimal = {0x45, 0x43, 0x4C, 0x30, 0xDD, 0xCC, 0xBB, 0xAA, 41, 0, 0, 0, 40, 0, 0, 0};
  EXPECT_TRUE(reader.read(streamOf(minimal).get(), &space));
  // A null stream counts as nothing to replay, not as an error.
  EXPECT_TRUE(reader.read(nullptr, &space));
  std::vector<std::uint8_t> magic = minimal;
  magic[3] = '1';
  EXPECT_FALSE(reader.read(streamOf(magic).get(), &space));
  std::vector<std::uint8_t> again = minimal;
  // Offset 12 is the first byte after the header, so this turns the end record into a second start
  // record.
  again[12] = 41;  // a start record inside the stream
  EXPECT_FALSE(reader.read(streamOf(again).get(), &space));
  // Two new-plane records of one identifier, one push, one end.
  std::vector<std::uint8_t> twice(minimal.begin(), minimal.begin() + 12);
  for (int code : {10, 10, 2}) {
    twice.insert(twice.end(), {std::uint8_t(code), 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0});
  }
  twice.insert(twice.end(), {40, 0, 0, 0});
  EXPECT_TRUE(reader.read(streamOf(twice).get(), &space));
  ASSERT_NE(space.firstShape(), nullptr);
  EXPECT_EQ(space.firstShape()->next, nullptr);
  // A line-segment record that claims 2^32 - 1 segments.
  std::vector<std::uint8_t> huge(minimal.begin(), minimal.begin() + 12);
  // No points follow the count, so the reader must meet the end of the stream rather than trust
  // the count for an allocation. In 32 bits the number of points, one more than the segments,
  // would wrap to 0.
  huge.insert(huge.end(), {20, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  try {
    reader.read(streamOf(huge).get(), &space);
    // Reached only if the read returns normally; FAIL leaves the test by a return, so the handler
    // below does not catch it.
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eEndOfFile);
  }
  std::vector<std::uint8_t> cut(minimal.begin(), minimal.begin() + 12);
  cut.insert(cut.end(), {26, 0, 0, 0, 1, 2, 3});
  EXPECT_THROW(reader.read(streamOf(cut).get(), &space), ZaError);
  // Both reads that threw must also have given back any points they had taken.
  EXPECT_EQ(space.pointPool().busyCount(), 0u);
  space.clear(true);
}

}  // namespace zatest_ExClipLogTest
