// The linetype redirector: settings to both linetypers, routing to the one
// that draws the current linetype.
#include "gi/linetype/GiLinetypeRedirImpl.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/ZaError.h"

namespace {
// Puts two linetypers behind one conveyor node: a plain one made in the constructor and a complex
// one made at the first switch to it. Settings go out through forBoth, and the context and
// deviations are also kept here so that createComplex can repeat them to the late one. setLinetype
// asks the plain linetyper first, and the flags it returns decide which of the two becomes
// m_pActive. switchTo makes that change and then updates the link. Both linetypers list the same
// sources and share one destination.
ZaRxObjectPtr zaGiLtRedirCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiLinetypeRedirImpl, ZaGiLinetypeRedirImpl>::createObject().detach(),
                       kZaRxObjAttach);
}

// A linetyper made by the class registered under `name`.
ZaSmartPtr<ZaGiLinetyper> zaGiLtRedirMake(const wchar_t* name) {
  ZaRxDictionary* classes = zarxClassDictionaryPointer();
  // A missing dictionary and an unregistered name both end as a null entry, so the one test on cls
  // covers both.
  ZaRxObjectPtr entry = classes ? classes->getAt(ZaString(name)) : ZaRxObjectPtr();
  ZaRxClass* cls = static_cast<ZaRxClass*>(entry.get());
  if (!cls) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaGiLinetyper> made = ZaGiLinetyper::cast(cls->create().get());
  if (made.isNull()) throw ZaError(eNotThatKindOfClass);
  return made;
}
}  // namespace

// TODO-INTEGRATION: waits for the complex linetyper's class to derive from;
// registered under the plain linetyper's class until then.
ZA_DEFINE_MEMBERS_EX(ZaGiLinetypeRedir, ZaGiLinetyper, L"ZaGiLinetypeRedir", zaGiLtRedirCreate)

ZaGiLinetypeRedirImpl::ZaGiLinetypeRedirImpl() {
  // The linetyper class has to be registered before a redirector is made.
  if (!ZaGiLinetyper::desc()) throw ZaError(eNotInitializedYet);
  m_pPlain = ZaGiLinetyper::cast(ZaGiLinetyper::desc()->create().get());
  if (m_pPlain.isNull()) throw ZaError(eNotThatKindOfClass);
  m_pActive = m_pPlain.get();
}

ZaGiLinetypeRedirImpl::~ZaGiLinetypeRedirImpl() {
  // The linetypers list the sources too; they go first so that the sources
  // end pointing at the empty geometry, not at a linetyper.
  for (ZaGiConveyorOutput* source : m_sources) {
    m_pPlain->input().removeSourceNode(*source);
    // m_pComplex stays null until a complex linetype has been set.
    if (!m_pComplex.isNull()) m_pComplex->input().removeSourceNode(*source);
  }
}

void ZaGiLinetypeRedirImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  m_pContext = pDrawContext;
  forBoth([&](ZaGiLinetyper& l) { l.setDrawContext(pDrawContext); });
}

void ZaGiLinetypeRedirImpl::setDeviation(const ZaGeDoubleArray& deviations) {
  m_deviations = deviations;
  forBoth([&](ZaGiLinetyper& l) { l.setDeviation(deviations); });
}

void ZaGiLinetypeRedirImpl::setDeviation(const ZaGiDeviation* pDeviation) {
  m_pDeviation = pDeviation;
  forBoth([&](ZaGiLinetyper& l) { l.setDeviation(pDeviation); });
}

std::uint32_t ZaGiLinetypeRedirImpl::setLinetype(ZaDbStub* linetypeId, double scale, double generationCriteria,
                                                 double scaleMultiplier) {
  // The plain linetyper resolves the linetype even when it will not draw it, because its flags
  // pick the route.
  const std::uint32_t flags = m_pPlain->setLinetype(linetypeId, scale, generationCriteria, scaleMultiplier);
  if (flags & ZaGiLinetyper::kComplex) {
    if (m_direction != kToDgLinetyper) switchTo(kToDgLinetyper);
    // The plain linetyper stops early on a complex linetype, so the same arguments go to the
    // complex one and its flags are the answer.
    return m_pActive->setLinetype(linetypeId, scale, generationCriteria, scaleMultiplier);
  }
  if (m_direction != kToLinetyper) switchTo(kToLinetyper);
  return flags;
}

void ZaGiLinetypeRedirImpl::enable() {
  forBoth([](ZaGiLinetyper& l) { l.enable(); });
}

void ZaGiLinetypeRedirImpl::disable() {
  forBoth([](ZaGiLinetyper& l) { l.disable(); });
}

void ZaGiLinetypeRedirImpl::setAnalyticLinetypingCircles(bool on) {
  forBoth([&](ZaGiLinetyper& l) { l.setAnalyticLinetypingCircles(on); });
}

void ZaGiLinetypeRedirImpl::setAnalyticLinetypingComplexCurves(bool on) {
  forBoth([&](ZaGiLinetyper& l) { l.setAnalyticLinetypingComplexCurves(on); });
}

void ZaGiLinetypeRedirImpl::enableCache() {
  forBoth([](ZaGiLinetyper& l) { l.enableCache(); });
}

void ZaGiLinetypeRedirImpl::disableCache() {
  forBoth([](ZaGiLinetyper& l) { l.disableCache(); });
}

void ZaGiLinetypeRedirImpl::clearCache() {
  forBoth([](ZaGiLinetyper& l) { l.clearCache(); });
}

ZaGiLinetypeTraits& ZaGiLinetypeRedirImpl::dgLinetypeTraits() {
  // The traits belong to the complex linetyper, so they can be had once a switch has made it.
  if (m_pComplex.isNull()) throw ZaError(eNullObjectPointer);
  return m_pComplex->linetypeTraits();
}

// Brings a new complex linetyper level with the plain one. A setting forwarded by a setter must be
// repeated here too, or it is lost when it was made before the first switch.
void ZaGiLinetypeRedirImpl::createComplex() {
  // A throw here leaves m_pActive and m_direction as they were, since switchTo changes them later.
  m_pComplex = zaGiLtRedirMake(L"ZaGiDgLinetyper");
  ZaGiLinetyper& c = *m_pComplex;
  c.setDrawContext(m_pContext);
  if (!m_deviations.isEmpty()) c.setDeviation(m_deviations);
  c.setDeviation(m_pDeviation);
  if (m_pPlain->enabled())
    c.enable();
  else
    c.disable();
  c.setAnalyticLinetypingCircles(m_pPlain->isAnalyticLinetypingCircles());
  c.setAnalyticLinetypingComplexCurves(m_pPlain->isAnalyticLinetypingComplexCurves());
  if (m_pPlain->cacheEnabled())
    c.enableCache();
  else
    c.disableCache();
  c.output().setDestGeometry(*m_pDestGeom);
  for (ZaGiConveyorOutput* source : m_sources) c.input().addSourceNode(*source);
}

void ZaGiLinetypeRedirImpl::switchTo(Direction direction) {
  if (direction == m_direction) return;
  if (direction == kToLinetyper) {
    m_pActive = m_pPlain.get();
  } else if (direction == kToDgLinetyper) {
    if (m_pComplex.isNull()) createComplex();
    m_pActive = m_pComplex.get();
  }
  // m_pActive and m_direction both hold the new choice before updateLink runs.
  m_direction = direction;
  updateLink();
}

void ZaGiLinetypeRedirImpl::addSourceNode(ZaGiConveyorOutput& sourceNode) {
  noteSourceAdded(sourceNode);
  forBoth([&](ZaGiLinetyper& l) { l.input().addSourceNode(sourceNode); });
  m_sources.append(&sourceNode);
  ZaGiConveyorGeometry* g = optionalGeometry();
  // Written last because adding the source to the linetypers can change its destination. A null
  // optionalGeometry sends the source straight to the destination geometry.
  sourceNode.setDestGeometry(g ? *g : *m_pDestGeom);
}

// The removed output keeps the destination it has.
void ZaGiLinetypeRedirImpl::removeSourceNode(ZaGiConveyorOutput& sourceNode) {
  ZaGiConveyorOutputPtrArray::size_type i = 0;
  if (!m_sources.find(&sourceNode, i)) return;
  // Read before the linetypers let go of the source, as their removal resets the destination.
  ZaGiConveyorGeometry& kept = sourceNode.destGeometry();
  forBoth([&](ZaGiLinetyper& l) { l.input().removeSourceNode(sourceNode); });
  m_sources.removeAt(i);
  noteSourceRemoved(sourceNode);
  sourceNode.setDestGeometry(kept);
}

void ZaGiLinetypeRedirImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  forBoth([&](ZaGiLinetyper& l) { l.output().setDestGeometry(destGeometry); });
  // Kept for a complex linetyper made later, and set before updateLink so that the links use the
  // new destination.
  m_pDestGeom = &destGeometry;
  updateLink();
}
