// The dimension base: registration, accessors, plane, transform and
// drawing through the dimension block.
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/fields/ZaDbField.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/entity/ZaDbBlockDrawScopes.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/dimensions/ZaDbBreakData.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "database/objects/ZaDbDictionary.h"
#include "dimensions/ZaDbDimensionRx.h"
#include "database/root/ZaDbFileLiterals.h"
#include "text/ZaDbTextAnnotation.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

ZA_DBDIM_SLOT_COMMON(ZaDbDimension, ZaDbEntity, 86)
ZaRxObjectPtr ZaDbDimension::pseudoConstructor() { throw ZaError(eNotApplicable); }

ZaDbDimension::ZaDbDimension(ZaDbDimensionImpl* impl) : ZaDbEntity(impl) {}

namespace ZaDbDimensionDetail {
ZaGeMatrix3d toWorld(const ZaGeVector3d& normal) { return ZaGeMatrix3d::planeToWorld(normal); }
ZaGeMatrix3d toPlane(const ZaGeVector3d& normal) { return ZaGeMatrix3d::worldToPlane(normal); }

/// The current annotation scale's data; null without one. `own` tells
/// whether the dimension's own values go along (no data, or the default).
ZaSmartPtr<ZaDbDimensionObjectContextData> current(const ZaDbDimension* dim, bool& own) {
  ZaSmartPtr<ZaDbDimensionObjectContextData> data =
      ZaDbDimensionObjectContextData::cast(ZaDbTextAnnotation::currentContextData(dim).get());
  own = !data || data->isDefaultContextData();
  return data;
}
/// The data read instead of the dimension's own values; null when they are.
ZaSmartPtr<ZaDbDimensionObjectContextData> shown(const ZaDbDimension* dim) {
  bool own = true;
  ZaSmartPtr<ZaDbDimensionObjectContextData> data = current(dim, own);
  return own ? ZaSmartPtr<ZaDbDimensionObjectContextData>() : data;
}
/// Writes through `set` into the current scale's data, and `own` into the
/// dimension when its own values go along.
template <class SetData, class SetOwn>
void writeScaled(ZaDbDimension* dim, SetData setData, SetOwn setOwn) {
  bool own = true;
  if (ZaSmartPtr<ZaDbDimensionObjectContextData> data = current(dim, own)) setData(*data);
  if (own) setOwn();
}
}  // namespace ZaDbDimensionDetail

ZaGePoint3d ZaDbDimension::textPosition() const {
  assertReadEnabled();
  const ZaDbDimensionImpl* impl = dimImpl();
  ZaGePoint3d inPlane = impl->m_textPosition;
  if (auto data = ZaDbDimensionDetail::shown(this)) inPlane.set(data->textLocation().x, data->textLocation().y, inPlane.z);
  return ZaDbDimensionDetail::toWorld(impl->m_normal) * inPlane;
}
void ZaDbDimension::setTextPosition(const ZaGePoint3d& world) {
  assertWriteEnabled();
  const ZaGePoint3d p = ZaDbDimensionDetail::toPlane(dimImpl()->m_normal) * world;
  ZaDbDimensionDetail::writeScaled(
      this, [&p](ZaDbDimensionObjectContextData& d) { d.setTextLocation(ZaGePoint2d(p.x, p.y)); },
      [&] { dimImpl()->m_textPosition = p; });
}
bool ZaDbDimension::isUsingDefaultTextPosition() const {
  assertReadEnabled();
  if (auto data = ZaDbDimensionDetail::shown(this)) return data->defTextLocation();
  return !dimImpl()->m_userTextPosition;
}
void ZaDbDimension::useSetTextPosition() {
  assertWriteEnabled();
  ZaDbDimensionDetail::writeScaled(
      this, [](ZaDbDimensionObjectContextData& d) { d.setDefTextLocation(false); },
      [&] { dimImpl()->m_userTextPosition = true; });
}
void ZaDbDimension::useDefaultTextPosition() {
  assertWriteEnabled();
  ZaDbDimensionDetail::writeScaled(
      this, [](ZaDbDimensionObjectContextData& d) { d.setDefTextLocation(true); },
      [&] { dimImpl()->m_userTextPosition = false; });
}
double ZaDbDimension::textRotation() const {
  assertReadEnabled();
  if (auto data = ZaDbDimensionDetail::shown(this)) return data->textRotation();
  return dimImpl()->m_textRotation;
}
void ZaDbDimension::setTextRotation(double angle) {
  assertWriteEnabled();
  ZaDbDimensionDetail::writeScaled(
      this, [angle](ZaDbDimensionObjectContextData& d) { d.setTextRotation(angle); },
      [&] { dimImpl()->m_textRotation = angle; });
}
double ZaDbDimension::horizontalRotation() const {
  assertReadEnabled();
  return dimImpl()->m_horizontalRotation;
}
void ZaDbDimension::setHorizontalRotation(double angle) {
  assertWriteEnabled();
  dimImpl()->m_horizontalRotation = angle;
}
ZaGeVector3d ZaDbDimension::normal() const {
  assertReadEnabled();
  return dimImpl()->m_normal;
}
void ZaDbDimension::setNormal(const ZaGeVector3d& normal) {
  assertWriteEnabled();
  dimImpl()->m_normal = normal;
}
double ZaDbDimension::elevation() const {
  assertReadEnabled();
  return dimImpl()->m_textPosition.z;
}
ZaString ZaDbDimension::dimensionText() const {
  assertReadEnabled();
  return dimImpl()->m_text;
}
void ZaDbDimension::setDimensionText(const ZaString& text) {
  assertWriteEnabled();
  dimImpl()->m_text = ZaCharMapper::convertCIFcoding(text);
  if (hasFields()) removeField(ZaString(L"TEXT"));  // the old text's field goes with it
  // Field codes in the text become its field (in a drawing).
  if (ZaDbFieldPtr field = zadbFieldCreator(dimImpl()->m_text, database())) setField(L"TEXT", field.get());
}
std::int32_t ZaDbDimension::textAttachment() const {
  assertReadEnabled();
  return dimImpl()->m_attachment;
}
void ZaDbDimension::setTextAttachment(std::int32_t attachment) {
  assertWriteEnabled();
  dimImpl()->m_attachment = attachment;
}
ZaDb::LineSpacingStyle ZaDbDimension::textLineSpacingStyle() const {
  assertReadEnabled();
  return ZaDb::LineSpacingStyle(dimImpl()->m_lineSpacingStyle);
}
void ZaDbDimension::setTextLineSpacingStyle(ZaDb::LineSpacingStyle style) {
  assertWriteEnabled();
  dimImpl()->m_lineSpacingStyle = std::int32_t(style);
}
double ZaDbDimension::textLineSpacingFactor() const {
  assertReadEnabled();
  return dimImpl()->m_lineSpacingFactor;
}
void ZaDbDimension::setTextLineSpacingFactor(double factor) {
  assertWriteEnabled();
  dimImpl()->m_lineSpacingFactor = factor;
}
double ZaDbDimension::getMeasurement() const {
  assertReadEnabled();
  return dimImpl()->m_measurement;
}
bool ZaDbDimension::arrowFirstIsFlipped() const {
  assertReadEnabled();
  if (auto data = ZaDbDimensionDetail::shown(this)) return data->getArrowFirstIsFlipped();
  return dimImpl()->m_flipArrow1;
}
bool ZaDbDimension::arrowSecondIsFlipped() const {
  assertReadEnabled();
  if (auto data = ZaDbDimensionDetail::shown(this)) return data->getArrowSecondIsFlipped();
  return dimImpl()->m_flipArrow2;
}

// Names read from a file before their records were read (blocks follow
// the entities in some files) are looked up when first needed.
void ZaDbDimension::resolvePendingNames() const {
  ZaDbDimensionImpl* impl = dimImpl();
  ZaDbDatabase* db = database();
  if (!db) return;
  if (!impl->m_pendingBlockName.isEmpty()) {
    // The name the file gives; a block the recompute made at load for
    // another dimension is not the one it names.
    const ZaDbObjectId found = db->blockIdOf(impl->m_pendingBlockName);
    if (!found.isNull() && !ZaDbDatabaseImpl::getImpl(db)->isDimBlockMadeAtLoad(found)) {
      impl->m_dimBlock = found;
      impl->m_pendingBlockName = ZaString();
    }
  }
  if (!impl->m_pendingStyleName.isEmpty()) {
    impl->m_dimStyle = db->dimStyleIdOf(impl->m_pendingStyleName);
    if (!impl->m_dimStyle.isNull()) impl->m_pendingStyleName = ZaString();
  }
}

ZaDbObjectId ZaDbDimension::dimensionStyle() const {
  assertReadEnabled();
  resolvePendingNames();
  return dimImpl()->m_dimStyle;
}
void ZaDbDimensionImpl::linkStyleReactor(const ZaDbObjectId& style, const ZaDbObjectId& dim, bool add) {
  ZaSmartPtr<ZaDbObject> opened;
  if (style.isNull() || dim.isNull() || style.openObject(opened, ZaDb::kForWrite) != eOk || !opened) return;
  if (add) opened->addPersistentReactor(dim);
  else opened->removePersistentReactor(dim);
}

void ZaDbDimension::setDimensionStyle(const ZaDbObjectId& id) {
  const ZaDbObjectId old = dimImpl()->m_dimStyle;
  if (id == old && dimImpl()->m_pendingStyleName.isEmpty()) return;
  assertWriteEnabled();
  if (isDBRO() && !isNewObject()) {
    ZaDbDimensionImpl::linkStyleReactor(old, objectId(), false);
    ZaDbDimensionImpl::linkStyleReactor(id, objectId(), true);
  }
  dimImpl()->m_dimStyle = id;
  dimImpl()->m_pendingStyleName = ZaString();
}
ZaDbObjectId ZaDbDimension::dimBlockId() const {
  assertReadEnabled();
  resolvePendingNames();
  return dimImpl()->m_dimBlock;
}
void ZaDbDimension::setDimBlockId(const ZaDbObjectId& id, bool singleReference) {
  assertWriteEnabled();
  dimImpl()->m_dimBlock = id;
  dimImpl()->m_singleBlockReference = singleReference;
  dimImpl()->m_pendingBlockName = ZaString();
}
bool ZaDbDimension::isSingleDimBlockReference() const {
  assertReadEnabled();
  return dimImpl()->m_singleBlockReference;
}
ZaGePoint3d ZaDbDimension::dimBlockPosition() const {
  assertReadEnabled();
  const ZaDbDimensionImpl* impl = dimImpl();
  const ZaGePoint3d inPlane(impl->m_blockPosition.x, impl->m_blockPosition.y, impl->m_textPosition.z);
  return ZaDbDimensionDetail::toWorld(impl->m_normal) * inPlane;
}
void ZaDbDimension::setDimBlockPosition(const ZaGePoint3d& world) {
  assertWriteEnabled();
  const ZaGePoint3d p = ZaDbDimensionDetail::toPlane(dimImpl()->m_normal) * world;
  dimImpl()->m_blockPosition = ZaGePoint2d(p.x, p.y);
}
double ZaDbDimension::dimBlockRotation() const {
  assertReadEnabled();
  return dimImpl()->m_blockRotation;
}
void ZaDbDimension::setDimBlockRotation(double angle) {
  assertWriteEnabled();
  dimImpl()->m_blockRotation = angle;
}
ZaGeScale3d ZaDbDimension::dimBlockScale() const {
  assertReadEnabled();
  return dimImpl()->m_blockScale;
}
void ZaDbDimension::setDimBlockScale(const ZaGeScale3d& scale) {
  assertWriteEnabled();
  dimImpl()->m_blockScale = scale;
}

void ZaDbDimension::subSetDatabaseDefaults(ZaDbDatabase* db, bool) {
  if (db) dimImpl()->m_dimStyle = ZaDbDatabaseImpl::getImpl(db)->getDIMSTYLE();
}

ZaGeMatrix3d ZaDbDimension::dimBlockTransform() const {
  assertReadEnabled();
  const ZaDbDimensionImpl* impl = dimImpl();
  const double r = std::fabs(impl->m_blockRotation) > 1e10 ? 0.0 : impl->m_blockRotation;
  const ZaGeVector3d move(impl->m_blockPosition.x, impl->m_blockPosition.y, impl->m_textPosition.z);
  return ZaDbDimensionDetail::toWorld(impl->m_normal) * ZaGeMatrix3d::translation(move) *
         ZaGeMatrix3d::scaling(impl->m_blockScale) * ZaGeMatrix3d::rotation(r, ZaGeVector3d::kZAxis);
}

ZaResult ZaDbDimension::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(dimImpl()->m_defPoint, dimImpl()->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}

namespace ZaDbDimensionDetail {
/// Whether `m` scales any axis: a measured value no longer holds.
bool scalesAnAxis(const ZaGeMatrix3d& m) {
  for (const ZaGeVector3d& axis : {ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, ZaGeVector3d::kZAxis})
    if (std::fabs((m * axis).length() - 1.0) > 1e-10) return true;
  return false;
}

/// `angle` of the old plane turned by `inPlane` (old plane to new plane).
double turned(const ZaGeMatrix3d& inPlane, double angle) {
  const ZaGeVector3d v = inPlane * ZaGeVector3d(std::cos(angle), std::sin(angle), 0.0);
  return std::atan2(v.y, v.x);
}

/// The two-point breaks of the dimension's break data move with it; the
/// other kinds follow the geometry they reference.
void moveBreakPoints(const ZaDbDimension* dim, const ZaGeMatrix3d& m) {
  const ZaDbObjectId dictId = dim->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      dictId.isNull() ? nullptr : ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict || !dict->has(ZaDbFileLiterals::kBreakDataDictKey)) return;
  ZaSmartPtr<ZaDbBreakData> data =
      ZaDbBreakData::cast(dict->getAt(ZaDbFileLiterals::kBreakDataDictKey, ZaDb::kForWrite).get());
  if (!data) return;
  ZaDbBreakPointRefArray refs;
  data->getBreakPointRef(refs);
  for (const ZaDbBreakPointRefPtr& ref : refs) {
    if (ref->pointType() != ZaDbBreakPointRef::kStatic2Point) continue;
    ref->setBreakPoint(m * ref->breakPoint());
    ref->setBreakPoint2(m * ref->breakPoint2());
  }
}
}  // namespace ZaDbDimensionDetail

// The insertion of a dimension outside a drawing (a transformed copy)
// becomes `placed` (the transform times the old insertion), as scaling
// after rotation so that a mirror stays in the x scale; a dimension in a
// drawing keeps its insertion, its block being rebuilt from the moved
// points when it closes.
void ZaDbDimensionImpl::setBlockPlacement(const ZaGeMatrix3d& placed) {
  const ZaGeMatrix3d inPlane = ZaDbDimensionDetail::toPlane(m_normal) * placed;
  const ZaGePoint3d origin = inPlane * ZaGePoint3d::kOrigin;
  m_blockPosition = ZaGePoint2d(origin.x, origin.y);
  // The linear part is scaling * rotation (the rotation applies first):
  // its second row gives the angle and the y scale, the first the signed
  // x scale.
  const ZaGeVector3d xAxis = inPlane * ZaGeVector3d::kXAxis;
  const ZaGeVector3d yAxis = inPlane * ZaGeVector3d::kYAxis;
  m_blockRotation = std::atan2(xAxis.y, yAxis.y);
  const double c = std::cos(m_blockRotation), s = std::sin(m_blockRotation);
  m_blockScale =
      ZaGeScale3d(xAxis.x * c - yAxis.x * s, std::hypot(xAxis.y, yAxis.y), (inPlane * ZaGeVector3d::kZAxis).z);
}

// Points move with the transform; see setBlockPlacement for the
// dimension block's insertion.
ZaResult ZaDbDimensionImpl::transformBy(ZaDbDimension* dim, const ZaGeMatrix3d& xform, bool turnHorizontal) {
  const ZaGeMatrix3d placed = xform * dim->dimBlockTransform();
  const ZaGeMatrix3d oldToWorld = ZaDbDimensionDetail::toWorld(m_normal);
  m_defPoint.transformBy(xform);
  ZaGeVector3d normal = m_normal;
  normal.transformBy(xform);
  m_normal = normal.normal();
  const ZaGeMatrix3d oldToNew = ZaDbDimensionDetail::toPlane(m_normal) * xform * oldToWorld;
  m_textPosition.transformBy(oldToNew);
  if (turnHorizontal) m_horizontalRotation = ZaDbDimensionDetail::turned(oldToNew, m_horizontalRotation);
  if (dim->objectId().isNull()) setBlockPlacement(placed);
  if (ZaDbDimensionDetail::scalesAnAxis(xform)) m_measurement = -1.0;
  ZaDbTextAnnotation::forEachScaleData(dim, [&xform](ZaDbObjectContextData* data) {
    if (ZaDbDimensionObjectContextData::cast(data))
      static_cast<ZaDbDimensionObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(data))->transformBy(xform);
  });
  return eOk;
}

void ZaDbDimensionImpl::recomputeElevation(ZaGePoint3d& p, double elevation, const ZaGeMatrix3d& toPlane,
                                           const ZaGeMatrix3d& toWorld) {
  ZaGePoint3d q = toPlane * p;
  q.z = elevation;
  p = toWorld * q;
}

void ZaDbDimensionImpl::setElevation(double elevation, const ZaGeMatrix3d& toPlane, const ZaGeMatrix3d& toWorld) {
  recomputeElevation(m_defPoint, elevation, toPlane, toWorld);
  m_textPosition.z = elevation;
}

void ZaDbDimension::setElevation(double elevation) {
  assertWriteEnabled();
  const ZaGeMatrix3d toWorld = ZaDbDimensionDetail::toWorld(dimImpl()->m_normal);
  dimImpl()->setElevation(elevation, toWorld.inverse(), toWorld);
}

namespace ZaDbDimensionDetail {
/// The jog symbol kept in the extended data goes with the dimension: a
/// dimension drawn with the jog where it was before would be wrong.
void moveJog(ZaDbDimension* dim, const ZaGeMatrix3d& m) {
  if (ZaDbDimensionImpl::jogSymbolOn(dim))
    ZaDbDimensionImpl::setJogSymbolPosition(dim, m * ZaDbDimensionImpl::jogSymbolPosition(dim));
}
}  // namespace ZaDbDimensionDetail

// A non-uniform scale or a skew would bend the measured geometry away from
// its text: refused, with nothing changed. The horizontal direction of the
// text stays as it is.
ZaResult ZaDbDimension::subTransformBy(const ZaGeMatrix3d& m) {
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  const ZaResult result = dimImpl()->transformBy(this, m, false);
  if (result != eOk) return result;
  ZaDbDimensionDetail::moveJog(this, m);
  xDataTransformBy(m);
  ZaDbDimensionDetail::moveBreakPoints(this, m);
  return eOk;
}

// The copy takes any matrix, and its horizontal direction turns with it.
// Its jog symbol moves too (the copy is drawn from its own extended data).
ZaResult ZaDbDimension::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  assertReadEnabled();
  // A matrix flattening the plane leaves no normal to measure in.
  if ((m * dimImpl()->m_normal).length() <= 1e-12) return eCannotScaleNonUniformly;
  ZaSmartPtr<ZaDbDimension> made = ZaDbDimension::cast(clone().get());
  if (!made) return eNotApplicable;
  const ZaResult result = made->dimImpl()->transformBy(made.get(), m, true);
  if (result != eOk) return result;
  ZaDbDimensionDetail::moveJog(made.get(), m);
  made->xDataTransformBy(m);
  copy = made;
  return eOk;
}

ZaGeMatrix3d ZaDbDimension::getEcs() const {
  assertReadEnabled();
  return ZaDbDimensionDetail::toWorld(dimImpl()->m_normal);
}

ZaResult ZaDbDimension::subGetCompoundObjectTransform(ZaGeMatrix3d& m) const {
  m = dimBlockTransform();
  return eOk;
}

// A dimension changed in this opening has its block rebuilt first (not
// forced: an up-to-date block stays).
ZaResult ZaDbDimension::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  ZaDbDimension* self = const_cast<ZaDbDimension*>(this);
  dimImpl()->recomputeDimBlock(self, false);
  return ZaDbEntity::subGetGeomExtents(extents);
}

std::uint32_t ZaDbDimension::subSetAttributes(ZaGiDrawableTraits* traits) const {
  return ZaDbEntity::subSetAttributes(traits) | 0x85;
}

namespace ZaDbDimensionDetail {
/// Draws `block` under the dimension's block transform, unless it is
/// already being drawn (a block that holds its own dimension).
void drawBlock(const ZaDbDimension* dim, ZaGiGeometry& geom, ZaDbBlockTableRecord* block) {
  if (!block) return;
  ZaDbBlockInUse inUse(block->blockImpl());
  if (!inUse.taken()) return;
  ZaDbModelTransformScope placed(geom, dim->dimBlockTransform());
  geom.draw(block);
}
ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id) {
  return ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForRead).get());
}
}  // namespace ZaDbDimensionDetail

// A dimension whose block is missing has it recomputed (when a recompute
// extension is attached) before it draws; without one it draws nothing.
bool ZaDbDimension::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  // Annotative dimensions draw the block of each viewport's scale.
  if (ZaDbTextAnnotation::isAnnotativeForRendering(this) && wd->regenType() <= 6) return false;
  ZaDbDimensionDetail::drawBlock(this, wd->geometry(), ZaDbDimensionImpl::getDimBlock(this, nullptr, true).get());
  return true;
}

void ZaDbDimension::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  if (!ZaDbTextAnnotation::isAnnotativeForRendering(this)) return;  // the world draw drew it
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> found;
  if (!ZaDbTextAnnotation::contextDataAndScale(vd, this, found, nullptr, false)) return;
  ZaSmartPtr<ZaDbDimensionObjectContextData> data = ZaDbDimensionObjectContextData::cast(found.get());
  ZaSmartPtr<ZaDbBlockTableRecord> block;
  if (data) block = ZaDbDimensionDetail::openBlock(data->blockIndex());
  if (!block && data) block = data->getNDBRDimBlock();
  if (!block) block = ZaDbDimensionImpl::getDimBlock(this, nullptr, true);
  ZaDbDimensionDetail::drawBlock(this, vd->geometry(), block.get());
}

ZaResult ZaDbDimension::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  if (isConstraintDynamic()) return eInvalidInput;
  return exExplodeDimension(this, pieces);
}
