// The extents accumulator's answer to a lightweight polyline: thin
// polylines are bounded by their segments' exact geometry, wide ones by
// the outline their widths give them.
#include <algorithm>
#include <cmath>

#include "gi/nodes/GiExtAccumImpl.h"
#include "gi/simplifier/GiPlineOutline.h"
#include "gi/simplifier/GiPolyline.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"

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
  ellipse.set(ZaGePoint3d(c.x, c.y, elevation), major, minor, arc.radius(), arc.radius(), arc.startAng(), arc.endAng());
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
      case ZaGiPolyline::kLine:
        g.addLine(i);
        break;
      case ZaGiPolyline::kArc:
        g.addThinArc(i);
        break;
      case ZaGiPolyline::kCoincident:
        g.addVertex(i);
        break;
      default:
        break;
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
  extendPlineArcSegmentWidth(points, std::min(ws, diameter), std::min(we, diameter), arc.radius(), g.ellipse.center());
  g.box.addPoints(points);
}

/// The walk over wide segments: line segments take the mitred corners the
/// joints give, carried from one segment to the next.
struct WideWalk {
  WideWalk(Gather& gather, ZaGiGeometrySimplifier& simp, std::uint32_t from, std::uint32_t to)
      : g(gather), simplifier(simp), first(from), end(to) {}

  Gather& g;
  ZaGiGeometrySimplifier& simplifier;
  std::uint32_t first, end;
  ZaGePoint3dArray corners;
  ZaGePoint3d joint[2];  // right and left start corners of the next line
  bool jointValid = false;

  ZaGiPolyline::SegType typeOf(std::uint32_t i) const { return g.polyline.segType(i); }

  /// The closing joint of a closed polyline, from its last segment into
  /// the first visited line segment.
  void closingJoint() {
    if (!g.polyline.isClosed() || first >= end || typeOf(first) != ZaGiPolyline::kLine) return;
    const std::uint32_t last = end - 1;
    if (typeOf(last) == ZaGiPolyline::kArc) {
      ZaGeCircArc2d arc;
      g.polyline.getArcSegAt(last, arc);
      jointValid = simplifier.jointArcWithLine(g.polyline, arc, last, first, joint[0], joint[1]);
    } else if (typeOf(last) == ZaGiPolyline::kLine) {
      jointValid = simplifier.jointLineWithLine(g.polyline, last, first, corners);
      if (jointValid) joint[0] = corners[3], joint[1] = corners[2];
    }
  }

  void afterArc(std::uint32_t i) {
    jointValid = false;
    if (i + 1 >= end || typeOf(i + 1) != ZaGiPolyline::kLine) return;
    ZaGeCircArc2d arc;
    g.polyline.getArcSegAt(i, arc);
    jointValid = simplifier.jointArcWithLine(g.polyline, arc, i, i + 1, joint[0], joint[1]);
  }

  /// Fills the corners of line i toward its next segment; true when the
  /// end corners are a joint the next line starts from.
  bool lineCorners(std::uint32_t i, double ws, double we) {
    std::uint32_t next = i + 1;
    if (next >= end) {
      if (!g.polyline.isClosed()) return plainQuad(i, ws, we);
      next = first;
    }
    switch (typeOf(next)) {
      case ZaGiPolyline::kArc:
        simplifier.jointLineWithArc(g.polyline, i, next, corners);
        return false;
      case ZaGiPolyline::kLine:
        return simplifier.jointLineWithLine(g.polyline, i, next, corners);
      default:
        return plainQuad(i, ws, we);
    }
  }

  bool plainQuad(std::uint32_t i, double ws, double we) {
    ZaGeLineSeg2d segment;
    g.polyline.getLineSegAt(i, segment);
    getPlineSegmentPoints(segment, ws, we, g.frame.elevation, corners);
    return false;
  }

  void line(std::uint32_t i) {
    double ws = 0.0, we = 0.0;
    segmentWidths(g.polyline, i, ws, we);
    if (std::fabs(ws) <= 1e-10 && std::fabs(we) <= 1e-10) {
      g.addLine(i);
      jointValid = false;
      return;
    }
    const bool joined = lineCorners(i, ws, we);
    if (jointValid) corners[0] = joint[0], corners[1] = joint[1];  // throws eInvalidIndex past the list
    jointValid = joined;
    if (jointValid) joint[0] = corners[3], joint[1] = corners[2];
    for (unsigned k = 0; k < 4; ++k) {
      ZaGePoint3d& corner = corners[k];
      if (g.frame.transform) corner.transformBy(g.frame.plane);
      g.box.addPoint(corner);
    }
  }

  void run(const ZaGeMatrix3d* pXfm) {
    closingJoint();
    for (std::uint32_t i = first; i < end; ++i) {
      switch (typeOf(i)) {
        case ZaGiPolyline::kLine:
          line(i);
          break;
        case ZaGiPolyline::kArc:
          addWideArc(g, i, pXfm, simplifier);
          afterArc(i);
          break;
        case ZaGiPolyline::kCoincident:
          g.addVertex(i);
          break;
        default:
          break;
      }
    }
  }
};
}  // namespace zagi_extaccum_pline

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
  const zagi_extaccum_pline::Frame f = zagi_extaccum_pline::frameOf(polyline, pXfm);
  if (single) {
    ZaGePoint2d p;
    polyline.getPointAt(0, p);
    const ZaGePoint3d q = ZaGePoint3d(p.x, p.y, f.elevation).transformBy(f.plane);
    return polylineProc(1, &q, &f.normal, f.extruded ? &f.extrusion : nullptr, -1);
  }
  zagi_extaccum_pline::Gather g{polyline, f, tmpEllipArc3d()};
  const double width = polyline.getConstantWidth();
  if (width > 1e-10 || width < -1e-10 || polyline.hasWidth())
    zagi_extaccum_pline::WideWalk(g, *this, fromIndex, end).run(pXfm);
  else
    zagi_extaccum_pline::thinSegments(g, fromIndex, end);
  if (g.bulges) m_simplifierFlags |= kPlineContainsBulges;
  if (f.extruded && g.box.isValidExtents()) g.box.expandBy(f.extrusion);
  merge(g.box);
}
