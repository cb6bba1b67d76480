// The view-bound vectorizer: conveyor, binding to the view, view queries
// with their awareness bits, model transforms and view-dependent geometry.
#include "gs/GiBaseVectorizerImpl.h"

#include <cmath>

#include "runtime/gi/GiContext.h"
#include "gi/nodes/GiConveyorEmbranchment.h"
#include "gi/linetype/GiLinetypeRedir.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "gi/clip/GiOrthoClipper.h"
#include "gs/GiPalette.h"
#include "gi/nodes/GiPostTransform.h"
#include "gi/nodes/GiXform.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsViewImpl.h"
#include "runtime/rx/ZaError.h"

namespace za_gs_vectorizer_impl_detail {
/// A conveyor node of class T made through its run-time class.
template <class T>
T* createNode(ZaRxObjectPtr& holder) {
  // The node is checked before `holder` takes it, so a class that yields no object stops
  // construction instead of leaving a gap in the conveyor. The raw pointer returned owns nothing:
  // it stays usable because `holder` keeps the node alive.
  ZaSmartPtr<T> node = T::createObject();
  if (node.isNull()) throw ZaError(eNotInitializedYet);
  holder = node;
  return node.get();
}
}  // namespace za_gs_vectorizer_impl_detail

// Builds two paths that meet at the linetype node. Linetyped geometry goes through the
// model-to-eye node first; infinite lines go through the clipper instead, because sendInfiniteLine
// has already put them in eye space. From there both pass the post-transform node and enter
// modelToView at its eye input. Geometry with a continuous linetype takes neither path;
// onTraitsModified sends it to the model entry.
ZaGiBaseVectorizerImpl::ZaGiBaseVectorizerImpl() : m_plotStyle(defaultPlotStyleRecord()) {
  using namespace za_gs_vectorizer_impl_detail;
  m_effectivePlotStyle = m_plotStyle;
  m_pModelToEye = createNode<ZaGiXform>(m_modelToEyeRef);
  m_pModelToEye->input().addSourceNode(m_linetypedEntry);
  m_pClipper = createNode<ZaGiOrthoClipperEx>(m_clipperRef);
  m_pClipper->input().addSourceNode(m_infiniteLineEntry);
  m_pRedir = createNode<ZaGiLinetypeRedir>(m_redirRef);
  m_pRedir->enableCache();
  m_pRedir->input().addSourceNode(m_pModelToEye->output());
  m_pRedir->input().addSourceNode(m_pClipper->output());
  m_pPost = createNode<ZaGiPostTransform>(m_postRef);
  m_pPost->input().addSourceNode(m_pRedir->output());
  modelToView().eyeInput().addSourceNode(m_pPost->output());
  m_pEmbranchment = createNode<ZaGiConveyorEmbranchment>(m_embranchmentRef);
  // The embranchment hangs on the vectorizer's own output, so it receives what has come through
  // the conveyor above.
  m_pEmbranchment->input().addSourceNode(output());
  setVectorizerFlags(kSuppressViewportDraw, false);
}

ZaGiBaseVectorizerImpl::~ZaGiBaseVectorizerImpl() {
  m_paletteOverrides.clear();
  m_lineweightOverrides.clear();
}

// Both bases can answer, and the viewport side is asked first, so its answer wins where both know
// the class. The run-time class itself comes from the vectorizer side.
ZaRxObject* ZaGiBaseVectorizerImpl::queryX(const ZaRxClass* c) const {
  if (ZaRxObject* x = ZaGiViewport::queryX(c)) return x;
  return ZaGiBaseVectorizer::queryX(c);
}

ZaRxClass* ZaGiBaseVectorizerImpl::isA() const { return ZaGiBaseVectorizer::isA(); }

// Must run before beginViewVectorization, which throws while no view is bound. Only the view's
// address is kept, so the view has to outlive its use here. The plot style, colour and flag state
// left from an earlier view is reset, and the object-to-device matrix is marked stale because it
// is built from the view's own matrix.
void ZaGiBaseVectorizerImpl::setUp(ZaGsViewImpl& view) {
  m_pView = &view;
  m_flagsA = 0;
  m_plotStyleType = 0;
  m_lastColorIndex = -1;
  m_lastPlotStyleNameId = nullptr;
  m_plotStyle = defaultPlotStyleRecord();
  setVectorizerFlags(kSuppressViewportDraw | kObjectToDeviceValid, false);
}

const ZaGsView* ZaGiBaseVectorizerImpl::gsView() const { return m_pView; }

bool ZaGiBaseVectorizerImpl::isValidId(std::uint32_t viewportId) const { return view().isValidViewportId(viewportId); }

namespace za_gs_vectorizer_impl_detail {
// Null when the view is not a vectorize view or has no device; beginViewVectorization then leaves
// both device-wide flags off.
ZaGsBaseVectorizeDevice* deviceOf(ZaGsViewImpl& view) {
  auto* vectorizeView = dynamic_cast<ZaGsBaseVectorizeView*>(&view);
  return vectorizeView ? vectorizeView->vectorizeDevice() : nullptr;
}

// Looks at the views of the whole device, not just the one being drawn, and compares exactly: a
// single view at 0.5 among others at 1.0 gives true. The result decides whether linetyped geometry
// raises kAwareLinetypeScale.
bool anyViewScalesLinetypes(const ZaGsBaseVectorizeDevice& device) {
  for (int i = 0; i < device.numViews(); ++i)
    if (device.viewAt(i)->getLinetypeScaleMultiplier() != 1.0) return true;
  return false;
}

/// Whether a view of the device filters its drawables otherwise than the
/// drawing context does by default.
bool anyViewFiltersDrawables(const ZaGsBaseVectorizeDevice& device) {
  ZaGiContext* context = device.userGiContext();
  // Without a drawing context the standard filter counts as 0, so a view with a nonzero filter
  // function then differs.
  const std::int64_t standard = context ? std::int64_t(context->drawableFilterFunctionId(nullptr)) : 0;
  for (int i = 0; i < device.numViews(); ++i)
    if (device.viewAt(i)->drawablesFilterFunction() != standard) return true;
  return false;
}
}  // namespace za_gs_vectorizer_impl_detail

// Prepares one pass over the view. The order matters: the context is set before anything reads
// giContext(), and the camera is set in modelToView before its matrix is copied to the
// model-to-eye node. Needs setUp first and is paired with endViewVectorization, which takes the
// draw context back from the nodes.
void ZaGiBaseVectorizerImpl::beginViewVectorization() {
  using namespace za_gs_vectorizer_impl_detail;
  if (!m_pView) throw ZaError(eNullObjectPointer);  // not set up on a view
  setContext(view().userGiContext());
  view().forgetAnnotationScale();  // asked afresh once per pass
  ZaGiBaseVectorizer::beginViewVectorization();
  modelToView().setView(view().target(), view().xVector(), view().upVector(), view().eyeVector());
  // The node holds its own copy of the matrix; without this call linetyped geometry would still be
  // transformed for the previous camera.
  onModelToEyeChanged();
  m_pRedir->setDrawContext(this);
  m_pPost->setDrawContext(this);
  // The flag and the node start the pass in agreement: no linetype set, and
  // isEffectiveLinetypeContinuous answers true at once while the flag stands.
  setVectorizerFlags(kLinetypeContinuous, true);
  m_pRedir->setLinetype(nullptr, 0.0, 0.0, 1.0);
  setFlagsB(0x2, giContext().multiplyByBlockLinetypeScales());
  initWorldDeviation();
  // The linetype, post-transform and embranchment nodes are all handed the same eye deviation
  // object of modelToView.
  m_pRedir->setDeviation(&modelToView().eyeDeviation());
  m_pPost->setDeviation(&modelToView().eyeDeviation());
  m_plotStyleType = std::int32_t(giContext().plotStyleType());
  m_pEmbranchment->setDrawContext(this);
  m_pEmbranchment->setDeviation(&modelToView().eyeDeviation());
  setDrawContextFlags(0x30, true);
  const ZaGsBaseVectorizeDevice* device = deviceOf(view());
  setVectorizerFlags(kViewsScaleLinetypes, device && anyViewScalesLinetypes(*device));
  setVectorizerFlags(kViewsFilterDrawables, device && anyViewFiltersDrawables(*device));
  setVectorizerFlags(kPlotStylesInUse, m_plotStyleType != 0);
  m_lastColorIndex = -1;
  m_setupForEntity = computeSetupForEntity();
}

// Chooses how modelToView learns the allowed deviation. With cached drawables or in perspective it
// gets this object and can ask for a value at a given point. In a parallel view without cached
// drawables the point does not matter, so five values, one for each type 0 to 4, are taken at the
// origin and handed over as a list.
void ZaGiBaseVectorizerImpl::initWorldDeviation() {
  if (view().cachedDrawableCount() != 0) {
    view().initDeviation();
    modelToView().setWorldDeviation(static_cast<const ZaGiDeviation*>(this));
    return;
  }
  if (view().isPerspective()) {
    modelToView().setWorldDeviation(static_cast<const ZaGiDeviation*>(this));
  } else {
    m_worldDeviations.clear();
    // Each call also raises the awareness bit of its type, so filling the list marks all five
    // deviation bits.
    for (int t = 0; t < 5; ++t) m_worldDeviations.push_back(deviation(ZaGiDeviationType(t), ZaGePoint3d()));
    modelToView().setWorldDeviation(m_worldDeviations);
  }
  clearLinetypeCache();
}

// The bits are independent and may combine. Mode 0 gives 0x1; mode 2 gives 0x2, or 0x3 when the
// view is also in a legacy mode; view flag 0x800 adds 0x4, so mode 2 with that flag gives 0x6.
// Mode 1 with none of these gives 0.
std::uint32_t ZaGiBaseVectorizerImpl::computeSetupForEntity() const {
  const int mode = view().renderMode();
  std::uint32_t mask = 0;
  if (mode == 0 || view().isLegacyHiddenMode() || view().isLegacyWireframeMode()) mask |= 0x1;
  if (mode > 1) mask |= 0x2;
  if (view().viewFlags() & 0x800) mask |= 0x4;
  return mask;
}

void ZaGiBaseVectorizerImpl::endViewVectorization() {
  // The base ends its pass first, while the nodes still have their draw context.
  ZaGiBaseVectorizer::endViewVectorization();
  m_pRedir->setDrawContext(nullptr);
  m_pPost->setDrawContext(nullptr);
  // Bit 0x4 holds only during a pass; the other bits stay until the next pass computes the mask
  // again.
  m_setupForEntity &= ~0x4u;
}

// ----- viewport queries -----

ZaGeMatrix3d ZaGiBaseVectorizerImpl::getModelToEyeTransform() const {
  // The bits are raised before the answer is given, to record what the caller came to depend on.
  // The matrix includes the model transform, so that bit is raised too unless draw flag 0x2 is
  // set. The inverse below follows the same rule.
  raiseAware(kAwareWorldToEye | ((drawFlags() & 0x2) ? 0u : std::uint32_t(kAwareModelTransform)));
  return modelToView().modelToEyeTransform();
}

ZaGeMatrix3d ZaGiBaseVectorizerImpl::getEyeToModelTransform() const {
  raiseAware(kAwareWorldToEye | ((drawFlags() & 0x2) ? 0u : std::uint32_t(kAwareModelTransform)));
  return modelToView().eyeToModelTransform();
}

ZaGeMatrix3d ZaGiBaseVectorizerImpl::getWorldToEyeTransform() const {
  raiseAware(kAwareWorldToEye);
  return modelToView().worldToEyeTransform();
}

ZaGeMatrix3d ZaGiBaseVectorizerImpl::getEyeToWorldTransform() const {
  raiseAware(kAwareWorldToEye);
  return modelToView().eyeToWorldTransform();
}

bool ZaGiBaseVectorizerImpl::isPerspective() const { return view().isPerspective(); }

// In a parallel view the point is left as it was, no awareness is raised and the result is false,
// so a caller can use the point either way.
bool ZaGiBaseVectorizerImpl::doPerspective(ZaGePoint3d& point) const {
  if (!view().isPerspective()) return false;
  raiseAware(kAwarePerspective);
  view().doPerspectivePt(point);
  return true;
}

bool ZaGiBaseVectorizerImpl::doInversePerspective(ZaGePoint3d& point) const {
  if (!view().isPerspective()) return false;
  raiseAware(kAwarePerspective);
  view().doInversePerspectivePt(point);
  return true;
}

void ZaGiBaseVectorizerImpl::getNumPixelsInUnitSquare(const ZaGePoint3d& point, ZaGePoint2d& pixelArea,
                                                      bool includePerspective) const {
  // In a perspective view the density varies with the point's place before the camera, so two more
  // bits are raised, whatever `includePerspective` says.
  raiseAware(kAwareViewportPixels | (view().isPerspective() ? kAwareWorldToEye | kAwarePerspective : 0u));
  view().getNumPixelsInUnitSquare(point, pixelArea, includePerspective);
}

ZaGePoint3d ZaGiBaseVectorizerImpl::getCameraLocation() const {
  raiseAware(kAwareCameraLocation);
  return view().position();
}

ZaGePoint3d ZaGiBaseVectorizerImpl::getCameraTarget() const {
  raiseAware(kAwareCameraTarget);
  return view().target();
}

ZaGeVector3d ZaGiBaseVectorizerImpl::getCameraUpVector() const {
  raiseAware(kAwareCameraUpVector);
  return view().upVector();
}

ZaGeVector3d ZaGiBaseVectorizerImpl::viewDir() const {
  raiseAware(kAwareViewDirection);
  return view().eyeVector();
}

std::uint32_t ZaGiBaseVectorizerImpl::viewportId() const { return view().localViewportId(); }

void ZaGiBaseVectorizerImpl::getViewportDcCorners(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const {
  raiseAware(kAwareViewportPixels);
  view().viewportDcCorners(lowerLeft, upperRight);
}

bool ZaGiBaseVectorizerImpl::getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                                                       double& back) const {
  // Both distances are filled even when their plane is off, so read each one only if its flag is
  // true. The result is true when at least one plane clips.
  raiseAware(kAwareClipPlanes);
  clipFront = view().isFrontClipped();
  clipBack = view().isBackClipped();
  front = view().frontClip();
  back = view().backClip();
  return clipFront || clipBack;
}

double ZaGiBaseVectorizerImpl::linetypeScaleMultiplier() const { return view().getLinetypeScaleMultiplier(); }

double ZaGiBaseVectorizerImpl::linetypeGenerationCriteria() const {
  raiseAware(kAwareViewportPixels);
  return view().getLinetypeGenerationCriteria();
}

bool ZaGiBaseVectorizerImpl::layerVisible(ZaDbStub* layerId) const {
  const bool visible = view().isLayerVisible(layerId);
  // Only a negative answer is recorded: a layer that is visible leaves no awareness of frozen
  // layers.
  if (!visible) raiseAware(kAwareFrozenLayers);
  return visible;
}

ZaDbStub* ZaGiBaseVectorizerImpl::annotationScaleId() const {
  raiseAware(kAwareAnnotationScale);
  return view().annotationScaleId();
}

ZaGiRegenType ZaGiBaseVectorizerImpl::regenType() const {
  raiseAware(kAwareRegenType);
  return ZaGiRegenType(view().getRegenType());
}

int ZaGiBaseVectorizerImpl::getRenderMode() const {
  raiseAware(kAwareRenderMode);
  return view().renderMode();
}

double ZaGiBaseVectorizerImpl::deviation(const ZaGiDeviationType type, const ZaGePoint3d& point) const {
  const int t = int(type);
  // Each type has its own bit: type 0 raises kAwareDeviation itself and type 3 that bit shifted
  // left by three. A type outside 0 to 4 raises nothing but is still passed to the view.
  if (t >= 0 && t < 5) raiseAware(std::uint32_t(kAwareDeviation) << t);
  return view().getDeviation(t, point, (vectorizerFlags() & kCachedDeviations) == 0);
}

ZaDbStub* ZaGiBaseVectorizerImpl::viewportObjectId() const {
  raiseAware(kAwareViewportObject);
  return view().viewportObjectId();
}

ZaDbStub* ZaGiBaseVectorizerImpl::visualStyle() const {
  raiseAware(kAwareVisualStyle);
  // TODO-INTEGRATION: waits for the graphics cache, whose visual-style
  // viewport properties come between the traits' style and the view's.
  if (ZaDbStub* own = ZaGiBaseVectorizer::visualStyle()) return own;
  return view().visualStyle();
}

// Gives the reciprocal of the context's scale: 0.02 becomes 50. No scale id, or a scale within
// 1e-10 of zero, gives 1.0, which avoids dividing by zero.
double ZaGiBaseVectorizerImpl::annotationScale() const {
  ZaDbStub* id = view().annotationScaleId();
  if (!id) return 1.0;
  const double s = giContext().getAnnotationScale(id);
  return std::fabs(s) > 1e-10 ? 1.0 / s : 1.0;
}

ZaGeMatrix3d ZaGiBaseVectorizerImpl::modelToWorldTransform() const { return modelToView().modelToWorldTransform(); }

ZaGeMatrix3d ZaGiBaseVectorizerImpl::worldToModelTransform() const { return modelToView().worldToModelTransform(); }

// Computed on first use and kept until setUp or onModelToEyeChanged clears the valid flag. The
// product takes a point from model to world and then to device. The reference is to the kept
// member, so its content changes when the matrix is recomputed after a push or pop.
const ZaGeMatrix3d& ZaGiBaseVectorizerImpl::objectToDeviceMatrix() const {
  if (!(vectorizerFlags() & kObjectToDeviceValid)) {
    m_objectToDevice = view().worldToDeviceMatrix() * modelToView().modelToWorldTransform();
    const_cast<ZaGiBaseVectorizerImpl*>(this)->setVectorizerFlags(kObjectToDeviceValid, true);
  }
  return m_objectToDevice;
}

// ----- model transforms -----

void ZaGiBaseVectorizerImpl::onModelToEyeChanged() {
  // Whatever changes the transforms in modelToView must end here, as the push, the pop and the
  // start of a pass do. Otherwise the node and the object-to-device matrix would go on using the
  // old transform.
  m_pModelToEye->setTransform(modelToView().modelToEyeTransform());
  setVectorizerFlags(kObjectToDeviceValid, false);
}

void ZaGiBaseVectorizerImpl::pushModelTransform(const ZaGeVector3d& normal) {
  pushModelTransform(ZaGeMatrix3d::planeToWorld(normal));
}

void ZaGiBaseVectorizerImpl::pushModelTransform(const ZaGeMatrix3d& xfm) {
  modelToView().pushModelTransform(xfm);
  onModelToEyeChanged();
}

// Undoes the latest push, so pushes and pops must pair up in reverse order.
void ZaGiBaseVectorizerImpl::popModelTransform() {
  modelToView().popModelTransform();
  onModelToEyeChanged();
}
