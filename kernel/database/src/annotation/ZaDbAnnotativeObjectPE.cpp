// The defaults of the annotative object and paper orientation extensions.
#include "database/annotation/ZaDbAnnotativeObjectPE.h"

#include "runtime/rx/RxInit.h"

// Gives the answers an extension has when it supplies none of its own: objects are not forced
// visible at every scale, and operations without a default report eNotImplementedYet.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAnnotativeObjectPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbPaperOrientationPE, ZaRxObject)

bool ZaDbAnnotativeObjectPE::forceAnnoAllVisible(const ZaDbObject*) const { return false; }

ZaResult ZaDbAnnotativeObjectPE::setForceAnnoAllVisible(ZaDbObject*, bool) const { return eNotImplementedYet; }

ZaResult ZaDbAnnotativeObjectPE::resetScaleDependentProperties(ZaDbObject*) { return eNotImplementedYet; }

// Having nothing to decompose counts as success, unlike the operations here that report
// eNotImplementedYet.
ZaResult ZaDbAnnotativeObjectPE::decompose(ZaDbObject*, ZaDb::SaveType, ZaDb::DwgVersion) { return eOk; }

ZaResult ZaDbPaperOrientationPE::applyPaperOrientationTransform(ZaDbObject*, const ZaDbViewport*) const {
  return eNotImplementedYet;
}
