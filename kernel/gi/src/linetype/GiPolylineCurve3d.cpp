// Arc lengths and parameters of the point-list polyline curve.
#include "linetype/GiPolylineCurve3d.h"

#include <algorithm>
#include <cmath>

// Entry i of m_cumulative is the length from point 0 to point i: points (0,0), (3,4), (3,10) give
// 0, 5, 11. The other methods rely on both arrays having the same size.
void ZaGiPolylineCurve3dImpl::set(std::uint32_t numPoints, const ZaGePoint3d* points) {
  m_points.setLogicalLength(0);
  m_cumulative.setLogicalLength(0);
  double sum = 0.0;
  for (std::uint32_t i = 0; i < numPoints; ++i) {
    if (i) sum += points[i].distanceTo(points[i - 1]);
    m_points.append(points[i]);
    m_cumulative.append(sum);
  }
}

// With three points, 1.5 and the end parameter 2 both give segment 1; negative values and NaN give
// 0. Fewer than two points also give 0 although no segment exists, so callers check the size
// first.
std::uint32_t ZaGiPolylineCurve3dImpl::segmentAt(double param) const {
  const std::uint32_t n = m_points.size();
  if (n < 2 || !(param > 0.0)) return 0;
  const std::uint32_t s = std::uint32_t(std::floor(param));
  return std::min(s, n - 2);
}

void ZaGiPolylineCurve3dImpl::getInterval(ZaGeInterval& range) const {
  range.set(0.0, m_points.size() > 1 ? double(m_points.size() - 1) : 0.0);
}

void ZaGiPolylineCurve3dImpl::evaluate(double param, int order, ZaGeVector3d* values) const {
  if (m_points.isEmpty()) {
    for (int i = 0; i <= order; ++i) values[i] = ZaGeVector3d();
    return;
  }
  if (m_points.size() == 1) {
    values[0] = m_points[0].asVector();
    for (int i = 1; i <= order; ++i) values[i] = ZaGeVector3d();
    return;
  }
  const std::uint32_t s = segmentAt(param);
  const ZaGeVector3d d = m_points[s + 1] - m_points[s];
  // The fraction is not clamped, so parameters outside the interval run on along the first or last
  // segment. A segment spans one unit of parameter, which makes the first derivative its whole
  // vector.
  values[0] = (m_points[s] + d * (param - s)).asVector();
  if (order >= 1) values[1] = d;
  for (int i = 2; i <= order; ++i) values[i] = ZaGeVector3d();
}

// Extrapolates as evaluate does, so a parameter before the start gives a negative length.
double ZaGiPolylineCurve3dImpl::lengthAt(double param) const {
  if (m_points.size() < 2) return 0.0;
  const std::uint32_t s = segmentAt(param);
  return m_cumulative[s] + (m_cumulative[s + 1] - m_cumulative[s]) * (param - s);
}

double ZaGiPolylineCurve3dImpl::length(double fromParam, double toParam, double) const {
  return std::fabs(lengthAt(toParam) - lengthAt(fromParam));
}

double ZaGiPolylineCurve3dImpl::length(double) const { return m_cumulative.isEmpty() ? 0.0 : m_cumulative.last(); }

// Past either end the last segment's direction carries on.
double ZaGiPolylineCurve3dImpl::paramAtLength(double datumParam, double length, bool forward, double) const {
  const std::uint32_t n = m_points.size();
  if (n < 2) return datumParam;
  const double target = lengthAt(datumParam) + (forward ? length : -length);
  const double* begin = m_cumulative.asArrayPtr();
  // Finds the last vertex at or before the target. With lengths 0, 5, 11 and target 8, upper_bound
  // stops at 2, s becomes 1 and the result is 1 + 3/6 = 1.5.
  std::uint32_t s = std::uint32_t(std::upper_bound(begin, begin + n, target) - begin);
  s = s == 0 ? 0 : std::min(s - 1, n - 2);
  // Zero-length segments are skipped to the last one at the same length.
  const double segLen = m_cumulative[s + 1] - m_cumulative[s];
  // Avoids a division by zero: lengths 0, 5, 5 with target 5 give 2, the last vertex.
  if (!(segLen > 0.0)) return double(s + 1);
  return s + (target - m_cumulative[s]) / segLen;
}

#include "linetype/GiLengthScaledCurve3d.h"

// Points and derivatives pass through from the wrapped curve unscaled; orders it does not supply
// are filled with zero vectors.
void ZaGiLengthScaledCurve3dImpl::evaluate(double param, int order, ZaGeVector3d* values) const {
  ZaGeVector3dArray derivs;
  values[0] = m_pCurve->evalPoint(param, order, derivs).asVector();
  for (int i = 1; i <= order; ++i) values[i] = std::uint32_t(i) <= derivs.size() ? derivs[i - 1] : ZaGeVector3d();
}

#include "linetype/GiCompositeCurve3d.h"
#include "runtime/rx/ZaError.h"

void ZaGiCompositeCurve3dImpl::clear() {
  m_curves.clear();
  m_cumulative.clear();
}

// The curve is neither copied nor owned, and its length is recorded now. It must outlive its place
// in the chain and not change length afterwards.
void ZaGiCompositeCurve3dImpl::append(const ZaGeCurve3d* pCurve) {
  const double before = m_cumulative.empty() ? 0.0 : m_cumulative.back();
  m_curves.push_back(pCurve);
  m_cumulative.push_back(before + pCurve->length());
}

const ZaGeCurve3d& ZaGiCompositeCurve3dImpl::curveAt(std::uint32_t i) const {
  if (i >= m_curves.size()) throw ZaError(eInvalidIndex);
  return *m_curves[i];
}

// The chain's parameter is arc length from its start. With pieces ending at 5 and 11, parameter 5
// falls at the start of the second piece, or at the end of the first with preferEarlier. Values
// past the end stay with the last piece.
std::uint32_t ZaGiCompositeCurve3dImpl::localParam(double param, double& local, bool preferEarlier) const {
  if (m_curves.empty()) throw ZaError(eInvalidIndex);
  std::uint32_t i = 0;
  const std::uint32_t last = std::uint32_t(m_curves.size() - 1);
  while (i < last && (preferEarlier ? param > m_cumulative[i] : param >= m_cumulative[i])) ++i;
  const double start = i ? m_cumulative[i - 1] : 0.0;
  ZaGeInterval range;
  m_curves[i]->getInterval(range);
  // A piece shorter than the point tolerance (a vertex repeated within
  // rounding) has no direction to measure along: its start stands for it.
  if (!(m_cumulative[i] - start > ZaGeContext::gTol.equalPoint())) {
    local = range.lowerBound();
    return i;
  }
  local = m_curves[i]->paramAtLength(range.lowerBound(), param - start, true, ZaGeContext::gTol.equalPoint());
  return i;
}

void ZaGiCompositeCurve3dImpl::getInterval(ZaGeInterval& range) const { range.set(0.0, length(0.0)); }

// An empty chain throws from localParam before values is touched.
void ZaGiCompositeCurve3dImpl::evaluate(double param, int order, ZaGeVector3d* values) const {
  double local = 0.0;
  const std::uint32_t i = localParam(param, local);
  ZaGeVector3dArray derivs;
  values[0] = m_curves[i]->evalPoint(local, order, derivs).asVector();
  for (int k = 1; k <= order; ++k) values[k] = std::uint32_t(k) <= derivs.size() ? derivs[k - 1] : ZaGeVector3d();
}
