// Intersection and overlap of two straight 2D curves.

#include "geometry/basics/ZaGeIntersectionUtils.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLinearEnt2dImpl.h"
#include "geometry/curves/ZaGeRay2d.h"

namespace {

// Two bounded entities on one carrier that touch end to end, running apart.
bool touchEndToEnd(const ZaGeLinearEnt2dImpl& a, const ZaGeLinearEnt2dImpl& b, ZaGePoint2d& point,
                   const ZaGeTol& tol) {
  ZaGePoint2d s1, e1, s2, e2;
  if (!a.hasStartPoint(s1) || !a.hasEndPoint(e1) || !b.hasStartPoint(s2) || !b.hasEndPoint(e2)) return false;
  const double dot = a.direction().dotProduct(b.direction());
  const double eps = tol.equalVector();
  const struct {
    const ZaGePoint2d& mine;
    const ZaGePoint2d& theirs;
    bool wantOpposite;
  } pairs[] = {{s1, s2, true}, {s1, e2, false}, {e1, e2, true}, {e1, s2, false}};
  for (const auto& pair : pairs) {
    const bool directionOk = pair.wantOpposite ? dot < -eps : dot > eps;
    if (pair.mine.isEqualTo(pair.theirs, tol) && directionOk) {
      point = pair.mine;
      return true;
    }
  }
  return false;
}

// Whether the bounded kinds contain the crossing of their carriers.
bool holdsPoint(const ZaGeLinearEnt2dImpl& e, const ZaGePoint2d& point, const ZaGeTol& tol) {
  if (e.type() == ZaGe::kLine2d) return true;
  return e.isOn(e.paramOf(point, tol), tol);
}

}  // namespace

// The point keeps the carriers' crossing also when a bound rejects it.
bool ZaGeLinearEnt2dImpl::intersectWith(const ZaGeLinearEnt2dImpl& other, ZaGePoint2d& point,
                                        const ZaGeTol& tol) const {
  bool coincident = false;
  if (ZaGeIntersectionUtils::intersectLines(pointOnLine(), direction(), other.pointOnLine(), other.direction(),
                                            coincident, point, tol) &&
      !coincident)
    return holdsPoint(*this, point, tol) && holdsPoint(other, point, tol);
  if (!coincident) return false;
  return touchEndToEnd(*this, other, point, tol);
}

// The other's bounds are mapped into this entity's parameters; the common
// part of the two ranges decides the kind of the result.
bool ZaGeLinearEnt2dImpl::overlap(const ZaGeLinearEnt2dImpl& other, ZaGeLinearEnt2d*& result,
                                  const ZaGeTol& tol) const {
  result = nullptr;
  const ZaGeVector2d u = direction(), w = other.direction();
  if (w.isZeroLength(tol) || !u.isParallelTo(w, tol)) return false;
  if (!isOn(other.pointOnLine(), tol)) return false;
  const bool codirectional = u.isCodirectionalTo(w, tol);
  ZaGeInterval mine, theirs, mapped, common;
  getInterval(mine);
  other.getInterval(theirs);
  if (theirs.isBoundedBelow()) {
    const double t = paramOf(other.evalPoint(theirs.lowerBound()), ZaGeContext::gTol);
    codirectional ? mapped.setLower(t) : mapped.setUpper(t);
  }
  if (theirs.isBoundedAbove()) {
    const double t = paramOf(other.evalPoint(theirs.upperBound()), ZaGeContext::gTol);
    codirectional ? mapped.setUpper(t) : mapped.setLower(t);
  }
  if (!mine.intersectWith(mapped, common)) return false;
  if (common.isBounded()) {
    result = new ZaGeLineSeg2d(evalPoint(common.lowerBound()), evalPoint(common.upperBound()));
  } else if (common.isBoundedAbove()) {
    result = new ZaGeRay2d(evalPoint(common.upperBound()), w);
  } else if (common.isBoundedBelow()) {
    result = new ZaGeRay2d(evalPoint(common.lowerBound()), u);
  } else {
    result = new ZaGeLine2d(pointOnLine(), u);
  }
  return true;
}
