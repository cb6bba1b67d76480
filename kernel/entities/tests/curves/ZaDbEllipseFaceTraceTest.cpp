// The ellipse, the 3D face, the trace and solid, the curve base's
// extension hand-over and curves made from geometry curves, and the
// entities module's registration.
#include <gtest/gtest.h>

#include "database/filing/ZaDbDwgClassMap.h"

#include "EntCurveTestSupport.h"
#include "geometry/curves/ZaGeCachingCurve3d.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_ZaDbEllipseFaceTraceTest {

// Checks the entities through their public calls, through filer round trips, through the
// implementation objects where a state cannot be reached from outside, and through recorded draw
// calls. Where a test needs a fixture it is declared first, so it is destroyed after the smart
// pointers that follow it. Most entities stay outside a database; the R12 replacement and the last
// audit step append theirs, because both need an id. This helper gives the ellipse tests one
// shape: the major radius is 3 along x, so a ratio of 0.5 means radii 3 and 1.5, and the default
// range is the full turn.
ZaSmartPtr<ZaDbEllipse> ellipse(double ratio, double sa = 0.0, double ea = kTestTwoPi) {
  ZaSmartPtr<ZaDbEllipse> e = makeEnt<ZaDbEllipse>();
  e->set(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d(3, 0, 0), ratio, sa, ea);
  return e;
}

// ----- Ellipse -----
TEST(ZaDbEllipse, RatioBoundsAndAngles) {
  CurveFixture f;
  ZaSmartPtr<ZaDbEllipse> e = ellipse(0.5);
  // The limits have a little slack: 1 + 1e-10 and 1e-7 are taken, while 1 + 2e-10 and 0.99e-7 just
  // beyond them are refused with eInvalidInput.
  e->setRadiusRatio(1.0000000001);
  e->setRadiusRatio(1e-7);
  EXPECT_ZA_ERROR(e->setRadiusRatio(1.0000000002), eInvalidInput);
  EXPECT_ZA_ERROR(e->setRadiusRatio(0.99e-7), eInvalidInput);
  // The major axis (1, 0, 1) has a dot product of 1 with the normal z. The axis must be
  // perpendicular to the normal, so set refuses it.
  EXPECT_ZA_ERROR(e->set(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d(1, 0, 1), 0.5), eInvalidInput);
  // The angle seen from the centre is not the parameter: tan(param) = tan(angle) / ratio. Here
  // that is 1 / 0.5 = 2, and atan(2) = 1.10715.
  EXPECT_NEAR(ZaDbEllipse::paramFromAngle(kTestPi / 4, 0.5), 1.1071487177940904, 1e-15);
  // Equal start and end angles given to set mean the whole ellipse. The range becomes 0 to 2π and
  // does not stay at 1.0.
  ZaSmartPtr<ZaDbEllipse> full = ellipse(0.5, 1.0, 1.0);
  double s = -1, t = -1;
  full->getStartParam(s);
  full->getEndParam(t);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(t, kTestTwoPi);
  ZaSmartPtr<ZaDbEllipse> open = ellipse(0.5, 0.0, kTestPi);
  // Moving the start onto the end would leave an empty range, so it is refused. The start must
  // still be 0 afterwards, or moving the end to 2π below could not close the ellipse.
  EXPECT_EQ(open->setStartParam(kTestPi), eDegenerateGeometry);
  ASSERT_EQ(open->setEndParam(kTestTwoPi), eOk);
  EXPECT_TRUE(open->isClosed());
  // A negative start parameter is accepted, but the angles read back are positive and in order, so
  // callers need not unwrap them.
  ASSERT_EQ(open->setStartParam(-0.5), eOk);
  EXPECT_GT(open->startAngle(), 0.0);
  EXPECT_GE(open->endAngle(), open->startAngle());
}

// Arc lengths and parameters at lengths of the ellipse with radii 3 and 1.5,
// computed once with scipy's quad and brentq.
TEST(ZaDbEllipse, LengthQueriesMatchReference) {
  CurveFixture f;
  ZaSmartPtr<ZaDbEllipse> e = ellipse(0.5);
  // Distances count from the start point (3, 0). The speed there is the minor radius 1.5 and grows
  // from it, so parameter 0.5 lies 0.83 along, a little more than 0.5 * 1.5 = 0.75.
  const struct {
    double param, length;
  } lengths[] = {{0.5, 0.8315695564760337}, {1.0, 1.9884947963699973}, {2.0, 4.891611846172135},
                 {kTestPi, 7.266336165410757}};
  for (const auto& row : lengths) {
    SCOPED_TRACE(row.param);
    double d = 0;
    ASSERT_EQ(e->getDistAtParam(row.param, d), eOk);
    EXPECT_NEAR(d, row.length, 1e-8);
  }
  // The inverse query, at lengths that are not in the first table. Length 1.0 lies between the
  // rows 0.83 and 1.99, and its parameter 0.584 lies between 0.5 and 1.0 accordingly.
  const struct {
    double length, param;
  } params[] = {{1.0, 0.5837355388248499}, {4.0, 1.6933031521454238}};
  for (const auto& row : params) {
    SCOPED_TRACE(row.length);
    double p = 0;
    ASSERT_EQ(e->getParamAtDist(row.length, p), eOk);
    EXPECT_NEAR(p, row.param, 1e-8);
  }
  double area = 0;
  ASSERT_EQ(e->getArea(area), eOk);
  // π * 3 * 1.5 = 4.5π.
  EXPECT_NEAR(area, kTestPi * 4.5, 1e-12);
  ZaGeVector3d d1;
  // The derivative is taken by the parameter and is not normalised: (-3 sin t, 1.5 cos t) at π / 2
  // is (-3, 0), with the major radius as its length.
  e->getFirstDeriv(kTestPi / 2, d1);
  EXPECT_PT_NEAR(d1, ZaGeVector3d(-3, 0, 0), 1e-12);
}

TEST(ZaDbEllipse, SplitByParameters) {
  CurveFixture f;
  // Each piece ends at a given parameter. An open curve yields nothing past the last one, so its
  // tail appears when the end π is listed too. A closed curve has no natural start: one parameter
  // cannot cut it, and two give the piece between them and the piece that wraps round.
  struct Row {
    bool closed;
    std::vector<double> params;
    ZaResult result;
    std::vector<std::pair<double, double>> pieces;
  } rows[] = {
      {false, {1}, eOk, {{0, 1}}},
      {false, {1, kTestPi}, eOk, {{0, 1}, {1, kTestPi}}},
      {true, {1}, eGeneralModelingFailure, {}},
      {true, {1, 2}, eOk, {{1, 2}, {2, 1 + kTestTwoPi}}},
  };
  for (const Row& row : rows) {
    // The label packs both facts of a row into one number: 21 is two parameters on a closed
    // ellipse.
    SCOPED_TRACE(row.params.size() * 10 + row.closed);
    ZaSmartPtr<ZaDbEllipse> e = ellipse(0.5, 0.0, row.closed ? kTestTwoPi : kTestPi);
    ZaArray<double> params;
    for (double p : row.params) params.append(p);
    ZaArray<ZaRxObjectPtr> out;
    // In the failing row the list of pieces is empty, so the length check below also demands that
    // a refused split adds nothing.
    ASSERT_EQ(e->getSplitCurves(params, out), row.result);
    ASSERT_EQ(out.length(), row.pieces.size());
    for (std::size_t i = 0; i < row.pieces.size(); ++i) {
      double s = 0, t = 0;
      ZaDbEllipse::cast(out[i].get())->getStartParam(s);
      ZaDbEllipse::cast(out[i].get())->getEndParam(t);
      EXPECT_NEAR(s, row.pieces[i].first, 1e-12);
      // The wrapping piece keeps an end above a full turn, 1 + 2π or about 7.28, so that its end
      // stays greater than its start of 2.
      EXPECT_NEAR(t, row.pieces[i].second, 1e-12);
    }
  }
}

TEST(ZaDbEllipse, TransformsAndGeometryCurves) {
  CurveFixture f;
  // A newly made ellipse behaves as a circle of radius 1. Stretching x by 2 therefore gives the
  // major radius 2 and the ratio 1 / 2.
  ZaSmartPtr<ZaDbEllipse> e = makeEnt<ZaDbEllipse>();
  ASSERT_EQ(e->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1))), eOk);
  EXPECT_NEAR(e->majorRadius(), 2.0, 1e-12);
  EXPECT_NEAR(e->radiusRatio(), 0.5, 1e-12);
  // Mirroring across the plane x = 0 reverses the sense in which the curve runs. The ellipse
  // stores that sense in its normal, which has to turn from z to -z.
  ASSERT_EQ(e->transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis))), eOk);
  EXPECT_PT_NEAR(e->normal(), ZaGeVector3d(0, 0, -1), 1e-12);
  // Minor radius twice the major: the axes are exchanged, same points.
  ZaGeEllipArc3d tall(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 1, 2, 0, 1);
  ZaSmartPtr<ZaDbEllipse> g = makeEnt<ZaDbEllipse>();
  ASSERT_EQ(g->setFromZaGeCurve(tall), eOk);
  EXPECT_NEAR(g->radiusRatio(), 0.5, 1e-12);
  // The ratio may not exceed 1, so the major axis is now the one along y, and the same points have
  // parameters a quarter turn apart from the source's. The ends are therefore compared as points,
  // and the normal shows that the direction was kept.
  ZaGePoint3d a, b;
  g->getStartPoint(a);
  g->getEndPoint(b);
  EXPECT_PT_NEAR(a, tall.startPoint(), 1e-12);
  EXPECT_PT_NEAR(b, tall.endPoint(), 1e-12);
  EXPECT_PT_NEAR(g->normal(), ZaGeVector3d::kZAxis, 1e-12);
}

TEST(ZaDbEllipse, DxfAndDwgForms) {
  CurveFixture f;
  TestDxfFiler in;
  in.add(100).setString(L"AcDbEllipse");
  in.add(10).setPoint3d(ZaGePoint3d(1, 2, 3));
  in.add(11).setPoint3d(ZaGePoint3d(4, 0, 0));
  // A negative ratio is moved into the normal: -0.5 is read as 0.5 with the normal turned to -z,
  // as no group 210 is given here.
  in.add(40).setDouble(-0.5);
  ZaSmartPtr<ZaDbEllipse> e = makeEnt<ZaDbEllipse>();
  ASSERT_EQ(e->dxfInFields(&in), eOk);
  EXPECT_NEAR(e->radiusRatio(), 0.5, 1e-15);
  EXPECT_PT_NEAR(e->normal(), ZaGeVector3d(0, 0, -1), 1e-15);
  // A record without the major axis (11) or without the ratio (40) is refused instead of being
  // completed with a default.
  for (int missing : {11, 40}) {
    SCOPED_TRACE(missing);
    TestDxfFiler bad;
    bad.add(100).setString(L"AcDbEllipse");
    if (missing != 11) bad.add(11).setPoint3d(ZaGePoint3d(4, 0, 0));
    if (missing != 40) bad.add(40).setDouble(0.5);
    ZaSmartPtr<ZaDbEllipse> b = makeEnt<ZaDbEllipse>();
    EXPECT_ZA_ERROR(b->dxfInFields(&bad), eInvalidInput);
  }
  ZaSmartPtr<ZaDbEllipse> back = makeEnt<ZaDbEllipse>();
  streamRoundTrip(e.get(), back.get(), ZaDb::kDHL_1015);
  EXPECT_PT_NEAR(back->majorAxis(), ZaGeVector3d(4, 0, 0), 1e-15);
  EXPECT_PT_NEAR(back->center(), ZaGeVector3d(1, 2, 3).asPoint(), 1e-15);
  GiDrawRecorder rec;
  rec.drawTop(back.get());
  EXPECT_EQ(rec.geometryLines().size(), 1u);
}

// ----- 3D face -----
// For older drawings: a full tilted ellipse of major radius 4 becomes a
// closed polyline of 45 chords (ceil(2π / (2 acos(1 - 0.01 / 4)))) whose
// vertices lie on the curve and whose chords stay within 0.01; a quarter
// arc with a coarse deviation an open polyline of two chords.
TEST(ZaDbEllipse, DecomposedIntoPolylineForOlderDrawings) {
  CurveFixture f;
  const ZaGeVector3d normal = ZaGeVector3d(1, 1, 1).normal();
  const ZaGeVector3d major = ZaGeVector3d(1, -1, 0).normal() * 4;
  auto e = makeEnt<ZaDbEllipse>();
  e->set(ZaGePoint3d(1, 2, 3), normal, major, 0.5);
  // A colour other than the default, so that the check on the polyline shows the properties were
  // carried over.
  e->setColorIndex(5);
  ZaSmartPtr<ZaDb2dPolyline> p = ZaDbEllipseImpl::decomposeForR12(e.get(), 0.01);
  EXPECT_TRUE(p->isClosed());
  EXPECT_EQ(p->colorIndex(), 5);
  EXPECT_TRUE(p->normal().isEqualTo(normal, ZaGeTol(1e-12)));
  std::vector<ZaGePoint3d> world;
  for (auto it = p->vertexIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(it->entity().get());
    // The vertices are turned into world points, since the checks below measure against the centre
    // and axes of the tilted ellipse.
    world.push_back(p->vertexPosition(*v));
  }
  ASSERT_EQ(world.size(), 45u);
  // The first point is repeated at the end so that the loop covers the closing chord too: 46
  // points, 45 chords.
  world.push_back(world.front());
  for (std::size_t i = 0; i + 1 < world.size(); ++i) {
    SCOPED_TRACE(i);
    // On the curve: the ellipse's equation in its own frame.
    const ZaGeVector3d d = world[i] - ZaGePoint3d(1, 2, 3);
    // Both divisors are the length of the vector times the radius along it. The major vector has
    // length 4 and radius 4, giving 16; the cross product has length 4 as well, but the minor
    // radius is 2, giving 8.
    const double x = d.dotProduct(major) / 16, y = d.dotProduct(normal.crossProduct(major)) / 8;
    EXPECT_NEAR(x * x + y * y, 1.0, 1e-12);
    EXPECT_NEAR(d.dotProduct(normal), 0.0, 1e-12);
    // The chord's middle is no farther than the curve point halfway along.
    ZaGePoint3d halfway;
    // The vertices are evenly spaced in the parameter, so chord i has its curve point at (i + 0.5)
    // * 2π / 45. The widest gap is 4 * (1 - cos(π / 45)), about 0.0097; with 44 chords it would be
    // about 0.0102 and break the limit.
    ASSERT_EQ(e->getPointAtParam((double(i) + 0.5) * kTestTwoPi / 45, halfway), eOk);
    EXPECT_LE(halfway.distanceTo(world[i] + (world[i + 1] - world[i]) / 2), 0.01);
  }

  auto quarter = makeEnt<ZaDbEllipse>();
  quarter->set(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d(4, 0, 0), 0.5, 0, kTestPi / 2);
  // With a deviation of 0.5 a chord may span 2 acos(1 - 0.5 / 4), about 1.01. The quarter turn of
  // 1.57 needs 1.55 of these, rounded up to 2.
  ZaSmartPtr<ZaDb2dPolyline> open = ZaDbEllipseImpl::decomposeForR12(quarter.get(), 0.5);
  EXPECT_FALSE(open->isClosed());
  ZaGePoint3d end;
  ASSERT_EQ(open->getEndPoint(end), eOk);
  EXPECT_PT_NEAR(end, ZaGePoint3d(0, 2, 0), 1e-12);
  double last = 0;
  open->getEndParam(last);
  // The polyline's parameter counts its segments, so an end of 2.0 means two chords.
  EXPECT_EQ(last, 2.0);
}

// Saved to R12 the ellipse gives its place to its polyline, with its
// properties; later versions keep it.
TEST(ZaDbEllipse, PolylineInItsPlaceForR12) {
  CurveFixture f;
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1009, ZaDb::kDHL_1012}) {
    SCOPED_TRACE(int(version));
    ZaSmartPtr<ZaDbEllipse> e = ellipse(0.5);
    e->setColorIndex(3);
    // detach hands the ellipse over to the database. From here on it is reached through its id,
    // which is what the replacement has to keep.
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), e.detach());
    // The pointer opened for writing is a temporary that ends with this statement, before the same
    // id is opened for reading.
    f.write<ZaDbEntity>(id)->convertForSave(version, ZaDb::kDxf);
    ZaSmartPtr<ZaDbEntity> now = f.read<ZaDbEntity>(id);
    EXPECT_EQ(now->colorIndex(), 3);
    ZaSmartPtr<ZaDb2dPolyline> poly = ZaDb2dPolyline::cast(now.get());
    // The cast gives null for the later version, where the entity is still an ellipse, so one
    // comparison covers both outcomes.
    ASSERT_EQ(bool(poly), version == ZaDb::kDHL_1009);
    if (poly) {
      EXPECT_TRUE(poly->isClosed());
    }
  }
}

TEST(ZaDbFace, Planarity) {
  CurveFixture f;
  // Four corners in line are linear, and a fourth corner lifted to z = 1 above the other three is
  // not planar. Two coinciding corners do no harm as long as three distinct ones remain that are
  // not in line.
  struct Row {
    ZaGePoint3d c[4];
    ZaDb::Planarity planarity;
  } rows[] = {
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, ZaDb::kLinear},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, ZaDb::kNonPlanar},
      {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, ZaDb::kPlanar},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, ZaDb::kPlanar},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(&row - rows));
    ZaSmartPtr<ZaDbFace> face = makeEnt<ZaDbFace>();
    for (std::uint16_t i = 0; i < 4; ++i) face->setVertexAt(i, row.c[i]);
    ZaGePlane plane;
    ZaDb::Planarity p = ZaDb::kPlanar;
    // The call succeeds for linear and non-planar faces as well, so a caller has to look at the
    // planarity and not at the result.
    ASSERT_EQ(face->getPlane(plane, p), eOk);
    EXPECT_EQ(p, row.planarity);
  }
  ZaSmartPtr<ZaDbFace> face = makeEnt<ZaDbFace>();
  // Four corners and four edges are numbered 0 to 3, so 4 is the first index out of range.
  EXPECT_THROW(face->getVertexAt(4), ZaError_InvalidIndex);
  EXPECT_THROW(face->isEdgeVisibleAt(4), ZaError_InvalidIndex);
}

TEST(ZaDbFace, EdgeVisibilityInMeshOrder) {
  CurveFixture f;
  ZaDbFaceImpl impl;
  // The value has one bit per edge, and 5 hides edges 0 and 2. The 2 x 2 mesh lists these two
  // opposite edges first and edge 1 last, which is why 2 (bit 1) clears the fourth entry below.
  impl.m_invisibleEdges = 5;
  EXPECT_EQ(impl.meshEdgeVisibility(), (std::array<std::uint8_t, 4>{0, 0, 1, 1}));
  impl.m_invisibleEdges = 2;
  EXPECT_EQ(impl.meshEdgeVisibility(), (std::array<std::uint8_t, 4>{1, 1, 1, 0}));
}

// R2000 files: two flag bits, corner 0 without z, corners by default.
TEST(ZaDbFace, FilingForms) {
  CurveFixture f;
  ZaSmartPtr<ZaDbFace> face = makeEnt<ZaDbFace>();
  const ZaGePoint3d c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 2}, {0, 1, 2}};
  for (std::uint16_t i = 0; i < 4; ++i) face->setVertexAt(i, c[i]);
  // The value 9 has bits 0 and 3 set, matching the two edges hidden below; 0 stands for a face
  // with all its edges visible.
  for (std::uint8_t flags : {0, 9}) {
    SCOPED_TRACE(int(flags));
    // The same face serves both rounds, so the two edges are made visible again before the round
    // decides whether to hide them.
    face->makeEdgeVisibleAt(0);
    face->makeEdgeVisibleAt(3);
    if (flags) {
      face->makeEdgeInvisibleAt(0);
      face->makeEdgeInvisibleAt(3);
    }
    // The R2000 form is packed differently from the one before it, so both must give back the same
    // corners and edges.
    for (ZaDb::DwgVersion v : {ZaDb::kDHL_1014, ZaDb::kDHL_1015}) {
      ZaSmartPtr<ZaDbFace> back = makeEnt<ZaDbFace>();
      streamRoundTrip(face.get(), back.get(), v);
      for (std::uint16_t i = 0; i < 4; ++i) EXPECT_EQ(back->getVertexAt(i), c[i]);
      EXPECT_EQ(back->isEdgeVisibleAt(0), flags == 0);
      EXPECT_EQ(back->isEdgeVisibleAt(3), flags == 0);
      EXPECT_TRUE(back->isEdgeVisibleAt(1));
    }
    TestDxfFiler out;
    ASSERT_EQ(face->dxfOutFields(&out), eOk);
    // Group 70 is left out when no edge is hidden. A bag filer gets it in either case, as the
    // second half of this round shows.
    EXPECT_EQ(groupOf(out, 70) != nullptr, flags != 0);
    TestDxfFiler bag;
    bag.type = ZaDb::kBagFiler;
    ASSERT_EQ(face->dxfOutFields(&bag), eOk);
    EXPECT_NE(groupOf(bag, 70), nullptr);
  }
}

// ----- Trace and solid -----
TEST(ZaDbTrace, ShellsOfOutlines) {
  // The outline visits the corners in the order 0, 1, 3, 2, so a square given as a ring crosses
  // itself and becomes two triangles with a fifth vertex. A face takes its edge count plus that
  // many indices: the thick square has 6 faces of 5 entries, 30 in all, and the thick crossed one
  // 4 triangles and 6 sides, 4 * 4 + 6 * 5 = 46.
  struct Row {
    ZaGePoint3d c[4];
    double thickness;
    std::size_t vertices, faceList, base;
  } rows[] = {
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 0, 3, 4, 4},
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 0, 4, 5, 5},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, 5, 8, 8},
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 2, 8, 18, 4},
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 2, 8, 30, 5},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2, 10, 46, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(&row - rows));
    ZaDbTraceImpl t;
    for (int i = 0; i < 4; ++i) t.m_corners[i] = row.c[i];
    t.m_thickness = row.thickness;
    ZaDbTraceShells s = t.shells();
    EXPECT_EQ(s.vertices.size(), row.vertices);
    EXPECT_EQ(s.faces.size(), row.faceList);
    EXPECT_EQ(s.baseEntries, row.base);
    std::size_t edges = 0;
    // The walk steps from one count to the next over the indices between them. It relies on
    // positive counts, and their sum must equal the number of visibility flags, one for each edge
    // of each face.
    for (std::size_t i = 0; i < s.faces.size(); i += std::size_t(s.faces[i]) + 1) edges += std::size_t(s.faces[i]);
    EXPECT_EQ(s.visibility.size(), edges);
  }
  // The crossed outline meets at (0.5, 0.5).
  ZaDbTraceImpl bow;
  const ZaGePoint3d c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int i = 0; i < 4; ++i) bow.m_corners[i] = c[i];
  // The crossing point follows the four corners, at index 4.
  EXPECT_PT_NEAR(bow.shells().vertices[4], ZaGePoint3d(0.5, 0.5, 0), 1e-12);
}

TEST(ZaDbTrace, FillDecision) {
  const ZaGeVector3d z = ZaGeVector3d::kZAxis, side = ZaGeVector3d::kXAxis;
  // The first flag rules out filling by itself. With it set, the normal must lie along the view
  // direction, either way round, unless the second flag lifts that condition.
  EXPECT_FALSE(zaDbTraceFilled(false, true, z, z));
  EXPECT_TRUE(zaDbTraceFilled(true, false, z, -z));
  EXPECT_FALSE(zaDbTraceFilled(true, false, z, side));
  EXPECT_TRUE(zaDbTraceFilled(true, true, z, side));
}

TEST(ZaDbTrace, FilingAndPlanarity) {
  CurveFixture f;
  TestDxfFiler in;
  in.add(100).setString(L"AcDbTrace");
  in.add(10).setPoint3d(ZaGePoint3d(1, 2, 3));
  // The corners share one elevation, taken from corner 0, so the 9 here is dropped for 3. With the
  // normal -z the object's x axis points along -x: (4, 2) at elevation 3 becomes (-4, 2, -3) in
  // the world.
  in.add(11).setPoint3d(ZaGePoint3d(4, 2, 9));
  in.add(12).setPoint3d(ZaGePoint3d(1, 5, 9));
  in.add(13).setPoint3d(ZaGePoint3d(1, 2, 3));
  in.add(210).setVector3d(ZaGeVector3d(0, 0, -1));
  ZaSmartPtr<ZaDbSolid> solid = makeEnt<ZaDbSolid>();
  ASSERT_EQ(solid->dxfInFields(&in), eOk);
  EXPECT_PT_NEAR(solid->getPointAt(0), ZaGePoint3d(-1, 2, -3), 1e-12);
  EXPECT_PT_NEAR(solid->getPointAt(1), ZaGePoint3d(-4, 2, -3), 1e-12);
  EXPECT_THROW(solid->getPointAt(-1), ZaError_InvalidIndex);
  EXPECT_FALSE(solid->isPlanar());
  EXPECT_TRUE(makeEnt<ZaDbTrace>()->isPlanar());
  solid->setThickness(2);
  ZaSmartPtr<ZaDbSolid> back = makeEnt<ZaDbSolid>();
  streamRoundTrip(solid.get(), back.get(), ZaDb::kDHL_1015);
  for (int i = 0; i < 4; ++i) EXPECT_PT_NEAR(back->getPointAt(i), solid->getPointAt(i), 1e-12);
  EXPECT_EQ(back->thickness(), 2.0);
  TestDxfFiler r12;
  r12.ctrl = nullptr;
  TestController old;
  old.version = ZaDb::kDHL_1004;
  r12.ctrl = &old;
  // With the normal on z group 210 is not written, and at this old version the elevation goes out
  // in its own group 38.
  solid->setNormal(ZaGeVector3d::kZAxis);
  solid->dxfOutFields_R12(&r12);
  EXPECT_NE(groupOf(r12, 38), nullptr);
  EXPECT_EQ(groupOf(r12, 210), nullptr);
}

// ----- Curve base and module -----
class OffsetOnlyPE : public ZaDbCurvePE {
 public:
  // The other overrides return eInvalidInput, which differs from the curve's own
  // eNotImplementedYet, so a caller can tell that the call came through here. For the offset,
  // eNotImplementedYet means that the extension declines and the curve does the work itself.
  ZaResult answer = eNotImplementedYet;
  ZaResult getOrthoProjectedCurve(const ZaDbCurve*, const ZaGePlane&, ZaSmartPtr<ZaDbCurve>&) const override {
    return eInvalidInput;
  }
  ZaResult getProjectedCurve(const ZaDbCurve*, const ZaGePlane&, const ZaGeVector3d&,
                             ZaSmartPtr<ZaDbCurve>&) const override {
    return eInvalidInput;
  }
  ZaResult getOffsetCurves(const ZaDbCurve*, double, ZaArray<ZaRxObjectPtr>&) const override { return answer; }
  ZaResult extend(ZaDbCurve*, double) const override { return eInvalidInput; }
  ZaResult extend(ZaDbCurve*, bool, const ZaGePoint3d&) const override { return eInvalidInput; }
  ZaResult getSpline(const ZaDbCurve*, ZaSmartPtr<ZaDbEntity>&) const override { return eInvalidInput; }
  ZaResult getClosestPointTo(const ZaDbCurve*, const ZaGePoint3d&, ZaGePoint3d&, bool) const override {
    return eInvalidInput;
  }
  ZaResult getClosestPointTo(const ZaDbCurve*, const ZaGePoint3d&, const ZaGeVector3d&, ZaGePoint3d&,
                             bool) const override {
    return eInvalidInput;
  }
};

TEST(ZaDbCurve, ExtensionHandOver) {
  CurveFixture f;
  ZaSmartPtr<ZaDbCircle> c(new ZaDbCircle(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 5), kZaRxObjAttach);
  ZaGePoint3d p;
  ZaSmartPtr<ZaDbEntity> spline;
  // No extension is attached yet, so these answers come from the curve itself.
  EXPECT_EQ(c->getClosestPointTo(ZaGePoint3d::kOrigin, p), eNotImplementedYet);
  EXPECT_EQ(c->extend(1.0), eNotImplementedYet);
  EXPECT_EQ(c->getSpline(spline), eNotImplementedYet);
  EXPECT_EQ(c->reverseCurve(), eNotImplementedYet);
  ZaStaticRxObject<OffsetOnlyPE> pe;
  ZaDbCircle::desc()->addX(ZaDbCurvePE::desc(), &pe);
  ZaArray<ZaRxObjectPtr> out;
  // The extension declines with eNotImplementedYet, so the circle makes its own offset curve and
  // reports success.
  EXPECT_EQ(c->getOffsetCurves(1, out), eOk);
  EXPECT_EQ(out.length(), 1u);
  // An answer other than eNotImplementedYet is final and is passed on to the caller; the circle
  // does not try its own offset.
  pe.answer = eInvalidInput;
  EXPECT_EQ(c->getOffsetCurves(1, out), eInvalidInput);
  EXPECT_EQ(c->extend(1.0), eInvalidInput);
  // The extension lives on the stack, so it is taken off the class before the test returns. The
  // checks since addX are EXPECTs for the same reason: an ASSERT would leave early and skip this
  // line.
  ZaDbCircle::desc()->delX(ZaDbCurvePE::desc());
}

TEST(ZaDbCurve, CreateFromGeometryCurves) {
  CurveFixture f;
  ZaSmartPtr<ZaDbCurve> made;
  ZaGeCircArc3d full(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 2);
  ASSERT_EQ(ZaDbCurve::createFromZaGeCurve(full, made), eOk);
  EXPECT_TRUE(ZaDbCircle::cast(made.get()));
  // The range from 0 to 1 is not a full turn, so the same geometry class yields an arc here and a
  // circle above.
  ZaGeCircArc3d gap(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 2, 0, 1);
  ASSERT_EQ(ZaDbCurve::createFromZaGeCurve(gap, made), eOk);
  EXPECT_TRUE(ZaDbArc::cast(made.get()));
  ZaGeLineSeg3d seg(ZaGePoint3d::kOrigin, ZaGePoint3d(1, 0, 0));
  ASSERT_EQ(ZaDbCurve::createFromZaGeCurve(seg, made), eOk);
  EXPECT_TRUE(ZaDbLine::cast(made.get()));
  ZaSmartPtr<ZaDbCurve> none;
  const ZaGeLineSeg3d source(ZaGePoint3d::kOrigin, ZaGePoint3d(1, 0, 0));
  // The wrapper is judged by its own type: although it holds a line segment, which converts on its
  // own, it is refused and the output stays null.
  EXPECT_EQ(ZaDbCurve::createFromZaGeCurve(ZaGeCachingCurve3d(&source, 1e-3), none), eNotImplementedYet);
  EXPECT_FALSE(none);
}

TEST(ZaDbEntitiesModule, RegistersAndRemovesClasses) {
  EntityFixture f;
  ZaRxModule* module = zarxCreateModuleObject_For_ZaDbEntitiesModule(L"KV_DbEntities.qx");
  // The table below reads the class descriptors while it is built, so it has to follow this call;
  // without registration they are null, as the checks after uninitApp show.
  module->initApp();
  // With the DWG type numbers of their built-in slots.
  const struct {
    ZaRxClass* cls;
    const wchar_t* dxf;
    std::uint16_t type;
  } rows[] = {{ZaDbLine::desc(), L"LINE", 19},        {ZaDbArc::desc(), L"ARC", 17},
              {ZaDbCircle::desc(), L"CIRCLE", 18},    {ZaDbEllipse::desc(), L"ELLIPSE", 35},
              {ZaDbFace::desc(), L"3DFACE", 28},      {ZaDbSolid::desc(), L"SOLID", 31},
              {ZaDbTrace::desc(), L"TRACE", 32},      {ZaDbPolyline::desc(), L"LWPOLYLINE", 77},
              {ZaDb2dPolyline::desc(), L"POLYLINE", 15}, {ZaDb2dVertex::desc(), L"VERTEX", 10}};
  for (const auto& row : rows) {
    ASSERT_NE(row.cls, nullptr);
    SCOPED_TRACE(row.type);
    EXPECT_EQ(row.cls->dxfName(), ZaString(row.dxf));
    EXPECT_TRUE(row.cls->create());
    // The class map is checked in both directions, since a number could lead to the right class
    // while the class reports another number.
    EXPECT_EQ(zaDbDwgClassMap()->dwgType(row.cls), row.type);
    EXPECT_EQ(zaDbDwgClassMap()->getClass(row.type), row.cls);
  }
  EXPECT_TRUE(ZaDb2dVertex::desc()->isDerivedFrom(ZaDbVertex::desc()));
  EXPECT_TRUE(ZaDbLine::desc()->isDerivedFrom(ZaDbCurve::desc()));
  EXPECT_EQ(ZaDbCurve::desc()->name(), ZaString(L"AcDbCurve"));
  module->uninitApp();
  EXPECT_EQ(ZaDbLine::desc(), nullptr);
  EXPECT_EQ(ZaDbCurve::desc(), nullptr);
  // This comes last, as the module pointer is still needed for uninitApp.
  module->deleteModule();
}

// Golden draw logs: the face as a 2 x 2 mesh; a solid seen along its normal
// is filled, so a thick one sends its filled base before the prism; seen
// from the side only the prism; a crossed outline draws as two triangles.
TEST(ZaDbTrace, DrawLogs) {
  CurveFixture f;
  ZaSmartPtr<ZaDbFace> face = makeEnt<ZaDbFace>();
  GiDrawRecorder faceRec;
  faceRec.drawTop(face.get());
  EXPECT_EQ(faceRec.geometryLines(), std::vector<std::string>{"mesh 2x2 {c=ByLayer l=null lt=null lw=-1 ts=1 tr=0}"});
  GiDrawRecorder extents;
  // When extents are collected the face states its box instead of a mesh. Only corner 2 is moved
  // from the origin, so the box runs from there to (1, 2, 3).
  extents.regenType = kZaGiForExtents;
  face->setVertexAt(2, ZaGePoint3d(1, 2, 3));
  extents.drawTop(face.get());
  ASSERT_EQ(extents.geometryLines().size(), 1u);
  EXPECT_EQ(extents.geometryLines()[0], "setExtents (0,0,0) (1,2,3)");

  // The filled base refers to the prism's vertex list, so both shells report 8 vertices, and the
  // base has just the first 5 entries of the face list.
  struct Row {
    const char* name;
    ZaGeVector3d normal;
    double thickness;
    ZaGePoint3d corners[4];
    std::vector<std::string> shells;
  } rows[] = {
      {"thick along the view", ZaGeVector3d::kZAxis, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
       {"shell vertices=8 faceList=5", "shell vertices=8 faceList=30"}},
      {"thick from the side", ZaGeVector3d::kXAxis, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
       {"shell vertices=8 faceList=30"}},
      {"crossed", ZaGeVector3d::kZAxis, 0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       {"shell vertices=5 faceList=8"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbSolid> solid = makeEnt<ZaDbSolid>();
    solid->setNormal(row.normal);
    solid->setThickness(row.thickness);
    for (int i = 0; i < 4; ++i) solid->setPointAt(i, row.corners[i]);
    GiDrawRecorder rec;
    // Filling depends on the direction of view, so the solid is drawn through the viewport pass,
    // unlike the face above.
    rec.drawViewport(solid.get());
    std::vector<std::string> lines = rec.geometryLines();
    ASSERT_EQ(lines.size(), row.shells.size());
    // rfind with position 0 yields 0 only if the line starts with the expected text, so the traits
    // after it are ignored.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(row.shells[i], 0), 0u) << lines[i];
  }
}

TEST(ZaDbArc, TiltedParametersRoundTrip) {
  CurveFixture f;
  // The normal is not of unit length and is tilted, so the parameters have to survive the change
  // between the arc's own plane and the world.
  ZaSmartPtr<ZaDbArc> a(new ZaDbArc(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 1, 1), 2, 0.5, 2.5), kZaRxObjAttach);
  for (double t : {0.5, 1.0, 2.5}) {
    SCOPED_TRACE(t);
    ZaGePoint3d p;
    ASSERT_EQ(a->getPointAtParam(t, p), eOk);
    double back = 0;
    ASSERT_EQ(a->getParamAtPoint(p, back), eOk);
    EXPECT_NEAR(back, t, 1e-9);
  }
  ZaSmartPtr<ZaDbEllipse> e = makeEnt<ZaDbEllipse>();
  e->set(ZaGePoint3d(1, 1, 1), ZaGeVector3d(0, 0, 1), ZaGeVector3d(2, 0, 0), 0.5, 0.0, 2.0);
  double s = 0, t = 0;
  e->getStartParam(s);
  e->getEndParam(t);
  ZaGePoint3d mid;
  e->getPointAtParam((s + t) / 2, mid);
  double back = 0;
  ASSERT_EQ(e->getParamAtPoint(mid, back), eOk);
  EXPECT_NEAR(back, (s + t) / 2, 1e-9);
  // The point lies one unit above the centre, off the curve, and is refused instead of being
  // projected onto it.
  EXPECT_EQ(e->getParamAtPoint(ZaGePoint3d(1, 1, 2), back), eInvalidInput);
}

TEST(ZaDbEllipse, SplitByPoints) {
  CurveFixture f;
  ZaSmartPtr<ZaDbEllipse> closed = ellipse(0.5);
  ZaGePoint3d a, b;
  closed->getPointAtParam(1, a);
  closed->getPointAtParam(2, b);
  ZaArray<ZaRxObjectPtr> out;
  EXPECT_EQ(closed->getSplitCurves(arrayOf<ZaGePoint3d>({a}), out), eGeneralModelingFailure);
  ASSERT_EQ(closed->getSplitCurves(arrayOf<ZaGePoint3d>({a, b}), out), eOk);
  // Two pieces also show that the failed split before left nothing in the array.
  ASSERT_EQ(out.length(), 2u);
  double s = 0, t = 0;
  ZaDbEllipse::cast(out[1].get())->getStartParam(s);
  ZaDbEllipse::cast(out[1].get())->getEndParam(t);
  EXPECT_NEAR(s, 2, 1e-9);
  EXPECT_NEAR(t, 1 + kTestTwoPi, 1e-9);
  ZaSmartPtr<ZaDbEllipse> open = ellipse(0.5, 0.0, kTestPi);
  // Emptied so that the length check below speaks for this call alone. The point (0, 5) is off the
  // curve, whose minor radius is 1.5.
  out.setLogicalLength(0);
  EXPECT_EQ(open->getSplitCurves(arrayOf<ZaGePoint3d>({ZaGePoint3d(0, 5, 0)}), out), eGeneralModelingFailure);
  EXPECT_EQ(out.length(), 0u);
}

TEST(ZaDbEllipse, Audit) {
  CurveFixture f;
  ZaSmartPtr<ZaDbEllipse> e = ellipse(0.5);
  auto& r = *static_cast<ZaDbEllipseImpl*>(ZaDbSystemInternals::getImpl(e.get()));
  // Written straight into the geometry, since setRadiusRatio would refuse the resulting ratio of 6
  // / 3 = 2. The audit brings it back to 1.
  r.arc().setMinorRadius(6);
  ZaAuditInfo audit;
  audit.setFixErrors(true);
  r.audit(e.get(), &audit);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_NEAR(e->radiusRatio(), 1.0, 1e-15);
  // Set past the entity as well, because its own set turns equal angles into a full turn. The
  // audit object keeps counting, so this second error makes 2.
  r.arc().setAngles(1.0, 1.0);
  r.audit(e.get(), &audit);
  EXPECT_EQ(audit.numErrors(), 2);
  // Resident, the record's slot (the database audit's and recovery's) runs
  // it: a degenerate ellipse is erased.
  ZaSmartPtr<ZaDbEllipse> resident = f.write<ZaDbEllipse>(f.db->append(f.db->modelSpaceId(), e.detach()));
  // The angles are still equal and fixing is still on, so the ellipse can now be removed from the
  // database it belongs to.
  resident->audit(&audit);
  EXPECT_TRUE(resident->isErased());
}

// A geometry-library failure of the offset is the answer, and the output
// stays as it was.
TEST(ZaDbCurve, OffsetFailureLeavesOutput) {
  CurveFixture f;
  ZaSmartPtr<ZaDbEllipse> e = ellipse(0.5);
  ZaArray<ZaRxObjectPtr> out;
  // One entry is put in beforehand, so both an added curve and a cleared array would show in the
  // length.
  out.append(ZaRxObjectPtr(makeEnt<ZaDbLine>().get()));
  // The normal x lies in the plane of the ellipse instead of standing perpendicular to it, which
  // makes the offset fail.
  EXPECT_EQ(e->getOffsetCurvesGivenPlaneNormal(ZaGeVector3d::kXAxis, 0.5, out), eInvalidInput);
  EXPECT_EQ(out.length(), 1u);
  ZaSmartPtr<ZaDbFace> face = makeEnt<ZaDbFace>();
  EXPECT_FALSE(ZaDbCurve::cast(face.get()));
}

}  // namespace zatest_ZaDbEllipseFaceTraceTest
