// The ink of a text: every glyph drawn through its font into a geometry
// that only widens a box.
#include "ZaDbTextInk.h"

#include <algorithm>
#include <cmath>

#include "GiConveyorGeometry.h"
#include "ZaFont.h"
#include "ZaGePoint3d.h"
#include "fonts/ZaTextIterator.h"

namespace ZaDbTextInkDetail {
/// Collects the points a glyph draws, placed at the pen and scaled from
/// font units to drawing units.
class InkGeometry : public ZaGiConveyorGeometry {
 public:
  // penX is already in drawing units while a glyph's points are in font units, so only the points
  // are scaled.
  double penX = 0.0, scaleX = 1.0, scaleY = 1.0;
  bool any = false;
  ZaGePoint2d min, max;

  void add(const ZaGePoint3d& p) {
    const ZaGePoint2d q(penX + p.x * scaleX, p.y * scaleY);
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
    // The first point sets both corners; starting from (0, 0) instead would pull the origin into
    // the box of ink that begins further right.
    min = any ? ZaGePoint2d(std::min(min.x, q.x), std::min(min.y, q.y)) : q;
    max = any ? ZaGePoint2d(std::max(max.x, q.x), std::max(max.y, q.y)) : q;
    any = true;
  }
  void addAll(std::int32_t n, const ZaGePoint3d* pts) {
    for (std::int32_t i = 0; pts && i < n; ++i) add(pts[i]);
  }
  void polylineProc(std::int32_t n, const ZaGePoint3d* pts, const ZaGeVector3d*, const ZaGeVector3d*,
                    std::int64_t) override {
    addAll(n, pts);
  }
  void polygonProc(std::int32_t n, const ZaGePoint3d* pts, const ZaGeVector3d*, const ZaGeVector3d*) override {
    addAll(n, pts);
  }
  // Faces and edges run between the vertices, so the vertices alone bound the shell.
  void shellProc(std::int32_t n, const ZaGePoint3d* pts, std::int32_t, const std::int32_t*, const ZaGiEdgeData*,
                 const ZaGiFaceData*, const ZaGiVertexData*) override {
    addAll(n, pts);
  }
  void circleProc(const ZaGePoint3d& c, double r, const ZaGeVector3d&, const ZaGeVector3d*) override {
    // Two opposite corners of the square round the circle are enough: centre (2, 3) with radius 1
    // adds (1, 2) and (3, 4).
    add(ZaGePoint3d(c.x - r, c.y - r, 0.0));
    add(ZaGePoint3d(c.x + r, c.y + r, 0.0));
  }
  void circularArcProc(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, ZaGiArcType,
                       const ZaGeVector3d*) override {
    add(a), add(b), add(c);
  }
};
}  // namespace ZaDbTextInkDetail

bool zaDbTextInkBox(const ZaGiTextStyle& style, const ZaString& text, ZaGePoint2d& min, ZaGePoint2d& max) {
  ZaFont* font = style.getFont();
  ZaFont* big = style.getBigFont();
  if (!font && !big) return false;
  ZaDbTextInkDetail::InkGeometry ink;
  ZaTextProperties props;
  props.m_trackingPercent = style.trackingPercent();
  ZaTextIterator it(text.c_str(), text.getLength(), true, CP_UNDEFINED, font, big);
  for (;;) {
    const int code = it.nextChar();
    const ZaTextCharProperties& cp = it.currProperties();
    if (code == 0) break;
    // f can't be null here: the big font is taken only when it exists or when font is missing, and
    // the early return rules out both missing.
    ZaFont* f = (cp.inBigFont && big) || !font ? big : font;
    const double above = f ? f->getAbove() : 0.0;
    // The scale divides by above, so a character whose font gives nearly zero is neither drawn nor
    // moves the pen.
    if (cp.valid && std::fabs(above) > 1e-10) {
      // Worked out per character, as the font may change within the text. Text size 5 and above 10
      // give scaleY 0.5; with xScale 0.8, scaleX is 0.4 and an advance of 20 moves the pen by 8.
      ink.scaleY = style.textSize() / above;
      ink.scaleX = ink.scaleY * style.xScale();
      ZaGePoint2d advance(0.0, 0.0);
      f->drawCharacter(wchar_t(code), advance, static_cast<ZaGiConveyorGeometry*>(&ink), props);
      ink.penX += advance.x * ink.scaleX;
    }
    if (cp.lastChar) break;
  }
  if (!ink.any) return false;
  min = ink.min, max = ink.max;
  return true;
}
