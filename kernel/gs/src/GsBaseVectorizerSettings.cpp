// What the Gs vectorizer takes from its device and drawing context at the
// start of a view pass: the deviation multiplier, the drawable filter and
// the fading of the three fading types.
#include <algorithm>

#include "runtime/gi/GiContext.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsBaseVectorizer.h"
#include "gs/GsViewportProperties.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/base/ZaPerfTimer.h"

namespace za_gs_vectorizer_settings_detail {
constexpr std::uint32_t kAbsoluteDeviation = 0x100;  // view-bound flags B
constexpr std::uint32_t kFadingTypes = 3;
constexpr std::uint32_t kFadingEnabled = 0x10;

// Layout of the fading word: bits 0 to 2 mark the types applied, bits 4 to 6 the types enabled,
// and from bit 8 on each type has a byte for its percentage. Type 1 at 50 percent uses bit 5 and
// holds 50 in bits 16 to 23.
std::uint32_t fadingPercent(std::uint32_t fading, std::uint32_t type) { return (fading >> (8 * (type + 1))) & 0xFF; }

// Both marks are needed: initFading enables a type for the pass, and setFadingApplied switches it
// on for what is being drawn.
bool fadingApplies(std::uint32_t fading, std::uint32_t type) {
  return (fading & (1u << type)) && (fading & (kFadingEnabled << type));
}

/// A device property's value; ZaError_NotThatKindOfClass when it is no
/// variant.
const ZaRxVariant& variantOf(const ZaRxObjectPtr& property) {
  const auto* value = dynamic_cast<const ZaRxVariant*>(property.get());
  if (!value) throw ZaError_NotThatKindOfClass(property->isA(), ZaRxVariant::desc());
  return *value;
}
}  // namespace za_gs_vectorizer_settings_detail

using namespace za_gs_vectorizer_settings_detail;

// Null stands for no view, no device or no such entry. Callers take it as a setting that was not
// given, so they have to test it before variantOf.
ZaRxObjectPtr ZaGsBaseVectorizer::deviceProperty(const wchar_t* name) const {
  ZaGsBaseVectorizeView* view = vectorizeView();
  ZaGsBaseVectorizeDevice* device = view ? view->vectorizeDevice() : nullptr;
  if (!device) return ZaRxObjectPtr();
  ZaRxObjectPtr properties = device->properties();
  const auto* dictionary = dynamic_cast<const ZaRxDictionary*>(properties.get());
  if (!dictionary || !dictionary->has(ZaString(name))) return ZaRxObjectPtr();
  return dictionary->getAt(ZaString(name));
}

void ZaGsBaseVectorizer::initDeviationMultiplier() {
  const ZaRxObjectPtr property = deviceProperty(L"Deviation");
  if (!property) return;
  m_deviationMultiplier = variantOf(property).getDouble();
  setFlagsB(kAbsoluteDeviation, m_deviationMultiplier >= 0.0);
}

bool ZaGsBaseVectorizer::isDragging() const {
  const ZaRxObjectPtr property = deviceProperty(L"DrawDragging");
  return property && variantOf(property).getBool();
}

double ZaGsBaseVectorizer::deviation(const ZaGiDeviationType type, const ZaGePoint3d& point) const {
  return handleDeviationMultiplier(type, ZaGiBaseVectorizerImpl::deviation(type, point));
}

double ZaGsBaseVectorizer::handleDeviationMultiplier(ZaGiDeviationType type, double value) const {
  if (!(flagsB() & kAbsoluteDeviation)) return -m_deviationMultiplier * value;
  if (type != kZaGiMaxDevForCircle) return m_deviationMultiplier;
  std::uint32_t percent = hasView() && view().userGiContext()
                              ? view().userGiContext()->circleZoomPercent(view().viewportObjectId())
                              : 100;
  // A percentage out of range counts as 100, which leaves the multiplier as it is.
  if (percent < 1 || percent > 20000) percent = 100;
  return m_deviationMultiplier * percent / 100.0;
}

void ZaGsBaseVectorizer::initFading() {
  // Cleared before the early return, so a plot or a view without a context has no fading left from
  // an earlier pass.
  m_fading = 0;
  ZaGiContext* context = view().userGiContext();
  if (!context || context->isPlotGeneration()) return;
  for (std::uint32_t type = 0; type < kFadingTypes; ++type) {
    // The mask keeps a percentage from spilling into the byte of the next type.
    const std::uint32_t percent = context->fadingIntensityPercentage(ZaGiContext::FadingType(type)) & 0xFF;
    m_fading |= percent << (8 * (type + 1));
    if (percent) m_fading |= kFadingEnabled << type;
  }
}

void ZaGsBaseVectorizer::setFadingApplied(std::uint32_t typeBits, bool applied) {
  typeBits &= 0x7;
  m_fading = applied ? (m_fading | typeBits) : (m_fading & ~typeBits);
}

// Of types 0 and 1 the stronger fading wins, and type 2 then scales what is left. With 30, 50 and
// 40 percent, 70 and 50 give 50 shown, 60 percent of that is 30, and the result is 70. At least 10
// stays shown, so the result never exceeds 90.
std::uint32_t ZaGsBaseVectorizer::fadingIntensity() const {
  std::uint32_t shown = 100;
  if (fadingApplies(m_fading, 0)) shown = 100 - std::min(100u, fadingPercent(m_fading, 0));
  if (fadingApplies(m_fading, 1)) shown = std::min(shown, 100 - std::min(100u, fadingPercent(m_fading, 1)));
  if (fadingApplies(m_fading, 2)) shown = shown * (100 - std::min(100u, fadingPercent(m_fading, 2))) / 100;
  return 100 - std::max(shown, 10u);
}

// The timer comes from createTiming and has to go back through its counterpart, not through a
// plain delete.
void ZaGsBaseVectorizer::TimerDeleter::operator()(ZaPerfTimerBase* timer) const { ZaPerfTimerBase::destroyTiming(timer); }

/// A view in interactivity on a device that times frames starts the clock
/// of its frame.
void ZaGsBaseVectorizer::armTiming() {
  ZaGsBaseVectorizeView* view = vectorizeView();
  const bool timed = view && view->isInInteractivity() && view->vectorizeDevice() && view->vectorizeDevice()->interactivityTiming();
  // Set before the early return, so an untimed pass also clears a flag left from before.
  setFlagsB(kTimingArmed, timed);
  if (!timed) return;
  // Seconds allowed for a frame: a rate of 20 gives 0.05.
  m_frameTimeLimit = 1.0 / view->interactivityFrameRate();
  m_timing.reset(ZaPerfTimerBase::createTiming());
  m_timing->start();
}

// The clock is read only until the limit is passed. After that the flag alone answers, so the
// abort stays in force until it is cleared, as display does at its end.
bool ZaGsBaseVectorizer::renderAbort() {
  if ((flagsB() & kTimingArmed) && !(flagsB() & kRenderAborted) && m_timing &&
      m_timing->permanentSec() > m_frameTimeLimit)
    setRenderAbort(true);
  return (flagsB() & kRenderAborted) != 0;
}

bool ZaGsBaseVectorizer::forceMetafilesDependence() const { return hasView() && view().viewport3dClipping(); }

bool ZaGsBaseVectorizer::displayViewportProperties(ZaGsPropertiesDirectRenderOutput* output, std::uint32_t flags) {
  ZaSmartPtr<ZaGsProperties> root = hasView() ? view().getViewportPropertiesRoot() : ZaSmartPtr<ZaGsProperties>();
  if (!root) return false;
  root->display(*this, output, flags);
  return true;
}
