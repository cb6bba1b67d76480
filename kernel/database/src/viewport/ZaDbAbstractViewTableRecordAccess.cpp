// The abstract view record's camera, rendering and UCS accessors, and the
// orthographic UCS of a view taken from the drawing's base UCS, and the audit
// of the view fields.
#include <cmath>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"

namespace zadb_avaccess {
// Changes one flag and leaves its neighbours in the shared byte alone: clearing 0x04 in 0x05 gives
// 0x01. The cast is needed because the bit operators work on int.
void setModeBit(std::uint8_t& bits, std::uint8_t bit, bool on) {
  bits = std::uint8_t(on ? bits | bit : bits & ~bit);
}

/// Opens `id` for read as a UCS record; null when it does not open.
ZaSmartPtr<ZaDbUCSTableRecord> openUcs(const ZaDbObjectId& id) {
  // A null id means that no base UCS is set, which baseUcs treats as a normal case and answers
  // with world axes.
  if (id.isNull()) return {};
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, ZaDb::kForRead) != eOk || !object) return {};
  ZaSmartPtr<ZaDbUCSTableRecord> ucs = ZaDbUCSTableRecord::cast(object.get());
  // An object that opens but is of another class is an error, unlike an id that cannot be opened.
  if (!ucs) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbUCSTableRecord::desc());
  return ucs;
}

/// Turns the base axes to the orthographic view; eInvalidInput outside 1..6.
void turnAxes(ZaDb::OrthographicView view, ZaGeVector3d& x, ZaGeVector3d& y) {
  // x and y are references that the cases overwrite, so the base axes are copied first and the
  // normal is taken from the copies. On world axes the front view gives x (1,0,0) and y (0,0,1),
  // and the left view gives x (0,-1,0) and y (0,0,1).
  const ZaGeVector3d bx = x, by = y, z = bx.crossProduct(by);
  switch (view) {
    case ZaDb::kTopView: return;
    case ZaDb::kBottomView: x = -bx; return;
    case ZaDb::kFrontView: y = z; return;
    case ZaDb::kBackView: x = -bx; y = z; return;
    case ZaDb::kLeftView: x = -by; y = z; return;
    case ZaDb::kRightView: x = by; y = z; return;
    default: throw ZaError(eInvalidInput);
  }
}

void baseUcs(const ZaDbDatabase* db, ZaDb::OrthographicView view, bool paper, ZaGePoint3d& origin,
             ZaGeVector3d& x, ZaGeVector3d& y) {
  // The base can only be read from a database, so a missing one throws here before the outputs are
  // touched.
  if (!db) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbUCSTableRecord> ucs = openUcs(paper ? db->getPUCSBASE() : db->getUCSBASE());
  if (ucs) {
    // The origin is looked up per orthographic view, while the axes are those of the base itself
    // and still need turnAxes below.
    origin = ucs->ucsBaseOrigin(view);
    x = ucs->xAxis();
    y = ucs->yAxis();
  } else {
    // Without a base record the axes are the world's, but the origin still comes from the
    // database's setting for this view.
    origin = paper ? db->getPUCSBASEORG(view) : db->getUCSBASEORG(view);
    x = ZaGeVector3d::kXAxis;
    y = ZaGeVector3d::kYAxis;
  }
  turnAxes(view, x, y);
}

const ZaDbDatabase* chosenDatabase(const ZaDbAbstractViewTableRecord* record, const ZaDbDatabase* db) {
  // The record's own database wins, and the caller's is used only for a record that has none. The
  // result is null when neither exists.
  return record->database() || !db ? record->database() : db;
}

ZaDbObjectId spaceBaseUcs(const ZaDbDatabase* db, bool model) {
  // A null id is returned here instead of an exception, so isUcsOrthographic can still compare
  // when there is no database.
  if (!db) return ZaDbObjectId();
  return model ? db->getUCSBASE() : db->getPUCSBASE();
}
}  // namespace zadb_avaccess

void zadbUCSBASE(const ZaDbDatabase* db, ZaDb::OrthographicView view, ZaGePoint3d& origin, ZaGeVector3d& xAxis,
                 ZaGeVector3d& yAxis) {
  // The flag picks the model space base; zadbPUCSBASE passes true for paper space.
  zadb_avaccess::baseUcs(db, view, false, origin, xAxis, yAxis);
}
void zadbPUCSBASE(const ZaDbDatabase* db, ZaDb::OrthographicView view, ZaGePoint3d& origin, ZaGeVector3d& xAxis,
                  ZaGeVector3d& yAxis) {
  zadb_avaccess::baseUcs(db, view, true, origin, xAxis, yAxis);
}

ZaDb::RenderMode ZaDbAbstractViewTableRecord::renderMode() const {
  assertReadEnabled();
  return ZaDb::RenderMode(viewImpl()->m_view.m_renderMode);
}

// Plain fields: the getter asserts read, the setter write.
#define ZA_DB_AVREC_FIELD(T, get, set, member)   \
  T ZaDbAbstractViewTableRecord::get() const {   \
    assertReadEnabled();                         \
    return T(viewImpl()->m_view.member);         \
  }                                              \
  void ZaDbAbstractViewTableRecord::set(T value) { \
    assertWriteEnabled();                        \
    viewImpl()->m_view.member = value;           \
  }
// The setters store the value without a range check, so callers must pass sensible numbers. The
// cast in the getter turns the stored field type into the public one.
ZA_DB_AVREC_FIELD(double, viewTwist, setViewTwist, m_twist)
ZA_DB_AVREC_FIELD(double, frontClipDistance, setFrontClipDistance, m_frontZ)
ZA_DB_AVREC_FIELD(double, backClipDistance, setBackClipDistance, m_backZ)
ZA_DB_AVREC_FIELD(double, elevation, setElevation, m_ucsElevation)
ZA_DB_AVREC_FIELD(bool, isDefaultLightingOn, setDefaultLightingOn, m_defaultLightingOn)
ZA_DB_AVREC_FIELD(double, brightness, setBrightness, m_brightness)
ZA_DB_AVREC_FIELD(double, contrast, setContrast, m_contrast)
#undef ZA_DB_AVREC_FIELD

#define ZA_DB_AVREC_REF(T, get, set, member)              \
  T ZaDbAbstractViewTableRecord::get() const {            \
    assertReadEnabled();                                  \
    return viewImpl()->m_view.member;                     \
  }                                                       \
  void ZaDbAbstractViewTableRecord::set(const T& value) { \
    assertWriteEnabled();                                 \
    viewImpl()->m_view.member = value;                    \
  }
ZA_DB_AVREC_REF(ZaDbObjectId, background, setBackground, m_backgroundId)
ZA_DB_AVREC_REF(ZaDbObjectId, visualStyle, setVisualStyle, m_visualStyleId)
ZA_DB_AVREC_REF(ZaCmColor, ambientLightColor, setAmbientLightColor, m_ambientColor)
#undef ZA_DB_AVREC_REF

#define ZA_DB_AVREC_MODE(get, set, bit)            \
  bool ZaDbAbstractViewTableRecord::get() const {  \
    assertReadEnabled();                           \
    return (viewImpl()->m_view.m_viewMode & bit) != 0; \
  }                                                \
  void ZaDbAbstractViewTableRecord::set(bool on) { \
    assertWriteEnabled();                          \
    zadb_avaccess::setModeBit(viewImpl()->m_view.m_viewMode, bit, on); \
  }
ZA_DB_AVREC_MODE(perspectiveEnabled, setPerspectiveEnabled, 0x01)
ZA_DB_AVREC_MODE(frontClipEnabled, setFrontClipEnabled, 0x02)
ZA_DB_AVREC_MODE(backClipEnabled, setBackClipEnabled, 0x04)
ZA_DB_AVREC_MODE(frontClipAtEye, setFrontClipAtEye, 0x10)
#undef ZA_DB_AVREC_MODE

ZaGiViewportTraits::DefaultLightingType ZaDbAbstractViewTableRecord::defaultLightingType() const {
  assertReadEnabled();
  return ZaGiViewportTraits::DefaultLightingType(viewImpl()->m_view.m_defaultLightingType);
}
void ZaDbAbstractViewTableRecord::setDefaultLightingType(ZaGiViewportTraits::DefaultLightingType type) {
  assertWriteEnabled();
  // The type is kept in a single byte, so only values from 0 to 255 survive the round trip.
  viewImpl()->m_view.m_defaultLightingType = std::uint8_t(type);
}
ZaDbObjectId ZaDbAbstractViewTableRecord::sunId() const {
  assertReadEnabled();
  return viewImpl()->m_view.m_sunId;
}

void ZaDbAbstractViewTableRecord::getUcs(ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const {
  assertReadEnabled();
  const ZaDbAbstractViewTableRecordImpl* impl = viewImpl();
  // A view table record may carry no UCS of its own, and its fields then must not be read as one.
  // The throw comes before the outputs are written; ucsName answers the same state with a null id
  // and isUcsOrthographic with false.
  if (impl->isViewTableRecord() && !impl->m_ucsSavedWithViewport) throw ZaError(eBadUCS);
  origin = impl->m_view.m_ucsOrigin;
  xAxis = impl->m_view.m_ucsXAxis;
  yAxis = impl->m_view.m_ucsYAxis;
}

ZaDbObjectId ZaDbAbstractViewTableRecord::ucsName() const {
  assertReadEnabled();
  const ZaDbAbstractViewTableRecordImpl* impl = viewImpl();
  if (impl->isViewTableRecord() && !impl->m_ucsSavedWithViewport) return ZaDbObjectId();
  return impl->m_view.m_namedUcsId;
}

void ZaDbAbstractViewTableRecord::setUcs(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis,
                                         const ZaGeVector3d& yAxis) {
  // Axes are normalised and tested before write access is asserted, so a pair that is not
  // perpendicular throws with the record unchanged. Lengths need not be 1: (2,0,0) and (0,5,0) are
  // stored as (1,0,0) and (0,1,0).
  const ZaGeVector3d x = xAxis.normal(ZaGeContext::gZeroTol), y = yAxis.normal(ZaGeContext::gZeroTol);
  if (!x.isPerpendicularTo(y)) throw ZaError(eInvalidAxis);
  assertWriteEnabled();
  ZaDbAbstractViewTableRecordImpl* impl = viewImpl();
  ZaUCSInfo& ucs = impl->m_view;
  ucs.m_ucsOrigin = origin;
  ucs.m_ucsXAxis = x;
  ucs.m_ucsYAxis = y;
  // Plain axes belong to no named, base or orthographic UCS, so those links are cleared. The
  // overloads that do have such a link call this one first and set theirs afterwards.
  ucs.m_namedUcsId = ZaDbObjectId();
  ucs.m_baseUcsId = ZaDbObjectId();
  ucs.m_orthoView = ZaDb::kNonOrthoView;
  // Marks the UCS as present; without it getUcs would throw on a view table record even though the
  // axes were just stored.
  if (impl->isViewTableRecord()) impl->m_ucsSavedWithViewport = true;
}

void ZaDbAbstractViewTableRecord::setUcs(ZaDb::OrthographicView view, const ZaDbDatabase* db) {
  const ZaDbDatabase* used = zadb_avaccess::chosenDatabase(this, db);
  assertReadEnabled();
  // The kind of view decides between the model and paper space base, and the same answer is used
  // again below so that the axes and the stored base id agree.
  const bool model = viewImpl()->isModelView();
  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  if (model) zadbUCSBASE(used, view, origin, x, y);
  else zadbPUCSBASE(used, view, origin, x, y);
  setUcs(origin, x, y);
  assertWriteEnabled();
  // These two fields come after the setUcs call, which resets both. Moving them above it would
  // lose the orthographic state.
  viewImpl()->m_view.m_orthoView = view;
  viewImpl()->m_view.m_baseUcsId = zadb_avaccess::spaceBaseUcs(used, model);
}

void ZaDbAbstractViewTableRecord::setUcs(const ZaDbObjectId& ucsId) {
  ZaSmartPtr<ZaDbObject> object = ucsId.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbUCSTableRecord> ucs = ZaDbUCSTableRecord::cast(object.get());
  if (!ucs) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbUCSTableRecord::desc());
  // Origin and axes are copied as they are now, so later edits to the UCS record do not reach this
  // view by themselves.
  setUcs(ucs->origin(), ucs->xAxis(), ucs->yAxis());
  assertWriteEnabled();
  // The name is stored last because the call above clears it. The orthographic view stays at
  // kNonOrthoView, as that call left it.
  viewImpl()->m_view.m_namedUcsId = ucsId;
  viewImpl()->m_view.m_baseUcsId = ZaDbObjectId();
}

void ZaDbAbstractViewTableRecord::setUcsToWorld() {
  // Going through setUcs also drops any named, base or orthographic link and marks the UCS as
  // saved in a view table record.
  setUcs(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis);
}

// A record outside any database asked without one compares its base UCS
// with no base UCS at all.
bool ZaDbAbstractViewTableRecord::isUcsOrthographic(ZaDb::OrthographicView& view, const ZaDbDatabase* db) const {
  const ZaDbDatabase* used = zadb_avaccess::chosenDatabase(this, db);
  assertReadEnabled();
  const ZaDbAbstractViewTableRecordImpl* impl = viewImpl();
  // The output is written before the tests, so the caller receives the stored value even when the
  // result is false.
  view = ZaDb::OrthographicView(impl->m_view.m_orthoView);
  if (impl->isViewTableRecord() && !impl->m_ucsSavedWithViewport) return false;
  if (view < ZaDb::kTopView || view > ZaDb::kRightView) return false;
  // The stored base must still be the current one of the same space. After the database switches
  // to another base UCS, a view set from the old one no longer counts as orthographic.
  return impl->m_view.m_baseUcsId == zadb_avaccess::spaceBaseUcs(used, impl->isModelView());
}

void ZaDbAbstractViewTableRecord::copyFrom(const ZaRxObject* source) {
  ZaDbSymbolTableRecord::copyFrom(source);
  ZaSmartPtr<ZaDbAbstractViewTableRecord> view = ZaDbAbstractViewTableRecord::cast(source);
  // A source of another class gets only the base class copy, and the two fields below keep their
  // values.
  if (!view) return;
  viewImpl()->m_ucsSavedWithViewport = view->viewImpl()->m_ucsSavedWithViewport;
  viewImpl()->m_viewWidth = view->viewImpl()->m_viewWidth;
}

void ZaDbAbstractViewTableRecordImpl::audit(ZaAuditInfo* info) {
  ZaDbSymbolTableRecordImpl::audit(info);
  // A record with an id is opened through it for the messages; one without falls back to the
  // object attached to this implementation.
  ZaSmartPtr<ZaDbObject> self = objectId().isNull() ? nullptr : objectId().openObject(ZaDb::kForRead);
  const ZaDbObject* object = self ? self.get() : static_cast<const ZaDbObject*>(getObject());
  m_view.auditViInfo(info, object);
  // Written as "greater than", the test lets zero, negative and NaN widths all fall through to the
  // error report.
  if (m_viewWidth > 1e-10) return;
  ZaDbDatabase* db = database();
  // A record outside a database has no host services, so the messages are then requested with
  // null.
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  info->printError(object, zadbHostMessage(services, 659, m_viewWidth),
                   zadbHostMessage(services, 553), zadbHostMessage(services, 568, 1.0));
  // The error is counted whether or not it is repaired. The width changes to 1.0, and the fix is
  // counted, only when the audit was asked to fix.
  info->errorsFound(1);
  if (!info->fixErrors()) return;
  m_viewWidth = 1.0;
  info->errorsFixed(1);
}
