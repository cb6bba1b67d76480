// The radial and diametric recomputors: their points, the measurement and
// the prefix of the measured value.
#include "annotation/recompute/ZaRadialDimRecomputor.h"

#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_radial_recomputor {
/// `p` projected onto the plane through `origin` with `normal`.
ZaGePoint3d projected(const ZaGePoint3d& p, const ZaGePoint3d& origin, const ZaGeVector3d& normal) {
  // A normal shorter than 1e-12 has no usable direction and would blow up in the division, so the
  // Z axis stands in for it.
  const ZaGeVector3d n = normal.length() > 1e-12 ? normal / normal.length() : ZaGeVector3d::kZAxis;
  // Removes the part of the offset that lies along the normal. Point (3,4,5), origin (0,0,0) and
  // normal (0,0,2) give (3,4,0).
  return p - n * (p - origin).dotProduct(n);
}
// The cast is not checked at run time. The getDimParams and setDimParams methods here test the
// dimension's kind before they reach it through readCommon and writeLeader.
ZaDbRadialDimensionImpl* radialImpl(const ZaDbDimension* dim) {
  return static_cast<ZaDbRadialDimensionImpl*>(dim->dimImpl());
}
}  // namespace za_radial_recomputor

void ZaRadialDimRecomputor::readCommon(const ZaDbDimension* dim) {
  m_leaderLength = za_radial_recomputor::radialImpl(dim)->m_leaderLength;
  m_extArcOn = ZaDbDimensionImpl::extArcOnRadial(dim);
  m_extArcStartAngle = ZaDbDimensionImpl::extArcStartAngle(dim);
  m_extArcEndAngle = ZaDbDimensionImpl::extArcEndAngle(dim);
}

void ZaRadialDimRecomputor::writeLeader(ZaDbDimension* dim) const {
  // Without a changed leader length the dimension is left untouched, including the switch to a set
  // text position.
  if (!m_leaderLengthChanged) return;
  dim->useSetTextPosition();
  za_radial_recomputor::radialImpl(dim)->m_leaderLength = m_leaderLength;
}

void ZaRadialDimRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  ZaDimRecomputor::getDimParams(dim, data);
  const ZaDbRadialDimension* radial = ZaDbRadialDimension::cast(dim).get();
  if (!radial) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbRadialDimensionObjectContextData> scaleData = ZaDbRadialDimensionObjectContextData::cast(data);
  // Only the chord point can come from context data; the centre below is read from the dimension
  // in both cases.
  m_chordPoint = scaleData ? scaleData->chordPoint() : radial->chordPoint();
  m_defPoint = dim->dimImpl()->m_defPoint;
  readCommon(dim);
}

void ZaRadialDimRecomputor::setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  ZaDimRecomputor::setDimParams(dim, data);
  // A null dimension ends quietly after the base class has run, whereas one of the wrong kind
  // throws.
  if (!dim) return;
  ZaDbRadialDimension* radial = ZaDbRadialDimension::cast(dim).get();
  if (!radial) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbRadialDimensionObjectContextData> scaleData = ZaDbRadialDimensionObjectContextData::cast(data);
  // The chord point is written to one place only. With matching context data, the dimension's own
  // chord point is not set here.
  if (scaleData) scaleData->setChordPoint(m_chordPoint);
  else radial->setChordPoint(m_chordPoint);
  writeLeader(dim);
}

void ZaRadialDimRecomputor::updateMeasurement(ZaDbDimStyleTableRecord*) {
  // Projecting first keeps any offset along the normal out of the value. With the definition point
  // at the origin, a Z normal and a chord point (3,4,12), the distance is 5, not 13, and a factor
  // of 2 makes it 10.
  const ZaGePoint3d chord = za_radial_recomputor::projected(m_chordPoint, m_defPoint, m_normal);
  m_measurement = m_defPoint.distanceTo(chord) * m_dimlfac;
}

void ZaRadialDimRecomputor::formatDimStrWithLimsAndTols(ZaString& text, bool limits, bool tolerance, double value,
                                                        short unit, double lowerTol, double upperTol, short tolZin,
                                                        double tolHeightFactor, short tolPrecision, double rnd,
                                                        wchar_t decSep, short fracStyle, double textHeight, short zin,
                                                        short precision, ZaString post, bool primary, bool altOn) {
  ZaDimRecomputor::formatDimStrWithLimsAndTols(text, limits, tolerance, value, unit, lowerTol, upperTol, tolZin,
                                               tolHeightFactor, tolPrecision, rnd, decSep, fracStyle, textHeight, zin,
                                               precision, post, primary, altOn);
  // A suffix string that already places the value, by "<>" for the primary or "[]" for the
  // alternate unit, gets no prefix.
  if (post.find(primary ? L"<>" : L"[]") >= 0) return;
  // "%%c" is the text control code for the diameter sign; it is chosen for type flag 3.
  text = ZaString(getDimTypeFlag() == 3 ? L"%%c" : L"R") + text;
}

void ZaDiametricDimRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  ZaDimRecomputor::getDimParams(dim, data);
  const ZaDbDiametricDimension* diametric = ZaDbDiametricDimension::cast(dim).get();
  if (!diametric) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbDiametricDimensionObjectContextData> scaleData = ZaDbDiametricDimensionObjectContextData::cast(data);
  m_chordPoint = scaleData ? scaleData->chordPoint() : diametric->chordPoint();
  // The far chord point takes the slot that holds the centre in a radial dimension, so the
  // distance between m_defPoint and m_chordPoint is the full diameter.
  m_defPoint = scaleData ? scaleData->farChordPoint() : diametric->farChordPoint();
  readCommon(dim);
}

void ZaDiametricDimRecomputor::setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  ZaDimRecomputor::setDimParams(dim, data);
  if (!dim) return;
  // Only the kind is checked here: beyond what the base class stores, the leader length is the one
  // value written back, and the chord points are not.
  if (!ZaDbDiametricDimension::cast(dim)) throw ZaError(eNotThatKindOfClass);
  writeLeader(dim);
}
