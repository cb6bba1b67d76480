// Stacked text: each part is measured as the run's own text through the
// drawing context, so that parts centre and sit by their visible strokes;
// the stack's width then follows its kind, the slant of its style and the
// character its parts are aligned at.
//
// "\S1/22;" at height 1 with ink from 0 to 0.7 per character: both parts
// 0.7 high, the stack 0.7 + 0.7 + 1/3 high; the bar half way up it, the
// bottom part a sixth below the bar, the top part a sixth above it.
#include "text/ZaDbMTextStack.h"

#include <algorithm>
#include <cmath>

#include "entities/text/ZaDbMTextLayout.h"
#include "entities/text/ZaMTextIterator.h"

namespace ZaDbMTextStackDetail {
constexpr double kTol = 1e-10;

/// The measures a part's measuring leaves on the run, cleared.
void clearMeasures(TextProps& r) {
  r.inkWidth = r.width = r.height = 0.0;
  r.boxMin = r.boxMax = ZaGePoint3d::kOrigin;
  r.obliqueLeft = r.obliqueRight = 0.0;
}

/// Measures `text` as the run's text. Without a main font a part counts
/// by its advance, one text size high.
void measureAs(TextProps& r, const ZaString& text, ZaDbDatabase* db, bool raw) {
  r.text = text;
  r.calculateSize(db, raw);
  if (r.style.getFont() || text.isEmpty()) return;
  r.boxMax.x = r.width;
  r.height = r.style.textSize();
}

/// `text` measured alone on a copy of the run (its slant removed with
/// `upright`).
TextProps measuredCopy(const TextProps& run, const ZaString& text, ZaDbDatabase* db, bool raw, bool upright) {
  TextProps r = run;
  clearMeasures(r);
  if (upright) r.style.setObliquingAngle(0.0);
  measureAs(r, text, db, raw);
  return r;
}

/// What a part's measuring leaves of the slant: its overhangs to the left
/// and right, and (the bottom part's) right edge.
struct Slant {
  double left = 0.0, right = 0.0, edge = 0.0;
};

/// The stacked run and what measuring it needs besides its record.
struct Measuring {
  StackedText& s;
  TextProps& run;
  ZaDbDatabase* db;
  bool raw;
  Slant top, bottom;
  double h = 0.0, angle = 0.0;
  bool shx = false;
};

/// Each part measured as the run's text: widths, ink, height, leads.
void measureParts(Measuring& m) {
  StackedText& s = m.s;
  TextProps& r = m.run;
  clearMeasures(r);
  measureAs(r, s.top, m.db, m.raw);
  s.topInkWidth = r.inkWidth, s.topWidth = r.width, s.topHeight = r.height;
  s.topLead = r.boxMin.x, s.topRight = r.boxMax.x;
  m.top = Slant{r.obliqueLeft, r.obliqueRight, r.boxMax.x};
  clearMeasures(r);
  measureAs(r, s.bottom, m.db, m.raw);
  s.bottomInkWidth = r.inkWidth, s.bottomWidth = r.width, s.bottomLead = r.boxMin.x;
  s.bottomHeight = r.height;
  s.height = s.topHeight + s.bottomHeight;
  m.bottom = Slant{r.obliqueLeft, r.obliqueRight, r.boxMax.x};
}

/// The parts aligned at a character both hold: the shift between them and
/// the width (`wide`) and extra ink (`extra`) the shift takes.
void alignAtCharacter(Measuring& m, double& wide, double& extra) {
  StackedText& s = m.s;
  wide = extra = 0.0;
  const int i = s.alignChar ? s.top.find(s.alignChar) : -1, j = s.alignChar ? s.bottom.find(s.alignChar) : -1;
  if (i < 0 || j < 0) return;
  const double d = measuredCopy(m.run, s.top.left(i + 1), m.db, m.raw, false).width;
  const double e = measuredCopy(m.run, s.bottom.left(j + 1), m.db, m.raw, false).width;
  s.alignShift = d - e;
  if (std::fabs(s.alignShift) <= kTol) return;
  wide = std::max(s.bottomWidth - e, s.topWidth - d) + std::max(e, d);
  extra = std::max(0.0, wide - std::max(s.topWidth, s.bottomWidth));
}

/// A slanted fraction or tolerance: a shape font's wider part measured
/// upright against its slanted right edge; a TrueType font's parts grown
/// by their overhangs.
void slantAboveEachOther(Measuring& m) {
  StackedText& s = m.s;
  TextProps& r = m.run;
  const double k = std::tan(m.angle), slant = std::fabs(k * m.h);
  const bool topWider = s.topWidth > s.bottomWidth;
  if (m.shx) {
    const TextProps up = measuredCopy(r, topWider ? s.top : s.bottom, m.db, m.raw, true);
    const double edge = topWider ? s.topRight : m.bottom.edge;
    const double diff = up.boxMax.x - edge;
    if (k * m.h < 0) r.width = std::max(s.topWidth, s.bottomWidth) + slant - std::min(s.topLead, s.bottomLead) - diff;
    else r.width = edge - up.boxMin.x;
    return;
  }
  s.bottomInkWidth += m.bottom.right - m.bottom.left;
  s.topInkWidth += m.top.right - m.top.left;
  s.topLead += m.top.left;
  s.bottomLead += m.bottom.left;
  s.inkWidth = r.inkWidth = std::max(s.topInkWidth, s.bottomInkWidth);
  r.width = s.inkWidth + slant;
}

/// A fraction with a bar or a tolerance: as wide as its wider part from
/// that part's ink, a third of the text size between the parts.
void aboveEachOther(Measuring& m) {
  StackedText& s = m.s;
  TextProps& r = m.run;
  double wide = 0.0, extra = 0.0;
  alignAtCharacter(m, wide, extra);
  s.inkWidth = r.inkWidth = std::max(s.topInkWidth, s.bottomInkWidth);
  r.boxMax.x = std::max(m.bottom.edge, s.topRight);
  const bool topWider = s.topWidth > s.bottomWidth;
  r.width = std::max(s.topWidth, s.bottomWidth) - (topWider ? s.topLead : s.bottomLead);
  if (std::fabs(m.angle) > kTol) slantAboveEachOther(m);
  r.width = std::max(wide, r.width);
  r.inkWidth += extra;
  r.boxMax.x += extra;
  s.height += m.h / 3;
}

/// A slanted diagonal fraction: leaning left, a shape font's bottom is
/// measured upright against its slanted right edge; a TrueType font's
/// parts move by their overhangs and the diagonal's slant is added.
void slantDiagonal(Measuring& m) {
  StackedText& s = m.s;
  TextProps& r = m.run;
  const double b = std::tan(m.angle) * m.h, h = m.h, o = m.bottom.edge;
  if (!m.shx) {
    s.topLead += m.top.left;
    s.bottomLead += m.bottom.left;
  }
  if (b < 0 && m.shx) {
    const TextProps up = measuredCopy(r, s.bottom, m.db, m.raw, true);
    r.width = up.advance - s.bottomLead - b - (up.boxMax.x - o) + (h / 3 + s.topRight - s.topLead);
  } else if (b < 0) {
    r.width = o - s.bottomLead + (s.topRight - s.topLead + h / 3) + h * 1.4 / 3;
  } else if (m.shx) {
    r.width = o - s.bottomLead + s.topRight - s.topLead + h / 3;
  } else {
    s.topRight += b;
    r.width = s.topRight - s.topLead + h / 3 + (o + b - s.bottomLead) + h * 1.4 / 12;
  }
}

/// A diagonal fraction: the bottom a third of the text size after the
/// top's ink.
void diagonal(Measuring& m) {
  StackedText& s = m.s;
  TextProps& r = m.run;
  const double l = s.topRight - s.topLead + m.h / 3 - s.bottomLead;
  s.inkWidth = r.inkWidth = s.bottomInkWidth + l;
  r.width = l + s.bottomWidth;
  if (std::fabs(m.angle) > kTol) slantDiagonal(m);
}
}  // namespace ZaDbMTextStackDetail

void StackedText::calculateSize(TextProps& run, ZaDbDatabase* db, bool raw) {
  using namespace ZaDbMTextStackDetail;
  const ZaString text = run.text;
  run.stacked = false;
  alignShift = 0.0;
  Measuring m{*this, run, db, raw, {}, {}, run.style.textSize(), run.style.obliquingAngle(), run.style.isShxFont()};
  measureParts(m);
  if (kind == L'#') diagonal(m);
  else aboveEachOther(m);
  run.boxMin.x = std::min(topLead, bottomLead);
  run.obliqueLeft = run.obliqueRight = 0.0;
  // A part that starts with a blank keeps its blank before its ink.
  if (!top.isEmpty() && top.getAt(0) == L' ') topLead = 0.0;
  if (!bottom.isEmpty() && bottom.getAt(0) == L' ') bottomLead = 0.0;
  run.text = text;
  run.stacked = true;
}

ZaDbMTextStackMetrics zaDbMTextStackMetricsOf(const TextProps& run) {
  const StackedText& s = run.stack;
  ZaDbMTextStackMetrics m;
  m.topWidth = s.topWidth, m.topInk = s.topInkWidth, m.topHeight = s.topHeight, m.topLead = s.topLead;
  m.topRight = s.topRight;
  m.bottomWidth = s.bottomWidth, m.bottomInk = s.bottomInkWidth, m.bottomHeight = s.bottomHeight;
  m.bottomLead = s.bottomLead;
  m.height = s.height, m.width = run.width, m.ink = s.inkWidth, m.alignShift = s.alignShift;
  return m;
}

ZaDbMTextStackMetrics zaDbMTextMeasureStack(const TextProps& run, ZaDbDatabase* db) {
  TextProps r = run;
  r.calculateSize(db, true);
  return zaDbMTextStackMetricsOf(r);
}

namespace ZaDbMTextStackDetail {
/// A diagonal fraction: the top, then the bottom a third of the height on,
/// the diagonal between them.
ZaDbMTextStackPlace placeDiagonal(const ZaDbMTextStackMetrics& m, double h, double x0, double y0) {
  const bool noTop = m.topInk == 0.0 && m.topHeight == 0.0, noBottom = m.bottomInk == 0.0 && m.bottomHeight == 0.0;
  ZaDbMTextStackPlace q;
  q.top.set(x0 - m.topLead, 0.5 * m.height + y0 + (noBottom ? h / 6 : 0.0), 0.0);
  q.bottom.set(m.topRight - m.topLead + h / 3 + x0 - m.bottomLead, y0 - (noTop ? h / 6 : 0.0), 0.0);
  const double cx = m.topRight - m.topLead + x0 + h / 6;
  const double cy = 0.5 * m.height + y0 + (noTop || noBottom ? h / 6 : 0.0);
  q.barFrom.set(cx - 0.5735765089253603 * h, cy - 0.8191519934719051 * h, 0.0);
  q.barTo.set(cx + 0.5735765089253603 * h, cy + 0.8191519934719051 * h, 0.0);
  return q;
}

/// A fraction with a bar (parts centred on their ink) or a tolerance
/// (parts at the start), one above the other; parts aligned at a character
/// move the narrower side right by the shift.
ZaDbMTextStackPlace placeAbove(const TextProps& r, const ZaDbMTextStackMetrics& m, double h, double x0, double y0) {
  const bool noTop = m.topInk <= 1e-10, noBottom = m.bottomInk <= 1e-10;
  double c = 0.5 * m.height + y0;
  if (r.alignment != 1 && (noBottom || (r.alignment == 2 && noTop))) c = h / 6 + y0;
  else if (r.alignment == 0 && noTop) c = h / 6 + y0 + m.bottomHeight;
  const bool bar = r.stack.kind == L'/';
  const bool shifted = r.stack.alignChar && std::fabs(m.alignShift) > kTol;
  const double topShift = shifted && m.alignShift < 0 ? -m.alignShift : 0.0;
  const double bottomShift = shifted && m.alignShift > 0 ? m.alignShift : 0.0;
  ZaDbMTextStackPlace q;
  q.bottom.set((bar ? x0 + 0.5 * (m.ink - m.bottomInk) : x0) - m.bottomLead + bottomShift,
               c - h / 6 - m.bottomHeight, 0.0);
  const double topY = m.bottomHeight != 0.0 || r.alignment == 1 ? 0.5 * m.height + h / 6 + y0 : h / 3 + y0;
  q.top.set((bar ? x0 + 0.5 * (m.ink - m.topInk) : x0) - m.topLead + topShift, topY, 0.0);
  q.barFrom.set(x0, c, 0.0);
  q.barTo.set(x0 + m.ink, c, 0.0);
  return q;
}
}  // namespace ZaDbMTextStackDetail

ZaDbMTextStackPlace zaDbMTextPlaceStack(const TextProps& run, const ZaDbMTextStackMetrics& m, double x0, double y0) {
  const double h = run.style.textSize();
  if (run.stack.kind == L'#') return ZaDbMTextStackDetail::placeDiagonal(m, h, x0, y0);
  return ZaDbMTextStackDetail::placeAbove(run, m, h, x0, y0);
}

void TextProps::getStackedFragments(const ZaGePoint3d& at, ZaMTextFragmentData& top,
                                    ZaMTextFragmentData& bottom) const {
  const ZaDbMTextStackMetrics m = zaDbMTextStackMetricsOf(*this);
  const ZaDbMTextStackPlace q = zaDbMTextPlaceStack(*this, m, at.x, at.y);
  const bool bar = stack.kind != L'^';
  top = bottom = fragment();
  top.lineBreak = bottom.lineBreak = lineBreak;
  top.paragraphBreak = bottom.paragraphBreak = paragraphBreak;
  top.columnBreak = bottom.columnBreak = columnBreak;
  top.style.setVertical(false), bottom.style.setVertical(false);
  top.stackTop = true, bottom.stackBottom = true;
  top.text = stack.top, bottom.text = stack.bottom;
  top.location.set(q.top.x, q.top.y, at.z), bottom.location.set(q.bottom.x, q.bottom.y, at.z);
  top.advance = m.topWidth, bottom.advance = m.bottomWidth;
  top.size.set(m.topWidth, m.topHeight), bottom.size.set(m.bottomWidth, m.bottomHeight);
  if (!bar) return;
  const ZaGePoint3d from(q.barFrom.x, q.barFrom.y, at.z), to(q.barTo.x, q.barTo.y, at.z);
  if (!stack.top.isEmpty()) top.hasUnderline = true, top.underlineStart = from, top.underlineEnd = to;
  else bottom.hasOverline = true, bottom.overlineStart = from, bottom.overlineEnd = to;
}
