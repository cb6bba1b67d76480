// The aligned and rotated recomputors: their points, the normalisation of
// the dimension-line point and the measurement.
#include "annotation/recompute/ZaAlignedDimRecomputor.h"

#include <cmath>

#include "annotation/recompute/ZaRotatedDimRecomputor.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_aligned_recomputor {
// NaN counts as zero here, because the test is negated; callers that branch on a zero angle then
// take the plain, unturned path.
bool zero(double v) { return !(std::fabs(v) > 1e-10); }

// The result keeps its height above the plane as z. Callers that need distances or directions in
// the plane pass it through flat() as well.
ZaGePoint3d inPlane(const ZaGeVector3d& normal, const ZaGePoint3d& p) { return ZaGeMatrix3d::worldToPlane(normal) * p; }
ZaGePoint3d toWorld(const ZaGeVector3d& normal, const ZaGePoint3d& p) { return ZaGeMatrix3d::planeToWorld(normal) * p; }
ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

/// The crossing of two lines in x and y, z from the first; false for
/// parallel lines or a crossing out of range.
bool meet(const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGePoint3d& q, const ZaGeVector3d& e, ZaGePoint3d& out) {
  // This is the z part of the cross product of the two directions. It vanishes for parallel lines,
  // and the cut-off is absolute, so it also depends on the lengths of the directions passed in.
  const double c = e.x * d.y - e.y * d.x;
  if (!(std::fabs(c) > 1e-12)) return false;
  ZaDimRecomputor::intersectLines(out, p, d, q, e);
  // The crossing has already been written to `out` when this fails, so a caller must not use `out`
  // after false.
  return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}
}  // namespace za_aligned_recomputor

// Shared by the aligned and rotated kinds. Both getDimParams overrides check the class before
// calling, which the unchecked cast below relies on.
void ZaAlignedDimRecomputor::readLinearPoints(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data,
                                              double obliqueLimit) {
  const ZaDbAlignedDimensionImpl* impl = static_cast<const ZaDbAlignedDimensionImpl*>(dim->dimImpl());
  m_xLine1Point = impl->m_xLine1;
  m_xLine2Point = impl->m_xLine2;
  ZaSmartPtr<ZaDbAlignedDimensionObjectContextData> scaleData = ZaDbAlignedDimensionObjectContextData::cast(data);
  // A dimension-line point held by the context data wins over the dimension's own.
  // writeLinearPoints chooses in the same order, so a recomputed point goes back to where it was
  // read.
  if (scaleData) m_defPoint = scaleData->dimLinePoint();
  else if (const ZaDbAlignedDimension* a = dynamic_cast<const ZaDbAlignedDimension*>(dim)) m_defPoint = a->dimLinePoint();
  else if (const ZaDbRotatedDimension* r = dynamic_cast<const ZaDbRotatedDimension*>(dim)) m_defPoint = r->dimLinePoint();
  // An angle beyond the limit or not finite is read as 0, which the rest of the class takes as
  // extension lines square to the dimension line. The isfinite test is needed for NaN, which
  // passes the comparison.
  m_oblique = std::fabs(impl->m_oblique) > obliqueLimit || !std::isfinite(impl->m_oblique) ? 0.0 : impl->m_oblique;
  m_jogSymbolOn = ZaDbDimensionImpl::jogSymbolOn(dim);
  m_jogSymbolPosition = ZaDbDimensionImpl::jogSymbolPosition(dim);
  const double h = ZaDbDimensionImpl::jogSymbolHeight(dim);
  // Only a negative height is replaced by 1.5; a height of 0 is kept.
  m_jogSymbolHeight = h < 0 ? 1.5 : h;
}

// Just the dimension-line point and the jog position go back; the two origins are input only and
// are not written.
void ZaAlignedDimRecomputor::writeLinearPoints(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  ZaSmartPtr<ZaDbAlignedDimensionObjectContextData> scaleData = ZaDbAlignedDimensionObjectContextData::cast(data);
  if (scaleData) scaleData->setDimLinePoint(m_defPoint);
  else if (ZaDbAlignedDimension* a = dynamic_cast<ZaDbAlignedDimension*>(dim)) a->setDimLinePoint(m_defPoint);
  else if (ZaDbRotatedDimension* r = dynamic_cast<ZaDbRotatedDimension*>(dim)) r->setDimLinePoint(m_defPoint);
  // With the jog off, the position stored in the dimension stays untouched.
  if (m_jogSymbolOn) ZaDbDimensionImpl::setJogSymbolPosition(dim, m_jogSymbolPosition);
}

void ZaAlignedDimRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  ZaDimRecomputor::getDimParams(dim, data);
  if (!ZaDbAlignedDimension::cast(dim)) throw ZaError(eNotThatKindOfClass);
  readLinearPoints(dim, data, 1e17);
}

void ZaAlignedDimRecomputor::setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  ZaDimRecomputor::setDimParams(dim, data);
  // A null dimension ends here without an error, after the base class has handled the context
  // data.
  if (!dim) return;
  if (!ZaDbAlignedDimension::cast(dim)) throw ZaError(eNotThatKindOfClass);
  writeLinearPoints(dim, data);
}

// Slides the dimension-line point along the dimension line until it lies on the extension line of
// the second origin. Origins (0,0) and (10,0) with the point (3,5) give (10,5). Where no crossing
// can be found the point stays as read.
void ZaAlignedDimRecomputor::preprocessDimPoints(ZaDbDimStyleTableRecord* style) {
  namespace a = za_aligned_recomputor;
  // User-placed text with DIMTMOVE 0 leaves the point as it was read.
  if (m_userDefTextPos && getDimtmove(style) == 0) return;
  const ZaGePoint3d o1 = a::inPlane(m_normal, m_xLine1Point), o2 = a::inPlane(m_normal, m_xLine2Point);
  const ZaGePoint3d p = a::inPlane(m_normal, m_defPoint);
  if (o1.isEqualTo(o2)) return;
  ZaGeVector3d u = ZaGeVector3d::kZAxis.crossProduct(o1 - o2);
  // Origins that differ only in height pass the equality test above, but their difference is
  // parallel to Z and the cross product is zero.
  if (u.isZeroLength()) return;
  // u starts square to the line of the origins, so turning it by the oblique angle less pi/2 puts
  // it at the oblique angle to that line. An oblique angle of pi/2 turns it by nothing.
  if (!a::zero(m_oblique)) u.rotateBy(m_oblique - 1.5707963267948966, ZaGeVector3d::kZAxis);
  ZaGePoint3d at;
  if (!a::meet(o2, u, p, o1 - o2, at)) return;
  m_defPoint = a::toWorld(m_normal, at);
}

// Heights above the plane are dropped before measuring: with the normal along Z, origins (0,0,0)
// and (3,4,7) measure 5, and a DIMLFAC of 2 makes it 10.
void ZaAlignedDimRecomputor::updateMeasurement(ZaDbDimStyleTableRecord*) {
  namespace a = za_aligned_recomputor;
  const ZaGePoint3d o1 = a::flat(a::inPlane(m_normal, m_xLine1Point));
  const ZaGePoint3d o2 = a::flat(a::inPlane(m_normal, m_xLine2Point));
  m_measurement = o1.distanceTo(o2) * m_dimlfac;
}

// Both extension lines get the same vector, since e1 - o1 equals d - o2. With o1 (0,0), o2 (10,0)
// and d (10,5), e1 is (0,5). Any slant is already in d through preprocessDimPoints, so the oblique
// angle isn't read here.
void ZaAlignedDimRecomputor::calculateExtLinePoints(ZaGePoint3d& s1, ZaGePoint3d& e1, ZaGePoint3d& s2,
                                                    ZaGePoint3d& e2, const ZaGePoint3d& d, const ZaGePoint3d& o1,
                                                    const ZaGePoint3d& o2) {
  s1 = o1;
  s2 = o2;
  e2 = d;
  e1 = d + (o1 - o2);
}

void ZaRotatedDimRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  ZaDimRecomputor::getDimParams(dim, data);
  ZaSmartPtr<ZaDbRotatedDimension> rotated = ZaDbRotatedDimension::cast(dim);
  if (!rotated) throw ZaError(eNotThatKindOfClass);
  const double r = rotated->kindImpl()->m_rotation;
  // A rotation that is not finite becomes 0, as it would spoil each sine, cosine and turn that
  // follows.
  m_rotation = std::isfinite(r) ? r : 0.0;
  readLinearPoints(dim, data, 1e10);
}

void ZaRotatedDimRecomputor::setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  ZaDimRecomputor::setDimParams(dim, data);
  if (!dim) return;
  if (!ZaDbRotatedDimension::cast(dim)) throw ZaError(eNotThatKindOfClass);
  writeLinearPoints(dim, data);
}

// Moves the point along the rotated dimension line onto the second origin's extension line. Unlike
// the aligned kind, it does so for user-placed text too.
void ZaRotatedDimRecomputor::preprocessDimPoints(ZaDbDimStyleTableRecord*) {
  namespace a = za_aligned_recomputor;
  const ZaGePoint3d o2 = a::flat(a::inPlane(m_normal, m_xLine2Point));
  const ZaGePoint3d p3 = a::inPlane(m_normal, m_defPoint);
  const ZaGePoint3d p = a::flat(p3);
  ZaGeVector3d u = ZaGeVector3d::kYAxis, w = ZaGeVector3d::kXAxis;
  // The extension line ends up at the rotation plus the oblique angle: Y already stands at pi/2,
  // which the subtraction takes off again. Rotation 0 and oblique pi/4 give a line at 45 degrees.
  u.rotateBy(a::zero(m_oblique) ? m_rotation : m_rotation - (M_PI / 2 - m_oblique), ZaGeVector3d::kZAxis);
  w.rotateBy(m_rotation, ZaGeVector3d::kZAxis);
  ZaGePoint3d at;
  if (!a::meet(p, w, o2, u, at)) return;
  // The crossing is found in the plane, so the point's own height is put back before it returns to
  // world coordinates.
  m_defPoint = a::toWorld(m_normal, ZaGePoint3d(at.x, at.y, p3.z));
}

void ZaRotatedDimRecomputor::updateMeasurement(ZaDbDimStyleTableRecord*) {
  namespace a = za_aligned_recomputor;
  const ZaGeVector3d d = a::flat(a::inPlane(m_normal, m_xLine1Point)) - a::flat(a::inPlane(m_normal, m_xLine2Point));
  // n is the unit normal of the dimension line, so the length of its cross product with d is the
  // part of d along that line. For d (-10,-5) and rotation pi/2, n is (-1,0) and the result 5. The
  // order of the origins makes no difference.
  const ZaGeVector3d n(-std::sin(m_rotation), std::cos(m_rotation), 0.0);
  m_measurement = n.crossProduct(d).length() * m_dimlfac;
}

// Finds e1 on the dimension line through d so that o1 to e1 runs parallel to o2 to d.
void ZaRotatedDimRecomputor::calculateExtLinePoints(ZaGePoint3d& s1, ZaGePoint3d& e1, ZaGePoint3d& s2,
                                                    ZaGePoint3d& e2, const ZaGePoint3d& d, const ZaGePoint3d& o1,
                                                    const ZaGePoint3d& o2) {
  namespace a = za_aligned_recomputor;
  s1 = o1;
  s2 = o2;
  e2 = d;
  ZaGeVector3d v = o2 - d;
  if (!a::zero(v.length())) {
    // Turning the second extension line by a right angle, or back by the oblique angle, gives the
    // direction of the dimension line without reading m_rotation.
    v.rotateBy(a::zero(m_oblique) ? 1.5707963267948966 : -m_oblique, ZaGeVector3d::kZAxis);
    const double den = (o2.x - d.x) * v.y - (o2.y - d.y) * v.x;
    // Solves for e1 = d + v * t. With o1 (0,0), o2 (10,5) and d (10,8), v is (3,0), den 9 and t
    // -10/3, so e1 is (0,8).
    const double t = ((o1.y - d.y) * (o2.x - d.x) - (o1.x - d.x) * (o2.y - d.y)) / den;
    // When v is parallel to the extension line, t is not finite and e1 keeps the value the caller
    // passed in.
    if (std::isfinite(t)) e1 = d + v * t;
    return;
  }
  // With d on the second origin there is no extension line to take a direction from, so both
  // directions come from the rotation. With o1 (0,0), d (10,5) and rotation 0, e1 is (0,5).
  ZaGeVector3d w = ZaGeVector3d::kXAxis, u = ZaGeVector3d::kYAxis;
  w.rotateBy(m_rotation, ZaGeVector3d::kZAxis);
  u.rotateBy(a::zero(m_oblique) ? m_rotation : m_rotation + m_oblique - M_PI / 2, ZaGeVector3d::kZAxis);
  ZaGePoint3d at(0, 0, 0);
  if (!a::meet(d, w, s1, u, at)) at = ZaGePoint3d(0, 0, 0);
  // Only x and y are set on this path; z stays the caller's.
  e1.x = at.x;
  e1.y = at.y;
}
