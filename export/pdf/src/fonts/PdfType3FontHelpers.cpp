// Type 3 fonts for shape-font text styles and the text metrics of styles.
#include <cmath>
#include <string>

#include "runtime/gi/GiTextStyle.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "runtime/text/ZaDToStr.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace KV_PDF::KV_PDF_HELPER_FUNCS {

namespace {
/// The line weight with six decimals, its point as "_" (0.25 gives 0_250000).
std::string weightText(double weight) {
  char buffer[zaFltToFBufferSize(40)];
  zaDToStr(buffer, weight, 'f', 6, 0);
  std::string text(buffer);
  for (char& c : text) {
    if (c == '.') c = '_';
  }
  return text;
}

std::string narrow(const ZaString& text) {
  ZaAnsiString ansi;
  ansi = text;
  return ansi.c_str();
}

/// The style's font data, bound with `set`; false when there is none.
bool fontDataOf(const ZaGiTextStyle* style, PDFStyleFontProvider* fonts, PDFTTFontData& data) {
  // A missing style or provider ends up as a null source, so the metric functions below answer
  // with zeros.
  const PDFFontDataSource* source = style && fonts ? fonts->fontData(*style) : nullptr;
  return source && data.set(source, style) == eOk;
}
}  // namespace

// Builds the key under which addType3Font finds a font again, so equal input must give equal text.
// A horizontal style with the file name txt.shx, no big font, weight 0.25 and index 2 gives
// T3txt.shxHorz0_250000N2 before fixPDFName.
ZaAnsiString generatePDFSHXName(const ZaGiTextStyle& textStyle, std::uint32_t index, double lineWeight) {
  std::string body = narrow(textStyle.ttfdescriptor().fileName()) + narrow(textStyle.bigFontFileName());
  body += textStyle.isVertical() ? "Vert" : "Horz";
  body += weightText(lineWeight);
  // Spaces go before the length is measured, so they use up none of the 62 characters.
  std::erase(body, ' ');
  body += "N" + std::to_string(index);
  // The front is cut because the end holds the orientation, weight and index that tell fonts
  // apart. A body of 70 characters loses its first 8.
  if (body.size() > 62) body.erase(0, body.size() - 62);
  ZaAnsiString name(("T3" + body).c_str());
  fixPDFName(name);
  return name;
}

double textHeight(const ZaGiTextStyle& textStyle, PDFStyleFontProvider* fonts) {
  double height = 0, leading = 0, above = 0;
  if (fonts == nullptr || !fonts->shapeFontHeights(textStyle, height, leading, above)) return 0.0;
  // The value is a divisor, so anything within 1e-10 of zero is replaced by 1. Height 12, leading
  // 2 and above 0 then give 10.
  if (above >= -1e-10 && above <= 1e-10) above = 1.0;
  return (height - leading) / above;
}

ZaAnsiString addType3Font(PDFDocument& document, const ZaGiTextStyle& textStyle, PDFSmartPtr<PDFFont>& font,
                          std::uint32_t index, double lineWeight, const ZaGeVector2d& direction,
                          const ZaGeVector2d& up, PDFSmartPtr<PDFResourceDictionary>& pageResources,
                          PDFStyleFontProvider* fonts) {
  double h = 0, leading = 0, above = 0;
  // These tests come before anything is created, so a refusal leaves the document and font
  // unchanged. The empty name is the caller's sign of it.
  if (!textStyle.isShxFont() || fonts == nullptr || !fonts->shapeFontHeights(textStyle, h, leading, above))
    return ZaAnsiString();
  const double t = textHeight(textStyle, fonts);
  PDFSmartPtr<PDFFontSubDictionary> documentFonts = documentFontDictionary(document);
  double r = direction.length() / up.length();
  // Ratios within 0.001 of 1 become exactly 1. Otherwise rounding noise could change the weight,
  // and with it the name, and give one style several fonts.
  if (r - 1 >= -0.001 && r - 1 <= 0.001) r = 1;
  // Dividing the direction's length by r gives the length of up, so the weight is lineWeight * h /
  // (t * length of up). Line weight 0.5, h 10, t 8 and an up vector of length 1 give 0.625.
  const double glyphWeight = ((1 / (direction.length() / r)) * lineWeight / t) / (1 / h);
  const ZaAnsiString name = generatePDFSHXName(textStyle, index, glyphWeight);
  PDFSmartPtr<PDFName> key;
  font = PDFSmartPtr<PDFFont>(documentFonts->hasFont(name.c_str(), &key, ZaAnsiString("Type3")));
  // A font that was found keeps its settings, since the weight is already part of its name.
  if (font.isNull()) {
    auto made = PDFType3Font::createObject(document, true);
    made->setLineWeigth(glyphWeight);
    made->AddItem("Name", PDFName::createObject(document, name.c_str(), false));
    made->setScale(1 / h);
    auto matrix = PDFFontMatrix::createObject(document, false);
    // The matrix stays the identity because the glyph size is carried by the scale of 1 / h.
    matrix->set(1, 0, 0, 1, 0, 0);
    made->AddItem("FontMatrix", matrix);
    documentFonts->AddItem(name.c_str(), made);
    font = made;
  }
  return addFontToPage(pageResources, name, font);
}

PDFSmartPtr<PDFType3Font> getType3FontByName(PDFDocument& document, const ZaAnsiString& name) {
  PDFSmartPtr<PDFName> key;
  return PDFSmartPtr<PDFType3Font>(documentFontDictionary(document)->hasFont(name.c_str(), &key, ZaAnsiString("Type3")));
}

double textAsc(const ZaGiTextStyle* textStyle, PDFStyleFontProvider* fonts) {
  PDFTTFontData data;
  return fontDataOf(textStyle, fonts, data) ? data.ascent : 0.0;
}

double textDesc(const ZaGiTextStyle* textStyle, PDFStyleFontProvider* fonts) {
  PDFTTFontData data;
  return fontDataOf(textStyle, fonts, data) ? data.descent : 0.0;
}

// The box is filled in every case, with zeros when there is no font data, so callers needn't clear
// it.
void textBBox(const ZaGiTextStyle* textStyle, PDFStyleFontProvider* fonts, std::int32_t box[4]) {
  PDFTTFontData data;
  const bool ok = fontDataOf(textStyle, fonts, data);
  for (int i = 0; i < 4; ++i) box[i] = ok ? data.bbox[i] : 0;
}

double textWidth(const ZaString& text, const ZaGiTextStyle* textStyle, PDFStyleFontProvider* fonts) {
  PDFTTFontData data;
  if (text.isEmpty() || !fontDataOf(textStyle, fonts, data)) return 0.0;
  ZaInt16Array widths;
  ZaUInt16Array map;
  // Both tables are requested up to 0xFFFF to match the mask in the loop below. If either fails,
  // the width is 0.
  if (!data.getCID2W(0xFFFF, widths) || !data.getCID2GIDMap(0xFFFF, map, false)) return 0.0;
  double sum = 0.0;
  // wchar_t can be wider than 16 bits, so the mask keeps the subscript at 0xFFFF or below.
  for (const wchar_t* p = text.c_str(); *p; ++p) sum += widths[std::uint32_t(*p) & 0xFFFF];
  return sum / 1000.0;
}

}  // namespace KV_PDF::KV_PDF_HELPER_FUNCS
