// The path optimizer of the page geometry: polylines in whole device units,
// joined where one starts at the end of the last, straight runs merged,
// repeated points dropped and closed axis-aligned quadrilaterals written as
// rectangles. Every other operator written to the page flushes the open path
// first (`commands`), so the page keeps its drawing order.
#include <algorithm>
#include <cmath>

#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/document/PdfContentStream.h"
#include "runtime/rx/ZaError.h"

#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_optimizer_detail {
/// Points closer than this to the chord of their neighbours are merged, in
/// device units: a twentieth of a point at any resolution.
double mergeTolerance(std::uint16_t geometryResolution, bool tenths) {
  // At a resolution of 600 this is 0.06 of a unit, or 0.006 with tenths; a resolution of 0 counts
  // as 600.
  return 36.0 / (geometryResolution > 0 ? geometryResolution : 600) * (tenths ? 0.1 : 1.0);
}

double length(const PDFDevicePoint& a, const PDFDevicePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

/// Truncated toward zero to a whole device unit; ZaError(eArithmeticOverflow)
/// outside the range of a 64-bit integer.
double wholeUnit(double v) {
  // Written as a negated comparison so that NaN throws as well.
  if (!(std::fabs(v) < 9.2e18)) throw ZaError(eArithmeticOverflow);
  return std::trunc(v);
}

/// Rounded half away from zero to a tenth of a device unit.
double tenthUnit(double v) {
  if (!(std::fabs(v * 10) < 9.2e18)) throw ZaError(eArithmeticOverflow);
  return std::round(v * 10) / 10;
}
}  // namespace pdf_export_optimizer_detail

// Gives the content stream without flushing the path. The optimizer writes its own path through
// it, since `commands` would end that path halfway.
KV_PDF::PDFIContentCommands& PDF2dExportGeometry::stream() const {
  KV_PDF::PDFIContentCommands* cc = holder().contentCommands();
  if (cc == nullptr) throw ZaError(eNullPtr);
  return *cc;
}

KV_PDF::PDFIContentCommands& PDF2dExportGeometry::commands() {
  GraphStateChanged();
  return stream();
}

KV_PDF::CoordinatesProcessing PDF2dExportGeometry::coordMode() const {
  return holder().params().useNativeResolution ? KV_PDF::kTenthCoords : KV_PDF::kDeviceCoords;
}

// Differs from `coordMode` only without native resolution: polyline points are whole units by
// then, while curve points keep their fractions.
KV_PDF::CoordinatesProcessing PDF2dExportGeometry::pointMode() const {
  return holder().params().useNativeResolution ? KV_PDF::kTenthCoords : KV_PDF::kIntegerCoords;
}

double PDF2dExportGeometry::smallShape() const { return holder().params().useNativeResolution ? 0.1 : 1.0; }

bool PDF2dExportGeometry::optimizing() const { return (holder().params().flags & kGeometryOptimization) != 0; }

void PDF2dExportGeometry::optimizedPolyline(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  using pdf_export_optimizer_detail::tenthUnit;
  using pdf_export_optimizer_detail::wholeUnit;
  // Vertices are mapped to the device here, as `optimizedPoint` expects device coordinates; only
  // the first may start a new path.
  for (std::int32_t i = 0; i < numPoints; ++i) optimizedPoint(m_worldToDevice * vertexList[i], i == 0);
}

void PDF2dExportGeometry::optimizedPoint(const ZaGePoint3d& d, bool first) {
  using pdf_export_optimizer_detail::tenthUnit;
  using pdf_export_optimizer_detail::wholeUnit;
  // Rounding comes before the comparison with earlier points, so x values of 2.1 and 2.9 both
  // become 2 and can join in whole units.
  const PDFDevicePoint p = holder().params().useNativeResolution ? PDFDevicePoint{tenthUnit(d.x), tenthUnit(d.y)}
                                                                  : PDFDevicePoint{wholeUnit(d.x), wholeUnit(d.y)};
  if (!first) ContinuePolyline(p);
  else if (!m_pathOpen || !isDublicatedSegment(p)) StartNewPolyline(p);
}

// Replaces an arc too small to show its shape by a line or a dot; false means nothing was drawn
// and the arc is still to be written.
bool PDF2dExportGeometry::smallArc(const ZaGeEllipArc2d& arc, bool closed) {
  const double s = smallShape();
  ZaGePoint2d from, to;
  if (closed) {
    const bool major = s / 2 > arc.majorRadius(), minor = s / 2 > arc.minorRadius();
    if (!major && !minor) return false;
    // With a step of 1.0, radii 5 and 0.3 give a line of length 10 along the major axis. If the
    // major radius is below half a step too, both ends fall on the centre and a dot remains.
    const ZaGeVector2d half = major ? ZaGeVector2d() : arc.majorAxis().normal() * arc.majorRadius();
    from = arc.center() + half, to = arc.center() - half;
  } else {
    ZaGeExtents2d e;
    arc.getGeomExtents(e);
    // An open arc must be smaller than one step both ways; the diagonal of its box then stands for
    // it.
    if (!e.isValidExtents() || !(s > std::max(e.maxPoint().x - e.minPoint().x, e.maxPoint().y - e.minPoint().y)))
      return false;
    from = e.minPoint(), to = e.maxPoint();
  }
  optimizedPoint(ZaGePoint3d(from.x, from.y, 0.0), true);
  optimizedPoint(ZaGePoint3d(to.x, to.y, 0.0), false);
  return true;
}

void PDF2dExportGeometry::StartNewPolyline(const PDFDevicePoint& point) {
  GraphStateChanged();
  saveGraphState(point);
  // Set after the point is stored, because `saveLastPoint` clears it. It stays true until a
  // differing point follows, and makes the flush draw a dot.
  m_lonePoint = true;
}

void PDF2dExportGeometry::ContinuePolyline(const PDFDevicePoint& point) {
  if (!isDublicatedSegment(point)) saveLastPoint(point);
}

void PDF2dExportGeometry::saveGraphState(const PDFDevicePoint& point) {
  m_pathOpen = true;
  m_pointCount = 0;
  saveLastPoint(point);
}

double PDF2dExportGeometry::chordDeviation(const PDFDevicePoint& a, const PDFDevicePoint& b, const PDFDevicePoint& p) {
  using pdf_export_optimizer_detail::length;
  const double ap = length(a, p);
  // Unless a to p is the longest side, b is a turn rather than a point on the way. The 1.0 keeps
  // it: at resolution 600 it is well above the tolerance. From (0,0) over (5,0) back to (3,0), the
  // corner at 5 survives.
  if (ap <= 1e-10 || ap <= length(a, b) || ap <= length(b, p)) return 1.0;
  const double t = ((b.x - a.x) * (p.x - a.x) + (b.y - a.y) * (p.y - a.y)) / (ap * ap);
  return length(b, PDFDevicePoint{a.x + (p.x - a.x) * t, a.y + (p.y - a.y) * t});
}

// Holds back the first five points, since they may form a rectangle. The sixth writes the first
// four, and a count of 7 then marks a path being streamed, with its last two points in slots 4 and
// 5. Slot 0 keeps the start for the closing test.
void PDF2dExportGeometry::saveLastPoint(const PDFDevicePoint& point) {
  m_lonePoint = false;
  m_lastPoint = point;
  if (m_pointCount < 2) {
    m_window[m_pointCount++] = point;
    return;
  }
  const bool streaming = m_pointCount == 7;
  PDFDevicePoint& b = streaming ? m_window[5] : m_window[m_pointCount - 1];
  const PDFDevicePoint& a = streaming ? m_window[4] : m_window[m_pointCount - 2];
  const double d = chordDeviation(a, b, point);
  if (std::fabs(d) <= pdf_export_optimizer_detail::mergeTolerance(holder().params().geometryResolution,
                                                                      holder().params().useNativeResolution)) {
    // The new point takes the place of the middle one: (0,0), (5,0), (10,0) becomes (0,0), (10,0).
    b = point;
    return;
  }
  KV_PDF::PDFIContentCommands& cc = stream();
  if (streaming) {
    // Slot 4 is final now, as only the newest point can still be merged away.
    cc.l(m_window[4].x, m_window[4].y, pointMode());
    m_window[4] = m_window[5];
    m_window[5] = point;
    return;
  }
  m_window[m_pointCount++] = point;
  if (m_pointCount < 6) return;
  cc.m(m_window[0].x, m_window[0].y, pointMode());
  for (int i = 1; i <= 3; ++i) cc.l(m_window[i].x, m_window[i].y, pointMode());
  m_pointCount = 7;
}

bool PDF2dExportGeometry::writeRectangle(std::uint32_t count) {
  const PDFDevicePoint* w = m_window;
  // Four corners and the return to the start make five points; a streamed path, with its count of
  // 7, never qualifies.
  if (count != 5 || !(w[4] == w[0])) return false;
  const bool verticalFirst = w[0].x == w[1].x && w[1].y == w[2].y && w[2].x == w[3].x && w[3].y == w[0].y;
  const bool horizontalFirst = w[0].y == w[1].y && w[1].x == w[2].x && w[2].y == w[3].y && w[3].x == w[0].x;
  // A box without width or height is left to be stroked as lines.
  if (!(verticalFirst || horizontalFirst) || w[0].x == w[2].x || w[0].y == w[2].y) return false;
  KV_PDF::PDFIContentCommands& cc = stream();
  // The corners (0,0), (0,5), (8,5), (8,0) give origin (0,0), width 8 and height 5, whichever
  // corner came first.
  cc.re(std::min(w[0].x, w[2].x), std::min(w[0].y, w[2].y), std::fabs(w[0].x - w[2].x), std::fabs(w[0].y - w[2].y));
  cc.S();
  return true;
}

// Writes out the pending path and strokes it; does nothing when none is open.
void PDF2dExportGeometry::GraphStateChanged() {
  if (!m_pathOpen) return;
  // Reset first: a failing write leaves no half-written path to repeat.
  m_pathOpen = false;
  const bool lone = m_lonePoint;
  const PDFDevicePoint last = m_lastPoint;
  m_lonePoint = true;
  // No finite point equals this one, so a later polyline cannot be taken to continue the flushed
  // path.
  m_lastPoint = PDFDevicePoint{-HUGE_VAL, -HUGE_VAL};
  const std::uint32_t count = m_pointCount;
  m_pointCount = 0;
  if (writeRectangle(count)) return;
  KV_PDF::PDFIContentCommands& cc = stream();
  if (lone) {
    KV_PDF::PDFIContentCommands::drawPoint(&cc, KV_PDF::PDFPoint2d{last.x, last.y}, pointMode());
    cc.S();
    return;
  }
  const bool streaming = count == 7;
  if (streaming) {
    // Slots 0 to 3 are in the stream already, so only the last two points remain.
    cc.l(m_window[4].x, m_window[4].y, pointMode());
  } else {
    cc.m(m_window[0].x, m_window[0].y, pointMode());
    for (std::uint32_t i = 1; i + 1 < count; ++i) cc.l(m_window[i].x, m_window[i].y, pointMode());
  }
  // Back at its start, the path is closed by the operator itself and its last point is not
  // written.
  if (m_window[0] == last) {
    cc.s();
    return;
  }
  const PDFDevicePoint& final = streaming ? m_window[5] : m_window[count - 1];
  cc.l(final.x, final.y, pointMode());
  cc.S();
}

}  // namespace KV_PDF_2D_EXPORT
