// Selection filters: what decides, entity by entity, whether an entity may
// enter a selection set, and how a filter argument becomes one.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxObject.h"

class ZaDbDatabase;

/// A judge of entities.
class ZaDbSelectionFilter : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSelectionFilter);
  virtual bool accept(const ZaDbObjectId& id) const = 0;
};

using ZaDbSelectionFilterPtr = ZaSmartPtr<ZaDbSelectionFilter>;

/// The filter of a filter argument: a result-buffer chain becomes a new
/// parametrized filter and writes its space to search (0 none, 1 model,
/// 2 paper, 3 both) to `space`; a parametrized filter writes its own; a
/// selection filter is used as it is; null gives null. Any other object:
/// ZaError_NotThatKindOfClass.
ZaDbSelectionFilterPtr selectionFilter(ZaDbDatabase* db, ZaRxObject* filter, int& space);
ZaDbSelectionFilterPtr selectionFilter(ZaDbDatabase* db, ZaRxObject* filter);
