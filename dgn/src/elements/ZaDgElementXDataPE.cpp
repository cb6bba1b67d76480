// The XData protocol extension's defaults.
#include "dgn/elements/ZaDgElementXDataPE.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgElementXDataPE, ZaRxObject)

ZaRxObjectPtr ZaDgElementXDataPE::getXData(const ZaDgElement*, const ZaString&) const { return ZaRxObjectPtr(); }

void ZaDgElementXDataPE::setXData(ZaDgElement*, const ZaRxObjectPtr&) const {}
