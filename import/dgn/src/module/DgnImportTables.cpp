// The tables of the import: layers from the file's levels and the drawing
// units from the source model.
#include <cwctype>

#include "DgnImportLineStyles.h"
#include "DgnImporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/geodata/ZaDbGeoData.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/levels/ZaDgLevelTable.h"

namespace KV_DGN_IMPORT {
namespace dgntables {

// Lowers one wchar_t at a time by the rules of the current C locale. It serves only for comparing
// names; the layer keeps the level's own letter case.
ZaString lower(const ZaString& s) {
  std::wstring w(s.c_str());
  for (wchar_t& c : w) c = wchar_t(std::towlower(c));
  return ZaString(w.c_str());
}

/// The layer name of a level: "Default" is "0", a level named like the
/// definition-point layer gets "DGN_" before its name, and characters a
/// layer name cannot hold become "_".
ZaString layerNameOf(const ZaString& levelName, ZaDbDatabase* database) {
  ZaString name = levelName;
  // Both special names are matched in any letter case. Layer "0" is in every drawing, so
  // copyLayers finds it there instead of making it, while "DefPoints" becomes "DGN_DefPoints" and
  // stays apart from the drawing's own layer.
  if (lower(name) == ZaString(L"default")) name = ZaString(L"0");
  else if (lower(name) == ZaString(L"defpoints")) name = ZaString(L"DGN_") + name;
  ZaString repaired;
  if (ZaDbSymUtil::repairSymbolName(repaired, name, database, false, L'_', true) == eOk && !repaired.isEmpty())
    name = repaired;
  return name;
}

/// Off when the level is not displayed, or, for a level the mask map
/// lists, when the mask hides it.
bool layerOff(const ZaDgLevelTableRecord& level, const DgnImporter::LevelMaskMap& levelMaskMap) {
  const auto listed = levelMaskMap.find(level.getEntryId());
  // The map holds true for a shown level, hence the negation. An entry overrides the level's own
  // display flag.
  return listed != levelMaskMap.end() ? !listed->second : !level.getIsDisplayedFlag();
}

void copyLayerProperties(const ZaDgLevelTableRecord& level, ZaDbLayerTableRecord& layer, ZaDgDatabase* dgn,
                         const DgnImportContext& context, const DgnImporter::LevelMaskMap& levelMaskMap) {
  // Without a line weight table the layer keeps the weight it has.
  if (context.properties && context.properties->lineWeights)
    layer.setLineWeight(ZaDb::LineWeight(context.properties->lineWeights->getLineWeightByDgnIndex(
        level.getElementLineWeight())));
  if (context.database)
    layer.setLinetypeObjectId(
        dwgLinetypeOf(context.database, dgn, std::int32_t(level.getElementLineStyleEntryId())));
  layer.setIsFrozen(level.getIsFrozenFlag());
  layer.setIsOff(layerOff(level, levelMaskMap));
  layer.setIsLocked(level.getElementAccess() == ZaDgLevelTableRecord::ElementAccess(1));
  layer.setIsPlottable(level.getIsPlotFlag());
  const std::uint32_t index = level.getElementColorIndex();
  const std::uint32_t rgb = ZaDgColorTable::lookupRGB(dgn, index);
  ZaCmEntityColor drawn;
  // Red sits in the lowest byte of the packed value: 0x804020 gives red 0x20, green 0x40 and blue
  // 0x80.
  drawn.setRGB(std::uint8_t(rgb & 0xFF), std::uint8_t(rgb >> 8 & 0xFF), std::uint8_t(rgb >> 16 & 0xFF));
  layer.setColor(dwgColorOf(index, level.getEntryId(), drawn));
  // A by-alpha word of alpha 0 leaves the layer as it is.
  const std::uint32_t t = level.getTransparency();
  // The top byte of the word holds the method and the lowest byte the alpha, which is read only
  // for the by-alpha method.
  const auto method = ZaCmTransparency::transparencyMethod(t >> 24);
  if (method == ZaCmTransparency::kByAlpha && (t & 0xFF) != 0) layer.setTransparency(ZaCmTransparency(std::uint8_t(t & 0xFF)));
  else if (method != ZaCmTransparency::kByAlpha) layer.setTransparency(ZaCmTransparency(method));
  const ZaString description = level.getDescription();
  // An empty description does not wipe out one that an existing layer already has.
  if (!description.isEmpty()) layer.setDescription(description);
}

}  // namespace dgntables

// Finds or makes a layer for each named level and overwrites its properties, also on layers the
// drawing already had. On the way it fills levelLayers and levelColors in the context, keyed by
// the level's entry id, so it has to run before anything that looks a level up there.
void DgnImporter::copyLayers(ZaDgDatabase* dgn, ZaDbDatabase* database, DgnImportContext& context,
                             const LevelMaskMap& levelMaskMap) {
  ZaDgLevelTablePtr levels = dgn->getLevelTable();
  if (levels.isNull()) return;
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(database->getLayerTableId().openObject(ZaDb::kForWrite).get());
  if (!table) return;
  for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step()) {
    ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
    if (level.isNull() || level->getName().isEmpty()) continue;
    const ZaString name = dgntables::layerNameOf(level->getName(), database);
    // Two levels whose names come out the same after the repair share one layer. Both entry ids
    // then map to it, and the later level's properties are the ones that stay.
    ZaDbObjectId id = table->getAt(name);
    if (id.isNull()) {
      ZaSmartPtr<ZaDbLayerTableRecord> made = ZaDbLayerTableRecord::createObject();
      made->setName(name);
      id = table->add(made.get());
    }
    addResourceId(id);
    context.levelLayers[level->getEntryId()] = id;
    context.levelColors[level->getEntryId()] = level->getElementColorIndex();
    addObjectPath(level->elementId(), id);
    // Opened again by id so that new and existing layers take the same path.
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(id.openObject(ZaDb::kForWrite).get());
    if (layer) dgntables::copyLayerProperties(*level, *layer, dgn, context, levelMaskMap);
  }
}

// A known measure is answered from the table: measure 10 gives 3. Otherwise the unit's ratio is
// compared with the number of each drawing unit in a metre: 1000 over 1 matches code 4,
// millimetres. 0 means unitless, for when nothing matches.
std::int16_t DgnImporter::insunitsOf(const Dgn8::MeasureUnit& unit, std::int32_t measure) {
  static const std::int16_t kByMeasure[17] = {-1, 0, 7, 6, 14, 5, 4, 13, 12, -1, 3, 10, 2, 1, 9, 21, 8};
  // An entry of -1 has no direct counterpart, so measure 9 goes on to the ratio, as does any
  // measure outside 1 to 16.
  if (measure >= 1 && measure <= 16 && kByMeasure[measure] >= 0) return kByMeasure[measure];
  if (unit.denominator == 0.0) return 0;
  const double ratio = unit.numerator / unit.denominator;
  // The tolerance shrinks with the ratio but is never above 1e-10: a ratio of 1000 uses 1e-10, one
  // of 0.000001 uses 1e-11. A negative ratio makes it negative, so no unit can match and the
  // result is 0.
  double tol = ratio / 100000.0;
  if (tol > 1e-10) tol = 1e-10;
  for (int u = 1; u <= 24; ++u) {
    const double f = zadbGetUnitsConversion(ZaDb::kUnitsMeters, ZaDb::UnitsValue(u));
    if (f - ratio <= tol && ratio - f <= tol) return std::int16_t(u);
  }
  return 0;
}

// Called by run only for a new drawing, so a drawing handed in keeps its units.
void DgnImporter::setActiveUnits(const ZaDgModel* model, ZaDbDatabase* database) {
  if (!model) return;
  const Dgn8::MeasureUnit master = model->getMasterUnit();
  // Measure 0 is outside the table, so the unit is found by its ratio alone.
  database->setINSUNITS(ZaDb::UnitsValue(insunitsOf(master, 0)));
  const int accuracy = int(model->getWorkingUnitAccuracy());
  // 5 is fractional, 1 scientific and 2 decimal: an accuracy of 12 gives 5, 20 gives 1 and 3 gives
  // 2.
  database->setLUNITS(accuracy >= 9 && accuracy <= 16 ? 5 : accuracy >= 17 && accuracy <= 24 ? 1 : 2);
  const int format = int(model->getAngleFormat());
  // 0 is decimal degrees, 1 degrees, minutes and seconds, 2 grads and 3 radians, which also takes
  // every format not listed.
  database->setAUNITS(format == 1 ? 0 : format == 2 || format == 3 ? 1 : format == 4 ? 2 : 3);
  const int angle = int(model->getAngleAccuracy());
  // AUPREC takes 0 to 8, so a value outside that range falls back to 0.
  database->setAUPREC(angle >= 0 && angle <= 8 ? angle : 0);
  // The file's automatic-dimension flags are not read yet: their default.
  database->setLUPREC(4);
}

}  // namespace KV_DGN_IMPORT
