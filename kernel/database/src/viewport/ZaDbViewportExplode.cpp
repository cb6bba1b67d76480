// A viewport explodes into what it shows of model space, done by the
// entities module that the drawing library reaches by name.
#include "database/database/ZaDbEntitiesServices.h"
#include "database/viewport/ZaDbViewport.h"

ZaResult ZaDbViewport::explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const {
  return explodeGeometry(pieces, ZaArray<ZaRxClass*>());
}

ZaResult ZaDbViewport::explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces,
                                       const ZaArray<ZaRxClass*>& ignoreClipping) const {
  assertReadEnabled();
  if (objectId().isNull() || vpImpl()->isOverallVport()) return eCannotExplodeEntity;
  ZaDbEntitiesServices* services = zadbEntitiesServices();
  return services ? services->ExplodeViewportGeometry(this, ignoreClipping, pieces) : eNotImplementedYet;
}
