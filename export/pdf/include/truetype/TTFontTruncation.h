// Cuts an embedded TrueType program down to the glyphs of the used codes,
// renumbering them from 0, for the truncation of composite fonts.
#pragma once

#include "ZaBasicArrays.h"
#include "ZaString.h"

namespace KV_PDF {

/// Replaces `program` (a TrueType font or collection) by a new single font
/// holding only the glyphs of `codes`. On entry glyphs[i] holds the glyph of
/// codes[i] with its two bytes exchanged (as a CID-to-glyph map stores it);
/// on success it holds the glyph's index in the new program as a plain
/// number, or 0xFFFF for an entry that could not be taken. `fileName` only
/// gives the fallback PostScript name (backslashes read as slashes).
///
/// Returns 0 on success; otherwise the reader's code (1 empty, 6 not a
/// TrueType font, 8 no such collection member) or the subset builder's (4: no
/// entry could be taken), with `program` and `glyphs` unchanged. Throws
/// ZaError_InvalidIndex, changing nothing, when glyphs is shorter than codes.
int optimizeTTFontData(const ZaString& fileName, ZaUInt8Array& program, const ZaUInt16Array& codes,
                       ZaUInt16Array& glyphs);

}  // namespace KV_PDF
