// The linetyper node: linetype resolution and its cache, the density test
// and the links that let geometry bypass the node.
#include "gi/linetype/GiLinetyperImpl.h"

#include <cmath>

#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiDrawable.h"
#include "linetype/GiCompositeCurve3d.h"
#include "linetype/GiLengthScaledCurve3d.h"
#include "linetype/GiLinetypeWidth.h"
#include "linetype/GiPolylineCurve3d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeLineSeg3d.h"

namespace {
// Turns a linetype id and a scale into a state word, a dash pattern and a prepared applier, and
// decides whether geometry passes through the node or round it. setLinetype resolves the id from
// the cache or from its record, weighs the pattern against the generation criteria and updates the
// links. optionalGeometry returns null while the node is disabled or bypassing. m_state holds the
// linetype's flags together with the node's own bits, so those bits must be put back after each
// resolve.
ZaRxObjectPtr zaGiLinetyperCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiLinetyperImpl, ZaGiLinetyper>::createObject().detach(), kZaRxObjAttach);
}

// These bits belong to the node, not to the linetype: they survive a resolve and are left out of
// the returned flags.
constexpr std::uint32_t kZaGiLtKeptBits = ZaGiLinetyper::kDisabled | ZaGiLinetyper::kCacheEnabled;
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiLinetyper, ZaGiConveyorNode, L"ZaGiLinetyper", zaGiLinetyperCreate)

ZaGiLinetyperImpl::ZaGiLinetyperImpl() {
  ZaRxClass* cls = ZaGiLinetypeApplier::desc();
  if (!cls) throw ZaError(eNotInitializedYet);
  m_pApplier = ZaGiLinetypeApplier::cast(cls->create().get());
  if (m_pApplier.isNull()) throw ZaError(eNotThatKindOfClass);
  m_pThinRanges = std::make_unique<ThinPolygonRanges>();
}

ZaGiLinetyperImpl::~ZaGiLinetyperImpl() = default;

ZaGiConveyorGeometry* ZaGiLinetyperImpl::optionalGeometry() {
  if (!enabled() || bypassing()) return nullptr;
  return static_cast<ZaGiGeometrySimplifier*>(this);
}

ZaGiConveyorGeometry* ZaGiLinetyperImpl::redirectionGeometry() { return optionalGeometry(); }

void ZaGiLinetyperImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  ZaGiConveyorNodeImpl::setDrawContext(pDrawContext);
  ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
}

void ZaGiLinetyperImpl::addSourceNode(ZaGiConveyorOutput& sourceNode) {
  ZaGiConveyorNodeImpl::addSourceNode(sourceNode);
}

void ZaGiLinetyperImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  ZaGiConveyorNodeImpl::setDestGeometry(destGeometry);
}

void ZaGiLinetyperImpl::enable() {
  if (!(m_state & kDisabled)) return;
  m_state &= ~std::uint32_t(kDisabled);
  updateLinks();
}

void ZaGiLinetyperImpl::disable() {
  if (m_state & kDisabled) return;
  m_state |= kDisabled;
  updateLinks();
}

void ZaGiLinetyperImpl::enableCache() {
  if (m_state & kCacheEnabled) return;
  m_state |= kCacheEnabled;
  clearCache();
}

void ZaGiLinetyperImpl::disableCache() {
  if (!(m_state & kCacheEnabled)) return;
  m_state &= ~std::uint32_t(kCacheEnabled);
  clearCache();
}

void ZaGiLinetyperImpl::clearCache() {
  m_cache.clear();
  // Forgetting the id makes the next setLinetype resolve again instead of taking the pattern as
  // current.
  m_pCurrentId = nullptr;
  m_requestedScale = 1.0;
}

double ZaGiLinetyperImpl::patternLength() {
  if (!m_linetype.isPatternLengthValid()) {
    m_linetype.setPatternLength(m_linetype.dashSum());
    m_linetype.setFlags(m_linetype.flags() | ZaGiLinetype::kPatternLengthValid);
  }
  return m_linetype.patternLength();
}

void ZaGiLinetyperImpl::setDashes(const ZaGiLinetypeDashArray& dashes) {
  // The dashes no longer match a record, so the id is dropped.
  m_pCurrentId = nullptr;
  m_linetype.setDashes(dashes);
}

// Fills the state word and the pattern from the record of `id`.
void ZaGiLinetyperImpl::resolveLinetype(ZaDbStub* id) {
  ZaSmartPtr<ZaGiDrawable> drawable;
  if (m_pDrawCtx) drawable = m_pDrawCtx->giContext().openDrawable(id);
  if (drawable.isNull()) {
    m_state = kContinuous;
    m_linetype = ZaGiLinetype();
    return;
  }
  // Overwrites the whole state word, the node's own bits included.
  m_state = drawable->setAttributes(&m_linetypeFace);
  if (!(m_state & 0xe0000) && m_linetype.dashes().isEmpty()) m_state |= kContinuous;
}

void ZaGiLinetyperImpl::decideDensity(double generationCriteria) {
  if (m_state & kContinuous) {
    // With pattern length 0.5 and scale 2 the scaled length is 1: a criterion of 1.5 is too dense,
    // one of 0.8 is not.
    m_state |= kTooDense;
  } else if (generationCriteria > m_scale * patternLength()) {
    m_state |= kTooDense;
  } else {
    m_state &= ~std::uint32_t(kTooDense);
  }
}

void ZaGiLinetyperImpl::resolveCached(ZaDbStub* id, double scale) {
  auto hit = m_cache.find(id);
  if (hit != m_cache.end()) {
    const LTData& e = hit->second;
    m_state = e.flags;
    // setLinetype has already put the requested scale in m_scale, so a factor of 1 needs nothing.
    if (std::fabs(e.scaleFactor - 1.0) > 1e-10) m_scale = scale * e.scaleFactor;
    if (m_state & kComplex) return;
    if (!(m_state & kContinuous)) m_linetype = e.linetype;
    m_pApplier->setLinetypeDirect(e.applierLinetype, m_scale);
    return;
  }
  resolveLinetype(id);
  LTData e;
  e.flags = m_state;
  // The ratio is stored, not the scale, so one entry serves other scales: 3 for a requested 2
  // gives 1.5, and a later request for 4 gives 6.
  e.scaleFactor = std::fabs(m_scale - scale) > 1e-10 ? m_scale / scale : 1.0;
  if (!(m_state & kComplex)) {
    if (!(m_state & kContinuous)) e.linetype = m_linetype;
    m_pApplier->setLinetype(m_linetype, m_scale);
    // Read back so that a later hit can use setLinetypeDirect.
    m_pApplier->getLinetype(e.applierLinetype);
  }
  m_cache.emplace(id, e);
}

std::uint32_t ZaGiLinetyperImpl::setLinetype(ZaDbStub* linetypeId, double scale, double generationCriteria,
                                             double /*scaleMultiplier*/) {
  const std::uint32_t old = m_state;
  const bool cached = (m_state & kCacheEnabled) != 0;
  if (linetypeId != m_pCurrentId || scale != m_requestedScale) {
    // Resolving may change m_scale, while m_requestedScale keeps the caller's value for the next
    // comparison.
    m_scale = m_requestedScale = scale;
    if (cached)
      resolveCached(linetypeId, scale);
    else
      resolveLinetype(linetypeId);
    m_pCurrentId = linetypeId;
    m_state = (m_state & ~kZaGiLtKeptBits) | (old & kZaGiLtKeptBits);
  }
  if (m_state & kComplex) return m_state & ~kZaGiLtKeptBits;
  // Decided on each call, because the criterion can change while id and scale stay the same.
  decideDensity(generationCriteria);
  // With the cache on, resolveCached has already set the applier.
  if (!cached && !bypassing()) m_pApplier->setLinetype(m_linetype, m_scale);
  // With the cache on, a node that was bypassing and still is keeps its links.
  if (!cached || !((old & kBypassMask) && bypassing())) updateLinks();
  return m_state & ~kZaGiLtKeptBits;
}

ZaGeLineSeg3d& ZaGiLinetyperImpl::tmpLineSeg3d() {
  if (!m_pTmpLineSeg) m_pTmpLineSeg = std::make_unique<ZaGeLineSeg3d>();
  return *m_pTmpLineSeg;
}
