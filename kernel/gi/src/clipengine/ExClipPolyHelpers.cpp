// The local frame of a set of contours and the clip space's cleaning and
// simplification of contours in that frame.
#include "gi/clipengine/ExClipPolyHelpers.h"

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "gi/clipengine/ExClipContainment.h"
#include "gi/clipengine/ExClipSpace.h"

namespace ExClip {

// Brings roughly planar contours in space into one flat frame, lets the polygon clipper clean or
// simplify them there in x and y, and carries the outcome back. The frame gathers normals and
// extents contour by contour, is turned into axes once, and only then can convert points either
// way. The ClipSpace entry points log their input, build the frame, move the contours into it, run
// the shared m_polygonClipper and put the result in the caller's chain. When no frame can be built
// they return false before a point has moved.
void PolyClipHelpersAttach::add(const PolygonChain& contour, const ZaGeVector3d* normal) {
  if (normal) {
    normalSum += *normal;
  } else {
    if (!(contour.flags & PolygonChain::kNormalValid)) contour.computeNormal();
    normalSum += contour.normal;
  }
  if (!(contour.flags & PolygonChain::kExtentsValid)) contour.computeExtents();
  // A minimum x above the maximum marks extents that hold nothing yet, so the first box is copied
  // whole. A contour whose own box is empty is passed over, because its inverted corners would
  // spoil the union.
  if (extents.minPoint().x > extents.maxPoint().x) {
    extents = contour.extents;
  } else if (contour.extents.minPoint().x <= contour.extents.maxPoint().x) {
    extents.addPoint(contour.extents.minPoint());
    extents.addPoint(contour.extents.maxPoint());
  }
  ++count;
}

bool PolyClipHelpersAttach::makeNormal() {
  if (count == 0) return false;
  ZaGeVector3d n = count > 1 ? normalSum / double(count) : normalSum;
  // Normals that cancel, such as +z and -z, average to zero and define no plane. The negated
  // comparison also turns away a NaN length.
  if (!(n.length() > ZaGeContext::gTol.equalPoint())) return false;
  n.normalizeGetLength(1e-300);
  zAxis = n;
  xAxis = n.perpVector();
  yAxis = n.crossProduct(xAxis);
  // Putting the origin in the middle of the extents keeps local coordinates small, which keeps
  // rounding small in the clipper.
  frameOrigin = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
  return true;
}

// Needs a successful makeNormal. The distance from the plane is kept as z, so toWorld can put a
// point back where it was.
void PolyClipHelpersAttach::toLocal(PolygonChain& contour) const {
  for (ChainElem<ClipPoint>* p = contour.first; p; p = p->next) {
    const ZaGeVector3d v = p->point - frameOrigin;
    p->point = ZaGePoint3d(v.dotProduct(xAxis), v.dotProduct(yAxis), v.dotProduct(zAxis));
  }
}

void PolyClipHelpersAttach::toWorld(PolygonChain& contour) const {
  for (ChainElem<ClipPoint>* p = contour.first; p; p = p->next) {
    const ZaGePoint3d& q = p->point;
    // q refers to the point being overwritten; this works because the whole sum is formed before
    // it is assigned.
    p->point = frameOrigin + xAxis * q.x + yAxis * q.y + zAxis * q.z;
  }
}

bool ClipSpace::cleanPolygons(PolygonChainChain& polygons, double tol) {
  if (ClipLogger* l = log()) l->saveClipSpaceCleanPolygons(polygons, tol);
  PolyClipHelpersAttach frame;
  for (const PolygonChainElem* c = polygons.first; c; c = c->next) frame.add(*c);
  if (!frame.makeNormal()) return false;
  for (PolygonChainElem* c = polygons.first; c; c = c->next) frame.toLocal(*c);
  PolygonChainChain cleaned;
  m_polygonClipper.cleanPolygons(polygons, cleaned, tol);
  const PolygonChainElem* source = polygons.first;
  // Cleaned chains and sources are walked in step, so the pairing relies on the cleaner giving one
  // chain per input in the same order. The sources must therefore stay in place until this loop is
  // done.
  for (PolygonChainElem* c = cleaned.first; c; c = c->next, source = source->next) {
    frame.toWorld(*c);
    c->setInfo(*source, 0);
  }
  polygons.removeAll();
  polygons.splice(cleaned);
  return true;
}

bool ClipSpace::cleanPolygon(PolygonChain& polygon, double tol) {
  if (ClipLogger* l = log()) l->saveClipSpaceCleanPolygon(polygon, tol);
  PolyClipHelpersAttach frame;
  frame.add(polygon);
  if (!frame.makeNormal()) return false;
  frame.toLocal(polygon);
  ChainElem<PolygonChain> cleaned;
  m_polygonClipper.cleanPolygon(polygon, cleaned, tol);
  frame.toWorld(cleaned);
  polygon.removeAll();
  polygon.splice(cleaned);
  return true;
}

namespace {

// Shoelace sum over local x and y, with the last point joined to the first. The square (0,0),
// (1,0), (1,1), (0,1) sums to 2 and gives 1; walked the other way it gives -1, which is how
// simplifyInfo tells a hole.
double exClipPolyHelpersSignedArea(const PolygonChain& c) {
  double a = 0.0;
  for (const ChainElem<ClipPoint>* p = c.first; p; p = p->next) {
    const ZaGePoint3d& q = (p->next ? p->next : c.first)->point;
    a += p->point.x * q.y - q.x * p->point.y;
  }
  return 0.5 * a;
}

// The polygon clipper's tolerance: the caller's, or 20 units in the last
// place of the largest local coordinate.
void exClipPolyHelpersTolerance(const PolyClipHelpersAttach& frame, const ClipContext* ctx, const ZaGeTol* tol,
                                Tolerance& out) {
  // A caller's tolerance is scaled directly: 1e-6 gives tol 1e-6, tol2 2e-6 and crossTol 8e-6,
  // while clampedTol stays at 1e-10.
  if (tol) {
    const double t = tol->equalPoint();
    out.tol = t, out.tol2 = 2 * t, out.crossTol = 8 * t, out.clampedTol = 1e-10;
    return;
  }
  double m = 0.0;
  for (const ZaGePoint3d& c : {frame.extents.minPoint(), frame.extents.maxPoint()}) {
    const ZaGeVector3d v = c - frame.frameOrigin;
    for (double x : {v.dotProduct(frame.xAxis), v.dotProduct(frame.yAxis), v.dotProduct(frame.zAxis)})
      m = std::max(m, std::fabs(x));
  }
  out.set(m, ctx, TolOverride{2.0, 2}, 10.0);
}

}  // namespace

// Holes come from the sweep's orientation: outer rings counter-clockwise,
// holes clockwise in the frame.
void ClipSpace::simplifyRun(PolygonChainChain& polygons, SimplifyMethod method, PolygonChainChain& result) {
  PolyClip& clip = m_polygonClipper;
  const bool was = clip.strictlySimple;
  clip.strictlySimple = true;
  // The clipper is shared by the whole clip space, so its setting and its paths are put back on
  // every way out, an exception included.
  struct Restore {
    PolyClip& c;
    bool v;
    ~Restore() { c.strictlySimple = v, c.clear(); }
  } restore{clip, was};
  const std::uint32_t headFlag = polygons.first->flags & PolygonChain::kFurtherContour;
  // With one contour there is nothing to combine, so it takes the even-odd run whatever the
  // method.
  if (method == kSimplifyEvenOdd || polygons.first == polygons.last) {
    clip.addPaths(polygons, Subject, true);
    clip.execute(Xor, result, EvenOdd, EvenOdd);
    return;
  }
  // Any other method with several contours leaves the result empty.
  if (method != kSimplifyCombine) return;
  clip.addPath(*polygons.first, Subject, true);
  // The outcome of each step is the subject of the next, so order matters: A, then B with the
  // other flag, then C flagged like A gives (A minus B) united with C. On the first pass the
  // result is still empty and the subject is the head contour added above.
  for (PolygonChainElem* c = polygons.first->next; c; c = c->next) {
    if (!result.isEmpty()) {
      clip.addPaths(result, Subject, true);
      result.removeAll();
    }
    clip.addPath(*c, Clip, true);
    const bool unite = (c->flags & PolygonChain::kFurtherContour) == headFlag;
    clip.execute(unite ? Union : Difference, result, EvenOdd, EvenOdd);
    clip.clear();
  }
}

void ClipSpace::simplifyInfo(PolygonChainChain& polygons, PolygonChainChain& result, bool infoByContainment) {
  const PolygonChainElem* head = polygons.first;
  const std::uint32_t headFlag = head->flags & PolygonChain::kFurtherContour;
  const bool byContainment = infoByContainment && head != polygons.last;
  for (PolygonChainElem* q = result.first; q; q = q->next) {
    const bool hole = exClipPolyHelpersSignedArea(*q) < 0.0;
    const PolygonChainElem* donor = head;
    if (byContainment) {
      if (!(q->flags & PolygonChain::kCentroidValid)) q->computeCentroid();
      // Searching from the back lets a later contour win over an earlier one that also holds the
      // centroid. The head is not tested, being the fallback donor.
      for (const PolygonChainElem* d = polygons.last; d && d != head; d = d->prev) {
        if (pointInsidePolygon2d(*d, q->centroid, m_polygonClipper.tolerance().clampedTol) > 0) {
          donor = d;
          break;
        }
      }
    }
    q->setInfo(*donor, 0);
    // Outer rings take the head's flag and holes the opposite: head 0 gives 0 and 1, head 1 gives
    // 1 and 0. The XOR needs kFurtherContour to be bit 0, and it comes after setInfo so that it
    // has the last word.
    q->flags = (q->flags & ~std::uint32_t(PolygonChain::kFurtherContour)) | ((hole ? 1u : 0u) ^ headFlag);
  }
}

bool ClipSpace::simplifyPolygons(PolygonChainChain& polygons, SimplifyMethod method, bool infoByContainment,
                                 const ZaGeVector3d* normal, const ZaGeTol* tol) {
  if (ClipLogger* l = log()) l->saveClipSpaceSimplifyPolygons(polygons, method, infoByContainment, normal, tol);
  PolyClipHelpersAttach frame;
  for (const PolygonChainElem* c = polygons.first; c; c = c->next) frame.add(*c, normal);
  if (!frame.makeNormal()) return false;
  for (PolygonChainElem* c = polygons.first; c; c = c->next) frame.toLocal(*c);
  Tolerance& t = m_polygonClipper.tolerance();
  // The output pointer is held aside while the tolerance is recomputed, then put back so that the
  // value in use still reaches it.
  double* const publish = t.tolOut;
  exClipPolyHelpersTolerance(frame, this, tol, t);
  t.tolOut = publish;
  if (publish) *publish = t.tol;
  PolygonChainChain result;
  try {
    simplifyRun(polygons, method, result);
    // Must run before the result goes back to world space, since the area sign and the containment
    // test read local x and y.
    simplifyInfo(polygons, result, infoByContainment);
  } catch (...) {
    result.removeAll();
    throw;
  }
  for (PolygonChainElem* c = result.first; c; c = c->next) frame.toWorld(*c);
  polygons.removeAll();
  polygons.splice(result);
  return true;
}

}  // namespace ExClip
