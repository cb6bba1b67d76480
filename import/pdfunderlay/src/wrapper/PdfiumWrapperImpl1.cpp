// The raster part of the wrapper: the visible region of a page rendered at
// the resolution the view needs, colour-adjusted and kept in the cache
// record, or drawn in strips for large plots.
#include <cmath>

#include "database/gicontext/ZaGiDefaultContext.h"
#include "pdfunderlay/wrapper/PdfPageRegionRender.h"
#include "pdfunderlay/wrapper/PdfiumWrapperImpl.h"
#include "pdfunderlay/wrapper/ZaColorAdjuster.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"

namespace {

constexpr double kStripBytes = 90000000.0;
const ZaGeExtents2d kEmptyRegion(ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20));

ZaPdfRegion toRegion(const ZaGeExtents2d& e) {
  return {e.minPoint().x, e.minPoint().y, e.maxPoint().x, e.maxPoint().y};
}

int renderFlags(bool annotations) {
  return FPDF_RENDER_NO_SMOOTHIMAGE | FPDF_RENDER_NO_SMOOTHPATH | (annotations ? FPDF_ANNOT : 0);
}

tagBITMAPINFOHEADER headerOf(const ZaPdfRegionPicture& picture) {
  tagBITMAPINFOHEADER header;
  header.biWidth = picture.width;
  header.biHeight = -picture.height;
  header.biSizeImage = std::uint32_t(picture.stride) * std::uint32_t(picture.height);
  return header;
}

// Every strip renders the page once: a page that claims an absurd size
// must not turn a plot into millions of renders. Each strip's picture is
// capped in pixels anyway, so fewer strips only cost resolution on such
// pages.
constexpr double kMaxStrips = 256;

// The strip count of a plot: one strip per 90,000,000 bytes of picture.
unsigned stripCount(const ZaGeExtents2d& region, double resolution) {
  double bytes = std::trunc(resolution * (region.maxPoint().x - region.minPoint().x) / 72) *
                 std::trunc(resolution * (region.maxPoint().y - region.minPoint().y) / 72) * 4;
  double n = std::trunc(bytes / kStripBytes) + 1;
  return !(n < kMaxStrips) ? unsigned(kMaxStrips) : unsigned(n);
}

}  // namespace

ZaResult PdfiumWrapperImpl::getImage(ImageCache& record, int page, ZaGiViewportDraw* draw,
                                     const ZaDbUnderlayDrawContext& context, ZaGeExtents2d& region, double resolution,
                                     int, int) const {
  FPDF_PAGE handle = pageHandle(page);
  const ZaGePoint2d size = getPageSize(page);
  ZaSmartPtr<ZaGiDefaultContext> defaultContext = ZaGiDefaultContext::cast(draw->context());
  std::uint32_t background = defaultContext.isNull() ? 0 : defaultContext->paletteBackground();
  bool plotting = draw->context() && draw->context()->isPlotGeneration();
  if (resolution > record.resolution && !plotting && record.resolution != 0) {
    resolution *= 1.25;
    record.resolution = 1.25 * resolution;
  } else {
    record.resolution = resolution;
  }
  record.region = region;
  record.pageIndex = page;
  record.context = context;
  setupLayers(context.layers);
  ZaDbUnderlayDrawContext working = context;
  bool light = (background & 0x808080) != 0;
  if (!defaultContext.isNull()) record.background = background;
  std::uint32_t fillByte = defaultContext.isNull() || light ? 255 : 0;
  std::uint32_t fill = fillByte | (fillByte << 8) | (fillByte << 16);
  if (!defaultContext.isNull() && light) working.contrast = std::uint8_t(working.contrast + 111);
  if (plotting) {
    unsigned n = stripCount(region, resolution);
    if (n >= 2) return sliceImage(working, region, draw, n, page, fill, resolution);
  }
  ZaPdfRegionPicture picture;
  ZaResult result =
      zaPdfRenderPageRegion(handle, size.x, size.y, toRegion(region), resolution, renderFlags(showAnnotations), fill,
                            picture, [draw] { return draw->regenAbort(); });
  if (result != eOk) {
    if (result == eCreateFailed) record.image.release();
    record.region = kEmptyRegion;
    return result;
  }
  tagBITMAPINFOHEADER header = headerOf(picture);
  calibrateColors(picture.pixels.data(), header.biSizeImage, picture.width, picture.height, background, working);
  record.image = convertBmpToRaster(header, picture.pixels.data());
  record.width = picture.width;
  record.headerHeight = -picture.height;
  if (record.image.isNull()) {
    record.region = kEmptyRegion;
    return eNullPtr;
  }
  return eOk;
}

ZaResult PdfiumWrapperImpl::sliceImage(const ZaDbUnderlayDrawContext& context, const ZaGeExtents2d& region,
                                       const ZaGiViewportDraw* draw, unsigned strips, int page, unsigned fillColor,
                                       double resolution) const {
  FPDF_PAGE handle = pageHandle(page);
  double m = getMeasureDictInfo(page);
  const ZaGePoint2d size = getPageSize(page);
  double stripScale = resolution / std::sqrt(double(strips));
  double x0 = region.minPoint().x, y0 = region.minPoint().y, x1 = region.maxPoint().x, y1 = region.maxPoint().y;
  // Strip edges fall on whole points, each rounded from its own multiple
  // of the strip height so that rounding never adds up, and the last strip
  // ends at the region's top: the strips cover the region exactly.
  double hs = (y1 - y0) / strips;
  double bottom = y0, top = strips > 1 ? std::trunc(hs + y0 + 0.5) : y1;
  ZaGePoint3d origin(m * x0, m * y0, 0);
  for (unsigned i = 0; i < strips; ++i) {
    ZaPdfRegionPicture picture;
    ZaResult result = zaPdfRenderPageRegion(handle, size.x, size.y, {x0, bottom, x1, top}, stripScale,
                                            renderFlags(showAnnotations), fillColor, picture);
    if (result != eOk) return eNullPtr;
    tagBITMAPINFOHEADER header = headerOf(picture);
    calibrateColors(picture.pixels.data(), header.biSizeImage, picture.width, picture.height, fillColor, context);
    ZaSmartPtr<ZaGiRasterImage> image = convertBmpToRaster(header, picture.pixels.data());
    if (image.isNull()) return eNullPtr;
    ZaGeVector3d u(m * (x1 - x0) / picture.width, 0, 0), v(0, m * (top - bottom) / picture.height, 0);
    draw->geometry().rasterImageDc(origin, u, v, image.get(), nullptr, 0, true, 50, 50, 0);
    origin += v * picture.height;
    bottom = top;
    top = i + 2 < strips ? std::trunc(y0 + (i + 2) * hs + 0.5) : y1;
  }
  return eNotApplicable;
}
