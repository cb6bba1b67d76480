// The null object id.
#include "ZaDbObjectId.h"

const ZaDbObjectId ZaDbObjectId::kNull;
