// The leaders brought back onto the content after its attachment changed,
// and the underline code that an all-line attachment asks for.
#include <algorithm>
#include <cmath>

#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderAdjustDetail {
using Style = ZaDbMLeaderStyle;
namespace g = ZaDbMLeaderGeometry;
const ZaString kUnderline(L"\\L");

ZaGeVector3d turnedUp(const ZaGeVector3d& v, const ZaGeVector3d& normal) {
  ZaGeVector3d up = v;
  up.rotateBy(1.5707963267948966, normal);
  return up.length() > 1e-12 ? up.normal() : up;
}

bool hasSide(ZaDbMLeaderAnnotContextImpl* ctx, Style::LeaderDirectionType type) {
  return g::findLeaderRootByDirType(ctx, type) != nullptr;
}

/// The two ends of the text's near and far edges along the landing.
bool textEdges(const ZaDbObject* object, const ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* ctx,
               std::int16_t attach, ZaGePoint3d& p1, ZaGePoint3d& p2) {
  ZaSmartPtr<ZaDbMText> text = leader->mtext(object, ctx, true, false);
  if (!text) return false;
  const ZaGeVector3d d = text->direction();
  const double gap = g::landingGapHorizontal(ctx), fw = g::getMTextFieldWidth(object, text.get());
  p1 = ctx->m_contentBasePoint;
  ZaGeVector3d v = ctx->m_planeXAxis;
  if (g::isMTextCtxSingleLine(object, leader, ctx)) {
    if (leader->m_textAngleType == Style::kInsertAngle) {
      v = d;
      if (!ctx->m_leaderRoots.isEmpty() && ctx->directionType(ctx->m_leaderRoots[0]) != Style::kLeftLeader) v = -v;
    } else if (leader->m_textAngleType == Style::kAlwaysRightReadingAngle) {
      v = d;
    }
  }
  ZaGeVector3d up = turnedUp(v, ctx->m_plane.normal());
  if (attach != Style::kAttachmentHorizontal) {
    p2 = p1 + up * g::getMTextAdjustedHeight(object, leader, ctx);
    return true;
  }
  p2 = p1 + v * (2.0 * gap + fw);
  const ZaGeVector3d o = g::getMTextShiftOffsetByTextAttachmentType(object, leader, ctx, ctx->m_textRightAttachmentType) -
                         g::getMTextShiftOffsetByTextAttachmentType(object, leader, ctx, ctx->m_textLeftAttachmentType);
  if (o.dotProduct(up) <= 0.0) up = -up;
  p2 -= up * o.length();
  return true;
}

/// Every leading underline code cut off.
ZaString withoutLeadingUnderlines(ZaString text) {
  while (text.left(2) == kUnderline) text = text.mid(2);
  return text;
}
}  // namespace ZaDbMLeaderAdjustDetail
using namespace ZaDbMLeaderAdjustDetail;

void ZaDbMLeaderGeometry::adjustLeaderLine(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                           ZaDbMLeaderAnnotContextImpl* ctx) {
  if (!leader || !ctx) return;
  const std::int16_t attach = attachmentDirection(leader, ctx);
  ZaGePoint3d p1, p2;
  if (ctx->m_contentType == Style::kBlockContent) {
    if (!getBlockBoundIntersects(object, leader, ctx, p1, p2, false)) return;
  } else if (ctx->m_contentType == Style::kMTextContent && ctx->getContent(Style::kMTextContent)) {
    if (!textEdges(object, leader, ctx, attach, p1, p2)) return;
  } else {
    if (!getContentBasePointByLastPoint(object, leader, ctx, p1, nullptr)) return;
    p2 = p1;
    ctx->m_contentBasePoint = p1;
  }
  const ZaGeVector3d delta = p2 - p1;
  for (ML_LeaderRoot& root : ctx->m_leaderRoots) {
    if (!root.m_hasLastLeaderPoint) continue;
    const ZaGePoint3d q = delta.dotProduct(root.m_doglegDirection) <= 0.0 ? p2 : p1;
    if (root.m_attachmentDirection == Style::kAttachmentHorizontal && std::fabs(root.m_landingDistance) > 1e-8)
      root.setLastLeaderPoint(q - root.m_doglegDirection * root.m_landingDistance);
  }
}

bool ZaDbMLeaderGeometry::adjustByTextAttachmentType(ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                                     ZaDbMLeaderAnnotContextImpl* ctx) {
  if (!object || !leader || !ctx) return false;
  auto* content = static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent));
  ZaSmartPtr<ZaDbMText> text = leader->mtext(object, ctx, false, false);
  if (!text || !content) return true;
  if (!text->direction().isParallelTo(ZaGeVector3d::kXAxis) || std::fabs(content->m_rotation) > 1e-10) return false;
  const std::int16_t left = ctx->m_textLeftAttachmentType, right = ctx->m_textRightAttachmentType;
  bool anyAll = left == Style::kAttachmentAllLine || right == Style::kAttachmentAllLine;
  bool need = (hasSide(ctx, Style::kLeftLeader) && left == Style::kAttachmentAllLine) ||
              (hasSide(ctx, Style::kRightLeader) && right == Style::kAttachmentAllLine);
  if (leader->m_enableFrameText) need = false;
  ZaSmartPtr<ZaDbField> field =
      ZaDbField::cast(object->getField(ZaDbFileLiterals::kTextFieldName, ZaDb::kForWrite).get());
  const ZaString before = field ? field->getFieldCode(2) : content->m_text;
  ZaString after = before;
  if (!anyAll && after.left(2) == kUnderline) anyAll = true;
  if (anyAll || need) after = withoutLeadingUnderlines(after);
  if (need) after = kUnderline + after;
  if (after != before) {
    if (field) field->setFieldCode(after, 0x80, nullptr);
    else content->m_text = after;
  }
  content->m_location = getMTextLocationByContentBasePoint(object, leader, ctx, nullptr, ctx->m_contentBasePoint);
  adjustLeaderLine(object, leader, ctx);
  return true;
}

void ZaDbMLeaderGeometry::adjustTextAligmentToContextBasePoint(const ZaDbMLeaderImpl* leader,
                                                               ZaDbMLeaderAnnotContextImpl* ctx, ZaDbMText* text,
                                                               bool halve) {
  if (!leader || !ctx || leader->m_textAttachmentDirection != Style::kAttachmentHorizontal) return;
  const auto* content = static_cast<const MLContent_Text*>(ctx->getContent(Style::kMTextContent));
  if (!content) return;
  ZaSmartPtr<ZaDbMText> own;
  if (!text) own = leader->mtext(nullptr, ctx, true, false), text = own.get();
  if (!text) return;
  const std::int16_t type = ctx->m_leaderRoots.isEmpty()
                                ? ctx->m_textLeftAttachmentType
                                : getStyleLeftRightAttachmentType(leader, ctx, ctx->m_leaderRoots[0], *text, nullptr);
  if (leader->m_textAngleType != Style::kInsertAngle)
    ctx->m_contentBasePoint =
        content->m_location + getTextBasePointShiftOffset(leader, ctx, type, *text, halve, true, false);
}

bool ZaDbMLeaderGeometry::adjustTextLocationAndBasePoint(ZaDbObject* object, ZaDbMLeaderImpl* leader,
                                                         ZaDbMLeaderAnnotContextImpl* ctx, const ZaDbMText& text,
                                                         bool force) {
  auto* content = ctx ? static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent)) : nullptr;
  if (!object || !leader || !content) return false;
  if (!text.direction().isParallelTo(ZaGeVector3d::kXAxis) || std::fabs(content->m_rotation) > 1e-10 ||
      leader->m_textAngleType != Style::kHorizontalAngle)
    return false;
  ZaGePoint3d base;
  bool single = false;
  if (!getContentBasePointByLastPoint(object, leader, ctx, base, &single)) return false;
  const ZaGePoint3d at = getMTextLocationByContentBasePoint(object, leader, ctx, nullptr, base);
  bool keep = false;
  if (!single && !leader->m_enableAnnotationScale && content->m_direction.isParallelTo(ZaGeVector3d::kXAxis)) {
    single = true;
    keep = ctx->m_leaderRoots.length() == 1;
  } else if (!single && leader->m_enableAnnotationScale) {
    single = text.contents().isEmpty() || force;
  }
  if (!single) return false;
  ctx->m_contentBasePoint = base;
  content->m_location = at;
  if (keep) leader->adjustContextToKeepConnectionPoint(object, ctx);
  return true;
}

namespace ZaDbMLeaderAdjustDetail {
ZaGeVector3d offsetOf(const ZaDbObject* object, const ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* ctx,
                      std::int16_t type) {
  return g::getMTextShiftOffsetByTextAttachmentType(object, leader, ctx, type);
}

/// The right side's underline start: across to the right attachment line,
/// or onto the landing of a single leader.
ZaGePoint3d rightStart(const ZaDbObject* object, const ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* ctx,
                       ZaGePoint3d p) {
  const std::int16_t right = ctx->m_textRightAttachmentType;
  ZaGeVector3d s = offsetOf(object, leader, ctx, ctx->m_textLeftAttachmentType) - offsetOf(object, leader, ctx, right);
  const ML_LeaderRoot* root = ctx->m_leaderRoots.length() == 1 && !s.isZeroLength() ? &ctx->m_leaderRoots[0] : nullptr;
  const auto* content = static_cast<const MLContent_Text*>(ctx->getContent(Style::kMTextContent));
  if (root && root->m_attachmentDirection == Style::kAttachmentHorizontal && right == Style::kAttachmentAllLine) {
    ZaSmartPtr<ZaDbMText> bare = leader->mtext(object, ctx, false, false);
    if (bare && content) {
      const double h = bare->textHeight(), d = bare->descent();
      const double k = d < 0.2 * h ? 1.2 * h : d + h;
      const ZaGeVector3d u = -ctx->m_planeYAxis * k;
      const ZaString contents = bare->contents();
      if (std::fabs((root->m_lastLeaderPoint - u).y - content->m_location.y) <= 1e-10 && !g::isShxText(bare.get(), false)) {
        if (contents.find(kUnderline) < 0 && leader->isOverride(ZaDbMLeader::kTextRightAttachmentType))
          s += -ctx->m_planeYAxis * std::max(0.2 * h, d);
        else if (contents.left(4) != kUnderline + kUnderline)
          s = u;
        root = nullptr;
      }
    }
  }
  if (!root) return p + s;
  const ZaGeVector3d dogleg = root->m_doglegDirection.length() > 1e-12 ? root->m_doglegDirection.normal()
                                                                      : root->m_doglegDirection;
  const ZaGePoint3d c = root->m_lastLeaderPoint + dogleg * root->m_landingDistance;
  const ZaGeVector3d n = s.normal();
  return p + n * n.dotProduct(c - p);
}

bool underlinedType(std::int16_t type) { return type == 5 || type == 6 || type == 8 || type == 10; }
}  // namespace ZaDbMLeaderAdjustDetail

bool ZaDbMLeaderGeometry::getMTextCtxPointsByDirType(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                                     ZaDbMLeaderAnnotContextImpl* ctx, int dirType,
                                                     ZaGePoint3dArray& points) {
  points.setLogicalLength(0);
  if (!leader || !ctx || leader->m_contentType != Style::kMTextContent || leader->m_enableFrameText) return false;
  ZaSmartPtr<ZaDbMText> text = leader->mtext(object, ctx, true, false);
  if (!text) return false;
  ZaGePoint3d p = ctx->m_contentBasePoint;
  const double gap = landingGapHorizontal(ctx), lg = ctx->m_landingGap;
  const double fh = getMTextFieldHeight(object, text.get()), fw = getMTextFieldWidth(object, text.get());
  const ZaGeVector3d d = text->direction();
  const ZaGeVector3d along = leader->m_textDirectionNegative ? -d : d;
  if (dirType == Style::kRightLeader) {
    p = rightStart(object, leader, ctx, p);
    if (isMTextCtxSingleLine(object, leader, ctx) && leader->m_textAngleType == Style::kInsertAngle)
      p -= d * (2.0 * gap + fw);
    else
      p += along * gap;
  } else if (dirType == Style::kTopLeader) {
    p += -d * (fw / 2.0) + turnedUp(d, text->normal()) * (2.0 * lg + fh);
  } else if (dirType == Style::kBottomLeader) {
    p -= d * (fw / 2.0);
  }
  ZaGeVector3d v = along * (fw + gap);
  const std::int16_t left = ctx->m_textLeftAttachmentType, right = ctx->m_textRightAttachmentType;
  const bool pair = ((left == 6 || left == 8) && (right == 6 || right == 8)) || (left == 5 && right == 5);
  if (attachmentDirection(leader, ctx) == Style::kAttachmentHorizontal && pair && hasSide(ctx, Style::kLeftLeader) &&
      hasSide(ctx, Style::kRightLeader)) {
    if (dirType == Style::kRightLeader) return false;
    if (!leader->m_textDirectionNegative && ctx->m_leaderRoots.length() >= 2) v += ctx->m_planeXAxis.normal() * gap;
  }
  std::int16_t type = -1;
  switch (dirType) {
    case Style::kLeftLeader: type = left; break;
    case Style::kRightLeader: type = right; break;
    case Style::kTopLeader: type = ctx->m_textTopAttachmentType; break;
    case Style::kBottomLeader: type = ctx->m_textBottomAttachmentType; break;
    default: return false;
  }
  if (underlinedType(type)) {
    points.append(p);
    points.append(p + v);
  }
  return true;
}
