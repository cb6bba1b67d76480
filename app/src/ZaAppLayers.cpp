// Layer adjustments before the export: plottable, frozen, prefixed and
// erased layers.
#include "app/CVXCadCommon.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaPrintConsole.h"

namespace zaapp_layer_ops {

/// Opens the layer table for write and calls `visit` with every layer that
/// is not erased, each opened for write.
template <class Visit>
void forEachLayer(ZaDbDatabase* database, Visit visit) {
  ZaSmartPtr<ZaDbObject> object;
  if (database->getLayerTableId().openObject(object, ZaDb::kForWrite) != eOk) throw ZaError(eNullObjectPointer);
  auto* table = dynamic_cast<ZaDbSymbolTable*>(object.get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForWrite);
    if (auto* layer = dynamic_cast<ZaDbLayerTableRecord*>(record.get())) visit(*layer);
  }
}

bool fixedName(const std::string& name) {
  return name == "0" || name == "Defpoints" || name == "Mview" || name.find('|') != std::string::npos;
}

/// How many model-space entities lie on the layer `name`.
std::size_t modelEntitiesOn(ZaDbDatabase* database, const ZaString& name) {
  ZaSmartPtr<ZaDbObject> object;
  if (database->modelSpaceId().openObject(object, ZaDb::kForRead) != eOk) return 0;
  auto* block = dynamic_cast<ZaDbBlockTableRecord*>(object.get());
  std::size_t n = 0;
  if (!block) return n;
  for (auto it = block->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbEntity> e = it->entity(); e && e->layer() == name) ++n;
  return n;
}

}  // namespace zaapp_layer_ops

void CVXPdfExport::enableNonPlottableLayers(ZaDbDatabase* database) {
  zaapp_layer_ops::forEachLayer(database, [](ZaDbLayerTableRecord& layer) {
    if (layer.isPlottable()) return;
    layer.setIsPlottable(true);
    if (!layer.isPlottable())
      out_warnings.push_back("Warning: Unable to change the Plottable (printable) property for layer '" +
                             zaAppUtf8(layer.getName()) + "' from false to true.");
  });
}

void CVXPdfExport::freezeOffLayers(ZaDbDatabase* database) {
  zaapp_layer_ops::forEachLayer(database, [](ZaDbLayerTableRecord& layer) {
    if (layer.isOff() && !layer.isFrozen()) layer.setIsFrozen(true);
  });
}

void CVXPdfExport::renameLayers(ZaDbDatabase* database, const std::string& prefix) {
  if (!database) return;
  try {
    zaapp_layer_ops::forEachLayer(database, [&prefix](ZaDbLayerTableRecord& layer) {
      const std::string name = zaAppUtf8(layer.getName());
      if (zaapp_layer_ops::fixedName(name)) return;
      try {
        layer.setName(zaAppWide(prefix + "|" + name));
      } catch (const ZaError& e) {
        zaPrintConsoleString(L"Error: %ls", e.description().c_str());
      }
    });
  } catch (const ZaError& e) {
    zaPrintConsoleString(L"DWG retrieving layers Morvik Error: %ls", e.description().c_str());
    out_pipe_data += "DWG retrieving layers Morvik Error: " + zaAppUtf8(e.description());
  }
}

void CVXPdfExport::eraseEmptyLayers(ZaDbDatabase* database) {
  zaapp_layer_ops::forEachLayer(database, [database](ZaDbLayerTableRecord& layer) {
    const ZaString name = layer.getName();
    if (name != ZaString(L"0") && zaapp_layer_ops::modelEntitiesOn(database, name) == 0) layer.erase();
  });
}
