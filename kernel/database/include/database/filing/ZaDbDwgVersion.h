// The version strings that open every DWG file and the DXF version header
// variable, converted to and from the file version codes.
#pragma once

#include "database/filing/ZaDbFiler.h"

namespace ZaDb {
/// The six-character string written for `version`; the empty string (never
/// null) for a code that has no string of its own.
const char* DwgVersionToStr(DwgVersion version);
/// The code whose string equals `text` byte for byte (case-sensitive, no
/// trimming); kDHL_Unknown for any other text and for null.
DwgVersion DwgVersionFromStr(const char* text);
}  // namespace ZaDb
