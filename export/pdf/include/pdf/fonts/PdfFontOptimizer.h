// Records the character codes shown with each font while pages are drawn and,
// when drawing is done, has every font cut itself down to them.
#pragma once

#include <cstdint>

#include "pdf/fonts/PdfFont.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaBasicArrays.h"

namespace KV_PDF {

/// The font optimizer of one export: one record per font object (matched by
/// identity), with its used codes in order of first use and their range.
class PDFFontOptimizer {
 public:
  /// One font's record; first 0xFFFF and last 0 while it has no codes.
  struct PDFFontOptElem {
    PDFSmartPtr<PDFFont> font;
    ZaUInt16Array usedCodes;
    std::uint16_t first = 0xFFFF;
    std::uint16_t last = 0;
  };

  /// Appends a record without codes; a pointer into the record array.
  virtual PDFFontOptElem* AddNewElem(const PDFSmartPtr<PDFFont>& font);
  /// The font's record, or null; valid until the records next change.
  virtual PDFFontOptElem* Find(const PDFSmartPtr<PDFFont>& font);
  virtual ~PDFFontOptimizer() = default;
  /// Truncates every recorded font, in record order. Exceptions of a font's
  /// truncation leave at that font.
  virtual void Optimize();

  /// Records 16-bit codes; an empty list records nothing.
  void addUnicodeText(const PDFSmartPtr<PDFFont>& font, const ZaArray<std::uint16_t>& codes);
  /// Records the bytes of a zero-terminated string (a record even when empty).
  void addText(const PDFSmartPtr<PDFFont>& font, const char* text);
  /// Subset flag = subset, embed flag = subset or embed; drops all records.
  void clear(bool subset, bool embed);

  bool isEmbedded() const { return m_Embed; }
  bool isSubset() const { return m_Subset; }
  const ZaArray<PDFFontOptElem>& records() const { return m_Records; }

 private:
  PDFFontOptElem& recordOf(const PDFSmartPtr<PDFFont>& font);
  static void addCode(PDFFontOptElem& record, std::uint16_t code);

  bool m_Embed = false;
  bool m_Subset = false;
  ZaArray<PDFFontOptElem> m_Records;
};

}  // namespace KV_PDF
