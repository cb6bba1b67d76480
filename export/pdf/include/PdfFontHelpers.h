// Fonts from text styles: the descriptor filler, the base-font name, the
// embedded font file, the name repair, and the makers of Type 0 and simple
// TrueType fonts that register each font once per document.
#pragma once

#include "PdfResourceDictionary.h"
#include "PdfTTFontData.h"
#include "PdfTrueTypeFont.h"
#include "PdfType0Font.h"
#include "ZaAnsiString.h"
#include "ZaString.h"

class ZaGiTextStyle;
class ZaTtfDescriptor;

namespace KV_PDF {

/// What the font makers need of a text style's main font. This is the seam
/// the font subsystem fills (`ZaFont::getFontData`, the style's font file
/// path and the engine's synthesis flags); a minimal version until it does.
class PDFStyleFontProvider {
 public:
  virtual ~PDFStyleFontProvider() = default;
  /// Table access of the style's main TrueType font; null when it has none.
  virtual const PDFFontDataSource* fontData(const ZaGiTextStyle& style) = 0;
  /// The path of the style's font file.
  virtual ZaString fontFilePath(const ZaGiTextStyle& style) = 0;
  /// Whether the font engine synthesizes the italic of the style's font.
  virtual bool synthesizesItalic(const ZaGiTextStyle& style) = 0;
};

namespace KV_PDF_HELPER_FUNCS {

/// Widths of codes 0-255 into `font` ("FirstChar", "LastChar", "Widths") and
/// the metrics into `descriptor`; either may be null. 0, or 3 (nothing
/// written) when the font is given and its widths cannot be read.
int FillFontDescriptor(PDFDocument& document, PDFTTFontData& fontData, const PDFSmartPtr<PDFTrueTypeFont>& font,
                       const PDFSmartPtr<PDFFontDescriptor>& descriptor);
/// The base-font name: the font's own name (else the typeface), spaces
/// removed, the style suffix appended, repaired by fixPDFName.
ZaAnsiString generatePDFTTFName(const PDFTTFontData& fontData, const ZaTtfDescriptor& ttfDescriptor);
/// Copies the whole font file (the whole collection for a collection font)
/// into the stream; nothing for a null font or one without data.
void fillFontFileStream(const PDFSmartPtr<PDFFontFileStream>& stream, const PDFFontDataSource* font,
                        const ZaString& fileName);
/// Replaces TAB, LF, space, % ( ) / < > [ ] { } by "_".
void fixPDFName(ZaAnsiString& name);

/// The resource name of the style's font as a composite (Identity-H) font,
/// found or made; empty (font untouched) for a shape font or a style without
/// a TrueType font, empty (font null) when the font data cannot be read.
/// PdfException 6 when the catalog has no "Pages".
ZaAnsiString addType0Font(PDFDocument& document, const ZaGiTextStyle& textStyle, bool embed, bool subset,
                          PDFSmartPtr<PDFFont>& font, PDFSmartPtr<PDFResourceDictionary>& pageResources,
                          bool& editableEmbedding, PDFStyleFontProvider* fonts);
/// The resource name of the style's font as a simple TrueType font, found or
/// made. PdfException 9 (font objects removed) when its widths cannot be
/// read, 6 when the catalog has no "Pages".
ZaAnsiString addTrueTypeFont(PDFDocument& document, const ZaGiTextStyle& textStyle, bool embed, bool subset,
                             PDFSmartPtr<PDFFont>& font, PDFSmartPtr<PDFResourceDictionary>& pageResources,
                             bool& editableEmbedding, PDFStyleFontProvider* fonts);

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
