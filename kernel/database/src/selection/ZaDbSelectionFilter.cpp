// The selection filter base and the turning of a filter argument into a
// filter.
#include "database/selection/ZaDbSelectionFilter.h"

#include "database/object/ZaResBuf.h"
#include "database/selection/ZaDbParametrizedSFilter.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Turns a caller's argument into a filter: null means no filter, a result buffer chain is wrapped
// in a new parametrized filter, and an object that is already a filter is passed through. Anything
// else throws.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbSelectionFilter, ZaRxObject)

ZaDbSelectionFilterPtr selectionFilter(ZaDbDatabase* db, ZaRxObject* filter, int& space) {
  if (!filter) return ZaDbSelectionFilterPtr();
  if (ZaResBuf* chain = dynamic_cast<ZaResBuf*>(filter)) {
    ZaSmartPtr<ZaDbParametrizedSFilter> made = ZaDbParametrizedSF::createObject(chain, db);
    space = made->spaceToSearch();
    return ZaDbSelectionFilterPtr(made.get());
  }
  // space is written only for a chain or a parametrized filter, so the caller must set it
  // beforehand.
  if (auto* parametrized = dynamic_cast<ZaDbParametrizedSFilter*>(filter)) space = parametrized->spaceToSearch();
  auto* judge = dynamic_cast<ZaDbSelectionFilter*>(filter);
  if (!judge) throw ZaError_NotThatKindOfClass(filter->isA(), ZaDbSelectionFilter::desc());
  return ZaDbSelectionFilterPtr(judge);
}

ZaDbSelectionFilterPtr selectionFilter(ZaDbDatabase* db, ZaRxObject* filter) {
  int space = 0;
  return selectionFilter(db, filter, space);
}
