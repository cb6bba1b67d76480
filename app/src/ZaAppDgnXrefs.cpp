// The reference records of a DGN input: the imported drawing's used layers
// grouped by the reference file their names carry, and the nodes of the
// cross-reference tree made from them.
#include <set>

#include "app/CVXCadCommon.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"

namespace zaapp_xrefs {
extern std::int32_t& counter();
}  // namespace zaapp_xrefs

namespace zaapp_dgn_xrefs {

/// The layers entities of any block use, layer "0" and the current layer.
std::set<ZaDbObjectId> usedLayers(ZaDbDatabase* database) {
  std::set<ZaDbObjectId> used = {database->getLayerZeroId(), database->getCLAYER()};
  auto blocks = ZaDbSymbolTable::cast(database->getBlockTableId().openObject(ZaDb::kForRead).get());
  if (!blocks) return used;
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    auto block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (!block) continue;
    for (auto entity = block->newIterator(); !entity->done(); entity->step())
      if (ZaSmartPtr<ZaDbEntity> e = entity->entity()) used.insert(e->layerId());
  }
  return used;
}

dgnxref& recordNamed(std::vector<dgnxref>& records, const std::string& name) {
  for (dgnxref& record : records)
    if (record.name == name) return record;
  records.push_back(dgnxref{name, {}});
  return records.back();
}

}  // namespace zaapp_dgn_xrefs

bool CVXPdfExport::initDGNXRefLayers(ZaDbDatabase* database, const std::string& baseName, bool adopted) {
  if (!database) return adopted;
  // The layer table has no usage scan of its own: the entities tell.
  const std::set<ZaDbObjectId> used = zaapp_dgn_xrefs::usedLayers(database);
  auto layers = ZaDbSymbolTable::cast(database->getLayerTableId().openObject(ZaDb::kForRead).get());
  if (!layers) return adopted;
  if (!adopted) dgnXrefs.push_back(dgnxref{baseName, {}});
  for (auto it = layers->newIterator(); !it->done(); it->step()) {
    auto layer = ZaDbLayerTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (!layer || !used.count(layer->objectId())) continue;
    const std::string name = zaAppUtf8(layer->getName());
    if (name.find("Defpoints") != std::string::npos || name.find("Mview") != std::string::npos) continue;
    if (!adopted) {
      dgnXrefs.back().layers.push_back(name);
      continue;
    }
    const std::size_t bar = name.rfind('|');
    if (bar != std::string::npos) zaapp_dgn_xrefs::recordNamed(dgnXrefs, name.substr(0, bar)).layers.push_back(name);
  }
  return adopted;
}

void CVXPdfExport::addDgnXRef(const dgnxref& record, std::int32_t level, std::int32_t parent) {
  xref node;
  node.name = record.name;
  node.level = level;
  node.parent = parent;
  node.id = zaapp_xrefs::counter()++;
  node.layers = record.layers;
  xrefMap[node.id] = node;
}
