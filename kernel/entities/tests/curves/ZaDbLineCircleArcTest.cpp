// The planar base, the line, the circle and the arc: normals, coordinate
// systems, filing forms, drawing and curve queries.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_ZaDbLineCircleArcTest {

// ----- Planar base -----
TEST(ZaDb2dEntityImpl, NormalSetAndTransform) {
  ZaDb2dEntityImpl p;
  // The setter stores a unit vector, so a normal of length 2 comes back as exactly +Z. The next
  // case, of length 1e-11, counts as having no direction and is refused with an error.
  p.setNormal(ZaGeVector3d(0, 0, 2));
  EXPECT_EQ(p.m_normal, ZaGeVector3d::kZAxis);
  EXPECT_ZA_ERROR(p.setNormal(ZaGeVector3d(0, 0, 1e-11)), eInvalidInput);
  p.m_thickness = 1.5;
  p.transformBy(ZaGeMatrix3d::scaling(2.0));
  EXPECT_DOUBLE_EQ(p.m_thickness, 3.0);
  // Mirroring in the XY plane sends +Z to -Z. The flip is carried by the normal alone, so the
  // thickness keeps its sign and stays 3.
  p.transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis)));
  EXPECT_EQ(p.m_normal, ZaGeVector3d(0, 0, -1));
  EXPECT_DOUBLE_EQ(p.m_thickness, 3.0);
  // Scaling z by 0 leaves the extrusion without length or direction: the thickness drops to 0 and
  // the normal keeps its last valid value instead of becoming a zero vector.
  p.transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 1, 0)));
  EXPECT_EQ(p.m_thickness, 0.0);
  EXPECT_EQ(p.m_normal, ZaGeVector3d(0, 0, -1));
}

// Unit normals stay, short ones become +Z, others are normalised; the
// entity X axis comes from world Y while |x| and |y| are below 1/64.
TEST(ZaDb2dEntityImpl, CheckNormalAndArbitraryAxis) {
  ZaAuditInfo audit;
  EXPECT_EQ(ZaDb::checkNormal(ZaGeVector3d(0, 0, 1), &audit, ZaDbObjectId()), ZaGeVector3d::kZAxis);
  EXPECT_EQ(ZaDb::checkNormal(ZaGeVector3d(0, 0, 0), &audit, ZaDbObjectId()), ZaGeVector3d::kZAxis);
  EXPECT_EQ(ZaDb::checkNormal(ZaGeVector3d(0, 0, 3), &audit, ZaDbObjectId()), ZaGeVector3d::kZAxis);
  ZaDb2dEntityImpl a, b;
  // The two normals lie on either side of the limit 1/64 = 0.015625. With x = 0.01 the entity X
  // axis is world Y cross normal, with x = 0.02 it is world Z cross normal.
  a.setNormal(ZaGeVector3d(0.01, 0, 1));
  b.setNormal(ZaGeVector3d(0.02, 0, 1));
  ZaGeVector3d xa = a.ecs().getCsXAxis(), xb = b.ecs().getCsXAxis();
  EXPECT_TRUE(xa.isParallelTo(ZaGeVector3d::kYAxis.crossProduct(a.m_normal)));
  EXPECT_TRUE(xb.isParallelTo(ZaGeVector3d::kZAxis.crossProduct(b.m_normal)));
}

// ----- Line -----
TEST(ZaDbLine, ParameterQueries) {
  CurveFixture f;
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0)), kZaRxObjAttach);
  double p = -1;
  EXPECT_EQ(line->getEndParam(p), eOk);
  EXPECT_EQ(p, 10.0);
  ZaGePoint3d pt;
  // Parameters on a line are distances from its start, here 0 to 10. Past the end the call reports
  // an error but still fills in the extrapolated point, so callers must look at the result code
  // and not at the point.
  EXPECT_EQ(line->getPointAtParam(12, pt), eInvalidInput);
  EXPECT_EQ(pt, ZaGePoint3d(12, 0, 0));
  EXPECT_EQ(line->getParamAtPoint(ZaGePoint3d(5, 0, 0), p), eOk);
  EXPECT_EQ(p, 5.0);
  EXPECT_EQ(line->getParamAtPoint(ZaGePoint3d(5, 1, 0), p), eInvalidInput);
  // A point 5e-11 before the start is within tolerance, and its parameter is pulled to exactly 0
  // instead of coming back slightly negative.
  EXPECT_EQ(line->getParamAtPoint(ZaGePoint3d(-5e-11, 0, 0), p), eOk);
  EXPECT_EQ(p, 0.0);
  // With coincident ends there is no direction to measure along, so even parameter 0, the start
  // itself, gives a degenerate geometry error.
  ZaSmartPtr<ZaDbLine> zero(new ZaDbLine(ZaGePoint3d(1, 1, 1), ZaGePoint3d(1, 1, 1)), kZaRxObjAttach);
  EXPECT_EQ(zero->getPointAtParam(0, pt), eDegenerateGeometry);
  ZaArray<ZaRxObjectPtr> out;
  EXPECT_EQ(zero->getSplitCurves(arrayOf<double>({1.0}), out), eDegenerateGeometry);
}

TEST(ZaDbLine, SplitByParameters) {
  CurveFixture f;
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0)), kZaRxObjAttach);
  // Parameters equal to an end, such as 0 and 10, add no empty piece. The order given is kept, not
  // sorted: 7 then 3 yields a middle piece running backwards from 7 to 3. One parameter out of
  // range fails the call and leaves the output empty, which the length check below covers for each
  // row.
  struct Row {
    std::vector<double> params;
    ZaResult result;
    std::vector<std::pair<double, double>> pieces;
  } rows[] = {
      {{3, 7}, eOk, {{0, 3}, {3, 7}, {7, 10}}},
      {{0, 3, 10}, eOk, {{0, 3}, {3, 10}}},
      {{11}, eInvalidInput, {}},
      {{7, 3}, eOk, {{0, 7}, {7, 3}, {3, 10}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.params.front());
    ZaArray<double> params;
    for (double d : row.params) params.append(d);
    ZaArray<ZaRxObjectPtr> out;
    ASSERT_EQ(line->getSplitCurves(params, out), row.result);
    ASSERT_EQ(out.length(), row.pieces.size());
    for (std::size_t i = 0; i < row.pieces.size(); ++i) {
      ZaSmartPtr<ZaDbLine> piece = ZaDbLine::cast(out[i].get());
      EXPECT_EQ(piece->startPoint().x, row.pieces[i].first);
      EXPECT_EQ(piece->endPoint().x, row.pieces[i].second);
    }
  }
}

TEST(ZaDbLine, OffsetAndGeometryCurve) {
  CurveFixture f;
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0)), kZaRxObjAttach);
  line->setColorIndex(3);
  ZaArray<ZaRxObjectPtr> out;
  // A positive distance moves the line towards normal cross direction: +Z cross +X is +Y, hence y
  // = 2. The result also takes over the colour of its source.
  ASSERT_EQ(line->getOffsetCurves(2, out), eOk);
  ZaSmartPtr<ZaDbLine> off = ZaDbLine::cast(out[0].get());
  EXPECT_EQ(off->startPoint(), ZaGePoint3d(0, 2, 0));
  EXPECT_EQ(off->endPoint(), ZaGePoint3d(10, 2, 0));
  EXPECT_EQ(off->colorIndex(), 3);
  // A plane whose normal runs along the line cannot contain the line, so there is no sideways
  // direction to offset in.
  EXPECT_EQ(line->getOffsetCurvesGivenPlaneNormal(ZaGeVector3d::kXAxis, 2, out), eInvalidInput);
  ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0));
  ZaSmartPtr<ZaDbLine> made = makeEnt<ZaDbLine>();
  // A bare segment carries no normal, so the line has to derive one perpendicular to itself: for a
  // segment along X this is +Y, not the default +Z.
  ASSERT_EQ(made->setFromZaGeCurve(seg), eOk);
  EXPECT_EQ(made->normal(), ZaGeVector3d(0, 1, 0));
  EXPECT_EQ(made->setFromZaGeCurve(ZaGeCircArc3d(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 1.0)),
            eWrongObjectType);
}

// R2000 files pair the points with a z flag; a tiny z keeps all three.
TEST(ZaDbLine, DwgPointPairForm) {
  CurveFixture f;
  struct Row {
    ZaGePoint3d a, b;
  } rows[] = {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {1, 1, 1e-300}}, {{1, 2, 3}, {-4, 5, 6}}};
  // Size of the first row's record, 0 until it is known. That row has both z values at 0 and so
  // gives the short form; the rows after it must come out longer, which proves that their z values
  // were written.
  std::size_t flatBytes = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.b.z);
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(row.a, row.b), kZaRxObjAttach);
    line->setThickness(-3);
    ZaSmartPtr<ZaDbLine> back = makeEnt<ZaDbLine>();
    ZaBinaryData bytes;
    streamRoundTrip(line.get(), back.get(), ZaDb::kDHL_1015, &bytes);
    EXPECT_EQ(back->startPoint(), row.a);
    EXPECT_EQ(back->endPoint(), row.b);
    // Comparing z as plain numbers catches 1e-300 being flattened to 0, a loss that a comparison
    // of points within a tolerance would let through.
    EXPECT_EQ(back->endPoint().z, row.b.z);
    EXPECT_EQ(back->thickness(), -3.0);
    if (!flatBytes) flatBytes = bytes.length();
    else EXPECT_GT(bytes.length(), flatBytes);
  }
}

TEST(ZaDbLine, DxfGroupsAndR12Elevation) {
  CurveFixture f;
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(1, 2, 3), ZaGePoint3d(4, 5, 6)), kZaRxObjAttach);
  TestDxfFiler out;
  ASSERT_EQ(line->dxfOutFields(&out), eOk);
  EXPECT_EQ(groupOf(out, 10)->getPoint3d(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(groupOf(out, 11)->getPoint3d(), ZaGePoint3d(4, 5, 6));
  // Zero thickness and a +Z normal are defaults and are left out of the record, so a reader must
  // supply them itself.
  EXPECT_EQ(groupOf(out, 39), nullptr);
  EXPECT_EQ(groupOf(out, 210), nullptr);
  ZaSmartPtr<ZaDbLine> back = makeEnt<ZaDbLine>();
  rewind(out);
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  EXPECT_EQ(back->endPoint(), ZaGePoint3d(4, 5, 6));

  // The elevation in group 38 applies to both ends, but only when no z was read. Without group 30
  // both ends get z = 5; with 30 = 7 the start keeps 7, the end keeps 0 and the elevation is
  // ignored.
  for (bool withZ : {false, true}) {
    SCOPED_TRACE(withZ);
    // The result-buffer form carries whole points in 10 and 11.
    TestDxfFiler r12;
    r12.type = ZaDb::kBagFiler;
    r12.add(10).setPoint3d(ZaGePoint3d(1, 2, 0));
    if (withZ) r12.add(30).setDouble(7);
    r12.add(11).setPoint3d(ZaGePoint3d(3, 4, 0));
    r12.add(38).setDouble(5);
    ZaSmartPtr<ZaDbLine> l = makeEnt<ZaDbLine>();
    ASSERT_EQ(l->dxfInFields_R12(&r12), eOk);
    EXPECT_EQ(l->startPoint().z, withZ ? 7.0 : 5.0);
    EXPECT_EQ(l->endPoint().z, withZ ? 0.0 : 5.0);
  }
}

TEST(ZaDbLine, DrawsTwoPointPolyline) {
  CurveFixture f;
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0)), kZaRxObjAttach);
  line->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1)));
  GiDrawRecorder rec;
  rec.drawTop(line.get());
  ASSERT_EQ(rec.geometryLines().size(), 1u);
  // A match of rfind at position 0 is a test for a prefix, so whatever the recorder appends after
  // the points does not matter. The x scale of 2 takes the end from 10 to 20.
  EXPECT_EQ(rec.geometryLines()[0].rfind("polyline (0,0,0) (20,0,0)", 0), 0u) << rec.geometryLines()[0];
}

// ----- Circle -----
// A tilted normal files the centre in entity coordinates.
TEST(ZaDbCircle, DxfCentreInEntityCoordinates) {
  CurveFixture f;
  for (double nz : {1.0, -1.0}) {
    SCOPED_TRACE(nz);
    ZaSmartPtr<ZaDbCircle> c(new ZaDbCircle(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 0, nz), 5), kZaRxObjAttach);
    TestDxfFiler out;
    ASSERT_EQ(c->dxfOutFields(&out), eOk);
    // For the normal -Z the entity axes are -X, +Y and -Z, so the world centre (1, 2, 3) is filed
    // as (-1, 2, -3). Reading needs the normal of group 210 to turn it back.
    EXPECT_EQ(groupOf(out, 10)->getPoint3d(), nz > 0 ? ZaGePoint3d(1, 2, 3) : ZaGePoint3d(-1, 2, -3));
    EXPECT_EQ(groupOf(out, 40)->getDouble(), 5.0);
    EXPECT_EQ(groupOf(out, 210) != nullptr, nz < 0);
    ZaSmartPtr<ZaDbCircle> back = makeEnt<ZaDbCircle>();
    rewind(out);
    ASSERT_EQ(back->dxfInFields(&out), eOk);
    EXPECT_PT_NEAR(back->center(), ZaGePoint3d(1, 2, 3), 1e-12);
    EXPECT_EQ(back->radius(), 5.0);
  }
}

TEST(ZaDbCircle, DwgNegativeRadiusReadsAsZero) {
  CurveFixture f;
  ZaSmartPtr<ZaDbCircle> c(new ZaDbCircle(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 1, 1), -2), kZaRxObjAttach);
  ZaSmartPtr<ZaDbCircle> back = makeEnt<ZaDbCircle>();
  streamRoundTrip(c.get(), back.get(), ZaDb::kDHL_1015);
  EXPECT_EQ(back->radius(), 0.0);
  EXPECT_PT_NEAR(back->center(), ZaGePoint3d(1, 2, 3), 1e-12);
  EXPECT_PT_NEAR(back->normal(), c->normal(), 1e-15);
}

TEST(ZaDbCircle, TransformAndUnevenCopy) {
  CurveFixture f;
  ZaSmartPtr<ZaDbCircle> c(new ZaDbCircle(ZaGePoint3d(1, 0, 0), ZaGeVector3d::kZAxis, 1), kZaRxObjAttach);
  c->setThickness(1);
  // The scale is uneven in space but even in the circle's plane, so it is accepted: the radius
  // doubles and the thickness, along Z, grows by 5.
  EXPECT_EQ(c->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 2, 5))), eOk);
  EXPECT_DOUBLE_EQ(c->radius(), 2.0);
  EXPECT_DOUBLE_EQ(c->thickness(), 5.0);
  ZaGeMatrix3d uneven = ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1));
  // A circle cannot become an ellipse in place, so the call fails and the radius stays 2. The
  // transformed copy may change type instead: an ellipse with half axes 4 along X and 2 along Y, a
  // ratio of 0.5.
  EXPECT_EQ(c->transformBy(uneven), eCannotScaleNonUniformly);
  EXPECT_DOUBLE_EQ(c->radius(), 2.0);
  ZaSmartPtr<ZaDbEntity> copy;
  ASSERT_EQ(c->getTransformedCopy(uneven, copy), eOk);
  ZaSmartPtr<ZaDbEllipse> e = ZaDbEllipse::cast(copy.get());
  ASSERT_TRUE(e);
  EXPECT_DOUBLE_EQ(e->majorRadius(), 4.0);
  EXPECT_NEAR(e->radiusRatio(), 0.5, 1e-12);
  EXPECT_TRUE(e->majorAxis().isParallelTo(ZaGeVector3d::kXAxis));
}

TEST(ZaDbCircle, ParametersSplitsAndOffsets) {
  CurveFixture f;
  ZaSmartPtr<ZaDbCircle> c(new ZaDbCircle(ZaGePoint3d(1, 1, 0), ZaGeVector3d::kZAxis, 5), kZaRxObjAttach);
  double p = -1;
  // From the centre (1, 1) the point lies straight down at distance 5, an angle of 3π/2. A point
  // 0.001 off the circle is refused, and so is the centre, which has no angle.
  EXPECT_EQ(c->getParamAtPoint(ZaGePoint3d(1, -4, 0), p), eOk);
  EXPECT_NEAR(p, 4.71238898038469, 1e-12);
  EXPECT_EQ(c->getParamAtPoint(ZaGePoint3d(1, -4.001, 0), p), eInvalidInput);
  EXPECT_EQ(c->getParamAtPoint(ZaGePoint3d(1, 1, 0), p), eInvalidInput);
  ZaArray<ZaRxObjectPtr> out;
  // A closed curve cut at two parameters gives two arcs, the second running from 2 through the
  // zero angle to 1. A single cut cannot divide it, so the one point passed further down is
  // refused.
  ASSERT_EQ(c->getSplitCurves(arrayOf<double>({1.0, 2.0}), out), eOk);
  ASSERT_EQ(out.length(), 2u);
  EXPECT_DOUBLE_EQ(ZaDbArc::cast(out[1].get())->startAngle(), 2.0);
  EXPECT_DOUBLE_EQ(ZaDbArc::cast(out[1].get())->endAngle(), 1.0);
  out.setLogicalLength(0);
  EXPECT_EQ(c->getSplitCurves(arrayOf<ZaGePoint3d>({ZaGePoint3d(6, 1, 0)}), out), eInvalidInput);
  EXPECT_EQ(c->getOffsetCurves(-5, out), eInvalidInput);
  ASSERT_EQ(c->getOffsetCurves(-4, out), eOk);
  EXPECT_DOUBLE_EQ(ZaDbCircle::cast(out[0].get())->radius(), 1.0);
  // The sign is opposite to that of the plain offset: there -4 shrinks the radius from 5 to 1,
  // here +1 about the circle's own normal shrinks it to 4. Results are appended, hence index 1.
  ASSERT_EQ(c->getOffsetCurvesGivenPlaneNormal(ZaGeVector3d::kZAxis, 1, out), eOk);
  EXPECT_DOUBLE_EQ(ZaDbCircle::cast(out[1].get())->radius(), 4.0);
}

// ----- Arc -----
TEST(ZaDbArc, WrappingArcParameters) {
  CurveFixture f;
  // The arc runs from 350 to 10 degrees. Its parameters must increase, so the end is 10 degrees
  // plus a full turn, and the point at angle 0 has parameter 2π.
  ZaSmartPtr<ZaDbArc> a(new ZaDbArc(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 2, 6.1086523819801535,
                                    0.17453292519943295),
                        kZaRxObjAttach);
  double p = 0;
  a->getEndParam(p);
  EXPECT_NEAR(p, 6.457718232379019, 1e-12);
  ASSERT_EQ(a->getParamAtPoint(ZaGePoint3d(2, 0, 0), p), eOk);
  EXPECT_NEAR(p, kTestTwoPi, 1e-12);
  ZaGePoint3d pt;
  // An angle below the start parameter is still accepted where it lies on the arc after a full
  // turn is added. The split at 0.05 below relies on the same rule.
  ASSERT_EQ(a->getPointAtParam(0.1, pt), eOk);
  EXPECT_PT_NEAR(pt, ZaGePoint3d(2 * std::cos(0.1), 2 * std::sin(0.1), 0), 1e-12);
  ZaArray<ZaRxObjectPtr> out;
  ASSERT_EQ(a->getSplitCurves(arrayOf<double>({0.05}), out), eOk);
  ASSERT_EQ(out.length(), 2u);
  EXPECT_NEAR(ZaDbArc::cast(out[0].get())->endAngle(), 0.05, 1e-12);
  EXPECT_NEAR(ZaDbArc::cast(out[1].get())->startAngle(), 0.05, 1e-12);
  double area = 0;
  ASSERT_EQ(a->getArea(area), eOk);
  // The area lies between arc and chord: r²/2 · (θ - sin θ) with r = 2 and θ = 20 degrees, that is
  // 2 · (0.349066 - 0.342020).
  EXPECT_NEAR(area, 0.014091414146394254, 1e-12);
}

TEST(ZaDbArc, AngleSettersNormalise) {
  CurveFixture f;
  ZaSmartPtr<ZaDbArc> a = makeEnt<ZaDbArc>();
  EXPECT_DOUBLE_EQ(a->setStartAngle(-kTestPi / 2), 3 * kTestPi / 2);
  EXPECT_DOUBLE_EQ(a->setEndAngle(7), 7 - kTestTwoPi);
  // An end angle of minus one full turn becomes 2π and not 0, so that an arc starting at 0 stays a
  // full turn instead of shrinking to nothing.
  EXPECT_DOUBLE_EQ(a->setEndAngle(-kTestTwoPi), kTestTwoPi);
}

// Mirroring keeps the same points; reversing flips the normal.
TEST(ZaDbArc, MirrorAndReverse) {
  CurveFixture f;
  // Both operations change the arc in place, so each one gets a fresh quarter.
  auto quarter = [] {
    return ZaSmartPtr<ZaDbArc>(new ZaDbArc(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 1, 0, kTestPi / 2),
                               kZaRxObjAttach);
  };
  ZaSmartPtr<ZaDbArc> a = quarter();
  ASSERT_EQ(a->transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis))), eOk);
  // The start at 0 degrees maps to 180 and the end at 90 stays there. With the normal kept at +Z
  // the two must trade places for the arc to run counterclockwise from 90 to 180.
  EXPECT_NEAR(a->startAngle(), kTestPi / 2, 1e-12);
  EXPECT_NEAR(a->endAngle(), kTestPi, 1e-12);
  EXPECT_EQ(a->normal(), ZaGeVector3d::kZAxis);
  ZaSmartPtr<ZaDbArc> b = quarter();
  ASSERT_EQ(b->reverseCurve(), eOk);
  EXPECT_EQ(b->normal(), ZaGeVector3d(0, 0, -1));
  // About -Z the entity X axis is world -X, so the old end (0, 1, 0) is at π/2 and the old start
  // (1, 0, 0) at π.
  EXPECT_NEAR(b->startAngle(), kTestPi / 2, 1e-12);
  EXPECT_NEAR(b->endAngle(), kTestPi, 1e-12);
  ZaGePoint3d s, e;
  b->getStartPoint(s);
  b->getEndPoint(e);
  EXPECT_PT_NEAR(s, ZaGePoint3d(0, 1, 0), 1e-12);
  EXPECT_PT_NEAR(e, ZaGePoint3d(1, 0, 0), 1e-12);
}

TEST(ZaDbArc, DrawSweepAndFiling) {
  CurveFixture f;
  struct Row {
    double sa, ea;
    const char* sweep;
  } rows[] = {{6.1086523819801535, 0.17453292519943295, "sweep=0.349066"}, {1, 1, "sweep=0"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sweep);
    ZaSmartPtr<ZaDbArc> a(new ZaDbArc(ZaGePoint3d(0, 0, 1), ZaGeVector3d(0, 0, -1), 2, row.sa, row.ea),
                          kZaRxObjAttach);
    GiDrawRecorder rec;
    rec.drawTop(a.get());
    ASSERT_EQ(rec.geometryLines().size(), 1u);
    EXPECT_NE(rec.geometryLines()[0].find(row.sweep), std::string::npos) << rec.geometryLines()[0];
    TestDxfFiler out;
    ASSERT_EQ(a->dxfOutFields(&out), eOk);
    ZaSmartPtr<ZaDbArc> back = makeEnt<ZaDbArc>();
    rewind(out);
    ASSERT_EQ(back->dxfInFields(&out), eOk);
    EXPECT_EQ(back->startAngle(), row.sa);
    EXPECT_EQ(back->endAngle(), row.ea);
    EXPECT_PT_NEAR(back->center(), ZaGePoint3d(0, 0, 1), 1e-12);
    ZaSmartPtr<ZaDbArc> dwg = makeEnt<ZaDbArc>();
    streamRoundTrip(a.get(), dwg.get(), ZaDb::kDHL_1015);
    EXPECT_EQ(dwg->endAngle(), row.ea);
    EXPECT_EQ(dwg->normal(), ZaGeVector3d(0, 0, -1));
  }
}

}  // namespace zatest_ZaDbLineCircleArcTest
