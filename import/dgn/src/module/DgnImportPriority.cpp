// The drawing order of 2D elements by element and level priority.
#include <map>

#include "DgnImportContext.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/levels/ZaDgLevelTable.h"

namespace KV_DGN_IMPORT {
namespace dgnpriority {

using Priorities = std::map<std::uint32_t, std::int32_t>;

/// The level priorities of the database, read from its level table the
/// first time the run asks.
Priorities levelPriorities(ZaRxObject* database) {
  Priorities priorities;
  if (ZaDgnImportContext::getLevelPriorityMap(database, priorities)) return priorities;
  auto* dgn = dynamic_cast<ZaDgDatabase*>(database);
  ZaDgLevelTablePtr levels = dgn ? dgn->getLevelTable() : ZaDgLevelTablePtr();
  if (!levels.isNull())
    for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step())
      if (auto level = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead).get()); !level.isNull())
        priorities[level->getEntryId()] = level->getPriority();
  ZaDgnImportContext::setLevelPriorityMap(database, priorities);
  return priorities;
}

/// The key of a drawn element; 0 for one whose priority is not known, so
/// that it is still imported.
std::int64_t keyOf(const ZaDgElementId& id, const Priorities& levels) {
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  const auto* record = element.isNull() ? nullptr : dynamic_cast<const CDGElementGeneral*>(element->impl());
  if (!record || !record->getElementHeader().displayData()) return 0;
  auto level = levels.find(record->getLevelEntryId());
  return std::int64_t(record->getElementHeader().displayData()->priority) +
         1000 * std::int64_t(level == levels.end() ? 0 : level->second);
}

}  // namespace dgnpriority

std::vector<ZaDgElementId> sortElementsByPriority(const ZaArray<ZaDgElementId>& ids) {
  std::vector<ZaDgElementId> out(ids.begin(), ids.end());
  if (!currentImportContext() || !ZaDgnImportContext::getSupportPriorityFor2dElementsFlag() || out.empty())
    return out;
  // The levels of the database the elements belong to (a reference's own).
  const dgnpriority::Priorities levels = dgnpriority::levelPriorities(out.front().database());
  std::map<std::int64_t, std::vector<ZaDgElementId>> groups;
  for (const ZaDgElementId& id : out) groups[dgnpriority::keyOf(id, levels)].push_back(id);
  out.clear();
  for (const auto& [key, group] : groups) out.insert(out.end(), group.begin(), group.end());
  return out;
}

}  // namespace KV_DGN_IMPORT
