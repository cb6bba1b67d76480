// The complex string's chain as a polyline of the geometry interface.
#include "dgn/elements/curves/ZaGiPolylineImplForDgComplexString.h"

#include <cmath>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "runtime/rx/ZaError.h"

ZaGiPolylineImplForDgComplexString::ZaGiPolylineImplForDgComplexString(const ZaDgBulgePolyline& chain)
    : m_normal(chain.normal), m_bulges(chain.bulges) {
  ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(m_normal);
  m_planeToWorld = ZaGeMatrix3d::planeToWorld(m_normal);
  for (const ZaGePoint3d& p : chain.points) {
    ZaGePoint3d q = toPlane * p;
    m_points.emplace_back(q.x, q.y);
    m_elevation = q.z;
  }
  m_bulges.resize(m_points.empty() ? 0 : m_points.size() - 1, 0.0);
}

ZaGePoint3d ZaGiPolylineImplForDgComplexString::toWorld(const ZaGePoint2d& p) const {
  return m_planeToWorld * ZaGePoint3d(p.x, p.y, m_elevation);
}

void ZaGiPolylineImplForDgComplexString::getPointAt(std::uint32_t index, ZaGePoint2d& point) const {
  if (index >= m_points.size()) throw ZaError(eInvalidIndex);
  point = m_points[index];
}

double ZaGiPolylineImplForDgComplexString::getBulgeAt(std::uint32_t index) const {
  if (index >= m_points.size()) throw ZaError(eInvalidIndex);
  return index < m_bulges.size() ? m_bulges[index] : 0.0;
}

bool ZaGiPolylineImplForDgComplexString::hasBulges() const {
  for (double b : m_bulges)
    if (std::fabs(b) > 1e-10) return true;
  return false;
}

ZaGiPolyline::SegType ZaGiPolylineImplForDgComplexString::segType(std::uint32_t index) const {
  if (index >= m_points.size()) throw ZaError(eInvalidIndex);
  if (m_points.size() == 1) return kPoint;
  if (index + 1 >= m_points.size()) return kEmpty;
  if (m_points[index].isEqualTo(m_points[index + 1])) return kCoincident;
  return std::fabs(m_bulges[index]) > 1e-10 ? kArc : kLine;
}

void ZaGiPolylineImplForDgComplexString::getLineSegAt(std::uint32_t index, ZaGeLineSeg2d& line) const {
  if (index + 1 >= m_points.size()) throw ZaError(eInvalidIndex);
  line.set(m_points[index], m_points[index + 1]);
}

void ZaGiPolylineImplForDgComplexString::getLineSegAt(std::uint32_t index, ZaGeLineSeg3d& line) const {
  if (index + 1 >= m_points.size()) throw ZaError(eInvalidIndex);
  line.set(toWorld(m_points[index]), toWorld(m_points[index + 1]));
}

void ZaGiPolylineImplForDgComplexString::getArcSegAt(std::uint32_t index, ZaGeCircArc2d& arc) const {
  if (segType(index) != kArc) throw ZaError(eInvalidIndex);
  arc = ZaGeCircArc2d(m_points[index], m_points[index + 1], m_bulges[index]);
}

void ZaGiPolylineImplForDgComplexString::getArcSegAt(std::uint32_t index, ZaGeCircArc3d& arc) const {
  ZaGeCircArc2d flat;
  getArcSegAt(index, flat);
  ZaGeInterval range;
  flat.getInterval(range);
  ZaGePoint2d mid = flat.evalPoint((range.lowerBound() + range.upperBound()) / 2.0);
  arc = ZaGeCircArc3d(toWorld(flat.startPoint()), toWorld(mid), toWorld(flat.endPoint()));
}
