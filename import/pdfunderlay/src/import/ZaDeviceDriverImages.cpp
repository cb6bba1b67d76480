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
  m_grabber.addShading(&header, shade.bgra.data(), &rect, &placement, visible, currentLayer(), nullptr);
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
                                     g.hasBackground ? &background : nullptr, visible, currentLayer(), g.alpha,
                                     getHyperlink(box));
}

bool ZaDeviceDriver::ClipInfo::operator==(const ClipInfo& o) const {
  if (isRect != o.isRect || isFill != o.isFill || strokeWidth != o.strokeWidth || path.segments.size() !=
      o.path.segments.size())
    return false;
  if (box.min.x != o.box.min.x || box.min.y != o.box.min.y || box.max.x != o.box.max.x || box.max.y != o.box.max.y)
    return false;
  for (std::size_t i = 0; i < path.segments.size(); ++i) {
    const ZaPdfDevicePath::Segment &a = path.segments[i], &b = o.path.segments[i];
    if (a.kind != b.kind) return false;
    for (int k = 0; k < 3; ++k)
      if (a.p[k].x != b.p[k].x || a.p[k].y != b.p[k].y) return false;
  }
  return true;
}

// An image drawn again under the same clips keeps its number and clip
// index and is marked seen, so that the grabber can share one definition;
// one that came out empty there at the same place is skipped (false).
bool ZaDeviceDriver::identify(const ZaPdfDeviceImage& image, ImageIndexInfo& index) {
  if (!image.imageTag) return true;
  ImageRecord& record = m_images[image.imageTag];
  if (!record.number) record.number = std::uint32_t(m_images.size());
  index.objectNumber = record.number;
  const std::vector<ClipInfo> state = m_imageClipping ? m_clipInfos : std::vector<ClipInfo>();
  auto found = std::find(record.clipStates.begin(), record.clipStates.end(), state);
  index.clipIndex = std::uint32_t(found - record.clipStates.begin());
  if (found == record.clipStates.end()) {
    record.clipStates.push_back(state);
    record.clippedAway.push_back(false);
    record.clippedAt.push_back({});
    return true;
  }
  const ImageRecord::Placement& at = record.clippedAt[index.clipIndex];
  auto same = [](const ZaPdfDevicePoint& a, const ZaPdfDevicePoint& b) { return a.x == b.x && a.y == b.y; };
  if (record.clippedAway[index.clipIndex] && same(at.origin, image.origin) && same(at.uCorner, image.uCorner) &&
      same(at.vCorner, image.vCorner))
    return false;
  index.seenBefore = true;
  return true;
}

void ZaDeviceDriver::markClippedAway(const ZaPdfDeviceImage& image, const ImageIndexInfo& index) {
  if (!image.imageTag || index.seenBefore) return;
  ImageRecord& record = m_images[image.imageTag];
  record.clippedAway[index.clipIndex] = true;
  record.clippedAt[index.clipIndex] = {image.origin, image.uCorner, image.vCorner};
}

// With image clipping, an image off the clip is dropped, and one that
// crosses it is drawn again as the clips leave it: the grabber receives the
// part that shows, upright over its box. Image masks arrive as pixels of
// their colour.
void ZaDeviceDriver::fillImage(const ZaPdfDeviceImage& image) {
  if (!m_imageWanted || image.bgra.empty()) return;
  m_imageWanted = false;
  const ZaPdfDeviceBox box = imageBox(image);
  const ClipClass c = m_imageClipping ? classifyImage(box) : ClipClass::kInside;
  if (c == ClipClass::kOutside) return;
  ImageIndexInfo index;
  if (!identify(image, index)) return;
  if (c != ClipClass::kCrossing || !image.drawClipped) return passImage(image, image, index);
  std::vector<ZaPdfDeviceImage::Clip> clips;
  for (const ClipInfo& clip : m_clipInfos)
    if (!clip.path.segments.empty()) clips.push_back({&clip.path, clip.isFill ? 0 : clip.strokeWidth});
  ZaPdfDeviceImage placed;
  ZaPdfDeviceBox drawn;
  if (!image.drawClipped(clips, drawn, placed.width, placed.height, placed.bgra)) return markClippedAway(image, index);
  placed.origin = drawn.min;
  placed.uCorner = {drawn.max.x, drawn.min.y};
  placed.vCorner = {drawn.min.x, drawn.max.y};
  passImage(image, placed, index);
}

// The rectangle is the image's pixel size in inches; the matrix carries it
// onto the page: its columns are the image's edges on the page per inch of
// the rectangle, its translation the image's lower-left corner.
void ZaDeviceDriver::passImage(const ZaPdfDeviceImage& image, const ZaPdfDeviceImage& shown,
                               const ImageIndexInfo& index) {
  BmiHeaderInfo header = header32(shown.width, shown.height);
  const double w = shown.width / 72.0, h = shown.height / 72.0;
  ZaPdfImportRect rect(0, 0, w, h);
  const ZaPdfDevicePoint &o = shown.origin, &u = shown.uCorner, &v = shown.vCorner;
  ZaPdfImportMatrix placement((u.x - o.x) / 72 / w, (u.y - o.y) / 72 / w, (v.x - o.x) / 72 / h, (v.y - o.y) / 72 / h,
                              o.x / 72, o.y / 72);
  m_grabber.addImage(&header, shown.bgra.data(), &rect, &placement, visible, currentLayer(), getHyperlink(imageBox(image)),
                     image.imageTag ? &index : nullptr);
}
