// The measures of a multileader's content that its placement shares: the
// text's size as its field shows it, the content's width along the
// landing, the side whose attachment applies to a leader, and a text
// direction brought back onto the UCS X axis.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "ZaDbMLeaderGeometry.h"
#include "ZaDbMLeaderIntersect.h"

namespace ZaDbMLeaderMeasureDetail {
using Style = ZaDbMLeaderStyle;
// Measures a multileader's text or block for the code that places it. Text measures go through
// withEntityField, which lends the entity's field to the text while it is read. Block measures
// look both ways along the plane's X axis from one centre and work with the two hits of
// getBlockIntersectionPoint. The remaining functions compare directions: one picks the attachment
// for a leader's side, the other snaps a direction to the UCS X axis.
const ZaString kTextField(ZaDbFileLiterals::kTextFieldName);

/// `measure` of `text`, with a copy of the entity's text field put into it
/// for the measure when it has none of its own.
template <typename Measure>
double withEntityField(const ZaDbObject* object, ZaDbMText* text, Measure measure) {
  if (!text) return 0.0;
  if (!object || !text->getField(kTextField).isNull()) return measure(*text);
  ZaSmartPtr<ZaDbObject> own = object->getField(kTextField, ZaDb::kForRead);
  ZaSmartPtr<ZaDbField> field = ZaDbField::cast(own.get());
  if (!field) return measure(*text);
  // The entity's field is open for read only, so the text gets a copy. The value has to be read
  // before the field is removed; the removal leaves the text without a field, as it came in.
  ZaSmartPtr<ZaDbField> copy(new ZaDbField, kZaRxObjAttach);
  copy->copyFrom(field.get());
  text->setField(kTextField, copy.get());
  const double value = measure(*text);
  text->removeField(kTextField);
  return value;
}
}  // namespace ZaDbMLeaderMeasureDetail
using namespace ZaDbMLeaderMeasureDetail;

double ZaDbMLeaderGeometry::getMTextFieldWidth(const ZaDbObject* object, ZaDbMText* text) {
  return withEntityField(object, text, [](ZaDbMText& t) { return t.actualWidth(); });
}
double ZaDbMLeaderGeometry::getMTextFieldHeight(const ZaDbObject* object, ZaDbMText* text) {
  return withEntityField(object, text, [](ZaDbMText& t) { return t.actualHeight(); });
}

double ZaDbMLeaderGeometry::getMTextAdjustedHeight(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                                   ZaDbMLeaderAnnotContextImpl* context) {
  if (!leader || !context) return 0.0;
  ZaSmartPtr<ZaDbMText> text = leader->mtext(object, context, true, false);
  // The gap counts once above and once below: a height of 5 with a gap of 2 gives 9. Without a
  // text the result is 0, with no gap added.
  return text ? getMTextFieldHeight(object, text.get()) + 2.0 * context->m_landingGap : 0.0;
}

double ZaDbMLeaderGeometry::getContentWidth(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                            ZaDbMLeaderAnnotContextImpl* context) {
  if (!leader || !context) return 0.0;
  if (context->m_contentType == Style::kBlockContent) {
    ZaGePoint3d first, second;
    // The bounds are forced, so a block connected at its base with the dogleg off is still
    // measured across, instead of giving the 0 of two equal points.
    return getBlockBoundIntersects(object, leader, context, first, second, true) ? first.distanceTo(second) : 0.0;
  }
  ZaSmartPtr<ZaDbMText> text = leader->mtext(object, context, true, false);
  return text ? getMTextFieldWidth(object, text.get()) + 2.0 * landingGapHorizontal(context) : 0.0;
}

bool ZaDbMLeaderGeometry::getBlockBoundIntersects(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                                  ZaDbMLeaderAnnotContextImpl* context, ZaGePoint3d& first,
                                                  ZaGePoint3d& second, bool forceBounds) {
  const auto* block = context ? static_cast<const MLContent_Block*>(context->getContent(Style::kBlockContent))
                              : nullptr;
  if (!block || !leader) return false;
  if (!ZaDbMLeaderStyle::cast(leader->m_styleId.openObject(ZaDb::kForRead).get())) return false;
  ZaSmartPtr<ZaDbBlockReference> reference = blockReferenceOf(object, *block);
  if (!reference) return false;
  ZaGePoint3d centre = reference->position();
  const bool byBase = context->m_blockConnectionType == Style::kConnectBase;
  // Unless the block connects at its base, the middle of its extents is the start: corners (0,0,0)
  // and (8,4,0) give (4,2,0). Invalid extents have no middle, so the call fails.
  if (!byBase) {
    const ZaGeExtents3d box = extentsOf(reference.get());
    if (!box.isValidExtents()) return false;
    centre = box.minPoint() + (box.maxPoint() - box.minPoint()) / 2.0;
  }
  if (!forceBounds && byBase && !isDoglegEnabled(leader, context)) {
    first = second = centre;
    return true;
  }
  first = getBlockIntersectionPoint(reference.get(), centre, context->m_planeXAxis);
  second = getBlockIntersectionPoint(reference.get(), centre, -context->m_planeXAxis);
  // An answer equal to the centre is taken as no hit that way. The other hit then stands for both
  // points, which makes the width 0 rather than a part of the block. With no hit either way both
  // stay at the centre.
  if (first == centre) first = second;
  else if (second == centre) second = first;
  return true;
}

std::int16_t ZaDbMLeaderGeometry::getStyleLeftRightAttachmentType(const ZaDbMLeaderImpl* leader,
                                                                  const ZaDbMLeaderAnnotContextImpl* context,
                                                                  const ML_LeaderRoot& root, const ZaDbMText& text,
                                                                  bool* otherSideIsLeft) {
  const auto* content = static_cast<const MLContent_Text*>(context->getContent(Style::kMTextContent));
  // A dogleg along the text direction starts out as the left side. The two tests below may each
  // swap it, so a text that meets both conditions ends on the side it began with.
  bool left = content && isOnOneSide(root.m_doglegDirection, content->m_direction, nullptr);
  if (!text.normal().isCodirectionalTo(context->m_plane.normal())) left = !left;
  const ZaGeVector3d up = text.normal().crossProduct(text.direction());
  if (!isOnOneSide(up, ZaGeVector3d::kYAxis, nullptr) && leader->m_textAngleType != Style::kHorizontalAngle)
    left = !left;
  if (otherSideIsLeft) *otherSideIsLeft = !left;
  return left ? context->m_textLeftAttachmentType : context->m_textRightAttachmentType;
}

bool ZaDbMLeaderGeometry::checkDirectionByUcs(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                              const ZaDbMLeaderAnnotContextImpl* context, ZaGeVector3d& direction) {
  if (!leader || !context) return false;
  const ZaDbDatabase* db = object ? object->database() : nullptr;
  const ZaGeVector3d x = db ? db->getUCSXDIR() : ZaGeVector3d::kXAxis;
  const ZaGeTol loose(0.01, 0.01);
  // Only a horizontal attachment with a horizontal angle is corrected, and only if the plane's X
  // axis already lies along the UCS one. A direction within the tolerance of the axis is left as
  // it is and reported as unchanged.
  if (leader->m_textAttachmentDirection != Style::kAttachmentHorizontal ||
      leader->m_textAngleType != Style::kHorizontalAngle || direction.isParallelTo(x, loose) ||
      !context->m_planeXAxis.isParallelTo(x, loose))
    return false;
  direction = isOnOneSide(direction, x, nullptr) ? x : -x;
  return true;
}
