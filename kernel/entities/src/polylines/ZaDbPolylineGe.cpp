// Lightweight polylines to and from geometry composite curves, with the
// vertex gathering the 2D polyline shares.
#include "polylines/ZaDbPolylineGe.h"

#include <cmath>

#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/polylines/ZaGePolyline3d.h"

namespace ZaDbPolylineGeDetail {
ZaSharedPtr<ZaGeCurve3d> segmentPiece(const ZaGePoint2d& a, const ZaGePoint2d& b, double bulge,
                                      double elevation, const ZaGeVector3d& normal) {
  // The matrix carries plane coordinates, with the elevation as z, into world space.
  const ZaGeMatrix3d e = ZaGeMatrix3d::planeToWorld(normal);
  if (std::fabs(bulge) <= 1e-10) {
    return ZaSharedPtr<ZaGeCurve3d>(
        new ZaGeLineSeg3d(e * ZaGePoint3d(a.x, a.y, elevation), e * ZaGePoint3d(b.x, b.y, elevation)));
  }
  const ZaDbBulgeArc arc(a, b, bulge);
  // Angles about the turning normal: measured clockwise in the plane for a
  // clockwise arc.
  const bool cw = arc.sweep < 0;
  // Reversing the normal while keeping the X axis mirrors the angles. A clockwise quarter turn
  // about the origin from (0,1) to (1,0) has start angle pi/2 and sweep -pi/2; about the negated
  // normal it runs from -pi/2 to 0, so the angles increase as the arc is built.
  const double start = cw ? -arc.startAngle : arc.startAngle;
  const ZaGePoint3d centre = e * ZaGePoint3d(arc.center.x, arc.center.y, elevation);
  return ZaSharedPtr<ZaGeCurve3d>(new ZaGeCircArc3d(centre, cw ? -normal : normal, e * ZaGeVector3d::kXAxis,
                                                    arc.radius, start, start + std::fabs(arc.sweep)));
}

namespace {
// Collects vertices from the members of a composite taken in order. Each member gives its start
// but not its end, because the end is the start of the next member; `points` and `bulges` grow
// together and stay the same length.
struct ZaDbPlineGeGather {
  const ZaGePlane& plane;
  bool closed;
  std::vector<ZaGePoint3d> points;
  std::vector<double> bulges;
  void add(const ZaGePoint3d& p, double b) {
    points.push_back(p);
    bulges.push_back(b);
  }
  ZaResult member(const ZaGeCurve3d& c, bool last);
};

ZaResult ZaDbPlineGeGather::member(const ZaGeCurve3d& c, bool last) {
  // Only the last member of an open curve adds its end. Three joined lines give 4 points, while a
  // closed square of four lines also gives 4, as its final end is the first point again.
  const bool withEnd = last && !closed;
  switch (c.type()) {
    case ZaGe::kPolyline3d: {
      const auto& poly = static_cast<const ZaGePolyline3d&>(c);
      // Without the end, a member with 5 fit points adds the first 4.
      const int n = poly.numFitPoints() - (withEnd ? 0 : 1);
      for (int i = 0; i < n; ++i) add(poly.fitPointAt(i), 0.0);
      return eOk;
    }
    case ZaGe::kLineSeg3d: {
      const auto& seg = static_cast<const ZaGeLineSeg3d&>(c);
      add(seg.startPoint(), 0.0);
      if (withEnd) add(seg.endPoint(), 0.0);
      return eOk;
    }
    case ZaGe::kCircArc3d: {
      const auto& arc = static_cast<const ZaGeCircArc3d&>(c);
      // A bulge is the tangent of a quarter of the swept angle: a half circle gives tan(pi/4) = 1,
      // a quarter circle about 0.414. The sign is then set by whether the arc turns about the
      // plane's normal or against it.
      double b = std::tan((arc.endAng() - arc.startAng()) / 4);
      if (!arc.normal().isCodirectionalTo(plane.normal())) b = -b;
      add(arc.startPoint(), b);
      if (withEnd) add(arc.endPoint(), b);
      return eOk;
    }
    default: return eIllegalEntityType;
  }
}

/// Plane coordinates of the gathered points; all at one elevation.
ZaResult zaDbPlineGeToPlane(const ZaGePlane& plane, const std::vector<ZaGePoint3d>& points, PlineData& out) {
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(plane.normal());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ZaGePoint3d q = toPlane * points[i].orthoProject(plane);
    // The first point fixes the elevation that the others are held to within 1e-6.
    if (i == 0) out.elevation = q.z;
    if (std::fabs(q.z - out.elevation) > 1e-6) return eInvalidInput;
    out.points.emplace_back(q.x, q.y);
  }
  return eOk;
}
}  // namespace

ZaResult dataFromCurve(const ZaGeCurve3d& curve, double tol, PlineData& out) {
  // This refusal covers a bare 3D polyline only; one that is a member of a composite is accepted
  // by ZaDbPlineGeGather::member.
  if (curve.type() == ZaGe::kPolyline3d) return eNotImplementedYet;
  if (curve.type() != ZaGe::kCompositeCrv3d) return eWrongObjectType;
  ZaGePlane plane;
  // The caller's tolerance governs planarity alone; the closed and degenerate tests below use the
  // global one.
  if (!curve.isPlanar(plane, ZaGeTol(tol))) return eNonPlanarEntity;
  ZaGe::EntityId degenerate = ZaGe::kEntity3d;
  // A curve collapsed to a point also ends where it starts. It is treated as open, so that its
  // last member still contributes an end vertex.
  const bool closed = curve.isClosed(ZaGeContext::gTol) &&
                      !(curve.isDegenerate(degenerate, ZaGeContext::gTol) && degenerate == ZaGe::kPosition3d);
  ZaDbPlineGeGather gather{plane, closed, {}, {}};
  const auto& members = static_cast<const ZaGeCompositeCurve3d&>(curve).getCurveList();
  for (unsigned i = 0; i < members.length(); ++i) {
    if (const ZaResult r = gather.member(*members[i], i + 1 == members.length()); r != eOk) return r;
  }
  // `out` is untouched by the refusals above, but a failure in zaDbPlineGeToPlane leaves it partly
  // filled, so it should be used only on eOk.
  out = PlineData();
  out.normal = plane.normal();
  out.closed = closed;
  out.bulges = gather.bulges;
  return zaDbPlineGeToPlane(plane, gather.points, out);
}
}  // namespace ZaDbPolylineGeDetail

ZaResult ZaDbPolyline::getZaGeCurve(ZaGeCurve3d*& curve, double) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  const unsigned n = r->numVerts();
  // This is the number of segments: 4 vertices have 4 when closed and 3 when open. The test for
  // zero keeps n - 1 from wrapping round as an unsigned value.
  const unsigned last = r->m_closed ? n : (n == 0 ? 0 : n - 1);
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> pieces;
  for (unsigned k = 1; k <= last && n > 0; ++k) {
    const ZaGePoint2d& a = r->m_points[k - 1];
    const ZaGePoint2d& b = r->m_points[k == n ? 0 : k];
    // Coincident vertices give no piece; segmentPiece could not build an arc on them, since
    // ZaDbBulgeArc divides by the chord length.
    if (a.isEqualTo(b)) continue;
    pieces.append(ZaDbPolylineGeDetail::segmentPiece(a, b, r->getBulgeAt(k - 1), r->m_elevation, r->m_normal));
  }
  if (pieces.isEmpty()) return eDegenerateGeometry;
  // `curve` is assigned only on success, and the caller then owns the new object.
  curve = new ZaGeCompositeCurve3d(pieces);
  return eOk;
}

ZaResult ZaDbPolyline::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d*, double tol) {
  assertWriteEnabled();
  ZaDbPolylineGeDetail::PlineData data;
  // Everything is checked before the vertices go, so a refused curve leaves
  // the polyline as it was.
  if (const ZaResult r = ZaDbPolylineGeDetail::dataFromCurve(curve, tol, data); r != eOk) return r;
  ZaDbPolylineImpl* impl = plImpl();
  impl->reset(false, 0);
  for (std::size_t i = 0; i < data.points.size(); ++i) {
    // Widths of -1/-1 mean none given. With the width array emptied by reset, it stays empty and
    // the vertices take the polyline's constant width.
    impl->addVertexAt(static_cast<unsigned>(i), data.points[i], data.bulges[i], -1.0, -1.0, 0);
  }
  // The closed flag is set after reset, which clears it.
  impl->m_closed = data.closed;
  setNormal(data.normal);
  setElevation(data.elevation);
  return eOk;
}
