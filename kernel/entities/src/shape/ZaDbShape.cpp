// The shape: registration, accessors, the name through the shape files of
// the drawing's text styles, drawing through the context's shape drawing,
// transformation and audit.
#include "entities/shape/ZaDbShape.h"

#include <cmath>

#include "common/ZaDbEntRx.h"
#include "database/database/ZaDbDatabase.h"
#include "database/fonts/ZaFontTable.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiTextStyle.h"

// Keeps, draws and checks a planar entity that shows one numbered glyph of a shape file, reached
// through a text style. The style and number together pick the glyph, and the name is only a
// cached lookup from that pair. Changing either one drops the cached name, name() fills it in
// again, and setName() works backwards from a name to a style and number. Drawing, transformation
// and audit read the same implementation fields directly.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbShape, ZaDbEntity, 33)

ZaDbShape::ZaDbShape() : ZaDbEntity(new ZaDbShapeImpl) {}

// The point is stored in object coordinates and turned to world coordinates here; setPosition()
// does the reverse. Code that reads m_position directly gets the object form.
ZaGePoint3d ZaDbShape::position() const { return assertReadEnabled(), shapeImpl()->toWcs(shapeImpl()->m_position); }
void ZaDbShape::setPosition(const ZaGePoint3d& point) {
  assertWriteEnabled();
  shapeImpl()->m_position = shapeImpl()->toOcs(point);
}
double ZaDbShape::size() const { return assertReadEnabled(), shapeImpl()->m_size; }
void ZaDbShape::setSize(double size) { assertWriteEnabled(), shapeImpl()->m_size = size; }
double ZaDbShape::rotation() const { return assertReadEnabled(), shapeImpl()->m_rotation; }
void ZaDbShape::setRotation(double angle) { assertWriteEnabled(), shapeImpl()->m_rotation = angle; }
double ZaDbShape::widthFactor() const { return assertReadEnabled(), shapeImpl()->m_widthFactor; }
void ZaDbShape::setWidthFactor(double factor) { assertWriteEnabled(), shapeImpl()->m_widthFactor = factor; }
double ZaDbShape::oblique() const { return assertReadEnabled(), shapeImpl()->m_oblique; }
void ZaDbShape::setOblique(double angle) { assertWriteEnabled(), shapeImpl()->m_oblique = angle; }
double ZaDbShape::thickness() const { return assertReadEnabled(), shapeImpl()->m_thickness; }
void ZaDbShape::setThickness(double thickness) { assertWriteEnabled(), shapeImpl()->m_thickness = thickness; }
ZaGeVector3d ZaDbShape::normal() const { return assertReadEnabled(), shapeImpl()->m_normal; }
void ZaDbShape::setNormal(const ZaGeVector3d& normal) {
  assertWriteEnabled();
  shapeImpl()->ZaDb2dEntityImpl::setNormal(normal);
}
std::uint16_t ZaDbShape::shapeNumber() const { return assertReadEnabled(), shapeImpl()->m_number; }
void ZaDbShape::setShapeNumber(std::uint16_t number) {
  assertWriteEnabled();
  shapeImpl()->m_number = number;
  // The cached name belongs to the old number. Were it kept, name() would go on returning it, and
  // the DXF writer, which prefers the name, would save the old shape.
  shapeImpl()->m_name.empty();
}
ZaDbObjectId ZaDbShape::styleId() const { return assertReadEnabled(), shapeImpl()->m_style; }
void ZaDbShape::setStyleId(const ZaDbObjectId& style) {
  assertWriteEnabled();
  shapeImpl()->m_style = style;
  // The same number can stand for another shape in the new style's file, so the name has to be
  // looked up again.
  shapeImpl()->m_name.empty();
}

ZaString ZaDbShape::name() const {
  assertReadEnabled();
  ZaDbShapeImpl* r = shapeImpl();
  // The cache is filled even though the object is only open for reading. An empty result is not
  // remembered as such: the next call looks again.
  if (r->m_name.isEmpty()) r->m_name = ZaDbTextStyleTableRecordImpl::shapeNameByIndex(r->m_style, r->m_number);
  return r->m_name;
}

// Tries the current style first and walks the text style table only if that fails, so a name held
// by several styles stays with the current one. A match elsewhere changes m_style as well. On
// failure the number is 0, the style is unchanged, and the given text stays cached, so name()
// still returns it.
ZaResult ZaDbShape::setName(const ZaString& name) {
  assertWriteEnabled();
  ZaDbShapeImpl* r = shapeImpl();
  r->m_number = 0;
  r->m_name = name;
  if (!r->m_style.isNull()) r->m_number = ZaDbTextStyleTableRecordImpl::shapeIndexByName(r->m_style, name);
  ZaDbDatabase* db = database();
  if (r->m_number == 0 && db) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForRead).get());
    for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table ? table->newIterator() : nullptr; it && !it->done();
         it->step()) {
      const std::uint16_t n = ZaDbTextStyleTableRecordImpl::shapeIndexByName(it->getRecordId(), name);
      if (n == 0) continue;
      r->m_style = it->getRecordId();
      r->m_number = n;
      // The text the style itself gives for this number replaces the caller's.
      r->m_name = ZaDbTextStyleTableRecordImpl::shapeNameByIndex(r->m_style, n);
      break;
    }
  }
  return r->m_number != 0 ? eOk : eRecordNotInTable;
}

ZaResult ZaDbShape::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(shapeImpl()->m_position, shapeImpl()->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}

ZaGeMatrix3d ZaDbShape::getEcs() const { return assertReadEnabled(), shapeImpl()->ecs(); }

bool ZaDbShape::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbShapeImpl* r = shapeImpl();
  ZaSmartPtr<ZaDbTextStyleTableRecord> record =
      ZaDbTextStyleTableRecord::cast(r->m_style.openObject(ZaDb::kForRead).get());
  if (!record) return true;
  ZaGiTextStyle style;
  giFromDbTextStyle(record.get(), style);
  // The style is loaded before the test of getFont() below, which decides whether anything is
  // drawn.
  style.loadStyleRec(database());
  // A missing shape file leaves the shape out: the font services give such a
  // style the built-in shape font, which holds none of the file's shapes.
  ZaFontTable* fonts = ZaFontTable::fontTable();
  if (!style.getFont() || (fonts && style.getFont() == fonts->defaultShapeFont().get())) return true;
  // The mirror flags, size, width and slant come from the shape, so those copied from the text
  // style are overridden.
  style.setBackward(false);
  style.setUpsideDown(false);
  style.setTextSize(r->m_size);
  style.setXScale(std::fabs(r->m_widthFactor));
  // The sign of the width factor means mirroring: -0.8 draws at scale 0.8 with the backward flag
  // set.
  if (r->m_widthFactor < -1e-10) style.setBackward(true);
  style.setObliquingAngle(r->m_oblique);
  // Read from the right: rotate in the shape's plane, turn the plane into world space, then move
  // to the position. position() is already a world point, so the translation must come last. The
  // shape itself is then drawn at the origin.
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(position().asVector()) * r->ecs() *
                         ZaGeMatrix3d::rotation(r->m_rotation, ZaGeVector3d::kZAxis);
  ZaGiGeometry& geom = wd->geometry();
  geom.pushModelTransform(m);
  ZaGePoint3d at = ZaGePoint3d::kOrigin;
  wd->context()->drawShape(wd, at, r->m_number, &style);
  geom.popModelTransform();
  return true;
}

ZaResult ZaDbShape::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaDbShapeImpl* r = shapeImpl();
  // Must be taken before the base transformation, which can change the normal and with it this
  // matrix.
  const ZaGeMatrix3d p = r->ecs();
  const ZaResult result = r->ZaDb2dEntityImpl::transformBy(m);
  if (result != eOk) return result;
  // Leads from the old object coordinates through world space to the new ones, so the stored point
  // and both direction vectors can go through it directly.
  const ZaGeMatrix3d t = ZaGeMatrix3d::worldToPlane(r->m_normal) * m * p;
  // The baseline and the upright are built as vectors whose lengths carry width and height; after
  // the transformation the angles, size and factor are read back from them. With size 2 and factor
  // 0.5 the lengths are 1 and 2; a uniform scale by 3 gives 3 and 6, so the size is 6 and the
  // factor still 0.5.
  ZaGeVector3d x = ZaGeVector3d::kXAxis, y = ZaGeVector3d::kYAxis;
  x.rotateBy(r->m_rotation, ZaGeVector3d::kZAxis);
  x *= std::fabs(r->m_widthFactor) * r->m_size;
  y.rotateBy(r->m_rotation - r->m_oblique, ZaGeVector3d::kZAxis);
  y *= r->m_size;
  // Lengths lose the sign of the width factor, so it is noted here and put back at the end.
  const bool mirrored = r->m_widthFactor < -1e-10;
  x.transformBy(t);
  y.transformBy(t);
  r->m_position.transformBy(t);
  r->m_rotation = ZaGeVector3d::kXAxis.angleTo(x, ZaGeVector3d::kZAxis);
  // Uses the rotation just computed, so the two lines cannot change places.
  r->m_oblique = r->m_rotation - ZaGeVector3d::kYAxis.angleTo(y, ZaGeVector3d::kZAxis);
  r->m_size = y.length();
  r->m_widthFactor = r->m_size != 0.0 ? x.length() / r->m_size : 0.0;
  if (mirrored) r->m_widthFactor = -r->m_widthFactor;
  xDataTransformBy(m);
  return eOk;
}

// A shape without a style or with number 0 cannot be drawn. Each of the two conditions gets its
// own report, and when fixing is on the shape is erased, not repaired.
void ZaDbShapeImpl::audit(ZaAuditInfo* info) {
  ZaDbEntityImpl::audit(info);
  if (!m_style.isNull() && m_number != 0) return;
  ZaDbAuditReporter report{getObject(), info, database() ? database()->appServices() : nullptr};
  const bool fix = info->fixErrors();
  if (m_style.isNull()) report.report(report.text(774), report.text(563), report.text(582));
  if (m_number == 0) report.report(report.text(775), report.text(563), report.text(582));
  report.close(fix);
  auto* object = dynamic_cast<ZaDbObject*>(getObject());
  if (!fix || !object) return;
  if (!object->isWriteEnabled()) object->upgradeOpen();
  object->erase(true);
}
