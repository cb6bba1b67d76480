// The rectangle intersection detector: set-up, the relation table and the
// detection of polylines and polygons.
#include "gi/clip/GiRectIntersDetectorImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gi/conveyor/GiConveyorContext.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "runtime/rx/ZaError.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace rectinters_detail {
ZaRxObjectPtr create() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiRectIntersDetectorImpl, ZaGiRectIntersDetector>::createObject().detach(),
                       kZaRxObjAttach);
}

// Reads the six codes as digits of a base-3 number, a[0] the highest and b[2] the lowest. For a =
// {0,1,1} and b = {2,1,1} the running value is 0, 1, 4, 14, 43, 130.
int tableIndex(const std::int32_t a[3], const std::int32_t b[3]) {
  return ((((a[0] * 3 + a[1]) * 3 + a[2]) * 3 + b[0]) * 3 + b[1]) * 3 + b[2];
}

// Classifies a segment by the zones of its ends: 0 is a sure miss, 2 a sure hit, and 1 means the
// codes cannot tell and the prism has to cut the segment.
int ruleFor(const std::int32_t a[3], const std::int32_t b[3]) {
  for (int k = 0; k < 3; ++k)
    if (a[k] == b[k] && a[k] != 1) return 0;
  const auto inside = [](const std::int32_t c[3]) { return c[0] == 1 && c[1] == 1 && c[2] == 1; };
  if (inside(a) || inside(b)) return 2;
  int across = 0, within = 0;
  for (int k = 0; k < 3; ++k) {
    across += (a[k] == 0 && b[k] == 2) || (a[k] == 2 && b[k] == 0);
    within += a[k] == 1 && b[k] == 1;
  }
  // Crossing one axis from side to side while staying within the other two must pass through the
  // region, so {0,1,1} to {2,1,1} gives 2. From {0,1,1} to {1,2,1} the segment may cut the corner
  // or miss it, which gives 1.
  return across == 1 && within == 2 ? 2 : 1;
}
}  // namespace rectinters_detail

ZA_DEFINE_MEMBERS_EX(ZaGiRectIntersDetector, ZaGiConveyorNode, L"ZaGiRectIntersDetector", rectinters_detail::create)

ZaGiRectIntersDetectorImpl::ZaGiRectIntersDetectorImpl() {
  m_pPrism = ZaGiOrthoPrismIntersector::createObject();
  if (m_pPrism.isNull()) throw ZaError(eNotInitializedYet);
  fillRelationTable();
}

ZaGiRectIntersDetectorImpl::~ZaGiRectIntersDetectorImpl() { m_pPrism->input().removeSourceNode(m_prismConnector); }

// Undoes tableIndex for the 3^6 = 729 pairs, lowest digit first: 130 decodes to b = {2,1,1}, a =
// {0,1,1}. The digit order here and in tableIndex must change together.
void ZaGiRectIntersDetectorImpl::fillRelationTable() {
  std::int32_t a[3], b[3];
  for (int i = 0; i < 729; ++i) {
    int v = i;
    for (int k = 2; k >= 0; --k) b[k] = v % 3, v /= 3;
    for (int k = 2; k >= 0; --k) a[k] = v % 3, v /= 3;
    m_relationTable[i] = rectinters_detail::ruleFor(a, b);
  }
}

int ZaGiRectIntersDetectorImpl::relation(const std::int32_t a[3], const std::int32_t b[3]) const {
  return m_relationTable[rectinters_detail::tableIndex(a, b)];
}

// Null means there is nothing to test against: equal corners and no Z limit.
ZaGiConveyorGeometry* ZaGiRectIntersDetectorImpl::optionalGeometry() {
  return !m_corners[0].isEqualTo(m_corners[1]) || m_clipLowerZ || m_clipUpperZ ? this : nullptr;
}

void ZaGiRectIntersDetectorImpl::storeCorners(const ZaGePoint2d& a, const ZaGePoint2d& b, bool bClipLowerZ,
                                              double dLowerZ, bool bClipUpperZ, double dUpperZ) {
  m_corners[0] = a, m_corners[1] = b;
  m_clipLowerZ = bClipLowerZ, m_lowerZ = dLowerZ, m_clipUpperZ = bClipUpperZ, m_upperZ = dUpperZ;
}

// Sorts each axis on its own, so (5,1) and (2,4) become (2,1) and (5,4). codes relies on this, as
// it takes m_corners[0] for the minimum.
void ZaGiRectIntersDetectorImpl::finishSet(bool wasActive) {
  for (int k = 0; k < 2; ++k) {
    double& lo = k ? m_corners[0].y : m_corners[0].x;
    double& hi = k ? m_corners[1].y : m_corners[1].x;
    if (lo > hi) std::swap(lo, hi);
  }
  m_pPrism->input().removeSourceNode(m_prismConnector);
  m_pPrism->input().addSourceNode(m_prismConnector);
  m_pPrism->output().setDestGeometry(*m_pDestGeom);
  if ((optionalGeometry() != nullptr) != wasActive) updateLink();
}

void ZaGiRectIntersDetectorImpl::set(const ZaGePoint2d* corners, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
                                     double dUpperZ) {
  // Read before storeCorners overwrites the fields that optionalGeometry looks at; finishSet needs
  // the old state.
  const bool wasActive = optionalGeometry() != nullptr;
  storeCorners(corners[0], corners[1], bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
  m_pPrism->set(2, corners, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
  finishSet(wasActive);
}

void ZaGiRectIntersDetectorImpl::set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ,
                                     bool bClipUpperZ, double dUpperZ) {
  if (points.length() < 2) throw ZaError(eInvalidIndex);
  const bool wasActive = optionalGeometry() != nullptr;
  storeCorners(points[0], points[1], bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
  m_pPrism->set(points, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
  finishSet(wasActive);
}

// The corners come back sorted, not as given to set. A Z value is written only if its limit is on;
// otherwise the caller's variable keeps what it held.
void ZaGiRectIntersDetectorImpl::get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
                                     double& dUpperZ) const {
  points.resize(2);
  points[0] = m_corners[0], points[1] = m_corners[1];
  bClipLowerZ = m_clipLowerZ, bClipUpperZ = m_clipUpperZ;
  if (m_clipLowerZ) dLowerZ = m_lowerZ;
  if (m_clipUpperZ) dUpperZ = m_upperZ;
}

void ZaGiRectIntersDetectorImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  m_pDrawContext = pDrawContext;
  ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
}

void ZaGiRectIntersDetectorImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  m_pDestGeom = &destGeometry;
  updateLink();
  m_pPrism->output().setDestGeometry(destGeometry);
}

// ---- detection ----

void ZaGiRectIntersDetectorImpl::codes(const ZaGePoint3d& p, std::int32_t out[3]) const {
  // The limits themselves count as within: for x from 2 to 5 the values 1, 2, 5 and 6 give 0, 1, 1
  // and 2. A Z limit that is off puts no point outside.
  out[0] = p.x < m_corners[0].x ? 0 : (p.x > m_corners[1].x ? 2 : 1);
  out[1] = p.y < m_corners[0].y ? 0 : (p.y > m_corners[1].y ? 2 : 1);
  out[2] = m_clipLowerZ && p.z < m_lowerZ ? 0 : (m_clipUpperZ && p.z > m_upperZ ? 2 : 1);
}

void ZaGiRectIntersDetectorImpl::hit() { m_pDestGeom->polylineProc(0, nullptr, nullptr, nullptr, -1); }

bool ZaGiRectIntersDetectorImpl::skipMarked() const {
  const ZaGiDrawableDesc* desc = m_pDrawContext ? m_pDrawContext->currentDrawableDesc() : nullptr;
  return desc && desc->isMarkedToSkip();
}

// Looks for a sure hit by table first, which spares cutting doubtful segments that come earlier in
// the line. True means a hit was sent or the drawable is marked to skip; false can also follow
// after the prism was given segments to decide.
bool ZaGiRectIntersDetectorImpl::detectIntersectForPolyline(std::int32_t n, const ZaGePoint3d* points, bool closed) {
  std::int32_t a[3], b[3];
  if (n == 1) {
    codes(points[0], a);
    if (a[0] != 1 || a[1] != 1 || a[2] != 1) return false;
    hit();
    return true;
  }
  // A closed line has one more segment, and i % n leads it back to the start: with n = 4 the last
  // pair is points[3] and points[0]. For n = 0 the next check returns before the modulo.
  const std::int32_t m = closed ? n + 1 : n;
  if (m <= 1 || !points) return false;
  for (std::int32_t i = 1; i < m; ++i) {
    codes(points[i - 1], a), codes(points[i % n], b);
    if (relation(a, b) == 2) return hit(), true;
  }
  for (std::int32_t i = 1; i < m; ++i) {
    codes(points[i - 1], a), codes(points[i % n], b);
    if (relation(a, b) != 1) continue;
    const ZaGePoint3d seg[2] = {points[i - 1], points[i % n]};
    prismGeometry().polylineProc(2, seg, nullptr, nullptr, -1);
    if (skipMarked()) return true;
  }
  return false;
}

// Gives 0 when no contact is found, 1 when a vertex of a lies in b or tested edges meet, and
// otherwise 2 when b starts inside a. Argument order matters: a square a from 0 to 10 around b
// from 4 to 6 gives 2, swapped it gives 1.
int ZaGiRectIntersDetectorImpl::polygonsAreIntersecting(const ZaGePoint2d* a, std::int32_t n, const ZaGePoint2d* b,
                                                        std::int32_t m, const ZaGeTol& tol) {
  if (n <= 2 || m <= 2) return 0;
  const double e = ZaGeContext::gTol.equalPoint();
  const auto box = [](const ZaGePoint2d* p, std::int32_t k, ZaGePoint2d& lo, ZaGePoint2d& hi) {
    lo = hi = p[0];
    for (std::int32_t i = 1; i < k; ++i)
      lo.set(std::min(lo.x, p[i].x), std::min(lo.y, p[i].y)), hi.set(std::max(hi.x, p[i].x), std::max(hi.y, p[i].y));
  };
  ZaGePoint2d aLo, aHi, bLo, bHi;
  box(a, n, aLo, aHi), box(b, m, bLo, bHi);
  if (bLo.x - e > aHi.x || bLo.y - e > aHi.y || aLo.x > bHi.x + e || aLo.y > bHi.y + e) return 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (ZaGeClipUtils::isPointBelongPoly(a[i], b, unsigned(m), tol) != 0) return 1;
  ZaGePoint2d at;
  for (std::int32_t i = 1; i < n; ++i)
    for (std::int32_t j = 1; j < m; ++j)
      if (ZaGeLineSeg2d(a[i - 1], a[i]).intersectWith(ZaGeLineSeg2d(b[j - 1], b[j]), at, tol)) return 1;
  return ZaGeClipUtils::isPointBelongPoly(b[0], a, unsigned(n), tol) != 0 ? 2 : 0;
}

// Brings the region's cut with the loop's plane and the loop itself into the same 2D coordinates.
// The mapped z is dropped, so the loop has to be flat. mapped is appended to and must arrive
// empty; toPlane is handed back for mapping holes.
bool ZaGiRectIntersDetectorImpl::sectionAndLoop(const ZaGeVector3d& normal, std::int32_t n, const ZaGePoint3d* loop,
                                                ZaGePoint2dArray& section, ZaGePoint2dArray& mapped,
                                                ZaGeMatrix3d& toPlane) const {
  const ZaGePlane plane(loop[0], normal);
  toPlane = ZaGeMatrix3d::worldToPlane(plane);
  ZaGeClipUtils::getTruncatedPrismSection(m_corners, 2, section, plane, toPlane, m_clipLowerZ, m_lowerZ,
                                          m_clipUpperZ, m_upperZ, ZaGeContext::gTol);
  if (section.isEmpty()) return false;
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaGePoint3d p = toPlane * loop[i];
    mapped.append(ZaGePoint2d(p.x, p.y));
  }
  return true;
}

bool ZaGiRectIntersDetectorImpl::detectIntersectForPolygon(std::int32_t n, const ZaGePoint3d* points) {
  if (n == 0 || !points || detectIntersectForPolyline(n, points, true)) return n != 0 && points;
  ZaGeVector3d normal;
  if (geCalculateNormal(points, unsigned(n), &normal, ZaGeContext::gTol) != ZaGe::kConditionOk) return false;
  // An upright plane runs along the prism, so without Z limits its section would have no end. Such
  // polygons are reduced to a segment instead.
  if (normal.isPerpendicularTo(ZaGeVector3d::kZAxis)) return detectVerticalPolygon(n, points);
  ZaGePoint2dArray section, mapped;
  ZaGeMatrix3d toPlane;
  if (!sectionAndLoop(normal, n, points, section, mapped, toPlane)) return false;
  if (polygonsAreIntersecting(mapped.getPtr(), n, section.getPtr(), std::int32_t(section.length()),
                              ZaGeContext::gTol) == 0)
    return false;
  hit();
  return true;
}

// Cuts the edges to the Z range, flattens them to XY and merges them into one span. The polygon
// stands upright, so its flattened points share a line.
bool ZaGiRectIntersDetectorImpl::detectVerticalPolygon(std::int32_t n, const ZaGePoint3d* points) {
  if (n <= 1) return false;
  ZaGePoint3d s[2];
  bool any = false;
  for (std::int32_t k = 1; k < n; ++k) {
    ZaGePoint3d lo = points[k - 1], hi = points[k];
    if (hi.z < lo.z) std::swap(lo, hi);
    if ((m_clipLowerZ && m_lowerZ > hi.z) || (m_clipUpperZ && lo.z > m_upperZ)) continue;
    // Slides the lower end up the edge: from z = -1 to z = 3 with the limit at 0 the factor is 1 /
    // 4. hi.z is not below the limit here, so the divisor is positive.
    if (m_clipLowerZ && lo.z < m_lowerZ) lo = lo + (hi - lo) * ((m_lowerZ - lo.z) / (hi.z - lo.z));
    if (m_clipUpperZ && hi.z > m_upperZ) hi = lo + (hi - lo) * ((m_upperZ - lo.z) / (hi.z - lo.z));
    lo.z = hi.z = 0.0;
    if (!any) {
      s[0] = lo, s[1] = hi, any = true;
      continue;
    }
    for (const ZaGePoint3d& p : {lo, hi}) {
      // Not positive for a point between the ends. On a span from 0 to 4, the point 2 gives -4 and
      // is dropped; 6 gives 12 and replaces s[1]; -3 gives 21 and replaces s[0].
      if ((p - s[0]).dotProduct(p - s[1]) <= 0.0) continue;
      if ((s[0] - s[1]).dotProduct(s[0] - p) > 0.0) s[1] = p;
      else s[0] = p;
    }
  }
  if (!any) return false;
  // Picks a height within the limits that are on, such as 5 for 0 to 10, so that X and Y alone
  // decide the test.
  const double z = m_clipLowerZ && m_clipUpperZ ? (m_lowerZ + m_upperZ) / 2
                   : m_clipLowerZ               ? m_lowerZ + 1000
                   : m_clipUpperZ               ? m_upperZ - 1000
                                                : 0.0;
  s[0].z = s[1].z = z;
  return detectIntersectForPolyline(2, s, true);
}
