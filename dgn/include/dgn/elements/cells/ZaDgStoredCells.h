// What a stored cell becomes once read: a file carries every cell as
// element type 2 with no number for its kind, so the loader reads it as a
// plain 2D or 3D cell header and then asks what the cell holds (an OLE
// linkage, a light name, the associative region name, the annotation bit,
// the extended element type or detailing symbol XAttributes) to pick the
// class it reads the record again into.
//
// For example a 3D cell named "SPOTLT" becomes a `ZaDgLightSpot`; a 2D cell
// with a detailing symbol XAttribute of id 4 whose symbol flags are 0x0003
// becomes a `ZaDgArrowMarker2d`.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElement.h"

class ZaDgXAttributeSet;

/// The class a read cell belongs to by what it holds, asked in this order:
/// an OLE linkage (0xB01E), a light name (3D only), the associative region
/// name, the annotation bit, the KML placemark extended element type, a
/// detailing symbol XAttribute. Null when the cell stays a plain cell
/// header, and for elements other than plain cell headers. Throws
/// ZaError(eNotInitializedYet) when the class picked is not registered.
ZaRxClass* zadgStoredCellClass(const ZaDgElement& cell, const ZaDgXAttributeSet* xattributes);

/// The cell as an element of its class: a new element of the class that
/// `zadgStoredCellClass` picks, reading the record `bytes` the cell was
/// read from; the cell itself when it stays a plain cell header or when
/// the record does not read as the new class. Throws what
/// `zadgStoredCellClass` throws.
ZaDgElementPtr zadgConvertStoredCell(const ZaDgElementPtr& cell, const std::uint8_t* bytes, std::uint32_t size,
                                     const ZaDgXAttributeSet* xattributes);
