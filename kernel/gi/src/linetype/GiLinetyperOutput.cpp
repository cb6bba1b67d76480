// The linetyper's output: pieces of the current curve for dashes, points
// for dots, and embedded text and shapes placed along the curve.
#include <cmath>
#include <numbers>

#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiDrawable.h"
#include "runtime/gi/GiGeometry.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "gi/linetype/GiLinetyperImpl.h"
#include "linetype/GiCompositeCurve3d.h"
#include "linetype/GiLinetypeWidth.h"
#include "gi/simplifier/GiPolyline.h"
#include "linetype/GiPolylineCurve3d.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace {
// Turns a parameter, or a range of parameters, on a curve into geometry calls on m_pDestGeom.
// dash_internal and dot_internal choose by curve type, and a composite chain is cut into component
// pieces that go back through them. With a width evaluator, lines, arcs and polylines are sampled
// into m_points and m_params, extendWidth doubles the points into an outline, and m_pThinRanges
// tells whether that goes out as polygon or polyline. Those arrays are scratch space that the next
// piece overwrites. Embedded elements pass through frame, style and basis in that order, because
// measuring and sending read the m_workTextStyle left by the basis step.
constexpr double kZaGiLtoZero = 1e-10;

}  // namespace

namespace {
// A scoped fill change: fill off when `off`, else nothing.
class ZaGiLtoFillOff {
 public:
  // When `off` is true, `traits` must not be null, because the body reads its line weight.
  ZaGiLtoFillOff(ZaGiConveyorContext* ctx, ZaGiSubEntityTraits* traits, bool off)
      : m_fill(ctx, off ? traits : nullptr, ZaDb::LineWeight(0), kZaGiFillNever) {
    // Puts the current line weight back in place of the 0 given to m_fill above, so that the fill
    // is the one thing that changes.
    if (off) m_fill.set(traits->lineWeight(), kZaGiFillNever);
  }

 private:
  ZaGiFillData m_fill;
};

// Where segments a0-a1 and b0-b1 cross, when they do.
bool zaGiLtoCross(const ZaGePoint3d& a0, const ZaGePoint3d& a1, const ZaGePoint3d& b0, const ZaGePoint3d& b1,
                  ZaGePoint3d& x) {
  // Solves for the closest points of the two lines, a0 + u*s and b0 + v*t, and accepts them when
  // both lie within their segments. For (0,0)-(2,2) and (0,2)-(2,0): a = c = 8, b = 0, d = -4, e =
  // 4, den = 64, so s = t = 0.5 and x = (1,1).
  const ZaGeVector3d u = a1 - a0, v = b1 - b0, w = a0 - b0;
  const double a = u.dotProduct(u), b = u.dotProduct(v), c = v.dotProduct(v);
  const double d = u.dotProduct(w), e = v.dotProduct(w);
  const double den = a * c - b * b;
  // den is the squared length of u x v, so it vanishes for parallel segments and for a segment of
  // zero length; both count as not crossing.
  if (std::fabs(den) <= 1e-20) return false;
  const double s = (b * e - c * d) / den, t = (a * e - b * d) / den;
  if (s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0) return false;
  x = a0 + u * s;
  // In space two lines can pass without touching, so the two closest points must also coincide. x
  // has been written by then even if the answer is false.
  return x.isEqualTo(b0 + v * t);
}
}  // namespace

namespace za_gi_lto_detail {
/// One circular arc seen as a lightweight polyline of one arc segment with a
/// constant width; made on the stack for one output call.
class ZaGiPolylineImplForGeCircArc3d : public ZaGiPolyline {
 public:
  // Copies the arc, so the view does not depend on the caller's object. Index arguments are
  // ignored because there is one segment, and its geometry is given by the 3D arc alone: the line,
  // point, bulge and 2D arc queries carry none.
  ZaGiPolylineImplForGeCircArc3d(const ZaGeCircArc3d& arc, double width) : m_arc(arc), m_width(width) {}
  std::uint32_t numVerts() const override { return 2; }
  bool isClosed() const override { return false; }
  ZaGeVector3d normal() const override { return m_arc.normal(); }
  double thickness() const override { return 0.0; }
  double getConstantWidth() const override { return m_width; }
  bool hasWidth() const override { return false; }
  bool hasPlinegen() const override { return false; }
  double elevation() const override { return 0.0; }
  SegType segType(std::uint32_t) const override { return kArc; }
  void getLineSegAt(std::uint32_t, ZaGeLineSeg2d&) const override {}
  void getLineSegAt(std::uint32_t, ZaGeLineSeg3d&) const override {}
  void getArcSegAt(std::uint32_t, ZaGeCircArc2d& arc) const override { arc = ZaGeCircArc2d(); }
  void getArcSegAt(std::uint32_t, ZaGeCircArc3d& arc) const override { arc = m_arc; }
  void getPointAt(std::uint32_t, ZaGePoint2d&) const override {}
  double getBulgeAt(std::uint32_t) const override { return 0.0; }
  void getWidthsAt(std::uint32_t, double& startWidth, double& endWidth) const override {
    startWidth = endWidth = m_width;
  }
  ZaRxObjectPtr getDbPolyline() const override { return ZaRxObjectPtr(); }

 private:
  ZaGeCircArc3d m_arc;
  double m_width;
};
}  // namespace za_gi_lto_detail

// Per-segment selection markers of composite pieces, when the context asks.
void ZaGiLinetyperImpl::markComponent(std::uint32_t k, std::uint32_t count) {
  if (!m_pDrawCtx || !(m_pDrawCtx->drawContextFlags() & 0x40) || count == 0) return;
  // The component index is shifted by m_lastSegIndex and wrapped, giving markers that start at 1:
  // with count 4, k 3 and m_lastSegIndex 2 the marker is 5 % 4 + 1 = 2. The sum is made in 64 bits
  // so that the signed index is not converted to unsigned.
  const std::int64_t marker = (std::int64_t(k) + m_lastSegIndex) % std::int64_t(count) + 1;
  m_pDrawCtx->subEntityTraits().setSelectionMarker(marker);
  // Comes after the marker is set, so that whoever is notified finds the new value.
  if (m_pDrawCtx->drawContextFlags() & 0x80) m_pDrawCtx->onTraitsModified();
}

// Pieces per component; a dash that wraps over the end of a closed chain
// keeps the marker of its first piece.
void ZaGiLinetyperImpl::dashOnComposite(double from, double to, const ZaGiCompositeCurve3d& curve) {
  const ZaGiCompositeCurve3dImpl& c = curve.chain();
  const std::uint32_t n = c.numCurves();
  double a = 0.0, b = 0.0;
  const std::uint32_t i = c.localParam(from, a);
  const std::uint32_t j = c.localParam(to, b, true);
  // A null bound stands for the component's own end, so inner components are drawn over their
  // whole interval.
  auto piece = [&](std::uint32_t k, const double* pFrom, const double* pTo, bool mark) {
    ZaGeInterval range;
    c.curveAt(k).getInterval(range);
    if (mark) markComponent(k, n);
    dash_internal(pFrom ? *pFrom : range.lowerBound(), pTo ? *pTo : range.upperBound(), c.curveAt(k));
  };
  // The dash runs forward when its end is in a later component, or further along the same one.
  // Otherwise it wraps: with n = 4, a start in component 3 and an end in component 1 give the
  // pieces 3, 0, 1. If both ends are in one component with a > b, that component is drawn twice,
  // first from a to its end and finally from its start to b.
  if (i < j || (i == j && a <= b)) {
    if (i == j) return piece(i, &a, &b, true);
    piece(i, &a, nullptr, true);
    for (std::uint32_t k = i + 1; k < j; ++k) piece(k, nullptr, nullptr, true);
    return piece(j, nullptr, &b, true);
  }
  piece(i, &a, nullptr, true);
  for (std::uint32_t k = i + 1; k < n; ++k) piece(k, nullptr, nullptr, false);
  for (std::uint32_t k = 0; k < j; ++k) piece(k, nullptr, nullptr, false);
  piece(j, nullptr, &b, false);
}

// A dot on a chain is handed to the component that holds it, with the parameter made local first.
// What is sent then depends on the width mode: a one-point polyline without an evaluator, a
// two-point stroke with one.
void ZaGiLinetyperImpl::dot_internal(double param, const ZaGeCurve3d& curve) {
  if (curve.type() == ZaGe::kCompositeCrv3d) {
    const ZaGiCompositeCurve3dImpl& c = static_cast<const ZaGiCompositeCurve3d&>(curve).chain();
    double local = 0.0;
    const std::uint32_t k = c.localParam(param, local);
    markComponent(k, c.numCurves());
    return dot_internal(local, c.curveAt(k));
  }
  const ZaGePoint3d p = curve.evalPoint(param);
  if (m_thin) {
    m_pDestGeom->polylineProc(1, &p, &m_normal, m_pExtrusion, -1);
    return;
  }
  if (!m_pWidthEval) {
    ZaGiLtoFillOff fill(m_pDrawCtx, m_pTraits, fillOffUnlessShaded());
    m_pDestGeom->polylineProc(1, &p, &m_normal, m_pExtrusion, -1);
    return;
  }
  // A dot on a wide polyline is a stroke across the width.
  ZaGiFillData fill(m_pDrawCtx, m_pTraits, ZaDb::LineWeight(0), kZaGiFillNever);
  // The stroke is sent with fill off unless this condition holds; then the traits' own fill type
  // is kept.
  if (m_pTraits && m_renderMode == 0 && fillMode()) fill.set(ZaDb::LineWeight(0), m_pTraits->fillType());
  m_points.setLogicalLength(0);
  m_points.append(p);
  m_params.setLogicalLength(0);
  m_params.append(param);
  // Replaces the single point by the two outline points on either side of it, which is why two
  // points are sent below.
  extendWidth(m_points, m_params, *m_pWidthEval, nullptr);
  m_pDestGeom->polylineProc(2, m_points.asArrayPtr(), &m_normal, m_pExtrusion, -1);
}

// The casts rely on the type codes: a kPolyline3d curve has to be a ZaGiPolylineCurve3d and a
// kCompositeCrv3d one a ZaGiCompositeCurve3d. Ellipses and NURBS curves are copied before
// trimming, because the source curve must stay whole for the next dash, and they are sent without
// any width. Other types draw nothing.
void ZaGiLinetyperImpl::dash_internal(double from, double to, const ZaGeCurve3d& curve) {
  switch (curve.type()) {
    case ZaGe::kCircArc3d:
      return dashOnArc(from, to, static_cast<const ZaGeCircArc3d&>(curve));
    case ZaGe::kEllipArc3d: {
      ZaGeEllipArc3d piece(static_cast<const ZaGeEllipArc3d&>(curve));
      piece.setInterval(ZaGeInterval(from, to));
      return m_pDestGeom->ellipArcProc(piece, nullptr, kZaGiArcSimple, m_pExtrusion);
    }
    case ZaGe::kLineSeg3d:
      return dashOnLine(from, to, curve);
    case ZaGe::kPolyline3d:
      return dashOnPolyline(from, to, static_cast<const ZaGiPolylineCurve3d&>(curve));
    case ZaGe::kNurbCurve3d: {
      ZaGeNurbCurve3d piece(static_cast<const ZaGeNurbCurve3d&>(curve));
      piece.setInterval(ZaGeInterval(from, to));
      return m_pDestGeom->nurbsProc(piece);
    }
    case ZaGe::kCompositeCrv3d:
      return dashOnComposite(from, to, static_cast<const ZaGiCompositeCurve3d&>(curve));
    default:
      return;
  }
}

// A dash over the whole circle closes it; anything shorter is an arc.
void ZaGiLinetyperImpl::arcPiece(double from, double to, const ZaGeCircArc3d& arc) {
  // The sweep is signed and compared with +2 pi only, so a range from pi/2 to 5 pi/2 becomes a
  // circle, while a range running backwards is sent as an arc with a negative sweep.
  const double sweep = to - from;
  if (std::fabs(sweep - 2.0 * std::numbers::pi) > kZaGiLtoZero) {
    const ZaGeVector3d start = arc.evalPoint(from) - arc.center();
    m_pDestGeom->circularArcProc(arc.center(), arc.radius(), arc.normal(), start, sweep, kZaGiArcSimple,
                                 m_pExtrusion);
  } else {
    m_pDestGeom->circleProc(arc.center(), arc.radius(), arc.normal(), m_pExtrusion);
  }
}

// Without an evaluator, a piece of an arc whose segment has one width goes
// out as a one-arc lightweight polyline of that width.
void ZaGiLinetyperImpl::dashOnArc(double from, double to, const ZaGeCircArc3d& arc) {
  if (m_thin) return arcPiece(from, to, arc);
  if (!m_pWidthEval) {
    ZaGiLtoFillOff fill(m_pDrawCtx, m_pTraits, fillOffUnlessShaded());
    // One constant width cannot describe a tapering segment, so that case falls back to the plain
    // arc.
    if (std::fabs(m_startWidth - m_endWidth) > kZaGiLtoZero) return arcPiece(from, to, arc);
    ZaGeCircArc3d piece(arc);
    piece.setAngles(from, to);
    // The view lives only until this method returns, so the receiver must not keep a reference to
    // it.
    const ZaStaticRxObject<za_gi_lto_detail::ZaGiPolylineImplForGeCircArc3d> view(piece, m_startWidth);
    return m_pDestGeom->plineProc(view, nullptr, 0, 0);
  }
  m_points.setLogicalLength(0);
  m_params.setLogicalLength(0);
  arc.getSamplePoints(from, to, deviation(kZaGiMaxDevForCircle, arc.center()), m_points, m_params);
  // Taken before extendWidth, which grows m_points to 2n; the thin test and the polyline below
  // count centre points, the polygon counts outline points.
  const std::uint32_t n = m_points.size();
  ThinPolygonRanges& thin = *m_pThinRanges;
  thin.clear();
  extendWidth(m_points, m_params, *m_pWidthEval, &thin);
  // Only an arc that is thin throughout becomes a polyline. One that is thin in parts still goes
  // out as a single polygon, unlike in widePolylineRun.
  if (thin.result(n) == 1) {
    ZaGiLtoFillOff fill(m_pDrawCtx, m_pTraits, fillOffUnlessShaded());
    m_pDestGeom->polylineProc(std::int32_t(n), m_points.asArrayPtr(), &m_normal, m_pExtrusion, -1);
    return;
  }
  const ZaGeVector3d normal = arc.normal();
  m_pDestGeom->polygonProc(std::int32_t(2 * n), m_points.asArrayPtr(), &normal, m_pExtrusion);
}

// A wide piece whose width changes side along it is two triangles meeting
// where the sides cross.
void ZaGiLinetyperImpl::dashOnLine(double from, double to, const ZaGeCurve3d& line) {
  const ZaGePoint3d a = line.evalPoint(from), b = line.evalPoint(to);
  if (m_thin || !m_pWidthEval) {
    // A thin piece leaves the fill as it is; the fill is considered only when no evaluator is
    // present.
    ZaGiLtoFillOff fill(m_pDrawCtx, m_pTraits, !m_thin && fillOffUnlessShaded());
    const ZaGePoint3d pts[2] = {a, b};
    m_pDestGeom->polylineProc(2, pts, &m_normal, m_pExtrusion, -1);
    return;
  }
  m_points.setLogicalLength(0);
  m_points.append(a);
  m_points.append(b);
  m_params.setLogicalLength(0);
  m_params.append(from);
  m_params.append(to);
  ThinPolygonRanges& thin = *m_pThinRanges;
  thin.clear();
  extendWidth(m_points, m_params, *m_pWidthEval, &thin);
  if (thin.result(2) == 1) {
    ZaGiLtoFillOff fill(m_pDrawCtx, m_pTraits, fillOffUnlessShaded());
    const ZaGePoint3d pts[2] = {a, b};
    m_pDestGeom->polylineProc(2, pts, &m_normal, m_pExtrusion, -1);
    return;
  }
  // The outline goes up one side and back down the other: q[0] and q[3] are the two sides at
  // `from`, q[1] and q[2] those at `to`.
  const ZaGePoint3d* q = m_points.asArrayPtr();
  ZaGePoint3d x;
  // A negative product means the vectors across the width point opposite ways at the two ends. For
  // q = (0,1), (4,-1), (4,1), (0,-1) these are (0,2) and (0,-2), the product is -4 and the sides
  // cross at (2,0). If no crossing is found, the four corners go out as one polygon.
  if ((q[2] - q[1]).dotProduct(q[3] - q[0]) < 0.0 && zaGiLtoCross(q[0], q[1], q[3], q[2], x)) {
    // The second triangle takes q[2] before q[1] so that both have the same winding.
    const ZaGePoint3d t1[3] = {q[0], x, q[3]}, t2[3] = {x, q[2], q[1]};
    m_pDestGeom->polygonProc(3, t1, &m_normal, m_pExtrusion);
    m_pDestGeom->polygonProc(3, t2, &m_normal, m_pExtrusion);
    return;
  }
  m_pDestGeom->polygonProc(4, q, &m_normal, m_pExtrusion);
}

// The piece keeps the polyline's inner vertices. Wide pieces are split
// where the width jumps (zero-length steps).
void ZaGiLinetyperImpl::dashOnPolyline(double from, double to, const ZaGiPolylineCurve3d& polyline) {
  // Polyline parameters count vertices, so 1.5 is halfway along the segment from vertex 1 to
  // vertex 2. A dash from 0.5 to 2.5 collects the point at 0.5, vertices 1 and 2, and the point at
  // 2.5.
  m_piecePoints.setLogicalLength(0);
  m_pieceParams.setLogicalLength(0);
  m_piecePoints.append(polyline.evalPoint(from));
  m_pieceParams.append(from);
  const ZaGePoint3dArray& v = polyline.points();
  // The upper test is strict, so when `to` falls exactly on a vertex, that vertex is added once,
  // by the evalPoint after the loop.
  for (std::uint32_t i = std::uint32_t(std::floor(from)) + 1; i < v.size() && double(i) < to; ++i) {
    if (double(i) <= from) continue;
    m_piecePoints.append(v[i]);
    m_pieceParams.append(double(i));
  }
  m_piecePoints.append(polyline.evalPoint(to));
  m_pieceParams.append(to);
  const std::uint32_t n = m_piecePoints.size();
  if (m_thin || !m_pWidthEval) {
    ZaGiLtoFillOff fill(m_pDrawCtx, m_pTraits, !m_thin && fillOffUnlessShaded());
    m_pDestGeom->polylineProc(std::int32_t(n), m_piecePoints.asArrayPtr(), &m_normal, m_pExtrusion, -1);
    return;
  }
  // A wide piece needs a positive length; an empty or reversed range draws nothing here, whereas
  // the branch above still sends it.
  if (!(to - from > 0.0)) return;
  const double tol = ZaGeContext::gTol.equalPoint();
  std::uint32_t first = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    // A run continues while the next parameter is more than the tolerance away. Parameters 0.5, 1,
    // 2, 2.5 therefore form one run of four vertices.
    if (!last && !(m_pieceParams[i + 1] - m_pieceParams[i] <= tol)) continue;
    widePolylineRun(first, i - first + 1);
    first = i + 1;
  }
}

// Vertices first..first+count-1 of the collected piece: inner parameters
// as they are (nudged forward past a jump for equal widths), the run's
// last one nudged back before the jump.
void ZaGiLinetyperImpl::widePolylineRun(std::uint32_t first, std::uint32_t count) {
  const double tol = ZaGeContext::gTol.equalPoint();
  m_points.setLogicalLength(0);
  m_params.setLogicalLength(0);
  for (std::uint32_t k = 0; k < count; ++k) {
    // Only the parameter used to look up the width is shifted, never the point. With equal widths,
    // parameters 0, 1, 2 become 0, 1 + tol, 2 - tol: vertex 1 takes the width of the segment after
    // it, and the last vertex that of the segment before it.
    double t = m_pieceParams[first + k];
    if (k + 1 == count)
      t -= tol;
    else if (k > 0 && m_equalWidths)
      t += tol;
    m_points.append(m_piecePoints[first + k]);
    m_params.append(t);
  }
  ThinPolygonRanges& thin = *m_pThinRanges;
  thin.clear();
  extendWidth(m_points, m_params, *m_pWidthEval, &thin);
  // 0 means wide throughout, 1 thin throughout, and anything else a mixture that has to be cut up.
  const int kind = thin.result(count);
  if (kind == 0) {
    m_pDestGeom->polygonProc(std::int32_t(2 * count), m_points.asArrayPtr(), &m_normal, m_pExtrusion);
  } else if (kind == 1) {
    ZaGiLtoFillOff fill(m_pDrawCtx, m_pTraits, fillOffUnlessShaded());
    m_pDestGeom->polylineProc(std::int32_t(count), m_points.asArrayPtr(), &m_normal, m_pExtrusion, -1);
  } else {
    sendOutlinePieces(count);
  }
}

// Wide stretches as polygons, then thin ranges as polylines.
void ZaGiLinetyperImpl::sendOutlinePieces(std::uint32_t n) {
  // m_points must still hold the 2n outline points from extendWidth, where q[i] and q[2n-1-i] are
  // the two sides at vertex i. The ranges have to come in ascending order, because `from` only
  // moves forward.
  ZaArray<ThinPolygonRanges::Range> ranges;
  m_pThinRanges->ranges(ranges);
  ZaGePoint3dArray piece;
  std::uint32_t from = 0;
  const ZaGePoint3d* q = m_points.asArrayPtr();
  // Closes the stretch f..e by walking one side forward and the other back. With n = 5, f = 0 and
  // e = 2 the polygon is q[0], q[1], q[2], q[7], q[8], q[9].
  auto wide = [&](std::uint32_t f, std::uint32_t e) {
    piece.setLogicalLength(0);
    for (std::uint32_t i = f; i <= e; ++i) piece.append(q[i]);
    for (std::uint32_t i = e + 1; i-- > f;) piece.append(q[2 * n - 1 - i]);
    m_pDestGeom->polygonProc(std::int32_t(piece.size()), piece.asArrayPtr(), &m_normal, m_pExtrusion);
  };
  // Wide stretches share their end vertices with the thin ranges, so no gap opens between them.
  // With n = 6 and one thin range 2..3, the polygons cover 0..2 and 3..5, and the polyline covers
  // 2..3.
  for (const ThinPolygonRanges::Range& r : ranges) {
    if (r.start > 0) wide(from, r.start);
    from = r.end;
  }
  if (from < n - 1) wide(from, n - 1);
  // Declared after the polygons are sent, so that they keep their fill and only the polylines lose
  // it.
  ZaGiLtoFillOff fill(m_pDrawCtx, m_pTraits, fillOffUnlessShaded());
  for (const ThinPolygonRanges::Range& r : ranges)
    m_pDestGeom->polylineProc(std::int32_t(r.end - r.start + 1), q + r.start, &m_normal, m_pExtrusion, -1);
}

// Remembers the last id together with its outcome, so a style that cannot be opened is not tried
// again for each dash. While the id stays the same the style is not read again, even if it has
// changed.
bool ZaGiLinetyperImpl::setTextStyle(ZaDbStub* id) {
  if (id == m_pLastTextStyleId) return m_textStyleValid;
  ZaSmartPtr<ZaGiDrawable> drawable;
  if (m_pDrawCtx) drawable = m_pDrawCtx->giContext().openDrawable(id);
  if (drawable.isNull()) {
    m_textStyle = ZaGiTextStyle();
    m_textStyleValid = false;
  } else {
    drawable->setAttributes(&m_textStyleFace);
    m_textStyleValid = true;
  }
  m_pLastTextStyleId = id;
  return m_textStyleValid;
}

// Moves size, scale and mirroring out of the style and into the two vectors, so that the receiver
// does not apply them twice. The style sent along is a copy, and m_textStyle keeps its values for
// the next dash.
void ZaGiLinetyperImpl::formTextBasis(ZaGeVector3d& x, ZaGeVector3d& y, const ZaGeVector3d& direction,
                                      double scale) {
  m_workTextStyle = m_textStyle;
  m_workTextStyle.setTextSize(1.0);
  m_workTextStyle.setXScale(1.0);
  m_workTextStyle.setObliquingAngle(0.0);
  if (!m_textStyle.isShape()) {
    const double size = m_textStyle.textSize();
    // For text, the style's size multiplies the dash scale: size 2.5 and scale 2 give vectors of
    // length 5. A size or scale of zero is taken as 1, since otherwise the basis would collapse.
    scale *= std::fabs(size) <= kZaGiLtoZero ? 1.0 : size;
  }
  if (std::fabs(scale) <= kZaGiLtoZero) scale = 1.0;
  x = direction.normal() * scale;
  ZaGeVector3d up = m_normalIsZero ? x.perpVector() : m_normal.crossProduct(x);
  // The cross product vanishes when the text runs along the normal; any perpendicular serves then.
  if (up.isZeroLength()) up = x.perpVector();
  y = up.normal() * scale;
  // Mirroring comes after y has been derived from x; flipping x earlier would turn y over as well.
  if (m_workTextStyle.isBackward()) {
    m_workTextStyle.setBackward(false);
    x = -x;
  }
  if (m_workTextStyle.isUpsideDown()) {
    m_workTextStyle.setUpsideDown(false);
    y = -y;
  }
}

ZaGeVector3d ZaGiLinetyperImpl::textNormal(const ZaGeVector3d& dir) const {
  if (!m_normalIsZero) return m_normal;
  // With no usable normal, one is built perpendicular to the direction, so the frame can still be
  // formed.
  return dir.crossProduct(dir.perpVector()).normal();
}

// The direction of polyline segment `s`: towards the first later vertex
// that differs from its start, else from the last earlier one.
ZaGeVector3d ZaGiLinetyperImpl::polylineSegmentDir(const ZaGiPolylineCurve3d& polyline, std::uint32_t s) const {
  // Repeated vertices are skipped in both searches. For (0,0), (2,0), (2,0) and s = 1 nothing
  // later differs, so vertex 0 gives (1,0,0), still in the direction of travel. If all vertices
  // coincide, the X axis is returned.
  const ZaGePoint3dArray& v = polyline.points();
  for (std::uint32_t i = s + 1; i < v.size(); ++i)
    if (!v[i].isEqualTo(v[s])) return (v[i] - v[s]).normal();
  for (std::uint32_t i = s; i-- > 0;)
    if (!v[i].isEqualTo(v[s])) return (v[s] - v[i]).normal();
  return ZaGeVector3d(1, 0, 0);
}

void ZaGiLinetyperImpl::textFrame(double param, ZaGePoint3d& point, ZaGeVector3d& dir, ZaGeVector3d& side,
                                  ZaGeVector3d& normal) {
  if (m_pCurrentCurve->type() == ZaGe::kPolyline3d) {
    const auto& polyline = static_cast<const ZaGiPolylineCurve3d&>(*m_pCurrentCurve);
    point = polyline.evalPoint(param);
    const std::uint32_t s = polyline.segmentAt(param);
    // The frame is constant along a segment and is reused until the index changes. The key is the
    // index alone, so m_lastSegIndex must be reset when another polyline becomes current.
    // markComponent reads the same member.
    if (std::int32_t(s) != m_lastSegIndex) {
      m_segDir = polylineSegmentDir(polyline, s);
      m_segNormal = textNormal(m_segDir);
      m_segSide = m_segNormal.crossProduct(m_segDir);
      m_lastSegIndex = std::int32_t(s);
    }
    dir = m_segDir;
    side = m_segSide;
    normal = m_segNormal;
    return;
  }
  ZaGeVector3dArray& derivs = m_vectors;
  point = m_pCurrentCurve->evalPoint(param, 1, derivs);
  // Where the curve has no usable tangent, the X axis stands in, so dir is always a unit vector.
  dir = derivs.isEmpty() || derivs[0].isZeroLength() ? ZaGeVector3d(1, 0, 0) : derivs[0].normal();
  normal = textNormal(dir);
  side = normal.crossProduct(dir);
}

void ZaGiLinetyperImpl::text(double param, const ZaGiLinetypeDash& dash) {
  ZaGePoint3d point;
  ZaGeVector3d dir, side, normal;
  textFrame(param, point, dir, side, normal);
  // The offset is measured along and across the curve, even when the element's own rotation is
  // absolute.
  ZaGeVector3d offset = dir * dash.shapeOffset.x + side * dash.shapeOffset.y;
  ZaGeVector3d direction = dash.isRotationAbsolute() ? ZaGeVector3d(1, 0, 0) : dir;
  const ZaGeVector3d along = direction;
  // Upright elements are not rotated yet: keepUpright must first decide whether to turn them over
  // and then rotates them about their centre.
  if (!dash.isRotationUpright()) direction.rotateBy(dash.shapeRotation, normal);
  // Without a style the element is replaced by a dot at its place on the curve.
  if (!setTextStyle(dash.styleId)) {
    m_pDestGeom->polylineProc(1, &point, &m_normal, m_pExtrusion, -1);
    return;
  }
  ZaGeVector3d x, y;
  formTextBasis(x, y, direction, dash.shapeScale);
  if (dash.isRotationUpright()) keepUpright(dash, along, normal, point, offset, x, y);
  sendEmbedded(dash, point + offset, x, y);
}

// Turns an element that would read right to left by pi about its stretch,
// and a rotated one about its own centre.
void ZaGiLinetyperImpl::keepUpright(const ZaGiLinetypeDash& dash, const ZaGeVector3d& along,
                                    const ZaGeVector3d& normal, ZaGePoint3d& point, ZaGeVector3d& offset,
                                    ZaGeVector3d& x, ZaGeVector3d& y) {
  ZaGeVector3d v = along;
  const ZaGiViewport* vp = m_pDrawCtx ? m_pDrawCtx->giViewport() : nullptr;
  // The transformed vector serves only to judge the reading direction; the placement below keeps
  // using `along`.
  if (vp) v.transformBy(vp->getEyeToWorldTransform());
  const bool rotated = std::fabs(dash.shapeRotation) > kZaGiLtoZero;
  // A vertical direction, with x near zero, counts as readable. Unrotated elements that read
  // correctly leave here without the cost of measuring.
  if (!rotated && !(v.x < -kZaGiLtoZero)) return;
  ZaGePoint3d mn, mx, endPos;
  measureEmbedded(dash, mn, mx, endPos);
  // The measured style has size 1, so extents are multiplied by the length of y, which carries the
  // real size.
  const double u = y.length();
  const double w = (m_workTextStyle.isShxFont() ? mx.x - mn.x : endPos.x) * u;
  ZaGeVector3d dir = along, side = normal.crossProduct(along);
  double turn = 0.0;
  if (v.x < -kZaGiLtoZero) {
    // Starts the element at the far end of its stretch and runs it back. With along (-1,0,0),
    // point (10,0) and w = 3, the start moves to (7,0) and the text covers 7 to 10 as before.
    point += dir * w;
    // Reverses the sideways part of the offset, so that the element lies on the same side relative
    // to its new reading direction.
    offset -= side * (2.0 * dash.shapeOffset.y);
    dir = -dir;
    side = -side;
    turn = std::numbers::pi;
  }
  if (rotated) {
    const double a = w / 2.0, b = (mx.y - mn.y) * u / 2.0;
    // c is the centre of the box before rotation, and the offset is rebuilt so that it stays
    // there. With w = 4, height 2, no offset and a quarter turn, c = (2,1), dir = (0,1), side =
    // (-1,0), and the new offset is (3,-1).
    const ZaGeVector3d c = offset + dir * a + side * b;
    dir.rotateBy(dash.shapeRotation, normal);
    side.rotateBy(dash.shapeRotation, normal);
    offset = c - (dir * a + side * b);
    turn += dash.shapeRotation;
  }
  // The basis is rotated, not rebuilt from dir and side, so that the scale and mirroring set by
  // formTextBasis survive.
  x.rotateBy(turn, normal);
  y.rotateBy(turn, normal);
}

// The draw context is used unchecked: text() comes here only with a valid style, and setTextStyle
// needs a context to open one. For a shape the end position is the box's upper corner, so callers
// can read endPos either way.
void ZaGiLinetyperImpl::measureEmbedded(const ZaGiLinetypeDash& dash, ZaGePoint3d& mn, ZaGePoint3d& mx,
                                        ZaGePoint3d& endPos) {
  ZaGiContext& gi = m_pDrawCtx->giContext();
  if (dash.isEmbeddedTextString()) {
    gi.textExtentsBox(m_workTextStyle, dash.textString.c_str(), dash.textString.getLength(), 0, mn, mx, &endPos);
  } else {
    gi.shapeExtentsBox(m_workTextStyle, dash.shapeNumber, mn, mx);
    endPos = mx;
  }
}

void ZaGiLinetyperImpl::sendEmbedded(const ZaGiLinetypeDash& dash, const ZaGePoint3d& at, const ZaGeVector3d& x,
                                     const ZaGeVector3d& y) {
  if (!dash.isEmbeddedTextString()) {
    m_pDestGeom->shapeProc(at, x, y, dash.shapeNumber, &m_workTextStyle, m_pExtrusion);
    return;
  }
  const std::uint32_t flags = m_pTraits ? m_pTraits->drawFlags() : 0;
  // The bit is cleared only while the text is sent, and the full flags are put back afterwards.
  // Without traits, flags is 0 and neither call is made.
  if (flags & 0x8000) m_pTraits->setDrawFlags(flags & ~0x8000u);
  m_pDestGeom->textProc(at, x, y, dash.textString.c_str(), dash.textString.getLength(), false, &m_workTextStyle,
                        m_pExtrusion);
  if (flags & 0x8000) m_pTraits->setDrawFlags(flags);
}
