// The class record of the clone id map.
#include "dgn/database/ZaDgIdMapping.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgIdMapping, ZaRxObject)
