#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeNurbCurve3dTest {

ZaGeKnotVector kv(std::initializer_list<double> k) { return ZaGeKnotVector(int(k.size()), k.begin()); }

ZaGePoint3dArray pts(std::initializer_list<ZaGePoint3d> p) {
  ZaGePoint3dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

ZaGeDoubleArray dbl(std::initializer_list<double> d) {
  ZaGeDoubleArray a;
  for (double v : d) a.append(v);
  return a;
}

// The cubic of the basis tests: knots 0,0,0,0,1,2.5,4,4,4,4 and six points.
ZaGeNurbCurve3d cubic() {
  return ZaGeNurbCurve3d(3, kv({0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4}),
                         pts({{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}, {7, 3, 1}}));
}

const ZaGePoint3dArray kFit = pts({{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}});

void expectControlPoints(const ZaGeNurbCurve3d& c, const std::vector<ZaGePoint3d>& want, double eps) {
  ASSERT_EQ(c.numControlPoints(), int(want.size()));
  for (int i = 0; i < int(want.size()); ++i) expectNear(c.controlPointAt(i), want[std::size_t(i)], eps);
}

std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZaError& e) {
    const std::wstring w(e.context()->description().c_str());
    return std::string(w.begin(), w.end());
  }
  return "";
}

// Catches knot forms that are expanded or clamped wrongly by set.
TEST(ZaGeNurbCurve3d, SetForms) {
  ZaGeNurbCurve3d bezier(3, kv({0, 0, 0, 0, 1, 1, 1, 1}), pts({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}));
  ZaGeInterval iv;
  bezier.getInterval(iv);
  EXPECT_TRUE(iv.isBounded());
  EXPECT_EQ(iv.lowerBound(), 0.0);
  EXPECT_EQ(iv.upperBound(), 1.0);
  EXPECT_FALSE(bezier.isRational());
  ZaGeNurbCurve3d perPoint(3, kv({2, 5, 6, 9}), pts({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}));
  ASSERT_EQ(perPoint.numKnots(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(perPoint.knotAt(i), i < 4 ? 2.0 : 9.0);
  ZaGeNurbCurve3d open(3, kv({0, 1, 2, 3, 4, 5, 6, 7}), pts({{0, 0, 0}, {1, 3, 0}, {3, 3, 1}, {4, 0, 0}}));
  EXPECT_EQ(open.knotAt(0), 3.0);
  EXPECT_EQ(open.knotAt(3), 3.0);
  EXPECT_EQ(open.startParam(), 3.0);
  EXPECT_EQ(open.endParam(), 4.0);
}

// Catches a set that changes the curve before it finds the input bad, or a
// bad spline whose error escapes as something other than the documented one.
TEST(ZaGeNurbCurve3d, BadInputLeavesCurveUnchanged) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const ZaGePoint3dArray four = pts({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
  struct Case {
    int degree;
    ZaGeKnotVector knots;
    ZaGePoint3dArray points;
    ZaGeDoubleArray weights;
    const char* message;  // "" for a hook report of eInvalidInput
  };
  const std::vector<Case> cases = {
      {3, kv({0, 1, 0.5, 1, 1, 1, 1, 1}), four, {}, ""},
      {5, kv({0, 0, 0, 0, 0, 0, 1, 1, 1, 1}), four, {}, ""},
      {3, kv({0, 0, 0, 0, 1, 1, 1}), four, {}, ""},
      {3, kv({0, 0, 0, 0, 1, 1, 1, 1}), four, dbl({1, 1}), ""},
      {-1, kv({0, 0, 0, 0, 1, 1, 1, 1}), four, {}, ""},
      {3, kv({0, 0, 0, 0, 1, 1, 1, 1}), pts({{0, 0, 0}, {nan, 1, 0}, {2, 1, 0}, {3, 0, 0}}), {}, "Control point 1 is NaN"},
      {3, kv({0, 0, 0, 0, 1, 1, 1, 1}), four, dbl({1, 1, 0, 1}), "Weight 2 not positive: 0"},
      {3, kv({0, 0, 0, 0, 1, 1, 1, 1}), four, dbl({1, -2, 1, 1}), "Weight 1 not positive: -2"},
      {3, kv({0, 0, 0, 0, 1, 1, 1, inf}), four, {}, "Knot 7 is infinite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGeNurbCurve3d curve = cubic();
    RecordingHook hook;
    const std::string msg = messageOf([&] { curve.set(c.degree, c.knots, c.points, c.weights); });
    EXPECT_EQ(msg, c.message);
    if (*c.message == '\0') {
      ASSERT_EQ(RecordingHook::codes().size(), 1u);
      EXPECT_EQ(RecordingHook::codes()[0], eInvalidInput);
    }
    EXPECT_EQ(curve.numControlPoints(), 6);
    EXPECT_EQ(curve.numKnots(), 10);
    expectNear(curve.evalPoint(2.0), ZaGePoint3d(3.699259259259259, 1.3274074074074074, 1.4162962962962962));
  }
  // With the default hook the same input throws eInvalidInput.
  ZaGeNurbCurve3d other = cubic();
  EXPECT_THROW(other.set(3, kv({0, 1, 0.5, 1, 1, 1, 1, 1}), four, {}), ZaError);
  EXPECT_EQ(other.numControlPoints(), 6);
}

// Catches evaluation that disagrees with scipy or fails to clamp (open) and
// wrap (closed) parameters beyond the knot range.
TEST(ZaGeNurbCurve3d, EvaluationAndParameterRange) {
  const ZaGeNurbCurve3d c = cubic();
  ZaGeVector3dArray d;
  const ZaGePoint3d p = c.evalPoint(1.0, 2, d);
  expectNear(p, ZaGePoint3d(2.38, 2.34, 0.74));
  expectNear(d[0], ZaGeVector3d(1.74, -0.18, 1.02), 1e-12);
  expectNear(d[1], ZaGeVector3d(-1.32, -2.76, -0.36), 1e-12);
  expectNear(c.evalPoint(7.0), ZaGePoint3d(7, 3, 1));
  expectNear(c.evalPoint(1.0, 5), p);
  ZaGePoint3d out(9, 9, 9);
  double div = 3;
  EXPECT_EQ(c.evalPointDivider(0.25, out, div, 0), 0.25);
  expectNear(out, ZaGePoint3d(9, 9, 9));
  ZaGeNurbCurve3d loop(2, kv({0, 0, 0, 1, 2, 3, 3, 3}),
                       pts({{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 3, 0}, {0, 0, 0}}));
  expectNear(loop.evalPoint(3.5), loop.evalPoint(0.5), 1e-12);
  expectNear(loop.evalPoint(-1.0), loop.evalPoint(2.0), 1e-12);
  EXPECT_FALSE(c.nurbImpl().setInterval(ZaGeInterval(true, 1.0)));
  EXPECT_FALSE(c.nurbImpl().setInterval(ZaGeInterval(-1, 5)));
  EXPECT_TRUE(loop.nurbImpl().setInterval(ZaGeInterval(-1, 5)));
}

// Catches rational evaluation that loses the exact circle.
TEST(ZaGeNurbCurve3d, RationalQuarterCircle) {
  const ZaGeNurbCurve3d arc(2, kv({0, 0, 0, 1, 1, 1}), pts({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                            dbl({1, std::sqrt(0.5), 1}));
  EXPECT_TRUE(arc.isRational());
  expectNear(arc.evalPoint(0.5), ZaGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-15);
  for (double t : {0.1, 0.3, 0.7, 0.9}) EXPECT_NEAR(arc.evalPoint(t).asVector().length(), 1.0, 1e-15);
  EXPECT_EQ(arc.weightAt(1), std::sqrt(0.5));
  EXPECT_THROW(cubic().weightAt(0), ZaError_InvalidIndex);
  // Quarter of the unit circle: pi / 2.
  EXPECT_NEAR(arc.length(0, 1), std::acos(-1.0) / 2, 1e-9);
}

// Catches a collocation system that does not reproduce scipy's
// make_interp_spline (natural and first-derivative end conditions).
TEST(ZaGeNurbCurve3d, FitInterpolationMatchesScipy) {
  ZaGeNurbCurve3d natural(kFit);
  EXPECT_FALSE(natural.nurbImpl().hasNurbsData());
  const double wantKnots[] = {0, 0, 0, 0, 2.23606797749979, 4.685557720282968, 8.002182510638367,
                              11.002182510638367};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(natural.knotAt(i), wantKnots[i], 1e-12);
  expectControlPoints(natural,
                      {{0, 0, 0},
                       {0.23690464455396928, 0.687461733158761, -0.07083696740163013},
                       {0.7333253247078433, 2.1280000636628236, -0.21927194470552214},
                       {3.7504705406063996, 4.120386208686341, 1.1208308726279543},
                       {3.487697639094203, -1.3167838085608694, 2.794302828215201},
                       {5.191026015073654, 0.25398397144021123, 0.899779552496696},
                       {6, 1, 0}},
                      1e-12);
  ZaGeNurbCurve3d tangent(kFit, ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), true, true);
  expectControlPoints(tangent,
                      {{0, 0, 0},
                       {0.7453559924999299, 0, 0},
                       {0.457445271957618, 2.481197936781607, -0.23382251151706962},
                       {3.9359828211960197, 3.957711287286521, 1.0404002112350539},
                       {3.0370184660697173, -1.1450744189916162, 3.2591419962091206},
                       {6, 0, 0},
                       {6, 1, 0}},
                      1e-12);
  ZaGeNurbCurve3d root(kFit, ZaGeVector3d(), ZaGeVector3d(), false, false, ZaGe::kSqrtChord, ZaGeContext::gTol);
  EXPECT_NEAR(root.knotAt(4), 1.4953487812212205, 1e-12);
  expectControlPoints(root,
                      {{0, 0, 0},
                       {0.22560144769307433, 0.6653137391453564, -0.07188685177869217},
                       {0.6873252980394504, 2.0269682164005958, -0.21901300868923548},
                       {3.58316545240549, 4.226015031407285, 0.9871991892742116},
                       {3.567983609234502, -1.3269737984250662, 2.7901852833479435},
                       {5.202995796278033, 0.2374196545970257, 0.9143809262286751},
                       {6, 1, 0}},
                      1e-12);
  for (int i = 0; i < 5; ++i) {
    expectNear(natural.evalPoint(natural.knotAt(i + 3)), kFit[unsigned(i)], 1e-12);
  }
}

// Catches wrong two-point forms and parameterizations (the Part's own cases).
TEST(ZaGeNurbCurve3d, FitEdgeCases) {
  const ZaGePoint3dArray two = pts({{0, 0, 0}, {3, 0, 4}});
  struct Row {
    ZaGe::ZaGeKnotParameterization param;
    double end;
  };
  for (const Row& r : {Row{ZaGe::kChord, 5.0}, Row{ZaGe::kSqrtChord, std::sqrt(5.0)}, Row{ZaGe::kUniform, 1.0}}) {
    ZaGeNurbCurve3d c(two, ZaGeVector3d(), ZaGeVector3d(), false, false, r.param, ZaGeContext::gTol);
    ASSERT_EQ(c.numKnots(), 8);
    EXPECT_NEAR(c.knotAt(4), r.end, 1e-15);
    expectControlPoints(c, {{0, 0, 0}, {1, 0, 4.0 / 3}, {2, 0, 8.0 / 3}, {3, 0, 4}}, 1e-14);
  }
  ZaGeNurbCurve3d tg(two, ZaGeVector3d(0, 3, 0), ZaGeVector3d(1, 0, 0), true, true);
  expectControlPoints(tg, {{0, 0, 0}, {0, 5, 0}, {3 - 5.0 / 3, 0, 4}, {3, 0, 4}}, 1e-14);
  ZaGeNurbCurve3d one(pts({{1, 1, 1}}));
  EXPECT_EQ(one.numControlPoints(), 0);
  // Custom fit knots for five points, then three points: the knots no
  // longer fit and the curve falls back to chord parameters.
  ZaGeNurbCurve3d custom(kFit);
  ASSERT_TRUE(custom.setFitKnotParameterization(ZaGe::kCustomParameterization));
  custom.setFitData(3, pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_EQ(custom.numControlPoints(), 5);
  ZaGe::ZaGeKnotParameterization param = ZaGe::kUniform;
  custom.getFitKnotParameterization(param);
  EXPECT_EQ(param, ZaGe::kChord);
  ZaGeNurbCurve3d dup(pts({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}}));
  EXPECT_EQ(dup.numFitPoints(), 3);
  EXPECT_FALSE(ZaGeNurbCurve3d().setFitKnotParameterization(ZaGe::kUniform));
}

// Catches a smoothing that moves the end points or strays beyond the fit
// tolerance from the given points.
TEST(ZaGeNurbCurve3d, FitToleranceApproximation) {
  const ZaGePoint3dArray wavy = pts({{0, 0, 0}, {1, 0.3, 0}, {2, -0.2, 0}, {3, 0.25, 0}, {4, 0, 0}});
  ZaGeNurbCurve3d smooth(wavy, ZaGeTol(0.1));
  const ZaGeNurbCurve3d exact(wavy);
  expectNear(smooth.startPoint(), wavy[0]);
  expectNear(smooth.endPoint(), wavy[4]);
  bool moved = false;
  for (int i = 1; i < 4; ++i) {
    const ZaGePoint3d p = smooth.evalPoint(smooth.knotAt(i + 3));
    EXPECT_LE(p.distanceTo(wavy[unsigned(i)]), 0.1 + 1e-9);
    moved = moved || p.distanceTo(wavy[unsigned(i)]) > 1e-6;
  }
  EXPECT_TRUE(moved);
  expectNear(exact.evalPoint(exact.knotAt(5)), wavy[2], 1e-12);
}

// Catches a Hermite construction that differs from the Part's worked example.
TEST(ZaGeNurbCurve3d, HermiteConstructor) {
  ZaGeVector3dArray tangents;
  tangents.append(ZaGeVector3d(1, 0, 0));
  tangents.append(ZaGeVector3d(0, 1, 0));
  tangents.append(ZaGeVector3d(0, 1, 0));
  const ZaGeNurbCurve3d c(pts({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}), tangents, ZaGeContext::gTol, false);
  const double k[] = {0, 0, 0, 0, 3, 3, 7, 7, 7, 7};
  ASSERT_EQ(c.numKnots(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(c.knotAt(i), k[i]);
  expectControlPoints(c, {{0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 4.0 / 3, 0}, {3, 8.0 / 3, 0}, {3, 4, 0}}, 1e-15);
}

// Catches the deviation rules of sampling and sampling far from the origin.
TEST(ZaGeNurbCurve3d, SamplingDeviationRules) {
  const ZaGeNurbCurve3d wide(2, kv({0, 0, 0, 1, 1, 1}), pts({{0, 0, 0}, {500, 800, 0}, {1000, 0, 0}}));
  ZaGePoint3dArray automatic, explicitOne, negHalf, generic;
  wide.nurbImpl().appendSamplePoints(0, 1, 0.0, automatic, nullptr);
  wide.nurbImpl().appendSamplePoints(0, 1, -1.0, explicitOne, nullptr);
  EXPECT_EQ(automatic.length(), explicitOne.length());
  wide.nurbImpl().appendSamplePoints(0, 1, -0.05, negHalf, nullptr);
  wide.nurbImpl().ZaGeCurve3dImpl::appendSamplePoints(0.0, 1.0, 0.05, generic, nullptr);
  EXPECT_EQ(negHalf.length(), generic.length());
  EXPECT_GT(negHalf.length(), automatic.length());
  const ZaGeNurbCurve3d dot(2, kv({0, 0, 0, 1, 1, 1}), pts({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}));
  ZaGePoint3dArray two;
  ZaGeDoubleArray params;
  dot.nurbImpl().appendSamplePoints(0, 1, 0.01, two, &params);
  EXPECT_EQ(two.length(), 2u);
  EXPECT_EQ(params.length(), 2u);
  // Far away: the same points as the curve at the origin, moved back.
  const ZaGeVector3d shift(2e5, 0, 0);
  ZaGeNurbCurve3d far = cubic();
  far.transformBy(ZaGeMatrix3d::translation(shift));
  ZaGePoint3dArray farPts, nearPts;
  far.nurbImpl().appendSamplePoints(0, 4, 0.01, farPts, nullptr);
  ZaGeNurbCurve3d nearCurve = cubic();
  nearCurve.transformBy(ZaGeMatrix3d::translation(-nearCurve.controlPointAt(0).asVector()));
  nearCurve.nurbImpl().appendSamplePoints(0, 4, 0.01, nearPts, nullptr);
  ASSERT_EQ(farPts.length(), nearPts.length());
  for (unsigned i = 0; i < farPts.length(); ++i) expectNear(farPts[i], nearPts[i] + shift, 1e-9);
  RecordingHook hook;
  ZaGePoint3dArray none;
  cubic().nurbImpl().appendSamplePoints(std::numeric_limits<double>::quiet_NaN(), 4, 0.01, none, nullptr);
  cubic().nurbImpl().appendSamplePoints(0, 4, std::numeric_limits<double>::quiet_NaN(), none, nullptr);
  cubic().nurbImpl().appendSamplePoints(0, std::numeric_limits<double>::infinity(), 0.01, none, nullptr);
  EXPECT_TRUE(none.isEmpty());
  ASSERT_EQ(RecordingHook::codes().size(), 3u);
}

// Catches a sampler whose points leave the ones evalPoint gives: the
// NURBS sampler evaluates its arrays directly, the generic one through
// evalPoint, and both must give the same bits, also for a rational curve
// and for a range that runs past a closed curve's knots.
TEST(ZaGeNurbCurve3d, SamplingMatchesEvalPoint) {
  const ZaGeNurbCurve3d rational(2, kv({0, 0, 0, 1, 1, 1}), pts({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}),
                                 dbl({1, 0.5, 1}));
  const ZaGeNurbCurve3d closed(2, kv({0, 0, 0, 1, 2, 2, 2}), pts({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}}));
  struct Case {
    const char* name;
    ZaGeNurbCurve3d curve;
    double from, to;
  } cases[] = {{"cubic", cubic(), 0, 4}, {"cubic part", cubic(), 0.7, 3.1}, {"rational", rational, 0, 1},
               {"closed past its knots", closed, -0.5, 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaGePoint3dArray own, generic;
    ZaGeDoubleArray params;
    c.curve.nurbImpl().appendSamplePoints(c.from, c.to, 1e-4, own, &params);
    c.curve.nurbImpl().ZaGeCurve3dImpl::appendSamplePoints(c.from, c.to, 1e-4, generic, nullptr);
    ASSERT_GT(own.length(), 8u);
    ASSERT_EQ(own.length(), generic.length());
    ASSERT_EQ(own.length(), params.length());
    const auto same = [](const ZaGePoint3d& a, const ZaGePoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (unsigned i = 0; i < own.length(); ++i) {
      EXPECT_TRUE(same(own[i], generic[i])) << i;
      EXPECT_TRUE(same(own[i], c.curve.evalPoint(params[i]))) << i;
    }
  }
}

// Catches lengths that disagree with scipy.integrate.quad of the speed.
TEST(ZaGeNurbCurve3d, LengthMatchesQuad) {
  const ZaGeNurbCurve3d c = cubic();
  EXPECT_NEAR(c.length(0, 4), 10.326834813323286, 1e-8);
  EXPECT_NEAR(c.length(0.3, 3.7), 7.435234410081506, 1e-8);
  EXPECT_EQ(c.length(3, 1), 0.0);
  EXPECT_EQ(c.length(1, 1 + 1e-10), 0.0);
}

// Catches split pieces that leave the curve and an end split that is not
// the whole curve.
TEST(ZaGeNurbCurve3d, SplitAndExtents) {
  const ZaGeNurbCurve3d c = cubic();
  ZaGeCurve3d *a = nullptr, *b = nullptr;
  c.getSplitCurves(1.7, a, b);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  expectNear(a->evalPoint(0.5), c.evalPoint(0.5), 1e-12);
  expectNear(b->evalPoint(3.0), c.evalPoint(3.0), 1e-12);
  expectNear(static_cast<ZaGeNurbCurve3d*>(a)->endPoint(), c.evalPoint(1.7), 1e-12);
  delete a;
  delete b;
  c.getSplitCurves(0.0, a, b);
  EXPECT_EQ(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isEqualTo(c));
  delete b;
  const ZaGeExtents3d box = c.getGeomExtents(ZaGeInterval(1.0, 2.0));
  for (double t = 1.0; t <= 2.0; t += 0.125) EXPECT_TRUE(box.contains(c.evalPoint(t)));
  EXPECT_LT(box.maxPoint().x, 7.0);
}

// Catches a raw property copy that makes data current, drops a field or
// changes the pending validation.
TEST(ZaGeNurbCurve3d, PropertiesAsIsRoundTrip) {
  ZaGeNurbCurve3d fit(kFit, ZaGeVector3d(1, 0, 0), ZaGeVector3d(), true, false);
  const ZaGeKnotVector* k;
  const ZaGeInterval* iv;
  bool periodic, lazy;
  const ZaGeNurbCurve3dImpl::ImplFlags* flags;
  const int *degree, *validation;
  const ZaGePoint3dArray *cps, *fps;
  const ZaGeDoubleArray* w;
  const ZaGeVector3d *st, *en;
  const ZaGeTol* tol;
  ZaGe::ZaGeKnotParameterization param;
  const ZaArray<GeFitData>* parts = nullptr;
  fit.nurbImpl().getPropertiesAsIs(k, iv, periodic, flags, degree, cps, w, fps, st, en, tol, param, lazy, validation,
                                   &parts);
  EXPECT_TRUE(cps->isEmpty());
  EXPECT_EQ(fps->length(), 5u);
  EXPECT_TRUE(flags->implFlagStartTgDefined);
  ZaGeNurbCurve3d copy;
  copy.nurbImpl().setPropertiesAsIs(k, iv, periodic, flags, degree, cps, w, fps, st, en, tol, param, lazy,
                                    validation, parts);
  EXPECT_FALSE(copy.nurbImpl().hasNurbsData());
  EXPECT_TRUE(copy.isEqualTo(fit));
  expectNear(copy.evalPoint(3.0), fit.evalPoint(3.0), 1e-15);
}

// Catches a fit-data curve with a non-finite fit point that produces NaN
// control points instead of failing with an error of its own.
TEST(ZaGeNurbCurve3d, NonFiniteFitPointFailsAlone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ZaGeNurbCurve3d bad(pts({{0, 0, 0}, {1, nan, 0}, {2, 0, 0}}));
  ZaGePoint3dArray samples;
  EXPECT_THROW(bad.nurbImpl().appendSamplePoints(0, 1, 0.01, samples, nullptr), ZaError);
  EXPECT_TRUE(samples.isEmpty());
  EXPECT_FALSE(bad.nurbImpl().hasNurbsData());
  const ZaGeNurbCurve3d good(kFit);
  expectNear(good.evalPoint(good.knotAt(5)), kFit[2], 1e-12);
}

// Catches a points-and-tangents set that builds another spline than the
// Hermite constructor, or changes the curve on bad counts.
TEST(ZaGeNurbCurve3d, HermiteSetWithParameters) {
  ZaGeVector3dArray tangents;
  tangents.append(ZaGeVector3d(1, 0, 0));
  tangents.append(ZaGeVector3d(0, 1, 0));
  tangents.append(ZaGeVector3d(0, 1, 0));
  const ZaGePoint3dArray p = pts({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  ZaGeNurbCurve3d c(kFit);
  ASSERT_TRUE(c.nurbImpl().set(p, tangents, dbl({0, 3, 7}), 1e-9));
  EXPECT_EQ(c.numFitPoints(), 0);
  EXPECT_TRUE(c.isEqualTo(ZaGeNurbCurve3d(p, tangents, ZaGeContext::gTol, false)));
  ZaGeVector3dArray two;
  two.append(ZaGeVector3d(1, 0, 0));
  two.append(ZaGeVector3d(1, 0, 0));
  EXPECT_FALSE(c.nurbImpl().set(p, two, dbl({0, 3, 7}), 1e-9));
  EXPECT_FALSE(c.nurbImpl().set(pts({{0, 0, 0}}), two, dbl({0}), 1e-9));
  EXPECT_EQ(c.numControlPoints(), 6);
}

// Catches equality that ignores the evaluation mode, a projection that drops
// weights or interval, and an open curve that loses points.
TEST(ZaGeNurbCurve3d, EqualityProjectionAndOpening) {
  const ZaGeNurbCurve3d arc(2, kv({0, 0, 0, 1, 1, 1}), pts({{1, 0, 2}, {1, 1, 3}, {0, 1, 4}}),
                            dbl({1, std::sqrt(0.5), 1}));
  ZaGeNurbCurve3d other(arc);
  EXPECT_TRUE(other.isEqualTo(arc));
  other.setEvalMode(true);
  EXPECT_FALSE(other.isEqualTo(arc));
  ZaGeEntity3d* flat = arc.nurbImpl().project(ZaGePlane::kXYPlane, ZaGeVector3d(0, 0, 1), ZaGeContext::gTol);
  std::unique_ptr<ZaGeEntity3d> owner(flat);
  auto* flatCurve = static_cast<ZaGeNurbCurve3d*>(flat);
  EXPECT_TRUE(flatCurve->isRational());
  expectNear(flatCurve->evalPoint(0.5), ZaGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-15);
  EXPECT_EQ(flatCurve->endParam(), 1.0);
  ZaGeNurbCurve3d open = cubic();
  open.makeOpen();
  EXPECT_EQ(open.numControlPoints(), 6);
  ZaGeNurbCurve3d loop(2, kv({0, 0, 0, 1, 2, 3, 3, 3}), pts({{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 3, 0}, {0, 0, 0}}));
  loop.makeOpen();
  EXPECT_EQ(loop.numControlPoints(), 4);
  EXPECT_EQ(loop.numKnots(), 7);
}

// Catches an on-curve test that ignores its range, a parameter of a point
// off the curve that is not the closest one (scipy: t = 1.960041078414275),
// and a search that hangs or answers true on a NaN point.
TEST(ZaGeNurbCurve3d, PointQueries) {
  RecordingHook hook;
  const ZaGeNurbCurve3d c = cubic();
  double t = -1.0;
  EXPECT_TRUE(c.isOn(c.evalPoint(1.7), t));
  EXPECT_NEAR(t, 1.7, 1e-9);
  EXPECT_NEAR(c.paramOf(c.evalPoint(3.25)), 3.25, 1e-9);
  const ZaGePoint3d q(3.0, 1.0, 2.5);
  EXPECT_FALSE(c.isOn(q, t));
  EXPECT_NEAR(t, 1.960041078414275, 1e-7);
  expectNear(c.closestPointTo(q), ZaGePoint3d(3.65387187545869, 1.3796489758804524, 1.408486549764339), 1e-9);
  ZaGePointOnCurve3d poc;
  c.getClosestPointTo(q, poc);
  EXPECT_NEAR(poc.parameter(), 1.960041078414275, 1e-7);
  const ZaGeInterval late(2.0, 4.0);
  EXPECT_FALSE(c.nurbImpl().isOn(c, c.evalPoint(1.7), t, &late, ZaGeContext::gTol));
  EXPECT_NEAR(c.paramOf(c.evalPoint(1.7), &late), 2.0, 1e-9);
  const ZaGeInterval halfOpen(true, 1.0);
  EXPECT_FALSE(c.nurbImpl().isOn(c, c.evalPoint(1.7), t, &halfOpen, ZaGeContext::gTol));
  ASSERT_EQ(hook.codes().size(), 1u);
  EXPECT_EQ(hook.codes()[0], eInvalidInput);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(c.isOn(ZaGePoint3d(nan, 0, 0), t));
}

// Catches a seam-crossing range on a closed curve that is searched as one
// piece, and parameters that are not moved towards the caller's range.
TEST(ZaGeNurbCurve3d, ClosedCurveOnTestAcrossSeam) {
  const ZaGeNurbCurve3d loop(2, kv({0, 0, 0, 1, 2, 3, 3, 3}),
                             pts({{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 3, 0}, {0, 0, 0}}));
  const ZaGeInterval seam(2.5, 3.5);
  const struct {
    double at;
    bool on;
    double param;
  } cases[] = {{0.2, true, 3.2}, {2.8, true, 2.8}, {1.5, false, -1.0}};
  for (const auto& k : cases) {
    double t = -1.0;
    EXPECT_EQ(loop.nurbImpl().isOn(loop, loop.evalPoint(k.at), t, &seam, ZaGeContext::gTol), k.on) << k.at;
    if (k.on) {
      EXPECT_NEAR(t, k.param, 1e-9) << k.at;
    }
  }
  EXPECT_NEAR(loop.paramOf(loop.evalPoint(0.2)), 0.2, 1e-9);
}

// Catches an ortho box that is the control-polygon box instead of the
// curve's own (scipy: the z maximum 1.4266162756801855 lies inside the
// curve, the polygon reaches 2) and an unbounded range that does not throw.
TEST(ZaGeNurbCurve3d, OrthoBoundBlockIsTight) {
  const ZaGeNurbCurve3d c = cubic();
  const struct {
    double from, to;
    ZaGePoint3d lo, hi;
  } cases[] = {
      {0, 4, {0, 0, 0}, {7, 3, 1.4266162756801855}},
      {1, 2, {2.38, 1.3274074074074074, 0.74}, {3.699259259259259, 2.34, 1.4162962962962962}},
  };
  for (const auto& k : cases) {
    ZaGePoint3d lo, hi;
    c.orthoBoundBlock(ZaGeInterval(k.from, k.to)).getMinMaxPoints(lo, hi);
    expectNear(lo, k.lo, 1e-9);
    expectNear(hi, k.hi, 1e-9);
  }
  EXPECT_THROW(c.orthoBoundBlock(ZaGeInterval(true, 1.0)), ZaGe::ErrorCondition);
  // A spike of one short span between two of the equal steps: the linear
  // spline through z = 0 except z = 5 at knot 501 of 0..1000.
  std::vector<double> knots{0};
  ZaGePoint3dArray spiky;
  for (int i = 0; i <= 1000; ++i) knots.push_back(i), spiky.append(ZaGePoint3d(i, 0, i == 501 ? 5 : 0));
  knots.push_back(1000);
  const ZaGeNurbCurve3d spike(1, ZaGeKnotVector(int(knots.size()), knots.data()), spiky);
  EXPECT_NEAR(spike.orthoBoundBlock(ZaGeInterval(0, 1000)).maxPoint().z, 5.0, 1e-9);
  // A NaN bound ends the searches (no hang, no stray index).
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ZaGePoint3d lo, hi;
  c.orthoBoundBlock(ZaGeInterval(nan, 1.0)).getMinMaxPoints(lo, hi);
  double t = 0.0;
  const ZaGeInterval nanRange(nan, nan);
  EXPECT_FALSE(c.nurbImpl().isOn(c, ZaGePoint3d(50, 50, 50), t, &nanRange, ZaGeContext::gTol));
}

}  // namespace zatest_ZaGeNurbCurve3dTest
