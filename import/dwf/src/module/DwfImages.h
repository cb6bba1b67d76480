// Pictures a sheet embeds (PNG or JPEG files inside its 2D stream): an
// image definition holding the decoded picture, in the drawing's image
// dictionary, and a raster image entity showing it.
#pragma once

#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "runtime/gi/GiRasterImage.h"

namespace KV_DWF_IMPORT {

/// Where a picture goes: its lower-left corner and its full width and
/// height as vectors, in the block's units; with `perPixel` the vectors
/// are those of one pixel. With `centre` the origin moves by half of what
/// the paper's width and height exceed the picture's by.
struct DwfImagePlace {
  ZaGePoint3d origin;
  ZaGeVector3d width, height;
  bool perPixel = false;
  bool centre = false;
  double paperWidth = 0.0, paperHeight = 0.0;
};

/// The picture decoded through the raster services, or null without them
/// or for bytes they cannot read.
ZaSmartPtr<ZaGiRasterImage> decodeDwfPicture(const std::uint8_t* file, std::size_t size);

/// Decodes the picture through the raster services and appends an image
/// of it to `block`; the definition is named `baseName` with a number that
/// the image dictionary does not hold yet. False, with nothing added, when
/// the raster services or the image classes are not loaded, or the bytes
/// are no picture they can read.
bool addEmbeddedImage(ZaDbDatabase* db, ZaDbBlockTableRecord& block, const std::uint8_t* file, std::size_t size,
                      const DwfImagePlace& place, const ZaString& baseName);

}  // namespace KV_DWF_IMPORT
