// Associative dimensions following their geometry.
#include "annotation/recompute/ZaDbDimAssocWatcherPEImpl.h"

#include "entities/dimensions/ZaDbDimAssoc.h"
#include "entities/dimensions/ZaDbDimension.h"

namespace ZaDbDimAssocWatcherDetail {
/// Set while an update runs: the dimension's own close and the geometry
/// opened to evaluate the references notify again.
thread_local bool t_updating = false;

struct UpdatingScope {
  UpdatingScope() { t_updating = true; }
  ~UpdatingScope() { t_updating = false; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;
};
}  // namespace ZaDbDimAssocWatcherDetail

void ZaDbDimAssocWatcherPEImpl::modified(ZaDbObject* watcher, const ZaDbObject* changed) {
  namespace d = ZaDbDimAssocWatcherDetail;
  ZaSmartPtr<ZaDbDimAssoc> assoc(watcher);
  if (d::t_updating || changed->objectId() == assoc->dimObjId() || changed->isErased()) return;
  d::UpdatingScope scope;
  ZaSmartPtr<ZaDbObject> obj;
  if (assoc->dimObjId().openObject(obj, ZaDb::kForWrite) != eOk || !obj) return;
  if (ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(obj.get())) assoc->followGeometry(dim.get());
}
