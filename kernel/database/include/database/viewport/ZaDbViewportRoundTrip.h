// The round-trip xrecord of a viewport: the properties that an older file
// version has no field for, kept as named sections and taken back on load.
#pragma once

#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbViewport;

/// Appends the sections the target version lacks (round-trip saves only).
void zadbViewportRoundTripSave(ZaDbViewport* viewport, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
/// Takes the sections back into the viewport and removes what it consumed;
/// frozen layers that are no layer records are dropped.
void zadbViewportRoundTripLoad(ZaDbViewport* viewport);
