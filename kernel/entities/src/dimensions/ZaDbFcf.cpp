// The feature control frame: accessors, transform and filing (its drawing
// in ZaDbFcfDraw.cpp).
#include "entities/dimensions/ZaDbFcf.h"

#include <cmath>

#include "runtime/text/ZaAnsiString.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "dimensions/ZaDbDimensionRx.h"
#include "entities/text/ZaDbMText.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "common/ZaDbEntFiling.h"
#include "entities/dimensions/ZaDbFcfObjectContextData.h"
#include "database/objects/ZaDbFields.h"
#include "database/root/ZaDbFileLiterals.h"
#include "text/ZaDbTextAnnotation.h"

// Holds a control frame's text, place, axes and style, and carries them through DXF and DWG.
// Setters and readers that change what the layout depends on call clearCache, so the next drawing
// lays the frame out again. A style name that cannot be resolved yet waits in m_pendingStyleName
// until dimensionStyle finds its record. DWG filing has two forms, one for files and one for other
// filers, and each reader must take its values in the order the matching writer puts them.
ZA_DBDIM_SLOT_MEMBERS(ZaDbFcf, ZaDbEntity, 46)

ZaAnsiString ZaDbFcfImpl::getAnsiText(const ZaDbFcf* fcf) {
  const ZaDbFcfImpl* impl = fcf->fcfImpl();
  ZaDbObjectId style = zaDbEffectiveDimVar(impl->m_dimStyle, 340, fcf).id;
  // When the lookup with the frame gives no text style, it is repeated for the dimension style
  // alone.
  if (style.isNull()) style = zaDbEffectiveDimVar(impl->m_dimStyle, 340, nullptr).id;
  return convertMTextToDwgCodePage(impl->m_text, fcf->database(), style);
}

namespace ZaDbFcfFilingDetail {
/// The frame text as a file of `version` keeps it: in the drawing's code
/// page before R2007.
ZaString textForFile(const ZaDbFcf* fcf, const ZaDbFiler* filer) {
  const ZaDbFcfImpl* impl = fcf->fcfImpl();
  // Filers other than file filers get the text unconverted, as do versions above kDHL_2100a; that
  // version itself still converts.
  if (filer->filerType() != ZaDb::kFileFiler || filer->dwgVersion() > ZaDb::kDHL_2100a) return impl->m_text;
  return ZaString(ZaDbFcfImpl::getAnsiText(fcf));
}

}  // namespace ZaDbFcfFilingDetail

ZaDbFcf::ZaDbFcf() : ZaDbEntity(new ZaDbFcfImpl) {}

void ZaDbFcf::setText(const ZaString& text) {
  assertWriteEnabled();
  fcfImpl()->m_text = text;
  fcfImpl()->clearCache();
}
ZaString ZaDbFcf::text() const {
  assertReadEnabled();
  return fcfImpl()->m_text;
}
void ZaDbFcf::setLocation(const ZaGePoint3d& location) {
  assertWriteEnabled();
  fcfImpl()->m_location = location;
  fcfImpl()->clearCache();
}
ZaGePoint3d ZaDbFcf::location() const {
  assertReadEnabled();
  return fcfImpl()->m_location;
}
// Stores two perpendicular unit vectors by removing the part of the direction that lies along the
// normal: with normal (0,0,1), direction (3,0,4) becomes (3,0,0) and then (1,0,0). A direction
// parallel to the normal leaves nothing to normalise. The cached layout can stay, since the axes
// are applied only when it is drawn.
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
ZaDbObjectId ZaDbFcf::dimensionStyle() const {
  assertReadEnabled();
  ZaDbFcfImpl* impl = fcfImpl();
  // Although const, this call updates the stored id. The name is kept while the lookup fails, so a
  // later call can succeed once the style exists.
  if (!impl->m_pendingStyleName.isEmpty() && database()) {
    impl->m_dimStyle = database()->dimStyleIdOf(impl->m_pendingStyleName);
    if (!impl->m_dimStyle.isNull()) impl->m_pendingStyleName = ZaString();
  }
  return impl->m_dimStyle;
}
void ZaDbFcf::setDimensionStyle(const ZaDbObjectId& id) {
  assertWriteEnabled();
  if (fcfImpl()->m_dimStyle != id) fcfImpl()->clearCache();
  fcfImpl()->m_dimStyle = id;
  // A waiting name would otherwise replace the chosen style at the next dimensionStyle call.
  fcfImpl()->m_pendingStyleName = ZaString();
}

ZaResult ZaDbFcf::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaGeVector3d x = m * fcfImpl()->m_direction, z = m * fcfImpl()->m_normal;
  const double sx = x.length(), sz = z.length();
  // Both axes must keep equal lengths and stay perpendicular. For a frame along X with normal Z, a
  // scale of (2,2,2) passes with 2 and 2, while (2,2,1) fails with 2 against 1. The test comes
  // before any member changes, so a refused transform leaves the frame as it was.
  if (sx <= 1e-12 || std::fabs(sx - sz) > 1e-10 * std::max(1.0, sx) || std::fabs(x.dotProduct(z)) > 1e-10 * sx * sz)
    return eCannotScaleNonUniformly;
  fcfImpl()->m_location.transformBy(m);
  fcfImpl()->clearCache();
  fcfImpl()->m_direction = x.normal();
  fcfImpl()->m_normal = z.normal();
  // Each annotation scale's data has a location and direction of its own, which must move along
  // with the frame.
  ZaDbTextAnnotation::forEachScaleData(this, [&m](ZaDbObjectContextData* data) {
    if (ZaSmartPtr<ZaDbFcfObjectContextData> fcf = ZaDbFcfObjectContextData::cast(data)) fcf->transformScaleData(m);
  });
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbFcf::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  // For these versions not even the base entity's groups are written, and the call still succeeds.
  if (filer->dwgVersion() <= ZaDb::kDHL_1009) return eOk;
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbFcfImpl* impl = fcfImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kFcfClassName);
  ZaDbDatabase* db = database();
  // An unresolved name goes out as it was read, so the style reference is not lost on saving.
  const ZaString style = !impl->m_pendingStyleName.isEmpty() ? impl->m_pendingStyleName
                         : db && !impl->m_dimStyle.isNull() ? db->symbolNameOf(impl->m_dimStyle)
                                                           : ZaString();
  filer->wrString(3, style);
  filer->wrPoint3d(10, impl->m_location);
  filer->wrString(1, ZaDbFcfFilingDetail::textForFile(this, filer));
  filer->wrVector3dOpt(210, impl->m_normal, ZaGeVector3d::kZAxis);
  filer->wrVector3dOpt(11, impl->m_direction, ZaGeVector3d::kXAxis);
  return eOk;
}

ZaResult ZaDbFcf::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  // If the subclass data does not follow, the frame's members stay untouched and the base result
  // is returned.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kFcfClassName)) return result;
  ZaDbFcfImpl* impl = fcfImpl();
  impl->clearCache();
  ZaDbEntFiling::readSubclass(filer, impl, [&](int code) {
    switch (code) {
      case 1: filer->rdString(impl->m_text); return true;
      case 3: {
        ZaString name;
        filer->rdString(name);
        // The style may not be in the database yet when its name is read, so an unknown name is
        // kept for dimensionStyle to try again.
        impl->m_dimStyle = database() ? database()->dimStyleIdOf(name) : ZaDbObjectId();
        impl->m_pendingStyleName = impl->m_dimStyle.isNull() ? name : ZaString();
        return true;
      }
      case 10: filer->rdPoint3d(impl->m_location); return true;
      case 11: filer->rdVector3d(impl->m_direction); return true;
      case 210: {
        ZaGeVector3d n;
        filer->rdVector3d(n);
        // The normal passes through checkNormal before it is stored, while the direction is taken
        // as read.
        impl->m_normal = checkNormal(n, nullptr, objectId());
        return true;
      }
      default: return false;
    }
  });
  return eOk;
}

namespace ZaDbFcfFilingDetail {
/// The DWG file form: R14 and older files lead with a short, the legacy
/// height and a double; the normal is three doubles.
void dwgInFile(ZaDbFcfImpl* impl, ZaDbDwgFiler* filer) {
  if (filer->dwgVersion() <= ZaDb::kDHL_1014) {
    filer->rdInt16();
    // Of the three leading values only this one is kept, for dwgOutFile to write back; the other
    // two go out as zeros.
    impl->m_legacyHeight = filer->rdDouble();
    filer->rdDouble();
  }
  impl->m_location = filer->rdPoint3d();
  impl->m_direction = filer->rdVector3d();
  impl->m_normal = ZaDb::rdR13Extrusion(filer);
  impl->m_text = filer->rdString();
  impl->m_dimStyle = filer->rdHardPointerId();
}

void dwgOutFile(const ZaDbFcf* fcf, ZaDbDwgFiler* filer) {
  const ZaDbFcfImpl* impl = fcf->fcfImpl();
  if (filer->dwgVersion() <= ZaDb::kDHL_1014) {
    filer->wrInt16(0);
    filer->wrDouble(impl->m_legacyHeight);
    filer->wrDouble(0.0);
  }
  filer->wrPoint3d(impl->m_location);
  filer->wrVector3d(impl->m_direction);
  ZaDb::wrR13Extrusion(filer, impl->m_normal);
  // The text is converted for the file's version here, while dwgInFile stores the string just as
  // the filer returns it.
  filer->wrString(textForFile(fcf, filer));
  filer->wrHardPointerId(impl->m_dimStyle);
}
}  // namespace ZaDbFcfFilingDetail

// Files carry the fields of their version; copies and undo every field.
ZaResult ZaDbFcf::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbFcfImpl* impl = fcfImpl();
  impl->clearCache();
  // dwgOutFields branches on the same test; the two must agree, because the forms differ in their
  // fields.
  if (filer->filerType() == ZaDb::kFileFiler) {
    ZaDbFcfFilingDetail::dwgInFile(impl, filer);
    return eOk;
  }
  impl->m_location = filer->rdPoint3d();
  impl->m_direction = filer->rdVector3d();
  impl->m_normal = filer->rdVector3d();
  impl->m_text = filer->rdString();
  impl->m_dimStyle = filer->rdHardPointerId();
  // The waiting name travels too, so a copy or an undone frame can still resolve its style later.
  impl->m_pendingStyleName = filer->rdString();
  return eOk;
}

ZaResult ZaDbFcf::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbFcfImpl* impl = fcfImpl();
  if (filer->filerType() == ZaDb::kFileFiler) {
    ZaDbFcfFilingDetail::dwgOutFile(this, filer);
    return eOk;
  }
  filer->wrPoint3d(impl->m_location);
  filer->wrVector3d(impl->m_direction);
  filer->wrVector3d(impl->m_normal);
  filer->wrString(impl->m_text);
  filer->wrHardPointerId(impl->m_dimStyle);
  filer->wrString(impl->m_pendingStyleName);
  return eOk;
}
