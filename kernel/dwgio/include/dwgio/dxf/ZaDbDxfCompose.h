// The composition of a drawing read from a file of an older version: the
// values older files do not hold.
#pragma once

#include "database/filing/ZaDbFiler.h"

class ZaDbDatabase;

/// Composes `db`, read from a file of `version`: the dimension variables
/// files up to R12 lack (DIMDEC and DIMTDEC take LUPREC, DIMTMOVE is 2).
void zadbComposeForLoad(ZaDbDatabase* db, ZaDb::DwgVersion version);
