// The preview image of a drawing in the forms drawing files carry, and
// its conversion between PNG and BMP through the raster services module.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/rx/RxObject.h"

class ZaGiRasterImage;

/// Header data and BMP, WMF and PNG images, each empty when there is none.
/// The BMP is a device-independent bitmap without the 14-byte file header
/// (information header, palette, pixel rows); the WMF a whole placeable
/// metafile; the PNG a whole PNG file.
struct ZaThumbnailImage {
  std::vector<std::uint8_t> header, bmp, wmf, png;
  bool hasHeader() const { return !header.empty(); }
  bool hasBmp() const { return !bmp.empty(); }
  bool hasWmf() const { return !wmf.empty(); }
  bool hasPng() const { return !png.empty(); }
  /// How many of the four arrays are not empty (the header counts).
  int getNumEntries() const { return int(hasHeader()) + int(hasBmp()) + int(hasWmf()) + int(hasPng()); }

  /// Stores image bytes by their first bytes, the three images emptied
  /// first (the header stays): a PNG file, a BMP file (its 14-byte file
  /// header dropped), a placeable metafile, else a bitmap without file
  /// header. Null data changes nothing; a BMP file of no more than its
  /// file header leaves no image.
  void setImageData(const std::uint8_t* data, std::size_t size);
  /// The BMP, else the PNG, else the WMF; null and size 0 without any.
  const std::uint8_t* getImageData(std::size_t& size) const;
  /// The PNG as a raster image, a BMP made PNG first; null without the
  /// raster services, a PNG codec or a PNG that decodes.
  ZaSmartPtr<ZaGiRasterImage> getRasterImage();
  /// Stores `image` as the PNG, the three images emptied first; false,
  /// with nothing changed, without the raster services or a PNG codec,
  /// and false with the images emptied when the image does not encode.
  bool setRasterImage(const ZaGiRasterImage* image);

  /// Replaces the BMP by the PNG decoded through the module
  /// "RxRasterServices". False, with the BMP emptied, when there is no PNG
  /// (nothing changes then), no module, or the PNG does not decode (the
  /// PNG stays). A module of another kind: ZaError_NotThatKindOfClass.
  bool convPngToBmp();
  /// Replaces the PNG by the BMP encoded as PNG through the same module.
  /// False, with the PNG emptied, when there is no BMP (nothing changes
  /// then), no module, or a bitmap that does not decode (the BMP stays).
  bool convBmpToPng();
};
