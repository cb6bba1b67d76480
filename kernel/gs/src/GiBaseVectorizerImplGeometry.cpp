// The view-bound vectorizer's geometry: infinite lines clipped to the view,
// shells and meshes, extents, the fill plane and the choice of conveyor
// path by linetype and sectioning.
#include <cmath>

#include "gs/GiBaseVectorizerImpl.h"
#include "gi/linetype/GiLinetypeRedir.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "gi/clip/GiOrthoClipper.h"
#include "gs/GsViewImpl.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace za_gs_vectorizer_geometry_detail {
// Raised as one mask for each xline or ray drawn, since its clipping depends on the view's current
// field, camera and clip planes.
constexpr std::uint32_t kInfiniteLineAwareness = 0x408008;
// When at least one of these draw flags is set, shells and meshes do not raise render mode
// awareness.
constexpr std::uint32_t kSurfaceDrawFlags = 0x10 | 0x8000 | 0x100000 | 0x800000;
constexpr std::uint32_t kFillTypeChangedBit = 0x8;
}  // namespace za_gs_vectorizer_geometry_detail

// The rectangle is centred on the view axis: a field 10 wide and 6 high gives corners (-5, -3) and
// (5, 3). Clip distances are shifted by the camera-to-target distance, so a front clip of 20 with
// the camera 100 away becomes -80.
void ZaGiBaseVectorizerImpl::updateXlineNRayClipper() {
  const double w = view().fieldWidth() * 0.5, h = view().fieldHeight() * 0.5;
  const ZaGePoint2d corners[2] = {ZaGePoint2d(-w, -h), ZaGePoint2d(w, h)};
  const double d = view().position().distanceTo(view().target());
  m_pClipper->set(2, corners, view().isBackClipped(), view().backClip() - d, view().isFrontClipped(),
                  view().frontClip() - d);
}

void ZaGiBaseVectorizerImpl::sendInfiniteLine(const ZaGePoint3d& p1, const ZaGePoint3d& p2, bool isRay) {
  if (!effectivelyVisible() || regenAbort()) return;
  raiseAware(za_gs_vectorizer_geometry_detail::kInfiniteLineAwareness);
  onTraitsModified();
  // Set again for each line, so the clipper follows the view as it is now.
  updateXlineNRayClipper();
  const ZaGeMatrix3d& m = modelToView().modelToEyeTransform();
  // This path does not pass the model-to-eye node, so the transform is applied here. The
  // difference of the points is a vector and takes no translation, only the linear part of the
  // matrix.
  const ZaGePoint3d base = m * p1;
  const ZaGeVector3d dir = m * (p2 - p1);
  ZaGiConveyorGeometry& dest = m_infiniteLineEntry.destGeometry();
  if (isRay) dest.rayProc2(base, dir);
  else dest.xlineProc2(base, dir);
}

void ZaGiBaseVectorizerImpl::xline(const ZaGePoint3d& firstPoint, const ZaGePoint3d& secondPoint) {
  sendInfiniteLine(firstPoint, secondPoint, false);
}

void ZaGiBaseVectorizerImpl::ray(const ZaGePoint3d& basePoint, const ZaGePoint3d& throughPoint) {
  sendInfiniteLine(basePoint, throughPoint, true);
}

// False means draw nothing, with no awareness raised. On true the conveyor path has been chosen
// for the current traits, so callers must read destination() only afterwards.
bool ZaGiBaseVectorizerImpl::beginSurfaceGeometry() {
  if (!effectivelyVisible() || regenAbort()) return false;
  if (!(drawFlags() & za_gs_vectorizer_geometry_detail::kSurfaceDrawFlags)) raiseAware(kAwareRenderMode);
  onTraitsModified();
  return true;
}

void ZaGiBaseVectorizerImpl::shell(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                                   const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData,
                                   const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) {
  if (!beginSurfaceGeometry()) return;
  destination().shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
}

void ZaGiBaseVectorizerImpl::mesh(std::int32_t numRows, std::int32_t numColumns, const ZaGePoint3d* vertexList,
                                  const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                  const ZaGiVertexData* pVertexData) {
  // Sizes are tested first, so an empty mesh neither raises awareness nor switches the path.
  if (numRows < 1 || numColumns < 1 || !beginSurfaceGeometry()) return;
  destination().meshProc(numRows, numColumns, vertexList, pEdgeData, pFaceData, pVertexData);
}

void ZaGiBaseVectorizerImpl::setExtents(const ZaGePoint3d* newExtents) {
  if (!effectivelyVisible() || regenAbort()) return;
  onTraitsModified();
  // Extents go to the model destination, whichever path the linetype selected.
  modelDestination().setExtentsProc(newExtents, true);
}

void ZaGiBaseVectorizerImpl::setFillPlane(const ZaGeVector3d* normal) {
  const bool wasSet = (vectorizerFlags() & kFillPlaneSet) != 0;
  // Compared before the new normal is stored. Setting the same normal twice marks no change;
  // setting one after none, or clearing one, does. The old normal stays stored after clearing, but
  // the flag keeps useFillPlane false.
  if (wasSet != (normal != nullptr) || (normal && *normal != m_fillPlaneNormal))
    setEntityTraitsDataChanged(za_gs_vectorizer_geometry_detail::kFillTypeChangedBit);
  setVectorizerFlags(kFillPlaneSet, normal != nullptr);
  if (normal) m_fillPlaneNormal = *normal;
}

bool ZaGiBaseVectorizerImpl::useFillPlane() const {
  return (vectorizerFlags() & kFillPlaneSet) && !(vectorizerFlags() & kFillPlaneIgnored);
}

void ZaGiBaseVectorizerImpl::setFillType(ZaGiFillType fillType) {
  raiseAware(kAwareRenderMode);
  ZaGiBaseVectorizer::setFillType(fillType);
}

void ZaGiBaseVectorizerImpl::clearLinetypeCache() { m_pRedir->clearCache(); }

// Continuous geometry goes straight to the model entry; the rest takes the entry that leads to the
// linetype node. Drawing methods call this before they fetch a destination.
void ZaGiBaseVectorizerImpl::onTraitsModified() {
  if (isEffectiveLinetypeContinuous()) setCurrentDestination(modelEntry());
  else setCurrentDestination(m_linetypedEntry);
  switchSectioning();
}

void ZaGiBaseVectorizerImpl::switchSectioning() {
  // Selection bit 0x200 asks for sectioning and 0x4 in m_flagsB overrules it. Bit 0x1 remembers
  // the present state, so modelToView is switched only on a change.
  const bool wanted = (effectiveTraits().selectionBits() & 0x200) && !(m_flagsB & 0x4);
  if (wanted == ((m_flagsB & 0x1) != 0)) return;
  if (wanted) raiseAware(kAwareSectioning);
  modelToView().switchSectioning(wanted);
  setFlagsB(0x1, wanted);
}

void ZaGiBaseVectorizerImpl::endSectioning() {
  if (!(m_flagsB & 0x1)) return;
  modelToView().switchSectioning(false);
  setFlagsB(0x1, false);
}

// Tests run from cheap to specific. A null linetype is remembered in the flag, so later calls stop
// at the first test. The plot style's answer is not remembered. Only geometry that will really use
// a linetype raises the scale awareness.
bool ZaGiBaseVectorizerImpl::isEffectiveLinetypeContinuous() const {
  const ZaGiSubEntityTraitsData& traits = effectiveTraits();
  if (vectorizerFlags() & kLinetypeContinuous) return true;
  if (!m_pRedir->enabled()) return true;
  if (!traits.lineType()) {
    const_cast<ZaGiBaseVectorizerImpl*>(this)->setVectorizerFlags(kLinetypeContinuous, true);
    return true;
  }
  if ((vectorizerFlags() & kPlotStylesInUse) && plotStyle().m_linetype != 31) return true;
  if (vectorizerFlags() & kViewsScaleLinetypes) raiseAware(kAwareLinetypeScale);
  return false;
}

void ZaGiBaseVectorizerImpl::detachInfiniteLines(bool detach) {
  // Removed in both cases, so attaching twice still leaves one link and no line is sent through
  // the clipper twice.
  m_pClipper->input().removeSourceNode(m_infiniteLineEntry);
  if (!detach) m_pClipper->input().addSourceNode(m_infiniteLineEntry);
}
