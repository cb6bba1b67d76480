// Single-line text transformation: the matrix turned back into insertion
// and alignment points, rotation, height, width factor, oblique angle and
// mirroring, keeping mirrored text readable unless MIRRTEXT says otherwise;
// and the text's box and corner points.
#include <cmath>

#include "runtime/gi/GiContext.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbText.h"
#include "text/ZaDbTextAnnotation.h"
#include "text/ZaDbTextMeasure.h"
#include "entities/text/ZaDbTextObjectContextData.h"
#include "runtime/gi/ZaFont.h"

namespace ZaDbTextTransformDetail {
// Applies a matrix to single-line text by mapping two direction vectors, one along the baseline
// and one up the slanted letters, and reading rotation, height, oblique angle and width factor
// back from them. When the matrix mirrors, either a generation flag is toggled or the text is
// moved to cover the mirrored place while staying readable, which needs its measured box. Scale
// data is transformed before the entity's own values, as it starts from the old normal. The corner
// points use the same measuring, with size and placement from the current annotation scale.
constexpr double kPi = 3.141592653589793;
// One absolute tolerance for lengths, angles and direction components alike; sign() gives 0 for
// anything within it.
constexpr double kTol = 1e-10;
int sign(double v) { return v > kTol ? 1 : (v < -kTol ? -1 : 0); }
// Scales the font's depth below the baseline to the text size: above 6, below -2 and size 3 give 3
// * 2 / 6 = 1. No font, or one with nothing above the baseline, gives 0.
double fontDescent(const ZaFont* f, double size) { return f && f->getAbove() != 0 ? size * std::fabs(f->getBelow()) / f->getAbove() : 0.0; }

/// True when the readable text must turn by half a turn: the baseline
/// direction `a` before and `b` after the mapping point opposite ways.
bool turnsOver(const ZaGeVector3d& a, const ZaGeVector3d& b, bool noVerticalTies) {
  const int ax = sign(a.x), ay = sign(a.y), bx = sign(b.x), by = sign(b.y);
  if (ax * bx < 0) return true;
  // Vertical baselines have no x sign to compare, so straight up is grouped with rightward and
  // straight down with leftward. A change of group means a half turn, for example from rightward
  // to straight down.
  if (!noVerticalTies && ((ax > 0 && bx == 0 && by < 0) || (ax < 0 && bx == 0 && by > 0) ||
                          (ax == 0 && ay > 0 && bx < 0) || (ax == 0 && ay < 0 && bx > 0)))
    return true;
  return ax == 0 && bx == 0 && sign(a.y + b.y) == 0;
}
}  // namespace ZaDbTextTransformDetail

// The style comes by value, so the text's own settings go into a local copy. The scale multiplies
// the height for callers that measure at a size the text does not have yet.
ZaDbTextImpl::RawExts ZaDbTextImpl::getRawExts(ZaGiContext& measure, ZaGiTextStyle style, double scale) const {
  style.setObliquingAngle(m_oblique);
  style.setTextSize(m_height * scale);
  style.setXScale(m_widthFactor);
  style.setUpsideDown(isMirroredInY() || style.isUpsideDown());
  style.setBackward(isMirroredInX() || style.isBackward());
  RawExts e;
  ZaGePoint3d end;
  measure.textExtentsBox(style, m_text.c_str(), -1, 0, e.min, e.max, &end);
  e.boxHeight = e.max.y - e.min.y;
  e.boxWidth = e.max.x - e.min.x;
  // The sign carries the flip. A box from -1 to 3 becomes min.y 1 with height -4, so it runs from
  // 1 down to -3, mirrored at the baseline. max.y keeps its measured value.
  if (style.isUpsideDown()) e.boxHeight = -e.boxHeight, e.min.y = -e.min.y;
  if (style.isBackward()) e.boxWidth = -e.boxWidth, e.min.x = -e.min.x;
  e.descent = ZaDbTextTransformDetail::fontDescent(style.getFont(), style.textSize());
  // With a big font set, its descent replaces that of the main font.
  if (style.getBigFont()) e.descent = ZaDbTextTransformDetail::fontDescent(style.getBigFont(), style.textSize());
  return e;
}

namespace ZaDbTextTransformDetail {
/// Moves the readable text of a mirroring transformation into the
/// mirrored place: turned by half a turn or shifted across its baseline.
void keepReadable(ZaDbTextImpl* r, const ZaDbTextImpl::RawExts& e, const ZaGeVector3d& x0, const ZaGeVector3d& xdir,
                  bool noVerticalTies) {
  ZaGePoint3d p = r->ocsPosition(), ap = r->ocsAlignmentPoint();
  if (turnsOver(x0, xdir, noVerticalTies)) {
    double rot = r->m_rotation + kPi;
    // Brings the angle back to at least 0 and below a full turn: 3/2 pi plus pi is 5/2 pi, which
    // becomes pi/2.
    r->m_rotation = rot - std::floor(rot / (2 * kPi)) * 2 * kPi;
    const ZaGeVector3d s = ZaGeVector3d(ZaGeVector3d::kXAxis).rotateBy(r->m_rotation, ZaGeVector3d::kZAxis) * e.boxWidth;
    const int h = r->m_horizontalMode;
    // A baseline from 0 to 10 mirrored at the y axis runs from 0 to -10. The turned text runs
    // rightward again, so it has to start at -10.
    p -= s;
    // In mode 0 the alignment point goes with the start, in modes 1 and 4 it stays, and in the
    // other modes it goes to the opposite end.
    if (h == 0) ap -= s;
    else if (h != 1 && h != 4) ap += s;
  } else {
    const ZaGeVector3d u = ZaGeVector3d(ZaGeVector3d::kYAxis).rotateBy(r->m_rotation, ZaGeVector3d::kZAxis);
    // Mode 4 counts as vertical mode 2, which has no shift for it below, so both points stay.
    const int v = r->m_horizontalMode == 4 ? 2 : r->m_verticalMode;
    ZaGeVector3d t(0, 0, 0);
    // With a box from -1 to 3 the mirrored letters fill -3 to 1. Moving the baseline down by -1 +
    // 3 = 2 puts the readable text in the same place.
    if (v == 0) t = u * (e.min.y + e.max.y);
    if (v == 1) t = -u * (e.max.y + e.min.y + 2 * e.descent);
    if (v == 2 && r->m_horizontalMode != 4 && std::fabs(std::fabs(e.min.y) - e.descent) <= kTol) t = u * e.descent;
    if (v == 3) t = u * (e.max.y - e.min.y);
    // Upside-down text has its letters on the other side of the baseline, so the shift turns
    // round.
    if (r->isMirroredInY()) t = -t;
    p -= t;
    const bool back = v == 0 && !(r->m_horizontalMode == 2 && !x0.isCodirectionalTo(xdir));
    ap += back ? -t : t;
  }
  r->setOcsPosition(p);
  r->setOcsAlignmentPoint(ap);
}

/// Height, oblique angle and width factor from the mapped directions.
void sizesFrom(ZaDbTextImpl* r, const ZaGeVector3d& xdir, const ZaGeVector3d& ydir, bool mirrored) {
  if (r->m_height <= 0) return;
  // Only the part of the up vector at right angles to the baseline is height; the rest is slant.
  // transformText lengthened the vector by 1 / cos(oblique), so this part is the old height times
  // the scale.
  const ZaGeVector3d h = xdir.isZeroLength() ? ydir : ydir.orthoProject(xdir.normal());
  r->m_height = h.length();
  if (ydir.isPerpendicularTo(xdir)) r->m_oblique = 0;
  else r->m_oblique = mirrored ? ydir.angleTo(h) : ydir.angleTo(h, ZaGeVector3d::kZAxis);
  // The baseline vector was made height times width factor long. Height 2 and factor 0.8 give 1.6;
  // scaled by 3 that is 4.8, and 4.8 / 6 is 0.8 again.
  r->m_widthFactor = xdir.length() / r->m_height;
}
}  // namespace ZaDbTextTransformDetail

ZaResult ZaDbTextImpl::transformText(const ZaGeMatrix3d& m, bool mirrorText, bool upsideDown, bool noVerticalTies,
                                     ZaGiContext& measure, const ZaGiTextStyle& style) {
  using namespace ZaDbTextTransformDetail;
  // Kept because the base class call changes m_normal, and the mapping between text planes needs
  // the old one.
  const ZaGeVector3d oldNormal = m_normal;
  ZaDb2dEntityImpl::transformBy(m);
  // Takes coordinates in the old text plane to coordinates in the new one. A negative determinant
  // means the text is mirrored within its plane.
  const ZaGeMatrix3d x = ZaGeMatrix3d::worldToPlane(m_normal) * m * ZaGeMatrix3d::planeToWorld(oldNormal);
  const bool mirrored = x.det() < 0;
  const bool aligned = m_horizontalMode != 0 || m_verticalMode != 0;
  const ZaGePoint3d ap = x * ocsAlignmentPoint();
  setOcsPosition(x * ocsPosition());
  if (aligned) setOcsAlignmentPoint(ap);
  // Doubles this large are at least 2 apart, so they no longer hold a usable angle in radians.
  if (std::fabs(m_rotation) > 1e16) m_rotation = 0;
  ZaGeVector3d xdir = ZaGeVector3d(ZaGeVector3d::kXAxis).rotateBy(m_rotation, ZaGeVector3d::kZAxis);
  ZaGeVector3d ydir = (ZaGeVector3d::kYAxis * m_height).rotateBy(m_rotation, ZaGeVector3d::kZAxis);
  // A width factor of practically zero counts as 1, so the baseline vector keeps a length and a
  // direction.
  if (m_height > 0) xdir *= std::fabs(m_widthFactor) <= kTol ? m_height : m_height * m_widthFactor;
  if (std::fabs(m_oblique) > kTol) {
    ydir.rotateBy(-m_oblique, ZaGeVector3d::kZAxis);
    if (std::fabs(std::cos(m_oblique)) > kTol) ydir /= std::cos(m_oblique);
  }
  const ZaGeVector3d x0 = xdir;
  xdir.transformBy(x);
  ydir.transformBy(x);
  m_rotation = ZaGeVector3d::kXAxis.angleTo(xdir, ZaGeVector3d::kZAxis);
  // Two points in one place give no direction for these modes.
  if ((m_horizontalMode == 3 || m_horizontalMode == 5) && ocsPosition().distanceTo(ocsAlignmentPoint()) <= kTol)
    m_rotation = 0;
  if (mirrored && mirrorText) {
    // The flag in Y keeps the mapped baseline direction. The flag in X makes the letters run
    // backward, so the rotation is taken from the opposite direction: a baseline mapped to -x gets
    // rotation 0.
    if (upsideDown) mirrorInY(!isMirroredInY());
    else mirrorInX(!isMirroredInX()), m_rotation = ZaGeVector3d::kXAxis.angleTo(-xdir, ZaGeVector3d::kZAxis);
  } else if (mirrored) {
    // Has to come before sizesFrom: m_height is still the old one here, so the matrix scale is
    // passed for measuring. Height 2 under scale 3 is measured at 6.
    keepReadable(this, getRawExts(measure, style, m.scale()), x0, xdir, noVerticalTies);
  }
  sizesFrom(this, xdir, ydir, mirrored);
  return eOk;
}

namespace ZaDbTextBoxDetail {
/// Where the box of the text's current annotation scale stands: the size
/// over the default scale's, the insertion point and the rotation.
struct BoxPlacement {
  double scale = 1.0;
  ZaGePoint2d base;
  double rotation = 0.0;
};
BoxPlacement boxPlacement(const ZaDbTextImpl& r) {
  BoxPlacement p{1.0, r.m_position, r.m_rotation};
  const ZaDbObject* object = static_cast<const ZaDbObject*>(r.getObject());
  if (!object || !ZaDbTextAnnotation::isAnnotativeForRendering(object)) return p;
  ZaSmartPtr<ZaDbTextObjectContextData> data =
      ZaDbTextObjectContextData::cast(ZaDbTextAnnotation::currentContextData(object).get());
  if (!data) return p;
  // Set before the default data is sorted out, so default data gives its rotation while size and
  // insertion point stay the entity's own.
  p.rotation = data->rotation();
  double current = 1.0, fallback = 1.0;
  if (data->isDefaultContextData() || !ZaDbTextAnnotation::scaleOf(data.get(), current)) return p;
  ZaSmartPtr<ZaDbObjectContextData> def = ZaDbTextAnnotation::defaultContextData(object);
  if (!def || !ZaDbTextAnnotation::scaleOf(def.get(), fallback)) fallback = 1.0;
  // The same ratio as in heightFactor, except that a default scale that cannot be read counts as
  // 1.
  p.scale = fallback / current;
  p.base = data->positionInEcs();
  return p;
}
}  // namespace ZaDbTextBoxDetail

// The corners of the box the current annotation scale shows: top left, top
// right, bottom left, bottom right.
void ZaDbTextImpl::getBoundingPoints(ZaGiContext& measure, const ZaGiTextStyle& style, ZaGePoint3d c[4]) const {
  const ZaDbTextBoxDetail::BoxPlacement at = ZaDbTextBoxDetail::boxPlacement(*this);
  const RawExts e = getRawExts(measure, style, at.scale);
  const ZaGePoint3d base(at.base.x, at.base.y, m_elevation);
  // Corner of the box before rotation. With upside-down or backward text the height or width is
  // negative, so the corners keep their order as seen by the text, not on the page.
  const double x0 = base.x + e.min.x, y0 = base.y + e.min.y, z = m_elevation;
  c[0].set(x0, y0 + e.boxHeight, z);
  c[1].set(x0 + e.boxWidth, y0 + e.boxHeight, z);
  c[2].set(x0, y0, z);
  c[3].set(x0 + e.boxWidth, y0, z);
  const double rot = std::fabs(at.rotation) > 1e10 ? 0.0 : at.rotation;
  for (int i = 0; i < 4; ++i) {
    // Turned about the insertion point within the text plane, and only then taken to world
    // coordinates.
    if (std::fabs(rot) > 1e-10) c[i].rotateBy(rot, ZaGeVector3d::kZAxis, base);
    c[i] = toWcs(c[i]);
  }
}

ZaResult ZaDbText::subTransformBy(const ZaGeMatrix3d& m) {
  // Refused before anything is written, so a text under such a matrix stays as it was.
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  ZaDbDatabase* db = database();
  const bool mirrorText = db && ZaDbDatabaseImpl::getImpl(db)->getMIRRTEXT();
  ZaGiTextStyle style;
  ZaDbTextMeasure::styleFromRecord(textImpl()->m_textStyle, style);
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(db);
  // Has to come before transformText below, which replaces the normal and elevation that the scale
  // data is mapped from.
  textImpl()->transformAnnotations(this, m, mirrorText, false, ctx, style);
  const ZaResult result = textImpl()->transformText(m, mirrorText, false, false, ctx, style);
  if (result == eOk) xDataTransformBy(m);
  return result;
}

// Works on a clone, so this text stays unchanged. MIRRTEXT is not asked here: mirrored letters are
// kept mirrored by the upside-down flag. Matrices with uneven scaling are let through, and
// sizesFrom turns them into height, width factor and oblique angle.
ZaResult ZaDbText::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbText> clone = ZaDbText::cast(this->clone().get());
  if (!clone) return eNotApplicable;
  ZaGiTextStyle style;
  ZaDbTextMeasure::styleFromRecord(textImpl()->m_textStyle, style);
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(database());
  clone->textImpl()->transformAnnotations(clone.get(), m, true, true, ctx, style);
  clone->textImpl()->transformText(m, true, true, false, ctx, style);
  clone->xDataTransformBy(m);
  copy = clone;
  return eOk;
}
