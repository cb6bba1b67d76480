// The import's device driver: images, image masks and shadings.
#include <algorithm>
#include <cmath>

#include "ZaDeviceDriver.h"
#include "ZaImportConvert.h"

namespace {

bool sameColor(const ZaPdfDeviceColor& a, const ZaPdfDeviceColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

BmiHeaderInfo header32(int width, int height) {
  BmiHeaderInfo header;
  header.width = width;
  header.height = height;
  header.pitch = width * 4;
  header.bitsPerPixel = 32;
  return header;
}

// The page box of an image's parallelogram.
ZaPdfDeviceBox imageBox(const ZaPdfDeviceImage& image) {
  const ZaPdfDevicePoint& o = image.origin;
  const ZaPdfDevicePoint far{image.uCorner.x + image.vCorner.x - o.x, image.uCorner.y + image.vCorner.y - o.y};
  ZaPdfDeviceBox box;
  for (const ZaPdfDevicePoint& p : {o, image.uCorner, image.vCorner, far}) {
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

}  // namespace

/// Asked once before each image: the grabber's answer decides whether the
/// pixels are decoded and the image handed over.
bool ZaDeviceDriver::wantImagePixels() const {
  bool result = true;
  m_imageWanted = m_grabber.needToAddImage(&result);
  return m_imageWanted;
}

bool ZaDeviceDriver::wantShadePixels() const {
  bool result = true;
  m_shadeWanted = m_grabber.needToAddShading(&result);
  return m_shadeWanted;
}

// A shading arrives as the picture of its box at one pixel per point.
void ZaDeviceDriver::fillShade(const ZaPdfDeviceShade& shade) {
  if (!m_shadeWanted || shade.bgra.empty()) return;
  m_shadeWanted = false;
  BmiHeaderInfo header = header32(shade.width, shade.height);
  ZaPdfImportRect rect(0, 0, shade.width / 72.0, shade.height / 72.0);
  ZaPdfImportMatrix placement(1, 0, 0, 1, shade.min.x / 72, shade.min.y / 72);
  m_grabber.addShading(&header, shade.bgra.data(), &rect, &placement, true, layerName(), nullptr);
}

// A grabber that does not want the shading answers for it; one that takes
// shadings as gradient hatches gets axial and radial ones as their two end
// colours and direction, and answers whether it took them (otherwise the
// shading is drawn as pixels).
bool ZaDeviceDriver::takeGradient(const ZaPdfDeviceGradient& g) {
  bool result = true;
  if (!m_grabber.needToAddShading(&result)) return result;
  if (!m_grabber.ImportShadingAsGradientHatch()) return false;
  const ZaPdfImportRect area(g.min.x / 72, g.max.y / 72, g.max.x / 72, g.min.y / 72);
  const ZaPdfImportColor colors[2] = {zaToImportColor(g.ends[0]), zaToImportColor(g.ends[1])};
  const double stops[2] = {0.0, 1.0};
  const double angle = std::atan2(g.end.y - g.start.y, g.end.x - g.start.x);
  const bool symmetric = sameColor(g.ends[0], g.ends[1]) && sameColor(g.quarters[0], g.quarters[1]);
  const ImportShadingType kind = g.type == 3 ? kRadial : symmetric ? kSymmetricLinear : kLinear;
  const ZaPdfImportColor background = zaToImportColor(g.background);
  ZaPdfDeviceBox box;
  box.min = g.min, box.max = g.max;
  return m_grabber.addShadingAsHatch(&area, kind, colors, stops, angle, g.radiusDelta,
                                     g.hasBackground ? &background : nullptr, true, layerName(), g.alpha,
                                     getHyperlink(box));
}

// With image clipping, an image off the clip is dropped, and one that
// crosses it is drawn again as the clips leave it: the grabber receives the
// part that shows, upright over its box. Image masks arrive as pixels of
// their colour.
//
// The rectangle is the image's pixel size in inches; the matrix carries it
// onto the page: its columns are the image's edges on the page per inch of
// the rectangle, its translation the image's lower-left corner.
void ZaDeviceDriver::fillImage(const ZaPdfDeviceImage& image) {
  if (!m_imageWanted || image.bgra.empty()) return;
  m_imageWanted = false;
  ZaPdfDeviceImage placed;
  const ZaPdfDeviceImage* shown = &image;
  const ZaPdfDeviceBox box = imageBox(image);
  if (m_imageClipping) {
    const ClipClass c = classifyImage(box);
    if (c == ClipClass::kOutside) return;
    if (c == ClipClass::kCrossing && image.drawClipped) {
      std::vector<ZaPdfDeviceImage::Clip> clips;
      for (const ClipInfo& clip : m_clipInfos)
        if (!clip.path.segments.empty()) clips.push_back({&clip.path, clip.isFill ? 0 : clip.strokeWidth});
      ZaPdfDeviceBox drawn;
      if (!image.drawClipped(clips, drawn, placed.width, placed.height, placed.bgra)) return;
      placed.origin = drawn.min;
      placed.uCorner = {drawn.max.x, drawn.min.y};
      placed.vCorner = {drawn.min.x, drawn.max.y};
      shown = &placed;
    }
  }
  BmiHeaderInfo header = header32(shown->width, shown->height);
  const double w = shown->width / 72.0, h = shown->height / 72.0;
  ZaPdfImportRect rect(0, 0, w, h);
  const ZaPdfDevicePoint &o = shown->origin, &u = shown->uCorner, &v = shown->vCorner;
  ZaPdfImportMatrix placement((u.x - o.x) / 72 / w, (u.y - o.y) / 72 / w, (v.x - o.x) / 72 / h, (v.y - o.y) / 72 / h,
                              o.x / 72, o.y / 72);
  m_grabber.addImage(&header, shown->bgra.data(), &rect, &placement, true, layerName(), getHyperlink(box), nullptr);
}
