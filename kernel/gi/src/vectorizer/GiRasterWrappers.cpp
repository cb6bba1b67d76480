// Raster images over 32-bit BGRA pixel data.
#include "gi/vectorizer/GiRasterWrappers.h"

#include <cstring>

// Keeps only the pointer, so the caller's image must outlive this object; the Copy class below is
// the one that takes the pixels along.
ZaSmartPtr<ZaGiRasterImage> ZaGiRasterImageBGRA32::createObject(const ZaGiImageBGRA32* pImage,
                                                                TransparencyMode mode) {
  ZaSmartPtr<ZaGiRasterImageBGRA32> image = ZaRxObjectImpl<ZaGiRasterImageBGRA32>::createObject();
  image->m_pImage = pImage;
  image->m_mode = mode;
  return ZaSmartPtr<ZaGiRasterImage>(image.get());
}

const std::uint8_t* ZaGiRasterImageBGRA32::scanLines() const {
  return m_pImage ? reinterpret_cast<const std::uint8_t*>(m_pImage->image()) : nullptr;
}

// Copies whole lines into the caller's buffer, which must hold the requested lines at
// scanLineSize() bytes each. Without pixels or a buffer, or with a start past the last line,
// nothing is written.
void ZaGiRasterImageBGRA32::scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const {
  const std::uint8_t* lines = scanLines();
  const std::uint32_t height = pixelHeight();
  if (!lines || !bytes || firstLine >= height) return;
  if (numLines > height - firstLine) numLines = height - firstLine;
  const std::size_t lineSize = scanLineSize();
  std::memcpy(bytes, lines + std::size_t(firstLine) * lineSize, std::size_t(numLines) * lineSize);
}

ZaGiRasterImage::PixelFormatInfo ZaGiRasterImageBGRA32::pixelFormat() const {
  PixelFormatInfo format;
  format.setBGRA();
  return format;
}

// The clone owns its pixels, so it can outlive the image this object points to.
ZaRxObjectPtr ZaGiRasterImageBGRA32::clone() const {
  return ZaRxObjectPtr(ZaGiRasterImageBGRA32Copy::createObject(m_pImage, m_mode).get());
}

// Copies the image descriptor into the object, so pImage itself is not needed after the call.
ZaSmartPtr<ZaGiRasterImage> ZaGiRasterImageBGRA32Holder::createObject(const ZaGiImageBGRA32* pImage,
                                                                      TransparencyMode mode) {
  ZaSmartPtr<ZaGiRasterImageBGRA32Holder> image = ZaRxObjectImpl<ZaGiRasterImageBGRA32Holder>::createObject();
  if (pImage) image->m_header = *pImage;
  image->setHeader(&image->m_header);
  image->setTransparencyMode(mode);
  return ZaSmartPtr<ZaGiRasterImage>(image.get());
}

// Without an image or pixels, the object keeps its default header.
ZaSmartPtr<ZaGiRasterImage> ZaGiRasterImageBGRA32Copy::createObject(const ZaGiImageBGRA32* pImage,
                                                                    TransparencyMode mode) {
  ZaSmartPtr<ZaGiRasterImageBGRA32Copy> image = ZaRxObjectImpl<ZaGiRasterImageBGRA32Copy>::createObject();
  if (pImage && pImage->image()) {
    // Widened before multiplying, because 70000 by 70000 pixels would overflow 32 bits.
    image->m_pixels.assign(pImage->image(), pImage->image() + std::size_t(pImage->width()) * pImage->height());
    // The header points into m_pixels, so that vector must not be resized afterwards.
    image->m_header.setImage(pImage->width(), pImage->height(),
                             image->m_pixels.empty() ? nullptr : image->m_pixels.data());
  }
  image->setHeader(&image->m_header);
  image->setTransparencyMode(mode);
  return ZaSmartPtr<ZaGiRasterImage>(image.get());
}
