// Rendering of a rectangular region of a page into a 32-bit picture at a
// given resolution, with the picture's size capped before anything is
// allocated: the scale shrinks in steps of 5% until the picture has at most
// kZaPdfRegionMaxPixels pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "pdfunderlay/library/ZaPdfLibrary.h"
#include "runtime/base/ZaResult.h"

/// 22,000,000 pixels, but no more than the raster services accept for a
/// picture (2^24 pixels): a larger picture would be rendered and then
/// refused, and nothing would be drawn.
constexpr double kZaPdfRegionMaxPixels = 22000000.0 < double(1 << 24) ? 22000000.0 : double(1 << 24);

/// A region of a page in points, y up from the page's lower-left corner.
struct ZaPdfRegion {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// Rows top-down, 4 bytes per pixel (blue, green, red, alpha).
struct ZaPdfRegionPicture {
  int width = 0;
  int height = 0;
  int stride = 0;
  /// Pixels per point the picture was drawn at.
  double scale = 0;
  std::vector<std::uint8_t> pixels;
};

/// The pixel size the region gets at `resolution` pixels per inch after
/// the cap, and the scale (pixels per point) that gives it.
void zaPdfRegionBitmapSize(const ZaPdfRegion& region, double resolution, double& scale, int& width, int& height);

/// Draws the region of the page (W × H points) at `resolution` pixels per
/// inch over a picture filled with fillColor (0xAARRGGBB). eOk with the
/// picture; eCreateFailed when the picture cannot be made or the render
/// fails or `abort` answers true; eNullPtr when no pixels come back.
ZaResult zaPdfRenderPageRegion(FPDF_PAGE page, double pageWidth, double pageHeight, const ZaPdfRegion& region,
                               double resolution, int flags, std::uint32_t fillColor, ZaPdfRegionPicture& out,
                               const std::function<bool()>& abort = {});
