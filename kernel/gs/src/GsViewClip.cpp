// The viewport clip region of a view and the test of device points
// against it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "gi/clip/GiClipBoundary.h"
#include "gs/GsViewImpl.h"
#include "gs/GsClipBoundaryWithAbstractData.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeTol.h"

namespace zags_viewclip {

// Whether the ray from p along +x meets the edge a-b (ends included).
bool rayHitsEdge(const ZaGePoint2d& p, const ZaGePoint2d& a, const ZaGePoint2d& b, double tol) {
  const double dy = b.y - a.y;
  if (std::fabs(dy) <= tol) return false;  // parallel to the ray
  // Position along the edge where it reaches the ray's height, 0 at a and 1 at b. For a = (0,0), b
  // = (10,10) and p = (3,4), t is 0.4 and the crossing lies at x = 4, to the right of p, so it's a
  // hit. The check above keeps dy away from zero.
  const double t = (p.y - a.y) / dy;
  if (t < -tol || t > 1.0 + tol) return false;
  return a.x + t * (b.x - a.x) >= p.x - tol;
}

std::int64_t roundChecked(double v) {
  const double r = std::round(v);
  // The negated form also catches NaN, for which both comparisons are false. The upper bound is
  // exclusive because 2^63 itself doesn't fit a signed 64-bit integer, while -2^63 does.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) throw ZaError(eArithmeticOverflow);
  return std::int64_t(r);
}

}  // namespace zags_viewclip

using namespace zags_viewclip;

// Points lie in one flat array, contour after contour, and counts gives the length of each. Zero
// or fewer contours removes the region, and counts isn't read then.
void ZaGsViewImpl::setViewportClipRegion(int contours, const int* counts, const ZaGePoint2d* points) {
  const std::size_t n = contours > 0 ? std::size_t(contours) : 0;
  const std::size_t total = n ? std::size_t(std::accumulate(counts, counts + n, 0)) : 0;
  // Setting an equal region again must not invalidate the view. The sizes are compared first so
  // that the element comparisons stay within both arrays.
  if (n == m_clipCounts.size() && std::equal(m_clipCounts.begin(), m_clipCounts.end(), counts) &&
      total == m_clipPoints.size() &&
      (total == 0 || std::memcmp(m_clipPoints.data(), points, total * sizeof(ZaGePoint2d)) == 0))
    return;
  m_clipCounts.assign(counts, counts + n);
  m_clipPoints.assign(points, points + total);
  invalidate();
}

void ZaGsViewImpl::setViewportClipRegion(int contours, const int* counts, const ZaGsDCPoint* points) {
  const std::size_t n = contours > 0 ? std::size_t(contours) : 0;
  const std::size_t total = n ? std::size_t(std::accumulate(counts, counts + n, 0)) : 0;
  std::vector<ZaGePoint2d> converted(total);
  for (std::size_t i = 0; i < total; ++i) converted[i] = ZaGePoint2d(double(points[i].x), double(points[i].y));
  // Passing through the other overload gives device points the same comparison and invalidation.
  setViewportClipRegion(contours, counts, converted.data());
}

void ZaGsViewImpl::viewportClipRegion(std::vector<int>& counts, std::vector<ZaGePoint2d>& points) const {
  counts = m_clipCounts;
  points = m_clipPoints;
}

void ZaGsViewImpl::viewportClipRegion(std::vector<int>& counts, std::vector<ZaGsDCPoint>& points) const {
  counts = m_clipCounts;
  points.clear();
  for (const ZaGePoint2d& p : m_clipPoints) points.push_back({roundChecked(p.x), roundChecked(p.y)});
}

// Without a region the screen rectangle decides, edges included and its corners in either order.
// With one, crossings of all contours are counted together, so a contour inside another cuts a
// hole. For squares 0 to 10 and 4 to 6, the point (5,5) meets x = 6 and x = 10 and is outside,
// while (2,5) meets three edges and is inside.
bool ZaGsViewImpl::pointInViewport(const ZaGePoint2d& p) const {
  if (m_clipCounts.empty()) {
    ZaGsDCPoint a, b;
    screenRect(a, b);
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
  }
  const double tol = ZaGeContext::gTol.equalPoint();
  int hits = 0;
  std::size_t first = 0;
  for (int count : m_clipCounts) {
    for (int k = 0; k < count; ++k)
      if (rayHitsEdge(p, m_clipPoints[first + k], m_clipPoints[first + (k + 1) % count], tol)) ++hits;
    first += std::size_t(count);
  }
  return hits % 2 == 1;
}

// The view stores its own copy, so the caller's boundaries may go away afterwards. A null boundary
// removes the clipping, whatever the abstract one is.
void ZaGsViewImpl::setViewport3dClipping(const ZaGiClipBoundary* boundary,
                                         const ZaGiAbstractClipBoundary* abstractBoundary) {
  if (!boundary) {
    m_viewport3dClipping.reset();
    return;
  }
  auto copy = std::make_shared<ZaGiClipBoundaryWithAbstractData>(*boundary, abstractBoundary);
  // Back clipping is switched off in the stored copy, even if the caller's boundary had it on.
  copy->m_bClippingBack = false;
  m_viewport3dClipping = std::move(copy);
}

// Both results point into the view's copy and must not be kept past the next
// setViewport3dClipping.
const ZaGiClipBoundary* ZaGsViewImpl::viewport3dClipping(const ZaGiAbstractClipBoundary** abstractOut) const {
  if (abstractOut) *abstractOut = m_viewport3dClipping ? m_viewport3dClipping->abstractBoundary() : nullptr;
  return m_viewport3dClipping.get();
}

ZaGiClipBoundaryWithAbstractData::ZaGiClipBoundaryWithAbstractData(const ZaGiClipBoundary& boundary,
                                                                   const ZaGiAbstractClipBoundary* abstractBoundary)
    : ZaGiClipBoundary(boundary), m_abstract(zagsCloneAbstractClipBoundary(abstractBoundary)) {}

namespace za_gs_view_clip_detail {

template <class T>
std::unique_ptr<ZaGiAbstractClipBoundary> copyOf(const ZaGiAbstractClipBoundary& b) {
  // The cast is unchecked: T has to be the class that the boundary's type() stands for.
  return std::make_unique<T>(static_cast<const T&>(b));
}

}  // namespace za_gs_view_clip_detail

// Copies by the concrete type, since copying through the base would lose the derived data. Null
// gives null, and a type not listed gives a new plain base object.
std::unique_ptr<ZaGiAbstractClipBoundary> zagsCloneAbstractClipBoundary(const ZaGiAbstractClipBoundary* b) {
  using namespace za_gs_view_clip_detail;
  if (!b) return nullptr;
  switch (b->type()) {
    case ZaGiAbstractClipBoundary::kInverted: return copyOf<ZaGiInvertedClipBoundary>(*b);
    case ZaGiAbstractClipBoundary::kExtended: return copyOf<ZaGiExtendedClipBoundary>(*b);
    case ZaGiAbstractClipBoundary::kComplex: return copyOf<ZaGiComplexClipBoundary>(*b);
    case ZaGiAbstractClipBoundary::kPlanar: return copyOf<ZaGiPlanarClipBoundary>(*b);
    case ZaGiAbstractClipBoundary::kMulti: return copyOf<ZaGiMultiClipBoundary>(*b);
    default: return std::make_unique<ZaGiAbstractClipBoundary>();
  }
}
