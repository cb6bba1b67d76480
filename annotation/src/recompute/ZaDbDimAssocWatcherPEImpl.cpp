// Associative dimensions following their geometry.
#include "annotation/recompute/ZaDbDimAssocWatcherPEImpl.h"

#include "entities/dimensions/ZaDbDimAssoc.h"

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
  assoc->updateDimension(true, false);
}
