// The MText entity: registration and accessors.
#include "ZaDbMText.h"

#include "ZaDbDatabaseImpl.h"
#include "ZaDbEntRx.h"
#include "ZaGeMatrix3d.h"

// Serves the properties of an MText from its impl, where most of them sit in renderData, with the
// text style and the column settings beside it. A setter checks write access and clears the cache
// before it stores a value, so that no layout made from old values survives. The measured size is
// available only after makeFragments, which actualWidth and actualHeight call first. The text
// direction is stored as a world vector, and the rotation is derived from it in the plane of the
// normal.
ZA_DBENT_DEFINE_MEMBERS(ZaDbMText, ZaDbEntity, ZaDbFileLiterals::kMTextClassName, ZaDbFileLiterals::kMTextDxfName)

ZaDbMText::ZaDbMText() : ZaDbEntity(new ZaDbMTextImpl) {}

ZaGePoint3d ZaDbMText::location() const {
  assertReadEnabled();
  return mtextImpl()->renderData.location;
}
void ZaDbMText::setLocation(const ZaGePoint3d& p) {
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.location = p;
}
ZaGeVector3d ZaDbMText::normal() const {
  assertReadEnabled();
  return mtextImpl()->renderData.normal;
}
// The normal is stored at unit length. The direction is not turned with it and may end up outside
// the new plane; getUnitVectors allows for that by projecting it.
void ZaDbMText::setNormal(const ZaGeVector3d& v) {
  if (v.isZeroLength()) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.normal = v / v.length();
}
ZaGeVector3d ZaDbMText::direction() const {
  assertReadEnabled();
  return mtextImpl()->renderData.direction;
}
void ZaDbMText::setDirection(const ZaGeVector3d& v) {
  if (v.isZeroLength()) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.direction = v / v.length();
}
double ZaDbMText::rotation() const {
  assertReadEnabled();
  const ZaMTextRendererData& d = mtextImpl()->renderData;
  ZaGeVector3d x = d.direction;
  // The direction is brought into plane coordinates and its angle is measured from X about Z. With
  // the normal along Z, the direction (0, 1, 0) gives half of pi.
  x.transformBy(ZaGeMatrix3d::worldToPlane(d.normal));
  return ZaGeVector3d::kXAxis.angleTo(x, ZaGeVector3d::kZAxis);
}
void ZaDbMText::setRotation(double angle) {
  assertWriteEnabled();
  mtextImpl()->clearCache();
  ZaMTextRendererData& d = mtextImpl()->renderData;
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  x.rotateBy(angle, ZaGeVector3d::kZAxis);
  // The angle is turned into a world direction with the current normal, so when both change the
  // normal must be set first.
  d.direction = x.transformBy(ZaGeMatrix3d::planeToWorld(d.normal));
}
ZaString ZaDbMText::contents() const {
  assertReadEnabled();
  return mtextImpl()->renderData.contents;
}
void ZaDbMText::setContents(const ZaString& text) {
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.contents = text;
}
double ZaDbMText::textHeight() const {
  assertReadEnabled();
  return mtextImpl()->renderData.textHeight;
}
void ZaDbMText::setTextHeight(double h) {
  if (h <= 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.textHeight = h;
}
double ZaDbMText::width() const {
  assertReadEnabled();
  const ZaColumnsData& c = mtextImpl()->columns;
  // With columns the width is the sum of the columns and the gutters between them: three columns
  // of 10 with a gutter of 2 give 30 + 4 = 34.
  if (c.type != 0) return c.count * c.width + c.gutter * (c.count - 1);
  return mtextImpl()->renderData.definedWidth;
}
void ZaDbMText::setWidth(double w) {
  assertWriteEnabled();
  // With columns the column settings give the width.
  if (mtextImpl()->columns.type != 0) return;
  mtextImpl()->clearCache();
  // Negative and tiny widths are stored as exactly zero.
  mtextImpl()->renderData.definedWidth = w > 1e-10 ? w : 0.0;
}
double ZaDbMText::height() const {
  assertReadEnabled();
  return mtextImpl()->renderData.definedHeight;
}
void ZaDbMText::setHeight(double h) {
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.definedHeight = h > 1e-10 ? h : 0.0;
}
ZaDbMText::AttachmentPoint ZaDbMText::attachment() const {
  assertReadEnabled();
  return AttachmentPoint(mtextImpl()->renderData.attachment);
}
void ZaDbMText::setAttachment(AttachmentPoint a) {
  if (a < kTopLeft || a > kBottomRight) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.attachment = std::uint8_t(a);
}
ZaDbMText::FlowDirection ZaDbMText::flowDirection() const {
  assertReadEnabled();
  return FlowDirection(mtextImpl()->renderData.flowDirection);
}
void ZaDbMText::setFlowDirection(FlowDirection f) {
  if (f != kLtoR && f != kTtoB && f != kByStyle) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.flowDirection = std::uint8_t(f);
}
ZaDbObjectId ZaDbMText::textStyle() const {
  assertReadEnabled();
  return mtextImpl()->m_textStyle;
}
void ZaDbMText::setTextStyle(const ZaDbObjectId& id) {
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->m_textStyle = id;
}
double ZaDbMText::lineSpacingFactor() const {
  assertReadEnabled();
  return mtextImpl()->renderData.lineSpacingFactor;
}
std::int32_t ZaDbMText::columnType() const {
  assertReadEnabled();
  return mtextImpl()->columns.type;
}
double ZaDbMText::actualWidth() const {
  assertReadEnabled();
  // The comma operator runs makeFragments first, and only then is the width it works out read.
  return mtextImpl()->makeFragments(database()), mtextImpl()->renderData.actualWidth;
}
double ZaDbMText::actualHeight() const {
  assertReadEnabled();
  return mtextImpl()->makeFragments(database()), mtextImpl()->renderData.actualHeight;
}

void ZaMTextRendererData::getUnitVectors(ZaGeVector3d& x, ZaGeVector3d& y, ZaGeVector3d& z) const {
  z = normal.isZeroLength() ? ZaGeVector3d::kZAxis : normal.normal();
  // The part of the direction along the normal is removed: (1, 0, 1) with the normal along Z
  // becomes (1, 0, 0).
  x = direction - z * direction.dotProduct(z);
  // A direction parallel to the normal leaves nothing to normalize, so the plane's own X axis
  // takes its place.
  if (x.isZeroLength()) x = ZaGeVector3d(ZaGeVector3d::kXAxis).transformBy(ZaGeMatrix3d::planeToWorld(z));
  x.normalize();
  y = z.crossProduct(x);
}

ZaGeMatrix3d ZaDbMText::getEcs() const {
  assertReadEnabled();
  return ZaGeMatrix3d::planeToWorld(mtextImpl()->renderData.normal);
}

void ZaDbMText::subSetDatabaseDefaults(ZaDbDatabase* db, bool) {
  if (!db) return;
  ZaDbDatabaseImpl* dbImpl = ZaDbDatabaseImpl::getImpl(db);
  // Only what is missing is filled in: a style already set and a positive height are kept.
  if (mtextImpl()->m_textStyle.isNull()) setTextStyle(dbImpl->getTEXTSTYLE());
  // The database value is tested as well, because setTextHeight throws for a height that is not
  // positive.
  if (textHeight() <= 0.0 && dbImpl->getTEXTSIZE() > 0.0) setTextHeight(dbImpl->getTEXTSIZE());
}
