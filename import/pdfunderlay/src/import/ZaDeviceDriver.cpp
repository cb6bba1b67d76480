// The import's device driver: construction, the clips in force, paths,
// cosmetic lines and page links.
#include "ZaDeviceDriver.h"
#include "ZaImportConvert.h"

#include <cmath>

namespace {

// UTF-8 to wide characters; a malformed byte stands for itself.
std::wstring widenUtf8(const std::string& utf8) {
  std::wstring out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t rune = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = i + extra < utf8.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char t = i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0;
      ok = (t & 0xC0) == 0x80;
      rune = (rune << 6) | (t & 0x3F);
    }
    out.push_back(wchar_t(ok ? rune : c));
    i += ok ? std::size_t(extra) + 1 : 1;
  }
  return out;
}

bool samePoint(const ZaPdfImportPathData& a, const ZaPdfImportPathData& b) {
  return a.point.x == b.point.x && a.point.y == b.point.y;
}

// A fill-only path that runs out and back over the same points (or goes
// there and back in three points) encloses nothing: it is a line drawn in
// the fill colour.
bool isDegenerateFill(const std::vector<ZaPdfImportPathData>& p) {
  const std::size_t n = p.size();
  if (n == 3) return p[0].type == kMove && p[1].type == kLine && p[2].type == kLine && samePoint(p[2], p[0]);
  if (n < 5 || n % 2 == 0) return false;
  const std::size_t m = n / 2;
  for (std::size_t j = 1; j <= m; ++j) {
    const ZaPdfImportPathData &a = p[m - j], &b = p[m + j];
    if (!samePoint(a, b) || a.type == kBezier || b.type == kBezier) return false;
  }
  return true;
}

// An axis-parallel rectangle: a move and three or four lines, closed or
// ending where it started.
bool isRectangle(const ZaPdfDevicePath& path) {
  std::vector<ZaPdfDevicePoint> pts;
  bool closed = false;
  for (const ZaPdfDevicePath::Segment& s : path.segments) {
    if (s.kind == ZaPdfDevicePath::kCurveTo) return false;
    if (s.kind == ZaPdfDevicePath::kClose) closed = true;
    if (s.kind == ZaPdfDevicePath::kMoveTo && !pts.empty()) return false;
    if (s.kind != ZaPdfDevicePath::kClose) pts.push_back(s.p[0]);
  }
  if (pts.size() == 5 && pts[4].x == pts[0].x && pts[4].y == pts[0].y) pts.pop_back(), closed = true;
  if (pts.size() != 4 || !closed) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const ZaPdfDevicePoint &a = pts[i], &b = pts[(i + 1) % 4];
    if (a.x != b.x && a.y != b.y) return false;
  }
  return true;
}

bool same(double a, double b) { return std::fabs(a - b) < 0.0001; }

bool degenerate(const ZaPdfDeviceBox& r) { return same(r.min.x, r.max.x) && same(r.min.y, r.max.y); }

// The overlap of two boxes; a zero box when they do not overlap.
ZaPdfDeviceBox intersect(const ZaPdfDeviceBox& a, const ZaPdfDeviceBox& b) {
  ZaPdfDeviceBox r;
  r.min = {std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)};
  r.max = {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)};
  if (r.min.x > r.max.x || r.min.y > r.max.y) r.min = r.max = {0, 0};
  return r;
}

ZaPdfDeviceBox deflate(ZaPdfDeviceBox box, double d) {
  box.min.x += d, box.min.y += d, box.max.x -= d, box.max.y -= d;
  return box;
}

}  // namespace

ZaDeviceDriver::ZaDeviceDriver(ZaPdfImportBaseObjectGrabber& grabber, FPDF_PAGE page, std::int64_t flags)
    : m_grabber(grabber), m_flags(flags) {
  m_combineText = m_grabber.combineTextObjects();
  m_grabber.getSpaceFactors(m_joinFactor, m_spaceFactor);
  m_clipping = m_grabber.isClippingEnabled();
  m_imageClipping = m_grabber.isImageClippingEnabled();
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
  if (!m_grabber.getClipBoundary(boundary)) return;
  for (const ZaPdfImportPathData& p : boundary) {
    const ZaPdfDevicePoint at{72 * p.point.x, 72 * p.point.y};
    const bool first = m_boundary.path.segments.empty() || p.type == kMove;
    m_boundary.path.segments.push_back({first ? ZaPdfDevicePath::kMoveTo : ZaPdfDevicePath::kLineTo, {at}});
    if (p.closeFigure) m_boundary.path.segments.push_back({ZaPdfDevicePath::kClose, {}});
  }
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

// Every clip of the page opens a level; the grabber hears of fill clips
// (saved state, then the clip path) and of their end, and never of stroke
// and mask clips, which it cannot apply.
void ZaDeviceDriver::pushClip(ClipInfo info, bool tellGrabber) {
  const bool fill = info.isFill && !info.path.segments.empty();
  m_levels.push_back({m_clipInfos.size(), tellGrabber});
  if (tellGrabber) {
    m_grabber.SaveClipState();
    std::vector<ZaPdfImportPathData> points = zaToPathData(info.path);
    if (!points.empty()) m_grabber.addClipPath(points.data(), points.size());
  }
  m_clipInfos.push_back(std::move(info));
  // A boundary from the grabber narrows every fill clip; it is never a
  // rectangle, so nothing under it counts as wholly inside.
  if (fill && !m_boundary.path.segments.empty()) m_clipInfos.push_back(m_boundary);
}

void ZaDeviceDriver::clipPath(const ZaPdfDevicePath& path, bool) {
  ClipInfo info;
  info.path = path;
  info.box = zaPdfPathBox(path);
  info.isRect = isRectangle(path);
  pushClip(std::move(info), true);
}

void ZaDeviceDriver::clipStrokePath(const ZaPdfDevicePath& path, const ZaPdfDeviceStroke& stroke) {
  ClipInfo info;
  info.path = path;
  info.isFill = false;
  info.strokeWidth = std::max(stroke.width, 1e-3);
  pushClip(std::move(info), false);
}

// A mask clips by pixels: nothing under it is known to be wholly inside.
void ZaDeviceDriver::clipMask(const ZaPdfDeviceBox& box) {
  ClipInfo info;
  info.box = box;
  pushClip(std::move(info), false);
}

void ZaDeviceDriver::popClip() {
  if (m_levels.empty()) return;
  const ClipLevel level = m_levels.back();
  m_levels.pop_back();
  m_clipInfos.resize(level.start);
  if (level.toldGrabber) m_grabber.RestoreClipState(false);
}

// Walks the clips in force: a clip that is not a rectangle makes every
// object crossing; stroke clips are passed over; rectangles decide inside
// (the box lies in all of them), crossing or outside (it misses one).
ZaDeviceDriver::ClipClass ZaDeviceDriver::classifyImage(const ZaPdfDeviceBox& t) const {
  for (const ClipInfo& clip : m_clipInfos) {
    if (!clip.isFill) continue;
    if (!clip.isRect) return ClipClass::kCrossing;
    if (degenerate(t)) {
      if (!clip.box.contains(t)) return ClipClass::kOutside;
      continue;
    }
    const ZaPdfDeviceBox i = intersect(clip.box, t);
    if (degenerate(i)) return ClipClass::kOutside;
    if (!same(i.min.x, t.min.x) || !same(i.max.x, t.max.x) || !same(i.min.y, t.min.y) || !same(i.max.y, t.max.y))
      return ClipClass::kCrossing;
  }
  return ClipClass::kInside;
}

ZaDeviceDriver::ClipClass ZaDeviceDriver::classify(const ZaPdfDeviceBox& t) const {
  ClipClass c = classifyImage(t);
  return m_clipping ? c : ClipClass::kCrossing;
}

void ZaDeviceDriver::addPath(const std::vector<ZaPdfImportPathData>& points, const ZaPdfDeviceBox& box,
                             const ZaPdfImportColor& fill, const ZaPdfImportColor& stroke, const float* width,
                             const LineTypeInfo* lineType) {
  const ClipClass c = classify(width ? deflate(box, *width / 100) : box);
  if (c == ClipClass::kOutside) return;
  m_grabber.addPath(points.data(), points.size(), &fill, &stroke, width, visible, currentLayer(), c != ClipClass::kInside,
                    lineType, getHyperlink(box), false);
}

// Two points filled: a line of one pixel's width in the fill colour.
void ZaDeviceDriver::addCosmeticLine(const std::vector<ZaPdfImportPathData>& points, const ZaPdfDeviceColor& color) {
  const ZaPdfImportPoint from = points[0].point, to = points[1].point;
  ZaPdfDeviceBox t;
  t.min = {72 * from.x, 72 * from.y};
  t.max = {72 * to.x, 72 * to.y};
  ZaPdfDeviceBox normal;
  normal.min = {std::min(t.min.x, t.max.x), std::min(t.min.y, t.max.y)};
  normal.max = {std::max(t.min.x, t.max.x), std::max(t.min.y, t.max.y)};
  const ClipClass c = classify(normal);
  if (c == ClipClass::kOutside) return;
  const ZaPdfImportColor col = zaToImportColor(color);
  m_grabber.addCosmeticLine(&from, &to, &col, visible, currentLayer(), getHyperlink(normal), c != ClipClass::kInside);
}

void ZaDeviceDriver::fillPath(const ZaPdfDevicePath& path, bool, const ZaPdfDeviceColor& color) {
  bool result = true;
  if (!m_grabber.needToAddGraphics(&result)) return;
  std::vector<ZaPdfImportPathData> points = zaToPathData(path);
  if (points.empty()) return;
  if (points.size() == 2) return addCosmeticLine(points, color);
  const ZaPdfImportColor none;
  if (isDegenerateFill(points))
    return addPath(points, zaPdfPathBox(path), none, zaToImportColor(color), nullptr, nullptr);
  addPath(points, zaPdfPathBox(path), zaToImportColor(color), none, nullptr, nullptr);
}

void ZaDeviceDriver::strokePath(const ZaPdfDevicePath& path, const ZaPdfDeviceStroke& stroke,
                                const ZaPdfDeviceColor& color) {
  bool result = true;
  if (!m_grabber.needToAddGraphics(&result)) return;
  std::vector<ZaPdfImportPathData> points = zaToPathData(path);
  if (points.empty()) return;
  float width = float(stroke.width * kZaMillimetresPerPoint);
  std::vector<float> dashes;
  for (std::size_t i = 0; i < stroke.dashes.size(); ++i)
    dashes.push_back(float((i % 2 ? -1 : 1) * stroke.dashes[i] / 72));
  LineTypeInfo lineType{dashes.data(), std::int32_t(dashes.size()), float(stroke.dashPhase)};
  addPath(points, zaPdfPathBox(path), ZaPdfImportColor(), zaToImportColor(color), &width,
          dashes.empty() ? nullptr : &lineType);
}

const wchar_t* ZaDeviceDriver::currentLayer() {
  if (m_layerSource != ZaPdfDeviceSink::layerName) {
    m_layerSource = ZaPdfDeviceSink::layerName;
    m_layerName = widenUtf8(m_layerSource);
  }
  return m_layerName.c_str();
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

bool FPDF_ImportPage(FPDF_PAGE page, ZaPdfImportBaseObjectGrabber* grabber, std::int64_t flags) {
  if (!page || !grabber) return false;
  ZaDeviceDriver driver(*grabber, page, flags);
  return zaPdfRunPageDevice(page, driver, true, (flags & kZaImportWidgets) != 0);
}
