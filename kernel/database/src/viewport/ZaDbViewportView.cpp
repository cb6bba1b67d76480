// Viewport scales, the model-to-paper transform, the viewport's place in
// its layout, and its own geometry: the frame it draws, its extents and
// how a transform moves it.
#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace {
// Paper units per drawing unit of the standard types 2 to 34.
constexpr double kViewportStdScales[] = {
    1.0,         0.5,         0.25,        0.2,        0.125,      0.1,        0.0625,    0.05,     1.0 / 30,
    0.025,       0.02,        0.01,        2.0,        4.0,        8.0,        10.0,      100.0,    1.0 / 1536,
    1.0 / 768,   1.0 / 384,   1.0 / 192,   1.0 / 128,  1.0 / 96,   1.0 / 64,   1.0 / 48,  1.0 / 32, 1.0 / 24,
    1.0 / 16,    1.0 / 12,    1.0 / 8,     1.0 / 4,    1.0 / 2,    1.0};
constexpr int kViewportFirstStd = 2;
constexpr int kViewportLastStd = 34;
}  // namespace

double zaDbViewportStandardScale(int type) {
  if (type < kViewportFirstStd || type > kViewportLastStd) return 0.0;
  return kViewportStdScales[type - kViewportFirstStd];
}

double ZaDbViewport::safeDivide(double a, double b) {
  if (a == 0.0) return 0.0;
  int ea = 0, eb = 0;
  std::frexp(a, &ea);
  std::frexp(b, &eb);
  if (b != 0.0 && ea - eb <= 996) return a / b;
  // A negative zero divisor does not count as negative.
  bool negative = (a < 0.0) != (b < 0.0);
  return negative ? -1e300 : 1e300;
}

double ZaDbViewport::customScale() const {
  assertReadEnabled();
  return safeDivide(vpImpl()->m_height, vpImpl()->m_viewHeight);
}

void ZaDbViewport::setCustomScale(double scale) {
  if (!(scale > 1e-10)) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  vpImpl()->m_viewHeight = vpImpl()->m_height / scale;
}

ZaDbViewport::StandardScaleType ZaDbViewport::standardScale() const {
  assertReadEnabled();
  const double ratio = vpImpl()->m_height / vpImpl()->m_viewHeight;
  for (int type = kViewportFirstStd; type <= kViewportLastStd; ++type)
    if (std::fabs(ratio - zaDbViewportStandardScale(type)) <= 1e-10) return StandardScaleType(type);
  return kCustomScale;
}

void ZaDbViewport::setStandardScale(StandardScaleType type) {
  assertWriteEnabled();
  if (type == kScaleToFit) return zoomExtents();
  if (type == kCustomScale) return;
  const double scale = zaDbViewportStandardScale(type);
  if (scale == 0.0) throw ZaError(eInvalidInput);
  vpImpl()->m_viewHeight = vpImpl()->m_height / scale;
}

void ZaDbViewport::zoomExtents() {
  ZaSmartPtr<ZaDbAbstractViewportData> pe =
      ZaDbAbstractViewportData::cast(this);
  if (pe) pe->zoomExtents(this, nullptr, 1.02);
}

// ----- View frames -----

namespace {
/// The stored direction, +Z when it has no length.
ZaGeVector3d vpDirection(const ZaDbViewportImpl* r) {
  if (r->m_viewDirection.isZeroLength(ZaGeContext::gTol)) return ZaGeVector3d::kZAxis;
  return r->m_viewDirection.normal();
}
/// The arbitrary-axis Y of the direction, turned by minus the twist.
ZaGeVector3d vpUpVector(const ZaDbViewportImpl* r) {
  const ZaGeVector3d d = vpDirection(r);
  ZaGeVector3d up = ZaGeMatrix3d::planeToWorld(d).getCsYAxis();
  return up.rotateBy(-r->m_twist, d);
}
}  // namespace

ZaGeMatrix3d ZaDbViewport::worldToEye() const {
  assertReadEnabled();
  const ZaDbViewportImpl* r = vpImpl();
  const ZaGeVector3d d = vpDirection(r), up = vpUpVector(r);
  const ZaGeVector3d x = up.crossProduct(d).normal();
  ZaGeMatrix3d eyeToWorld;
  eyeToWorld.setCoordSystem(r->m_viewTarget, x, up, d);
  return eyeToWorld.inverse();
}

// The view centre lands on the centre point; paper units per drawing unit
// are height over view height. Perspective views are mapped as parallel
// views of the same centre and height.
ZaGeMatrix3d ZaDbViewport::msWcsToPsWcs() const {
  const ZaGeMatrix3d toEye = worldToEye();
  const ZaDbViewportImpl* r = vpImpl();
  const double scale = safeDivide(r->m_height, r->m_viewHeight);
  const ZaGeVector3d viewCentre(r->m_viewCenter.x, r->m_viewCenter.y, 0.0);
  return ZaGeMatrix3d::translation(r->m_centerPoint.asVector()) * ZaGeMatrix3d::scaling(scale) *
         ZaGeMatrix3d::translation(-viewCentre) * toEye;
}

// ----- Place in the layout -----

std::int16_t ZaDbViewportImpl::number(bool checkLayout) const {
  const int n = ZaDbLayoutImpl::vpNumber(this, true);
  if (!checkLayout && n != -1 && n != 1 && isOff()) return -1;
  return std::int16_t(n);
}

std::int16_t ZaDbViewportImpl::statusField() const { return std::int16_t(ZaDbLayoutImpl::vpStatusField(this)); }

ZaDbObjectId ZaDbViewportImpl::layoutId(const ZaDbObjectId& ownerId) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(ownerId.openObject().get());
  return block ? block->getLayoutId() : ZaDbObjectId();
}

bool ZaDbViewportImpl::isOverallVport() const {
  const ZaDbObjectId id = objectId();
  const ZaDbObjectId owner = ownerId();
  ZaDbDatabase* db = id.database();
  if (id.isNull() || owner.isNull() || !db || owner == db->modelSpaceId()) return false;
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutId(owner).openObject().get());
  return layout && layout->overallVportId() == id;
}

bool ZaDbViewport::isOn() const {
  assertReadEnabled();
  return !vpImpl()->isOff() && vpImpl()->number(true) > 0;
}

std::int16_t ZaDbViewport::number() const {
  assertReadEnabled();
  return vpImpl()->number(false);
}

// ----- Own geometry -----

bool ZaDbViewport::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbViewportImpl* r = vpImpl();
  if (r->isOverallVport()) return true;
  if (r->bit(ZaDbViewportImpl::kNonRectClip) && r->m_clipEntityId.isValid() && !r->m_clipEntityId.isErased())
    return true;
  ZaDbDatabase* db = database();
  ZaGiSubEntityTraits& traits = wd->subEntityTraits();
  traits.setLineType(db ? static_cast<ZaDbStub*>(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous)) : nullptr);
  traits.setLineWeight(ZaDb::kLnWt000);
  traits.setFillType(kZaGiFillNever);
  const double x = r->m_centerPoint.x, y = r->m_centerPoint.y, w = r->m_width / 2, h = r->m_height / 2;
  const ZaGePoint3d frame[4] = {{x - w, y - h, 0}, {x - w, y + h, 0}, {x + w, y + h, 0}, {x + w, y - h, 0}};
  wd->geometry().polygon(4, frame);
  return true;
}

// The overall viewport has no extents while its own block computes its
// extents (or when the block does not open): it would reach back into it.
ZaResult ZaDbViewport::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbViewportImpl* r = vpImpl();
  if (r->isOverallVport()) {
    ZaSmartPtr<ZaDbObject> owner;
    if (ownerId().openObject(owner, ZaDb::kForRead) != eOk) return eNullExtents;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(owner.get());
    if (!block || block->blockImpl()->isExtentsReentered()) return eNullExtents;
  }
  const ZaGePoint3d& c = r->m_centerPoint;
  extents = ZaGeExtents3d();
  extents.addPoint(ZaGePoint3d(c.x - r->m_width / 2, c.y - r->m_height / 2, c.z));
  extents.addPoint(ZaGePoint3d(c.x + r->m_width / 2, c.y + r->m_height / 2, c.z));
  return extents.isValidExtents() ? eOk : eNullExtents;
}

ZaResult ZaDbViewport::subTransformBy(const ZaGeMatrix3d& m) {
  const ZaDbViewportImpl* r = vpImpl();
  const double w = (m * ZaGeVector3d(r->m_width, 0, 0)).length();
  const double h = (m * ZaGeVector3d(0, r->m_height, 0)).length();
  if (std::fabs(w) <= 1e-10 || std::fabs(h) <= 1e-10) return eInvalidInput;
  setCenterPoint(m * r->m_centerPoint);
  setHeight(h);
  setWidth(w);
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbViewport::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  if (!m.isUniScaledOrtho(ZaGeContext::gTol)) return eCannotScaleNonUniformly;
  return ZaDbEntity::subGetTransformedCopy(m, copy);
}

void ZaDbViewport::subSetDatabaseDefaults(ZaDbDatabase* db, bool) {
  if (!db) db = database();
  if (!db) throw ZaError(eNoDatabase);
  const bool imperial = ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kEnglish;
  const ZaGeVector2d increment = imperial ? ZaGeVector2d(0.5, 0.5) : ZaGeVector2d(10, 10);
  vpImpl()->m_snapIncrement = increment;
  vpImpl()->m_gridIncrement = increment;
  ZaDbViewportImpl::defaultVisualStyle(this, db);
}

// ----- On and off -----

void ZaDbViewport::setOn() {
  if (!vpImpl()->isOff()) return;
  assertWriteEnabled();
  vpImpl()->setOff(false);
  if (vpImpl()->number(true) == -1) vpImpl()->m_pendingAddToLayout = true;
  if (ZaGsView* view = vpImpl()->m_gsView; view && !view->isVisible()) view->show();
}

void ZaDbViewport::setOff() {
  if (vpImpl()->isOff()) return;
  assertWriteEnabled();
  vpImpl()->setOff(true);
  if (ZaGsView* view = vpImpl()->m_gsView; view && view->isVisible()) view->hide();
}

void ZaDbViewport::updateDisplay() const {
  assertReadEnabled();
  throw ZaError(eNotImplementedYet);
}
