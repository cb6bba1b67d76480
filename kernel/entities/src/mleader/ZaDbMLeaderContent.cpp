// The MText a multileader's text content stands for: built anew for each
// caller from the context's content, with the text colour the style or
// the entity gives, the underline code of fully underlined attachments and
// the alignment prefix of the paragraph.
#include <cmath>

#include <cstdio>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMLeaderContentDetail {
// A null text means no prefix, and an attachment of 0 means the MText keeps the one it has.
struct Prefix {
  const wchar_t* text;
  int attachment;
};
/// The paragraph alignment put before the contents, by its selector.
Prefix prefixOf(std::int16_t selector) {
  // Selector 2 gives \pxqc; with attachment 2, while selector 4 gives \pxqj; and leaves the
  // attachment alone. A value outside 1 to 5 gives neither.
  switch (selector) {
    case 1: return {L"\\pxql;", 1};
    case 2: return {L"\\pxqc;", 2};
    case 3: return {L"\\pxqr;", 3};
    case 4: return {L"\\pxqj;", 0};
    case 5: return {L"\\pxqd;", 0};
    default: return {nullptr, 0};
  }
}

// The text's own colour is the start; without the text colour override the style's colour takes
// its place if the style opens. A result of ByLayer or ByBlock is then resolved to the entity's
// colour, so a ByLayer text on a red multileader comes out red.
ZaCmColor textColorOf(const ZaDbMLeaderImpl* impl, const MLContent_Text& text, const ZaDbEntity* entity) {
  ZaCmColor c = text.m_color;
  if (!impl->isOverride(ZaDbMLeader::kTextColor) && !impl->m_styleId.isNull()) {
    ZaSmartPtr<ZaDbObject> obj;
    if (impl->m_styleId.openObject(obj, ZaDb::kForRead) == eOk)
      if (ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(obj.get())) c = style->textColor();
  }
  // An entity with index 257 has no colour to lend, so the text keeps its own, and a none colour
  // turns into index 256.
  const bool entityNone = entity && entity->colorIndex() == 257;
  if ((!c.isByLayer() && !c.isByBlock()) || entityNone) {
    if (c.isNone()) c.setColorIndex(256);
    return c;
  }
  return entity ? entity->color() : c;
}

// Underlining needs a horizontal attachment direction value of 0, some text, and at least one side
// attached with the all-line type.
bool wantsUnderline(const ZaDbMLeaderImpl* impl, const ZaDbMLeaderAnnotContextImpl* ctx, const MLContent_Text& t) {
  constexpr std::int16_t kAll = ZaDbMLeaderStyle::kAttachmentAllLine;
  if (impl->m_textAttachmentDirection != 0 || t.m_text.isEmpty()) return false;
  if (ctx->m_textLeftAttachmentType != kAll && ctx->m_textRightAttachmentType != kAll) return false;
  // Contents that already begin with the underline code must not get a second one.
  if (t.m_text.left(2) == ZaString(L"\\L")) return false;
  // The test above let at least one all-line side through, so equal types here mean both sides are
  // all-line.
  if (ctx->m_textLeftAttachmentType == ctx->m_textRightAttachmentType && ctx->m_leaderRoots.length() > 1) return true;
  if (ctx->m_leaderRoots.isEmpty()) return false;
  // The first root decides the side: a dog-leg along the text direction, such as (1,0,0) against
  // (1,0,0), has a dot product of 1 and uses the left type; an opposite one uses the right type.
  const bool sameSide = ctx->m_leaderRoots[0].m_doglegDirection.dotProduct(t.m_direction) >= 0.0;
  return sameSide ? ctx->m_textLeftAttachmentType == kAll : ctx->m_textRightAttachmentType == kAll;
}

/// A column type outside none, static and dynamic (a damaged file's) lays
/// the text out without columns.
void setColumns(ZaDbMText* m, const MLContent_Text& t) {
  if (t.m_columnType < 1 || t.m_columnType > 2) return;
  m->setColumnType(ZaDbMText::ColumnType(t.m_columnType));
  m->setColumnFlowReversed(t.m_columnFlowReversed);
  m->setColumnWidth(t.m_columnWidth);
  const auto count = std::int32_t(t.m_columnSizes.length());
  if (t.m_columnType == 2) {
    m->setDynamicColumns(t.m_columnWidth, t.m_columnGutter, t.m_columnAutoHeight);
    // With automatic height the stored sizes are not applied; otherwise the column count is the
    // number of stored sizes, and it is set before the height of each column.
    if (t.m_columnAutoHeight) return;
    m->setColumnCount(count);
    for (std::int32_t i = 0; i < count; ++i) m->setColumnHeight(std::int16_t(i), t.m_columnSizes[unsigned(i)]);
  } else if (t.m_columnType == 1) {
    m->setStaticColumns(t.m_columnWidth, t.m_columnGutter, count);
  }
}

void setBackground(ZaDbMText* m, const MLContent_Text& t) {
  m->setBackgroundFillColor(t.m_backgroundColor);
  // A factor of zero or less is not passed on, so the new MText keeps its own.
  if (t.m_backgroundScaleFactor > 0.0) m->setBackgroundScaleFactor(t.m_backgroundScaleFactor);
  m->setBackgroundTransparency(t.m_backgroundTransparency);
  m->setUseBackgroundColor(t.m_useBackgroundColor);
  m->setBackgroundFill(t.m_backgroundFill);
}

void setLayout(ZaDbMText* m, const MLContent_Text& t, const ZaDbMLeaderAnnotContextImpl* ctx) {
  // Stored alignments 1 to 3 become modes 0 to 2, so 3 gives mode 2. Here and below, values out of
  // range or near zero are skipped and the new MText's settings stand.
  if (t.m_alignment >= 1 && t.m_alignment <= 3) m->setHorizontalMode(ZaDb::TextHorzMode(t.m_alignment - 1));
  if (ctx->m_textHeight > 1e-10) m->setTextHeight(ctx->m_textHeight);
  if (t.m_flowDirection >= 1 && t.m_flowDirection <= 5) m->setFlowDirection(ZaDbMText::FlowDirection(t.m_flowDirection));
  m->setLineSpacingFactor(t.m_lineSpacingFactor);
  if (t.m_lineSpacingStyle == 1 || t.m_lineSpacingStyle == 2)
    m->setLineSpacingStyle(ZaDb::LineSpacingStyle(t.m_lineSpacingStyle));
  if (std::fabs(t.m_width) > 1e-10) m->setWidth(t.m_width);
}

void setContents(ZaDbMText* m, const ZaDbMLeaderImpl* impl, const ZaDbMLeaderAnnotContextImpl* ctx,
                 const MLContent_Text& t, bool addUnderline, bool skipAlignPrefix) {
  ZaString text = t.m_text;
  // The underline code goes in before the alignment prefix is added in front, so selector 2 with
  // both gives \pxqc;\L and then the text.
  if (addUnderline && wantsUnderline(impl, ctx, t)) text = ZaString(L"\\L") + text;
  if (!skipAlignPrefix) {
    int attachment = int(m->attachment());
    const Prefix p = prefixOf(impl->m_textAlignIPE);
    if (p.text) {
      text = ZaString(p.text) + text;
      if (p.attachment) attachment = p.attachment;
      // An attachment point of 1 to 3 on the entity wins over the prefix's, but only when there is
      // a prefix: selector 2 with point 3 ends at attachment 3.
      if (impl->m_textAttachmentPoint >= 1 && impl->m_textAttachmentPoint <= 3) attachment = impl->m_textAttachmentPoint;
    }
    if (attachment != int(m->attachment())) m->setAttachment(ZaDbMText::AttachmentPoint(attachment));
  }
  m->setContents(text);
}
}  // namespace ZaDbMLeaderContentDetail

ZaSmartPtr<ZaDbMText> ZaDbMLeaderImpl::mtext(const ZaDbObject* entity, ZaDbMLeaderAnnotContextImpl* ctx,
                                             bool addUnderline, bool skipAlignPrefix) const {
  using namespace ZaDbMLeaderContentDetail;
  // Null is the answer for a missing context or one without text content, so callers must test the
  // result.
  if (!ctx) return ZaSmartPtr<ZaDbMText>();
  auto* text = static_cast<MLContent_Text*>(ctx->getContent(ZaDbMLeaderStyle::kMTextContent));
  bool madeForCall = false;
  // The entity is marked as having text but this context holds none: content is made in the
  // context for this call only. The clearContent call near the end takes it away again, so a
  // return added in between would leave it behind.
  if (!text && m_contentType == 2 && !ctx->m_hasMText && m_mtextSet && !m_enableAnnotationScale) {
    text = static_cast<MLContent_Text*>(ctx->newContent(ZaDbMLeaderStyle::kMTextContent));
    madeForCall = true;
  } else if (!text && ctx->m_contentType == 0 && ctx->getContent() && ctx->getContent()->m_type == 2) {
    // The context's own type reads 0, yet the content it holds calls itself type 2; the content is
    // believed.
    text = static_cast<MLContent_Text*>(ctx->getContent());
  }
  if (!text) return ZaSmartPtr<ZaDbMText>();
  // May be null, as when followLeader passes no entity; then no layer is set and no entity colour
  // is used.
  const auto* ent = ZaDbEntity::cast(entity).get();
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  // A zero-length normal or direction cannot orient the text, so the new MText's own is kept.
  if (text->m_normal.length() > 1e-12) m->setNormal(text->m_normal);
  if (text->m_direction.length() > 1e-12) m->setDirection(text->m_direction);
  m->setLocation(text->m_location);
  m->setTextStyle(text->m_textStyleId);
  m->setColor(textColorOf(this, *text, ent));
  setLayout(m.get(), *text, ctx);
  setContents(m.get(), this, ctx, *text, addUnderline, skipAlignPrefix);
  setBackground(m.get(), *text);
  if (ent) m->setLayer(ent->layerId());
  setColumns(m.get(), *text);
  if (madeForCall) ctx->clearContent();
  return m;
}

// The field of each attribute value lives on the multileader under a
// numbered name.
ZaString ZaDbMLeaderImpl::attributeFieldName(int number) {
  // swprintf wants the buffer size in wide characters, not bytes, hence the division; the name has
  // room for 39 characters and the terminator. Callers pass the label's position plus one.
  wchar_t name[40];
  std::swprintf(name, sizeof name / sizeof *name, ZaDbFileLiterals::kMLeaderAttributeFieldFormat, number);
  return ZaString(name);
}

bool ZaDbMLeaderImpl::copyAttributeField(const ZaDbObject* entity, int number, ZaDbAttribute* attribute) {
  // Puts a copy on the attribute, so the field stored on the entity stays where it is. False means
  // nothing was attached and the attribute's text stands as it was.
  if (!entity || !attribute) return false;
  ZaDbFieldPtr field = ZaDbField::cast(entity->getField(attributeFieldName(number), ZaDb::kForRead).get());
  ZaDbFieldPtr copy = field ? copyFieldWithChild(field, false) : ZaDbFieldPtr();
  if (!copy) return false;
  attribute->setField(ZaString(ZaDbFileLiterals::kTextFieldName), copy.get());
  return true;
}
