// Intersections of arcs with lines as seen along a projection direction.
#include <memory>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLinearEnt3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace {

// Result of crossing the flattened ellipse with the flattened line. The line is kept because its
// parameters lead back to the original line in space.
struct ProjectedCrossings {
  ZaGePoint3d points[2];  // in the coordinates of the view plane, z = 0
  int count = 0;
  ZaGeLine3d flatLine;
};

// `arcInView` is the whole ellipse already carried into the view plane's
// coordinates; false when its image along -Z is not an ellipse.
bool crossInView(const ZaGeEllipArc3d& arcInView, const ZaGeLinearEnt3d& line, const ZaGeMatrix3d& w,
                 ProjectedCrossings& out, const ZaGeTol& tol) {
  std::unique_ptr<ZaGeEntity3d> image(arcInView.project(ZaGePlane::kXYPlane, ZaGeVector3d(0, 0, -1), tol));
  // An ellipse seen edge-on does not project to an ellipse, and the callers then report no
  // intersection.
  if (image == nullptr || image->type() != ZaGe::kEllipArc3d) return false;
  // The flat line is built from the images of parameters 0 and 1. Since the mapping is affine, a
  // parameter found on it can be used directly on the original line.
  ZaGePoint3d a = w * line.evalPoint(0), b = w * line.evalPoint(1);
  a.z = b.z = 0;
  out.flatLine.set(a, b);
  ZaGePoint3d p1, p2;
  static_cast<const ZaGeEllipArc3d&>(*image).intersectWith(out.flatLine, out.count, p1, p2, tol);
  out.points[0] = p1;
  out.points[1] = p2;
  return true;
}

// Stores the pair when both points lie on their curves.
void storePair(const ZaGeCurve3d& arc, const ZaGeLinearEnt3d& line, const ZaGePoint3d& onArc,
               const ZaGePoint3d& onLine, int& numInt, ZaGePoint3d& a1, ZaGePoint3d& a2, ZaGePoint3d& l1,
               ZaGePoint3d& l2, const ZaGeTol& tol) {
  // The slot depends on the pairs stored so far, so if the first crossing is rejected, the second
  // one lands in a1 and l1.
  ZaGePoint3d& a = numInt == 0 ? a1 : a2;
  ZaGePoint3d& l = numInt == 0 ? l1 : l2;
  if (arc.isOn(onArc, tol) && line.isOn(onLine, tol)) {
    a = onArc;
    l = onLine;
    ++numInt;
  } else {
    a = l = ZaGePoint3d::kOrigin;
  }
}

// Carries a view-plane point back into space and onto the arc's plane
// along the projection direction.
ZaGePoint3d backOntoPlane(const ZaGePoint3d& q, const ZaGeMatrix3d& wInv, const ZaGePlane& arcPlane,
                          const ZaGeVector3d& projDir) {
  // Undoing the view transform gives a point on the right line of sight but not yet on the arc, so
  // it is slid along projDir to the arc's plane.
  return (wInv * q).project(arcPlane, projDir);
}

}  // namespace

bool ZaGeEllipArc3d::projIntersectWith(const ZaGeLinearEnt3d& line, const ZaGeVector3d& projDir, int& numInt,
                                       ZaGePoint3d& a1, ZaGePoint3d& a2, ZaGePoint3d& l1, ZaGePoint3d& l2,
                                       const ZaGeTol& tol) const {
  numInt = 0;
  a1 = a2 = l1 = l2 = ZaGePoint3d::kOrigin;
  const ZaGeMatrix3d w = ZaGeMatrix3d::worldToPlane(projDir);
  ZaGeEllipArc3d view(*this);
  view.transformBy(w);
  // Opening the copy to a full turn lets the crossing be solved on the whole ellipse. The real
  // ends still count, because storePair tests against the untouched arc.
  view.setAngles(0, 6.283185307179586);
  ProjectedCrossings x;
  if (!crossInView(view, line, w, x, tol)) return false;
  const ZaGeMatrix3d wInv = w.inverse();
  ZaGePlane arcPlane;
  getPlane(arcPlane);
  for (int i = 0; i < x.count; ++i) {
    const ZaGePoint3d onArc = backOntoPlane(x.points[i], wInv, arcPlane, projDir);
    // The two results generally differ in space: onArc and onLine merely coincide when seen along
    // projDir.
    const ZaGePoint3d onLine = line.evalPoint(x.flatLine.paramOf(x.points[i], tol));
    storePair(*this, line, onArc, onLine, numInt, a1, a2, l1, l2, tol);
  }
  return numInt > 0;
}

bool ZaGeCircArc3d::projIntersectWith(const ZaGeLinearEnt3d& line, const ZaGeVector3d& projDir, int& numInt,
                                      ZaGePoint3d& a1, ZaGePoint3d& a2, ZaGePoint3d& l1, ZaGePoint3d& l2,
                                      const ZaGeTol& tol) const {
  numInt = 0;
  a1 = a2 = l1 = l2 = ZaGePoint3d::kOrigin;
  const ZaGeMatrix3d w = ZaGeMatrix3d::worldToPlane(projDir);
  ZaGeCircArc3d copy(*this);
  copy.transformBy(w);
  const ZaGeVector3d u = copy.refVec();
  // The double cross product strips any part of the minor axis along u and reverses the rest, so v
  // is perpendicular to u. The reversal just runs the angle the other way, which is harmless on a
  // whole circle.
  const ZaGeVector3d v = u.crossProduct(u.crossProduct(copy.circImpl()->m_minorAxis)).normal();
  // The circle is restated as an ellipse with equal radii so that it can share crossInView with
  // the elliptical arc.
  const ZaGeEllipArc3d view(copy.center(), u, v, copy.radius(), copy.radius());
  ProjectedCrossings x;
  if (!crossInView(view, line, w, x, tol)) return false;
  const ZaGeMatrix3d wInv = w.inverse();
  ZaGePlane arcPlane;
  getPlane(arcPlane);
  for (int i = 0; i < x.count; ++i) {
    const ZaGePoint3d p = backOntoPlane(x.points[i], wInv, arcPlane, projDir);
    // Pulls the point radially to the exact radius, so drift from the transform and back does not
    // fail the isOn test in storePair.
    const ZaGePoint3d onArc = center() + (p - center()).normal() * radius();
    const ZaGePoint3d onLine = line.evalPoint(x.flatLine.paramOf(x.points[i], tol));
    storePair(*this, line, onArc, onLine, numInt, a1, a2, l1, l2, tol);
  }
  return numInt > 0;
}
