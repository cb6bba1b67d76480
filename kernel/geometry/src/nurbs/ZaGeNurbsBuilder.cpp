/*
 * Builds NURBS curves from simple geometry: line segments, polylines, elliptical arcs, full
 * ellipses and circles, and the data of one cubic Bezier span. Arcs are exact rational quadratics
 * made of spans that share their end points, with each middle control point found where the end
 * tangents meet. The array form of the arc builder does the work, and the form that returns a
 * curve wraps its result. A circle is passed on as an ellipse with equal axes. Curves returned
 * through an out pointer are allocated here and belong to the caller.
 */
#include "geometry/nurbs/ZaGeNurbsBuilder.h"
#include "basics/ZaGeAngleConstants.h"

#include <cmath>
#include <memory>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace {

using za_ge_angles::kPi;

ZaGePoint3d ellipsePoint(const ZaGePoint3d& c, const ZaGeVector3d& a, const ZaGeVector3d& b, double t) {
  return c + a * std::cos(t) + b * std::sin(t);
}

ZaGeVector3d ellipseTangent(const ZaGeVector3d& a, const ZaGeVector3d& b, double t) {
  return b * std::cos(t) - a * std::sin(t);
}

// Keeps each span to a quarter turn for sweeps up to a full one. The middle weight cos(h / 2)
// would sink to 0 at a half turn, where the end tangents no longer meet.
int autoSpans(double sweep) {
  if (sweep <= kPi / 2) return 1;
  if (sweep <= kPi) return 2;
  if (sweep <= 3 * kPi / 2) return 3;
  return 4;
}

}  // namespace

// The doubled end knots make the degree 1 curve run linearly from start at startParam to end at
// endParam.
bool ZaGeNurbsBuilder::createLineSegment3d(const ZaGePoint3d& start, const ZaGePoint3d& end, ZaGeNurbCurve3d*& out,
                                           double startParam, double endParam) {
  const double k[4] = {startParam, startParam, endParam, endParam};
  ZaGePoint3dArray pts;
  pts.append(start);
  pts.append(end);
  out = new ZaGeNurbCurve3d(1, ZaGeKnotVector(4, k, ZaGeKnotVector::globalKnotTolerance), pts, false);
  return true;
}

// Each vertex lies at the length travelled so far: (0,0), (3,0), (3,4) give the knots {0,0,3,7,7}.
// Fewer than two vertices fail and leave out untouched.
bool ZaGeNurbsBuilder::createPolyline3d(const ZaGePoint3dArray& vertices, ZaGeNurbCurve3d*& out, bool periodic,
                                        const ZaGeTol&) {
  const unsigned n = vertices.length();
  if (n < 2) return false;
  ZaGeKnotVector k(ZaGeKnotVector::globalKnotTolerance);
  k.append(0.0);
  k.append(0.0);
  double s = 0.0;
  for (unsigned i = 1; i < n; ++i) {
    s += vertices[i].distanceTo(vertices[i - 1]);
    k.append(s);
  }
  k.append(s);
  out = new ZaGeNurbCurve3d(1, k, vertices, periodic);
  return true;
}

// Finds where the two end tangents meet by the sine rule in the triangle over the chord. From
// (1,0) to (0,1) with tangents (0,1) and (-1,0), a and b are 0.707, D is 1 and the factor is 1,
// which gives (1,1).
ZaGePoint3d ZaGeNurbsBuilder::getSplineArcMidControlPoint(const ZaGePoint3d& p0, const ZaGePoint3d& p1,
                                                          const ZaGeVector3d& t0, const ZaGeVector3d& t1,
                                                          const ZaGeTol& tol) {
  const ZaGeVector3d d = p1 - p0;
  const double L = d.length();
  const ZaGePoint3d mid = (p0.asVector() + p1.asVector()).asPoint() * 0.5;
  // Ends that coincide have no chord direction, so the middle stands in.
  if (L <= tol.equalVector()) return mid;
  const ZaGeVector3d u = d / L;
  const double a = t0.crossProduct(u).length(), b = u.crossProduct(t1).length();
  const double D = u.dotProduct(t1) * a + u.dotProduct(t0) * b;
  // D goes to zero for parallel tangents, which have no single meeting point.
  if (D >= -1e-10 && D <= 1e-10) return mid;
  return p0 + t0 * (b * L / D);
}

bool ZaGeNurbsBuilder::createEllipticalArc3d(const ZaGePoint3d& center, const ZaGeVector3d& major,
                                             const ZaGeVector3d& minor, double startAngle, double endAngle,
                                             int& degree, ZaGeDoubleArray& knots, ZaGePoint3dArray& controlPoints,
                                             ZaGeDoubleArray& weights, bool& closed, const ZaGeTol& tol,
                                             int minSpans) {
  // Equal angles pass and give an arc shrunk to a point.
  if (startAngle > endAngle) return false;
  const double sweep = endAngle - startAngle;
  // minSpans can raise the number of spans but not push it below the automatic one.
  const int n = std::max(autoSpans(sweep), minSpans);
  // The middle weight that makes a quadratic span an exact arc of angle h; it holds for ellipses
  // too, as these are affine images of a circle.
  const double h = sweep / n, w = std::cos(h / 2);
  controlPoints.resize(unsigned(2 * n + 1));
  weights.resize(unsigned(2 * n + 1));
  controlPoints[0] = ellipsePoint(center, major, minor, startAngle);
  weights[0] = 1.0;
  ZaGeVector3d t = ellipseTangent(major, minor, startAngle);
  double angle = startAngle;
  for (int k = 1; k <= n; ++k) {
    angle += h;
    const unsigned e = unsigned(2 * k);
    controlPoints[e] = ellipsePoint(center, major, minor, angle);
    weights[e] = 1.0;
    const ZaGeVector3d t2 = ellipseTangent(major, minor, angle);
    controlPoints[e - 1] = getSplineArcMidControlPoint(controlPoints[e - 2], controlPoints[e], t, t2, tol);
    weights[e - 1] = w;
    t = t2;
  }
  knots.resize(unsigned(2 * n + 4));
  // Both ends get three equal knots with the exact angles, free of the rounding from adding up h.
  for (unsigned i = 0; i < 3; ++i) knots[i] = startAngle, knots[unsigned(2 * n + 1) + i] = endAngle;
  // Inner span ends are double knots. Two spans over [0, pi] give {0,0,0,pi/2,pi/2,pi,pi,pi}, 8
  // knots for 5 points.
  for (int j = 2; j + 1 <= 2 * n; j += 2) {
    knots[unsigned(j + 1)] = knots[unsigned(j)] + h;
    knots[unsigned(j + 2)] = knots[unsigned(j + 1)];
  }
  // A sweep of more than a full turn counts as closed too.
  closed = sweep > 2 * kPi - tol.equalVector();
  degree = 2;
  return true;
}

bool ZaGeNurbsBuilder::createEllipticalArc3d(const ZaGePoint3d& center, const ZaGeVector3d& major,
                                             const ZaGeVector3d& minor, double startAngle, double endAngle,
                                             ZaGeNurbCurve3d*& out, const ZaGeTol& tol, bool interpolate,
                                             int minSpans) {
  if (interpolate) {
    GE_ERROR(eNotImplementedYet);
    return false;
  }
  int degree = 0;
  bool closed = false;
  ZaGeDoubleArray knots, weights;
  ZaGePoint3dArray points;
  if (!createEllipticalArc3d(center, major, minor, startAngle, endAngle, degree, knots, points, weights, closed, tol,
                             minSpans)) {
    return false;
  }
  out = new ZaGeNurbCurve3d(degree, ZaGeKnotVector(knots, ZaGeKnotVector::globalKnotTolerance), points, weights,
                            closed);
  return true;
}

// Four quarter spans whose odd points are the corners of the box around the ellipse, weighted with
// cos(pi / 4); the last point repeats the first.
bool ZaGeNurbsBuilder::createEllipse3d(const ZaGePoint3d& center, const ZaGeVector3d& major,
                                       const ZaGeVector3d& minor, ZaGeNurbCurve3d*& out, const ZaGeTol&) {
  const double k[12] = {0, 0, 0, kPi / 2, kPi / 2, kPi, kPi, 3 * kPi / 2, 3 * kPi / 2, 2 * kPi, 2 * kPi, 2 * kPi};
  ZaGePoint3dArray p;
  p.resize(9);
  p[0] = center + major;
  p[1] = p[0] + minor;
  p[2] = center + minor;
  p[3] = p[2] - major;
  p[4] = center - major;
  p[5] = p[4] - minor;
  p[6] = center - minor;
  p[7] = p[6] + major;
  p[8] = center + major;
  ZaGeDoubleArray w;
  for (int i = 0; i < 9; ++i) w.append(i % 2 == 0 ? 1.0 : 0.7071067811865476);
  out = new ZaGeNurbCurve3d(2, ZaGeKnotVector(12, k, ZaGeKnotVector::globalKnotTolerance), p, w, true);
  return true;
}

bool ZaGeNurbsBuilder::createCircle3d(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius,
                                      ZaGeNurbCurve3d*& out, const ZaGeTol& tol) {
  // Both axes are normalized before scaling, so the length of normal does not affect the radius.
  const ZaGeVector3d u = normal.perpVector().normalize(tol);
  const ZaGeVector3d v = u.crossProduct(normal).normalize(tol);
  return createEllipse3d(center, u * radius, v * radius, out, tol);
}

// The tangents are derivatives by the parameter, so handles of a third of the interval's length
// reproduce them at the ends. Unlike points, knots is not cleared and must come in empty to end up
// with the 8 knots that 4 points need.
void ZaGeNurbsBuilder::createCubicBezierCurve(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGeVector3d& t0,
                                              const ZaGeVector3d& t1, const ZaGeInterval& interval,
                                              ZaGeKnotVector& knots, ZaGePoint3dArray& points) {
  points.clear();
  points.resize(4);
  const double L = interval.isBounded() ? interval.length() : -1.0;
  points[0] = p0;
  points[1] = p0 + t0 * (L / 3);
  points[2] = p1 - t1 * (L / 3);
  points[3] = p1;
  knots.insertAt(0, interval.lowerBound(), 4);
  knots.insertAt(knots.length(), interval.upperBound(), 4);
}
