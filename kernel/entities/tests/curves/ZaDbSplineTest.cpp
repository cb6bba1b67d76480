// The spline: knot repair, evaluation against reference tables, planarity,
// fit-point editing, drawing, and DWG and DXF filing.
#include <gtest/gtest.h>

#include "entities/curves/DbNurbsUtils.h"
#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "database/object/ZaResBuf.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaDbSplineTest {

// These classes must be in place before a test makes its first entity, so each test that needs
// them declares the fixture at the top. The polyline classes serve the R12 decomposition, which
// returns 2D or 3D polylines.
struct SplineFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
};

// `tol` is the knot vector's own tolerance for treating knots as equal. The default of 1e-9
// matches the one the corpus spline uses.
ZaGeKnotVector knotsOf(std::initializer_list<double> values, double tol = 1e-9) {
  ZaGeKnotVector k(tol);
  for (double v : values) k.append(v);
  return k;
}

ZaGePoint3dArray pointsOf(std::initializer_list<ZaGePoint3d> values) {
  ZaGePoint3dArray out;
  for (const ZaGePoint3d& p : values) out.append(p);
  return out;
}

// Neighbouring points differ in both x and y, so no two coincide and only the knots can give the
// repair something to do.
ZaGePoint3dArray zigzag(int n) {
  ZaGePoint3dArray out;
  for (int i = 0; i < n; ++i) out.append(ZaGePoint3d(i, i % 2, 0));
  return out;
}

// A control-point spline of one of the corpus drawings (degree 3, seven
// control points, clamped knots).
const double kCorpusKnots[] = {0, 0, 0, 0, 589.8666067595313, 1053.887555352212, 1290.027124235169,
                               1784.22183706974, 1784.22183706974, 1784.22183706974, 1784.22183706974};
// Seven points of degree 3 need 7 + 3 + 1 = 11 knots, the length of kCorpusKnots. With z = 0
// throughout, the spline is planar and the tests can compare x and y alone.
const ZaGePoint3d kCorpusPoints[] = {
    {-2514.288789172104, 1304.403225798, 0},    {-2514.006349246921, 1529.597990170823, 0},
    {-2512.325821224293, 1931.499687235852, 0}, {-1936.871561335062, 2015.808982279267, 0},
    {-1903.966875470083, 2393.566755819405, 0}, {-1377.333124373838, 2691.833265338131, 0},
    {-1541.918454872604, 2698.772966376651, 0}};

// The rational flag follows from the weights: an empty array makes a plain spline. Otherwise pass
// one weight for each of the seven control points.
ZaSmartPtr<ZaDbSpline> corpusSpline(const ZaGeDoubleArray& weights = ZaGeDoubleArray()) {
  auto s = makeEnt<ZaDbSpline>();
  ZaGeKnotVector k(1e-9);
  for (double v : kCorpusKnots) k.append(v);
  ZaGePoint3dArray pts;
  for (const ZaGePoint3d& p : kCorpusPoints) pts.append(p);
  s->setNurbsData(3, !weights.isEmpty(), false, false, pts, k, weights, 1e-10);
  return s;
}

ZaGeDoubleArray weightsOf(std::initializer_list<double> values) {
  ZaGeDoubleArray out;
  for (double v : values) out.append(v);
  return out;
}

// ----- Knot repair -----
TEST(DbNurbsUtils, FixSplineDataPullsApartExcessKnots) {
  // Knots beyond the allowed count at an end move to the middle of the neighbouring span: the
  // fourth 0 in {0, 0, 0, 0, 2, 2, 2} becomes 1. An interior value may repeat as often as the
  // degree, and further copies step up by 1e-8, which is why two knots sent to 0.5 at degree 1 end
  // as 0.5 and 0.50000001. Data that is not clamped, has the wrong knot count (points + degree + 1
  // is right) or has a wrong number of weights stays as it is.
  struct Row {
    const char* name;
    int degree;
    int points;
    std::vector<double> knots, expected;
    int weights = 0;
  } rows[] = {
      {"clamped cubic", 3, 4, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
      {"one extra start knot", 2, 4, {0, 0, 0, 0, 2, 2, 2}, {0, 0, 0, 1, 2, 2, 2}},
      {"two extra start knots", 2, 5, {0, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 0.5, 0.5, 1, 1, 1}},
      {"shared midpoint", 1, 4, {0, 0, 0, 1, 1, 1}, {0, 0, 0.5, 0.50000001, 1, 1}},
      {"interior cluster", 2, 7, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1.00000001, 1.00000002, 2, 2, 2}},
      {"not clamped", 2, 5, {0, 1, 1, 1, 1, 2, 3, 4}, {0, 1, 1, 1, 1, 2, 3, 4}},
      {"wrong length", 2, 4, {0, 0, 0, 0, 2, 2, 2, 2}, {0, 0, 0, 0, 2, 2, 2, 2}},
      {"weights miscounted", 2, 4, {0, 0, 0, 0, 2, 2, 2}, {0, 0, 0, 0, 2, 2, 2}, 3},
      {"corpus knots", 3, 7,
       std::vector<double>(std::begin(kCorpusKnots), std::end(kCorpusKnots)),
       std::vector<double>(std::begin(kCorpusKnots), std::end(kCorpusKnots))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The tolerance lies below the 1e-8 step of the repair, so knots pulled apart by one step
    // count as different.
    ZaGeKnotVector k(1e-9);
    for (double v : row.knots) k.append(v);
    ZaGeDoubleArray w;
    for (int i = 0; i < row.weights; ++i) w.append(1.0);
    // The result is eOk for rows left untouched as well, so the comparison of the knots below is
    // what tells a repair from none.
    EXPECT_EQ(DbNurbsUtils::fixSplineData(row.degree, zigzag(row.points), k, w), eOk);
    ASSERT_EQ(k.length(), int(row.expected.size()));
    // Doubles near 1784 lie about 2e-13 apart, so for the corpus row this bound amounts to
    // demanding unchanged end knots.
    for (int i = 0; i < k.length(); ++i) EXPECT_NEAR(k[i], row.expected[size_t(i)], 1e-15) << "knot " << i;
  }
  // The overload for 2D points must repair in the same way: the surplus fourth 0 goes to the
  // middle of 0 and 2.
  ZaGePoint2dArray flat;
  for (int i = 0; i < 4; ++i) flat.append(ZaGePoint2d(i, 0));
  ZaGeKnotVector k = knotsOf({0, 0, 0, 0, 2, 2, 2});
  DbNurbsUtils::fixSplineData(2, flat, k, ZaGeDoubleArray());
  EXPECT_EQ(k[3], 1.0);
}

// ----- Evaluation -----
// Points and derivatives of the corpus spline, and of the same spline with
// weights 1, 2, 0.5, 1, 3, 1, 1, computed with scipy.interpolate.BSpline
// (the rational one as the quotient of the weighted and weight splines).
TEST(ZaDbSpline, EvaluationAgreesWithReferenceTable) {
  SplineFixture f;
  // Holds the parameter, then x and y of the point and of the first and second derivatives. At t =
  // 0 the first derivative is 3 * (P1 - P0) / 589.867, in y 3 * 225.195 / 589.867 = 1.1453. The
  // row at 589.867 sits on a simple knot, where a cubic still has continuous second derivatives,
  // so it does not matter which span is evaluated.
  struct Row {
    double t;
    double p[2], d1[2], d2[2];
  } rows[] = {
      {0, {-2514.288789172103, 1304.403225798000}, {0.001436459982, 1.145317068938}, {0.000011349471, -0.000004279926}},
      {300, {-2494.128593415837, 1634.113837476277}, {0.197026616953, 1.007113967859}, {0.001292584909, -0.000917074081}},
      {589.8666067595314, {-2365.377868229471, 1875.164254069921}, {0.751125145759, 0.613459176724},
       {0.002530542805, -0.001799035895}},
      {1000, {-1996.062708862275, 2073.319344208698}, {0.680246791351, 0.591447712733},
       {-0.002876178423, 0.001691697822}},
      {1500, {-1631.659054898438, 2536.346432461011}, {1.126702818977, 0.949774038271},
       {-0.002160771309, -0.001599042035}},
      {1784.22183706974, {-1541.918454872604, 2698.772966376651}, {-0.999112250037, 0.042127328712},
       {-0.012798072747, -0.004787847297}},
  };
  auto s = corpusSpline();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.t);
    ZaGePoint3d p;
    ZaGeVector3d d1, d2;
    ASSERT_EQ(s->getPointAtParam(row.t, p), eOk);
    ASSERT_EQ(s->getFirstDeriv(row.t, d1), eOk);
    ASSERT_EQ(s->getSecondDeriv(row.t, d2), eOk);
    // The bounds tighten from points to second derivatives because the values shrink from
    // thousands to thousandths.
    EXPECT_PT_NEAR(p, ZaGePoint3d(row.p[0], row.p[1], 0), 1e-8);
    EXPECT_PT_NEAR(d1, ZaGeVector3d(row.d1[0], row.d1[1], 0), 1e-10);
    EXPECT_PT_NEAR(d2, ZaGeVector3d(row.d2[0], row.d2[1], 0), 1e-11);
  }
  ZaGePoint3d p;
  // The range ends at the last knot, about 1784.22. A parameter beyond it is refused, not clamped.
  EXPECT_EQ(s->getPointAtParam(1800, p), eInvalidInput);
  auto r = corpusSpline(weightsOf({1, 2, 0.5, 1, 3, 1, 1}));
  EXPECT_TRUE(r->isRational());
  ASSERT_EQ(r->getPointAtParam(300, p), eOk);
  EXPECT_PT_NEAR(p, ZaGePoint3d(-2500.166743102528, 1562.778420126862, 0), 1e-8);
  ASSERT_EQ(r->getPointAtParam(1000, p), eOk);
  EXPECT_PT_NEAR(p, ZaGePoint3d(-1948.593664674158, 2166.970192091973, 0), 1e-8);
  EXPECT_EQ(r->weightAt(4), 3.0);
  // Index 7 is one past the last weight. weightAt has no result code, so it reports a bad index as
  // -1.
  EXPECT_EQ(r->weightAt(7), -1.0);
}

// The area between the corpus spline (plain and rational) and its closing
// chord, from a shoelace polygon of 40000 Cox-de Boor points computed once
// in Python; the spline runs clockwise. The area is measured on samples
// within 1e-4 of the control box's diagonal (about 0.18) of the curve, so
// it may miss up to that deviation times the length (about 2100).
TEST(ZaDbSpline, AreaAgreesWithReferenceTable) {
  SplineFixture f;
  // `area` carries the sign of the clockwise run, but the check compares magnitudes, so the sign
  // getArea returns is left open.
  struct Row {
    const char* name;
    ZaGeDoubleArray weights;
    double area;
  } rows[] = {
      {"plain", ZaGeDoubleArray(), -126350.43750482053},
      {"rational", weightsOf({1, 2, 0.5, 1, 3, 1, 1}), -117996.09771217592},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    double area = 0;
    ASSERT_EQ(corpusSpline(row.weights)->getArea(area), eOk);
    // The allowance of 400 covers the expected error of about 0.18 * 2100 = 378.
    EXPECT_NEAR(std::fabs(area), std::fabs(row.area), 400.0) << area;
  }
}

// ----- Definition data and planarity -----
TEST(ZaDbSpline, NewSplineIsPlanarFitSpline) {
  SplineFixture f;
  auto s = makeEnt<ZaDbSpline>();
  EXPECT_EQ(s->type(), ZaDbSpline::kFitPoints);
  EXPECT_EQ(s->numFitPoints(), 2);
  EXPECT_TRUE(s->hasFitData());
  EXPECT_TRUE(s->isPlanar());
  ZaGePlane plane;
  // Starts at a value other than the expected one, so the check below proves that getPlane wrote
  // its answer.
  ZaDb::Planarity planarity = ZaDb::kLinear;
  EXPECT_EQ(s->getPlane(plane, planarity), eOk);
  EXPECT_EQ(planarity, ZaDb::kPlanar);
  EXPECT_TRUE(plane.normal().isParallelTo(ZaGeVector3d::kZAxis));
  // A point away from the origin fixes the plane's height too: it must be z = 0, not just parallel
  // to it.
  EXPECT_NEAR(plane.distanceTo(ZaGePoint3d(5, 5, 0)), 0.0, 1e-12);
}

TEST(ZaDbSpline, PlanarityOfControlPoints) {
  SplineFixture f;
  // `planarity` is expected even where `result` is a failure, because getPlane reports the kind
  // before it gives up on a plane. The last row runs clockwise seen from above, which would give a
  // normal of -Z, yet +Z is expected.
  struct Row {
    const char* name;
    ZaGePoint3dArray points;
    ZaDb::Planarity planarity;
    ZaResult result;
  } rows[] = {
      {"on a line", pointsOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), ZaDb::kLinear, eDegenerateGeometry},
      {"not in one plane", pointsOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}), ZaDb::kNonPlanar,
       eNonCoplanarGeometry},
      {"clockwise in z = 2", pointsOf({{0, 0, 2}, {0, 1, 2}, {1, 1, 2}, {1, 0, 2}}), ZaDb::kPlanar, eOk},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto s = makeEnt<ZaDbSpline>();
    // Four points of degree 3 with 4 + 3 + 1 = 8 clamped knots make a single span, so these are
    // the control points of one cubic arc.
    s->setNurbsData(3, false, false, false, row.points, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}), ZaGeDoubleArray(), 1e-10);
    EXPECT_EQ(s->type(), ZaDbSpline::kControlPoints);
    ZaGePlane plane;
    ZaDb::Planarity planarity = ZaDb::kPlanar;
    EXPECT_EQ(s->getPlane(plane, planarity), row.result);
    EXPECT_EQ(planarity, row.planarity);
    // A spline on a line counts as planar here although getPlane fails for it, since a line lies
    // in many planes and fixes none.
    EXPECT_EQ(s->isPlanar(), row.planarity != ZaDb::kNonPlanar);
    if (row.result == eOk) {
      EXPECT_EQ(plane.normal(), ZaGeVector3d::kZAxis);
    }
  }
}

// The closed answer compares the control points under the control point
// tolerance; the periodic answer is the 1e-6 closed test.
TEST(ZaDbSpline, NurbsDataClosedAndPeriodic) {
  SplineFixture f;
  auto s = makeEnt<ZaDbSpline>();
  // The ends are 5e-7 apart, between the two tolerances: more than 1e-10, so not closed, but less
  // than 1e-6, so periodic.
  s->setNurbsData(2, false, false, false, pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {5e-7, 0, 0}}),
                  knotsOf({0, 0, 0, 1, 2, 2, 2}), ZaGeDoubleArray(), 1e-10);
  int degree = 0;
  // Each flag starts at the opposite of its expected answer, so one that getNurbsData fails to
  // write is noticed.
  bool rational = true, closed = true, periodic = false;
  ZaGePoint3dArray pts;
  ZaGeKnotVector knots;
  ZaGeDoubleArray w;
  double cpTol = 0;
  EXPECT_EQ(s->getNurbsData(degree, rational, closed, periodic, pts, knots, w, cpTol), eOk);
  EXPECT_EQ(degree, 2);
  EXPECT_FALSE(rational);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(periodic);
  EXPECT_EQ(cpTol, 1e-10);
  EXPECT_EQ(pts.length(), 4u);
}

TEST(ZaDbSpline, FitPointEditing) {
  SplineFixture f;
  auto s = makeEnt<ZaDbSpline>();
  s->setFitData(pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), 3, 1e-10, ZaGeVector3d(), ZaGeVector3d());
  // Insertion clamps its index: -5 puts the point in front and 99 puts it at the back, which makes
  // 3 + 2 = 5 fit points.
  s->insertFitPointAt(-5, ZaGePoint3d(-1, 0, 0));
  s->insertFitPointAt(99, ZaGePoint3d(3, 1, 0));
  ASSERT_EQ(s->numFitPoints(), 5);
  ZaGePoint3d p;
  EXPECT_EQ(s->getFitPointAt(0, p), eOk);
  EXPECT_EQ(p, ZaGePoint3d(-1, 0, 0));
  EXPECT_EQ(s->getFitPointAt(4, p), eOk);
  EXPECT_EQ(p, ZaGePoint3d(3, 1, 0));
  // Reading does not clamp as insertion does. Index 5 of five points is an error.
  EXPECT_EQ(s->getFitPointAt(5, p), eGeneralModelingFailure);
  ZaGePoint3d end;
  // The curve must be rebuilt from the edited fit points, so its end moves to the point just
  // appended.
  s->getEndPoint(end);
  EXPECT_PT_NEAR(end, ZaGePoint3d(3, 1, 0), 1e-9);
  s->removeFitPointAt(0);
  EXPECT_EQ(s->numFitPoints(), 4);

  // Points too far apart go to the error hook; the spline stays.
  EXPECT_ZA_ERROR(s->setFitData(pointsOf({{0, 0, 0}, {2e16, 0, 0}}), 3, 1e-10, ZaGeVector3d(), ZaGeVector3d()),
                  eGeneralModelingFailure);
  // Still the four points left by the removal, not the two of the refused call.
  EXPECT_EQ(s->numFitPoints(), 4);
}

TEST(ZaDbSpline, DrawsCurveAndControlFrame) {
  SplineFixture f;
  auto s = corpusSpline();
  GiDrawRecorder plain;
  plain.drawTop(s.get());
  ASSERT_EQ(plain.geometryLines().size(), 1u);
  EXPECT_EQ(plain.geometryLines()[0].rfind("nurbs ", 0), 0u);
  // The frame joins seven control points with 6 legs, each recorded as its own polyline after the
  // curve, which makes 1 + 6 = 7 lines.
  s->setCvFrame(true);
  GiDrawRecorder framed;
  framed.drawTop(s.get());
  const auto lines = framed.geometryLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].rfind("nurbs ", 0), 0u);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("polyline ", 0), 0u) << lines[i];
}

// ----- DWG filing -----
TEST(ZaDbSpline, DwgControlPointRoundTrip) {
  SplineFixture f;
  auto s = corpusSpline(weightsOf({1, 2, 0.5, 1, 3, 1, 1}));
  // The versions lie on both sides of R2013, where the spline's record changes its layout, so both
  // forms are written and read with weights.
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1015, ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(v));
    auto back = makeEnt<ZaDbSpline>();
    streamRoundTrip(s.get(), back.get(), v);
    EXPECT_EQ(back->type(), ZaDbSpline::kControlPoints);
    EXPECT_EQ(back->numControlPoints(), 7);
    EXPECT_EQ(back->weightAt(2), 0.5);
    ZaGePoint3d a, b;
    // An interior parameter brings several control points, weights and knots into play, where an
    // end would show a single control point.
    s->getPointAtParam(1000, a);
    back->getPointAtParam(1000, b);
    EXPECT_PT_NEAR(a, b, 1e-9);
  }
}

// From R2013 on the record starts 1, flags, parameterization; earlier
// files get the scenario, 2 for a chord fit-point spline.
TEST(ZaDbSpline, DwgFitPointRecordByVersion) {
  SplineFixture f;
  auto s = makeEnt<ZaDbSpline>();
  // Only the start tangent is given, and the parameterization is neither of the values that the
  // older scenario or the variable read into below would suggest by default.
  s->setFitData(pointsOf({{0, 0, 0}, {1, 1, 0}, {3, 0, 0}}), 3, 1e-10, ZaGeVector3d(1, 0, 0), ZaGeVector3d(),
                ZaGe::kUniform);
  ZaBinaryData bytes;
  auto back = makeEnt<ZaDbSpline>();
  streamRoundTrip(s.get(), back.get(), ZaDb::kDHL_1027, &bytes);
  EXPECT_EQ(back->type(), ZaDbSpline::kFitPoints);
  EXPECT_EQ(back->numFitPoints(), 3);
  ZaGePoint3dArray pts;
  int degree = 0;
  double tol = 0;
  bool tangents = false;
  ZaGeVector3d st, en;
  // Starts at kChord so that kUniform can come only from the file.
  ZaGe::ZaGeKnotParameterization param = ZaGe::kChord;
  EXPECT_EQ(back->getFitData(pts, degree, tol, tangents, st, en, param), eOk);
  EXPECT_EQ(param, ZaGe::kUniform);
  // One tangent that is not zero is enough for the flag to come back set.
  EXPECT_TRUE(tangents);
  EXPECT_EQ(st, ZaGeVector3d(1, 0, 0));

  // A chord spline can go into the older record as fit points, so it must return from R2010 with
  // its type and points.
  auto chord = makeEnt<ZaDbSpline>();
  chord->setFitData(pointsOf({{0, 0, 0}, {1, 1, 0}, {3, 0, 0}}), 3, 1e-10, ZaGeVector3d(), ZaGeVector3d(),
                    ZaGe::kChord);
  auto old = makeEnt<ZaDbSpline>();
  streamRoundTrip(chord.get(), old.get(), ZaDb::kDHL_1024);
  EXPECT_EQ(old->type(), ZaDbSpline::kFitPoints);
  EXPECT_EQ(old->numFitPoints(), 3);
}

// Scenario 2 written by hand: a repeated fit point is dropped; a negative
// count and points too far apart fail without a crash.
TEST(ZaDbSpline, DwgFitPointReading) {
  SplineFixture f;
  // `count` is kept apart from `points` so that a row can file a count that does not match them.
  // `fitPoints` is compared for rows that succeed.
  struct Row {
    const char* name;
    std::int32_t count;
    std::vector<ZaGePoint3d> points;
    ZaResult result;
    int fitPoints;
  } rows[] = {
      {"duplicate dropped", 3, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, eOk, 2},
      {"negative count", -4, {}, eInvalidInput, 2},
      {"too far apart", 2, {{0, 0, 0}, {2e16, 0, 0}}, eGeneralModelingFailure, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaBinaryData data;
    FileStream w;
    w.version = ZaDb::kDHL_1024;
    w.openW(data);
    // dwgInFields reads the entity's part before the spline's, so a blank spline's entity fields
    // are written first. Without them the reader would take the spline data for entity data.
    auto blank = makeEnt<ZaDbSpline>();
    blank->ZaDbEntity::dwgOutFields(&w);
    // The order is fixed: scenario, degree, fit tolerance, start and end tangent, point count,
    // points. Zero vectors stand for tangents not given.
    w.wrInt32(2);
    w.wrInt32(3);
    w.wrDouble(1e-10);
    w.wrVector3d(ZaGeVector3d());
    w.wrVector3d(ZaGeVector3d());
    w.wrInt32(row.count);
    for (const ZaGePoint3d& p : row.points) w.wrPoint3d(p);
    w.close();
    FileStream r;
    // The reader must use the version of the writer, since the version decides which record layout
    // is expected.
    r.version = ZaDb::kDHL_1024;
    r.openR(&data);
    auto s = makeEnt<ZaDbSpline>();
    EXPECT_EQ(s->dwgInFields(&r), row.result);
    if (row.result == eOk) {
      EXPECT_EQ(s->numFitPoints(), row.fitPoints);
    }
  }
}

// ----- DXF filing -----
TEST(ZaDbSpline, DxfFlagWordAndGroups) {
  SplineFixture f;
  auto sqrt = makeEnt<ZaDbSpline>();
  sqrt->setFitData(pointsOf({{0, 0, 0}, {1, 1, 0}, {3, 0, 0}}), 3, 1e-10, ZaGeVector3d(), ZaGeVector3d(),
                   ZaGe::kSqrtChord);
  TestDxfFiler out;
  ASSERT_EQ(sqrt->dxfOutFields(&out), eOk);
  ASSERT_NE(groupOf(out, 70), nullptr);
  // The sum is 1096. The chord spline below differs from it in one place, with 32 where this one
  // has 64, so that bit carries the parameterization.
  EXPECT_EQ(groupOf(out, 70)->getInt16(), 1024 + 64 + 8);
  // No fit points (11) and no fit tolerance (44) are written, and the fit count in 74 is 0. The
  // flag word and the control form are what the reader has to work from.
  EXPECT_EQ(groupOf(out, 11), nullptr);
  EXPECT_EQ(groupOf(out, 44), nullptr);
  EXPECT_EQ(groupOf(out, 74)->getInt16(), 0);
  // The filer that took the output now serves as input, so it has to go back to its first group.
  rewind(out);
  auto rebuilt = makeEnt<ZaDbSpline>();
  ASSERT_EQ(rebuilt->dxfInFields(&out), eOk);
  EXPECT_EQ(rebuilt->type(), ZaDbSpline::kFitPoints);
  // The three fit points are recovered from the control form, since none were filed. The middle
  // one must land on (1, 1, 0) again.
  ASSERT_EQ(rebuilt->numFitPoints(), 3);
  ZaGePoint3d middle;
  rebuilt->getFitPointAt(1, middle);
  EXPECT_PT_NEAR(middle, ZaGePoint3d(1, 1, 0), 1e-9);

  auto chord = makeEnt<ZaDbSpline>();
  chord->setFitData(pointsOf({{0, 0, 0}, {1, 1, 0}, {3, 0, 0}}), 3, 1e-10, ZaGeVector3d(), ZaGeVector3d(),
                    ZaGe::kChord);
  TestDxfFiler chordOut;
  chord->dxfOutFields(&chordOut);
  EXPECT_EQ(groupOf(chordOut, 70)->getInt16(), 1024 + 32 + 8);
  rewind(chordOut);
  auto back = makeEnt<ZaDbSpline>();
  ASSERT_EQ(back->dxfInFields(&chordOut), eOk);
  EXPECT_EQ(back->numFitPoints(), 3);
  EXPECT_EQ(back->type(), ZaDbSpline::kFitPoints);

  // R12 has no spline entity, so the call succeeds and writes nothing.
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1009;
  TestDxfFiler r12;
  r12.ctrl = &ctrl;
  EXPECT_EQ(chord->dxfOutFields(&r12), eOk);
  EXPECT_TRUE(r12.items.empty());
}

// A closed spline writes bits 1 and 2; the reader keeps periodic only when
// the end control points agree. Repeated 11 groups give one fit point.
TEST(ZaDbSpline, DxfReadingPeriodicAndFitPoints) {
  SplineFixture f;
  // Files a spline of degree 1 with the closed, periodic and planar bits set. The six knots suit
  // four control points: 4 + 1 + 1 = 6. With `cps` empty, the points in `fits` define the curve
  // instead.
  auto readBack = [](std::initializer_list<ZaGePoint3d> cps, std::initializer_list<ZaGePoint3d> fits) {
    TestDxfFiler in;
    in.add(100).setString(ZaDbSpline::desc()->name());
    in.add(70).setInt16(2 + 1 + 8);
    in.add(71).setInt16(1);
    for (double k : {0.0, 0.0, 1.0, 2.0, 3.0, 3.0}) in.add(40).setDouble(k);
    for (const ZaGePoint3d& p : cps) in.add(10).setPoint3d(p);
    for (const ZaGePoint3d& p : fits) in.add(11).setPoint3d(p);
    auto s = makeEnt<ZaDbSpline>();
    EXPECT_EQ(s->dxfInFields(&in), eOk);
    return s;
  };
  // The ends (0, 0, 0) and (3, 1, 0) differ, so the flags are dropped despite the file, and
  // writing the spline again must give neither bit.
  auto open = readBack({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, {});
  EXPECT_EQ(open->numControlPoints(), 4);
  EXPECT_EQ(open->numFitPoints(), 0);
  TestDxfFiler out;
  open->dxfOutFields(&out);
  EXPECT_EQ(groupOf(out, 70)->getInt16() & 3, 0);
  // Here the last control point repeats the first, so both bits survive: 1 + 2 = 3.
  auto closed = readBack({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}}, {});
  TestDxfFiler closedOut;
  closed->dxfOutFields(&closedOut);
  EXPECT_EQ(groupOf(closedOut, 70)->getInt16() & 3, 3);
  auto fit = readBack({}, {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}});
  EXPECT_EQ(fit->numFitPoints(), 3);
  // A degree no curve of a file has is refused before the curve is sized.
  for (std::int16_t degree : {std::int16_t(-2), std::int16_t(30000)}) {
    // The rest of the record is sound for degree 1, with 2 + 1 + 1 = 4 knots for two points, so
    // the degree alone causes the refusal.
    SCOPED_TRACE(degree);
    TestDxfFiler in;
    in.add(100).setString(ZaDbSpline::desc()->name());
    in.add(71).setInt16(degree);
    for (double k : {0.0, 0.0, 1.0, 1.0}) in.add(40).setDouble(k);
    for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0)}) in.add(10).setPoint3d(p);
    EXPECT_EQ(makeEnt<ZaDbSpline>()->dxfInFields(&in), eInvalidInput);
  }
}

// ----- Splitting and reversal -----
// Edits of the control form keep the shape where they should (knot
// insertion, degree elevation, fit data built for type 0) and make a
// control-point spline; reversal keeps the fit data, run backwards.
TEST(ZaDbSpline, ControlFormEdits) {
  SplineFixture f;
  auto s = corpusSpline();
  ZaGePoint3d before;
  s->getPointAtParam(1000, before);
  s->insertKnot(700);
  // The argument is the degree to reach, not the number of steps: degree 3 becomes 4.
  s->elevateDegree(4);
  ZaGePoint3d after;
  s->getPointAtParam(1000, after);
  EXPECT_PT_NEAR(after, before, 1e-8);
  EXPECT_EQ(s->degree(), 4);
  // The new knot adds one control point. Knots at 589.9, 700, 1053.9 and 1290 then divide the
  // curve into 5 spans, and raising the degree by one adds a point per span: 7 + 1 + 5 = 13.
  EXPECT_EQ(s->numControlPoints(), 7 + 1 + 5);
  s->setType(ZaDbSpline::kFitPoints);
  EXPECT_GE(s->numFitPoints(), 2);
  ZaGePoint3d firstFit;
  s->getFitPointAt(0, firstFit);
  EXPECT_PT_NEAR(firstFit, kCorpusPoints[0], 1e-8);
  // Changing a control point invalidates the fit data, so the type falls back to control points.
  EXPECT_EQ(s->insertControlPointAt(900, ZaGePoint3d(-2000, 2000, 0)), eOk);
  EXPECT_EQ(s->type(), ZaDbSpline::kControlPoints);
  // Removal refuses an index out of range, whereas insertion of a fit point clamps it.
  EXPECT_EQ(s->removeControlPointAt(99), eGeneralModelingFailure);

  auto fit = makeEnt<ZaDbSpline>();
  fit->setFitData(pointsOf({{0, 0, 0}, {1, 1, 0}, {3, 0, 0}}), 3, 1e-10, ZaGeVector3d(), ZaGeVector3d());
  ASSERT_EQ(fit->reverseCurve(), eOk);
  EXPECT_EQ(fit->type(), ZaDbSpline::kFitPoints);
  ZaGePoint3d start, fit0;
  fit->getStartPoint(start);
  fit->getFitPointAt(0, fit0);
  EXPECT_PT_NEAR(start, ZaGePoint3d(3, 0, 0), 1e-9);
  EXPECT_PT_NEAR(fit0, ZaGePoint3d(3, 0, 0), 1e-9);
  // Purging drops the fit data and leaves the control form, so the type has to change with it.
  fit->purgeFitData();
  EXPECT_EQ(fit->type(), ZaDbSpline::kControlPoints);
  EXPECT_FALSE(fit->hasFitData());

  auto closed = makeEnt<ZaDbSpline>();
  // The given ends (0, 0, 0) and (3, 1, 0) do not meet. The closed argument makes setNurbsData
  // join them, so start and end must coincide afterwards.
  closed->setNurbsData(2, false, true, false, pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}),
                       knotsOf({0, 0, 0, 1, 2, 2, 2}), ZaGeDoubleArray(), 1e-10);
  ZaGePoint3d a, b;
  closed->getStartPoint(a);
  closed->getEndPoint(b);
  EXPECT_PT_NEAR(a, b, 1e-9);
}

TEST(ZaDbSpline, SplitByParametersAndPoints) {
  SplineFixture f;
  auto s = corpusSpline();
  s->setColorIndex(4);
  // A repeated cut counts once, and a cut at the start yields no empty piece. A failed call may
  // still leave pieces behind: with {500, 2000} the part up to 500 is already in `out` when 2000
  // turns out to be beyond the range. An empty list is a failure, not a single whole piece.
  struct Row {
    const char* name;
    std::vector<double> params;
    ZaResult result;
    unsigned pieces;
  } rows[] = {
      {"two cuts", {500, 1000}, eOk, 3},
      {"repeated cut", {500, 500}, eOk, 2},
      {"cut at the start", {0, 1000}, eOk, 2},
      {"below the range", {-5, 1000}, eGeneralModelingFailure, 0},
      {"out of order", {1000, 500}, eGeneralModelingFailure, 0},
      {"above the range", {500, 2000}, eGeneralModelingFailure, 1},
      {"none", {}, eGeneralModelingFailure, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaArray<double> params;
    for (double t : row.params) params.append(t);
    ZaArray<ZaRxObjectPtr> out;
    EXPECT_EQ(s->getSplitCurves(params, out), row.result);
    ASSERT_EQ(out.length(), row.pieces);
    // After a failure the pieces do not cover the curve, so joints and colours are checked for
    // complete splits only.
    if (row.result != eOk) continue;
    ZaGePoint3d end, next;
    // Three pieces have two joints. At each, one piece must end where the next starts, and the
    // piece must carry the colour of the source.
    for (unsigned i = 0; i + 1 < out.length(); ++i) {
      auto a = ZaDbSpline::cast(out[i].get()), b = ZaDbSpline::cast(out[i + 1].get());
      a->getEndPoint(end);
      b->getStartPoint(next);
      EXPECT_PT_NEAR(end, next, 1e-8);
      EXPECT_EQ(a->colorIndex(), 4);
    }
  }
  // The point is taken from the curve itself so that it lies on it. The split has to find its
  // parameter again.
  ZaGePoint3d at;
  s->getPointAtParam(1000, at);
  ZaArray<ZaRxObjectPtr> out;
  ASSERT_EQ(s->getSplitCurves(arrayOf<ZaGePoint3d>({at}), out), eOk);
  ASSERT_EQ(out.length(), 2u);
  ZaGePoint3d end;
  ZaDbSpline::cast(out[0].get())->getEndPoint(end);
  EXPECT_PT_NEAR(end, at, 1e-8);
  // The origin is far from the curve, and a point that is not on it is refused instead of being
  // moved to the nearest place.
  EXPECT_EQ(s->getSplitCurves(arrayOf<ZaGePoint3d>({{0, 0, 0}}), out), eGeneralModelingFailure);

  ZaGePoint3d start, before, after;
  s->getPointAtParam(300, before);
  ASSERT_EQ(s->reverseCurve(), eOk);
  s->getStartPoint(start);
  EXPECT_PT_NEAR(start, kCorpusPoints[6], 1e-9);
  // The range starts at 0, so reversal maps t to 1784.22 - t. The point once at 300 is now at
  // about 1484.22.
  s->getPointAtParam(1784.22183706974 - 300, after);
  EXPECT_PT_NEAR(after, before, 1e-8);
}

// A degree-2 spline with a double knot at 1 passes through its middle
// control point; where the polygon turns there it explodes into two.
TEST(ZaDbSpline, ExplodeAtCorners) {
  SplineFixture f;
  // In the first row the polygon reaches (2, 0, 0) along x and leaves along y. In the second it
  // runs straight on, so the double knot alone is no reason to split, and the answer is
  // eNotApplicable with no pieces.
  struct Row {
    const char* name;
    ZaGePoint3dArray points;
    ZaResult result;
    unsigned pieces;
  } rows[] = {
      {"corner", pointsOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}}), eOk, 2},
      {"straight through", pointsOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), eNotApplicable, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto s = makeEnt<ZaDbSpline>();
    s->setNurbsData(2, false, false, false, row.points, knotsOf({0, 0, 0, 1, 1, 2, 2, 2}), ZaGeDoubleArray(), 1e-10);
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(s->explode(pieces), row.result);
    ASSERT_EQ(pieces.length(), row.pieces);
    if (row.pieces == 2) {
      ZaGePoint3d end;
      ZaDbSpline::cast(pieces[0].get())->getEndPoint(end);
      EXPECT_PT_NEAR(end, ZaGePoint3d(2, 0, 0), 1e-9);
    }
  }
}


// For R12 a spline in the plane z = 5 becomes a 2D polyline there whose
// chords keep within the deviation, a twisted one a 3D polyline; later
// versions keep the spline.
TEST(ZaDbSpline, DecomposedForR12) {
  SplineFixture f;
  const ZaGeKnotVector knots = knotsOf({0, 0, 0, 0, 1, 1, 1, 1});
  const ZaGePoint3dArray flat = pointsOf({{0, 0, 5}, {1, 2, 5}, {3, 2, 5}, {4, 0, 5}});
  auto s = makeEnt<ZaDbSpline>();
  s->setNurbsData(3, false, false, false, flat, knots, ZaGeDoubleArray(), 1e-10);
  s->setColorIndex(2);
  auto old = ZaDb2dPolyline::cast(s->decomposeForR12(0.01).get());
  ASSERT_TRUE(old);
  EXPECT_EQ(old->colorIndex(), 2);
  // The same data as a plain geometry curve, used to measure the polyline independently of the
  // entity.
  const ZaGeNurbCurve3d curve(3, knots, flat, false);
  std::vector<ZaGePoint3d> points;
  // vertexPosition returns a 3D point, so the height z = 5 of the plane is part of what is
  // compared.
  for (auto it = old->vertexIterator(); !it->done(); it->step())
    points.push_back(old->vertexPosition(*ZaDb2dVertex::cast(it->entity().get())));
  ASSERT_GE(points.size(), 3u);
  EXPECT_PT_NEAR(points.front(), ZaGePoint3d(0, 0, 5), 1e-9);
  EXPECT_PT_NEAR(points.back(), ZaGePoint3d(4, 0, 5), 1e-9);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // The middle of a chord is about where it strays furthest from the curve. The bound allows
    // 1e-4 on top of the requested 0.01.
    const ZaGePoint3d mid = points[i] + (points[i + 1] - points[i]) * 0.5;
    EXPECT_LE(curve.distanceTo(mid), 0.0101) << i;
  }

  // Heights 0, 1, -1 and 2 put the control points out of any one plane, so a 2D polyline cannot
  // hold them. A deviation of 0 is accepted as well and still gives a polyline.
  auto twisted = makeEnt<ZaDbSpline>();
  twisted->setNurbsData(3, false, false, false, pointsOf({{0, 0, 0}, {1, 2, 1}, {3, 2, -1}, {4, 0, 2}}), knots,
                        ZaGeDoubleArray(), 1e-10);
  auto space = ZaDb3dPolyline::cast(twisted->decomposeForR12(0.0).get());
  ASSERT_TRUE(space);
  ZaGePoint3d end;
  ASSERT_EQ(space->getEndPoint(end), eOk);
  EXPECT_PT_NEAR(end, ZaGePoint3d(4, 0, 2), 1e-9);

  // For a version after R12 the call returns false: there is no replacement to save.
  ZaDbObjectId replace;
  bool exchange = false;
  EXPECT_FALSE(s->decomposeForSave(ZaDb::kDHL_1012, replace, exchange));
}

}  // namespace zatest_ZaDbSplineTest

namespace zatest_ZaDbSplineTest {
// A closed fit-point spline under square-root chord parameterization saved
// to an R2010 DWG file keeps its type, closed flag and parameterization as
// extended data; loading takes them back, rebuilds the fit data and drops
// the extended data. Newer files get none.
TEST(ZaDbSpline, SettingsSurviveAnOlderDwgFile) {
  SplineFixture f;
  auto* made = new ZaDbSpline;
  // The last fit point repeats the first, so the curve returns to its start. Square-root chord is
  // used because the older record cannot hold it as a fit-point spline.
  made->setFitData(pointsOf({{0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {0, 0, 0}}), 3, 1e-10, ZaGeVector3d(), ZaGeVector3d(),
                   ZaGe::kSqrtChord);
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made);
  {
    // The write access ends with this block, before the database is let go below.
    auto s = f.write<ZaDbSpline>(id);
    ZaDbSplineImpl* r = s->splineImpl();
    // The closed flag is set directly in the implementation, so the test does not depend on what
    // setFitData makes of coinciding ends.
    r->m_splineFlags |= ZaDbSplineImpl::kClosed;
    // R2013 comes first, while the spline has no extended data yet, so finding none shows that
    // this save added none.
    s->convertForSave(ZaDb::kDHL_1027);
    EXPECT_FALSE(s->hasXData(ZaDbFileLiterals::kSplineXDataApp));
    s->convertForSave(ZaDb::kDHL_1024);
    ASSERT_TRUE(s->hasXData(ZaDbFileLiterals::kSplineXDataApp));
    ASSERT_TRUE(s->hasXData(ZaDbFileLiterals::kSplineXDataApp2));
    std::vector<int> values;
    // The walk starts at the second item, past the head of the list. What follows are pairs of a
    // key and its value, such as 102 and the parameterization.
    for (ZaSmartPtr<ZaResBuf> rb = s->xData(ZaDbFileLiterals::kSplineXDataApp)->next(); rb; rb = rb->next())
      values.push_back(rb->getInt16());
    EXPECT_EQ(values, (std::vector<int>{100, 0, 101, 0, 102, int(ZaGe::kSqrtChord)}));
    // What an R2010 file gives back: the control form alone.
    r->m_splineFlags = 0;
    // A value other than kSqrtChord, so finding that one after loading proves it came from the
    // extended data.
    r->m_knotParameterization = ZaGe::kCustomParameterization;
    // Removes the fit data from the geometry beneath the entity. composeForLoad then has to build
    // it from the control form.
    auto* curve = static_cast<ZaGeNurbCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&r->m_curve));
    curve->purgeFitDataInternal(false);
    r->composeForLoad(s.get(), ZaDb::kDwg, ZaDb::kDHL_1024);
    EXPECT_EQ(s->type(), ZaDbSpline::kFitPoints);
    EXPECT_EQ(r->m_knotParameterization, ZaGe::kSqrtChord);
    EXPECT_NE(r->m_splineFlags & ZaDbSplineImpl::kClosed, 0);
    // The rebuilt fit points need not match the original four in number, so a lower bound is
    // checked.
    EXPECT_GE(s->numFitPoints(), 3);
    EXPECT_FALSE(s->hasXData(ZaDbFileLiterals::kSplineXDataApp));
    EXPECT_FALSE(s->hasXData(ZaDbFileLiterals::kSplineXDataApp2));
  }
  // The database belongs to the CurveFixture base, which is destroyed after the class members of
  // SplineFixture. Left to the destructor, its entities would outlive their classes.
  f.db = nullptr;  // before the classes of its entities
}
}  // namespace zatest_ZaDbSplineTest
