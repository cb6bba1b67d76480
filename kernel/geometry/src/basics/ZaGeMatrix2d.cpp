// The 3 x 3 matrix of 2D geometry: products, tests and the inverse.
#include "geometry/basics/ZaGeMatrix2d.h"

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeScale2d.h"

ZaGeMatrix2d& ZaGeMatrix2d::setToProduct(const ZaGeMatrix2d& a, const ZaGeMatrix2d& b) {
  ZaGeMatrix2d r;  // a temporary, so that either factor may be this matrix
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.entry[i][j] = a.entry[i][0] * b.entry[0][j] + a.entry[i][1] * b.entry[1][j] +
                      a.entry[i][2] * b.entry[2][j];
  return *this = r;
}

ZaGeMatrix2d ZaGeMatrix2d::operator*(const ZaGeMatrix2d& r) const {
  ZaGeMatrix2d m;
  return m.setToProduct(*this, r);
}

bool ZaGeMatrix2d::isEqualTo(const ZaGeMatrix2d& m, const ZaGeTol& tol) const {
  // The negated comparison makes a NaN entry count as unequal.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= tol.equalVector())) return false;
  return true;
}

ZaGeMatrix2d& ZaGeMatrix2d::transposeIt() {
  // Starting j past i swaps each pair once; a full loop would swap it back.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) std::swap(entry[i][j], entry[j][i]);
  return *this;
}

ZaGeMatrix2d ZaGeMatrix2d::transpose() const { return ZaGeMatrix2d(*this).transposeIt(); }

ZaGeMatrix2d& ZaGeMatrix2d::setTranslation(const ZaGeVector2d& v) {
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

// The axes become the matrix columns as given, without normalizing, so the matrix maps local
// coordinates to the outer system. getCoordSystem reads the same cells back.
ZaGeMatrix2d& ZaGeMatrix2d::setCoordSystem(const ZaGePoint2d& origin, const ZaGeVector2d& xAxis,
                                           const ZaGeVector2d& yAxis) {
  setToIdentity();
  entry[0][0] = xAxis.x, entry[1][0] = xAxis.y;
  entry[0][1] = yAxis.x, entry[1][1] = yAxis.y;
  return setTranslation(origin.asVector());
}

void ZaGeMatrix2d::getCoordSystem(ZaGePoint2d& origin, ZaGeVector2d& xAxis, ZaGeVector2d& yAxis) const {
  origin.set(entry[0][2], entry[1][2]);
  xAxis.set(entry[0][0], entry[1][0]);
  yAxis.set(entry[0][1], entry[1][1]);
}

ZaGeMatrix2d& ZaGeMatrix2d::setToTranslation(const ZaGeVector2d& v) {
  setToIdentity();
  return setTranslation(v);
}

ZaGeMatrix2d ZaGeMatrix2d::translation(const ZaGeVector2d& v) { return ZaGeMatrix2d().setToTranslation(v); }

// The translation is center - R * center, which keeps the center fixed. A quarter turn about (1,
// 0) gives translation (1, -1), and (1, 0) maps to (0, 1) + (1, -1) = (1, 0).
ZaGeMatrix2d& ZaGeMatrix2d::setToRotation(double angle, const ZaGePoint2d& center) {
  const double c = std::cos(angle), s = std::sin(angle), cx = center.x, cy = center.y;
  entry[0][0] = c, entry[0][1] = -s, entry[0][2] = cx - cx * c + s * cy;
  entry[1][0] = s, entry[1][1] = c, entry[1][2] = cy - s * cx - cy * c;
  entry[2][0] = 0.0, entry[2][1] = 0.0, entry[2][2] = 1.0;
  return *this;
}

ZaGeMatrix2d ZaGeMatrix2d::rotation(double angle, const ZaGePoint2d& center) {
  return ZaGeMatrix2d().setToRotation(angle, center);
}

ZaGeMatrix2d& ZaGeMatrix2d::setToScaling(double factor, const ZaGePoint2d& center) {
  return setToScaling(ZaGeScale2d(factor), center);
}

// The center stays in place as it does for a rotation: factor 2 about (3, 0) gives translation -3,
// and 3 * 2 - 3 = 3.
ZaGeMatrix2d& ZaGeMatrix2d::setToScaling(const ZaGeScale2d& s, const ZaGePoint2d& center) {
  setToIdentity();
  entry[0][0] = s.sx;
  entry[1][1] = s.sy;
  return setTranslation(ZaGeVector2d(center.x - center.x * s.sx, center.y - center.y * s.sy));
}

ZaGeMatrix2d ZaGeMatrix2d::scaling(double factor, const ZaGePoint2d& center) {
  return ZaGeMatrix2d().setToScaling(factor, center);
}

ZaGeMatrix2d ZaGeMatrix2d::scaling(const ZaGeScale2d& s, const ZaGePoint2d& center) {
  return ZaGeMatrix2d().setToScaling(s, center);
}

// Scaling by -1 negates both axes, so in 2D this equals a half turn and keeps the orientation.
ZaGeMatrix2d& ZaGeMatrix2d::setToMirroring(const ZaGePoint2d& p) { return setToScaling(-1.0, p); }

ZaGeMatrix2d ZaGeMatrix2d::mirroring(const ZaGePoint2d& p) { return ZaGeMatrix2d().setToMirroring(p); }

// The inverse of `from` takes a point to coordinates in the source system, and `to` places those
// same coordinates in the target system. The source axes must therefore be independent.
ZaGeMatrix2d& ZaGeMatrix2d::setToAlignCoordSys(const ZaGePoint2d& fromOrigin, const ZaGeVector2d& fromXAxis,
                                               const ZaGeVector2d& fromYAxis, const ZaGePoint2d& toOrigin,
                                               const ZaGeVector2d& toXAxis, const ZaGeVector2d& toYAxis) {
  ZaGeMatrix2d from, to;
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis);
  to.setCoordSystem(toOrigin, toXAxis, toYAxis);
  return setToProduct(to, from.inverse());
}

ZaGeMatrix2d ZaGeMatrix2d::alignCoordSys(const ZaGePoint2d& fromOrigin, const ZaGeVector2d& fromXAxis,
                                         const ZaGeVector2d& fromYAxis, const ZaGePoint2d& toOrigin,
                                         const ZaGeVector2d& toXAxis, const ZaGeVector2d& toYAxis) {
  return ZaGeMatrix2d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, toOrigin, toXAxis, toYAxis);
}

// The threshold is the caller's tolerance, while inverse() uses its own far smaller one, so a
// matrix can count as singular here and still be inverted.
bool ZaGeMatrix2d::isSingular(const ZaGeTol& tol) const { return std::fabs(det()) <= tol.equalPoint(); }

// Inverts the 2 x 2 block, then sets the translation to minus that inverse times the old
// translation: scale 2 with translation 6 gives 0.5 and -3. The result keeps the bottom row it was
// constructed with, and a rejected determinant returns it unchanged after the error report.
ZaGeMatrix2d ZaGeMatrix2d::inverse() const {
  ZaGeMatrix2d r;
  const double d = det();
  // The negated test catches NaN, and isfinite catches infinity.
  if (!(std::fabs(d) > 1e-100) || !std::isfinite(d)) {
    GE_ERROR(eInvalidInput);
    return r;
  }
  const auto& e = entry;
  const double f = 1.0 / d;
  r.entry[0][0] = e[1][1] * f, r.entry[0][1] = -e[0][1] * f;
  r.entry[1][0] = -e[1][0] * f, r.entry[1][1] = e[0][0] * f;
  r.entry[0][2] = -(r.entry[0][0] * e[0][2] + r.entry[0][1] * e[1][2]);
  r.entry[1][2] = -(r.entry[1][0] * e[0][2] + r.entry[1][1] * e[1][2]);
  return r;
}

namespace {

ZaGeVector2d axis(const ZaGeMatrix2d& m, int c) { return {m.entry[0][c], m.entry[1][c]}; }

// Both axes longer than the tolerance and raw-perpendicular.
bool orthoAxes(const ZaGeMatrix2d& m, const ZaGeTol& tol) {
  const ZaGeVector2d x = axis(m, 0), y = axis(m, 1);
  return !x.isZeroLength(tol) && !y.isZeroLength(tol) && x.isPerpendicularTo(y, tol);
}

}  // namespace

double ZaGeMatrix2d::scale() const { return std::max(axis(*this, 0).length(), axis(*this, 1).length()); }

bool ZaGeMatrix2d::isUniScaledOrtho(const ZaGeTol& tol) const {
  if (!orthoAxes(*this, tol)) return false;
  return std::fabs(axis(*this, 0).length() - axis(*this, 1).length()) <= tol.equalVector();
}

// Only the angle between the columns is tested; their lengths may differ, unlike in
// isUniScaledOrtho.
bool ZaGeMatrix2d::isScaledOrtho(const ZaGeTol& tol) const {
  return axis(*this, 0).isPerpendicularTo(axis(*this, 1), tol);
}

// The outputs stay untouched if the axes fail the first test, but they are set before the length
// comparison, so they can be filled in although the result is false.
bool ZaGeMatrix2d::isConformal(double& scale, double& angle, bool& isMirror, ZaGeVector2d& reflex) const {
  if (!orthoAxes(*this, ZaGeContext::gTol)) return false;
  const ZaGeVector2d x = axis(*this, 0);
  const double lx = x.length(), ly = axis(*this, 1).length();
  scale = std::max(lx, ly);
  // A mirrored matrix is read as a flip that leaves the x axis in place, followed by a turn. The
  // first column then shows the turn alone, so the angle comes from it and `reflex` is the x axis;
  // diag(1, -1) gives angle 0 and isMirror true.
  angle = x.angle();
  isMirror = det() < 0.0;
  reflex = ZaGeVector2d::kXAxis;
  return std::fabs(lx - ly) <= 1e-10;
}
