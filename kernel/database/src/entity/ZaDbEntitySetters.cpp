// Property setters of the entity base, the copy of properties between
// entities and the database defaults.
#include "database/objects/ZaDbColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/filing/ZaDbDxfLoadResolver.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_entsetters {
/// Whether `id` opens as a hidden layer.
bool layerIsHidden(const ZaDbObjectId& id) {
  // A null id, one that does not open and one of another class all count as not hidden, so
  // setLayer does not refuse them on this ground.
  if (id.isNull()) return false;
  ZaSmartPtr<ZaDbObject> obj;
  if (id.openObject(obj, ZaDb::kForRead) != eOk) return false;
  ZaDbLayerTableRecord* layer = ZaDbLayerTableRecord::cast(obj.get());
  return layer && layer->isHidden();
}

/// Colour-dependent plot styles (PSTYLEMODE on) refuse named plot styles.
bool colorDependentPlotStyles(const ZaDbDatabase* db) { return db && ZaDbDatabaseImpl::getImpl(db)->getPSTYLEMODE(); }
}  // namespace zadb_entsetters

ZaResult ZaDbEntity::setColor(const ZaCmColor& color, bool doSubents) {
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  // The colour must be in place before the name is resolved: the resolver builds a missing
  // dictionary entry from m_color, and keeps an existing one only if its colour equals m_color.
  r->m_color = color.entityColor();
  r->m_colorId.setNull();
  // The resolver returns at once for a key without '$', which leaves the id at the null set above.
  if (!color.colorName().isEmpty()) ColorNameDxfLoadResolver::resolve(r, color.getDictionaryKey());
  r->markSet(ZaDbEntityImpl::kColorSet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsColor(color);
  return eOk;
}

ZaResult ZaDbEntity::setColorIndex(std::uint16_t index, bool doSubents) {
  // 257 is the highest index accepted, and the test comes before the entity is touched.
  if (index > 257) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  r->m_color.setColorIndex(std::int16_t(index));
  r->m_colorId.setNull();
  // Index 257 does not count as a choice of colour, so a later setDatabaseDefaults still puts the
  // current colour in its place. 0 and 256 do count.
  if (index != 257) r->markSet(ZaDbEntityImpl::kColorSet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsColorIndex(index);
  return eOk;
}

ZaResult ZaDbEntity::setColorId(const ZaDbObjectId& id, bool doSubents) {
  ZaSmartPtr<ZaDbColor> color;
  if (!id.isNull()) {
    // Opened before anything is written, so an id that does not open or is of the wrong class
    // throws and leaves the entity unchanged.
    ZaSmartPtr<ZaDbObject> obj = id.safeOpenObject();
    color = obj;  // throws ZaError_NotThatKindOfClass for another class
  }
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  r->m_colorId = id;
  // A null id only cuts the link to the colour object; the colour value stays.
  if (color) r->m_color = color->entityColor();
  r->markSet(ZaDbEntityImpl::kColorSet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsColorId(id);
  return eOk;
}

ZaResult ZaDbEntity::setTransparency(const ZaCmTransparency& value, bool doSubents) {
  assertWriteEnabled();
  entityImpl()->m_transparency = value;
  // Marks the value as chosen, which keeps takeCurrentValues from replacing it with the drawing's
  // current one. The colour, linetype scale and lineweight setters do the same with their own
  // flags.
  entityImpl()->markSet(ZaDbEntityImpl::kTransparencySet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsTransparency(value);
  return eOk;
}

// Reports a missing database or an unknown name by result code, whereas the linetype and material
// overloads by name throw.
ZaResult ZaDbEntity::setLayer(const ZaString& name, bool doSubents, bool allowHidden) {
  ZaDbDatabase* db = database();
  if (!db) return eNoDatabase;
  ZaDbObjectId id = db->layerIdOf(name);
  if (id.isNull()) return eKeyNotFound;
  return setLayer(id, doSubents, allowHidden);
}

ZaResult ZaDbEntity::setLayer(const ZaDbObjectId& id, bool doSubents, bool allowHidden) {
  // Both layers are tested: without allowHidden an entity can neither enter a hidden layer nor
  // leave one.
  if (!allowHidden && (zadb_entsetters::layerIsHidden(entityImpl()->m_layerId) || zadb_entsetters::layerIsHidden(id)))
    return eHiddenLayerNotAllowed;
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  r->m_layerId = id;
  // An entity with no database takes over that of its layer, so the lookups that fall back to the
  // impl's database work before it is added to a drawing. The linetype and material setters do
  // likewise.
  if (!r->database() && !database()) r->setDatabase(id.database());
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsLayer(id);
  return eOk;
}

ZaResult ZaDbEntity::setLinetype(const ZaString& name, bool doSubents) {
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbObjectId id = db->linetypeIdOf(name);
  if (id.isNull()) throw ZaError(eInvalidSymbolTableName);
  return setLinetype(id, doSubents);
}

ZaResult ZaDbEntity::setLinetype(const ZaDbObjectId& id, bool doSubents) {
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  // No property flag is set for layer, linetype and material: a null id is itself the sign that
  // takeCurrentValues has to fill them in.
  r->m_linetypeId = id;
  if (!r->database() && !database()) r->setDatabase(id.database());
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsLinetype(id);
  return eOk;
}

ZaResult ZaDbEntity::setMaterial(const ZaDbObjectId& id, bool doSubents) {
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  r->m_materialId = id;
  if (!r->database() && !database()) r->setDatabase(id.database());
  // Null with flags 0 is what the round-trip save reads as ByLayer; a real id gets 3.
  r->setMaterialFlags(id.isNull() ? 0 : 3);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsMaterial(id);
  return eOk;
}

ZaResult ZaDbEntity::setVisualStyle(const ZaDbObjectId& id, VisualStyleType type, bool doSubents) {
  // The unsigned cast catches negative values as well: -1 becomes a huge number. Only 0, 1 and 2
  // may index the style array.
  if (unsigned(type) > 2) return eInvalidIndex;
  assertWriteEnabled();
  entityImpl()->m_visualStyleIds[type] = id;
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsVisualStyle(id, type);
  return eOk;
}

ZaResult ZaDbEntity::setLinetypeScale(double scale, bool doSubents) {
  assertWriteEnabled();
  entityImpl()->m_linetypeScale = scale;
  entityImpl()->markSet(ZaDbEntityImpl::kLinetypeScaleSet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsLinetypeScale(scale);
  return eOk;
}

ZaResult ZaDbEntity::setLineWeight(ZaDb::LineWeight weight, bool doSubents) {
  assertWriteEnabled();
  // The entity stores an index and not the weight itself; takeCurrentValues has to convert in the
  // same way.
  entityImpl()->m_lineWeightIndex = std::uint8_t(ZaDbUtils::lineWeightIndex(weight));
  entityImpl()->markSet(ZaDbEntityImpl::kLineWeightSet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsLineWeight(weight);
  return eOk;
}

ZaResult ZaDbEntity::setPlotStyleName(ZaDb::PlotStyleNameType type, const ZaDbObjectId& id, bool doSubents) {
  if (zadb_entsetters::colorDependentPlotStyles(database() ? database() : entityImpl()->database()))
    return ePlotStyleInColorDependentMode;
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  // The other types leave the old id in place, so read the type before relying on m_plotStyleId.
  if (type == ZaDb::kPlotStyleNameById) r->m_plotStyleId = id;
  r->setPlotStyleNameType(type);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsPlotStyleName(type, id);
  return eOk;
}

void ZaDbEntity::setCastShadows(bool value) {
  assertWriteEnabled();
  // The bit means "no shadow", hence the negation: setCastShadows(true) clears it, and an entity
  // with both shadow bits at 0 casts and receives shadows.
  ZaDbEntityImpl::setBits(entityImpl()->m_entityFlags, ZaDbEntityImpl::kNoCastShadows, !value);
}

void ZaDbEntity::setReceiveShadows(bool value) {
  assertWriteEnabled();
  ZaDbEntityImpl::setBits(entityImpl()->m_entityFlags, ZaDbEntityImpl::kNoReceiveShadows, !value);
}

void ZaDbEntity::setPropertiesFrom(const ZaDbEntity* source, bool doSubents) {
  assertWriteEnabled();
  source->assertReadEnabled();
  entityImpl()->setPropertiesFrom(source->entityImpl(), true);
  // Contained entities take the properties from the source itself and not from this entity.
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsPropertiesFrom(source);
}

void ZaDbEntity::setDatabaseDefaults(ZaDbDatabase* db, bool doSubents) {
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  ZaDbDatabase* own = database() ? database() : r->database();
  // An entity that already belongs to a database refuses a different one, but a null db is
  // accepted and means its own.
  if (own && db && db != own) throw ZaError(eWrongDatabase);
  if (!own && !db) throw ZaError(eNoDatabase);
  ZaDbDatabase* use = own ? own : db;
  // Must come before takeCurrentValues: if the current colour is a named one, setColor looks up
  // its dictionary entry through the impl's database.
  r->setDatabase(use);
  takeCurrentValues(use);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsDatabaseDefaults(use);
  // Called last, so an override finds the common properties already filled in.
  subSetDatabaseDefaults(use, doSubents);
}

void ZaDbEntity::takeCurrentValues(ZaDbDatabase* db) {
  ZaDbEntityImpl* r = entityImpl();
  const ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db);
  // From here on a property takes the current value only if it is still unset, shown by a null id
  // or by a missing property flag.
  if (r->m_layerId.isNull()) r->m_layerId = h->getCLAYER();
  if (r->m_linetypeId.isNull()) r->m_linetypeId = h->getCELTYPE();
  if (r->m_materialId.isNull()) r->m_materialId = h->getCMATERIAL();
  // Goes through setColor so that a named current colour also gets its colour object. Subentities
  // are left out, as setDatabaseDefaults passes on to them separately.
  if (!r->propertySet(ZaDbEntityImpl::kColorSet)) setColor(h->getCECOLOR(), false);
  if (!r->propertySet(ZaDbEntityImpl::kLinetypeScaleSet)) r->m_linetypeScale = h->getCELTSCALE();
  if (!r->propertySet(ZaDbEntityImpl::kLineWeightSet))
    r->m_lineWeightIndex = std::uint8_t(ZaDbUtils::lineWeightIndex(h->getCELWEIGHT()));
  if (!r->propertySet(ZaDbEntityImpl::kPlotStyleSet))
    r->setPlotStyleNameType(ZaDb::PlotStyleNameType(h->getCEPSNTYPE()));
  if (r->m_plotStyleId.isNull()) r->m_plotStyleId = h->getCEPSNID();
  r->setInvisible(false);
  // Unlike most values here, visibility and shadows are overwritten without a test. Only the low
  // two bits change: flags 0x0D with a CSHADOW of 2 become 0x0E.
  r->m_entityFlags = std::uint8_t((r->m_entityFlags & ~3) | (h->getCSHADOW() & 3));
  if (!r->propertySet(ZaDbEntityImpl::kThicknessSet)) r->setThickness(h->getTHICKNESS());
  if (!r->propertySet(ZaDbEntityImpl::kTransparencySet)) r->m_transparency = h->getCETRANSPARENCY();
}
