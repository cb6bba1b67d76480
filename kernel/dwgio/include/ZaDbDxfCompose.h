// The composition of a drawing read from a file of an older version: the
// values older files do not hold.
#pragma once

#include "ZaDbFiler.h"

class ZaDbDatabase;
class ZaAuditInfo;

/// Composes `db`, read from a file of `version` (`saveType` 0 for DWG, 1
/// for text or binary DXF): the dimension variables files up to R12 lack
/// (DIMDEC and DIMTDEC take LUPREC, DIMTMOVE is 2).
void zadbComposeForLoad(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType,
                        ZaAuditInfo* audit = nullptr);
