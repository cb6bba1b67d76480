// The measures the multileader's layout code shares (see
// ZaDbMLeaderGeometry.h).
#include "ZaDbMLeaderGeometry.h"
#include "ZaDbMLeaderIntersect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/gi/GiTextStyle.h"

namespace ZaDbMLeaderGeometryDetail {
using Style = ZaDbMLeaderStyle;
// An absolute tolerance, so it suits lengths in drawing units of ordinary size; a NaN compares
// false and therefore does not count as zero.
bool zero(double v) { return std::fabs(v) <= 1e-10; }

/// The top line's depth: the descent below the text height, at least a
/// fifth of the height (of the first paragraph's laid-out height with
/// `firstLineOnly`).
double topLineDepth(ZaDbMText& text, double h, double a, double d, bool firstLineOnly) {
  // With a laid-out height but no text height, the laid-out height stands in for the line.
  if (!zero(a) && zero(h)) return d + a;
  // For h = 10 and d = 1 the floor of a fifth wins: max(2, 1) + 10 = 12; with d = 3 the result is
  // 13.
  if (!firstLineOnly) return std::max(0.2 * h, d) + h;
  const ZaString contents = text.contents();
  const int brk = contents.find(L"\\P");
  double first = a;
  if (brk >= 0) {
    // The text is cut at its first paragraph break just long enough to be measured, then gets its
    // full contents back. The caller's text must come out unchanged, since it goes on being
    // measured and used.
    text.setContents(contents.left(brk));
    first = text.actualHeight();
    text.setContents(contents);
  }
  // Only the floor for the descent comes from the first paragraph; the height added is still the
  // text height. With first = 15, h = 10 and d = 1 this gives max(3, 1) + 10 = 13.
  return std::max(0.2 * first, d) + h;
}

/// The paragraph alignment a multileader puts before its text is empty.
bool noAlignPrefix(const ZaDbMLeaderImpl* leader) {
  return !leader || leader->m_textAlignIPE < 1 || leader->m_textAlignIPE > 5;
}
}  // namespace ZaDbMLeaderGeometryDetail

// Perpendicular vectors count as the same side, because a dot product of 0 passes. For content
// whose normal points down the Z axis the answer is inverted, the perpendicular case included; a
// null context skips that inversion.
bool ZaDbMLeaderGeometry::isOnOneSide(const ZaGeVector3d& a, const ZaGeVector3d& b,
                                      const ZaDbMLeaderAnnotContextImpl* context) {
  bool one = a.dotProduct(b) >= 0.0;
  const CMLContent* content = context ? context->getContent() : nullptr;
  if (content && content->m_normal.isCodirectionalTo(-ZaGeVector3d::kZAxis)) one = !one;
  return one;
}

// Fills `p` with the corners of the laid-out text in world coordinates and returns the text's x
// axis, which getMTextExtents needs to trim the box.
ZaGeVector3d ZaDbMLeaderGeometry::laidOutBox(ZaDbMText& text, ZaGePoint3d p[4]) {
  auto* r = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(&text));
  // The fragments have to be made first: the bounding points and the unit vectors below are both
  // read from the render data.
  r->makeFragments(text.database());
  const ZaMTextRendererData& data = r->renderData;
  ZaGePoint3d local[4];
  r->getBoundingPoints(local, data);
  ZaGeVector3d x, y, z;
  data.getUnitVectors(x, y, z);
  for (int i = 0; i < 4; ++i) {
    // The offset from the location is taken as components along the text's own axes and rebuilt on
    // them, which turns the box with the text.
    const ZaGeVector3d v = local[i] - data.location;
    p[i] = data.location + x * v.x + y * v.y + z * v.z;
  }
  return x;
}

// Lays the box out, then takes the difference between its width and the text's actual width off
// the side or sides away from the alignment edge. The corners come out in order around the
// outline.
void ZaDbMLeaderGeometry::getMTextExtents(ZaDbMText& text, ZaGePoint3d p[4]) {
  const ZaGeVector3d x = laidOutBox(text, p);
  // A box 12 wide around text 10 wide gives e = 2: left-aligned text loses 2 on the right,
  // centered text 1 on each side, right-aligned text 2 on the left. A negative e widens the box
  // the same way, and a non-finite one leaves it as laid out.
  const double e = (p[1] - p[0]).length() - text.actualWidth();
  if (std::isfinite(e)) {
    switch (text.horizontalMode()) {
      case ZaDb::kTextLeft:
        p[1] -= x * e, p[3] -= x * e;
        break;
      case ZaDb::kTextCenter:
        p[1] -= x * (e / 2.0), p[3] -= x * (e / 2.0), p[0] += x * (e / 2.0), p[2] += x * (e / 2.0);
        break;
      case ZaDb::kTextRight:
        p[0] += x * e, p[2] += x * e;
        break;
      default: break;
    }
  }
  // Until here 0-1 and 2-3 are the two parallel edges, with 2 on the side of 0. After the swap
  // p[0] and p[2] are diagonal corners, which getAutoSwitchDoglegBaseData relies on to find the
  // center.
  std::swap(p[2], p[3]);
}

// The cross product of normal and direction. Should the two be parallel, the near-zero vector is
// returned as it is rather than divided by its length.
ZaGeVector3d ZaDbMLeaderGeometry::textUp(const ZaDbMText& text) {
  ZaGeVector3d u = text.normal().crossProduct(text.direction());
  if (u.length() > 1e-12) u.normalize();
  return u;
}

// Moves `point` from the top of the text down to the height the attachment type names. `up` should
// have unit length, as the distance is multiplied by it directly. `text` is not const because
// topLineDepth may swap its contents for a moment.
void ZaDbMLeaderGeometry::shiftConnectionPointAttachment(ZaGePoint3d& point, const ZaGeVector3d& up,
                                                         const ZaDbMLeaderImpl* leader, std::int16_t type,
                                                         ZaDbMText& text, bool halve, bool allLine,
                                                         bool firstLineOnly) {
  using namespace ZaDbMLeaderGeometryDetail;
  if (type == Style::kAttachmentTopOfTop) return;
  const ZaString contents = text.contents();
  const int brk = contents.find(L"\\P");
  double h = text.textHeight(), a = text.actualHeight(), d = text.descent();
  // Contents without a laid-out height leave nothing to halve. An empty text is instead measured
  // as one line of its text height.
  if (zero(a) && !contents.isEmpty()) {
    halve = false;
  } else if (zero(a)) {
    a = h;
    // Clearing h sends the cases below to the branch that uses `a` in its place. For an empty text
    // of height 10 without descent, a = 10 and h = 0, so the middle of the top line is (0 + 10) /
    // 2 = 5.
    if (zero(d)) h = 0.0;
  }
  double s = 0.0;
  switch (type) {
    case Style::kAttachmentMiddleOfTop:
      // Several paragraphs in a text without a set width and without an alignment prefix: the
      // middle is taken without the descent. With h = 10 and d = 2 that is 5 instead of 6.
      if (brk >= 1 && zero(text.width()) && noAlignPrefix(leader)) d = 0.0;
      s = (!zero(a) && zero(h)) ? (d + a) / 2.0 : (d + h) / 2.0;
      break;
    case Style::kAttachmentMiddle: s = contents.isEmpty() ? h / 2.0 : a / 2.0; break;
    // Measured back up from the bottom: a = 30, h = 10 and d = 2 give 30 - 6 = 24.
    case Style::kAttachmentMiddleOfBottom: s = a - (d + h) / 2.0; break;
    case Style::kAttachmentBottomOfBottom: s = a; break;
    // Tops the descent up to a fifth of the height. With a = 30 and h = 10, a descent of 1 gives
    // 31, while one of 2 or more adds nothing.
    case Style::kAttachmentBottomLine: s = a + std::max(0.2 * h - d, 0.0); break;
    case Style::kAttachmentBottomOfTopLine: s = topLineDepth(text, h, a, d, firstLineOnly); break;
    case Style::kAttachmentBottomOfTop: s = d + h; break;
    case Style::kAttachmentAllLine: s = (halve || allLine) ? topLineDepth(text, h, a, d, firstLineOnly) : d + h; break;
    default: return;
  }
  // Halving turns a full depth into its middle, for instance 30 into 15 for the bottom of the
  // text. The types that name a middle already are not in the list, so they are not halved twice.
  const bool halved = type == Style::kAttachmentBottomOfBottom || type == Style::kAttachmentBottomLine ||
                      type == Style::kAttachmentAllLine || (type == Style::kAttachmentBottomOfTopLine && firstLineOnly);
  if (halve && halved) s /= 2.0;
  point -= up * s;
}

// Applies to the all-line type alone. Unless there is exactly one root the answer is true; with
// one root it depends on whether the attachment type of the asked side is overridden. Both
// pointers must be valid once the type matches.
bool ZaDbMLeaderGeometry::isAllLineAsBottomOfTop(const ZaDbMLeaderImpl* leader,
                                                 const ZaDbMLeaderAnnotContextImpl* context, std::int16_t type,
                                                 bool leftSide) {
  if (type != ZaDbMLeaderStyle::kAttachmentAllLine) return false;
  if (context->m_leaderRoots.length() != 1) return true;
  return leader->isOverride(leftSide ? ZaDbMLeader::kTextLeftAttachmentType : ZaDbMLeader::kTextRightAttachmentType);
}

// `fallback` answers for a missing text or one without a text style, so each caller decides which
// way the undecided case goes.
bool ZaDbMLeaderGeometry::isShxText(const ZaDbMText* text, bool fallback) {
  if (!text || text->textStyle().isNull()) return fallback;
  ZaGiTextStyle style;
  giFromDbTextStyle(text->textStyle(), style);
  return style.isShxFont();
}

// The first root has the say, and the leader's own property counts only while the context has no
// roots.
std::int16_t ZaDbMLeaderGeometry::attachmentDirection(const ZaDbMLeaderImpl* leader,
                                                      const ZaDbMLeaderAnnotContextImpl* context) {
  if (!context->m_leaderRoots.isEmpty()) return context->m_leaderRoots[0].m_attachmentDirection;
  return leader->m_textAttachmentDirection;
}

// A spline leader has no dogleg whatever the setting. Block and tolerance content take one in
// either attachment direction, other content only when attached horizontally.
bool ZaDbMLeaderGeometry::isDoglegEnabled(const ZaDbMLeaderImpl* leader, const ZaDbMLeaderAnnotContextImpl* context) {
  if (!leader->m_enableDogleg || leader->m_leaderLineType == ZaDbMLeaderStyle::kSplineLeader) return false;
  return leader->m_contentType == ZaDbMLeaderStyle::kBlockContent ||
         leader->m_contentType == ZaDbMLeaderStyle::kToleranceContent ||
         attachmentDirection(leader, context) == ZaDbMLeaderStyle::kAttachmentHorizontal;
}

// With vertical attachment the gap lies above or below the text, so nothing is left to add
// sideways; code that needs the vertical gap reads m_landingGap itself.
double ZaDbMLeaderGeometry::landingGapHorizontal(const ZaDbMLeaderAnnotContextImpl* context) {
  if (!context) return 0.0;
  if (!context->m_leaderRoots.isEmpty() &&
      context->m_leaderRoots[0].m_attachmentDirection == ZaDbMLeaderStyle::kAttachmentVertical)
    return 0.0;
  return context->m_landingGap;
}

// The vector from the connection point up to the top of the text, so adding it to a connection
// point gives the height of the text's location. Types without a case, a missing text and a
// non-finite measure all give a zero vector. Callers also subtract two results to get the height
// difference between the left and right attachments.
ZaGeVector3d ZaDbMLeaderGeometry::getMTextShiftOffsetByTextAttachmentType(const ZaDbObject* object,
                                                                          const ZaDbMLeaderImpl* leader,
                                                                          ZaDbMLeaderAnnotContextImpl* context,
                                                                          std::int16_t type) {
  using namespace ZaDbMLeaderGeometryDetail;
  if (!leader || !context) return ZaGeVector3d();
  ZaSmartPtr<ZaDbMText> text = leader->mtext(object, context, true, false);
  if (!text) return ZaGeVector3d();
  const ZaGeVector3d normal = context->m_plane.normal();
  ZaGeVector3d up = text->direction();
  up.rotateBy(1.5707963267948966, normal);
  if (up.length() > 1e-12) up.normalize();
  const double h = text->textHeight(), a = text->actualHeight();
  double d = text->descent();
  // Remembered because `d` is about to be replaced by a substitute, which some attachment types
  // use and others must ignore.
  const bool noDescent = std::fabs(d) < 1e-10;
  if (noDescent) {
    const ZaString contents = text->contents();
    // The descent is measured again with the underline code in front of the contents, and the
    // contents are then restored.
    text->setContents(ZaString(L"\\L") + contents);
    d = text->descent();
    text->setContents(contents);
  }
  double s = 0.0;
  switch (type) {
    // A substitute descent is left out here: h = 10 with a real descent of 2 gives 6, without one
    // 5.
    case Style::kAttachmentMiddleOfTop: s = (h + (noDescent ? 0.0 : d)) / 2.0; break;
    case Style::kAttachmentMiddle: s = a / 2.0; break;
    case Style::kAttachmentMiddleOfBottom: s = a - (h + d) / 2.0; break;
    case Style::kAttachmentBottomOfBottom: s = a; break;
    case Style::kAttachmentBottomLine:
      // Without a laid-out height the single line's own measures serve. Otherwise the depth is the
      // full height plus either the substitute descent or what a real descent lacks of a fifth of
      // h: a = 30, h = 10 and d = 1.5 give 30.5.
      if (zero(a) && zero(d)) s = h + d;
      else s = a + (noDescent ? d : (d < 0.2 * h ? 0.2 * h - d : 0.0));
      break;
    case Style::kAttachmentBottomOfTopLine: {
      // Only fonts other than SHX with a real but small descent are raised: h = 10 and d = 1.5
      // give 12 instead of 11.5. Passing true as the fallback keeps a text without a style from
      // being raised.
      const bool raise = !isShxText(text.get(), true) && !noDescent && d < 0.2 * h;
      s = h + (raise ? 0.2 * h : d);
      break;
    }
    case Style::kAttachmentBottomOfTop:
      // The substitute descent is dropped only when a single root is attached.
      s = h + ((noDescent && context->m_leaderRoots.length() == 1) ? 0.0 : d);
      break;
    case Style::kAttachmentAllLine: s = h + d; break;
    default: return ZaGeVector3d();
  }
  if (!std::isfinite(s)) return ZaGeVector3d();
  ZaGeVector3d v = up * s;
  // `up` was turned about the plane's normal, so a text whose own normal does not point the same
  // way needs the opposite direction.
  if (!text->normal().isCodirectionalTo(normal)) v = -v;
  return v;
}

// Single line refers to the leader lines, not to the lines of text: MText content attached
// horizontally, without a dogleg, with exactly one root that holds exactly one leader line.
bool ZaDbMLeaderGeometry::isMTextCtxSingleLine(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                               ZaDbMLeaderAnnotContextImpl* context) {
  if (!leader || !context || leader->m_contentType != ZaDbMLeaderStyle::kMTextContent) return false;
  if (!leader->mtext(object, context, true, false)) return false;
  if (attachmentDirection(leader, context) != ZaDbMLeaderStyle::kAttachmentHorizontal) return false;
  if (isDoglegEnabled(leader, context) || context->m_leaderRoots.length() != 1) return false;
  const ML_LeaderRoot* root = context->leaderRoot(0);
  return root && root->m_leaderLines.length() == 1;
}

namespace ZaDbMLeaderGeometryDetail {
// Null when no root has that direction type; among several, the first in the list is returned.
const ML_LeaderRoot* rootByDirType(const ZaDbMLeaderAnnotContextImpl* context, int type) {
  for (const ML_LeaderRoot& r : context->m_leaderRoots)
    if (int(context->directionType(r)) == type) return &r;
  return nullptr;
}

/// The root the content base point is measured from: the first of the
/// side the alignment asks for, else the first.
const ML_LeaderRoot* baseRoot(const ZaDbMLeaderAnnotContextImpl* context, bool haveText) {
  // The caller must have made sure that there is at least one root.
  const ML_LeaderRoot& first = context->m_leaderRoots[0];
  const bool vertical = first.m_attachmentDirection == Style::kAttachmentVertical;
  // Left and center alignment ask for the same type here; only right alignment differs.
  const int wanted = context->m_textAlignmentType == Style::kRightAlignment ? (vertical ? 3 : 2) : (vertical ? 4 : 1);
  const ML_LeaderRoot* root = rootByDirType(context, wanted);
  return haveText && root ? root : &first;
}

ZaGeVector3d rotatedUp(const ZaGeVector3d& direction, const ZaGeVector3d& axis) {
  ZaGeVector3d up = direction;
  up.rotateBy(1.5707963267948966, axis);
  if (up.length() > 1e-12) up.normalize();
  return up;
}
}  // namespace ZaDbMLeaderGeometryDetail

// Starts at the chosen root's last leader point, goes along the landing, and for right and top
// leaders crosses the text to reach the base point. On failure `point` is the origin and
// `singleLine` is true, as both are set before the first test.
bool ZaDbMLeaderGeometry::getContentBasePointByLastPoint(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                                         ZaDbMLeaderAnnotContextImpl* context, ZaGePoint3d& point,
                                                         bool* singleLine) {
  using namespace ZaDbMLeaderGeometryDetail;
  if (singleLine) *singleLine = true;
  point = ZaGePoint3d::kOrigin;
  if (!leader || !context || !context->getContent(Style::kMTextContent) || context->m_leaderRoots.isEmpty())
    return false;
  ZaSmartPtr<ZaDbMText> text = leader->mtext(object, context, true, false);
  const ML_LeaderRoot* root = baseRoot(context, text != nullptr);
  const int type = int(context->directionType(*root));
  if (type == 0 || !root->m_hasLastLeaderPoint) return false;
  point = root->m_lastLeaderPoint;
  if (root->m_attachmentDirection != Style::kAttachmentVertical)
    point += root->m_doglegDirection * root->m_landingDistance;
  // One gap on either side of the text: a width of 40 with a gap of 2 gives 44.
  const double w = text ? text->actualWidth() + 2.0 * landingGapHorizontal(context) : 0.0;
  const double h = text ? text->actualHeight() + 2.0 * context->m_landingGap : 0.0;
  // A right leader meets the far end of the text, so the base point lies a full width away,
  // corrected by the height difference between the right and left attachments.
  if (type == Style::kRightLeader) {
    const bool single = !text || isMTextCtxSingleLine(object, leader, context);
    if (singleLine) *singleLine = single;
    const ZaGeVector3d o =
        getMTextShiftOffsetByTextAttachmentType(object, leader, context, context->m_textRightAttachmentType) -
        getMTextShiftOffsetByTextAttachmentType(object, leader, context, context->m_textLeftAttachmentType);
    if (!text || !single) {
      point += root->m_doglegDirection * w + o;
    } else {
      // Without a dogleg the text's own direction leads, reversed when the angle type is not 0.
      const ZaGeVector3d d = leader->m_textAngleType == 0 ? text->direction() : -text->direction();
      point += d * w;
      ZaGeVector3d v = rotatedUp(d, context->m_plane.normal());
      // `v` only supplies the line to move along. Turning it to agree with `o` keeps the
      // correction in the right sense even though `d` may have been reversed.
      if (o.dotProduct(v) < 0.0) v = -v;
      point += v * o.length();
    }
  } else if (type == Style::kTopLeader && text) {
    point -= rotatedUp(text->direction(), text->normal()) * h;
  }
  return true;
}

// Takes the base point to the text's insertion location, which depends on alignment and
// attachment. It is the step after getContentBasePointByLastPoint: that one adds the right minus
// the left height offset for a right leader, and the left offset added at the end here leaves the
// right one. Without leader, context or roots the result is the origin.
ZaGePoint3d ZaDbMLeaderGeometry::getMTextLocationByContentBasePoint(const ZaDbObject* object,
                                                                   const ZaDbMLeaderImpl* leader,
                                                                   ZaDbMLeaderAnnotContextImpl* context,
                                                                   ZaDbMText* text, const ZaGePoint3d& base) {
  using namespace ZaDbMLeaderGeometryDetail;
  if (!leader || !context || context->m_leaderRoots.isEmpty()) return ZaGePoint3d::kOrigin;
  ZaGePoint3d loc = base;
  const double gap = landingGapHorizontal(context);
  ZaSmartPtr<ZaDbMText> own;
  // `own` keeps the fetched text alive for as long as `text` points to it.
  if (!text) own = leader->mtext(object, context, true, false), text = own.get();
  if (!text) return loc + context->m_planeXAxis * gap;
  const ZaGeVector3d d = text->direction();
  const double fw = text->actualWidth();
  const ML_LeaderRoot& first = context->m_leaderRoots[0];
  bool forward = context->m_planeXAxis.dotProduct(d) > 0.0;
  if (forward && leader->m_textAngleType == 0 && int(context->directionType(first)) == Style::kRightLeader &&
      isMTextCtxSingleLine(object, leader, context))
    forward = false;
  // A forward text starts one gap past the base; any other is set back until its end lies one gap
  // short of it. With width 40 and gap 2 that is +2 or -42 along the text.
  loc += forward ? d * gap : -d * (fw + gap);
  const std::int16_t align = context->m_textAlignmentType;
  // The horizontal gap is 0 here, so a forward text ends up centered over the base: the left edge
  // goes back half a width, the right edge forward half, and a centered location stays. It is then
  // raised by the gap and the text's height.
  if (first.m_attachmentDirection == Style::kAttachmentVertical) {
    if (align == Style::kLeftAlignment) loc -= d * (fw / 2.0);
    else if (align == Style::kRightAlignment) loc += d * (fw / 2.0);
    loc += rotatedUp(d, text->normal()) * (context->m_landingGap + text->actualHeight());
    return loc;
  }
  // The location sits on the alignment edge, so it moves half a width in for centered text and a
  // whole width for right-aligned text.
  if (align == Style::kCenterAlignment) loc += d * (fw / 2.0);
  else if (align == Style::kRightAlignment) loc += d * fw;
  return loc + getMTextShiftOffsetByTextAttachmentType(object, leader, context, context->m_textLeftAttachmentType);
}

namespace ZaDbMLeaderGeometryDetail {
// Negative factors pass, since only the magnitude is tested. The negated condition also rejects
// NaN, which fails both comparisons.
bool validScale(const ZaGeScale3d& s) {
  for (double v : {s.sx, s.sy, s.sz})
    if (!(std::fabs(v) > 1e-15 && std::fabs(v) < 1e99)) return false;
  return true;
}
// A negative y factor alone does not count.
bool negativeScale(const ZaGeScale3d& s) { return s.sx < 0.0 || s.sz < 0.0; }

/// The scale the reference shows: the content's, or the style's block
/// scale at the entity's overall scale.
ZaGeScale3d shownScale(const ZaDbMLeaderImpl* impl, const MLContent_Block& block, const ZaDbMLeaderStyle* style) {
  // A missing style makes this test true, so below it `style` can be used without a check,
  // provided `impl` is not null.
  if (ZaDbMLeaderGeometry::isBlockScaleByContent(impl, &block, style)) return block.m_scale3d;
  const ZaGeScale3d b = style->blockScale();
  // A style block scale of 2 at an overall scale of 1.5 shows as 3. If the product is unusable,
  // the overall scale is applied evenly.
  const ZaGeScale3d s(b.sx * impl->m_scale, b.sy * impl->m_scale, b.sz * impl->m_scale);
  return validScale(s) ? s : ZaGeScale3d(impl->m_scale, impl->m_scale, impl->m_scale);
}

/// The rotation the reference shows: the style's unless the content
/// carries its own; a mirrored one is read the other way round outside
/// drawing.
double shownRotation(const ZaDbMLeaderImpl* impl, const MLContent_Block& block, const ZaDbMLeaderStyle* style,
                     bool forDraw) {
  if (!impl->isOverride(ZaDbMLeader::kBlockRotation) && style && std::fabs(block.m_rotation) <= 1e-10)
    return style->blockRotation();
  double r = block.m_rotation;
  // Mirrored means that sx and sy are equal and opposite, such as -1 and 1. A rotation of a
  // quarter turn then reads as three quarters, and the loop lifts the result back to 0 or above
  // when the rotation exceeded a full turn.
  if (!forDraw && std::fabs(-block.m_scale3d.sx - block.m_scale3d.sy) <= 1e-10 && std::fabs(r) > 1e-10) {
    r = 2.0 * M_PI - r;
    while (r < 0.0) r += 2.0 * M_PI;
  }
  return r;
}
}  // namespace ZaDbMLeaderGeometryDetail

// True means the block content's own scale is shown, false the style's. The order of the tests
// matters: an override or a missing style settles it first, and only then does an unusable content
// scale hand over to the style.
bool ZaDbMLeaderGeometry::isBlockScaleByContent(const ZaDbMLeaderImpl* impl, const MLContent_Block* block,
                                                const ZaDbMLeaderStyle* style) {
  using namespace ZaDbMLeaderGeometryDetail;
  if (!block || !impl) return false;
  bool byContent = impl->isOverride(ZaDbMLeader::kScale) || impl->isOverride(ZaDbMLeader::kBlockScale) || !style;
  if (byContent || !validScale(block->m_scale3d)) return byContent;
  if (impl->m_enableAnnotationScale || !validScale(style->blockScale())) return true;
  if (impl->isOverride(ZaDbMLeader::kContentType) && impl->isOverride(ZaDbMLeader::kBlockContentId)) return true;
  return impl->isOverride(ZaDbMLeader::kContentType) && negativeScale(block->m_scale3d);
}

// Builds a reference in memory that is not added to a database here and belongs to the returned
// pointer. It is null when the block record is unset or cannot be opened. If `object` is not a
// multileader, the content's own color, scale and rotation are used.
ZaSmartPtr<ZaDbBlockReference> ZaDbMLeaderGeometry::blockReferenceOf(const ZaDbObject* object,
                                                                    const MLContent_Block& block, bool forDraw) {
  using namespace ZaDbMLeaderGeometryDetail;
  ZaSmartPtr<ZaDbObject> record;
  if (block.m_blockId.isNull() || block.m_blockId.openObject(record, ZaDb::kForRead) != eOk || !record)
    return nullptr;
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setBlockTableRecord(block.m_blockId);
  const ZaDbMLeader* m = ZaDbMLeader::cast(object).get();
  const ZaDbMLeaderImpl* impl = m ? m->mleaderImpl() : nullptr;
  ZaSmartPtr<ZaDbMLeaderStyle> style =
      impl ? ZaDbMLeaderStyle::cast(impl->m_styleId.openObject(ZaDb::kForRead).get()) : nullptr;
  if (const auto* entity = ZaDbEntity::cast(object).get()) ref->setLayer(entity->layerId(), false);
  ref->setColor(!impl || impl->isOverride(ZaDbMLeader::kBlockColor) || !style ? block.m_color : style->blockColor(),
                true);
  // A zero-length normal gives no plane, so the Z axis takes its place.
  ref->setNormal(block.m_normal.length() > 1e-12 ? block.m_normal : ZaGeVector3d::kZAxis);
  ref->setPosition(block.m_location);
  ref->setScaleFactors(impl ? shownScale(impl, block, style.get()) : block.m_scale3d);
  ref->setRotation(impl ? shownRotation(impl, block, style.get(), forDraw) : block.m_rotation);
  return ref;
}

// A null reference or a failed query gives default extents, so callers have to test isValidExtents
// before using them.
ZaGeExtents3d ZaDbMLeaderGeometry::extentsOf(const ZaDbBlockReference* reference) {
  ZaGeExtents3d extents;
  if (!reference || reference->getGeomExtents(extents) != eOk) return ZaGeExtents3d();
  return extents;
}

void ZaDbMLeaderGeometry::shiftConnectionPointWithBaseAdjustment(ZaDbMLeaderAnnotContextImpl* context,
                                                                 ML_LeaderRoot& root, const ZaGeVector3d& v) {
  // The comparison must come before the point moves, or the two would no longer coincide and the
  // plane origin would stay behind.
  if (root.m_hasLastLeaderPoint && root.m_lastLeaderPoint == context->m_planeOrigin) context->m_planeOrigin += v;
  root.m_lastLeaderPoint += v;
}

// Takes the root's dogleg direction as the current side and the opposite one as the former, and
// returns the shift between them: the height difference of the two attachments plus the way back
// across the text.
ZaGeVector3d ZaDbMLeaderGeometry::getShiftOffsetBySwitchSide(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                                             ZaDbMLeaderAnnotContextImpl* context,
                                                             const ML_LeaderRoot& root, const ZaDbMText& text) {
  const bool nowLeft = isOnOneSide(root.m_doglegDirection, context->m_planeXAxis, nullptr);
  const std::int16_t now = nowLeft ? context->m_textLeftAttachmentType : context->m_textRightAttachmentType;
  const std::int16_t was = nowLeft ? context->m_textRightAttachmentType : context->m_textLeftAttachmentType;
  const ZaGeVector3d line = getMTextShiftOffsetByTextAttachmentType(object, leader, context, was) -
                            getMTextShiftOffsetByTextAttachmentType(object, leader, context, now);
  // A landing of 8, a gap of 2 and a width of 40 give 2 * 10 + 40 = 60, against the dogleg.
  return line - root.m_doglegDirection *
                    (2.0 * (root.m_landingDistance + context->m_landingGap) + text.actualWidth());
}

// For a tilted normal, the angle from that normal's default x axis to the context's x axis is
// subtracted, making the rotation relative to the context's plane. A normal along Z or of zero
// length returns the rotation unchanged.
double ZaDbMLeaderGeometry::getBlockRotation(const ZaDbMLeaderAnnotContextImpl* context, const MLContent_Block& block) {
  if (block.m_normal.isEqualTo(ZaGeVector3d::kZAxis) || block.m_normal.isZeroLength()) return block.m_rotation;
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  x.transformBy(ZaGeMatrix3d::planeToWorld(block.m_normal));
  return block.m_rotation - x.angleTo(context->m_planeXAxis, block.m_normal);
}

namespace ZaDbMLeaderGeometryDetail {
ZaGePoint3d midpoint(const ZaGePoint3d& a, const ZaGePoint3d& b) { return a + (b - a) * 0.5; }

ZaGeVector3d unit(ZaGeVector3d v) {
  if (v.length() > 1e-12) v.normalize();
  return v;
}

// A style that is unset or cannot be opened counts as not always left.
bool alwaysLeft(const ZaDbMLeaderImpl* leader) {
  ZaSmartPtr<ZaDbObject> obj;
  if (leader->m_styleId.isNull() || leader->m_styleId.openObject(obj, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(obj.get());
  return style && style->textAlignAlwaysLeft();
}

/// What one landing switch shares between its lines.
struct Switch {
  const ZaDbObject* object;
  ZaDbMLeaderImpl* leader;
  ZaDbMLeaderAnnotContextImpl* ctx;
  ZaDbMLeaderGeometry::SwitchBase base;
  // `mayRealign` is set before the walk over the lines; after that a line can only clear it, which
  // affects the lines that follow.
  bool vertical, rotate, mayRealign;
  // Holds the turn only while `rotate` is set, as does `offset`.
  ZaGeMatrix3d m;
  ZaGeVector3d offset;
};

/// The turn to the plane's axes of a text that reads down the plane.
void rotateToPlane(Switch& s, MLContent_Text* text, bool testOnly, ZaGeVector3d& saved) {
  ZaDbMLeaderAnnotContextImpl* ctx = s.ctx;
  const ZaGeVector3d normal = ctx->m_plane.normal();
  // Only a text running along the plane's y axis qualifies. A test run is excluded because the
  // turn changes the content.
  s.rotate = text && !s.vertical && !testOnly && !text->m_direction.isParallelTo(ctx->m_planeXAxis) &&
             text->m_direction.isParallelTo(ctx->m_planeXAxis.crossProduct(normal));
  if (!s.rotate) return;
  s.m.setCoordSystem(ctx->m_planeOrigin, ctx->m_planeXAxis, ctx->m_planeYAxis, normal);
  saved = text->m_direction;
  text->m_direction.transformBy(s.m);
  ZaGePoint3d base = ctx->m_contentBasePoint;
  base.transformBy(s.m);
  // Added after each transform, this brings the content base point back to where it was, so the
  // net effect is a turn about that point.
  s.offset = ctx->m_contentBasePoint - base;
  text->m_location.transformBy(s.m);
  text->m_location += s.offset;
}

/// How far the content moves when the landing of `root` changes sides;
/// false when the line is to be left as it is.
bool switchShift(Switch& s, const ML_LeaderRoot& root, const ZaGeVector3d& e, const ZaGeVector3d& q,
                 const ZaGePoint3d& c, ZaGeVector3d& f) {
  const ZaDbMLeaderGeometry::SwitchBase& b = s.base;
  f = ZaGeVector3d();
  if (b.block) {
    // Base connections are measured from the block's insertion point, the others from the center
    // of its extents.
    const ZaGePoint3d from = s.ctx->m_blockConnectionType == Style::kConnectBase ? b.block->m_location : c;
    // The distance between the two connection points plus the landing on both sides. If those
    // points lie 10 apart along the dogleg and the landing is 4, the shift is 18.
    f = (ZaDbMLeaderGeometry::getBlockIntersectionPoint(b.reference.get(), from, e) -
         ZaDbMLeaderGeometry::getBlockIntersectionPoint(b.reference.get(), from, -e)) +
        root.m_doglegDirection * (2.0 * root.m_landingDistance);
    return true;
  }
  if (!b.text) {
    f = root.m_doglegDirection * (2.0 * root.m_landingDistance);
    return true;
  }
  // The zero shift is still a success: the caller turns the dogleg while the text stays where it
  // is.
  if (!s.mayRealign) return true;
  const std::int16_t align = s.ctx->m_textAlignmentType;
  if (align == Style::kCenterAlignment) return false;
  // Changing the alignment moves the location from one edge of the box to the other, so the text
  // keeps its place. Clearing the 2 bit turns an alignment value of 3 into 1, and setting it does
  // the reverse.
  if (align == Style::kRightAlignment && q.dotProduct(e) < 0.0) {
    s.ctx->m_textAlignmentType = Style::kLeftAlignment;
    b.text->m_alignment = std::int16_t(b.text->m_alignment & ~2);
    f = b.box[0] - b.box[1];
  } else if (align == Style::kLeftAlignment && q.dotProduct(e) >= 0.0 && !alwaysLeft(s.leader)) {
    s.ctx->m_textAlignmentType = Style::kRightAlignment;
    b.text->m_alignment = std::int16_t(b.text->m_alignment | 2);
    f = b.box[1] - b.box[0];
    // Annotative text at a scale other than 1 with a dogleg moves by its defined width instead of
    // the measured box.
    if (s.leader->m_enableAnnotationScale && s.leader->m_enableDogleg && std::fabs(s.ctx->m_scale - 1.0) > 1e-10 &&
        !s.vertical && !s.rotate && std::fabs(b.text->m_width) > 1e-10)
      f = b.text->m_direction * b.text->m_width;
  }
  // The caller moves the last leader point by the same `f`, which keeps the landing and the text
  // together.
  b.text->m_location += f;
  return true;
}
}  // namespace ZaDbMLeaderGeometryDetail

// Finds the center and reference direction that the lines are compared with, from the block, the
// text, or the first root when there is no content. False means that there is nothing to switch
// around.
bool ZaDbMLeaderGeometry::getAutoSwitchDoglegBaseData(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                                      ZaDbMLeaderAnnotContextImpl* context, SwitchBase& base) {
  using namespace ZaDbMLeaderGeometryDetail;
  base.direction = -context->m_planeXAxis;
  if (auto* block = static_cast<const MLContent_Block*>(context->getContent(Style::kBlockContent))) {
    base.block = block;
    base.reference = blockReferenceOf(object, *block);
    if (!base.reference) return false;
    base.extents = extentsOf(base.reference.get());
    if (!base.extents.isValidExtents()) return false;
    base.direction = context->m_planeXAxis;
    base.center = base.extents.center();
    return true;
  }
  if (auto* text = static_cast<MLContent_Text*>(context->getContent(Style::kMTextContent))) {
    base.text = text;
    ZaSmartPtr<ZaDbMText> m = leader->mtext(object, context, false, true);
    if (!m) return false;
    getMTextExtents(*m, base.box);
    base.center = midpoint(base.box[0], base.box[2]);
    const bool vertical = leader->m_textAttachmentDirection == Style::kAttachmentVertical;
    // For vertical attachment the sides are above and below, so the comparison runs along the
    // text's up direction.
    base.direction = vertical ? textUp(*m) : text->m_direction;
    return leader->m_enableDogleg || vertical;
  }
  if (context->m_leaderRoots.isEmpty()) return false;
  const ML_LeaderRoot& r = context->m_leaderRoots[0];
  // Without content, the end of the landing acts as the center.
  base.center = r.m_lastLeaderPoint;
  if (leader->m_enableDogleg) base.center += r.m_doglegDirection * r.m_landingDistance;
  return true;
}

// Walks the leader lines of all roots and switches those whose last vertex lies on the side the
// dogleg points to. A test run returns true at the first such line, before a shift is applied.
// Otherwise a sole line has its root turned in place, while lines among several are taken out and
// handed on once the walk is over.
bool ZaDbMLeaderGeometry::checkAutoSwitchDogleg(ZaDbObject* object, ZaDbMLeaderImpl* leader,
                                                ZaDbMLeaderAnnotContextImpl* ctx, bool testOnly) {
  using namespace ZaDbMLeaderGeometryDetail;
  auto* text = static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent));
  Switch s{object, leader, ctx, {}, leader->m_textAttachmentDirection == Style::kAttachmentVertical, false, true,
           ZaGeMatrix3d(), ZaGeVector3d()};
  ZaGeVector3d saved;
  rotateToPlane(s, text, testOnly, saved);
  if (!getAutoSwitchDoglegBaseData(object, leader, ctx, s.base)) {
    if (s.rotate) text->m_direction = saved;
    return false;
  }
  s.mayRealign = !(s.vertical && ctx->m_textAlignmentType == Style::kCenterAlignment) &&
                 !leader->isOverride(ZaDbMLeader::kNoAutoSwitchDogleg);
  ZaArray<ML_Leader> moved;
  ZaGeVector3dArray directions;
  ZaGePoint3dArray points;
  bool needed = false;
  // There is no increment in the header: removing a root brings the next one to the same index, so
  // `r` advances only when the root stayed.
  for (unsigned r = 0; r < ctx->m_leaderRoots.length();) {
    ML_LeaderRoot& root = ctx->m_leaderRoots[r];
    if (s.rotate) {
      root.m_doglegDirection.transformBy(s.m);
      root.m_lastLeaderPoint.transformBy(s.m);
      root.m_lastLeaderPoint += s.offset;
    }
    bool removed = false;
    for (unsigned j = 0; j < root.m_leaderLines.length(); ++j) {
      const ML_Leader& line = root.m_leaderLines[j];
      if (line.m_points.isEmpty()) continue;
      ZaGePoint3d last = line.m_points.last();
      // Only this copy is turned, for the comparison; the line's stored points are left alone.
      if (s.rotate) last.transformBy(s.m), last += s.offset;
      ZaGePoint3d c = s.base.center;
      ZaGeVector3d w = last - c, q = root.m_doglegDirection, rv, e = s.base.direction;
      if (s.vertical) {
        bool parallel = q.isParallelTo(ctx->m_planeXAxis);
        ZaSmartPtr<ZaDbMText> mt = text ? leader->mtext(object, ctx, false, true) : nullptr;
        if (mt) rv = mt->direction(), parallel = text->m_direction.isParallelTo(ctx->m_planeXAxis);
        if (parallel) {
          // Turns a dogleg along x into one along y, as (1, 0, 0) becomes (0, 1, 0), to match the
          // up and down comparison.
          std::swap(q.x, q.y);
          if (q.y < 0.0 && leader->isOverride(ZaDbMLeader::kTextAlignmentType) &&
              !leader->isOverride(ZaDbMLeader::kEnableDogleg))
            s.mayRealign = false;
        }
        if (mt) {
          // The center drops half a landing gap below the middle of the text, so `w` has to be
          // taken again.
          c += unit(mt->normal().crossProduct(rv)) * (-0.5 * ctx->m_landingGap);
          w = last - c;
          // With a text at hand this replaces whatever the swap gave: the normal (0, 0, 1) crossed
          // with the dogleg (1, 0, 0) gives (0, 1, 0).
          const ZaGeVector3d across = unit(mt->normal().crossProduct(root.m_doglegDirection));
          if (across != q) q = across;
        }
      } else if (text) {
        // The box runs toward negative x, so the direction is reversed to match.
        if (s.base.box[2].x - s.base.box[0].x < 0.0) e = -e;
      } else if (!ctx->getContent() && leader->m_contentType == Style::kMTextContent && w.isParallelTo(q)) {
        s.mayRealign = false;
        continue;
      }
      // The dogleg should point from the leader toward the content. With e = (1, 0, 0) and q = (1,
      // 0, 0), a last vertex at w.x = -5 is on the other side and fine, while one at 5 calls for a
      // switch. A downward normal inverts both answers and so does not change the comparison.
      needed = !isOnOneSide(e, w, ctx) == !isOnOneSide(e, q, ctx);
      if (!needed) {
        // A line that is already well placed holds the text where it is for the lines that follow.
        // Vertical text in a plane turned away from the world x axis is the exception.
        if (!(s.vertical && text && !ctx->m_planeXAxis.isParallelTo(ZaGeVector3d::kXAxis))) s.mayRealign = false;
        continue;
      }
      if (testOnly) return true;
      ZaGeVector3d f;
      if (!switchShift(s, root, e, q, c, f)) continue;
      if (ctx->m_leaderRoots.length() > 1 || root.m_leaderLines.length() > 1) {
        // The copy must be taken before the removal, because `line` refers into the array. The
        // three arrays stay in step, one entry per moved line.
        moved.append(line);
        directions.append(-root.m_doglegDirection);
        points.append(root.m_lastLeaderPoint + f);
        // At j = 0 the unsigned index wraps around, and the loop's increment brings it back to 0,
        // where the next line now sits.
        root.m_leaderLines.removeAt(j--);
        if (root.m_leaderLines.isEmpty()) {
          // `root` refers to the removed element from here on, so the inner loop must be left at
          // once.
          ctx->m_leaderRoots.removeAt(r);
          removed = true;
          break;
        }
        continue;
      }
      ZaDbMLeaderGeometry::shiftConnectionPointWithBaseAdjustment(ctx, root, f);
      root.m_doglegDirection = -root.m_doglegDirection;
      // A turned dogleg that follows neither the reference direction nor the plane's x axis is
      // replaced by a usable one.
      if (!e.isParallelTo(root.m_doglegDirection) && !root.m_doglegDirection.isParallelTo(ctx->m_planeXAxis))
        root.m_doglegDirection = (s.vertical && rv.length() > 1e-12) ? -rv : e;
    }
    if (!removed) ++r;
  }
  // Appended only after the walk, so that the moved lines are not examined a second time and the
  // roots are not changed under the loop.
  leader->appendLeaderLinesToRootByDirection(object, ctx, moved, directions, points);
  return needed;
}

// The offset from the base point to the connection point: back along the text by the gap and the
// part of the width before the location, then down by the attachment. Without MText content it is
// zero.
ZaGeVector3d ZaDbMLeaderGeometry::getTextBasePointShiftOffset(const ZaDbMLeaderImpl* leader,
                                                              const ZaDbMLeaderAnnotContextImpl* context,
                                                              std::int16_t type, ZaDbMText& text, bool halve,
                                                              bool allLine, bool firstLineOnly) {
  const CMLContent* held = context ? context->getContent(ZaDbMLeaderStyle::kMTextContent) : nullptr;
  if (!held) return ZaGeVector3d();
  const ZaGeVector3d direction = static_cast<const MLContent_Text*>(held)->m_direction;
  ZaGeVector3d up = held->m_normal.crossProduct(direction);
  if (up.length() > 1e-12) up.normalize();
  ZaGeVector3d offset = -direction * context->m_landingGap;
  // For a gap of 2 and a width of 40, the step back is 2 for left-aligned, 22 for centered and 42
  // for right-aligned text.
  if (text.horizontalMode() == ZaDb::kTextCenter) offset -= direction * (text.actualWidth() / 2.0);
  else if (text.horizontalMode() == ZaDb::kTextRight) offset -= direction * text.actualWidth();
  // Starting at the origin makes the shifted point equal to the shift itself.
  ZaGePoint3d point = ZaGePoint3d::kOrigin;
  shiftConnectionPointAttachment(point, up, leader, type, text, halve, allLine, firstLineOnly);
  return offset + point.asVector();
}
