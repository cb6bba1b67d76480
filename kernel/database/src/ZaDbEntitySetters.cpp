// Property setters of the entity base, the copy of properties between
// entities and the database defaults.
#include "ZaDbColor.h"
#include "ZaDbDatabase.h"
#include "ZaDbDxfLoadResolver.h"
#include "ZaDbEntity.h"
#include "ZaDbEntityContainer.h"
#include "ZaDbFileLiterals.h"
#include "ZaError.h"

ZaResult ZaDbEntity::setColor(const ZaCmColor& color, bool doSubents) {
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  r->m_color = color.entityColor();
  r->m_colorId.setNull();
  if (!color.colorName().isEmpty()) ColorNameDxfLoadResolver::resolve(r, color.getDictionaryKey());
  r->markSet(ZaDbEntityImpl::kColorSet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsColor(color);
  return eOk;
}

ZaResult ZaDbEntity::setColorIndex(std::uint16_t index, bool doSubents) {
  if (index > 257) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  r->m_color.setColorIndex(std::int16_t(index));
  r->m_colorId.setNull();
  if (index != 257) r->markSet(ZaDbEntityImpl::kColorSet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsColorIndex(index);
  return eOk;
}

ZaResult ZaDbEntity::setColorId(const ZaDbObjectId& id, bool doSubents) {
  ZaSmartPtr<ZaDbColor> color;
  if (!id.isNull()) {
    ZaSmartPtr<ZaDbObject> obj = id.safeOpenObject();
    color = obj;  // throws ZaError_NotThatKindOfClass for another class
  }
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  r->m_colorId = id;
  if (color) r->m_color = color->entityColor();
  r->markSet(ZaDbEntityImpl::kColorSet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsColorId(id);
  return eOk;
}

ZaResult ZaDbEntity::setTransparency(const ZaCmTransparency& value, bool doSubents) {
  assertWriteEnabled();
  entityImpl()->m_transparency = value;
  entityImpl()->markSet(ZaDbEntityImpl::kTransparencySet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsTransparency(value);
  return eOk;
}

ZaResult ZaDbEntity::setLayer(const ZaString& name, bool doSubents, bool allowHidden) {
  ZaDbDatabase* db = database();
  if (!db) return eNoDatabase;
  ZaDbObjectId id = db->layerIdOf(name);
  if (id.isNull()) return eKeyNotFound;
  return setLayer(id, doSubents, allowHidden);
}

ZaResult ZaDbEntity::setLayer(const ZaDbObjectId& id, bool doSubents, bool) {
  // TODO-INTEGRATION: hidden layers are refused (eHiddenLayerNotAllowed)
  // once layer records exist.
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  r->m_layerId = id;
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
  r->setMaterialFlags(id.isNull() ? 0 : 3);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsMaterial(id);
  return eOk;
}

ZaResult ZaDbEntity::setVisualStyle(const ZaDbObjectId& id, VisualStyleType type, bool doSubents) {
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
  entityImpl()->m_lineWeightIndex = std::uint8_t(ZaDbUtils::lineWeightIndex(weight));
  entityImpl()->markSet(ZaDbEntityImpl::kLineWeightSet);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsLineWeight(weight);
  return eOk;
}

ZaResult ZaDbEntity::setPlotStyleName(ZaDb::PlotStyleNameType type, const ZaDbObjectId& id, bool doSubents) {
  // TODO-INTEGRATION: colour-dependent plot style mode (PSTYLEMODE) refuses
  // with ePlotStyleInColorDependentMode once header variables land.
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  if (type == ZaDb::kPlotStyleNameById) r->m_plotStyleId = id;
  r->setPlotStyleNameType(type);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsPlotStyleName(type, id);
  return eOk;
}

void ZaDbEntity::setCastShadows(bool value) {
  assertWriteEnabled();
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
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsPropertiesFrom(source);
}

namespace {
/// The current-value header variables a new entity takes.
/// TODO-INTEGRATION: read from the database's header variables (CLAYER,
/// CELTYPE, CMATERIAL, CECOLOR, CELTSCALE, CELWEIGHT, CEPSNTYPE, CEPSNID,
/// CSHADOW, THICKNESS, CETRANSPARENCY) once they land; these are their
/// defaults.
struct ZaDbEntityCurrentValues {
  ZaDbObjectId layer, linetype, material, plotStyle;
  ZaCmColor color{ZaCmEntityColor::kByLayer};
  double linetypeScale = 1.0;
  ZaDb::LineWeight lineWeight = ZaDb::kLnWtByLayer;
  ZaDb::PlotStyleNameType plotStyleType = ZaDb::kPlotStyleNameByLayer;
  std::uint8_t shadows = 0;
  double thickness = 0.0;
  ZaCmTransparency transparency;
};

ZaDbEntityCurrentValues zaDbEntityCurrentValues(ZaDbDatabase* db) {
  ZaDbEntityCurrentValues v;
  v.layer = db->layerIdOf(ZaDbFileLiterals::kLayerZero);
  v.linetype = db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer);
  return v;
}
}  // namespace

void ZaDbEntity::setDatabaseDefaults(ZaDbDatabase* db, bool doSubents) {
  assertWriteEnabled();
  ZaDbEntityImpl* r = entityImpl();
  ZaDbDatabase* own = database() ? database() : r->database();
  if (own && db && db != own) throw ZaError(eWrongDatabase);
  if (!own && !db) throw ZaError(eNoDatabase);
  ZaDbDatabase* use = own ? own : db;
  r->setDatabase(use);
  ZaDbEntityCurrentValues v = zaDbEntityCurrentValues(use);
  if (r->m_layerId.isNull()) r->m_layerId = v.layer;
  if (r->m_linetypeId.isNull()) r->m_linetypeId = v.linetype;
  if (r->m_materialId.isNull()) r->m_materialId = v.material;
  if (!r->propertySet(ZaDbEntityImpl::kColorSet)) setColor(v.color, false);
  if (!r->propertySet(ZaDbEntityImpl::kLinetypeScaleSet)) r->m_linetypeScale = v.linetypeScale;
  if (!r->propertySet(ZaDbEntityImpl::kLineWeightSet)) r->m_lineWeightIndex = std::uint8_t(ZaDbUtils::lineWeightIndex(v.lineWeight));
  if (!r->propertySet(ZaDbEntityImpl::kPlotStyleSet)) r->setPlotStyleNameType(v.plotStyleType);
  if (r->m_plotStyleId.isNull()) r->m_plotStyleId = v.plotStyle;
  r->setInvisible(false);
  r->m_entityFlags = std::uint8_t((r->m_entityFlags & ~3) | (v.shadows & 3));
  if (!r->propertySet(ZaDbEntityImpl::kThicknessSet)) r->setThickness(v.thickness);
  if (!r->propertySet(ZaDbEntityImpl::kTransparencySet)) r->m_transparency = v.transparency;
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsDatabaseDefaults(use);
  subSetDatabaseDefaults(use, doSubents);
}
