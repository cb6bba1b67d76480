// The font-data seam filled by the kernel's fonts: the PDF font makers read
// the tables the font services already hold, never the font file again.
#pragma once

#include <map>
#include <memory>

#include "pdf/fonts/PdfFontHelpers.h"

class ZaFont;

namespace KV_PDF {

/// Table access through a kernel font. A face of a collection answers its
/// own tables and "ttcf"; the whole file is then not handed out, so only
/// that face is ever embedded.
class PDFKernelFontDataSource : public PDFFontDataSource {
 public:
  explicit PDFKernelFontDataSource(const ZaFont& font);
  std::uint32_t getFontData(std::uint32_t tag, std::uint32_t offset, void* buffer, std::uint32_t size) const override;
  bool isCollection() const { return m_Collection; }

 private:
  const ZaFont& m_Font;
  bool m_Collection = false;
};

/// The fonts of text styles as loaded by the kernel (`ZaGiTextStyle::getFont`).
class PDFKernelFontProvider : public PDFStyleFontProvider {
 public:
  const PDFFontDataSource* fontData(const ZaGiTextStyle& style) override;
  ZaString fontFilePath(const ZaGiTextStyle& style) override;
  bool synthesizesItalic(const ZaGiTextStyle& style) override;
  bool shapeFontHeights(const ZaGiTextStyle& style, double& height, double& internalLeading, double& above) override;

 private:
  std::map<const ZaFont*, std::unique_ptr<PDFKernelFontDataSource>> m_Sources;
};

}  // namespace KV_PDF
