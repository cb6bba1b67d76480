#include "geometry/surfaces/ZaGePlanarEntImpl.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGeSurface.h"

namespace {

ZaGeVector3d normalisedIfLonger(const ZaGeVector3d& v, double tol) {
  const double len = v.length();
  return len > tol ? v / len : v;
}

bool componentsNear(const ZaGeVector3d& a, const ZaGeVector3d& b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

double clampTo(const ZaGeInterval& i, double x) {
  if (i.isBoundedAbove()) x = std::min(x, i.upperBound());
  if (i.isBoundedBelow()) x = std::max(i.lowerBound(), x);
  return x;
}

bool outside(const ZaGeInterval& i, double x, double e) {
  return (i.isBoundedBelow() && x < i.lowerBound() - e) || (i.isBoundedAbove() && x > i.upperBound() + e);
}

bool hasAnyBound(const ZaGeInterval& i) { return i.isBoundedBelow() || i.isBoundedAbove(); }

// Fills the missing bounds of `want` from `env`; none on either side throws.
void completeFrom(const ZaGeInterval& env, ZaGeInterval& want) {
  if (!want.isBoundedBelow()) {
    if (!env.isBoundedBelow()) throw ZaError(eInvalidInput);
    want.setLower(env.lowerBound());
  }
  if (!want.isBoundedAbove()) {
    if (!env.isBoundedAbove()) throw ZaError(eInvalidInput);
    want.setUpper(env.upperBound());
  }
}

}  // namespace

ZaGePlanarEntImpl::~ZaGePlanarEntImpl() = default;

bool ZaGePlanarEntImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPlanarEnt || ZaGeSurfaceImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePlanarEntImpl::type() const { return ZaGe::kPlanarEnt; }

ZaGeEntity3dImpl* ZaGePlanarEntImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

// ---- definition --------------------------------------------------------------

ZaGePlanarEntImpl& ZaGePlanarEntImpl::set(const ZaGePoint3d& point, const ZaGeVector3d& normal) {
  if (ZaGeSurfaceImpl::isNormalReversed()) ZaGeSurfaceImpl::reverseNormal();
  m_origin = point;
  const double len = normal.length();
  if (!(len > ZaGeContext::gTol.equalPoint())) {
    m_uAxis = m_vAxis = ZaGeVector3d();
    m_normal = normal;
    return *this;
  }
  m_normal = normal / len;
  ZaGeVector3d u;
  ZaGeContext::gOrthoVector(normal, u);
  m_uAxis = u.normal(ZaGeContext::gTol);
  m_vAxis = normal.crossProduct(m_uAxis).normal(ZaGeContext::gTol);
  return *this;
}

ZaGePlanarEntImpl& ZaGePlanarEntImpl::set(double a, double b, double c, double d) {
  const double s = a * a + b * b + c * c;
  if (s < 1e-50) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  return set(ZaGePoint3d(-a * d / s, -b * d / s, -c * d / s), ZaGeVector3d(a, b, c));
}

ZaGePlanarEntImpl& ZaGePlanarEntImpl::set(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis,
                                          const ZaGeVector3d& vAxis) {
  if (ZaGeSurfaceImpl::isNormalReversed()) ZaGeSurfaceImpl::reverseNormal();
  const double tol = ZaGeContext::gTol.equalVector();
  m_origin = origin;
  m_normal = normalisedIfLonger(normalisedIfLonger(uAxis, tol).crossProduct(normalisedIfLonger(vAxis, tol)), tol);
  m_uAxis = uAxis;
  m_vAxis = vAxis;
  return *this;
}

ZaGePlanarEntImpl& ZaGePlanarEntImpl::set(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin,
                                          const ZaGePoint3d& vPnt) {
  return set(origin, uPnt - origin, vPnt - origin);
}

// ---- parameters, points and projections --------------------------------------

ZaGePoint2d ZaGePlanarEntImpl::paramOf(const ZaGePoint3d& p, const ZaGeTol&) const {
  const double det = m_uAxis.dotProduct(m_vAxis.crossProduct(m_normal));
  if (!(std::fabs(det) > 1e-300)) {
    GE_ERROR(eInvalidAxis);
    return ZaGePoint2d(0, 0);
  }
  const ZaGeVector3d d = p - m_origin;
  return ZaGePoint2d(d.dotProduct(m_vAxis.crossProduct(m_normal)) / det,
                     d.dotProduct(m_normal.crossProduct(m_uAxis)) / det);
}

ZaGePoint2d ZaGePlanarEntImpl::paramOf(const ZaGeSurface&, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return paramOf(p, tol);
}

ZaGePoint2d ZaGePlanarEntImpl::paramOf(const ZaGeSurface&, const ZaGePoint3d& p, const ZaGeUvBox* box,
                                       const ZaGeTol& tol) const {
  const ZaGePoint2d uv = paramOf(p, tol);
  const ZaGeInterval& u = box ? box->u : m_uInterval;
  const ZaGeInterval& v = box ? box->v : m_vInterval;
  return ZaGePoint2d(clampTo(u, uv.x), clampTo(v, uv.y));
}

void ZaGePlanarEntImpl::evaluate(const ZaGePoint2d& param, int order, ZaGeVector3d* derivatives,
                                 ZaGeVector3d* normal) const {
  if (normal) *normal = m_normal;
  if (derivatives == nullptr) return;
  const int n = std::max(order, 0);
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; i + j <= n; ++j) derivatives[i * (n + 1) + j] = ZaGeVector3d();
  }
  derivatives[0] = m_origin.asVector() + param.x * m_uAxis + param.y * m_vAxis;
  if (n >= 1) {
    derivatives[n + 1] = m_uAxis;
    derivatives[1] = m_vAxis;
  }
}

double ZaGePlanarEntImpl::signedDistanceTo(const ZaGePoint3d& p) const {
  return (p - m_origin).dotProduct(m_normal);
}

bool ZaGePlanarEntImpl::isOnPlane(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return !(std::fabs(signedDistanceTo(p)) > tol.equalPoint());
}

bool ZaGePlanarEntImpl::isOn(const ZaGePoint3d& p, const ZaGeTol& tol, bool skipPlaneTest) const {
  if (!skipPlaneTest && !isOnPlane(p, tol)) return false;
  if (!hasAnyBound(m_uInterval) && !hasAnyBound(m_vInterval)) return true;
  const ZaGePoint2d uv = paramOf(p, tol);
  const double e = tol.equalPoint();
  return !outside(m_uInterval, uv.x, e) && !outside(m_vInterval, uv.y, e);
}

bool ZaGePlanarEntImpl::isOn(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint2d& param,
                             const ZaGeTol& tol) const {
  return ZaGeSurfaceImpl::isOn(surf, p, param, tol);
}

bool ZaGePlanarEntImpl::isOn(const ZaGeSurface&, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return isOn(p, tol, false);
}

bool ZaGePlanarEntImpl::project(const ZaGePoint3d& p, ZaGePoint3d& result, const ZaGeTol&) const {
  result = p + (m_origin - p).dotProduct(m_normal) * m_normal;
  return true;
}

bool ZaGePlanarEntImpl::project(const ZaGeSurface&, const ZaGePoint3d& p, ZaGePoint3d& projected,
                                const ZaGeTol& tol) const {
  return project(p, projected, tol);
}

bool ZaGePlanarEntImpl::project(const ZaGePoint3d& p, const ZaGeVector3d& direction, ZaGePoint3d& result,
                                const ZaGeTol& tol) const {
  const double k = direction.dotProduct(m_normal);
  // Also refuses a non-finite k, so no NaN result is reported as success.
  if (!(std::fabs(k) >= tol.equalVector())) return false;
  result = p + ((m_origin - p).dotProduct(m_normal) / k) * direction;
  return true;
}

ZaGePoint3d ZaGePlanarEntImpl::closestPointTo(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint2d& param,
                                              const ZaGeUvBox* box, const ZaGeTol& tol) const {
  param = paramOf(surf, p, box, tol);
  return evalPoint(param);
}

ZaGePoint3d ZaGePlanarEntImpl::closestPointTo(const ZaGeSurface&, const ZaGePoint3d& p,
                                              const ZaGeTol& tol) const {
  ZaGePoint3d result;
  project(p, result, tol);
  return result;
}

double ZaGePlanarEntImpl::distanceTo(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return (p - closestPointTo(surf, p, tol)).length();
}

// ---- orientation and envelope -------------------------------------------------

bool ZaGePlanarEntImpl::isLeftHanded() const { return m_normal.dotProduct(m_uAxis.crossProduct(m_vAxis)) < 0.0; }

bool ZaGePlanarEntImpl::isNormalReversed() const { return isLeftHanded(); }

ZaGeSurfaceImpl& ZaGePlanarEntImpl::reverseNormal() {
  m_normal = -m_normal;
  return *this;
}

void ZaGePlanarEntImpl::getEnvelope(ZaGeInterval& uRange, ZaGeInterval& vRange) const {
  uRange = m_uInterval;
  vRange = m_vInterval;
}

bool ZaGePlanarEntImpl::setEnvelope(const ZaGeInterval& uRange, const ZaGeInterval& vRange) {
  auto store = [](const ZaGeInterval& in, ZaGeInterval& out) {
    if (in.isBounded() && in.upperBound() < in.lowerBound()) {
      out = ZaGeInterval(in.upperBound(), in.lowerBound(), 1e-12);
    } else {
      out = in;
    }
  };
  store(uRange, m_uInterval);
  store(vRange, m_vInterval);
  return true;
}

bool ZaGePlanarEntImpl::isClosedInU(const ZaGeTol&) const { return false; }

bool ZaGePlanarEntImpl::isClosedInV(const ZaGeTol&) const { return false; }

bool ZaGePlanarEntImpl::getPoles(const ZaGeSurface&, ZaGeDoubleArray*, ZaGeDoubleArray*, ZaGePoint3dArray*,
                                 ZaGePoint3dArray*, double) const {
  return false;
}

ZaGeExtents3d ZaGePlanarEntImpl::getGeomExtents(const ZaGeUvBox& box, const ZaGeMatrix3d* frame) const {
  ZaGeUvBox want = box;
  completeFrom(m_uInterval, want.u);
  completeFrom(m_vInterval, want.v);
  ZaGeUvBox cut;
  if (!ZaGeUvBox(m_uInterval, m_vInterval).finiteIntersectWith(want, cut)) throw ZaError(eInvalidInput);
  const ZaGeMatrix3d inverse = frame ? ZaGeMatrix3d(*frame).inverse() : ZaGeMatrix3d();
  const double us[2] = {cut.u.lowerBound(), cut.u.upperBound()};
  const double vs[2] = {cut.v.lowerBound(), cut.v.upperBound()};
  ZaGeExtents3d ext;
  bool first = true;
  for (double u : us) {
    for (double v : vs) {
      ZaGePoint3d p = evalPoint(ZaGePoint2d(u, v));
      if (frame) p.transformBy(inverse);
      ext = first ? ZaGeExtents3d(p, p) : ext.addPoint(p);
      first = false;
    }
  }
  return ext;
}

// ---- comparison and transformation -------------------------------------------

bool ZaGePlanarEntImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGePlanarEntImpl&>(other);
  return m_origin.distanceTo(o.m_origin) <= tol.equalPoint() &&
         componentsNear(m_uAxis, o.m_uAxis, tol.equalVector()) &&
         componentsNear(m_vAxis, o.m_vAxis, tol.equalVector()) &&
         componentsNear(m_normal, o.m_normal, tol.equalVector());
}

ZaGeEntity3dImpl& ZaGePlanarEntImpl::transformBy(const ZaGeMatrix3d& m) {
  const bool wasLeftHanded = isNormalReversed();
  m_origin.transformBy(m);
  m_uAxis.transformBy(m);
  m_vAxis.transformBy(m);
  m_normal = normalisedIfLonger(m_uAxis.crossProduct(m_vAxis), ZaGeContext::gTol.equalVector());
  if ((m.det() < 0.0) != wasLeftHanded) m_normal = -m_normal;
  return *this;
}

// ---- plane data and relations -------------------------------------------------

void ZaGePlanarEntImpl::get(ZaGePoint3d& origin, ZaGeVector3d& uAxis, ZaGeVector3d& vAxis) const {
  origin = m_origin;
  uAxis = m_uAxis;
  vAxis = m_vAxis;
}

void ZaGePlanarEntImpl::get(ZaGePoint3d& uPnt, ZaGePoint3d& origin, ZaGePoint3d& vPnt) const {
  uPnt = m_origin + m_uAxis;
  origin = m_origin;
  vPnt = m_origin + m_vAxis;
}

ZaGePoint3d ZaGePlanarEntImpl::pointOnPlane() const { return m_origin; }

ZaGeVector3d ZaGePlanarEntImpl::normal() const { return m_normal; }

void ZaGePlanarEntImpl::getCoefficients(double& a, double& b, double& c, double& d) const {
  a = m_normal.x;
  b = m_normal.y;
  c = m_normal.z;
  d = -m_origin.asVector().dotProduct(m_normal);
}

void ZaGePlanarEntImpl::getCoordSystem(ZaGePoint3d& origin, ZaGeVector3d& axis1, ZaGeVector3d& axis2) const {
  origin = m_origin;
  axis1 = m_uAxis.normal(ZaGeContext::gTol);
  axis2 = m_vAxis.normal(ZaGeContext::gTol);
}

bool ZaGePlanarEntImpl::isParallelTo(const ZaGePlanarEntImpl& other, const ZaGeTol& tol) const {
  return m_normal.isParallelTo(other.normal(), tol);
}

bool ZaGePlanarEntImpl::isPerpendicularTo(const ZaGePlanarEntImpl& other, const ZaGeTol& tol) const {
  return m_normal.isPerpendicularTo(other.normal(), tol);
}

bool ZaGePlanarEntImpl::isCoplanarTo(const ZaGePlanarEntImpl& other, const ZaGeTol& tol) const {
  return m_normal.isParallelTo(other.normal(), tol) &&
         !(std::fabs((m_origin - other.pointOnPlane()).dotProduct(m_normal)) > tol.equalPoint());
}

ZaGePoint3d ZaGePlanarEntImpl::closestPointToPlanarEnt(const ZaGePlanarEntImpl& other, ZaGePoint3d& pointOnOther,
                                                       const ZaGeTol& tol) const {
  double a1, b1, c1, d1, a2, b2, c2, d2;
  getCoefficients(a1, b1, c1, d1);
  other.getCoefficients(a2, b2, c2, d2);
  const ZaGeVector3d n1(a1, b1, c1), n2(a2, b2, c2);
  const double n11 = n1.lengthSqrd(), n22 = n2.lengthSqrd(), n12 = n1.dotProduct(n2);
  const double g = n11 * n22 - n12 * n12;
  if (std::fabs(g) > tol.equalPoint()) {
    const double alpha = (n22 * d1 - n12 * d2) / g;
    const double beta = (n11 * d2 - n12 * d1) / g;
    pointOnOther = ZaGePoint3d::kOrigin - (alpha * n1 + beta * n2);
    return pointOnOther;
  }
  const double s1 = signedDistanceTo(other.pointOnPlane());
  const double s2 = other.signedDistanceTo(m_origin);
  if (std::fabs(s1) - std::fabs(s2) < -tol.equalPoint()) {
    other.project(m_origin, pointOnOther, ZaGeContext::gTol);
    return m_origin;
  }
  pointOnOther = other.pointOnPlane();
  ZaGePoint3d result;
  project(pointOnOther, result, ZaGeContext::gTol);
  return result;
}
