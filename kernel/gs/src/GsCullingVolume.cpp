/*
 * Tests spheres, axis-aligned boxes and oriented boxes against a view volume and answers outside,
 * crossing or contained. The perspective volume keeps up to six planes with inward normals and
 * goes through the shared plane tests. The orthographic one keeps either a rectangle in XY or an
 * oriented block, chosen by m_mode, and answers spheres directly in two dimensions. A volume has
 * to be set by init() or copyFrom() before its answers mean anything; transformBy() then moves it
 * in place.
 */
#include "gs/GsCullingVolume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_gs_culling_detail {

using Status = ZaGsCullingVolume::IntersectionStatus;

// A plane by unit normal and offset: n.p + d is the signed distance.
struct CullPlane {
  ZaGeVector3d n;
  double d = 0.0;
  double distance(const ZaGePoint3d& p) const { return n.x * p.x + n.y * p.y + n.z * p.z + d; }
};

// A plane through (0,0,5) with normal (0,0,1) gets d = -5, so a point at z = 7 has distance 2.
// Sphere tests compare that distance with a radius, so the normal must have unit length.
CullPlane coefficients(const ZaGePlane& plane) {
  const ZaGeVector3d n = plane.normal();
  const ZaGePoint3d o = plane.pointOnPlane();
  return {n, -(n.x * o.x + n.y * o.y + n.z * o.z)};
}

CullPlane planeThrough(const ZaGePoint3d& o, const ZaGeVector3d& n) {
  return {n, -(n.x * o.x + n.y * o.y + n.z * o.z)};
}

// Outside when the positive vertex is behind the plane.
bool boxOutside(const CullPlane& pl, const ZaGeExtents3d& b) {
  const ZaGePoint3d& lo = b.minPoint();
  const ZaGePoint3d& hi = b.maxPoint();
  // Takes the corner furthest along the normal: n = (1,-1,0) picks (hi.x, lo.y, lo.z). A zero
  // component may pick either face, as it adds nothing to the distance. A box that just touches
  // the plane is not outside.
  const ZaGePoint3d pv(pl.n.x > 0 ? hi.x : lo.x, pl.n.y > 0 ? hi.y : lo.y, pl.n.z > 0 ? hi.z : lo.z);
  return pl.distance(pv) < 0.0;
}

// The opposite corner, furthest against the normal, decides: if even that one is on or in front of
// the plane, the whole box is.
bool boxInFront(const CullPlane& pl, const ZaGeExtents3d& b) {
  const ZaGePoint3d& lo = b.minPoint();
  const ZaGePoint3d& hi = b.maxPoint();
  const ZaGePoint3d nv(pl.n.x > 0 ? lo.x : hi.x, pl.n.y > 0 ? lo.y : hi.y, pl.n.z > 0 ? lo.z : hi.z);
  return pl.distance(nv) >= 0.0;
}

// Centre, half lengths and unit axes of an oriented box.
struct PreparedBlock {
  ZaGePoint3d centre;
  std::array<ZaGeVector3d, 3> axis;
  std::array<double, 3> half{};
};

// The edges are full-length vectors from the corner base. Base (0,0,0) with an edge (4,0,0) gives
// half length 2 and moves the centre to x = 2.
PreparedBlock prepare(const ZaGePoint3d& base, ZaGeVector3d e1, ZaGeVector3d e2, ZaGeVector3d e3) {
  PreparedBlock pb;
  pb.axis = {e1, e2, e3};
  pb.centre = base;
  for (int k = 0; k < 3; ++k) {
    pb.half[k] = pb.axis[k].normalizeGetLength(1e-300) / 2.0;
    pb.centre += pb.axis[k] * pb.half[k];
  }
  return pb;
}

PreparedBlock prepare(const ZaGeBoundBlock3d& block) {
  ZaGePoint3d base;
  ZaGeVector3d e1, e2, e3;
  block.get(base, e1, e2, e3);
  return prepare(base, e1, e2, e3);
}

// -1 outside, 0 crossing, 1 wholly in front.
int sideOf(double s, double r) {
  // With r = 2, s = -3 gives -1, s = -2 gives 0 and s = 2 gives 1, so touching from behind counts
  // as crossing and touching from the front as wholly in front.
  if (s < -r) return -1;
  return s >= r ? 1 : 0;
}

int blockSide(const CullPlane& pl, const PreparedBlock& pb) {
  // r is the block's half extent along the plane normal. Half lengths 2, 1, 1 on the world axes
  // against n = (0.6, 0.8, 0) give 1.2 + 0.8 + 0 = 2. Absolute values make the sense of an axis
  // irrelevant.
  double r = 0.0;
  for (int k = 0; k < 3; ++k) r += std::fabs(pb.half[k] * pl.n.dotProduct(pb.axis[k]));
  return sideOf(pl.distance(pb.centre), r);
}

// The exact and quick tests of a primitive against a set of planes, all
// normals pointing inside.
Status planesIntersect(const std::vector<CullPlane>& planes, const ZaGsCullingPrimitive& prim) {
  // A primitive outside the volume near a corner, but not wholly behind any one plane, is still
  // reported as crossing. An empty plane list gives kContains for the three handled types.
  switch (prim.primitiveType()) {
    case ZaGsCullingPrimitive::kBoundingBox: {
      const ZaGeExtents3d& b = static_cast<const ZaGsCullingBBox&>(prim).box();
      // Every plane may reject the box before containment is looked at, because a box that crosses
      // the first plane can still lie wholly behind a later one.
      for (const CullPlane& pl : planes)
        if (boxOutside(pl, b)) return ZaGsCullingVolume::kNoIntersection;
      for (const CullPlane& pl : planes)
        if (!boxInFront(pl, b)) return ZaGsCullingVolume::kIntersectsWith;
      return ZaGsCullingVolume::kContains;
    }
    case ZaGsCullingPrimitive::kBoundingSphere: {
      const auto& s = static_cast<const ZaGsCullingBSphere&>(prim);
      bool inside = true;
      for (const CullPlane& pl : planes) {
        const int side = sideOf(pl.distance(s.center()), s.radius());
        if (side < 0) return ZaGsCullingVolume::kNoIntersection;
        inside = inside && side > 0;
      }
      return inside ? ZaGsCullingVolume::kContains : ZaGsCullingVolume::kIntersectsWith;
    }
    case ZaGsCullingPrimitive::kOrientedBox: {
      if (planes.empty()) return ZaGsCullingVolume::kContains;
      const PreparedBlock pb = prepare(static_cast<const ZaGsCullingOBBox&>(prim).block());
      bool inside = true;
      for (const CullPlane& pl : planes) {
        const int side = blockSide(pl, pb);
        if (side < 0) return ZaGsCullingVolume::kNoIntersection;
        inside = inside && side > 0;
      }
      return inside ? ZaGsCullingVolume::kContains : ZaGsCullingVolume::kIntersectsWith;
    }
    default:
      return ZaGsCullingVolume::kNoIntersection;
  }
}

// Agrees with planesIntersect() != kNoIntersection, but leaves out the containment work.
bool planesIntersectOpt(const std::vector<CullPlane>& planes, const ZaGsCullingPrimitive& prim) {
  switch (prim.primitiveType()) {
    case ZaGsCullingPrimitive::kBoundingBox: {
      const ZaGeExtents3d& b = static_cast<const ZaGsCullingBBox&>(prim).box();
      return std::none_of(planes.begin(), planes.end(), [&](const CullPlane& pl) { return boxOutside(pl, b); });
    }
    case ZaGsCullingPrimitive::kBoundingSphere: {
      const auto& s = static_cast<const ZaGsCullingBSphere&>(prim);
      return std::none_of(planes.begin(), planes.end(),
                          [&](const CullPlane& pl) { return pl.distance(s.center()) < -s.radius(); });
    }
    case ZaGsCullingPrimitive::kOrientedBox: {
      if (planes.empty()) return true;
      const PreparedBlock pb = prepare(static_cast<const ZaGsCullingOBBox&>(prim).block());
      return std::none_of(planes.begin(), planes.end(), [&](const CullPlane& pl) { return blockSide(pl, pb) < 0; });
    }
    default:
      return false;
  }
}

bool codirectional(const ZaGeVector3d& v, const ZaGeVector3d& axis) { return v.isCodirectionalTo(axis); }

// ---------------------------------------------------------------------------

class OrthoImpl : public ZaGsOrthoCullingVolume {
 public:
  void init(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector, double w,
            double h) override;
  bool intersectWithOpt(const ZaGsCullingPrimitive& prim) const override;
  Status intersectWith(const ZaGsCullingPrimitive& prim) const override;
  void transformBy(const ZaGeMatrix3d& m) override;
  void copyFrom(const ZaRxObject* other) override;

 private:
  std::vector<CullPlane> blockPlanes() const;
  std::vector<CullPlane> rectPlanes() const;
  Status sphereTest(const ZaGsCullingBSphere& s, bool quick) const;
  Status rectSphere(const ZaGsCullingBSphere& s, bool quick) const;
  Status rectBox(const ZaGeExtents3d& b, bool quick) const;

  // 0 means m_rect and m_elevation hold the volume, 1 means m_block does. The fields of the other
  // form may be stale and must not be read.
  int m_mode = 0;
  ZaGeExtents2d m_rect{ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20)};
  // Takes no part in the tests; transformBy() needs it to place the block in depth when the volume
  // leaves mode 0.
  double m_elevation = 0.0;
  // Only the first two edges bound the volume; the third gives the block thickness, but no test
  // limits depth by it.
  ZaGeBoundBlock3d m_block;
};

void OrthoImpl::init(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                     double w, double h) {
  // Looking along Z with up along Y, each in either sense, keeps the window parallel to X and Y,
  // so a rectangle is enough. Position (10,5) with w = 4 and h = 2 gives 8..12 by 4..6.
  if (direction.isParallelTo(ZaGeVector3d::kZAxis) && upVector.isParallelTo(ZaGeVector3d::kYAxis)) {
    m_mode = 0;
    m_rect.set(ZaGePoint2d(position.x - w / 2, position.y - h / 2), ZaGePoint2d(position.x + w / 2, position.y + h / 2));
    m_elevation = position.z;
    return;
  }
  m_mode = 1;
  const ZaGeVector3d d = direction.normal();
  const ZaGeVector3d u = upVector.normal();
  const ZaGeVector3d x = d.crossProduct(u).normal();
  // The corner lies half a width, half a height and half a unit of depth back from position, so
  // the block is centred there and one unit thick.
  m_block.set(position - x * (w / 2) - u * (h / 2) - d * 0.5, x * w, u * h, d);
}

std::vector<CullPlane> OrthoImpl::blockPlanes() const {
  ZaGePoint3d b;
  ZaGeVector3d e1, e2, e3;
  m_block.get(b, e1, e2, e3);
  const ZaGeVector3d n1 = e1.normal();
  const ZaGeVector3d n2 = e2.normal();
  // One pair of facing planes per edge: base 0 with e1 = (4,0,0) gives x >= 0 and 4 - x >= 0.
  // There is no near or far plane, so the volume has no end along the view direction.
  return {planeThrough(b, n1), planeThrough(b, n2), planeThrough(b + e1, -n1), planeThrough(b + e2, -n2)};
}

// The rectangle read as a block on the XY plane.
std::vector<CullPlane> OrthoImpl::rectPlanes() const {
  const ZaGePoint3d b(m_rect.minPoint().x, m_rect.minPoint().y, 0.0);
  const ZaGeVector3d e1 = ZaGeVector3d::kXAxis * (m_rect.maxPoint().x - m_rect.minPoint().x);
  const ZaGeVector3d e2 = ZaGeVector3d::kYAxis * (m_rect.maxPoint().y - m_rect.minPoint().y);
  const ZaGeVector3d n1 = e1.normal();
  const ZaGeVector3d n2 = e2.normal();
  return {planeThrough(b, n1), planeThrough(b, n2), planeThrough(b + e1, -n1), planeThrough(b + e2, -n2)};
}

Status OrthoImpl::rectBox(const ZaGeExtents3d& b, bool quick) const {
  const ZaGeExtents2d r(ZaGePoint2d(b.minPoint().x, b.minPoint().y), ZaGePoint2d(b.maxPoint().x, b.maxPoint().y));
  if (m_rect.isDisjoint(r)) return kNoIntersection;
  if (quick) return kIntersectsWith;
  return m_rect.contains(r) ? kContains : kIntersectsWith;
}

// Squared distance from v to the interval, 0 within it: v = 7 against 0..5 gives 4.
double excessSquared(double v, double lo, double hi) {
  const double e = v < lo ? lo - v : (v > hi ? v - hi : 0.0);
  return e * e;
}

// Squared distance to the closer end, on whichever side v lies: v = 1 against 0..5 gives 1.
double nearerLineSquared(double v, double lo, double hi) {
  const double m = std::min(std::fabs(v - lo), std::fabs(v - hi));
  return m * m;
}

Status OrthoImpl::rectSphere(const ZaGsCullingBSphere& s, bool quick) const {
  // Uses the true distance to the rectangle, so it rejects spheres off a corner that plane tests
  // would call crossing. For 0..10 by 0..10, centre (12,12) and radius 2.5 give d2 = 8 > 6.25,
  // though each edge line is only 2 away.
  const ZaGePoint3d& c = s.center();
  const double r2 = s.radius() * s.radius();
  const ZaGePoint2d& lo = m_rect.minPoint();
  const ZaGePoint2d& hi = m_rect.maxPoint();
  const double d2 = excessSquared(c.x, lo.x, hi.x) + excessSquared(c.y, lo.y, hi.y);
  if (d2 > r2) return kNoIntersection;
  if (quick) return kIntersectsWith;
  // In the same square, centre (3,5) with radius 2 gives 4 <= 9 and 4 <= 25, so it is contained;
  // radius 4 gives 16 > 9 and is crossing.
  const bool inside = r2 <= nearerLineSquared(c.x, lo.x, hi.x) && r2 <= nearerLineSquared(c.y, lo.y, hi.y);
  return inside ? kContains : kIntersectsWith;
}

Status OrthoImpl::sphereTest(const ZaGsCullingBSphere& s, bool quick) const {
  if (m_mode == 0) return rectSphere(s, quick);
  ZaGePoint3d b;
  ZaGeVector3d e1, e2, e3;
  m_block.get(b, e1, e2, e3);
  // Measuring from the block's centre along its unit edges turns this into the rectSphere() case,
  // with a rectangle of -hx..hx by -hy..hy.
  const ZaGePoint3d p = m_block.center();
  const double hx = e1.normalizeGetLength(1e-300) / 2.0;
  const double hy = e2.normalizeGetLength(1e-300) / 2.0;
  const double sx = (s.center() - p).dotProduct(e1);
  const double sy = (s.center() - p).dotProduct(e2);
  const double r2 = s.radius() * s.radius();
  const double d2 = excessSquared(sx, -hx, hx) + excessSquared(sy, -hy, hy);
  if (d2 > r2) return kNoIntersection;
  if (quick) return kIntersectsWith;
  const bool inside = r2 <= nearerLineSquared(sx, -hx, hx) && r2 <= nearerLineSquared(sy, -hy, hy);
  return inside ? kContains : kIntersectsWith;
}

// Spheres, and in mode 0 axis-aligned boxes, have direct two-dimensional tests; oriented boxes and
// mode 1 boxes go through planes built anew on each call.
Status OrthoImpl::intersectWith(const ZaGsCullingPrimitive& prim) const {
  switch (prim.primitiveType()) {
    case ZaGsCullingPrimitive::kBoundingSphere:
      return sphereTest(static_cast<const ZaGsCullingBSphere&>(prim), false);
    case ZaGsCullingPrimitive::kBoundingBox:
      if (m_mode == 0) return rectBox(static_cast<const ZaGsCullingBBox&>(prim).box(), false);
      return planesIntersect(blockPlanes(), prim);
    case ZaGsCullingPrimitive::kOrientedBox:
      return planesIntersect(m_mode == 0 ? rectPlanes() : blockPlanes(), prim);
    default:
      return kNoIntersection;
  }
}

bool OrthoImpl::intersectWithOpt(const ZaGsCullingPrimitive& prim) const {
  switch (prim.primitiveType()) {
    case ZaGsCullingPrimitive::kBoundingSphere:
      return sphereTest(static_cast<const ZaGsCullingBSphere&>(prim), true) != kNoIntersection;
    case ZaGsCullingPrimitive::kBoundingBox:
      if (m_mode == 0) return rectBox(static_cast<const ZaGsCullingBBox&>(prim).box(), true) != kNoIntersection;
      return planesIntersectOpt(blockPlanes(), prim);
    case ZaGsCullingPrimitive::kOrientedBox:
      return planesIntersectOpt(m_mode == 0 ? rectPlanes() : blockPlanes(), prim);
    default:
      return false;
  }
}

// Accepts moves, and scaling or mirroring along X and Y. A quarter turn about Z fails although the
// outline would stay axis-aligned, because the first column is then no longer parallel to X.
bool keepsRectangle(const ZaGeMatrix3d& m) {
  const double tol = ZaGeContext::gTol.equalVector();
  const ZaGeVector3d c0(m[0][0], m[1][0], m[2][0]);
  const ZaGeVector3d c1(m[0][1], m[1][1], m[2][1]);
  const ZaGeVector3d c2(m[0][2], m[1][2], m[2][2]);
  const bool bottom = std::fabs(m[3][0]) <= tol && std::fabs(m[3][1]) <= tol && std::fabs(m[3][2]) <= tol &&
                      std::fabs(m[3][3] - 1.0) <= tol;
  return c0.isParallelTo(ZaGeVector3d::kXAxis) && c1.isParallelTo(ZaGeVector3d::kYAxis) &&
         c2.isEqualTo(ZaGeVector3d::kZAxis) && bottom;
}

void OrthoImpl::transformBy(const ZaGeMatrix3d& m) {
  if (m_mode == 0 && keepsRectangle(m)) {
    ZaGeMatrix2d m2;
    m2.setCoordSystem(ZaGePoint2d(m[0][3], m[1][3]), ZaGeVector2d(m[0][0], 0.0), ZaGeVector2d(0.0, m[1][1]));
    m_rect.transformBy(m2);
    m_elevation += m[2][3];
    return;
  }
  if (m_mode == 0) {
    // The rectangle becomes a block one unit thick around its elevation, the same shape init()
    // builds, so that it can be turned freely. This function never returns the volume to mode 0.
    m_block.set(ZaGePoint3d(m_rect.minPoint().x, m_rect.minPoint().y, m_elevation - 0.5),
                ZaGePoint3d(m_rect.maxPoint().x, m_rect.maxPoint().y, m_elevation + 0.5));
    m_mode = 1;
  }
  ZaGePoint3d b;
  ZaGeVector3d e1, e2, e3;
  m_block.get(b, e1, e2, e3);
  // The base moves as a point and the edges as vectors, so a translation affects only the base.
  b.transformBy(m), e1.transformBy(m), e2.transformBy(m), e3.transformBy(m);
  m_block.set(b, e1, e2, e3);
  if (codirectional(e1, ZaGeVector3d::kXAxis) && codirectional(e2, ZaGeVector3d::kYAxis) &&
      codirectional(e3, ZaGeVector3d::kZAxis))
    m_block.setToBox(true);
}

void OrthoImpl::copyFrom(const ZaRxObject* other) {
  const auto* src = other ? dynamic_cast<const OrthoImpl*>(other) : nullptr;
  if (!src) throw ZaError(eNotApplicable);
  m_mode = src->m_mode;
  // Copies only the form in use; the other one is not read while m_mode keeps this value.
  if (m_mode == 1) {
    m_block = src->m_block;
  } else {
    m_rect = src->m_rect;
    m_elevation = src->m_elevation;
  }
}

// ---------------------------------------------------------------------------

class FrustumImpl : public ZaGsFrustumCullingVolume {
 public:
  void init(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector, double fovY,
            double aspect, std::uint32_t planeCount, double nearDistance, double farDistance) override;
  void init(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector, double fovX,
            bool aspectFlag, double value, std::uint32_t planeCount, double nearDistance,
            double farDistance) override;
  bool intersectWithOpt(const ZaGsCullingPrimitive& prim) const override {
    return planesIntersectOpt(activePlanes(), prim);
  }
  Status intersectWith(const ZaGsCullingPrimitive& prim) const override {
    return planesIntersect(activePlanes(), prim);
  }
  void transformBy(const ZaGeMatrix3d& m) override;
  void copyFrom(const ZaRxObject* other) override;

 private:
  void build(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector, double w,
             double h, std::uint32_t planeCount, double nearDistance, double farDistance);
  std::vector<CullPlane> activePlanes() const;

  // Number of planes in use, counted from the front of the array. It is 0 before init(), so the
  // handled primitive types then count as contained.
  std::uint32_t m_count = 0;
  // The order is bottom, right, top, left, near, far, so a count of 4 means the sides alone and 5
  // adds near.
  std::array<ZaGePlane, 6> m_planes;
  // False for a side that could not be built; the volume is then open on that side.
  std::array<bool, 6> m_valid{};
};

void FrustumImpl::init(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                       double fovY, double aspect, std::uint32_t planeCount, double n, double f) {
  // Full window height at the near distance: n = 1 and fovY = pi/2 give h = 2, and aspect 1.5 then
  // gives width 3.
  const double h = 2.0 * n * std::tan(fovY / 2.0);
  build(position, direction, upVector, aspect * h, h, planeCount, n, f);
}

void FrustumImpl::init(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                       double fovX, bool aspectFlag, double value, std::uint32_t planeCount, double n, double f) {
  const double w = 2.0 * n * std::tan(fovX / 2.0);
  // value is width over height when aspectFlag is set, otherwise the full vertical angle in
  // radians. With w = 2, a ratio of 2 gives h = 1.
  const double h = aspectFlag ? w / value : 2.0 * n * std::tan(value / 2.0);
  build(position, direction, upVector, w, h, planeCount, n, f);
}

void FrustumImpl::build(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                        double w, double h, std::uint32_t planeCount, double n, double f) {
  m_count = std::min<std::uint32_t>(planeCount, 6);
  const ZaGeVector3d u = upVector.normal();
  const ZaGeVector3d d = direction.normal();
  const ZaGeVector3d x = d.crossProduct(u).normal();
  const ZaGePoint3d cn = position + d * n;
  // Near window corners, counter-clockwise from lower left as seen from the eye. The order ties
  // edge i to plane i and makes the cross product below point inwards.
  const std::array<ZaGePoint3d, 4> c = {cn - x * (w / 2) - u * (h / 2), cn + x * (w / 2) - u * (h / 2),
                                        cn + x * (w / 2) + u * (h / 2), cn - x * (w / 2) + u * (h / 2)};
  const ZaGeTol tiny(1e-100, 1e-100);
  for (int i = 0; i < 4; ++i) {
    ZaGeVector3d toEye = position - c[i];
    ZaGeVector3d edge = c[(i + 1) % 4] - c[i];
    // With n = 0 the window shrinks to the eye, so the four sides have no direction and are
    // dropped. The tiny tolerance keeps very small near distances usable.
    if (toEye.isZeroLength(tiny) || edge.isZeroLength(tiny)) {
      m_valid[i] = false;
      continue;
    }
    // The plane holds the eye and one window edge. For an eye at the origin looking along -Z, up
    // Y, n = 1 and w = h = 2, the bottom side gets (1,1,1) x (2,0,0) = (0,2,-2) before scaling: up
    // and forwards.
    m_planes[i].set(c[i], toEye.normal(tiny).crossProduct(edge.normal(tiny)).normal());
    m_valid[i] = true;
  }
  m_planes[4].set(cn, d);
  m_planes[5].set(position + d * f, -d);
  m_valid[4] = m_valid[5] = true;
}

std::vector<CullPlane> FrustumImpl::activePlanes() const {
  std::vector<CullPlane> out;
  for (std::uint32_t i = 0; i < m_count; ++i)
    if (m_valid[i]) out.push_back(coefficients(m_planes[i]));
  return out;
}

void FrustumImpl::transformBy(const ZaGeMatrix3d& m) {
  for (std::uint32_t i = 0; i < m_count; ++i)
    if (m_valid[i]) m_planes[i].transformBy(m);
}

void FrustumImpl::copyFrom(const ZaRxObject* other) {
  const auto* src = other ? dynamic_cast<const FrustumImpl*>(other) : nullptr;
  if (!src) throw ZaError(eNotApplicable);
  m_count = src->m_count;
  for (std::uint32_t i = 0; i < m_count; ++i) m_planes[i] = src->m_planes[i], m_valid[i] = src->m_valid[i];
}

ZaRxObjectPtr createOrtho() {
  // detach() gives up the new object's reference and kZaRxObjAttach takes it over without adding
  // another, so the count stays right.
  return ZaRxObjectPtr(ZaRxObjectImpl<OrthoImpl, OrthoImpl>::createObject().detach(), kZaRxObjAttach);
}

ZaRxObjectPtr createFrustum() {
  return ZaRxObjectPtr(ZaRxObjectImpl<FrustumImpl, FrustumImpl>::createObject().detach(), kZaRxObjAttach);
}
}  // namespace za_gs_culling_detail

ZA_NO_CONS_DEFINE_MEMBERS(ZaGsCullingVolume, ZaRxObject)
ZA_DEFINE_MEMBERS_EX(ZaGsOrthoCullingVolume, ZaGsCullingVolume, L"ZaGsOrthoCullingVolume",
                     za_gs_culling_detail::createOrtho)
ZA_DEFINE_MEMBERS_EX(ZaGsFrustumCullingVolume, ZaGsCullingVolume, L"ZaGsFrustumCullingVolume",
                     za_gs_culling_detail::createFrustum)
