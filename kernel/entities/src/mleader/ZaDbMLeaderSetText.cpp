// Giving a multileader a new MText: its properties copied into the text
// content of a context, the paragraph alignment code kept apart from the
// label, the automatic underline of fully underlined attachments, the
// overrides of what now differs from the style, and the content moved so
// that the first connection point stays where it was.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderSetTextDetail {
using Style = ZaDbMLeaderStyle;
bool bare(const ZaString& label) { return label.isEmpty() || label == ZaString(L"\\L"); }
}  // namespace ZaDbMLeaderSetTextDetail
using namespace ZaDbMLeaderSetTextDetail;

std::int16_t ZaDbMLeaderGeometry::extractAlignPrefix(ZaString& text) {
  static const wchar_t* const kPrefixes[] = {L"\\pxql;", L"\\pxqc;", L"\\pxqr;"};
  for (std::int16_t code = 1; code <= 3; ++code) {
    const ZaString prefix(kPrefixes[code - 1]);
    const int at = text.find(prefix.c_str());
    if (at < 0) continue;
    text = text.left(at) + text.mid(at + prefix.getLength());
    return code;
  }
  return 0;
}

ZaString ZaDbMLeaderGeometry::getTextLabelByUndeline(const ZaDbMLeaderImpl* leader,
                                                     const ZaDbMLeaderAnnotContextImpl* ctx, bool keepLeading,
                                                     bool keepEmpty) {
  const auto* text = ctx ? static_cast<const MLContent_Text*>(ctx->getContent(Style::kMTextContent)) : nullptr;
  if (!text) return ZaString();
  ZaString label = text->m_text;
  const ZaString code(L"\\L");
  if (!keepLeading)
    while (label.left(2) == code) label = label.mid(2);
  constexpr std::int16_t kAll = Style::kAttachmentAllLine;
  const std::int16_t left = ctx->m_textLeftAttachmentType, right = ctx->m_textRightAttachmentType;
  if (leader->m_textAttachmentDirection != Style::kAttachmentHorizontal || (left != kAll && right != kAll))
    return label;
  if (keepLeading && keepEmpty && label.isEmpty()) return label;
  const bool onSide = !ctx->m_leaderRoots.isEmpty() &&
                      isOnOneSide(ctx->m_leaderRoots[0].m_doglegDirection, text->m_direction, nullptr);
  const bool put = left == right || ctx->m_leaderRoots.length() != 1 || (onSide && left == kAll) ||
                   (!onSide && right == kAll);
  if (put && label.left(2) != code) label = code + label;
  return label;
}

bool ZaDbMLeaderGeometry::wasResetToNoneTextContext(const ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* ctx,
                                                    MLContent_Text*& content, bool strict) {
  content = static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent));
  if (content) return false;
  CMLContent* kept = ctx->getContent();
  if (ctx->m_contentType != Style::kNoneContent || !kept || kept->m_type != Style::kMTextContent) return false;
  if (strict && leader->m_textAngleType != Style::kAlwaysRightReadingAngle && !leader->m_enableAnnotationScale)
    return false;
  content = static_cast<MLContent_Text*>(kept);
  return true;
}

namespace ZaDbMLeaderSetTextDetail {
/// Takes over the text style of `m`, raising the override where it now
/// differs from the style's.
void takeStyle(ZaDbMLeaderImpl* impl, MLContent_Text& t, const ZaDbMText& m) {
  const ZaDbObjectId s = m.textStyle();
  if (!s.isValid() && !impl->m_textStyleId.isValid()) return;
  if (impl->m_textStyleId.isValid() && s.isValid() && (t.m_textStyleId != s || t.m_textStyleId != impl->m_textStyleId)) {
    if (!impl->isOverride(ZaDbMLeader::kTextStyleId) && !impl->m_styleId.isNull())
      if (ZaSmartPtr<ZaDbMLeaderStyle> style =
              ZaDbMLeaderStyle::cast(impl->m_styleId.openObject(ZaDb::kForRead).get());
          style && style->textStyleId() != s)
        impl->setOverride(ZaDbMLeader::kTextStyleId, true);
    impl->m_textStyleId = s;
  }
  t.m_textStyleId = s;
}

void takeColor(ZaDbMLeaderImpl* impl, MLContent_Text& t, const ZaDbMText& m, bool fresh, bool inDatabase) {
  const ZaCmColor c = m.color();
  if ((t.m_color == c && !(fresh && inDatabase && c.isByLayer())) || (c.isByLayer() && impl->m_textColor == t.m_color))
    return;
  if (c != impl->m_textColor && (!c.isByLayer() || (fresh && inDatabase)))
    impl->setOverride(ZaDbMLeader::kTextColor, true);
  t.m_color = c;
  impl->m_textColor = c;
}

void takeLayout(MLContent_Text& t, const ZaDbMText& m) {
  t.m_flowDirection = std::int16_t(m.flowDirection());
  t.m_lineSpacingFactor = m.lineSpacingFactor();
  t.m_lineSpacingStyle = std::int16_t(m.lineSpacingStyle());
  t.m_width = m.width();
  t.m_useBackgroundColor = m.useBackgroundColorOn();
  t.m_backgroundFill = m.backgroundFillOn();
  t.m_backgroundColor = m.getBackgroundFillColor();
  t.m_backgroundScaleFactor = m.getBackgroundScaleFactor();
  t.m_backgroundTransparency = m.getBackgroundTransparency();
}

/// The new text content of a context that had none; null when none can
/// be made.
MLContent_Text* newText(const ZaDbObject* object, ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx,
                        const ZaDbMText* m) {
  if (ctx->m_hasMText || !m) return nullptr;
  impl->setOverride(ZaDbMLeader::kContentType, true);
  const double current = std::fabs(ctx->m_scale) > 1e-10 ? ctx->m_textHeight / ctx->m_scale : ctx->m_textHeight;
  if (std::fabs(m->textHeight() - current) > 1e-10 || std::fabs(current) <= 1e-10)
    impl->setOverride(ZaDbMLeader::kTextHeight, true);
  impl->m_contentType = Style::kMTextContent;
  auto* t = static_cast<MLContent_Text*>(ctx->newContent(Style::kMTextContent));
  ZaDbDatabase* db = object ? object->database() : nullptr;
  if (t) t->m_color = db ? db->getCECOLOR() : impl->m_textColor;
  return t;
}
}  // namespace ZaDbMLeaderSetTextDetail

void ZaDbMLeaderImpl::setMText(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, const ZaDbMText* m,
                               const ZaDbMLeaderAnnotContextImpl* source) {
  namespace g = ZaDbMLeaderGeometry;
  MLContent_Text* t = nullptr;
  const bool revived = g::wasResetToNoneTextContext(this, ctx, t, true);
  if (revived) {
    ctx->m_contentType = m_contentType = Style::kMTextContent;
    ctx->m_hasMText = true;
  }
  if (!m && m_contentType == Style::kMTextContent && !m_textStyleId.isNull()) {
    if (isOverride(ZaDbMLeader::kTextHeight) && !m_styleId.isNull())
      if (ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(m_styleId.openObject(ZaDb::kForRead).get()))
        ctx->m_textHeight = ctx->m_scale * style->textHeight();
    ctx->newContent(Style::kNoneContent);
    return;
  }
  const bool fresh = !t;
  if (fresh) t = newText(object, this, ctx, m);
  if (!t) throw ZaError(eNullObjectId);
  if (!m) return;
  if (ctx->m_contentType == Style::kNoneContent) ctx->m_contentType = Style::kMTextContent;
  ctx->m_hasMText = true;
  t->m_normal = m->normal();
  if (!source || source == ctx) {
    const bool keepDirection = m_textAngleType == Style::kAlwaysRightReadingAngle && !m_enableDogleg;
    if (!keepDirection) t->m_direction = m->direction();
  }
  takeStyle(this, *t, *m);
  takeColor(this, *t, *m, fresh, object && object->database());
  takeLayout(*t, *m);
  ZaString label = m->contents();
  m_textAlignIPE = g::extractAlignPrefix(label);
  t->m_text = label;
  if (m_textAlignIPE >= 1 && m_textAlignIPE <= 3) m_textAttachmentPoint = m_textAlignIPE;
  t->m_text = g::getTextLabelByUndeline(this, ctx, true, true);
  placeText(object, ctx, *t, *m, source);
}

void ZaDbMLeaderImpl::placeText(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, MLContent_Text& t,
                                const ZaDbMText& m, const ZaDbMLeaderAnnotContextImpl* source) {
  const std::int16_t align = std::int16_t(m.horizontalMode());
  t.m_alignment = std::int16_t(align + 1);
  if (align >= 0 && align <= 2 && (m_textAlignmentType != align || ctx->m_textAlignmentType != align))
    setTextAlignmentType(object, ctx, align);
  double h = m.textHeight();
  if (std::fabs(h) > 1e-10 && source && source != ctx && std::fabs(source->m_scale - ctx->m_scale) > 1e-10 &&
      !static_cast<const ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(&m))->isAnnotative() &&
      std::fabs(source->m_scale) > 1e-10)
    h *= ctx->m_scale / source->m_scale;
  if (h > 1e-10 && std::fabs(h - ctx->m_textHeight) > 1e-10) {
    setOverride(ZaDbMLeader::kTextHeight, true);
    ctx->m_textHeight = h;
  }
  const ZaGePoint3d at = m.location().orthoProject(ctx->m_plane);
  if (ctx->m_leaderRoots.isEmpty()) {
    t.m_location = at;
    ctx->m_contentBasePoint = at;
    return;
  }
  adjustContextToKeepConnectionPoint(object, ctx);
}

bool ZaDbMLeaderGeometry::isMultilineText(const ZaDbMText* text, bool fallback) {
  if (!text) return fallback;
  const ZaString contents = text->contents();
  return contents.find(L"\\P") >= 0 || contents.find(L"\\p") >= 0;
}

bool ZaDbMLeaderGeometry::isUnderlinedText(const ZaDbMText* text, bool fallback) {
  return text ? text->contents().find(L"\\L") >= 0 : fallback;
}

bool ZaDbMLeaderGeometry::useShiftOffsetForBasePoint(const ZaDbMLeaderImpl* leader,
                                                     const ZaDbMLeaderAnnotContextImpl* ctx) {
  if (!leader || !ctx) return false;
  if (leader->m_enableAnnotationScale || leader->m_textAngleType == Style::kAlwaysRightReadingAngle) return false;
  const std::int16_t left = ctx->m_textLeftAttachmentType;
  const bool bottom = left == Style::kAttachmentBottomOfBottom || left == Style::kAttachmentBottomLine ||
                      left == Style::kAttachmentAllLine;
  return !(leader->isOverride(ZaDbMLeader::kTextLeftAttachmentType) && ctx->m_leaderRoots.length() == 1 &&
           isOnOneSide(ctx->m_leaderRoots[0].m_doglegDirection, ctx->m_planeXAxis, nullptr) && bottom);
}
