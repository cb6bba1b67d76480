// The import context of one run: what the element importers ask while a
// run lasts (the databases, the layers the levels became, the modes and
// flags the properties give, the scale into drawing units). A run pushes
// one record and pops it at its end; the records form a stack.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "dgnimport/module/DgnProperties.h"
#include "geometry/basics/ZaGeMatrix3d.h"

class ZaDbDatabase;
class ZaDgDatabase;

namespace KV_DGN_IMPORT {

struct DgnImportContext {
  DgnProperties* properties = nullptr;
  ZaDgDatabase* dgnDatabase = nullptr;
  ZaDbDatabase* database = nullptr;
  /// Level entry id to the layer it became.
  std::map<std::uint32_t, ZaDbObjectId> levelLayers;
  /// Element handle to the drawing object it became (the first one).
  std::map<std::uint64_t, ZaDbObjectId> objectPaths;
  /// From the model's storage coordinates into drawing units.
  ZaGeMatrix3d toDrawing;
  bool importInvisible = true;
  bool convertColorIndexToTrueColor = false;
};

/// The record on top of the stack (null outside a run).
DgnImportContext* currentImportContext();
void pushImportContext(DgnImportContext* context);
void popImportContext();

/// The layer a level entry id became; layer "0" of the context's database
/// when none did.
ZaDbObjectId layerOfLevel(std::uint32_t levelEntryId);

}  // namespace KV_DGN_IMPORT
