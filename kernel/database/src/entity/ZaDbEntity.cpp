// The entity base: registration, the record, property accessors and
// setters with their propagation to owned sub-entities.
#include "gi/materials/GiMapper.h"
#include "database/entity/ZaDbEntity.h"

#include <array>

#include "database/objects/ZaDbColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxClass* g_pZaDbEntityDesc = nullptr;

}  // namespace

// ----- Registration -----
ZaRxClass* ZaDbEntity::desc() { return g_pZaDbEntityDesc; }
ZaRxClass* ZaDbEntity::isA() const { return g_pZaDbEntityDesc; }
ZaRxObject* ZaDbEntity::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbEntityDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbEntity> ZaDbEntity::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbEntity>();
  return ZaSmartPtr<ZaDbEntity>(static_cast<ZaDbEntity*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbEntity> ZaDbEntity::createObject() { return ZaSmartPtr<ZaDbEntity>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaDbEntity::pseudoConstructor() { return ZaRxObjectPtr(); }
void ZaDbEntity::rxInit() { rxInit(nullptr); }
void ZaDbEntity::rxUninit() {
  if (!g_pZaDbEntityDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbEntityDesc);
}
void ZaDbEntity::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbEntityDesc) throw ZaError(eExtendedError);
  g_pZaDbEntityDesc = newZaRxClass(ZaDbFileLiterals::kEntityClassName, ZaDbObject::desc(), nullptr, ZaDb::kDHL_1012,
                                   0, 0, ZaString(), ZaString(), appNameChangeFunc, 0);
}

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbEntityWithGrDataPE, ZaRxObject)

// ----- Record -----
ZaDbEntityImpl::ZaDbEntityImpl() { setFlag(kModifiedGraphics, true); }

void ZaDbEntityImpl::setModified(bool value) {
  ZaDbObjectImpl::setModified(value);
  setFlag(kModifiedGraphics, value);
  if (value) m_entityFlags &= kPersistentFlags;
}

std::uint8_t* ZaDbEntityImpl::getGrDataBuffer(std::uint32_t size) {
  m_grData.resize(size);
  return size ? m_grData.asArrayPtr() : nullptr;
}

void ZaDbEntityImpl::setPropertiesFrom(const ZaDbEntityImpl* src, bool takeDatabase) {
  if (takeDatabase && src->database()) setDatabase(src->database());
  m_propertySet = src->m_propertySet;
  m_layerId = src->m_layerId;
  m_color = src->m_color;
  m_colorId = src->m_colorId;
  m_transparency = src->m_transparency;
  m_linetypeScale = src->m_linetypeScale;
  m_lineWeightIndex = src->m_lineWeightIndex;
  m_linetypeId = src->m_linetypeId;
  m_plotStyleId = src->m_plotStyleId;
  setPlotStyleNameType(src->plotStyleNameType());
  m_entityFlags = std::uint8_t(src->m_entityFlags & kPersistentFlags);
  m_materialId = src->m_materialId;
  setThickness(src->thickness());
}

void ZaDbEntityImpl::attachEntityStub(const ZaDbObjectId& prev, const ZaDbObjectId& next) {
  if (prev.isNull() && next.isNull()) {
    m_stub = nullptr;
    return;
  }
  if (m_stub.isNull()) m_stub = ZaSharedPtr<ZaEntityStub>(new ZaEntityStub);
  m_stub->prev = prev;
  m_stub->next = next;
}

ZaSharedPtr<ZaEntityStub> ZaDbEntityImpl::detachEntityStub() {
  ZaSharedPtr<ZaEntityStub> out = m_stub;
  m_stub = nullptr;
  return out;
}

ZaDbObjectId ZaDbEntityImpl::getNextEntId(const ZaDbEntity* entity) {
  ZaDbEntityImpl* r = entity ? entity->entityImpl() : nullptr;
  return r && r->hasEntityStub() ? r->m_stub->next : ZaDbObjectId();
}

ZaDbObjectId ZaDbEntityImpl::getPrevEntId(const ZaDbEntity* entity) {
  ZaDbEntityImpl* r = entity ? entity->entityImpl() : nullptr;
  return r && r->hasEntityStub() ? r->m_stub->prev : ZaDbObjectId();
}

// ----- Entity -----
ZaDbEntity::ZaDbEntity() : ZaDbObject(new ZaDbEntityImpl) {}
ZaDbEntity::ZaDbEntity(ZaDbEntityImpl* impl) : ZaDbObject(impl) {}

ZaEntityContainer* ZaDbEntity::subents(bool doSubents) const {
  return doSubents ? entityImpl()->entContainer() : nullptr;
}

namespace {
ZaSmartPtr<ZaDbColor> zaDbEntityColorObject(const ZaDbObjectId& id) {
  if (id.isNull()) return {};
  ZaSmartPtr<ZaDbObject> obj;
  if (id.openObject(obj, ZaDb::kForRead) != eOk) return {};
  return ZaDbColor::cast(obj.get());
}
}  // namespace

ZaCmColor ZaDbEntity::color() const {
  assertReadEnabled();
  if (ZaSmartPtr<ZaDbColor> c = zaDbEntityColorObject(entityImpl()->m_colorId)) return c->cmColor();
  ZaCmColor out;
  out.setColor(entityImpl()->m_color.color());
  return out;
}

ZaCmEntityColor ZaDbEntity::entityColor() const {
  assertReadEnabled();
  if (ZaSmartPtr<ZaDbColor> c = zaDbEntityColorObject(entityImpl()->m_colorId)) return c->entityColor();
  return entityImpl()->m_color;
}

std::uint16_t ZaDbEntity::colorIndex() const {
  assertReadEnabled();
  return std::uint16_t(entityImpl()->m_color.colorIndex());
}

ZaDbObjectId ZaDbEntity::colorId() const {
  assertReadEnabled();
  return entityImpl()->m_colorId;
}

ZaCmTransparency ZaDbEntity::transparency() const {
  assertReadEnabled();
  return entityImpl()->m_transparency;
}

ZaDbObjectId ZaDbEntity::layerId() const {
  assertReadEnabled();
  ZaDbEntityImpl* r = entityImpl();
  ZaDbDatabase* db = database() ? database() : r->database();
  if (!r->m_layerId.isNull() || !db) return r->m_layerId;
  ZaDbObjectId zero = db->layerIdOf(ZaDbFileLiterals::kLayerZero);
  if (zero.database() == db) r->m_layerId = zero;
  return zero;
}

ZaString ZaDbEntity::layer() const {
  ZaDbObjectId id = layerId();
  ZaDbDatabase* db = id.database();
  return db ? db->symbolNameOf(id) : ZaString();
}

ZaDbObjectId ZaDbEntity::linetypeId() const {
  assertReadEnabled();
  ZaDbEntityImpl* r = entityImpl();
  ZaDbDatabase* db = database() ? database() : r->database();
  if (!r->m_linetypeId.isNull() || !db) return r->m_linetypeId;
  ZaDbObjectId byLayer = db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer);
  if (byLayer.database() == db) r->m_linetypeId = byLayer;
  return byLayer;
}

ZaString ZaDbEntity::linetype() const {
  ZaDbObjectId id = linetypeId();
  ZaDbDatabase* db = id.database();
  return db ? db->symbolNameOf(id) : ZaString();
}

double ZaDbEntity::linetypeScale() const {
  assertReadEnabled();
  return entityImpl()->m_linetypeScale;
}

ZaDb::LineWeight ZaDbEntity::lineWeight() const {
  assertReadEnabled();
  return ZaDbUtils::lineWeightByIndex(entityImpl()->m_lineWeightIndex);
}

namespace zadb_entity {
/// The database's default material of the material flags (0 by layer, 1 by
/// block, 2 global); null for explicit materials, a drawing without
/// material records or without a named-objects dictionary to hold them.
ZaDbObjectId defaultMaterial(ZaDbDatabase* db, int flags) {
  if (flags > 2 || !ZaDbMaterial::desc() || db->getNamedObjectsDictionaryId().isNull()) return ZaDbObjectId();
  if (flags == 1) return db->byBlockMaterialId();
  return flags == 2 ? db->globalMaterialId() : db->byLayerMaterialId();
}
}  // namespace zadb_entity

int ZaDbEntityImpl::materialMode(ZaDbDatabase* db) const {
  if (m_materialId.isNull()) return materialFlags();
  if (!db) return 3;
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  if (m_materialId == ids.materialByLayer) return 0;
  if (m_materialId == ids.materialByBlock) return 1;
  return m_materialId == ids.materialGlobal ? 2 : 3;
}

ZaDbObjectId ZaDbEntity::materialId() const {
  assertReadEnabled();
  ZaDbEntityImpl* r = entityImpl();
  ZaDbDatabase* db = database() ? database() : r->database();
  if (!r->m_materialId.isNull() || !db) return r->m_materialId;
  ZaDbObjectId id = zadb_entity::defaultMaterial(db, r->materialFlags());
  if (id.database() == db) r->m_materialId = id;
  return id;
}

ZaDbObjectId ZaDbEntity::visualStyleId(VisualStyleType type) const {
  assertReadEnabled();
  if (unsigned(type) > 2) throw ZaError_InvalidIndex();
  return entityImpl()->m_visualStyleIds[type];
}

ZaDb::PlotStyleNameType ZaDbEntity::getPlotStyleNameId(ZaDbObjectId& id) const {
  assertReadEnabled();
  ZaDb::PlotStyleNameType type = entityImpl()->plotStyleNameType();
  id = type == ZaDb::kPlotStyleNameById ? entityImpl()->m_plotStyleId : ZaDbObjectId();
  return type;
}

bool ZaDbEntity::castShadows() const {
  assertReadEnabled();
  return (entityImpl()->m_entityFlags & ZaDbEntityImpl::kNoCastShadows) == 0;
}

bool ZaDbEntity::receiveShadows() const {
  assertReadEnabled();
  return (entityImpl()->m_entityFlags & ZaDbEntityImpl::kNoReceiveShadows) == 0;
}
