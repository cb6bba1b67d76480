// Converters between header values and the texts that older file versions
// keep for them in the drawing (dictionary variables, round-trip records).
#pragma once

#include "ZaCmTransparency.h"
#include "ZaDbObjectId.h"
#include "ZaString.h"

class ZaDbDatabase;

/// The transparency word as a signed decimal ("%d").
ZaString convert_from_ZaCmTransparency(const ZaCmTransparency& value, ZaDbDatabase* db);
/// The text read as a base-10 integer (leading blanks and a sign taken,
/// reading stops at the first other character, no digits gives 0), kept
/// in 32 bits.
ZaCmTransparency convert_to_ZaCmTransparency(const ZaString& text, ZaDbDatabase* db);

/// "ByLayer", "ByBlock", "." for an invalid transparency, otherwise the
/// transparency in per cent, 100 - round(alpha / 255 * 100), as "%d".
ZaString convert_from_ZATTRANSPARENCYDEF(const ZaCmTransparency& value, ZaDbDatabase* db);
/// "BYLAYER", "BYBLOCK" and "." in any case between blanks, or a per-cent
/// value 0..90 of digits only. Throws ZaError(eInvalidInput) for empty
/// text, ZaError(eOutOfRange) for other characters or values above 90.
ZaCmTransparency convert_to_ZATTRANSPARENCYDEF(const ZaString& text, ZaDbDatabase* db);

/// "." for the null id (or an id that is no layer), else the layer's name.
ZaString convert_from_ZATLAYERIDDEF(const ZaDbObjectId& id, ZaDbDatabase* db);
/// The null id for empty text or ".", else the layer of that name in the
/// layer table (null when there is none).
ZaDbObjectId convert_to_ZATLAYERIDDEF(const ZaString& text, ZaDbDatabase* db);
