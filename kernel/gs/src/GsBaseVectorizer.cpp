/*
 * Runs a view's drawables through the base vectorizer and decides for each whether it is drawn and
 * which conveyor outputs receive its geometry. doDraw asks the filter first, then the plot check,
 * and then draws with most errors contained. While a drawable is drawn, a change of traits may
 * turn the main or the secondary output to a void sink. The real destinations are kept in members
 * meanwhile, so the outputs have to be released after each draw, on the normal exit and on the
 * throwing one.
 */
#include "gs/GsBaseVectorizer.h"

#include <new>

#include "gi/nodes/GiConveyorEmbranchment.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "runtime/gi/GiDrawable.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "runtime/gi/GiContext.h"
#include "gi/vectorizer/GiLayerTraitsData.h"
#include "gs/GsViewImpl.h"

ZaGsBaseVectorizer::ZaGsBaseVectorizer() = default;
ZaGsBaseVectorizer::~ZaGsBaseVectorizer() = default;

ZaGiConveyorOutput& ZaGsBaseVectorizer::output() const { return outputEmbranchment().output(); }

ZaGiConveyorOutput& ZaGsBaseVectorizer::secondaryOutput() const { return outputEmbranchment().secondOutput(); }

void ZaGsBaseVectorizer::setUp(ZaGsViewImpl& view) { ZaGiBaseVectorizerImpl::setUp(view); }

void ZaGsBaseVectorizer::beginViewVectorization() {
  initDeviationMultiplier();
  ZaGiBaseVectorizerImpl::beginViewVectorization();
  setEyeToOutputTransform(view().eyeToScreenMatrix());
  m_drawablesFilter = view().drawablesFilterFunction();
  initFading();
  armTiming();
}

void ZaGsBaseVectorizer::endViewVectorization() {
  ZaGiBaseVectorizerImpl::endViewVectorization();
  // With the timer gone and the flag down, renderAbort measures no frame time between passes.
  m_timing.reset();
  setFlagsB(kTimingArmed, false);
}

bool ZaGsBaseVectorizer::regenAbort() const {
  // The flag overrides the base class: while it is set, the holder loops that poll regenAbort run
  // to their end.
  if (vectorizerFlags() & kNoRegenAbort) return false;
  return ZaGiBaseVectorizerImpl::regenAbort();
}

void ZaGsBaseVectorizer::pushMetafileTransform(const ZaGeMatrix3d& xfm, std::uint32_t) {
  // Each entry is already the product of the ones below it: pushing A and then B stores A and A *
  // B. The top alone is therefore the full transform, and a pop brings back A without any inverse.
  m_metafileTransforms.push_back(m_metafileTransforms.empty() ? xfm : m_metafileTransforms.back() * xfm);
}

void ZaGsBaseVectorizer::popMetafileTransform(std::uint32_t) {
  if (!m_metafileTransforms.empty()) m_metafileTransforms.pop_back();
}

ZaGeMatrix3d ZaGsBaseVectorizer::metafileTransform() const {
  return m_metafileTransforms.empty() ? ZaGeMatrix3d() : m_metafileTransforms.back();
}

const ZaGeMatrix3d& ZaGsBaseVectorizer::objectToDeviceMatrix() const { return ZaGiBaseVectorizerImpl::objectToDeviceMatrix(); }

void ZaGsBaseVectorizer::reportUpdateError(ZaDbStub*, const ZaError&) {}

bool ZaGsBaseVectorizer::doDraw(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable) {
  // Raised before the filter is asked, so the mark is made even when the drawable is then
  // rejected.
  if (vectorizerFlags() & kViewsFilterDrawables) raiseAware(0x4000000);
  if (rejectedByFilter(attributeFlags)) return true;
  try {
    const bool done = drawIsolated(attributeFlags, pDrawable);
    releaseWithheldOutputs();
    return done;
  } catch (...) {
    // The draw may have left an output pointing at the void sink; without this, geometry drawn
    // later would be lost there.
    releaseWithheldOutputs();
    throw;
  }
}

/// Asks the drawing context's filter about the current drawable. A
/// top-level drawable that is an entity (0x2) is not asked about; nested
/// drawables are asked with 0x1000000 unless they sit right inside such
/// an entity.
bool ZaGsBaseVectorizer::rejectedByFilter(std::uint32_t attributeFlags) {
  const ZaGiDrawableDesc* desc = currentDrawableDesc();
  if (!m_drawablesFilter || !desc) return false;
  std::uint32_t filterFlags = attributeFlags;
  if (vectorizerFlags() & kDisplayingCache) {
    if (desc->parent) filterFlags |= 0x1000000;
  } else if (!desc->parent) {
    if (attributeFlags & 0x2) return false;
  } else if (desc->parent->parent || !(desc->parent->flags & 0x2)) {
    // A drawable right inside a top-level entity keeps attributeFlags as they are; one level
    // deeper it gains 0x1000000.
    filterFlags |= 0x1000000;
  }
  return (giContext().drawableFilterFunction(std::uint64_t(m_drawablesFilter), currentGiPath(), filterFlags) & 0x1) != 0;
}

/// A compound object on a layer that does not plot is left out of a plot.
bool ZaGsBaseVectorizer::skippedForPlot(std::uint32_t attributeFlags) {
  // Query and extents passes are exempt, so this check does not take an object on a non-plotting
  // layer out of them.
  if (!(attributeFlags & 0x4) || (passFlags() & (kQueryPass | kExtentsPass))) return false;
  if (!giContext().isPlotGeneration()) return false;
  effectiveTraits();
  return !(effectiveLayerTraits().flags & ZaGiLayerTraitsData::kLayerPlottable);
}

// Cancellation and lack of memory pass through, since they concern the whole pass. Other errors
// are reported against this drawable and the result is true, so one bad object does not stop the
// rest. The order of the handlers matters: std::bad_alloc is a std::exception and would end in the
// last one if it were not caught earlier.
bool ZaGsBaseVectorizer::drawIsolated(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable) {
  try {
    if (skippedForPlot(attributeFlags)) return false;
    return drawGuarded(attributeFlags, pDrawable);
  } catch (const ZaGsDrawCancelException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const ZaError& e) {
    if (e.code() == eOutOfMemory) throw;
    reportUpdateError(pDrawable->id(), e);
  } catch (const std::exception&) {
    reportUpdateError(pDrawable->id(), ZaError(ZaString(L"Unknown error")));
  }
  return true;
}

bool ZaGsBaseVectorizer::drawGuarded(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable) {
  return ZaGiBaseVectorizerImpl::doDraw(attributeFlags, pDrawable);
}

void ZaGsBaseVectorizer::displayUncached(const ZaGiDrawable& drawable) { draw(&drawable); }

// The low two bits serve plain drawing, and highlighting shifts the high two into their place.
// Selection bits 0x2 alone give 0xE: bit 0 is clear, so onTraitsModified withholds the main
// output, but highlighted the mask is 0x3 and the output is open. Selection bit 0x4 overrides the
// rest with 0x1, which highlighting turns into 0.
std::uint32_t ZaGsBaseVectorizer::outputMask(const ZaGiSubEntityTraitsData& traits, bool highlighted) {
  const std::uint16_t bits = traits.selectionBits();
  const std::uint32_t selection = bits & 0x7u;
  const bool selectionGeom = (bits & 0x100) != 0;
  std::uint32_t mask = 0xF;
  if (selection || selectionGeom) {
    mask = selectionGeom ? 0xA : 0xF;
    if (selection & 0x1) mask &= ~0xAu;
    if (selection & 0x2) mask &= ~0x1u;
    if (selection & 0x4) mask = 0x1;
  }
  return highlighted ? mask >> 2 : mask;
}

void ZaGsBaseVectorizer::withholdOutput(bool withhold) {
  // Without this exit a second withhold would save the void sink as the destination, and the real
  // one would be lost.
  if (withhold == ((vectorizerFlags() & kOutputWithheld) != 0)) return;
  setVectorizerFlags(kOutputWithheld, withhold);
  if (withhold) {
    m_savedOutputDest = &output().destGeometry();
    output().setDestGeometry(ZaGiEmptyGeometry::kVoid);
  } else if (m_savedOutputDest) {
    output().setDestGeometry(*m_savedOutputDest);
    m_savedOutputDest = nullptr;
  }
}

// The saved pointer doubles as the state here, where withholdOutput uses a flag; a repeated
// request changes nothing.
void ZaGsBaseVectorizer::withholdSecondary(bool withhold) {
  if (withhold && !m_savedSecondaryDest) {
    m_savedSecondaryDest = &secondaryOutput().destGeometry();
    secondaryOutput().setDestGeometry(ZaGiEmptyGeometry::kVoid);
  } else if (!withhold && m_savedSecondaryDest) {
    secondaryOutput().setDestGeometry(*m_savedSecondaryDest);
    m_savedSecondaryDest = nullptr;
  }
}

void ZaGsBaseVectorizer::releaseWithheldOutputs() {
  withholdOutput(false);
  setVectorizerFlags(kQueryWithheld, false);
  // Draw flag 0x200000 is what makes onTraitsModified withhold the secondary output, so the
  // withholding is kept while that flag is in force.
  if (!(drawFlags() & 0x200000)) withholdSecondary(false);
  endSectioning();
}

void ZaGsBaseVectorizer::onTraitsModified() {
  ZaGiBaseVectorizerImpl::onTraitsModified();
  const ZaGiSubEntityTraitsData& traits = effectiveTraits();
  const std::uint32_t mask = outputMask(traits, (vectorizerFlags() & kMarkerHighlighted) != 0);
  withholdOutput(!(mask & 0x1));
  // Only 0x2 by itself counts; together with 0x1 or 0x4 it raises nothing.
  if ((traits.selectionBits() & 0x7) == 0x2) raiseAware(0x10000000);
  const std::uint32_t draw = traits.drawFlags();
  if (draw & 0x10000) raiseAware(0x100000);
  if (draw & 0x200000) raiseAware(0x400000);
  if (draw & 0x10000000) raiseAware(0x20000000);
  if (vectorizerFlags() & kSecondaryMayBeWithheld) withholdSecondary((draw & 0x200000) != 0);
}
