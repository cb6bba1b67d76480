// The section entity: registration, the solid cache, state and vertex
// bookkeeping, directions and plane, heights, the back vertices that close
// a boundary, transformation and the settings object.
#include "entities/section/ZaDbSection.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaMutexPool.h"
#include "entities/section/ZaDbSectionSettings.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace slit = ZaDbFileLiterals::Section;

// ----- Solid cache -----

SolidCacheItem::~SolidCacheItem() {
  // An item owns one reference to its successor, so releasing the head of a chain can free the
  // rest in turn. That is why get() must unlink an item before handing it out.
  if (m_next) m_next->release();
}

// Only the contents go: the item stays in its chain and can be taken and filled again.
void SolidCacheItem::invalidate() {
  if (isEmpty()) return;
  m_geometry = ZaModelerGeometryPtr();
  m_extents = ZaGeExtents3d();
}

void SolidCacheItem::set(ZaModelerGeometryPtr geometry, const ZaGeExtents3d& extents) {
  m_geometry = std::move(geometry);
  m_extents = extents;
}

// Takes the head item off the chain, or makes a new item when the chain is empty. The reference
// the cache held passes to the caller. m_next is cleared without a release because the reference
// it held now belongs to m_first; left in place, it would be released a second time when the item
// dies.
SolidCacheItem* SolidCache::get() {
  if (!m_first) return SolidCacheItem::create();
  SolidCacheItem* item = m_first;
  m_first = item->m_next;
  item->m_next = nullptr;
  return item;
}

// Puts an item at the head with a reference of the cache's own, so the caller still has to release
// the one it holds. The old head's reference moves from m_first to m_next, which is why only the
// new item is counted up. A null item is ignored.
void SolidCache::set(SolidCacheItem* item) {
  if (!item) return;
  item->addRef();
  item->m_next = m_first;
  m_first = item;
}

void SolidCache::invalidate() {
  for (SolidCacheItem* item = m_first; item; item = item->m_next) item->invalidate();
}

void SolidCache::clear() {
  // Items free their successors as they go, so the chain is released from
  // its head once.
  SolidCacheItem* first = m_first;
  // The chain is detached before the release, so the cache already reads as empty while the items
  // are being destroyed.
  m_first = nullptr;
  if (first) first->release();
}

// ----- Registration -----

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbSection, ZaDbEntity)
ZaRxObjectPtr ZaDbSection::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbSection, kZaRxObjAttach); }
void ZaDbSection::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The class may be registered once only; a second call would overwrite the descriptor in use, so
  // it throws instead.
  if (g_pZaDbSectionDesc) throw ZaError(eExtendedError);
  g_pZaDbSectionDesc = newZaRxClass(slit::kSectionClassName, ZaDbEntity::desc(), &pseudoConstructor, ZaDb::kDHL_2100a,
                                    0, 0x401, slit::kSectionDxfName, ZaDbFileLiterals::kObjectDbxClasses,
                                    appNameChangeFunc, 0x183);
}

ZaDbSectionImpl::ZaDbSectionImpl() { m_indicatorColor.setColorIndex(9); }

ZaDbSection::ZaDbSection() : ZaDbEntity(new ZaDbSectionImpl) {}

ZaDbSectionImpl* ZaDbSectionImpl::getImpl(const ZaDbSection* section) { return section->sectionImpl(); }

ZaSmartPtr<ZaDbSection> ZaDbSection::createObject(const ZaGePoint3dArray& vertices, const ZaGeVector3d& verticalDir) {
  ZaSmartPtr<ZaDbSection> section = createObject();
  ZaDbSectionImpl* r = section->sectionImpl();
  // The vertices go in before the direction, since setVerticalDirection checks it against the
  // first segment. All the points count as front vertices; back vertices come with a later change
  // of state.
  r->m_vertices = vertices;
  r->m_frontCount = int(vertices.size());
  r->setVerticalDirection(verticalDir);
  return section;
}

ZaSmartPtr<ZaDbSection> ZaDbSection::createObject(const ZaGePoint3dArray& vertices, const ZaGeVector3d& verticalDir,
                                                  const ZaGeVector3d& viewingDir) {
  ZaSmartPtr<ZaDbSection> section = createObject(vertices, verticalDir);
  // The viewing direction comes last: it is reduced to a side of the normal, and the normal needs
  // both the vertices and the vertical direction.
  section->sectionImpl()->setViewingDirection(viewingDir);
  return section;
}

// ----- Derived quantities -----

ZaGeVector3d zadbSectionUnitOrZero(const ZaGeVector3d& v) {
  // A vertical direction read from a file may be zero or not unit.
  const double length = v.length();
  // Lengths up to 1e-10 give the zero vector, which callers can test for, rather than a division
  // by almost nothing.
  return length > 1e-10 ? v / length : ZaGeVector3d(0, 0, 0);
}

// Tells whether there are too few points for the current mode. Two points are enough for the plane
// state and for a slice, but another boundary or volume needs at least four: three points in
// kBoundary without m_slice count as invalid.
bool ZaDbSectionImpl::isPointsInvalidMode() const {
  const int n = int(m_vertices.size());
  return n < 2 || (m_state != ZaDbSection::kPlane && !m_slice && n <= 3);
}

// The normal comes from the first segment alone, as vertical direction cross segment, so later
// jogs do not affect it. With vertical (0,0,1) and a segment along (1,0,0) it is (0,1,0). Too few
// points, a first segment without length or one parallel to the vertical direction give the zero
// vector, which callers must allow for.
ZaGeVector3d ZaDbSectionImpl::normal() const {
  if (isPointsInvalidMode()) return ZaGeVector3d(0, 0, 0);
  const ZaGeVector3d d = m_vertices[1] - m_vertices[0];
  if (d.length() <= 1e-10 || d.isParallelTo(m_verticalDir)) return ZaGeVector3d(0, 0, 0);
  return zadbSectionUnitOrZero(m_verticalDir.crossProduct(d));
}

// The direction is not stored, only the side of the normal, so it follows the line when the
// vertices change.
ZaGeVector3d ZaDbSectionImpl::viewingDirection() const { return m_viewingSide ? normal() : -normal(); }

// In the plane state the back vertices left from an earlier boundary or volume stay in m_vertices
// but are not counted. With 4 front and 2 back vertices this gives 4 there and 6 in the other
// states.
int ZaDbSectionImpl::numVertices() const {
  return m_state == ZaDbSection::kPlane ? m_frontCount : int(m_vertices.size());
}

// Gives the unit direction of the first segment and the vertical direction as axes. On failure
// neither output is written.
ZaResult ZaDbSectionImpl::plane(ZaGeVector3d& uAxis, ZaGeVector3d& vAxis) const {
  if (m_vertices.size() < 2) return eInvalidInput;
  const ZaGeVector3d d = m_vertices[1] - m_vertices[0];
  if (d.length() <= 1e-10) return eDegenerateGeometry;
  uAxis = d.normal();
  vAxis = m_verticalDir;
  return eOk;
}

// ----- State and directions -----

void ZaDbSectionImpl::setState(int state) {
  // Cleared ahead of the early return, so asking for the state already set still ends slice mode.
  m_slice = false;
  if (state == m_state) return;
  const bool fromPlane = m_state == ZaDbSection::kPlane;
  m_state = state;
  // Back vertices kept from an earlier boundary are used again on leaving the plane state. New
  // ones are made only when the list holds front vertices alone or the self-intersection test
  // reports a crossing.
  if (fromPlane && state != ZaDbSection::kPlane &&
      (int(m_vertices.size()) == m_frontCount || testSelfIntersections()))
    createBackVertices();
  invalidateSolidCache();
}

// Keeps only which side of the line the direction points to. With normal (0,1,0), the direction
// (3,-0.5,0) has dot product -0.5, so the side becomes false and viewingDirection() then returns
// (0,-1,0).
ZaResult ZaDbSectionImpl::setViewingDirection(const ZaGeVector3d& direction) {
  const ZaGeVector3d n = normal();
  if (n.isZeroLength()) return eDegenerateGeometry;
  const double dot = n.dotProduct(direction);
  // A direction lying in the section plane picks neither side, so it is refused and the old side
  // stays.
  if (std::fabs(dot) <= 1e-10) return eInvalidInput;
  m_viewingSide = dot > 0;
  invalidateSolidCache();
  return eOk;
}

// Refuses a zero direction and, once there is a first segment, one parallel to it, because
// normal() would then have no direction. Both checks come before the write, so a refused call
// changes nothing. The direction is stored as a unit vector.
ZaResult ZaDbSectionImpl::setVerticalDirection(const ZaGeVector3d& direction) {
  if (direction.isZeroLength()) return eInvalidInput;
  if (m_vertices.size() > 1) {
    const ZaGeVector3d d = m_vertices[1] - m_vertices[0];
    if (d.isZeroLength() || d.isParallelTo(direction)) return eInvalidInput;
  }
  m_verticalDir = direction.normal();
  invalidateSolidCache();
  return eOk;
}

ZaResult ZaDbSectionImpl::transformBy(const ZaGeMatrix3d& m) {
  // A singular matrix would flatten the outline, so it is refused before anything is touched.
  if (m.isSingular()) return eInvalidInput;
  invalidateSolidCache();
  // The direction is not made unit again. Under a uniform scale of 2 it gets length 2, and
  // drawing, which multiplies it by the heights, then puts a height of 5 at 10.
  m_verticalDir.transformBy(m);
  for (ZaGePoint3d& p : m_vertices) p.transformBy(m);
  return eOk;
}

// ----- Cache under the per-object lock -----

SolidCacheItem* ZaDbSectionImpl::getLiveSectionSolidCache() {
  // The four cache functions lock on the address of m_cache, so they exclude one another for the
  // same section while the chain is relinked. The lock covers the list only, not the later use of
  // the item returned.
  ZaMutexAutoLockPtr lock(&m_cache, database());
  return m_cache.get();
}
void ZaDbSectionImpl::setLiveSectionSolidCache(SolidCacheItem* item) {
  ZaMutexAutoLockPtr lock(&m_cache, database());
  m_cache.set(item);
}
void ZaDbSectionImpl::invalidateSolidCache() {
  ZaMutexAutoLockPtr lock(&m_cache, database());
  m_cache.invalidate();
}
// Frees the items themselves, where invalidateSolidCache only empties them for reuse.
void ZaDbSectionImpl::clearSolidCache() {
  ZaMutexAutoLockPtr lock(&m_cache, database());
  m_cache.clear();
}

// The item returned carries a reference that belongs to the caller. Handing it back through
// setLiveSectionSolidCache adds one for the cache and does not use up the caller's.
SolidCacheItem* getLiveSectionSolidCache(const ZaDbSection* section) {
  return ZaDbSectionImpl::getImpl(section)->getLiveSectionSolidCache();
}
void setLiveSectionSolidCache(const ZaDbSection* section, SolidCacheItem* item) {
  ZaDbSectionImpl::getImpl(section)->setLiveSectionSolidCache(item);
}

// ----- Settings object -----

ZaDbObjectId ZaDbSectionImpl::getSettingsId() {
  // The settings object is made on the first call, which may come through the const getSettings()
  // on a section open for read. The lock covers both the test and the creation, so two threads do
  // not each add an object.
  ZaMutexAutoLockPtr lock(&m_settings, database());
  ZaDbDatabase* db = database();
  // A section outside the database (one given only the database's
  // defaults) cannot own an object in it.
  if (!m_settings.isNull() || !db || objectId().isNull()) return m_settings;
  ZaSmartPtr<ZaDbSectionSettings> settings = ZaDbSectionSettings::createObject();
  // The section is passed as owner, which is why it needs an object id of its own first.
  m_settings = db->addZaDbObject(settings.get(), objectId());
  return m_settings;
}

// ----- Public interface -----

ZaDbSection::State ZaDbSection::state() const { return assertReadEnabled(), State(sectionImpl()->m_state); }
// The comma operator runs the open-mode check before the data is touched; the one-line members
// here all rely on that order.
void ZaDbSection::setState(State state) { assertWriteEnabled(), sectionImpl()->setState(state); }
ZaString ZaDbSection::getName() const { return assertReadEnabled(), sectionImpl()->m_name; }
void ZaDbSection::getName(ZaString& name) const { assertReadEnabled(), name = sectionImpl()->m_name; }
void ZaDbSection::setName(const ZaString& name) { assertWriteEnabled(), sectionImpl()->m_name = name; }

ZaGeVector3d ZaDbSection::viewingDirection() const { return assertReadEnabled(), sectionImpl()->viewingDirection(); }
ZaResult ZaDbSection::setViewingDirection(const ZaGeVector3d& direction) {
  return assertWriteEnabled(), sectionImpl()->setViewingDirection(direction);
}
ZaGeVector3d ZaDbSection::verticalDirection() const { return assertReadEnabled(), sectionImpl()->m_verticalDir; }
ZaResult ZaDbSection::setVerticalDirection(const ZaGeVector3d& direction) {
  return assertWriteEnabled(), sectionImpl()->setVerticalDirection(direction);
}
ZaGeVector3d ZaDbSection::normal() const { return assertReadEnabled(), sectionImpl()->normal(); }
ZaResult ZaDbSection::plane(ZaGeVector3d& uAxis, ZaGeVector3d& vAxis) const {
  return assertReadEnabled(), sectionImpl()->plane(uAxis, vAxis);
}

int ZaDbSection::indicatorTransparency() const { return assertReadEnabled(), sectionImpl()->m_indicatorTransparency; }
ZaCmColor ZaDbSection::indicatorFillColor() const { return assertReadEnabled(), sectionImpl()->m_indicatorColor; }
void ZaDbSection::setIndicatorFillColor(const ZaCmColor& color) {
  assertWriteEnabled(), sectionImpl()->m_indicatorColor = color;
}

int ZaDbSection::numVertices() const { return assertReadEnabled(), sectionImpl()->numVertices(); }

// The limit is numVertices(), so back vertices kept in the plane state cannot be reached. The
// point is not written on failure.
ZaResult ZaDbSection::getVertex(int index, ZaGePoint3d& point) const {
  assertReadEnabled();
  const ZaDbSectionImpl* r = sectionImpl();
  if (index < 0 || index >= r->numVertices()) return eInvalidInput;
  point = r->m_vertices[unsigned(index)];
  return eOk;
}

// Appends to the caller's array without clearing it. Every stored vertex is added, then the
// uncounted back ones are cut off: an array of 1 point and a plane section with 4 front and 2 back
// vertices grows to 7 and is cut to 5.
void ZaDbSection::getVertices(ZaGePoint3dArray& vertices) const {
  assertReadEnabled();
  const ZaDbSectionImpl* r = sectionImpl();
  ZaMutexAutoLockPtr lock(&r->m_vertices, database());
  const unsigned before = unsigned(vertices.size());
  for (const ZaGePoint3d& p : r->m_vertices) vertices.push_back(p);
  const int wanted = r->numVertices();
  if (wanted >= 0 && before + unsigned(wanted) < vertices.size()) vertices.setLogicalLength(before + unsigned(wanted));
}

bool ZaDbSection::hasJogs() const {
  assertReadEnabled();
  const ZaDbSectionImpl* r = sectionImpl();
  // A straight line has two front vertices and each jog made by createJog adds two more.
  return !r->m_slice && !r->isPointsInvalidMode() && r->m_frontCount > 2;
}

double ZaDbSection::height(Height kind) const {
  assertReadEnabled();
  if (kind == kHeightAbove) return sectionImpl()->m_heightAbove;
  if (kind == kHeightBelow) return sectionImpl()->m_heightBelow;
  // A getter has no result code to return, so an unknown kind throws here, while setHeight returns
  // eInvalidInput for it.
  throw ZaError(eInvalidInput);
}

ZaResult ZaDbSection::setHeight(Height kind, double value) {
  assertWriteEnabled();
  // Written as a negated comparison so that a NaN is refused along with zero, negative and tiny
  // heights.
  if (!(value > 1e-10) || (kind != kHeightAbove && kind != kHeightBelow)) return eInvalidInput;
  ZaDbSectionImpl* r = sectionImpl();
  (kind == kHeightAbove ? r->m_heightAbove : r->m_heightBelow) = value;
  r->invalidateSolidCache();
  return eOk;
}

double ZaDbSection::topPlane() const { return height(kHeightAbove); }
ZaResult ZaDbSection::setTopPlane(double value) { return setHeight(kHeightAbove, value); }
// Heights on both sides are positive distances from the vertices, this one measured against the
// vertical direction. A value of 3 means three units below the line, not the plane z = -3.
double ZaDbSection::bottomPlane() const { return height(kHeightBelow); }
ZaResult ZaDbSection::setBottomPlane(double value) { return setHeight(kHeightBelow, value); }

double ZaDbSection::elevation() const {
  assertReadEnabled();
  const ZaDbSectionImpl* r = sectionImpl();
  // The z of vertex 0 stands for the whole line. The second test covers a front count that is set
  // while the list is empty.
  return r->numVertices() > 0 && !r->m_vertices.isEmpty() ? r->m_vertices[0].z : 0.0;
}

ZaDbObjectId ZaDbSection::getSettings() const { return assertReadEnabled(), sectionImpl()->getSettingsId(); }

ZaSmartPtr<ZaDbSectionSettings> ZaDbSection::getSettings(ZaDb::OpenMode mode) const {
  const ZaDbObjectId id = getSettings();
  // With no id there is nothing to open, so the detached settings are used and the mode has no
  // effect.
  if (id.isNull()) return ZaDbSectionSettings::cast(sectionImpl()->m_detachedSettings.get());
  return ZaDbSectionSettings::cast(id.openObject(mode).get());
}

bool ZaDbSection::isLiveSectionEnabled() const { return assertReadEnabled(), sectionImpl()->m_live; }
void ZaDbSection::enableLiveSection(bool enable) {
  assertWriteEnabled();
  ZaDbSectionImpl* r = sectionImpl();
  // Only a real switch frees the cached items; enabling a section that is already live keeps them.
  if (r->m_live != enable) r->clearSolidCache();
  r->m_live = enable;
}
bool ZaDbSection::isSlice() const { return assertReadEnabled(), sectionImpl()->m_slice; }
double ZaDbSection::thicknessDepth() const {
  assertReadEnabled();
  // The stored depth outlives slice mode and is used again by the next slice, so it is reported as
  // 0 while the section is not one.
  return sectionImpl()->m_slice ? sectionImpl()->m_thicknessDepth : 0.0;
}

ZaResult ZaDbSection::generateSectionGeometry(ZaDbEntity* entity, ZaDbEntityArray& intBoundaryEnts,
                                              ZaDbEntityArray& intFillEnts, ZaDbEntityArray& backgroundEnts,
                                              ZaDbEntityArray& foregroundEnts,
                                              ZaDbEntityArray& curveTangencyEnts) const {
  return generateSectionGeometry(entity, intBoundaryEnts, intFillEnts, backgroundEnts, foregroundEnts,
                                 curveTangencyEnts, false);
}

ZaResult ZaDbSection::generateSectionGeometry(ZaDbEntity*, ZaDbEntityArray&, ZaDbEntityArray&, ZaDbEntityArray&,
                                              ZaDbEntityArray&, ZaDbEntityArray&, bool) const {
  assertReadEnabled();
  // TODO-INTEGRATION(solid modeler): cut the entity's modeler geometry with
  // the plane, or with the cutting solid of the boundary or volume, and
  // fill the lists, once the solid modeler module exists.
  return eNotImplementedYet;
}

ZaResult ZaDbSection::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  // The extended data is transformed only once the vertices have been, so the two stay in step.
  if (sectionImpl()->transformBy(m) == eOk) xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbSection::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  assertReadEnabled();
  // Checked before the base class makes a copy, so a matrix that scales unevenly or skews leaves
  // copy untouched.
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  return ZaDbEntity::subGetTransformedCopy(m, copy);
}
