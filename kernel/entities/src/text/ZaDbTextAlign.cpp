// Single-line text alignment: the insertion point from the alignment
// point, the justification and the measured extents of the text, and for
// aligned and fit text the rotation and height or width factor.
#include <cmath>

#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiTextStyle.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbText.h"
#include "runtime/gi/ZaFont.h"
#include "text/ZaDbTextMeasure.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"

namespace ZaDbTextAlignDetail {
constexpr double kPi = 3.141592653589793;
bool isZero(double v) { return std::fabs(v) <= 1e-10; }

/// The box of the text in style units and the pen's end point.
struct Box {
  ZaGePoint3d min, max, end;
};
Box measure(ZaGiContext& ctx, const ZaGiTextStyle& style, const ZaString& s) {
  Box b;
  ctx.textExtentsBox(style, s.c_str(), std::int32_t(s.getLength()), 0, b.min, b.max, &b.end);
  return b;
}
bool endsWithBlank(const ZaString& s) { return !s.isEmpty() && s.getAt(s.getLength() - 1) == L' '; }
/// The width a right-aligned, aligned or fit text takes.
double runWidth(const ZaGiTextStyle& style, const ZaString& s, const Box& b) {
  // An SHX font's width is the right edge of the box, unless the string ends with a blank: then
  // the pen's end point counts, which includes the blank's advance.
  return style.isShxFont() && !endsWithBlank(s) ? b.max.x : b.end.x;
}
double centerWidth(const ZaGiTextStyle& style, const ZaString& s, const Box& b) {
  if (style.isShxFont() && s.getLength() >= 1) {
    if (endsWithBlank(s)) return b.end.x;
    // Callers halve the result. With min.x 1 and max.x 9 the sum is 10, and half of it, 5, is the
    // middle of the box.
    return b.min.x <= 0 ? b.max.x : b.min.x + b.max.x;
  }
  return b.min.x < 0 ? b.min.x + b.end.x : b.end.x;
}
/// The baseline angle of `d` from `axis`, turned by a half turn for
/// backward text.
double baselineAngle(const ZaGeVector3d& axis, const ZaGeVector3d& d, bool backward) {
  double a = axis.angleTo(d, ZaGeVector3d::kZAxis);
  if (backward) {
    // Backward text runs the other way along the same baseline. 270 degrees becomes 450 and, being
    // past a full turn, 90.
    a += kPi;
    if (a > 2 * kPi) a -= 2 * kPi;
  }
  return a;
}
/// The descent below the baseline for bottom alignment, from the font.
double bottomOffset(const ZaGiTextStyle& style) {
  double o = 0.0;
  if (ZaFont* f = style.getFont(); f && f->getAbove() != 0) o = style.textSize() * std::fabs(f->getBelow()) / f->getAbove();
  // A big font with a height above the baseline overrides the first font's result. At size 3,
  // above 6 and below -2 the descent is 3 * 2 / 6 = 1.
  if (ZaFont* f = style.getBigFont(); f && f->getAbove() != 0) o = style.textSize() * std::fabs(f->getBelow()) / f->getAbove();
  return o;
}

}  // namespace ZaDbTextAlignDetail

void ZaDbText::adjustAlignment(ZaDbDatabase* db) {
  if (!db) db = database();
  if (!db) throw ZaError(eNoDatabase);
  ZaGiTextStyle style;
  ZaDbTextMeasure::styleFromRecord(textImpl()->m_textStyle, style);
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(db);
  adjustAlignmentWith(ctx, style, ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE());
}

namespace ZaDbTextAlignDetail {
/// Offsets of horizontal text; false when the text is placed otherwise
/// (aligned and fit text, or left/baseline).
bool horizontalOffset(ZaDbText* t, ZaGiContext& ctx, ZaGiTextStyle& style, ZaGePoint3d& ap, ZaGeVector3d& o) {
  ZaDbTextImpl* r = ZaDbTextImpl::getImpl(t);
  // Codes by their use below: h 0 left, 1 centered, 2 right, 3 aligned, 4 middle, 5 fit; v 0
  // baseline, 1 bottom, 2 middle, 3 top.
  int h = r->m_horizontalMode, v = r->m_verticalMode;
  const ZaString& s = r->getString();
  if (h == 0 && v != 1) {
    if (v == 2) o.y = -r->m_height / 2;
    if (v == 3) o.y = -r->m_height;
    if (v != 0) return true;
    // Left text on the baseline stands by its position, so the alignment point goes to the origin.
    // Passing ap.z matters: setAlignmentPoint writes the shared elevation, and a 0 would move the
    // text in z.
    t->setAlignmentPoint(r->toWcs(ZaGePoint3d(0, 0, ap.z)));
    return false;
  }
  Box b;
  // At size 1 the measured width is the width per unit of height, so distance / width is the
  // height: 12 / 4 = 3. Fit text is measured at its own height and gets the ratio as its width
  // factor instead: 12 / 8 = 1.5.
  if (h == 3) style.setTextSize(1.0);
  if (h == 3 || h == 5) {
    style.setXScale(1.0);
    const ZaGePoint3d p = r->ocsPosition();
    if (ap.isEqualTo(p)) {
      t->setRotation(0.0);
      t->setWidthFactor(1.0);
      return false;
    }
    const ZaGeVector3d d = ap - p;
    b = measure(ctx, style, s);
    const double w = runWidth(style, s, b);
    t->setRotation(baselineAngle(ZaGeVector3d::kXAxis, d, style.isBackward()));
    if (h == 3) {
      t->setWidthFactor(1.0);
      if (!isZero(w)) t->setHeight(d.length() / w);
    } else {
      t->setWidthFactor(isZero(w) ? 1.0 : d.length() / w);
    }
    return false;
  }
  if (h == 4) v = 2;
  if (h != 0) b = measure(ctx, style, s);
  if (h == 2) o.x = -runWidth(style, s, b);
  if (h == 1 || h == 4) o.x = -centerWidth(style, s, b) / 2;
  // With an SHX font, or a box reaching below the baseline, the middle of the box counts: min.y -2
  // and max.y 8 give -3. Otherwise half the box height is taken from the baseline.
  if (v == 2 && h == 4)
    o.y = style.isShxFont() || b.min.y < -1e-10 ? -(b.min.y + b.max.y) / 2 : -(b.max.y - b.min.y) / 2;
  else if (v == 2) o.y -= r->m_height / 2;
  else if (v == 3) o.y -= r->m_height;
  else if (v == 1) o.y = bottomOffset(style);
  return true;
}

/// Offsets of vertical text; false when the text is placed otherwise.
bool verticalOffset(ZaDbText* t, ZaGiContext& ctx, ZaGiTextStyle& style, ZaGePoint3d& ap, ZaGeVector3d& o) {
  ZaDbTextImpl* r = ZaDbTextImpl::getImpl(t);
  const int h = r->m_horizontalMode, v = r->m_verticalMode;
  const ZaString& s = r->getString();
  if (h == 0) {
    if (v == 0) t->setAlignmentPoint(r->toWcs(ZaGePoint3d(0, 0, ap.z)));
    else t->setPosition(r->toWcs(ap));
    return false;
  }
  if (h == 1 || h == 4) {
    const Box b = measure(ctx, style, s);
    // Vertical text runs down from its position: a box from -10 to 0 gives +5, which lifts the
    // text by half its length. Right-aligned text below takes the full +10.
    o.y -= (b.min.y + b.max.y) / 2;
  } else if (h == 2) {
    const Box b = measure(ctx, style, s);
    o.y -= b.min.y + b.max.y;
  } else if (h == 3) {
    const ZaGePoint3d p = r->ocsPosition();
    if (ap.isEqualTo(p)) {
      t->setRotation(0.0);
      const Box b = measure(ctx, style, s);
      o.y -= b.min.y + b.max.y;
      t->setAlignmentPoint(r->toWcs(ap - o));
      return false;
    }
    style.setTextSize(1.0);
    const Box b = measure(ctx, style, s);
    const ZaGeVector3d d = p - ap;
    t->setRotation(baselineAngle(ZaGeVector3d::kYAxis, d, style.isBackward()));
    t->setWidthFactor(1.0);
    if (!isZero(b.max.y - b.min.y)) t->setHeight(d.length() / (b.max.y - b.min.y));
    // `d` leads from the alignment point to the position, so the caller's ap + o gives the old
    // position back. That is why the caller must not mirror or rotate this offset.
    o = d;
  }
  return true;
}
}  // namespace ZaDbTextAlignDetail

void ZaDbText::adjustAlignmentWith(ZaGiContext& ctx, ZaGiTextStyle style, double defaultSize) {
  using namespace ZaDbTextAlignDetail;
  ZaDbTextImpl* r = textImpl();
  if (r->m_verticalMode > 3 || r->m_horizontalMode > 5) return;
  ZaGePoint3d ap = r->ocsAlignmentPoint();
  ZaGeVector3d o(0, 0, 0);
  // Extents are taken without slant, which would widen the box.
  style.setObliquingAngle(0.0);
  style.setTextSize(r->m_height > 0 ? r->m_height : defaultSize);
  style.setXScale(r->m_widthFactor);
  style.setUpsideDown(r->isMirroredInY() || style.isUpsideDown());
  style.setBackward(r->isMirroredInX() || style.isBackward());
  const bool vertical = style.isVertical();
  if (vertical ? !verticalOffset(this, ctx, style, ap, o) : !horizontalOffset(this, ctx, style, ap, o)) return;
  // The offset is in the text's own axes, so mirroring has to come before the rotation.
  if (!vertical || r->m_horizontalMode != 3) {
    if (style.isBackward()) o.x = -o.x;
    if (style.isUpsideDown()) o.y = -o.y;
    o.rotateBy(r->m_rotation, ZaGeVector3d::kZAxis);
  }
  setPosition(r->toWcs(ap + o));
}

void ZaDbTextImpl::checkStyleModified(const ZaDbText* text) {
  ZaSmartPtr<ZaDbObject> obj;
  if (m_textStyle.isNull() || m_textStyle.openObject(obj, ZaDb::kForRead) != eOk) return;
  const ZaDbTextStyleTableRecord* style = ZaDbTextStyleTableRecord::cast(obj.get());
  if (!style || std::int32_t(style->changeCount()) == m_styleStamp) return;
  if ((m_verticalMode == 0 && m_horizontalMode == 0) || m_verticalMode > 3 || m_horizontalMode > 5) return;
  if (!text->database()) return;
  ZaDbText* t = const_cast<ZaDbText*>(text);
  const bool upgraded = !isWriteEnabled();
  if (upgraded) t->upgradeOpen();
  t->adjustAlignment(nullptr);
  // Stamped after the placement, so that a throw there leaves the old stamp and the next call
  // tries again.
  m_styleStamp = std::int32_t(style->changeCount());
  setFlag(kModifiedGraphics, false);
  // An object that was already open for write keeps its modified state, as its opener may have
  // changed it; one upgraded here goes back to read as unmodified.
  if (!upgraded) return;
  setModified(false);
  t->downgradeOpen();
}
