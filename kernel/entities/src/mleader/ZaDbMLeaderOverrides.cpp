// A multileader's content kind, text attachment and alignment, the
// properties of single leader lines, and the overridden values written
// into a style.
#include <cmath>

#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderOverrideDetail {
using Style = ZaDbMLeaderStyle;

// Reads and changes a multileader's content kind, text attachment, alignment and line properties,
// and carries its overrides into a style. Most setters work on the current context, and several
// also store the value in the entity and mark its override bit. A changed attachment goes from
// setTextAttachmentType to one of two layout helpers, for horizontal or rotated text, which hold
// the leader's connection point in place while text and base point move. Styles are filled in two
// ways: directly from the fields, or through the public getters and setters.
ZaDbMLeaderAnnotContextImpl* current(const ZaDbMLeader* m) {
  return m->mleaderImpl()->getCurContextData(m, nullptr);
}
// The kind is tested before the cast, since the content object is a text only under the text kind.
// Callers take null as having no text to move.
MLContent_Text* heldText(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return ctx->m_contentType == Style::kMTextContent
             ? static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent))
             : nullptr;
}
// Only the first root is looked at, and only the sign of its X component; a vertical dogleg with x
// = 0 does not count as right.
bool dogLegRight(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return !ctx->m_leaderRoots.isEmpty() && ctx->m_leaderRoots[0].m_doglegDirection.x > 0.0;
}
}  // namespace ZaDbMLeaderOverrideDetail
using namespace ZaDbMLeaderOverrideDetail;

void ZaDbMLeaderImpl::setContentType(ZaDbObject* object, std::int16_t type) {
  ZaDbMLeaderAnnotContextImpl* ctx = getCurContextData(object, nullptr);
  const bool resident = object && !object->objectId().isNull();
  const CMLContent* kept = ctx->getContent();
  if (ctx->m_contentType == type) {
  } else if (type == Style::kNoneContent) {
    // Bit 0x2 of the recompute flags is raised only for an object that already has an id and whose
    // first dogleg points right. Going back to the same kind clears it under the same conditions.
    if (resident && dogLegRight(ctx)) m_recomputeFlags |= 0x2u;
    // The content itself stays in the context and only its flags drop, so that a later switch back
    // to the same kind can take it up again.
    ctx->m_hasBlock = ctx->m_hasMText = false;
  } else if (ctx->m_contentType == Style::kNoneContent && kept && kept->m_type == type) {
    if (resident && (m_recomputeFlags & 0x2u) && dogLegRight(ctx)) m_recomputeFlags &= ~0x2u;
    if (type == Style::kBlockContent) ctx->m_hasBlock = true;
    else if (type == Style::kMTextContent) ctx->m_hasMText = true;
    else ctx->clearContent();
  } else {
    // Going from one kind to another drops the old content, so text switched to a block and back
    // does not return. Text switched to none and back does.
    ctx->clearContent();
  }
  ctx->m_contentType = type;
  m_contentType = type;
}

void ZaDbMLeader::setContentType(ZaDbMLeaderStyle::ContentType type) {
  assertWriteEnabled();
  // The context and the entity both receive the kind before the override is marked.
  mleaderImpl()->setContentType(this, type);
  setOverride(kContentType);
}

ZaDbMLeaderStyle::ContentType ZaDbMLeader::contentType() const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  if (ctx->m_contentType != Style::kNoneContent) return Style::ContentType(ctx->m_contentType);
  // The context says none, but the entity may still name a kind. That kind is reported only while
  // the context's flag for it is off: an entity kind of block gives block with m_hasBlock false,
  // and none with it true.
  if ((impl->m_contentType == Style::kBlockContent && !ctx->m_hasBlock) ||
      (impl->m_contentType == Style::kMTextContent && !ctx->m_hasMText))
    return Style::ContentType(impl->m_contentType);
  return Style::kNoneContent;
}

ZaDbMLeaderStyle::TextAttachmentType ZaDbMLeader::textAttachmentType(
    ZaDbMLeaderStyle::LeaderDirectionType direction) const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  switch (direction) {
    case Style::kLeftLeader: return Style::TextAttachmentType(ctx->m_textLeftAttachmentType);
    case Style::kRightLeader: return Style::TextAttachmentType(ctx->m_textRightAttachmentType);
    // Reading with an unknown direction answers with the top attachment. The setter is stricter:
    // attachmentField throws for it.
    case Style::kUnknownLeader:
    case Style::kTopLeader: return Style::TextAttachmentType(ctx->m_textTopAttachmentType);
    case Style::kBottomLeader: return Style::TextAttachmentType(ctx->m_textBottomAttachmentType);
  }
  throw ZaError(eInvalidInput);
}

namespace ZaDbMLeaderOverrideDetail {
/// The context field and override bit of one attachment side.
std::int16_t& attachmentField(ZaDbMLeaderAnnotContextImpl* ctx, Style::LeaderDirectionType direction,
                              ZaDbMLeader::PropertyOverrideType& bit) {
  // The field comes back by reference, so the caller can read the old value and write the new one
  // through it. The bit is set in the same case to keep the two on the same side. An unknown
  // direction throws before anything is changed.
  switch (direction) {
    case Style::kLeftLeader: bit = ZaDbMLeader::kTextLeftAttachmentType; return ctx->m_textLeftAttachmentType;
    case Style::kRightLeader: bit = ZaDbMLeader::kTextRightAttachmentType; return ctx->m_textRightAttachmentType;
    case Style::kTopLeader: bit = ZaDbMLeader::kTextTopAttachmentType; return ctx->m_textTopAttachmentType;
    case Style::kBottomLeader:
      bit = ZaDbMLeader::kTextBottomAttachmentType;
      return ctx->m_textBottomAttachmentType;
    default: throw ZaError(eInvalidInput);
  }
}
}  // namespace ZaDbMLeaderOverrideDetail

namespace ZaDbMLeaderOverrideDetail {
// The literal is a backslash and a capital L, the MText code that starts underlining, hence the
// comparison of two characters.
bool beginsWithUnderline(const ZaString& text) { return text.left(2) == ZaString(L"\\L"); }

/// What the first leader was before the attachment changed.
struct Side {
  // True when the first dogleg ran along the text direction.
  bool oneSide;
  Style::LeaderDirectionType type;
  // The point that the layout steps must give back to the first leader.
  ZaGePoint3d connection;
  // Read before the new override is marked, as afterwards it would be true for every change of the
  // right side.
  bool rightOverridden;
};

/// A single right leader of an underlined label: the label's underline
/// follows the new attachment; answers whether the landing still moves by
/// the gaps and whether the base point moves with the text.
void relabelRightLeader(ZaDbObject* object, ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx,
                        MLContent_Text& text, std::int16_t type, std::int16_t previous, const Side& was,
                        bool& across, bool& moveBase) {
  const ZaString label = ZaDbMLeaderGeometry::getTextLabelByUndeline(impl, ctx, false, false);
  // With the label already right only the two answers are settled. The all-line attachment stops
  // both moves; for another type the landing stays put unless the text normal is exactly opposite
  // to Z.
  if (label == text.m_text) {
    if (type == Style::kAttachmentAllLine) across = moveBase = false;
    else if (!text.m_normal.isEqualTo(-ZaGeVector3d::kZAxis)) across = false;
    return;
  }
  ZaGeVector3d half;
  if (type != previous && !was.rightOverridden) {
    // Half the way from the connection point to the text, without its X part. A text at (10,4,0)
    // and a point at (6,1,0) give (2,1.5,0), of which (0,1.5,0) remains. It is added only when the
    // type really changed and the right side had no override before.
    half = (text.m_location - ctx->m_leaderRoots[0].m_lastLeaderPoint) / 2.0;
    half.x = 0.0;
  }
  text.m_text = label;
  ZaGePoint3d base;
  // The base point is replaced only if one can be derived from the last leader point; otherwise
  // the old one stays, while the new label is kept either way.
  if (ZaDbMLeaderGeometry::getContentBasePointByLastPoint(object, impl, ctx, base, nullptr))
    ctx->m_contentBasePoint = base + half;
  across = moveBase = false;
}

/// Horizontal text: the first connection point kept where it was, the
/// landing moved across the gaps when the text now sits on its other side.
void attachHorizontalText(ZaDbObject* object, ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx,
                          std::int16_t type, std::int16_t previous, const Side& was) {
  // Called for a change on the first leader's own side. Without a text or a root there is nothing
  // to lay out.
  MLContent_Text* text = heldText(ctx);
  if (!text || ctx->m_leaderRoots.isEmpty()) return;
  bool across = !was.oneSide && impl->m_textAngleType == Style::kHorizontalAngle &&
                ZaDbMLeaderGeometry::attachmentDirection(impl, ctx) == Style::kAttachmentHorizontal;
  bool moveBase = true;
  // The relabelling is limited to one right leader without annotation scaling. It may clear both
  // flags, so it has to run before they are used below.
  if (across && !impl->m_enableAnnotationScale && was.type == Style::kRightLeader &&
      ctx->m_leaderRoots.length() == 1 && ZaDbMLeaderGeometry::findLeaderRootByDirType(ctx, Style::kRightLeader))
    relabelRightLeader(object, impl, ctx, *text, type, previous, was, across, moveBase);
  ML_LeaderRoot& first = ctx->m_leaderRoots[0];
  // Moves the point back along the dogleg by two gaps, and the difference to the old point then
  // becomes the text's shift. With a gap of 2, a dogleg along +X and a point at x = 10, the point
  // goes to 6, the shift is 4, and the text moves by 4 while the point returns to 10.
  if (across) first.m_lastLeaderPoint -= first.m_doglegDirection * (2.0 * ctx->m_landingGap);
  const ZaGeVector3d delta = was.connection - first.m_lastLeaderPoint;
  text->m_location += delta;
  first.setLastLeaderPoint(was.connection);
  if (moveBase) ctx->m_contentBasePoint += delta;
  // The label is worked out last, when the point and the text are in their final places.
  text->m_text = ZaDbMLeaderGeometry::getTextLabelByUndeline(impl, ctx, true, true);
}

/// Rotated text: laid out again about its first connection point (and the
/// second one of a right-reading pair), and underlined throughout when
/// the right side takes the all-line attachment.
void attachRotatedText(ZaDbObject* object, ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx,
                       std::int16_t type, std::int16_t previous, Style::LeaderDirectionType direction) {
  MLContent_Text* text = heldText(ctx);
  // The first root is used without a test here; the caller has already returned for a context
  // without roots or text.
  const bool oneSide =
      ZaDbMLeaderGeometry::isOnOneSide(ctx->m_leaderRoots[0].m_doglegDirection, text->m_direction, ctx);
  const bool rightReading = impl->m_textAngleType == Style::kAlwaysRightReadingAngle;
  // A change counts as fresh only when the type differs and annotation scaling is off. The base
  // point is shifted and the text underlined only then.
  const bool fresh = type != previous && !impl->m_enableAnnotationScale;
  // This shift has to come before the recompute below, which then works from the moved base point.
  if (fresh && rightReading && !oneSide && direction == Style::kLeftLeader && !impl->m_enableDogleg)
    ctx->m_contentBasePoint += impl->shiftContentBaseByAttachmentType(object, ctx, type, previous, nullptr);
  const bool two = rightReading && ctx->m_leaderRoots.length() == 2;
  // Copies, not references: the recompute may move the points, and these are the places to put
  // them back to. The second point is used only for a right-reading text with exactly two roots.
  const ZaGePoint3d p = ctx->m_leaderRoots[0].m_lastLeaderPoint;
  const ZaGePoint3d q = two ? ctx->m_leaderRoots[1].m_lastLeaderPoint : ZaGePoint3d::kOrigin;
  impl->recompute(object, ctx, 2);
  // Fetched again, because the recompute may have replaced the content or the roots; the earlier
  // pointer is not used past this point.
  text = heldText(ctx);
  if (!text || ctx->m_leaderRoots.isEmpty()) return;
  // The text follows the first leader only. If the recompute moved that point from (5,0,0) to
  // (5,2,0), the text goes down by 2 with it. The second point is restored without a further
  // shift.
  const ZaGeVector3d delta = p - ctx->m_leaderRoots[0].m_lastLeaderPoint;
  ctx->m_leaderRoots[0].setLastLeaderPoint(p);
  if (two && ctx->m_leaderRoots.length() == 2) ctx->m_leaderRoots[1].setLastLeaderPoint(q);
  text->m_location += delta;
  // The rest applies only to the right side newly taking the all-line attachment, with horizontal
  // attachment and a former type other than the bottom line.
  if (!fresh || direction != Style::kRightLeader || type != Style::kAttachmentAllLine ||
      ZaDbMLeaderGeometry::attachmentDirection(impl, ctx) != Style::kAttachmentHorizontal ||
      previous == Style::kAttachmentBottomLine)
    return;
  // Half the distance from the connection point to the text, with X left out, so the base point
  // does not slide along X.
  ZaGeVector3d half = (text->m_location - p) / 2.0;
  half.x = 0.0;
  ctx->m_contentBasePoint += half;
  // A text that begins with the code is not given a second one. Otherwise the text has changed,
  // which calls for another recompute.
  if (beginsWithUnderline(text->m_text)) return;
  text->m_text = ZaString(L"\\L") + text->m_text;
  impl->recompute(object, ctx, 2);
}
}  // namespace ZaDbMLeaderOverrideDetail

ZaGeVector3d ZaDbMLeaderImpl::shiftContentBaseByAttachmentType(const ZaDbObject* object,
                                                               ZaDbMLeaderAnnotContextImpl* ctx, std::int16_t newType,
                                                               std::int16_t oldType, ZaDbMText* mtext) const {
  const MLContent_Text* text = ctx ? heldText(ctx) : nullptr;
  // No change of type, no text or no root means no shift.
  if (newType == oldType || !text || ctx->m_leaderRoots.isEmpty()) return ZaGeVector3d();
  const bool side = ZaDbMLeaderGeometry::isOnOneSide(ctx->m_leaderRoots[0].m_doglegDirection, text->m_direction,
                                                     nullptr);
  ZaGeVector3d up = text->m_normal.crossProduct(text->m_direction);
  // A normal parallel to the text direction gives a cross product of almost no length, which is
  // left as it is rather than divided by that length.
  if (up.length() > 1e-12) up.normalize();
  ZaSmartPtr<ZaDbMText> own;
  // A caller that already has the text can pass it in. Otherwise one is built here, and the smart
  // pointer keeps it alive until both shifts are measured.
  if (!mtext) own = this->mtext(object, ctx, true, false), mtext = own.get();
  if (!mtext) return ZaGeVector3d();
  const bool halve = ZaDbMLeaderGeometry::useShiftOffsetForBasePoint(this, ctx);
  // Both types are measured from the origin with the same text, so the difference is the move from
  // the old attachment to the new. A new offset of (0,3,0) and an old one of (0,1,0) give (0,2,0).
  ZaGePoint3d pn = ZaGePoint3d::kOrigin, po = ZaGePoint3d::kOrigin;
  ZaDbMLeaderGeometry::shiftConnectionPointAttachment(
      pn, up, this, newType, *mtext, halve, ZaDbMLeaderGeometry::isAllLineAsBottomOfTop(this, ctx, newType, side),
      false);
  ZaDbMLeaderGeometry::shiftConnectionPointAttachment(
      po, up, this, oldType, *mtext, halve, ZaDbMLeaderGeometry::isAllLineAsBottomOfTop(this, ctx, oldType, side),
      false);
  return pn - po;
}

void ZaDbMLeader::setTextAttachmentType(ZaDbMLeaderStyle::TextAttachmentType type,
                                        ZaDbMLeaderStyle::LeaderDirectionType direction) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  // Has to be read before setOverride below, which may set this very bit.
  const bool rightOverridden = isOverride(kTextRightAttachmentType);
  PropertyOverrideType bit = kTextLeftAttachmentType;
  std::int16_t& field = attachmentField(ctx, direction, bit);
  // Taken as a copy before the write, since the field is a reference into the context.
  const std::int16_t previous = field;
  field = type;
  setOverride(bit);
  MLContent_Text* text = heldText(ctx);
  if (ctx->m_leaderRoots.isEmpty()) {
    // Without leaders the text can only be shifted directly, and only for the left side and a text
    // whose width is practically 0. In other cases just the value and its override are stored.
    if (text && direction == Style::kLeftLeader && std::fabs(text->m_width) <= 1e-10)
      text->m_location += ZaDbMLeaderGeometry::getMTextShiftOffsetByTextAttachmentType(this, impl, ctx, type);
    return;
  }
  const ML_LeaderRoot& first = ctx->m_leaderRoots[0];
  // Content other than text is moved at the unchanged connection point of the first leader.
  if (!text) return impl->moveContentAtAttachmentPoint(this, ctx, first.m_lastLeaderPoint, first.m_doglegDirection,
                                                       nullptr);
  // The state is copied before the layout starts, because the helpers move the very point and
  // dogleg it is read from.
  const Side side{ZaDbMLeaderGeometry::isOnOneSide(first.m_doglegDirection, text->m_direction, ctx),
                  ctx->directionType(first), first.m_lastLeaderPoint, rightOverridden};
  if (!ZaDbMLeaderGeometry::adjustByTextAttachmentType(this, impl, ctx))
    return attachRotatedText(this, impl, ctx, type, previous, direction);
  // For horizontal text only the side on which the first leader lies has a visible effect. Setting
  // the right attachment of a left leader stores the value and moves nothing.
  if (side.type == direction) attachHorizontalText(this, impl, ctx, type, previous, side);
}

namespace ZaDbMLeaderOverrideDetail {
// The part of the width that lies before the anchor: 0 for left, 0.5 for centre and 1 for right. A
// type other than centre or right counts as left.
double alignmentShare(std::int16_t alignment) {
  return alignment == Style::kCenterAlignment ? 0.5 : alignment == Style::kRightAlignment ? 1.0 : 0.0;
}

/// The text moved so that it stays where it is under alignment `type`.
void adjustTextLocation(const ZaDbObject* object, const ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx,
                        std::int16_t type) {
  MLContent_Text* text = heldText(ctx);
  // The context must still hold the old alignment here, since the shift is the difference between
  // old and new. Callers write the new one afterwards.
  if (!text || ctx->m_textAlignmentType == type) return;
  ZaSmartPtr<ZaDbMText> m = impl->mtext(object, ctx, false, false);
  if (!m) return;
  // A set width is preferred; a width of practically 0 is replaced by the measured one.
  const double width = std::fabs(text->m_width) > 1e-10 ? text->m_width : m->actualWidth();
  ZaGeVector3d d = text->m_direction;
  if (!d.isZeroLength()) d.normalize();
  // With a width of 10, left to right moves the anchor by 10 along the text, and centre to left by
  // -5. A direction of zero length leaves it in place.
  text->m_location += d * (width * (alignmentShare(type) - alignmentShare(ctx->m_textAlignmentType)));
}
}  // namespace ZaDbMLeaderOverrideDetail

void ZaDbMLeaderImpl::setTextAlignmentType(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, std::int16_t type) {
  // A null context asks for all scales: the current one is done first and the others follow in the
  // loop. A given context is changed alone.
  const bool all = !ctx;
  if (all) ctx = getCurContextData(object, nullptr);
  m_textAlignmentType = type;
  ZaDbMLeaderOverrideDetail::adjustTextLocation(object, this, ctx, type);
  ctx->m_textAlignmentType = type;
  if (all)
    for (ZaDbMLeaderAnnotContextImpl* other : contextDataList(object)) {
      // The current context was handled above.
      if (other == ctx) continue;
      // Saved before it is overwritten, as the base point is adjusted only for contexts whose
      // alignment really changed.
      const std::int16_t was = other->m_textAlignmentType;
      ZaDbMLeaderOverrideDetail::adjustTextLocation(object, this, other, type);
      other->m_textAlignmentType = type;
      if (was != type) ZaDbMLeaderGeometry::adjustTextAligmentToContextBasePoint(this, other, nullptr, true);
    }
  setOverride(ZaDbMLeader::kTextAlignmentType, true);
  m_recomputeFlags |= 0x2u;
  // A full recompute is made only when all scales were asked for and annotation scaling is on;
  // otherwise just the flag is left behind.
  if (all && m_enableAnnotationScale) recompute(object);
}

void ZaDbMLeader::setTextAlignmentType(ZaDbMLeaderStyle::TextAlignmentType type) {
  assertWriteEnabled();
  // The null context makes the change reach every scale's data.
  mleaderImpl()->setTextAlignmentType(this, nullptr, type);
}

ZaDbMLeaderStyle::TextAlignmentType ZaDbMLeader::textAlignmentType() const {
  assertReadEnabled();
  return Style::TextAlignmentType(current(this)->m_textAlignmentType);
}

void ZaDbMLeader::setTextAttachmentDirection(ZaDbMLeaderStyle::TextAttachmentDirection direction) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  // Compared before the write; after it the two would be equal.
  bool changed = impl->m_textAttachmentDirection != direction;
  impl->m_textAttachmentDirection = direction;
  for (ML_LeaderRoot& r : ctx->m_leaderRoots) r.m_attachmentDirection = direction;
  const MLContent_Text* text = heldText(ctx);
  // Setting the same direction again can still have an effect: for a text turned by a quarter, if
  // the dogleg check agrees, the first dogleg is reversed and the layout recomputed. The tolerance
  // absorbs rounding in the stored angle.
  if (text && !changed && std::fabs(text->m_rotation - M_PI / 2.0) <= 1e-10 && !ctx->m_leaderRoots.isEmpty() &&
      ZaDbMLeaderGeometry::checkAutoSwitchDogleg(this, impl, ctx, true)) {
    ctx->m_leaderRoots[0].m_doglegDirection = -ctx->m_leaderRoots[0].m_doglegDirection;
    changed = true;
  }
  if (changed) impl->recompute(this, ctx, 0);
}

ZaDbMLeaderStyle::TextAttachmentDirection ZaDbMLeader::textAttachmentDirection() const {
  assertReadEnabled();
  // Asks the shared helper, which also looks at the context, instead of returning the entity's
  // field.
  return Style::TextAttachmentDirection(ZaDbMLeaderGeometry::attachmentDirection(mleaderImpl(), current(this)));
}

// ----- single leader lines -----

namespace ZaDbMLeaderOverrideDetail {
// Gives a reference to the line held by the current context, so the setters below change that line
// in place. The index has to name a line of that context.
ML_Leader& lineOf(const ZaDbMLeader* m, std::int32_t lineIndex) {
  return *ZaDbMLeaderImpl::safeGetLeaderLine(current(m), lineIndex, nullptr);
}
}  // namespace ZaDbMLeaderOverrideDetail

void ZaDbMLeader::setLeaderLineType(std::int32_t lineIndex, ZaDbMLeaderStyle::LeaderType type) {
  assertWriteEnabled();
  lineOf(this, lineIndex).setLeaderType(type);
}
ZaDbMLeaderStyle::LeaderType ZaDbMLeader::leaderLineType(std::int32_t lineIndex) const {
  assertReadEnabled();
  const ML_Leader& l = lineOf(this, lineIndex);
  // The line's own value counts only while its override bit is set; without it the entity's common
  // type is returned. The getters below follow the same rule.
  return l.isOverride(ML_Leader::kOverrideLeaderType) ? Style::LeaderType(l.m_leaderType) : leaderLineType();
}
void ZaDbMLeader::setLeaderLineColor(std::int32_t lineIndex, const ZaCmColor& color) {
  assertWriteEnabled();
  lineOf(this, lineIndex).setLineColor(color);
}
ZaCmColor ZaDbMLeader::leaderLineColor(std::int32_t lineIndex) const {
  assertReadEnabled();
  const ML_Leader& l = lineOf(this, lineIndex);
  // The colour stored in the line is ignored while its bit is off, whatever it holds.
  return l.isOverride(ML_Leader::kOverrideLineColor) ? l.m_lineColor : leaderLineColor();
}
void ZaDbMLeader::setLeaderLineTypeId(std::int32_t lineIndex, const ZaDbObjectId& id) {
  assertWriteEnabled();
  lineOf(this, lineIndex).setLineTypeId(id);
}
ZaDbObjectId ZaDbMLeader::leaderLineTypeId(std::int32_t lineIndex) const {
  assertReadEnabled();
  const ML_Leader& l = lineOf(this, lineIndex);
  return l.isOverride(ML_Leader::kOverrideLineTypeId) ? l.m_lineTypeId : leaderLineTypeId();
}
void ZaDbMLeader::setLeaderLineWeight(std::int32_t lineIndex, ZaDb::LineWeight weight) {
  assertWriteEnabled();
  lineOf(this, lineIndex).setLineWeight(weight);
}
ZaDb::LineWeight ZaDbMLeader::leaderLineWeight(std::int32_t lineIndex) const {
  assertReadEnabled();
  const ML_Leader& l = lineOf(this, lineIndex);
  return l.isOverride(ML_Leader::kOverrideLineWeight) ? ZaDb::LineWeight(l.m_lineWeight) : leaderLineWeight();
}
void ZaDbMLeader::setArrowSymbolId(std::int32_t lineIndex, const ZaDbObjectId& id) {
  assertWriteEnabled();
  ZaArray<ML_ArrowHeadPool>& pool = mleaderImpl()->m_arrowHeads;
  // The length is set first so that entry 1 exists for the write below.
  pool.setLogicalLength(2);
  pool[1].m_arrowHeadId = id;
  if (lineIndex == 0 || lineIndex == 1) {
    pool[0].m_isDefault = lineIndex == 1;
    pool[1].m_isDefault = lineIndex == 0;
  }
  lineOf(this, lineIndex).setArrowSymbolId(id);
}
ZaDbObjectId ZaDbMLeader::arrowSymbolId(std::int32_t lineIndex) const {
  assertReadEnabled();
  const ML_Leader& l = lineOf(this, lineIndex);
  return l.isOverride(ML_Leader::kOverrideArrowSymbolId) ? l.m_arrowSymbolId : arrowSymbolId();
}
void ZaDbMLeader::setArrowSize(std::int32_t lineIndex, double size) {
  assertWriteEnabled();
  lineOf(this, lineIndex).setArrowSize(size);
}
double ZaDbMLeader::arrowSize(std::int32_t lineIndex) const {
  assertReadEnabled();
  const ML_Leader& l = lineOf(this, lineIndex);
  // The fallback is the size stored in the entity, not a value from the current context.
  return l.isOverride(ML_Leader::kOverrideArrowSize) ? l.m_arrowSize : mleaderImpl()->m_arrowSize;
}

// ----- overrides into a style -----

namespace ZaDbMLeaderOverrideDetail {
void textOverrides(const ZaDbMLeader& m, ZaDbMLeaderStyleImpl& s) {
  const ZaDbMLeaderImpl* e = m.mleaderImpl();
  // The values come from two places: attachments, alignment and height are kept per context and
  // taken from the default one, while the others are fields of the entity.
  const ZaDbMLeaderAnnotContextImpl& c = e->m_defaultContext;
  if (e->isOverride(ZaDbMLeader::kTextStyleId)) s.m_textStyleId = e->m_textStyleId;
  if (e->isOverride(ZaDbMLeader::kTextLeftAttachmentType)) s.m_textLeftAttachmentType = c.m_textLeftAttachmentType;
  if (e->isOverride(ZaDbMLeader::kTextRightAttachmentType)) s.m_textRightAttachmentType = c.m_textRightAttachmentType;
  if (e->isOverride(ZaDbMLeader::kTextTopAttachmentType)) s.m_textTopAttachmentType = c.m_textTopAttachmentType;
  if (e->isOverride(ZaDbMLeader::kTextBottomAttachmentType))
    s.m_textBottomAttachmentType = c.m_textBottomAttachmentType;
  if (e->isOverride(ZaDbMLeader::kTextAngleType)) s.m_textAngleType = e->m_textAngleType;
  if (e->isOverride(ZaDbMLeader::kTextAlignmentType)) s.m_textAlignmentType = c.m_textAlignmentType;
  if (e->isOverride(ZaDbMLeader::kTextColor)) s.m_textColor = e->m_textColor;
  if (e->isOverride(ZaDbMLeader::kTextHeight)) s.m_textHeight = c.m_textHeight;
  if (e->isOverride(ZaDbMLeader::kEnableFrameText)) s.m_enableFrameText = e->m_enableFrameText;
  if (e->isOverride(ZaDbMLeader::kTextAttachmentDirection)) s.m_textAttachmentDirection = e->m_textAttachmentDirection;
}

void blockOverrides(const ZaDbMLeader& m, ZaDbMLeaderStyleImpl& s) {
  const ZaDbMLeaderImpl* e = m.mleaderImpl();
  if (e->isOverride(ZaDbMLeader::kBlockContentId)) s.m_blockContentId = e->m_blockContentId;
  if (e->isOverride(ZaDbMLeader::kBlockColor)) s.m_blockColor = e->m_blockColor;
  if (e->isOverride(ZaDbMLeader::kBlockScale)) s.m_blockScale = e->m_blockScale;
  if (e->isOverride(ZaDbMLeader::kBlockRotation)) s.m_blockRotation = e->m_blockRotationSet;
  // The connection type is the one block value here that comes from the default context.
  if (e->isOverride(ZaDbMLeader::kBlockConnectionType))
    s.m_blockConnectionType = e->m_defaultContext.m_blockConnectionType;
  if (e->isOverride(ZaDbMLeader::kScale)) s.m_scale = e->m_scale;
}
}  // namespace ZaDbMLeaderOverrideDetail

ZaResult ZaDbMLeader::getOverridedMLeaderStyle(ZaDbMLeaderStyle& style) const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* e = mleaderImpl();
  const ZaDbMLeaderAnnotContextImpl& c = e->m_defaultContext;
  // The caller's style must be open for write, because its fields are written directly below,
  // without its setters. Values that are not overridden keep what the caller's style held.
  style.assertWriteEnabled();
  ZaDbMLeaderStyleImpl& s = *style.styleImpl();
  if (isOverride(kLeaderLineType)) s.m_leaderLineType = e->m_leaderLineType;
  if (isOverride(kLeaderLineColor)) s.m_leaderLineColor = e->m_leaderLineColor;
  if (isOverride(kLeaderLineTypeId)) s.m_leaderLineTypeId = e->m_leaderLineTypeId;
  if (isOverride(kLeaderLineWeight)) s.m_leaderLineWeight = e->m_leaderLineWeight;
  // An overridden gap switches the landing on even if the entity has it off: m_enableLanding false
  // with an overridden gap gives true.
  if (isOverride(kEnableLanding) || isOverride(kLandingGap)) s.m_enableLanding = e->m_enableLanding || isOverride(kLandingGap);
  if (isOverride(kLandingGap)) s.m_landingGap = c.m_landingGap;
  // The same holds for the dogleg: an overridden length switches it on in the style.
  if (isOverride(kEnableDogleg) || isOverride(kDoglegLength)) s.m_enableDogleg = e->m_enableDogleg || isOverride(kDoglegLength);
  if (isOverride(kDoglegLength)) s.m_doglegLength = e->m_doglegLength;
  if (isOverride(kArrowSymbolId)) s.m_arrowSymbolId = e->m_arrowSymbolId;
  if (isOverride(kArrowSize)) s.m_arrowSize = c.m_arrowSize;
  if (isOverride(kContentType)) s.m_contentType = c.m_contentType;
  if (isOverride(kExtendLeaderToText)) s.m_extendLeaderToText = e->m_extendLeaderToText;
  textOverrides(*this, s);
  blockOverrides(*this, s);
  // The text is built from the default context, like the other context values; if none can be
  // built the style keeps its own.
  if (isOverride(kDefaultMText))
    if (ZaSmartPtr<ZaDbMText> text = e->mtext(this, &e->m_defaultContext, false, false)) style.setDefaultMText(text.get());
  // The result does not tell whether a value was overridden; a style left unchanged also gives
  // eOk.
  return eOk;
}

namespace ZaDbMLeaderOverrideDetail {
using Bit = ZaDbMLeader::PropertyOverrideType;

/// The leader and landing values the entity overrides, passed through the
/// style's own setters.
void leaderValuesInto(const ZaDbMLeader& m, ZaDbMLeaderStyle& s) {
  if (m.isOverride(ZaDbMLeader::kLeaderLineType)) s.setLeaderLineType(m.leaderLineType());
  if (m.isOverride(ZaDbMLeader::kLeaderLineColor)) s.setLeaderLineColor(m.leaderLineColor());
  if (m.isOverride(ZaDbMLeader::kLeaderLineTypeId)) s.setLeaderLineTypeId(m.leaderLineTypeId());
  if (m.isOverride(ZaDbMLeader::kLeaderLineWeight)) s.setLeaderLineWeight(m.leaderLineWeight());
  // The flag is passed on as it is. An overridden gap does not switch the landing on here, unlike
  // in getOverridedMLeaderStyle.
  if (m.isOverride(ZaDbMLeader::kEnableLanding)) s.setEnableLanding(m.enableLanding());
  if (m.isOverride(ZaDbMLeader::kLandingGap)) s.setLandingGap(m.landingGap());
  if (m.isOverride(ZaDbMLeader::kEnableDogleg)) s.setEnableDogleg(m.enableDogleg());
  if (m.isOverride(ZaDbMLeader::kDoglegLength)) s.setDoglegLength(m.doglegLength());
  if (m.isOverride(ZaDbMLeader::kArrowSymbolId)) s.setArrowSymbolId(m.arrowSymbolId());
  if (m.isOverride(ZaDbMLeader::kArrowSize)) s.setArrowSize(m.arrowSize());
  // The getter reads the current context and can fall back on the entity's kind, while
  // getOverridedMLeaderStyle takes the default context's kind.
  if (m.isOverride(ZaDbMLeader::kContentType)) s.setContentType(m.contentType());
}

void attachmentInto(const ZaDbMLeader& m, ZaDbMLeaderStyle& s, Bit bit, Style::LeaderDirectionType direction) {
  // The bit and the direction must name the same side, or one side's value would be written
  // because of another side's override.
  if (m.isOverride(bit)) s.setTextAttachmentType(m.textAttachmentType(direction), direction);
}

/// The text and block values, in the order of the override bits.
void contentValuesInto(const ZaDbMLeader& m, ZaDbMLeaderStyle& s) {
  if (m.isOverride(ZaDbMLeader::kTextStyleId)) s.setTextStyleId(m.textStyleId());
  attachmentInto(m, s, ZaDbMLeader::kTextLeftAttachmentType, Style::kLeftLeader);
  if (m.isOverride(ZaDbMLeader::kTextAngleType)) s.setTextAngleType(m.textAngleType());
  if (m.isOverride(ZaDbMLeader::kTextAlignmentType)) s.setTextAlignmentType(m.textAlignmentType());
  if (m.isOverride(ZaDbMLeader::kTextColor)) s.setTextColor(m.textColor());
  if (m.isOverride(ZaDbMLeader::kTextHeight)) s.setTextHeight(m.textHeight());
  if (m.isOverride(ZaDbMLeader::kEnableFrameText)) s.setEnableFrameText(m.enableFrameText());
  // The text returned by the getter is a temporary that lives until the end of this statement,
  // long enough for the setter to use it.
  if (m.isOverride(ZaDbMLeader::kDefaultMText)) s.setDefaultMText(m.mtext().get());
  if (m.isOverride(ZaDbMLeader::kBlockContentId)) s.setBlockId(m.blockContentId());
  if (m.isOverride(ZaDbMLeader::kBlockColor)) s.setBlockColor(m.blockColor());
  if (m.isOverride(ZaDbMLeader::kBlockScale)) s.setBlockScale(m.blockScale());
  if (m.isOverride(ZaDbMLeader::kBlockRotation)) s.setBlockRotation(m.blockRotation());
  if (m.isOverride(ZaDbMLeader::kBlockConnectionType)) s.setBlockConnectionType(m.blockConnectionType());
  if (m.isOverride(ZaDbMLeader::kScale)) s.setScale(m.scale());
  attachmentInto(m, s, ZaDbMLeader::kTextRightAttachmentType, Style::kRightLeader);
  if (m.isOverride(ZaDbMLeader::kTextAttachmentDirection)) s.setTextAttachmentDirection(m.textAttachmentDirection());
  attachmentInto(m, s, ZaDbMLeader::kTextTopAttachmentType, Style::kTopLeader);
  attachmentInto(m, s, ZaDbMLeader::kTextBottomAttachmentType, Style::kBottomLeader);
  if (m.isOverride(ZaDbMLeader::kExtendLeaderToText)) s.setExtendLeaderToText(m.extendLeaderToText());
}
}  // namespace ZaDbMLeaderOverrideDetail

ZaSmartPtr<ZaDbMLeaderStyle> ZaDbMLeaderImpl::MLeaderStyleForMLeaderOverrides(const ZaDbMLeader* object) {
  // The smart pointer takes over the new object without adding a reference, so the caller receives
  // the only one.
  ZaSmartPtr<ZaDbMLeaderStyle> style(new ZaDbMLeaderStyle, kZaRxObjAttach);
  // Without an entity the result is a style with its defaults.
  if (!object) return style;
  if (ZaDbDatabase* db = object->database()) {
    ZaSmartPtr<ZaDbObject> current;
    // The database's current style is the base only if it opens and has exactly the class of the
    // new style; otherwise the defaults stay. It has to be copied before the overrides, which
    // would be overwritten by it.
    if (db->mleaderstyle().openObject(current, ZaDb::kForRead) == eOk && current &&
        current->isA() == style->isA())
      style->copyFrom(current.get());
  }
  leaderValuesInto(*object, *style);
  contentValuesInto(*object, *style);
  return style;
}
