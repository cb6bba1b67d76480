// Layouts that count for the export, and the cross-reference tree of a
// drawing without references.
#include "CVXCadCommon.h"

namespace zaapp_layouts {
std::int32_t node_counter = 0;

bool passedOver(const std::string& name) {
  return name == "0" || name == "Defpoints" || name == "Mview" || name.find('|') != std::string::npos;
}
}  // namespace zaapp_layouts

void CVXPdfExport::retrieveLayouts(ZaDbDatabase* database, bool includeModel) {
  const layout* model = nullptr;
  std::vector<layout> all = zaAppCollectLayouts(database);
  for (const layout& l : all) {
    if (l.entityCount != 0 && (!l.isModel || includeModel)) layoutMap[l.tabOrder] = l;
    else if (l.isModel) model = &l;
  }
  if (!includeModel && layoutMap.empty() && model) layoutMap[model->tabOrder] = *model;
}

void CVXPdfExport::fillXrefRoot(ZaDbDatabase* database, const std::string& path) {
  xref node;
  const std::size_t slash = path.find_last_of("/\\");
  node.name = slash == std::string::npos ? path : path.substr(slash + 1);
  node.id = zaapp_layouts::node_counter;
  for (const std::string& name : zaAppLayerNames(database))
    if (!zaapp_layouts::passedOver(name)) node.layers.push_back(name);
  node.database = database;
  ++zaapp_layouts::node_counter;
  xrefMap[node.id] = node;
}
