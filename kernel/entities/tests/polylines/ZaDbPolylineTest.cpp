// The lightweight polyline: sparse arrays and editing, DWG and DXF forms
// with damaged counts, curve queries against reference values, reversal,
// transformation, explode and drawing.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "entities/polylines/ZaGiPolylineImplForDbPolyline.h"

namespace zatest_ZaDbPolylineTest {

// Builds an entity by appending the points in order. Bulges go in afterwards, when the indices
// they name already exist, and the list may be shorter than the points: {0.5} on three points
// bends the first segment and leaves the others straight.
ZaSmartPtr<ZaDbPolyline> pline(std::initializer_list<ZaGePoint2d> pts, std::initializer_list<double> bulges = {},
                               bool closed = false) {
  ZaSmartPtr<ZaDbPolyline> p = makeEnt<ZaDbPolyline>();
  unsigned i = 0;
  for (const ZaGePoint2d& v : pts) p->addVertexAt(i++, v);
  i = 0;
  for (double b : bulges) p->setBulgeAt(i++, b);
  p->setClosed(closed);
  return p;
}

// The cast is unchecked, which holds because the parameter type already fixes the class. Writing
// through the result bypasses the setters, so a test can build array states that the public
// methods would refuse or tidy up.
ZaDbPolylineImpl& implOf(ZaDbPolyline* p) {
  return *static_cast<ZaDbPolylineImpl*>(ZaDbSystemInternals::getImpl(p));
}

TEST(ZaDbPolyline, SparseArraysAndEditing) {
  // Declared first so that it is destroyed last, after the polylines declared below it.
  CurveFixture f;
  ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {1, 0}, {2, 0}});
  ZaDbPolylineImpl& r = implOf(p.get());
  EXPECT_TRUE(r.m_widths.empty());
  EXPECT_TRUE(r.m_bulges.empty());
  // A zero bulge at the end needs no storage, so the array stays empty. The first non-zero one
  // then creates it, with zeros filled in for the four vertices before it.
  p->addVertexAt(3, ZaGePoint2d(3, 0), 0.0);
  EXPECT_TRUE(r.m_bulges.empty());
  p->addVertexAt(4, ZaGePoint2d(4, 0), 0.5);
  EXPECT_EQ(r.m_bulges, (std::vector<double>{0, 0, 0, 0, 0.5}));
  p->setConstantWidth(2);
  // A pair equal to the constant width is not stored. The differing pair 1/3 then creates an array
  // just long enough to reach index 1, and slot 0 is filled with the constant 2 so that vertex 0
  // keeps its width.
  p->setWidthsAt(1, 2, 2);
  EXPECT_TRUE(r.m_widths.empty());
  p->setWidthsAt(1, 1, 3);
  ASSERT_EQ(r.m_widths.size(), 2u);
  EXPECT_EQ(r.m_widths[0].start, 2.0);
  // The new vertex comes with default widths and must read 0, not the constant 2. Vertex 3 lay
  // beyond the two stored pairs, so growing the array up to index 5 must not turn its 2 into 0.
  p->addVertexAt(5, ZaGePoint2d(5, 0));
  double s = -1, e = -1;
  p->getWidthsAt(5, s, e);
  EXPECT_EQ(s, 0.0);
  p->getWidthsAt(3, s, e);
  EXPECT_EQ(s, 2.0);
  // Six vertices exist by now, so 6 is the first index past the end.
  EXPECT_THROW(p->getBulgeAt(6), ZaError_InvalidIndex);
  EXPECT_ZA_ERROR(p->setConstantWidth(-1), eInvalidInput);
  ZaSmartPtr<ZaDbPolyline> one = pline({{0, 0}});
  EXPECT_ZA_ERROR(one->removeVertexAt(0), eDegenerateGeometry);
  // Trailing zero pairs go, so those vertices read the constant width.
  ZaSmartPtr<ZaDbPolyline> q = pline({{0, 0}, {1, 0}, {2, 0}});
  implOf(q.get()).m_constWidth = 2;
  implOf(q.get()).m_widths = {{1, 1}, {0, 0}, {0, 0}};
  implOf(q.get()).minimizeMemory();
  q->getWidthsAt(2, s, e);
  EXPECT_EQ(s, 2.0);
}

// Per-vertex widths win over a constant width; zero pairs count as none.
TEST(ZaDbPolyline, DwgWidthsAndIdentifiers) {
  CurveFixture f;
  // The last two fields are what the reader should hold. In the first row the constant 3 is
  // dropped in favour of the two pairs, and the count stays 2 although there are three vertices.
  // In the last row -1 comes back as 0.
  struct Row {
    const char* name;
    double constWidth;
    std::vector<ZaDbPolylineImpl::Widths> widths;
    double readConst;
    std::size_t readPairs;
  } rows[] = {
      {"pairs", 3, {{1, 2}, {2, 1}}, 0, 2},
      {"zero pairs", 2, {{0, 0}, {0, 0}}, 2, 0},
      {"negative", -1, {}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (ZaDb::DwgVersion v : {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1024}) {
      ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {1, 0}, {1, 1}}, {0.25});
      // Set through the fields because setConstantWidth refuses a negative value, and the writer
      // has to cope with one all the same.
      implOf(p.get()).m_constWidth = row.constWidth;
      implOf(p.get()).m_widths = row.widths;
      p->setVertexIdentifierAt(1, 7);
      // This vector is not of unit length, so the check below compares against what the source
      // polyline reports, not against these numbers.
      p->setNormal(ZaGeVector3d(0, 1, 1));
      p->setElevation(4);
      ZaSmartPtr<ZaDbPolyline> back = makeEnt<ZaDbPolyline>();
      streamRoundTrip(p.get(), back.get(), v);
      ZaDbPolylineImpl& r = implOf(back.get());
      EXPECT_EQ(r.m_constWidth, row.readConst);
      EXPECT_EQ(r.m_widths.size(), row.readPairs);
      EXPECT_EQ(r.m_points, implOf(p.get()).m_points);
      EXPECT_EQ(back->getBulgeAt(0), 0.25);
      // Identifiers travel in the stream only for versions above kDHL_1021. The 1014 and 1015
      // passes therefore read the default 0, and the 1024 pass reads 7.
      EXPECT_EQ(back->getVertexIdentifierAt(1), v > ZaDb::kDHL_1021 ? 7 : 0);
      EXPECT_EQ(back->elevation(), 4.0);
      EXPECT_PT_NEAR(back->normal(), p->normal(), 1e-15);
    }
  }
}

// A count the stream cannot hold fails the read cleanly; a file read
// always leaves two vertices.
TEST(ZaDbPolyline, DwgCountsAreChecked) {
  CurveFixture f;
  // A negative count, the largest 32-bit one, and a believable 3 for which the stream holds a
  // single point. The last can be caught only by comparing the count with the data or by running
  // out of it.
  for (std::int32_t count : {-5, 0x7fffffff, 3}) {
    SCOPED_TRACE(count);
    ZaBinaryData data;
    FileStream w;
    w.openW(data);
    w.wrInt16(0x10);
    w.wrInt32(count);
    w.wrInt32(count);
    w.wrPoint2d(ZaGePoint2d(1, 1));
    w.close();
    FileStream rd;
    rd.openR(&data);
    ZaDbPolylineImpl r;
    EXPECT_THROW(r.dwgInFields(&rd, true, ZaDbObjectId()), ZaError);
    // Throwing is not enough: the count must be limited before memory is reserved. At two doubles
    // a point, 0x7fffffff points would ask for about 32 GiB.
    EXPECT_LE(r.m_points.capacity(), 65535u);
  }
  ZaBinaryData data;
  FileStream w;
  w.openW(data);
  w.wrInt16(0);
  // This count matches the data, so the read succeeds, and the lone vertex is repeated to make the
  // second one.
  w.wrInt32(1);
  w.wrPoint2d(ZaGePoint2d(1, 2));
  w.close();
  FileStream rd;
  rd.openR(&data);
  ZaDbPolylineImpl r;
  r.dwgInFields(&rd, true, ZaDbObjectId());
  EXPECT_EQ(r.m_points, (std::vector<ZaGePoint2d>{{1, 2}, {1, 2}}));
}

TEST(ZaDbPolyline, DxfGroups) {
  CurveFixture f;
  ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {1, 0}, {1, 1}}, {0, 0.5}, true);
  // The same pair on all three vertices is written as one constant width, so group 43 appears with
  // 0.5 and there is no group 40.
  for (unsigned i = 0; i < 3; ++i) p->setWidthsAt(i, 0.5, 0.5);
  TestDxfFiler out;
  ASSERT_EQ(p->dxfOutFields(&out), eOk);
  ASSERT_NE(groupOf(out, 43), nullptr);
  EXPECT_EQ(groupOf(out, 43)->getDouble(), 0.5);
  EXPECT_EQ(groupOf(out, 40), nullptr);
  EXPECT_EQ(groupOf(out, 70)->getInt16(), 1);
  ZaSmartPtr<ZaDbPolyline> back = makeEnt<ZaDbPolyline>();
  // The filer that took the output serves as the input, so it has to go back to its start first.
  rewind(out);
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  EXPECT_EQ(back->numVerts(), 3u);
  EXPECT_EQ(back->getBulgeAt(1), 0.5);
  EXPECT_EQ(back->getConstantWidth(), 0.5);
  EXPECT_TRUE(back->isClosed());

  // A bulge before the first vertex and widths equal to the constant width.
  TestDxfFiler in;
  in.add(100).setString(L"AcDbPolyline");
  in.add(43).setDouble(1);
  // No vertex has been read yet, so this bulge has nothing to belong to. It must be dropped and
  // not carried over to the first point, which hasBulges checks below.
  in.add(42).setDouble(9);
  in.add(10).setPoint2d(ZaGePoint2d(3, 4));
  in.add(40).setDouble(1);
  in.add(41).setDouble(1);
  in.add(10).setPoint2d(ZaGePoint2d(5, 4));
  ZaSmartPtr<ZaDbPolyline> two = makeEnt<ZaDbPolyline>();
  ASSERT_EQ(two->dxfInFields(&in), eOk);
  ASSERT_EQ(two->numVerts(), 2u);
  EXPECT_FALSE(two->hasBulges());
  EXPECT_TRUE(implOf(two.get()).m_widths.empty());
  // A single vertex is doubled.
  TestDxfFiler single;
  single.add(100).setString(L"AcDbPolyline");
  single.add(10).setPoint2d(ZaGePoint2d(3, 4));
  ZaSmartPtr<ZaDbPolyline> one = makeEnt<ZaDbPolyline>();
  ASSERT_EQ(one->dxfInFields(&single), eOk);
  EXPECT_EQ(implOf(one.get()).m_points, (std::vector<ZaGePoint2d>{{3, 4}, {3, 4}}));

  // A modification that sends 43 with 40 and 41 keeps the constant width.
  TestDxfFiler bag;
  bag.type = ZaDb::kBagFiler;
  bag.add(43).setDouble(2);
  bag.add(10).setPoint2d(ZaGePoint2d(0, 0));
  // Unlike the pair in the earlier input, 1/3 differs from the constant 2, so its absence
  // afterwards comes from the presence of group 43 and not from the widths being equal.
  bag.add(40).setDouble(1);
  bag.add(41).setDouble(3);
  bag.add(10).setPoint2d(ZaGePoint2d(1, 0));
  ZaSmartPtr<ZaDbPolyline> mod = makeEnt<ZaDbPolyline>();
  ASSERT_EQ(mod->dxfInFields_R12(&bag), eOk);
  EXPECT_TRUE(implOf(mod.get()).m_widths.empty());
  EXPECT_EQ(mod->getConstantWidth(), 2.0);
}

// Reference values of the bulge-0.5 arc from (0,0) to (4,0) (radius 2.5,
// centre (2, 1.5)), computed once with numpy.
TEST(ZaDbPolyline, CurveQueriesMatchReference) {
  CurveFixture f;
  ZaSmartPtr<ZaDbPolyline> open = pline({{0, 0}, {4, 0}, {4, 3}}, {0.5});
  double d = 0, t = 0;
  ASSERT_EQ(open->getDistAtParam(1, d), eOk);
  // The sweep is 4·atan(0.5) = 1.85459 and the radius 2.5, which gives a length of 4.63648. The
  // straight side then adds 3.
  EXPECT_NEAR(d, 4.636476090008061, 1e-12);
  ASSERT_EQ(open->getDistAtParam(2, d), eOk);
  EXPECT_NEAR(d, 4.636476090008061 + 3, 1e-12);
  // Within a segment the parameter grows evenly with arc length, so distance 1 lies at 1 / 4.63648
  // = 0.21568. Distance 20 is beyond the total of about 7.64 and is refused.
  ASSERT_EQ(open->getParamAtDist(1, t), eOk);
  EXPECT_NEAR(t, 0.215681043229161, 1e-12);
  EXPECT_EQ(open->getParamAtDist(20, t), eInvalidInput);
  ZaGePoint3d pt;
  ASSERT_EQ(open->getPointAtParam(0.5, pt), eOk);
  // A positive bulge runs counterclockwise, so the arc dips below its chord by bulge times half
  // the chord, 0.5 · 2 = 1.
  EXPECT_PT_NEAR(pt, ZaGePoint3d(2, -1, 0), 1e-12);
  ASSERT_EQ(open->getPointAtParam(2, pt), eOk);
  EXPECT_PT_NEAR(pt, ZaGePoint3d(4, 3, 0), 1e-12);
  EXPECT_EQ(open->getPointAtParam(2.5, pt), eInvalidInput);
  ASSERT_EQ(open->getParamAtPoint(ZaGePoint3d(2, -1, 0), t), eOk);
  EXPECT_NEAR(t, 0.5, 1e-12);
  // The point may miss the curve slightly: 1e-7 is accepted and projected onto the segment, while
  // 1e-5 below is an error. The tolerance lies between the two.
  EXPECT_EQ(open->getParamAtPoint(ZaGePoint3d(4 + 1e-7, 1.5, 0), t), eOk);
  EXPECT_NEAR(t, 1.5, 1e-9);
  EXPECT_EQ(open->getParamAtPoint(ZaGePoint3d(4 + 1e-5, 1.5, 0), t), eInvalidInput);
  ZaGeVector3d v;
  // On an arc the derivative is taken by angle, not by curve parameter: its length is the radius
  // 2.5. By parameter it would be 2.5 · 1.85459 = 4.636. The second derivative points from the arc
  // to its centre with the same length.
  ASSERT_EQ(open->getFirstDeriv(0.5, v), eOk);
  EXPECT_PT_NEAR(v, ZaGeVector3d(2.5, 0, 0), 1e-12);
  ASSERT_EQ(open->getSecondDeriv(0.5, v), eOk);
  EXPECT_PT_NEAR(v, ZaGeVector3d(0, 2.5, 0), 1e-12);

  // The box 4 x 3 with its bottom side bulged outward, either way round.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    ZaSmartPtr<ZaDbPolyline> box = pline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {0.5}, true);
    if (reversed) {
      ASSERT_EQ(box->reverseCurve(), eOk);
    }
    double area = 0;
    ASSERT_EQ(box->getArea(area), eOk);
    // The rectangle gives 12 and the circular segment below it 2.5² / 2 · (1.85459 - 0.96) =
    // 2.7956. Reversal turns the direction round, yet the area must stay positive and equal.
    EXPECT_NEAR(area, 14.795595112510075, 1e-12);
    ASSERT_EQ(box->getEndParam(t), eOk);
    // Closing adds a fourth segment, so the end parameter equals the vertex count and its point is
    // the first vertex again. After reversal that is (0,3), formerly the last.
    EXPECT_EQ(t, 4.0);
    ASSERT_EQ(box->getPointAtParam(4, pt), eOk);
    EXPECT_PT_NEAR(pt, reversed ? ZaGePoint3d(0, 3, 0) : ZaGePoint3d(0, 0, 0), 1e-12);
  }
  // Bulge 1 is a half circle: chord 2, radius 1, length pi.
  ZaSmartPtr<ZaDbPolyline> half = pline({{0, 0}, {2, 0}}, {1});
  ASSERT_EQ(half->getDistAtParam(1, d), eOk);
  EXPECT_NEAR(d, kTestPi, 1e-12);
}

TEST(ZaDbPolyline, ReverseFollowsVertices) {
  CurveFixture f;
  for (bool shortArray : {false, true}) {
    SCOPED_TRACE(shortArray);
    ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {1, 0}, {2, 0}});
    // Both arrays describe the same curve. Simply turning the short one round would leave its
    // single entry at index 0, on the wrong segment, so the missing zeros have to be taken into
    // account.
    implOf(p.get()).m_bulges = shortArray ? std::vector<double>{0.5} : std::vector<double>{0.5, 0, 0};
    p->setWidthsAt(0, 1, 2);
    ASSERT_EQ(p->reverseCurve(), eOk);
    EXPECT_EQ(p->getBulgeAt(0), 0.0);
    // The bent segment ran from vertex 0 to vertex 1. In the new order it starts at vertex 1 and
    // is travelled the other way, so its bulge changes sign and its widths 1 to 2 become 2 to 1.
    EXPECT_EQ(p->getBulgeAt(1), -0.5);
    EXPECT_EQ(p->getBulgeAt(2), 0.0);
    double s = 0, e = 0;
    p->getWidthsAt(1, s, e);
    EXPECT_EQ(s, 2.0);
    EXPECT_EQ(e, 1.0);
    ZaGePoint2d first;
    p->getPointAt(0, first);
    EXPECT_EQ(first, ZaGePoint2d(2, 0));
  }
}

// Under the host's PLINEREVERSEWIDTHS a polyline of a database keeps its
// widths in place.
TEST(ZaDbPolyline, ReverseKeepsWidthsUnderHostSetting) {
  CurveFixture f;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  host.setPLINEREVERSEWIDTHS(true);
  ZaDbDatabaseImpl::getImpl(f.db.get())->setAppServices(&host);
  ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {1, 0}, {2, 0}});
  p->setWidthsAt(0, 1, 2);
  // The setting is reached through the polyline's database, so the polyline has to be appended
  // before it is reversed. It is then opened again for writing by its id.
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), p.detach());
  ZaSmartPtr<ZaDbPolyline> open = f.write<ZaDbPolyline>(id);
  ASSERT_EQ(open->reverseCurve(), eOk);
  double s = 0, e = 0;
  open->getWidthsAt(0, s, e);
  // The pair stays at index 0 although that index now holds the former last vertex, (2,0).
  EXPECT_EQ(s, 1.0);
  EXPECT_EQ(e, 2.0);
  ZaGePoint2d first;
  open->getPointAt(0, first);
  EXPECT_EQ(first, ZaGePoint2d(2, 0));
  // The open entity is let go before its database. The database goes while the host object is
  // still alive, since the host is declared later than the fixture and would otherwise be
  // destroyed first.
  open = nullptr;
  f.db = nullptr;  // before the classes of its entities
}

TEST(ZaDbPolyline, TransformAndExplode) {
  CurveFixture f;
  ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {2, 0}, {2, 2}}, {1}, true);
  p->setWidthsAt(1, 1, 1);
  p->setThickness(1);
  // Uneven scaling would turn the arc into an ellipse, which a bulge cannot express, so it is
  // refused. The width of exactly 2 after the next call shows that the refused one changed
  // nothing.
  EXPECT_EQ(p->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1))), eCannotScaleNonUniformly);
  ASSERT_EQ(p->transformBy(ZaGeMatrix3d::scaling(2)), eOk);
  double s = 0, e = 0;
  p->getWidthsAt(1, s, e);
  EXPECT_EQ(s, 2.0);
  EXPECT_EQ(p->thickness(), 2.0);
  ASSERT_EQ(p->transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis))), eOk);
  // Mirroring reverses the sense of turning, so the bulge changes sign. The vertices are now
  // (0,0), (-4,0) and (-4,4).
  EXPECT_EQ(p->getBulgeAt(0), -1.0);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(p->explode(pieces), eOk);
  ASSERT_EQ(pieces.length(), 3u);
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::cast(pieces[0].get());
  ASSERT_TRUE(arc);
  EXPECT_NEAR(arc->radius(), 2.0, 1e-12);
  ZaGePoint3d a, b;
  arc->getStartPoint(a);
  arc->getEndPoint(b);
  EXPECT_PT_NEAR(b, ZaGePoint3d(0, 0, 0), 1e-12);
  // An arc entity runs counterclockwise, while a bulge of -1 runs clockwise from (0,0) to (-4,0).
  // The exploded arc therefore has its ends swapped: it starts at the segment's end.
  EXPECT_PT_NEAR(a, ZaGePoint3d(-4, 0, 0), 1e-12);
  EXPECT_TRUE(ZaDbLine::cast(pieces[1].get()));
  // A bulge this small counts as straight, so the piece is a line and not an arc with a huge
  // radius.
  ZaSmartPtr<ZaDbPolyline> flat = pline({{0, 0}, {2, 0}}, {5e-7});
  pieces.setLogicalLength(0);
  ASSERT_EQ(flat->explode(pieces), eOk);
  EXPECT_TRUE(ZaDbLine::cast(pieces[0].get()));
}

// Golden draw logs: bulges as arcs, widths as outlines, the closing
// segment, and one run through every vertex with linetype generation.
// One pline call through the adaptor, which answers the vertices with
// their bulges and widths, the closed flag, PLINEGEN, the constant width
// and the elevation.
TEST(ZaDbPolyline, DrawLogs) {
  CurveFixture f;
  struct Row {
    const char* name;
    bool closed, plinegen;
    double width;
    std::string line;
  } rows[] = {
      {"open", false, false, 0,
       "pline from=0 n=0 (0,0 b=0.5 w=0/0) (4,0 b=0 w=0/0) (4,3 b=0 w=0/0) closed=0 gen=0 cw=0 elev=0"},
      {"closed", true, false, 0,
       "pline from=0 n=0 (0,0 b=0.5 w=0/0) (4,0 b=0 w=0/0) (4,3 b=0 w=0/0) closed=1 gen=0 cw=0 elev=0"},
      {"plinegen", false, true, 0,
       "pline from=0 n=0 (0,0 b=0.5 w=0/0) (4,0 b=0 w=0/0) (4,3 b=0 w=0/0) closed=0 gen=1 cw=0 elev=0"},
      {"wide", false, false, 1,
       "pline from=0 n=0 (0,0 b=0.5 w=1/1) (4,0 b=0 w=1/1) (4,3 b=0 w=1/1) closed=0 gen=0 cw=1 elev=0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {4, 0}, {4, 3}}, {0.5}, row.closed);
    p->setPlinegen(row.plinegen);
    if (row.width) p->setConstantWidth(row.width);
    GiDrawRecorder rec;
    rec.drawTop(p.get());
    std::vector<std::string> lines = rec.geometryLines();
    ASSERT_EQ(lines.size(), 1u);
    // Only the part before " {" is compared, so whatever the recorder adds after it does not
    // matter here. In the "wide" row the vertices answer 1/1 although only the constant width was
    // set.
    EXPECT_EQ(lines[0].substr(0, lines[0].find(" {")), row.line);
  }
}

// The 2D segments in the plane's coordinates, as the geometry interface's
// polyline adaptor hands them on: a line, and an arc by the bulge.
TEST(ZaDbPolyline, PlaneSegmentsThroughTheAdaptor) {
  CurveFixture f;
  ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {2, 0}, {2, 2}}, {1});
  ZaGiPolylineImplForDbPolyline adaptor(p.get());
  EXPECT_EQ(adaptor.numVerts(), 3u);
  EXPECT_EQ(adaptor.segType(0), ZaGiPolyline::kArc);
  ZaGeCircArc2d arc;
  adaptor.getArcSegAt(0, arc);
  EXPECT_TRUE(arc.center().isEqualTo(ZaGePoint2d(1, 0)));
  EXPECT_NEAR(arc.radius(), 1.0, 1e-12);
  const ZaGePoint2d middle = arc.evalPoint(0.5 * (arc.startAng() + arc.endAng()));
  // Centre and radius would be the same for a half circle on the other side of the chord. The
  // middle point tells them apart: (1,-1) for this bulge, (1,1) for the opposite one.
  EXPECT_TRUE(middle.isEqualTo(ZaGePoint2d(1, -1))) << middle.x << "," << middle.y;
  ZaGeLineSeg2d seg;
  adaptor.getLineSegAt(1, seg);
  EXPECT_EQ(seg.endPoint(), ZaGePoint2d(2, 2));
  // An open polyline of three vertices has two segments, so index 2 is out of range. Segment 1
  // exists but is straight, hence the different error when it is asked for as an arc.
  EXPECT_ZA_ERROR(adaptor.getLineSegAt(2, seg), eInvalidIndex);
  EXPECT_ZA_ERROR(adaptor.getArcSegAt(1, arc), eInvalidInput);
  ZaRxObjectPtr copy = adaptor.clone();
  // The clone refers to the same polyline object, not to a copy of it.
  EXPECT_EQ(static_cast<const ZaGiPolyline*>(copy.get())->getDbPolyline().get(), p.get());
}

TEST(ZaDbPolyline, SplitPieces) {
  CurveFixture f;
  auto vertsOf = [](const ZaRxObjectPtr& o) {
    ZaSmartPtr<ZaDbPolyline> p = ZaDbPolyline::cast(o.get());
    std::vector<ZaGePoint2d> out;
    for (unsigned i = 0; i < p->numVerts(); ++i) {
      ZaGePoint2d v;
      p->getPointAt(i, v);
      out.push_back(v);
    }
    return out;
  };
  ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  ZaArray<ZaRxObjectPtr> out;
  // Parameter 1.5 is halfway between vertices 1 and 2. The split point ends the first piece and
  // starts the second, so it appears in both.
  ASSERT_EQ(p->getSplitCurves(arrayOf<double>({1.5}), out), eOk);
  ASSERT_EQ(out.length(), 2u);
  EXPECT_EQ(vertsOf(out[0]), (std::vector<ZaGePoint2d>{{0, 0}, {1, 0}, {1.5, 0}}));
  EXPECT_EQ(vertsOf(out[1]), (std::vector<ZaGePoint2d>{{1.5, 0}, {2, 0}, {3, 0}}));
  // A split at either end cuts nothing off: the result is one whole piece, with no empty piece
  // beside it.
  for (double at : {0.0, 3.0}) {
    SCOPED_TRACE(at);
    out.setLogicalLength(0);
    ASSERT_EQ(p->getSplitCurves(arrayOf<double>({at}), out), eOk);
    EXPECT_EQ(out.length(), 1u);
  }
  out.setLogicalLength(0);
  // The point (1,1) is not on the curve, so the call fails and leaves the output empty.
  EXPECT_EQ(p->getSplitCurves(arrayOf<ZaGePoint3d>({ZaGePoint3d(1, 1, 0)}), out), eInvalidInput);
  EXPECT_EQ(out.length(), 0u);

  // A half circle split in its middle: two quarter arcs; widths 0 to 2
  // split into 0 to 1 and 1 to 2.
  ZaSmartPtr<ZaDbPolyline> half = pline({{0, 0}, {2, 0}}, {1});
  half->setWidthsAt(0, 0, 2);
  ASSERT_EQ(half->getSplitCurves(arrayOf<ZaGePoint3d>({ZaGePoint3d(1, -1, 0)}), out), eOk);
  ASSERT_EQ(out.length(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    ZaSmartPtr<ZaDbPolyline> q = ZaDbPolyline::cast(out[unsigned(k)].get());
    // Each piece sweeps a quarter circle, and the bulge is the tangent of a quarter of the sweep:
    // tan(pi / 8) = 0.41421.
    EXPECT_NEAR(q->getBulgeAt(0), 0.41421356237309503, 1e-12);
    double s = 0, e = 0;
    q->getWidthsAt(0, s, e);
    EXPECT_NEAR(s, k, 1e-12);
    EXPECT_NEAR(e, k + 1, 1e-12);
  }
}

// The identifiers' round-trip data is cut into 127-byte chunks; a rest of
// no bytes still gets its (empty) chunk.
TEST(ZaDbPolyline, IdentifierRoundTripData) {
  CurveFixture f;
  struct Row {
    std::size_t ids;
    std::vector<std::size_t> chunks;
  } rows[] = {{3, {16}}, {126, {127, 127, 127, 127, 0}}, {300, {127, 127, 127, 127, 127, 127, 127, 127, 127, 61}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ids);
    std::vector<std::int32_t> ids;
    // The values start at -50 and rise by 7, so negative numbers and numbers wider than one byte
    // both pass through the chunks.
    for (std::size_t i = 0; i < row.ids; ++i) ids.push_back(std::int32_t(i * 7 - 50));
    ZaSmartPtr<ZaResBuf> chain = zadbPlineIdsRoundTrip(ids);
    EXPECT_EQ(chain->getString(), ZaString(L"VERTEXIDENTIFIER"));
    std::vector<std::size_t> sizes;
    for (ZaSmartPtr<ZaResBuf> rb = chain->next(); rb; rb = rb->next()) sizes.push_back(rb->getBinaryChunk().length());
    EXPECT_EQ(sizes, row.chunks);
    std::vector<std::int32_t> back;
    ASSERT_TRUE(zadbPlineIdsFromRoundTrip(chain.get(), unsigned(row.ids), back));
    EXPECT_EQ(back, ids);
    // Fewer vertices than identifiers: zeros, then what fits.
    ASSERT_TRUE(zadbPlineIdsFromRoundTrip(chain.get(), 2, back));
    EXPECT_EQ(back, (std::vector<std::int32_t>{ids[0], ids[1]}));
  }
  ZaSmartPtr<ZaResBuf> bad = zadbPlineIdsRoundTrip({1, 2});
  ZaBinaryData wrong = bad->next()->getBinaryChunk();
  // A changed first byte must make the reader refuse the chain, and a refusal must leave the
  // caller's vector as it was.
  wrong[0] = 9;
  bad->next()->setBinaryChunk(wrong);
  std::vector<std::int32_t> untouched{4};
  EXPECT_FALSE(zadbPlineIdsFromRoundTrip(bad.get(), 2, untouched));
  EXPECT_EQ(untouched, std::vector<std::int32_t>{4});
}

TEST(ZaDbPolyline, IdentifiersSurviveAnOlderFile) {
  CurveFixture f;
  // The identifiers are parked in a record under the entity's extension dictionary, so both
  // classes have to be registered for the length of the test.
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  auto* p = new ZaDbPolyline;
  for (unsigned i = 0; i < 3; ++i) p->addVertexAt(i, ZaGePoint2d(i, 0));
  p->setVertexIdentifierAt(1, 42);
  ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), p);
  {
    ZaSmartPtr<ZaDbPolyline> w = f.write<ZaDbPolyline>(id);
    // Version 1015 has no place for identifiers in the entity itself, so this step moves them to
    // the extension dictionary. Clearing m_ids then stands for reading such a file back.
    w->convertForSave(ZaDb::kDHL_1015);
    EXPECT_FALSE(w->extensionDictionary().isNull());
    implOf(w.get()).m_ids.clear();
    // The stub already counts as composed, so the record's step runs here.
    implOf(w.get()).composeForLoad(w.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
    EXPECT_EQ(w->getVertexIdentifierAt(1), 42);
    // Once the identifiers are restored the parked data has served its purpose, and the dictionary
    // made for it must go as well.
    EXPECT_TRUE(w->extensionDictionary().isNull());
  }
}

TEST(ZaDbPolyline, Audit) {
  CurveFixture f;
  ZaSmartPtr<ZaDbPolyline> one = pline({{1, 2}});
  ZaAuditInfo fixing;
  fixing.setFixErrors(true);
  implOf(one.get()).audit(one.get(), &fixing);
  EXPECT_EQ(implOf(one.get()).m_points, (std::vector<ZaGePoint2d>{{1, 2}, {1, 2}}));
  ZaSmartPtr<ZaDbPolyline> p = pline({{0, 0}, {1, 0}, {2, 0}});
  implOf(p.get()).m_bulges = {0, 0, 0, 0.5, 1};
  implOf(p.get()).m_ids = {1, 2, 3, 4};
  ZaAuditInfo reporting;
  // Without the fix flag the audit counts the two overlong arrays, five bulges and four
  // identifiers on three vertices, but must leave them as they are.
  implOf(p.get()).audit(p.get(), &reporting);
  EXPECT_EQ(reporting.numErrors(), 2);
  EXPECT_EQ(implOf(p.get()).m_bulges.size(), 5u);
  implOf(p.get()).audit(p.get(), &fixing);
  // The count runs on from the first audit, which used the same object: one fix for the doubled
  // vertex, then one for each of the two trimmed arrays.
  EXPECT_EQ(fixing.numFixes(), 3);
  EXPECT_EQ(implOf(p.get()).m_bulges.size(), 3u);
  EXPECT_EQ(implOf(p.get()).m_ids.size(), 3u);
  // A resident polyline is audited through its record's slot, as the
  // database audit and recovery reach it.
  ZaSmartPtr<ZaDbPolyline> q = pline({{0, 0}, {1, 0}});
  implOf(q.get()).m_bulges = {0, 0, 1};
  ZaSmartPtr<ZaDbPolyline> resident = f.write<ZaDbPolyline>(f.db->append(f.db->modelSpaceId(), q.detach()));
  ZaAuditInfo slot;
  slot.setFixErrors(true);
  resident->audit(&slot);
  EXPECT_EQ(implOf(resident.get()).m_bulges.size(), 2u);
}

}  // namespace zatest_ZaDbPolylineTest
