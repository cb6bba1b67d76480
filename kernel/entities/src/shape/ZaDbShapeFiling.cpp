// Shape filing: the DWG record, the DXF record of R13 and later files (by
// name, else by number) and the R12 form; a shape whose name cannot be
// found is left out of DXF output with a host warning.
#include "common/ZaDbEntFiling.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbFields.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/shape/ZaDbShape.h"

// Carries a shape's fields between memory and its DWG, DXF and R12 DXF records. DWG stores the
// style pointer and shape number, and this reader drops the cached name so that name() derives it
// again. The DXF forms do not write the style: they identify the shape by name, and reading goes
// through setName(), which finds the style and number that fit. Only a record without a name falls
// back on the number. The DWG fields have no tags, so this reader must take them in exactly the
// order in which dwgOutFields() writes them.
void ZaDbShapeImpl::dwgInShape(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  m_position = filer->rdPoint3d();
  m_size = filer->rdDouble();
  m_rotation = filer->rdDouble();
  m_widthFactor = filer->rdDouble();
  m_oblique = filer->rdDouble();
  m_thickness = filer->rdDouble();
  m_number = std::uint16_t(filer->rdInt16());
  setNormalWithCheck(ZaDb::rdR13Extrusion(filer), filer->getAuditInfo(), id);
  m_style = filer->rdHardPointerId();
  m_name.empty();
}

ZaResult ZaDbShape::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  shapeImpl()->dwgInShape(filer, objectId());
  return eOk;
}

ZaResult ZaDbShape::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbShapeImpl* r = shapeImpl();
  // The order and types here are matched one for one by dwgInShape(); a change to either needs the
  // same change in the other.
  filer->wrPoint3d(r->m_position);
  filer->wrDouble(r->m_size);
  filer->wrDouble(r->m_rotation);
  filer->wrDouble(r->m_widthFactor);
  filer->wrDouble(r->m_oblique);
  filer->wrDouble(r->m_thickness);
  // The unsigned number travels through a signed 16-bit field and is cast back on reading: 40000
  // is written as -25536 and comes back as 40000.
  filer->wrInt16(std::int16_t(r->m_number));
  ZaDb::wrR13Extrusion(filer, r->m_normal);
  filer->wrHardPointerId(r->m_style);
  return eOk;
}

namespace zadb_shape_filing {
ZaDbBaseHostAppServices* hostOf(const ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  return db ? db->appServices() : nullptr;
}

/// The name the first text style of the drawing gives `number`.
ZaString nameInAnyStyle(ZaDbDatabase* db, std::uint16_t number) {
  if (!db) return {};
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table ? table->newIterator() : nullptr; it && !it->done();
       it->step()) {
    // Styles are tried in the table's order, and the shape's own style gets no preference.
    const ZaString name = ZaDbTextStyleTableRecordImpl::shapeNameByIndex(it->getRecordId(), number);
    if (!name.isEmpty()) return name;
  }
  return {};
}
}  // namespace zadb_shape_filing

// The check comes before the base call, so a nameless shape leaves no partial record behind. A bag
// filer is exempt, as dxfOutFields() can give it the number instead. Without a database there is
// no host to warn, and the shape is skipped silently.
void ZaDbShape::dxfOut(ZaDbDxfFiler* filer) const {
  if (!name().isEmpty() || filer->filerType() == ZaDb::kBagFiler) {
    ZaDbEntity::dxfOut(filer);
    return;
  }
  ZaDbBaseHostAppServices* host = zadb_shape_filing::hostOf(this);
  if (!host) return;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style =
      ZaDbTextStyleTableRecord::cast(shapeImpl()->m_style.openObject(ZaDb::kForRead).get());
  // The style's file name goes into the warning if the style opens; otherwise the general message
  // is used.
  host->warning(style ? zadbHostMessage(host, 776, style->fileName().c_str()) : zadbHostMessage(host, 774));
}

ZaResult ZaDbShape::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbShapeImpl* r = shapeImpl();
  const bool bag = ZaDbEntFiling::isBag(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kShapeClassName);
  // A bag gets every value, defaults included. For other filers the optional writers are given the
  // value that an absent group stands for: 0 for thickness and the angles, 1 for the width factor,
  // the Z axis for the normal.
  if (bag) filer->wrDouble(39, r->m_thickness);
  else filer->wrDoubleOpt(39, r->m_thickness, 0.0);
  filer->wrPoint3d(10, r->m_position);
  filer->wrDouble(40, r->m_size);
  const ZaString shapeName = name();
  // Either group 2 or group 70 is written, never both, and the reader accepts either.
  if (!shapeName.isEmpty()) filer->wrName(2, shapeName);
  else filer->wrInt16(70, std::int16_t(r->m_number));
  if (bag) {
    filer->wrAngle(50, r->m_rotation);
    filer->wrDouble(41, r->m_widthFactor);
    filer->wrAngle(51, r->m_oblique);
    filer->wrVector3d(210, r->m_normal);
    return eOk;
  }
  filer->wrAngleOpt(50, r->m_rotation, 0.0);
  filer->wrDoubleOpt(41, r->m_widthFactor, 1.0);
  filer->wrAngleOpt(51, r->m_oblique, 0.0);
  filer->wrVector3dOpt(210, r->m_normal, ZaGeVector3d::kZAxis);
  return eOk;
}

ZaResult ZaDbShape::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the shape's subclass section the remaining fields keep the values they had, and this
  // still counts as success.
  if (!filer->atSubclassData(ZaDbFileLiterals::kShapeClassName)) return eOk;
  ZaDbShapeImpl* r = shapeImpl();
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    const int code = filer->nextItem();
    switch (code) {
      case 2: {
        const ZaString text = filer->rdString();
        ZaDbBaseHostAppServices* host = zadb_shape_filing::hostOf(this);
        // setName() stands first in the condition so that it runs in every case; the audit and
        // host tests only decide about the warning. After a failure the text stays as the name,
        // with number 0.
        if (setName(text) != eOk && !filer->getAuditInfo() && host)
          host->warning(zadbHostMessage(host, 773, text.c_str()));
        break;
      }
      case 10: filer->rdPoint3d(r->m_position); break;
      case 39: r->m_thickness = filer->rdDouble(); break;
      case 40: r->m_size = filer->rdDouble(); break;
      case 41: r->m_widthFactor = filer->rdDouble(); break;
      case 50: r->m_rotation = filer->rdAngle(); break;
      case 51: r->m_oblique = filer->rdAngle(); break;
      case 70:
        // setShapeNumber() clears the cached name, so the name found in the drawing's styles has
        // to be stored after it. m_style is not changed by this.
        setShapeNumber(std::uint16_t(filer->rdInt16()));
        r->m_name = zadb_shape_filing::nameInAnyStyle(database(), r->m_number);
        break;
      case 210: {
        ZaGeVector3d n;
        filer->rdVector3d(n);
        r->setNormalWithCheck(n, filer->getAuditInfo(), objectId());
        break;
      }
      default: r->dxfReadData(filer, code, nullptr); break;
    }
  }
  return eOk;
}

void ZaDbShape::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbShapeImpl* r = shapeImpl();
  filer->wrDoubleOpt(39, r->m_thickness, 0.0);
  // Up to kDHL_1004 the point is written flat, and the extrusion below is left out as well.
  if (filer->dwgVersion() <= ZaDb::kDHL_1004) filer->wrPoint2d(10, r->m_position.convert2d());
  else filer->wrPoint3d(10, r->m_position);
  filer->wrDouble(40, r->m_size);
  filer->wrName(2, name());
  filer->wrAngleOpt(50, r->m_rotation, 0.0);
  filer->wrDoubleOpt(41, r->m_widthFactor, 1.0);
  filer->wrAngleOpt(51, r->m_oblique, 0.0);
  if (filer->dwgVersion() > ZaDb::kDHL_1004) filer->wrVector3dOpt(210, r->m_normal, ZaGeVector3d::kZAxis, 16);
}

ZaResult ZaDbShape::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbShapeImpl* r = shapeImpl();
  const bool bag = ZaDbEntFiling::isBag(filer);
  // Starts at zero length, which after the loop means that no normal was read, so the present one
  // is kept.
  ZaGeVector3d normal = ZaGeVector3d::kIdentity;
  double elevation = 0.0;
  bool zRead = false;
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    switch (code) {
      case 2: setName(filer->rdString()); return true;
      case 10:
        // A bag delivers the whole point under group 10, while other filers give one coordinate
        // each under 10, 20 and 30. The normal follows the same pattern with 210, 220 and 230.
        if (bag) filer->rdPoint3d(r->m_position), zRead = true;
        else r->m_position.x = filer->rdDouble();
        return true;
      case 20: r->m_position.y = filer->rdDouble(); return true;
      case 30: r->m_position.z = filer->rdDouble(), zRead = true; return true;
      case 38: elevation = filer->rdDouble(); return true;
      case 40: r->m_size = filer->rdDouble(); return true;
      case 41: r->m_widthFactor = filer->rdDouble(); return true;
      case 50: r->m_rotation = filer->rdAngle(); return true;
      case 51: r->m_oblique = filer->rdAngle(); return true;
      case 210:
        if (bag) filer->rdVector3d(normal);
        else normal.x = filer->rdDouble();
        return true;
      case 220: normal.y = filer->rdDouble(); return true;
      case 230: normal.z = filer->rdDouble(); return true;
      // False tells readR12() that the group was not taken here.
      default: return false;
    }
  });
  // The check waits until the loop is over because the three components may arrive as separate
  // groups.
  if (!normal.isZeroLength()) r->setNormalWithCheck(normal, filer->getAuditInfo(), objectId());
  // Group 38 counts only when no Z was read, whatever the order of the groups: 38 = 5 without
  // group 30 gives Z 5, but an explicit Z of 0 stays 0.
  if (std::fabs(elevation) > 1e-10 && !zRead) r->m_position.z = elevation;
  return eOk;
}
