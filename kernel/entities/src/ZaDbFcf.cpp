// The feature control frame: accessors, transform and filing.
// TODO-INTEGRATION: the frame's layout and drawing (boxes around the
// tolerance text) come with the text layout of the symbol font.
#include "ZaDbFcf.h"

#include <cmath>

#include "ZaDbDatabase.h"
#include "ZaDbDimensionRx.h"
#include "ZaDbDwgFiler.h"
#include "ZaDbEntFiling.h"
#include "ZaDbFileLiterals.h"

// Implements an entity that keeps its text, location, two axes and dimension style in a
// ZaDbFcfImpl, which the accessors reach only after asserting the matching open mode. The style
// has two forms: an object id, or a waiting name when DXF input could not find the style. The
// getter tries to turn the name into an id later, DXF output prefers the name, and the in-memory
// DWG form carries both.
ZA_DBDIM_SLOT_MEMBERS(ZaDbFcf, ZaDbEntity, 46)

ZaDbFcf::ZaDbFcf() : ZaDbEntity(new ZaDbFcfImpl) {}

void ZaDbFcf::setText(const ZaString& text) {
  assertWriteEnabled();
  fcfImpl()->m_text = text;
}
ZaString ZaDbFcf::text() const {
  assertReadEnabled();
  return fcfImpl()->m_text;
}
void ZaDbFcf::setLocation(const ZaGePoint3d& location) {
  assertWriteEnabled();
  fcfImpl()->m_location = location;
}
ZaGePoint3d ZaDbFcf::location() const {
  assertReadEnabled();
  return fcfImpl()->m_location;
}
// Stores a unit normal and a unit direction perpendicular to it. The part of the direction along
// the normal is removed first: normal (0,0,2) and direction (3,0,4) give n = (0,0,1), a dot
// product of 4, the remainder (3,0,0) and finally (1,0,0). The normal must not be zero and the
// direction must not be parallel to it, or there is nothing left to normalize.
void ZaDbFcf::setOrientation(const ZaGeVector3d& normal, const ZaGeVector3d& direction) {
  assertWriteEnabled();
  const ZaGeVector3d n = normal.normal();
  fcfImpl()->m_normal = n;
  fcfImpl()->m_direction = (direction - n * direction.dotProduct(n)).normal();
}
ZaGeVector3d ZaDbFcf::normal() const {
  assertReadEnabled();
  return fcfImpl()->m_normal;
}
ZaGeVector3d ZaDbFcf::direction() const {
  assertReadEnabled();
  return fcfImpl()->m_direction;
}
// Resolves a waiting style name on demand, so this const getter can change the stored style even
// when the object is open only for reading.
ZaDbObjectId ZaDbFcf::dimensionStyle() const {
  assertReadEnabled();
  ZaDbFcfImpl* impl = fcfImpl();
  if (!impl->m_pendingStyleName.isEmpty() && database()) {
    impl->m_dimStyle = database()->dimStyleIdOf(impl->m_pendingStyleName);
    // The name is dropped only once it has been found; until then each later call repeats the
    // lookup.
    if (!impl->m_dimStyle.isNull()) impl->m_pendingStyleName = ZaString();
  }
  return impl->m_dimStyle;
}
void ZaDbFcf::setDimensionStyle(const ZaDbObjectId& id) {
  assertWriteEnabled();
  fcfImpl()->m_dimStyle = id;
  // Without this the getter would replace the id just set with the result of looking up the old
  // name.
  fcfImpl()->m_pendingStyleName = ZaString();
}

ZaResult ZaDbFcf::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaGeVector3d x = m * fcfImpl()->m_direction, z = m * fcfImpl()->m_normal;
  const double sx = x.length(), sz = z.length();
  // Tested before anything is stored, so a refused matrix leaves the frame unchanged. Doubling all
  // axes gives sx = sz = 2 and passes; stretching only X by 2, with the direction on X and the
  // normal on Z, gives 2 against 1 and is refused.
  if (sx <= 1e-12 || std::fabs(sx - sz) > 1e-10 * std::max(1.0, sx) || std::fabs(x.dotProduct(z)) > 1e-10 * sx * sz)
    return eCannotScaleNonUniformly;
  fcfImpl()->m_location.transformBy(m);
  fcfImpl()->m_direction = x.normal();
  fcfImpl()->m_normal = z.normal();
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbFcf::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  // For R12 and earlier formats not even the base entity's fields are written, yet the result is
  // success.
  if (filer->dwgVersion() <= ZaDb::kDHL_1009) return eOk;
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbFcfImpl* impl = fcfImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kFcfClassName);
  ZaDbDatabase* db = database();
  // The waiting name wins over the id, so a style that was never found is written back under the
  // name it was read with.
  const ZaString style = !impl->m_pendingStyleName.isEmpty() ? impl->m_pendingStyleName
                         : db && !impl->m_dimStyle.isNull() ? db->symbolNameOf(impl->m_dimStyle)
                                                           : ZaString();
  filer->wrString(3, style);
  filer->wrPoint3d(10, impl->m_location);
  filer->wrString(1, impl->m_text);
  filer->wrVector3dOpt(210, impl->m_normal, ZaGeVector3d::kZAxis);
  filer->wrVector3dOpt(11, impl->m_direction, ZaGeVector3d::kXAxis);
  return eOk;
}

ZaResult ZaDbFcf::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  // When the subclass marker is absent this returns eOk, and the frame keeps the values it had.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kFcfClassName)) return result;
  ZaDbFcfImpl* impl = fcfImpl();
  ZaDbEntFiling::readSubclass(filer, impl, [&](int code) {
    switch (code) {
      case 1: filer->rdString(impl->m_text); return true;
      case 3: {
        ZaString name;
        filer->rdString(name);
        // Either the id or the name ends up set, never both. With no database the id is null and
        // the name waits for the getter.
        impl->m_dimStyle = database() ? database()->dimStyleIdOf(name) : ZaDbObjectId();
        impl->m_pendingStyleName = impl->m_dimStyle.isNull() ? name : ZaString();
        return true;
      }
      case 10: filer->rdPoint3d(impl->m_location); return true;
      case 11: filer->rdVector3d(impl->m_direction); return true;
      case 210: {
        ZaGeVector3d n;
        filer->rdVector3d(n);
        impl->m_normal = checkNormal(n, nullptr, objectId());
        return true;
      }
      default: return false;
    }
  });
  return eOk;
}

// The in-memory form (copies, undo); the file form comes with DWG loading.
ZaResult ZaDbFcf::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  // Refused before the base class reads, so nothing is taken from the filer.
  if (filer->filerType() == ZaDb::kFileFiler) return eNotImplementedYet;
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbFcfImpl* impl = fcfImpl();
  // The order must match dwgOutFields exactly, as the values carry no tags.
  impl->m_location = filer->rdPoint3d();
  impl->m_direction = filer->rdVector3d();
  impl->m_normal = filer->rdVector3d();
  impl->m_text = filer->rdString();
  impl->m_dimStyle = filer->rdHardPointerId();
  impl->m_pendingStyleName = filer->rdString();
  return eOk;
}

ZaResult ZaDbFcf::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  if (filer->filerType() == ZaDb::kFileFiler) return eNotImplementedYet;
  ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbFcfImpl* impl = fcfImpl();
  filer->wrPoint3d(impl->m_location);
  filer->wrVector3d(impl->m_direction);
  filer->wrVector3d(impl->m_normal);
  filer->wrString(impl->m_text);
  filer->wrHardPointerId(impl->m_dimStyle);
  // Lets a copy made before the style was found still resolve it later.
  filer->wrString(impl->m_pendingStyleName);
  return eOk;
}
