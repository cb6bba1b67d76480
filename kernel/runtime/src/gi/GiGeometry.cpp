// Class records and default bodies of the geometry sinks and the view
// queries: each default reduces its call to the abstract primitives.
#include "runtime/gi/GiGeometry.h"

#include <algorithm>

#include "gi/GiRawTriples.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaMemory.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiGeometry, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiWorldGeometry, ZaGiGeometry)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiViewportGeometry, ZaGiGeometry)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiViewport, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiSelfGdiDrawable, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiSelfGiDrawablePE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiPointCloudReceiver, ZaRxObject)

namespace {
/// The scratch points of polyPolygon: one zarxAlloc block, freed on every exit.
class ScratchTriples {
 public:
  ScratchTriples() = default;
  ~ScratchTriples() { zarxFree(m_pData); }
  ScratchTriples(const ScratchTriples&) = delete;
  ScratchTriples& operator=(const ScratchTriples&) = delete;

  /// Room for `need` triples; grows to max(need, 3 * previous) when short.
  ZaGiRawTriple* reserve(std::uint32_t need, std::uint32_t previous) {
    if (need <= m_nCapacity) return m_pData;
    const std::size_t grown = std::max<std::size_t>(need, std::size_t(previous) * 3);
    void* p = zarxAlloc(grown * sizeof(ZaGiRawTriple));
    if (!p) throw ZaError(eOutOfMemory);
    zarxFree(m_pData);
    m_pData = static_cast<ZaGiRawTriple*>(p);
    m_nCapacity = grown;
    return m_pData;
  }

 private:
  ZaGiRawTriple* m_pData = nullptr;
  std::size_t m_nCapacity = 0;
};
}  // namespace

// ----- ZaGiGeometry -----

void ZaGiGeometry::polygon(std::int32_t numVertices, const ZaGePoint3d* vertexList, const ZaGeVector3d*) {
  polygon(numVertices, vertexList);
}

const ZaGiPathNode* ZaGiGeometry::currentGiPath() const { return nullptr; }

void ZaGiGeometry::pushClipBoundary(ZaGiClipBoundary* pBoundary, ZaGiAbstractClipBoundary*) {
  pushClipBoundary(pBoundary);
}

void ZaGiGeometry::polypoint(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor*,
                             const ZaCmTransparency*, const ZaGeVector3d* pNormals,
                             const std::int64_t* pSubEntMarkers, std::int32_t) {
  for (std::int32_t i = 0; i < numPoints; ++i) {
    const ZaGiRawTriple p = ZaGiRaw::triples(vertexList)[i];
    const ZaGiRawTriple twice[2] = {p, p};
    polyline(2, ZaGiRaw::points(twice), pNormals ? ZaGiRaw::vectorAt(pNormals, i) : nullptr,
             pSubEntMarkers ? pSubEntMarkers[i] : -1);
  }
}

void ZaGiGeometry::polypoint(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                             const ZaGeVector3d* pNormals, const std::int64_t* pSubEntMarkers) {
  polypoint(numPoints, vertexList, pColors, nullptr, pNormals, pSubEntMarkers, 0);
}

void ZaGiGeometry::polypoint(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormals,
                             const std::int64_t* pSubEntMarkers) {
  polypoint(numPoints, vertexList, nullptr, nullptr, pNormals, pSubEntMarkers, 0);
}

void ZaGiGeometry::polyPolygon(std::uint32_t numIndicators, const std::uint32_t* pNumPositions,
                               const ZaGePoint3d* pPositions, const std::uint32_t* pNumPoints,
                               const ZaGePoint3d* pPoints, const ZaCmEntityColor*, const std::int32_t*,
                               const ZaCmEntityColor*, const ZaCmTransparency*) {
  ScratchTriples scratch;
  const ZaGiRawTriple* shape = ZaGiRaw::triples(pPoints);
  const ZaGiRawTriple* position = ZaGiRaw::triples(pPositions);
  std::uint32_t previous = 0;
  for (std::uint32_t i = 0; i < numIndicators; ++i) {
    const std::uint32_t nPoints = pNumPoints[i];
    for (std::uint32_t k = 0; k < pNumPositions[i]; ++k, ++position) {
      ZaGiRawTriple* buffer = nPoints ? scratch.reserve(nPoints, previous) : nullptr;
      for (std::uint32_t j = 0; j < nPoints; ++j) buffer[j] = ZaGiRaw::addScaled(shape[j], 1.0, *position);
      polygon(std::int32_t(nPoints), ZaGiRaw::points(buffer));
    }
    shape += nPoints;
    previous = nPoints;
  }
}

void ZaGiGeometry::rowOfDots(std::int32_t numDots, const ZaGePoint3d& startPoint, const ZaGeVector3d& dirToNextDot) {
  const ZaGiRawTriple& origin = ZaGiRaw::triple(startPoint);
  const ZaGiRawTriple& step = ZaGiRaw::triple(dirToNextDot);
  for (std::int32_t i = 0; i < numDots; ++i) {
    const ZaGiRawTriple p = ZaGiRaw::addScaled(origin, double(i), step);
    const ZaGiRawTriple twice[2] = {p, p};
    polyline(2, ZaGiRaw::points(twice), nullptr, -1);
  }
}

bool ZaGiGeometry::brep(const ZaGiBrep&) { return false; }

// ----- world and viewport geometry -----

void ZaGiWorldGeometry::startAttributesSegment() {}

void ZaGiViewportGeometry::ownerDrawDc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&,
                                       const ZaGiSelfGdiDrawable*, bool, bool) {}

// ----- ZaGiViewport and the receiver -----

const ZaRxObject* ZaGiViewport::contextualColors() const { return nullptr; }

ZaDbStub* ZaGiViewport::annotationScaleId() const { return nullptr; }

bool ZaGiPointCloudReceiver::removePointsImpl(std::uint32_t, std::uint64_t) { return false; }
