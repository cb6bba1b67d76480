// A multileader's content edited: its MText, the text height and place,
// the block with its colour, scale, rotation, connection and position,
// and the attribute values kept as the entity's labels.
#include <cmath>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"
#include "ZaDbMLeaderIntersect.h"

namespace ZaDbMLeaderContentEditDetail {
using Style = ZaDbMLeaderStyle;

// The context an edit or query works on first. The pointer refers to the multileader's own data,
// so changes through it are changes to the multileader.
ZaDbMLeaderAnnotContextImpl* current(const ZaDbMLeader* m) {
  return m->mleaderImpl()->getCurContextData(m, nullptr);
}
// The cast relies on getContent being asked for this very type. Callers treat null as a context
// that holds no text.
MLContent_Text* textOf(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent));
}
MLContent_Block* blockOf(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return static_cast<MLContent_Block*>(ctx->getContent(Style::kBlockContent));
}
/// The other context records of an annotative multileader.
ZaArray<ZaDbMLeaderAnnotContextImpl*> others(const ZaDbMLeader* m, const ZaDbMLeaderAnnotContextImpl* ctx) {
  // Empty for a multileader that is not annotative, so edits that loop over this list touch only
  // the current context there.
  ZaArray<ZaDbMLeaderAnnotContextImpl*> list;
  if (!m->mleaderImpl()->m_enableAnnotationScale) return list;
  for (ZaDbMLeaderAnnotContextImpl* c : m->mleaderImpl()->contextDataList(m))
    if (c != ctx) list.append(c);
  return list;
}
bool validScale(const ZaGeScale3d& s) {
  // Written as a negated range so that NaN fails too, since its comparisons are false. Negative
  // factors pass: -2 is valid, 0 is not.
  for (double v : {s.sx, s.sy, s.sz})
    if (!(std::fabs(v) > 1e-15 && std::fabs(v) < 1e99)) return false;
  return true;
}
}  // namespace ZaDbMLeaderContentEditDetail
using namespace ZaDbMLeaderContentEditDetail;

namespace ZaDbMLeaderContentEditDetail {
const ZaString kTextField(ZaDbFileLiterals::kTextFieldName);

/// A first text of a resident multileader that runs up the Y axis starts
/// from the style's default text at the text's height (the drawing's
/// TEXTSIZE for none); a text without a style is replaced by a copy with
/// the drawing's defaults. Answers the text to store from now on.
const ZaDbMText* fromStyle(ZaDbMLeader* m, ZaDbMLeaderAnnotContextImpl* ctx, const ZaDbMText* mtext,
                           ZaSmartPtr<ZaDbMText>& made, bool& styleChanged) {
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbDatabase* db = m->database();
  // Text already in the context, or an incoming text that is not in a database or not along Y, is
  // stored as it comes.
  if (!db || !mtext || textOf(ctx) || !mtext->database() || !mtext->direction().isParallelTo(ZaGeVector3d::kYAxis))
    return mtext;
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(impl->m_styleId.openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbMText> d = style ? ZaDbMText::cast(style->defaultMText().get()) : nullptr;
  if (!d) return mtext;
  double h = mtext->textHeight();
  const ZaDbMText* source = mtext;
  if (std::fabs(h) <= 1e-10) {
    // A height of zero cannot be used for the default text, so the drawing's TEXTSIZE stands in.
    h = db->getTEXTSIZE();
    if (mtext->textStyle().isNull()) {
      // The caller's text is const, so the defaults go onto a clone. The clone is held by the
      // caller's smart pointer, because the raw pointer returned refers to it.
      made = ZaDbMText::cast(mtext->clone().get());
      made->setDatabaseDefaults(db, false);
      // setDatabaseDefaults can replace the colour, so the incoming one is put back afterwards.
      made->setColor(mtext->color(), true);
      source = made.get();
      styleChanged = true;
      // A non-zero flag makes subClose lay the multileader out again when it closes.
      if (mtext->contents().isEmpty()) impl->m_recomputeFlags |= 0x2u;
    }
  }
  d->setTextHeight(h);
  // Only a seed: setMText stores the returned source over it straight afterwards.
  impl->setMText(m, ctx, d.get(), ctx);
  return source;
}

/// The text's "TEXT" field moves onto the multileader; a text without one
/// leaves it none.
void takeTextField(ZaDbMLeader* m, const ZaDbMText* text) {
  // The old field goes first, so a text without a field cannot leave the multileader showing the
  // value of an earlier one.
  if (text->hasFields() || m->hasFields()) m->removeField(kTextField);
  ZaSmartPtr<ZaDbField> field = ZaDbField::cast(text->getField(kTextField, ZaDb::kForRead).get());
  if (field) copyTextFieldToObject(field, m);
}
}  // namespace ZaDbMLeaderContentEditDetail

// Stores the text in the current context, then in the other contexts, and last moves the field and
// marks the overrides. A null text is stored as well, but fields and overrides are then left as
// they are.
void ZaDbMLeader::setMText(const ZaDbMText* mtext) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  const MLContent_Text* before = textOf(ctx);
  // Must be read before anything is stored: a text in place whose style already differs from the
  // entity's counts as an override at the end.
  bool styleChanged = !impl->m_textStyleId.isNull() && before && before->m_textStyleId != impl->m_textStyleId;
  // Declared here so that a clone made by fromStyle lives as long as source is used.
  ZaSmartPtr<ZaDbMText> made;
  const ZaDbMText* source = fromStyle(this, ctx, mtext, made, styleChanged);
  // Every further context starts from this alignment, whatever the earlier setMText calls leave in
  // the field.
  const std::int16_t alignment = impl->m_textAlignmentType;
  const MLContent_Text* text = textOf(ctx);
  // Compared before the store, while the context still holds the old direction (or that of the
  // seed from fromStyle).
  const bool turned = text && source && !text->m_direction.isEqualTo(source->direction());
  impl->setMText(this, ctx, source, ctx);
  if (turned) impl->adjustByTextAngleType(this, ctx, impl->m_textAngleType, impl->m_enableDogleg);
  impl->m_mtextSet = true;
  ZaArray<ZaDbMLeaderAnnotContextImpl*> rest = others(this, ctx);
  // The default context needs the text too when a per-scale one is current; the contains test
  // keeps it from being stored twice.
  if (impl->m_enableAnnotationScale && ctx != &impl->m_defaultContext && !rest.contains(&impl->m_defaultContext))
    rest.append(&impl->m_defaultContext);
  for (ZaDbMLeaderAnnotContextImpl* other : rest) {
    impl->m_textAlignmentType = alignment;
    impl->setMText(this, other, source, ctx);
  }
  if (!source) return;
  takeTextField(this, source);
  setOverride(kDefaultMText);
  const ZaCmColor c = source->color();
  // ByLayer and ByBlock do not count as a colour of the text's own, so they leave the style's
  // colour in force.
  if (!c.isByLayer() && !c.isByBlock()) {
    setOverride(kTextColor);
    // Taken from the content just stored, not from c, so that entity and context agree.
    if (const MLContent_Text* t = textOf(ctx)) impl->m_textColor = t->m_color;
  }
  if (styleChanged) setOverride(kTextStyleId);
}

ZaSmartPtr<ZaDbMText> ZaDbMLeader::mtext() const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  // Block content has no MText. Otherwise the caller gets a newly built object with the underline
  // code and alignment prefix in its contents.
  if (ctx->m_contentType == Style::kBlockContent) return nullptr;
  return impl->mtext(this, ctx, true, false);
}

namespace ZaDbMLeaderContentEditDetail {
/// The text height of `ctx` set to `h` on the entity's own scale, the text
/// moved so that its attachment line stays (a text up the Y axis placed
/// again from its leaders).
void setTextHeightToContext(ZaDbMLeader* m, ZaDbMLeaderAnnotContextImpl* ctx, double h) {
  namespace g = ZaDbMLeaderGeometry;
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  // The height comes in unscaled and is stored scaled: 2.5 at a scale of 50 is kept as 125.
  const double v = impl->m_defaultContext.m_scale * h;
  MLContent_Text* text = ctx->m_contentType == Style::kMTextContent ? textOf(ctx) : nullptr;
  if (!text) {
    ctx->m_textHeight = v;
    return;
  }
  if (text->m_direction.isParallelTo(ZaGeVector3d::kYAxis)) {
    // The height has to be stored first, because the base point and the location are both worked
    // out from the context as it now stands. If no base point can be found from the last leader
    // point, the old one is used.
    ctx->m_textHeight = v;
    ZaGePoint3d base = ctx->m_contentBasePoint;
    if (g::getContentBasePointByLastPoint(m, impl, ctx, base, nullptr)) ctx->m_contentBasePoint = base;
    text->m_location = g::getMTextLocationByContentBasePoint(m, impl, ctx, nullptr, ctx->m_contentBasePoint);
    return;
  }
  const std::int16_t type = ctx->m_textLeftAttachmentType;
  // The attachment offset is measured on a text built at the old height and again on one built at
  // the new height, so the store of the height must stay between the two. Offsets of (0,1,0) and
  // then (0,2,0) move the text by (0,-1,0).
  ZaSmartPtr<ZaDbMText> before = impl->mtext(m, ctx, true, false);
  const ZaGeVector3d o1 = before ? g::getTextBasePointShiftOffset(impl, ctx, type, *before, false, true, false) : ZaGeVector3d();
  ctx->m_textHeight = v;
  ZaSmartPtr<ZaDbMText> after = impl->mtext(m, ctx, true, false);
  const ZaGeVector3d o2 = after ? g::getTextBasePointShiftOffset(impl, ctx, type, *after, false, true, false) : ZaGeVector3d();
  text->m_location -= o2 - o1;
}

/// An annotative single-leader text follows its leader at the new height.
void followLeader(ZaDbMLeader* m, ZaDbMLeaderAnnotContextImpl* ctx) {
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  // With several roots, or none, there is no single leader to follow, and the text stays where
  // setTextHeightToContext put it.
  if (!impl->m_enableAnnotationScale || ctx->m_leaderRoots.length() != 1) return;
  if (ZaSmartPtr<ZaDbMText> text = impl->mtext(nullptr, ctx, true, false))
    ZaDbMLeaderGeometry::adjustTextLocationAndBasePoint(m, impl, ctx, *text, true);
}
}  // namespace ZaDbMLeaderContentEditDetail

void ZaDbMLeader::setTextHeight(double height) {
  assertWriteEnabled();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  // Height first, then the leader: followLeader builds its text from the context and must see the
  // new height.
  setTextHeightToContext(this, ctx, height);
  followLeader(this, ctx);
  for (ZaDbMLeaderAnnotContextImpl* other : others(this, ctx)) {
    setTextHeightToContext(this, other, height);
    followLeader(this, other);
  }
  setOverride(kTextHeight);
}

double ZaDbMLeader::textHeight() const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  // Gives back the unscaled height, 125 at scale 50 being 2.5; a scale near zero cannot be divided
  // by, so the stored height is returned as it is.
  return std::fabs(ctx->m_scale) > 1e-10 ? ctx->m_textHeight / ctx->m_scale : ctx->m_textHeight;
}

void ZaDbMLeader::setTextLocation(const ZaGePoint3d& point) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  MLContent_Text* text = textOf(ctx);
  // An entity of text type whose context never had a text gets empty content to hold the place; in
  // other cases without text the call throws.
  if (!text && impl->m_contentType == Style::kMTextContent && !ctx->m_hasMText)
    text = static_cast<MLContent_Text*>(ctx->newContent(Style::kMTextContent));
  if (!text) throw ZaError(eInvalidContext);
  const ZaGePoint3d p = point.orthoProject(ctx->m_plane);
  const ZaGeVector3d delta = p - text->m_location;
  text->m_location = p;
  if (ctx->m_leaderRoots.isEmpty()) return;
  // The landing ends and the base point shift with the text: from (10,5,0) to (12,5,0) each moves
  // by (2,0,0). The other points of the leader lines stay.
  for (ML_LeaderRoot& r : ctx->m_leaderRoots) r.m_lastLeaderPoint += delta;
  ctx->m_contentBasePoint += delta;
}

void ZaDbMLeader::getTextLocation(ZaGePoint3d& point) const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  if (const MLContent_Text* text = textOf(ctx)) {
    point = text->m_location;
    return;
  }
  // The point is set to the origin before throwing. The error tells content of another kind from
  // no content at all.
  point = ZaGePoint3d::kOrigin;
  throw ZaError(ctx->getContent() ? eInvalidContext : eNullPtr);
}

ZaResult ZaDbMLeader::setToleranceLocation(const ZaGePoint3d& point) {
  assertWriteEnabled();
  current(this)->m_planeOrigin = point.orthoProject(mleaderImpl()->m_defaultContext.m_plane);
  return eNotImplementedYet;
}

ZaResult ZaDbMLeader::getToleranceLocation(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = current(this)->m_planeOrigin;
  return eNotImplementedYet;
}

bool ZaDbMLeader::hasContent() const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  const CMLContent* content = ctx->getContent();
  // Both the context's type and the content object are asked. A block counts only with an id, and
  // a text by the context's flag, not by whether its string is empty.
  if (!content || ctx->m_contentType == Style::kNoneContent) return false;
  if (content->m_type == Style::kBlockContent) return !static_cast<const MLContent_Block*>(content)->m_blockId.isNull();
  if (content->m_type == Style::kMTextContent) return ctx->m_hasMText;
  return false;
}

// ----- block content -----

void ZaDbMLeaderImpl::compTransform(MLContent_Block& block) {
  // The product works from right to left: turn about Z, into the plane, scale, then move. With a Z
  // normal, a turn of 90 degrees, scale 2 and location (10,0,0), the point (1,0,0) goes to
  // (0,1,0), (0,2,0) and (10,2,0). A zero normal is taken as Z. getBlockAttributeValue places
  // attributes by the result.
  const ZaGeVector3d n = block.m_normal.isZeroLength() ? ZaGeVector3d::kZAxis : block.m_normal;
  block.m_transform = ZaGeMatrix3d::translation(block.m_location.asVector()) *
                      ZaGeMatrix3d::scaling(block.m_scale3d) * ZaGeMatrix3d::planeToWorld(n) *
                      ZaGeMatrix3d::rotation(block.m_rotation, ZaGeVector3d::kZAxis);
}

void ZaDbMLeaderImpl::setBlockRotation(const ZaDbMLeaderAnnotContextImpl* ctx, MLContent_Block& block, double angle) {
  // For a normal other than Z, getBlockRotation reads a different angle from the one stored. The
  // angle is stored, read back, and the difference added: if 30 degrees reads as 10, then 50 is
  // stored and reads as 30.
  block.m_rotation = angle;
  if (block.m_normal.isEqualTo(ZaGeVector3d::kZAxis) || block.m_normal.isZeroLength()) return;
  // The frame angle the rotation is read less of.
  block.m_rotation += angle - ZaDbMLeaderGeometry::getBlockRotation(ctx, block);
}

void ZaDbMLeaderImpl::updateLabelsFromBlock(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  if (!record || !record->hasAttributeDefinitions()) return;
  // Labels and definitions are matched by position alone, counting only definitions that are not
  // constant. With two labels and three such definitions, the first two labels keep their texts
  // and take the new ids, and a third is added with index 3 and the definition's text.
  std::int16_t n = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = record->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbAttributeDefinition> def = ZaDbAttributeDefinition::cast(it->entity().get());
    if (!def || def->isConstant()) continue;
    if (ZaArray<ML_Label>::size_type(n) < m_labels.length()) {
      m_labels[unsigned(n)].m_attDefId = it->objectId();
    } else {
      ML_Label label;
      label.m_attDefId = it->objectId();
      label.m_text = def->textString();
      label.m_index = std::int16_t(n + 1);
      m_labels.append(label);
    }
    ++n;
  }
}

void ZaDbMLeader::setBlockContentId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  if (id.isNull()) throw ZaError(eNullObjectId);
  ZaDbMLeaderImpl* impl = mleaderImpl();
  // Remembered before the content is replaced, since the content type override is set only when
  // there was no content.
  const std::int16_t was = impl->m_defaultContext.m_contentType;
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  auto* block = static_cast<MLContent_Block*>(ctx->newContent(Style::kBlockContent));
  ctx->m_contentType = Style::kBlockContent;
  ctx->m_hasBlock = true;
  // The entity follows its default context, so its type turns to block here only when that context
  // has it.
  impl->m_contentType = impl->m_defaultContext.m_contentType;
  if (!block) throw ZaError(eNotApplicable);
  block->m_blockId = impl->m_blockContentId = id;
  // At another scale than 1 the block takes the style's block scale times the context's: 2 at
  // scale 10 gives 20. A style that is missing or has an unusable scale counts as 1.
  if (std::fabs(ctx->m_scale - 1.0) > 1e-10) {
    ZaGeScale3d scale(1.0, 1.0, 1.0);
    ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(impl->m_styleId.openObject(ZaDb::kForRead).get());
    if (style && validScale(style->blockScale())) scale = style->blockScale();
    block->m_scale3d = ZaGeScale3d(scale.sx * ctx->m_scale, scale.sy * ctx->m_scale, scale.sz * ctx->m_scale);
  }
  if (was == Style::kNoneContent) setOverride(kContentType);
  setOverride(kBlockContentId);
  // Parallel or zero plane axes give no normal, and Z is used.
  ZaGeVector3d n = ctx->m_planeXAxis.crossProduct(ctx->m_planeYAxis);
  block->m_normal = n.isZeroLength() ? ZaGeVector3d::kZAxis : n.normal();
  // The order matters: the rotation depends on the normal, and the transform is built from normal,
  // rotation, scale and location.
  ZaDbMLeaderImpl::setBlockRotation(ctx, *block, 0.0);
  ZaDbMLeaderImpl::compTransform(*block);
  impl->updateLabelsFromBlock(id);
  if (ctx->m_leaderRoots.isEmpty()) return;
  // Copied by value, because the recompute below can move the root's point.
  const ZaGePoint3d p = ctx->m_leaderRoots[0].m_lastLeaderPoint;
  impl->moveContentAtAttachmentPoint(this, ctx, p, ctx->m_leaderRoots[0].m_doglegDirection, nullptr);
  // A multileader without an id is not laid out here; it keeps the placing just done.
  if (objectId().isNull()) return;
  impl->recompute(this, ctx, 2);
  // Asked again, since the recompute works on the same context and index 0 must still exist.
  if (ctx->m_leaderRoots.isEmpty()) return;
  // Brings block and leader back by the same amount: if the layout moved the point from (10,0,0)
  // to (9,0,0), the block goes 1 along X and the leader ends where it was. The block pointer is
  // used after the recompute, which must therefore keep the content object.
  block->m_location += p - ctx->m_leaderRoots[0].m_lastLeaderPoint;
  ctx->m_leaderRoots[0].m_lastLeaderPoint = p;
}

ZaDbObjectId ZaDbMLeader::blockContentId() const {
  assertReadEnabled();
  // The id is the entity's; the current context only decides whether there is a block to speak of.
  return blockOf(current(this)) ? mleaderImpl()->m_blockContentId : ZaDbObjectId();
}

void ZaDbMLeader::setBlockColor(const ZaCmColor& color) {
  assertWriteEnabled();
  // Kept on both block and entity, because blockColor reads the block first and falls back on the
  // entity when the context has none.
  if (MLContent_Block* block = blockOf(current(this))) block->m_color = color;
  mleaderImpl()->m_blockColor = color;
  setOverride(kBlockColor);
}

ZaCmColor ZaDbMLeader::blockColor() const {
  assertReadEnabled();
  const MLContent_Block* block = blockOf(current(this));
  return block ? block->m_color : mleaderImpl()->m_blockColor;
}

void ZaDbMLeader::setBlockScale(const ZaGeScale3d& scale) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  MLContent_Block* block = blockOf(ctx);
  const double s = ctx->m_scale;
  if (block && ctx->m_blockConnectionType == Style::kConnectExtents) {
    // The block grows about the point where the landing meets it.
    const ZaGeVector3d back = -ctx->m_planeXAxis;
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(this, *block);
    const ZaGeExtents3d e1 = ZaDbMLeaderGeometry::extentsOf(ref.get());
    if (e1.isValidExtents()) {
      // The meeting point is taken before and after scaling and the block moved by the difference.
      // A block 4 wide centred at (0,0) meets the landing at (-2,0); at twice the size it would be
      // (-4,0), so the block moves 2 to the right and the edge is at -2 again.
      const ZaGePoint3d i1 = ZaDbMLeaderGeometry::getBlockIntersectionPoint(ref.get(), e1.center(), back);
      block->m_scale3d = ZaGeScale3d(scale.sx * s, scale.sy * s, scale.sz * s);
      // Built anew, since the first reference was made from the block at its old scale.
      ref = ZaDbMLeaderGeometry::blockReferenceOf(this, *block);
      const ZaGeExtents3d e2 = ZaDbMLeaderGeometry::extentsOf(ref.get());
      if (e2.isValidExtents())
        block->m_location -= ZaDbMLeaderGeometry::getBlockIntersectionPoint(ref.get(), e2.center(), back) - i1;
    }
  }
  // Reached with or without the shift above, so a block with no valid extents, or one joined by
  // its insertion point, is scaled in place.
  if (block) block->m_scale3d = ZaGeScale3d(scale.sx * s, scale.sy * s, scale.sz * s);
  // The entity keeps the unscaled value, the block the value times the context's scale.
  impl->m_blockScale = scale;
  setOverride(kBlockScale);
}

ZaGeScale3d ZaDbMLeader::blockScale() const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  const MLContent_Block* block = blockOf(ctx);
  // Dividing the block's scale is left to the plain case; without a block, for an annotative
  // multileader or at a scale near zero, the entity's unscaled value is the answer.
  if (!block || impl->m_enableAnnotationScale || std::fabs(ctx->m_scale) <= 1e-10) return impl->m_blockScale;
  const double s = ctx->m_scale;
  return ZaGeScale3d(block->m_scale3d.sx / s, block->m_scale3d.sy / s, block->m_scale3d.sz / s);
}

void ZaDbMLeader::setBlockRotation(double angle) {
  assertWriteEnabled();
  setOverride(kBlockRotation);
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  // Kept even when the context has no block, as blockRotation then answers from it.
  impl->m_blockRotationSet = angle;
  MLContent_Block* block = blockOf(ctx);
  if (!block) return;
  const bool extents = ctx->m_blockConnectionType == Style::kConnectExtents;
  // The centre has to be measured before the turn; the block is then shifted so that its centre is
  // back there. A block joined by its insertion point simply turns about that point.
  const ZaGeExtents3d e1 = extents ? impl->getBlockExtents(this, ctx) : ZaGeExtents3d();
  ZaDbMLeaderImpl::setBlockRotation(ctx, *block, angle);
  if (extents) block->m_location -= impl->getBlockExtents(this, ctx).center() - e1.center();
}

double ZaDbMLeader::blockRotation() const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  const MLContent_Block* block = blockOf(ctx);
  // Only a block joined by its extents has its angle read from the content; otherwise the angle
  // last set is returned.
  if (!block || ctx->m_blockConnectionType != Style::kConnectExtents) return mleaderImpl()->m_blockRotationSet;
  return ZaDbMLeaderGeometry::getBlockRotation(ctx, *block);
}

void ZaDbMLeader::setBlockConnectionType(ZaDbMLeaderStyle::BlockConnectionType type) {
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  // Comes before the write check, so setting the type already in force needs no open for write.
  if (ctx->m_blockConnectionType == type) return;
  assertWriteEnabled();
  const std::int16_t was = ctx->m_blockConnectionType;
  ctx->m_blockConnectionType = type;
  setOverride(kBlockConnectionType);
  MLContent_Block* block = blockOf(ctx);
  // The type is kept even if no block can be measured; only the move below is left out.
  if (!block || block->m_blockId.isNull() || !block->m_blockId.openObject(ZaDb::kForRead)) return;
  const ZaGeExtents3d e = impl->getBlockExtents(this, ctx);
  // Half the box width along the plane's X axis, reversed when a single leader's dog-leg points
  // the other way.
  ZaGeVector3d v = ctx->m_planeXAxis * ((e.maxPoint().x - e.minPoint().x) * 0.5);
  if (ctx->m_leaderRoots.length() == 1 &&
      !ZaDbMLeaderGeometry::isOnOneSide(ctx->m_leaderRoots[0].m_doglegDirection, ctx->m_planeXAxis, ctx))
    v = -v;
  // From extents, the insertion point lands on the box edge: centre (3,0) and v (2,0) give (1,0).
  // The other way the near edge goes to the old insertion point: with that at (0,0), the same box
  // moves by -1, its centre is at (2,0) and its edge at 0.
  if (was == Style::kConnectExtents) block->m_location = e.center() - v;
  else block->m_location -= (e.center() - block->m_location) - v;
}

ZaDbMLeaderStyle::BlockConnectionType ZaDbMLeader::blockConnectionType() const {
  assertReadEnabled();
  return Style::BlockConnectionType(current(this)->m_blockConnectionType);
}

void ZaDbMLeaderImpl::adjustBlockConnectionPoint(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx,
                                                 MLContent_Block& block, const ZaDbBlockReference* ref, bool setBase,
                                                 bool setLeaders, bool keep) {
  const ZaGeExtents3d box = ZaDbMLeaderGeometry::extentsOf(ref);
  // An empty box has no centre, so the insertion point takes its place.
  const ZaGePoint3d centre = box.isValidExtents() ? box.center() : block.m_location;
  const ZaGeScale3d& s = block.m_scale3d;
  // A mirrored block counts only when its content type is an override; the test looks at the X and
  // Z factors.
  const bool negative = isOverride(ZaDbMLeader::kContentType) && (s.sx < 0.0 || s.sz < 0.0);
  ZaGeVector3d d = -ctx->m_planeXAxis;
  if (negative && std::fabs(block.m_rotation) <= 1e-10) d = -d;
  const bool extents = ctx->m_blockConnectionType == Style::kConnectExtents;
  if (setBase) {
    ZaGePoint3d base = block.m_location;
    // The base point is where a ray from the centre, or from the insertion point when a dog-leg is
    // on, meets the block. An insertion connection without dog-leg uses the insertion point
    // itself.
    if (extents) base = ZaDbMLeaderGeometry::getBlockIntersectionPoint(ref, centre, d);
    else if (ZaDbMLeaderGeometry::isDoglegEnabled(this, ctx))
      base = ZaDbMLeaderGeometry::getBlockIntersectionPoint(ref, block.m_location, d);
    ctx->m_contentBasePoint = base;
  }
  if (!setLeaders) return;
  const ZaGePoint3d a = extents && box.isValidExtents() ? box.center() : block.m_location;
  // With no dog-leg and an insertion connection, leaders run to the insertion point and the
  // block's outline plays no part.
  const bool direct = !extents && !ZaDbMLeaderGeometry::isDoglegEnabled(this, ctx);
  const bool follow = negative && !d.isParallelTo(ZaGeVector3d::kXAxis) && !d.isParallelTo(ZaGeVector3d::kYAxis) &&
                      (keep || std::fabs(-s.sx - s.sy) > 1e-10);
  for (ML_LeaderRoot& r : ctx->m_leaderRoots) {
    const ZaGeVector3d n = -r.m_doglegDirection;
    const ZaGePoint3d from = direct ? a : ZaDbMLeaderGeometry::getBlockIntersectionPoint(ref, a, n);
    // The leader ends short of the block by the landing distance: a dog-leg of (1,0,0), a meeting
    // point of (10,0,0) and a distance of 0.5 give (9.5,0,0).
    r.m_lastLeaderPoint = from + n * r.m_landingDistance;
    if (direct || !follow) continue;
    // A trial move: the content is attached at the new point to see how far it would go, put back,
    // and the leader shifted instead. If the block would go from (5,0,0) to (4,0,0), the leader
    // moves by (1,0,0).
    const ZaGePoint3d kept = block.m_location;
    moveContentAtAttachmentPoint(object, ctx, r.m_lastLeaderPoint, r.m_doglegDirection, &r);
    const ZaGeVector3d delta = kept - block.m_location;
    block.m_location = kept;
    r.m_lastLeaderPoint += delta;
  }
}

void ZaDbMLeaderImpl::setBlockLocation(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, const ZaGePoint3d& point,
                                       bool setLeaders) {
  MLContent_Block* block = blockOf(ctx);
  if (!block) throw ZaError(eInvalidContext);
  block->m_location = point.orthoProject(ctx->m_plane);
  // Made after the location is stored, because the connection points are measured on this
  // reference.
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(object, *block);
  adjustBlockConnectionPoint(object, ctx, *block, ref.get(), true, setLeaders, true);
}

void ZaDbMLeader::setBlockPosition(const ZaGePoint3d& point) {
  assertWriteEnabled();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  const MLContent_Block* block = blockOf(ctx);
  // The leader ends are reset only for a block whose normal is not Z; otherwise just the base
  // point follows. Without a block the call throws.
  mleaderImpl()->setBlockLocation(this, ctx, point, block && !block->m_normal.isEqualTo(ZaGeVector3d::kZAxis));
}

void ZaDbMLeader::getBlockPosition(ZaGePoint3d& point) const {
  assertReadEnabled();
  const MLContent_Block* block = blockOf(current(this));
  // Two contexts are asked: the default one for the flag and the current one for the block itself.
  if (!mleaderImpl()->m_defaultContext.m_hasBlock || !block) throw ZaError(eInvalidContext);
  point = block->m_location;
}

ZaResult ZaDbMLeader::getBlockAttributeValue(const ZaDbObjectId& definitionId,
                                             ZaSmartPtr<ZaDbAttribute>& attribute) const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  if (definitionId.isNull()) return eInvalidInput;
  // The transform comes from the default context's block, whichever context is current.
  const MLContent_Block* block = blockOf(&impl->m_defaultContext);
  if (!block) return eNotApplicable;
  for (unsigned i = 0; i < impl->m_labels.length(); ++i) {
    const ML_Label& label = impl->m_labels[i];
    if (label.m_attDefId != definitionId) continue;
    ZaSmartPtr<ZaDbAttributeDefinition> def =
        ZaDbAttributeDefinition::cast(definitionId.openObject(ZaDb::kForRead).get());
    if (!def) return eInvalidInput;
    attribute = ZaSmartPtr<ZaDbAttribute>(new ZaDbAttribute, kZaRxObjAttach);
    // The definition fills in the new attribute first, so that the label's text and then the
    // stored field can replace the definition's value.
    attribute->setAttributeFromBlock(def.get(), block->m_transform);
    attribute->setTextString(label.m_text);
    // Fields are numbered from 1, so the label at position 0 uses number 1; setBlockAttributeValue
    // stores them under the same numbers.
    ZaDbMLeaderImpl::copyAttributeField(this, int(i) + 1, attribute.get());
    return eOk;
  }
  return eInvalidInput;
}

// The definition's field, when it has one, is what the value shows: a
// copy evaluated on every occasion is kept on the multileader.
ZaResult ZaDbMLeader::setBlockAttributeValue(const ZaDbObjectId& definitionId, const ZaDbAttribute* attribute) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  if (definitionId.isNull() || !attribute) return eInvalidInput;
  if (!blockOf(current(this))) return eNotApplicable;
  for (unsigned i = 0; i < impl->m_labels.length(); ++i) {
    ML_Label& label = impl->m_labels[i];
    if (label.m_attDefId != definitionId) continue;
    ZaSmartPtr<ZaDbObject> def;
    // A definition that cannot be opened for write only costs the field; the label still takes the
    // text.
    if (definitionId.openObject(def, ZaDb::kForWrite) == eOk && def) {
      ZaDbFieldPtr field =
          ZaDbField::cast(def->getField(ZaString(ZaDbFileLiterals::kTextFieldName), ZaDb::kForRead).get());
      if (ZaDbFieldPtr copy = field ? copyFieldWithChild(field, false) : ZaDbFieldPtr()) {
        copy->setEvaluationOption(0x3F);
        setField(ZaDbMLeaderImpl::attributeFieldName(int(i) + 1), copy.get());
      }
    }
    // Stored whether or not a field was copied, so getBlockAttributeValue has a plain text to
    // give.
    label.m_text = attribute->textString();
    return eOk;
  }
  return eInvalidInput;
}
