// The explode services of the entities module, each through its explode
// vectorizer.
#include "database/entity/ZaDbBlockReference.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"
#include "entities/explode/ZaGiDrawObjectForExplodeAsR12.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"

// A null entity gives eNullObjectPointer and leaves `pieces` as it was; otherwise the result is
// the vectorizer's own.
ZaResult ZaDbEntitiesModule::Explode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces) {
  return entity ? exExplode(entity, pieces) : eNullObjectPointer;
}

ZaResult ZaDbEntitiesModule::ExplodeBlockRefGeometry(const ZaDbBlockReference* ref, ZaArray<ZaRxObjectPtr>& pieces) {
  return ref ? exExplodeBlockRefGeometry(ref, pieces) : eNullObjectPointer;
}

// Objects of the classes in `ignoreClipping` are a matter for the vectorizer; the list is passed
// on unchanged, and only the viewport is tested here.
ZaResult ZaDbEntitiesModule::ExplodeViewportGeometry(const ZaDbViewport* viewport,
                                                     const ZaArray<ZaRxClass*>& ignoreClipping,
                                                     ZaArray<ZaRxObjectPtr>& pieces) {
  return viewport ? exExplodeViewportGeometry(viewport, ignoreClipping, pieces) : eNullObjectPointer;
}

// Returns nothing, so a null entity can't be told from one that gave no pieces: in both cases
// `pieces` gains nothing.
void ZaDbEntitiesModule::ExplodeAsR12(const ZaDbEntity* entity, const ZaGeDoubleArray& deviations,
                                      ZaArray<ZaRxObjectPtr>& pieces) {
  if (entity) exExplodeAsR12(entity, deviations, pieces);
}
