// Run-time classes of the selection-set interfaces and their one default.
#include "runtime/ed/ZaSelectionSet.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbSelectionMethod, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbVisualSelection, ZaDbSelectionMethod)
ZA_NO_CONS_DEFINE_MEMBERS(ZaSelectionSet, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaSelectionSetIterator, ZaRxObject)

std::uint32_t ZaSelectionSet::subentCount(ZaDbStub*) { return 0; }
