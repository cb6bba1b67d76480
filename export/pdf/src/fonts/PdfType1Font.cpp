// The standard Type 1 fonts: their dictionaries, their published heights
// and boxes, and character widths from the metric files of the URW base
// fonts that the system carries (metric-compatible with the fourteen).
#include "pdf/fonts/PdfType1Font.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "pdf/fonts/PdfAfmReader.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/fonts/PdfFontSubDictionary.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "pdf/document/PdfSimpleObjects.h"

namespace KV_PDF {

namespace pdf_type1_font_detail {
/// Where Debian's URW base fonts keep their metric files.
constexpr const char* kAfmFolder = "/usr/share/fonts/type1/urw-base35/";

// Heights and box are in thousandths of the font size. The descender is a positive distance
// although the lower edge of the box is negative: Helvetica has 207 and -225.
struct StandardFont {
  const char* baseName;
  const char* afmFile;
  double capHeight, ascender, descender;
  std::int32_t bbox[4];
};

// The position in the table is the font's number: StandardType1FontsEnum values are used directly
// as subscripts here and in the array of getFontType1Info. A row can't be moved without changing
// the enum as well.
constexpr StandardFont kFonts[14] = {
    {"Times-Roman", "NimbusRoman-Regular.afm", 662, 683, 217, {-168, -218, 1000, 898}},
    {"Helvetica", "NimbusSans-Regular.afm", 718, 718, 207, {-166, -225, 1000, 931}},
    {"Courier", "NimbusMonoPS-Regular.afm", 562, 629, 157, {-23, -250, 715, 805}},
    {"Symbol", "StandardSymbolsPS.afm", 669, 683, 217, {-180, -293, 1090, 1010}},
    {"Times-Bold", "NimbusRoman-Bold.afm", 676, 683, 217, {-168, -218, 1000, 935}},
    {"Helvetica-Bold", "NimbusSans-Bold.afm", 718, 718, 207, {-170, -228, 1003, 962}},
    {"Courier-Bold", "NimbusMonoPS-Bold.afm", 562, 629, 157, {-113, -250, 749, 801}},
    {"ZapfDingbats", "D050000L.afm", 669, 683, 217, {-1, -143, 981, 820}},
    {"Times-Italic", "NimbusRoman-Italic.afm", 653, 683, 217, {-169, -217, 1010, 883}},
    {"Helvetica-Oblique", "NimbusSans-Italic.afm", 718, 718, 207, {-170, -225, 1116, 931}},
    {"Courier-Oblique", "NimbusMonoPS-Italic.afm", 562, 629, 157, {-27, -250, 849, 805}},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic.afm", 669, 683, 217, {-200, -218, 996, 921}},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic.afm", 718, 718, 207, {-174, -228, 1114, 962}},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic.afm", 562, 629, 157, {-57, -250, 869, 801}},
};

/// The published heights and box with the characters of the metric file.
PdfAfmMetrics loadMetrics(int index) {
  const StandardFont& f = kFonts[index];
  PdfAfmMetrics metrics;
  std::ifstream in(std::string(kAfmFolder) + f.afmFile, std::ios::binary);
  std::string text;
  if (in) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // The size is tested as a signed number first, because tellg gives -1 on failure. A file that
    // is missing, empty or larger than kPdfAfmMaxBytes leaves the text empty, and loading goes on
    // with that.
    if (size > 0 && std::size_t(size) <= kPdfAfmMaxBytes)
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const bool symbolic = index == PDFType1Font::kSymbol || index == PDFType1Font::kZapfDingbats;
  // A fresh object makes sure that nothing of a failed parse is kept.
  if (!pdfReadAfm(text, symbolic, metrics)) metrics = PdfAfmMetrics();
  // Heights and box are set after the parse, so the table wins over the metric file and they are
  // there even when the system has no such file. Only the character widths depend on it.
  metrics.capHeight = f.capHeight, metrics.ascender = f.ascender, metrics.descender = f.descender;
  std::copy(std::begin(f.bbox), std::end(f.bbox), metrics.bbox);
  return metrics;
}

// A value outside the standard fonts falls back to Helvetica, which keeps the subscript inside the
// table. getStandardType1FontsName differs: it returns an empty name for such a value.
const StandardFont& fontOf(PDFType1Font::StandardType1FontsEnum font) {
  return kFonts[PDFType1Font::isStandard(font) ? font : PDFType1Font::kHelvetica];
}
}  // namespace pdf_type1_font_detail

// The first call reads the metric files of all fourteen fonts, whichever one is asked for; later
// calls only pick an element. The reference stays valid until the program ends, and a metric file
// installed after the first call isn't noticed.
const PdfAfmMetrics& getFontType1Info(PDFType1Font::StandardType1FontsEnum font) {
  // Built once, on first use, safely against concurrent first calls.
  static const std::array<PdfAfmMetrics, 14> all = [] {
    std::array<PdfAfmMetrics, 14> metrics;
    for (int i = 0; i < 14; ++i) metrics[std::size_t(i)] = pdf_type1_font_detail::loadMetrics(i);
    return metrics;
  }();
  return all[std::size_t(PDFType1Font::isStandard(font) ? font : PDFType1Font::kHelvetica)];
}

void PDFType1Font::InitObject() {
  PDFFont::InitObject();
  AddItem("Subtype", PDFName::createObject(*document(), "Type1", false));
}

ZaAnsiString PDFType1Font::getStandardType1FontsName(StandardType1FontsEnum font) {
  return isStandard(font) ? ZaAnsiString(pdf_type1_font_detail::kFonts[font].baseName) : ZaAnsiString();
}

void PDFType1Font::setStandardType1Fonts(StandardType1FontsEnum font) {
  AddItem("BaseFont", PDFName::createObject(*document(), pdf_type1_font_detail::fontOf(font).baseName, false));
}

// Gives the height for a font size of 1, so Helvetica's 718 becomes 0.718. Callers multiply by
// their own size.
double PDFType1Font::getTextCapHeight(StandardType1FontsEnum font) {
  return pdf_type1_font_detail::fontOf(font).capHeight / 1000;
}

double PDFType1Font::getTextAscender(StandardType1FontsEnum font) {
  return pdf_type1_font_detail::fontOf(font).ascender / 1000;
}

// The result is positive although it lies below the baseline: Courier gives 0.157.
double PDFType1Font::getTextDescender(StandardType1FontsEnum font) {
  return pdf_type1_font_detail::fontOf(font).descender / 1000;
}

void PDFType1Font::getTextBBox(StandardType1FontsEnum font, std::int32_t box[4]) {
  const std::int32_t* b = pdf_type1_font_detail::fontOf(font).bbox;
  std::copy(b, b + 4, box);
}

// Looks each character up by its Unicode value and adds the widths for a font size of 1. Widths of
// 500 and 278 give 778 / 1000 = 0.778. A character without an entry adds nothing, so without a
// metric file the result is 0. Kerning is not counted.
double PDFType1Font::getTextBaseWidth(StandardType1FontsEnum font, const ZaString& text) {
  const PdfAfmMetrics& metrics = getFontType1Info(font);
  std::uint32_t sum = 0;
  for (int i = 0; i < text.getLength(); ++i) {
    const auto c = std::uint32_t(text.getAt(i));
    for (const PdfAfmChar& ch : metrics.chars)
      if (ch.unicode == c) {
        sum += ch.width;
        // The first match ends the search, so a value listed twice is counted once.
        break;
      }
  }
  return sum / 1000.0;
}

// Works like the overload above but compares bytes with the character codes of the metric file,
// not with Unicode values.
double PDFType1Font::getTextBaseWidth(StandardType1FontsEnum font, const ZaAnsiString& text) {
  const PdfAfmMetrics& metrics = getFontType1Info(font);
  std::uint32_t sum = 0;
  for (int i = 0; i < text.getLength(); ++i) {
    // The step through unsigned char keeps high bytes positive: 0xFF becomes 255 and not -1, the
    // code that AFM files give to characters outside the encoding.
    const auto code = std::int16_t(static_cast<unsigned char>(text.getAt(i)));
    for (const PdfAfmChar& ch : metrics.chars)
      if (ch.code == code) {
        sum += ch.width;
        break;
      }
  }
  return sum / 1000.0;
}

namespace KV_PDF_HELPER_FUNCS {
// Gives the document one font object for each base name: a font already there is reused, otherwise
// one is made and registered. Either way it is entered in the page resources under the same key as
// in the document, and font is set.
ZaAnsiString addType1Font(PDFDocument& document, PDFType1Font::StandardType1FontsEnum value,
                          PDFSmartPtr<PDFFont>& font, PDFSmartPtr<PDFResourceDictionary>& pageResources) {
  PDFSmartPtr<PDFFontSubDictionary> fonts = documentFontDictionary(document);
  const ZaAnsiString baseName = PDFType1Font::getStandardType1FontsName(value);
  PDFSmartPtr<PDFName> key;
  font = PDFSmartPtr<PDFFont>(fonts->hasFont(baseName.c_str(), &key, ZaAnsiString("Type1")));
  if (font) return addFontToPage(pageResources, key->str(), font);
  auto made = PDFType1Font::createObject(document, true);
  key = fonts->getUniqueName("Font");
  // The key has just been chosen as unique, so the search for an existing entry can be skipped.
  fonts->AddItemNoSearch(key->str().c_str(), made);
  made->setStandardType1Fonts(value);
  made->AddItem("Name", key);
  font = made;
  return addFontToPage(pageResources, key->str(), font);
}
}  // namespace KV_PDF_HELPER_FUNCS

}  // namespace KV_PDF
