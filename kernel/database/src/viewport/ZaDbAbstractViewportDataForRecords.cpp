// The view protocol of view and tiled viewport records: the shared camera,
// rendering and UCS answers and a named view's answers. The tiled viewport
// record's own answers are in ZaDbAbstractViewportDataForVpTabRec.cpp.
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"

#include <cmath>
#include <numbers>

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "viewport/ZaDbAbstractViewportDataRecordsDetail.h"

// Answers camera, rendering and UCS questions about a view record by casting the object handed in
// to that record on each call. Getters read through record(); setters go through writeThrough(),
// which opens a record held for read for write while the setter runs. The record keeps a target, a
// direction, a centre offset and a twist, while callers speak of a looked-at point and an up
// vector. setView() therefore splits those into the stored values, and target() and upVector() put
// them together again, so a change to one side needs the matching change on the other. The named
// view part at the end adds the UCS association.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAbstractViewportDataForAbstractViewTabRec, ZaDbAbstractViewportData)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAbstractViewportDataForDbViewTabRec, ZaDbAbstractViewportDataForAbstractViewTabRec)

using zadb_avdata::record;
using zadb_avdata::writeThrough;
using ZaAvRecPE = ZaDbAbstractViewportDataForAbstractViewTabRec;

// A zero-length stored direction is answered as the Z axis, since upVector() and target() build a
// plane and a cross product from it.
ZaGeVector3d ZaAvRecPE::direction(const ZaRxObject* v) const {
  const ZaGeVector3d d = record(v)->viewDirection();
  return d.isZeroLength(ZaGeContext::gZeroTol) ? ZaGeVector3d::kZAxis : d;
}

// The untwisted up is the Y axis of the plane that has the view direction as its normal; the twist
// then turns it about the reversed direction. With direction (0,0,1) and a twist of 90 degrees,
// (0,1,0) turns to (1,0,0).
ZaGeVector3d ZaAvRecPE::upVector(const ZaRxObject* v) const {
  const ZaGeVector3d d = direction(v);
  ZaGeVector3d up = ZaGeMatrix3d::planeToWorld(d).getCsYAxis();
  const double twist = record(v)->viewTwist();
  if (std::fabs(twist) > 1e-10) up.rotateBy(twist, -d);
  return up;
}

// The stored centre is an offset in the view plane, so it is added to the stored target along the
// view's own right and up axes. Target (0,0,0), direction (0,0,1), no twist and centre (3,2) give
// (3,2,0). A centre within 1e-10 of zero skips the axis work.
ZaGePoint3d ZaAvRecPE::target(const ZaRxObject* v) const {
  const ZaDbAbstractViewTableRecord* rec = record(v);
  const ZaGePoint3d t = rec->target();
  const ZaGePoint2d c = rec->centerPoint();
  if (std::fabs(c.x) <= 1e-10 && std::fabs(c.y) <= 1e-10) return t;
  const ZaGeVector3d up = upVector(v);
  const ZaGeVector3d x = up.crossProduct(direction(v)).normal();
  return t + x * c.x + up * c.y;
}

double ZaAvRecPE::fieldWidth(const ZaRxObject* v) const { return record(v)->width(); }
double ZaAvRecPE::fieldHeight(const ZaRxObject* v) const { return record(v)->height(); }
bool ZaAvRecPE::isPerspective(const ZaRxObject* v) const { return record(v)->perspectiveEnabled(); }
// The same centre that target() has already added in; setView() expects both values in this form
// and takes the offset out again.
ZaGeVector2d ZaAvRecPE::viewOffset(const ZaRxObject* v) const { return record(v)->centerPoint().asVector(); }
double ZaAvRecPE::viewTwist(const ZaRxObject* v) const { return record(v)->viewTwist(); }

namespace zadb_avdata {
// Absolute tolerance of 1e-10, used for sizes and offsets alike.
bool isZero(double value) { return std::fabs(value) <= 1e-10; }

/// Field height and width; one size given alone keeps the current ratio.
void setFieldSize(ZaDbAbstractViewTableRecord* rec, double w, double h) {
  // Both current sizes are read before either is set, because the ratio must come from the old
  // pair.
  const double cw = rec->width(), ch = rec->height();
  // True when exactly one new size is zero and the record has a usable ratio. Otherwise both sizes
  // are stored as given, zeros included.
  const bool keepRatio = isZero(w) != isZero(h) && !isZero(cw) && !isZero(ch);
  if (keepRatio && !isZero(w)) {
    // For a record 20 wide and 10 high, a width of 10 with height 0 gives height 10 * (10 / 20) =
    // 5.
    rec->setHeight(w * (ch / cw));
    rec->setWidth(w);
  } else if (keepRatio) {
    rec->setHeight(h);
    rec->setWidth(h * (cw / ch));
  } else {
    rec->setHeight(h);
    rec->setWidth(w);
  }
}

// The inverse of the rotation in upVector(): the angle about the direction from the view's right
// axis to the direction's default right axis. For direction (0,0,1) and up (1,0,0), x is (0,-1,0),
// the default is (1,0,0) and the twist is 90 degrees.
double twistOf(const ZaGeVector3d& x, const ZaGeVector3d& d) {
  const double angle = x.angleTo(d.perpVector(), d);
  // Rounding can turn no twist into almost a full turn; that is stored as 0.
  return std::fabs(angle - 2 * std::numbers::pi) <= 1e-10 ? 0.0 : angle;
}
}  // namespace zadb_avdata

// Stores a camera so that target(), upVector() and viewOffset() give it back. upVector is used as
// passed, so it should be a unit vector perpendicular to the direction for the offset to come out
// at the right length.
void ZaAvRecPE::setView(ZaRxObject* v, const ZaGePoint3d& target, const ZaGeVector3d& direction,
                   const ZaGeVector3d& upVector, double fieldWidth, double fieldHeight, bool isPerspective,
                   const ZaGeVector2d& viewOffset) const {
  writeThrough(v, [&](ZaDbAbstractViewTableRecord* rec) {
    rec->setViewDirection(direction);
    ZaGeVector3d x = upVector.crossProduct(direction);
    if (!zadb_avdata::isZero(viewOffset.x) || !zadb_avdata::isZero(viewOffset.y)) {
      // The right axis needs unit length here because it is scaled by the offset; the twist below
      // depends on its angle alone.
      x.normalize();
      // Takes out what target() adds: target (3,2,0) with offset (3,2), seen along Z with Y up, is
      // stored as target (0,0,0) and centre (3,2).
      rec->setTarget(target - x * viewOffset.x - upVector * viewOffset.y);
      rec->setCenterPoint(ZaGePoint2d(viewOffset.x, viewOffset.y));
    } else {
      rec->setTarget(target);
      rec->setCenterPoint(ZaGePoint2d(0, 0));
    }
    zadb_avdata::setFieldSize(rec, fieldWidth, fieldHeight);
    rec->setPerspectiveEnabled(isPerspective);
    rec->setViewTwist(zadb_avdata::twistOf(x, direction));
  });
}

// Forwarding accessors: the getter reads the record, the setter writes it
// open for write for the call.
#define ZA_DB_AVDATA_PAIR(T, get, set, recGet, recSet)                              \
  T ZaAvRecPE::get(const ZaRxObject* v) const { return static_cast<T>(record(v)->recGet()); }        \
  void ZaAvRecPE::set(ZaRxObject* v, T value) const {                                    \
    writeThrough(v, [&](ZaDbAbstractViewTableRecord* rec) { rec->recSet(value); }); \
  }
// The third name is the protocol's setter and the last two are the record's own accessors, which
// may be named differently, as with isFrontClipOn and frontClipEnabled. The getter casts the
// record's value to the protocol's type.
ZA_DB_AVDATA_PAIR(double, lensLength, setLensLength, lensLength, setLensLength)
ZA_DB_AVDATA_PAIR(bool, isFrontClipOn, setFrontClipOn, frontClipEnabled, setFrontClipEnabled)
ZA_DB_AVDATA_PAIR(bool, isBackClipOn, setBackClipOn, backClipEnabled, setBackClipEnabled)
ZA_DB_AVDATA_PAIR(bool, isFrontClipAtEyeOn, setFrontClipAtEyeOn, frontClipAtEye, setFrontClipAtEye)
ZA_DB_AVDATA_PAIR(double, frontClipDistance, setFrontClipDistance, frontClipDistance, setFrontClipDistance)
ZA_DB_AVDATA_PAIR(double, backClipDistance, setBackClipDistance, backClipDistance, setBackClipDistance)
ZA_DB_AVDATA_PAIR(ZaDb::RenderMode, renderMode, setRenderMode, renderMode, setRenderMode)
ZA_DB_AVDATA_PAIR(ZaDbStub*, visualStyle, setVisualStyle, visualStyle, setVisualStyle)
ZA_DB_AVDATA_PAIR(ZaDbStub*, background, setBackground, background, setBackground)
ZA_DB_AVDATA_PAIR(bool, isDefaultLightingOn, setDefaultLightingOn, isDefaultLightingOn, setDefaultLightingOn)
ZA_DB_AVDATA_PAIR(ZaGiViewportTraits::DefaultLightingType, defaultLightingType, setDefaultLightingType,
                  defaultLightingType, setDefaultLightingType)
ZA_DB_AVDATA_PAIR(double, elevation, setElevation, elevation, setElevation)
ZA_DB_AVDATA_PAIR(double, brightness, setBrightness, brightness, setBrightness)
ZA_DB_AVDATA_PAIR(double, contrast, setContrast, contrast, setContrast)
#undef ZA_DB_AVDATA_PAIR

ZaCmColor ZaAvRecPE::ambientLightColor(const ZaRxObject* v) const { return record(v)->ambientLightColor(); }
void ZaAvRecPE::setAmbientLightColor(ZaRxObject* v, const ZaCmColor& color) const {
  writeThrough(v, [&](ZaDbAbstractViewTableRecord* rec) { rec->setAmbientLightColor(color); });
}
ZaDbStub* ZaAvRecPE::sunId(const ZaRxObject* v) const { return record(v)->sunId(); }
ZaDbStub* ZaAvRecPE::ucsName(const ZaRxObject* v) const { return record(v)->ucsName(); }

void ZaAvRecPE::getUcs(const ZaRxObject* v, ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const {
  record(v)->getUcs(origin, xAxis, yAxis);
}
void ZaAvRecPE::setUcs(ZaRxObject* v, const ZaGePoint3d& origin, const ZaGeVector3d& xAxis,
                  const ZaGeVector3d& yAxis) const {
  writeThrough(v, [&](ZaDbAbstractViewTableRecord* rec) { rec->setUcs(origin, xAxis, yAxis); });
}
// A null database is passed on as null, while an object of another class throws before the record
// is opened for write. The result is true whenever nothing throws.
bool ZaAvRecPE::setUcs(ZaRxObject* v, ZaDb::OrthographicView orthoView, ZaRxObject* database) const {
  const ZaDbDatabase* db = zadb_avdata::database(database);
  writeThrough(v, [&](ZaDbAbstractViewTableRecord* rec) { rec->setUcs(orthoView, db); });
  return true;
}
bool ZaAvRecPE::setUcs(ZaRxObject* v, ZaDbStub* ucsId) const {
  writeThrough(v, [&](ZaDbAbstractViewTableRecord* rec) { rec->setUcs(ZaDbObjectId(ucsId)); });
  return true;
}
// The record's yes or no decides: on a no, whatever it left in `view` is dropped and kNonOrthoView
// is answered.
ZaDb::OrthographicView ZaAvRecPE::orthoUcs(const ZaRxObject* v, ZaRxObject* database) const {
  ZaDb::OrthographicView view = ZaDb::kNonOrthoView;
  if (!record(v)->isUcsOrthographic(view, zadb_avdata::database(database))) return ZaDb::kNonOrthoView;
  return view;
}

// ----- the named view -----

namespace zadb_avdata {
// Stricter than record(): a tiled viewport record is refused here. The returned pointer holds no
// reference, so the caller must keep the object alive.
const ZaDbViewTableRecord* namedView(const ZaRxObject* object) {
  ZaSmartPtr<ZaDbViewTableRecord> rec = ZaDbViewTableRecord::cast(object);
  if (!rec) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbViewTableRecord::desc());
  return rec.get();
}
}  // namespace zadb_avdata

using ZaAvViewRecPE = ZaDbAbstractViewportDataForDbViewTabRec;

bool ZaAvViewRecPE::hasUcs(const ZaRxObject* v) const { return zadb_avdata::namedView(v)->isUcsAssociatedToView(); }
// For a named view, having a UCS and saving it with the view are the same fact, so this matches
// hasUcs().
bool ZaAvViewRecPE::isUcsSavedWithViewport(const ZaRxObject* v) const {
  return zadb_avdata::namedView(v)->isUcsAssociatedToView();
}
// Passing false drops the association; passing true leaves the record as it is, and the object is
// not even cast.
void ZaAvViewRecPE::setUcsPerViewport(ZaRxObject* v, bool on) const {
  if (!on) const_cast<ZaDbViewTableRecord*>(zadb_avdata::namedView(v))->disassociateUcsFromView();
}
// A named view offers no extents and the block is left untouched. The cast remains for its check,
// so an object of another class still throws.
bool ZaAvViewRecPE::viewExtents(const ZaRxObject* v, ZaGeBoundBlock3d&) const {
  zadb_avdata::namedView(v);
  return false;
}
