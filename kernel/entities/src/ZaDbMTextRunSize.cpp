// Measuring the words of horizontal MText runs through the database's
// drawing context: the pen advance, the glyph boxes the fonts draw, the
// blanks at the end and the slant of obliqued TrueType text.
#include <cmath>

#include "ZaDbMTextLayout.h"
#include "ZaDbMTextLines.h"
#include "ZaDbTextMeasure.h"
#include "ZaFont.h"

namespace ZaDbMTextRunSizeDetail {
constexpr double kTol = 1e-10;
constexpr double kPi = 3.141592653589793;
constexpr std::uint32_t kRaw = 0x4;
constexpr std::uint32_t kPenUps = 0x8;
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

/// The box of a shape font's text: its ink, up to the overline and down
/// to the underline where they are on.
void shxBox(const ZaGiTextStyle& style, const ZaString& text, std::uint32_t r, ZaDbDatabase* db, bool under,
            bool over, ZaDbMTextLayoutDetail::RunSize& s) {
  const double h = style.textSize();
  const Extents ink = extentsOf(style, text, r | kTtfOption, db);
  s.boxMax.y = over ? std::max(ink.max.y, 1.2 * h) : ink.max.y;
  s.boxMin.y = under ? std::min(ink.min.y, -h / 5) : ink.min.y;
  if (text.getAt(0) != L' ') s.boxMin.x = std::max(ink.min.x, 0.0);
  if (text.getAt(text.getLength() - 1) != wchar_t(0x3000)) s.boxMax.x = ink.max.x;
  s.advance = s.width = std::max(s.advance, s.boxMax.x);
}

/// The box of a TrueType font's text: its measured box, down to the
/// underline position unless underlined, a raised symbol kept at the text
/// size.
void ttfBox(const ZaGiTextStyle& style, const ZaString& text, bool under, bool over,
            ZaDbMTextLayoutDetail::RunSize& s) {
  const double h = style.textSize();
  if (over) s.boxMax.y = std::max(s.boxMax.y, 1.2 * h);
  if (under) s.boxMin.y = std::min(s.boxMin.y, -h / 5);
  else if (ZaFont* font = style.getFont()) s.boxMin.y = std::max(s.boxMin.y, font->getUnderlinePos(h));
  if (s.boxMax.y > h && s.boxMin.y > h / 3) s.boxMax.y = h;
  if (text.getAt(0) == wchar_t(0x3000)) s.boxMax.x = 0.0;
}

/// The blanks that end the text: all of the width for a text of blanks,
/// else the width beyond the ink of the characters before them.
void trailingBlanks(const ZaGiTextStyle& style, const ZaString& text, std::uint32_t r, ZaDbDatabase* db,
                    ZaDbMTextLayoutDetail::RunSize& s) {
  int n = text.getLength();
  while (n > 0 && text.getAt(n - 1) == L' ') --n;
  if (n == text.getLength()) return;
  if (n == 0) {
    s.trailing = s.width;
    return;
  }
  const Extents core = extentsOf(style, text.left(n), r, db);
  s.boxMax.x = core.max.x;
  s.trailing = s.width - (core.max.x - core.min.x);
}

/// Obliqued TrueType text grows by its slant over the box's top (leaning
/// right) or bottom (leaning left).
void slant(double angle, ZaDbMTextLayoutDetail::RunSize& s) {
  if (std::fabs(angle) <= kTol) return;
  s.boxMin.x = 0.0;
  angle -= 2 * kPi * std::floor(angle / (2 * kPi));
  if (angle >= kPi) angle -= 2 * kPi;
  const double offset = std::tan(angle) * (angle > kTol ? s.boxMax.y : s.boxMin.y);
  s.width += offset;
  s.advance += offset;
}

/// Scored obliqued TrueType text makes room for its slanted score lines
/// over one text size.
void scoreSlant(const ZaGiTextStyle& style, double angle, bool scored, ZaDbMTextLayoutDetail::RunSize& s) {
  if (scored && std::fabs(angle) > kTol) s.width += std::fabs(std::tan(angle) * style.textSize());
}
}  // namespace ZaDbMTextRunSizeDetail

namespace ZaDbMTextLayoutDetail {
RunSize measureRun(const ZaGiTextStyle& runStyle, const ZaString& text, ZaDbDatabase* db, bool raw) {
  using namespace ZaDbMTextRunSizeDetail;
  RunSize s;
  if (text.isEmpty()) return s;
  if (!runStyle.getFont()) {
    s.advance = s.width = zaDbMTextAdvance(runStyle, text, raw);
    return s;
  }
  ZaGiTextStyle style = runStyle;
  const bool shx = style.isShxFont(), under = style.isUnderlined(), over = style.isOverlined();
  const double angle = style.obliquingAngle();
  if (!shx) style.setObliquingAngle(0.0);
  style.setUnderlined(false);
  style.setOverlined(false);
  const std::uint32_t r = raw ? kRaw : 0;
  const Extents first = extentsOf(style, text, r | kPenUps | kTtfOption, db);
  s.boxMin = first.min, s.boxMax = first.max;
  s.advance = first.end.x;
  s.width = style.trackingPercent() < 1.0 ? s.advance : std::max(s.boxMax.x, s.advance);
  if (shx) shxBox(style, text, r, db, under, over, s);
  else ttfBox(style, text, under, over, s);
  if (text.getAt(0) == wchar_t(0xA0)) s.boxMin.x = 0.0;
  trailingBlanks(style, text, r, db, s);
  if (shx) return s;
  slant(angle, s);
  scoreSlant(style, angle, under || over || style.isStriked(), s);
  return s;
}
}  // namespace ZaDbMTextLayoutDetail
