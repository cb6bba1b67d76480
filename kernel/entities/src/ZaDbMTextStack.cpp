// Stacked text: each part is measured by the ink its fonts draw (as a run
// of its own through the drawing context), so that parts centre and sit
// by their visible strokes.
//
// "\S1/22;" at height 1 with ink from 0 to 0.7 per character: both parts
// 0.7 high, the stack 0.7 + 0.7 + 1/3 high; the bar half way up it, the
// bottom part a sixth below the bar, the top part a sixth above it.
#include "ZaDbMTextStack.h"

#include <algorithm>

#include "ZaDbMTextLayout.h"
#include "ZaMTextIterator.h"

namespace ZaDbMTextStackDetail {
struct Part {
  double width = 0.0, ink = 0.0, height = 0.0, lead = 0.0, right = 0.0;
};

/// One part, measured as a run of its own through the drawing context:
/// its ink from the start (no further left than the pen unless it starts
/// with a blank); a part whose fonts draw no ink by its advance, one text
/// size high.
Part measurePart(const TextProps& run, const ZaString& text) {
  Part p;
  if (text.isEmpty()) return p;
  TextProps part = run;
  part.stacked = false;
  part.style.setVertical(false);
  part.text = text;
  part.calculateSize(nullptr, true);
  if (part.boxMin.isEqualTo(part.boxMax)) {
    p.width = p.ink = p.right = zaDbMTextAdvance(run.style, text);
    p.height = run.style.textSize();
    return p;
  }
  p.lead = text.getAt(0) == L' ' ? 0.0 : std::max(part.boxMin.x, 0.0);
  p.right = part.boxMax.x;
  p.width = part.width;
  p.ink = p.right - p.lead;
  p.height = part.height;
  return p;
}
}  // namespace ZaDbMTextStackDetail

ZaDbMTextStackMetrics zaDbMTextMeasureStack(const TextProps& run) {
  using ZaDbMTextStackDetail::measurePart;
  const double h = run.style.textSize();
  const ZaDbMTextStackDetail::Part t = measurePart(run, run.stack.top);
  const ZaDbMTextStackDetail::Part b = measurePart(run, run.stack.bottom);
  ZaDbMTextStackMetrics m{t.width, t.ink, t.height, t.lead, t.right, b.width, b.ink, b.height, b.lead, b.right};
  m.height = t.height + b.height;
  if (run.stack.kind == L'#') {
    const double l = t.right - t.lead + h / 3 - b.lead;
    m.ink = b.ink + l;
    m.width = l + b.width;
  } else {
    m.ink = std::max(t.ink, b.ink);
    m.width = t.width > b.width ? t.width - t.lead : b.width - b.lead;
    m.height += h / 3;
  }
  // A part that starts with a blank keeps its blank before its ink.
  if (!run.stack.top.isEmpty() && run.stack.top.getAt(0) == L' ') m.topLead = 0.0;
  if (!run.stack.bottom.isEmpty() && run.stack.bottom.getAt(0) == L' ') m.bottomLead = 0.0;
  return m;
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
/// (parts at the start), one above the other.
ZaDbMTextStackPlace placeAbove(const TextProps& r, const ZaDbMTextStackMetrics& m, double h, double x0, double y0) {
  const bool noTop = m.topInk <= 1e-10, noBottom = m.bottomInk <= 1e-10;
  double c = 0.5 * m.height + y0;
  if (r.alignment != 1 && (noBottom || (r.alignment == 2 && noTop))) c = h / 6 + y0;
  else if (r.alignment == 0 && noTop) c = h / 6 + y0 + m.bottomHeight;
  const bool bar = r.stack.kind == L'/';
  ZaDbMTextStackPlace q;
  q.bottom.set((bar ? x0 + 0.5 * (m.ink - m.bottomInk) : x0) - m.bottomLead, c - h / 6 - m.bottomHeight, 0.0);
  const double topY = m.bottomHeight != 0.0 || r.alignment == 1 ? 0.5 * m.height + h / 6 + y0 : h / 3 + y0;
  q.top.set((bar ? x0 + 0.5 * (m.ink - m.topInk) : x0) - m.topLead, topY, 0.0);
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
