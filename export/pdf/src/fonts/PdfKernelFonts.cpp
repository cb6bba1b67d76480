/*
 * Gives the PDF font code access to the tables and heights of kernel fonts. The provider takes the
 * font from a text style and keeps one data source per font, which forwards table requests and
 * evens out the answers. Shape fonts get no data source; their heights come straight from the
 * font, while other fonts use the base class.
 */
#include "pdf/fonts/PdfKernelFonts.h"

#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"

namespace KV_PDF {

namespace pdf_kernel_fonts_detail {
constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;
// The first letter sits in the lowest byte, which gives 0x66637474.
constexpr std::uint32_t kTtcfTag = 't' | 't' << 8 | 'c' << 16 | std::uint32_t('f') << 24;
}  // namespace pdf_kernel_fonts_detail

PDFKernelFontDataSource::PDFKernelFontDataSource(const ZaFont& font) : m_Font(font) {
  std::uint8_t magic[4] = {};
  // A null buffer asks for the size alone; the magic bytes are read when at least four exist.
  const unsigned size = m_Font.getFontData(0, 0, nullptr, 0);
  if (size != pdf_kernel_fonts_detail::kAbsent && size >= 4 && m_Font.getFontData(0, 0, magic, 4) == 4) {
    m_Collection = magic[0] == 't' && magic[1] == 't' && magic[2] == 'c' && magic[3] == 'f';
  }
}

std::uint32_t PDFKernelFontDataSource::getFontData(std::uint32_t tag, std::uint32_t offset, void* buffer,
                                                   std::uint32_t size) const {
  if (tag == pdf_kernel_fonts_detail::kTtcfTag) {
    // Only whether the font is a collection is asked this way.
    if (!m_Collection) return pdf_kernel_fonts_detail::kAbsent;
    // A request with a buffer gets 0 and copies nothing.
    return buffer == nullptr ? m_Font.getFontData(0, 0, nullptr, 0) : 0;
  }
  // A collection refuses to be read as one whole file; its size is still available through the
  // ttcf tag.
  if (tag == 0 && m_Collection) return pdf_kernel_fonts_detail::kAbsent;
  // Zeroing first is what lets a short read be reported below as the full size.
  if (buffer != nullptr && size != 0) std::fill_n(static_cast<std::uint8_t*>(buffer), size, std::uint8_t(0));
  const unsigned got = m_Font.getFontData(tag, offset, buffer, size);
  if (got == pdf_kernel_fonts_detail::kAbsent || buffer == nullptr) return got;
  return size;  // bytes beyond the table read as 0
}

const PDFFontDataSource* PDFKernelFontProvider::fontData(const ZaGiTextStyle& style) {
  const ZaFont* font = style.getFont();
  if (font == nullptr || font->isShxFont()) return nullptr;
  // The first request for a font creates an empty slot that the next line fills. The map owns the
  // source, so callers must not delete the returned pointer.
  std::unique_ptr<PDFKernelFontDataSource>& source = m_Sources[font];
  if (!source) source = std::make_unique<PDFKernelFontDataSource>(*font);
  return source.get();
}

ZaString PDFKernelFontProvider::fontFilePath(const ZaGiTextStyle& style) {
  const ZaFont* font = style.getFont();
  return font ? font->getFileName() : ZaString();
}

bool PDFKernelFontProvider::synthesizesItalic(const ZaGiTextStyle& style) {
  const ZaFont* font = style.getFont();
  if (font == nullptr) return false;
  ZaTtfDescriptor descriptor;
  font->getDescriptor(descriptor);
  // Bit 0 of the synthetic style is taken as the italic flag.
  return (descriptor.syntheticStyle() & 1u) != 0;
}

bool PDFKernelFontProvider::shapeFontHeights(const ZaGiTextStyle& style, double& height, double& internalLeading,
                                             double& above) {
  ZaFont* font = style.getFont();
  if (font == nullptr || !font->isShxFont())
    return PDFStyleFontProvider::shapeFontHeights(style, height, internalLeading, above);
  height = font->getHeight();
  internalLeading = font->getInternalLeading();
  above = font->getAbove();
  return true;
}

}  // namespace KV_PDF
