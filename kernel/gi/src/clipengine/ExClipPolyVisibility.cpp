// What a polygon clip shape lets through: points, axis-aligned and oriented
// boxes, spheres and the prisms of potentially visible sets, each reduced
// to the projection of the geometry into the polygon's plane.
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPlaneCut.h"
#include "gi/clipengine/ExClipPoly.h"

namespace ExClip {

// Decides whether points, boxes, spheres and prisms show through a polygon clip shape, answering 1
// for visible, 0 for hidden and -1 for cut or undecided in the volume tests. These go from cheap
// to costly: a single simple convex contour is tested directly against its side planes, otherwise
// the bounding rectangle may reject, and only a precise request compares the geometry with the
// contours one by one. Prisms are instead narrowed to a parameter range along their direction. The
// tests read the planes, local box and tolerances made at set-up.
const int ClipOBB::g_CubeEdgePairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Corners 0 to 3 go round the base as origin, +axis1, +axis1+axis2, +axis2, and 4 to 7 repeat them
// shifted by axis3. g_CubeEdgePairs depends on this numbering.
ZaGePoint3d ClipOBB::corner(int i) const {
  const bool a1 = i % 4 == 1 || i % 4 == 2, a2 = i % 4 >= 2;
  return origin + (a1 ? axis1 : ZaGeVector3d()) + (a2 ? axis2 : ZaGeVector3d()) + (i >= 4 ? axis3 : ZaGeVector3d());
}

void ClipShape::InfinitePVS::getPoints(ZaGePoint3d out[4]) const {
  // The corners go round the rectangle, so pvsAlongNormal can use them directly as a polygon
  // outline.
  out[0] = center - halfU - halfV;
  out[1] = center - halfU + halfV;
  out[2] = center + halfU + halfV;
  out[3] = center + halfU - halfV;
}

bool ClipPoly::checkPtVisibility(const ZaGePoint3d& p) const {
  ZaGePoint3d q;
  toLocal(p, q);
  const int a = ptInPoly(q);
  bool v = !isInverted();
  // Outside the first contour the answer flips: hidden for a normal shape, visible for an inverted
  // one.
  if (a == 0) v = !v;
  // Each further contour that holds the point flips the answer again, so a hole hides it and an
  // island in the hole shows it. Outside the first contour this matters only if there are separate
  // outer contours.
  if (a != 0 || m_nextSibling) {
    for (const ClipPoly* c = m_nextContour; c; c = c->m_nextContour)
      if (c->ptInPoly(q) != 0) v = !v;
  }
  return v;
}

unsigned ClipPoly::checkPointsVisibility(unsigned n, const ZaGePoint3d* points, unsigned char* status,
                                         unsigned char mark) const {
  unsigned bits = 0;
  for (unsigned i = 0; i < n; ++i) {
    // Points with status 0, or already carrying the mark, are not tested again.
    if (status[i] != mark && status[i] != 0 && !checkPtVisibility(points[i])) status[i] = mark;
    // Collects which statuses occur: 0 and 2 give binary 101, that is 5. The remainder keeps the
    // shift within 32 bits, and the return keeps statuses 0 to 7.
    bits |= 1u << (status[i] % 32);
  }
  return bits & 0xFFu;
}

namespace {

// The box corner farthest along `m` (or nearest, with `far` false).
ZaGePoint3d exClipPolyVisCorner(const ZaGeExtents3d& box, const ZaGeVector3d& m, bool far) {
  const ZaGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
  // A zero component may pick either end, since it adds nothing to the distance along m.
  auto pick = [&](double c, double l, double h) { return (c > 0.0) == far ? h : l; };
  return {pick(m.x, lo.x, hi.x), pick(m.y, lo.y, hi.y), pick(m.z, lo.z, hi.z)};
}

double exClipPolyVisReach(const Plane& p, const ClipOBB& b) {
  // The axes are full box edges, so half the summed projections is the reach from the centre.
  return (std::fabs(p.normal.dotProduct(b.axis1)) + std::fabs(p.normal.dotProduct(b.axis2)) +
          std::fabs(p.normal.dotProduct(b.axis3))) * 0.5;
}

// Where the box crosses the edge's line, along the edge: false when no box edge crosses it.
bool exClipPolyVisSpan(const ClipEdgeComposition& e, const ClipOBB& b, double& lo, double& hi) {
  bool any = false;
  for (const auto& pair : ClipOBB::g_CubeEdgePairs) {
    const ZaGePoint3d a = b.corner(pair[0]), c = b.corner(pair[1]);
    const double sa = e.sidePlane.dist(a), sc = e.sidePlane.dist(c);
    // A box edge parallel to the side plane has no single crossing and would divide by almost
    // zero.
    if (!(std::fabs(sa - sc) > 1e-10)) continue;
    const double t = -sa / (sc - sa);
    if (t < -1e-10 || t > 1.0000000001) continue;
    const double u = (a + (c - a) * t - e.start()).dotProduct(e.direction);
    lo = any ? std::fmin(lo, u) : u;
    hi = any ? std::fmax(hi, u) : u;
    any = true;
  }
  return any;
}

}  // namespace

int ClipPoly::convexBBoxVisibility(const ZaGeExtents3d& box) const {
  const int in = isInverted() ? 0 : 1;
  const double tol = m_tol3d.tol;
  auto inward = [&](const ClipEdgeElem* e, const ZaGePoint3d& p) {
    // Inverted shapes store flipped side planes; undoing the flip here lets both kinds share the
    // same inside test.
    return isInverted() ? -e->sidePlane.dist(p) : e->sidePlane.dist(p);
  };
  auto normal = [&](const ClipEdgeElem* e) { return isInverted() ? -e->sidePlane.normal : e->sidePlane.normal; };
  // If even the farthest corner is outside one edge, the box is wholly outside. This loop runs to
  // its end first, because a later edge may reject a box that an earlier one merely cuts.
  for (const ClipEdgeElem* e = m_edges.first; e; e = e->next)
    if (inward(e, exClipPolyVisCorner(box, normal(e), true)) < -tol) return 1 - in;
  for (const ClipEdgeElem* e = m_edges.first; e; e = e->next)
    if (inward(e, exClipPolyVisCorner(box, normal(e), false)) < -tol) return -1;
  return in;
}

// The oriented-box and sphere tests share their walk: `reach` is how far
// the geometry reaches from its centre towards an edge's line, and `meets`
// answers, for geometry that reaches the line, -1 when it meets the edge
// itself and 0 when it meets the line only beyond the edge's ends.
template <class Reach, class Meets>
int ClipPoly::convexWalk(const ZaGePoint3d& c, Reach reach, Meets meets) const {
  if (!m_edges.first) return isInverted() ? 0 : 1;
  bool allPassed = true;
  for (const ClipEdgeElem* e = m_edges.first; e; e = e->next) {
    const double s = e->sidePlane.dist(c);
    // The tolerance widens the reach, so geometry that just touches an edge's line goes to the
    // finer test.
    if (reach(*e) + m_tol3d.tol >= std::fabs(s)) {
      if (meets(*e, s) < 0) return -1;
      allPassed = false;
      continue;
    }
    // Clear of the line and beyond it settles the matter, as a convex contour lies on one side of
    // each of its edges. The sign is reversed for inverted shapes because their planes are
    // flipped.
    if (!isInverted() && s < 0.0) return 0;
    if (isInverted() && s >= 0.0) return 1;
  }
  // Geometry that clears each line on the inner side is inside. Geometry that met some line only
  // beyond the edge's ends counts as outside, which is visible for an inverted shape.
  return allPassed != isInverted() ? 1 : 0;
}

int ClipPoly::convexOBBVisibility(const ClipOBB& box) const {
  auto reach = [&](const ClipEdgeComposition& e) { return exClipPolyVisReach(e.sidePlane, box); };
  auto meets = [&](const ClipEdgeComposition& e, double) {
    double lo = 0.0, hi = 0.0;
    // Without a measurable crossing the edge cannot be ruled out, so the answer is the cautious
    // -1.
    if (!exClipPolyVisSpan(e, box, lo, hi)) return -1;
    return (lo > e.length || hi < 0.0) ? 0 : -1;
  };
  return convexWalk(box.center(), reach, meets);
}

int ClipPoly::convexSphereVisibility(const ClipSphere& sphere) const {
  const double r = sphere.radius;
  auto reach = [&](const ClipEdgeComposition&) { return r; };
  auto meets = [&](const ClipEdgeComposition& e, double s) {
    // Half the chord that the line cuts from the sphere: radius 5 at distance 3 gives 4. On an
    // edge of length 10, a centre at t = 15 starts at 11 and misses it.
    const double rho = r * std::sin(std::acos(std::fabs(s) / r));
    // A distance slightly above the radius gets here through the tolerance and makes acos return
    // NaN; that counts as touching.
    if (!std::isfinite(rho)) return -1;
    const double t = (sphere.center - e.start()).dotProduct(e.direction);
    return (t - rho > e.length || t + rho < 0.0) ? 0 : -1;
  };
  return convexWalk(sphere.center, reach, meets);
}

bool ClipPoly::isConvexAlone() const {
  if (m_nextContour) return false;
  // Must come before the flag is read, since it brings kConvex up to date.
  checkConvex();
  return (m_flags & kConvex) != 0;
}

// The rectangle can only reject: 1 means outside one of its sides, while 0 leaves the question
// open.
int ClipPoly::rectRejects(const ZaGeExtents3d& box) const {
  for (const Plane& p : m_rectPlanes)
    if (p.dist(exClipPolyVisCorner(box, p.normal, true)) < -m_tol3d.tol) return 1;
  return 0;
}

int ClipPoly::rectRejects(const ClipOBB& box) const {
  for (const Plane& p : m_rectPlanes) {
    const double s = p.dist(box.center()), r = exClipPolyVisReach(p, box) + m_tol3d.tol;
    if (std::fabs(s) > r && s < 0.0) return 1;
  }
  return 0;
}

int ClipPoly::rectRejects(const ClipSphere& sphere) const {
  for (const Plane& p : m_rectPlanes) {
    const double s = p.dist(sphere.center);
    if (std::fabs(s) > sphere.radius + m_tol3d.tol && s < 0.0) return 1;
  }
  return 0;
}

// The answers of the contours one after another, by parity of the holes
// that claim the geometry.
template <class Test>
int ClipPoly::combineContours(Test test) const {
  const int inv = isInverted() ? 1 : 0;
  const int rc = test(*this);
  if (rc == -1) return -1;
  if ((rc == 1 && !m_nextContour) || (rc == 0 && !(m_nextSibling && m_nextContour))) return rc == 1 ? 1 - inv : inv;
  int v = rc == 1 ? 1 - inv : inv;
  for (const ClipPoly* c = m_nextContour; c; c = c->m_nextContour) {
    const int r = test(*c);
    if (r == -1) return -1;
    // Each later contour that contains the geometry overrides the answer so far, so the last one
    // in the chain decides. A box inside an inverted hole goes from 1 to 0.
    if (r == 1) v = 1 - (c->isInverted() ? 1 : 0);
  }
  return v;
}

int ClipPoly::preciseOBB(const ClipOBB& box) const {
  PolygonChain outline;
  const bool ok = projectOBBInBasis(*m_owner, box, m_basis, isWorldXY(), outline, m_tol2d.tol);
  // A failed projection or an outline of fewer than two points cannot be compared and stays
  // undecided.
  if (!ok || !outline.first || outline.first == outline.last) return -1;
  return combineContours([&](const ClipPoly& c) { return c.polyInPoly(outline); });
}

int ClipPoly::checkBBoxVisibility(const ZaGeExtents3d& box, bool precise) const {
  // Small contours go straight to the convex test; for larger ones the rectangle gets its chance
  // first, before convexity is worked out.
  if (!m_nextContour && complexity() <= 1 && isConvexAlone()) return convexBBoxVisibility(box);
  if (rectRejects(box)) return isInverted() ? 1 : 0;
  if (isConvexAlone()) return convexBBoxVisibility(box);
  if (!precise) return -1;
  const ZaGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
  ClipOBB obb;
  obb.origin = lo;
  obb.axis1 = {hi.x - lo.x, 0.0, 0.0};
  obb.axis2 = {0.0, hi.y - lo.y, 0.0};
  obb.axis3 = {0.0, 0.0, hi.z - lo.z};
  return preciseOBB(obb);
}

int ClipPoly::checkOBBVisibility(const ClipOBB& box, bool precise) const {
  if (!m_nextContour && complexity() <= 1 && isConvexAlone()) return convexOBBVisibility(box);
  if (rectRejects(box)) return isInverted() ? 1 : 0;
  if (isConvexAlone()) return convexOBBVisibility(box);
  return precise ? preciseOBB(box) : -1;
}

int ClipPoly::checkSphereVisibility(const ClipSphere& sphere, bool precise) const {
  if (!m_nextContour && complexity() <= 1 && isConvexAlone()) return convexSphereVisibility(sphere);
  if (rectRejects(sphere)) return isInverted() ? 1 : 0;
  if (isConvexAlone()) return convexSphereVisibility(sphere);
  if (!precise) return -1;
  return combineContours([&](const ClipPoly& c) { return c.sphereInPoly(sphere); });
}

void ClipPoly::initPVS(InfinitePVS& pvs) const {
  const ZaGePoint3d &p0 = m_rectPlanes[0].origin, &p1 = m_rectPlanes[1].origin;
  const ZaGePoint3d &p2 = m_rectPlanes[2].origin, &p3 = m_rectPlanes[3].origin;
  // Planes 0 and 2 sit on the left and right side, 1 and 3 on the bottom and top, so this is the
  // rectangle's centre and halfV points from top to bottom.
  pvs.center = p0 + (p2 - p0) * 0.5;
  pvs.halfU = (p2 - p0) * 0.5;
  pvs.halfV = (p1 - p3) * 0.5;
  pvs.direction = m_basis.zAxis;
  pvs.visible = true;
  pvs.hasNear = pvs.hasFar = false;
  pvs.nearParam = pvs.farParam = 0.0;
}

// A prism along the normal: its cross-section cut by the rectangle.
bool ClipPoly::pvsAlongNormal(InfinitePVS& pvs) const {
  ZaGePoint3d q[4];
  pvs.getPoints(q);
  PolygonChain a, b;
  for (const ZaGePoint3d& p : q) {
    ClipPointElem* e = m_owner->newPoint();
    e->point = p;
    a.append(e);
  }
  PolygonChain* in = &a;
  PolygonChain* out = &b;
  for (const Plane& plane : m_rectPlanes) {
    // On 0 the cut outline is in out and becomes the next input, with the old one emptied to
    // receive the next cut. On -1 nothing is left; other results keep the outline as it is.
    const int r = clipConvexPolygonByPlane(*m_owner, plane, *in, *out, m_tol3d.tol);
    if (r == -1) {
      pvs.visible = false;
      return false;
    }
    if (r == 0) {
      in->removeAll();
      std::swap(in, out);
    }
  }
  return true;
}

bool ClipPoly::checkPVSVisibility(InfinitePVS& pvs) const {
  // The outside of a polygon has no bounds to narrow the prism with, so the range stays untouched.
  if (isInverted()) return true;
  if (pvs.direction.isParallelTo(m_basis.zAxis, ZaGeContext::gTol)) return pvsAlongNormal(pvs);
  ZaGeVector3d delta = isWorldXY() ? ZaGeVector3d(pvs.direction.x, pvs.direction.y, 0.0)
                                   : ZaGeVector3d(pvs.direction.dotProduct(m_basis.xAxis),
                                                  pvs.direction.dotProduct(m_basis.yAxis), 0.0);
  delta.normalizeGetLength(1e-300);
  const double* e = m_localExtents;
  const ZaGePoint3d corners[4] = {{e[0], e[3], 0.0}, {e[0], e[1], 0.0}, {e[2], e[3], 0.0}, {e[2], e[1], 0.0}};
  int iMin = 0, iMax = 0;
  // Finds the box corners that come first and last along the prism's in-plane direction. For delta
  // (1, 0, 0) and a box {0, 0, 4, 2} these lie on x = 0 and x = 4, where planes a and b are
  // placed.
  for (int i = 1; i < 4; ++i) {
    const double d = corners[i].asVector().dotProduct(delta);
    if (d < corners[iMin].asVector().dotProduct(delta)) iMin = i;
    if (d > corners[iMax].asVector().dotProduct(delta)) iMax = i;
  }
  ZaGeVector3d n = delta;
  if (!isWorldXY()) m_basis.toGlobal(delta, n);
  ZaGePoint3d pa, pb;
  toGlobal(corners[iMin], pa);
  toGlobal(corners[iMax], pb);
  const Plane a{pa, n, -n.dotProduct(pa.asVector())}, b{pb, -n, n.dotProduct(pb.asVector())};
  ZaGePoint3d q[4];
  pvs.getPoints(q);
  bool hasA = false, hasB = false;
  double nearS = 0.0, farS = 0.0;
  for (const ZaGePoint3d& p : q) {
    ZaGePoint3d x;
    if (a.traceBidirection(p, pvs.direction, &x, nullptr, nullptr, 1e-10)) {
      const double s = (x - pvs.center).dotProduct(pvs.direction);
      // The smallest entry among the four side lines is kept, so the range starts where the first
      // of them enters.
      nearS = hasA ? std::fmin(nearS, s) : s;
      hasA = true;
    }
    if (b.traceBidirection(p, pvs.direction, &x, nullptr, nullptr, 1e-10)) {
      const double s = (x - pvs.center).dotProduct(pvs.direction);
      farS = hasB ? std::fmin(farS, s) : s;
      hasB = true;
    }
  }
  // When no side line crosses one of the planes, the direction is too close to the normal to give
  // a range.
  if (!hasA || !hasB) return pvsAlongNormal(pvs);
  ClipOBB box;
  box.origin = pvs.center - pvs.halfU - pvs.halfV;
  box.axis1 = pvs.halfU * 2.0;
  box.axis2 = pvs.halfV * 2.0;
  box.axis3 = pvs.direction;
  if (checkOBBVisibility(box, false) == 0) {
    pvs.visible = false;
    return false;
  }
  // The range only ever narrows, so several shapes can be applied to one prism: 2 to 7 followed by
  // 3 to 5 leaves 3 to 5. An empty range, with both ends equal, counts as hidden.
  if (!pvs.hasNear || nearS > pvs.nearParam) pvs.nearParam = nearS, pvs.hasNear = true;
  if (!pvs.hasFar || farS < pvs.farParam) pvs.farParam = farS, pvs.hasFar = true;
  pvs.visible = pvs.nearParam < pvs.farParam;
  return pvs.visible;
}

}  // namespace ExClip
