// Text and shape extents of the default drawing context: the text drawn
// through the context's own text drawing into an extents calculator, where
// the fonts give their glyph boxes.
#include "GiFastExtCalc.h"
#include "GiTextStyle.h"
#include "ZaGeExtents3d.h"
#include "ZaGiDefaultContext.h"

namespace ZaGiDefaultContextExtentsDetail {
/// The style measured: mirroring is the caller's to apply to the box.
ZaGiTextStyle unmirrored(const ZaGiTextStyle& style) {
  ZaGiTextStyle plain = style;
  plain.setBackward(false);
  plain.setUpsideDown(false);
  return plain;
}

/// The corners of `e` at z 0 when it is a box, else the origin for both.
void cornersOf(const ZaGeExtents3d& e, ZaGePoint3d& min, ZaGePoint3d& max) {
  min = max = ZaGePoint3d::kOrigin;
  if (!e.isValidExtents()) return;
  min.set(e.minPoint().x, e.minPoint().y, 0.0);
  max.set(e.maxPoint().x, e.maxPoint().y, 0.0);
}
}  // namespace ZaGiDefaultContextExtentsDetail

void ZaGiDefaultContext::textExtentsBox(const ZaGiTextStyle& textStyle, const wchar_t* msg, std::int32_t length,
                                        std::uint32_t flags, ZaGePoint3d& min, ZaGePoint3d& max,
                                        ZaGePoint3d* pEndPos) {
  const ZaGiTextStyle plain = ZaGiDefaultContextExtentsDetail::unmirrored(textStyle);
  ZaStaticRxObject<ZaGiFastExtCalc> calc;
  calc.setContext(this);
  ZaGePoint3d end = ZaGePoint3d::kOrigin;
  drawText(&calc, end, msg, length, &plain, flags);
  ZaGeExtents3d e;
  calc.getExtents(e);
  ZaGiDefaultContextExtentsDetail::cornersOf(e, min, max);
  if (pEndPos) pEndPos->set(end.x, end.y, 0.0);
}

void ZaGiDefaultContext::shapeExtentsBox(const ZaGiTextStyle& textStyle, std::int32_t shapeNumber, ZaGePoint3d& min,
                                         ZaGePoint3d& max) {
  const ZaGiTextStyle plain = ZaGiDefaultContextExtentsDetail::unmirrored(textStyle);
  ZaStaticRxObject<ZaGiFastExtCalc> calc;
  calc.setContext(this);
  ZaGePoint3d end;
  drawShape(&calc, end, shapeNumber, &plain);
  ZaGeExtents3d e;
  calc.getExtents(e);
  ZaGiDefaultContextExtentsDetail::cornersOf(e, min, max);
}
