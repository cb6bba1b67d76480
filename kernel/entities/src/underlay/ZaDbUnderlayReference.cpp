// Underlay references: classes, placement and its matrix, the definition
// link, the clip boundary, the display flags, the layer overrides kept in
// extended data, the frame settings of the kinds, audit and older saves.
#include "entities/underlay/ZaDbUnderlayReference.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/object/ZaResBuf.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/underlay/ZaDbUnderlayDefinition.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace ulit = ZaDbFileLiterals::Underlay;

namespace zadb_underlayref {
class PdfReferenceImpl : public ZaDbUnderlayReferenceImpl {
 public:
  PdfReferenceImpl() {
    // A new PDF reference starts from these two values instead of those of the base
    // implementation; the filers overwrite them when a record is read.
    m_contrast = 100;
    m_fade = 0;
  }
  /// Shaded views show PDF content too when the drawing asks for it.
  bool isRegenTypeSupported(ZaGiRegenType type) const override {
    // The drawing's setting can only widen what the base rule allows. A reference outside a
    // database has no setting to ask, so the null test lets the base rule decide alone.
    ZaDbDatabase* db = database();
    return (db && db->getPDFUNDERLAYSHADEDMODE()) || ZaDbUnderlayReferenceImpl::isRegenTypeSupported(type);
  }
};
class DgnReferenceImpl : public ZaDbUnderlayReferenceImpl {
 public:
  // Content of this kind is shown in every view type, including the shade and render commands that
  // the base rule refuses.
  bool isRegenTypeSupported(ZaGiRegenType) const override { return true; }
};

/// The frame setting of the reference's drawing.
ZaDbDatabase* databaseOf(const ZaDbEntity* entity) {
  // Throws eNoDatabase instead of returning null, so callers use the result unchecked. The frame
  // and snap queries of a reference outside a database therefore end in this exception.
  ZaDbDatabase* db = entity->database();
  if (!db) throw ZaError(eNoDatabase);
  return db;
}

/// The application's snap setting of the kind; on (its default) when the
/// application keeps no such settings.
bool contentSnap(const ZaDbEntity* entity, bool (ZaDbHostAppServices::*setting)() const) {
  // The cast gives null both for missing services and for services of another class, and either
  // way the answer is on.
  const auto* host = dynamic_cast<const ZaDbHostAppServices*>(databaseOf(entity)->appServices());
  return host ? (host->*setting)() : true;
}

/// The x (axis 0) or y (axis 1) size of the entity's extents; 0 when they
/// cannot be computed.
double extentSize(const ZaDbEntity* entity, int axis) {
  ZaGeExtents3d box;
  // A failed computation reads as size 0 here. resize() computes the extents itself because it has
  // to pass the error code on.
  if (entity->getGeomExtents(box) != eOk) return 0.0;
  return box.maxPoint()[axis] - box.minPoint()[axis];
}

/// Twice the signed area; the closing edge is left out when the polygon
/// repeats its first point at the end.
double doubleArea(const ZaGePoint2d* p, std::uint32_t n) {
  // Sums the cross products of neighbouring points, positive for counter-clockwise order. The
  // square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, twice its area of 1. At least one
  // point is required, since p[n - 1] is read.
  double sum = 0.0;
  for (std::uint32_t i = 1; i < n; ++i) sum += p[i].y * p[i - 1].x - p[i - 1].y * p[i].x;
  if (!p[n - 1].isEqualTo(p[0])) sum += p[0].y * p[n - 1].x - p[n - 1].y * p[0].x;
  return sum;
}

// Drops closing points equal to the first, then each point equal to the one kept before it: A, A,
// B, C, A becomes A, B, C. It needs at least one point, and the result serves only the validity
// test, not the stored boundary.
ZaGePoint2dArray withoutRepeats(const ZaGePoint2d* p, std::uint32_t n) {
  while (n > 1 && p[n - 1].isEqualTo(p[0])) --n;
  ZaGePoint2dArray out;
  out.push_back(p[0]);
  for (std::uint32_t i = 1; i < n; ++i)
    if (!p[i].isEqualTo(out.last())) out.push_back(p[i]);
  return out;
}
}  // namespace zadb_underlayref

// The pseudo constructor of the base class returns a null pointer, so only the concrete kinds can
// be created through their class descriptors.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbUnderlayReference, ZaDbEntity)
ZaRxObjectPtr ZaDbUnderlayReference::pseudoConstructor() { return ZaRxObjectPtr(); }
void ZaDbUnderlayReference::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The global descriptor doubles as the mark that registration has run, so a second call throws.
  // The kinds name this class as their parent, so it has to be registered before them.
  if (g_pZaDbUnderlayReferenceDesc) throw ZaError(eExtendedError);
  g_pZaDbUnderlayReferenceDesc =
      newZaRxClass(ulit::kReferenceClassName, ZaDbEntity::desc(), &pseudoConstructor, ZaDb::kDHL_2100a, 0, 0x481,
                   ulit::kReferenceDxfName, ulit::kAppName, appNameChangeFunc, 0x183);
}

// Generates the runtime class members, the registration and the constructor of one kind. The
// constructor hands a new ImplClass to the base, which is how a kind gets its own defaults and
// view rule; Custom is the last argument of its class registration.
#define ZA_UNDERLAY_REFERENCE_KIND(Kind, ImplClass, ClassName, DxfName, Custom)                                  \
  ZA_DEFINE_RX_COMMON_MEMBERS(Kind, ZaDbUnderlayReference)                                                      \
  ZaRxObjectPtr Kind::pseudoConstructor() { return ZaRxObjectPtr(new Kind, kZaRxObjAttach); }                   \
  void Kind::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {                                                   \
    if (g_p##Kind##Desc) throw ZaError(eExtendedError);                                                         \
    g_p##Kind##Desc = newZaRxClass(ClassName, ZaDbUnderlayReference::desc(), &pseudoConstructor,                \
                                   ZaDb::kDHL_2100a, 0, 0x481, DxfName, ulit::kAppName, appNameChangeFunc, Custom); \
  }                                                                                                             \
  Kind::Kind() : ZaDbUnderlayReference(new ImplClass) {}

// The three kinds differ here in implementation class, names and the last registration value. DWF
// uses the base implementation directly, so the base view rule applies to it unchanged.
ZA_UNDERLAY_REFERENCE_KIND(ZaDbPdfReference, zadb_underlayref::PdfReferenceImpl, ulit::kPdfReferenceClassName,
                           ulit::kPdfReferenceDxfName, 0x180)
ZA_UNDERLAY_REFERENCE_KIND(ZaDbDwfReference, ZaDbUnderlayReferenceImpl, ulit::kDwfReferenceClassName,
                           ulit::kDwfReferenceDxfName, 0x183)
ZA_UNDERLAY_REFERENCE_KIND(ZaDbDgnReference, zadb_underlayref::DgnReferenceImpl, ulit::kDgnReferenceClassName,
                           ulit::kDgnReferenceDxfName, 0x183)

ZaDbUnderlayReference::ZaDbUnderlayReference(ZaDbUnderlayReferenceImpl* impl) : ZaDbEntity(impl) {}

// The comma operator runs the read check first and then yields the setting. For all three kinds 0
// hides the frame, 1 shows and plots it, and another value such as 2 shows it without plotting.
bool ZaDbPdfReference::isFrameVisible() const {
  return assertReadEnabled(), zadb_underlayref::databaseOf(this)->getPDFFRAME() != 0;
}
bool ZaDbPdfReference::isFramePlottable() const {
  return assertReadEnabled(), zadb_underlayref::databaseOf(this)->getPDFFRAME() == 1;
}
bool ZaDbDwfReference::isFrameVisible() const {
  return assertReadEnabled(), zadb_underlayref::databaseOf(this)->getDWFFRAME() != 0;
}
bool ZaDbDwfReference::isFramePlottable() const {
  return assertReadEnabled(), zadb_underlayref::databaseOf(this)->getDWFFRAME() == 1;
}
bool ZaDbDgnReference::isFrameVisible() const {
  return assertReadEnabled(), zadb_underlayref::databaseOf(this)->getDGNFRAME() != 0;
}
bool ZaDbDgnReference::isFramePlottable() const {
  return assertReadEnabled(), zadb_underlayref::databaseOf(this)->getDGNFRAME() == 1;
}
void ZaDbDgnReference::setXrefDepth(int) {}

// The snap settings are the application's, not the drawing's; outside a
// database there is no application to ask.
bool ZaDbPdfReference::subIsContentSnappable() const {
  return assertReadEnabled(), zadb_underlayref::contentSnap(this, &ZaDbHostAppServices::getPDFOSNAP);
}
bool ZaDbDwfReference::subIsContentSnappable() const {
  return assertReadEnabled(), zadb_underlayref::contentSnap(this, &ZaDbHostAppServices::getDWFOSNAP);
}
bool ZaDbDgnReference::subIsContentSnappable() const {
  return assertReadEnabled(), zadb_underlayref::contentSnap(this, &ZaDbHostAppServices::getDGNOSNAP);
}

// Answers eNotApplicable for every snap mode and leaves the point array untouched.
ZaResult ZaDbUnderlayReference::subGetOsnapPoints(ZaDb::OsnapMode, ZaGsMarker, const ZaGePoint3d&, const ZaGePoint3d&,
                                                  const ZaGeMatrix3d&, ZaGePoint3dArray&, const ZaGeMatrix3d&) const {
  return eNotApplicable;
}

// ----- DWF size -----

double ZaDbDwfReference::width() const { return zadb_underlayref::extentSize(this, 0); }
double ZaDbDwfReference::height() const { return zadb_underlayref::extentSize(this, 1); }
ZaResult ZaDbDwfReference::setWidth(double length) { return resize(length, 0); }
ZaResult ZaDbDwfReference::setHeight(double length) { return resize(length, 1); }

// Scales the reference until its extents along the axis have the wanted length. With a width of 4,
// an x scale of 2 and a wanted width of 10 the new factor is 2 * 10 / 4 = 5 on all axes. Only the
// x scale is read, and the result replaces all three factors.
ZaResult ZaDbDwfReference::resize(double length, int axis) {
  if (length <= 0.0) return eInvalidInput;
  ZaGeExtents3d box;
  const ZaResult found = getGeomExtents(box);
  if (found != eOk) return found;
  const double size = box.maxPoint()[axis] - box.minPoint()[axis];
  // A size that already fits returns before any write, so the reference is not modified
  // needlessly.
  if (std::fabs(size - length) <= 1e-10) return eOk;
  // Keeps the division below from running on extents that are flat along this axis.
  if (std::fabs(size) <= 1e-10) return eNullExtents;
  // One factor for all three axes keeps the sheet's proportions.
  const double s = scaleFactors().sx * length / size;
  setScaleFactors(ZaGeScale3d(s, s, s));
  return eOk;
}

// ----- Placement -----

ZaGePoint3d ZaDbUnderlayReference::position() const {
  assertReadEnabled();
  // The stored position is in the plane of the normal, while callers see world coordinates.
  // setPosition() applies the opposite conversion.
  return ZaGeMatrix3d::planeToWorld(referenceImpl()->m_normal) * referenceImpl()->m_position;
}
void ZaDbUnderlayReference::setPosition(const ZaGePoint3d& point) {
  assertWriteEnabled();
  // Converts with the normal held at this moment, so when both change, the normal has to be set
  // first.
  referenceImpl()->m_position = ZaGeMatrix3d::worldToPlane(referenceImpl()->m_normal) * point;
}
ZaGeScale3d ZaDbUnderlayReference::scaleFactors() const { return assertReadEnabled(), referenceImpl()->m_scale; }
void ZaDbUnderlayReference::setScaleFactors(const ZaGeScale3d& scale) { assertWriteEnabled(), referenceImpl()->m_scale = scale; }
double ZaDbUnderlayReference::rotation() const { return assertReadEnabled(), referenceImpl()->m_rotation; }
void ZaDbUnderlayReference::setRotation(double angle) { assertWriteEnabled(), referenceImpl()->m_rotation = angle; }
ZaGeVector3d ZaDbUnderlayReference::normal() const { return assertReadEnabled(), referenceImpl()->m_normal; }
// The stored plane coordinates stay as they are, so the world position returned by position()
// follows the new plane.
void ZaDbUnderlayReference::setNormal(const ZaGeVector3d& normal) { assertWriteEnabled(), referenceImpl()->m_normal = normal; }
ZaGeMatrix3d ZaDbUnderlayReference::getEcs() const {
  return assertReadEnabled(), ZaGeMatrix3d::planeToWorld(referenceImpl()->m_normal);
}

ZaGeMatrix3d ZaDbUnderlayReference::transform() const {
  assertReadEnabled();
  const ZaDbUnderlayReferenceImpl* r = referenceImpl();
  // Read from the right: scale, turn about Z, move to the position, then go from plane to world.
  // With normal Z, scale 2, a quarter turn and position (10,0,0), the content point (1,0,0) goes
  // to (2,0,0), (0,2,0) and finally (10,2,0).
  return ZaGeMatrix3d::planeToWorld(r->m_normal) * ZaGeMatrix3d::translation(r->m_position.asVector()) *
         ZaGeMatrix3d::rotation(r->m_rotation, ZaGeVector3d::kZAxis) * ZaGeMatrix3d::scaling(r->m_scale);
}

// Splits a matrix into normal, scale, rotation and position, the reverse of transform(). Matrices
// that these fields cannot express are refused before anything is written, so a failure leaves the
// placement as it was.
ZaResult ZaDbUnderlayReference::setTransform(const ZaGeMatrix3d& m) {
  if (!m.isScaledOrtho()) return eCannotScaleNonOrtho;
  ZaGePoint3d origin;
  ZaGeVector3d x, y, z;
  m.getCoordSystem(origin, x, y, z);
  // The normal is found by dividing by this length, so a collapsed z axis has to be refused first.
  if (z.length() <= 1e-10) return eCannotScaleNonOrtho;
  assertWriteEnabled();
  ZaDbUnderlayReferenceImpl* r = referenceImpl();
  r->m_normal = z / z.length();
  // Once the plane is taken out, what remains is translation, rotation about Z and scale, which
  // the next steps peel off one by one.
  ZaGeMatrix3d p = ZaGeMatrix3d::worldToPlane(r->m_normal) * m;
  r->m_scale.removeScale(p, true);
  // The angle is read after the scale has been removed, because a negative x factor left in the
  // first column would turn it by half a turn.
  double angle = std::atan2(p[1][0], p[0][0]);
  // atan2 answers between minus and plus pi; negative angles are moved up by a full turn, so
  // -1.5708 is stored as 4.7124.
  if (angle < 0.0) angle += 6.283185307179586;
  r->m_rotation = angle;
  r->m_position.set(p[0][3], p[1][3], p[2][3]);
  return eOk;
}

// Applies m after the present placement. Extended data is transformed only when the new placement
// was accepted, so the two cannot drift apart. The clip boundary is not changed.
ZaResult ZaDbUnderlayReference::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  const ZaResult result = setTransform(m * transform());
  if (result == eOk) xDataTransformBy(m);
  return result;
}

// ----- Definition -----

ZaDbObjectId ZaDbUnderlayReference::definitionId() const { return assertReadEnabled(), referenceImpl()->m_definition; }

// Moves the persistent reactor from the old definition to the new one. Removing comes before
// adding, so setting the same id again still leaves the reference registered. A definition that
// cannot be opened is passed over and the id is stored all the same.
void ZaDbUnderlayReference::setDefinitionId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  ZaDbUnderlayReferenceImpl* r = referenceImpl();
  if (!r->m_definition.isNull())
    if (ZaSmartPtr<ZaDbObject> old = r->m_definition.openObject(ZaDb::kForWrite)) old->removePersistentReactor(objectId());
  r->m_definition = id;
  if (!id.isNull())
    if (ZaSmartPtr<ZaDbObject> now = id.openObject(ZaDb::kForWrite)) now->addPersistentReactor(objectId());
}

ZaSmartPtr<ZaDbUnderlayDefinition> ZaDbUnderlayReference::openDefinition() const {
  // The cast gives null when the linked object is not an underlay definition, so callers have to
  // test the result.
  return ZaDbUnderlayDefinition::cast(referenceImpl()->m_definition.openObject(ZaDb::kForWrite).get());
}

// ----- Clipping -----

const ZaGePoint2dArray& ZaDbUnderlayReference::clipBoundary() const { return assertReadEnabled(), referenceImpl()->m_clipBoundary; }

// No points clears the boundary, a single point or a null array is refused, and two points are
// taken without a shape test. Every check comes before the first change, so an exception leaves
// the old boundary in place. The clipped flag is not touched.
void ZaDbUnderlayReference::setClipBoundary(const ZaGePoint2d* points, std::uint32_t count) {
  assertWriteEnabled();
  ZaDbUnderlayReferenceImpl* r = referenceImpl();
  if (count == 0) {
    r->m_clipBoundary.clear();
    r->m_invertedClip.clear();
    return;
  }
  if (!points || count == 1) throw ZaError(eInvalidInput);
  if (count > 2) {
    // Refuses polygons without area: (0,0), (1,1), (2,2) sums to 0. The signed sum also cancels
    // out for a figure of eight with equal lobes.
    if (std::fabs(zadb_underlayref::doubleArea(points, count)) <= 1e-10) throw ZaError(eInvalidInput);
    if (!zagiIsValidClipBoundary(zadb_underlayref::withoutRepeats(points, count))) throw ZaError(eInvalidInput);
  }
  r->m_clipBoundary.clear();
  // The points are stored as given, including repeats that were dropped for the test.
  for (std::uint32_t i = 0; i < count; ++i) r->m_clipBoundary.push_back(points[i]);
  // The inverted polygon belonged to the previous boundary and must not outlive it.
  r->m_invertedClip.clear();
}

bool ZaDbUnderlayReference::isClipped() const { return assertReadEnabled(), referenceImpl()->flag(ZaDbUnderlayReferenceImpl::kClipped); }
// Only the flag changes, so clipping can be turned off and on again without losing the boundary.
void ZaDbUnderlayReference::setIsClipped(bool on) { assertWriteEnabled(), referenceImpl()->setFlag(ZaDbUnderlayReferenceImpl::kClipped, on); }
bool ZaDbUnderlayReference::isClipInverted() const { return assertReadEnabled(), referenceImpl()->flag(ZaDbUnderlayReferenceImpl::kClipInverted); }
void ZaDbUnderlayReference::setClipInverted(bool on) {
  assertWriteEnabled();
  referenceImpl()->setFlag(ZaDbUnderlayReferenceImpl::kClipInverted, on);
  referenceImpl()->m_invertedClip.clear();
}

// ----- Display -----

bool ZaDbUnderlayReference::isOn() const { return assertReadEnabled(), referenceImpl()->flag(ZaDbUnderlayReferenceImpl::kOn); }
void ZaDbUnderlayReference::setIsOn(bool on) { assertWriteEnabled(), referenceImpl()->setFlag(ZaDbUnderlayReferenceImpl::kOn, on); }
bool ZaDbUnderlayReference::isMonochrome() const { return assertReadEnabled(), referenceImpl()->flag(ZaDbUnderlayReferenceImpl::kMonochrome); }
void ZaDbUnderlayReference::setIsMonochrome(bool on) { assertWriteEnabled(), referenceImpl()->setFlag(ZaDbUnderlayReferenceImpl::kMonochrome, on); }
bool ZaDbUnderlayReference::isAdjustedForBackground() const {
  return assertReadEnabled(), referenceImpl()->flag(ZaDbUnderlayReferenceImpl::kAdjustedForBackground);
}
void ZaDbUnderlayReference::setIsAdjustedForBackground(bool on) {
  assertWriteEnabled(), referenceImpl()->setFlag(ZaDbUnderlayReferenceImpl::kAdjustedForBackground, on);
}
std::uint8_t ZaDbUnderlayReference::contrast() const { return assertReadEnabled(), referenceImpl()->m_contrast; }
void ZaDbUnderlayReference::setContrast(std::uint8_t value) { assertWriteEnabled(), referenceImpl()->m_contrast = value; }
std::uint8_t ZaDbUnderlayReference::fade() const { return assertReadEnabled(), referenceImpl()->m_fade; }
void ZaDbUnderlayReference::setFade(std::uint8_t value) { assertWriteEnabled(), referenceImpl()->m_fade = value; }

// ----- Underlay layers -----

std::int32_t ZaDbUnderlayReference::underlayLayerCount() const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbUnderlayDefinition> def = openDefinition();
  // A missing definition, one that is not loaded and one without an item all count as 0 layers;
  // getUnderlayLayer() tells these cases apart by error code.
  if (!def || !def->isLoaded()) return 0;
  ZaSmartPtr<ZaDbUnderlayItem> item = def->getUnderlayItem();
  return item ? item->underlayLayerCount() : 0;
}

ZaResult ZaDbUnderlayReference::getUnderlayLayer(std::int32_t index, ZaUnderlayLayer& layer) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbUnderlayDefinition> def = openDefinition();
  if (!def) return eNullObjectId;
  if (!def->isLoaded() || def->getUnderlayItem().isNull()) return eFileNotFound;
  const ZaResult result = def->getUnderlayItem()->getUnderlayLayer(index, layer);
  if (result != eOk) return result;
  // The state is decided by this reference alone: every layer starts as on, and only a name listed
  // in the extended data turns it off.
  layer.setState(ZaUnderlayLayer::kOn);
  ZaSmartPtr<ZaResBuf> chain = xData(ulit::kLayerOverrideApp);
  // The head of the chain is the application name (1001), so the walk starts behind it. With "A"
  // and "B" listed as 1000 strings, layer "B" is reported off and "C" on.
  for (ZaSmartPtr<ZaResBuf> rb = chain.isNull() ? chain : chain->next(); !rb.isNull(); rb = rb->next())
    if (rb->restype() == 1000 && rb->getString() == layer.name()) layer.setState(ZaUnderlayLayer::kOff);
  return eOk;
}

// Only the state of `wanted` is used; the name comes from the definition at this index. Layers
// that are off are listed by name, so turning one on removes its entry, turning one off appends
// it, and a request that matches the present list changes nothing.
ZaResult ZaDbUnderlayReference::setUnderlayLayer(std::int32_t index, const ZaUnderlayLayer& wanted) {
  assertWriteEnabled();
  ZaSmartPtr<ZaDbUnderlayDefinition> def = openDefinition();
  if (!def) return eNullObjectId;
  if (!def->isLoaded() || def->getUnderlayItem().isNull()) return eFileNotFound;
  ZaUnderlayLayer own;
  const ZaResult result = def->getUnderlayItem()->getUnderlayLayer(index, own);
  if (result != eOk) return result;
  const bool on = wanted.state() == ZaUnderlayLayer::kOn;
  ZaSmartPtr<ZaResBuf> chain = xData(ulit::kLayerOverrideApp);
  if (chain.isNull() && on) return eOk;
  if (!chain.isNull()) {
    // `prev` trails one record behind so that a found name can be unlinked. In 1001, "A", "B",
    // "C", turning "B" on links "A" straight to "C". Starting at the head lets the first name be
    // removed the same way.
    for (ZaSmartPtr<ZaResBuf> prev = chain, rb = chain->next(); !rb.isNull(); prev = rb, rb = rb->next()) {
      if (rb->restype() != 1000 || rb->getString() != own.name()) continue;
      if (on) {
        prev->setNext(rb->next().get());
        setXData(chain.get());
      }
      return eOk;
    }
  }
  // No entry was found, and an unlisted layer is already on.
  if (on) return eOk;
  if (chain.isNull()) {
    // Extended data belongs to a registered application, so the name is registered before the
    // first chain is built. A reference outside a database skips this step.
    if (ZaDbDatabase* db = database()) db->newRegApp(ulit::kLayerOverrideApp);
    chain = ZaResBuf::newRb(1001);
    chain->setString(ulit::kLayerOverrideApp);
  }
  ZaSmartPtr<ZaResBuf> name = ZaResBuf::newRb(1000);
  name->setString(own.name());
  // Appending at the end keeps the application name first, as both walks over the chain expect.
  chain->last()->setNext(name.get());
  setXData(chain.get());
  return eOk;
}

// ----- Audit and older saves -----

bool ZaDbUnderlayReferenceImpl::isRegenTypeSupported(ZaGiRegenType type) const {
  // The base rule leaves the content out of the shade and render commands and accepts every other
  // view type.
  return type != kZaGiHideOrShadeCommand && type != kZaGiRenderCommand;
}

void ZaDbUnderlayReferenceImpl::audit(ZaAuditInfo* info) {
  ZaDbEntityImpl::audit(info);
  // A link to an object of another class fails the cast and is treated like a link that leads
  // nowhere.
  if (ZaDbUnderlayDefinition::cast(m_definition.openObject(ZaDb::kForRead).get())) return;
  auto* object = dynamic_cast<ZaDbObject*>(getObject());
  ZaDbAuditReporter report{getObject(), info, database() ? database()->appServices() : nullptr};
  report.report(report.text(923), report.text(563), report.text(582));
  const bool fix = info->fixErrors();
  report.close(fix);
  // Without permission to fix, the error is only reported. The fix is to erase the reference, as
  // there is no definition to show.
  if (!fix || !object) return;
  // Erasing is a write, so an object that is not yet open for write is upgraded first.
  if (!object->isWriteEnabled()) object->upgradeOpen();
  object->erase(true);
}

void ZaDbUnderlayReferenceImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  // For these versions the reference is erased instead of converted, and nothing after this point
  // runs.
  if (version <= ZaDb::kDHL_1009) {
    object->erase();
    return;
  }
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  // Newer versions, ordinary clips and saves without round-trip data keep the boundary as it is.
  if (version > ZaDb::kDHL_1021 || !flag(kClipInverted) || !zadbSaveRoundTrip(object->database())) return;
  // A copy is taken because the helper needs the hole and the kept part side by side before the
  // boundary is replaced.
  const ZaGePoint2dArray kept = static_cast<const ZaDbUnderlayReference*>(object)->invertedClip();
  // Without a cut-out (no loaded item) the record would hold the boundary
  // twice and a later load would take the hole for the part kept.
  if (kept == m_clipBoundary) return;
  // The helper receives both polygons, and composeForLoad() asks its counterpart for the hole. If
  // it declines, the boundary must stay, or the hole would be lost.
  if (!zadbDecomposeInvertedClip(object, saveType, version, m_clipBoundary, kept)) return;
  object->assertWriteEnabled();
  m_clipBoundary = kept;
}

// Undoes decomposeForSave(): the loaded boundary is the part kept, and the hole comes from the
// round-trip data. When there is none, the reference stays as read.
void ZaDbUnderlayReferenceImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  ZaGePoint2dArray hole;
  if (!zadbComposeInvertedClip(object, saveType, version, m_clipBoundary, true, hole)) return;
  // The kept polygon has to be saved before the next line overwrites the boundary. If it equals
  // the hole it is no real cut-out, so the inverted polygon is left empty.
  m_invertedClip = hole == m_clipBoundary ? ZaGePoint2dArray() : m_clipBoundary;
  m_clipBoundary = hole;
  setFlag(kClipInverted, true);
}
