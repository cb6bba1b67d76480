// The glyph bookkeeping of shape-font text: which Type 3 font takes a
// character, each glyph drawn once into its procedure, the code it is shown
// under, and the glyph tables written into the fonts after the last page.
#pragma once

#include <cstdint>
#include <vector>

#include "pdf/fonts/PdfFont.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "runtime/text/ZaAnsiString.h"

class ZaGiTextStyle;
class ZaGeVector2d;

namespace KV_PDF {
class PDFStyleFontProvider;
}

namespace KV_PDF_2D_EXPORT {

class PDFType3Optimizer {
 public:
  /// The glyphs of one Type 3 font; a glyph's code is its index (0 to 254).
  struct PDFType3OptElem {
    KV_PDF::PDFSmartPtr<KV_PDF::PDFType3Font> font;
    std::vector<double> widths;
    std::vector<std::uint16_t> characters;
    std::vector<std::uint16_t> unicodeValues;
    std::vector<KV_PDF::PDFSmartPtr<KV_PDF::PDFContentStream4Type3>> procs;
    bool boxSet = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
  };
  static constexpr std::size_t kMaxGlyphs = 255;

  virtual ~PDFType3Optimizer() = default;
  virtual PDFType3OptElem* AddNewElem(const KV_PDF::PDFSmartPtr<KV_PDF::PDFType3Font>& font);
  virtual PDFType3OptElem* Find(const KV_PDF::PDFType3Font* font);
  /// Writes the glyph tables of every font.
  virtual void Optimize();
  void clear() { m_elems.clear(); }

  /// The Type 3 font (and its resource name) that holds or can take the
  /// character: fonts of the same style fill up one after the other.
  void getFontForCharacter(KV_PDF::PDFDocument& doc, const ZaGiTextStyle& style, wchar_t ch,
                           KV_PDF::PDFSmartPtr<KV_PDF::PDFFont>& font, ZaAnsiString& name, double lineWeight,
                           const ZaGeVector2d& u, const ZaGeVector2d& v,
                           KV_PDF::PDFSmartPtr<KV_PDF::PDFResourceDictionary>& resources,
                           KV_PDF::PDFStyleFontProvider* fonts);
  /// False when a character of the text leaves the shape scale of its
  /// shape font other than 1: the scale carries on into the next
  /// character, so the text cannot be written as independent glyphs.
  /// True for an empty text or one of no shape font.
  bool checkTextScale(const ZaGiTextStyle& style, const std::vector<wchar_t>& codes,
                      const std::vector<bool>& inBigFont) const;
  /// The code text ("\ooo") of the character's glyph, drawn on first use
  /// from the style's font, or its big font (scaled to the font's height)
  /// when `inBigFont`; `unicode` is what the glyph stands for (0: the
  /// character itself).
  void addUnicodeChar(const ZaGiTextStyle& style, const KV_PDF::PDFSmartPtr<KV_PDF::PDFType3Font>& font, wchar_t ch,
                      ZaAnsiString& codeText, bool inBigFont = false, wchar_t unicode = 0);

 private:
  std::vector<PDFType3OptElem> m_elems;
};

}  // namespace KV_PDF_2D_EXPORT
