#include "raster/GsBitmapVectorizeView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gs/GsCommonDeviceProps.h"
#include "raster/ExExtendedLineWeightStyleClient.h"
#include "raster/GsBitmapVectorizeDevice.h"
#include "raster/RasterProcessingServices.h"
#include "runtime/color/ColorMapping.h"
#include "runtime/color/ZaCmTransparency.h"
#include "runtime/gi/GiContext.h"

namespace {
std::int32_t toPixel(double v) {
  const double f = std::floor(v);
  return std::int32_t(v - f >= 0.5 ? f + 1.0 : f);
}

constexpr std::uint8_t kByACI = 0xC3, kByDgnIndex = 0xC7;

// The pieces of a wide polyline as device triangles and discs.
class BitmapLineweightClient : public ZaExExtendedLineWeightStyleClient {
 public:
  BitmapLineweightClient(ZaGsBitmapVectorizeDevice& device, std::uint32_t color) : m_device(device), m_color(color) {}
  bool elsPolygonOut(const ZaGePoint3d* p, std::uint32_t n) override {
    m_device.draw_triangle(toPixel(p[0].x), toPixel(p[0].y), toPixel(p[1].x), toPixel(p[1].y),
                           toPixel(p[2].x), toPixel(p[2].y), m_color);
    if (n == 4)
      m_device.draw_triangle(toPixel(p[0].x), toPixel(p[0].y), toPixel(p[2].x), toPixel(p[2].y),
                             toPixel(p[3].x), toPixel(p[3].y), m_color);
    return true;
  }
  bool elsCircleOut(const ZaGePoint3d& centre, const ZaGeVector3d&, double radius) override {
    m_device.draw_filled_circle(toPixel(centre.x), toPixel(centre.y), radius, m_color);
    return true;
  }

 private:
  ZaGsBitmapVectorizeDevice& m_device;
  std::uint32_t m_color;
};
}  // namespace

void ZaColorConverterCallbackCaching::setConverter(const ZaColorConverterCallback* converter) {
  m_converter = converter;
  m_used = 0;
}

std::uint32_t ZaColorConverterCallbackCaching::convert(std::uint32_t color) {
  if (!m_converter) return color;
  for (std::uint32_t i = 0; i < m_used; ++i) {
    if (m_entries[i].input != color) continue;
    const Entry hit = m_entries[i];
    std::move_backward(m_entries, m_entries + i, m_entries + i + 1);
    m_entries[0] = hit;
    return hit.output;
  }
  if (m_used < 4) ++m_used;
  std::move_backward(m_entries, m_entries + m_used - 1, m_entries + m_used);
  m_entries[0] = Entry{color, m_converter->convert(color)};
  return m_entries[0].output;
}

ZaGsBitmapVectorizeView::ZaGsBitmapVectorizeView() {
  output().setDestGeometry(static_cast<ZaGiGeometrySimplifier&>(*this));
  setDrawContext(this);
  // Drawables that draw per viewport (raster images among them) take their
  // viewport draw too.
  setVectorizerFlags(kWorldDrawOnly, false);
}

ZaGsBitmapVectorizeDevice* ZaGsBitmapVectorizeView::bitmapDevice() const {
  return dynamic_cast<ZaGsBitmapVectorizeDevice*>(device());
}

namespace {
// Halves away from zero; eArithmeticOverflow beyond the 64-bit range.
std::int64_t roundAway(double v) {
  const double r = v >= 0.0 ? v + 0.5 : v - 0.5;
  if (!(r > -9.2e18 && r < 9.2e18)) throw ZaError(eArithmeticOverflow);
  return std::int64_t(r);
}
}  // namespace

void ZaGsBitmapVectorizeView::getViewportClipRect(ZaGsDCRect& rect) const {
  ZaGsDCRect output;
  device()->getSize(output);
  const double w = double(std::abs(output.m_maxX - output.m_minX));
  const double h = double(std::abs(output.m_maxY - output.m_minY));
  ZaGePoint2d lowerLeft, upperRight;
  getViewport(lowerLeft, upperRight);
  rect.m_minX = roundAway(w * lowerLeft.x), rect.m_maxX = roundAway(w * upperRight.x);
  if (output.m_maxY < output.m_minY) {
    rect.m_minY = std::int64_t(h) - roundAway(h * lowerLeft.y);
    rect.m_maxY = std::int64_t(h) - roundAway(h * upperRight.y);
  } else {
    rect.m_minY = roundAway(h * lowerLeft.y), rect.m_maxY = roundAway(h * upperRight.y);
  }
  ZaGsDCRect screen;
  getViewport(screen);
  auto order = [](ZaGsDCRect& r) {
    if (r.m_maxX < r.m_minX) std::swap(r.m_minX, r.m_maxX);
    if (r.m_maxY < r.m_minY) std::swap(r.m_minY, r.m_maxY);
  };
  order(rect), order(screen);
  rect.m_minX = std::max(rect.m_minX, screen.m_minX), rect.m_maxX = std::min(rect.m_maxX, screen.m_maxX);
  rect.m_minY = std::max(rect.m_minY, screen.m_minY), rect.m_maxY = std::min(rect.m_maxY, screen.m_maxY);
  std::swap(rect.m_minY, rect.m_maxY);
}

void ZaGsBitmapVectorizeView::loadViewport() {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d) return;
  d->resetNRCClipping();
  if (d->numViews() <= 1) return;
  ZaGsDCRect rect;
  getViewportClipRect(rect);
  d->setClipRegion(rect);
  std::vector<int> counts;
  std::vector<ZaGePoint2d> points;
  viewportClipRegion(counts, points);
  const ZaGsDCRect& clip = d->clipRect();
  if (counts.empty() || clip.m_minX > clip.m_maxX || clip.m_minY > clip.m_maxY) return;
  std::vector<std::vector<ZaGePoint3d>> loops;
  std::size_t next = 0;
  for (int count : counts) {
    std::vector<ZaGePoint3d> loop;
    for (int k = 0; k < std::abs(count) && next < points.size(); ++k, ++next)
      loop.emplace_back(points[next].x, points[next].y, 0.0);
    loops.push_back(std::move(loop));
  }
  const auto width = std::uint32_t(clip.m_maxX - clip.m_minX + 1), height = std::uint32_t(clip.m_maxY - clip.m_minY + 1);
  m_mask.assign(std::size_t(width) * height, 0);
  const std::int64_t rows = d->pixelHeight();
  scanLoops(loops, [&](std::int64_t x, std::int64_t y) {
    const std::int64_t row = rows - 1 - y;
    m_mask[std::size_t(row - clip.m_minY) * width + std::size_t(x - clip.m_minX)] = 1;
  });
  d->setNRCClipping(clip.m_minX, clip.m_minY, width, height, m_mask.data());
}

void ZaGsBitmapVectorizeView::drawViewportFrame() {
  if (ZaGsBitmapVectorizeDevice* d = bitmapDevice()) {
    d->resetNRCClipping();
    ZaGsDCRect output;
    d->getSize(output);
    d->setClipRegion(output);
  }
  const bool antiAlias = std::exchange(m_antiAlias, false);
  try {
    ZaGsBaseVectorizeViewDef::drawViewportFrame();
  } catch (...) {
    m_antiAlias = antiAlias;
    throw;
  }
  m_antiAlias = antiAlias;
}

void ZaGsBitmapVectorizeView::setRenderMode(int mode) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (mode == 2 && !(d && d->softwareHLR())) mode = 1;
  else if (mode >= 3) mode = 1;
  ZaGsBaseVectorizeViewDef::setRenderMode(mode);
}

void ZaGsBitmapVectorizeView::beginViewVectorization() {
  ZaGsBaseVectorizeViewDef::beginViewVectorization();
  ZaGiLineweightOverride neutral;
  updateLineweightOverride(neutral);
  const ZaGiContext* context = userGiContext();
  m_antiAlias = context && (context->antiAliasingMode() & 1) && ZaGsBaseVectorizeView::renderMode() == 0;
  m_transparency = isPlotTransparency() || !(context && context->isPlotGeneration());
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  m_colorCache.setConverter(d ? d->getColorConverter() : nullptr);
  setDrawContext(this);
  ZaGeDoubleArray deviations;
  for (int type = 0; type < 5; ++type)
    deviations.append(handleDeviationMultiplier(ZaGiDeviationType(type), 0.5));
  setDeviation(deviations);
}

void ZaGsBitmapVectorizeView::updateLineweightOverride(const ZaGiLineweightOverride& current) {
  ZaGsBaseVectorizeViewDef::updateLineweightOverride(current);
  if (current.flags & ZaGiLineweightOverride::kHasStyles) {
    m_defaultEndStyle = current.endStyle, m_defaultJoinStyle = current.joinStyle;
  } else if (const ZaGiContext* context = userGiContext()) {
    m_defaultEndStyle = std::int32_t(context->lineWeightConfiguration(ZaGiContext::LineWeightStyle(1)));
    m_defaultJoinStyle = std::int32_t(context->lineWeightConfiguration(ZaGiContext::LineWeightStyle(2)));
    m_pointLineweight = context->lineWeightConfiguration(ZaGiContext::LineWeightStyle(0)) != 0;
  }
  m_defaultRoundStyles = m_defaultEndStyle == 2 && m_defaultJoinStyle == 2;
}

std::uint32_t ZaGsBitmapVectorizeView::colorOf(const ZaCmEntityColor& color) const {
  const std::uint8_t method = std::uint8_t(color.colorMethod());
  if (method == kByACI || method == kByDgnIndex) {
    // An index past the device's palette takes the standard colour.
    const auto index = std::uint16_t(color.colorIndex());
    int count = 0;
    getPalette(&count);
    if (index < count) return paletteColor(index);
    return index >= 1 && index <= 255 ? zacmLookupRGB(index, zacmZevuPlotPalette()) & 0xFFFFFF : 0;
  }
  return std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8 | std::uint32_t(color.blue()) << 16;
}

void ZaGsBitmapVectorizeView::onTraitsModified() {
  ZaGsBaseVectorizeViewDef::onTraitsModified();
  if (passFlags() & (kQueryPass | kExtentsPass)) return;
  const ZaGiSubEntityTraitsData& traits = effectiveTraits();
  const bool byPlotStyle = plotStyleType() != 0;
  const ZaPsPlotStyleData* style = byPlotStyle ? &effectivePlotStyle() : nullptr;
  std::uint32_t alpha = 255;
  const ZaCmTransparency transparency = traits.transparency();
  if (m_transparency && transparency.isByAlpha()) alpha = transparency.alpha();
  m_color = (colorOf(style ? style->m_color : traits.trueColor()) & 0xFFFFFF) | alpha << 24;
  if (!m_lineweightLocked) {
    if (style) {
      const double pixels = currentLineweightOverride() ? lineweightToPixelsOverride(style->m_lineweight, true)
                                                        : view().lineweightToPixels(style->m_lineweight);
      m_lineweight = std::int32_t(std::round(pixels));
    } else {
      m_lineweight = std::int32_t(currentLineweightOverride() ? lineweightToPixelsOverrideInt(traits.lineWeight())
                                                              : view().lineweightToPixels(int(traits.lineWeight())));
    }
  }
  m_endStyle = style && style->m_endStyle != 4 ? style->m_endStyle : m_defaultEndStyle;
  m_joinStyle = style && style->m_joinStyle != 5 ? style->m_joinStyle : m_defaultJoinStyle;
  m_roundStyles = style ? (m_endStyle == 2 && m_joinStyle == 2) : m_defaultRoundStyles;
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  ZaColorConverterCallback* converter = d ? d->getColorConverter() : nullptr;
  if (converter && (converter->convertBackgroundColor() || !(traits.drawFlags() & 0x80)))
    m_color = m_colorCache.convert(m_color);
}

void ZaGsBitmapVectorizeView::polylineOut(std::int32_t numPoints, const ZaGePoint3d* points) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d || numPoints <= 0) return;
  if (numPoints == 2 && points[0].isEqualTo(points[1])) numPoints = 1;
  if (numPoints == 1) {
    if (m_pointLineweight && m_lineweight > 1)
      d->draw_filled_circle(toPixel(points[0].x), toPixel(points[0].y), m_lineweight * 0.5, m_color);
    else
      d->putPixelAt(toPixel(points[0].x), std::int64_t(d->pixelHeight()) - toPixel(points[0].y), m_color);
    return;
  }
  if (m_lineweight >= 2) return drawWideSegments(numPoints, points);
  for (std::int32_t i = 0; i + 1 < numPoints; ++i) {
    const ZaGePoint3d &a = points[i], &b = points[i + 1];
    if (m_antiAlias) d->draw_lineAntiAlias(a.x, a.y, b.x, b.y, m_color);
    else d->draw_line(toPixel(a.x), toPixel(a.y), toPixel(b.x), toPixel(b.y), m_color);
  }
}

void ZaGsBitmapVectorizeView::drawWideSegments(std::int32_t numPoints, const ZaGePoint3d* points) {
  ZaGsBitmapVectorizeDevice& d = *bitmapDevice();
  if (m_roundStyles) {
    for (std::int32_t i = 0; i + 1 < numPoints; ++i)
      d.draw_lwLine(toPixel(points[i].x), toPixel(points[i].y), toPixel(points[i + 1].x),
                    toPixel(points[i + 1].y), m_lineweight, m_color);
    return;
  }
  BitmapLineweightClient client(d, m_color);
  client.m_normal = ZaGeVector3d(0.0, 0.0, 1.0);
  client.m_lineweight = m_lineweight;
  client.m_halfLineweight = m_lineweight * 0.5;
  client.m_endStyle = ZaPs::LineEndStyle(m_endStyle);
  client.m_joinStyle = ZaPs::LineJoinStyle(m_joinStyle);
  client.process(points, std::uint32_t(numPoints));
}

void ZaGsBitmapVectorizeView::polygonOut(std::int32_t numPoints, const ZaGePoint3d* points, const ZaGeVector3d*) {
  if (numPoints < 3) return polylineOut(numPoints, points);
  if (!fillMode()) {
    std::vector<ZaGePoint3d> closed(points, points + numPoints);
    closed.push_back(points[0]);
    return polylineOut(std::int32_t(closed.size()), closed.data());
  }
  fillLoops({std::vector<ZaGePoint3d>(points, points + numPoints)});
}

void ZaGsBitmapVectorizeView::triangleOut(const std::int32_t* vertices, const ZaGeVector3d*) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d) return;
  ZaGePoint3d p[3];
  for (int i = 0; i < 3; ++i) {
    if (vertices[i] < 0 || vertices[i] >= m_vertexCount) throw ZaError(eInvalidIndex);
    p[i] = m_pVertexList[vertices[i]];
  }
  d->draw_triangle(toPixel(p[0].x), toPixel(p[0].y), toPixel(p[1].x), toPixel(p[1].y),
                   toPixel(p[2].x), toPixel(p[2].y), m_color);
}

void ZaGsBitmapVectorizeView::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                        std::int32_t faceListSize, const std::int32_t* faceList,
                                        const ZaGiEdgeData*, const ZaGiFaceData*, const ZaGiVertexData*) {
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList) return;
  const bool fill = fillMode();
  std::vector<std::vector<ZaGePoint3d>> loops;
  auto flush = [&] {
    if (fill && !loops.empty()) fillLoops(loops);
    loops.clear();
  };
  for (std::int32_t i = 0; i < faceListSize;) {
    const std::int32_t count = faceList[i++];
    const std::int32_t n = count < 0 ? -count : count;
    if (n == 0 || i + n > faceListSize) break;
    if (count > 0) flush();
    std::vector<ZaGePoint3d> loop;
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t index = faceList[i + k];
      if (index >= 0 && index < numVertices) loop.push_back(vertexList[index]);
    }
    i += n;
    if (!fill && loop.size() > 1) {
      loop.push_back(loop.front());
      polylineOut(std::int32_t(loop.size()), loop.data());
    } else {
      loops.push_back(std::move(loop));
    }
  }
  flush();
}

template <class Pixel>
void ZaGsBitmapVectorizeView::scanLoops(const std::vector<std::vector<ZaGePoint3d>>& loops, Pixel pixel) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d || !d->scanLines()) return;
  double minY = 1e300, maxY = -1e300;
  for (const auto& loop : loops)
    for (const ZaGePoint3d& p : loop) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  if (!(minY <= maxY)) return;
  const std::int64_t height = d->pixelHeight();
  const ZaGsDCRect& clip = d->clipRect();
  // Scan y covers memory row height - 1 - y; only rows inside the clip.
  const std::int64_t first = std::max<std::int64_t>(std::int64_t(std::floor(std::max(minY, -1e15))), height - 1 - clip.m_maxY);
  const std::int64_t last = std::min<std::int64_t>(std::int64_t(std::ceil(std::min(maxY, 1e15))), height - 1 - clip.m_minY);
  std::vector<double> crossings;
  for (std::int64_t y = first; y <= last; ++y) {
    const double yc = double(y) + 0.5;
    crossings.clear();
    for (const auto& loop : loops)
      for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
        const ZaGePoint3d &a = loop[i], &b = loop[(i + 1) % n];
        if ((a.y <= yc) == (b.y <= yc)) continue;
        crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const double from = std::max(std::ceil(crossings[k] - 0.5), double(clip.m_minX));
      const double to = std::min(std::ceil(crossings[k + 1] - 0.5) - 1.0, double(clip.m_maxX));
      for (auto x = std::int64_t(from); x <= std::int64_t(to); ++x) pixel(x, y);
    }
  }
}

void ZaGsBitmapVectorizeView::fillLoops(const std::vector<std::vector<ZaGePoint3d>>& loops) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d) return;
  const std::int64_t height = d->pixelHeight();
  scanLoops(loops, [&](std::int64_t x, std::int64_t y) { d->putPixelAt(x, height - 1 - y, m_color); });
}

namespace {
bool neutralAdjustments(double brightness, double contrast, double fade) {
  return std::abs(brightness - 50.0) <= 1e-10 && std::abs(contrast - 50.0) <= 1e-10 && std::abs(fade) <= 1e-10;
}
}  // namespace

void ZaGsBitmapVectorizeView::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                              const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                              std::uint32_t numBoundPts, bool transparency, double brightness,
                                              double contrast, double fade) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d || !pImage || !pImage->pixelWidth() || !pImage->pixelHeight()) return;
  const double det = u.x * v.y - u.y * v.x;
  if (std::abs(det) < 1e-20) return;
  ZaSmartPtr<ZaGiRasterImage> texture(pImage);
  if (!ZaGsBitmapVectorizeDevice::isRasterImageProcessible(*pImage) ||
      !neutralAdjustments(brightness, contrast, fade)) {
    ZaRasterImageImpl::Fields fields;
    fields.width = pImage->pixelWidth(), fields.height = pImage->pixelHeight();
    fields.depth = transparency ? 32 : 24;
    fields.format.setBGRA();
    if (!transparency) fields.format.numAlphaBits = 0, fields.format.bitsPerPixel = 24;
    ZaSmartPtr<ZaRasterImageImpl> description = ZaRxObjectImpl<ZaRasterImageImpl>::createObject(std::move(fields));
    int count = 0;
    const std::uint32_t* palette = d->getLogicalPalette(count);
    texture = pImage->convert(true, brightness, contrast, fade, count ? palette[0] : 0, false, false, false,
                              description.get(), false);
    if (!texture) return;
  }
  d->setRasterImage(texture.get(), transparency);
  const double w = texture->pixelWidth(), h = texture->pixelHeight();
  const ZaGePoint3d topLeft = origin + v * h;
  std::vector<ZaGePoint3d> outline;
  if (uvBoundary && numBoundPts >= 3) {
    for (std::uint32_t i = 0; i < numBoundPts; ++i)
      outline.push_back(topLeft + u * (uvBoundary[i].x + 0.5) - v * (uvBoundary[i].y + 0.5));
  } else {
    outline = {origin, origin + u * w, origin + u * w + v * h, origin + v * h};
  }
  const std::int64_t height = d->pixelHeight();
  scanLoops({outline}, [&](std::int64_t x, std::int64_t y) {
    // The texel under the pixel centre: solve centre - origin = s u + t v.
    const double px = double(x) + 0.5 - origin.x, py = double(y) + 0.5 - origin.y;
    const double s = (px * v.y - py * v.x) / det, t = (u.x * py - u.y * px) / det;
    if (s < 0.0 || t < 0.0 || s >= w || t >= h) return;
    d->putTexel(x, height - 1 - y, std::int32_t(s), std::int32_t(t));
  });
  d->clearRasterImage();
}

