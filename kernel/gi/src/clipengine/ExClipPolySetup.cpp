// Setting a polygon clip shape up from plain contours: the contour views'
// normals, areas and point tests, the line trace of a plane, the flat-box
// classifier, and the edge records, frame, rectangle, tolerances and
// nesting that each contour gives the shape.
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeTol.h"
#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPoly.h"
#include "runtime/rx/ZaError.h"

namespace ExClip {

namespace {

// Turns plain contours into the edge records that a polygon clip shape is tested against. A
// contour view first gets its normal from precompute, because setPolygonImpl crosses that normal
// with each edge direction to build the side planes. A first contour then defines the frame, the
// local box, the four rectangle planes and the tolerances; a further one borrows the parent's
// frame, may widen the box and is linked in as a nested or a sibling contour. The plane trace and
// the extents classifier serve this set-up and the visibility tests.
ZaGePoint3d exClipPolySetup3d(const ZaGePoint2d& p) { return {p.x, p.y, 0.0}; }
ZaGePoint3d exClipPolySetup3d(const ZaGePoint3d& p) { return p; }
constexpr bool exClipPolySetupIs2d(const ZaGePoint2d*) { return true; }
constexpr bool exClipPolySetupIs2d(const ZaGePoint3d*) { return false; }

// The vector's length is twice the area and its direction follows the winding. Triangles and
// quadrilaterals need one cross product, of two sides or of the two diagonals.
ZaGeVector3d exClipPolySetupAreaVector(const ZaGePoint3d* p, unsigned n, bool flat) {
  ZaGeVector3d v{0.0, 0.0, 0.0};
  if (n == 3) v = (p[1] - p[0]).crossProduct(p[2] - p[0]);
  else if (n == 4) v = (p[2] - p[0]).crossProduct(p[3] - p[1]);
  else {
    for (unsigned i = 0; i < n; ++i) {
      const ZaGePoint3d& pi = p[i];
      const ZaGePoint3d& pj = p[(i + n - 1) % n];
      const ZaGePoint3d& pk = p[(i + n - 2) % n];
      // Measuring from p[0] does not alter the sum, since the differences pi - pk cancel round the
      // loop, but it keeps the products small for contours far from the origin.
      v.x += (pj.y - p[0].y) * (pi.z - pk.z);
      v.y += (pj.z - p[0].z) * (pi.x - pk.x);
      v.z += (pj.x - p[0].x) * (pi.y - pk.y);
    }
  }
  // Points without a z can only have a normal along z, so the other components are forced to
  // exactly zero.
  if (flat) v.x = v.y = 0.0;
  return v;
}

// Even-odd walk on the plane coordinates (u, v) of the points.
template <class Get>
bool exClipPolySetupInside(unsigned n, Get get, double px, double py, double tol) {
  bool inside = false;
  for (unsigned i = 0; i < n; ++i) {
    double ax, ay, bx, by;
    get(i, ax, ay);
    get((i + 1) % n, bx, by);
    // The lower x end counts and the upper one does not, so a vertex shared by two edges running
    // on in x is crossed once. With a tolerance of zero or more a vertical edge fails both halves,
    // which keeps the division below from meeting bx == ax.
    const bool part = (px + tol >= ax && px < bx - tol) || (px + tol >= bx && px < ax - tol);
    // Counts the edges that pass above the point. For an edge from (0,0) to (2,2), px = 1 and no
    // tolerance, the height is 1, so a point with py = 0.5 toggles and one with py = 1.5 does not.
    if (part && (by - ay) * (px - ax) / (bx - ax) + ay - tol > py) inside = !inside;
  }
  return inside;
}

void exClipPolySetupFail(ZaResult* status) {
  if (status) *status = eDegenerateGeometry;
  else throw ZaError(eDegenerateGeometry);
}

}  // namespace

template <class Point>
void Polygon<Point>::precompute(const ZaGeVector3d* givenNormal, bool computeArea, ZaResult* status) {
  // The area stays 0 if the contour fails or if the caller supplies a normal without asking for
  // the area. A status argument is written on failure only, so the caller has to initialise it.
  area = 0.0;
  if (count <= 2) return exClipPolySetupFail(status);
  if (givenNormal) {
    // The given normal is taken as it is, without scaling to unit length. The area below is then
    // signed: a contour running clockwise about that normal gets a negative one, whereas the
    // computed normal follows the winding and its area is positive.
    normal = *givenNormal;
    if (!computeArea) return;
    const ZaGeVector3d u = normal.perpVector(), v = normal.crossProduct(u);
    double sum = 0.0;
    for (unsigned i = 0; i < count; ++i) {
      const ZaGeVector3d pi = exClipPolySetup3d(points[i]).asVector();
      const ZaGeVector3d pj = exClipPolySetup3d(points[(i + 1) % count]).asVector();
      sum += u.dotProduct(pi) * v.dotProduct(pj) - u.dotProduct(pj) * v.dotProduct(pi);
    }
    area = 0.5 * sum;
    return;
  }
  ZaVector<ZaGePoint3d> pts(count);
  for (unsigned i = 0; i < count; ++i) pts.append(exClipPolySetup3d(points[i]));
  const ZaGeVector3d nv = exClipPolySetupAreaVector(pts.asArrayPtr(), count, exClipPolySetupIs2d(points));
  const double len = nv.length();
  // The length is twice the area, so contours of area 5e-11 or less are refused here, as are NaN
  // lengths.
  if (!(len > 1e-10)) return exClipPolySetupFail(status);
  normal = nv / len;
  area = 0.5 * len;
}

template <class Point>
bool Polygon<Point>::isPointInside(const ZaGePoint3d& p, double tol) const {
  if (count <= 2) return false;
  // Projects along the normal, so precompute must have run and the distance of the point from the
  // plane plays no part.
  const ZaGeVector3d u = normal.perpVector(), v = normal.crossProduct(u);
  auto get = [&](unsigned i, double& x, double& y) {
    const ZaGeVector3d q = exClipPolySetup3d(points[i]).asVector();
    x = u.dotProduct(q);
    y = v.dotProduct(q);
  };
  return exClipPolySetupInside(count, get, u.dotProduct(p.asVector()), v.dotProduct(p.asVector()), tol);
}

template <class Point>
bool Polygon<Point>::isPointInside2d(const ZaGePoint2d& p, double tol) const {
  auto get = [&](unsigned i, double& x, double& y) {
    const ZaGePoint3d q = exClipPolySetup3d(points[i]);
    x = q.x;
    y = q.y;
  };
  return exClipPolySetupInside(count, get, p.x, p.y, tol);
}

// The member templates are defined in this source file, so other files can link only against the
// point types instantiated here.
template struct Polygon<ZaGePoint2d>;
template struct Polygon<ZaGePoint3d>;

bool Plane::traceBidirection(const ZaGePoint3d& o, const ZaGeVector3d& dir, ZaGePoint3d* crossing, double* param,
                             bool* originSide, double tol) const {
  const double s0 = dist(o), s1 = dist(o + dir);
  // Reported even when the line turns out parallel and the call returns false; param and crossing
  // are written on success only.
  if (originSide) *originSide = s0 >= -tol;
  if (!(s0 - s1 > tol || s0 - s1 < -tol)) return false;
  // Distance changes linearly along dir, so s0 = 3 and s1 = 1 give t = 1.5. The crossing may lie
  // behind o (t below 0) or beyond o + dir.
  const double t = -s0 / (s1 - s0);
  if (param) *param = t;
  if (crossing) *crossing = o + dir * t;
  return true;
}

int classifyExtentsPlane(const ZaGeExtents3d& ext, const ZaGeTol& tol) {
  const ZaGeVector3d size = ext.maxPoint() - ext.minPoint();
  auto cls = [&](double s) { return s > tol.equalPoint() ? 1 : (s < -tol.equalPoint() ? 2 : 0); };
  // Two bits per axis: 1 for a real size, 2 for an inverted one, 0 for flat. A box of 2 by 3 by 0
  // gives 1 | 1 << 2 = 5 and so 4, flat in z; 17 is flat in y and 20 flat in x. Solid, line-like
  // and empty boxes return 0.
  const int code = cls(size.x) | cls(size.y) << 2 | cls(size.z) << 4;
  return code == 5 ? 4 : code == 17 ? 2 : code == 20 ? 9 : 0;
}

namespace {

int exClipPolySetupClass(int k) { return k <= 3 ? 0 : k <= 8 ? 1 : k <= 16 ? 2 : 3; }

double exClipPolySetupMaxAbs(const double* v, int n) {
  double m = 0.0;
  for (int i = 0; i < n; ++i) m = std::fmax(m, std::fabs(v[i]));
  return m;
}

}  // namespace

// Edge records of one contour; false when repeated points leave fewer than three.
template <class C>
bool setPolygonImpl(ClipPoly& shape, const C& contour, ClipPoly::PolyType type, ClipPoly* parent) {
  if (contour.count <= 2) return false;
  // A further contour uses the parent's basis, so that local points and boxes of the whole shape
  // can be compared with each other.
  if (parent) {
    parent->copyOwnerData(shape);
    shape.m_flags = (shape.m_flags & ~std::uint32_t(ClipPoly::kWorldXY)) | (parent->m_flags & ClipPoly::kWorldXY);
    shape.m_basis = parent->m_basis;
  }
  shape.m_flags = type == ClipPoly::kInverted ? shape.m_flags | ClipPoly::kInvertedFlag
                                              : shape.m_flags & ~std::uint32_t(ClipPoly::kInvertedFlag);
  ZaGeExtents3d box;
  int kept = 0;
  for (unsigned i = 0; i < contour.count; ++i) {
    const ZaGePoint3d pi = exClipPolySetup3d(contour.points[i]);
    ZaGeVector3d dir = exClipPolySetup3d(contour.points[(i + 1) % contour.count]) - pi;
    const double len = dir.normalizeGetLength(1e-10);
    if (len == 0.0) continue;  // a repeated point goes with its zero-length edge
    ClipEdgeElem* e = shape.m_owner->edgePool().take();
    e->direction = dir;
    e->length = len;
    e->sidePlane.origin = pi;
    // For a contour counter-clockwise about its normal this points inwards: with normal +z, an
    // edge along +x gets +y. The inverted type flips the plane below, so its positive side is
    // outside the contour.
    e->sidePlane.normal = contour.normal.crossProduct(dir);
    e->sidePlane.d = -e->sidePlane.normal.dotProduct(pi.asVector());
    if (type == ClipPoly::kInverted) {
      e->sidePlane.normal = -e->sidePlane.normal;
      e->sidePlane.d = -e->sidePlane.d;
    }
    box.addPoint(pi);
    // Only a further contour has a frame by now; a first contour's local points are filled in by
    // setFrameAndExtents.
    if (parent) shape.toLocal(pi, e->localPoint.point);
    e->index = kept++;
    e->pointCount = std::int32_t(contour.count);
    shape.m_edges.append(e);
  }
  if (kept < 3) {
    // A first contour gives its edges back so that the shape is empty again. A further one is left
    // to the caller, and appendContour deletes it.
    if (!parent) shape.releaseEdges();
    return false;
  }
  shape.setComplexity(kept == 4 ? shape.quadrilateralComplexityCheck(1e-10) : exClipPolySetupClass(kept));
  if (!parent) {
    // The order is fixed: the rectangle and tolerances are computed from the basis and local box
    // that this call sets.
    shape.setFrameAndExtents(box, nullptr, contour.normal);
    shape.setRectAndTolerances(nullptr);
    shape.m_flags |= ClipPoly::kOuter;
    return true;
  }
  shape.m_extents.addExt(box);
  if (!shape.m_extents.isEqualTo(parent->m_extents, ZaGeContext::gTol)) {
    shape.setFrameAndExtents(box, parent, contour.normal);
    shape.setRectAndTolerances(parent);
  }
  // A contour that the parent claims as its child stays out of the sibling list; one that it does
  // not claim is a separate outer contour and goes to the end of that list.
  if (parent->isChild(&shape)) return true;
  shape.m_flags |= ClipPoly::kOuter;
  ClipPoly* s = parent;
  while (s->m_nextSibling) s = s->m_nextSibling;
  s->m_nextSibling = &shape;
  return true;
}

// The frame of a first contour, and the local box: a first contour's from
// its own points, a further one's widening its parent's.
void ClipPoly::setFrameAndExtents(const ZaGeExtents3d& box, ClipPoly* parent, const ZaGeVector3d& normal) {
  double ext[4] = {1e20, 1e20, -1e20, -1e20};
  if (!parent) {
    const ZaGePoint3d c = box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5;
    const bool flatZ = classifyExtentsPlane(box, ZaGeContext::gTol) == 4;
    m_flags = flatZ ? m_flags | kWorldXY : m_flags & ~std::uint32_t(kWorldXY);
    // A contour flat in z gets the default axes whatever the sign of its normal. The basis has to
    // be ready before the loop below calls toLocal.
    if (flatZ) m_basis = Basis{};
    if (flatZ) m_basis.origin = c;
    else m_basis.setOrtho(normal, c);
    m_extents = box;
  } else {
    for (int i = 0; i < 4; ++i) ext[i] = parent->m_localExtents[i];
  }
  for (ClipEdgeElem* e = m_edges.first; e; e = e->next) {
    if (!parent) toLocal(e->start(), e->localPoint.point);
    const ZaGePoint3d& q = e->localPoint.point;
    // An upper bound below the lower one means that no point has been taken in yet. A parent box
    // of {0, 0, 4, 4} skips this, and a point (5, 2) widens it to {0, 0, 5, 4}.
    if (ext[2] < ext[0]) {
      ext[0] = ext[2] = q.x;
      ext[1] = ext[3] = q.y;
    }
    ext[0] = std::fmin(ext[0], q.x), ext[1] = std::fmin(ext[1], q.y);
    ext[2] = std::fmax(ext[2], q.x), ext[3] = std::fmax(ext[3], q.y);
  }
  for (int i = 0; i < 4; ++i) m_localExtents[i] = ext[i];
}

void ClipPoly::setRectAndTolerances(ClipPoly* parent) {
  m_tol2d.set(exClipPolySetupMaxAbs(m_localExtents, 4), m_owner, &m_localTolOverride, 10.0);
  const double* e = m_localExtents;
  const double mx = (e[2] - e[0]) * 0.5 + e[0], my = (e[3] - e[1]) * 0.5 + e[1];
  // Midpoints of the left, bottom, right and top sides, paired with inward normals: a box {0, 0,
  // 4, 2} gives (0,1), (2,0), (4,1), (2,2). initPVS relies on this order, with opposite sides two
  // apart.
  const ZaGePoint3d local[4] = {{e[0], my, 0.0}, {mx, e[1], 0.0}, {e[2], my, 0.0}, {mx, e[3], 0.0}};
  const ZaGeVector3d normals[4] = {m_basis.xAxis, m_basis.yAxis, -m_basis.xAxis, -m_basis.yAxis};
  double magnitude = 0.0;
  for (int i = 0; i < 4; ++i) {
    ZaGePoint3d w;
    toGlobal(local[i], w);
    m_rectPlanes[i] = Plane{w, normals[i], -normals[i].dotProduct(w.asVector())};
    // The part along the plane's normal is taken out, so a polygon far away along its own normal
    // does not get a looser tolerance.
    const ZaGeVector3d q = w.asVector() - m_basis.zAxis * w.asVector().dotProduct(m_basis.zAxis);
    const double c[3] = {q.x, q.y, q.z};
    magnitude = std::fmax(magnitude, exClipPolySetupMaxAbs(c, 3));
  }
  m_tol3d.set(magnitude, m_owner, &m_tolOverride, 10.0);
  // Copies in the opposite direction to the call in setPolygonImpl, handing the widened values
  // back to the parent.
  if (parent) copyOwnerData(*parent);
}

bool ClipPoly::setPolygon(const Polygon2d& contour, PolyType type, ClipPoly* parent) {
  return setPolygonImpl(*this, contour, type, parent);
}

bool ClipPoly::setPolygon(const Polygon3d& contour, PolyType type, ClipPoly* parent) {
  return setPolygonImpl(*this, contour, type, parent);
}

template <class C>
bool ClipPoly::appendContour(const C& contour, PolyType type) {
  // The first contour fills this shape itself; later ones get shapes of their own on the
  // m_nextContour chain.
  if (m_edges.isEmpty()) return setPolygonImpl(*this, contour, type, nullptr);
  ClipPoly* tail = this;
  while (tail->m_nextContour) tail = tail->m_nextContour;
  ClipPoly* c = new ClipPoly(m_owner);
  // The overrides must be in place before the set-up, because setRectAndTolerances reads them.
  c->m_tolOverride = m_tolOverride;
  c->m_localTolOverride = m_localTolOverride;
  tail->m_nextContour = c;
  if (setPolygonImpl(*c, contour, type, this)) {
    // The four-edge check at set-up judged the first contour alone; the
    // shape's simplicity now depends on the new contour as well.
    m_flags &= ~std::uint32_t(kSimpleKnown | kSimple);
    return true;
  }
  // A failed set-up returns before it touches the sibling list, so this link is the only one to
  // undo before the delete.
  tail->m_nextContour = nullptr;
  delete c;
  return false;
}

bool ClipPoly::appendPolygon(const Polygon2d& contour, PolyType type) { return appendContour(contour, type); }
bool ClipPoly::appendPolygon(const Polygon3d& contour, PolyType type) { return appendContour(contour, type); }

}  // namespace ExClip
