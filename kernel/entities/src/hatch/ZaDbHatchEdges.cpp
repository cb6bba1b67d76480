// DXF and DWG records of the hatch's spline edges and polyline chains, and
// the edge records by type code.
#include "entities/hatch/ZaDbHatchEdges.h"

#include <cmath>
#include <memory>

#include "entities/hatch/ZaDbHatchXDataFiler.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "entities/hatch/ZaDbGeEdgesDwgIO.h"
#include "entities/hatch/ZaDbGeEdgesDxfIO.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

namespace ZaDbHatchEdgesDetail {
/// Counts read from a file are used only as far as the data goes; this
/// much is reserved ahead at most.
constexpr std::uint32_t kHatchEdgeMaxReserve = 65535;

// Advances to the next item, throwing eInvalidInput at the end of the data. The DXF helpers below
// go through this before reading a value, so a count larger than the items present ends in an
// error at the first missing one.
void nextOrFail(ZaDbDxfFiler* filer) {
  if (filer->atEOF()) throw ZaError(eInvalidInput);
  filer->nextItem();
}
// Steps first and reads second, as the other dxf helpers do. The filer must therefore stand on the
// item before the wanted one when a reader starts, and it is left on the last item consumed.
std::int32_t dxfInt32(ZaDbDxfFiler* f) {
  nextOrFail(f);
  return f->rdInt32();
}
std::int16_t dxfInt16(ZaDbDxfFiler* f) {
  nextOrFail(f);
  return f->rdInt16();
}
double dxfDouble(ZaDbDxfFiler* f) {
  nextOrFail(f);
  return f->rdDouble();
}
ZaGePoint2d dxfPoint(ZaDbDxfFiler* f) {
  nextOrFail(f);
  ZaGePoint2d p;
  f->rdPoint2d(p);
  return p;
}
ZaGeVector2d dxfVector(ZaDbDxfFiler* f) {
  nextOrFail(f);
  ZaGeVector2d v;
  f->rdVector2d(v);
  return v;
}
// Hands the count back so that it can wrap a read in place. Zero passes and makes the loops that
// follow run no times; a negative count throws before it reaches a reserve or a loop.
std::int32_t checkedCount(std::int32_t n) {
  if (n < 0) throw ZaError(eInvalidInput);
  return n;
}
bool finite(const ZaGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

/// The chain's closed flag set; a closed chain's last vertex equal to the
/// first is dropped with its bulge.
void closeChain(ZaGeSegmentChain2d& chain, bool closed) {
  chain.setClosed(closed);
  ZaGePoint2dArray& v = chain.vertices();
  // Only an exact closing repeat within the point tolerance is removed, and a chain of one vertex
  // is left alone. For a closed chain A, B, C, A the result is A, B, C, with the closing segment
  // implied by the flag.
  if (!closed || v.length() < 2 || !v[0].isEqualTo(v[v.length() - 1])) return;
  v.removeLast();
  // The bulge list is either empty or as long as the vertices were. With 4 vertices and 4 bulges,
  // 4 > 3 holds after the removal and the last bulge goes too; with an empty list 0 > 3 fails and
  // nothing is removed.
  if (chain.bulges().length() > v.length()) chain.bulges().removeLast();
}

/// The spline of the data read; eInvalidInput for data no spline has.
void setSpline(ZaGeNurbCurve2d& curve, int degree, bool periodic, const ZaGeDoubleArray& knots,
               const ZaGePoint2dArray& points, const ZaGeDoubleArray& weights) {
  const unsigned n = points.length();
  // The range test on degree comes first, so the unsigned conversion never sees a negative value.
  // A cubic needs at least 3 + 1 = 4 control points.
  if (degree < 1 || degree > 25 || n < unsigned(degree) + 1) throw ZaError(eInvalidInput);
  // A non-periodic spline must have points + degree + 1 knots: 4 points of degree 3 need exactly
  // 8. Periodic splines are not held to this count.
  if (!periodic && knots.length() != n + unsigned(degree) + 1) throw ZaError(eInvalidInput);
  // Equal neighbouring knots are accepted, decreasing ones are not. The finite test is needed
  // beside the order test because any comparison with NaN is false, so order alone would let a NaN
  // through.
  for (unsigned i = 0; i < knots.length(); ++i)
    if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1])) throw ZaError(eInvalidInput);
  for (const ZaGePoint2d& p : points)
    if (!finite(p)) throw ZaError(eInvalidInput);
  curve.set(degree, ZaGeKnotVector(int(knots.length()), knots.asArrayPtr()), points, weights, periodic);
}
}  // namespace ZaDbHatchEdgesDetail

using namespace ZaDbHatchEdgesDetail;

// ----- DXF -----

void ZaDbHatchEdges::dxfIn(ZaDbDxfFiler* filer, ZaGeSegmentChain2d& chain) {
  // Fields are taken by position, without comparing group codes, so this order has to match
  // dxfOut. Vertices are appended to the chain, which is expected to arrive empty.
  const bool bulged = dxfInt16(filer) != 0;
  const bool closed = dxfInt16(filer) != 0;
  const std::int32_t n = checkedCount(dxfInt32(filer));
  chain.vertices().reserve(std::min(std::uint32_t(n), kHatchEdgeMaxReserve));
  for (std::int32_t i = 0; i < n; ++i) {
    chain.vertices().append(dxfPoint(filer));
    // A bulge item is consumed only when the flag announced one; otherwise the next item is
    // already the next vertex.
    chain.bulges().append(bulged ? dxfDouble(filer) : 0.0);
  }
  // Without the flag the list holds only placeholder zeros. Clearing it leaves the chain with no
  // bulges at all instead of one zero for each vertex.
  if (!bulged) chain.bulges().clear();
  closeChain(chain, closed);
}

void ZaDbHatchEdges::dxfOut(ZaDbDxfFiler* filer, const ZaGeSegmentChain2d& chain) {
  // The cast is there to reach the accessors; the chain is only read through it.
  auto& c = const_cast<ZaGeSegmentChain2d&>(chain);
  const bool bulged = c.hasBulges();
  filer->wrInt16(72, bulged ? 1 : 0);
  filer->wrInt16(73, c.isClosed() ? 1 : 0);
  filer->wrInt32(93, std::int32_t(c.vertices().length()));
  for (unsigned i = 0; i < c.vertices().length(); ++i) {
    filer->wrPoint2d(10, c.vertices()[i], 16);
    // The reader expects one bulge after every vertex once the flag is set, so a short bulge list
    // is padded with zeros. With 4 vertices and 3 bulges the fourth vertex gets 0.0.
    if (bulged) filer->wrDouble(42, i < c.bulges().length() ? c.bulges()[i] : 0.0, 16);
  }
}

// Collects the whole record in local arrays and touches the curve only at the end. If the data
// runs out or setSpline rejects it, the curve keeps what it held before the call.
void ZaDbHatchEdges::dxfIn(ZaDbDxfFiler* filer, ZaGeNurbCurve2d& curve) {
  const int degree = dxfInt32(filer);
  const bool rational = dxfInt16(filer) != 0;
  const bool periodic = dxfInt16(filer) != 0;
  const std::int32_t nKnots = checkedCount(dxfInt32(filer));
  const std::int32_t nPoints = checkedCount(dxfInt32(filer));
  ZaGeDoubleArray knots, weights;
  ZaGePoint2dArray points, fit;
  for (std::int32_t i = 0; i < nKnots; ++i) knots.append(dxfDouble(filer));
  for (std::int32_t i = 0; i < nPoints; ++i) {
    points.append(dxfPoint(filer));
    // Each weight follows its own point, so the two cannot be read in separate loops.
    if (rational) weights.append(dxfDouble(filer));
  }
  ZaGeVector2d startTangent, endTangent;
  // Records up to kDHL_1021 end with the control points. Asking them for a fit count would consume
  // an item belonging to whatever comes next.
  if (filer->dwgVersion() > ZaDb::kDHL_1021) {
    const std::int32_t nFit = checkedCount(dxfInt32(filer));
    for (std::int32_t i = 0; i < nFit; ++i) fit.append(dxfPoint(filer));
    // The tangents are present only when there is at least one fit point, matching the early
    // return in dxfOut.
    if (nFit > 0) {
      startTangent = dxfVector(filer);
      endTangent = dxfVector(filer);
    }
  }
  setSpline(curve, degree, periodic, knots, points, weights);
  // Has to come after setSpline, which validates the data and builds the knot vector that is
  // passed back in here.
  if (!fit.isEmpty()) curve.setData(degree, curve.knots(), points, weights, periodic, fit, startTangent, endTangent);
}

void ZaDbHatchEdges::dxfOut(ZaDbDxfFiler* filer, const ZaGeNurbCurve2d& curve) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint2dArray points;
  ZaGeDoubleArray weights;
  curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
  filer->wrInt32(94, degree);
  filer->wrInt16(73, rational ? 1 : 0);
  filer->wrInt16(74, periodic ? 1 : 0);
  filer->wrInt32(95, knots.length());
  filer->wrInt32(96, std::int32_t(points.length()));
  for (int i = 0; i < knots.length(); ++i) filer->wrDouble(40, knots[i], 16);
  for (unsigned i = 0; i < points.length(); ++i) {
    filer->wrPoint2d(10, points[i], 16);
    if (rational) filer->wrDouble(42, weights[i], 16);
  }
  // This version test and the one in dxfIn must stay the same, or reader and writer disagree on
  // where the record ends.
  if (filer->dwgVersion() <= ZaDb::kDHL_1021) return;
  const int nFit = curve.numFitPoints();
  filer->wrInt32(97, nFit);
  for (int i = 0; i < nFit; ++i) {
    ZaGePoint2d p;
    curve.getFitPointAt(i, p);
    filer->wrPoint2d(11, p, 16);
  }
  // The zero count has already been written, so the reader knows that no tangents follow.
  if (nFit == 0) return;
  ZaGeVector2d start, end;  // zero when not given
  curve.getFitTangents(start, end);
  filer->wrVector2d(12, start, 16);
  filer->wrVector2d(13, end, 16);
}

// Returns a default-constructed curve that the caller owns, or null for an unknown code. The
// numbers must agree with codeOf, since the edge readers and writers choose their record layout
// through it.
ZaGeCurve2d* ZaDbHatchEdges::newEdge(int code) {
  switch (code) {
    case 1: return new ZaGeLineSeg2d;
    case 2: return new ZaGeCircArc2d;
    case 3: return new ZaGeEllipArc2d;
    case 4: return new ZaGeNurbCurve2d;
    default: return nullptr;
  }
}

int ZaDbHatchEdges::codeOf(const ZaGeCurve2d* curve) {
  // A null curve is treated as kEntity2d, which has no case below, and so gives -1 like any
  // unsupported curve type.
  switch (curve ? curve->type() : ZaGe::kEntity2d) {
    case ZaGe::kLineSeg2d: return 1;
    case ZaGe::kCircArc2d: return 2;
    case ZaGe::kEllipArc2d: return 3;
    case ZaGe::kNurbCurve2d: return 4;
    default: return -1;
  }
}

// Dispatches on the curve's actual type, which is what makes the static casts valid. The type code
// itself is not read here, and a curve without a code leaves the filer where it was.
void ZaDbHatchEdges::dxfInEdge(ZaDbDxfFiler* filer, ZaGeCurve2d& curve) {
  switch (codeOf(&curve)) {
    case 1: ZaDbGeEdgesDxfIO::inFields(filer, static_cast<ZaGeLineSeg2d&>(curve)); break;
    case 2: ZaDbGeEdgesDxfIO::inFields(filer, static_cast<ZaGeCircArc2d&>(curve)); break;
    case 3: ZaDbGeEdgesDxfIO::inFields(filer, static_cast<ZaGeEllipArc2d&>(curve)); break;
    case 4: dxfIn(filer, static_cast<ZaGeNurbCurve2d&>(curve)); break;
    default: break;
  }
}

// Writes the fields only, not the type code. A curve for which codeOf gives -1 produces no output.
void ZaDbHatchEdges::dxfOutEdge(ZaDbDxfFiler* filer, const ZaGeCurve2d& curve) {
  switch (codeOf(&curve)) {
    case 1: ZaDbGeEdgesDxfIO::outFields(filer, static_cast<const ZaGeLineSeg2d&>(curve)); break;
    case 2: ZaDbGeEdgesDxfIO::outFields(filer, static_cast<const ZaGeCircArc2d&>(curve)); break;
    case 3: ZaDbGeEdgesDxfIO::outFields(filer, static_cast<const ZaGeEllipArc2d&>(curve)); break;
    case 4: dxfOut(filer, static_cast<const ZaGeNurbCurve2d&>(curve)); break;
    default: break;
  }
}

// ----- DWG -----

void ZaDbHatchEdges::dwgIn(ZaDbDwgFiler* filer, ZaGeSegmentChain2d& chain) {
  // Same field order as the DXF record, but with flags stored as booleans and values read
  // directly, with no stepping between items.
  const bool bulged = filer->rdBool();
  const bool closed = filer->rdBool();
  const std::int32_t n = checkedCount(filer->rdInt32());
  chain.vertices().reserve(std::min(std::uint32_t(n), kHatchEdgeMaxReserve));
  for (std::int32_t i = 0; i < n; ++i) {
    chain.vertices().append(filer->rdPoint2d());
    chain.bulges().append(bulged ? filer->rdDouble() : 0.0);
  }
  if (!bulged) chain.bulges().clear();
  closeChain(chain, closed);
}

void ZaDbHatchEdges::dwgOut(ZaDbDwgFiler* filer, const ZaGeSegmentChain2d& chain) {
  auto& c = const_cast<ZaGeSegmentChain2d&>(chain);
  const bool bulged = c.hasBulges();
  filer->wrBool(bulged);
  filer->wrBool(c.isClosed());
  filer->wrInt32(std::int32_t(c.vertices().length()));
  for (unsigned i = 0; i < c.vertices().length(); ++i) {
    filer->wrPoint2d(c.vertices()[i]);
    if (bulged) filer->wrDouble(i < c.bulges().length() ? c.bulges()[i] : 0.0);
  }
}

void ZaDbHatchEdges::dwgIn(ZaDbDwgFiler* filer, ZaGeNurbCurve2d& curve) {
  const bool xdata = zaDbIsHatchXDataFiler(filer);  // 16-bit degree, no fit data
  // The two filers store the degree in different widths. Reading the wrong one would shift every
  // field after it.
  const int degree = xdata ? filer->rdInt16() : filer->rdInt32();
  const bool rational = filer->rdBool();
  const bool periodic = filer->rdBool();
  const std::int32_t nKnots = checkedCount(filer->rdInt32());
  const std::int32_t nPoints = checkedCount(filer->rdInt32());
  ZaGeDoubleArray knots, weights;
  ZaGePoint2dArray points, fit;
  for (std::int32_t i = 0; i < nKnots; ++i) knots.append(filer->rdDouble());
  for (std::int32_t i = 0; i < nPoints; ++i) {
    points.append(filer->rdPoint2d());
    if (rational) weights.append(filer->rdDouble());
  }
  ZaGeVector2d startTangent, endTangent;
  // Fit data needs both a regular filer and a version after kDHL_1021; dwgOut leaves it out under
  // the same two conditions.
  if (!xdata && filer->dwgVersion() > ZaDb::kDHL_1021) {
    const std::int32_t nFit = checkedCount(filer->rdInt32());
    for (std::int32_t i = 0; i < nFit; ++i) fit.append(filer->rdPoint2d());
    if (nFit > 0) {
      startTangent = filer->rdVector2d();
      endTangent = filer->rdVector2d();
    }
  }
  setSpline(curve, degree, periodic, knots, points, weights);
  if (!fit.isEmpty()) curve.setData(degree, curve.knots(), points, weights, periodic, fit, startTangent, endTangent);
}

void ZaDbHatchEdges::dwgOut(ZaDbDwgFiler* filer, const ZaGeNurbCurve2d& curve) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint2dArray points;
  ZaGeDoubleArray weights;
  curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
  const bool xdata = zaDbIsHatchXDataFiler(filer);  // 16-bit degree, no fit data
  // The narrowing loses nothing for degrees that setSpline accepts, which go up to 25.
  if (xdata) filer->wrInt16(std::int16_t(degree));
  else filer->wrInt32(degree);
  filer->wrBool(rational);
  filer->wrBool(periodic);
  filer->wrInt32(knots.length());
  filer->wrInt32(std::int32_t(points.length()));
  for (int i = 0; i < knots.length(); ++i) filer->wrDouble(knots[i]);
  for (unsigned i = 0; i < points.length(); ++i) {
    filer->wrPoint2d(points[i]);
    if (rational) filer->wrDouble(weights[i]);
  }
  if (xdata || filer->dwgVersion() <= ZaDb::kDHL_1021) return;
  const int nFit = curve.numFitPoints();
  // Written even when it is zero, because the reader expects a count at this point.
  filer->wrInt32(nFit);
  for (int i = 0; i < nFit; ++i) {
    ZaGePoint2d p;
    curve.getFitPointAt(i, p);
    filer->wrPoint2d(p);
  }
  if (nFit == 0) return;
  ZaGeVector2d start, end;  // zero when not given
  curve.getFitTangents(start, end);
  filer->wrVector2d(start);
  filer->wrVector2d(end);
}

void ZaDbHatchEdges::dwgInEdge(ZaDbDwgFiler* filer, ZaGeCurve2d& curve) {
  switch (codeOf(&curve)) {
    case 1: ZaDbGeEdgesDwgIO::inFields(filer, static_cast<ZaGeLineSeg2d&>(curve)); break;
    case 2: ZaDbGeEdgesDwgIO::inFields(filer, static_cast<ZaGeCircArc2d&>(curve)); break;
    case 3: ZaDbGeEdgesDwgIO::inFields(filer, static_cast<ZaGeEllipArc2d&>(curve)); break;
    // Picks the spline overload of dwgIn above; the other three types go to ZaDbGeEdgesDwgIO.
    case 4: dwgIn(filer, static_cast<ZaGeNurbCurve2d&>(curve)); break;
    default: break;
  }
}

void ZaDbHatchEdges::dwgOutEdge(ZaDbDwgFiler* filer, const ZaGeCurve2d& curve) {
  switch (codeOf(&curve)) {
    case 1: ZaDbGeEdgesDwgIO::outFields(filer, static_cast<const ZaGeLineSeg2d&>(curve)); break;
    case 2: ZaDbGeEdgesDwgIO::outFields(filer, static_cast<const ZaGeCircArc2d&>(curve)); break;
    case 3: ZaDbGeEdgesDwgIO::outFields(filer, static_cast<const ZaGeEllipArc2d&>(curve)); break;
    case 4: dwgOut(filer, static_cast<const ZaGeNurbCurve2d&>(curve)); break;
    default: break;
  }
}

// eInvalidInput is what the readers here throw for a negative count, exhausted DXF data or a
// spline that setSpline refuses, so all of these count as droppable.
bool ZaDbHatchEdges::droppable(ZaResult code) {
  return code == eInvalidInput || code == eGeneralModelingFailure || code == eDegenerateGeometry;
}
