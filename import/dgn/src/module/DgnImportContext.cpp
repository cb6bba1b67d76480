// The stack of import context records and the level-to-layer lookup.
#include "DgnImportContext.h"

#include "database/database/ZaDbDatabase.h"

namespace KV_DGN_IMPORT {
namespace dgncontext {

std::vector<DgnImportContext*>& stack() {
  static std::vector<DgnImportContext*> records;
  return records;
}

}  // namespace dgncontext

DgnImportContext* currentImportContext() {
  return dgncontext::stack().empty() ? nullptr : dgncontext::stack().back();
}

void pushImportContext(DgnImportContext* context) { dgncontext::stack().push_back(context); }

void popImportContext() {
  if (!dgncontext::stack().empty()) dgncontext::stack().pop_back();
}

ZaDbObjectId layerOfLevel(std::uint32_t levelEntryId) {
  const DgnImportContext* context = currentImportContext();
  if (!context) return ZaDbObjectId();
  auto it = context->levelLayers.find(levelEntryId);
  if (it != context->levelLayers.end()) return it->second;
  return context->database ? context->database->getLayerZeroId() : ZaDbObjectId();
}

}  // namespace KV_DGN_IMPORT
