// What the entity base gives the graphics system (traits and flags), its
// visibility with partial undo, and the default geometric behaviour that
// entity classes inherit.
#include <set>

#include "runtime/gi/GiCommonDraw.h"
#include "gi/vectorizer/GiFastExtCalc.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelperIntCache.h"
#include "runtime/gi/GsModel.h"

namespace {
// Supplies what an entity does when its class overrides nothing: it hands its stored properties to
// the graphics traits, keeps a lasting and a temporary invisibility flag, and answers geometry
// queries. Both visibility setters write a small undo record that applyPartialUndo reads back
// field by field and replays through the setters, so writer and reader must change together.
// Extents come from drawing the entity into a calculator, which makes them depend on its drawing
// code. The id and hand-over hooks move the entity's list links between objects and then have the
// affected containers verify their content.
constexpr std::uint32_t kEntDrawIsEntity = 0x01;
constexpr std::uint32_t kEntDrawInvisible = 0x10;
constexpr std::int16_t kEntUndoVisibility = 2;
constexpr std::int16_t kEntUndoTempVisibility = 3;
}  // namespace

// The flags are returned even when the traits are null or of another kind; the property calls
// happen just for sub-entity traits. The mask from setupForEntity decides the costlier parts: bit
// 0x02 asks for material, mapper and shadows, bit 0x01 for the plot style.
std::uint32_t ZaDbEntity::subSetAttributes(ZaGiDrawableTraits* traits) const {
  std::uint32_t flags = ZaDbObject::subSetAttributes(traits) | kEntDrawIsEntity;
  ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
  if (t) {
    assertReadEnabled();
    ZaDbEntityImpl* r = entityImpl();
    std::uint32_t setup = t->setupForEntity();
    t->setLayer(layerId());
    t->setTrueColor(r->m_color);
    t->setLineType(linetypeId());
    t->setLineTypeScale(r->m_linetypeScale);
    if (setup & 0x02) {
      t->setMaterial(materialId());
      t->setMapper(r->materialMapper());
      // The traits count "does not cast" in bit 0, the record in bit 1.
      std::uint32_t shadows = ((r->m_entityFlags & 0x02) >> 1) | ((r->m_entityFlags & 0x01) << 1);
      // The two bits trade places: a record value of 1 arrives as 2, 2 arrives as 1, and 0 and 3
      // stay as they are.
      t->setShadowFlags(ZaGiSubEntityTraits::ShadowFlags(shadows));
    }
    t->setLineWeight(ZaDbUtils::lineWeightByIndex(std::int8_t(r->m_lineWeightIndex)));
    t->setThickness(r->thickness());
    t->setTransparency(r->m_transparency);
    if (setup & 0x01) {
      ZaDb::PlotStyleNameType type = r->plotStyleNameType();
      // The id means something only for the by-id type, so the other types pass null rather than a
      // leftover id.
      t->setPlotStyleName(type, type == ZaDb::kPlotStyleNameById ? static_cast<ZaDbStub*>(r->m_plotStyleId) : nullptr);
    }
    if (!r->m_visualStyleIds[0].isNull()) t->setVisualStyle(r->m_visualStyleIds[0]);
  }
  if (visibility() != ZaDb::kVisible) flags |= kEntDrawInvisible;
  return flags;
}

// Drawing is delegated to a protocol extension looked up on the entity's class, not on the object.
// Without one, nothing is drawn and the result is true.
bool ZaDbEntity::subWorldDraw(ZaGiWorldDraw* wd) const {
  ZaRxClass* cls = isA();
  ZaRxObject* pe = cls ? cls->getX(ZaDbEntityWithGrDataPE::desc()) : nullptr;
  if (auto* grData = static_cast<ZaDbEntityWithGrDataPE*>(pe)) return grData->worldDraw(this, wd);
  return true;
}

// ----- Visibility -----
ZaDb::Visibility ZaDbEntity::subVisibility() const {
  assertReadEnabled();
  ZaDbEntityImpl* r = entityImpl();
  // Either flag alone hides the entity, so clearing the temporary one does not reveal an entity
  // that is invisible by its lasting flag.
  return r->isInvisible() || r->propertySet(ZaDbEntityImpl::kTempInvisible) ? ZaDb::kInvisible : ZaDb::kVisible;
}

ZaResult ZaDbEntity::subSetVisibility(ZaDb::Visibility value, bool doSubents) {
  assertReadEnabled();
  ZaDbEntityImpl* r = entityImpl();
  if (isDBRO()) {
    // The first argument turns the automatic undo record off, because the short record below takes
    // its place. An entity outside a database has no such record and takes the plain write check.
    assertWriteEnabled(false, true);
    if (ZaDbDwgFiler* undo = undoFiler()) {
      zaDbWrUndoClass(undo, ZaDbEntity::desc());
      undo->wrInt16(kEntUndoVisibility);
      // The old state goes into the record, so this must run before setInvisible. applyPartialUndo
      // reads code, state and doSubents in this same order.
      undo->wrBool(r->isInvisible());
      undo->wrBool(doSubents);
    }
  } else {
    assertWriteEnabled();
  }
  r->setInvisible(value == ZaDb::kInvisible);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsVisibility(value);
  return eOk;
}

// Reports the temporary flag alone; subVisibility combines it with the lasting one.
ZaDb::Visibility ZaDbEntity::tempVisibility() const {
  assertReadEnabled();
  return entityImpl()->propertySet(ZaDbEntityImpl::kTempInvisible) ? ZaDb::kInvisible : ZaDb::kVisible;
}

// Stores the old bit for undo before changing it, in the manner of subSetVisibility but without a
// doSubents field, since subentities are not touched here.
void ZaDbEntity::setTempVisibility(ZaDb::Visibility value) {
  assertReadEnabled();
  ZaDbEntityImpl* r = entityImpl();
  if (isDBRO()) {
    assertWriteEnabled(false, true);
    if (ZaDbDwgFiler* undo = undoFiler()) {
      zaDbWrUndoClass(undo, ZaDbEntity::desc());
      undo->wrInt16(kEntUndoTempVisibility);
      undo->wrBool(r->propertySet(ZaDbEntityImpl::kTempInvisible));
    }
  }
  ZaDbEntityImpl::setBits(r->m_propertySet, ZaDbEntityImpl::kTempInvisible, value == ZaDb::kInvisible);
}

// Undo records are tagged with the class that wrote them, and one with another tag goes to the
// base class unread. Replaying through the setters lets them file the reverse change in turn when
// an undo filer is present.
void ZaDbEntity::applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) {
  if (cls != ZaDbEntity::desc()) {
    ZaDbObject::applyPartialUndo(filer, cls);
    return;
  }
  // The code must be read first because it decides how many fields follow: two booleans for
  // visibility, one for temporary visibility. Any other code reads nothing more.
  std::int16_t code = filer->rdInt16();
  if (code == kEntUndoVisibility) {
    bool invisible = filer->rdBool();
    bool doSubents = filer->rdBool();
    setVisibility(invisible ? ZaDb::kInvisible : ZaDb::kVisible, doSubents);
  } else if (code == kEntUndoTempVisibility) {
    setTempVisibility(filer->rdBool() ? ZaDb::kInvisible : ZaDb::kVisible);
  }
}

// ----- Geometry defaults -----
ZaResult ZaDbEntity::subTransformBy(const ZaGeMatrix3d& m) {
  return m.isUniScaledOrtho() ? eNotApplicable : eCannotScaleNonUniformly;
}

// Clones first and transforms the clone, so this entity stays unchanged. If the transform fails
// the clone is released, and the caller gets a null copy with the error code.
ZaResult ZaDbEntity::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  copy = clone();
  if (!copy) return eNotApplicable;
  ZaResult result = copy->transformBy(m);
  if (result != eOk) copy = nullptr;
  return result;
}

// Measures by drawing. The object must not be null and must be open for reading. `extents` is
// overwritten even when the result is false, as happens when drawing yields no valid box.
bool zadbGetObjectExtents(const ZaDbObject* object, ZaGeExtents3d& extents) {
  object->assertReadEnabled();
  // Declared before the calculator so that it is destroyed after it: the calculator holds a
  // pointer to this context.
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(object->database(), false);
  ZaStaticRxObject<ZaGiFastExtCalc> calc;
  calc.setContext(&context);
  calc.draw(object);
  calc.getExtents(extents);
  return extents.isValidExtents();
}

ZaResult ZaDbEntity::subGetGeomExtents(ZaGeExtents3d& extents) const {
  // A local box takes the result, so the caller's extents keep their value when eNullExtents is
  // returned.
  ZaGeExtents3d drawn;
  if (!zadbGetObjectExtents(this, drawn)) return eNullExtents;
  extents = drawn;
  return eOk;
}

// ----- Object hooks -----
// Entities on locked layers refuse write access when the host honours
// locked layers; reading is never refused.
ZaResult ZaDbEntity::subOpen(ZaDb::OpenMode mode) {
  if (mode <= ZaDb::kForRead) return eOk;
  ZaDbDatabase* db = database();
  const auto* host = db ? zaRxKindCast<ZaDbHostAppServices>(db->appServices()) : nullptr;
  if (!host || !host->getHonourLockedLayer()) return eOk;
  ZaSmartPtr<ZaDbObject> layer;
  // A layer that cannot be opened does not block the entity; write access is refused just for a
  // layer record that opens and is locked.
  if (entityImpl()->m_layerId.openObject(layer, ZaDb::kForRead) != eOk) return eOk;
  const auto* record = zaRxKindCast<ZaDbLayerTableRecord>(layer.get());
  return record && record->isLocked() ? eOnLockedLayer : eOk;
}

// Climbs from owner to owner until it reaches a block table record. For a subentity owned by an
// entity in model space, the first step finds the owning entity and the second returns the model
// space id. An owner without a known class also ends the walk and is returned. If the chain runs
// out, the result is null.
ZaDbObjectId ZaDbEntity::blockId() const {
  ZaRxClass* block = ZaDbBlockTableRecord::desc();
  ZaDbObjectId id = ownerId();
  // A chain of owners in damaged data may loop: the walk stops at the
  // first stub it meets again.
  std::set<ZaDbStub*> seen;
  while (!id.isNull() && seen.insert(id).second) {
    ZaRxClass* cls = id.objectClass();
    if (!cls || (block && cls->isDerivedFrom(block))) return id;
    id = static_cast<ZaDbStub*>(id)->owner();
  }
  return id;
}

// ----- Graphics, identity and defaults -----
namespace zadb_entdraw {
/// The model of a graphics cache node; null for a node without one.
ZaGsModel* modelOf(ZaGsCache* node) {
  auto* cache = dynamic_cast<ZaGsLayoutHelperIntCache*>(node);
  return cache ? cache->model() : nullptr;
}
}  // namespace zadb_entdraw

void ZaDbEntity::recordGraphicsModified(bool value) {
  // The model is notified whatever `value` is; the argument goes into the object's flag alone.
  if (ZaGsModel* model = zadb_entdraw::modelOf(entityImpl()->gsNode())) model->onModifiedGraphics(this, ownerId());
  entityImpl()->setFlag(ZaDbObjectImpl::kModifiedGraphics, value);
}

void ZaDbEntity::subHandOverTo(ZaDbObject* newObject) {
  ZaSmartPtr<ZaDbEntity> other = newObject;  // throws for another kind of object
  // Detaching empties this entity's links before the new object receives them, so the two never
  // hold the same stub.
  other->entityImpl()->attachEntityStub(entityImpl()->detachEntityStub());
  if (ZaEntityContainer* c = entityImpl()->entContainer()) c->verifyContent();
}

// No automatic undo record here: it would be filed under the id this
// entity is about to hand over, and undo would then restore the other
// object's id with this entity's contents. The swap's own record undoes it.
void ZaDbEntity::subSwapIdWith(const ZaDbObjectId& otherId, bool, bool) {
  assertWriteEnabled(false, true);
  ZaSmartPtr<ZaDbEntity> other = otherId.safeOpenObject(ZaDb::kForWrite, true);
  // This stub is kept in a local while the other one moves in, since attaching first would lose
  // it. Both containers are verified after both stubs are in place.
  ZaSharedPtr<ZaEntityStub> mine = entityImpl()->detachEntityStub();
  entityImpl()->attachEntityStub(other->entityImpl()->detachEntityStub());
  other->entityImpl()->attachEntityStub(mine);
  if (ZaEntityContainer* c = entityImpl()->entContainer()) c->verifyContent();
  if (ZaEntityContainer* c = other->entityImpl()->entContainer()) c->verifyContent();
}

// The cast is unchecked, so the source must be an entity. Base data is copied first, then the
// contents of the container if this entity has one.
void ZaDbEntity::copyFrom(const ZaRxObject* source) {
  ZaDbObject::copyFrom(source);
  ZaEntityContainer* mine = entityImpl()->entContainer();
  const ZaDbEntity* from = static_cast<const ZaDbEntity*>(source);
  if (mine) mine->copyFrom(from->entityImpl()->entContainer());
}

ZaGeMatrix3d ZaDbEntity::getEcs() const { return ZaGeMatrix3d(); }

// The version is ignored: the default form for saving is the ordinary drawing.
void ZaDbEntity::saveAs(ZaGiWorldDraw* wd, ZaDb::DwgVersion) const { worldDraw(wd); }

// A null id, an object that does not open and an object of another kind all give eNotAnEntity. An
// entity whose cache node has no model still gives eOk, as there is nothing to refresh.
ZaResult zadbEntUpd(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk || !ZaDbEntity::cast(obj.get())) return eNotAnEntity;
  if (ZaGsModel* model = zadb_entdraw::modelOf(ZaDbSystemInternals::getImpl(obj.get())->gsNode()))
    model->onModified(obj.get(), obj->ownerId());
  return eOk;
}
