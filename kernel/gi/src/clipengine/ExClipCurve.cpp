// Curve clipping: the clip kind of a curve, its range as an interval, its
// crossings with a plane (analytically for lines, circular and elliptical
// arcs, by subdivision of the signed distance for NURBS curves), the joining
// of the end pieces of closed periodic curves, and the piece of a curve that
// an interval covers.
#include "gi/clipengine/ExClipCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "gi/clipengine/ExClipSpace.h"

namespace ExClip {

ZaGePlane* CurveClipData::getPlane() {
  if (!plane) plane = new ZaGePlane();
  return plane;
}

void CurveClipData::killPlane() {
  delete plane;
  plane = nullptr;
}

int ClipContext::geCurveType(const ZaGeCurve3d* curve) const {
  if (!curve) return kCurveNone;
  if (curve->isKindOf(ZaGe::kLinearEnt3d)) return kCurveLinear;
  if (curve->isKindOf(ZaGe::kCircArc3d)) return kCurveCircArc;
  if (curve->isKindOf(ZaGe::kEllipArc3d)) return kCurveEllipArc;
  // A spline without control points has no range to clip.
  if (curve->isKindOf(ZaGe::kNurbCurve3d))
    return static_cast<const ZaGeNurbCurve3d*>(curve)->numControlPoints() > 0 ? kCurveNurb : kCurveNone;
  return kCurveNone;
}

void ClipContext::geCurveInterval(CurveClipData* data, ClipInterval& out) {
  ZaGeInterval range(1e-12);
  data->curve->getInterval(range);
  geIntervalToClipInterval(range, out);
}

void ClipContext::geCurvePoint(CurveClipData* data, const ClipParam* param, ZaGePoint3d* point,
                               ZaGeVector3d* derivative) {
  const double t = param ? param->param : 0.0;
  if (derivative) {
    const ZaGePoint3d p = data->curve->evalPoint(t, 1, data->derivatives);
    *derivative = data->derivatives.length() > 0 ? data->derivatives[0] : ZaGeVector3d(0.0, 0.0, 0.0);
    if (point) *point = p;
  } else if (point) {
    *point = data->curve->evalPoint(t);
  }
}

namespace {

void exClipCurveAdd(ClipContext& ctx, const ZaGeCurve3d& c, const ZaGePoint3d& p, const ZaGeTol& tol,
                    ClipParamChain& params) {
  params.insert(ctx.newParam(c.paramOf(p, tol), 0, false));
}

double exClipGreville(const ZaGeKnotVector& knots, int degree, int i) {
  double g = 0.0;
  for (int k = 1; k <= degree; ++k) g += knots[i + k];
  return g / degree;
}

// The curve as the graph of its signed distance from the plane over an
// abscissa that grows with the parameter: control points (g_i, d_i) with
// the curve's knots and weights, g_i the Greville abscissae stretched to
// about the control polygon's length and d_i the control points' distances.
// Its weighted distance is the 3D curve's, so the graph meets the abscissa
// axis at the parameters where the curve crosses the plane, and the
// monotone abscissa keeps distinct crossings apart. False when the
// definition is not of that form or a distance is not a usable number (a
// plane that far away from the curve does not cross it).
bool exClipNurbDistanceGraph(const ZaGeNurbCurve3d& c, const Plane& plane, ZaGeNurbCurve2d& graph) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots(ZaGeKnotVector::globalKnotTolerance);
  ZaGePoint3dArray cps;
  ZaGeDoubleArray weights;
  c.getDefinitionData(degree, rational, periodic, knots, cps, weights);
  const int n = int(cps.length());
  const double len = plane.normal.length();
  if (degree < 1 || n < 2 || knots.length() != n + degree + 1 || !(len > 0.0)) return false;
  double polygon = 0.0;
  for (int i = 1; i < n; ++i) polygon += cps[i].distanceTo(cps[i - 1]);
  const double g0 = exClipGreville(knots, degree, 0), span = exClipGreville(knots, degree, n - 1) - g0;
  if (!(span > 0.0)) return false;
  const double stretch = std::clamp(polygon, 1.0, 1e12) / span;
  ZaGePoint2dArray pts;
  for (int i = 0; i < n; ++i) {
    const double d = (cps[i] - plane.origin).dotProduct(plane.normal / len);
    if (!(std::fabs(d) <= 1e18)) return false;
    pts.append(ZaGePoint2d(stretch * (exClipGreville(knots, degree, i) - g0), d));
  }
  graph = ZaGeNurbCurve2d(degree, knots, pts, weights, false);
  return true;
}

// Adds the NURBS curve's crossings with the plane; true when there is one.
bool exClipNurbCrossings(ClipContext& ctx, const ZaGeNurbCurve3d& c, const Plane& plane, ClipParamChain& params) {
  ZaGeNurbCurve2d graph;
  if (!exClipNurbDistanceGraph(c, plane, graph)) return false;
  const ZaGeLine2d axis(ZaGePoint2d(0.0, 0.0), ZaGeVector2d(1.0, 0.0));
  ZaGePoint2dArray points;
  ZaGeDoubleArray ts;
  if (!graph.intersectWith(axis, points, ZaGeContext::gTol, &ts)) return false;
  for (double t : ts) params.insert(ctx.newParam(t, 0, false));
  return !ts.isEmpty();
}

ZaGePoint3d exClipMidPoint(const ZaGeCurve3d& c) {
  ZaGeInterval range(1e-12);
  c.getInterval(range);
  return c.evalPoint(0.5 * range.lowerBound() + 0.5 * range.upperBound());
}

}  // namespace

bool ClipContext::geCurveClip(CurveClipData* data, const Plane& plane, ClipParamChain& params, double tol,
                              ClipInterval*) {
  const ZaGeTol t(tol, tol);
  ZaGePlane* P = data->getPlane();
  P->set(plane.origin, plane.normal);
  const ZaGeCurve3d& c = *data->curve;
  ZaGePoint3d test, p1, p2;
  int n = 0;
  if (data->kind == kCurveCircArc || data->kind == kCurveEllipArc) {
    const bool circ = data->kind == kCurveCircArc;
    const bool hit = circ ? static_cast<const ZaGeCircArc3d&>(c).intersectWith(*P, n, p1, p2, t)
                          : static_cast<const ZaGeEllipArc3d&>(c).intersectWith(*P, n, p1, p2, t);
    if (!hit) test = circ ? static_cast<const ZaGeCircArc3d&>(c).endPoint() : static_cast<const ZaGeEllipArc3d&>(c).startPoint();
    if (hit && n > 0) exClipCurveAdd(*this, c, p1, t, params);
    if (hit && n > 1) exClipCurveAdd(*this, c, p2, t, params);
  } else if (data->kind == kCurveLinear) {
    const auto& line = static_cast<const ZaGeLinearEnt3d&>(c);
    if (line.intersectWith(*P, p1, t)) exClipCurveAdd(*this, c, p1, t, params); else test = line.pointOnLine();
  } else if (data->kind == kCurveNurb) {
    if (!exClipNurbCrossings(*this, static_cast<const ZaGeNurbCurve3d&>(c), plane, params)) test = exClipMidPoint(c);
  }
  if (!params.isEmpty()) return true;
  return (test - plane.origin).dotProduct(plane.normal) > -tol;
}

void ClipContext::geCurvePostprocess(CurveClipData* data, ClipIntervalChain& intervals) {
  ClipIntervalElem* first = intervals.first;
  ClipIntervalElem* last = intervals.last;
  if (!first || first == last || !first->from || !last->to) return;
  const ZaGeCurve3d& c = *data->curve;
  if (!c.isClosed()) return;
  ZaGeInterval range(1e-12);
  c.getInterval(range);
  double period = 0.0;
  if (!range.isEqualAtLower(first->from->param) || !range.isEqualAtUpper(last->to->param) || !c.isPeriodic(period))
    return;
  last->setParamTo(first->to.get());
  removeInterval(intervals, first);
  // The bound is shared with nothing else now; moved past the curve's end.
  last->to->param += period;
}

void ClipContext::geCurveKill(ZaGeCurve3d* curve) { delete curve; }

namespace {

ZaGeNurbCurve3d* exClipAsNurb(ZaGeCurve3d* c) {
  return c && c->type() == ZaGe::kNurbCurve3d ? static_cast<ZaGeNurbCurve3d*>(c) : nullptr;
}

// An interval joined across the seam ends one period past the start of the
// range: the piece is the tail [ta, upper] with the head up to tb - period.
ZaGeCurve3d* exClipNurbWrappedPiece(const ZaGeNurbCurve3d& c, const ZaGeInterval& range, double ta, double tb) {
  ZaGeCurve3d *first = nullptr, *second = nullptr;
  c.getSplitCurves(tb - (range.upperBound() - range.lowerBound()), first, second);
  std::unique_ptr<ZaGeCurve3d> head(first), tail(second);
  ZaGeNurbCurve3d* h = exClipAsNurb(head.get());
  ZaGeNurbCurve3d* t = exClipAsNurb(tail.get());
  if (!h || !t) return nullptr;
  t->hardTrimByParams(ta, range.upperBound());
  t->joinWith(*h, ZaGeContext::gTol);
  return tail.release();
}

ZaGeCurve3d* exClipNurbPiece(const ZaGeNurbCurve3d& c, const ClipInterval& iv) {
  ZaGeInterval range(1e-12);
  c.getInterval(range);
  const double ta = iv.from ? iv.from->param : range.lowerBound();
  const double tb = iv.to ? iv.to->param : range.upperBound();
  if (tb > range.upperBound() + 1e-10) return exClipNurbWrappedPiece(c, range, ta, tb);
  std::unique_ptr<ZaGeCurve3d> copy(static_cast<ZaGeCurve3d*>(c.copy()));
  try {
    static_cast<ZaGeNurbCurve3d&>(*copy).hardTrimByParams(ta, tb);
  } catch (const ZaError&) {
    return nullptr;  // a piece the spline cannot be trimmed to is no piece
  }
  return copy.release();
}

}  // namespace

ZaGeCurve3d* ClipSpace::curveAtInterval(const ZaGeCurve3d* curve, const ClipInterval& iv) const {
  const double ta = iv.from ? iv.from->param : 0.0, tb = iv.to ? iv.to->param : 0.0;
  switch (geCurveType(curve)) {
    case kCurveCircArc: {
      const auto& a = static_cast<const ZaGeCircArc3d&>(*curve);
      return new ZaGeCircArc3d(a.center(), a.normal(), a.refVec(), a.radius(), ta, tb);
    }
    case kCurveEllipArc: {
      const auto& e = static_cast<const ZaGeEllipArc3d&>(*curve);
      return new ZaGeEllipArc3d(e.center(), e.majorAxis(), e.minorAxis(), e.majorRadius(), e.minorRadius(), ta, tb);
    }
    case kCurveLinear: {
      const auto& l = static_cast<const ZaGeLinearEnt3d&>(*curve);
      if (iv.from && iv.to) return new ZaGeLineSeg3d(curve->evalPoint(ta), curve->evalPoint(tb));
      return new ZaGeLine3d(l.pointOnLine(), l.direction());
    }
    case kCurveNurb: return exClipNurbPiece(static_cast<const ZaGeNurbCurve3d&>(*curve), iv);
    default: return nullptr;
  }
}

namespace {

bool exClipCurveOp(ClipShape& s, const void* prim, ClipParamChain& params, ClipInterval* iv) {
  return s.clipCurve(static_cast<CurveClipData*>(const_cast<void*>(prim)), params, iv);
}

}  // namespace

bool ClipSpace::clipCurve(const ZaGeCurve3d* curve, ClipIntervalChain& inside, ClipIntervalChain* ghosts,
                          bool postprocess) {
  if (ClipLogger* l = log()) l->saveClipSpaceClipCurve(curve, postprocess, inside, ghosts != nullptr);
  const int kind = geCurveType(curve);
  if (kind == kCurveNone) return false;
  ChainElem<CurveClipData>* data = newCurveData();
  const TPtr<CurveClipData> hold(data);
  data->curve = curve;
  data->kind = kind;
  ChainElem<ClipInterval> range;
  geCurveInterval(data, range);
  const bool result = clipIntervals(inside, ghosts, range.from.get(), range.to.get(), &exClipCurveOp, data);
  if (postprocess) {
    geCurvePostprocess(data, inside);
    if (ghosts && !ghosts->isEmpty()) geCurvePostprocess(data, *ghosts);
  }
  return result;
}

}  // namespace ExClip
