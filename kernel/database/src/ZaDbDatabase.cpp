// Run-time class of the minimal database interface.
#include "ZaDbDatabase.h"


ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDatabase, ZaRxObject)
