// Parameter boxes of surfaces.
#include "geometry/basics/ZaGeUvBox.h"

#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGePoint2d.h"

// The points are opposite corners: x values bound u and y values bound v.
ZaGeUvBox& ZaGeUvBox::set(const ZaGePoint2d& p1, const ZaGePoint2d& p2) {
  u.set(p1.x, p2.x);
  v.set(p1.y, p2.y);
  return *this;
}

namespace {

bool within(const ZaGeInterval& i, double value) {
  // An unbounded side accepts any value on that side. A bounded side is widened by the interval's
  // own tolerance, and the negated comparison rejects NaN.
  if (i.isBoundedBelow() && !(value >= i.lowerBound() - i.tolerance())) return false;
  return !i.isBoundedAbove() || value <= i.upperBound() + i.tolerance();
}

double lowerOr(const ZaGeInterval& i, double fallback) { return i.isBoundedBelow() ? i.lowerBound() : fallback; }
double upperOr(const ZaGeInterval& i, double fallback) { return i.isBoundedAbove() ? i.upperBound() : fallback; }

}  // namespace

bool ZaGeUvBox::contains(double uParam, double vParam) const { return within(u, uParam) && within(v, vParam); }

bool ZaGeUvBox::contains(const ZaGePoint2d& uv) const { return contains(uv.x, uv.y); }

bool ZaGeUvBox::finiteIntersectWith(const ZaGeUvBox& other, ZaGeUvBox& result) const {
  // Both directions are intersected into locals, so result stays untouched when either fails, even
  // if u had succeeded.
  ZaGeInterval ru(1e-12), rv(1e-12);
  if (!u.finiteIntersectWith(other.u, ru) || !v.finiteIntersectWith(other.v, rv)) return false;
  result.u = ru;
  result.v = rv;
  return true;
}

bool ZaGeUvBox::isEqualTo(const ZaGeUvBox& other) const {
  return u.isEqualAtLower(other.u) && u.isEqualAtUpper(other.u) && v.isEqualAtLower(other.v) &&
         v.isEqualAtUpper(other.v);
}

ZaGeUvBox::operator ZaGeExtents2d() const {
  // Extents need finite corners, so each open end is replaced by -1e100 or 1e100. A box with u
  // from 0 upwards and v unbounded becomes (0, -1e100) to (1e100, 1e100).
  return ZaGeExtents2d(ZaGePoint2d(lowerOr(u, -1e100), lowerOr(v, -1e100)),
                       ZaGePoint2d(upperOr(u, 1e100), upperOr(v, 1e100)));
}
