// The simplifier as a whole: state, context, deviations, fill decisions and
// the output hooks. Curves, polylines and polygons are in
// GiSimplifierCurves.cpp.
#include "gi/simplifier/GiGeometrySimplifier.h"

#include <vector>

#include "gi/conveyor/GiConveyorContext.h"
#include "gi/conveyor/GiDeviation.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/gi/GiContext.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"

ZaGiGeometrySimplifier::ZaGiGeometrySimplifier() { m_deviations.resize(5, 0.0); }

ZaGiGeometrySimplifier::~ZaGiGeometrySimplifier() = default;

void ZaGiGeometrySimplifier::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  m_pDrawCtx = pDrawContext;
  m_renderMode = 0;
  if (!pDrawContext) {
    m_pTraits = nullptr;
    return;
  }
  if (const ZaGsView* view = pDrawContext->gsView()) m_renderMode = view->renderMode();
  m_pTraits = &pDrawContext->subEntityTraits();
  if (pDrawContext->giContext().fillMode()) m_simplifierFlags &= ~std::uint32_t(kFillModeOff);
  else m_simplifierFlags |= kFillModeOff;
}

double ZaGiGeometrySimplifier::deviation(ZaGiDeviationType type, const ZaGePoint3d& point) const {
  if (m_pDeviation) return m_pDeviation->deviation(type, point);
  if (std::uint32_t(type) >= m_deviations.length()) throw ZaError(eInvalidIndex);
  return m_deviations[std::uint32_t(type)];
}

void ZaGiGeometrySimplifier::setDeviation(const ZaGeDoubleArray& deviations) {
  m_deviations = deviations;
  m_pDeviation = nullptr;
}

double ZaGiGeometrySimplifier::samplingDeviation(ZaGiDeviationType type, const ZaGePoint3d& point) const {
  // A provider answering NaN or a negative value would make the sampler
  // fail; such a deviation is taken as 0, the coarse fixed step.
  const double d = deviation(type, point);
  return d >= 0.0 ? d : 0.0;
}

namespace {
// The fill decision by render mode when neither 0x8000 nor 0x100000 is set.
bool zaGiSimplifierFillByMode(std::int32_t mode, bool fillAlways, std::uint32_t drawFlags, bool fillModeOff,
                              bool& drawEdges) {
  bool filled = false;
  switch (mode) {
    case 0: filled = fillAlways && (!fillModeOff || (drawFlags & 0x2000000)); break;
    case 1: filled = (drawFlags & 0x10) && fillAlways; break;
    case 2: filled = !(drawFlags & 0x10) && fillAlways; drawEdges = true; return filled;
    case 3: case 4: filled = fillAlways; break;
    case 5: case 6: drawEdges = true; return fillAlways;
    default: drawEdges = true; return false;
  }
  drawEdges = !filled;
  return filled;
}
}  // namespace

bool ZaGiGeometrySimplifier::fillMode(bool& drawEdges, bool& secondaryColor) const {
  secondaryColor = false;
  drawEdges = true;
  // Without a context nothing can be filled.
  if (m_renderMode == -1 || !m_pDrawCtx) return false;
  const ZaGiSubEntityTraitsData& traits = m_pDrawCtx->effectiveTraits();
  const std::uint32_t flags = traits.drawFlags();
  const bool fillAlways = traits.fillType() == kZaGiFillAlways;
  if (flags & 0x8000) {
    secondaryColor = fillAlways;
    drawEdges = !fillAlways;
    return fillAlways;
  }
  if (flags & 0x100000) {
    drawEdges = !(fillAlways && m_renderMode == 0);
    return fillAlways;
  }
  return zaGiSimplifierFillByMode(m_renderMode, fillAlways, flags, (m_simplifierFlags & kFillModeOff) != 0, drawEdges);
}

bool ZaGiGeometrySimplifier::fillMode(bool& drawEdges) const {
  bool secondary = false;
  return fillMode(drawEdges, secondary);
}

bool ZaGiGeometrySimplifier::fillMode() const {
  bool drawEdges = false;
  return fillMode(drawEdges);
}

bool ZaGiGeometrySimplifier::shmFillMode(bool& drawEdges, bool& secondaryColor) const {
  secondaryColor = false;
  drawEdges = true;
  if (!m_pTraits || !m_pDrawCtx) return false;
  const std::uint32_t flags = m_pTraits->drawFlags();
  if (flags & (0x8000 | 0x100000 | 0x800000)) return fillMode(drawEdges, secondaryColor);
  const bool noEdges = (flags & 0x8) != 0;
  switch (m_renderMode) {
    case 0: {
      const bool fillAlways = m_pDrawCtx->effectiveTraits().fillType() == kZaGiFillAlways;
      const bool filled = fillAlways && (!(m_simplifierFlags & kFillModeOff) || (flags & 0x2000000));
      drawEdges = !filled;
      return filled;
    }
    case 1: drawEdges = !noEdges; return (flags & 0x10) != 0;
    case 2: drawEdges = !noEdges && !(flags & 0x1000000); return !(flags & 0x10);
    case 3: case 4: drawEdges = (flags & 0x10) && !noEdges; return true;
    case 5: case 6: drawEdges = !noEdges; return true;
    default: return false;
  }
}

bool ZaGiGeometrySimplifier::shmFillMode(bool& drawEdges) const {
  bool secondary = false;
  return shmFillMode(drawEdges, secondary);
}

void ZaGiGeometrySimplifier::setVertexData(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                           const ZaGiVertexData* pVertexData) {
  m_vertexCount = numVertices;
  m_pVertexList = vertexList;
  m_pVertexData = pVertexData;
}

bool ZaGiGeometrySimplifier::polygonWithHolesOut(std::uint32_t, const ZaGePoint3d*, std::uint32_t,
                                                 const std::uint32_t*) {
  return false;
}

void ZaGiGeometrySimplifier::polylineOut(std::int32_t, const ZaGePoint3d*) {}

void ZaGiGeometrySimplifier::polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                        const ZaGeVector3d* pNormal) {
  if (numPoints <= 2) {
    polylineOut(numPoints, vertexList);
    return;
  }
  std::vector<std::int32_t> faceList(std::size_t(numPoints) + 1);
  faceList[0] = numPoints;
  for (std::int32_t i = 0; i < numPoints; ++i) faceList[std::size_t(i) + 1] = i;
  ZaGiFaceData faceData;
  faceData.setNormals(pNormal);
  shellProc(numPoints, vertexList, numPoints + 1, faceList.data(), nullptr, pNormal ? &faceData : nullptr,
            nullptr);
}

void ZaGiGeometrySimplifier::triangleOut(const std::int32_t* vertices, const ZaGeVector3d* pNormal) {
  m_indexedPoints.resize(3);
  for (std::uint32_t i = 0; i < 3; ++i) {
    if (vertices[i] < 0 || vertices[i] >= m_vertexCount) throw ZaError(eInvalidIndex);
    m_indexedPoints[i] = m_pVertexList[vertices[i]];
  }
  polygonOut(3, m_indexedPoints.asArrayPtr(), pNormal);
}

bool ZaGiGeometrySimplifier::ellipArcProc(const ZaGeEllipArc3d&, double) { return false; }

void ZaGiGeometrySimplifier::polylineOut(std::int32_t numPoints, const std::int32_t* vertexIndexList) {
  m_indexedPoints.resize(numPoints > 0 ? std::uint32_t(numPoints) : 0);
  for (std::int32_t i = 0; i < numPoints; ++i) {
    const std::int32_t index = vertexIndexList[i];
    if (index < 0 || index >= m_vertexCount) throw ZaError(eInvalidIndex);
    m_indexedPoints[std::uint32_t(i)] = m_pVertexList[index];
  }
  polylineOut(numPoints, numPoints > 0 ? m_indexedPoints.asArrayPtr() : nullptr);
}

void ZaGiGeometrySimplifier::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                           const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                           const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                           const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  polypointProc2(m_pDrawCtx, numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers,
                 pointSize);
}

void ZaGiGeometrySimplifier::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                           const ZaGeVector3d& dirToNextPoint) {
  rowOfDotsProc2(numPoints, startPoint, dirToNextPoint);
}

ZaGeCircArc3d& ZaGiGeometrySimplifier::tmpCircArc3d() {
  if (!m_pTmpCircArc3d) m_pTmpCircArc3d = std::make_unique<ZaGeCircArc3d>();
  return *m_pTmpCircArc3d;
}

ZaGeEllipArc3d& ZaGiGeometrySimplifier::tmpEllipArc3d() {
  if (!m_pTmpEllipArc3d) m_pTmpEllipArc3d = std::make_unique<ZaGeEllipArc3d>();
  return *m_pTmpEllipArc3d;
}

ZaGiDrawFlagsHelper::ZaGiDrawFlagsHelper(ZaGiSubEntityTraits* pTraits, std::uint32_t setFlags,
                                         std::uint32_t clearFlags) {
  if (!pTraits || (setFlags == 0 && clearFlags == 0)) return;
  const std::uint32_t oldFlags = pTraits->drawFlags();
  const std::uint32_t newFlags = setFlags | (oldFlags & ~clearFlags);
  if (newFlags == oldFlags) return;
  pTraits->setDrawFlags(newFlags);
  m_pTraits = pTraits;
  m_oldFlags = oldFlags;
}

ZaGiDrawFlagsHelper::~ZaGiDrawFlagsHelper() {
  if (m_pTraits) m_pTraits->setDrawFlags(m_oldFlags);
}

ZaGiFillData::ZaGiFillData(ZaGiConveyorContext* pDrawContext, ZaGiSubEntityTraits* pTraits,
                           ZaDb::LineWeight lineWeight, ZaGiFillType fillType)
    : m_lineWeight(lineWeight), m_fillType(fillType), m_pTraits(pTraits), m_pDrawContext(pDrawContext) {
  if (!pTraits) return;
  if (pTraits->fillPlane(m_fillPlane)) m_pFillPlane = &m_fillPlane;
  m_lineWeight = pTraits->lineWeight();
  m_fillType = pTraits->fillType();
}

ZaGiFillData::~ZaGiFillData() { set(m_lineWeight, m_fillType, m_pFillPlane); }

void ZaGiFillData::set(ZaDb::LineWeight lineWeight, ZaGiFillType fillType, const ZaGeVector3d* pFillPlane) {
  if (!m_pTraits) return;
  bool changed = false;
  if (m_pTraits->lineWeight() != lineWeight) {
    m_pTraits->setLineWeight(lineWeight);
    changed = true;
  }
  ZaGeVector3d current;
  const bool planeDiffers = m_pTraits->fillPlane(current) != (pFillPlane != nullptr);
  if (m_pTraits->fillType() != fillType) {
    m_pTraits->setFillType(fillType);
    changed = true;
  }
  if (planeDiffers) {
    m_pTraits->setFillPlane(pFillPlane);
    changed = true;
  }
  if (changed && m_pDrawContext) m_pDrawContext->onTraitsModified();
}
