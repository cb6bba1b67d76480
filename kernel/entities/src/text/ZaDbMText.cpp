// The MText entity: registration and accessors.
#include "entities/text/ZaDbMText.h"
#include "entities/fields/ZaDbField.h"
#include "database/root/ZaDbFileLiterals.h"

#include <cmath>

#include "runtime/gi/GiGeometry.h"
#include "database/root/ZaAuditInfo.h"
#include "geometry/basics/ZaGeContext.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "text/ZaDbTextAnnotation.h"

#include "database/database/ZaDbDatabaseImpl.h"
#include "common/ZaDbEntRx.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "text/ZaDbTextMeasure.h"
#include "text/ZaDbTextStyleRef.h"

// Serves the properties of the MText entity from two places: the entity's own render data and
// columns, and the context data of the current annotation scale. Getters that a scale can override
// ask reading() first and fall back to the entity. The matching setters ask current(), write the
// entity when writesEntity() allows it, and hand the value to the data. Entity setters clear the
// cached layout along with the write, and the measured sizes are read only after a layout has run.
ZA_DBENT_DEFINE_MEMBERS(ZaDbMText, ZaDbEntity, ZaDbFileLiterals::kMTextClassName, ZaDbFileLiterals::kMTextDxfName)

ZaDbMText::ZaDbMText() : ZaDbEntity(new ZaDbMTextImpl) {}

namespace ZaDbMTextAnnoDetail {
/// The data of the current annotation scale (the default one included).
ZaSmartPtr<ZaDbMTextObjectContextData> current(const ZaDbMText* m) {
  return ZaDbMTextObjectContextData::cast(ZaDbTextAnnotation::currentContextData(m).get());
}
/// The current data when it is not the default: the getters read it.
ZaSmartPtr<ZaDbMTextObjectContextData> reading(const ZaDbMText* m) {
  ZaSmartPtr<ZaDbMTextObjectContextData> d = current(m);
  return d && !d->isDefaultContextData() ? d : nullptr;
}
/// Whether the entity's own value is written: no current data, or the default.
bool writesEntity(const ZaDbMTextObjectContextData* d) { return !d || d->isDefaultContextData(); }
/// The scales of the current (else the default) data and of the default
/// data when the first is not the default one; false otherwise.
bool heightScales(const ZaDbMText* m, const ZaDbMTextImpl* r, double& s, double& d) {
  if (!r->isAnnotative()) return false;
  ZaSmartPtr<ZaDbObjectContextData> data = ZaDbTextAnnotation::currentContextData(m);
  ZaSmartPtr<ZaDbObjectContextData> fallback = ZaDbTextAnnotation::defaultContextData(m);
  if (!data) data = fallback;
  // When only the default data was found, this test fails and the stored height is used unscaled.
  // The caller may use s and d only after a true result.
  if (!data || data->isDefaultContextData() || !ZaDbTextAnnotation::scaleOf(data.get(), s)) return false;
  if (!fallback || !ZaDbTextAnnotation::scaleOf(fallback.get(), d)) d = 1.0;
  return true;
}
// Gutters lie only between columns: 3 columns of 10 with a gutter of 2 are 3 * 10 + 2 * 2 = 34
// wide.
double columnsWidth(const ZaColumnsData& c) { return c.count * c.width + c.gutter * (c.count - 1); }
}  // namespace ZaDbMTextAnnoDetail

ZaGePoint3d ZaDbMText::location() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextAnnoDetail::reading(this)) return d->location();
  return mtextImpl()->renderData.location;
}
void ZaDbMText::setLocation(const ZaGePoint3d& p) {
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextAnnoDetail::current(this);
  // With the default data current, both the entity and the data take the point and stay equal.
  // With data of another scale only that data changes, so the entity's cached layout remains
  // valid.
  if (ZaDbMTextAnnoDetail::writesEntity(d.get())) {
    mtextImpl()->clearCache();
    mtextImpl()->renderData.location = p;
  }
  if (d) d->setLocation(p);
}
ZaGeVector3d ZaDbMText::normal() const {
  assertReadEnabled();
  return mtextImpl()->renderData.normal;
}
void ZaDbMText::setNormal(const ZaGeVector3d& v) {
  // Checked before anything is touched, since the division below needs a length. (0, 0, 5) is
  // stored as (0, 0, 1). The normal has no value per scale, so it goes straight to the entity.
  if (v.isZeroLength()) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.normal = v / v.length();
}
ZaGeVector3d ZaDbMText::direction() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextAnnoDetail::reading(this)) return d->direction();
  return mtextImpl()->renderData.direction;
}
void ZaDbMText::setDirection(const ZaGeVector3d& v) {
  if (v.isZeroLength()) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextAnnoDetail::current(this);
  if (ZaDbMTextAnnoDetail::writesEntity(d.get())) {
    mtextImpl()->clearCache();
    mtextImpl()->renderData.direction = v / v.length();
  }
  // The data gets the same unit vector as the entity, so readers of either may rely on length 1.
  if (d) d->setDirection(v / v.length());
}
double ZaDbMText::rotation() const {
  assertReadEnabled();
  ZaGeVector3d x = direction();  // the current scale's
  // The angle is measured in the text's own plane, so the world direction is first brought into
  // that plane's axes.
  x.transformBy(ZaGeMatrix3d::worldToPlane(mtextImpl()->renderData.normal));
  const double a = std::atan2(x.y, x.x);
  // The result lies between 0 and a full turn: a direction of (0, -1, 0) with normal Z gives
  // -pi/2, returned as 3 pi/2. Tiny negative angles stay as they are, so that rounding noise
  // around 0 does not turn into almost a full turn.
  return a < -1e-10 ? a + 6.283185307179586 : a;
}
void ZaDbMText::setRotation(double angle) {
  assertWriteEnabled();
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  x.rotateBy(angle, ZaGeVector3d::kZAxis);
  // The reverse of rotation(): the turned X axis is carried from the text plane to the world. The
  // normal must already be right, because setNormal() does not turn the direction along with it.
  x.transformBy(ZaGeMatrix3d::planeToWorld(mtextImpl()->renderData.normal));
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextAnnoDetail::current(this);
  if (ZaDbMTextAnnoDetail::writesEntity(d.get())) {
    mtextImpl()->clearCache();
    mtextImpl()->renderData.direction = x;
  }
  if (d) d->setDirection(x);
}
ZaString ZaDbMText::contents() const {
  assertReadEnabled();
  return mtextImpl()->renderData.contents;
}
int ZaDbMText::setContents(const ZaString& text) {
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.contents = text;
  // This comes before the field is built, and the lines below read the stored contents instead of
  // the argument. The length returned is that of the stored text too.
  mtextImpl()->correctUnicodeWithCIF();
  // The "TEXT" field follows the new contents: gone, or built from their
  // field codes.
  if (hasFields()) removeField(ZaDbFileLiterals::kTextFieldName);
  if (ZaDbDatabase* db = database())
    if (ZaDbFieldPtr field = zadbFieldCreator(mtextImpl()->renderData.contents, db))
      setField(ZaDbFileLiterals::kTextFieldName, field.get());
  return mtextImpl()->renderData.contents.getLength();
}
// The stored height is the default scale's; under another scale the
// height reads and sets as that scale shows it.
double ZaDbMText::textHeight() const {
  assertReadEnabled();
  double s = 1.0, d = 1.0;
  const double h = mtextImpl()->renderData.textHeight;
  // With a stored height of 5, a current scale of 2 and a default of 1 the height reads 1 * 5 / 2
  // = 2.5.
  return ZaDbMTextAnnoDetail::heightScales(this, mtextImpl(), s, d) ? d * h / s : h;
}
void ZaDbMText::setTextHeight(double h) {
  if (h <= 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  mtextImpl()->clearCache();
  double s = 1.0, d = 1.0;
  // The inverse of textHeight(): setting 2.5 under scale 2 with default 1 stores 2 * 2.5 / 1 = 5.
  // The height is always stored on the entity, never in the context data.
  mtextImpl()->renderData.textHeight = ZaDbMTextAnnoDetail::heightScales(this, mtextImpl(), s, d) ? s * h / d : h;
}
double ZaDbMText::width() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextAnnoDetail::reading(this))
    return d->columnType() != kNoColumns ? ZaDbMTextAnnoDetail::columnsWidth(d->columnsData()) : d->definedWidth();
  const ZaColumnsData& c = mtextImpl()->columns;
  // The defined width counts only without columns, just as in the branch for context data.
  if (c.type != 0) return ZaDbMTextAnnoDetail::columnsWidth(c);
  return mtextImpl()->renderData.definedWidth;
}
void ZaDbMText::setWidth(double w) {
  assertWriteEnabled();
  // Negative, tiny and NaN widths all fail the comparison and become 0.
  w = w > 1e-10 ? w : 0.0;
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextAnnoDetail::current(this);
  // With columns the column settings give the width.
  if (ZaDbMTextAnnoDetail::writesEntity(d.get()) && mtextImpl()->columns.type == 0) {
    mtextImpl()->clearCache();
    mtextImpl()->renderData.definedWidth = w;
  }
  // The data has a column type of its own, so it is tested apart from the entity's.
  if (d && d->columnType() == kNoColumns) d->setDefinedWidth(w);
}
double ZaDbMText::height() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextAnnoDetail::reading(this)) return d->definedHeight();
  return mtextImpl()->renderData.definedHeight;
}
void ZaDbMText::setHeight(double h) {
  assertWriteEnabled();
  h = h > 1e-10 ? h : 0.0;
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextAnnoDetail::current(this);
  // d cannot be null here, because writesEntity() is true for null.
  if (!ZaDbMTextAnnoDetail::writesEntity(d.get())) return d->setDefinedHeight(h);  // never the default data
  mtextImpl()->clearCache();
  mtextImpl()->renderData.definedHeight = h;
}
ZaDbMText::AttachmentPoint ZaDbMText::attachment() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextAnnoDetail::reading(this)) return d->attachment();
  return AttachmentPoint(mtextImpl()->renderData.attachment);
}
void ZaDbMText::setAttachment(AttachmentPoint a) {
  // A cast can put any number into the enum, so the range is checked before it is narrowed to a
  // byte.
  if (a < kTopLeft || a > kBottomRight) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextAnnoDetail::current(this);
  if (ZaDbMTextAnnoDetail::writesEntity(d.get())) {
    mtextImpl()->clearCache();
    mtextImpl()->renderData.attachment = std::uint8_t(a);
  }
  if (d) d->setAttachment(a);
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
  // The stored id passes through styleOrStandard() first. Code that must know whether an id was
  // stored at all looks at m_textStyle itself, as subSetDatabaseDefaults() and
  // zadbIsTextStyleNull() do.
  return ZaDbTextMeasure::styleOrStandard(mtextImpl()->m_textStyle, database());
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
// Under an annotation scale with data of its own the text is laid out as
// that scale shows it; otherwise the entity's own layout (kept) answers.
double ZaDbMText::actualWidth() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextAnnoDetail::reading(this)) {
    // The layout for the scale works on a copy, so the entity's own measured values are not
    // overwritten.
    ZaMTextRendererData shown = mtextImpl()->renderData;
    return mtextImpl()->getAnnotativeTextParams(this, *d, shown), shown.actualWidth;
  }
  // makeFragments() has to run before the width is read; the comma operator fixes that order.
  return mtextImpl()->makeFragments(database()), mtextImpl()->renderData.actualWidth;
}
double ZaDbMText::actualHeight() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextAnnoDetail::reading(this)) {
    ZaMTextRendererData shown = mtextImpl()->renderData;
    return mtextImpl()->getAnnotativeTextParams(this, *d, shown), shown.actualHeight;
  }
  return mtextImpl()->makeFragments(database()), mtextImpl()->renderData.actualHeight;
}
double ZaDbMText::ascent() const {
  assertReadEnabled();
  // Unlike the actual width and height, ascent and descent come from the entity's own layout under
  // every scale.
  return mtextImpl()->makeFragments(database()), mtextImpl()->renderData.ascent;
}
double ZaDbMText::descent() const {
  assertReadEnabled();
  return mtextImpl()->makeFragments(database()), mtextImpl()->renderData.descent;
}

bool ZaDbMTextImpl::getAnnotativeTextParams(const ZaDbMText* mtext, const ZaDbMTextObjectContextData& data,
                                            ZaMTextRendererData& render, ZaDbMTextLayoutResult* fragments) const {
  // Columns are changed only in this local copy; the entity keeps its own count and type.
  ZaColumnsData cols = columns;
  applyContextData(data, 1.0, render, cols);
  ZaDbDatabase* db = database();
  // textHeight() scales by the current annotation scale, so data should be the context data of
  // that same scale, or height and frame would not belong together.
  render.textHeight = mtext->textHeight();
  if (render.textHeight <= 0.0 && db) render.textHeight = ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE();
  if (cols.type == ZaDbMText::kDynamicColumns && !cols.autoHeight && render.lastColumn == 0) cols.count = 0;
  ZaGiTextStyle base;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(m_textStyle, db), base);
  ZaDbMTextLayoutResult lay = zaDbMTextLayout(render, cols, base, db);
  // The measured values must be taken before lay is moved into the caller's result below.
  takeLayoutValues(lay, render, nullptr);
  if (fragments) *fragments = std::move(lay);
  return true;
}

void ZaMTextRendererData::getUnitVectors(ZaGeVector3d& x, ZaGeVector3d& y, ZaGeVector3d& z) const {
  // Paper-oriented text takes its axes from the viewport's eye, or from the world when tileMode is
  // on or there is no viewport. Should x and z turn out parallel, y has no length and the entity's
  // own axes are used instead.
  if (paperOriented) {
    x = ZaGeVector3d::kXAxis, z = ZaGeVector3d::kZAxis;
    if (!tileMode && viewport) {
      const ZaGeMatrix3d eye = viewport->getEyeToModelTransform();
      x.transformBy(eye).normalize();
      z.transformBy(eye).normalize();
    }
    y = z.crossProduct(x);
    if (!y.isZeroLength()) return y.normalize(), void();
  }
  z = normal.isZeroLength() ? ZaGeVector3d::kZAxis : normal.normal();
  // Removes the part of the direction along the normal, so that x lies in the text plane:
  // direction (1, 0, 1) with normal Z gives x = (1, 0, 0) and y = (0, 1, 0).
  x = direction - z * direction.dotProduct(z);
  // A direction parallel to the normal leaves nothing after the projection, so the plane's own X
  // axis stands in before the normalizing.
  if (x.isZeroLength()) x = ZaGeVector3d(ZaGeVector3d::kXAxis).transformBy(ZaGeMatrix3d::planeToWorld(z));
  x.normalize();
  y = z.crossProduct(x);
}

void ZaMTextRendererData::setXDirWithCheck(const ZaGeVector3d& x, ZaAuditInfo* audit, const ZaDbObjectId& id) {
  direction = x;
  const double t = ZaGeContext::gTol.equalVector();
  const double l2 = x.lengthSqrd();
  // A quick exit that spares the square root for vectors of practically unit length; the full
  // tolerance is applied to the length below. Within it the vector is kept exactly as given.
  if (std::fabs(l2 - 1.0) <= t * t) return;
  const double l = std::sqrt(l2);
  if (std::fabs(l - 1.0) <= t) return;
  // NaN fails both comparisons above and, like an infinite length, ends here with the X axis.
  // Other lengths are divided out: (3, 4, 0) becomes (0.6, 0.8, 0).
  const bool zero = !std::isfinite(l) || l < t * t;
  direction = zero ? ZaGeVector3d::kXAxis : x / l;
  // The repair is made with or without an audit; only the report depends on it.
  if (!audit) return;
  audit->errorsFound(1);
  audit->errorsFixed(1);
  audit->printError(id.openObject(ZaDb::kForRead, true).get(), ZaString(L"X-axis direction"), ZaString(L"Invalid"),
                    ZaString(zero ? L"1.0 0.0 0.0" : L"Normalized"));
}

ZaResult ZaDbMText::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  const ZaGeVector3d x = direction(), n = mtextImpl()->renderData.normal;
  // The plane's axes are the direction and the normal crossed with it, both location and direction
  // being those of the current scale.
  plane.set(location(), x, n.crossProduct(x));
  planarity = ZaDb::kPlanar;
  return eOk;
}

std::uint32_t ZaDbMText::subSetAttributes(ZaGiDrawableTraits* traits) const {
  return ZaDbEntity::subSetAttributes(traits) | 0x10000;
}

ZaGeMatrix3d ZaDbMText::getEcs() const {
  assertReadEnabled();
  return ZaGeMatrix3d::planeToWorld(mtextImpl()->renderData.normal);
}

void ZaDbMText::subSetDatabaseDefaults(ZaDbDatabase* db, bool) {
  if (!db) return;
  ZaDbDatabaseImpl* dbImpl = ZaDbDatabaseImpl::getImpl(db);
  // The raw id is tested, because textStyle() may answer with a fallback style.
  if (mtextImpl()->m_textStyle.isNull()) setTextStyle(dbImpl->getTEXTSTYLE());
  // setTextHeight() throws for heights that are not positive, so the database's value is checked
  // first.
  if (textHeight() <= 0.0 && dbImpl->getTEXTSIZE() > 0.0) setTextHeight(dbImpl->getTEXTSIZE());
}

bool ZaDbMTextImpl::hasDefaultTextStyle() const { return ZaDbTextStyleRef::isDefault(safeGetDb(), m_textStyle); }
void ZaDbMTextImpl::setDefaultTextStyle() {
  clearCache();
  m_textStyle = ZaDbTextStyleRef::standardOf(safeGetDb());
}
ZaDbDatabase* ZaDbMTextImpl::safeGetDb() const { return ZaDbTextStyleRef::safeGetDb(*this); }

bool zadbIsTextStyleNull(const ZaDbMText* mtext) {
  // A null mtext gives false as well, so false alone does not prove that a style is set.
  return mtext && static_cast<const ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(mtext))->m_textStyle.isNull();
}

void zadbSetHandleSigleTTFSwitches(ZaDbMText* mtext, bool on) {
  if (!mtext) return;
  auto* impl = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(mtext));
  impl->renderData.handleSingleTtfSwitches = on;
  // A layout cached under the old setting must not be used again.
  impl->clearCache();
}
