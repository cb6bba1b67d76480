/*
 * Collects shape-font glyphs into Type 3 PDF fonts and writes each font's tables at the end. For a
 * character, getFontForCharacter picks a font that has room or already holds it, and
 * addUnicodeChar draws the glyph once and returns the code to print. Both work on m_elems, which
 * has one entry per font with parallel lists of characters, widths, Unicode values and glyph
 * streams. Optimize turns these lists into PDF dictionaries, so it must run after the last
 * character is added. checkTextScale stands apart and only tests a text by drawing it into an
 * empty sink.
 */
#include "pdf/fonts/PDFType3Optimizer.h"

#include <cmath>
#include <cstdio>

#include "gi/conveyor/GiEmptyGeometry.h"
#include "runtime/gi/GiTextStyle.h"
#include "pdf/fonts/PdfCMap.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/document/PdfPages.h"
#include "fonts/PdfShxGeomStore.h"
#include "runtime/rx/ZaError.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "database/fonts/ZaShxFont.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_type3_optimizer_detail {
// Gives the code as a three-digit octal escape for a PDF string, so 65 becomes \101 and 0 becomes
// \000. The fixed width keeps a digit that follows from being read as part of the code.
ZaAnsiString codeText(std::size_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "\\%03o", unsigned(code));
  return ZaAnsiString(text);
}

void mergeBox(PDFType3Optimizer::PDFType3OptElem& e, const PDFBBoxStore& box) {
  if (!box.valid) return;
  // The first valid box replaces the stored limits instead of being merged, so their starting
  // values cannot widen the result.
  if (!e.boxSet) {
    e.minX = box.minX, e.minY = box.minY, e.maxX = box.maxX, e.maxY = box.maxY;
    e.boxSet = true;
    return;
  }
  e.minX = std::min(e.minX, box.minX), e.minY = std::min(e.minY, box.minY);
  e.maxX = std::max(e.maxX, box.maxX), e.maxY = std::max(e.maxY, box.maxY);
}

void writeTables(KV_PDF::PDFDocument& doc, PDFType3Optimizer::PDFType3OptElem& e) {
  KV_PDF::PDFType3Font& font = *e.font;
  KV_PDF::PDFSmartPtr<KV_PDF::PDFObject> bbox = font.Find("FontBBox");
  if (bbox.isNull() || !bbox->isKindOf(KV_PDF::kPDFRectangle)) throw KV_PDF::PdfException(6);
  static_cast<KV_PDF::PDFRectangle*>(bbox.get())
      ->set(std::int32_t(e.minX), std::int32_t(e.minY), std::int32_t(e.maxX), std::int32_t(e.maxY));
  auto procs = KV_PDF::PDFCharProcDictionary::createObject(doc, true);
  auto encoding = KV_PDF::PDFEncodingDictionary::createObject(doc, true);
  auto differences = KV_PDF::PDFDifferencesArray::createObject(doc, true);
  KV_PDF::PDFCharPairArray pairs;
  // The index k is the character code in Differences and ToUnicode and the position in Widths, so
  // the lists must keep the same length and order. With 0x0041 stored third, code 2 draws that
  // glyph and maps to its Unicode value.
  for (std::size_t k = 0; k < e.characters.size(); ++k) {
    const ZaAnsiString name = procs->addChar(e.characters[k], e.procs[k]);
    differences->add(std::int32_t(k), name.c_str());
    pairs.push_back(KV_PDF::PDFCharPair{std::uint16_t(k), e.unicodeValues[k]});
  }
  encoding->AddItem("Differences", differences);
  font.AddItem("CharProcs", procs);
  font.AddItem("Encoding", encoding);
  font.AddInt32("FirstChar", 0);
  font.AddInt32("LastChar", std::int32_t(e.characters.size()) - 1);
  auto widths = KV_PDF::PDFFontWidthsArray::createObject(doc, true);
  if (!e.widths.empty()) widths->FillWidthsArray(e.widths.data(), std::uint32_t(e.widths.size()));
  font.AddItem("Widths", widths);
  auto toUnicode = KV_PDF::PDFToUnicodeCMap::createObject(doc, true);
  if (doc.flateEncode) toUnicode->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  if (!pairs.isEmpty() && toUnicode->fillStream(pairs) == 0) font.AddItem("ToUnicode", toUnicode);
}

/// The scale of a big-font glyph among the font's: the ratio of their
/// heights above the baseline; 1 for the font's own glyphs.
double bigFontScale(const ZaGiTextStyle& style, bool inBigFont) {
  if (!inBigFont || style.getBigFont() == nullptr) return 1.0;
  // With heights of 8 for the font and 16 for the big font the scale is 0.5. A big-font height of
  // 0 gives infinity or NaN, which the check below turns into 1.
  const double big = style.getBigFont()->getAbove(), own = style.getFont()->getAbove();
  const double scale = own / big;
  return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}
}  // namespace pdf_type3_optimizer_detail

PDFType3Optimizer::PDFType3OptElem* PDFType3Optimizer::AddNewElem(
    const KV_PDF::PDFSmartPtr<KV_PDF::PDFType3Font>& font) {
  m_elems.emplace_back();
  m_elems.back().font = font;
  return &m_elems.back();
}

PDFType3Optimizer::PDFType3OptElem* PDFType3Optimizer::Find(const KV_PDF::PDFType3Font* font) {
  for (PDFType3OptElem& e : m_elems) {
    if (e.font.get() == font) return &e;
  }
  return nullptr;
}

// Tries font variants 0, 1, 2 and so on until one can take the character. A font not yet
// registered or not yet full is accepted at once; a full one only if it already holds the
// character. An empty name or a null font ends the search, and the caller gets that result.
void PDFType3Optimizer::getFontForCharacter(KV_PDF::PDFDocument& doc, const ZaGiTextStyle& style, wchar_t ch,
                                            KV_PDF::PDFSmartPtr<KV_PDF::PDFFont>& font, ZaAnsiString& name,
                                            double lineWeight, const ZaGeVector2d& u, const ZaGeVector2d& v,
                                            KV_PDF::PDFSmartPtr<KV_PDF::PDFResourceDictionary>& resources,
                                            KV_PDF::PDFStyleFontProvider* fonts) {
  const auto wanted = std::uint16_t(ch);
  for (std::uint32_t i = 0; i < 65535; ++i) {
    name = KV_PDF::KV_PDF_HELPER_FUNCS::addType3Font(doc, style, font, i, lineWeight, u, v, resources, fonts);
    if (name.isEmpty() || font.isNull()) return;
    const PDFType3OptElem* e = Find(static_cast<KV_PDF::PDFType3Font*>(font.get()));
    if (e == nullptr || e->characters.size() != kMaxGlyphs) return;
    for (std::uint16_t c : e->characters) {
      if (c == wanted) return;
    }
  }
}

void PDFType3Optimizer::addUnicodeChar(const ZaGiTextStyle& style,
                                       const KV_PDF::PDFSmartPtr<KV_PDF::PDFType3Font>& font, wchar_t ch,
                                       ZaAnsiString& text, bool inBigFont, wchar_t unicode) {
  text = ZaAnsiString();
  PDFType3OptElem* e = Find(font.get());
  if (e == nullptr) e = AddNewElem(font);
  const auto c = std::uint16_t(ch);
  for (std::size_t k = 0; k < e->characters.size(); ++k) {
    if (e->characters[k] == c) return void(text = pdf_type3_optimizer_detail::codeText(k));
  }
  ZaFont* shapeFont = inBigFont ? style.getBigFont() : style.getFont();
  // The style's own font is needed even for a big-font glyph, because bigFontScale reads its
  // height.
  if (shapeFont == nullptr || style.getFont() == nullptr) throw ZaError(eNullPtr);
  auto proc = KV_PDF::PDFContentStream4Type3::createObject(*font->document(), true);
  PDFShxGeomStore store(proc.get(), proc.get());
  store.setScale(pdf_type3_optimizer_detail::bigFontScale(style, inBigFont));
  ZaTextProperties props;
  props.m_flags = style.isVertical() ? ZaTextProperties::kVertical : 0;
  ZaGePoint2d advance(0, 0);
  shapeFont->drawCharacter(ch, advance, &store, props);
  store.setAdvance(advance.x, advance.y);
  store.fillContent(font->getLineWeigth());
  pdf_type3_optimizer_detail::mergeBox(*e, store.getBBox());
  // A full font stores nothing more, and the text gets code 0, the font's first glyph. This keeps
  // the size from passing kMaxGlyphs, which getFontForCharacter tests by equality.
  if (e->characters.size() >= kMaxGlyphs) return void(text = pdf_type3_optimizer_detail::codeText(0));
  e->widths.push_back(store.getCharWidth());
  e->characters.push_back(c);
  e->unicodeValues.push_back(unicode != 0 ? std::uint16_t(unicode) : c);
  e->procs.push_back(proc);
  text = pdf_type3_optimizer_detail::codeText(e->characters.size() - 1);
}

// Returns false as soon as drawing one of the codes leaves a scale in its font's state. Empty text
// and styles without a shape font pass, and codes whose font is missing are skipped.
bool PDFType3Optimizer::checkTextScale(const ZaGiTextStyle& style, const std::vector<wchar_t>& codes,
                                       const std::vector<bool>& inBigFont) const {
  auto* own = dynamic_cast<ZaShxFont*>(style.getFont());
  auto* big = dynamic_cast<ZaShxFont*>(style.getBigFont());
  if (codes.empty() || (own == nullptr && big == nullptr)) return true;
  if (inBigFont.size() < codes.size()) throw ZaError(eInvalidIndex);
  // Each font keeps one state across the whole text, so what a code leaves there is still present
  // when that font's next code is drawn.
  ZaShxTextData ownState(own != nullptr), bigState(big != nullptr);
  ZaGiEmptyGeometry sink;
  ZaTextProperties props;
  props.m_flags = style.isVertical() ? ZaTextProperties::kVertical : 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    ZaShxFont* font = inBigFont[i] ? big : own;
    ZaShxTextData& state = inBigFont[i] ? bigState : ownState;
    if (font == nullptr) continue;
    ZaGePoint2d advance;
    font->drawCharacterImp(codes[i], advance, &sink, props, &state);
    if (state.hasScale()) return false;
  }
  return true;
}

void PDFType3Optimizer::Optimize() {
  for (PDFType3OptElem& e : m_elems) pdf_type3_optimizer_detail::writeTables(*e.font->document(), e);
}

}  // namespace KV_PDF_2D_EXPORT
