// The import's device driver over the content device of the library: every
// painted object becomes one call on the grabber, in page inches.
#include <cmath>
#include <string>
#include <vector>

#include "pdfunderlay/import/ZaPdfImport.h"
#include "pdfunderlay/library/ZaPdfDevice.h"
#include "pdfunderlay/library/zav_functions.h"

namespace {

// Stroke widths arrive in points; the grabber takes millimetres.
constexpr double kMillimetresPerPoint = 25.4 / 72;

ZaPdfImportPoint toInches(const ZaPdfDevicePoint& p) { return {p.x / 72, p.y / 72}; }

ZaPdfImportColor toImportColor(const ZaPdfDeviceColor& c) { return {c.r, c.g, c.b, c.a}; }

std::vector<ZaPdfImportPathData> toPathData(const ZaPdfDevicePath& path) {
  std::vector<ZaPdfImportPathData> out;
  for (const ZaPdfDevicePath::Segment& s : path.segments) {
    switch (s.kind) {
      case ZaPdfDevicePath::kMoveTo:
        out.push_back({toInches(s.p[0]), kMove, false});
        break;
      case ZaPdfDevicePath::kLineTo:
        out.push_back({toInches(s.p[0]), kLine, false});
        break;
      case ZaPdfDevicePath::kCurveTo:
        for (int i = 0; i < 3; ++i) out.push_back({toInches(s.p[i]), kBezier, false});
        break;
      case ZaPdfDevicePath::kClose:
        if (!out.empty()) out.back().closeFigure = true;
        break;
    }
  }
  return out;
}

std::wstring widenUtf8(const std::string& utf8) {
  std::wstring out;
  for (unsigned char c : utf8) out.push_back(wchar_t(c));
  return out;
}

/// Hands the device's records to the grabber. Content of layers that are
/// off never reaches a device, so every object arrives visible; the layer
/// name is that of the innermost marked layer.
class ZaDeviceDriver : public ZaPdfDeviceSink {
 public:
  ZaDeviceDriver(ZaPdfImportBaseObjectGrabber& grabber, FPDF_PAGE page);
  ~ZaDeviceDriver() override;

  void fillPath(const ZaPdfDevicePath& path, bool, const ZaPdfDeviceColor& color) override {
    addPath(path, toImportColor(color), ZaPdfImportColor(), nullptr, nullptr);
  }
  void strokePath(const ZaPdfDevicePath& path, const ZaPdfDeviceStroke& stroke, const ZaPdfDeviceColor& color) override;
  void clipPath(const ZaPdfDevicePath& path, bool) override {
    m_grabber.SaveClipState();
    std::vector<ZaPdfImportPathData> points = toPathData(path);
    if (!points.empty()) m_grabber.addClipPath(points.data(), points.size());
  }
  void clipText(const ZaPdfDeviceText&) override { m_grabber.SaveClipState(); }
  void popClip() override { m_grabber.RestoreClipState(false); }
  void fillText(const ZaPdfDeviceText& text, const ZaPdfDeviceColor& color) override;
  void addOutlines(const ZaPdfDeviceText& text, const ZaPdfDeviceColor& color) {
    ZaPdfImportColor fill = toImportColor(color), none;
    for (const ZaPdfDevicePath& outline : text.outlines()) {
      bool result = true;
      if (!m_grabber.needToAddGraphics(&result)) continue;
      std::vector<ZaPdfImportPathData> points = toPathData(outline);
      if (!points.empty())
        m_grabber.addPath(points.data(), points.size(), &fill, &none, nullptr, true, layerName(), true, nullptr,
                          nullptr, true);
    }
  }
  /// Asked once before each image: the grabber's answer decides whether the
  /// pixels are decoded and the image handed over.
  bool wantImagePixels() const override {
    bool result = true;
    m_imageWanted = m_grabber.needToAddImage(&result);
    return m_imageWanted;
  }
  void fillImage(const ZaPdfDeviceImage& image) override;
  bool wantShadePixels() const override {
    bool result = true;
    m_shadeWanted = m_grabber.needToAddShading(&result);
    return m_shadeWanted;
  }
  void fillShade(const ZaPdfDeviceShade& shade) override;
  bool takeGradient(const ZaPdfDeviceGradient& gradient) override;
  void beginLayer(const std::string& name) override { m_layers.push_back(widenUtf8(name)); }
  void endLayer() override {
    if (!m_layers.empty()) m_layers.pop_back();
  }

 private:
  const wchar_t* layerName() const { return m_layers.empty() ? L"" : m_layers.back().c_str(); }
  void addPath(const ZaPdfDevicePath& path, const ZaPdfImportColor& fill, const ZaPdfImportColor& stroke,
               const float* width, const LineTypeInfo* lineType) {
    bool result = true;
    if (!m_grabber.needToAddGraphics(&result)) return;
    std::vector<ZaPdfImportPathData> points = toPathData(path);
    if (points.empty()) return;
    ZaPdfDeviceBox box = zaPdfPathBox(path);
    bool crosses = true;
    if (!classify(box, crosses)) return;
    m_grabber.addPath(points.data(), points.size(), &fill, &stroke, width, true, layerName(), crosses, lineType,
                      getHyperlink(box), false);
  }

  const char* getHyperlink(const ZaPdfDeviceBox& objectBox);
  /// Whether the object is to be handed over, and crossesClip for it.
  bool classify(const ZaPdfDeviceBox& box, bool& crossesClip) const {
    crossesClip = !m_clipping || !clip.contains(box);
    return !m_clipping || clip.meets(box);
  }

  ZaPdfImportBaseObjectGrabber& m_grabber;
  bool m_clipping = true;
  std::vector<LinkInfo> m_links;
  std::vector<std::wstring> m_layers;
  mutable bool m_imageWanted = false;
  mutable bool m_shadeWanted = false;
};

// A shading arrives as the picture of its box at one pixel per point.
void ZaDeviceDriver::fillShade(const ZaPdfDeviceShade& shade) {
  if (!m_shadeWanted || shade.bgra.empty()) return;
  m_shadeWanted = false;
  BmiHeaderInfo header;
  header.width = shade.width;
  header.height = shade.height;
  header.pitch = shade.width * 4;
  header.bitsPerPixel = 32;
  ZaPdfImportRect rect(0, 0, shade.width / 72.0, shade.height / 72.0);
  ZaPdfImportMatrix placement(1, 0, 0, 1, shade.min.x / 72, shade.min.y / 72);
  m_grabber.addShading(&header, shade.bgra.data(), &rect, &placement, true, layerName(), nullptr);
}

bool sameColor(const ZaPdfDeviceColor& a, const ZaPdfDeviceColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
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
  const ZaPdfImportColor colors[2] = {toImportColor(g.ends[0]), toImportColor(g.ends[1])};
  const double stops[2] = {0.0, 1.0};
  const double angle = std::atan2(g.end.y - g.start.y, g.end.x - g.start.x);
  const bool symmetric = sameColor(g.ends[0], g.ends[1]) && sameColor(g.quarters[0], g.quarters[1]);
  const ImportShadingType kind = g.type == 3 ? kRadial : symmetric ? kSymmetricLinear : kLinear;
  const ZaPdfImportColor background = toImportColor(g.background);
  ZaPdfDeviceBox box;
  box.min = g.min, box.max = g.max;
  return m_grabber.addShadingAsHatch(&area, kind, colors, stops, angle, g.radiusDelta,
                                     g.hasBackground ? &background : nullptr, true, layerName(), g.alpha,
                                     getHyperlink(box));
}

ZaDeviceDriver::ZaDeviceDriver(ZaPdfImportBaseObjectGrabber& grabber, FPDF_PAGE page) : m_grabber(grabber) {
  double join = 0.6, space = 1.5;
  m_grabber.combineTextObjects();
  m_grabber.getSpaceFactors(join, space);
  m_clipping = m_grabber.isClippingEnabled();
  m_grabber.isImageClippingEnabled();
  m_grabber.getHeight();
  m_grabber.getWidth();
  getLinkInfoFromPDFPage(page, m_links);
  // Link rectangles are given in the page's PDF space; objects arrive in
  // the device's page coordinates.
  for (LinkInfo& link : m_links) {
    ZaPdfDevicePoint a = zaPdfPageToDevice(page, link.rect[0], link.rect[1]);
    ZaPdfDevicePoint b = zaPdfPageToDevice(page, link.rect[2], link.rect[3]);
    link.rect[0] = float(std::min(a.x, b.x)), link.rect[1] = float(std::min(a.y, b.y));
    link.rect[2] = float(std::max(a.x, b.x)), link.rect[3] = float(std::max(a.y, b.y));
  }
  std::vector<ZaPdfImportPathData> boundary;
  m_grabber.getClipBoundary(boundary);
}

// Method 1 hands every link over as a region, method 2 the links no object
// took.
ZaDeviceDriver::~ZaDeviceDriver() {
  int method = m_grabber.getImportHyperlinkMethod();
  if (method == 0) return;
  for (const LinkInfo& link : m_links) {
    if (method != 1 && (method != 2 || link.used)) continue;
    const float* r = link.rect;
    ZaPdfImportPathData corners[5] = {{{r[0] / 72, r[1] / 72}, kMove, false},
                                      {{r[2] / 72, r[1] / 72}, kLine, false},
                                      {{r[2] / 72, r[3] / 72}, kLine, false},
                                      {{r[0] / 72, r[3] / 72}, kLine, false},
                                      {{r[0] / 72, r[1] / 72}, kLine, true}};
    m_grabber.addHyperlinkAsTransparentRegion(corners, 5, link.uri.c_str());
  }
}

// The innermost link whose rectangle (grown by 5 %) holds the object's box
// shrunk by one point; every link taken on the way is marked used.
const char* ZaDeviceDriver::getHyperlink(const ZaPdfDeviceBox& objectBox) {
  if (m_links.empty() || m_grabber.getImportHyperlinkMethod() == 1) return nullptr;
  ZaPdfDeviceBox r;
  r.min = {std::trunc(objectBox.min.x + 1), std::trunc(objectBox.min.y + 1)};
  r.max = {std::trunc(objectBox.max.x - 1), std::trunc(objectBox.max.y - 1)};
  ZaPdfDeviceBox best;
  const char* result = nullptr;
  for (LinkInfo& link : m_links) {
    double dx = 0.05 * (link.rect[2] - link.rect[0]), dy = 0.05 * (link.rect[3] - link.rect[1]);
    ZaPdfDeviceBox l;
    l.min = {link.rect[0] - dx, link.rect[1] - dy};
    l.max = {link.rect[2] + dx, link.rect[3] + dy};
    if (!l.contains(r)) continue;
    if (best.min.x < best.max.x && best.min.y < best.max.y && !best.contains(l)) continue;
    result = link.uri.c_str();
    best = l;
    link.used = true;
  }
  return result;
}

// The rectangle is the image's pixel size in inches; the matrix carries it
// onto the page: its columns are the image's edges on the page per inch of
// the rectangle, its translation the image's lower-left corner.
void ZaDeviceDriver::fillImage(const ZaPdfDeviceImage& image) {
  if (image.isMask) {
    bool result = true;
    m_grabber.needToAddImage(&result);
    return;
  }
  if (!m_imageWanted || image.bgra.empty()) return;
  m_imageWanted = false;
  BmiHeaderInfo header;
  header.width = image.width;
  header.height = image.height;
  header.pitch = image.width * 4;
  header.bitsPerPixel = 32;
  double w = image.width / 72.0, h = image.height / 72.0;
  ZaPdfImportRect rect(0, 0, w, h);
  ZaPdfImportPoint o = toInches(image.origin), u = toInches(image.uCorner), v = toInches(image.vCorner);
  ZaPdfImportMatrix placement((u.x - o.x) / w, (u.y - o.y) / w, (v.x - o.x) / h, (v.y - o.y) / h, o.x, o.y);
  m_grabber.addImage(&header, image.bgra.data(), &rect, &placement, true, layerName(), nullptr, nullptr);
}

void ZaDeviceDriver::strokePath(const ZaPdfDevicePath& path, const ZaPdfDeviceStroke& stroke,
                                const ZaPdfDeviceColor& color) {
  float width = float(stroke.width * kMillimetresPerPoint);
  std::vector<float> dashes;
  for (std::size_t i = 0; i < stroke.dashes.size(); ++i)
    dashes.push_back(float((i % 2 ? -1 : 1) * stroke.dashes[i] / 72));
  LineTypeInfo lineType{dashes.data(), std::int32_t(dashes.size()), 0};
  addPath(path, ZaPdfImportColor(), toImportColor(color), &width, dashes.empty() ? nullptr : &lineType);
}

void ZaDeviceDriver::fillText(const ZaPdfDeviceText& text, const ZaPdfDeviceColor& color) {
  bool result = true;
  if (!m_grabber.needToAddText(&result)) {
    // Declined and not taken as drawn: the glyphs arrive as outlines.
    if (!result && text.outlines) addOutlines(text, color);
    return;
  }
  if (text.glyphs.empty()) return;
  std::wstring chars;
  for (const auto& g : text.glyphs) chars.push_back(g.unicode > 0 ? wchar_t(g.unicode) : L'?');
  PdfImportFontParams font;
  font.fontName = text.fontName.c_str();
  font.height = text.size / 72;
  font.width = text.advance / 72;
  font.bold = text.bold;
  font.italic = text.italic;
  const ZaPdfDevicePoint& o = text.glyphs.front().origin;
  double c = std::cos(text.angle), s = std::sin(text.angle);
  ZaPdfImportMatrix placement(c, s, -s, c, o.x / 72, o.y / 72);
  ZaPdfImportColor fill = toImportColor(color);
  m_grabber.addText(chars.c_str(), &font, &fill, &placement, true, layerName(), nullptr);
}

}  // namespace

bool FPDF_ImportPage(FPDF_PAGE page, ZaPdfImportBaseObjectGrabber* grabber, std::int64_t) {
  if (!page || !grabber) return false;
  ZaDeviceDriver driver(*grabber, page);
  return zaPdfRunPageDevice(page, driver, true);
}
