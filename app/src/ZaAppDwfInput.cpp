// The DWF road of the input: the package is imported into a new database
// by the DWF import module, once more keeping colour indices when its
// page background differs from the job's.
#include <iostream>

#include "app/CVXCadCommon.h"
#include "app/ZaAppDrawingAccess.h"
#include "app/ZaAppPaths.h"
#include "dwf/module/ZaDwfImport.h"
#include "runtime/rx/RxVariant.h"

namespace zaapp_dwf_input {

bool boolProperty(ZaRxDictionary& props, const wchar_t* name) {
  ZaRxVariantValue v(props.getAt(ZaString(name)).get());
  return !v.isNull() && v->getBool();
}

// A missing Background reads as 0xFFFFFFFF, so zaAppImportDwf takes it as a match when the job's
// own background is that value and imports only once.
std::uint32_t backgroundProperty(ZaRxDictionary& props) {
  ZaRxVariantValue v(props.getAt(ZaString(L"Background")).get());
  return v.isNull() ? 0xFFFFFFFFu : std::uint32_t(v->getInt32());
}

}  // namespace zaapp_dwf_input

// Runs one import into a freshly created database. The importer's own dictionary carries both the
// settings in and the results out, and it is handed back through properties so that the caller can
// read what the import reported.
ZaSmartPtr<ZaDbDatabase> ImportDwf(const std::string& path, CVXPdfExport& services, bool preserveColorIndices,
                                   ZaSmartPtr<ZaRxDictionary>& properties) {
  ZaRxModulePtr module = zarxDynamicLinker()->loadApp(L"KV_Dwf7Import", false);
  // The cast gives null for a null module as well as for one of another class, so both end in the
  // same error.
  auto* dwfModule = dynamic_cast<KV_DWF_IMPORT::ZaDwfImportModule*>(module.get());
  if (!dwfModule) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaRxObject> object = dwfModule->create();
  auto* importer = dynamic_cast<KV_DWF_IMPORT::ZaDwfImport*>(object.get());
  if (!importer) throw ZaError(eNotThatKindOfClass);
  properties = importer->properties();
  ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kEnglish);
  properties->putAt(ZaString(L"Database"), db.get());
  properties->putAt(ZaString(L"DwfPath"), ZaRxVariantValue(zaAppWide(path)).get());
  properties->putAt(ZaString(L"PreserveColorIndices"), ZaRxVariantValue(preserveColorIndices).get());
  properties->putAt(ZaString(L"LayoutNumber"), ZaRxVariantValue(std::int32_t(-1)).get());
  properties->putAt(ZaString(L"ModelToLayout"), ZaRxVariantValue(true).get());
  db->disableUndoRecording(true);
  properties->putAt(ZaString(L"EmbeddedFontsTempPath"), ZaRxVariantValue(zaAppWide(services.tempFontPath)).get());
  importer->import(nullptr);
  // The list is read only after import has run, since the import is what reports the font files.
  // Each path goes to the services' delete list, and a second import adds its own.
  ZaRxVariantValue list(properties->getAt(ZaString(L"EmbeddedFontsFileList")).get());
  const ZaStringArray& files = list->getStringArray();
  for (unsigned i = 0; i < files.size(); ++i) services.tempFilesToDelete.push_back(zaAppUtf8(files[i]));
  db->disableUndoRecording(false);
  return db;
}

// embeddedFont is only ever cleared here: the caller's value stands unless one of the imports
// reports invalid embedded fonts.
ZaSmartPtr<ZaDbDatabase> zaAppImportDwf(CVXPdfExport& services, const std::string& path, std::uint32_t background,
                                        bool& embeddedFont) {
  ZaSmartPtr<ZaRxDictionary> props;
  ZaSmartPtr<ZaDbDatabase> db = ImportDwf(path, services, false, props);
  if (zaapp_dwf_input::boolProperty(*props, L"HasInvalidEmbeddedFonts")) embeddedFont = false;
  if (zaapp_dwf_input::backgroundProperty(*props) == background) return db;
  db = ZaSmartPtr<ZaDbDatabase>();
  // props now refers to the second importer's dictionary, so the check below speaks of the second
  // run.
  db = ImportDwf(path, services, true, props);
  if (zaapp_dwf_input::boolProperty(*props, L"HasInvalidEmbeddedFonts")) embeddedFont = false;
  return db;
}
