// Text and shape extents of the default drawing context: the text drawn
// through the context's own text drawing into an extents calculator, where
// the fonts give their glyph boxes; text measurements are remembered in
// the shared text-extents cache.
#include "gi/vectorizer/GiFastExtCalc.h"
#include "gi/vectorizer/GiTextExtentsCache.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/gicontext/ZaGiDefaultContext.h"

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

/// Whether a measurement of `style` may be remembered by its key, which
/// knows the fonts by their file names: only for a font loaded from a
/// file, and not for vertical TrueType text, whose columns depend on the
/// context.
bool cacheable(const ZaGiTextStyle& style) {
  const ZaFont* font = style.getFont();
  if (!font || font->getFileName().isEmpty()) return false;
  return font->isShxFont() || !style.isVertical();
}

/// The text drawn through `ctx` into an extents calculator.
ZaGiTextExtentsValue measureText(ZaGiDefaultContext& ctx, const ZaGiTextStyle& textStyle, const wchar_t* msg,
                                 std::int32_t length, std::uint32_t flags) {
  const ZaGiTextStyle plain = unmirrored(textStyle);
  ZaStaticRxObject<ZaGiFastExtCalc> calc;
  calc.setContext(&ctx);
  ZaGePoint3d end = ZaGePoint3d::kOrigin;
  ctx.drawText(&calc, end, msg, length, &plain, flags);
  ZaGeExtents3d e;
  calc.getExtents(e);
  ZaGePoint3d min, max;
  cornersOf(e, min, max);
  ZaGiTextExtentsValue value;
  value.min.set(min.x, min.y);
  value.max.set(max.x, max.y);
  value.endPos.set(end.x, end.y);
  return value;
}
}  // namespace ZaGiDefaultContextExtentsDetail

void ZaGiDefaultContext::textExtentsBox(const ZaGiTextStyle& textStyle, const wchar_t* msg, std::int32_t length,
                                        std::uint32_t flags, ZaGePoint3d& min, ZaGePoint3d& max,
                                        ZaGePoint3d* pEndPos) {
  using namespace ZaGiDefaultContextExtentsDetail;
  const bool remembered = cacheable(textStyle);
  ZaGiTextExtentsKey key;
  ZaGiTextExtentsValue value;
  if (remembered) key = ZaGiTextExtentsKey::fromStyle(textStyle, msg, length, flags);
  if (!remembered || !zagiGetCachedTextExtents(key, value)) {
    value = measureText(*this, textStyle, msg, length, flags);
    if (remembered) zagiSetCachedTextExtents(key, value);
  }
  min.set(value.min.x, value.min.y, 0.0);
  max.set(value.max.x, value.max.y, 0.0);
  if (pEndPos) pEndPos->set(value.endPos.x, value.endPos.y, 0.0);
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
