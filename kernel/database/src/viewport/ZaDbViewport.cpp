// Viewport entity: registration at its fixed DWG class slot, the record's
// defaults, and the accessors of placement, view, status word, drawing aids,
// frozen layers, shading and UCS.
#include "database/viewport/ZaDbViewport.h"

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/objects/ZaDbSun.h"
#include "runtime/rx/ZaError.h"

namespace {
// Index into the table of built-in classes. The descriptor, the query, the registration and its
// removal all go through this slot and must agree on it.
constexpr int kViewportSlot = 34;
// Smallest width, height and view height accepted; in practice it shuts out zero and negative
// sizes.
constexpr double kViewportMinSize = 1e-50;
// Snap spacings below this are ignored by setSnapIncrement(), not reported as errors.
constexpr double kViewportMinSnap = 1e-13;

// Written as a negated comparison so that NaN, which compares false with everything, is refused
// along with 0 and negative values.
void vpCheckSize(double v) {
  if (!(v >= kViewportMinSize)) throw ZaError(eInvalidInput);
}
}  // namespace

ZaRxClass* ZaDbViewport::desc() { return g_zaDbRegistredDwgClasses[kViewportSlot]; }
ZaRxClass* ZaDbViewport::isA() const { return g_zaDbRegistredDwgClasses[kViewportSlot]; }
// The viewport's own level is asked first and ZaDbEntity only when it has no answer, so an
// extension attached to this class wins over one inherited.
ZaRxObject* ZaDbViewport::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_zaDbRegistredDwgClasses[kViewportSlot])) return found;
  return ZaDbEntity::queryX(c);
}
// The pointer from queryX() already carries a reference, and attaching takes that one over; adding
// another would keep the object alive for good. Null input, or an object of another class, gives a
// null pointer.
ZaSmartPtr<ZaDbViewport> ZaDbViewport::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbViewport>();
  return ZaSmartPtr<ZaDbViewport>(static_cast<ZaDbViewport*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbViewport> ZaDbViewport::createObject() { return ZaSmartPtr<ZaDbViewport>(::zaRxCreateFrom(desc())); }
// A new object starts with one reference, which the smart pointer takes over.
ZaRxObjectPtr ZaDbViewport::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbViewport, kZaRxObjAttach); }
void ZaDbViewport::rxInit() { rxInit(nullptr); }
void ZaDbViewport::rxUninit() { zaDbDwgClassMap()->uninitEntry(kViewportSlot); }
// The callback parameter is unnamed and ignored; both overloads register the class in the same
// way.
void ZaDbViewport::rxInit(AppNameChangeFuncPtr) {
  zaDbDwgClassMap()->initBuiltIn(kViewportSlot, ZaDbEntity::desc(), &pseudoConstructor);
}

// A height that setViewHeight() would refuse, so a viewport whose view has not been set can be
// told from one with a real height.
ZaDbViewportImpl::ZaDbViewportImpl() { m_viewHeight = -1.0; }

// Static casts without a run-time check: they hold because the constructor below gives each
// viewport a ZaDbViewportImpl.
ZaDbViewportImpl* ZaDbViewportImpl::getImpl(const ZaDbViewport* viewport) {
  return static_cast<ZaDbViewportImpl*>(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(viewport)));
}

ZaDbViewport::ZaDbViewport() : ZaDbEntity(new ZaDbViewportImpl) {}

// Shared path of the plain flag setters, so the write assertion is made before the status word
// changes. Methods that change a bit along with other fields assert once and call setBit()
// directly.
void ZaDbViewport::setStatusBit(std::uint32_t mask, bool value) {
  assertWriteEnabled();
  vpImpl()->setBit(mask, value);
}

// ----- Placement on paper -----
ZaGePoint3d ZaDbViewport::centerPoint() const { return assertReadEnabled(), vpImpl()->m_centerPoint; }
// The comma makes the assertion run before the field is touched; the one-line accessors below rely
// on the same order.
void ZaDbViewport::setCenterPoint(const ZaGePoint3d& p) { assertWriteEnabled(), vpImpl()->m_centerPoint = p; }
double ZaDbViewport::width() const { return assertReadEnabled(), vpImpl()->m_width; }
// The size is checked before the write assertion, so a refused width leaves the entity unchanged
// and not marked as written. Height and view height follow the same order.
void ZaDbViewport::setWidth(double w) {
  vpCheckSize(w);
  assertWriteEnabled();
  vpImpl()->m_width = w;
}
double ZaDbViewport::height() const { return assertReadEnabled(), vpImpl()->m_height; }
void ZaDbViewport::setHeight(double h) {
  vpCheckSize(h);
  assertWriteEnabled();
  vpImpl()->m_height = h;
}

// ----- The model-space view -----
ZaGePoint3d ZaDbViewport::viewTarget() const { return assertReadEnabled(), vpImpl()->m_viewTarget; }
void ZaDbViewport::setViewTarget(const ZaGePoint3d& p) { assertWriteEnabled(), vpImpl()->m_viewTarget = p; }
ZaGeVector3d ZaDbViewport::viewDirection() const { return assertReadEnabled(), vpImpl()->m_viewDirection; }
// Stored as given, with no change of length, so readers should not count on a unit vector.
void ZaDbViewport::setViewDirection(const ZaGeVector3d& v) { assertWriteEnabled(), vpImpl()->m_viewDirection = v; }
double ZaDbViewport::viewHeight() const { return assertReadEnabled(), vpImpl()->m_viewHeight; }
// Replaces the initial -1; from then on the value is at least kViewportMinSize.
void ZaDbViewport::setViewHeight(double h) {
  vpCheckSize(h);
  assertWriteEnabled();
  vpImpl()->m_viewHeight = h;
}
ZaGePoint2d ZaDbViewport::viewCenter() const { return assertReadEnabled(), vpImpl()->m_viewCenter; }
void ZaDbViewport::setViewCenter(const ZaGePoint2d& p) { assertWriteEnabled(), vpImpl()->m_viewCenter = p; }
double ZaDbViewport::twistAngle() const { return assertReadEnabled(), vpImpl()->m_twist; }
void ZaDbViewport::setTwistAngle(double a) { assertWriteEnabled(), vpImpl()->m_twist = a; }
double ZaDbViewport::lensLength() const { return assertReadEnabled(), vpImpl()->m_lensLength; }
void ZaDbViewport::setLensLength(double l) { assertWriteEnabled(), vpImpl()->m_lensLength = l; }
double ZaDbViewport::frontClipDistance() const { return assertReadEnabled(), vpImpl()->m_frontZ; }
void ZaDbViewport::setFrontClipDistance(double d) { assertWriteEnabled(), vpImpl()->m_frontZ = d; }
double ZaDbViewport::backClipDistance() const { return assertReadEnabled(), vpImpl()->m_backZ; }
void ZaDbViewport::setBackClipDistance(double d) { assertWriteEnabled(), vpImpl()->m_backZ = d; }

// ----- Status word flags -----
#define ZA_DB_VIEWPORT_FLAG(Get, On, Off, Bit)                                   \
  bool ZaDbViewport::Get() const { return assertReadEnabled(), vpImpl()->bit(Bit); } \
  void ZaDbViewport::On() { setStatusBit(Bit, true); }                           \
  void ZaDbViewport::Off() { setStatusBit(Bit, false); }
// Each line makes a getter and two setters without arguments, one setting the bit and one clearing
// it. Two bits are also written elsewhere: setShadePlot() sets kHiddenInPlot and
// setNonRectClipEntityId() sets kNonRectClip, each overriding an earlier direct call.
ZA_DB_VIEWPORT_FLAG(isPerspectiveOn, setPerspectiveOn, setPerspectiveOff, ZaDbViewportImpl::kPerspective)
ZA_DB_VIEWPORT_FLAG(isFrontClipOn, setFrontClipOn, setFrontClipOff, ZaDbViewportImpl::kFrontClip)
ZA_DB_VIEWPORT_FLAG(isBackClipOn, setBackClipOn, setBackClipOff, ZaDbViewportImpl::kBackClip)
ZA_DB_VIEWPORT_FLAG(isUcsFollowModeOn, setUcsFollowModeOn, setUcsFollowModeOff, ZaDbViewportImpl::kUcsFollow)
ZA_DB_VIEWPORT_FLAG(isUcsIconVisible, setUcsIconVisible, setUcsIconInvisible, ZaDbViewportImpl::kUcsIcon)
ZA_DB_VIEWPORT_FLAG(isUcsIconAtOrigin, setUcsIconAtOrigin, setUcsIconAtCorner, ZaDbViewportImpl::kUcsAtOrigin)
ZA_DB_VIEWPORT_FLAG(isFastZoomOn, setFastZoomOn, setFastZoomOff, ZaDbViewportImpl::kFastZoom)
ZA_DB_VIEWPORT_FLAG(isSnapOn, setSnapOn, setSnapOff, ZaDbViewportImpl::kSnapOn)
ZA_DB_VIEWPORT_FLAG(isGridOn, setGridOn, setGridOff, ZaDbViewportImpl::kGridOn)
ZA_DB_VIEWPORT_FLAG(isSnapIsometric, setSnapIsometric, setSnapStandard, ZaDbViewportImpl::kSnapIso)
ZA_DB_VIEWPORT_FLAG(hiddenLinesRemoved, removeHiddenLines, showHiddenLines, ZaDbViewportImpl::kHiddenInPlot)
ZA_DB_VIEWPORT_FLAG(isLocked, setLocked, setUnlocked, ZaDbViewportImpl::kZoomLocking)
ZA_DB_VIEWPORT_FLAG(isNonRectClipOn, setNonRectClipOn, setNonRectClipOff, ZaDbViewportImpl::kNonRectClip)
#undef ZA_DB_VIEWPORT_FLAG

bool ZaDbViewport::isFrontClipAtEyeOn() const { return assertReadEnabled(), vpImpl()->getFrontClipAtEye(); }
// The status word stores the opposite, "not at eye", so switching the setting on clears the bit.
void ZaDbViewport::setFrontClipAtEyeOn() { setStatusBit(ZaDbViewportImpl::kFrontClipNotAtEye, false); }
void ZaDbViewport::setFrontClipAtEyeOff() { setStatusBit(ZaDbViewportImpl::kFrontClipNotAtEye, true); }
bool ZaDbViewport::isTransparent() const { return assertReadEnabled(), vpImpl()->bit(ZaDbViewportImpl::kAlways); }
// Viewports are always transparent: these change nothing.
void ZaDbViewport::setTransparent() { assertWriteEnabled(); }
// The write assertion still applies, so a caller needs the entity open for write even though no
// value changes.
void ZaDbViewport::setOpaque() { assertWriteEnabled(); }
// The bit means that the grid goes beyond the limits, so the answer is inverted and a clear bit
// reads as bound. The setter inverts in the same way.
bool ZaDbViewport::isGridBoundToLimits() const {
  return assertReadEnabled(), !vpImpl()->bit(ZaDbViewportImpl::kGridBeyondLimits);
}
void ZaDbViewport::setGridBoundToLimits(bool v) { setStatusBit(ZaDbViewportImpl::kGridBeyondLimits, !v); }
bool ZaDbViewport::isGridAdaptive() const { return assertReadEnabled(), vpImpl()->bit(ZaDbViewportImpl::kGridAdaptive); }
void ZaDbViewport::setGridAdaptive(bool v) { setStatusBit(ZaDbViewportImpl::kGridAdaptive, v); }
// Inverted like the limits flag: the bit allows subdivision, and a clear bit reads as restricted.
bool ZaDbViewport::isGridSubdivisionRestricted() const {
  return assertReadEnabled(), !vpImpl()->bit(ZaDbViewportImpl::kGridSubdivisionAllowed);
}
void ZaDbViewport::setGridSubdivisionRestricted(bool v) {
  setStatusBit(ZaDbViewportImpl::kGridSubdivisionAllowed, !v);
}
bool ZaDbViewport::isGridFollow() const { return assertReadEnabled(), vpImpl()->bit(ZaDbViewportImpl::kGridFollow); }
void ZaDbViewport::setGridFollow(bool v) { setStatusBit(ZaDbViewportImpl::kGridFollow, v); }

// ----- Drawing aids -----
std::uint16_t ZaDbViewport::circleSides() const { return assertReadEnabled(), vpImpl()->m_circleSides; }
void ZaDbViewport::setCircleSides(std::uint16_t n) { assertWriteEnabled(), vpImpl()->m_circleSides = n; }
double ZaDbViewport::snapAngle() const { return assertReadEnabled(), vpImpl()->m_snapAngle; }
void ZaDbViewport::setSnapAngle(double a) { assertWriteEnabled(), vpImpl()->m_snapAngle = a; }
ZaGePoint2d ZaDbViewport::snapBasePoint() const { return assertReadEnabled(), vpImpl()->m_snapBase; }
void ZaDbViewport::setSnapBasePoint(const ZaGePoint2d& p) { assertWriteEnabled(), vpImpl()->m_snapBase = p; }
ZaGeVector2d ZaDbViewport::snapIncrement() const { return assertReadEnabled(), vpImpl()->m_snapIncrement; }
// One spacing that is too small rejects the pair: (0.5, 0) leaves both old values in place. The
// caller is not told, and the entity is not marked as written.
void ZaDbViewport::setSnapIncrement(const ZaGeVector2d& v) {
  if (v.x < kViewportMinSnap || v.y < kViewportMinSnap) return;
  assertWriteEnabled();
  vpImpl()->m_snapIncrement = v;
}
std::int16_t ZaDbViewport::snapIsoPair() const { return assertReadEnabled(), vpImpl()->m_snapIsoPair; }
void ZaDbViewport::setSnapIsoPair(std::int16_t pair) { assertWriteEnabled(), vpImpl()->m_snapIsoPair = pair; }
ZaGeVector2d ZaDbViewport::gridIncrement() const { return assertReadEnabled(), vpImpl()->m_gridIncrement; }
// Has no lower limit, unlike the snap spacing, so (0, 0) is stored.
void ZaDbViewport::setGridIncrement(const ZaGeVector2d& v) { assertWriteEnabled(), vpImpl()->m_gridIncrement = v; }
std::uint16_t ZaDbViewport::gridMajor() const { return assertReadEnabled(), vpImpl()->m_gridMajor; }
void ZaDbViewport::setGridMajor(std::uint16_t n) { assertWriteEnabled(), vpImpl()->m_gridMajor = n; }

// ----- Frozen layers -----
bool ZaDbViewport::isLayerFrozenInViewport(const ZaDbObjectId& layer) const {
  assertReadEnabled();
  return vpImpl()->m_frozenLayers.contains(layer);
}

// Appends to what `out` already holds; callers that want this viewport's layers alone must pass an
// empty array. Erased layers are skipped but stay in the stored list.
void ZaDbViewport::getFrozenLayerList(ZaDbObjectIdArray& out) const {
  assertReadEnabled();
  for (const ZaDbObjectId& id : vpImpl()->m_frozenLayers)
    if (!id.isErased()) out.append(id);
}

void ZaDbViewport::freezeLayersInViewport(const ZaDbObjectIdArray& layers) {
  assertWriteEnabled();
  ZaDbObjectIdArray& list = vpImpl()->m_frozenLayers;
  // Room for the case where no layer is listed yet, so the loop does not have to grow the array.
  list.reserve(list.length() + layers.length());
  // The growing list is what gets searched, so repeats within the argument are dropped too: {A}
  // with {B, A, B} becomes {A, B}.
  for (const ZaDbObjectId& id : layers)
    if (!list.contains(id)) list.append(id);
}

// Ids that are not in the list are passed over. One removal per id is enough for entries added by
// freezeLayersInViewport(), which keeps no duplicates.
void ZaDbViewport::thawLayersInViewport(const ZaDbObjectIdArray& layers) {
  assertWriteEnabled();
  ZaDbObjectIdArray& list = vpImpl()->m_frozenLayers;
  for (const ZaDbObjectId& id : layers) {
    ZaDbObjectIdArray::size_type at = 0;
    if (list.find(id, at)) list.removeAt(at);
  }
}

// Also drops ids of erased layers, which the reading method above hides but keeps.
void ZaDbViewport::thawAllLayersInViewport() {
  assertWriteEnabled();
  vpImpl()->m_frozenLayers.setLogicalLength(0);
}

// ----- Plot, shading, clip -----
ZaString ZaDbViewport::plotStyleSheet() const { return assertReadEnabled(), vpImpl()->m_plotStyleSheet; }
// Changes the assigned name alone; the effective name is a separate field that this setter does
// not update.
void ZaDbViewport::setPlotStyleSheet(const ZaString& n) { assertWriteEnabled(), vpImpl()->m_plotStyleSheet = n; }
ZaString ZaDbViewport::effectivePlotStyleSheet() const {
  return assertReadEnabled(), vpImpl()->m_effectivePlotStyleSheet;
}
ZaDbObjectId ZaDbViewport::nonRectClipEntityId() const { return assertReadEnabled(), vpImpl()->m_clipEntityId; }
// The old clip entity no longer tells this viewport of its changes, the new
// one does, and the viewport is refitted to it.
void ZaDbViewport::setNonRectClipEntityId(const ZaDbObjectId& id) {
  // Setting the same id again does nothing: no reactor is touched and the viewport is not
  // refitted.
  if (id == vpImpl()->m_clipEntityId) return;
  assertWriteEnabled();
  // Opened even if erased, so that an entity brought back later does not go on notifying a
  // viewport it no longer clips.
  ZaSmartPtr<ZaDbObject> old;
  if (!vpImpl()->m_clipEntityId.isNull() && vpImpl()->m_clipEntityId.openObject(old, ZaDb::kForWrite, true) == eOk)
    old->removePersistentReactor(objectId());
  // Releases the old entity before the new one is opened.
  old = nullptr;
  ZaSmartPtr<ZaDbObject> clip;
  if (!id.isNull() && id.openObject(clip, ZaDb::kForRead, true) == eOk) {
    // The new entity is opened for read and upgraded just when the link is missing, so one that
    // already notifies this viewport is not marked as changed.
    if (!clip->hasPersistentReactor(objectId())) {
      clip->upgradeOpen();
      clip->addPersistentReactor(objectId());
    }
    // The boundary is fitted while m_clipEntityId still holds the old id; the new id and flag are
    // stored after it. An object that is not an entity gets no fit, but its id is still recorded.
    if (ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(clip.get())) applyClipBoundary(entity.get());
  }
  vpImpl()->m_clipEntityId = id;
  // Keeps the flag in step with the id: a null id switches non-rectangular clipping off.
  vpImpl()->setBit(ZaDbViewportImpl::kNonRectClip, !id.isNull());
}
ZaDb::RenderMode ZaDbViewport::renderMode() const {
  return assertReadEnabled(), ZaDb::RenderMode(vpImpl()->m_renderMode);
}
// The mode goes through the record's clamping setter, so the value read back may differ from the
// one passed.
void ZaDbViewport::setRenderMode(ZaDb::RenderMode m) { assertWriteEnabled(), vpImpl()->setRenderModeClamped(m); }
ZaDbViewport::ShadePlotType ZaDbViewport::shadePlot() const {
  return assertReadEnabled(), ShadePlotType(vpImpl()->m_shadePlot);
}
// Keeps the hidden-line flag in step with the type: kHidden makes hiddenLinesRemoved() answer
// true, and any other type makes it false. The stored shade plot id is not touched.
ZaResult ZaDbViewport::setShadePlot(ShadePlotType type) {
  assertWriteEnabled();
  vpImpl()->m_shadePlot = std::int16_t(type);
  vpImpl()->setBit(ZaDbViewportImpl::kHiddenInPlot, type == kHidden);
  return eOk;
}
ZaResult ZaDbViewport::setShadePlot(ShadePlotType type, const ZaDbObjectId& id) {
  // This call also makes the write assertion for the id stored next.
  setShadePlot(type);
  vpImpl()->m_shadePlotId = id;
  return eOk;
}
ZaDbObjectId ZaDbViewport::shadePlotId() const { return assertReadEnabled(), vpImpl()->m_shadePlotId; }
ZaDbObjectId ZaDbViewport::background() const { return assertReadEnabled(), vpImpl()->m_backgroundId; }
void ZaDbViewport::setBackground(const ZaDbObjectId& id) { assertWriteEnabled(), vpImpl()->m_backgroundId = id; }
ZaDbObjectId ZaDbViewport::visualStyle() const { return assertReadEnabled(), vpImpl()->m_visualStyleId; }
// The viewport itself stores just the full visual style, and doSubents has no effect there. Other
// types go to the entity's general handling.
ZaResult ZaDbViewport::setVisualStyle(const ZaDbObjectId& id, VisualStyleType type, bool doSubents) {
  if (type != kFullVisualStyle) return ZaDbEntity::setVisualStyle(id, type, doSubents);
  assertWriteEnabled();
  vpImpl()->m_visualStyleId = id;
  return eOk;
}
bool ZaDbViewport::isDefaultLightingOn() const { return assertReadEnabled(), vpImpl()->m_defaultLightingOn; }
void ZaDbViewport::setDefaultLightingOn(bool on) { assertWriteEnabled(), vpImpl()->m_defaultLightingOn = on; }
std::uint8_t ZaDbViewport::defaultLightingType() const { return assertReadEnabled(), vpImpl()->m_defaultLightingType; }
void ZaDbViewport::setDefaultLightingType(std::uint8_t t) { assertWriteEnabled(), vpImpl()->m_defaultLightingType = t; }
double ZaDbViewport::brightness() const { return assertReadEnabled(), vpImpl()->m_brightness; }
void ZaDbViewport::setBrightness(double b) { assertWriteEnabled(), vpImpl()->m_brightness = b; }
double ZaDbViewport::contrast() const { return assertReadEnabled(), vpImpl()->m_contrast; }
void ZaDbViewport::setContrast(double c) { assertWriteEnabled(), vpImpl()->m_contrast = c; }
ZaCmColor ZaDbViewport::ambientLightColor() const { return assertReadEnabled(), vpImpl()->m_ambientColor; }
void ZaDbViewport::setAmbientLightColor(const ZaCmColor& c) { assertWriteEnabled(), vpImpl()->m_ambientColor = c; }
ZaDbObjectId ZaDbViewport::sunId() const { return assertReadEnabled(), vpImpl()->m_sunId; }

// The database would answer a null id for a resident sun; such a sun is
// refused before the viewport's link to its own is lost.
ZaDbObjectId ZaDbViewport::setSun(ZaDbSun* sun) {
  // The checks on the database, write access and the sun all come before any change, so a refused
  // call leaves the current sun linked.
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  assertWriteEnabled();
  if (sun && sun->isDBRO()) throw ZaError(eAlreadyInDb);
  // Remembered now because the next line overwrites it, and the old sun can be erased only once
  // the new one is in place.
  const ZaDbObjectId replaced = vpImpl()->m_sunId;
  // The sun is added with this viewport as its owner; eraseReplacedSun() later relies on that
  // ownership.
  vpImpl()->m_sunId = db->addZaDbObject(sun, objectId());
  // Must follow the assignment: the helper returns early when the old id equals m_sunId, so
  // calling it sooner would erase nothing.
  eraseReplacedSun(replaced);
  return vpImpl()->m_sunId;
}

// A sun the viewport owned and no longer names would stay in the drawing
// with nothing pointing at it.
void ZaDbViewport::eraseReplacedSun(const ZaDbObjectId& replaced) {
  if (replaced.isNull() || replaced.isErased() || replaced == vpImpl()->m_sunId) return;
  ZaSmartPtr<ZaDbObject> old;
  // A sun owned by another object is left alone, since its owner may still use it. One that cannot
  // be opened is passed over without an error.
  if (replaced.openObject(old, ZaDb::kForWrite) != eOk || !old || old->ownerId() != objectId()) return;
  old->erase();
}

// ----- UCS -----
void ZaDbViewport::getUcs(ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const {
  assertReadEnabled();
  origin = vpImpl()->m_ucsOrigin;
  xAxis = vpImpl()->m_ucsXAxis;
  yAxis = vpImpl()->m_ucsYAxis;
}

// Axes are stored with unit length: (2,0,0) and (0,3,0) become (1,0,0) and (0,1,0). The pair
// (1,0,0) and (1,1,0) throws eInvalidAxis before anything is written.
void ZaDbViewport::setUcs(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis) {
  ZaGeVector3d x = xAxis.normal(ZaGeContext::gZeroTol), y = yAxis.normal(ZaGeContext::gZeroTol);
  if (!x.isPerpendicularTo(y, ZaGeContext::gTol)) throw ZaError(eInvalidAxis);
  assertWriteEnabled();
  ZaDbViewportImpl* r = vpImpl();
  r->m_ucsOrigin = origin;
  r->m_ucsXAxis = x;
  r->m_ucsYAxis = y;
  // Axes given directly belong to no named, base or orthographic UCS, so those links are cleared;
  // otherwise ucsName() would still name the previous one. The elevation and the per-viewport flag
  // are kept.
  r->m_namedUcsId = ZaDbObjectId();
  r->m_baseUcsId = ZaDbObjectId();
  r->m_orthoView = 0;
}

// Goes through setUcs(), so the named, base and orthographic links are cleared as well.
void ZaDbViewport::setUcsToWorld() { setUcs(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis); }
ZaDbObjectId ZaDbViewport::ucsName() const { return assertReadEnabled(), vpImpl()->m_namedUcsId; }
double ZaDbViewport::elevation() const { return assertReadEnabled(), vpImpl()->m_ucsElevation; }
void ZaDbViewport::setElevation(double e) { assertWriteEnabled(), vpImpl()->m_ucsElevation = e; }
bool ZaDbViewport::isUcsSavedWithViewport() const { return assertReadEnabled(), vpImpl()->m_ucsPerViewport; }
void ZaDbViewport::setUcsPerViewport(bool v) { assertWriteEnabled(), vpImpl()->m_ucsPerViewport = v; }

// ----- Graphics link -----
ZaGsView* ZaDbViewport::gsView() const { return assertReadEnabled(), vpImpl()->m_gsView; }
// Asserts read access only, so a graphics view can be attached or detached while the entity is
// open just for read.
void ZaDbViewport::setGsView(ZaGsView* view) { assertReadEnabled(), vpImpl()->m_gsView = view; }

// Takes the entity as well as the id because the write assertion belongs to the entity, and the
// field is reached through its implementation object.
void ZaDbViewportImpl::setVxTableRecordId(ZaDbViewport* viewport, const ZaDbObjectId& id) {
  viewport->assertWriteEnabled();
  getImpl(viewport)->m_vxTableRecordId = id;
}
