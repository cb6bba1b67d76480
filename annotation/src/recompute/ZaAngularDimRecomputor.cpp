// The 3-point and 2-line angular recomputors: their points, the measured
// angle (the sector of the arc point for two lines) and the angle formats.
#include "annotation/recompute/ZaAngularDimRecomputor.h"

#include <cmath>

#include "ZaAngularEngineMath.h"
#include "annotation/recompute/ZaAngularRecomputorEngine.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/units/ZaUnitsFormatter.h"

// Moves the points of 3-point and 2-line angular dimensions between the dimension objects and the
// recomputors, measures the angle in radians and writes it as text. getDimParams fills the point
// members, updateMeasurement works out m_measurement from them, and formatMeasurement needs that
// value. The two kinds differ mainly in measuring: three points go through the engine, while two
// lines must first be given the sector that holds the arc point.
void Za3PointAngularDimRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  ZaDimRecomputor::getDimParams(dim, data);
  const ZaDb3PointAngularDimension* angular = ZaDb3PointAngularDimension::cast(dim).get();
  if (!angular) throw ZaError(eNotThatKindOfClass);
  const ZaDb3PointAngularDimensionImpl* impl = angular->kindImpl();
  m_xLine1Point = impl->m_xLine1;
  m_xLine2Point = impl->m_xLine2;
  m_centerPoint = impl->m_center;
  ZaSmartPtr<ZaDbAngularDimensionObjectContextData> scaleData = ZaDbAngularDimensionObjectContextData::cast(data);
  // Context data of the angular kind has its own arc point, which takes the place of the
  // dimension's; setDimParams writes back to the same one.
  m_defPoint = scaleData ? scaleData->arcPoint() : angular->arcPoint();
  m_extArcOn = ZaDbDimensionImpl::extArcOn(dim);
}

void Za3PointAngularDimRecomputor::setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  ZaDimRecomputor::setDimParams(dim, data);
  // The base class has already run by now; a null dimension ends here quietly, while one of
  // another kind throws.
  if (!dim) return;
  ZaDb3PointAngularDimension* angular = ZaDb3PointAngularDimension::cast(dim).get();
  if (!angular) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbAngularDimensionObjectContextData> scaleData = ZaDbAngularDimensionObjectContextData::cast(data);
  if (scaleData) scaleData->setArcPoint(m_defPoint);
  else angular->setArcPoint(m_defPoint);
}

void Za3PointAngularDimRecomputor::updateMeasurement(ZaDbDimStyleTableRecord*) {
  Za3PointAngularRecomputorEngine e;
  e.m_centerPoint = m_centerPoint;
  e.m_arcPoint = m_defPoint;
  e.m_defPoint1 = m_xLine1Point;
  e.m_defPoint2 = m_xLine2Point;
  e.transformBy(ZaGeMatrix3d::worldToPlane(m_normal));
  m_measurement = e.measurement();
}

void Za3PointAngularDimRecomputor::formatMeasurement(ZaString& text, ZaDbDimStyleTableRecord* style) {
  const short zin = getDimazin(style);
  short precision = getDimadec(style);
  if (precision == -1) precision = getDimdec(style);
  const wchar_t decSep = wchar_t(getDimdsep(style));
  const short unit = getDimaunit(style);
  double lower = getDimtm(style), upper = getDimtp(style);
  // Tolerances are in the unit the text shows: surveyor's units show
  // degrees too.
  const double toRadians = unit == 0 || unit == 1 || unit == 4 ? M_PI / 180 : unit == 2 ? M_PI / 200 : 1.0;
  // With unit 0 a tolerance of 0.5 becomes 0.5 * pi / 180, about 0.00873, in radians like
  // m_measurement.
  lower *= toRadians;
  upper *= toRadians;
  const int templ = m_dimensionText.find(L"<>");
  // A dimension text without <> replaces the measurement whole. An empty text also leaves templ
  // below 0, but it still shows the measurement.
  if (!m_dimensionText.isEmpty() && templ < 0) {
    text = m_dimensionText;
    return;
  }
  // Tolerances take precedence over limits, as in the linear text.
  const bool tol = getDimtol(style), limits = getDimlim(style) && !tol;
  formatDimStrWithLimsAndTols(text, limits, tol, m_measurement, unit, lower, upper, zin, getDimtfac(style), precision,
                              0.0, decSep, 0, getDimtxt(style), zin, precision, getDimpost(style), true,
                              getDimalt(style));
  if (const int tolj = getDimtolj(style)) {
    ZaString code;
    code.format(L"\\A%i;", tolj);
    text = code + text;
  }
  if (templ < 0) return;
  ZaString out = m_dimensionText;
  // The alignment code is already part of the text, so it lands where <> stood rather than at the
  // start.
  out.replace(L"<>", text.c_str());
  text = out;
}

// Takes radians whatever the unit: pi / 4 gives 45 with %%d in units 0 and 4, and 50 with g in
// unit 2. An unknown unit leaves the text empty.
void Za3PointAngularDimRecomputor::formatDimStr(ZaString& text, double value, short unit, short precision, double,
                                                short zin, wchar_t decSep, short, bool, bool, double) {
  const bool leading = (zin & 1) != 0, trailing = (zin & 2) != 0;
  text = ZaString();
  switch (unit) {
    case 0:
    case 4:
      formatDimDecStr(text, leading, trailing, precision, value / M_PI * 180, 0.0, decSep);
      text += L"%%d";
      break;
    case 1:
      text = ZaUnitsFormatter::formatA(value, 1, precision, 0, 0, nullptr);
      text.replace(L"d", L"%%d");
      break;
    case 2:
      formatDimDecStr(text, leading, trailing, precision, value * 200 / M_PI, 0.0, decSep);
      text += L"g";
      break;
    case 3:
      formatDimDecStr(text, leading, trailing, precision, value, 0.0, decSep);
      text += L"r";
      break;
    default:
      break;
  }
}

void Za2LineAngularDimRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  ZaDimRecomputor::getDimParams(dim, data);
  const ZaDb2LineAngularDimension* angular = ZaDb2LineAngularDimension::cast(dim).get();
  if (!angular) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbAngularDimensionObjectContextData> scaleData = ZaDbAngularDimensionObjectContextData::cast(data);
  m_arcPoint = scaleData ? scaleData->arcPoint() : angular->arcPoint();
  const ZaDb2LineAngularDimensionImpl* impl = angular->kindImpl();
  // Four members carry two lines here: the first runs between the two m_xLine points, the second
  // between m_centerPoint and m_defPoint.
  m_xLine1Point = impl->m_xLine1Start;
  m_xLine2Point = impl->m_xLine1End;
  m_centerPoint = impl->m_xLine2Start;
  m_defPoint = impl->m_defPoint;
  m_extArcOn = ZaDbDimensionImpl::extArcOn(dim);
}

void Za2LineAngularDimRecomputor::setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  ZaDimRecomputor::setDimParams(dim, data);
  if (!dim) return;
  ZaDb2LineAngularDimension* angular = ZaDb2LineAngularDimension::cast(dim).get();
  if (!angular) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbAngularDimensionObjectContextData> scaleData = ZaDbAngularDimensionObjectContextData::cast(data);
  if (scaleData) scaleData->setArcPoint(m_arcPoint);
  else angular->setArcPoint(m_arcPoint);
}

// Finds the vertex, the radius and the two bounds of the sector that holds the arc point, with
// dir2 counterclockwise from dir1. swapCount tells how often the bounds traded lines;
// buildDimension cares only whether it is odd.
void Za2LineAngularDimRecomputor::calculateBoundVecsRad(ZaGePoint3d& vertex, ZaGeVector3d& dir1, ZaGeVector3d& dir2,
                                                       double& radius, int& swapCount) const {
  namespace a = za_angular_math;
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(m_normal);
  const ZaGePoint3d pa = a::flat(toPlane * m_defPoint), pb = a::flat(toPlane * m_centerPoint);
  const ZaGePoint3d pc = a::flat(toPlane * m_xLine1Point), pd = a::flat(toPlane * m_xLine2Point);
  const ZaGePoint3d pe = a::flat(toPlane * m_arcPoint);
  dir1 = pb - pa;
  dir2 = pd - pc;
  const double c = dir1.x * dir2.y - dir1.y * dir2.x;
  const double scale = std::hypot(dir1.x, dir1.y) * std::hypot(dir2.x, dir2.y);
  // The limit grows with the line lengths, so long lines are judged like short ones. A zero length
  // or a NaN also counts as parallel.
  const bool parallel = !(std::fabs(c) > 1e-12 * scale && scale > 0);
  if (!parallel) {
    const double t = ((pc.x - pa.x) * dir2.y - (pc.y - pa.y) * dir2.x) / c;
    vertex = ZaGePoint3d(pa.x + dir1.x * t, pa.y + dir1.y * t, 0.0);
  } else {
    // With no crossing to use, pd becomes the vertex if it touches an end of the other line,
    // otherwise pc does.
    vertex = pa.isEqualTo(pd) || pb.isEqualTo(pd) ? pd : pc;
  }
  radius = vertex.distanceTo(pe);
  swapCount = 0;
  ZaGeVector3d w = pe - vertex;
  if (parallel && scale > 0) {
    // Parallel lines bound a straight angle: the two bounds point opposite
    // ways, and the sector tests below pick the half of the arc point.
    dir2 = -dir1;
  } else {
    if (a::ccw(dir1, dir2) > a::kPi) std::swap(dir1, dir2), ++swapCount;
    // Brings the bounds to at most 90 degrees apart: 0 and 120 become 120 and 180.
    if (a::ccw(dir1, dir2) > a::kPi / 2) {
      const ZaGeVector3d d1 = dir1;
      dir1 = dir2, dir2 = -d1, ++swapCount;
    }
  }
  const auto along = [](const ZaGeVector3d& d, const ZaGeVector3d& v) {
    return !a::zeroLength(d) && !a::zeroLength(v) && (a::sameWay(d, v) || a::sameWay(d, -v));
  };
  // An arc point on one of the lines sits on the border of two sectors; a nudge of 0.01 radian
  // settles the choice. The radius was taken earlier and is not affected.
  if (along(dir1, w)) w = a::rot(w, -0.01);
  else if (along(dir2, w)) w = a::rot(w, 0.01);
  const auto between = [&] {
    return dir1.x * w.y - dir1.y * w.x >= 0 && w.x * dir2.y - w.y * dir2.x >= 0;
  };
  if (between()) return;
  // Tries the opposite sector. Its bounds lie on the same lines in the same order, so no swap is
  // counted.
  dir1 = -dir1, dir2 = -dir2;
  if (between()) return;
  const ZaGeVector3d d1 = dir1;
  // Turns to a neighbouring sector. With bounds at 0 and 60 and the arc point at 120, this gives
  // 240 to 360, which fails, and the final reversal gives 60 to 180, an angle of 120.
  dir1 = dir2, dir2 = -d1, ++swapCount;
  if (between()) return;
  dir1 = -dir1, dir2 = -dir2;
}

void Za2LineAngularDimRecomputor::updateMeasurement(ZaDbDimStyleTableRecord*) {
  ZaGePoint3d vertex;
  ZaGeVector3d dir1, dir2;
  double radius = 0.0;
  int swaps = 0;
  calculateBoundVecsRad(vertex, dir1, dir2, radius, swaps);
  m_measurement = std::fabs(za_angular_math::unsignedAngle(dir1, dir2));
}
