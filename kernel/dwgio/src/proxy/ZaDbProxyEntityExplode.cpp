// A proxy entity explodes into what its stored graphics draw: the entities
// module draws it for explode and turns the primitives into entities.
#include "database/database/ZaDbEntitiesServices.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"

ZaResult ZaDbProxyEntity::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaDbEntitiesServices* services = zadbEntitiesServices();
  return services ? services->Explode(this, pieces) : eNotImplementedYet;
}
