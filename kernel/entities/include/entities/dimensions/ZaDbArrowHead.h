// The built-in arrowhead blocks of dimensions and leaders, made on demand
// with fixed geometry at unit size.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;

/// Makes the block of the built-in arrowhead `name` ("Closed" or
/// "_Closed", any letter case) in the database's block table; the null id
/// for a name that is none of the built-in ones (nothing is added). A block
/// of that name already in the table raises the duplicate-name error.
ZaDbObjectId zaDbCreateArrowHead(ZaDbDatabase* db, const ZaString& name);
