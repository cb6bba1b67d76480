// Converters between header values and the texts that older file versions
// keep for them in the drawing (dictionary variables, round-trip records).
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/object/ZaCmColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbAnnotationScale;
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

/// Styles kept by name: the name of the entry holding `id` in the style
/// dictionary (made when the drawing has none), empty when no entry holds
/// it. Read back: empty text gives the default entry (null when missing),
/// other text the entry of that name, ZaError(eInvalidInput) when there is
/// none. The default of the table and multileader styles is "Standard";
/// that of the detail and section view styles "Metric50" in metric
/// drawings (MEASUREMENT 1), else "Imperial24".
ZaString convert_from_ZATTABLESTYLEID(const ZaDbObjectId& id, ZaDbDatabase* db);
ZaDbObjectId convert_to_ZATTABLESTYLEID(const ZaString& text, ZaDbDatabase* db);
ZaString convert_from_ZATMLEADERSTYLEID(const ZaDbObjectId& id, ZaDbDatabase* db);
ZaDbObjectId convert_to_ZATMLEADERSTYLEID(const ZaString& text, ZaDbDatabase* db);
ZaString convert_from_ZATVIEWDETAILSTYLEID(const ZaDbObjectId& id, ZaDbDatabase* db);
ZaDbObjectId convert_to_ZATVIEWDETAILSTYLEID(const ZaString& text, ZaDbDatabase* db);
ZaString convert_from_ZATVIEWSECTIONSTYLEID(const ZaDbObjectId& id, ZaDbDatabase* db);
ZaDbObjectId convert_to_ZATVIEWSECTIONSTYLEID(const ZaString& text, ZaDbDatabase* db);

/// The scale's name; empty for none.
ZaString convert_from_ZAANNOSCALE(const ZaSmartPtr<ZaDbAnnotationScale>& scale, ZaDbDatabase* db);
/// The annotation scale of that name from the drawing's scale list (the
/// run-time collection filled from it first); null when there is none,
/// ZaError_NotThatKindOfClass when the context of that name is no scale.
ZaSmartPtr<ZaDbAnnotationScale> convert_to_ZAANNOSCALE(const ZaString& text, ZaDbDatabase* db);

/// "BYLAYER", "BYBLOCK", "NONE", "RGB:r,g,b" for a true colour, else the
/// colour index ("%d").
ZaString convert_from_ZATCOLORDEF(const ZaCmColor& color, ZaDbDatabase* db);
/// The colour text forms of the units formatter: "BYLAYER", "BYBLOCK",
/// "." for none, "RGB:r,g,b", an index or a colour name. "NONE" and other
/// unknown words are ZaError(eInvalidInput).
ZaCmColor convert_to_ZATCOLORDEF(const ZaString& text, ZaDbDatabase* db);
