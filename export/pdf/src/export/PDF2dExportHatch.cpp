// Solid hatches through the page's own hatch route: the boundary loops of
// the hatch become one path, arcs and polynomial splines as Bezier
// segments, filled even-odd.
#include "export/PDF2dExportHatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pdf/export/PDF2dExportDevice.h"
#include "document/PdfBezierSpline.h"
#include "pdf/document/PdfContentStream.h"
#include "database/root/ZaDbBasePEs.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_hatch_detail {
constexpr double kPi = 3.14159265358979323846;
/// Loop type bits.
constexpr int kExternal = 0x1, kPolyline = 0x2, kTextbox = 0x8, kOutermost = 0x10, kNotClosed = 0x20,
              kTextIsland = 0x80, kDuplicate = 0x100;
/// A bulge at most this far from zero is a straight piece.
constexpr double kStraightBulge = 1e-10;
/// Samples of one curve at most.
constexpr int kMaxSamples = 100000;

/// Whether the hatch style takes the loop into the even-odd path. A text
/// box loop of the outermost level goes in, so the box around a text stays
/// clear of the fill as the hatch's own fill and area leave it; a text box
/// deeper in (inside a hole, where nothing is filled) stays out, as the
/// path would fill it again. Duplicates and a text's own island outline
/// (text island and text box both) stay out.
bool loopFilled(int style, int type) {
  if (style == 2 && (type & kOutermost)) return false;
  if (style == 1 && !(type & (kExternal | kOutermost))) return false;
  if ((type & kDuplicate) || (type & (kTextbox | kTextIsland)) == (kTextbox | kTextIsland)) return false;
  if ((type & kTextbox) && !(type & (kOutermost | kTextIsland))) return false;
  return !((type & kNotClosed) && !(type & kPolyline));
}

/// Builds one loop's pieces in the hatch plane and maps them to the page.
class LoopBuilder {
 public:
  LoopBuilder(const ZaGeMatrix3d& planeToDevice, double deviation) : m_xform(planeToDevice), m_deviation(deviation) {}
  void start(const ZaGePoint2d& p) {
    m_loop.start = toPage(p);
    m_last = p;
    m_started = true;
  }
  void lineTo(const ZaGePoint2d& p) {
    if (!m_started) return start(p);
    if (p.isEqualTo(m_last)) return;
    PdfHatchPath::Piece piece;
    piece.to = toPage(p);
    m_loop.pieces.push_back(piece);
    m_last = p;
  }
  /// The elliptical piece c + u cos t + v sin t from t0 to t1, in cubic
  /// segments of at most a quarter turn.
  void ellipse(const ZaGePoint2d& c, const ZaGeVector2d& u, const ZaGeVector2d& v, double t0, double t1) {
    const int n = std::max(1, int(std::ceil(std::fabs(t1 - t0) / (kPi / 2) - 1e-9)));
    const double step = (t1 - t0) / n, k = 4.0 / 3.0 * std::tan(step / 4);
    auto at = [&](double t) { return c + u * std::cos(t) + v * std::sin(t); };
    auto tangent = [&](double t) { return v * std::cos(t) - u * std::sin(t); };
    lineTo(at(t0));
    for (int i = 0; i < n; ++i) {
      const double a = t0 + step * i, b = a + step;
      PdfHatchPath::Piece piece;
      piece.curve = true;
      piece.c1 = toPage(at(a) + tangent(a) * k);
      piece.c2 = toPage(at(b) - tangent(b) * k);
      piece.to = toPage(at(b));
      m_loop.pieces.push_back(piece);
      m_last = at(b);
    }
  }
  /// The arc from `a` to `b` whose bulge is the tangent of a quarter of its
  /// included angle (positive counter-clockwise).
  void bulgeArc(const ZaGePoint2d& a, const ZaGePoint2d& b, double bulge) {
    const ZaGeVector2d chord = b - a;
    const ZaGePoint2d c = a + chord * 0.5 + ZaGeVector2d(-chord.y, chord.x) * ((1 - bulge * bulge) / (4 * bulge));
    const ZaGeVector2d u = a - c;
    ellipse(c, u, ZaGeVector2d(-u.y, u.x), 0.0, 4 * std::atan(bulge));
  }
  void curve(const ZaGeCurve2d& curve) {
    if (curve.isKindOf(ZaGe::kCircArc2d) && circle(static_cast<const ZaGeCircArc2d&>(curve))) return;
    if (curve.isKindOf(ZaGe::kEllipArc2d) && ellipse(static_cast<const ZaGeEllipArc2d&>(curve))) return;
    if (curve.isKindOf(ZaGe::kNurbCurve2d) && spline(static_cast<const ZaGeNurbCurve2d&>(curve))) return;
    ZaGeInterval range;
    curve.getInterval(range);
    ZaGePoint2dArray points;
    if (range.isBounded())
      curve.getSamplePoints(range.lowerBound(), range.upperBound(), m_deviation, points, nullptr);
    const int count = std::min(int(points.size()), kMaxSamples);
    for (int i = 0; i < count; ++i) lineTo(points[i]);
  }
  PdfHatchPath::Loop take() {
    m_started = false;
    return std::move(m_loop);
  }
  bool empty() const { return m_loop.pieces.empty(); }

 private:
  KV_PDF::PDFPoint2d toPage(const ZaGePoint2d& p) const {
    const ZaGePoint3d q = m_xform * ZaGePoint3d(p.x, p.y, 0.0);
    return KV_PDF::PDFPoint2d{q.x, q.y};
  }
  /// False (nothing added) when the arc's own end points are not those of
  /// its parametric form.
  bool matchedEllipse(const ZaGePoint2d& c, const ZaGeVector2d& u, const ZaGeVector2d& v, double t0, double t1,
                      const ZaGePoint2d& from, const ZaGePoint2d& to) {
    const double tol = 1e-6 * std::max(1.0, u.length());
    if ((c + u * std::cos(t0) + v * std::sin(t0)).distanceTo(from) > tol ||
        (c + u * std::cos(t1) + v * std::sin(t1)).distanceTo(to) > tol)
      return false;
    ellipse(c, u, v, t0, t1);
    return true;
  }
  /// A polynomial spline exactly: lines for degree 1, cubic segments
  /// (quadratic ones raised) otherwise; false (nothing added) for other
  /// splines.
  bool spline(const ZaGeNurbCurve2d& curve) {
    int degree = 0;
    bool rational = false, periodic = false;
    ZaGeKnotVector knots;
    ZaGePoint2dArray points;
    ZaGeDoubleArray weights;
    curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
    ZaGeInterval range;
    curve.getInterval(range);
    PdfBezierSpline s;
    if (!pdfBezierSplineOf(degree, periodic, knots, std::vector<ZaGePoint2d>(points.begin(), points.end()), weights,
                           range, s) ||
        !pdfToBezierPieces(s))
      return false;
    lineTo(s.points.front());
    if (s.degree == 1) {
      for (const ZaGePoint2d& point : s.points) lineTo(point);
      return true;
    }
    for (std::size_t at = 0; at + std::size_t(s.degree) < s.points.size(); at += std::size_t(s.degree)) {
      ZaGePoint2d cubic[4];
      pdfCubicPiece(s, &s.points[at], cubic);
      PdfHatchPath::Piece piece;
      piece.curve = true;
      piece.c1 = toPage(cubic[1]);
      piece.c2 = toPage(cubic[2]);
      piece.to = toPage(cubic[3]);
      m_loop.pieces.push_back(piece);
      m_last = cubic[3];
    }
    return true;
  }
  bool circle(const ZaGeCircArc2d& arc) {
    const ZaGeVector2d u = arc.refVec().normal() * arc.radius();
    const ZaGeVector2d v = ZaGeVector2d(-u.y, u.x) * (arc.isClockWise() ? -1.0 : 1.0);
    return matchedEllipse(arc.center(), u, v, arc.startAng(), arc.endAng(), arc.startPoint(), arc.endPoint());
  }
  bool ellipse(const ZaGeEllipArc2d& arc) {
    const ZaGeVector2d u = arc.majorAxis().normal() * arc.majorRadius();
    ZaGeVector2d v = arc.minorAxis().normal() * arc.minorRadius();
    if (arc.isClockWise()) v = -v;
    return matchedEllipse(arc.center(), u, v, arc.startAng(), arc.endAng(), arc.startPoint(), arc.endPoint());
  }

  const ZaGeMatrix3d& m_xform;
  double m_deviation;
  PdfHatchPath::Loop m_loop;
  ZaGePoint2d m_last;
  bool m_started = false;
};

/// A loop given as vertices with bulges; an open one ends at its last vertex.
void vertexLoop(const ZaArray<ZaGePoint2d>& vertices, const ZaArray<double>& bulges, bool closed, LoopBuilder& out) {
  const int count = int(vertices.size());
  if (count == 0) return;
  out.start(vertices[0]);
  const int n = closed ? count : count - 1;
  for (int i = 0; i < n; ++i) {
    const ZaGePoint2d& next = vertices[(i + 1) % count];
    const double bulge = i < int(bulges.size()) ? bulges[i] : 0.0;
    if (std::fabs(bulge) <= kStraightBulge || !std::isfinite(bulge) || next.isEqualTo(vertices[i])) out.lineTo(next);
    else out.bulgeArc(vertices[i], next, bulge);
  }
}
}  // namespace pdf_export_hatch_detail

PdfHatchPath pdfHatchPath(const ZaDbBaseHatchPE& pe, const ZaRxObject* hatch, const ZaGeMatrix3d& planeToDevice,
                          double deviation) {
  using namespace pdf_export_hatch_detail;
  PdfHatchPath path;
  const int style = pe.hatchStyle(hatch);
  for (int i = 0, n = pe.numLoops(hatch); i < n; ++i) {
    const int type = pe.loopTypeAt(hatch, i);
    if (!loopFilled(style, type)) continue;
    LoopBuilder loop(planeToDevice, deviation);
    if (type & kPolyline) {
      ZaArray<ZaGePoint2d> vertices;
      ZaArray<double> bulges;
      pe.getLoopAt(hatch, i, vertices, bulges);
      vertexLoop(vertices, bulges, !(type & kNotClosed), loop);
    } else {
      ZaArray<ZaGeCurve2d*> edges;
      pe.getLoopAt(hatch, i, edges);
      for (const ZaGeCurve2d* edge : edges)
        if (edge != nullptr) loop.curve(*edge);
    }
    if (!loop.empty()) path.loops.push_back(loop.take());
  }
  return path;
}

void PDF2dExportGeometry::fillHatchPath(const PdfHatchPath& path) {
  if (path.loops.empty()) return;
  KV_PDF::PDFIContentCommands& cc = commands();
  for (const PdfHatchPath::Loop& loop : path.loops) {
    cc.m(loop.start, coordMode());
    for (const PdfHatchPath::Piece& piece : loop.pieces) {
      if (piece.curve) cc.c(piece.c1, piece.c2, piece.to, coordMode());
      else cc.l(piece.to, coordMode());
    }
    cc.h();
  }
  cc.b_odd();
}

}  // namespace KV_PDF_2D_EXPORT
