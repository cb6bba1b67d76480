// Class records of the section geometry manager and map interfaces.
#include "gi/section/GiSectionGeometryManager.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiSectionGeometryManager, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiSectionGeometryMap, ZaRxObject)
