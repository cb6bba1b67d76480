// Decisions of the 2D point: equality, transformation, rotation and scaling.
#include "geometry/basics/ZaGePoint2d.h"

#include <cmath>

#include "geometry/basics/ZaGeMatrix2d.h"

bool ZaGePoint2d::isEqualTo(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  // Comparing squares spares a square root; a distance equal to the point tolerance still counts
  // as equal.
  return distanceSqrdTo(p) <= tol.equalPoint() * tol.equalPoint();
}

ZaGePoint2d& ZaGePoint2d::transformBy(const ZaGeMatrix2d& m) { return *this = m * *this; }

ZaGePoint2d& ZaGePoint2d::setToProduct(const ZaGeMatrix2d& m, const ZaGePoint2d& p) {
  return *this = m * p;
}

ZaGePoint2d operator*(const ZaGeMatrix2d& m, const ZaGePoint2d& p) {
  const auto& e = m.entry;
  // Only the top two rows are read: the third column is the translation and there is no division
  // by a bottom row.
  return {e[0][0] * p.x + e[0][1] * p.y + e[0][2], e[1][0] * p.x + e[1][1] * p.y + e[1][2]};
}

ZaGePoint2d& ZaGePoint2d::rotateBy(double angle, const ZaGePoint2d& base) {
  // The offset from base is turned, not the point itself, so base stays fixed.
  return *this = base + (*this - base).rotateBy(angle);
}

ZaGePoint2d& ZaGePoint2d::scaleBy(double factor, const ZaGePoint2d& base) {
  return *this = base + (*this - base) * factor;
}
