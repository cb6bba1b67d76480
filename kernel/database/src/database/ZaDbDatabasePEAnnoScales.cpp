// The annotation scales of an object for the graphics system: the contexts
// of its annotation-scale data, as one sorted set with the default.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gi/vectorizer/GiAnnoScaleSet.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/object/ZaDbObjectImpl.h"

namespace zadb_peannoscales {
/// The annotation-scale store of `object`; null when it has none.
ZaDbContextDataSubManager* annoScaleStore(const ZaDbObject* object) {
  const ZaDbObjectImpl* impl = object ? ZaDbSystemInternals::getImpl(object) : nullptr;
  ZaDbObjectContextDataManager* manager = impl ? impl->contextDataManager() : nullptr;
  return manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
}
}  // namespace zadb_peannoscales

// Returns false with `set` untouched when the id gives no object or the object has no scale store.
// A store without usable entries still returns true, with an empty list and a null `further`.
bool ZaDbDatabasePE::getAnnoScaleSet(ZaDbStub* id, ZaGiAnnoScaleSet& set) {
  ZaRxObjectPtr opened = openObject(id);
  auto* object = dynamic_cast<ZaDbObject*>(opened.get());
  ZaDbContextDataSubManager* store = zadb_peannoscales::annoScaleStore(object);
  if (!store) return false;
  std::vector<std::intptr_t> scales;
  std::intptr_t further = 0;
  bool defaultSeen = false;
  for (const ZaDbContextDataSubManager::Entry& entry : store->entries()) {
    const ZaDbObjectContextData* data = entry.second.get();
    const ZaDbObjectContext* context = data ? data->context() : nullptr;
    // An entry without data or without a context has no identifier to report, so it is left out of
    // both results.
    if (!context) continue;
    scales.push_back(context->uniqueIdentifier());
    // The first default entry decides `further`; a later one marked default is still listed among
    // the scales but does not replace it.
    if (defaultSeen || !data->isDefaultContextData()) continue;
    further = context->uniqueIdentifier();
    defaultSeen = true;
  }
  // Ordering by the identifier's numeric value makes the result independent of the order of the
  // store's entries. Equal identifiers are not merged.
  std::sort(scales.begin(), scales.end());
  set.scales.clear();
  for (std::intptr_t scale : scales) set.scales.push_back(reinterpret_cast<ZaDbStub*>(scale));
  set.further = reinterpret_cast<ZaDbStub*>(further);
  return true;
}
