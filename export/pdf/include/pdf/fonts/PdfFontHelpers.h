// Fonts from text styles: the descriptor filler, the base-font name, the
// embedded font file, the name repair, and the makers of Type 0 and simple
// TrueType fonts that register each font once per document.
#pragma once

#include "pdf/fonts/PdfFontSubDictionary.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "pdf/fonts/PdfTTFontData.h"
#include "pdf/fonts/PdfTrueTypeFont.h"
#include "pdf/fonts/PdfType0Font.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaString.h"

class ZaGiTextStyle;
class ZaTtfDescriptor;
class ZaGeVector2d;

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
  /// Heights of the style's main shape font (whole height, internal leading,
  /// height above the base line); false when the style has none.
  virtual bool shapeFontHeights(const ZaGiTextStyle&, double& height, double& internalLeading, double& above) {
    height = internalLeading = above = 0.0;
    return false;
  }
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
/// Copies the font file into the stream; for a font of a collection, the
/// tables of the face in use rebuilt as one standalone font. False, stream
/// untouched, for a null font or stream, a font without data, or a face that
/// cannot be rebuilt.
bool fillFontFileStream(const PDFSmartPtr<PDFFontFileStream>& stream, const PDFFontDataSource* font,
                        const ZaString& fileName);
/// The "Font" dictionary of the page tree's "Resources", made (with
/// "Resources") on first use. PdfException 6 when the catalog has no "Pages".
PDFSmartPtr<PDFFontSubDictionary> documentFontDictionary(PDFDocument& document);
/// Adds the font to the page's "Font" resources under `key` unless there;
/// nothing for null page resources. Returns `key`.
ZaAnsiString addFontToPage(const PDFSmartPtr<PDFResourceDictionary>& page, const ZaAnsiString& key,
                           const PDFSmartPtr<PDFObject>& font);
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

/// The resource name of the Type 3 font for a shape-font style, glyph line
/// weight and sequence number, found or made; empty when the style is no
/// shape-font style or has no main font. PdfException 6 without "Pages".
ZaAnsiString addType3Font(PDFDocument& document, const ZaGiTextStyle& textStyle, PDFSmartPtr<PDFFont>& font,
                          std::uint32_t index, double lineWeight, const ZaGeVector2d& direction,
                          const ZaGeVector2d& up, PDFSmartPtr<PDFResourceDictionary>& pageResources,
                          PDFStyleFontProvider* fonts);
/// The Type 3 font registered under the name, or null.
PDFSmartPtr<PDFType3Font> getType3FontByName(PDFDocument& document, const ZaAnsiString& name);
/// "T3" and at most 62 characters: file names, orientation, line weight, "N" index.
ZaAnsiString generatePDFSHXName(const ZaGiTextStyle& textStyle, std::uint32_t index, double lineWeight);
/// (height - internal leading) / above of the style's shape font; 0 without one.
double textHeight(const ZaGiTextStyle& textStyle, PDFStyleFontProvider* fonts);
/// The hhea ascender in thousandths of the em; 0 without a font.
double textAsc(const ZaGiTextStyle* textStyle, PDFStyleFontProvider* fonts);
/// The hhea descender in thousandths of the em; 0 without a font.
double textDesc(const ZaGiTextStyle* textStyle, PDFStyleFontProvider* fonts);
/// The head box (left, bottom, right, top) in thousandths of the em; zeros without a font.
void textBBox(const ZaGiTextStyle* textStyle, PDFStyleFontProvider* fonts, std::int32_t box[4]);
/// The advance of the text in ems at size 1; 0 when it cannot be measured.
double textWidth(const ZaString& text, const ZaGiTextStyle* textStyle, PDFStyleFontProvider* fonts);

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
