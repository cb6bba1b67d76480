// The import's device driver: text runs as text, or as glyph outlines when
// the grabber declines them or the text is stroked.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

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
    m_grabber.addPath(points.data(), points.size(), &fill, &stroke, width, visible, currentLayer(), c != ClipClass::kInside,
                      nullptr, getHyperlink(box), true);
  }
}

// A Type 3 run is placed at the corner of its ink and measured by it; its
// height is that of the font's letter A when the font has one. False asks
// for the run as glyph outlines.
bool ZaDeviceDriver::addTextRun(const ZaImportTextRun& run, const ZaPdfDeviceText& text,
                                const ZaPdfDeviceColor& color) {
  std::wstring chars = trimmed(run.text);
  if (chars.empty()) return true;
  ZaImportFontChoice choice;
  if (!chooseFont(run, text, chars, choice)) return false;
  const double c = std::cos(text.angle), s = std::sin(text.angle);
  ZaPdfDevicePoint origin = run.origin;
  double width = run.width, height = text.size;
  if (run.runMetrics && !run.ink.isEmpty()) {
    origin = run.ink.min;
    width = run.ink.max.x - run.ink.min.x;
    height = run.letterHeight > 1.1920929e-7 ? run.letterHeight : run.ink.max.y - run.ink.min.y;
  }
  PdfImportFontParams& font = choice.params;
  ZaPdfImportMatrix placement(c, s, -s, c, origin.x / 72, origin.y / 72);
  double combined = width / 72;
  if (m_combineText) combined = combine(text, run, color, placement, width / 72, font);
  if (width < 1e-10 * 72 || height < 1e-10 * 72) return true;
  const ZaPdfDeviceBox box = runBox(origin, c, s, width, height);
  if (!runFitsClip(box)) return true;
  if (run.charset == 177 || run.charset == 178) std::reverse(chars.begin(), chars.end());
  font.height = height / 72;
  font.width = combined;
  font.bold = text.bold;
  font.italic = text.italic;
  font.runMetrics = run.runMetrics;
  font.charset = run.charset;
  font.rightToLeft = run.charset == 177 || run.charset == 178;
  ZaPdfImportColor fill = zaToImportColor(color);
  m_grabber.addText(chars.c_str(), &font, &fill, &placement, visible, currentLayer(), getHyperlink(box));
  return true;
}

// The grabber's own font for the file's font, and its file; false when it
// names none.
bool ZaDeviceDriver::preferredFont(bool found, ZaImportFontChoice& choice) {
  char name[250] = {0};
  unsigned int length = sizeof name;
  const char *base = choice.baseName.c_str(), *family = choice.familyName.c_str();
  if (!m_grabber.getPreferableFont(base, family, found, kPreferableFontName, name, length) || !name[0]) return false;
  choice.fontName.assign(name, strnlen(name, sizeof name));
  choice.params.preferred = true;
  char file[250] = {0};
  length = sizeof file;
  if (m_grabber.getPreferableFont(base, family, found, kPreferableFontFile, file, length))
    choice.fontFile.assign(file, strnlen(file, sizeof file));
  return true;
}

// The font program the file embeds, named after the font and its identity.
void ZaDeviceDriver::extractFont(const ZaPdfDeviceText& text, ZaImportFontChoice& choice) {
  choice.params.fontData = text.fontData;
  choice.params.fontDataSize = std::uint32_t(std::min<std::size_t>(text.fontDataSize, 0xFFFFFFFFu));
  char tag[32];
  std::snprintf(tag, sizeof tag, "_%lX", static_cast<unsigned long>(text.fontTag & 0xFFFFFFFFu));
  choice.embeddedName = choice.baseName + tag;
  choice.fontName = choice.familyName.empty() ? choice.baseName : choice.familyName;
  choice.extracted = true;
}

// The font the grabber is to use: one it prefers for the file's font; the
// standard font by its family; an embedded program when the grabber
// extracts them; otherwise "Arial". With the glyph check, a run whose font
// is embedded (or Type 3) and not taken by name goes as outlines unless
// its font has every character.
bool ZaDeviceDriver::chooseFont(const ZaImportTextRun& run, const ZaPdfDeviceText& text, const std::wstring& chars,
                                ZaImportFontChoice& choice) {
  choice.baseName = normalizeFontName(text.fontName);
  choice.familyName = normalizeFontName(text.familyName);
  const bool substitute = text.type3 || text.embedded || text.substitute;
  const bool extract =
      m_grabber.extractEmbeddedFonts() && text.embedded && text.fontFormat != "Type 1" && text.fontData;
  if (!preferredFont(!substitute, choice)) {
    if (!substitute)
      choice.fontName = choice.familyName.empty() ? choice.baseName : choice.familyName;
    else if (extract)
      extractFont(text, choice);
    else
      choice.fontName = "Arial";
  }
  choice.params.fontName = choice.fontName.c_str();
  if (!choice.fontFile.empty()) choice.params.preferredFontFile = choice.fontFile.c_str();
  if (!choice.embeddedName.empty()) choice.params.embeddedFontName = choice.embeddedName.c_str();
  return glyphsCovered(run, text, chars, choice);
}

// The font the grabber will draw with must have the run's characters; the
// font's own face stands in for it.
bool ZaDeviceDriver::glyphsCovered(const ZaImportTextRun& run, const ZaPdfDeviceText& text, const std::wstring& chars,
                                   const ZaImportFontChoice& choice) const {
  if (!run.checkGlyphs || text.fontFormat == "Type 1" || !(text.embedded || text.type3)) return true;
  // A font without a face (Type 3) has nothing to look characters up in.
  if (choice.params.preferred || choice.extracted || text.type3 || !text.hasCharacter) return true;
  if (!run.stringBuilt && choice.familyName.empty()) return false;
  for (wchar_t ch : chars)
    if (!text.hasCharacter(int(ch))) return false;
  return true;
}

// Whether the run continues the pending one: same font, size, colour,
// direction and character set, from another origin.
bool ZaDeviceDriver::isSameFontInfo(const ZaPdfDeviceText& text, const ZaImportTextRun& run,
                                    const ZaPdfImportMatrix& m, const ZaPdfDeviceColor& color) const {
  const ZaPdfImportMatrix& p = m_pending.matrix;
  if (std::fabs(p.e - m.e) < 1e-7 && std::fabs(p.f - m.f) < 1e-7) return false;
  if (!m_pending.fontTag || m_pending.fontTag != text.fontTag || m_pending.bold != text.bold ||
      m_pending.italic != text.italic || m_pending.vertical != text.vertical)
    return false;
  if (std::fabs(m_pending.size - text.size) >= 1e-5) return false;
  const ZaPdfDeviceColor& c = m_pending.color;
  if (c.r != color.r || c.g != color.g || c.b != color.b || c.a != color.a) return false;
  if (std::fabs(p.a - m.a) >= 1e-5 || std::fabs(p.b - m.b) >= 1e-5 || std::fabs(p.c - m.c) >= 1e-5 ||
      std::fabs(p.d - m.d) >= 1e-5)
    return false;
  return run.charset == m_pending.charset;
}

// The gap from the pending run's end to the new run's start (inches), and
// whether it glues the two (below the join factor of a space) or joins
// them with a space (below the space factor).
double ZaDeviceDriver::CheckSpace(const ZaPdfImportMatrix& m, double width, double spaceWidth, bool& join,
                                  bool& space) const {
  join = space = false;
  const ZaPdfImportMatrix& p = m_pending.matrix;
  const double l = m_pending.lastWidth;
  auto unit = [](double x, double y) {
    const double n = std::hypot(x, y);
    return n > 0 ? ZaPdfImportPoint(x / n, y / n) : ZaPdfImportPoint(1, 0);
  };
  const ZaPdfImportPoint u = unit(p.a * l, p.b * l), v = unit(m.a * width, m.b * width);
  const ZaPdfImportPoint aEnd(p.e + u.x * l, p.f + u.y * l), bEnd(m.e + v.x * width, m.f + v.y * width);
  const double gap = std::hypot(m.e - aEnd.x, m.f - aEnd.y);
  if (std::fabs(u.x - v.x) >= 0.0001 || std::fabs(u.y - v.y) >= 0.0001) return gap;
  // The test holds for runs on one line: their boxes overlap without area.
  const double left = std::max(std::min(p.e, aEnd.x), std::min(m.e, bEnd.x));
  const double right = std::min(std::max(p.e, aEnd.x), std::max(m.e, bEnd.x));
  const double bottom = std::max(std::min(p.f, aEnd.y), std::min(m.f, bEnd.y));
  const double top = std::min(std::max(p.f, aEnd.y), std::max(m.f, bEnd.y));
  if (left < right && bottom < top) return gap;
  const double t = std::hypot(m.a, m.b) * spaceWidth / 72;
  join = gap < m_joinFactor * t;
  if (!join) space = gap < m_spaceFactor * t;
  return gap;
}

// Runs that continue the pending one are marked so and carry the width of
// the whole combined run; any other starts a new pending run.
double ZaDeviceDriver::combine(const ZaPdfDeviceText& text, const ZaImportTextRun& run, const ZaPdfDeviceColor& color,
                               const ZaPdfImportMatrix& m, double width, PdfImportFontParams& font) {
  double gap = 0;
  if (isSameFontInfo(text, run, m, color)) gap = CheckSpace(m, width, run.spaceWidth, font.joinedToPrevious,
                                                            font.spaceToPrevious);
  if (font.joinedToPrevious || font.spaceToPrevious) {
    m_pending.runWidth += gap + width;
  } else {
    m_pending.fontTag = text.fontTag;
    m_pending.bold = text.bold, m_pending.italic = text.italic, m_pending.vertical = text.vertical;
    m_pending.size = text.size;
    m_pending.color = color;
    m_pending.runWidth = width;
  }
  m_pending.lastWidth = width;
  m_pending.matrix = m;
  m_pending.charset = run.charset;
  return m_pending.runWidth;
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
  for (const ZaImportTextRun& run : zaImportTextRuns(text, m_flags))
    if (!addTextRun(run, text, color)) addOutlines(text, zaToImportColor(color), ZaPdfImportColor(), nullptr);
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
  // Type 3 text that is not taken as text would be its glyph procedures,
  // which a clip does not run.
  const bool asText = !text.type3 || type3AsText();
  if ((m_flags & kZaImportPlainTextColors) && asText && !filledElsewhere(text, TextPaint::kClip) &&
      !text.glyphs.empty())
    drawAsText(text, ZaPdfDeviceColor(), TextPaint::kClip);
}
