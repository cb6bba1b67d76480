// Run-time classes of the graphics device filers.
#include "runtime/gi/GsFiler.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGsFiler, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsFilerCreatorPE, ZaRxObject)
