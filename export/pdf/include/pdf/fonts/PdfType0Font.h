// Composite fonts: the Type 0 font with its CIDFontType2 descendant, the CID
// font's width array, system info and descriptor, and their truncation to the
// codes used once all pages are drawn.
#pragma once

#include <cstdint>

#include "pdf/fonts/PdfCMap.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfTrueTypeFont.h"

namespace KV_PDF {

/// The "W" array of a CID font. Filled once as [0 [w0 w1 ...]] (width of
/// CID c at list index c), then cut to a range or compressed to the used CIDs.
///
/// Example: widths 250 at CIDs 1-3, 600 at 4-6, 700 at 7 and 9, used
/// {1..7, 9}, compress to [4 6 600 7 [700] 9 [700]] with default width 250.
class PDFCIDFontWidthsArray : public PDFArray {
  PDF_DECLARE_TYPE(PDFArray, kPDFCIDFontWidthsArray)
  PDF_DECLARE_CREATE(PDFCIDFontWidthsArray)
 public:
  /// Appends `first` and a list of the widths.
  virtual void Add(std::uint16_t first, const ZaInt16Array& widths);
  /// Replaces the content by [0 [widths]]; an empty list changes nothing.
  virtual void FillWidthsArray(const ZaInt16Array& widths);
  /// The most frequent width of the CIDs (the smallest on a tie). Throws
  /// ZaError_InvalidIndex for an empty list, a CID beyond the widths or an
  /// array not in its initial form.
  std::int32_t calculateDefaultWidth(const ZaUInt16Array& cids) const;
  /// [first [widths of first..last]]; false, nothing changed, unless the
  /// array holds exactly two elements and first <= last lies within the widths.
  bool truncate(std::uint16_t first, std::uint16_t last);
  /// Compresses to the used CIDs (ascending, each once), leaving out those of
  /// the default width, which it stores; true. Throws as calculateDefaultWidth.
  bool truncate(const ZaUInt16Array& used, std::uint32_t& defaultWidth);

 private:
  const PDFArray& widthList() const;
  std::int32_t widthOf(std::uint16_t cid) const;
};

/// A Type 0 font: "Subtype" /Type0 over one descendant CID font.
class PDFType0Font : public PDFFont {
  PDF_DECLARE_TYPE(PDFFont, kPDFType0Font)
  PDF_DECLARE_CREATE(PDFType0Font)
 public:
  void InitObject() override;
  /// Range truncation of the descendant. PdfException 6 without
  /// "DescendantFonts"; false for an empty one.
  bool truncateFont(std::uint16_t first, std::uint16_t last) override;
  /// Truncation to the used codes; with `subset` the embedded program is cut
  /// too and the CID-to-glyph map renumbered. A program that cannot be cut
  /// leaves the font in range form. PdfException 6 for a missing entry.
  bool truncateFont(std::uint16_t first, std::uint16_t last, const ZaUInt16Array& used, bool subset) override;

 private:
  PDFSmartPtr<PDFObject> descendant();
  bool subsetProgram(PDFDictionary& cidFont, std::uint16_t first, std::uint16_t last, const ZaUInt16Array& sorted);
};

/// Base of CID fonts: "Type" /Font.
class PDFCIDFont : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFCIDFont)
 public:
  void InitObject() override;
  /// Nothing changes; false.
  virtual bool truncateFont(std::uint16_t, std::uint16_t) { return false; }
};

/// A CIDFontType2 font (glyphs of a TrueType program).
class PDFCIDFont2 : public PDFCIDFont {
  PDF_DECLARE_TYPE(PDFCIDFont, kPDFCIDFont2)
  PDF_DECLARE_CREATE(PDFCIDFont2)
 public:
  void InitObject() override;
  /// Cuts the map to last + 1 entries and the widths to first..last.
  /// PdfException 6 without "CIDToGIDMap" or "W".
  bool truncateFont(std::uint16_t first, std::uint16_t last) override;
  /// Compresses the widths to `used` (sorted) and sets "DW"; without
  /// `subset` also cuts the map. PdfException 6 for a missing entry.
  virtual bool truncateFont(std::uint16_t first, std::uint16_t last, const ZaUInt16Array& used, bool subset);
};

/// "CIDSystemInfo": filled by the font creator.
class PDFCIDSystemInfo : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFCIDSystemInfo)
  PDF_DECLARE_CREATE(PDFCIDSystemInfo)
};

/// The descriptor of a CID font.
class PDFFontDescriptor4CIDFont : public PDFFontDescriptor {
  PDF_DECLARE_TYPE(PDFFontDescriptor, kPDFFontDescriptor4CIDFont)
  PDF_DECLARE_CREATE(PDFFontDescriptor4CIDFont)
 public:
  /// Nothing changes; true.
  virtual bool truncateFont(std::uint16_t, std::uint16_t) { return true; }
};

/// Sorts CID lists ascending: *a - *b.
int compare(const void* a, const void* b);
/// Sorts widths ascending: 1, -1 or 0.
int compare32(const void* a, const void* b);

/// Most codes one embedded subset can carry: its format 4 character map has
/// one segment per code and a 16-bit length (10 bytes a code, 24 more).
constexpr std::uint32_t kMaxSubsetCodes = 6551;

/// Replaces the stream's program by a subset of the glyphs of `codes` (see
/// `optimizeTTFontData`). Returns 0 on success; otherwise the reader's or the
/// subset builder's code, or TrueType::kTTSubsetTooManyCodes for more than
/// kMaxSubsetCodes codes, with the stream and `glyphs` unchanged. Throws ZaError_InvalidIndex when `glyphs`
/// is shorter than `codes`.
int optimizeTTFont(const PDFSmartPtr<PDFFontFileStream>& stream, const ZaUInt16Array& codes, ZaUInt16Array& glyphs);

}  // namespace KV_PDF
