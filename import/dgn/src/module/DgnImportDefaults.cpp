// The registered applications of the DGN file and the drawing's current
// entity settings from the file's active settings.
#include "DgnImportLineStyles.h"
#include "DgnImporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgRegApp.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgnimport/module/DgnProperties.h"

#include <string>

namespace KV_DGN_IMPORT {
namespace dgndefaults {

/// The drawing name of a DGN application name: "RegApp0", "RegApp1" …
/// for an empty one (the first the table does not have), repaired.
ZaString regAppNameOf(const ZaString& dgnName, const ZaDbSymbolTable& table, ZaDbDatabase* database) {
  ZaString name = dgnName;
  if (name.isEmpty()) {
    name = ZaString(L"RegApp0");
    for (int i = 1; table.has(name); ++i) name = ZaString((L"RegApp" + std::to_wstring(i)).c_str());
  }
  ZaString repaired;
  if (ZaDbSymUtil::repairSymbolName(repaired, name, database, false, L'_', true) == eOk && !repaired.isEmpty())
    name = repaired;
  return name;
}

/// The raster variables with their frame hidden (made with the unit of
/// INSUNITS when missing; an entry of another class is left alone).
void hideImageFrames(ZaDbDatabase* database) {
  if (ZaSmartPtr<ZaDbRasterVariables> vars = ZaDbRasterVariables::openRasterVariables(database, ZaDb::kForWrite))
    vars->setImageFrame(ZaDbRasterVariables::kFrameHidden);
}

// Places of the active line style entry id (signed) and line weight in the
// design file header's field block.
constexpr std::uint32_t kActiveLineStyleAt = 196;
constexpr std::uint32_t kActiveLineWeightAt = 200;

/// CELTYPE and CELWEIGHT from the file's active line style and weight.
void copyLineDefaults(const ZaDgDesignFileHeader& header, ZaDbDatabase* database, ZaDgDatabase* dgn,
                      const DgnImportContext& context) {
  const auto* fields = dynamic_cast<const EFileHeader*>(header.impl());
  if (!fields) return;
  const auto lineStyle = std::int32_t(fields->u32(kActiveLineStyleAt));
  if (const ZaDbObjectId linetype = dwgLinetypeOf(database, dgn, lineStyle); !linetype.isNull())
    database->setCELTYPE(linetype);
  if (context.properties && context.properties->lineWeights)
    database->setCELWEIGHT(
        ZaDb::LineWeight(context.properties->lineWeights->getLineWeightByDgnIndex(fields->u32(kActiveLineWeightAt))));
}

/// The drawing text style the DGN default text style's table record became.
ZaDbObjectId defaultTextStyle(ZaDgDatabase* dgn) {
  ZaSmartPtr<ZaDgTextStyleTable> styles = dgn->getTextStyleTable();
  if (styles.isNull()) return {};
  ZaDgTextStyleTableRecordPtr standard = styles->getDefaultData(ZaDg::kForRead);
  if (standard.isNull()) return {};
  const ZaDgElementId id = styles->getAt(standard->getName());
  if (id.isNull()) return {};
  return getObjectId(id);
}

}  // namespace dgndefaults

void DgnImporter::copyRegApps(ZaDgDatabase* dgn, ZaDbDatabase* database) {
  ZaDgRegAppTablePtr apps = dgn->getRegAppTable();
  if (apps.isNull()) return;
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(database->getRegAppTableId().openObject(ZaDb::kForWrite).get());
  if (!table) return;
  for (ZaDgElementIteratorPtr it = apps->createIterator(true, true); !it->done(); it->step()) {
    ZaDgElementPtr app = it->item().openObject(ZaDg::kForRead);
    auto* record = app.isNull() ? nullptr : dynamic_cast<ZaDgTableRecord*>(app.get());
    if (!record) continue;
    const ZaString name = dgndefaults::regAppNameOf(record->getName(), *table, database);
    if (table->has(name)) continue;
    ZaSmartPtr<ZaDbRegAppTableRecord> made = ZaDbRegAppTableRecord::createObject();
    made->setName(name);
    // The drawing keeps the DGN record's handle when it is free.
    const ZaDbHandle handle = record->elementId().getHandle();
    if (database->getZaDbObjectId(handle).isNull()) database->addZaDbObject(made.get(), table->objectId(), handle);
    table->add(made.get());
  }
}

void DgnImporter::copyDatabaseDefaults(ZaDgDatabase* dgn, ZaDbDatabase* database, const DgnImportContext& context) {
  ZaDgDesignFileHeaderPtr header =
      ZaDgDesignFileHeader::cast(dgn->getDesignFileHeaderId().openObject(ZaDg::kForRead).get());
  if (!header.isNull()) {
    const std::uint32_t index = header->getActiveColorIndex();
    ZaCmEntityColor drawn;
    if (index == 0xFFFFFFFFu) drawn.setColorMethod(ZaCmEntityColor::kByLayer);
    else if (index == 0xFFFFFFFEu) drawn.setColorMethod(ZaCmEntityColor::kByBlock);
    else {
      const std::uint32_t rgb = ZaDgColorTable::lookupRGB(dgn, index);
      drawn.setRGB(std::uint8_t(rgb & 0xFF), std::uint8_t(rgb >> 8 & 0xFF), std::uint8_t(rgb >> 16 & 0xFF));
    }
    database->setCECOLOR(dwgColorOf(index, 0, drawn));
    auto layer = context.levelLayers.find(header->getActiveLevelEntryId());
    if (layer != context.levelLayers.end() && !layer->second.isNull()) database->setCLAYER(layer->second);
    dgndefaults::copyLineDefaults(*header, database, dgn, context);
  }
  const ZaDbObjectId style = dgndefaults::defaultTextStyle(dgn);
  if (!style.isNull()) database->setTEXTSTYLE(style);
  dgndefaults::hideImageFrames(database);
}

}  // namespace KV_DGN_IMPORT
