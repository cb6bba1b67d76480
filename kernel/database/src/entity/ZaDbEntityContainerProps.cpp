// Property propagation to owned sub-entities, the sequence end of the
// lists that end with one, and the sequence-end entity.
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"
#include "runtime/rx/ZaError.h"

template <class F>
void ZaEntityContainer::forEachSubent(F apply) {
  for (auto it = newIterator(true, false); !it->done(); it->step(true, false))
    if (ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForWrite, true)) apply(*e);
}

void ZaEntityContainer::setSubentsColorIndex(std::uint16_t v) {
  forEachSubent([&](ZaDbEntity& e) { e.setColorIndex(v, false); });
}
void ZaEntityContainer::setSubentsColor(const ZaCmColor& v) {
  forEachSubent([&](ZaDbEntity& e) { e.setColor(v, false); });
}
void ZaEntityContainer::setSubentsColorId(const ZaDbObjectId& v) {
  forEachSubent([&](ZaDbEntity& e) { e.setColorId(v, false); });
}
void ZaEntityContainer::setSubentsTransparency(const ZaCmTransparency& v) {
  forEachSubent([&](ZaDbEntity& e) { e.setTransparency(v, false); });
}
void ZaEntityContainer::setSubentsLayer(const ZaDbObjectId& v) {
  forEachSubent([&](ZaDbEntity& e) { e.setLayer(v, false, true); });
}
void ZaEntityContainer::setSubentsLinetype(const ZaDbObjectId& v) {
  forEachSubent([&](ZaDbEntity& e) { e.setLinetype(v, false); });
}
void ZaEntityContainer::setSubentsMaterial(const ZaDbObjectId& v) {
  forEachSubent([&](ZaDbEntity& e) { e.setMaterial(v, false); });
}
void ZaEntityContainer::setSubentsMaterialMapper(const ZaGiMapper* mapper) {
  forEachSubent([&](ZaDbEntity& e) { e.setMaterialMapper(mapper, false); });
}
void ZaEntityContainer::setSubentsVisualStyle(const ZaDbObjectId& v, ZaDbEntity::VisualStyleType t) {
  forEachSubent([&](ZaDbEntity& e) { e.setVisualStyle(v, t, false); });
}
void ZaEntityContainer::setSubentsPlotStyleName(ZaDb::PlotStyleNameType t, const ZaDbObjectId& v) {
  forEachSubent([&](ZaDbEntity& e) { e.setPlotStyleName(t, v, false); });
}
void ZaEntityContainer::setSubentsLinetypeScale(double v) {
  forEachSubent([&](ZaDbEntity& e) { e.setLinetypeScale(v, false); });
}
void ZaEntityContainer::setSubentsVisibility(ZaDb::Visibility v) {
  forEachSubent([&](ZaDbEntity& e) { e.setVisibility(v, false); });
}
void ZaEntityContainer::setSubentsLineWeight(ZaDb::LineWeight v) {
  forEachSubent([&](ZaDbEntity& e) { e.setLineWeight(v, false); });
}
void ZaEntityContainer::setSubentsPropertiesFrom(const ZaDbEntity* v) {
  forEachSubent([&](ZaDbEntity& e) { e.setPropertiesFrom(v, false); });
}
void ZaEntityContainer::setSubentsDatabaseDefaults(ZaDbDatabase* db) {
  forEachSubent([&](ZaDbEntity& e) { e.setDatabaseDefaults(db, true); });
}

// ----- Sequence end -----
ZaSmartPtr<ZaDbEntity> ZaEntitySeqEndContainer::openSequenceEnd(ZaDb::OpenMode mode) const {
  ZaSmartPtr<ZaDbObject> obj;
  if (m_seqEndId.isNull() || m_seqEndId.openObject(obj, mode, false) != eOk) return {};
  return ZaDbEntity::cast(obj.get());
}

template <class F>
void ZaEntitySeqEndContainer::onSeqEnd(F apply) {
  if (ZaSmartPtr<ZaDbEntity> e = openSequenceEnd(ZaDb::kForWrite)) apply(*e);
}

void ZaEntitySeqEndContainer::addSeqEndIfNotPresent() {
  ZaDbObjectImpl* owner = dbObjectImpl();
  if (!m_seqEndId.isNull() || owner->objectId().isErased()) return;
  if (!ZaDbSequenceEnd::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDbSequenceEnd> end = ZaDbSequenceEnd::createObject();
  if (auto* ownerEntity = ZaDbEntity::cast(static_cast<ZaDbObject*>(owner->getObject())).get())
    end->setPropertiesFrom(ownerEntity, false);
  m_seqEndId = owner->database()->addZaDbObject(end.get(), owner->objectId());
}

ZaDbObjectId ZaEntitySeqEndContainer::entNext(const ZaDbObjectId& id) {
  if (!id.isNull() && id == m_seqEndId) return ZaDbObjectId();
  ZaDbObjectId next = ZaEntityContainer::entNext(id);
  return next.isNull() ? m_seqEndId : next;
}

void ZaEntitySeqEndContainer::setSubentsColorIndex(std::uint16_t v) {
  ZaEntityContainer::setSubentsColorIndex(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setColorIndex(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsColor(const ZaCmColor& v) {
  ZaEntityContainer::setSubentsColor(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setColor(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsColorId(const ZaDbObjectId& v) {
  ZaEntityContainer::setSubentsColorId(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setColorId(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsTransparency(const ZaCmTransparency& v) {
  ZaEntityContainer::setSubentsTransparency(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setTransparency(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsLayer(const ZaDbObjectId& v) {
  ZaEntityContainer::setSubentsLayer(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setLayer(v, false, true); });
}
void ZaEntitySeqEndContainer::setSubentsLinetype(const ZaDbObjectId& v) {
  ZaEntityContainer::setSubentsLinetype(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setLinetype(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsMaterial(const ZaDbObjectId& v) {
  ZaEntityContainer::setSubentsMaterial(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setMaterial(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsVisualStyle(const ZaDbObjectId& v, ZaDbEntity::VisualStyleType t) {
  ZaEntityContainer::setSubentsVisualStyle(v, t);
  onSeqEnd([&](ZaDbEntity& e) { e.setVisualStyle(v, t, false); });
}
void ZaEntitySeqEndContainer::setSubentsPlotStyleName(ZaDb::PlotStyleNameType t, const ZaDbObjectId& v) {
  ZaEntityContainer::setSubentsPlotStyleName(t, v);
  onSeqEnd([&](ZaDbEntity& e) { e.setPlotStyleName(t, v, false); });
}
void ZaEntitySeqEndContainer::setSubentsLinetypeScale(double v) {
  ZaEntityContainer::setSubentsLinetypeScale(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setLinetypeScale(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsVisibility(ZaDb::Visibility v) {
  ZaEntityContainer::setSubentsVisibility(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setVisibility(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsLineWeight(ZaDb::LineWeight v) {
  ZaEntityContainer::setSubentsLineWeight(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setLineWeight(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsPropertiesFrom(const ZaDbEntity* v) {
  ZaEntityContainer::setSubentsPropertiesFrom(v);
  onSeqEnd([&](ZaDbEntity& e) { e.setPropertiesFrom(v, false); });
}
void ZaEntitySeqEndContainer::setSubentsDatabaseDefaults(ZaDbDatabase* db) {
  ZaEntityContainer::setSubentsDatabaseDefaults(db);
  onSeqEnd([&](ZaDbEntity& e) { e.setDatabaseDefaults(db, false); });
}

// ----- The sequence-end entity -----

ZaRxClass* ZaDbSequenceEnd::desc() { return g_zaDbRegistredDwgClasses[6]; }
ZaRxClass* ZaDbSequenceEnd::isA() const { return g_zaDbRegistredDwgClasses[6]; }
ZaRxObject* ZaDbSequenceEnd::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_zaDbRegistredDwgClasses[6])) return found;
  return ZaDbEntity::queryX(c);
}
ZaSmartPtr<ZaDbSequenceEnd> ZaDbSequenceEnd::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbSequenceEnd>();
  return ZaSmartPtr<ZaDbSequenceEnd>(static_cast<ZaDbSequenceEnd*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbSequenceEnd> ZaDbSequenceEnd::createObject() {
  return ZaSmartPtr<ZaDbSequenceEnd>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbSequenceEnd::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbSequenceEnd, kZaRxObjAttach); }
void ZaDbSequenceEnd::rxInit() { rxInit(nullptr); }
void ZaDbSequenceEnd::rxUninit() { zaDbDwgClassMap()->uninitEntry(6); }
void ZaDbSequenceEnd::rxInit(AppNameChangeFuncPtr) {
  zaDbDwgClassMap()->initBuiltIn(6, ZaDbEntity::desc(), &pseudoConstructor);
}

ZaResult ZaDbSequenceEnd::subErase(bool erasing) { return erasing ? eCannotBeErasedByCaller : ZaDbEntity::subErase(false); }

ZaResult ZaDbSequenceEnd::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result == eOk && filer->filerType() == ZaDb::kBagFiler) filer->wrObjectId(-2, ownerId());
  return result;
}

ZaResult ZaDbSequenceEnd::subGetGeomExtents(ZaGeExtents3d&) const {
  assertReadEnabled();
  return eInvalidExtents;
}

ZaResult ZaDbSequenceEnd::subGetTransformedCopy(const ZaGeMatrix3d&, ZaSmartPtr<ZaDbEntity>&) const {
  return eNotApplicable;
}
