// The extents accumulator's answer to a lightweight polyline: thin
// polylines are bounded by their segments' exact geometry, wide ones by
// the outline their widths give them.
#include <algorithm>
#include <cmath>

#include "GiExtAccumImpl.h"
#include "GiPolyline.h"
#include "ZaGeCircArc2d.h"
#include "ZaGeCircArc3d.h"
#include "ZaGeEllipArc3d.h"
#include "ZaGeInterval.h"
#include "ZaGeLineSeg2d.h"
#include "ZaGeMatrix3d.h"
#include "ZaGePoint2d.h"

namespace zagi_extaccum_pline {
/// The plane of one polyline call: plane points are (x, y, elevation),
/// carried through the plane matrix when the plane or a matrix asks it.
struct Frame {
  ZaGeMatrix3d plane;
  bool transform = false;
  ZaGeVector3d normal;
  ZaGeVector3d extrusion;
  bool extruded = false;
  double elevation = 0.0;

  ZaGePoint3d at(const ZaGePoint2d& p) const {
    const ZaGePoint3d q(p.x, p.y, elevation);
    return transform ? ZaGePoint3d(q).transformBy(plane) : q;
  }
};

Frame frameOf(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm) {
  Frame f;
  f.normal = polyline.normal();
  f.elevation = polyline.elevation();
  f.plane = ZaGeMatrix3d::planeToWorld(f.normal);
  f.transform = pXfm != nullptr || !f.normal.isEqualTo(ZaGeVector3d::kZAxis);
  if (pXfm) {
    f.plane = *pXfm * f.plane;
    f.normal.transformBy(*pXfm);
  }
  const double thickness = polyline.thickness();
  f.extruded = std::fabs(thickness) > 1e-10;
  if (f.extruded) f.extrusion = f.normal * thickness;  // the matrix scales the thickness
  if (pXfm && !f.normal.isZeroLength()) f.normal.normalize();
  return f;
}

ZaGeExtents3d emptyBox() { return {ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)}; }

/// The ellipse of a thin arc segment in plane coordinates.
void setPlaneEllipse(const ZaGeCircArc2d& arc, double elevation, ZaGeEllipArc3d& ellipse) {
  const ZaGePoint2d c = arc.center();
  const ZaGeVector3d major = ZaGeVector3d(arc.refVec().x, arc.refVec().y, 0.0).normal();
  const ZaGeVector3d minor = arc.isClockWise() ? major.crossProduct(ZaGeVector3d::kZAxis).normal()
                                               : ZaGeVector3d::kZAxis.crossProduct(major).normal();
  ellipse.set(ZaGePoint3d(c.x, c.y, elevation), major, minor, arc.radius(), arc.radius(), arc.startAng(),
              arc.endAng());
}
/// What one call gathers: the local box, and whether an arc was met.
struct Gather {
  const ZaGiPolyline& polyline;
  const Frame& frame;
  ZaGeEllipArc3d& ellipse;
  ZaGeExtents3d box = emptyBox();
  bool bulges = false;

  void addVertex(std::uint32_t i) {
    ZaGePoint2d p;
    polyline.getPointAt(i, p);
    box.addPoint(frame.at(p));
  }
  void addLine(std::uint32_t i) {
    ZaGeLineSeg2d segment;
    polyline.getLineSegAt(i, segment);
    box.addPoint(frame.at(segment.startPoint()));
    box.addPoint(frame.at(segment.endPoint()));
  }
  void addEllipse() {
    ZaGeExtents3d extents;
    ellipse.getGeomExtents(extents);
    box.addExt(extents);
  }
  void addThinArc(std::uint32_t i) {
    bulges = true;
    ZaGeCircArc2d arc;
    polyline.getArcSegAt(i, arc);
    setPlaneEllipse(arc, frame.elevation, ellipse);
    if (frame.transform) ellipse.transformBy(frame.plane);
    addEllipse();
  }
};

void thinSegments(Gather& g, std::uint32_t fromIndex, std::uint32_t end) {
  for (std::uint32_t i = fromIndex; i < end; ++i) {
    switch (g.polyline.segType(i)) {
      case ZaGiPolyline::kLine: g.addLine(i); break;
      case ZaGiPolyline::kArc: g.addThinArc(i); break;
      case ZaGiPolyline::kCoincident: g.addVertex(i); break;
      default: break;
    }
  }
}

void segmentWidths(const ZaGiPolyline& polyline, std::uint32_t i, double& startWidth, double& endWidth) {
  if (polyline.hasWidth()) {
    polyline.getWidthsAt(i, startWidth, endWidth);
  } else {
    startWidth = endWidth = polyline.getConstantWidth();
  }
}

/// A wide arc: the band between its widened sides, sampled at `deviation`;
/// widths below 0 count as 0, widths above the diameter as the diameter.
void addWideArc(Gather& g, std::uint32_t i, const ZaGeMatrix3d* pXfm, const ZaGiGeometrySimplifier& simplifier) {
  g.bulges = true;
  ZaGeCircArc3d arc;
  g.polyline.getArcSegAt(i, arc);
  g.ellipse.set(arc);
  if (pXfm) g.ellipse.transformBy(*pXfm);
  double ws = 0.0, we = 0.0;
  segmentWidths(g.polyline, i, ws, we);
  ws = std::max(ws, 0.0);
  we = std::max(we, 0.0);
  if (ws <= 1e-10 && we <= 1e-10) return g.addEllipse();
  const double diameter = 2.0 * arc.radius();
  const double deviation = simplifier.deviation(kZaGiMaxDevForCircle, g.ellipse.center());
  ZaGeInterval range;
  g.ellipse.getInterval(range);
  ZaGePoint3dArray points;
  g.ellipse.getSamplePoints(range.lowerBound(), range.upperBound(), deviation >= 0.0 ? deviation : 0.0, points,
                            nullptr);
  extendPlineArcSegmentWidth(points, std::min(ws, diameter), std::min(we, diameter), arc.radius(),
                             g.ellipse.center());
  g.box.addPoints(points);
}

/// A wide line: the four corners of its outline.
void addWideLine(Gather& g, std::uint32_t i, ZaGePoint3dArray& corners) {
  double ws = 0.0, we = 0.0;
  segmentWidths(g.polyline, i, ws, we);
  if (std::fabs(ws) <= 1e-10 && std::fabs(we) <= 1e-10) return g.addLine(i);
  ZaGeLineSeg2d segment;
  g.polyline.getLineSegAt(i, segment);
  getPlineSegmentPoints(segment, ws, we, g.frame.elevation, corners);
  for (unsigned k = 0; k < 4; ++k) {
    ZaGePoint3d& corner = corners[k];  // throws eInvalidIndex past the list
    if (g.frame.transform) corner.transformBy(g.frame.plane);
    g.box.addPoint(corner);
  }
}

// The mitred joints of wide segments are not computed: each line segment
// adds its plain quadrilateral.
void wideSegments(Gather& g, const ZaGeMatrix3d* pXfm, const ZaGiGeometrySimplifier& simplifier,
                  std::uint32_t fromIndex, std::uint32_t end) {
  ZaGePoint3dArray corners;
  for (std::uint32_t i = fromIndex; i < end; ++i) {
    switch (g.polyline.segType(i)) {
      case ZaGiPolyline::kLine: addWideLine(g, i, corners); break;
      case ZaGiPolyline::kArc: addWideArc(g, i, pXfm, simplifier); break;
      case ZaGiPolyline::kCoincident: g.addVertex(i); break;
      default: break;
    }
  }
}
}  // namespace zagi_extaccum_pline

using namespace zagi_extaccum_pline;

void ZaGiExtAccumImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                                 std::uint32_t numSegs) {
  std::uint32_t end = numSegs;
  bool single = false;
  if (numSegs == 0) {
    const std::uint32_t n = polyline.numVerts();
    if (n == 0) return;
    end = polyline.isClosed() ? n : n - 1;
    single = n == 1;
  }
  const Frame f = frameOf(polyline, pXfm);
  if (single) {
    ZaGePoint2d p;
    polyline.getPointAt(0, p);
    const ZaGePoint3d q = ZaGePoint3d(p.x, p.y, f.elevation).transformBy(f.plane);
    return polylineProc(1, &q, &f.normal, f.extruded ? &f.extrusion : nullptr, -1);
  }
  Gather g{polyline, f, tmpEllipArc3d()};
  const double width = polyline.getConstantWidth();
  if (width > 1e-10 || width < -1e-10 || polyline.hasWidth()) wideSegments(g, pXfm, *this, fromIndex, end);
  else thinSegments(g, fromIndex, end);
  if (g.bulges) m_simplifierFlags |= kPlineContainsBulges;
  if (f.extruded && g.box.isValidExtents()) g.box.expandBy(f.extrusion);
  merge(g.box);
}
