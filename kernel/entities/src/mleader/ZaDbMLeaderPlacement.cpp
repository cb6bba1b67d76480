// Where a multileader's content is and where it goes: its centre and
// direction, the content put where a leader attaches, a new leader line
// on the leader of its side, and a landing made longer or shorter.
#include <cmath>

#include "database/entity/ZaDbBlockReference.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"
#include "ZaDbMLeaderIntersect.h"

namespace ZaDbMLeaderPlacementDetail {
using Style = ZaDbMLeaderStyle;

// The cast is unchecked and leans on getContent handing back content of the kind asked for. The
// result can be null, so callers test it before use.
MLContent_Text* textOf(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent));
}
MLContent_Block* blockOf(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return static_cast<MLContent_Block*>(ctx->getContent(Style::kBlockContent));
}
// A zero vector comes back unchanged instead of being normalised, so a product with it is simply
// zero and the caller's point stays put.
ZaGeVector3d unit(ZaGeVector3d v) {
  if (!v.isZeroLength()) v.normalize();
  return v;
}
}  // namespace ZaDbMLeaderPlacementDetail

// Without a block, or without a reference built from it, the result is a default extents object,
// so test isValidExtents before relying on it. A reference that has no extents of its own gives a
// box shrunk to its insertion point, which still has a usable centre.
ZaGeExtents3d ZaDbMLeaderImpl::getBlockExtents(const ZaDbObject* object,
                                               const ZaDbMLeaderAnnotContextImpl* ctx) const {
  const MLContent_Block* block = ZaDbMLeaderPlacementDetail::blockOf(ctx);
  ZaSmartPtr<ZaDbBlockReference> ref = block ? ZaDbMLeaderGeometry::blockReferenceOf(object, *block) : nullptr;
  if (!ref) return ZaGeExtents3d();
  ZaGeExtents3d extents = ZaDbMLeaderGeometry::extentsOf(ref.get());
  if (!extents.isValidExtents()) extents = ZaGeExtents3d(ref->position(), ref->position());
  return extents;
}

// The kinds are tried in order: block, text, then the first leader. False means there was neither
// content of the current type nor a leader to measure from. An empty text, or one that cannot be
// laid out, still returns true but leaves `center` as the caller passed it.
bool ZaDbMLeaderImpl::getContentCenter(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx,
                                       ZaGePoint3d& center) const {
  namespace d = ZaDbMLeaderPlacementDetail;
  if (ctx->m_contentType == d::Style::kBlockContent && d::blockOf(ctx)) {
    center = getBlockExtents(object, ctx).center();
    return true;
  }
  if (ctx->m_contentType == d::Style::kMTextContent)
    if (const MLContent_Text* text = d::textOf(ctx)) {
      // The middle is taken along the text direction alone, with no step for the height. A text at
      // (0,0) running along X with width 10 gives (5,0).
      if (!text->m_text.isEmpty())
        if (ZaSmartPtr<ZaDbMText> m = mtext(nullptr, ctx, true, false))
          center = text->m_location + d::unit(m->direction()) * (m->actualWidth() / 2.0);
      return true;
    }
  // Reached when the content type has no content object behind it. The first leader then stands in
  // for the content.
  if (ctx->m_leaderRoots.isEmpty()) return false;
  const ML_LeaderRoot& first = ctx->m_leaderRoots[0];
  center = first.m_lastLeaderPoint;
  // With no content the centre is the far end of the landing. A last point of (10,5), a direction
  // of (1,0) and a landing of 2 give (12,5). addLeaderLine counts on this when it puts a second
  // landing opposite the first.
  if (ctx->m_contentType == d::Style::kNoneContent) center += first.m_doglegDirection * first.m_landingDistance;
  return true;
}

// The text's own direction counts only while the context's type is text. A text still held under
// another type is ignored in favour of the plane's X axis. The vector is not normalised here, so
// callers that need a length of one pass it through unit().
ZaGeVector3d ZaDbMLeaderImpl::getContentDirection(const ZaDbMLeaderAnnotContextImpl* ctx) {
  const MLContent_Text* text = ZaDbMLeaderPlacementDetail::textOf(ctx);
  return text && ctx->m_contentType == ZaDbMLeaderStyle::kMTextContent ? text->m_direction : ctx->m_planeXAxis;
}

namespace ZaDbMLeaderPlacementDetail {
/// The text location that attaches the text at `point` from `direction`.
void placeText(const ZaDbObject* object, const ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx,
               MLContent_Text& text, const ZaGePoint3d& point, const ZaGeVector3d& direction,
               const ML_LeaderRoot* root) {
  // Set before the layout object is asked for, so that the text already stands at the point if
  // none can be made and the method stops there.
  text.m_location = point;
  ZaSmartPtr<ZaDbMText> m = impl->mtext(object, ctx, false, false);
  if (!m) return;
  // Normal cross direction gives the text's up: a normal of Z and a direction of X give Y.
  const ZaGeVector3d up = unit(m->normal().crossProduct(m->direction()));
  const double gap = ctx->m_landingGap;
  // Vertical attachment shifts the text along its up vector and skips the sideways steps below.
  // With a height of 2 and a gap of 0.5, a direction pointing down raises the text by 2.5, and one
  // pointing up lowers it by 0.5.
  if (ZaDbMLeaderGeometry::attachmentDirection(impl, ctx) == Style::kAttachmentVertical) {
    if (up.dotProduct(direction) < 0.0) text.m_location += up * (m->textHeight() + gap);
    else text.m_location -= up * gap;
    return;
  }
  // `o` is the clear distance between the point and the near end of the text. With a dogleg of 8,
  // a gap of 2 and a width of 30, a landing that runs with the text moves it forward 10. One that
  // runs against it moves it back 40, so that the far end of the text stops 10 short of the point.
  const double o = impl->m_doglegLength + gap, w = m->actualWidth();
  const ZaGeVector3d d = unit(m->direction());
  const bool along = d.dotProduct(direction) >= 0.0;
  text.m_location += along ? d * o : -d * (w + o);
  // The steps above place the left end, but a centred or right-aligned text is located by its
  // middle or right end. In the example above, the forward move of 10 becomes 25 when centred and
  // 40 when right-aligned.
  if (ctx->m_textAlignmentType == Style::kCenterAlignment) text.m_location += d * (w / 2.0);
  else if (ctx->m_textAlignmentType == Style::kRightAlignment) text.m_location += d * w;
  // Without a leader root the side follows from the direction: a landing that runs along the text
  // meets its left end, so the left type applies.
  const std::int16_t type =
      root ? ZaDbMLeaderGeometry::getStyleLeftRightAttachmentType(impl, ctx, *root, *m, nullptr)
           : (along ? ctx->m_textLeftAttachmentType : ctx->m_textRightAttachmentType);
  // The helper moves a connection point for a given text, while here the point is fixed and the
  // text has to move. So the shift is measured on a copy and taken off the location: a shift of
  // (0,-3) raises the text by 3.
  ZaGePoint3d shifted = text.m_location;
  ZaDbMLeaderGeometry::shiftConnectionPointAttachment(shifted, up, impl, type, *m, false, true, false);
  text.m_location -= shifted - text.m_location;
}

/// The block location that puts the block's edge a landing away from
/// `point` along `direction`.
void placeBlock(const ZaDbObject* object, const ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx,
                MLContent_Block& block, const ZaGePoint3d& point, const ZaGeVector3d& direction) {
  using ZaDbMLeaderGeometry::getBlockIntersectionPoint;
  // The block goes to the origin before its reference is built, so that the outline point found
  // below is an offset from the insertion point and can be subtracted from `point`.
  block.m_location = ZaGePoint3d::kOrigin;
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(object, block);
  const double len = impl->m_doglegLength;
  // For a base connection the edge is measured only when the dogleg is on, has a length and the
  // leader is not a spline. Otherwise the insertion point itself goes the dogleg length beyond
  // `point`.
  if (ctx->m_blockConnectionType == Style::kConnectBase) {
    if (impl->m_enableDogleg && std::fabs(len) > 1e-8 && impl->m_leaderLineType != Style::kSplineLeader) {
      // The ray runs back towards the leader to find the near edge. For a square 4 wide centred on
      // its base, with direction (1,0) and length 8, q is (-2,0) and the block lands at point +
      // (10,0), so its near edge is 8 from the point.
      const ZaGePoint3d q = getBlockIntersectionPoint(ref.get(), ZaGePoint3d::kOrigin, -direction);
      block.m_location = point - (q - direction * len).asVector();
    } else {
      block.m_location = point + direction * len;
    }
    return;
  }
  ZaGeExtents3d box = ZaDbMLeaderGeometry::extentsOf(ref.get());
  // A block without extents is measured from the plane's origin, because the ray needs some centre
  // to start from.
  if (!box.isValidExtents()) box = ZaGeExtents3d(ctx->m_planeOrigin, ctx->m_planeOrigin);
  // Same sum as for the base connection, but the ray starts at the centre of the box, so a block
  // whose insertion point lies off centre is still met at the edge facing the leader.
  const ZaGePoint3d q = getBlockIntersectionPoint(ref.get(), box.center(), -direction);
  block.m_location = point - (q - direction * len).asVector();
  if (block.m_normal.isEqualTo(ZaGeVector3d::kZAxis)) return;
  // The first reference was built with the block at the origin. A new one is needed to find the
  // content's base point at the final location, here on the side `direction` points to.
  ref = ZaDbMLeaderGeometry::blockReferenceOf(object, block);
  box = ZaDbMLeaderGeometry::extentsOf(ref.get());
  if (box.isValidExtents()) ctx->m_contentBasePoint = getBlockIntersectionPoint(ref.get(), box.center(), direction);
}
}  // namespace ZaDbMLeaderPlacementDetail

// `direction` should have unit length: the block case multiplies it by the dogleg length, while
// the text case uses only its sign against the text's axes. `root` may be null and matters to text
// alone, where it helps choose the attachment type.
void ZaDbMLeaderImpl::moveContentAtAttachmentPoint(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx,
                                                   const ZaGePoint3d& point, const ZaGeVector3d& direction,
                                                   const ML_LeaderRoot* root) {
  namespace d = ZaDbMLeaderPlacementDetail;
  if (ctx->m_contentType == d::Style::kMTextContent && d::textOf(ctx))
    return d::placeText(object, this, ctx, *d::textOf(ctx), point, direction, root);
  if (ctx->m_contentType == d::Style::kBlockContent && d::blockOf(ctx))
    return d::placeBlock(object, this, ctx, *d::blockOf(ctx), point, direction);
  // Content of another kind has no outline to clear, so it goes straight to the point and
  // `direction` has no effect.
  if (CMLContent* content = ctx->getContent()) content->m_location = point;
}

namespace ZaDbMLeaderPlacementDetail {
/// Which way the landing of a line ending at `p` runs: against the side
/// of the content the point lies on.
ZaGeVector3d sideOf(const ZaDbMLeaderImpl* impl, const ZaDbMLeaderAnnotContextImpl* ctx, bool hasCenter,
                    const ZaGePoint3d& c, const ZaGePoint3d& p) {
  ZaGeVector3d v = ZaDbMLeaderImpl::getContentDirection(ctx);
  // With nothing to measure from, the sign of the point's X coordinate decides: at x = 5 the
  // landing runs against v, at x = 0 or below along it.
  if (!hasCenter) return p.x > 0.0 ? -v : v;
  const bool vertical = textOf(ctx) && ctx->m_contentType == Style::kMTextContent &&
                        ZaDbMLeaderGeometry::attachmentDirection(impl, ctx) == Style::kAttachmentVertical;
  // For vertical attachment the test asks whether the point is above or below the content, using
  // the plane normal cross v. Only the test turns; the result is still v or its opposite.
  const ZaGeVector3d test = vertical ? ctx->m_plane.normal().crossProduct(v) : v;
  // The landing runs from the point towards the content. With v = (1,0) and a centre of (10,0), a
  // point at (0,0) gives v and one at (20,0) gives -v. A point level with the centre counts as the
  // far side and gives -v.
  return test.dotProduct(p - c) >= 0.0 ? -v : v;
}

/// Whether a new leader keeps the plane's X axis as its landing instead
/// of the direction found.
bool keepsPlaneAxis(const ZaDbMLeaderImpl* impl, const ZaDbMLeaderAnnotContextImpl* ctx, const ML_LeaderRoot& root,
                    const ZaGeVector3d& v, bool empty) {
  // `v` arrives as the content direction or its opposite, so the first test passes only when
  // sideOf turned it round. The rest limits the exception to a first leader without content, on a
  // plane whose X axis is not the world's, whose last point is still the content base point.
  // Returning true leaves the root's direction as it was.
  const ZaGeVector3d content = unit(ZaDbMLeaderImpl::getContentDirection(ctx));
  return !content.isEqualTo(v) && !ctx->getContent() && empty && ctx->m_planeXAxis.isEqualTo(content) &&
         !ctx->m_planeXAxis.isEqualTo(ZaGeVector3d::kXAxis) && root.m_lastLeaderPoint == ctx->m_contentBasePoint &&
         ZaDbMLeaderGeometry::attachmentDirection(impl, ctx) == Style::kAttachmentHorizontal;
}
}  // namespace ZaDbMLeaderPlacementDetail

namespace ZaDbMLeaderPlacementDetail {
/// A text whose leaders are still to come keeps its middle first, unless
/// the point is to the left of a text that has leaders.
void settleText(ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx, const ZaGePoint3d& point, bool empty) {
  const MLContent_Text* text = textOf(ctx);
  if (!text) return;
  // The product is negative when the text's location lies behind the point along the plane's X
  // axis. With the text at x = 0 and the point at x = 10 it is -10, and the text is left alone. A
  // point at the origin skips this test.
  if (!empty && !point.isEqualTo(ZaGePoint3d::kOrigin) && ctx->m_planeXAxis.dotProduct(text->m_location - point) < 0.0)
    return;
  // The adjustment throws when the style cannot be opened as a multileader style. Catching that
  // here lets addLeaderLine carry on and add the line.
  try {
    impl->adjustTextLocationForUnknownReason(ctx);
  } catch (const ZaError&) {
    // Without a style the text stays where it is.
  }
}

/// The text lays out again after a new leader; a text of a second leader
/// that sat exactly at its base point stays there, and a first leader at
/// the origin takes the base point the text gives it.
void layOutAfterNewLine(ZaDbObject* object, ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx, bool empty,
                        std::int32_t lastIndex) {
  // Needs at least one leader root, since the first is read without a check; addLeaderLine calls
  // this after the root exists. `lastIndex` is the index of the last root its search looked at, or
  // -1 when there was none.
  MLContent_Text* text = textOf(ctx);
  const ZaGePoint3d first = ctx->m_leaderRoots[0].m_lastLeaderPoint;
  bool originBase = empty && text && first.isEqualTo(ctx->m_contentBasePoint) && first.isEqualTo(ZaGePoint3d::kOrigin);
  ZaGePoint3d base;
  if (!empty && text && lastIndex >= 0 && ctx->m_leaderRoots.length() == 2 &&
      ZaDbMLeaderGeometry::getContentBasePointByLastPoint(object, impl, ctx, base, nullptr)) {
    const ZaGePoint3d at = ZaDbMLeaderGeometry::getMTextLocationByContentBasePoint(object, impl, ctx, nullptr, base);
    // The text is moved only if it has no set width and stands exactly where the computed base
    // would put it.
    if (std::fabs(text->m_width) <= 1e-10 && at.isEqualTo(text->m_location)) {
      // Text and leader end move by the same vector, which keeps their distance. With a stored
      // base of (10,0) and a computed one of (8,0), both move by (2,0).
      const ZaGeVector3d v = ctx->m_contentBasePoint - base;
      text->m_location += v;
      if (ML_LeaderRoot* r = ZaDbMLeaderImpl::findLeaderRoot(ctx->m_leaderRoots, lastIndex)) r->m_lastLeaderPoint += v;
      originBase = false;
    }
  }
  impl->recompute(object, ctx, 0);
  // The base is worked out again because recompute may have moved the text since. It is adopted
  // only when it leads back to the text's present X within 1e-4; the other coordinates are not
  // compared.
  if (!originBase || !ZaDbMLeaderGeometry::getContentBasePointByLastPoint(object, impl, ctx, base, nullptr)) return;
  const ZaGePoint3d at = ZaDbMLeaderGeometry::getMTextLocationByContentBasePoint(object, impl, ctx, nullptr, base);
  if (std::fabs(at.x - text->m_location.x) <= 1e-4) ctx->m_contentBasePoint = base;
}
}  // namespace ZaDbMLeaderPlacementDetail

// Finds the side of the content the point is on, reuses the first root whose landing runs that way
// or adds one, then appends a line to it and lays the text out again. `lineIndex` receives the
// index of the new line.
ZaResult ZaDbMLeaderImpl::addLeaderLine(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx,
                                        const ZaGePoint3d& point, std::int32_t& lineIndex) {
  namespace d = ZaDbMLeaderPlacementDetail;
  const bool empty = ctx->m_leaderRoots.isEmpty();
  // Must come before the centre is taken, because it can move the text that the centre is measured
  // from.
  d::settleText(this, ctx, point, empty);
  // From here on the side test and the stored vertex use the point projected onto the context's
  // plane, not the raw input.
  const ZaGePoint3d p = point.orthoProject(ctx->m_plane);
  ZaGePoint3d c;
  const bool hasCenter = getContentCenter(object, ctx, c);
  const std::int32_t index = getNewLeaderIndex(ctx, &c);
  ZaGeVector3d v = d::sideOf(this, ctx, hasCenter, c, p);
  ML_LeaderRoot* root = nullptr;
  bool placed = false;
  std::int32_t lastIndex = -1;
  // The first root whose direction does not oppose v wins, and a perpendicular one counts as a
  // match. `placed` and `lastIndex` describe the last root looked at, matched or not. With one
  // root along (1,0) and v = (-1,0) there is no match, yet both still describe that root when the
  // new one is added.
  for (ML_LeaderRoot& r : ctx->m_leaderRoots) {
    placed = r.m_hasLastLeaderPoint;
    lastIndex = r.m_leaderIndex;
    if (r.m_doglegDirection.dotProduct(v) >= 0.0) {
      root = &r;
      break;
    }
  }
  if (!root) root = addLeader(object, ctx);
  // A zero direction has a product of 0 with each root, so it matches the first one, and the world
  // X axis then replaces both v and the root's direction. Otherwise a reused root also takes the
  // new unit direction, unless the plane axis is kept.
  if (v.isZeroLength()) v = root->m_doglegDirection = ZaGeVector3d::kXAxis;
  else if (!d::keepsPlaneAxis(this, ctx, *root, d::unit(v), empty)) root->m_doglegDirection = d::unit(v);
  if (MLContent_Text* text = d::textOf(ctx)) text->m_text = ZaDbMLeaderGeometry::getTextLabelByUndeline(this, ctx, true, true);
  // Without content, a second landing has to end where the first one does. If the first runs from
  // (10,0) along (1,0) for 2, c is (12,0); a new landing along (-1,0) then starts at (14,0). For
  // the same direction the sum gives (10,0) again.
  if (!ctx->getContent()) root->m_lastLeaderPoint = empty ? p : c - v * ctx->m_leaderRoots[0].m_landingDistance;
  root->m_hasLastLeaderPoint = true;
  ML_Leader line;
  line.m_doglegLength = root->m_landingDistance;
  line.m_leaderLineIndex = index;
  line.m_leaderIndex = root->m_leaderIndex;
  // Normally the point becomes the line's vertex. The other branch is for a single existing root
  // that has not been placed, on a multileader with a style: the point becomes the root's last
  // leader point and the line is appended without vertices.
  if (hasCenter && (placed || empty || m_styleId.isNull() || ctx->m_leaderRoots.length() > 1))
    line.m_points.append(p);
  else if (hasCenter)
    root->m_lastLeaderPoint = p;
  root->m_leaderLines.append(line);
  lineIndex = index;
  // Applies to the first leader alone, when the context's scale differs from the entity's. A
  // landing of 8 in a context of scale 2 becomes 16.
  if (m_enableAnnotationScale && empty && std::fabs(ctx->m_scale - m_scale) > 1e-10)
    root->m_landingDistance *= ctx->m_scale;
  if (ctx->getContent()) d::layOutAfterNewLine(object, this, ctx, empty, lastIndex);
  if (auto* entity = ZaDbEntity::cast(object).get()) entity->recordGraphicsModified(true);
  return eOk;
}

// `length` is unscaled; the context's scale is applied here. A negative length or an unknown
// leader index throws before anything is changed.
void ZaDbMLeaderImpl::setDoglegLength(ZaDbObject* object, std::int32_t leaderIndex, double length) {
  namespace d = ZaDbMLeaderPlacementDetail;
  if (length < 0.0) throw ZaError(eInvalidInput);
  ZaDbMLeaderAnnotContextImpl* ctx = getCurContextData(object, nullptr);
  ML_LeaderRoot* root = findLeaderRoot(ctx->m_leaderRoots, leaderIndex);
  if (!root) throw ZaError(eInvalidIndex);
  const double scaled = ctx->m_scale * length;
  // Worked out before the old landing distance is overwritten. With scale 2, length 5 and an old
  // distance of 8, the new distance is 10 and the delta is 2 along the landing.
  const ZaGeVector3d delta = root->m_doglegDirection * (scaled - root->m_landingDistance);
  root->m_landingDistance = scaled;
  setOverride(ZaDbMLeader::kDoglegLength, true);
  MLContent_Text* text = ctx->m_contentType == d::Style::kMTextContent ? d::textOf(ctx) : nullptr;
  const ML_Leader* last = root->m_leaderLines.isEmpty() ? nullptr : &root->m_leaderLines.last();
  // The new length and the override are kept in either case. Only the text's move depends on there
  // being a text and a dogleg in effect for this leader.
  if (!text || !isDoglegEnabled(ctx, last, *root, true)) return;
  text->m_location += delta;
  // With several leaders the base point moves along with the text. With one, the base is derived
  // again from the leader's end and accepted only if it leads back to the text's new location;
  // otherwise the text is adjusted to the stored base point.
  if (ctx->m_leaderRoots.length() != 1) {
    ctx->m_contentBasePoint += delta;
    return;
  }
  ZaGePoint3d base;
  if (ZaDbMLeaderGeometry::getContentBasePointByLastPoint(object, this, ctx, base, nullptr) &&
      ZaDbMLeaderGeometry::getMTextLocationByContentBasePoint(object, this, ctx, nullptr, base)
          .isEqualTo(text->m_location))
    ctx->m_contentBasePoint = base;
  else
    ZaDbMLeaderGeometry::adjustTextAligmentToContextBasePoint(this, ctx, nullptr,
                                                              m_textAngleType != d::Style::kHorizontalAngle);
}

// Writes the point where a leader meets the content and returns the landing direction there. The
// first leader answers if there is one, then the text, then other content. A zero vector means
// nothing could answer, and `point` is then left unwritten.
ZaGeVector3d ZaDbMLeaderImpl::getActiveConnectionPoint(const ZaDbObject*, ZaDbMLeaderAnnotContextImpl* ctx,
                                                       ZaGePoint3d& point) const {
  namespace d = ZaDbMLeaderPlacementDetail;
  if (!ctx->m_leaderRoots.isEmpty()) {
    point = ctx->m_leaderRoots[0].m_lastLeaderPoint;
    return ctx->m_leaderRoots[0].m_doglegDirection;
  }
  if (d::textOf(ctx)) {
    ZaSmartPtr<ZaDbMText> m = mtext(nullptr, ctx, false, false);
    if (!m) return ZaGeVector3d();
    ZaGePoint3d box[4];  // top left, top right, bottom left, bottom right
    ZaDbMLeaderGeometry::laidOutBox(*m, box);
    const ZaGeVector3d up = ZaDbMLeaderGeometry::textUp(*m);
    if (ZaDbMLeaderGeometry::attachmentDirection(this, ctx) == d::Style::kAttachmentVertical) {
      // The middle of the bottom edge, a gap below it: corners (0,0) and (10,0) with a gap of 2
      // give (5,-2).
      point = box[2] + (box[3] - box[2]) * 0.5 - up * ctx->m_landingGap;
    } else {
      // Starts from the top left corner and steps back by dogleg and gap: a corner at (0,4) with 8
      // and 2 gives (-10,4). The shift that follows brings it to the height of the left attachment
      // type. The result depends on the current gap, so setLandingGap calls this before storing a
      // new one.
      point = box[0] - ZaGeVector3d::kXAxis * (m_doglegLength + ctx->m_landingGap);
      ZaDbMLeaderGeometry::shiftConnectionPointAttachment(point, up, this, ctx->m_textLeftAttachmentType, *m, false,
                                                          true, false);
    }
    return ZaGeVector3d::kXAxis;
  }
  if (const CMLContent* content = ctx->getContent()) {
    point = content->m_location;
    return ZaGeVector3d::kXAxis;
  }
  return ZaGeVector3d();
}

namespace ZaDbMLeaderPlacementDetail {
/// Where the block's outline meets the plane's X axis through its base.
void blockAttachment(const ZaDbObject* object, const ZaDbMLeaderImpl* impl, const ZaDbMLeaderAnnotContextImpl* ctx,
                     const MLContent_Block& block, ZaGePoint3d& first, ZaGePoint3d& second) {
  // Casts a ray each way from the box centre, or from the insertion point for a base connection. A
  // centre of (5,5) and a half width of 2 along X give `first` (7,5) and `second` (3,5).
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(object, block);
  const ZaGeExtents3d box = impl->getBlockExtents(object, ctx);
  const ZaGePoint3d base =
      ctx->m_blockConnectionType == Style::kConnectExtents && box.isValidExtents() ? box.center() : block.m_location;
  first = ZaDbMLeaderGeometry::getBlockIntersectionPoint(ref.get(), base, ctx->m_planeXAxis);
  second = ZaDbMLeaderGeometry::getBlockIntersectionPoint(ref.get(), base, -ctx->m_planeXAxis);
}

/// The ends of the text a landing gap away, at the attachment lines of
/// their sides; false while the text has no width or no placed leader.
bool textAttachment(const ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx, const MLContent_Text& text,
                    ZaDbMText& m, ZaGePoint3d& first, ZaGePoint3d& second) {
  const double w = m.actualWidth();
  // Returning before either output is written lets getAttachmentPoints fall back to the landing
  // with its preset points intact.
  if (ctx->m_leaderRoots.isEmpty() || !ctx->m_leaderRoots[0].m_hasLastLeaderPoint || std::fabs(w) <= 1e-10)
    return false;
  const bool right = (text.m_alignment & 2) != 0;
  // For a right-aligned text the direction is reversed, so `first` is the end at the text's
  // location and `second` the opposite one. With width 10 and gap 2, a left-aligned text at 0
  // gives -2 and 12, while a right-aligned one at 10 gives 12 and -2.
  const ZaGeVector3d d = right ? -unit(m.direction()) : unit(m.direction());
  first = second = text.m_location;
  // A centred text is located by its middle, so half the width is stepped back first: a location
  // of 5 with width 10 starts from 0.
  if (ctx->m_textAlignmentType == Style::kCenterAlignment) first = second = text.m_location - d * (w / 2.0);
  const double gap = impl->m_enableLanding ? ctx->m_landingGap : 0.0;
  first -= d * gap;
  second += d * (gap + w);
  if (ZaDbMLeaderGeometry::attachmentDirection(impl, ctx) != Style::kAttachmentHorizontal) return true;
  const ZaGeVector3d up = ZaDbMLeaderGeometry::textUp(m);
  const std::int16_t left = ctx->m_textLeftAttachmentType, rightType = ctx->m_textRightAttachmentType;
  // The types swap together with the ends, so each end is shifted by the type of the side it
  // really lies on.
  ZaDbMLeaderGeometry::shiftConnectionPointAttachment(first, up, impl, right ? rightType : left, m, false, true, false);
  ZaDbMLeaderGeometry::shiftConnectionPointAttachment(second, up, impl, right ? left : rightType, m, false, true,
                                                      false);
  return true;
}

/// The end of the first leader's landing (or of its line).
void landingAttachment(const ZaDbMLeaderImpl* impl, const ZaDbMLeaderAnnotContextImpl* ctx, bool zeroWidthText,
                       ZaGePoint3d& first, ZaGePoint3d& second) {
  // Without leaders both points keep the plane origin that the caller set.
  if (ctx->m_leaderRoots.isEmpty()) return;
  const ML_LeaderRoot& r = ctx->m_leaderRoots[0];
  const bool flat = r.m_hasLastLeaderPoint && zeroWidthText && ctx->m_plane.normal().isParallelTo(ZaGeVector3d::kZAxis);
  const bool isText = impl->m_contentType == Style::kMTextContent;
  ZaGePoint3d point = r.m_lastLeaderPoint;
  // The last vertex of the first line replaces the root's point when the root is unplaced or the
  // flat case applies. It needs a line with vertices and is not used for text.
  if (!(r.m_hasLastLeaderPoint && !flat) && !r.m_leaderLines.isEmpty() && !r.m_leaderLines[0].m_points.isEmpty() &&
      !isText)
    point = r.m_leaderLines[0].m_points.last();
  // The flat case without text content also steps over the landing gap: a landing of 8 and a gap
  // of 2 move the point by 10 instead of 8.
  point += r.m_doglegDirection * (flat && !isText ? r.m_landingDistance + ctx->m_landingGap : r.m_landingDistance);
  first = second = point;
}
}  // namespace ZaDbMLeaderPlacementDetail

void ZaDbMLeaderImpl::getAttachmentPoints(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx,
                                          ZaGePoint3d& first, ZaGePoint3d& second) const {
  namespace d = ZaDbMLeaderPlacementDetail;
  // Gives both outputs a value before the branches, since some of them return without writing.
  first = second = ctx->m_planeOrigin;
  const MLContent_Block* block = d::blockOf(ctx);
  if (m_contentType == d::Style::kBlockContent && block) return d::blockAttachment(object, this, ctx, *block, first, second);
  bool zeroWidth = false;
  if (m_contentType == d::Style::kMTextContent || m_contentType == d::Style::kBlockContent)
    if (const MLContent_Text* text = d::textOf(ctx))
      if (ZaSmartPtr<ZaDbMText> m = mtext(nullptr, ctx, false, false)) {
        // When the text cannot supply its ends, the reason matters further on: a zero width is
        // passed to landingAttachment, which treats it apart from a leader that is merely
        // unplaced.
        if (d::textAttachment(this, ctx, *text, *m, first, second)) return;
        zeroWidth = std::fabs(m->actualWidth()) <= 1e-10;
      }
  d::landingAttachment(this, ctx, zeroWidth, first, second);
}

namespace ZaDbMLeaderPlacementDetail {
/// No leader placed yet, nor a line drawn.
bool unplaced(const ZaDbMLeader* m, const ZaDbMLeaderAnnotContextImpl* ctx) {
  for (const ML_LeaderRoot& r : ctx->m_leaderRoots) {
    if (r.m_hasLastLeaderPoint) return false;
    for (const ML_Leader& l : r.m_leaderLines)
      if (!l.m_points.isEmpty()) return false;
  }
  // Block content counts as placed once it has a leader or content, because its attachment points
  // come from the block's outline and need no leader vertices.
  return !(ctx->m_contentType == Style::kBlockContent && (!ctx->m_leaderRoots.isEmpty() || m->hasContent()));
}
}  // namespace ZaDbMLeaderPlacementDetail

// Picks one of the two attachment points by direction. A zero direction is refused with `point`
// untouched, while an unplaced multileader returns an error and sets `point` to the origin.
ZaResult ZaDbMLeader::connectionPoint(const ZaGeVector3d& direction, ZaGePoint3d& point) const {
  assertReadEnabled();
  if (direction.isZeroLength()) return eInvalidInput;
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(this, nullptr);
  if (ZaDbMLeaderPlacementDetail::unplaced(this, ctx)) {
    point = ZaGePoint3d::kOrigin;
    return eInvalidContext;
  }
  ZaGePoint3d a, b;
  impl->getAttachmentPoints(this, ctx, a, b);
  const ZaGeVector3d w = b - a;
  // With a = (-2,0) and b = (12,0), direction (3,4) has a product of 42 and gives b, while (0,1)
  // gives a. A direction along the line walks its full length from a, which also ends at b. If
  // both points coincide the product is 0 and a is returned.
  if (direction.dotProduct(w) > 0.0)
    point = direction.isParallelTo(w) ? a + direction.normal() * w.length() : b;
  else
    point = a;
  return eOk;
}

ZaResult ZaDbMLeader::connectionPoint(const ZaGeVector3d& direction, ZaGePoint3d& point,
                                      ZaDbMLeaderStyle::TextAttachmentDirection attachment) const {
  namespace d = ZaDbMLeaderPlacementDetail;
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(this, nullptr);
  // Without content a leader answers and `direction` is not looked at, so even a zero vector is
  // accepted here. The vertical case returns the leader's last point, the others the end of its
  // landing.
  if (!hasContent()) {
    const ML_LeaderRoot* r = ZaDbMLeaderGeometry::findLeaderRootByAttachDir(ctx, std::int16_t(attachment));
    if (!r || !r->m_hasLastLeaderPoint) return eInvalidContext;
    point = r->m_lastLeaderPoint;
    if (attachment != d::Style::kAttachmentVertical) point += r->m_doglegDirection * r->m_landingDistance;
    return eOk;
  }
  if (direction.isZeroLength()) return eInvalidInput;
  const ZaGeVector3d v = direction.normal(), x = d::unit(ctx->m_planeXAxis);
  point = ctx->m_contentBasePoint;
  // A direction against the plane's X axis means the side the base point is already on, so no
  // width or height is added.
  if (x.dotProduct(v) < 0.0) return eOk;
  if (attachment == d::Style::kAttachmentVertical) {
    point += x * ZaDbMLeaderGeometry::getMTextAdjustedHeight(this, impl, ctx);
    return eOk;
  }
  point += v * ZaDbMLeaderGeometry::getContentWidth(this, impl, ctx);
  // Exchanges the left attachment type's shift for the right one's, as the point has crossed to
  // the other side. Shifts of (0,-1) on the left and (0,-4) on the right add (0,-3).
  point += ZaDbMLeaderGeometry::getMTextShiftOffsetByTextAttachmentType(this, impl, ctx, ctx->m_textRightAttachmentType) -
           ZaDbMLeaderGeometry::getMTextShiftOffsetByTextAttachmentType(this, impl, ctx, ctx->m_textLeftAttachmentType);
  return eOk;
}
