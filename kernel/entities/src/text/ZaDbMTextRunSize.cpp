// Measuring MText runs through the database's drawing context: the pen
// advance, the glyph boxes the fonts draw (the real strokes of slanted
// shape-font text), the blanks at the end, the slant of obliqued TrueType
// text, vertical text along its column, and the score lines' ranges.
#include <algorithm>
#include <cmath>

#include "gi/vectorizer/GiExtCalc.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "text/ZaDbMTextLines.h"
#include "text/ZaDbTextMeasure.h"
#include "runtime/rx/ZaError.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGeExtents3d.h"

/// An extents calculator before which the fonts draw their real glyph
/// strokes instead of their glyph boxes, for the ink of slanted text as it
/// is drawn. Lives on the stack of one measurement.
class ZaGiForObliqueExtCalc : public ZaGiExtCalc {
 public:
  ZaGiRegenType regenType() const override { return kZaGiRenderCommand; }
};

namespace ZaDbMTextRunSizeDetail {
constexpr double kTol = 1e-10;
constexpr double kPi = 3.141592653589793;
constexpr std::uint32_t kRaw = 0x4;
constexpr std::uint32_t kPenUps = 0x8;
constexpr std::uint32_t kNoEscapes = 0x20;
constexpr std::uint32_t kTtfOption = 0x80;

/// One text extents call on a context bound to `db`.
struct Extents {
  ZaGePoint3d min, max, end;
};
Extents extentsOf(const ZaGiTextStyle& style, const ZaString& text, std::uint32_t flags, ZaDbDatabase* db) {
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(db);
  Extents e;
  ctx.textExtentsBox(style, text.c_str(), std::int32_t(text.getLength()), flags, e.min, e.max, &e.end);
  return e;
}

/// The ink of `text` as its glyph strokes draw it; false, with `ink` as
/// it was, when they give no box (or no calculator can be made).
bool strokeInk(const ZaGiTextStyle& style, const ZaString& text, std::uint32_t flags, ZaDbDatabase* db,
               Extents& ink) {
  ZaGeExtents3d e;
  try {
    ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(db);
    ZaStaticRxObject<ZaGiForObliqueExtCalc> calc;
    calc.setContext(&ctx);
    calc.resetExtents();
    ZaGePoint3d at = ZaGePoint3d::kOrigin;
    ctx.drawText(&calc, at, text.c_str(), std::int32_t(text.getLength()), &style, flags);
    calc.getExtents(e);
  } catch (const ZaError&) {
    return false;
  }
  const ZaGePoint3d lo = e.minPoint(), hi = e.maxPoint();
  if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z) return false;
  ink.min.set(lo.x, lo.y, 0.0);
  ink.max.set(hi.x, hi.y, 0.0);
  return true;
}

/// The box of a shape font's text: its ink (slanted text by its strokes),
/// up to the overline and down to the underline where they are on.
void shxBox(TextProps& r, const ZaGiTextStyle& style, std::uint32_t flags, ZaDbDatabase* db, bool under, bool over,
            double angle) {
  const double h = style.textSize();
  const ZaString& text = r.text;
  Extents ink = extentsOf(style, text, flags | kTtfOption, db);
  r.boxMax.y = over ? std::max(ink.max.y, 1.2 * h) : ink.max.y;
  r.boxMin.y = under ? std::min(ink.min.y, -h / 5) : ink.min.y;
  r.height = r.boxMax.y - r.boxMin.y;
  if (std::fabs(angle) > kTol && ink.min.x > kTol) strokeInk(style, text, flags | kTtfOption, db, ink);
  if (text.getAt(0) != L' ') r.boxMin.x = std::max(ink.min.x, 0.0);
  if (text.getAt(text.getLength() - 1) != wchar_t(0x3000)) r.boxMax.x = ink.max.x;
  r.advance = r.width = std::max(r.advance, r.boxMax.x);
  r.actualHeight = r.boxMax.y - r.boxMin.y;
}

/// The box of a TrueType font's text: its measured box, down to the
/// underline position unless underlined, a raised symbol kept at the text
/// size.
void ttfBox(TextProps& r, const ZaGiTextStyle& style, bool under, bool over) {
  const double h = style.textSize();
  if (over) r.boxMax.y = std::max(r.boxMax.y, 1.2 * h);
  if (under) r.boxMin.y = std::min(r.boxMin.y, -h / 5);
  else if (ZaFont* font = style.getFont()) r.boxMin.y = std::max(r.boxMin.y, font->getUnderlinePos(h));
  r.height = r.actualHeight = r.boxMax.y - r.boxMin.y;
  if (r.boxMax.y > h && r.boxMin.y > h / 3) r.boxMax.y = r.actualHeight = h;
  if (r.text.getAt(0) == wchar_t(0x3000)) r.boxMax.x = 0.0;
}

/// The blanks that end the text: all of the width for a text of blanks,
/// else the width beyond the ink of the characters before them (along the
/// column for vertical text).
void trailingBlanks(TextProps& r, const ZaGiTextStyle& style, std::uint32_t flags, ZaDbDatabase* db) {
  const ZaString& text = r.text;
  int n = text.getLength();
  while (n > 0 && text.getAt(n - 1) == L' ') --n;
  if (n == text.getLength()) return;
  const bool vertical = style.isVertical();
  if (n == 0) {
    r.trailingSpacesWidth = r.width;
    if (vertical) r.boxMax.x = 0.0;
    return;
  }
  const Extents core = extentsOf(style, text.left(n), vertical ? flags | kPenUps : flags, db);
  r.boxMax.x = core.max.x;
  r.trailingSpacesWidth = r.width - (vertical ? core.max.y - core.min.y : core.max.x - core.min.x);
}

/// Obliqued TrueType text grows by its slant over the box's top (leaning
/// right) or bottom (leaning left).
void slant(double angle, TextProps& r) {
  if (std::fabs(angle) <= kTol) return;
  r.boxMin.x = 0.0;
  angle -= 2 * kPi * std::floor(angle / (2 * kPi));
  if (angle >= kPi) angle -= 2 * kPi;
  const double offset = std::tan(angle) * (angle > kTol ? r.boxMax.y : r.boxMin.y);
  r.width += offset;
  r.advance += offset;
}

/// Vertical text: the extents along the column (pen moves included) and
/// across it, and the ink.
void verticalSize(TextProps& r, const ZaGiTextStyle& style, std::uint32_t flags, ZaDbDatabase* db) {
  const Extents box = extentsOf(style, r.text, flags | kPenUps, db);
  r.boxMin = box.min, r.boxMax = box.max;
  r.advance = box.end.y;
  r.width = box.max.y - box.min.y;
  r.height = box.max.x - box.min.x;
  r.crossMax = box.max.x;
  const Extents ink = extentsOf(style, r.text, flags, db);
  r.crossInkMin = ink.min.x;
  r.actualHeight = ink.max.x - ink.min.x;
  if (style.isShxFont()) {
    r.inkWidth = -ink.min.y;
    if (r.text.find(wchar_t(0xA0)) >= 0) r.actualHeight = r.height;
  } else {
    r.inkWidth = ink.max.y - ink.min.y;
    r.actualHeight = ink.end.x;
  }
}

/// The downward advance of one character: the font's vertical advance,
/// else one text size.
double columnAdvance(const ZaGiTextStyle& style, wchar_t c) {
  ZaFont* font = style.getFont() ? style.getFont() : style.getBigFont();
  const double h = style.textSize();
  if (!font || std::fabs(font->getAbove()) <= kTol) return h;
  ZaTextProperties props;
  props.m_flags = ZaTextProperties::kVertical;
  ZaGePoint2d a(0.0, 0.0);
  font->getScore(c, a, nullptr, nullptr, props);
  return std::fabs(a.y) > kTol ? std::fabs(a.y) / font->getAbove() * h : h;
}

double columnLength(const ZaGiTextStyle& style, const ZaString& s) {
  double sum = 0.0;
  for (int i = 0; i < s.getLength(); ++i) sum += columnAdvance(style, s.getAt(i));
  return sum;
}

/// Vertical text of a font that moves the pen no way down the column:
/// one text size a character, its ink all but the ending blanks.
void columnFallback(TextProps& r) {
  int n = r.text.getLength();
  while (n > 0 && r.text.getAt(n - 1) == L' ') --n;
  r.width = columnLength(r.style, r.text);
  r.trailingSpacesWidth = columnLength(r.style, r.text.mid(n));
  r.inkWidth = r.width - r.trailingSpacesWidth;
}

/// Horizontal text: the pen advance, the box by the font kind, the ink.
void horizontalSize(TextProps& r, const ZaGiTextStyle& style, std::uint32_t flags, ZaDbDatabase* db, bool under,
                    bool over, double angle) {
  if (style.getBigFont() && r.text.find(L"\\M+0") >= 0) flags |= kNoEscapes;
  const Extents first = extentsOf(style, r.text, flags | kPenUps | kTtfOption, db);
  r.boxMin = first.min, r.boxMax = first.max;
  r.advance = first.end.x;
  r.width = style.trackingPercent() < 1.0 ? r.advance : std::max(r.boxMax.x, r.advance);
  if (style.isShxFont()) shxBox(r, style, flags, db, under, over, angle);
  else ttfBox(r, style, under, over);
  if (r.text.getAt(0) == wchar_t(0xA0)) r.boxMin.x = 0.0;
  r.inkWidth = r.boxMax.x - r.boxMin.x;
}

/// A stacked run: measured by its stack as horizontal text; standing in a
/// vertical column its measures turn to run down the column, the parts'
/// widths across it.
void stackSize(TextProps& r, ZaDbDatabase* db) {
  const bool vertical = r.style.isVertical();
  r.style.setVertical(false);
  r.stack.calculateSize(r, db, true);
  r.style.setVertical(vertical);
  if (!vertical) return;
  const StackedText& s = r.stack;
  const double h = r.style.textSize(), u = s.height / 2 - (h / 6 + s.bottomHeight);
  r.height = r.boxMax.x = std::max(s.topWidth, s.bottomWidth);
  r.actualHeight = std::max(s.topInkWidth, s.bottomInkWidth);
  r.width = r.inkWidth = s.height + u;
  r.advance = u - h / 2;
  r.trailingSpacesWidth = 0.0;
}

/// A style without a main font: the run by its fonts' advances.
void advanceSize(TextProps& r, bool raw) {
  r.advance = r.width = zaDbMTextAdvance(r.style, r.text, raw);
  r.inkWidth = r.width;
  r.boxMin = r.boxMax = ZaGePoint3d::kOrigin;
}
}  // namespace ZaDbMTextRunSizeDetail

namespace ZaDbMTextRunSizeDetail {
/// The run's text measured through its font (or by the advances without
/// one), across or down the column by its style.
void measureText(TextProps& r, ZaDbDatabase* db, bool raw) {
  r.trailingSpacesWidth = 0.0;
  if (!r.style.getFont()) return advanceSize(r, raw);
  const bool under = r.style.isUnderlined(), over = r.style.isOverlined(), vertical = r.style.isVertical();
  const double angle = r.style.obliquingAngle();
  ZaGiTextStyle measured = r.style;
  if (!vertical && !measured.isShxFont()) measured.setObliquingAngle(0.0);
  measured.setUnderlined(false);
  measured.setOverlined(false);
  const std::uint32_t flags = raw ? kRaw : 0;
  if (vertical) verticalSize(r, measured, flags, db);
  else horizontalSize(r, measured, flags, db, under, over, angle);
  trailingBlanks(r, measured, flags, db);
  if (vertical) {
    r.style.setUnderlined(false);
    r.style.setOverlined(false);
    return;
  }
  if (!measured.isShxFont()) slant(angle, r);
  r.calculateScorePos();
}
}  // namespace ZaDbMTextRunSizeDetail

void TextProps::calculateSize(ZaDbDatabase* db, bool raw) {
  using namespace ZaDbMTextRunSizeDetail;
  if (stacked) return stackSize(*this, db);
  if (text.isEmpty()) return;
  measureText(*this, db, raw);
  if (style.isVertical() && std::fabs(advance) <= kTol) columnFallback(*this);
}

void TextProps::calculateScorePos() {
  const bool under = style.isUnderlined(), over = style.isOverlined(), strike = style.isStriked();
  if (style.isVertical() || !(under || over || strike)) return;
  const double h = style.textSize(), angle = style.obliquingAngle(), k = std::tan(angle);
  const bool shx = style.isShxFont();
  if (std::fabs(angle) > 1e-10) {
    const double t = k * h;
    if (t < 0) obliqueLeft = t;
    else obliqueRight = shx ? std::max(0.0, boxMax.x - advance) : t;
    if (!shx) width += std::fabs(t);
  }
  ZaFont* font = style.getFont();
  auto range = [&](double pos, double& from, double& to) {
    from = shx ? std::min(boxMin.x, 0.0) : k * pos;
    to = shx ? advance : k * pos + std::max(boxMax.x, advance);
  };
  if (under || strike) range(font ? font->getUnderlinePos(h) : -0.2 * h, underlineFrom, underlineTo);
  if (over) range(font ? font->getOverlinePos(h) : 1.2 * h, overlineFrom, overlineTo);
}

double TextProps::leadingSpace() const {
  if (style.isShxFont()) return boxMin.x;
  return boxMin.x > 0.0 ? boxMin.x : 0.0;
}

double TextProps::endingSpace() const {
  if (style.isVertical()) return 0.0;
  return advance > boxMax.x ? advance - boxMax.x : 0.0;
}

bool TextProps::isHasText() const { return stacked ? !stack.top.isEmpty() || !stack.bottom.isEmpty() : !text.isEmpty(); }

double TextProps::getActualHeight(bool vertical) const {
  if (vertical) return actualHeight;
  return stacked ? stack.height : std::max(actualHeight, style.textSize());
}

double TextProps::getHeightForAligned(bool vertical) const {
  if (vertical) return actualHeight;
  return stacked ? stack.height : style.textSize();
}

namespace ZaDbMTextLayoutDetail {
RunSize sizeOf(const TextProps& run) {
  RunSize s;
  s.width = run.width, s.advance = run.advance, s.trailing = run.trailingSpacesWidth;
  s.boxMin = run.boxMin, s.boxMax = run.boxMax;
  return s;
}

RunSize measureRun(const ZaGiTextStyle& style, const ZaString& text, ZaDbDatabase* db, bool raw) {
  TextProps run;
  run.style = style;
  run.text = text;
  run.calculateSize(db, raw);
  return sizeOf(run);
}
}  // namespace ZaDbMTextLayoutDetail
