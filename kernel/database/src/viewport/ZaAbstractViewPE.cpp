/*
 * Fits a view to a box and copies the camera of one view object to another, working only through
 * the accessors of the view they are given. Fixed defaults stand in for optional features such as
 * a viewport, a view offset or a UCS. Zooming turns an eye-space box into a new target and field
 * size, by a parallel or a perspective route, and passes them to the setView that takes separate
 * camera values. Copying reads the source through its own accessor object, and must work out the
 * view offset before the destination's camera is overwritten.
 */
#include "database/viewport/ZaAbstractViewPE.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/curves/ZaGeLine2d.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaAbstractViewPE, ZaRxObject)

namespace zadb_view {

// Bounds each coordinate before the centre of a box is computed, so that differences, and squares
// of about 1e202, still fit in a double.
constexpr double kLimit = 1e101;
constexpr double kOffsetZero = 1e-10;

// A unit vector, or the vector unchanged when it has no length.
ZaGeVector3d unit(const ZaGeVector3d& v) {
  // Dividing only when the length is positive keeps NaN out of the axes; callers must accept that
  // a zero vector comes back as zero.
  const double len = v.length();
  return len > 0.0 ? v / len : v;
}

// `p` moved along `normal` (unit) into the plane through `origin`.
ZaGePoint3d projectOnto(const ZaGePoint3d& p, const ZaGePoint3d& origin, const ZaGeVector3d& normal) {
  // Holds only for a unit normal, since the signed distance to the plane is scaled by the normal
  // itself. With p (1,2,7), origin (0,0,5) and normal Z the distance is 2 and the result is
  // (1,2,5).
  return p - normal * (p - origin).dotProduct(normal);
}

ZaGePoint3d limited(const ZaGePoint3d& p) {
  return ZaGePoint3d(std::clamp(p.x, -kLimit, kLimit), std::clamp(p.y, -kLimit, kLimit),
                     std::clamp(p.z, -kLimit, kLimit));
}

// The point of the two lines, (0, 0) when they do not meet.
ZaGePoint2d meet(const ZaGePoint2d& p1, const ZaGeVector2d& d1, const ZaGePoint2d& p2, const ZaGeVector2d& d2) {
  ZaGePoint2d at;
  // Parallel lines give (0, 0), which in the caller's eye space is the old target, not an error.
  return ZaGeLine2d(p1, d1).intersectWith(ZaGeLine2d(p2, d2), at) ? at : ZaGePoint2d(0, 0);
}

// The smallest value seen and the 2D point where it was first reached.
struct Minimum {
  double value = 1e200;
  ZaGePoint2d at;
  void offer(double v, const ZaGePoint2d& p) {
    // The strict comparison keeps the first point on a tie, so the order in which corners are
    // offered decides which of two equal ones is used.
    if (v < value) value = v, at = p;
  }
};

// A clipping plane kept at its place in world space when the target moves.
double keptClipDistance(const ZaGePoint3d& oldTarget, double distance, const ZaGeVector3d& unitDir,
                        const ZaGeVector3d& dir, const ZaGePoint3d& newTarget) {
  // The old plane is rebuilt from the old target, and the new target is dropped onto it; the
  // signed length of that drop is the new distance. With the target at z 0, direction +Z and
  // distance 5, moving the target to z 2 gives 3, and moving it to z 7 gives -2.
  const ZaGePoint3d q = projectOnto(newTarget, oldTarget + unitDir * distance, unit(dir));
  const ZaGeVector3d shift = q - newTarget;
  return shift.dotProduct(unitDir) < 0 ? -shift.length() : shift.length();
}

}  // namespace zadb_view

// From here to compatibleCopyObject the getters return fixed values and the setters ignore their
// arguments. The default corners span the unit square.
ZaGePoint2d ZaAbstractViewPE::lowerLeftCorner(const ZaRxObject*) const { return ZaGePoint2d(0, 0); }
ZaGePoint2d ZaAbstractViewPE::upperRightCorner(const ZaRxObject*) const { return ZaGePoint2d(1, 1); }
void ZaAbstractViewPE::setViewport(ZaRxObject*, const ZaGePoint2d&, const ZaGePoint2d&) const {}
// setView copies the viewport corners only if the source's accessor answers true here.
bool ZaAbstractViewPE::hasViewport(const ZaRxObject*) const { return false; }
ZaGeVector2d ZaAbstractViewPE::viewOffset(const ZaRxObject*) const { return ZaGeVector2d(0, 0); }
bool ZaAbstractViewPE::hasViewOffset(const ZaRxObject*) const { return false; }
bool ZaAbstractViewPE::isDefaultLightingOn(const ZaRxObject*) const { return true; }
void ZaAbstractViewPE::setDefaultLightingOn(ZaRxObject*, bool) const {}
ZaGiViewportTraits::DefaultLightingType ZaAbstractViewPE::defaultLightingType(const ZaRxObject*) const {
  return ZaGiViewportTraits::DefaultLightingType(1);
}
void ZaAbstractViewPE::setDefaultLightingType(ZaRxObject*, ZaGiViewportTraits::DefaultLightingType) const {}
void ZaAbstractViewPE::frozenLayers(const ZaRxObject*, ZaArray<ZaDbStub*>&) const {}
void ZaAbstractViewPE::setFrozenLayers(ZaRxObject*, const ZaArray<ZaDbStub*>&) const {}
bool ZaAbstractViewPE::hasUcs(const ZaRxObject*) const { return false; }
ZaDb::OrthographicView ZaAbstractViewPE::orthoUcs(const ZaRxObject*, ZaRxObject*) const { return ZaDb::kNonOrthoView; }
bool ZaAbstractViewPE::setUcs(ZaRxObject*, ZaDb::OrthographicView, ZaRxObject*) const { return false; }
ZaDbStub* ZaAbstractViewPE::ucsName(const ZaRxObject*) const { return nullptr; }
bool ZaAbstractViewPE::setUcs(ZaRxObject*, ZaDbStub*) const { return false; }

void ZaAbstractViewPE::getUcs(const ZaRxObject*, ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const {
  origin = ZaGePoint3d::kOrigin;
  xAxis = ZaGeVector3d::kXAxis;
  yAxis = ZaGeVector3d::kYAxis;
}

void ZaAbstractViewPE::setUcs(ZaRxObject*, const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&) const {}
double ZaAbstractViewPE::elevation(const ZaRxObject*) const { return 0.0; }
void ZaAbstractViewPE::setElevation(ZaRxObject*, double) const {}
void ZaAbstractViewPE::setUcs(ZaRxObject*, const ZaRxObject*) const {}
bool ZaAbstractViewPE::isPlotting(const ZaRxObject*) const { return false; }
ZaRxObjectPtr ZaAbstractViewPE::plotDataObject(const ZaRxObject*, bool) const { return {}; }
// False tells setView that nothing was applied, so it goes on to copy the rendering settings one
// by one.
bool ZaAbstractViewPE::applyPlotSettings(ZaRxObject*, const ZaRxObject*) const { return false; }
ZaDbStub* ZaAbstractViewPE::annotationScale(const ZaRxObject*) const { return nullptr; }
// With this null result copyRendering hands a null visual style and background to the destination.
ZaDbStub* ZaAbstractViewPE::compatibleCopyObject(const ZaRxObject*, ZaDbStub*) const { return nullptr; }

bool ZaAbstractViewPE::plotExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents, bool filled, bool filledValid,
                                   const ZaGeMatrix3d*) const {
  // In the filled case the caller's extents are left as they came in and filledValid alone is the
  // answer; otherwise viewExtents fills them.
  return filled ? filledValid : viewExtents(view, extents);
}

ZaGeMatrix3d ZaAbstractViewPE::eyeToWorld(const ZaRxObject* view) const {
  // The eye frame has its origin at the target and its z axis along the view direction, towards
  // the viewer. With up Y and direction Z the x axis is Y cross Z, which is X. The cross product
  // is not normalised, so up and direction must be perpendicular for the frame to be orthonormal.
  const ZaGeVector3d up = zadb_view::unit(upVector(view)), dir = zadb_view::unit(direction(view));
  ZaGeMatrix3d m;
  m.setCoordSystem(target(view), up.crossProduct(dir), up, dir);
  return m;
}

ZaGeMatrix3d ZaAbstractViewPE::worldToEye(const ZaRxObject* view) const { return eyeToWorld(view).invert(); }

bool ZaAbstractViewPE::zoomParallel(const ZaRxObject* view, const ZaGeBoundBlock3d& extents, double factor,
                                    ZaGePoint3d& newTarget, double& width, double& height) const {
  ZaGeBoundBlock3d box(extents);
  // A box with turned sides is first replaced by an axis-aligned one, because the width and height
  // below are read straight from the x and y of its corners.
  if (!box.isBox()) box.setToBox(true);
  const ZaGePoint3d min = box.minPoint(), max = box.maxPoint();
  const ZaGePoint3d lo = zadb_view::limited(min), hi = zadb_view::limited(max);
  const ZaGePoint3d centre = eyeToWorld(view) * (lo + (hi - lo) / 2.0);
  // The centre is moved along the view direction into the plane of the old target, so a parallel
  // zoom pans the target without changing its depth.
  newTarget = zadb_view::projectOnto(centre, target(view), zadb_view::unit(direction(view)));
  width = max.x - min.x;
  height = max.y - min.y;
  // A factor within 1e-10 of 1 leaves the size exactly as measured. A box from x 2 to x 6 gives
  // width 4, and a factor of 1.1 makes it 4.4.
  if (factor - 1.0 > 1e-10 || factor - 1.0 < -1e-10) {
    width *= factor;
    height *= factor;
  }
  return true;
}

void ZaAbstractViewPE::zoomPerspective(ZaRxObject* view, const ZaGeBoundBlock3d& extents, ZaGePoint3d& newTarget,
                                       double& width, double& height) const {
  const double fw = fieldWidth(view), fh = fieldHeight(view), lens = lensLength(view);
  const double focal = lens / 42.0 * std::sqrt(fw * fw + fh * fh);
  // kx and ky are the field size per unit of distance from the eye, and hx and hy are half of
  // that, the slopes of the view's side planes. A field of 3 by 4 with focal 5 gives kx 0.6, ky
  // 0.8, hx 0.3 and hy 0.4.
  const double kx = fw / focal, ky = fh / focal, hx = kx / 2.0, hy = ky / 2.0;
  ZaGePoint3d base;
  ZaGeVector3d d1, d2, d3;
  extents.get(base, d1, d2, d3);
  zadb_view::Minimum a, b, c, d;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number choose which edge vectors are added, so corner 5, binary
    // 101, is base + d1 + d3. This also covers boxes that are not axis-aligned.
    const ZaGePoint3d p = base + d1 * double(corner & 1) + d2 * double((corner >> 1) & 1) + d3 * double(corner >> 2);
    // Each offer finds the corner that touches one side plane first: left, right, bottom and top
    // in turn. The lowest value of x - hx * z marks the corner lying furthest out on the left for
    // that slope.
    a.offer(p.x - hx * p.z, ZaGePoint2d(p.x, p.z));
    b.offer(-p.x - hx * p.z, ZaGePoint2d(p.x, p.z));
    c.offer(p.y - hy * p.z, ZaGePoint2d(p.y, p.z));
    d.offer(-p.y - hy * p.z, ZaGePoint2d(p.y, p.z));
  }
  // The side lines through the touching corners meet where the eye must stand. For corners at x -3
  // and 3, both at z 0, and hx 0.3, they meet at x 0, z 10.
  const ZaGePoint2d ex = zadb_view::meet(a.at, ZaGeVector2d(-hx, -1), b.at, ZaGeVector2d(hx, -1));
  const ZaGePoint2d ey = zadb_view::meet(c.at, ZaGeVector2d(-hy, -1), d.at, ZaGeVector2d(hy, -1));
  // The two directions usually ask for different depths; taking the larger z, further back, keeps
  // the box inside both pairs of planes.
  const ZaGePoint3d eye = eyeToWorld(view) * ZaGePoint3d(ex.x, ey.x, std::max(ex.y, ey.y));
  const double dist = lens * (2.0 * extents.maxPoint().distanceTo(extents.minPoint())) / 42.0;
  const ZaGeVector3d dir = direction(view), n = zadb_view::unit(dir);
  const ZaGePoint3d oldTarget = target(view);
  newTarget = eye - n * dist;
  // Scaling the field with the distance keeps the slopes, and so the opening angle, unchanged for
  // the same lens length.
  width = kx * dist;
  height = ky * dist;
  // Clip distances are measured from the target, so an enabled plane needs a new value to stay
  // where it was in the world. A disabled one keeps its stored distance.
  if (isBackClipOn(view))
    setBackClipDistance(view, zadb_view::keptClipDistance(oldTarget, backClipDistance(view), n, dir, newTarget));
  if (isFrontClipOn(view))
    setFrontClipDistance(view, zadb_view::keptClipDistance(oldTarget, frontClipDistance(view), n, dir, newTarget));
}

bool ZaAbstractViewPE::zoomExtents(ZaRxObject* view, const ZaGeBoundBlock3d* extents, double factor) const {
  const bool perspective = isPerspective(view);
  ZaGeBoundBlock3d own;
  if (!extents) {
    if (!viewExtents(view, own)) return false;
    if (!perspective) own.setToBox(true);
    extents = &own;
  }
  ZaGePoint3d newTarget;
  double width = 0.0, height = 0.0;
  if (perspective)
    zoomPerspective(view, *extents, newTarget, width, height);
  else
    zoomParallel(view, *extents, factor, newTarget, width, height);
  // Only a box with no size in both directions is refused; a flat line still has one usable
  // extent.
  if (width < 1e-50 && height < 1e-50) return false;
  const ZaGeVector3d up = upVector(view), dir = direction(view);
  const ZaGeVector3d xAxis = zadb_view::unit(up.crossProduct(dir)), yAxis = zadb_view::unit(up);
  // The offset is the new target measured from the world origin along the view's x and y axes.
  // Target (3,4,0) seen with up Y and direction Z gives (3,4).
  const ZaGeVector2d offset(newTarget.asVector().dotProduct(xAxis), newTarget.asVector().dotProduct(yAxis));
  setView(view, newTarget, dir, up, width, height, perspective, offset);
  return true;
}

void ZaAbstractViewPE::copyRendering(ZaRxObject* view, const ZaAbstractViewPE& source,
                                     const ZaRxObject* sourceView) const {
  setRenderMode(view, source.renderMode(sourceView));
  setVisualStyle(view, compatibleCopyObject(view, source.visualStyle(sourceView)));
  setBackground(view, compatibleCopyObject(view, source.background(sourceView)));
  setDefaultLightingOn(view, source.isDefaultLightingOn(sourceView));
  setDefaultLightingType(view, source.defaultLightingType(sourceView));
}

// The source's offset, or, when only the destination keeps one, the offset
// that keeps the destination's own stored target.
ZaGeVector2d ZaAbstractViewPE::copiedOffset(const ZaRxObject* view, const ZaAbstractViewPE& source,
                                            const ZaRxObject* sourceView) const {
  ZaGeVector2d offset = source.viewOffset(sourceView);
  // The source's offset is taken as it is if it keeps one, if the destination keeps none, or if
  // either view is in perspective.
  if (source.hasViewOffset(sourceView) || !hasViewOffset(view) || isPerspective(view) ||
      source.isPerspective(sourceView))
    return offset;
  const ZaGePoint3d ts = source.target(sourceView);
  const ZaGeVector3d us = source.upVector(sourceView);
  ZaGeVector3d ds = source.direction(sourceView);
  // A zero direction is replaced by the eye frame's z axis, or by world Z if that too has no
  // length, so the comparison and cross product below have something to work on.
  if (ds.isZeroLength()) {
    ds = zadb_view::unit(source.eyeToWorld(sourceView) * ZaGeVector3d::kZAxis);
    if (ds.isZeroLength()) ds = ZaGeVector3d::kZAxis;
  }
  if (direction(view).isEqualTo(ds) && upVector(view).isEqualTo(us)) {
    const ZaGeVector3d x = zadb_view::unit(us.crossProduct(ds));
    const ZaGeVector2d own = viewOffset(view);
    // Taking the destination's own offset off its target gives its base point, and the new offset
    // runs from there to the source's target. With x along X, target (10,0,0) and own offset
    // (2,0), the base is (8,0,0), so a source target of (13,0,0) gives offset (5,0).
    const ZaGeVector3d v = ts - (target(view) - x * own.x - us * own.y);
    offset = ZaGeVector2d(x.dotProduct(v), us.dotProduct(v));
  }
  if (std::fabs(offset.x) <= zadb_view::kOffsetZero && std::fabs(offset.y) <= zadb_view::kOffsetZero)
    offset = ZaGeVector2d(0, 0);
  return offset;
}

void ZaAbstractViewPE::setView(ZaRxObject* view, const ZaRxObject* sourceView) const {
  ZaSmartPtr<ZaAbstractViewPE> source(static_cast<ZaAbstractViewPE*>(sourceView->queryX(desc())), kZaRxObjAttach);
  // The check comes before the first setter, so a source without this accessor leaves the
  // destination unchanged.
  if (source.isNull()) throw ZaError_NotThatKindOfClass(sourceView->isA(), desc());
  if (!applyPlotSettings(view, sourceView)) copyRendering(view, *source, sourceView);
  // This must precede the setView call below, because it compares the destination's present
  // target, direction, up vector and offset with the source's.
  const ZaGeVector2d offset = copiedOffset(view, *source, sourceView);
  setView(view, source->target(sourceView), source->direction(sourceView), source->upVector(sourceView),
          source->fieldWidth(sourceView), source->fieldHeight(sourceView), source->isPerspective(sourceView), offset);
  setLensLength(view, source->lensLength(sourceView));
  if (source->hasViewport(sourceView))
    setViewport(view, source->lowerLeftCorner(sourceView), source->upperRightCorner(sourceView));
  setFrontClipOn(view, source->isFrontClipOn(sourceView));
  setBackClipOn(view, source->isBackClipOn(sourceView));
  setFrontClipAtEyeOn(view, source->isFrontClipAtEyeOn(sourceView));
  const double front = source->frontClipDistance(sourceView);
  double back = source->backClipDistance(sourceView);
  // Clip distances that coincide within a tolerance scaled by the larger one enclose no depth, so
  // the back distance becomes 0. Front 100 and back 100 give back 0, while front 100 and back 20
  // stay. If both are negative, t is negative too and the test cannot succeed.
  const double t = std::max(front, back) * ZaGeContext::gTol.equalPoint();
  if (-t <= back - front && back - front <= t) back = 0.0;
  setFrontClipDistance(view, front);
  setBackClipDistance(view, back);
  setElevation(view, source->elevation(sourceView));
}
