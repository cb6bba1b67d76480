// The entity's deferred DXF tasks: a named colour's colour object and a
// layer that the file names but does not define.
#include "database/filing/ZaDbDxfLoadResolver.h"

#include "database/root/ZaAuditInfo.h"
#include "database/object/ZaCmColor.h"
#include "database/objects/ZaDbColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbEntity.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTables.h"

void DxfLoadResolver::addResolver(DxfLoadResolver* resolver, ZaDbDxfFiler* filer) {
  if (!resolver) return;
  auto* queue = filer ? dynamic_cast<ZaDbDxfResolverQueue*>(filer->controller()) : nullptr;
  if (queue) {
    queue->addResolver(resolver);
    return;
  }
  ZaSmartPtr<DxfLoadResolver> keep(resolver);
  resolver->m_filer = filer;
  resolver->resolve();
}

// ----- Named colours -----
ZaSmartPtr<ColorNameDxfLoadResolver> ColorNameDxfLoadResolver::createObject(const ZaDbObjectId& entity,
                                                                           const ZaString& key) {
  ZaSmartPtr<ColorNameDxfLoadResolver> resolver = ZaRxObjectImpl<ColorNameDxfLoadResolver>::createObject();
  resolver->m_entity = entity;
  resolver->m_key = key;
  return resolver;
}

void ColorNameDxfLoadResolver::resolve() {
  if (m_entity.isNull() || m_entity.isErased()) return;
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(m_entity.openObject(ZaDb::kForWrite).get());
  if (entity) resolve(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity.get())), m_key);
}

void ColorNameDxfLoadResolver::resolve(ZaDbEntityImpl* entity, const ZaString& key) {
  if (!entity || key.find(L'$') < 0) return;
  ZaDbObjectId id = colorId(entity->database(), key, &entity->m_color);
  ZaSmartPtr<ZaDbColor> color = ZaDbColor::cast(id.openObject(ZaDb::kForRead).get());
  if (color && color->entityColor() == entity->m_color)
    entity->m_colorId = id;
  else
    entity->m_colorId.setNull();
}

ZaDbObjectId ColorNameDxfLoadResolver::colorId(ZaDbDatabase* db, const ZaString& key, const ZaCmEntityColor* color) {
  // A drawing read without its named-objects dictionary has no place for one.
  if (!db || db->getNamedObjectsDictionaryId().isNull()) return ZaDbObjectId();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getColorDictionaryId(color != nullptr).openObject(ZaDb::kForRead).get());
  if (!dict) return ZaDbObjectId();
  ZaDbObjectId id = dict->getAt(key);
  if (!id.isNull() || !color || !color->isByColor()) return id;
  dict->upgradeOpen();
  ZaSmartPtr<ZaDbColor> entry = ZaDbColor::createObject();
  ZaCmColor value;
  value.setColor(color->color());
  value.setNamesFromDictionaryKey(key);
  entry->setColor(value);
  db->addZaDbObject(entry.get(), dict->objectId());
  return dict->setAt(key, entry.get());
}

// ----- Layers named but not defined -----
ZaSmartPtr<MissingLayerReferenceResolver> MissingLayerReferenceResolver::createObject(const ZaDbObjectId& entity,
                                                                                     const ZaString& name) {
  ZaSmartPtr<MissingLayerReferenceResolver> resolver = ZaRxObjectImpl<MissingLayerReferenceResolver>::createObject();
  resolver->m_entity = entity;
  resolver->m_name = name;
  return resolver;
}

namespace zadb_entity_resolvers {
/// The layer of `name` in `db`, made when the table has none; a recovering
/// load (the filer carries an audit) takes the name unchecked. Without one,
/// a name a layer may not hold (a damaged file) is repaired, as the readers
/// repair record names, and the entities naming it share the repaired layer.
ZaDbObjectId zaDbResolverLayer(ZaDbDatabase* db, const ZaString& name, bool recovering) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  if (!table) return ZaDbObjectId();
  ZaDbObjectId id = table->getAt(name);
  if (!id.isNull()) return id;
  ZaString valid = name;
  if (!recovering && ZaDbSymUtil::repairSymbolName(valid, name, db, false, L'_', false) != eOk)
    return db->getLayerZeroId();
  if (valid != name && !(id = table->getAt(valid)).isNull()) return id;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  if (recovering) {
    layer->layerImpl()->setKeyName(name);
  } else {
    // The repair checks a bounded head of the name; a longer name the
    // record still refuses gives layer "0", as a name beyond repair does.
    try {
      layer->setName(valid);
    } catch (const ZaError& e) {
      if (e.code() != eInvalidSymbolTableName) throw;
      return db->getLayerZeroId();
    }
  }
  table->upgradeOpen();
  return table->add(layer.get());
}
}  // namespace zadb_entity_resolvers

void MissingLayerReferenceResolver::resolve() {
  if (m_entity.isNull() || m_entity.isErased()) return;
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(m_entity.openObject(ZaDb::kForWrite).get());
  ZaDbDatabase* db = filer() && filer()->database() ? filer()->database() : m_entity.database();
  if (!entity || !db) return;
  bool recovering = filer() && filer()->getAuditInfo();
  ZaDbObjectId layer = zadb_entity_resolvers::zaDbResolverLayer(db, m_name, recovering);
  if (!layer.isNull()) entity->setLayer(layer, true, false);
}
