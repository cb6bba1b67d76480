// The fourteen standard Type 1 fonts: font dictionaries that name the font
// alone (viewers carry it), their metrics for measuring text, and the maker
// that finds or adds one to a document.
#pragma once

#include <cstdint>

#include "pdf/fonts/PdfFont.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaString.h"

namespace KV_PDF {

struct PdfAfmMetrics;
class PDFDocument;
class PDFResourceDictionary;

/// A standard font: "Type" /Font, "Subtype" /Type1 and, once set,
/// "BaseFont"; no widths, descriptor or program.
class PDFType1Font : public PDFFont {
  PDF_DECLARE_TYPE(PDFFont, kPDFType1Font)
  PDF_DECLARE_CREATE(PDFType1Font)
 public:
  enum StandardType1FontsEnum {
    kTimesRoman = 0,
    kHelvetica = 1,
    kCourier = 2,
    kSymbol = 3,
    kTimesBold = 4,
    kHelveticaBold = 5,
    kCourierBold = 6,
    kZapfDingbats = 7,
    kTimesItalic = 8,
    kHelveticaOblique = 9,
    kCourierOblique = 10,
    kTimesBoldItalic = 11,
    kHelveticaBoldOblique = 12,
    kCourierBoldOblique = 13
  };
  void InitObject() override;
  /// Whether the value is one of the fourteen.
  static bool isStandard(std::int32_t value) { return value >= kTimesRoman && value <= kCourierBoldOblique; }
  /// The base-font name ("Times-Roman" ...); empty for another value.
  static ZaAnsiString getStandardType1FontsName(StandardType1FontsEnum font);
  /// Writes "BaseFont" of the font.
  void setStandardType1Fonts(StandardType1FontsEnum font);
  /// Heights in ems; the descender as a positive depth.
  static double getTextCapHeight(StandardType1FontsEnum font);
  static double getTextAscender(StandardType1FontsEnum font);
  static double getTextDescender(StandardType1FontsEnum font);
  /// Left, bottom, right and top of the font box, thousandths of the em.
  static void getTextBBox(StandardType1FontsEnum font, std::int32_t box[4]);
  /// The advance of the text in ems at size 1: each character by its
  /// Unicode value (bytes of a narrow text by their code in the font's
  /// encoding); characters the font lacks add nothing.
  static double getTextBaseWidth(StandardType1FontsEnum font, const ZaString& text);
  static double getTextBaseWidth(StandardType1FontsEnum font, const ZaAnsiString& text);
};

/// The metrics of a standard font: heights and box as published, the
/// characters and widths read once from the font's metric file of the
/// system's URW base fonts (none when it cannot be read).
const PdfAfmMetrics& getFontType1Info(PDFType1Font::StandardType1FontsEnum font);

namespace KV_PDF_HELPER_FUNCS {
/// Finds the standard font in the document's font dictionary or adds it
/// ("Font" and the count of fonts before it), registers it in the page
/// resources (may be null) and returns its resource name.
ZaAnsiString addType1Font(PDFDocument& document, PDFType1Font::StandardType1FontsEnum value,
                          PDFSmartPtr<PDFFont>& font, PDFSmartPtr<PDFResourceDictionary>& pageResources);
}  // namespace KV_PDF_HELPER_FUNCS

}  // namespace KV_PDF
