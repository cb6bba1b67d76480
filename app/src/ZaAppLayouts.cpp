// Layouts that count for the export, and the cross-reference tree of a
// drawing without references.
#include "app/CVXCadCommon.h"

namespace zaapp_layouts {
// Holds the id that the next tree node will take. fillXrefRoot reads it and then raises it, so ids
// go on rising from one call to the next unless a holder of the reference from
// zaapp_xrefs::counter() resets it.
std::int32_t node_counter = 0;
}  // namespace zaapp_layouts
namespace zaapp_xrefs {
/// The node numbers of the cross-reference tree, shared by its builders.
std::int32_t& counter() { return zaapp_layouts::node_counter; }
}  // namespace zaapp_xrefs
namespace zaapp_layouts {

// The match is exact and case-sensitive. A name containing '|' is passed over as well, because
// that sign joins a drawing's name to its layer's name, as retrieveLayers does with withPrefix.
bool passedOver(const std::string& name) {
  return name == "0" || name == "Defpoints" || name == "Mview" || name.find('|') != std::string::npos;
}
}  // namespace zaapp_layouts

void CVXPdfExport::retrieveLayouts(ZaDbDatabase* database, bool includeModel) {
  const layout* model = nullptr;
  std::vector<layout> all = zaAppCollectLayouts(database);
  for (const layout& l : all) {
    // The map is keyed by tab order, so a later layout with the same tabOrder replaces the earlier
    // one.
    if (l.entityCount != 0 && (!l.isModel || includeModel)) layoutMap[l.tabOrder] = l;
    else if (l.isModel) model = &l;
  }
  // Falls back to model space, even an empty one, when nothing else was kept, so that a drawing
  // without filled paper layouts still yields a layout.
  if (!includeModel && layoutMap.empty() && model) layoutMap[model->tabOrder] = *model;
}

void CVXPdfExport::retrieveLayers(ZaDbDatabase* database, xref& record, bool withPrefix) {
  if (!database) return;
  for (const std::string& name : zaAppLayerNames(database)) {
    if (zaapp_layouts::passedOver(name)) continue;
    record.layers.push_back(withPrefix ? record.name + "|" + name : name);
  }
}

void CVXPdfExport::remapLayerZeroName(ZaDbDatabase* database, ZaAppPdfExportParams& params) {
  const std::vector<std::string> names = zaAppLayerNames(database);
  auto taken = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  if (!taken("0")) return;
  std::string shown = "Default";
  // Tries Default, Default1, Default2 and so on until no layer has the name, so the new name for
  // layer 0 cannot merge with an existing layer.
  for (int counter = 1; taken(shown); ++counter) shown = "Default" + std::to_string(counter);
  params.layerNames["0"] = shown;
}

void CVXPdfExport::fillXrefRoot(ZaDbDatabase* database, const std::string& path, ZaAppPdfExportParams& params) {
  xref node;
  const std::size_t slash = path.find_last_of("/\\");
  node.name = slash == std::string::npos ? path : path.substr(slash + 1);
  node.id = zaapp_layouts::node_counter;
  remapLayerZeroName(database, params);
  retrieveLayers(database, node, false);
  node.database = database;
  ++zaapp_layouts::node_counter;
  xrefMap[node.id] = node;
}
