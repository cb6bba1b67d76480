// The model-to-view processor: transforms between model, eye and output
// coordinates, the model transform stack, clip boundaries and deviations.
#include "gi/clip/GiClipBoundary.h"
#include "gi/vectorizer/GiModelToViewProcImpl.h"
#include "runtime/base/ThreadsCounter.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"

namespace {
// detach() gives up the reference of the new object and kZaRxObjAttach takes it over, so the count
// is not raised a second time.
ZaRxObjectPtr zaGiModelToViewProcCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiModelToViewProcImpl, ZaGiModelToViewProc>::createObject().detach(),
                       kZaRxObjAttach);
}

// modelToWorldTransform returns a reference, so the empty-stack case needs an identity matrix that
// outlives the call.
const ZaGeMatrix3d kZaGiMtvIdentity;

// The Valid bits guard cached inverse matrices. SectioningOn is the caller's switch, while
// SectioningActive says that a connector really wants output. The Linked bits record which clipper
// outputs are connected, so that each link is added and removed once.
enum ZaGiMtvFlags : std::uint32_t {
  kZaGiMtvEyeToWorldValid = 0x01,
  kZaGiMtvEyeToModelValid = 0x02,
  kZaGiMtvWorldToEyeNotIdentity = 0x04,
  kZaGiMtvWorldToModelValid = 0x08,
  kZaGiMtvSectioningActive = 0x10,
  kZaGiMtvSectioningOn = 0x20,
  kZaGiMtvSectionOutputLinked = 0x40,
  kZaGiMtvCuttingOutputLinked = 0x80,
};
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiModelToViewProc, ZaRxObject, L"ZaGiModelToViewProc", zaGiModelToViewProcCreate)

double ZaGiDeviationImpl::value(ZaGiDeviationType type) const {
  // The unsigned cast lets one comparison reject negative types as well as those past the end;
  // with five values, 0 to 4 pass and 5 throws.
  if (std::uint32_t(type) >= m_values.length()) throw ZaError(eInvalidIndex);
  return m_values[std::uint32_t(type)];
}

// The point arrives in model coordinates, so the top of the model stack takes it to world space
// before the world deviation sees it. Without a world deviation the stored value for the type is
// used and the point plays no part.
double ZaGiModelDeviationImpl::deviation(ZaGiDeviationType type, const ZaGePoint3d& point) const {
  const ZaGeMatrix3d* top = m_pModelStack && !m_pModelStack->empty() ? &m_pModelStack->back() : nullptr;
  const double d = m_pWorld ? m_pWorld->deviation(type, top ? *top * point : point) : value(type);
  return top ? d * top->scale() : d;
}

// Takes an eye-space point to world space through the owner's inverse view before asking the world
// deviation; without an owner the point is passed on unchanged.
double ZaGiEyeDeviationImpl::deviation(ZaGiDeviationType type, const ZaGePoint3d& point) const {
  if (!m_pWorld) return value(type);
  return m_pWorld->deviation(type, m_pOwner ? m_pOwner->eyeToWorldTransform() * point : point);
}

// Both deviation objects get pointers into this processor, so they follow later changes of the
// model stack and the view without being told.
ZaGiModelToViewProcImpl::ZaGiModelToViewProcImpl() {
  m_worldValues.resize(5, 0.0);
  m_modelDeviation.m_pModelStack = &m_modelStack;
  m_eyeDeviation.m_pOwner = this;
  // Clipped geometry, sections and cuttings all leave through this one transform. These three
  // links are permanent; what changes later is whether anything is fed into the clipper.
  m_clipToOutputXform.input().addSourceNode(m_clipper.output());
  m_clipToOutputXform.input().addSourceNode(m_sectionConnector.output());
  m_clipToOutputXform.input().addSourceNode(m_cuttingConnector.output());
  m_sectionConnector.setExternalClippedGeometryOutputInterface(&m_clipper.nativeClippingGeometryInterface());
  m_cuttingConnector.setExternalClippedGeometryOutputInterface(&m_clipper.nativeClippingGeometryInterface());
}

// The clipper and the connectors must be unlinked while both ends still exist, and the flags tell
// which links were made.
ZaGiModelToViewProcImpl::~ZaGiModelToViewProcImpl() {
  if (m_procFlags & kZaGiMtvSectionOutputLinked) m_sectionConnector.input().removeSourceNode(m_clipper.sectionOutput(nullptr));
  if (m_procFlags & kZaGiMtvCuttingOutputLinked) m_cuttingConnector.input().removeSourceNode(m_clipper.cuttingOutput(nullptr));
  m_clipStages.clear();
  m_clipper.clearClipping(true);
  // The log ends with an end record, written while the stream is held.
  disableClippingDebugLog();
}

void ZaGiModelToViewProcImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  m_pDrawContext = pDrawContext;
  m_modelToEyeXform.setDrawContext(pDrawContext);
  m_eyeToModelXform.setDrawContext(pDrawContext);
  m_clipToOutputXform.setDrawContext(pDrawContext);
  m_clipper.setDrawContext(pDrawContext);
  m_sectionConnector.setDrawContext(pDrawContext);
  m_cuttingConnector.setDrawContext(pDrawContext);
}

// The destination is remembered because pushing the first clip boundary and popping the last one
// route the geometry anew. It is kept by address, so it must outlive its use here, and it must be
// set before the first boundary is pushed, since that push dereferences it.
void ZaGiModelToViewProcImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  m_pDestGeometry = &destGeometry;
  if (m_clipStages.empty()) {
    m_modelToEyeXform.output().setDestGeometry(destGeometry);
    m_eyeToModelXform.output().setDestGeometry(destGeometry);
  } else {
    m_clipToOutputXform.output().setDestGeometry(destGeometry);
  }
}

// The three node matrices for the current view, model stack and clipping.
void ZaGiModelToViewProcImpl::updateXform() {
  // The flag saves a matrix product when the view is the identity.
  const bool viewed = (m_procFlags & kZaGiMtvWorldToEyeNotIdentity) != 0;
  if (m_modelStack.empty()) m_modelToEye = viewed ? m_worldToEye : ZaGeMatrix3d();
  else m_modelToEye = viewed ? m_worldToEye * m_modelStack.back() : m_modelStack.back();
  // Without clipping there is no later node, so each transform must go all the way to output
  // coordinates by itself.
  if (m_clipStages.empty()) {
    m_modelToEyeXform.setTransform(m_eyeToOutput * m_modelToEye);
    m_eyeToModelXform.setTransform(m_eyeToOutput);
    return;
  }
  // Whichever space is used for clipping, the transform before the clipper times the one after it
  // must equal the full model-to-output transform. The clipping space only decides where that
  // product is split.
  switch (m_clippingSpace) {
    case kClipInEye:
      m_modelToEyeXform.setTransform(m_modelToEye);
      // Input of this node is already in eye coordinates, so nothing is left to do before an
      // eye-space clipper.
      m_eyeToModelXform.setTransform(ZaGeMatrix3d());
      m_clipToOutputXform.setTransform(m_eyeToOutput);
      break;
    case kClipInWorld:
      // Goes to eye space and back to world, so that what is left is the model transform; the last
      // node then applies view and output together.
      m_modelToEyeXform.setTransform(eyeToWorldTransform() * m_modelToEye);
      m_eyeToModelXform.setTransform(eyeToWorldTransform());
      m_clipToOutputXform.setTransform(m_eyeToOutput * m_worldToEye);
      break;
    case kClipInOutput:
      m_modelToEyeXform.setTransform(m_eyeToOutput * m_modelToEye);
      m_eyeToModelXform.setTransform(m_eyeToOutput);
      // The geometry is in output coordinates before it is clipped, so the last node must not
      // transform it again.
      m_clipToOutputXform.setTransform(ZaGeMatrix3d());
      break;
    default: break;
  }
}

void ZaGiModelToViewProcImpl::setEyeToOutputTransform(const ZaGeMatrix3d& xfm) {
  m_eyeToOutput = xfm;
  updateXform();
}

// The axes describe the eye in world space, so eye-to-world comes directly from them and is valid
// at once; world-to-eye is its inverse. The old flag is read first because viewChanged overwrites
// it.
void ZaGiModelToViewProcImpl::setView(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis,
                                      const ZaGeVector3d& yAxis, const ZaGeVector3d& zAxis) {
  const bool wasNotIdentity = (m_procFlags & kZaGiMtvWorldToEyeNotIdentity) != 0;
  m_eyeToWorld.setCoordSystem(origin, xAxis, yAxis, zAxis);
  m_procFlags |= kZaGiMtvEyeToWorldValid;
  m_worldToEye = m_eyeToWorld.inverse();
  viewChanged(wasNotIdentity);
}

// The mirror case of setView: world-to-eye is given, and its inverse is put off until
// eyeToWorldTransform needs it. For an identity view the inverse is known, so it is stored at
// once.
void ZaGiModelToViewProcImpl::setWorldToEyeTransform(const ZaGeMatrix3d& xfm) {
  const bool wasNotIdentity = (m_procFlags & kZaGiMtvWorldToEyeNotIdentity) != 0;
  m_worldToEye = xfm;
  if (xfm.isEqualTo(ZaGeMatrix3d(), ZaGeContext::gZeroTol)) {
    m_eyeToWorld = ZaGeMatrix3d();
    m_procFlags |= kZaGiMtvEyeToWorldValid;
  } else {
    m_procFlags &= ~std::uint32_t(kZaGiMtvEyeToWorldValid);
  }
  viewChanged(wasNotIdentity);
}

// Brings the not-identity flag in line with m_worldToEye and then refreshes what depends on the
// view. The callers must have stored the new matrix already. The zero tolerance makes even a tiny
// deviation from identity count as a real view.
void ZaGiModelToViewProcImpl::viewChanged(bool wasNotIdentity) {
  const bool notIdentity = !m_worldToEye.isEqualTo(ZaGeMatrix3d(), ZaGeContext::gZeroTol);
  m_procFlags = notIdentity ? (m_procFlags | kZaGiMtvWorldToEyeNotIdentity)
                            : (m_procFlags & ~std::uint32_t(kZaGiMtvWorldToEyeNotIdentity));
  // Identity to identity changes nothing; a change into, out of or between real views has to go
  // on.
  if (!notIdentity && !wasNotIdentity) return;
  // Only the eye-to-model inverse is dropped, because world-to-model depends on the model stack
  // alone.
  m_procFlags &= ~std::uint32_t(kZaGiMtvEyeToModelValid);
  updateXform();
}

// Computes the inverse on first use and caches it. The call writes members although it is const,
// so threads sharing one processor must not make that first call at the same time.
const ZaGeMatrix3d& ZaGiModelToViewProcImpl::eyeToWorldTransform() const {
  if (!(m_procFlags & kZaGiMtvEyeToWorldValid)) {
    m_eyeToWorld = m_worldToEye.inverse();
    m_procFlags |= kZaGiMtvEyeToWorldValid;
  }
  return m_eyeToWorld;
}

// Cached like the world inverse, but built from m_modelToEye, which updateXform refreshes; a
// change of view or of model stack clears the flag.
const ZaGeMatrix3d& ZaGiModelToViewProcImpl::eyeToModelTransform() const {
  if (!(m_procFlags & kZaGiMtvEyeToModelValid)) {
    m_eyeToModel = m_modelToEye.inverse();
    m_procFlags |= kZaGiMtvEyeToModelValid;
  }
  return m_eyeToModel;
}

// Each entry holds the product of all transforms up to it: pushing A and then B stores A and A*B.
// The top is therefore the full model-to-world transform, and a pop restores the previous one
// without any inverse.
void ZaGiModelToViewProcImpl::pushModelTransform(const ZaGeMatrix3d& xfm) {
  m_modelStack.push_back(m_modelStack.empty() ? xfm : m_modelStack.back() * xfm);
  m_procFlags &= ~std::uint32_t(kZaGiMtvEyeToModelValid | kZaGiMtvWorldToModelValid);
  updateXform();
}

// Pushes and pops must balance; a pop on an empty stack throws.
void ZaGiModelToViewProcImpl::popModelTransform() {
  if (m_modelStack.empty()) throw ZaError(eInvalidIndex);
  m_modelStack.pop_back();
  m_procFlags &= ~std::uint32_t(kZaGiMtvEyeToModelValid | kZaGiMtvWorldToModelValid);
  updateXform();
}

// The reference points into the stack, so it must not be kept across a push or pop.
const ZaGeMatrix3d& ZaGiModelToViewProcImpl::modelToWorldTransform() const {
  return m_modelStack.empty() ? kZaGiMtvIdentity : m_modelStack.back();
}

// An empty stack gives the identity. The cache survives view changes and is dropped by
// pushModelTransform and popModelTransform.
const ZaGeMatrix3d& ZaGiModelToViewProcImpl::worldToModelTransform() const {
  if (!(m_procFlags & kZaGiMtvWorldToModelValid)) {
    m_worldToModel = m_modelStack.empty() ? ZaGeMatrix3d() : m_modelStack.back().inverse();
    m_procFlags |= kZaGiMtvWorldToModelValid;
  }
  return m_worldToModel;
}

// Adds one clip stage, placed by the model transform and view in force at this moment; viewChanged
// does not recompute stages that are already there. The first stage also puts the clipper between
// the transforms and the destination.
void ZaGiModelToViewProcImpl::pushClipBoundary(const ZaGiClipBoundary* pBoundary,
                                               const ZaGiAbstractClipBoundary* pClipInfo) {
  // Once a stage has left nothing visible, further pushes are only counted. If two more follow the
  // emptying push, the count is 3; two pops bring it back to 1 and the third removes the stage.
  if (!m_clipStages.empty() && m_clipStages.back().nEmptyPushes > 0) {
    ++m_clipStages.back().nEmptyPushes;
    return;
  }
  // A multi boundary gets no stage of its own; its members become the stages.
  if (pClipInfo && pClipInfo->type() == ZaGiAbstractClipBoundary::kMulti)
    return pushMultiBoundary(pBoundary, *static_cast<const ZaGiMultiClipBoundary*>(pClipInfo));
  ClipStage stage;
  // Read from right to left: out of clip space, then back through the block reference. The next
  // line adds the model stack to reach world space.
  stage.clipToWorld = pBoundary->m_xInverseBlockRefXForm * pBoundary->m_xToClipSpace.inverse();
  if (!m_modelStack.empty()) stage.clipToWorld = m_modelStack.back() * stage.clipToWorld;
  ZaGeMatrix3d toClipper;
  // The boundary must end up in the same space as the geometry that updateXform sends to the
  // clipper, so these cases have to match the ones there.
  switch (m_clippingSpace) {
    case kClipInEye: toClipper = m_worldToEye * stage.clipToWorld; break;
    case kClipInWorld: toClipper = stage.clipToWorld; break;
    case kClipInOutput: toClipper = m_eyeToOutput * m_worldToEye * stage.clipToWorld; break;
    default: break;
  }
  // The clipper's stage and the entry in m_clipStages are added together, and popClipBoundary
  // removes them together.
  m_clipper.pushClipStage(pBoundary, pClipInfo, &toClipper);
  m_clipStages.push_back(stage);
  // An emptying stage returns before any output or node is linked; the count of 1 tells
  // popClipBoundary that there is no such link to undo.
  if (m_clipper.isEmptyClipSet()) {
    m_clipStages.back().nEmptyPushes = 1;
    return;
  }
  if (pClipInfo && pClipInfo->type() == ZaGiAbstractClipBoundary::kPlanar)
    takeStageOutputs(m_clipStages.back(), *static_cast<const ZaGiPlanarClipBoundary*>(pClipInfo));
  // Later stages find the clipper already in the path, so the wiring below is done for the first
  // one only.
  if (m_clipStages.size() != 1) return;
  m_clipper.input().addSourceNode(m_modelToEyeXform.output());
  m_clipper.input().addSourceNode(m_eyeToModelXform.output());
  m_clipToOutputXform.output().setDestGeometry(*m_pDestGeometry);
  m_clipper.setDeviation(&m_eyeDeviation);
  // Needed now that a stage exists, because the transforms have to stop at the clipping space
  // instead of going on to the output.
  updateXform();
}

// Pushes each non-null member with the shared boundary and notes the number on the last stage, so
// that one pop can take them all back. Three members that leave something visible give three
// stages, the last with nMultiPushes 3.
void ZaGiModelToViewProcImpl::pushMultiBoundary(const ZaGiClipBoundary* pBoundary, const ZaGiMultiClipBoundary& multi) {
  std::int32_t pushed = 0;
  for (const ZaGiAbstractClipBoundary* member : multi.m_clipBoundaries) {
    if (!member) continue;
    pushClipBoundary(pBoundary, member);
    ++pushed;
  }
  if (pushed) m_clipStages.back().nMultiPushes += pushed;
}

namespace {
// An output of a planar boundary for one stage: shared while one thread
// draws, else a clone of the same class.
template <class Output>
ZaSmartPtr<Output> zaGiMtvStageOutput(const ZaSmartPtr<Output>& shared) {
  if (shared.isNull() || zaThreadsCounter().count() < 2) return shared;
  // clone() returns a general object pointer, so the cast checks that the copy has the wanted
  // output type; a null or foreign copy throws.
  ZaRxObjectPtr copy = shared->clone();
  Output* typed = copy.isNull() ? nullptr : dynamic_cast<Output*>(copy.get());
  if (!typed) throw ZaError(eNotThatKindOfClass);
  return ZaSmartPtr<Output>(typed);
}
}  // namespace

// Runs after the clipper has received its stage, since switchClipperOutputs takes the stage number
// from the clipper. Without any output the stage keeps null pointers, and the pop then leaves the
// connectors alone.
void ZaGiModelToViewProcImpl::takeStageOutputs(ClipStage& stage, const ZaGiPlanarClipBoundary& planar) {
  if (planar.m_pSectionGeometryOutput.isNull() && planar.m_pCuttedGeometryOutput.isNull()) return;
  stage.pSectionOutput = zaGiMtvStageOutput(planar.m_pSectionGeometryOutput);
  stage.pCuttingOutput = zaGiMtvStageOutput(planar.m_pCuttedGeometryOutput);
  switchClipperOutputs(stage.pSectionOutput.get(), stage.pCuttingOutput.get(), true);
}

// Undoes one push. The checks go from counted empty pushes, through a group of multi members, to
// the removal of a real stage.
void ZaGiModelToViewProcImpl::popClipBoundary() {
  if (m_clipStages.empty()) throw ZaError(eNotApplicable);
  ClipStage& last = m_clipStages.back();
  if (last.nEmptyPushes >= 2) {
    --last.nEmptyPushes;
    return;
  }
  if (last.nMultiPushes) {
    // The count is set to zero before the nested pops; otherwise the first of them would find it
    // again and the recursion would not end.
    const std::int32_t n = std::exchange(last.nMultiPushes, 0);
    for (std::int32_t i = 0; i < n; ++i) popClipBoundary();
    return;
  }
  const bool emptied = last.nEmptyPushes > 0;
  // Must come before popClipStage, because the entries to remove are found by the number of the
  // clipper's top stage.
  if (!last.pSectionOutput.isNull() || !last.pCuttingOutput.isNull()) switchClipperOutputs(nullptr, nullptr, false);
  // With the last linked stage gone, both transforms write straight to the destination again.
  if (m_clipStages.size() == 1 && !emptied) {
    m_clipper.input().removeSourceNode(m_modelToEyeXform.output());
    m_clipper.input().removeSourceNode(m_eyeToModelXform.output());
    m_modelToEyeXform.output().setDestGeometry(*m_pDestGeometry);
    m_eyeToModelXform.output().setDestGeometry(*m_pDestGeometry);
  }
  m_clipper.popClipStage();
  m_clipStages.pop_back();
  // Runs after the entry is removed, because updateXform chooses its matrices by whether stages
  // remain.
  updateXform();
}

void ZaGiModelToViewProcImpl::flushSections() {
  m_clipper.flushSection(m_sectionConnector.isClosedSectionsOutputEnabled(),
                         m_sectionConnector.isOpenedSectionsOutputEnabled(), true);
}

void ZaGiModelToViewProcImpl::switchClipperOutputs(ZaGiSectionGeometryOutput* pSection,
                                                   ZaGiCuttedGeometryOutput* pCutting, bool bAdd) {
  // Sections collected so far are flushed before the entries change, so they go out through the
  // outputs they were collected for.
  if (isSectioningEnabled() && (pSection || (m_procFlags & kZaGiMtvSectionOutputLinked))) flushSections();
  // Zero-based number of the top stage, 2 for three stages; the clipper must still hold the stage
  // when its outputs are removed.
  const std::uint32_t stage = m_clipper.numClipStages() - 1;
  if (bAdd) {
    if (pSection) m_sectionConnector.addEntry(pSection, stage);
    if (pCutting) m_cuttingConnector.addEntry(pCutting, stage);
  } else {
    // A connector gives up its newest entry only if it belongs to this stage. A stage with a
    // section output alone thus leaves the cutting entries of earlier stages in place.
    for (ZaGiMultiGeometryClipConnector* c : {&static_cast<ZaGiMultiGeometryClipConnector&>(m_sectionConnector),
                                              &static_cast<ZaGiMultiGeometryClipConnector&>(m_cuttingConnector)})
      if (c->newestEntryStage() == std::int64_t(stage)) c->removeEntry();
  }
  turnOnSectioning();
}

// Compares what each connector wants with the Linked flags and adds or removes only the links that
// differ, so repeated calls are harmless. While sectioning is off, the connectors are not asked
// and count as not wanting output.
void ZaGiModelToViewProcImpl::turnOnSectioning() {
  const bool on = (m_procFlags & kZaGiMtvSectioningOn) != 0;
  const bool sectionWanted = on && m_sectionConnector.setupDrawableProcessing();
  const bool cuttingWanted = on && m_cuttingConnector.setupDrawableProcessing();
  const bool sectionLinked = (m_procFlags & kZaGiMtvSectionOutputLinked) != 0;
  if (sectionWanted && !sectionLinked) {
    m_sectionConnector.input().addSourceNode(m_clipper.sectionOutput(&m_sectionConnector));
    m_procFlags |= kZaGiMtvSectionOutputLinked;
  } else if (sectionLinked && !sectionWanted) {
    // Flushed while the link still exists, or the collected sections could no longer reach the
    // connector.
    flushSections();
    m_sectionConnector.input().removeSourceNode(m_clipper.sectionOutput(nullptr));
    m_procFlags &= ~std::uint32_t(kZaGiMtvSectionOutputLinked);
  }
  const bool cuttingLinked = (m_procFlags & kZaGiMtvCuttingOutputLinked) != 0;
  if (cuttingWanted && !cuttingLinked) {
    m_cuttingConnector.input().addSourceNode(m_clipper.cuttingOutput(&m_cuttingConnector));
    m_procFlags |= kZaGiMtvCuttingOutputLinked;
  } else if (cuttingLinked && !cuttingWanted) {
    m_cuttingConnector.input().removeSourceNode(m_clipper.cuttingOutput(nullptr));
    m_procFlags &= ~std::uint32_t(kZaGiMtvCuttingOutputLinked);
  }
  m_procFlags = (sectionWanted || cuttingWanted) ? (m_procFlags | kZaGiMtvSectioningActive)
                                                 : (m_procFlags & ~std::uint32_t(kZaGiMtvSectioningActive));
}

// Without entries only the flag changes; the links follow when switchClipperOutputs adds an output
// and calls turnOnSectioning.
void ZaGiModelToViewProcImpl::switchSectioning(bool bOn) {
  if (bOn == ((m_procFlags & kZaGiMtvSectioningOn) != 0)) return;
  m_procFlags = bOn ? (m_procFlags | kZaGiMtvSectioningOn) : (m_procFlags & ~std::uint32_t(kZaGiMtvSectioningOn));
  if (m_sectionConnector.hasEntries() || m_cuttingConnector.hasEntries()) turnOnSectioning();
}

// Needs both the switch and at least one entry; unlike the SectioningActive flag, it does not ask
// whether the connectors want output.
bool ZaGiModelToViewProcImpl::isSectioningEnabled() const {
  return (m_procFlags & kZaGiMtvSectioningOn) &&
         (m_sectionConnector.hasEntries() || m_cuttingConnector.hasEntries());
}

void ZaGiModelToViewProcImpl::initGeometryClipStatus() {
  if (!m_clipStages.empty()) m_clipper.clearClipStatus();
}

// Reduces the clipper's status bits to 0, 1 or 2. Bit 0x10 wins over 0x08, so 0x18 gives 2, 0x08
// gives 1 and neither gives 0. The early return leaves the status as it was, even when bClear is
// set.
std::uint32_t ZaGiModelToViewProcImpl::getGeometryClipStatus(bool bIgnore, bool bClear) {
  if (m_clipStages.empty() || bIgnore || m_clipper.allStagesSectioning()) return 0;
  const std::uint32_t s = m_clipper.clipStatus();
  if (bClear) m_clipper.clearClipStatus();
  if (s & 0x10) return 2;
  return (s & 0x08) ? 1 : 0;
}

// The pointer is stored, not the object, so the deviation must outlive its use here. Null makes
// the model and eye deviations fall back to their stored values.
void ZaGiModelToViewProcImpl::setWorldDeviation(const ZaGiDeviation* pDeviation) {
  m_modelDeviation.m_pWorld = m_eyeDeviation.m_pWorld = pDeviation;
  m_pWorldDeviation = pDeviation;
}

// Copies the values into both deviation objects and clears their world pointers, so that they
// answer from the values; the processor itself then stands as the world deviation.
void ZaGiModelToViewProcImpl::setWorldDeviation(const ZaGeDoubleArray& deviations) {
  m_modelDeviation.m_values = m_eyeDeviation.m_values = m_worldValues = deviations;
  m_modelDeviation.m_pWorld = m_eyeDeviation.m_pWorld = nullptr;
  m_pWorldDeviation = this;
}

// Does nothing if a log is already open. kCreateAlways replaces an existing file, and if the file
// cannot be created, logging stays off.
void ZaGiModelToViewProcImpl::enableClippingDebugLog(const ZaString& fileName) {
  if (!m_pClipLog.isNull()) return;
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) return;
  m_pClipLog = services->createFile(fileName, Zav::kFileWrite, Zav::FileShareMode(0x20), Zav::kCreateAlways);
  if (!m_pClipLog.isNull()) m_clipper.enableLogging(m_pClipLog.get());
}

void ZaGiModelToViewProcImpl::disableClippingDebugLog() {
  // The clipper has to stop using the stream before the reference to it is dropped.
  m_clipper.disableLogging();
  m_pClipLog.release();
}
