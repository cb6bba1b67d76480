// Spatial filters: registration, the definition in its forms, DWG and DXF
// filing, and the lookup from a block reference's extension dictionary.
#include "database/entity/ZaDbSpatialFilter.h"

#include <cmath>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/indexes/ZaDbSpatialIndex.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_spatialfilter {
// Holds a clip boundary for a block reference: a polygon in clip space, optional front and back
// distances, and the matrices that lead into that space. setDefinition() or the DWG and DXF
// readers fill the fields of the implementation object, and getDefinition() hands them to drawing
// code. The clip extents and the inverted polygon are caches derived from those fields, so code
// that replaces the points has to drop both. The filter lies two dictionaries below its block
// reference; the lookup walks down that path, and closing a changed filter walks up it to notify
// the reference. The class descriptors are shared globals set by rxInit().
ZaRxClass* g_filterDesc = nullptr;
ZaRxClass* g_spatialDesc = nullptr;
namespace L = ZaDbFileLiterals;

/// The matrix, or the identity when it cannot be inverted.
ZaGeMatrix3d safe(const ZaGeMatrix3d& m) {
  return m.isSingular(ZaGeTol(1e-300)) ? ZaGeMatrix3d() : m;
}

// Files the upper three rows, row by row, as 12 doubles; the fourth row is not written, and
// rdMatrix() leaves it as it was.
void wrMatrix(ZaDbDwgFiler* filer, const ZaGeMatrix3d& m) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) filer->wrDouble(m[row][col]);
}

void rdMatrix(ZaDbDwgFiler* filer, ZaGeMatrix3d& m) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) m[row][col] = filer->rdDouble();
}

/// A point count of a file: refused when negative or beyond what the
/// stream still holds.
int checkedCount(ZaDbDwgFiler* filer, std::int16_t count) {
  zadbCheckCount(filer, count, 2);
  return count;
}

void rdPoints(ZaDbDwgFiler* filer, ZaGePoint2dArray& points) {
  // The count is checked before the array is sized by it.
  const int count = checkedCount(filer, filer->rdInt16());
  points.resize(ZaGePoint2dArray::size_type(count));
  for (int i = 0; i < count; ++i) points.setAt(ZaGePoint2dArray::size_type(i), filer->rdPoint2d());
}

void wrPoints(ZaDbDwgFiler* filer, const ZaGePoint2dArray& points) {
  filer->wrInt16(std::int16_t(points.length()));
  for (const ZaGePoint2d& p : points) filer->wrPoint2d(p);
}

/// A DXF point count: negative counts are refused.
ZaGePoint2dArray::size_type dxfCount(ZaDbDxfFiler* filer) {
  const std::int16_t count = filer->rdInt16();
  if (count < 0) throw ZaError(eInvalidInput);
  return ZaGePoint2dArray::size_type(count);
}

void dxfPoint(ZaDbDxfFiler* filer, ZaGePoint2dArray& points, ZaGePoint2dArray::size_type& k) {
  ZaGePoint2d p;
  filer->rdPoint2d(p);
  points.setAt(k++, p);  // beyond the announced count: ZaError_InvalidIndex
}
ZaSmartPtr<ZaDbBlockReference> owningReference(const ZaDbObject* filter);
}  // namespace zadb_spatialfilter

// ----- Registration -----
ZaRxClass* ZaDbFilter::desc() { return zadb_spatialfilter::g_filterDesc; }
ZaRxClass* ZaDbFilter::isA() const { return zadb_spatialfilter::g_filterDesc; }
ZaRxObject* ZaDbFilter::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The class's own descriptor is tried first and the base class next, so a query climbs the
  // hierarchy one level at a time.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_spatialfilter::g_filterDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbFilter> ZaDbFilter::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbFilter>();
  return ZaSmartPtr<ZaDbFilter>(static_cast<ZaDbFilter*>(object->queryX(desc())), kZaRxObjAttach);
}
// Gives null, in line with rxInit(), which registers the class without a constructor.
ZaSmartPtr<ZaDbFilter> ZaDbFilter::createObject() { return ZaSmartPtr<ZaDbFilter>(); }
ZaRxObjectPtr ZaDbFilter::pseudoConstructor() { return ZaRxObjectPtr(); }
void ZaDbFilter::rxInit() { rxInit(nullptr); }
void ZaDbFilter::rxUninit() {
  if (!zadb_spatialfilter::g_filterDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(zadb_spatialfilter::g_filterDesc);
}
void ZaDbFilter::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration throws, just as rxUninit() throws when there is none to undo.
  if (zadb_spatialfilter::g_filterDesc) throw ZaError(eExtendedError);
  zadb_spatialfilter::g_filterDesc = newZaRxClass(ZaDbFileLiterals::kFilterClassName, ZaDbObject::desc(), nullptr, 0,
                                                  0, 0, ZaString(), ZaString(), appNameChangeFunc, 0);
}

ZaRxClass* ZaDbSpatialFilter::desc() { return zadb_spatialfilter::g_spatialDesc; }
ZaRxClass* ZaDbSpatialFilter::isA() const { return zadb_spatialfilter::g_spatialDesc; }
ZaRxObject* ZaDbSpatialFilter::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_spatialfilter::g_spatialDesc)) return found;
  return ZaDbFilter::queryX(c);
}
ZaSmartPtr<ZaDbSpatialFilter> ZaDbSpatialFilter::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbSpatialFilter>();
  return ZaSmartPtr<ZaDbSpatialFilter>(static_cast<ZaDbSpatialFilter*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbSpatialFilter> ZaDbSpatialFilter::createObject() {
  return ZaSmartPtr<ZaDbSpatialFilter>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbSpatialFilter::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbSpatialFilter, kZaRxObjAttach); }
void ZaDbSpatialFilter::rxInit() { rxInit(nullptr); }
void ZaDbSpatialFilter::rxUninit() {
  if (!zadb_spatialfilter::g_spatialDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(zadb_spatialfilter::g_spatialDesc);
}
void ZaDbSpatialFilter::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace L = ZaDbFileLiterals;
  if (zadb_spatialfilter::g_spatialDesc) throw ZaError(eExtendedError);
  // The parent descriptor is read here, so ZaDbFilter::rxInit() has to run first; otherwise the
  // parent passed would be null.
  zadb_spatialfilter::g_spatialDesc =
      newZaRxClass(L::kSpatialFilterClassName, ZaDbFilter::desc(), &pseudoConstructor, ZaDb::kDHL_1013, 0, 0,
                   L::kSpatialFilterDxfName, L::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

ZaDbSpatialFilterImpl::ZaDbSpatialFilterImpl() {
  m_vNormal = ZaGeVector3d(0, 0, 0);
  // kNoClip marks a missing distance; setDefinition() compares against the same value to derive
  // the clipping flags.
  m_dFrontClipZ = m_dBackClipZ = kNoClip;
}
ZaGeMatrix3d ZaDbSpatialFilterImpl::safeClipMatrix() const { return zadb_spatialfilter::safe(m_xToClipSpace); }
ZaGeMatrix3d ZaDbSpatialFilterImpl::safeInverseBlockMatrix() const {
  return zadb_spatialfilter::safe(m_xInverseBlockRefXForm);
}

ZaDbSpatialFilter::ZaDbSpatialFilter() : ZaDbFilter(new ZaDbSpatialFilterImpl) {}

// ----- Definition -----
void ZaDbSpatialFilter::setDefinition(const ZaGePoint2dArray& points, const ZaGeVector3d& normal, double elevation,
                                      double frontClip, double backClip, bool enabled) {
  const ZaGeMatrix3d w = ZaGeMatrix3d::worldToPlane(normal);
  // The world is turned into the plane's axes and then lowered by the elevation, so that the clip
  // plane lies at z = 0. An elevation of 5 puts -5 in element [2][3], which getDefinition()
  // negates to get 5 back.
  setDefinition(points, ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, -elevation)) * w, frontClip, backClip, enabled);
}

void ZaDbSpatialFilter::setDefinition(const ZaGePoint2dArray& points, const ZaGeMatrix3d& clipMatrix,
                                      double frontClip, double backClip, bool enabled) {
  assertWriteEnabled();
  ZaDbSpatialFilterImpl* r = filterImpl();
  // Checked before the first field is assigned, so a refused matrix leaves the old definition
  // whole.
  if (clipMatrix.isSingular(ZaGeTol(1e-300))) throw ZaError(eDegenerateGeometry);
  const ZaGeMatrix3d inverse = clipMatrix.inverse();
  r->m_xToClipSpace = clipMatrix;
  // clipMatrix leads from world to clip space, so its inverse holds the origin and z axis of clip
  // space in world coordinates.
  r->m_ptPoint = inverse.getCsOrigin();
  r->m_vNormal = inverse.getCsZAxis();
  r->m_Points = points;
  r->m_dFrontClipZ = frontClip;
  // An exact comparison: any distance other than kNoClip itself turns clipping on.
  r->m_bClippingFront = frontClip != ZaDbSpatialFilterImpl::kNoClip;
  r->m_dBackClipZ = backClip;
  r->m_bClippingBack = backClip != ZaDbSpatialFilterImpl::kNoClip;
  r->m_enabled = enabled;
  // Both caches were computed from the old points. The inverted state and the inverse block matrix
  // are kept, unlike in the form that takes a boundary.
  r->invalidateClipExtents();
  r->m_invertedClip.setLogicalLength(0);
}

void ZaDbSpatialFilter::setDefinition(const ZaGiClipBoundary& boundary, bool enabled) {
  assertWriteEnabled();
  ZaDbSpatialFilterImpl* r = filterImpl();
  r->m_vNormal = boundary.m_vNormal;
  r->m_ptPoint = boundary.m_ptPoint;
  r->m_Points = boundary.m_Points;
  r->m_xToClipSpace = boundary.m_xToClipSpace;
  r->m_xInverseBlockRefXForm = boundary.m_xInverseBlockRefXForm;
  r->m_dFrontClipZ = boundary.m_dFrontClipZ;
  r->m_dBackClipZ = boundary.m_dBackClipZ;
  r->m_bClippingFront = boundary.m_bClippingFront;
  r->m_bClippingBack = boundary.m_bClippingBack;
  r->m_enabled = enabled;
  r->invalidateClipExtents();
  // The boundary carries no inverted state, so the filter returns to a plain clip and the cached
  // polygon goes with it.
  r->m_inverted = false;
  r->m_invertedClip.setLogicalLength(0);
}

void ZaDbSpatialFilter::boundary(ZaGePoint2dArray& points) const {
  assertReadEnabled();
  points = filterImpl()->m_Points;
}
ZaGeVector3d ZaDbSpatialFilter::normal() const {
  assertReadEnabled();
  return filterImpl()->m_vNormal;
}
ZaGePoint3d ZaDbSpatialFilter::origin() const {
  assertReadEnabled();
  return filterImpl()->m_ptPoint;
}
bool ZaDbSpatialFilter::frontClipEnabled() const {
  assertReadEnabled();
  return filterImpl()->m_bClippingFront;
}
double ZaDbSpatialFilter::frontClipDist() const {
  assertReadEnabled();
  return filterImpl()->m_dFrontClipZ;
}
bool ZaDbSpatialFilter::backClipDistEnabled() const {
  assertReadEnabled();
  return filterImpl()->m_bClippingBack;
}
double ZaDbSpatialFilter::backClipDist() const {
  assertReadEnabled();
  return filterImpl()->m_dBackClipZ;
}
ZaGeMatrix3d& ZaDbSpatialFilter::getClipSpaceToWCSMatrix(ZaGeMatrix3d& m) const {
  assertReadEnabled();
  // The stored matrix leads the other way, hence the inverse. safeClipMatrix() puts the identity
  // in place of a singular matrix, so there is always one to invert.
  m = filterImpl()->safeClipMatrix().inverse(ZaGeTol(1e-300));
  return m;
}
ZaGeMatrix3d& ZaDbSpatialFilter::getOriginalInverseBlockXform(ZaGeMatrix3d& m) const {
  assertReadEnabled();
  m = filterImpl()->m_xInverseBlockRefXForm;
  return m;
}

ZaSmartPtr<ZaDbSpatialFilter> ZaDbSpatialFilter::getFilter(const ZaDbObject* object, ZaDb::OpenMode mode) {
  if (!object) return ZaSmartPtr<ZaDbSpatialFilter>();
  return zadbGetSpatialFilterFromXdictionary(object->extensionDictionary(), mode);
}

ZaRxClass* ZaDbSpatialFilter::indexClass() const { return ZaDbSpatialIndex::desc(); }

// Hands out both matrices as stored, without the identity that getDefinition() substitutes for a
// singular one.
void zaDbGetSpatialFilterMatrices(const ZaDbSpatialFilter* filter, ZaGeMatrix3d& invBlockXform,
                                  ZaGeMatrix3d& clipMatrix) {
  filter->assertReadEnabled();
  invBlockXform = filter->filterImpl()->m_xInverseBlockRefXForm;
  clipMatrix = filter->filterImpl()->m_xToClipSpace;
}

void zaDbSetSpatialFilterMatrices(ZaDbSpatialFilter* filter, const ZaGeMatrix3d& invBlockXform,
                                  const ZaGeMatrix3d& clipMatrix) {
  filter->assertWriteEnabled();
  filter->filterImpl()->m_xInverseBlockRefXForm = invBlockXform;
  filter->filterImpl()->m_xToClipSpace = clipMatrix;
}

// Computes the box on first use and keeps it until invalidateClipExtents(). Points (0,0) and (4,3)
// with a front distance of 10 and no back clipping give the corners (0, 0, -kNoClip) and (4, 3,
// 10). Fewer than two points span no box and throw.
const ZaGeExtents3d& ZaDbSpatialFilterImpl::clipExtents() const {
  if (m_clipExtentsValid) return m_clipExtents;
  if (m_Points.length() < 2) throw ZaError(eNotInitializedYet);
  ZaGeExtents3d box;
  for (const ZaGePoint2d& p : m_Points) box.addPoint(ZaGePoint3d(p.x, p.y, 0.0));
  const double maxZ = m_bClippingFront ? m_dFrontClipZ : kNoClip;
  const double minZ = m_bClippingBack ? m_dBackClipZ : -kNoClip;
  m_clipExtents.set(ZaGePoint3d(box.minPoint().x, box.minPoint().y, minZ),
                    ZaGePoint3d(box.maxPoint().x, box.maxPoint().y, maxZ));
  m_clipExtentsValid = true;
  return m_clipExtents;
}

void ZaDbSpatialFilter::getDefinition(ZaGePoint2dArray& points, ZaGeVector3d& normal, double& elevation,
                                      double& frontClip, double& backClip, bool& enabled) const {
  assertReadEnabled();
  const ZaDbSpatialFilterImpl* r = filterImpl();
  points = r->m_Points;
  normal = r->m_vNormal;
  // Undoes the sign given by setDefinition(), where the translation along z is minus the
  // elevation.
  elevation = -r->m_xToClipSpace[2][3];
  frontClip = r->m_dFrontClipZ;
  backClip = r->m_dBackClipZ;
  enabled = r->m_enabled;
}

void ZaDbSpatialFilter::getDefinition(ZaGiClipBoundary& boundary, bool& enabled, bool forPlot) const {
  assertReadEnabled();
  const ZaDbSpatialFilterImpl* r = filterImpl();
  boundary.m_vNormal = r->m_vNormal;
  boundary.m_ptPoint = r->m_ptPoint;
  // For an inverted filter the polygon may be computed right here, by measuring the owning block
  // reference, and is then cached.
  boundary.m_Points = r->m_inverted ? r->invertedClip() : r->m_Points;
  boundary.m_xToClipSpace = r->safeClipMatrix();
  boundary.m_xInverseBlockRefXForm = r->safeInverseBlockMatrix();
  boundary.m_dFrontClipZ = r->m_dFrontClipZ;
  boundary.m_dBackClipZ = r->m_dBackClipZ;
  // A flag whose distance is infinite or not a number is reported as off, so the receiver gets no
  // such plane to clip with.
  boundary.m_bClippingFront = r->m_bClippingFront && std::isfinite(r->m_dFrontClipZ);
  boundary.m_bClippingBack = r->m_bClippingBack && std::isfinite(r->m_dBackClipZ);
  boundary.m_bDrawBoundary = false;
  // Read after invertedClip(), which switches the filter off while it measures and restores the
  // state before it returns.
  enabled = r->m_enabled;
  if (ZaDbDatabase* db = database()) {
    const std::int16_t frame = ZaDbDatabaseImpl::getImpl(db)->getXCLIPFRAME();
    // A frame value of 1 draws the boundary on screen and in plots, 2 on screen only, and 0 in
    // neither. Without a database the boundary stays undrawn.
    boundary.m_bDrawBoundary = forPlot ? frame == 1 : frame != 0;
  }
}

bool ZaDbSpatialFilter::isEnabled() const {
  assertReadEnabled();
  return filterImpl()->m_enabled;
}

bool ZaDbSpatialFilter::isFilterInverted() const {
  assertReadEnabled();
  return filterImpl()->m_inverted;
}

void ZaDbSpatialFilter::setFilterInverted(bool inverted) {
  assertWriteEnabled();
  filterImpl()->m_inverted = inverted;
  // Emptying the cache makes the next invertedClip() measure the reference afresh.
  filterImpl()->m_invertedClip.setLogicalLength(0);
}

/// The block reference whose extension dictionary holds the filter's
/// dictionary; null for a filter held elsewhere.
ZaSmartPtr<ZaDbBlockReference> zadb_spatialfilter::owningReference(const ZaDbObject* filter) {
  ZaDbObjectId id = filter->ownerId();
  // The id starts at the dictionary that owns the filter. The first step moves it to the extension
  // dictionary and the second to that dictionary's owner, which is opened below and must prove to
  // be a block reference.
  for (int step = 0; step < 2 && !id.isNull(); ++step) {
    ZaSmartPtr<ZaDbObject> owner;
    if (id.openObject(owner, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbBlockReference>();
    id = owner->ownerId();
  }
  ZaSmartPtr<ZaDbObject> last;
  if (id.isNull() || id.openObject(last, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbBlockReference>();
  return ZaDbBlockReference::cast(last.get());
}

void ZaDbSpatialFilter::subClose() {
  ZaDbFilter::subClose();
  ZaDbDatabase* db = database();
  // Changes made while the database loads are not passed on, and a filter outside a database has
  // no reference to tell.
  if (!filterImpl()->isModified() || !db || db->isDatabaseLoading()) return;
  // The clip alters how the reference is drawn although the reference itself has not changed, so
  // it has to be told.
  if (ZaSmartPtr<ZaDbBlockReference> ref = zadb_spatialfilter::owningReference(this)) ref->recordGraphicsModified(true);
}

// ----- DWG -----
ZaResult ZaDbSpatialFilter::dwgOutFields(ZaDbDwgFiler* filer) const {
  using namespace zadb_spatialfilter;
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbSpatialFilterImpl* r = filterImpl();
  wrPoints(filer, r->m_Points);
  filer->wrVector3d(r->m_vNormal);
  filer->wrPoint3d(r->m_ptPoint);
  filer->wrInt16(r->m_enabled ? 1 : 0);
  filer->wrInt16(r->m_bClippingFront ? 1 : 0);
  // The distance is filed only when its flag is set; dwgInFields() relies on having read the flag
  // first.
  if (r->m_bClippingFront) filer->wrDouble(r->m_dFrontClipZ);
  filer->wrInt16(r->m_bClippingBack ? 1 : 0);
  if (r->m_bClippingBack) filer->wrDouble(r->m_dBackClipZ);
  wrMatrix(filer, r->m_xInverseBlockRefXForm);
  wrMatrix(filer, r->m_xToClipSpace);
  // The file format has no place for the inverted state, which decomposeForSave() puts in a
  // round-trip record instead. Other filers carry it directly, with the polygon, which may be
  // computed during this write.
  if (filer->filerType() == ZaDb::kFileFiler) return eOk;
  filer->wrBool(r->m_inverted);
  if (r->m_inverted) wrPoints(filer, r->invertedClip());
  return eOk;
}

ZaResult ZaDbSpatialFilter::dwgInFields(ZaDbDwgFiler* filer) {
  using namespace zadb_spatialfilter;
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbSpatialFilterImpl* r = filterImpl();
  rdPoints(filer, r->m_Points);
  r->m_vNormal = filer->rdVector3d();
  r->m_ptPoint = filer->rdPoint3d();
  r->m_enabled = filer->rdInt16() != 0;
  r->m_bClippingFront = filer->rdInt16() != 0;
  // An unfiled distance becomes kNoClip, the same pairing of flag and value that setDefinition()
  // leaves.
  r->m_dFrontClipZ = r->m_bClippingFront ? filer->rdDoubleNoCheck() : ZaDbSpatialFilterImpl::kNoClip;
  r->m_bClippingBack = filer->rdInt16() != 0;
  r->m_dBackClipZ = r->m_bClippingBack ? filer->rdDoubleNoCheck() : ZaDbSpatialFilterImpl::kNoClip;
  rdMatrix(filer, r->m_xInverseBlockRefXForm);
  rdMatrix(filer, r->m_xToClipSpace);
  r->invalidateClipExtents();
  // Emptied before the early return, so a polygon cached for the previous points cannot outlive a
  // read from a file.
  r->m_invertedClip.setLogicalLength(0);
  // m_inverted is left alone here; for files, composeForLoad() sets it from the round-trip record.
  if (filer->filerType() == ZaDb::kFileFiler) return eOk;
  r->m_inverted = filer->rdBool();
  if (r->m_inverted) rdPoints(filer, r->m_invertedClip);
  return eOk;
}

// ----- DXF -----
ZaResult ZaDbFilter::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kFilterClassName);
  return eOk;
}

ZaResult ZaDbFilter::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // Data without this subclass marker is accepted and leaves the filter part unread.
  if (!filer->atSubclassData(ZaDbFileLiterals::kFilterClassName)) return eOk;
  // No group of this subclass is used. The loop runs to the next marker, group 100, and pushes it
  // back so that the derived class can find its own.
  while (!filer->atEOF()) {
    if (filer->nextItem() != 100) continue;
    filer->pushBackItem();  // the next subclass
    break;
  }
  return eOk;
}

ZaResult ZaDbSpatialFilter::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbFilter::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbSpatialFilterImpl* r = filterImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kSpatialFilterClassName);
  // The count has to precede the points, because the reader sizes its array by group 70 and then
  // fills it by index.
  filer->wrInt16(70, std::int16_t(r->m_Points.length()));
  for (const ZaGePoint2d& p : r->m_Points) filer->wrPoint2d(10, p);
  filer->wrVector3d(210, r->m_vNormal);
  filer->wrPoint3d(11, r->m_ptPoint);
  filer->wrInt16(71, r->m_enabled ? 1 : 0);
  filer->wrInt16(72, r->m_bClippingFront ? 1 : 0);
  if (r->m_bClippingFront) filer->wrDouble(40, r->m_dFrontClipZ);
  filer->wrInt16(73, r->m_bClippingBack ? 1 : 0);
  if (r->m_bClippingBack) filer->wrDouble(41, r->m_dBackClipZ);
  // The 24 matrix values share group 40 with the front distance, so the reader tells them apart by
  // order: they must follow group 73.
  for (const ZaGeMatrix3d* m : {&r->m_xInverseBlockRefXForm, &r->m_xToClipSpace})
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) filer->wrDouble(40, (*m)[row][col]);
  if (filer->filerType() == ZaDb::kFileFiler) return eOk;
  filer->wrBool(290, r->m_inverted);
  if (!r->m_inverted) return eOk;
  const ZaGePoint2dArray& inverted = r->invertedClip();
  // Group 170 comes before the points in group 12 because it sizes the array and restarts the
  // reader's index.
  filer->wrInt16(170, std::int16_t(inverted.length()));
  for (const ZaGePoint2d& p : inverted) filer->wrPoint2d(12, p);
  return eOk;
}

ZaResult ZaDbSpatialFilter::dxfInFields(ZaDbDxfFiler* filer) {
  using namespace zadb_spatialfilter;
  ZaResult result = ZaDbFilter::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kSpatialFilterClassName)) return eOk;
  ZaDbSpatialFilterImpl* r = filterImpl();
  r->invalidateClipExtents();
  // Counts the groups 40 and 73 seen so far, to tell a front distance from the matrices. With
  // front clipping, the first 40 finds 0 and is the distance; 73 then raises the count to 2 and
  // the next 40 starts the matrices. Without it, 73 comes first and the first 40 finds 1, so it
  // already starts the matrices.
  int clipGroups = 0;
  // One index serves both point lists; group 170 resets it between them, so the boundary points
  // must come before the inverted ones.
  ZaGePoint2dArray::size_type k = 0;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 70: r->m_Points.resize(dxfCount(filer)); break;
      case 170:
        r->m_invertedClip.resize(dxfCount(filer));
        k = 0;
        break;
      case 10: dxfPoint(filer, r->m_Points, k); break;
      case 12: dxfPoint(filer, r->m_invertedClip, k); break;
      case 210: filer->rdVector3d(r->m_vNormal); break;
      case 11: filer->rdPoint3d(r->m_ptPoint); break;
      case 71: r->m_enabled = filer->rdInt16() != 0; break;
      case 72: r->m_bClippingFront = filer->rdInt16() != 0; break;
      case 41: r->m_dBackClipZ = filer->rdDouble(); break;
      case 290: r->m_inverted = filer->rdBool(); break;
      case 73:
        r->m_bClippingBack = filer->rdInt16() != 0;
        ++clipGroups;
        break;
      case 40:
        if (clipGroups++ == 0) r->m_dFrontClipZ = filer->rdDouble();
        else dxfInMatrices(filer);
        break;
      default: break;
    }
  }
  return eOk;
}

/// The 24 values of the two matrices, from the current group 40 on,
/// whatever their group codes.
void ZaDbSpatialFilter::dxfInMatrices(ZaDbDxfFiler* filer) {
  ZaDbSpatialFilterImpl* r = filterImpl();
  for (int i = 0; i < 24; ++i) {
    // The caller has already fetched the group of the first value, so only the later ones advance
    // the filer.
    if (i > 0) filer->nextItem();
    ZaGeMatrix3d& m = i < 12 ? r->m_xInverseBlockRefXForm : r->m_xToClipSpace;
    // Value 17 belongs to the second matrix: 17 % 12 is 5, so the row is 5 / 4 = 1 and the column
    // 17 % 4 = 1.
    m[(i % 12) / 4][i % 4] = filer->rdDouble();
  }
}

// ----- Lookup -----
void zadbComposeSpatialFilterForLoad(const ZaDbObject* entity, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  const ZaDbObjectId dict = entity->extensionDictionary();
  if (dict.isNull()) return;
  // Opened for writing because composeForLoad() may replace the points with those of the
  // round-trip record and set the inverted state.
  if (ZaSmartPtr<ZaDbSpatialFilter> filter = zadbGetSpatialFilterFromXdictionary(dict, ZaDb::kForWrite))
    filter->composeForLoad(saveType, version, nullptr);
}

// Goes from the extension dictionary to the filter dictionary under kXDictFilterKey and returns
// the first spatial filter in it, whatever its key. A missing or unreadable dictionary on the way
// gives null.
ZaSmartPtr<ZaDbSpatialFilter> zadbGetSpatialFilterFromXdictionary(const ZaDbObjectId& extDict, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> obj, filtersObj;
  if (extDict.isNull() || extDict.openObject(obj, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbSpatialFilter>();
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(obj.get());
  if (!ext || ext->getAt(ZaDbFileLiterals::kXDictFilterKey).openObject(filtersObj, ZaDb::kForRead) != eOk)
    return ZaSmartPtr<ZaDbSpatialFilter>();
  ZaSmartPtr<ZaDbDictionary> filters = ZaDbDictionary::cast(filtersObj.get());
  if (!filters) return ZaSmartPtr<ZaDbSpatialFilter>();
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = filters->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> entry;
    // An entry that cannot be opened is passed over, so it does not hide a filter that follows it.
    if (it->objectId().openObject(entry, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbSpatialFilter> filter = ZaDbSpatialFilter::cast(entry.get());
    if (!filter) continue;
    // Entries are opened for reading while searching, and only the filter that is returned is
    // raised to write access.
    if (mode >= ZaDb::kForWrite) filter->upgradeOpen();
    return filter;
  }
  return ZaSmartPtr<ZaDbSpatialFilter>();
}
