// The import's device driver: text runs as text, or as glyph outlines when
// the grabber declines them or the text is stroked.
#include <algorithm>
#include <cmath>

#include "ZaDeviceDriver.h"
#include "ZaImportConvert.h"

namespace {

// A subset font's name (a tag, '+', the font's name) without its tag.
std::string normalizeFontName(const std::string& name) {
  const std::size_t plus = name.find('+');
  return plus != std::string::npos && plus > 0 ? name.substr(plus + 1) : name;
}

std::wstring trimmed(const std::wstring& s) {
  const std::size_t a = s.find_first_not_of(L" \t\r\n");
  if (a == std::wstring::npos) return {};
  return s.substr(a, s.find_last_not_of(L" \t\r\n") - a + 1);
}

// The page box of a run: its baseline from the origin, turned by the
// text's angle, one height up.
ZaPdfDeviceBox runBox(const ZaPdfDevicePoint& o, double c, double s, double width, double height) {
  ZaPdfDeviceBox box;
  const double xs[4] = {0, width, width, 0}, ys[4] = {0, 0, height, height};
  for (int i = 0; i < 4; ++i) {
    const double x = o.x + c * xs[i] - s * ys[i], y = o.y + s * xs[i] + c * ys[i];
    box.min = {std::min(box.min.x, x), std::min(box.min.y, y)};
    box.max = {std::max(box.max.x, x), std::max(box.max.y, y)};
  }
  return box;
}

}  // namespace

// A run wholly off a fill clip's box is not seen.
bool ZaDeviceDriver::runFitsClip(const ZaPdfDeviceBox& box) const {
  if (!m_clipping) return true;
  for (const ClipInfo& clip : m_clipInfos) {
    if (!clip.isFill || clip.box.isEmpty()) continue;
    const double l = std::max(clip.box.min.x, box.min.x), r = std::min(clip.box.max.x, box.max.x);
    const double b = std::max(clip.box.min.y, box.min.y), t = std::min(clip.box.max.y, box.max.y);
    if (!(l < r) || !(b < t)) return false;
  }
  return true;
}

void ZaDeviceDriver::addOutlines(const ZaPdfDeviceText& text, const ZaPdfImportColor& fill,
                                 const ZaPdfImportColor& stroke, const float* width) {
  if (!text.outlines) return;
  for (const ZaPdfDevicePath& outline : text.outlines()) {
    bool result = true;
    if (!m_grabber.needToAddGraphics(&result)) continue;
    std::vector<ZaPdfImportPathData> points = zaToPathData(outline);
    if (points.empty()) continue;
    const ZaPdfDeviceBox box = zaPdfPathBox(outline);
    const ClipClass c = classify(box);
    if (c == ClipClass::kOutside) continue;
    m_grabber.addPath(points.data(), points.size(), &fill, &stroke, width, true, layerName(), c != ClipClass::kInside,
                      nullptr, getHyperlink(box), true);
  }
}

// A Type 3 run is placed at the corner of its ink and measured by it; its
// height is that of the font's letter A when the font has one.
void ZaDeviceDriver::addTextRun(const ZaImportTextRun& run, const ZaPdfDeviceText& text,
                                const ZaPdfDeviceColor& color) {
  std::wstring chars = trimmed(run.text);
  if (chars.empty()) return;
  const double c = std::cos(text.angle), s = std::sin(text.angle);
  ZaPdfDevicePoint origin = run.origin;
  double width = run.width, height = text.size;
  if (run.runMetrics && !run.ink.isEmpty()) {
    origin = run.ink.min;
    width = run.ink.max.x - run.ink.min.x;
    height = run.letterHeight > 1.1920929e-7 ? run.letterHeight : run.ink.max.y - run.ink.min.y;
  }
  if (width < 1e-10 * 72 || height < 1e-10 * 72) return;
  const ZaPdfDeviceBox box = runBox(origin, c, s, width, height);
  if (!runFitsClip(box)) return;
  if (run.charset == 177 || run.charset == 178) std::reverse(chars.begin(), chars.end());
  const std::string fontName = normalizeFontName(text.fontName);
  PdfImportFontParams font;
  font.fontName = fontName.c_str();
  font.height = height / 72;
  font.width = width / 72;
  font.bold = text.bold;
  font.italic = text.italic;
  font.runMetrics = run.runMetrics;
  font.charset = run.charset;
  font.rightToLeft = run.charset == 177 || run.charset == 178;
  ZaPdfImportMatrix placement(c, s, -s, c, origin.x / 72, origin.y / 72);
  ZaPdfImportColor fill = zaToImportColor(color);
  m_grabber.addText(chars.c_str(), &font, &fill, &placement, true, layerName(), getHyperlink(box));
}

// Declined text that the grabber does not count as drawn arrives as
// outlines.
bool ZaDeviceDriver::drawAsText(const ZaPdfDeviceText& text, const ZaPdfDeviceColor& color, TextPaint by) {
  m_lastFilledText = text.object;
  m_filledBy = by;
  bool result = true;
  if (!m_grabber.needToAddText(&result)) {
    if (!result) addOutlines(text, zaToImportColor(color), ZaPdfImportColor(), nullptr);
    return result;
  }
  for (const ZaImportTextRun& run : zaImportTextRuns(text, m_flags)) addTextRun(run, text, color);
  return true;
}

void ZaDeviceDriver::fillText(const ZaPdfDeviceText& text, const ZaPdfDeviceColor& color) {
  if (text.glyphs.empty()) return;
  drawAsText(text, color, TextPaint::kFill);
}

// Each span of a text object arrives in its own call: a stroke or clip
// draws as text when the object's fill did not, or when it drew it itself.
bool ZaDeviceDriver::filledElsewhere(const ZaPdfDeviceText& text, TextPaint by) const {
  return text.object == m_lastFilledText && m_filledBy != by;
}

// Stroked text is drawn as stroked glyph outlines; fonts without outlines
// (Type 3) are filled instead, and with the import's "all text filled" bit
// every stroke is a fill. A text object filled already is not drawn twice.
void ZaDeviceDriver::strokeText(const ZaPdfDeviceText& text, const ZaPdfDeviceStroke& stroke,
                                const ZaPdfDeviceColor& color) {
  if (text.glyphs.empty()) return;
  if ((m_flags & kZaImportType3AsText) || text.type3) {
    if (!filledElsewhere(text, TextPaint::kStroke)) drawAsText(text, color, TextPaint::kStroke);
    return;
  }
  const float width = float(stroke.width * kZaMillimetresPerPoint);
  addOutlines(text, ZaPdfImportColor(), zaToImportColor(color), &width);
}

// Text that clips adds its outlines to the clip path; with the import's
// plain-colour bit, clip-only text is also filled (in black: a clip carries
// no colour).
// The spans of one object make one clip level.
void ZaDeviceDriver::clipText(const ZaPdfDeviceText& text) {
  ClipInfo info;
  if (text.outlines)
    for (const ZaPdfDevicePath& outline : text.outlines())
      info.path.segments.insert(info.path.segments.end(), outline.segments.begin(), outline.segments.end());
  info.box = zaPdfPathBox(info.path);
  if (text.object != m_lastClipText || m_levels.empty()) {
    m_lastClipText = text.object;
    pushClip(std::move(info), true);
  } else {
    std::vector<ZaPdfImportPathData> points = zaToPathData(info.path);
    if (!points.empty() && m_levels.back().toldGrabber) m_grabber.addClipPath(points.data(), points.size());
    m_clipInfos.push_back(std::move(info));
  }
  if ((m_flags & kZaImportPlainTextColors) && !filledElsewhere(text, TextPaint::kClip) && !text.glyphs.empty())
    drawAsText(text, ZaPdfDeviceColor(), TextPaint::kClip);
}
