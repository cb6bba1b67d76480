// Font metric files (AFM) of Type 1 fonts: the font's box, heights and the
// advance width of each character, with its code in the font's built-in
// encoding and its Unicode value.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace KV_PDF {

/// One character: its code in the built-in encoding (-1 when the encoding
/// does not reach it), its Unicode value and its advance width (thousandths
/// of the em).
struct PdfAfmChar {
  std::int16_t code = -1;
  std::uint16_t unicode = 0;
  std::uint16_t width = 0;
};

/// What a metric file gives, in thousandths of the em.
struct PdfAfmMetrics {
  std::vector<PdfAfmChar> chars;
  std::int32_t bbox[4] = {0, 0, 0, 0};
  double capHeight = 0.0, ascender = 0.0, descender = 0.0;
};

/// Metric files longer than this are refused.
constexpr std::size_t kPdfAfmMaxBytes = std::size_t(8) << 20;
/// Characters read at most.
constexpr std::size_t kPdfAfmMaxChars = 65536;

/// Reads the metrics of an AFM text. Characters take their Unicode value
/// from their glyph name (`pdfGlyphUnicode`), or with `unicodeIsCode` (the
/// symbol fonts) from their code; characters without one, outside the
/// Basic Multilingual Plane, or with a width outside 0..65535 are left
/// out. False, with `out` emptied, for a text that does not start with
/// "StartFontMetrics" or is longer than `kPdfAfmMaxBytes`.
bool pdfReadAfm(std::string_view text, bool unicodeIsCode, PdfAfmMetrics& out);

/// The Unicode value of a glyph name after the Adobe Glyph List, or of a
/// "uniXXXX" or "uXXXX[XX]" name; 0 when unknown.
std::uint32_t pdfGlyphUnicode(std::string_view name);

}  // namespace KV_PDF
