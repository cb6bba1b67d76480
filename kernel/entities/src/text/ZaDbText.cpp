// The single-line text: registration and accessors.
#include "entities/text/ZaDbText.h"
#include "text/ZaDbTextAnnotation.h"
#include "database/annotation/ZaDbObjectContextData.h"

#include <cmath>

#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "common/ZaDbEntRx.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "text/ZaDbTextMeasure.h"
#include "text/ZaDbTextStyleRef.h"
#include "entities/text/ZaDbTextObjectContextData.h"

ZA_DBENT_DEFINE_MEMBERS(ZaDbText, ZaDbEntity, ZaDbFileLiterals::kTextClassName, ZaDbFileLiterals::kTextDxfName)

namespace ZaDbTextScaleDetail {
/// The current annotation scale's text data; null without one. `own` tells
/// whether the text's own values go along (no data, or the default data).
ZaSmartPtr<ZaDbTextObjectContextData> current(const ZaDbText* text, bool& own) {
  ZaSmartPtr<ZaDbTextObjectContextData> data =
      ZaDbTextObjectContextData::cast(ZaDbTextAnnotation::currentContextData(text).get());
  // For default data both hold: the data is returned and `own` is true. Setters then write the
  // data and the record alike, which keeps the two equal, while under another scale the record's
  // x, y, rotation and horizontal mode stay as they are.
  own = !data || data->isDefaultContextData();
  return data;
}
/// The data shown instead of the text's own values; null when they show.
ZaSmartPtr<ZaDbTextObjectContextData> shown(const ZaDbText* text) {
  bool own = true;
  ZaSmartPtr<ZaDbTextObjectContextData> data = current(text, own);
  return own ? ZaSmartPtr<ZaDbTextObjectContextData>() : data;
}
/// `p` in the text's plane with x and y from `xy`.
ZaGePoint3d withXy(const ZaGePoint3d& p, const ZaGePoint2d& xy) { return ZaGePoint3d(xy.x, xy.y, p.z); }
}  // namespace ZaDbTextScaleDetail

namespace ZaDbTextDetail {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
/// 85 degrees, the largest oblique angle either way.
constexpr double kMaxOblique = 1.4835298641951802;
// Brings an angle into the range from -pi up to, but not including, pi. Floor, unlike truncation,
// also lifts negative input into 0 to 2 pi first: -10 degrees becomes 350, and as that is past 180
// it comes back as -10.
double normalizedOblique(double angle) {
  double a = angle - std::floor(angle / kTwoPi) * kTwoPi;
  return a >= kPi ? a - kTwoPi : a;
}
}  // namespace ZaDbTextDetail

// ----- Implementation record -----

ZaDbTextImpl* ZaDbTextImpl::getImpl(const ZaDbText* text) { return text->textImpl(); }

// The position and the alignment point share m_elevation, so setting either one moves both to the
// new z.
void ZaDbTextImpl::setOcsPosition(const ZaGePoint3d& p) {
  m_position.set(p.x, p.y);
  m_elevation = p.z;
}
void ZaDbTextImpl::setOcsAlignmentPoint(const ZaGePoint3d& p) {
  m_alignmentPoint.set(p.x, p.y);
  m_elevation = p.z;
}
bool ZaDbTextImpl::hasDefaultTextStyle() const { return ZaDbTextStyleRef::isDefault(safeGetDb(), m_textStyle); }
void ZaDbTextImpl::setDefaultTextStyle() { m_textStyle = ZaDbTextStyleRef::standardOf(safeGetDb()); }
ZaDbDatabase* ZaDbTextImpl::safeGetDb() const { return ZaDbTextStyleRef::safeGetDb(*this); }

// kTextMid counts as default whatever the vertical mode is; left text does so only on the
// baseline.
bool ZaDbTextImpl::isDefaultAlignment() const {
  return (m_horizontalMode == ZaDb::kTextLeft && m_verticalMode == ZaDb::kTextBase) ||
         m_horizontalMode == ZaDb::kTextMid;
}
// Value 2 is the X mirror and 4 the Y mirror; the other bits are kept. Flags of 4 become 6 with
// this mirror on and 4 again with it off.
void ZaDbTextImpl::mirrorInX(bool on) {
  m_generationFlags = std::uint8_t(on ? (m_generationFlags | 2) : (m_generationFlags & ~2));
}
void ZaDbTextImpl::mirrorInY(bool on) {
  m_generationFlags = std::uint8_t(on ? (m_generationFlags | 4) : (m_generationFlags & ~4));
}

// ----- Entity -----

ZaDbText::ZaDbText() : ZaDbEntity(new ZaDbTextImpl) {}
ZaDbText::ZaDbText(ZaDbTextImpl* impl) : ZaDbEntity(impl) {}

// Placement, rotation and horizontal mode read and write the current
// annotation scale's data; the text's own values are the default scale's.
ZaGePoint3d ZaDbText::position() const {
  assertReadEnabled();
  const ZaDbTextImpl* r = textImpl();
  ZaSmartPtr<ZaDbTextObjectContextData> data = ZaDbTextScaleDetail::shown(this);
  // The scale's data supplies x and y only; z comes from the record's elevation, and the point is
  // in the text's plane until toWcs converts it.
  return data ? r->toWcs(ZaDbTextScaleDetail::withXy(r->ocsPosition(), data->positionInEcs())) : r->position();
}
void ZaDbText::setPosition(const ZaGePoint3d& p) {
  assertWriteEnabled();
  bool own = true;
  ZaSmartPtr<ZaDbTextObjectContextData> data = ZaDbTextScaleDetail::current(this, own);
  const ZaGePoint3d ocs = textImpl()->toOcs(p);
  if (data) data->setPositionInEcs(ZaGePoint2d(ocs.x, ocs.y));
  // Under a non-default scale the record keeps its own x and y but takes the new z, since the
  // elevation is shared by the scales.
  if (own) textImpl()->setOcsPosition(ocs);
  else textImpl()->m_elevation = ocs.z;
  textImpl()->positionSet(data.get());
}
ZaGePoint3d ZaDbText::alignmentPoint() const {
  assertReadEnabled();
  const ZaDbTextImpl* r = textImpl();
  ZaSmartPtr<ZaDbTextObjectContextData> data = ZaDbTextScaleDetail::shown(this);
  return data ? r->toWcs(ZaDbTextScaleDetail::withXy(r->ocsAlignmentPoint(), data->alignmentPointInEcs()))
              : r->alignmentPoint();
}
void ZaDbText::setAlignmentPoint(const ZaGePoint3d& p) {
  assertWriteEnabled();
  bool own = true;
  ZaSmartPtr<ZaDbTextObjectContextData> data = ZaDbTextScaleDetail::current(this, own);
  const ZaGePoint3d ocs = textImpl()->toOcs(p);
  if (data) data->setAlignmentPointInEcs(ZaGePoint2d(ocs.x, ocs.y));
  if (own) return textImpl()->setOcsAlignmentPoint(ocs);
  textImpl()->m_elevation = ocs.z;
}
bool ZaDbText::isDefaultAlignment() const {
  assertReadEnabled();
  return textImpl()->isDefaultAlignment();
}
ZaGeVector3d ZaDbText::normal() const {
  assertReadEnabled();
  return textImpl()->m_normal;
}
void ZaDbText::setNormal(const ZaGeVector3d& v) {
  assertWriteEnabled();
  textImpl()->setNormal(v);
}
double ZaDbText::thickness() const {
  assertReadEnabled();
  return textImpl()->m_thickness;
}
void ZaDbText::setThickness(double t) {
  assertWriteEnabled();
  textImpl()->m_thickness = t;
}
double ZaDbText::oblique() const {
  assertReadEnabled();
  return textImpl()->m_oblique;
}
void ZaDbText::setOblique(double angle) {
  // The test comes before assertWriteEnabled, so a refused angle leaves the text untouched. The
  // angle is stored normalized: 350 degrees is kept as -10, whereas 100 is past 85 and throws.
  const double a = ZaDbTextDetail::normalizedOblique(angle);
  if (std::fabs(a) > ZaDbTextDetail::kMaxOblique) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  textImpl()->m_oblique = a;
}
double ZaDbText::rotation() const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbTextObjectContextData> data = ZaDbTextScaleDetail::shown(this);
  return data ? data->rotation() : textImpl()->m_rotation;
}
void ZaDbText::setRotation(double angle) {
  assertWriteEnabled();
  bool own = true;
  ZaSmartPtr<ZaDbTextObjectContextData> data = ZaDbTextScaleDetail::current(this, own);
  // Past 1e16 neighbouring doubles lie at least 2 radians apart, so such a number no longer tells
  // a direction; the scale's data gets 0 instead. The record's setRotation receives the angle as
  // given.
  if (data) data->setRotation(angle > 1e16 ? 0.0 : angle);
  if (own) textImpl()->setRotation(angle);
}
namespace ZaDbTextAnnoDetail {
/// The scales of the current data and of the default data when the
/// current one is not the default; false otherwise.
bool heightScales(const ZaDbText* text, double& s, double& d) {
  // Callers may use `s` and `d` only after a true result. A default scale that cannot be found
  // counts as 1, so the height is then converted by the current scale alone.
  if (!ZaDbTextAnnotation::isAnnotativeForRendering(text)) return false;
  ZaSmartPtr<ZaDbObjectContextData> data = ZaDbTextAnnotation::currentNonDefaultData(text);
  if (!data || !ZaDbTextAnnotation::scaleOf(data.get(), s)) return false;
  ZaSmartPtr<ZaDbObjectContextData> fallback = ZaDbTextAnnotation::defaultContextData(text);
  if (!fallback || !ZaDbTextAnnotation::scaleOf(fallback.get(), d)) d = 1.0;
  return true;
}
}  // namespace ZaDbTextAnnoDetail

// The stored height is the default scale's; under another scale the
// height reads and sets as that scale shows it.
double ZaDbText::height() const {
  assertReadEnabled();
  double s = 1.0, d = 1.0;
  const double h = textImpl()->m_height;
  // With a stored height of 2.5, d = 1 and s = 0.5 this gives 1 * 2.5 / 0.5 = 5. setHeight is the
  // inverse: 5 is stored as 0.5 * 5 / 1 = 2.5.
  return ZaDbTextAnnoDetail::heightScales(this, s, d) ? d * h / s : h;
}
void ZaDbText::setHeight(double height) {
  // Zero is refused as well, so a caller with a default size has to test it first, as
  // subSetDatabaseDefaults does with TEXTSIZE.
  if (height <= 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  double s = 1.0, d = 1.0;
  // There is one stored height, so setting it under one scale changes what the others show too.
  textImpl()->m_height = ZaDbTextAnnoDetail::heightScales(this, s, d) ? s * height / d : height;
}
double ZaDbText::widthFactor() const {
  assertReadEnabled();
  return textImpl()->m_widthFactor;
}
void ZaDbText::setWidthFactor(double factor) {
  assertWriteEnabled();
  textImpl()->m_widthFactor = factor;
}
bool ZaDbText::isMirroredInX() const {
  assertReadEnabled();
  return textImpl()->isMirroredInX();
}
void ZaDbText::mirrorInX(bool on) {
  assertWriteEnabled();
  textImpl()->mirrorInX(on);
}
bool ZaDbText::isMirroredInY() const {
  assertReadEnabled();
  return textImpl()->isMirroredInY();
}
void ZaDbText::mirrorInY(bool on) {
  assertWriteEnabled();
  textImpl()->mirrorInY(on);
}
ZaString ZaDbText::textString() const {
  assertReadEnabled();
  return textImpl()->getTextString();
}
void ZaDbText::setTextString(const ZaString& text) {
  assertWriteEnabled();
  // The new string is stored first, then the old field is removed, and makeFieldFromText comes
  // last, when both are done.
  textImpl()->setTextString(ZaCharMapper::convertCIFcoding(text));
  if (hasFields()) {
    // The old text's field goes with it, without giving its text back.
    const ZaDbObjectId old = isDBRO() ? getField(ZaString(L"TEXT")) : ZaDbObjectId();
    // An object outside a database is not asked for a field id, so `old` is null there and the
    // field is removed by its name.
    if (!old.isNull()) ZaDbObject::removeField(old);
    else ZaDbObject::removeField(ZaString(L"TEXT"));
  }
  makeFieldFromText();
}
ZaDbObjectId ZaDbText::textStyle() const {
  assertReadEnabled();
  return ZaDbTextMeasure::styleOrStandard(textImpl()->m_textStyle, database());
}
// The text is not placed anew here: with a justification other than left on the baseline,
// adjustAlignment has to follow, as a new font changes the extents.
void ZaDbText::setTextStyle(ZaDbObjectId id) {
  assertWriteEnabled();
  textImpl()->m_textStyle = id;
}
ZaDb::TextHorzMode ZaDbText::horizontalMode() const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbTextObjectContextData> data = ZaDbTextScaleDetail::shown(this);
  return data ? data->horizontalMode() : ZaDb::TextHorzMode(textImpl()->m_horizontalMode);
}
void ZaDbText::setHorizontalMode(ZaDb::TextHorzMode mode) {
  assertWriteEnabled();
  bool own = true;
  ZaSmartPtr<ZaDbTextObjectContextData> data = ZaDbTextScaleDetail::current(this, own);
  if (data) data->setHorizontalMode(mode);
  if (own) textImpl()->m_horizontalMode = std::uint8_t(mode);
}
ZaDb::TextVertMode ZaDbText::verticalMode() const {
  assertReadEnabled();
  return ZaDb::TextVertMode(textImpl()->m_verticalMode);
}
// Unlike the horizontal mode, the vertical mode is written to the record alone, so one value
// serves every scale.
void ZaDbText::setVerticalMode(ZaDb::TextVertMode mode) {
  assertWriteEnabled();
  textImpl()->m_verticalMode = std::uint8_t(mode);
}
void ZaDbText::correctSpelling() {
  assertWriteEnabled();
  throw ZaError(eNotImplementedYet);
}
ZaResult ZaDbText::getBoundingPoints(ZaGePoint3dArray& points) const {
  assertReadEnabled();
  ZaGiTextStyle style;
  ZaDbTextMeasure::styleFromRecord(textStyle(), style);
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(database());
  ZaGePoint3d c[4];
  textImpl()->getBoundingPoints(ctx, style, c);
  // Earlier contents of the array are dropped, so callers get exactly the four corners.
  points.setLogicalLength(0);
  for (const ZaGePoint3d& p : c) points.append(p);
  return eOk;
}
ZaResult ZaDbText::explodeGeometry(ZaArray<ZaRxObjectPtr>&) const { return eNotApplicable; }
// Fills in only what is missing: a null style and a height of practically zero. Values already set
// stay.
void ZaDbText::subSetDatabaseDefaults(ZaDbDatabase* db, bool) {
  if (!db) return;
  ZaDbDatabaseImpl* dbImpl = ZaDbDatabaseImpl::getImpl(db);
  if (textImpl()->m_textStyle.isNull()) setTextStyle(dbImpl->getTEXTSTYLE());
  if (std::fabs(textImpl()->m_height) <= 1e-10 && dbImpl->getTEXTSIZE() > 0.0) setHeight(dbImpl->getTEXTSIZE());
}
ZaResult ZaDbText::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  // A scale's own position differs from the record's in x and y only, so the plane is the same
  // under whichever scale is current.
  plane.set(textImpl()->position(), textImpl()->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}
