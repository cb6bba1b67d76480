// The view protocol of tiled viewport records: corners, drawing aids, the
// graphics view, the UCS that falls back to the drawing's, the extents
// seen through the viewport and the model layout as plot data; and the
// registration of the record implementations.
#include <cmath>

#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "viewport/ZaDbAbstractViewportDataRecordsDetail.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"

// Adds to the shared record answers what a tiled viewport record alone holds: its corners, drawing
// aids and graphics view. UCS reads first ask ucsSource() whether the record or the database
// header is the source, and setters pass through writeVport(), which opens the record for write
// for the call. Extents come from the graphics system, with the drawing limits as the fallback.
// The two static implementation objects are attached to the record classes by
// zaDbRegisterViewRecordViewPE(), and must be detached by its counterpart before their classes are
// uninitialised.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAbstractViewportDataForDbVpTabRec, ZaDbAbstractViewportDataForAbstractViewTabRec)

using ZaAvVpRecPE = ZaDbAbstractViewportDataForDbVpTabRec;

namespace zadb_avvport {

// The class descriptors are given the addresses of these two objects, so one instance serves all
// the records of its class and must outlive the registration.
ZaStaticRxObject<ZaDbAbstractViewportDataForDbViewTabRec> g_viewData;
ZaStaticRxObject<ZaDbAbstractViewportDataForDbVpTabRec> g_vportData;

// Throws for null and for other record classes, named views included. The pointer is not counted,
// so it is good for as long as the caller holds the object.
ZaDbViewportTableRecord* vport(const ZaRxObject* object) {
  ZaSmartPtr<ZaDbViewportTableRecord> rec = ZaDbViewportTableRecord::cast(object);
  if (!rec) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbViewportTableRecord::desc());
  return rec.get();
}

// The counterpart of writeThrough() for setters that need the viewport record type. The enabler
// goes back to read when `set` returns or throws, and leaves a record that was already open for
// write alone.
template <class Set>
void writeVport(ZaRxObject* object, Set set) {
  ZaDbViewportTableRecord* rec = vport(object);
  zadb_avdata::RecordWriteEnabler enabler(rec);
  set(rec);
}

/// The database whose header holds the viewport's UCS: null when the
/// record keeps its own or is outside a database.
const ZaDbDatabase* ucsSource(const ZaDbViewportTableRecord* rec) {
  // With a null result the callers below read the record itself, which covers both a record with
  // its own UCS and one that has no database.
  return rec->isUcsSavedWithViewport() ? nullptr : rec->database();
}

// An edge with no direction raises the error flag and counts as aligned, so a flat block can still
// qualify as a box. Limits from (0,0) to (12,9) seen from above have the edges (12,0,0), (0,9,0)
// and (0,0,0), and all three pass.
bool isAxisEdge(const ZaGeVector3d& edge) {
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  for (const ZaGeVector3d& axis : {ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, ZaGeVector3d::kZAxis}) {
    if (edge.isParallelTo(axis, ZaGeContext::gTol, flag) || flag != ZaGe::kConditionOk) return true;
  }
  return false;
}

/// Model space seen through the record, measured through the graphics
/// system; fills `worldToEye` in any case.
bool modelExtents(const ZaAvVpRecPE& pe, const ZaRxObject* view, ZaGeBoundBlock3d& extents, ZaGeMatrix3d& worldToEye) {
  // Set before the database is looked at, because viewExtents() needs the matrix for its fallback
  // when this function answers false.
  worldToEye = pe.worldToEye(view);
  ZaDbDatabase* db = vport(view)->database();
  return db && zadbAbstractViewportDataViewExtents(view, extents, worldToEye, db->modelSpaceId());
}

}  // namespace zadb_avvport

using zadb_avvport::vport;
using zadb_avvport::writeVport;

// Turns a general block back into an axis-aligned box when its three edges run along the axes, as
// after a plan view or a quarter turn. Otherwise the block stays a skewed or rotated one.
void zaDbSetToBoxOrtho(ZaGeBoundBlock3d& block) {
  ZaGePoint3d base;
  ZaGeVector3d e1, e2, e3;
  block.get(base, e1, e2, e3);
  if (zadb_avvport::isAxisEdge(e1) && zadb_avvport::isAxisEdge(e2) && zadb_avvport::isAxisEdge(e3)) {
    block.setToBox(true);
  }
}

ZaGePoint2d ZaAvVpRecPE::lowerLeftCorner(const ZaRxObject* v) const { return vport(v)->lowerLeftCorner(); }
ZaGePoint2d ZaAvVpRecPE::upperRightCorner(const ZaRxObject* v) const { return vport(v)->upperRightCorner(); }
// The corners are set one after the other inside a single write, so the record is opened for write
// at most once.
void ZaAvVpRecPE::setViewport(ZaRxObject* v, const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight) const {
  writeVport(v, [&](ZaDbViewportTableRecord* rec) {
    rec->setLowerLeftCorner(lowerLeft);
    rec->setUpperRightCorner(upperRight);
  });
}

// A record that does not save its own UCS shows the drawing's current one, read from the database
// header at each call. ucsName() and elevation() choose their source the same way, so the three
// answers belong together.
void ZaAvVpRecPE::getUcs(const ZaRxObject* v, ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const {
  const ZaDbViewportTableRecord* rec = vport(v);
  const ZaDbDatabase* db = zadb_avvport::ucsSource(rec);
  if (!db) return rec->getUcs(origin, xAxis, yAxis);
  origin = db->getUCSORG();
  xAxis = db->getUCSXDIR();
  yAxis = db->getUCSYDIR();
}
ZaDbStub* ZaAvVpRecPE::ucsName(const ZaRxObject* v) const {
  const ZaDbViewportTableRecord* rec = vport(v);
  const ZaDbDatabase* db = zadb_avvport::ucsSource(rec);
  return db ? db->getUCSNAME() : rec->ucsName();
}
double ZaAvVpRecPE::elevation(const ZaRxObject* v) const {
  const ZaDbViewportTableRecord* rec = vport(v);
  const ZaDbDatabase* db = zadb_avvport::ucsSource(rec);
  return db ? db->getELEVATION() : rec->elevation();
}
// A record that follows the drawing's UCS is answered as non-orthographic without being asked for
// its own setting.
ZaDb::OrthographicView ZaAvVpRecPE::orthoUcs(const ZaRxObject* v) const {
  const ZaDbViewportTableRecord* rec = vport(v);
  if (!rec->isUcsSavedWithViewport()) return ZaDb::kNonOrthoView;
  ZaDb::OrthographicView view = ZaDb::kNonOrthoView;
  rec->isUcsOrthographic(view, nullptr);
  return view;
}

// Extents are in eye coordinates. When model space gives none, the drawing limits at elevation 0
// are transformed instead.
bool ZaAvVpRecPE::viewExtents(const ZaRxObject* v, ZaGeBoundBlock3d& extents) const {
  ZaGeMatrix3d worldToEye;
  if (zadb_avvport::modelExtents(*this, v, extents, worldToEye)) return true;
  const ZaDbDatabase* db = vport(v)->database();
  // Without a database there are no limits to fall back on.
  if (!db) return false;
  const ZaGePoint2d lo = db->getLIMMIN(), hi = db->getLIMMAX();
  extents.set(ZaGePoint3d(lo.x, lo.y, 0), ZaGePoint3d(hi.x, hi.y, 0));
  // The block has to stop being an axis-aligned box before the transform, so that a rotated view
  // keeps the true rectangle; zaDbSetToBoxOrtho() restores the box state where the result allows
  // it.
  extents.setToBox(false);
  extents.transformBy(worldToEye);
  zaDbSetToBoxOrtho(extents);
  // Limits whose corners coincide count as no extents, although the block has been filled by then.
  return lo != hi;
}

// Goes from the record's database to the model space block and from there to its layout. Just the
// layout is opened in the requested mode; the block is needed for reading its layout id.
ZaRxObjectPtr ZaAvVpRecPE::plotDataObject(const ZaRxObject* v, bool forWrite) const {
  ZaDbDatabase* db = vport(v)->database();
  // Unlike viewExtents(), which answers false, a record outside a database is an error here.
  if (!db) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbObject> model = db->modelSpaceId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(model.get());
  if (!block) throw ZaError_NotThatKindOfClass(model->isA(), ZaDbBlockTableRecord::desc());
  ZaSmartPtr<ZaDbObject> layout = block->getLayoutId().safeOpenObject(forWrite ? ZaDb::kForWrite : ZaDb::kForRead);
  return ZaRxObjectPtr(layout.get());
}

// Drawing aids: each a getter and a setter of one record setting.
#define ZA_DB_AVVPORT_PAIR(T, get, set, recGet, recSet)                      \
  T ZaAvVpRecPE::get(const ZaRxObject* v) const { return vport(v)->recGet(); }    \
  void ZaAvVpRecPE::set(ZaRxObject* v, T value) const {                           \
    writeVport(v, [&](ZaDbViewportTableRecord* rec) { rec->recSet(value); }); \
  }
// The protocol's name comes first and the record's second; they differ in places, as with
// isUcsIconVisible and iconEnabled. Each setter opens the record for write by itself, so a caller
// that changes many settings does better to open it for write beforehand.
ZA_DB_AVVPORT_PAIR(bool, isUcsSavedWithViewport, setUcsPerViewport, isUcsSavedWithViewport, setUcsPerViewport)
ZA_DB_AVVPORT_PAIR(bool, isUcsFollowModeOn, setUcsFollowModeOn, ucsFollowMode, setUcsFollowMode)
ZA_DB_AVVPORT_PAIR(unsigned short, circleSides, setCircleSides, circleSides, setCircleSides)
ZA_DB_AVVPORT_PAIR(bool, isGridOn, setGridOn, gridEnabled, setGridEnabled)
ZA_DB_AVVPORT_PAIR(bool, isGridBoundToLimits, setGridBoundToLimits, isGridBoundToLimits, setGridBoundToLimits)
ZA_DB_AVVPORT_PAIR(bool, isGridAdaptive, setGridAdaptive, isGridAdaptive, setGridAdaptive)
ZA_DB_AVVPORT_PAIR(bool, isGridSubdivisionRestricted, setGridSubdivisionRestricted, isGridSubdivisionRestricted,
                   setGridSubdivisionRestricted)
ZA_DB_AVVPORT_PAIR(bool, isGridFollow, setGridFollow, isGridFollow, setGridFollow)
ZA_DB_AVVPORT_PAIR(short, gridMajor, setGridMajor, gridMajor, setGridMajor)
ZA_DB_AVVPORT_PAIR(bool, isUcsIconVisible, setUcsIconVisible, iconEnabled, setIconEnabled)
ZA_DB_AVVPORT_PAIR(bool, isUcsIconAtOrigin, setUcsIconAtOrigin, iconAtOrigin, setIconAtOrigin)
ZA_DB_AVVPORT_PAIR(bool, isSnapOn, setSnapOn, snapEnabled, setSnapEnabled)
ZA_DB_AVVPORT_PAIR(bool, isSnapIsometric, setSnapIsometric, isometricSnapEnabled, setIsometricSnapEnabled)
ZA_DB_AVVPORT_PAIR(double, snapAngle, setSnapAngle, snapAngle, setSnapAngle)
ZA_DB_AVVPORT_PAIR(short, snapIsoPair, setSnapIsoPair, snapPair, setSnapPair)
#undef ZA_DB_AVVPORT_PAIR

ZaGePoint2d ZaAvVpRecPE::snapBase(const ZaRxObject* v) const { return vport(v)->snapBase(); }
void ZaAvVpRecPE::setSnapBase(ZaRxObject* v, const ZaGePoint2d& base) const {
  writeVport(v, [&](ZaDbViewportTableRecord* rec) { rec->setSnapBase(base); });
}
// The record keeps spacings as points and the protocol speaks of vectors, so this pair and the
// grid pair convert on the way in and out.
ZaGeVector2d ZaAvVpRecPE::snapIncrement(const ZaRxObject* v) const { return vport(v)->snapIncrements().asVector(); }
void ZaAvVpRecPE::setSnapIncrement(ZaRxObject* v, const ZaGeVector2d& spacing) const {
  writeVport(v, [&](ZaDbViewportTableRecord* rec) { rec->setSnapIncrements(ZaGePoint2d(spacing.x, spacing.y)); });
}
ZaGeVector2d ZaAvVpRecPE::gridIncrement(const ZaRxObject* v) const { return vport(v)->gridIncrements().asVector(); }
void ZaAvVpRecPE::setGridIncrement(ZaRxObject* v, const ZaGeVector2d& spacing) const {
  writeVport(v, [&](ZaDbViewportTableRecord* rec) { rec->setGridIncrements(ZaGePoint2d(spacing.x, spacing.y)); });
}
ZaGsView* ZaAvVpRecPE::gsView(const ZaRxObject* v) const { return vport(v)->gsView(); }
// Sets the link without opening the record for write, unlike the other setters here.
void ZaAvVpRecPE::setGsView(ZaRxObject* v, ZaGsView* gsView) const { vport(v)->setGsView(gsView); }

// The base class is initialised before the two derived from it. Each object is then added under
// both protocol classes, so a query for either one finds the same implementation.
void zaDbRegisterViewRecordViewPE() {
  ZaDbAbstractViewportDataForAbstractViewTabRec::rxInit();
  ZaDbAbstractViewportDataForDbViewTabRec::rxInit();
  ZaDbAbstractViewportDataForDbVpTabRec::rxInit();
  // A record class that is not registered gets nothing.
  for (ZaRxClass* cls : {ZaAbstractViewPE::desc(), ZaDbAbstractViewportData::desc()}) {
    // A null descriptor means the record class is not registered, and that class is skipped.
    if (ZaDbViewTableRecord::desc()) ZaDbViewTableRecord::desc()->addX(cls, &zadb_avvport::g_viewData);
    if (ZaDbViewportTableRecord::desc()) ZaDbViewportTableRecord::desc()->addX(cls, &zadb_avvport::g_vportData);
  }
}

// Undoes the registration in reverse: the objects come off the record classes first, while the
// protocol descriptors used as keys still exist, and the derived classes go before their base.
void zaDbUnregisterViewRecordViewPE() {
  for (ZaRxClass* cls : {ZaDbAbstractViewportData::desc(), ZaAbstractViewPE::desc()}) {
    if (ZaDbViewportTableRecord::desc()) ZaDbViewportTableRecord::desc()->delX(cls);
    if (ZaDbViewTableRecord::desc()) ZaDbViewTableRecord::desc()->delX(cls);
  }
  ZaDbAbstractViewportDataForDbVpTabRec::rxUninit();
  ZaDbAbstractViewportDataForDbViewTabRec::rxUninit();
  ZaDbAbstractViewportDataForAbstractViewTabRec::rxUninit();
}
