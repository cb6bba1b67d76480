// A multileader's own properties: each setter stores the value on the
// entity (or the context in use) and raises the override bit that keeps it
// when the style is applied again; a few keep the text and leaders in
// place as they change.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderPropertyDetail {
using Style = ZaDbMLeaderStyle;

// Getters and setters here share this one route to the context in use, so scaled values such as
// gap and arrow size are read and written in the same place.
ZaDbMLeaderAnnotContextImpl* current(const ZaDbMLeader* m) {
  return m->mleaderImpl()->getCurContextData(m, nullptr);
}
/// The text content where the context in use shows text.
MLContent_Text* shownText(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return ctx->m_hasMText ? static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent)) : nullptr;
}
// Unlike shownText this goes by the content type, not the text flag. It is used where the text's
// location is to be moved, shownText where its style or colour is set. Both can return null.
MLContent_Text* heldText(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return ctx->m_contentType == Style::kMTextContent
             ? static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent))
             : nullptr;
}
// Undoes the scaling the setters apply: 10 at scale 2 gives 5. A scale within 1e-10 of zero
// returns the value as it is, which avoids the division.
double unscaled(double value, double scale) { return std::fabs(scale) > 1e-10 ? value / scale : value; }
}  // namespace ZaDbMLeaderPropertyDetail
using namespace ZaDbMLeaderPropertyDetail;

// Write access is asserted before the field is touched, an order the other setters share. The
// simple ones store the value and raise the override without moving text or leaders.
void ZaDbMLeader::setLeaderLineType(ZaDbMLeaderStyle::LeaderType type) {
  assertWriteEnabled();
  mleaderImpl()->m_leaderLineType = type;
  setOverride(kLeaderLineType);
}
ZaDbMLeaderStyle::LeaderType ZaDbMLeader::leaderLineType() const {
  assertReadEnabled();
  return ZaDbMLeaderStyle::LeaderType(mleaderImpl()->m_leaderLineType);
}
void ZaDbMLeader::setLeaderLineColor(const ZaCmColor& color) {
  assertWriteEnabled();
  mleaderImpl()->m_leaderLineColor = color;
  setOverride(kLeaderLineColor);
}
ZaCmColor ZaDbMLeader::leaderLineColor() const {
  assertReadEnabled();
  return mleaderImpl()->m_leaderLineColor;
}
// The id is stored without a validity test, whereas setTextStyleId ignores an invalid one.
void ZaDbMLeader::setLeaderLineTypeId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  mleaderImpl()->m_leaderLineTypeId = id;
  setOverride(kLeaderLineTypeId);
}
ZaDbObjectId ZaDbMLeader::leaderLineTypeId() const {
  assertReadEnabled();
  return mleaderImpl()->m_leaderLineTypeId;
}
void ZaDbMLeader::setLeaderLineWeight(ZaDb::LineWeight weight) {
  assertWriteEnabled();
  mleaderImpl()->m_leaderLineWeight = weight;
  setOverride(kLeaderLineWeight);
}
ZaDb::LineWeight ZaDbMLeader::leaderLineWeight() const {
  assertReadEnabled();
  return ZaDb::LineWeight(mleaderImpl()->m_leaderLineWeight);
}
// Nothing is moved here. The flag takes effect when attachment points are worked out: with it off,
// the gap at the ends of the text counts as zero.
void ZaDbMLeader::setEnableLanding(bool on) {
  assertWriteEnabled();
  mleaderImpl()->m_enableLanding = on;
  setOverride(kEnableLanding);
}
bool ZaDbMLeader::enableLanding() const {
  assertReadEnabled();
  return mleaderImpl()->m_enableLanding;
}

// Shifts the text along its up direction by half the difference between its height and the
// style's. It acts only while there is no leader, the style id is valid and the landing gap is not
// overridden; otherwise it returns without a change.
void ZaDbMLeaderImpl::adjustTextLocationForUnknownReason(ZaDbMLeaderAnnotContextImpl* ctx) {
  MLContent_Text* text = heldText(ctx);
  if (!text || !m_styleId.isValid() || isOverride(ZaDbMLeader::kLandingGap) || !ctx->m_leaderRoots.isEmpty()) return;
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(m_styleId.safeOpenObject(ZaDb::kForRead).get());
  // addLeaderLine's helper catches this, but setLandingGap does not, so there it reaches the
  // caller.
  if (!style) throw ZaError(eNotThatKindOfClass);
  // Raising the top by half the extra height keeps the middle where it was: a height of 6 against
  // a style height of 4 moves the text up by 1.
  text->m_location += text->m_normal.crossProduct(text->m_direction) * ((ctx->m_textHeight - style->textHeight()) / 2.0);
}

// Changing the gap moves the content, not the leaders. What moves depends on whether the context
// holds a text and whether it has leaders, giving the four cases at the end.
void ZaDbMLeader::setLandingGap(double gap) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  const double scaled = ctx->m_scale * gap;
  ZaGePoint3d c;
  // Point and direction have to be taken before the gap is overwritten, because for a text without
  // leaders the point is computed from the gap.
  const ZaGeVector3d v = impl->getActiveConnectionPoint(this, ctx, c);
  // With scale 2, a gap of 3 and a stored 4, the new value is 6 and the content moves by 2.
  const double delta = scaled - ctx->m_landingGap;
  ctx->m_landingGap = scaled;
  MLContent_Text* text = heldText(ctx);
  const bool leaders = !ctx->m_leaderRoots.isEmpty();
  if (!text && leaders && impl->m_contentType == ZaDbMLeaderStyle::kMTextContent)
    ctx->m_contentBasePoint = c + ctx->m_leaderRoots[0].m_doglegDirection * impl->m_doglegLength;
  // Has to run before the override is raised on the next line, since the adjustment returns at
  // once when the landing gap is overridden.
  if (!leaders || !text) impl->adjustTextLocationForUnknownReason(ctx);
  setOverride(kLandingGap);
  // Without leaders the content slides along the connection direction by the change in gap. With
  // leaders it is placed anew: other content from the leader's point, a text from the base point,
  // which stays fixed while the new gap enters through the context.
  if (!text && !leaders) {
    if (CMLContent* content = ctx->getContent()) content->m_location += v * delta;
  } else if (!text) {
    impl->moveContentAtAttachmentPoint(this, ctx, c, v, nullptr);
  } else if (!leaders) {
    text->m_location += v * delta;
  } else {
    text->m_location = ZaDbMLeaderGeometry::getMTextLocationByContentBasePoint(this, impl, ctx, nullptr,
                                                                               ctx->m_contentBasePoint);
  }
}
double ZaDbMLeader::landingGap() const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  return unscaled(ctx->m_landingGap, ctx->m_scale);
}

void ZaDbMLeader::setEnableDogleg(bool on) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  const bool was = impl->m_enableDogleg;
  impl->m_enableDogleg = on;
  setOverride(kEnableDogleg);
  // Switching off always passes true as the old state, so old and new differ and the layout is
  // adjusted even if the dogleg was off already. Switching on passes the real old state, and the
  // adjustment is skipped only if it was on and the angle type is the always right-reading one.
  const bool old = on ? was : true;
  if (impl->m_textAngleType != ZaDbMLeaderStyle::kAlwaysRightReadingAngle || old != on)
    impl->adjustByTextAngleType(this, current(this), impl->m_textAngleType, old);
}
// Reports the dogleg as in effect, not just the stored flag: with vertical attachment this is
// false even after setEnableDogleg(true).
bool ZaDbMLeader::enableDogleg() const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  return impl->m_enableDogleg && impl->m_textAttachmentDirection == ZaDbMLeaderStyle::kAttachmentHorizontal;
}

// Two scales are involved: the entity's value uses its own, and each leader's landing uses the
// context's. With 1 and 2, a length of 5 stores 5 on the entity and 10 on each leader. The
// unscaled length is therefore passed on.
void ZaDbMLeader::setDoglegLength(double length) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  impl->m_doglegLength = impl->m_scale * length;
  setOverride(kDoglegLength);
  ZaArray<std::int32_t> leaders;
  getLeaderIndexes(leaders);
  for (std::int32_t i : leaders) impl->setDoglegLength(this, i, length);
}
// The first leader's length answers for the whole multileader. The entity's own value is used only
// while there are no leaders.
double ZaDbMLeader::doglegLength() const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  if (!ctx->m_leaderRoots.isEmpty()) return doglegLength(ctx->m_leaderRoots[0].m_leaderIndex);
  return unscaled(mleaderImpl()->m_doglegLength, mleaderImpl()->m_scale);
}

void ZaDbMLeader::setArrowSymbolId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  mleaderImpl()->m_arrowSymbolId = id;
  setOverride(kArrowSymbolId);
}
ZaDbObjectId ZaDbMLeader::arrowSymbolId() const {
  assertReadEnabled();
  return mleaderImpl()->m_arrowSymbolId;
}
// The scaled size goes to both the context and the entity: size 3 at scale 2 stores 6 in each. The
// getter reads the context's copy and divides it back to 3.
void ZaDbMLeader::setArrowSize(double size) {
  assertWriteEnabled();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  ctx->m_arrowSize = ctx->m_scale * size;
  mleaderImpl()->m_arrowSize = ctx->m_arrowSize;
  setOverride(kArrowSize);
}
double ZaDbMLeader::arrowSize() const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  return unscaled(ctx->m_arrowSize, ctx->m_scale);
}

void ZaDbMLeader::setTextStyleId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  // An invalid id is ignored silently: nothing is stored and no override is raised.
  if (!id.isValid()) return;
  mleaderImpl()->m_textStyleId = id;
  // The text content keeps its own copy of the style, so it is updated along with the entity. The
  // colour setter below does the same. Only the context in use is reached.
  if (MLContent_Text* text = shownText(current(this))) text->m_textStyleId = id;
  setOverride(kTextStyleId);
}
ZaDbObjectId ZaDbMLeader::textStyleId() const {
  assertReadEnabled();
  return mleaderImpl()->m_textStyleId;
}
void ZaDbMLeader::setTextColor(const ZaCmColor& color) {
  assertWriteEnabled();
  mleaderImpl()->m_textColor = color;
  if (MLContent_Text* text = shownText(current(this))) text->m_color = color;
  setOverride(kTextColor);
}
ZaCmColor ZaDbMLeader::textColor() const {
  assertReadEnabled();
  return mleaderImpl()->m_textColor;
}
void ZaDbMLeader::setEnableFrameText(bool on) {
  assertWriteEnabled();
  mleaderImpl()->m_enableFrameText = on;
  setOverride(kEnableFrameText);
}
bool ZaDbMLeader::enableFrameText() const {
  assertReadEnabled();
  return mleaderImpl()->m_enableFrameText;
}
void ZaDbMLeader::setExtendLeaderToText(bool on) {
  assertWriteEnabled();
  mleaderImpl()->m_extendLeaderToText = on;
  setOverride(kExtendLeaderToText);
}
bool ZaDbMLeader::extendLeaderToText() const {
  assertReadEnabled();
  return mleaderImpl()->m_extendLeaderToText;
}
void ZaDbMLeader::setTextAngleType(ZaDbMLeaderStyle::TextAngleType type) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  const std::int16_t old = impl->m_textAngleType;
  impl->m_textAngleType = type;
  // The new type is stored first and the old one passed along, so the adjustment can see both.
  // Setting the same type again moves nothing but still raises the override.
  if (old != type) impl->adjustByTextAngleType(this, current(this), old, impl->m_enableDogleg);
  setOverride(kTextAngleType);
}
ZaDbMLeaderStyle::TextAngleType ZaDbMLeader::textAngleType() const {
  assertReadEnabled();
  return ZaDbMLeaderStyle::TextAngleType(mleaderImpl()->m_textAngleType);
}

ZaDbObjectContextDataManager* ZaDbMLeader::getContextDataManager() const {
  return mleaderImpl()->contextDataManager();
}
// The manager passed in is neither stored nor used, so ownership stays with the caller, who should
// check the returned status.
ZaResult ZaDbMLeader::setContextDataManager(ZaDbObjectContextDataManager*) {
  assertWriteEnabled();
  return eNotImplementedYet;
}
