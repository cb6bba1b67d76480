// Cuts an embedded TrueType program down to the glyphs of the used codes,
// renumbering them from 0, for the truncation of composite fonts.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/base/ZaBasicArrays.h"
#include "runtime/text/ZaString.h"

namespace KV_PDF {

/// Replaces `program` (a TrueType font or collection) by a new single font
/// holding the source's glyph 0 (.notdef, always first) and the glyphs of
/// `codes`. On entry glyphs[i] holds the glyph of
/// codes[i] with its two bytes exchanged (as a CID-to-glyph map stores it);
/// on success it holds the glyph's index in the new program as a plain
/// number, or 0xFFFF for an entry that could not be taken. `fileName` only
/// gives the fallback PostScript name (backslashes read as slashes).
///
/// Returns 0 on success; otherwise the reader's `TTFontResult` (kTTNoData,
/// kTTNotTrueType, kTTNoSuchFace) or the subset builder's code
/// (kTTSubsetNothingTaken), with `program` and `glyphs` unchanged. Throws
/// ZaError_InvalidIndex, changing nothing, when glyphs is shorter than codes.
int optimizeTTFontData(const ZaString& fileName, ZaUInt8Array& program, const ZaUInt16Array& codes,
                       ZaUInt16Array& glyphs);

/// One table of a font: its tag as written in the file (big-endian, "glyf"
/// is 0x676C7966) and its bytes.
using TTRawTable = std::pair<std::uint32_t, std::vector<std::uint8_t>>;

/// Lays the tables out as one standalone TrueType font (version 1.0, table
/// directory, checksums) in `font`. Returns 0; otherwise the creator's code
/// (6 without tables, 2 when the image cannot be made) with `font` unchanged.
int buildTTFontFromTables(const std::vector<TTRawTable>& tables, std::vector<std::uint8_t>& font);

}  // namespace KV_PDF
