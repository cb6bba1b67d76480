// Class boilerplate of the element reactors and the reactor lookup.
#include "dgn/elements/ZaDgElementReactor.h"

#include "dgn/elements/ZaDgElement.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgElementReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgModelReactor, ZaDgElementReactor)

ZaDgElementReactorPtr ZaDgElementReactor::findReactor(const ZaDgElement* element, const ZaRxClass* cls) {
  if (!element) return {};
  for (const ZaDgElementReactorPtr& reactor : element->impl()->transientReactors())
    if (reactor->isA() == cls) return reactor;
  return {};
}
