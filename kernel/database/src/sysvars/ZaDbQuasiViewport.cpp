// The quasi variables of the current viewport, read from and written to
// the viewport through its view protocol, so that a tiled viewport record
// and a paper-space viewport answer alike.
#include "sysvars/ZaDbQuasiViewport.h"

#include <algorithm>
#include <vector>

#include "runtime/gi/RxRootInterfaces.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "database/object/ZaResBuf.h"

namespace zadb_quasivars {
using QvRb = ZaSmartPtr<ZaResBuf>;

// Throws when the table id opens to something other than a viewport table, so the code below can
// use `table` unchecked. The result is whichever record the table names as active at the moment of
// the call.
ZaSmartPtr<ZaDbObject> mvport(const ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbViewportTable> table = ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject().get());
  if (!table) throw ZaError_NotThatKindOfClass(nullptr, ZaDbViewportTable::desc());
  return table->getActiveViewportId().safeOpenObject();
}

// Goes from the paper space block to its layout and from there to the layout's active viewport id.
// The const_cast lets a getter holding a const database call paperSpaceId; nothing here changes
// the database.
ZaSmartPtr<ZaDbObject> pvport(const ZaDbDatabase* db) {
  auto* self = const_cast<ZaDbDatabase*>(db);
  ZaSmartPtr<ZaDbObject> block = self->paperSpaceId().safeOpenObject();
  ZaSmartPtr<ZaDbObject> layout =
      ZaDbBlockTableRecord::cast(block.get())->getLayoutId().safeOpenObject();
  ZaSmartPtr<ZaDbLayout> paper = ZaDbLayout::cast(layout.get());
  if (!paper) throw ZaError_NotThatKindOfClass(layout->isA(), ZaDbLayout::desc());
  return paper->activeViewportId().safeOpenObject();
}

// TILEMODE is read afresh on each call, so a getter and a later setter act on different objects if
// the mode or the active viewport changes in between.
ZaSmartPtr<ZaDbObject> cvport(const ZaDbDatabase* db) { return db->getTILEMODE() ? mvport(db) : pvport(db); }

// Turns a missing protocol into an exception, so callers use the result without a null test.
// Handing out a raw pointer is possible because the protocol object outlives the smart pointer
// that found it.
ZaDbAbstractViewportData* dataOf(const ZaRxObject* object) {
  ZaSmartPtr<ZaDbAbstractViewportData> pe =
      ZaDbAbstractViewportData::cast(object);
  if (!pe) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbAbstractViewportData::desc());
  return pe.get();  // the protocol objects are static
}

// The counterpart of dataOf for view geometry. It accepts a graphics view as well as a database
// viewport, which is why it takes the common base class, and why the object given here must also
// be the one passed to the protocol's methods.
ZaAbstractViewPE* viewOf(const ZaRxObject* object) {
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(object);
  if (!pe) throw ZaError_NotThatKindOfClass(object->isA(), ZaAbstractViewPE::desc());
  return pe.get();
}

/// The graphics view linked to the viewport, else the viewport itself.
const ZaRxObject* runtimeView(const ZaDbObject* vp) {
  // Stays null for an object of neither class and for a viewport with no graphics view attached;
  // in both cases the database object itself is returned and answers through the same protocol.
  ZaGsView* view = nullptr;
  if (ZaSmartPtr<ZaDbViewportTableRecord> rec = ZaDbViewportTableRecord::cast(vp)) view = rec->gsView();
  else if (ZaSmartPtr<ZaDbViewport> entity = ZaDbViewport::cast(vp)) view = entity->gsView();
  return view ? static_cast<const ZaRxObject*>(view) : vp;
}

QvRb qvRb(int code) { return ZaResBuf::newRb(code); }
// Integer values leave through a 16-bit field, so a larger int would be cut to its low 16 bits.
// The callers here pass flags, small bit sums and enumeration values.
QvRb qvInt16(int v) {
  QvRb rb = qvRb(5003);
  rb->setInt16(std::int16_t(v));
  return rb;
}
// The code is a parameter because the same double is handed out under several type codes: 5001 for
// plain reals, 5004 for angles and 5008 for the view twist.
QvRb qvReal(int code, double v) {
  QvRb rb = qvRb(code);
  rb->setDouble(v);
  return rb;
}
QvRb qvPoint2(const ZaGePoint2d& p) {
  QvRb rb = qvRb(5002);
  rb->setPoint2d(p);
  return rb;
}
QvRb qvPoint3(const ZaGePoint3d& p) {
  QvRb rb = qvRb(5009);
  rb->setPoint3d(p);
  return rb;
}

/// Runs `set` with the current viewport open for write and its protocol,
/// leaving the viewport in the open state it had.
template <class Set>
void writeCvport(ZaDbDatabase* db, Set set) {
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  // A viewport that was already open for write belongs to a caller still changing it, so it is
  // neither upgraded here nor downgraded afterwards.
  const bool wasWrite = vp->isWriteEnabled();
  if (!wasWrite) vp->upgradeOpen();
  set(vp.get(), dataOf(vp.get()));
  if (!wasWrite) vp->downgradeOpen();
}

// `vp` keeps the viewport open while `get` runs. The plain `auto` return type yields a value, not
// a reference, so the result does not point into the viewport after it is released.
template <class Get>
auto readCvport(const ZaDbDatabase* db, Get get) {
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  return get(vp.get(), dataOf(vp.get()));
}

// ----- Settings of the viewport -----
#define ZA_DB_QVPORT_GETTER(N, make, expr)                                            \
  QvRb getQVar_##N(const ZaDbDatabase* db) {                                           \
    return make(readCvport(db, [](ZaDbObject* v, ZaDbAbstractViewportData* pe) { return expr; })); \
  }
#define ZA_DB_QVPORT_SWITCH(N, get, set)                                              \
  ZA_DB_QVPORT_GETTER(N, qvInt16, pe->get(v) ? 1 : 0)                                  \
  void setQVar_##N(ZaDbDatabase* db, const ZaResBuf* rb) {                            \
    const bool on = rb->getInt16() != 0;                                              \
    writeCvport(db, [on](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->set(v, on); }); \
  }
// Each line below produces a getter and a setter. The getter gives exactly 0 or 1, while the
// setter takes any nonzero number as on, so writing 5 reads back as 1. The flag is taken from the
// buffer before the viewport is opened.
ZA_DB_QVPORT_SWITCH(GRIDMODE, isGridOn, setGridOn)
ZA_DB_QVPORT_SWITCH(SNAPMODE, isSnapOn, setSnapOn)
ZA_DB_QVPORT_SWITCH(SNAPSTYL, isSnapIsometric, setSnapIsometric)
ZA_DB_QVPORT_SWITCH(UCSVP, isUcsSavedWithViewport, setUcsPerViewport)
ZA_DB_QVPORT_SWITCH(UCSFOLLOW, isUcsFollowModeOn, setUcsFollowModeOn)
ZA_DB_QVPORT_SWITCH(DEFAULTLIGHTING, isDefaultLightingOn, setDefaultLightingOn)
#undef ZA_DB_QVPORT_SWITCH

QvRb qvReal5001(double v) { return qvReal(5001, v); }
// The value passes through unconverted; it differs from qvReal5001 just in the type code.
QvRb qvAngle(double v) { return qvReal(5004, v); }
// These are getters alone, because their setters need range checks or conversions and are written
// out below; BACKZ and FRONTZ are read-only. In GRIDDISPLAY, bits 1 and 4 report the opposite of
// the stored flags: a grid bound to the limits, adaptive, with restricted subdivision and no
// follow gives 0 + 2 + 0 + 0 = 2.
ZA_DB_QVPORT_GETTER(BACKZ, qvReal5001, pe->backClipDistance(v))
ZA_DB_QVPORT_GETTER(FRONTZ, qvReal5001, pe->frontClipDistance(v))
ZA_DB_QVPORT_GETTER(ELEVATION, qvReal5001, pe->elevation(v))
ZA_DB_QVPORT_GETTER(SNAPANG, qvAngle, pe->snapAngle(v))
ZA_DB_QVPORT_GETTER(SNAPBASE, qvPoint2, pe->snapBase(v))
ZA_DB_QVPORT_GETTER(GRIDUNIT, qvPoint2, ZaGePoint2d(pe->gridIncrement(v).x, pe->gridIncrement(v).y))
ZA_DB_QVPORT_GETTER(SNAPUNIT, qvPoint2, ZaGePoint2d(pe->snapIncrement(v).x, pe->snapIncrement(v).y))
ZA_DB_QVPORT_GETTER(GRIDMAJOR, qvInt16, int(pe->gridMajor(v)))
ZA_DB_QVPORT_GETTER(SNAPISOPAIR, qvInt16, int(pe->snapIsoPair(v)))
ZA_DB_QVPORT_GETTER(DEFAULTLIGHTINGTYPE, qvInt16, int(pe->defaultLightingType(v)))
ZA_DB_QVPORT_GETTER(NAVVCUBEDISPLAY, qvInt16, pe->navvcubedisplay(v))
ZA_DB_QVPORT_GETTER(PERSPECTIVE, qvInt16, pe->isPerspective(v) ? 1 : 0)
ZA_DB_QVPORT_GETTER(GRIDDISPLAY, qvInt16,
                    (pe->isGridBoundToLimits(v) ? 0 : 1) | (pe->isGridAdaptive(v) ? 2 : 0) |
                        (pe->isGridSubdivisionRestricted(v) ? 0 : 4) | (pe->isGridFollow(v) ? 8 : 0))
ZA_DB_QVPORT_GETTER(UCSICON, qvInt16, (pe->isUcsIconVisible(v) ? 1 : 0) | (pe->isUcsIconAtOrigin(v) ? 2 : 0))
#undef ZA_DB_QVPORT_GETTER

void setQVar_ELEVATION(ZaDbDatabase* db, const ZaResBuf* rb) {
  // The value is copied out of the buffer and captured by value, so the lambda does not depend on
  // the buffer.
  const double value = rb->getDouble();
  writeCvport(db, [value](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->setElevation(v, value); });
}
void setQVar_SNAPANG(ZaDbDatabase* db, const ZaResBuf* rb) {
  const double value = rb->getDouble();
  writeCvport(db, [value](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->setSnapAngle(v, value); });
}
void setQVar_SNAPBASE(ZaDbDatabase* db, const ZaResBuf* rb) {
  const ZaGePoint2d value = rb->getPoint2d();
  writeCvport(db, [value](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->setSnapBase(v, value); });
}
void setQVar_GRIDUNIT(ZaDbDatabase* db, const ZaResBuf* rb) {
  // The variable travels as a 2D point, but the viewport keeps the increment as a vector, hence
  // the conversion.
  const ZaGeVector2d value = rb->getPoint2d().asVector();
  writeCvport(db, [value](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->setGridIncrement(v, value); });
}
void setQVar_SNAPUNIT(ZaDbDatabase* db, const ZaResBuf* rb) {
  const ZaGeVector2d value = rb->getPoint2d().asVector();
  // Both spacings must exceed 1e-13, so zero and negative values are refused. Testing the negation
  // of "both greater" also refuses NaN, which `value.x <= 1e-13` would let through.
  if (!(value.x > 1e-13 && value.y > 1e-13)) throw ZaError_InvalidSysvarValue(L"SNAPUNIT");
  writeCvport(db, [value](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->setSnapIncrement(v, value); });
}
void setQVar_SNAPISOPAIR(ZaDbDatabase* db, const ZaResBuf* rb) {
  const short value = short(std::uint16_t(rb->getInt16()));
  writeCvport(db, [value](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->setSnapIsoPair(v, value); });
}
void setQVar_GRIDMAJOR(ZaDbDatabase* db, const ZaResBuf* rb) {
  const std::int16_t value = rb->getInt16();
  // Checked before writeCvport, so a refused value leaves the viewport unopened.
  if (value < 1 || value > 100) throw ZaError_InvalidSysvarValue(L"GRIDMAJOR", 1, 100);
  writeCvport(db, [value](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->setGridMajor(v, value); });
}
void setQVar_GRIDDISPLAY(ZaDbDatabase* db, const ZaResBuf* rb) {
  const std::int16_t bits = rb->getInt16();
  // Four bits are defined, hence the upper limit 1 + 2 + 4 + 8 = 15.
  if (bits < 0 || bits > 15) throw ZaError_InvalidSysvarValue(L"GRIDDISPLAY", 0, 15);
  writeCvport(db, [bits](ZaDbObject* v, ZaDbAbstractViewportData* pe) {
    // Bits 1 and 4 are stored inverted, matching the getter. For example, 3 gives not bound to
    // limits, adaptive, subdivision restricted and no follow. A change of polarity here must be
    // made in the getter too.
    pe->setGridBoundToLimits(v, (bits & 1) == 0);
    pe->setGridAdaptive(v, (bits & 2) != 0);
    pe->setGridSubdivisionRestricted(v, (bits & 4) == 0);
    pe->setGridFollow(v, (bits & 8) != 0);
  });
}
void setQVar_UCSICON(ZaDbDatabase* db, const ZaResBuf* rb) {
  const std::int16_t bits = rb->getInt16();
  writeCvport(db, [bits](ZaDbObject* v, ZaDbAbstractViewportData* pe) {
    if (bits < 0 || bits > 3) throw ZaError_InvalidSysvarValue(L"UCSICON", 0, 3);
    // The two bits are independent: 2 hides the icon yet still records that it sits at the origin,
    // and 3 shows it there.
    pe->setUcsIconVisible(v, (bits & 1) != 0);
    pe->setUcsIconAtOrigin(v, (bits & 2) != 0);
  });
}
void setQVar_NAVVCUBEDISPLAY(ZaDbDatabase* db, const ZaResBuf* rb) {
  const int value = rb->getInt16();
  writeCvport(db, [value](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->setNavvcubedisplay(v, value); });
}
void setQVar_DEFAULTLIGHTINGTYPE(ZaDbDatabase* db, const ZaResBuf* rb) {
  const auto type = ZaGiViewportTraits::DefaultLightingType(int(rb->getInt16()));
  writeCvport(db, [type](ZaDbObject* v, ZaDbAbstractViewportData* pe) { pe->setDefaultLightingType(v, type); });
}

// ----- The view: stored target; the rest from the runtime view -----
QvRb getQVar_TARGET(const ZaDbDatabase* db) {
  // The two kinds of viewport keep their target in different classes, so this getter branches on
  // TILEMODE instead of going through cvport. It reads the stored target and does not ask the
  // graphics view.
  if (db->getTILEMODE()) {
    ZaSmartPtr<ZaDbObject> vp = mvport(db);
    return qvPoint3(ZaDbViewportTableRecord::cast(vp.get())->target());
  }
  ZaSmartPtr<ZaDbObject> vp = pvport(db);
  ZaSmartPtr<ZaDbViewport> entity = ZaDbViewport::cast(vp.get());
  if (!entity) throw ZaError_NotThatKindOfClass(vp->isA(), ZaDbViewport::desc());
  return qvPoint3(entity->viewTarget());
}
QvRb getQVar_VIEWSIZE(const ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  // `view` may be the viewport itself, so `vp` has to stay in scope until the protocol call is
  // done.
  const ZaRxObject* view = runtimeView(vp.get());
  return qvReal(5001, viewOf(view)->fieldHeight(view));
}
QvRb getQVar_VIEWTWIST(const ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  const ZaRxObject* view = runtimeView(vp.get());
  return qvReal(5008, viewOf(view)->viewTwist(view));
}
QvRb getQVar_VIEWMODE(const ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  const ZaRxObject* view = runtimeView(vp.get());
  const ZaAbstractViewPE* pe = viewOf(view);
  const ZaDbAbstractViewportData* data = dataOf(vp.get());
  // Perspective and the two clip bits come from the runtime view, while bits 8 and 16 come from
  // the settings stored in the viewport. Bit 16 is inverted: it is set when the front clip is not
  // at the eye. A perspective view with no clipping, no UCS follow and the front clip not at the
  // eye gives 1 + 16 = 17.
  const int mode = (pe->isPerspective(view) ? 1 : 0) | (pe->isFrontClipOn(view) ? 2 : 0) |
                   (pe->isBackClipOn(view) ? 4 : 0) | (data->isUcsFollowModeOn(vp.get()) ? 8 : 0) |
                   (data->isFrontClipAtEyeOn(vp.get()) ? 0 : 16);
  // VIEWMODE goes out as a 32-bit integer under its own code, so qvInt16 does not fit.
  QvRb rb = qvRb(5010);
  rb->setInt32(mode);
  return rb;
}

/// The UCS of the viewport object itself as a matrix (UCS to world).
ZaGeMatrix3d ucsMatrix(const ZaDbObject* vp) {
  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  // The UCS is asked of the database viewport, not of the runtime view that supplies the direction
  // and target to the callers.
  viewOf(vp)->getUcs(vp, origin, x, y);
  ZaGeMatrix3d m;
  // The protocol gives just the X and Y axes; Z is their cross product, which makes the system
  // right-handed.
  m.setCoordSystem(origin, x, y, x.crossProduct(y));
  return m;
}
QvRb getQVar_VIEWDIR(const ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  const ZaRxObject* view = runtimeView(vp.get());
  ZaGeVector3d dir = viewOf(view)->direction(view);
  // The matrix leads from UCS to world, so its inverse expresses the world direction in the UCS.
  // As `dir` is a vector, the UCS origin has no influence on it; only the axes count.
  dir.transformBy(ucsMatrix(vp.get()).inverse());
  // The result buffer carries points, so the direction is sent as the point it reaches from the
  // origin. Its length is kept as it is.
  return qvPoint3(ZaGePoint3d::kOrigin + dir);
}
// The line of sight meets the UCS XY plane, else its ZX plane; a line along
// the UCS X axis meets neither and leaves the world origin.
QvRb getQVar_VIEWCTR(const ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  const ZaRxObject* view = runtimeView(vp.get());
  const ZaAbstractViewPE* pe = viewOf(view);
  const ZaGeMatrix3d m = ucsMatrix(vp.get());
  // An unbounded line, so the meeting point may lie behind the target as well as in front of it.
  const ZaGeLine3d sight(pe->target(view), pe->direction(view));
  ZaGePoint3d point;
  // Local copies of the shared constant planes, because transformBy changes the plane it is called
  // on.
  ZaGePlane xy = ZaGePlane::kXYPlane, zx = ZaGePlane::kZXPlane;
  xy.transformBy(m);
  zx.transformBy(m);
  // The second plane is tried only when the first call finds no point, that is, when the line of
  // sight runs parallel to the UCS XY plane, as in a straight side view.
  if (!sight.intersectWith(xy, point)) sight.intersectWith(zx, point);
  // The point was found in world coordinates and is returned in UCS coordinates. The fallback
  // world origin is converted as well: with an unrotated UCS at (5, 0, 0) it comes back as (-5, 0,
  // 0).
  return qvPoint3(point.transformBy(m.inverse()));
}

// ----- Perspective and the current viewport -----
/// A floating viewport (or the model viewport) is current; the paper
/// layout's own viewport keeps its parallel view.
bool perspectiveApplies(ZaDbDatabase* db, const ZaDbObject* vp) {
  if (db->getTILEMODE()) return true;
  ZaSmartPtr<ZaDbObject> layout = db->currentLayoutId().safeOpenObject();
  ZaSmartPtr<ZaDbLayout> paper = ZaDbLayout::cast(layout.get());
  const std::vector<ZaDbObjectId> vports = paper ? paper->getViewportArray() : std::vector<ZaDbObjectId>();
  // The first entry of the viewport array is the sheet's own viewport. With an empty array, or a
  // current layout that does not open as a layout, no sheet viewport can be recognised and
  // perspective is allowed.
  return vports.empty() || vports.front() != vp->objectId();
}

/// Perspective views show at least a three-dimensional wireframe. The
/// two-dimensional wireframe is known by its dictionary entry: the visual
/// style objects that carry their type are not part of the kernel yet.
void leaveTwoDimensionalStyle(ZaDbDatabase* db, ZaDbObject* vp, ZaDbAbstractViewportData* pe) {
  // The render mode and the visual style are separate settings, so both are moved: mode 0 becomes
  // 1, and other modes stay as they are.
  if (pe->renderMode(vp) == ZaDb::RenderMode(0)) pe->setRenderMode(vp, ZaDb::RenderMode(1));
  ZaSmartPtr<ZaDbObject> dictObj = db->getVisualStyleDictionaryId(true).safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> styles = ZaDbDictionary::cast(dictObj.get());
  const ZaDbObjectId current = pe->visualStyle(vp);
  // A viewport with no style counts as flat, as does one whose style is the dictionary's
  // "2dWireframe" entry. Other styles are left alone.
  const bool flat = current.isNull() || (styles && styles->getAt(ZaString(L"2dWireframe")) == current);
  if (!flat) return;
  const ZaDbObjectId wire = styles ? styles->getAt(ZaString(L"Wireframe")) : ZaDbObjectId();
  // With no "Wireframe" entry, or no dictionary, there is nothing to switch to, and the call fails
  // instead of storing a null style.
  if (wire.isNull()) throw ZaError(eNullObjectId);
  pe->setVisualStyle(vp, wire);
}

void setQVar_PERSPECTIVE(ZaDbDatabase* db, const ZaResBuf* rb) {
  const bool on = rb->getInt16() != 0;
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  // On the sheet's own viewport the request is dropped without an error, so the caller sees the
  // variable unchanged.
  if (!perspectiveApplies(db, vp.get())) return;
  vp->upgradeOpen();
  ZaDbAbstractViewportData* pe = dataOf(vp.get());
  ZaDbObject* v = vp.get();
  // setView takes the complete view at once. The current values are passed back in, so the
  // perspective flag is the one argument with a new value; an argument left out of step here would
  // move the view.
  pe->setView(v, pe->target(v), pe->direction(v), pe->upVector(v), pe->fieldWidth(v), pe->fieldHeight(v), on,
              pe->viewOffset(v));
  // Turning perspective off does not bring back the earlier visual style.
  if (on) leaveTwoDimensionalStyle(db, v, pe);
}

/// The handles of the "*Active" records, sorted.
std::vector<std::uint64_t> activeHandles(ZaDbViewportTable* table) {
  std::vector<std::uint64_t> handles;
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbObject> obj = it->getRecordId().safeOpenObject();
    ZaSmartPtr<ZaDbSymbolTableRecord> rec = ZaDbSymbolTableRecord::cast(obj.get());
    // Several records can share this name, one for each tile on the screen, so the name alone
    // cannot tell them apart and the handle is collected instead. The comparison ignores case.
    if (rec && rec->getName().iCompare(L"*Active") == 0) handles.push_back(std::uint64_t(it->getRecordId().getHandle()));
  }
  // Sorting makes the numbering independent of the order in which the table is walked.
  std::sort(handles.begin(), handles.end());
  return handles;
}

/// The first live viewport of the layout numbered `number` becomes active.
void activatePaperViewport(ZaDbLayout* layout, int number) {
  // The iterator itself may be null, hence the test before done().
  for (ZaSmartPtr<ZaDbObjectIterator> it = zadbNewViewportsActivityIterator(layout); it && !it->done(); it->step()) {
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(it->objectId().safeOpenObject().get());
    if (!vp || vp->number() != number) continue;
    // The layout is raised to write only after a match, so a number that is not found leaves it as
    // it was.
    layout->upgradeOpen();
    layout->setActiveViewportId(vp->objectId());
    return;
  }
  throw ZaError(eInvalidIndex);
}

void setQVar_CVPORT(ZaDbDatabase* db, const ZaResBuf* rb) {
  const int number = rb->getInt16();
  ZaSmartPtr<ZaDbObject> layoutObj = db->currentLayoutId().safeOpenObject();
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutObj.get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  // The layout's block tells model from paper. From here on the layout is the model layout, and
  // numbers refer to viewport table records.
  if (layout->getBlockTableRecordId() != db->modelSpaceId()) return activatePaperViewport(layout.get(), number);
  // Model viewports are numbered from 2. Refusing 1 and below also keeps `number - 2` from going
  // negative, which as a std::size_t would turn into a huge index.
  if (number <= 1) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDbViewportTable> table =
      ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject(ZaDb::kForWrite).get());
  const std::vector<std::uint64_t> handles = activeHandles(table.get());
  // With two active records, 2 and 3 are accepted as indexes 0 and 1, and 4 fails here.
  if (std::size_t(number - 2) >= handles.size()) throw ZaError(eInvalidIndex);
  table->SetActiveViewport(db->getZaDbObjectId(ZaDbHandle(handles[std::size_t(number - 2)])));
}

}  // namespace zadb_quasivars
