// The DGN road of the input: the DGN file read through the converter's DGN
// host services, imported into a new drawing database by the DGN import
// module with the converter's importer properties.
#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutIterator.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgnimport/module/DgnImport.h"
#include "dgnimport/module/DgnProperties.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/rx/ZaError.h"

#include <vector>

namespace zaapp_dgn_input {

// Imports a DGN file into a new drawing database and readies that database for export.
// zaAppImportDgn reads the file through the DGN host services, gets an importer from the import
// module and fills the importer's property dictionary. That dictionary carries data both ways:
// settings must be in it before import runs, and the finished database is taken from it
// afterwards. The last steps then work on that database: conversion, the layer records and the
// layout settings.
void put(ZaRxDictionary& p, const wchar_t* name, const ZaRxVariantValue& v) { p.putAt(ZaString(name), v.get()); }
// The parameter type turns a literal such as 2 into a byte, so the variant is built from
// std::uint8_t and not from int.
void putByte(ZaRxDictionary& p, const wchar_t* name, std::uint8_t v) { put(p, name, ZaRxVariantValue(v)); }
void putBool(ZaRxDictionary& p, const wchar_t* name, bool v) { put(p, name, ZaRxVariantValue(v)); }

/// The importer of the module, null when the module cannot be loaded.
ZaSmartPtr<KV_DGN_IMPORT::ZaDgnImport> createDgnImporter() {
  ZaRxModulePtr module = zarxDynamicLinker()->loadModule(L"KV_DgnImport", true);
  if (module.isNull()) return {};
  auto* importModule = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportModule*>(module.get());
  // A module that loads but is of another class throws, unlike one that cannot be loaded, which
  // gives a null importer.
  if (!importModule) throw ZaError_NotThatKindOfClass(module->isA(), ZaRxModule::desc());
  ZaSmartPtr<ZaRxObject> made = importModule->create();
  // An object of another class also ends as a null importer, which zaAppImportDgn reports as
  // eNullObjectPointer.
  return ZaSmartPtr<KV_DGN_IMPORT::ZaDgnImport>(dynamic_cast<KV_DGN_IMPORT::ZaDgnImport*>(made.get()));
}

/// The model layout shades "as displayed"; every layout whose block holds
/// entities plots transparency.
void prepareLayouts(ZaDbDatabase* database) {
  // The ids are gathered first and the layouts opened for writing only after the iterator is gone,
  // so nothing is changed during the walk.
  std::vector<ZaDbObjectId> layouts;
  try {
    for (auto it = ZaDbLayoutIterator::createObject(database); !it->done(); it->next())
      if (auto* layout = dynamic_cast<ZaDbLayout*>(it->object().get())) layouts.push_back(layout->objectId());
  } catch (const ZaError&) {
    return;  // No layout dictionary: nothing to set.
  }
  for (const ZaDbObjectId& id : layouts) {
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(id.openObject(ZaDb::kForWrite).get());
    if (!layout) continue;
    const ZaDbObjectId blockId = layout->getBlockTableRecordId();
    if (blockId == database->modelSpaceId()) layout->setShadePlot(ZaDbPlotSettings::kAsDisplayed);
    auto block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
    // An iterator that is done at the start means an empty block, whose layout keeps its
    // transparency setting.
    if (block && !block->newIterator()->done()) layout->setPlotTransparency(true);
  }
}

/// The file name without its folder and its last four characters.
std::string baseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Cuts a fixed four characters: "plan.dgn" gives "plan". A name of four characters or fewer,
  // such as ".dgn", gives an empty string.
  return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

/// A name cut before its last ".".
ZaString withoutExtension(const std::string& name) {
  // "font.v2.rsc" becomes "font.v2"; a name without a dot stays whole.
  const std::size_t dot = name.rfind('.');
  return zaAppWide(dot == std::string::npos ? name : name.substr(0, dot));
}

}  // namespace zaapp_dgn_input

// The result reaches both the AdoptXRefLevels property and initDGNXRefLayers. While it is false,
// the latter puts the used layers into one record instead of grouping them by reference name.
bool zaAppDgnHasXRefs(ZaRxObject*) {
  // Reference attachments are not read yet: no DGN database has any.
  return false;
}

// Sets the properties that every DGN import gets. UseNamedPlotStylesMode is not among them;
// zaAppImportDgn adds it afterwards.
void zaAppPutDgnImportProperties(ZaRxDictionary& p, CVXPdfExport& services, ZaRxObject* dgnDatabase,
                                 CVXDgnImport& dgn, bool references, const ZaAppDgnOptions& options) {
  using namespace zaapp_dgn_input;
  p.putAt(ZaString(L"Services"), static_cast<ZaDbHostAppServices*>(&services));
  p.putAt(ZaString(L"DgnDatabase"), dgnDatabase);
  p.putAt(ZaString(L"DgnServices"), static_cast<ZaDgHostAppServices*>(&dgn));
  putByte(p, L"XRefImportMode", 2);
  putBool(p, L"AdoptXRefLevels", references);
  putBool(p, L"ImportActiveModelToModelSpace", true);
  putBool(p, L"ImportPaperSpaceModels", true);
  putBool(p, L"ExplodeTextNodes", false);
  putBool(p, L"RecomputeDimensionsAfterImport", true);
  putBool(p, L"DontImportInvisibleElements", false);
  putByte(p, L"ImportViewIndex", 255);
  putByte(p, L"3dEllipseImportMode", 0);
  putByte(p, L"2dEllipseImportMode", 0);
  putByte(p, L"3dShapeImportMode", 1);
  putByte(p, L"2dShapeImportMode", 0);
  putByte(p, L"3dClosedBSplineCurveImportMode", 1);
  putByte(p, L"2dClosedBSplineCurveImportMode", 0);
  put(p, L"shxFontsPath", ZaRxVariantValue(zaAppWide(services.tempFontPath)));
  // The folder and the prefix are joined as they stand, with no separator added.
  put(p, L"TempPath", ZaRxVariantValue(zaAppWide(services.tempPath + services.tempPrefix)));
  putBool(p, L"BreakDimensionAssociation", false);
  putBool(p, L"ConvertEmptyDataFieldsToSpaces", false);
  putBool(p, L"UnderlineTextDataFields", options.underlineTextDataFields);
  putByte(p, L"3dObjectImportMode", 1);
}

// Throws when no importer can be made, but returns null when the import leaves no database.
// convertSteps takes that null as a run without an export.
ZaSmartPtr<ZaDbDatabase> zaAppImportDgn(CVXPdfExport& services, CVXDgnImport& dgn, const std::string& path,
                                        const ZaAppDgnOptions& options) {
  using namespace zaapp_dgn_input;
  dgn.setFAST_FONT(ZaString(L"VARNOK_FAST_FONT"));
  // The local pointer holds the DGN database until the import has finished with it.
  ZaRxObjectPtr dgnDatabase = dgn.readFile(zaAppWide(path), 0x20, false);
  const bool references = zaAppDgnHasXRefs(dgnDatabase.get());
  services.xrefSearchFolders.push_back(services.tempPath);
  zarxDynamicLinker()->loadApp(L"KV_DgnImport", true);
  ZaSmartPtr<KV_DGN_IMPORT::ZaDgnImport> importer = createDgnImporter();
  if (importer.isNull()) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaRxDictionary> p = importer->properties();
  zaAppPutDgnImportProperties(*p, services, dgnDatabase.get(), dgn, references, options);
  ZaRxObjectPtr fonts = p->getAt(ZaString(L"RscFontExchangeMap"));
  // Only the first substitute counts: "a.rsc" with "b.ttf" and "c.ttf" maps "a" to "b". An empty
  // list is skipped because it has no first element, and without a map of this class no
  // substitution is made.
  if (auto* map = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportRscFontExchangeMap*>(fonts.get()))
    for (const auto& [rsc, substitutes] : services.fontFileMappings)
      if (!substitutes.empty()) map->setTrueTypeFontForRscFont(withoutExtension(rsc), withoutExtension(substitutes[0]));
  // Put only when wanted; otherwise the importer keeps whatever value it has for this property.
  if (options.namedPlotStyles) putBool(*p, L"UseNamedPlotStylesMode", true);
  importer->import();
  ZaSmartPtr<ZaDbDatabase> database(dynamic_cast<ZaDbDatabase*>(p->getAt(ZaString(L"Database")).get()));
  // The steps below need a database, so a null one goes back before them.
  if (database.isNull()) return database;
  database->convertForSave(ZaDb::kDHL_1032);
  // Fills services.dgnXrefs, which prepareDrawing later checks to decide whether the reference
  // tree comes from these records or from the drawing's own graph.
  services.initDGNXRefLayers(database.get(), baseNameOf(path), references);
  prepareLayouts(database.get());
  return database;
}
