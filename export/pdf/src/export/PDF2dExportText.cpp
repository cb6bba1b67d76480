// Text on the page: TrueType text as Type 0 fonts, shape-font text as
// Type 3 glyphs, each text decoded as the drawing's fonts draw it ("%%"
// codes, escapes, code pages, big-font characters); what text objects cannot
// show (score lines, vertical text, spacing rules) is drawn as geometry.
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiTextStyle.h"
#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/fonts/PDFType3Optimizer.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/fonts/PdfFontOptimizer.h"
#include "pdf/document/PdfPages.h"
#include "pdf/fonts/PdfTrueTypeFont.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "database/fonts/ZaTextIterator.h"
#include "runtime/text/ZaCharMapper.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_text_detail {
std::uint32_t beU16(const KV_PDF::PDFFontDataSource& font, const char* table, std::uint32_t offset) {
  std::uint8_t b[2] = {};
  const std::uint32_t tag = std::uint8_t(table[0]) | std::uint8_t(table[1]) << 8 | std::uint8_t(table[2]) << 16 |
                            std::uint32_t(std::uint8_t(table[3])) << 24;
  if (font.getFontData(tag, offset, b, 2) == 0xFFFFFFFFu) return 0;
  return std::uint32_t(b[0]) << 8 | b[1];
}

/// Ems of the font per unit of text height: the kernel sizes text by the
/// height of its capitals (getAbove), in its own units per font unit.
double emsPerTextHeight(const ZaFont& font, const KV_PDF::PDFFontDataSource& data) {
  const double unitsPerEm = beU16(data, "head", 18);
  const double winHeight = beU16(data, "OS/2", 74) + double(beU16(data, "OS/2", 76));
  const double above = font.getAbove();
  if (!(unitsPerEm > 0) || !(winHeight > 0) || !(above > 0)) return 1.0;
  const double scale = font.getHeight() / winHeight;
  const double factor = unitsPerEm * scale / above;
  return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

/// Whether the export flags draw the style's text as geometry: shape-font
/// text, TrueType text, or a TrueType typeface whose name starts with "@".
bool geometryByFlags(const ZaGiTextStyle& style, std::uint32_t flags) {
  if (style.isShxFont()) return (flags & kSHXTextAsGeometry) != 0;
  const ZaString& typeface = style.ttfdescriptor().typeface();
  return (flags & kTTFTextAsGeometry) != 0 || (!typeface.isEmpty() && typeface.getAt(0) == L'@');
}

/// Whether the text objects cannot lay the style's text out: vertical
/// text, inter-character spacing, tracked shape-font text (tracking scales
/// their glyph advances).
bool geometryByLayout(const ZaGiTextStyle& style) {
  if (style.isVertical()) return true;
  if (style.isUseIntercharSpacing() && style.getIntercharSpacing() != 0.0) return true;
  return style.isShxFont() && std::fabs(style.trackingPercent() - 1.0) > 1e-10;
}

/// Whether the next character the iterator reads from `at` (before `end`)
/// is a numeric "%%nnn" code, score-line toggles before it skipped.
bool numericCodeAt(const wchar_t* at, const wchar_t* end) {
  auto percent = [&](const wchar_t* p) { return end - p >= 3 && p[0] == L'%' && p[1] == L'%'; };
  while (percent(at) && std::wcschr(L"uUoOkK", at[2]) != nullptr && at[2] != 0) at += 3;
  return percent(at) && at[2] >= L'0' && at[2] <= L'9';
}

/// The character a numeric "%%nnn" code stands for: the code itself for
/// TrueType and Unicode shape fonts, which draw that character; for other
/// shape fonts the character of the code in the style's code page, as a
/// typed character of that code page is drawn.
std::int32_t numericCodeChar(int code, const ZaGiTextStyle& style) {
  const ZaFont* font = style.getFont();
  if (font == nullptr || !font->isShxFont() || (font->getFlags() & ZaFont::kUnicodeFont) || code < 0x80 ||
      code > 0xFF)
    return code;
  wchar_t u = 0;
  if (ZaCharMapper::codepageToUnicode(unsigned(code), style.getCodePage(), u) != eOk || u == 0) return code;
  return std::int32_t(u);
}

/// The text's characters as its fonts draw them; false when score lines
/// are to be drawn (the text's own "%%u", "%%o", "%%k" codes, or for raw
/// text the style's), which the geometry draws.
bool decodeText(const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle& style,
                PdfDecodedText& out) {
  bool scored = raw && (style.isUnderlined() || style.isOverlined() || style.isStriked());
  ZaTextIterator it(msg, length, raw, style.getCodePage(), style.getFont(), style.getBigFont());
  const wchar_t* end = msg + (length < 0 ? std::int32_t(std::wcslen(msg)) : length);
  out.decoded = true;
  for (;;) {
    const bool numeric = !raw && numericCodeAt(it.currPos(), end);
    const int code = it.nextChar();
    const ZaTextCharProperties& p = it.currProperties();
    if (code == 0) break;
    if (!raw && (p.underlined || p.overlined || p.struckThrough)) scored = true;
    if (p.valid) {
      out.codes.push_back(wchar_t(code));
      out.inBigFont.push_back(p.inBigFont && style.getBigFont() != nullptr);
      const bool plainCode = numeric && !p.inBigFont && p.sourceChar == code;
      out.unicodes.push_back(wchar_t(plainCode ? numericCodeChar(code, style) : p.sourceChar));
    }
    if (p.lastChar) break;
  }
  return !scored;
}

/// The codes of a TrueType text as hexadecimal UTF-16 (one byte each for a
/// simple font) and as code units for the optimizer; control characters
/// and codes beyond 16 bits are left out. False when a simple font is to
/// show a code beyond one byte.
bool hexCodes(const PdfDecodedText& text, bool simple, std::string& hex, ZaArray<std::uint16_t>& codes) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (const wchar_t ch : text.codes) {
    const auto c = std::uint32_t(ch);
    if (c > 0xFFFF || c < 0x20) continue;
    if (simple && c > 0xFF) return false;
    codes.push_back(std::uint16_t(c));
    for (int shift = simple ? 4 : 12; shift >= 0; shift -= 4) hex += kDigits[(c >> shift) & 0xF];
  }
  return true;
}

/// The style's font as a composite font, or as a simple TrueType font when
/// the composite route refuses it; its resource name, empty without one.
ZaAnsiString trueTypeFontOf(PdfExportParamsHolder& h, const ZaGiTextStyle& style, bool embed, bool subset,
                            KV_PDF::PDFSmartPtr<KV_PDF::PDFFont>& font) {
  auto resources = h.currentPage()->getResources();
  bool editable = false;
  ZaAnsiString key = KV_PDF::KV_PDF_HELPER_FUNCS::addType0Font(h.document(), style, embed, subset, font, resources,
                                                               editable, h.fontProvider());
  if (!key.isEmpty() && !font.isNull()) return key;
  editable = false;
  font = KV_PDF::PDFSmartPtr<KV_PDF::PDFFont>();
  try {
    key = KV_PDF::KV_PDF_HELPER_FUNCS::addTrueTypeFont(h.document(), style, embed, subset, font, resources, editable,
                                                       h.fontProvider());
  } catch (const KV_PDF::PdfException&) {
    return ZaAnsiString();  // its widths cannot be read either: drawn as geometry
  }
  return font.isNull() ? ZaAnsiString() : key;
}
/// The corners of the text's box as the context measures it (none when it
/// does not): the place of its note even when its glyphs draw nothing.
std::vector<ZaGePoint3d> textBoxCorners(ZaGiConveyorContext* pContext, const ZaGePoint3d& position,
                                        const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                                        const wchar_t* msg, std::int32_t length, bool raw,
                                        const ZaGiTextStyle& style) {
  if (pContext == nullptr) return {};
  ZaGePoint3d lo(1.0, 1.0, 0.0), hi(-1.0, -1.0, 0.0);
  pContext->giContext().textExtentsBox(style, msg, length, raw ? 4u : 0u, lo, hi);
  if (!(hi.x >= lo.x && hi.y >= lo.y)) return {};
  const ZaGePoint3d base = position + direction * lo.x + upVector * lo.y;
  const ZaGeVector3d u = direction * (hi.x - lo.x), v = upVector * (hi.y - lo.y);
  return {base, base + v, base + u + v, base + u};
}
}  // namespace pdf_export_text_detail

bool PDF2dExportGeometry::trueTypeText(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                       const ZaGeVector3d& upVector, const PdfDecodedText& text,
                                       const ZaGiTextStyle& style) {
  using namespace pdf_export_text_detail;
  PdfExportParamsHolder& h = holder();
  if (h.fontProvider() == nullptr || h.currentPage() == nullptr || style.getFont() == nullptr) return false;
  const KV_PDF::PDFFontDataSource* data = h.fontProvider()->fontData(style);
  if (data == nullptr) return false;
  KV_PDF::PDFSmartPtr<KV_PDF::PDFFont> font;
  // Text drawn as geometry reaches here only as its hidden copy, whose font
  // is embedded only where PDF/A asks for it.
  const std::uint32_t flags = h.params().flags;
  const bool asGeometry = (flags & kTTFTextAsGeometry) != 0, archival = h.params().pdfAMode != 0;
  const bool subset = (flags & kEmbededOptimizedTTF) != 0 && (!asGeometry || archival);
  const bool embed = asGeometry ? archival : subset || (flags & kEmbededTTF) != 0 || archival;
  const ZaAnsiString key = trueTypeFontOf(h, style, embed, subset, font);
  if (key.isEmpty()) return false;
  const bool simple = dynamic_cast<const KV_PDF::PDFTrueTypeFont*>(font.get()) != nullptr;
  ZaArray<std::uint16_t> codes;
  std::string hex;
  if (!hexCodes(text, simple, hex, codes)) return false;
  if (h.fontOptimizer() != nullptr) h.fontOptimizer()->addUnicodeText(font, codes);
  const double f = emsPerTextHeight(*style.getFont(), *data);
  const ZaGeVector3d u = m_worldToDevice * direction * f, v = m_worldToDevice * upVector * f;
  const ZaGePoint3d p = m_worldToDevice * position;
  // Tracking widens every advance by the same share of the font's average
  // width (font units, a text height being `getAbove` of them).
  const double tracking = style.trackingPercent() - 1.0;
  const double spacing = std::fabs(tracking) > 1e-10 ? tracking * style.getFont()->getAverageWidth() /
                                                           (style.getFont()->getAbove() * f)
                                                     : 0.0;
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.BT();
  cc.Tf(KV_PDF::PDFName::createObject(h.document(), key.c_str(), false), 1.0);
  cc.Tm(u.x, u.y, v.x, v.y, p.x, p.y);
  if (spacing != 0.0 && std::isfinite(spacing)) cc.Tc(spacing);
  if (m_hiddenText) cc.Tr(3);
  auto shown = KV_PDF::PDFTextString::createObject(h.document(), ZaAnsiString(hex.c_str()), false);
  shown->m_Literal = false;
  cc.Tj(shown);
  if (m_hiddenText) cc.Tr(0);
  if (spacing != 0.0 && std::isfinite(spacing)) cc.Tc(0.0);
  cc.ET();
  return true;
}

bool PDF2dExportGeometry::shapeText(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                    const ZaGeVector3d& upVector, const PdfDecodedText& text,
                                    const ZaGiTextStyle& style) {
  PdfExportParamsHolder& h = holder();
  ZaFont* font = style.getFont();
  if (h.type3Optimizer() == nullptr || h.currentPage() == nullptr || font == nullptr || !font->isShxFont() ||
      !h.type3Optimizer()->checkTextScale(style, text.codes, text.inBigFont)) {
    return false;
  }
  const double above = font->getAbove();
  if (!(above > 0)) return false;
  const ZaGeVector3d u = m_worldToDevice * direction, v = m_worldToDevice * upVector;
  const ZaGePoint3d p = m_worldToDevice * position;
  auto resources = h.currentPage()->getResources();
  // Glyphs are made before the text object opens, so a failing glyph leaves
  // no unbalanced text object behind.
  std::vector<std::pair<ZaAnsiString, ZaAnsiString>> runs;  // font resource name, codes
  for (std::size_t i = 0; i < text.codes.size(); ++i) {
    KV_PDF::PDFSmartPtr<KV_PDF::PDFFont> t3;
    ZaAnsiString name, code;
    h.type3Optimizer()->getFontForCharacter(h.document(), style, text.codes[i], t3, name, m_lineWidth,
                                            ZaGeVector2d(u.x, u.y), ZaGeVector2d(v.x, v.y), resources,
                                            h.fontProvider());
    if (t3.isNull() || name.isEmpty()) continue;
    h.type3Optimizer()->addUnicodeChar(style, KV_PDF::PDFSmartPtr<KV_PDF::PDFType3Font>(t3), text.codes[i], code,
                                       text.inBigFont[i], text.unicodes[i]);
    if (runs.empty() || runs.back().first != name) runs.emplace_back(name, ZaAnsiString());
    runs.back().second += code;
  }
  if (runs.empty()) return true;
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.BT();
  cc.Tm(u.x / above, u.y / above, v.x / above, v.y / above, p.x, p.y);
  if (m_hiddenText) cc.Tr(3);
  for (const auto& [name, codes] : runs) {
    cc.Tf(KV_PDF::PDFName::createObject(h.document(), name.c_str(), false), 1.0);
    cc.Tj(KV_PDF::PDFTextString::createObject(h.document(), codes, false));
  }
  if (m_hiddenText) cc.Tr(0);
  cc.ET();
  return true;
}

bool PDF2dExportGeometry::textObject(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                     const ZaGeVector3d& upVector, const PdfDecodedText& text,
                                     const ZaGiTextStyle& style) {
  try {
    if (style.isShxFont()) return shapeText(position, direction, upVector, text, style);
    return trueTypeText(position, direction, upVector, text, style);
  } catch (const KV_PDF::PdfException&) {
    // A font the document cannot take: the text is left out, with word of it.
    if (ZaRxSystemServices* services = zarxSystemServices())
      services->warning(ZaString(L"Cannot export the font: ") + style.ttfdescriptor().typeface());
    return true;
  } catch (const ZaError&) {
    return false;  // drawn as geometry
  }
}

void PDF2dExportGeometry::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                   const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                   const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  using namespace pdf_export_text_detail;
  if (msg == nullptr || length == 0) return;
  const PDFExportParams& p = holder().params();
  PdfDecodedText text;
  const bool hasFont = pTextStyle != nullptr && pTextStyle->getFont() != nullptr;
  const bool unscored = hasFont && decodeText(msg, length, raw, *pTextStyle, text);
  const bool flat = pExtrusion == nullptr && std::fabs(direction.z) < 1e-12 && std::fabs(upVector.z) < 1e-12;
  const bool byFlags = pTextStyle != nullptr && geometryByFlags(*pTextStyle, p.flags);
  const bool asText = hasFont && flat && !byFlags && !geometryByLayout(*pTextStyle);
  if (unscored && asText && textObject(position, direction, upVector, text, *pTextStyle)) return;
  // Score lines are drawn with the glyphs as geometry; an invisible copy of
  // the characters keeps such text searchable and extractable.
  const bool scoredCopy = asText && !unscored && text.decoded;
  // Drawn as geometry: searchable through a text note when asked for, and
  // through an invisible copy too when that is asked for as well.
  const bool searchable = pTextStyle != nullptr && (p.searchableTextFlags & (pTextStyle->isShxFont()
                                                                                 ? kPdfSearchableShx
                                                                                 : kPdfSearchableTtf)) != 0;
  const bool hidden = scoredCopy || (searchable && byFlags && p.searchableTextAsHiddenText && flat && text.decoded);
  if (searchable) m_annotationText += ZaString(L" ") + text.unicodeText(msg, length);
  m_boundingText = searchable;
  if (searchable) {
    const std::vector<ZaGePoint3d> corners =
        textBoxCorners(drawContext(), position, direction, upVector, msg, length, raw, *pTextStyle);
    boundText(std::int32_t(corners.size()), corners.data());
  }
  ZaGiGeometrySimplifier::textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  m_boundingText = false;
  if (hidden) hiddenCopy(position, direction, upVector, text, *pTextStyle);
}

void PDF2dExportGeometry::hiddenCopy(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                     const ZaGeVector3d& upVector, const PdfDecodedText& text,
                                     const ZaGiTextStyle& style) {
  struct HiddenScope {
    bool& flag;
    explicit HiddenScope(bool& f) : flag(f) { flag = true; }
    ~HiddenScope() { flag = false; }
  } scope(m_hiddenText);
  textObject(position, direction, upVector, text, style);
}

}  // namespace KV_PDF_2D_EXPORT
