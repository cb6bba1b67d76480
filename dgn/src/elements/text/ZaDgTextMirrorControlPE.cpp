// The text mirror control: registered by the module, never attached by it.
#include "dgn/elements/text/ZaDgTextMirrorControlPE.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgTextMirrorControlPE, ZaRxObject)

bool ZaDgTextMirrorControlPE::getMirrorTextFlag(const ZaDgGraphicsElement*) const { return false; }
