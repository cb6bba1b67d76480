// The coordination model reference: registration, the placement and its
// setters, the definition's name and flags, the bounding rectangle it
// draws and the filing of its record.
#include "entities/underlay/ZaDbNavisworksReference.h"

#include <algorithm>
#include <cmath>

#include "database/database/ZaDbUnitsConversion.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/underlay/ZaDbNavisworksDefinition.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace ulit = ZaDbFileLiterals::Underlay;

// Places a coordination model in the drawing through one matrix and a unit scale, and points to
// the definition that holds the file name, the box and the flags. Insertion point, scale and
// rotation are not stored; they are worked out from the matrix on each call. Questions about the
// name or visibility open the definition for that one call and answer eNullObjectId when it cannot
// be had. Drawing shows only a flat rectangle around the model's box, and only while the
// definition is marked loaded. Both file formats store the same values in the same order.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbNavisworksReference, ZaDbEntity)
ZaRxObjectPtr ZaDbNavisworksReference::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbNavisworksReference, kZaRxObjAttach);
}
void ZaDbNavisworksReference::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A descriptor that is already set means the class is registered, and registering it twice
  // throws.
  if (g_pZaDbNavisworksReferenceDesc) throw ZaError(eExtendedError);
  // First filed by R2013 drawings (maintenance release 105); erase allowed.
  g_pZaDbNavisworksReferenceDesc =
      newZaRxClass(ulit::kNavisworksReferenceClassName, ZaDbEntity::desc(), &pseudoConstructor, ZaDb::kDHL_1027,
                   105, 0x1, ulit::kNavisworksReferenceDxfName, ulit::kAppName, appNameChangeFunc, 0x183);
}

ZaDbNavisworksReference::ZaDbNavisworksReference() : ZaDbEntity(new ZaDbNavisworksReferenceImpl) {}

// ----- Placement -----

ZaGePoint3d ZaDbNavisworksReference::getInsertionPoint() const {
  return assertReadEnabled(), modelImpl()->m_transform.getCsOrigin();
}
ZaResult ZaDbNavisworksReference::setInsertionPoint(const ZaGePoint3d& p) {
  return transformBy(ZaGeMatrix3d::translation(p - getInsertionPoint()));
}
double ZaDbNavisworksReference::getScale() const { return assertReadEnabled(), modelImpl()->m_transform.scale(); }
ZaResult ZaDbNavisworksReference::setScale(double s) { return transformBy(ZaGeMatrix3d::scaling(s)); }

// Turns the matrix into the plane square to its own Z axis, takes the scale out and measures the
// direction of the first column there, so a tilted model still gives one angle. The answer is in
// radians from 0 up to a full turn: atan2 gives -1.5708 for a quarter turn clockwise, which
// becomes 4.7124. A matrix whose Z axis has no length answers 0, which also avoids the division by
// that length.
double ZaDbNavisworksReference::getRotation() const {
  assertReadEnabled();
  const ZaGeMatrix3d& t = modelImpl()->m_transform;
  const ZaGeVector3d z = t.getCsZAxis();
  const double length = z.length();
  if (length == 0.0) return 0.0;
  ZaGeMatrix3d m = ZaGeMatrix3d::worldToPlane(z / length) * t;
  ZaGeScale3d().removeScale(m);
  const double angle = std::atan2(m.entry[1][0], m.entry[0][0]);
  return angle < 0.0 ? angle + 6.283185307179586 : angle;
}
ZaResult ZaDbNavisworksReference::setRotation(double r) {
  const ZaGeMatrix3d& t = modelImpl()->m_transform;
  return transformBy(ZaGeMatrix3d::rotation(r - getRotation(), t.getCsZAxis(), t.getCsOrigin()));
}

ZaGeMatrix3d ZaDbNavisworksReference::getTransformation() const {
  return assertReadEnabled(), modelImpl()->m_transform;
}
// Replaces the whole matrix, where transformBy() combines the given one with what is there. The
// matrix is stored as given, without a check for skew or uneven scale.
ZaResult ZaDbNavisworksReference::setTransformation(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  modelImpl()->m_transform = m;
  return eOk;
}

ZaResult ZaDbNavisworksReference::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  // On the right: the change happens in the model's own coordinates.
  modelImpl()->m_transform = modelImpl()->m_transform * m;
  return eOk;
}

// ----- The definition -----

ZaDbObjectId ZaDbNavisworksReference::getDefinitionId() const {
  return assertReadEnabled(), modelImpl()->m_definition;
}
void ZaDbNavisworksReference::setDefinitionId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  modelImpl()->m_definition = id;
}

// Answers null for a null id, and callers test for that before using the result. The temporary
// pointer from openObject() lives until the end of the statement, so the object is still held
// while it is cast.
ZaSmartPtr<ZaDbNavisworksDefinition> ZaDbNavisworksReference::openDefinition(ZaDb::OpenMode mode) const {
  const ZaDbObjectId& id = modelImpl()->m_definition;
  return ZaDbNavisworksDefinition::cast(id.isNull() ? nullptr : id.openObject(mode).get());
}

ZaResult ZaDbNavisworksReference::getHostDwgVisibility(bool& visible) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbNavisworksDefinition> def = openDefinition(ZaDb::kForRead);
  if (!def) return eNullObjectId;
  visible = def->getDWGModelItemVisible();
  return eOk;
}
// The flag belongs to the definition, so the change shows in every reference that shares it. This
// object itself is not modified, which is why read access is enough here while the definition is
// opened for write.
ZaResult ZaDbNavisworksReference::setHostDwgVisibility(bool visible) {
  assertReadEnabled();
  ZaSmartPtr<ZaDbNavisworksDefinition> def = openDefinition(ZaDb::kForWrite);
  if (!def) return eNullObjectId;
  def->setDWGModelItemVisible(visible);
  return eOk;
}

double ZaDbNavisworksReference::getInsertionUnitScaleFactor() const {
  return assertReadEnabled(), modelImpl()->m_unitScale;
}
// Only the factor from metres is kept, not the unit, so the unit itself cannot be asked for later.
// The matrix is left alone; drawing applies the factor before it.
void ZaDbNavisworksReference::setInsertionUnit(ZaDb::UnitsValue unit) {
  assertWriteEnabled();
  modelImpl()->m_unitScale = zadbGetUnitsConversion(ZaDb::kUnitsMeters, unit);
}

// Cuts the folders first so that a dot in a folder name is not taken for the extension. For
// "site.v2/plant.nwd" the slash is at 7, the base is "plant.nwd" with its dot at 5, and the answer
// is "plant". Only the last extension goes, so "a.b.nwd" gives "a.b", and a name without a dot
// gives an empty string.
ZaString zadbNavisworksModelName(const ZaString& fileName) {
  const int slash = std::max(fileName.reverseFind(L'/'), fileName.reverseFind(L'\\'));
  const ZaString base = slash < 0 ? fileName : fileName.mid(slash + 1);
  const int dot = base.reverseFind(L'.');
  return dot < 0 ? ZaString() : base.left(dot);
}

ZaResult ZaDbNavisworksReference::getName(ZaString& name) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbNavisworksDefinition> def = openDefinition(ZaDb::kForRead);
  if (!def) return eNullObjectId;
  name = zadbNavisworksModelName(def->sourceFileName());
  return eOk;
}
// The name as stored in the definition, not the path found by the host's search.
ZaResult ZaDbNavisworksReference::getSavedPath(ZaString& path) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbNavisworksDefinition> def = openDefinition(ZaDb::kForRead);
  if (!def) return eNullObjectId;
  path = def->sourceFileName();
  return eOk;
}

// ----- Drawing -----

std::uint32_t ZaDbNavisworksReference::subSetAttributes(ZaGiDrawableTraits* traits) const {
  const std::uint32_t flags = ZaDbEntity::subSetAttributes(traits);
  // The bit is added to the flags already there, so those set by the base class stay on.
  if (ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits)) t->setDrawFlags(t->drawFlags() | 0x4000000);
  return flags;
}

bool ZaDbNavisworksReference::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  // Drawing only reads the definition: opening it for write would fail
  // while another view has it open and would mark it changed.
  ZaSmartPtr<ZaDbNavisworksDefinition> def = openDefinition(ZaDb::kForRead);
  // With no definition, or one marked unloaded, nothing is drawn and the call still counts as
  // done.
  if (!def || !def->isLoaded()) return true;
  ZaGiSubEntityTraits& traits = wd->subEntityTraits();
  // These three are put back after the polygon, so the traits leave with the values they came
  // with.
  const ZaCmTransparency transparency = traits.transparency();
  const ZaGiFillType fill = traits.fillType();
  const std::uint32_t drawFlags = traits.drawFlags();
  ZaGeExtents3d box = def->getExtents();
  // The unit scale has to come before the placement, or it would stretch the insertion offset too.
  // With a scale of 1000 and an insertion at x = 5, a corner at x = 2 lands at 2005; the other way
  // round it would land at 7000.
  box.transformBy(ZaGeMatrix3d::scaling(modelImpl()->m_unitScale));
  box.transformBy(modelImpl()->m_transform);
  // The rectangle lies in z = 0 whatever the model's elevation.
  const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // Built from the smallest and largest coordinates only, so the sides stay parallel to the world
  // axes even when the model is rotated.
  const ZaGePoint3d corners[] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
  wd->geometry().polygon(4, corners);
  traits.setDrawFlags(drawFlags);
  traits.setFillType(fill);
  traits.setTransparency(transparency);
  traits.setSelectionGeom(false);
  return true;
}

// ----- Filing -----

void ZaDbNavisworksReferenceImpl::dwgInModel(ZaDbDwgFiler* filer) {
  m_stored = filer->rdInt16();
  m_definition = filer->rdHardPointerId();
  // Sixteen values, row by row, in the order dwgOutModel() writes them.
  for (auto& row : m_transform.entry)
    for (double& value : row) value = filer->rdDouble();
  m_unitScale = filer->rdDouble();
}

void ZaDbNavisworksReferenceImpl::dwgOutModel(ZaDbDwgFiler* filer) const {
  filer->wrInt16(m_stored);
  filer->wrHardPointerId(m_definition);
  for (const auto& row : m_transform.entry)
    for (double value : row) filer->wrDouble(value);
  filer->wrDouble(m_unitScale);
}

ZaResult ZaDbNavisworksReferenceImpl::dxfInModel(ZaDbDxfFiler* filer) {
  // 70, 340, then sixteen matrix entries and the unit scale, all 40.
  constexpr int kSteps = 19;
  // Steps 2 to 17 fill the matrix row by row: step 7 gives (7 - 2) / 4 = 1 and (7 - 2) % 4 = 1, so
  // entry[1][1]. Step 18 is the unit scale. As they all share code 40, only the count tells them
  // apart.
  for (int step = 0; step < kSteps; ++step) {
    const int expected = step == 0 ? 70 : step == 1 ? 340 : 40;
    if (filer->atEOF() || filer->atEndOfObject() || filer->nextItem() != expected) return eMakeMeProxy;
    if (step == 0) m_stored = filer->rdInt16();
    else if (step == 1) m_definition = filer->rdObjectId();
    else if (step < kSteps - 1) m_transform.entry[(step - 2) / 4][(step - 2) % 4] = filer->rdDouble();
    else m_unitScale = filer->rdDouble();
  }
  return eOk;
}

ZaResult ZaDbNavisworksReference::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  modelImpl()->dwgInModel(filer);
  return eOk;
}

ZaResult ZaDbNavisworksReference::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  modelImpl()->dwgOutModel(filer);
  return eOk;
}

ZaResult ZaDbNavisworksReference::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // A record without this class's marker is accepted, and the fields keep the values they had.
  if (!filer->atSubclassData(ulit::kNavisworksReferenceClassName)) return eOk;
  return modelImpl()->dxfInModel(filer);
}

ZaResult ZaDbNavisworksReference::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbNavisworksReferenceImpl* m = modelImpl();
  filer->wrSubclassMarker(ulit::kNavisworksReferenceClassName);
  filer->wrInt16(70, m->m_stored);
  filer->wrObjectId(340, m->m_definition);
  // The row order must match the index arithmetic in dxfInModel(), and the unit scale has to
  // follow the last entry.
  for (const auto& row : m->m_transform.entry)
    for (double value : row) filer->wrDouble(40, value);
  filer->wrDouble(40, m->m_unitScale);
  return eOk;
}
