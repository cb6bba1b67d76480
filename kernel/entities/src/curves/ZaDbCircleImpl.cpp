// The circle record shared with the arc: geometry, transformation and the
// DWG and DXF circle fields.
#include <cmath>

#include "entities/curves/ZaDbCircle.h"
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/basics/ZaGeTol.h"

// The vector from the centre to the circle at angle a, in radians from the plane's x axis. It is
// built flat and then turned by ecs(): radius 2 at a quarter turn is (0, 2, 0) in the plane's own
// axes. pointAt adds it to the world centre.
ZaGeVector3d ZaDbCircleImpl::radiusAt(double a) const {
  return ecs() * ZaGeVector3d(m_radius * std::cos(a), m_radius * std::sin(a), 0.0);
}
ZaGePoint3d ZaDbCircleImpl::pointAt(double a) const { return m_center + radiusAt(a); }

// The tests run before any member changes, so a refused matrix leaves the record as it was. Only
// the two axes of the circle's plane are measured: a uniform scale of 2 turns radius 3 into 6,
// while 2 along x and 1 along y gives a / b - 1 = 1 and is refused.
ZaResult ZaDbCircleImpl::transformBy(const ZaGeMatrix3d& m) {
  ZaGeMatrix3d e = ecs();
  ZaGeVector3d x = m * e.getCsXAxis(), y = m * e.getCsYAxis();
  double a = x.length(), b = y.length();
  double tol = ZaGeContext::gTol.equalVector();
  // The zero test comes first because b is the divisor. The dot product is held against tol * a *
  // b, so it bounds the cosine of the angle between the axes whatever the scale.
  if (b == 0.0 || std::fabs(a / b - 1.0) > tol || std::fabs(x.dotProduct(y)) > tol * a * b)
    return eCannotScaleNonUniformly;
  ZaDb2dEntityImpl::transformBy(m);
  m_center.transformBy(m);
  m_radius *= a;
  return eOk;
}

void ZaDbCircleImpl::dwgOutCircle(ZaDbDwgFiler* filer) const {
  filer->wrPoint3d(toOcs(m_center));
  filer->wrDouble(m_radius);
  ZaDb::wrThickness(filer, m_thickness);
  ZaDb::wrExtrusion(filer, m_normal);
}

void ZaDbCircleImpl::dwgInCircle(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  m_center = filer->rdPoint3d();
  m_radius = filer->rdDouble();
  // A negative radius in the stream is stored as 0 and reading goes on.
  if (m_radius < 0.0) m_radius = 0.0;
  setThickness(ZaDb::rdThickness(filer));
  ZaGeVector3d n;
  ZaDb::rdExtrusion(filer, n);
  setNormalWithCheck(n, filer->getAuditInfo(), id);
}

void ZaDbCircleImpl::dxfOutCircle(ZaDbDxfFiler* filer) const {
  filer->wrSubclassMarker(ZaDbFileLiterals::kCircleClassName);
  // Thickness 0 and, further down, an untilted normal are left out unless the filer asks for
  // defaults.
  if (m_thickness != 0.0 || ZaDbEntFiling::writesDefaults(filer)) filer->wrDouble(39, m_thickness);
  filer->wrPoint3d(10, toOcs(m_center));
  filer->wrDouble(40, m_radius, 16);
  if (isTilted() || ZaDbEntFiling::writesDefaults(filer) || ZaDbEntFiling::isBag(filer))
    filer->wrVector3d(210, m_normal, 16);
}

void ZaDbCircleImpl::dxfInCircle(ZaDbDxfFiler* filer, const ZaDbObjectId& id) {
  const bool bag = ZaDbEntFiling::isBag(filer);
  double elevation = 0.0;
  bool hasElevation = false;
  // The callback answers true for a group it has consumed and false for one it does not know.
  ZaDbEntFiling::readSubclass(filer, this, [&](int code) {
    switch (code) {
      case 39: setThickness(filer->rdDouble()); return true;
      case 40: m_radius = filer->rdDouble(); return true;
      case 10: filer->rdPoint3d(m_center); return true;
      case 38:
        elevation = filer->rdDouble();
        // The value is read for every filer so that the group is consumed, but it counts only when
        // the filer is a bag.
        hasElevation = bag;
        return true;
      case 210: {
        ZaGeVector3d n;
        filer->rdVector3d(n);
        setNormalWithCheck(n, filer->getAuditInfo(), id);
        return true;
      }
      default: return false;
    }
  });
  if (hasElevation) m_center.z = elevation;
  // The conversion waits until all groups are read: it depends on the normal, and dxfOutCircle
  // writes 210 after 10.
  m_center = toWcs(m_center);
}

// A null angle pointer leaves out its group, so a full circle and an arc can share this method. Up
// to kDHL_1004 the centre goes out as a 2D point and no normal is written.
void ZaDbCircleImpl::dxfOutR12(ZaDbDxfFiler* filer, const double* startAngle, const double* endAngle) const {
  if (m_thickness != 0.0 || ZaDbEntFiling::writesDefaults(filer)) filer->wrDouble(39, m_thickness);
  const bool old = filer->dwgVersion() <= ZaDb::kDHL_1004;
  ZaGePoint3d c = toOcs(m_center);
  if (old) filer->wrPoint2d(10, c.convert2d());
  else filer->wrPoint3d(10, c);
  filer->wrDouble(40, m_radius, 16);
  if (startAngle) filer->wrAngle(50, *startAngle);
  if (endAngle) filer->wrAngle(51, *endAngle);
  if (!old && (isTilted() || ZaDbEntFiling::writesDefaults(filer))) filer->wrVector3d(210, m_normal, 16);
}

void ZaDbCircleImpl::dxfInR12(ZaDbDxfFiler* filer, const ZaDbObjectId& id, double* startAngle, double* endAngle) {
  const bool bag = ZaDbEntFiling::isBag(filer);
  // The zero vector means that no normal was read, in which case the current one stays.
  ZaGeVector3d n(0, 0, 0);
  double elevation = 0.0;
  bool zRead = false;
  ZaDbEntFiling::readR12(filer, this, [&](int code) {
    switch (code) {
      case 10:
        if (bag) filer->rdPoint3d(m_center);
        else m_center.x = filer->rdDouble();
        return true;
      case 20: m_center.y = filer->rdDouble(); return true;
      case 30:
        m_center.z = filer->rdDouble();
        zRead = true;
        return true;
      case 38: elevation = filer->rdDouble(); return true;
      case 40: m_radius = filer->rdDouble(); return true;
      case 50:
        if (!startAngle) return false;
        *startAngle = filer->rdAngle();
        return true;
      case 51:
        if (!endAngle) return false;
        *endAngle = filer->rdAngle();
        return true;
      case 210:
        if (bag) filer->rdVector3d(n);
        else n.x = filer->rdDouble();
        return true;
      case 220: n.y = filer->rdDouble(); return true;
      case 230: n.z = filer->rdDouble(); return true;
      default: return false;
    }
  });
  if (n.x != 0.0 || n.y != 0.0 || n.z != 0.0) setNormalWithCheck(n, filer->getAuditInfo(), id);
  // Elevation gives way to a z read from group 30: with 38 = 5 and no group 30, the centre gets z
  // = 5 before it is taken to world coordinates.
  if (std::fabs(elevation) > 1e-10 && !zRead) m_center.z = elevation;
  m_center = toWcs(m_center);
}

// Turns the sign of the distance when the given normal points the same way as the circle's own:
// own (0, 0, 1) with plane normal (0, 0, 1) makes 2 into -2, while (0, 0, -1) keeps 2. A zero or
// non-parallel normal is refused and the distance stays as it was.
ZaResult ZaDbCircleImpl::offsetDistance(const ZaGeVector3d& own, const ZaGeVector3d& planeNormal, double& distance) {
  if (planeNormal.isZeroLength() || !planeNormal.isParallelTo(own)) return eInvalidInput;
  if (own.dotProduct(planeNormal) > 0.0) distance = -distance;
  return eOk;
}
