// The drawing order of 2D elements by element and level priority.
#include <map>

#include "DgnImportContext.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/levels/ZaDgLevelTable.h"

namespace KV_DGN_IMPORT {
namespace dgnpriority {

void readLevelPriorities(DgnImportContext& context) {
  context.levelPrioritiesRead = true;
  ZaDgLevelTablePtr levels = context.dgnDatabase ? context.dgnDatabase->getLevelTable() : ZaDgLevelTablePtr();
  if (levels.isNull()) return;
  for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step())
    if (auto level = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead).get()); !level.isNull())
      context.levelPriorities[level->getEntryId()] = level->getPriority();
}

/// The key of a drawn element; 0 for one whose priority is not known, so
/// that it is still imported.
std::int64_t keyOf(const ZaDgElementId& id, const DgnImportContext& context) {
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  const auto* record = element.isNull() ? nullptr : dynamic_cast<const CDGElementGeneral*>(element->impl());
  if (!record || !record->getElementHeader().displayData()) return 0;
  auto level = context.levelPriorities.find(record->getLevelEntryId());
  return std::int64_t(record->getElementHeader().displayData()->priority) +
         1000 * std::int64_t(level == context.levelPriorities.end() ? 0 : level->second);
}

}  // namespace dgnpriority

std::vector<ZaDgElementId> sortElementsByPriority(const ZaArray<ZaDgElementId>& ids) {
  std::vector<ZaDgElementId> out(ids.begin(), ids.end());
  DgnImportContext* context = currentImportContext();
  if (!context || !ZaDgnImportContext::getSupportPriorityFor2dElementsFlag() || out.empty())
    return out;
  if (!context->levelPrioritiesRead) dgnpriority::readLevelPriorities(*context);
  std::map<std::int64_t, std::vector<ZaDgElementId>> groups;
  for (const ZaDgElementId& id : out) groups[dgnpriority::keyOf(id, *context)].push_back(id);
  out.clear();
  for (const auto& [key, group] : groups) out.insert(out.end(), group.begin(), group.end());
  return out;
}

}  // namespace KV_DGN_IMPORT
