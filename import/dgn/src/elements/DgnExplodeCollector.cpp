// The explode collector: the DGN element draws through the base vectorizer
// (attributes, then world draw) and the primitives reach the kernel's
// explode handlers, which make the entities; this collector gives each one
// the symbology of the DGN drawable being drawn and keeps it.
#include "DgnExplodeCollector.h"

#include "../module/DgnImportContext.h"
#include "database/entity/ZaDbEntity.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgnimport/module/DgnProperties.h"

namespace KV_DGN_IMPORT {

ZaVNDrawObjectForExplode::ZaVNDrawObjectForExplode() = default;

ZaResult ZaVNDrawObjectForExplode::explode(const ZaDgElement* element, ZaDbDatabase* database,
                                           ZaArray<ZaRxObjectPtr>& entities) {
  if (!element) return eCannotExplodeEntity;
  setDatabase(database);
  const unsigned before = m_made.length();
  draw(element);
  if (m_made.length() == before) return eCannotExplodeEntity;
  getEntityArray(entities);
  return eOk;
}

void ZaVNDrawObjectForExplode::draw(const ZaGiDrawable* drawable) {
  if (!drawable) return;
  const auto* element = dynamic_cast<const ZaDgElement*>(drawable);
  const auto* record = element ? dynamic_cast<const CDGElementGeneral*>(element->impl()) : nullptr;
  if (!record || !record->getElementHeader().displayData()) {
    if (element) ZaGiBaseVectorizer::draw(drawable);
    else ZaGiDrawObjectForExplode::draw(drawable);
    return;
  }
  Drawn drawn;
  drawn.symbology = zadgEffectiveSymbology(*record);
  drawn.invisible = (record->getElementHeader().GetProperties() & Dgn8::kPropInvisible) != 0 ||
                    (!m_drawn.empty() && m_drawn.back().invisible);
  m_drawn.push_back(drawn);
  try {
    ZaGiBaseVectorizer::draw(drawable);
  } catch (...) {
    m_drawn.pop_back();
    throw;
  }
  m_drawn.pop_back();
}

void ZaVNDrawObjectForExplode::addEntity(const ZaSmartPtr<ZaDbEntity>& entity, bool transform) {
  if (!entity) return;
  ZaSmartPtr<ZaDbEntity> e = entity;
  const ZaGeMatrix3d m = getModelToWorldTransform();
  if (transform && !m.isEqualTo(ZaGeMatrix3d::kIdentity) && e->transformBy(m) != eOk) {
    ZaSmartPtr<ZaDbEntity> copy;
    if (entity->getTransformedCopy(m, copy) != eOk || !copy) return;
    e = copy;
  }
  setTraitsTo(e.get());
  m_made.append(ZaRxObjectPtr(e.get()));
}

void ZaVNDrawObjectForExplode::addTransformedCopy(const ZaSmartPtr<ZaDbEntity>& entity) {
  if (!entity) return;
  setTraitsTo(entity.get());
  m_made.append(ZaRxObjectPtr(entity.get()));
}

void ZaVNDrawObjectForExplode::getEntityArray(ZaArray<ZaRxObjectPtr>& pieces) const { pieces.append(m_made); }

void ZaVNDrawObjectForExplode::setTraitsTo(ZaDbEntity* entity) const {
  const Drawn none;
  const Drawn& d = m_drawn.empty() ? none : m_drawn.back();
  entity->setLayer(layerOfLevel(d.symbology.level), false, false);
  entity->setColor(dwgColorOf(d.symbology.color, d.symbology.level, trueColor()), false);
  const DgnImportContext* context = currentImportContext();
  if (context && context->properties && context->properties->lineWeights)
    entity->setLineWeight(ZaDb::LineWeight(context->properties->lineWeights->getLineWeightByDgnIndex(d.symbology.weight)),
                          false);
  if (d.invisible) entity->setVisibility(ZaDb::kInvisible, true);
}

}  // namespace KV_DGN_IMPORT
