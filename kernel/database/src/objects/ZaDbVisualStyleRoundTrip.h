// The round-trip xrecord of visual styles saved to files of AC1500 to AC1024.
#pragma once

#include "database/filing/ZaDbFiler.h"

class ZaDbObject;
class ZaDbVisualStyleImpl;

/// Writes the record for `version` (with SAVEROUNDTRIP on; other versions
/// get none).
void zadbVisualStyleToRoundTrip(ZaDbObject* object, ZaDbVisualStyleImpl& impl, ZaDb::DwgVersion version);
/// Applies the record; a whole one is erased with an extension dictionary
/// it leaves empty, a damaged one stays after what came before the fault.
void zadbVisualStyleFromRoundTrip(ZaDbObject* object, ZaDbVisualStyleImpl& impl);
