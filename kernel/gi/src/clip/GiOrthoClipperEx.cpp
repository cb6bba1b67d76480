// The staged clipper: registration, stages, linking and queries.
#include <algorithm>
#include <limits>

#include "gi/clip/GiClipBoundary.h"
#include "clip/GiOrthoClipperExStages.h"
#include "clip/GiOrthoClipperExEngine.h"
#include "gi/clip/GiClippedGeometryOutput.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "gi/conveyor/GiConveyorContext.h"
#include "gi/clip/GiOrthoClipperExHelpers.h"
#include "gi/clip/GiOrthoClipperExImpl.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace {
// The reference given up by detach() is taken over by the returned pointer through kZaRxObjAttach,
// so the new object is not counted twice.
ZaRxObjectPtr zaGiOrthoClipperExCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiOrthoClipperExImpl, ZaGiOrthoClipperExImpl>::createObject().detach(),
                       kZaRxObjAttach);
}

// Stands for "no limit" in get(): a Z side that is not clipped is reported as plus or minus this
// value.
constexpr double kZaGiClipMaxDouble = std::numeric_limits<double>::max();

// Sign of a contour by the count given with it, or by nesting among the
// others (odd nesting depth: a hole).
bool zaGiClipIsHole(const std::vector<ZaGiClipStages::Contour>& contours, std::size_t i, std::int32_t count,
                    ZaGiOrthoClipperEx::CountsClassify classify) {
  // By sign, a negative count alone makes a hole and the geometry is not looked at. A mode that is
  // neither by sign nor by inclusion gives no holes, and neither does a single contour, which has
  // nothing to be nested in.
  if (classify == ZaGiOrthoClipperEx::kCCClassifyBySign) return count < 0;
  if (classify != ZaGiOrthoClipperEx::kCCClassifyByInclusion || contours.size() < 2) return false;
  // Contours do not cross, so contour i lies inside another when most of
  // its vertices do (a vertex may touch the other's boundary).
  const auto& pts = contours[i].points;
  // The depth counts the other contours that surround this one. For three nested squares the
  // depths are 0, 1 and 2, so the outermost is filled, the middle one is a hole and the innermost
  // is filled again.
  int depth = 0;
  for (std::size_t k = 0; k < contours.size(); ++k) {
    if (k == i) continue;
    const auto inside = std::count_if(pts.begin(), pts.end(),
                                      [&](const ZaGePoint2d& p) { return contours[k].contains(p.x, p.y); });
    // More than half is required: of 4 vertices, 3 inside count as nested (6 > 4) while 2 do not
    // (4 > 4 is false).
    if (2 * std::size_t(inside) > pts.size()) ++depth;
  }
  return depth % 2 == 1;
}

// The contour of `n` points: a rectangle for two points.
ZaGiClipStages::Contour zaGiClipContour(const ZaGePoint2d* p, std::uint32_t n, const ZaGeMatrix3d* pXform) {
  ZaGiClipStages::Contour c;
  // The two points are opposite corners in either order: (5,1) and (2,4) become (2,1), (5,1),
  // (5,4), (2,4).
  if (n == 2) {
    const double x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
    const double y0 = std::min(p[0].y, p[1].y), y1 = std::max(p[0].y, p[1].y);
    c.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  } else {
    c.points.assign(p, p + n);
  }
  // The transform comes after the rectangle is spelled out, so a rotation turns all four corners.
  // Transforming the two given corners first would produce a different, axis-aligned box.
  if (pXform)
    for (ZaGePoint2d& q : c.points) {
      // Contours live in the XY plane: a point enters the transform with z = 0 and the resulting z
      // is dropped.
      const ZaGePoint3d t = *pXform * ZaGePoint3d(q.x, q.y, 0);
      q.set(t.x, t.y);
    }
  return c;
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiOrthoClipperEx, ZaGiOrthoClipper, L"ZaGiOrthoClipperEx", zaGiOrthoClipperExCreate)

ZaGiOrthoClipperExImpl::ZaGiOrthoClipperExImpl()
    : m_pEngine(std::make_unique<ZaGiClipExNode>()),
      m_stages(std::make_unique<std::vector<ZaGiClipStages::Stage>>()) {
  // The clipper cannot exist without its accumulator, as setDeviation() and setDrawContext() use
  // it without a test. Construction therefore fails when none can be created.
  ZaSmartPtr<ZaGiExtAccum> accum = ZaGiExtAccum::createObject();
  if (accum.isNull()) throw ZaError(eNotInitializedYet);
  m_pExtAccum = accum;
  m_pExtAccum->input().addSourceNode(m_extAccumConnector);
}

ZaGiOrthoClipperExImpl::~ZaGiOrthoClipperExImpl() {
  // Set before the connector is removed, so that an updateLink() set off by the removal does
  // nothing on an object that is being destroyed.
  m_flags |= kSuppressUpdate;
  if (!m_pExtAccum.isNull()) m_pExtAccum->input().removeSourceNode(m_extAccumConnector);
}

std::uint32_t ZaGiOrthoClipperExImpl::numClipStages() const { return std::uint32_t(m_stages->size()); }

// One enabled stage with shapes is enough to keep the clipper in the chain. Disabled stages stay
// in the list and keep their index, but do not count here.
bool ZaGiOrthoClipperExImpl::hasActiveShape() const {
  return std::any_of(m_stages->begin(), m_stages->end(),
                     [](const ZaGiClipStages::Stage& s) { return s.enabled && s.hasShapes(); });
}

ZaGiConveyorGeometry* ZaGiOrthoClipperExImpl::optionalGeometry() { return linkGeometry(); }

// The three-way link: the empty geometry while nothing is visible, the
// clipper while it has work, else straight through (null: the destination).
ZaGiConveyorGeometry* ZaGiOrthoClipperExImpl::linkGeometry() {
  // The order of the tests matters: an empty clip set is recognised before kDisabled is looked at,
  // so it leads to the void geometry whether or not the clipper is disabled.
  if (!(m_flags & kHasStages)) return nullptr;
  if (m_flags & kEmptyClipSet) return &ZaGiEmptyGeometry::kVoid;
  if ((m_flags & kDisabled) || !hasActiveShape()) return nullptr;
  return static_cast<ZaGiGeometrySimplifier*>(this);
}

// While kSuppressUpdate is set the request is dropped, not remembered, so whoever clears the flag
// must call updateLink() afterwards, as set() does.
void ZaGiOrthoClipperExImpl::updateLink() {
  if (!(m_flags & kSuppressUpdate)) ZaGiConveyorNodeImpl::updateLink();
}

void ZaGiOrthoClipperExImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  // Just the address is kept, so the destination has to outlive its use here. It is stored before
  // relinking because a null link means that geometry goes straight to it.
  m_pDestGeom = &destGeometry;
  updateLink();
}

void ZaGiOrthoClipperExImpl::addSourceNode(ZaGiConveyorOutput& sourceNode) {
  ZaGiConveyorNodeImpl::addSourceNode(sourceNode);
}

// Both the simplifier base and the accumulator receive the deviations, so the two work to the same
// tolerances. The other overload and setDrawContext() keep them in step in the same way.
void ZaGiOrthoClipperExImpl::setDeviation(const ZaGeDoubleArray& deviations) {
  ZaGiGeometrySimplifier::setDeviation(deviations);
  m_pExtAccum->setDeviation(deviations);
}

void ZaGiOrthoClipperExImpl::setDeviation(const ZaGiDeviation* pDeviation) {
  ZaGiGeometrySimplifier::setDeviation(pDeviation);
  m_pExtAccum->setDeviation(pDeviation);
}

void ZaGiOrthoClipperExImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
  m_pExtAccum->setDrawContext(pDrawContext);
}

// Builds a stage from raw arrays. The points of all contours lie one after another in `points`,
// and `counts` tells how many belong to each. The stage is a local until pushStage() takes it, so
// an exception thrown while it is being filled leaves the present stages as they were.
void ZaGiOrthoClipperExImpl::pushClipStage(std::uint32_t nCounts, const std::int32_t* counts, std::uint32_t nPoints,
                                           const ZaGePoint2d* points, std::uint32_t flags, CountsClassify classify,
                                           const ZaGeMatrix3d* pXform, std::uint32_t nPlanes,
                                           const ZaGePoint3d* planeOrigins, const ZaGeVector3d* planeNormals) {
  ZaGiClipStages::Stage stage;
  // Planes are stored in the order given. Callers rely on this when they set the marks by index
  // after the push.
  for (std::uint32_t i = 0; i < nPlanes; ++i) {
    ZaGePoint3d origin = planeOrigins[i];
    ZaGeVector3d normal = planeNormals[i];
    if (pXform) {
      origin = *pXform * origin;
      // The transform may scale, so the normal is brought back to unit length.
      normal = (*pXform * normal).normalize();
    }
    stage.planes.push_back({origin, normal, 0});
  }
  std::uint32_t used = 0;
  std::vector<std::int32_t> signs;
  for (std::uint32_t c = 0; c < nCounts; ++c) {
    // Widened to 64 bits before the sign is changed, since the smallest 32-bit value has no
    // positive counterpart in 32 bits. The sum below cannot wrap either, so the check holds before
    // any point is read.
    const std::int64_t loop = counts[c] < 0 ? -std::int64_t(counts[c]) : counts[c];
    if (used + loop > nPoints) throw ZaError(eInvalidIndex);
    const std::uint32_t n = std::uint32_t(loop);
    // A loop of fewer than two points yields no contour, yet its points are still skipped. Counts
    // {4, 1, -3} over 8 points give contours from points 0-3 and 5-7. The sign is stored along
    // with the contour so that signs[i] keeps matching contours[i].
    if (n >= 2) {
      stage.contours.push_back(zaGiClipContour(points + used, n, pXform));
      signs.push_back(counts[c]);
    }
    used += n;
  }
  // A second pass, because nesting can be judged only when all contours are in place.
  for (std::size_t i = 0; i < stage.contours.size(); ++i)
    stage.contours[i].hole = zaGiClipIsHole(stage.contours, i, signs[i], classify);
  stage.inverted = (flags & kCSInverted) != 0;
  pushStage(std::move(stage), flags);
}

// Translates a boundary description into planes and contours for the overload above. pBoundary is
// read without a test and must be given, while a null pClipInfo means a normal boundary. The Z
// limits of pBoundary apply to every kind.
void ZaGiOrthoClipperExImpl::pushClipStage(const ZaGiClipBoundary* pBoundary,
                                           const ZaGiAbstractClipBoundary* pClipInfo, const ZaGeMatrix3d* pXform) {
  const ZaGePoint2d* first = pBoundary->m_Points.isEmpty() ? nullptr : &pBoundary->m_Points.first();
  // The back clip keeps what lies above it, the front clip what lies below.
  const Make2dClippingPlanes zLimits(pBoundary->m_bClippingBack, pBoundary->m_dBackClipZ,
                                     pBoundary->m_bClippingFront, pBoundary->m_dFrontClipZ, first,
                                     ZaGeVector3d::kZAxis);
  std::vector<ZaGePoint3d> origins;
  std::vector<ZaGeVector3d> normals;
  std::vector<std::int32_t> marks;
  for (std::uint32_t i = 0; i < zLimits.count; ++i) {
    origins.push_back(zLimits.planes[i].origin), normals.push_back(zLimits.planes[i].normal);
    marks.push_back(zLimits.planes[i].mark);
  }
  const ZaGiAbstractClipBoundary::BoundaryType kind = pClipInfo ? pClipInfo->type() : ZaGiAbstractClipBoundary::kNormal;
  // Count of the Z limit planes alone, which stand first in the arrays. The planar case appends
  // its own planes behind them.
  const std::size_t limits = origins.size();
  std::uint32_t flags = 0;
  if (kind == ZaGiAbstractClipBoundary::kPlanar) {
    flags = planarStageFlags(*static_cast<const ZaGiPlanarClipBoundary*>(pClipInfo));
    // Planes of the boundary itself get mark 0, so get() does not take them for Z limits. In this
    // case the points of pBoundary do not become a contour.
    for (const ZaGiPlanarClipBoundary::Plane& pl : static_cast<const ZaGiPlanarClipBoundary*>(pClipInfo)->m_clipPlanes)
      origins.push_back(pl.origin), normals.push_back(pl.normal), marks.push_back(0);
    pushClipStage(0, nullptr, 0, nullptr, flags, kCCDontClassify, pXform, std::uint32_t(origins.size()),
                  origins.data(), normals.data());
  } else if (kind == ZaGiAbstractClipBoundary::kExtended || kind == ZaGiAbstractClipBoundary::kComplex) {
    const auto& ext = *static_cast<const ZaGiExtendedClipBoundary*>(pClipInfo);
    // One negative count switches the whole set to classification by sign: {4, -4} has a hole
    // wherever the loops lie, while {4, 4} has one only if one loop is inside the other.
    const bool signedCounts = std::any_of(ext.m_clipBoundaryCounts.begin(), ext.m_clipBoundaryCounts.end(),
                                          [](std::int32_t c) { return c < 0; });
    pushClipStage(ext.m_clipBoundaryCounts.length(), ext.m_clipBoundaryCounts.asArrayPtr(), ext.m_clipBoundary.length(),
                  ext.m_clipBoundary.asArrayPtr(), 0, signedCounts ? kCCClassifyBySign : kCCClassifyByInclusion, pXform,
                  std::uint32_t(limits), origins.data(), normals.data());
  } else {
    const bool inverted = kind == ZaGiAbstractClipBoundary::kInverted;
    const ZaGePoint2dArray& points =
        inverted ? static_cast<const ZaGiInvertedClipBoundary*>(pClipInfo)->m_invBoundary : pBoundary->m_Points;
    const std::int32_t count = std::int32_t(points.length());
    pushClipStage(count ? 1 : 0, &count, std::uint32_t(count), points.asArrayPtr(), inverted ? std::uint32_t(kCSInverted) : 0u,
                  kCCDontClassify, pXform, std::uint32_t(limits), origins.data(), normals.data());
  }
  // The raw overload has no parameter for marks, so they are filled in afterwards. pushStage() has
  // already called markEnginePlanes() while they were still 0, hence the second call.
  for (std::size_t i = 0; i < marks.size(); ++i) m_stages->back().planes[i].mark = marks[i];
  markEnginePlanes();
}

// Derives the stage flags from the outputs attached to the planar boundary. With a section output
// alone that lacks kNotAuxiliary, and nothing attached to either output of the clipper, the result
// is kCSSections, kCSAuxGeometry and kCSDisabled together.
std::uint32_t ZaGiOrthoClipperExImpl::planarStageFlags(const ZaGiPlanarClipBoundary& planar) const {
  const ZaGiClippedGeometryOutput* section = planar.m_pSectionGeometryOutput.get();
  const ZaGiClippedGeometryOutput* cutting = planar.m_pCuttedGeometryOutput.get();
  std::uint32_t flags = (section ? kCSSections : 0u) | (cutting ? kCSCutting : 0u);
  if (!section && !cutting) return flags;
  // A stage none of whose outputs draws outside sectioning is auxiliary:
  // active only while an output is attached.
  const bool notAux = (section && (section->flags() & ZaGiClippedGeometryOutput::kNotAuxiliary)) ||
                      (cutting && (cutting->flags() & ZaGiClippedGeometryOutput::kNotAuxiliary));
  if (notAux) return flags;
  flags |= kCSAuxGeometry;
  // Both outputs must lead to the void geometry for the stage to start disabled; one attached
  // destination keeps it enabled. This is evaluated at the moment of the push.
  if (&m_sectionOutput.destGeometry() == &ZaGiEmptyGeometry::kVoid &&
      &m_cuttingOutput.destGeometry() == &ZaGiEmptyGeometry::kVoid)
    flags |= kCSDisabled;
  return flags;
}

// Common end of every push: stores the stage, mirrors it into the engine, then sets the flags that
// linkGeometry() reads. The relinking comes last because it depends on all of these.
void ZaGiOrthoClipperExImpl::pushStage(ZaGiClipStages::Stage&& stage, std::uint32_t flags) {
  stage.enabled = !(flags & kCSDisabled);
  stage.cutting = (flags & kCSCutting) != 0;
  stage.sections = (flags & kCSSections) != 0;
  stage.aux = (flags & kCSAuxGeometry) && (flags & (kCSSections | kCSCutting));
  // A region of holes only lets nothing through, unless it is inverted.
  const bool noOuter = !stage.contours.empty() &&
                       std::all_of(stage.contours.begin(), stage.contours.end(),
                                   [](const ZaGiClipStages::Contour& c) { return c.hole; });
  // The flag is only ever raised here, since a later stage cannot bring back what this one
  // removes. popClipStage() works it out anew.
  if (noOuter && !stage.inverted) m_flags |= kEmptyClipSet;
  m_stages->push_back(std::move(stage));
  // Mirrored from the stored element, as the argument has been moved from by now.
  mirrorStage(m_stages->back());
  markEnginePlanes();
  setFlag(kSingleStage, m_stages->size() == 1);
  m_flags |= kHasStages;
  updateLink();
}

bool ZaGiOrthoClipperExImpl::popClipStage() {
  if (m_stages->empty()) return false;
  // The reverse order of pushStage(): the engine's copy goes while the stage it mirrors still
  // exists.
  dropMirroredStage();
  m_stages->pop_back();
  setFlag(kSingleStage, m_stages->size() == 1);
  setFlag(kHasStages, !m_stages->empty());
  // The flag does not tell which stage raised it, so the remaining ones are searched. After
  // pushing a stage of holes and then a normal one, the first pop leaves the set empty and the
  // second clears the flag.
  const bool emptySet = std::any_of(m_stages->begin(), m_stages->end(), [](const ZaGiClipStages::Stage& s) {
    return !s.inverted && !s.contours.empty() &&
           std::all_of(s.contours.begin(), s.contours.end(), [](const ZaGiClipStages::Contour& c) { return c.hole; });
  });
  setFlag(kEmptyClipSet, emptySet);
  updateLink();
  return true;
}

void ZaGiOrthoClipperExImpl::clearClipping(bool /*bClearAll*/) {
  while (popClipStage()) {
  }
  updateLink();
}

// Replaces all stages by a single one. Updates are held back meanwhile, so the chain is not
// relinked for the intermediate state without stages.
void ZaGiOrthoClipperExImpl::set(bool bInverted, std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ,
                                 double dLowerZ, bool bClipUpperZ, double dUpperZ) {
  m_flags |= kSuppressUpdate;
  try {
    clearClipping(false);
    const Make2dClippingPlanes zLimits(bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ, nPoints ? points : nullptr,
                                       ZaGeVector3d::kZAxis);
    ZaGePoint3d origins[2];
    ZaGeVector3d normals[2];
    for (std::uint32_t i = 0; i < zLimits.count; ++i)
      origins[i] = zLimits.planes[i].origin, normals[i] = zLimits.planes[i].normal;
    const std::int32_t count = std::int32_t(nPoints);
    // Without points the stage has no contour and clips by its Z planes alone.
    pushClipStage(nPoints ? 1 : 0, &count, nPoints, points, bInverted ? std::uint32_t(kCSInverted) : 0u, kCCDontClassify, nullptr,
                  zLimits.count, origins, normals);
    for (std::uint32_t i = 0; i < zLimits.count; ++i) m_stages->back().planes[i].mark = zLimits.planes[i].mark;
    markEnginePlanes();
  } catch (...) {
    // The old stages are already gone when the push fails, so the link is recomputed for what is
    // left. The flag must be cleared first, or updateLink() would do nothing.
    m_flags &= ~kSuppressUpdate;
    updateLink();
    throw;
  }
  m_flags &= ~kSuppressUpdate;
  updateLink();
}

void ZaGiOrthoClipperExImpl::set(std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ, double dLowerZ,
                                 bool bClipUpperZ, double dUpperZ) {
  set(false, nPoints, points, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
}

void ZaGiOrthoClipperExImpl::set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
                                 double dUpperZ) {
  set(false, points.length(), points.asArrayPtr(), bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
}

// Reports the first stage, and of that the first contour, as stored: a rectangle set by two points
// comes back as four. With no stages the outputs are an empty, unlimited region.
void ZaGiOrthoClipperExImpl::get(bool& bInverted, ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ,
                                 bool& bClipUpperZ, double& dUpperZ) const {
  points.clear();
  bInverted = bClipLowerZ = bClipUpperZ = false;
  dLowerZ = -kZaGiClipMaxDouble;
  dUpperZ = kZaGiClipMaxDouble;
  if (m_stages->empty()) return;
  const ZaGiClipStages::Stage& stage = m_stages->front();
  bInverted = isInverted();
  if (!stage.contours.empty())
    for (const ZaGePoint2d& p : stage.contours.front().points) points.append(p);
  for (const ZaGiClipStages::Plane& pl : stage.planes) {
    // Mark 1 is the lower limit and mark 2 the upper one; planes with another mark are passed
    // over.
    if (pl.mark == 1) bClipLowerZ = true, dLowerZ = pl.origin.z;
    if (pl.mark == 2) bClipUpperZ = true, dUpperZ = pl.origin.z;
  }
}

void ZaGiOrthoClipperExImpl::get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
                                 double& dUpperZ) const {
  bool inverted = false;
  get(inverted, points, bClipLowerZ, dLowerZ, bClipUpperZ, dUpperZ);
}

bool ZaGiOrthoClipperExImpl::isInverted() const {
  // Inversion applies to contours, so a stage made of planes alone is reported as not inverted.
  return !m_stages->empty() && !m_stages->front().contours.empty() && m_stages->front().inverted;
}

void ZaGiOrthoClipperExImpl::enable() {
  m_flags &= ~kDisabled;
  updateLink();
}

void ZaGiOrthoClipperExImpl::disable() {
  m_flags |= kDisabled;
  updateLink();
}

void ZaGiOrthoClipperExImpl::setLimit(ClipLimit clipLimit, std::uint32_t nLimit) {
  if (clipLimit != kClipLimitMemory) throw ZaError(eInvalidIndex);
  // The limit is kept in units of 120 and does not fall below 100 units. Values up to 11999 give
  // 100, which getLimit() returns as 12000; 24100 gives 200 and is returned as 24000.
  m_vertsLimit = nLimit > 11999 ? nLimit / 120 : 100;
}

std::uint32_t ZaGiOrthoClipperExImpl::getLimit(ClipLimit clipLimit) const {
  if (clipLimit != kClipLimitMemory) throw ZaError(eInvalidIndex);
  return m_vertsLimit * 120;
}

// Const, yet the result can be changed: the stages sit behind a pointer, which lets the const
// query and enableClipStage() share the range check.
ZaGiClipStages::Stage& ZaGiOrthoClipperExImpl::stageAt(std::uint32_t nStage) const {
  if (nStage >= m_stages->size()) throw ZaError(eInvalidIndex);
  return (*m_stages)[nStage];
}

void ZaGiOrthoClipperExImpl::enableClipStage(std::uint32_t nStage, bool bEnable) {
  stageAt(nStage).enabled = bEnable;
  // The engine keeps its own copy of the stages and has to follow the change before the link is
  // chosen. Switching off the last active stage takes the clipper out of the chain.
  syncEngineStages();
  updateLink();
}

bool ZaGiOrthoClipperExImpl::isClipStageEnabled(std::uint32_t nStage) const { return stageAt(nStage).enabled; }

// Sums up the status bits gathered by the primitives: 8 when something was cut or when some were
// inside and others outside, 16 when all were outside, 0 when all were inside or nothing was
// recorded.
std::uint32_t ZaGiOrthoClipperExImpl::clipStatus() const {
  if (m_flags & kStatusCrossing) return 8;
  if (!(m_flags & kStatusOutside)) return 0;
  return (m_flags & kStatusInside) ? 8 : 16;
}

int ZaGiOrthoClipperExImpl::checkPointVisibility(const ZaGePoint3d& pt) const {
  if (!(m_flags & kHasStages)) return 1;
  if (m_flags & kEmptyClipSet) return -1;
  // The stages act as an intersection: the point has to lie within every enabled one, and the
  // first that rejects it settles the answer.
  for (const ZaGiClipStages::Stage& s : *m_stages)
    if (s.enabled && !s.contains(pt)) return -1;
  return 1;
}

int ZaGiOrthoClipperExImpl::checkExtentsVisibility(const ZaGeExtents3d& extents) const {
  if (!(m_flags & kHasStages)) return 1;
  if (m_flags & kEmptyClipSet) return -1;
  // The engine's codes differ from those returned here: its 1 (inside) stays 1, its 0 (outside)
  // becomes -1, and anything else means partly visible and becomes 0.
  switch (m_pEngine->clipSpace.checkAABBClip(extents, ExClip::ClipSpace::kCheckPrecise)) {
    case 1: return 1;
    case 0: return -1;
    default: return 0;
  }
}
