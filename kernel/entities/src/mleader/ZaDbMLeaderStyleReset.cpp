// A multileader taking its style's values: every property it does not
// override comes from the style into the entity and its own context, and
// the leaders the user placed stay where they were. Also the overall
// scale and the change of style.
#include <cmath>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObjectImpl.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderResetDetail {
using Style = ZaDbMLeaderStyle;
using M = ZaDbMLeader;

bool same(double a, double b) { return std::fabs(a - b) <= 1e-10; }
// Null unless text is the context's current kind, which is how callers learn that this is not a
// text multileader. blockOf makes no such test, so contentKind can ask for a block before the
// context is switched to one.
MLContent_Text* textOf(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return ctx->m_contentType == Style::kMTextContent
             ? static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent))
             : nullptr;
}
MLContent_Block* blockOf(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return static_cast<MLContent_Block*>(ctx->getContent(Style::kBlockContent));
}
// Each factor must be finite and not zero; negative ones pass. The comparison is written negated
// so that a NaN, which fails both tests, is refused too.
bool validScale(const ZaGeScale3d& s) {
  for (double v : {s.sx, s.sy, s.sz})
    if (!(std::fabs(v) > 1e-15 && std::fabs(v) < 1e99)) return false;
  return true;
}
ZaGePoint3d scaledFrom(const ZaGePoint3d& base, const ZaGePoint3d& p, double f) { return base + (p - base) * f; }

/// Lays `ctx` out again with the first connection point kept, moving
/// `content` by what the layout moved it; false when the leader is gone.
bool keepFirstConnection(ZaDbObject* object, ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx,
                         std::int32_t leaderIndex, CMLContent* content) {
  ML_LeaderRoot* root = ZaDbMLeaderImpl::findLeaderRoot(ctx->m_leaderRoots, leaderIndex);
  if (!root) return false;
  const ZaGePoint3d kept = root->m_lastLeaderPoint;
  impl->recompute(object, ctx, 2);
  // The root is found again by its index, because the layout works on this same context and the
  // earlier pointer may no longer point at the leader.
  root = ZaDbMLeaderImpl::findLeaderRoot(ctx->m_leaderRoots, leaderIndex);
  if (!root) return false;
  // If the connection point was at (10,0,0) and the layout put it at (12,0,0), the content moves
  // by (-2,0,0), which keeps the offset between the two that the layout worked out.
  if (content) content->m_location += kept - root->m_lastLeaderPoint;
  root->m_lastLeaderPoint = kept;
  return true;
}
}  // namespace ZaDbMLeaderResetDetail
using namespace ZaDbMLeaderResetDetail;

void ZaDbMLeaderAnnotContextImpl::setScale(ZaDbObject* object, ZaDbMLeaderImpl* impl, double newScale,
                                           bool adjustBlock) {
  if (same(m_scale, 0.0)) return;
  // The sizes in a context are stored already multiplied by its scale, so going from 2 to 6
  // multiplies them by 3. A scale of zero gives no ratio, hence the return above with nothing
  // changed.
  const double f = newScale / m_scale;
  m_scale = newScale;
  m_arrowSize *= f;
  m_textHeight *= f;
  m_landingGap *= f;
  MLContent_Block* block = m_hasBlock ? blockOf(this) : nullptr;
  if (block) block->m_scale3d = ZaGeScale3d(block->m_scale3d.sx * f, block->m_scale3d.sy * f, block->m_scale3d.sz * f);
  MLContent_Text* text = textOf(this);
  const auto n = m_leaderRoots.length();
  for (ZaArray<ML_LeaderRoot>::size_type i = 0; i < n && i < m_leaderRoots.length(); ++i) {
    ML_LeaderRoot& r = m_leaderRoots[i];
    r.m_landingDistance *= f;
    // Positions change only if the factor is not one and there is text, or a block whose move the
    // caller asked for with adjustBlock. Both ZaDbMLeader::setScale and scaleProperties pass
    // false.
    if (same(f, 1.0) || !(text || (block && impl && adjustBlock))) continue;
    if (text) {
      // A lone leader keeps its connection point and the text grows away from it: connection
      // (10,0,0), text (12,0,0) and factor 2 put the text at (14,0,0). With several leaders the
      // content's base point is the fixed centre.
      const ZaGePoint3d b = n > 1 ? m_contentBasePoint : r.m_lastLeaderPoint;
      // These positions are worked out before one of them is assigned, since each would otherwise
      // be scaled from a point that has already moved.
      const ZaGePoint3d cp = scaledFrom(b, r.m_lastLeaderPoint, f), base = scaledFrom(b, m_contentBasePoint, f),
                        at = scaledFrom(b, text->m_location, f);
      const ML_Leader* first = r.m_leaderLines.isEmpty() ? nullptr : &r.m_leaderLines[0];
      // Gap and landing distance already carry the factor, so multiplying by 1 - 1/f gives just
      // their growth: a sum of 10 scaled by 2 is now 20, and 20 * 0.5 = 10.
      if (i + 1 == n && first && ZaDbMLeaderGeometry::isLastVertexByConnectionPoint(r, *first, true) &&
          (!impl || (!impl->isDoglegEnabled(this, first, r, false) &&
                     impl->m_textAttachmentDirection != ZaDbMLeaderStyle::kAttachmentVertical)))
        r.m_lastLeaderPoint += r.m_doglegDirection * ((m_landingGap + r.m_landingDistance) * (1.0 - 1.0 / f));
      // The text and the base point belong to the whole context, not to one leader; scaling them
      // at each root would apply the factor more than once.
      if (i != 0) continue;
      r.m_lastLeaderPoint = cp;
      m_contentBasePoint = base;
      text->m_location = at;
      if (i + 1 != n && impl) {
        keepFirstConnection(object, impl, this, r.m_leaderIndex, text);
        return;
      }
    } else if (i + 1 == n) {
      keepFirstConnection(object, impl, this, r.m_leaderIndex, block);
    }
  }
}

ZaResult ZaDbMLeader::setScale(double scale) {
  if (scale < 1e-10) return eInvalidInput;
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  if (impl->m_enableAnnotationScale) return eInvalidContext;
  // The old scale is still needed for the ratio, so this comes before m_scale is replaced: length
  // 8 at scale 2 becomes 12 at scale 3.
  impl->m_doglegLength = scale / impl->m_scale * impl->m_doglegLength;
  impl->m_scale = scale;
  setOverride(kScale);
  impl->getCurContextData(this, nullptr)->setScale(this, impl, scale, false);
  return eOk;
}

double ZaDbMLeader::scale() const {
  assertReadEnabled();
  return mleaderImpl()->m_enableAnnotationScale ? 0.0 : mleaderImpl()->m_scale;
}

namespace ZaDbMLeaderResetDetail {
void lineProperties(ZaDbMLeaderImpl* e, const ZaDbMLeaderStyle& s) {
  if (!e->isOverride(M::kLeaderLineType)) e->m_leaderLineType = s.leaderLineType();
  if (!e->isOverride(M::kLeaderLineTypeId)) e->m_leaderLineTypeId = s.leaderLineTypeId();
  if (!e->isOverride(M::kLeaderLineWeight)) e->m_leaderLineWeight = s.leaderLineWeight();
  if (!e->isOverride(M::kLeaderLineColor)) e->m_leaderLineColor = s.leaderLineColor();
  if (!e->isOverride(M::kEnableLanding)) e->m_enableLanding = s.enableLanding();
  if (!e->isOverride(M::kEnableDogleg)) e->m_enableDogleg = s.enableDogleg();
}

void scaleProperties(ZaDbObject* object, ZaDbMLeaderImpl* e, const ZaDbMLeaderStyle& s, bool fromStyleChange,
                     const ZaDbObjectId& previous, ZaDbMLeaderAnnotContextImpl* current) {
  ZaDbMLeaderAnnotContextImpl& d = e->m_defaultContext;
  if (!e->isOverride(M::kScale)) {
    const ZaDbDatabase* db = object && object->database() ? object->database() : s.database();
    const double scale = same(s.scale(), 0.0) ? ZaDbMLeaderImpl::paperSpaceScale(db) : s.scale();
    // An overridden arrow size, text height or landing gap is not replaced below, yet it still
    // follows the scale here: 4 at scale 2 becomes 6 at scale 3. The others are set from
    // d.m_scale, so this step must come first.
    d.setScale(object, e, scale, false);
    e->m_scale = scale;
  }
  if (!e->isOverride(M::kDoglegLength)) {
    e->m_doglegLength = s.doglegLength() > 0.0 ? d.m_scale * s.doglegLength() : 0.0;
    // Style length 8 at scale 2 makes m_doglegLength 16; the landing distance is 8 when divided,
    // 16 when not. setMLeaderStyle passes the id of the earlier style and modified passes
    // fromStyleChange, so both store the full 16.
    const bool divide =
        !e->m_enableAnnotationScale && !same(d.m_scale, 0.0) && !fromStyleChange && e->m_styleId == previous;
    for (ML_LeaderRoot& r : d.m_leaderRoots)
      r.m_landingDistance = divide ? e->m_doglegLength / d.m_scale : e->m_doglegLength;
  }
  if (!e->isOverride(M::kArrowSize)) {
    d.m_arrowSize = d.m_scale * s.arrowSize();
    if (current != &d) current->m_arrowSize = current->m_scale * s.arrowSize();
  }
  // Not under the override test: setScale may just have rescaled even an overridden size in the
  // default context, and the entity's copy has to match it.
  e->m_arrowSize = d.m_arrowSize;
  if (!e->isOverride(M::kTextHeight)) d.m_textHeight = d.m_scale * s.textHeight();
  if (!e->isOverride(M::kLandingGap)) d.m_landingGap = d.m_scale * s.landingGap();
}

/// The style's text angle kind; true when turning the text to it moved it.
bool textAngle(ZaDbObject* object, ZaDbMLeaderImpl* e, const ZaDbMLeaderStyle& s) {
  if (e->isOverride(M::kTextAngleType)) return false;
  const std::int16_t old = e->m_textAngleType;
  e->m_textAngleType = s.textAngleType();
  // lineProperties has already stored the dogleg switch, so passing it as the old value makes the
  // turn see a change of angle kind only. The new kind is read from the entity and must be set
  // before this call.
  return old != e->m_textAngleType &&
         e->adjustByTextAngleType(object, e->getCurContextData(object, nullptr), old, e->m_enableDogleg);
}

/// The text values; true when the text angle kind moved the text.
bool textProperties(ZaDbObject* object, ZaDbMLeaderImpl* e, const ZaDbMLeaderStyle& s, MLContent_Text* text) {
  ZaDbMLeaderAnnotContextImpl& d = e->m_defaultContext;
  if (!e->isOverride(M::kArrowSymbolId)) e->m_arrowSymbolId = s.arrowSymbolId();
  if (!e->isOverride(M::kTextStyleId)) {
    e->m_textStyleId = s.textStyleId();
    if (text) text->m_textStyleId = s.textStyleId();
  }
  const bool turned = textAngle(object, e, s);
  if (!e->isOverride(M::kTextColor)) {
    e->m_textColor = s.textColor();
    if (text) text->m_color = s.textColor();
  }
  if (!e->isOverride(M::kEnableFrameText)) e->m_enableFrameText = s.enableFrameText();
  if (!e->isOverride(M::kTextAttachmentDirection)) {
    e->m_textAttachmentDirection = s.textAttachmentDirection();
    bool changed = false;
    for (ML_LeaderRoot& r : d.m_leaderRoots) {
      // Compared before the assignment wipes out the difference. One leader that differs is enough
      // for a layout; if they all had this direction, none is run.
      changed = changed || r.m_attachmentDirection != e->m_textAttachmentDirection;
      r.m_attachmentDirection = e->m_textAttachmentDirection;
    }
    if (changed) e->recompute(object, &d, 0);
  }
  if (!e->isOverride(M::kTextLeftAttachmentType)) d.m_textLeftAttachmentType = s.textAttachmentType(Style::kLeftLeader);
  if (!e->isOverride(M::kTextRightAttachmentType))
    d.m_textRightAttachmentType = s.textAttachmentType(Style::kRightLeader);
  if (!e->isOverride(M::kTextTopAttachmentType)) d.m_textTopAttachmentType = s.textAttachmentType(Style::kTopLeader);
  if (!e->isOverride(M::kTextBottomAttachmentType))
    d.m_textBottomAttachmentType = s.textAttachmentType(Style::kBottomLeader);
  if (!e->isOverride(M::kTextAlignmentType)) d.m_textAlignmentType = e->m_textAlignmentType = s.textAlignmentType();
  if (!e->isOverride(M::kBlockConnectionType)) d.m_blockConnectionType = s.blockConnectionType();
  if (!e->isOverride(M::kExtendLeaderToText)) e->m_extendLeaderToText = s.extendLeaderToText();
  return turned;
}

/// The block values; true when the block content is to take them.
bool blockProperties(ZaDbMLeaderImpl* e, const ZaDbMLeaderStyle& s, bool fromStyleChange) {
  // A kind that is not overridden may become a block in contentKind, so the block values are taken
  // even while the entity holds text. contentKind reads m_blockContentId and has to run after
  // this.
  if (e->isOverride(M::kContentType) && e->m_contentType != Style::kBlockContent) return false;
  bool refresh = false;
  if (!e->isOverride(M::kBlockContentId)) e->m_blockContentId = s.blockId();
  if (!e->isOverride(M::kBlockScale) && validScale(s.blockScale())) {
    e->m_blockScale = s.blockScale();
    refresh = fromStyleChange;
  }
  if (!e->isOverride(M::kBlockColor)) e->m_blockColor = s.blockColor();
  if (!e->isOverride(M::kBlockRotation)) e->m_blockRotation = s.blockRotation();
  return refresh;
}

/// The style's kind of content; true when a new content object was made.
bool contentKind(ZaDbObject* object, ZaDbMLeaderImpl* e, const ZaDbMLeaderStyle& s, bool fromStyleChange,
                 const ZaDbObjectId& previous) {
  if (e->isOverride(M::kContentType)) return false;
  ZaDbMLeaderAnnotContextImpl& d = e->m_defaultContext;
  const std::int16_t type = s.contentType();
  e->m_contentType = type;
  const bool resident = object && !object->objectId().isNull();
  const bool noLeaders = d.m_leaderRoots.isEmpty();
  // In these cases the kind is recorded on the entity but the context gets no content object. The
  // result is true all the same; refreshBlock then returns at once if the context holds no block.
  if ((type == Style::kBlockContent && !blockOf(&d) && !resident && e->m_blockContentId.isNull()) ||
      (noLeaders && type == Style::kMTextContent && !d.getContent(Style::kMTextContent)) ||
      (noLeaders && type == Style::kBlockContent && !blockOf(&d) &&
       (fromStyleChange || (ZaDbMLeaderCompat::blockStyleRule() && e->m_styleId != previous && previous.isNull()))))
    return true;
  const CMLContent* before = d.getContent();
  d.newContent(type);
  d.m_contentType = type;
  if (noLeaders && type == Style::kMTextContent) d.m_contentBasePoint = ZaGePoint3d(-s.landingGap(), 0, 0);
  // Only content that newContent really exchanged is moved to the first leader; an object that was
  // already in place keeps its position.
  if (!noLeaders && d.getContent() != before)
    e->moveContentAtAttachmentPoint(object, &d, d.m_leaderRoots[0].m_lastLeaderPoint,
                                    d.m_leaderRoots[0].m_doglegDirection, nullptr);
  return true;
}

void refreshBlock(ZaDbObject* object, ZaDbMLeaderImpl* e, ZaDbMLeaderAnnotContextImpl* current) {
  MLContent_Block* block = blockOf(&e->m_defaultContext);
  if (!block) return;
  e->updateLabelsFromBlock(e->m_blockContentId);
  block->m_color = e->m_blockColor;
  block->m_blockId = e->m_blockContentId;
  // Built from the entity's values instead of multiplying what is there, so repeated calls do not
  // compound: block scale 1.5 at overall scale 2 gives 3 each time.
  block->m_scale3d = ZaGeScale3d(e->m_blockScale.sx * e->m_scale, e->m_blockScale.sy * e->m_scale,
                                 e->m_blockScale.sz * e->m_scale);
  if (current->m_leaderRoots.length() == 1 && object && !object->objectId().isNull())
    keepFirstConnection(object, e, current, current->m_leaderRoots[0].m_leaderIndex, blockOf(current));
}

void defaultText(ZaDbObject* object, ZaDbMLeaderImpl* e, const ZaDbMLeaderStyle& s) {
  ZaDbMLeaderAnnotContextImpl& d = e->m_defaultContext;
  if (e->isOverride(M::kDefaultMText) || d.m_contentType != Style::kMTextContent || !d.getContent()) return;
  ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(s.defaultMText().get());
  if (!m) return;
  // setMText may move or replace the content, so the position is saved here and written back to
  // whatever content the context holds afterwards.
  const ZaGePoint3d at = d.getContent()->m_location;
  if (d.m_textHeight > 1e-10) m->setTextHeight(d.m_textHeight);
  m->setWidth(d.m_scale * m->width());
  e->setMText(object, &d, m.get(), &d);
  if (CMLContent* c = d.getContent()) c->m_location = at;
}
}  // namespace ZaDbMLeaderResetDetail

void ZaDbMLeaderImpl::resetStyle(ZaDbObject* object, bool fromStyleChange, const ZaDbObjectId& previous) {
  bool keep = !previous.isNull();
  ZaSmartPtr<ZaDbObject> opened;
  if (m_styleId.isNull() || m_styleId.openObject(opened, ZaDb::kForRead) != eOk || !opened) return;
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(opened.get());
  if (!style) throw ZaError(eNotThatKindOfClass);
  ZaDbMLeaderAnnotContextImpl* current = getCurContextData(object, nullptr);
  MLContent_Text* text = textOf(current);
  // Has to compare the annotative flag before the next line overwrites it. With keep false the
  // loop at the end, which holds the connection points in place, is skipped.
  if (!text || (!fromStyleChange && m_enableAnnotationScale != style->annotative())) keep = false;
  if (!fromStyleChange) m_enableAnnotationScale = style->annotative();
  lineProperties(this, *style);
  scaleProperties(object, this, *style, fromStyleChange, previous, current);
  // A turn has already run its own layout and placed the connection point, so the loop at the end
  // must not do it again.
  if (textProperties(object, this, *style, text)) keep = false;
  bool refresh = blockProperties(this, *style, fromStyleChange);
  // contentKind stands on the left of the || so that it runs even when blockProperties has already
  // asked for a refresh.
  refresh = contentKind(object, this, *style, fromStyleChange, previous) || refresh;
  if (refresh) refreshBlock(object, this, current);
  defaultText(object, this, *style);
  if (!keep) return;
  // True only when one readable style was exchanged for another; an edit of the same style keeps
  // the text's alignment to the base point out of the loop below.
  const bool hadStyle = !fromStyleChange && ZaDbMLeaderStyle::cast(previous.openObject(ZaDb::kForRead).get());
  for (ZaDbMLeaderAnnotContextImpl* ctx : contextDataList(object)) {
    if (ctx->m_leaderRoots.isEmpty()) continue;
    MLContent_Text* t = textOf(ctx);
    if (keepFirstConnection(object, this, ctx, ctx->m_leaderRoots[0].m_leaderIndex, t) && t && hadStyle)
      ZaDbMLeaderGeometry::adjustTextAligmentToContextBasePoint(this, ctx, nullptr, false);
  }
}

void ZaDbMLeader::setMLeaderStyle(const ZaDbObjectId& id) {
  ZaDbMLeaderImpl* impl = mleaderImpl();
  if (id == impl->m_styleId) return;
  // Reactors are kept by object id, so an object without one cannot be registered. The link moves
  // from the old style to the new one, and modified relies on it to hear of later edits.
  if (!isNewObject() && !objectId().isNull()) {
    ZaSmartPtr<ZaDbObject> style;
    if (!impl->m_styleId.isNull() && impl->m_styleId.openObject(style, ZaDb::kForWrite) == eOk && style)
      style->removePersistentReactor(objectId());
    if (!id.isNull() && id.openObject(style, ZaDb::kForWrite) == eOk && style) style->addPersistentReactor(objectId());
  }
  assertWriteEnabled();
  const ZaDbObjectId previous = impl->m_styleId;
  impl->m_styleId = id;
  impl->resetStyle(this, false, previous);
  // Comes last, so the empty id is already stored when the caller sees the error. resetStyle
  // returns at once for a null id, and the values taken from the earlier style remain.
  if (id.isNull()) throw ZaError(eNullObjectId);
}

// Only a change of its own style that matters to the layout resets the
// multileader; not while the drawing loads or converts, nor a change that
// undo plays back.
void ZaDbMLeader::modified(const ZaDbObject* object) {
  assertNotifyEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  if (!object || isNewObject() || object->objectId() != impl->m_styleId) return;
  ZaDbDatabase* db = database();
  if (db && (db->isDatabaseLoading() || ZaDbDatabaseImpl::getImpl(db)->isDatabaseConverting())) return;
  if (ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kUndoing)) return;
  if (!ZaDbMLeaderStyleImpl::isModifiedForRecompute(object)) return;
  ZaSmartPtr<ZaDbObject> opened;
  if (!isWriteEnabled() && (objectId().openObject(opened, ZaDb::kForWrite) != eOk || !opened)) return;
  // The write-opened pointer is used from here on, and opened keeps it open until the return. When
  // the object was writable already, opened is null and this serves directly.
  ZaDbMLeader* self = opened ? ZaDbMLeader::cast(opened.get()).get() : this;
  if (!self) return;
  self->assertWriteEnabled();
  self->mleaderImpl()->resetStyle(self, true, self->mleaderImpl()->m_styleId);
}
