// Scale factors: tests and the conversions to and from matrices.
#include <cmath>

#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeScale2d.h"
#include "geometry/basics/ZaGeScale3d.h"

bool ZaGeScale3d::isEqualTo(const ZaGeScale3d& s, const ZaGeTol& tol) const {
  const double t = tol.equalVector();
  return std::fabs(sx - s.sx) <= t && std::fabs(sy - s.sy) <= t && std::fabs(sz - s.sz) <= t;
}

bool ZaGeScale3d::isProportional(const ZaGeTol& tol) const {
  const double t = tol.equalVector();
  // Signs are ignored, so a mirrored scale such as (2, -2, 2) is proportional. Only neighbours are
  // compared, so sx and sz may differ by up to twice the tolerance.
  return std::fabs(std::fabs(sx) - std::fabs(sy)) <= t && std::fabs(std::fabs(sy) - std::fabs(sz)) <= t;
}

ZaGeScale3d::operator ZaGeMatrix3d() const { return ZaGeMatrix3d::scaling(*this); }

ZaGeMatrix3d& ZaGeScale3d::getMatrix(ZaGeMatrix3d& m) const { return m.setToScaling(*this); }

ZaGeScale3d& ZaGeScale3d::extractScale(const ZaGeMatrix3d& m) {
  set(m.getCsXAxis().length(), m.getCsYAxis().length(), m.getCsZAxis().length());
  // Axis lengths carry no sign, so a mirroring matrix is marked by a negative sz. A zero
  // determinant also takes this path.
  if (m.det() <= 0.0) sz = -sz;
  return *this;
}

// Splits m into the returned factors and a matrix with unit axes and the same origin. Axes
// (2,0,0), (0,3,0), (0,0,-4) give the scale (2, 3, -4), and dividing by -4 turns the z axis into
// (0,0,1), so the mirroring moves wholly into the scale.
ZaGeScale3d& ZaGeScale3d::removeScale(ZaGeMatrix3d& m, bool negateX) {
  set(m.getCsXAxis().length(), m.getCsYAxis().length(), m.getCsZAxis().length());
  if (m.det() <= 0.0) (negateX ? sx : sz) = -(negateX ? sx : sz);
  // A zero axis cannot be divided out.
  if (sx == 0.0 || sy == 0.0 || sz == 0.0) {
    // The factors are already stored at this point, while m is still unchanged.
    GE_ERROR(eDegenerateGeometry);
    return *this;
  }
  m.setCoordSystem(m.getCsOrigin(), m.getCsXAxis() / sx, m.getCsYAxis() / sy, m.getCsZAxis() / sz);
  return *this;
}

bool ZaGeScale2d::isEqualTo(const ZaGeScale2d& s, const ZaGeTol& tol) const {
  const double t = tol.equalVector();
  return std::fabs(sx - s.sx) <= t && std::fabs(sy - s.sy) <= t;
}

bool ZaGeScale2d::isProportional(const ZaGeTol& tol) const {
  return std::fabs(std::fabs(sx) - std::fabs(sy)) <= tol.equalVector();
}

ZaGeScale2d::operator ZaGeMatrix2d() const { return ZaGeMatrix2d::scaling(*this); }

ZaGeMatrix2d& ZaGeScale2d::getMatrix(ZaGeMatrix2d& m) const { return m.setToScaling(*this); }

namespace {

void axes(const ZaGeMatrix2d& m, ZaGePoint2d& o, ZaGeVector2d& x, ZaGeVector2d& y) {
  m.getCoordSystem(o, x, y);
}

}  // namespace

ZaGeScale2d& ZaGeScale2d::extractScale(const ZaGeMatrix2d& m) {
  ZaGePoint2d o;
  ZaGeVector2d x, y;
  axes(m, o, x, y);
  // Lengths only: unlike removeScale, this gives no negative factor for a mirroring matrix.
  return set(x.length(), y.length());
}

ZaGeScale2d& ZaGeScale2d::removeScale(ZaGeMatrix2d& m) {
  ZaGePoint2d o;
  ZaGeVector2d x, y;
  axes(m, o, x, y);
  set(x.length(), y.length());
  // The mirroring goes into sx, and dividing the x axis by it leaves m with a positive
  // determinant.
  if (m.det() <= 0.0) sx = -sx;
  if (sx == 0.0 || sy == 0.0) {
    GE_ERROR(eDegenerateGeometry);
    return *this;
  }
  m.setCoordSystem(o, x / sx, y / sy);
  return *this;
}
