// The dialogue of "dwfIn": file, password, paper, colour indices, layout
// and 3D model, then the import and its background.
#include "dwf/module/DwfImportCommand.h"

#include "database/database/ZaDbDatabase.h"
#include "dwf/module/ZaDwfImport.h"
#include "runtime/ed/EdException.h"
#include "runtime/ed/EdUserIO.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxVariant.h"

namespace KV_DWF_IMPORT {
namespace dwfimportcommand {

void put(ZaRxDictionary& props, const wchar_t* name, const ZaRxVariantValue& value) {
  props.putAt(ZaString(name), value.get());
}

/// The file answered, or empty when the person cancels.
ZaString askFile(ZaEdUserIO& io) {
  try {
    return io.getFilePath(ZaString(L"Enter file name:"), 0, ZaString(L"Dwf file to load"), ZaString(L"dwf"),
                          ZaString(),
                          ZaString(L"Design Web Format (*.dwf)|*.dwf|DWF 2d sheet (*.w2d)|*.w2d|DWFx (*.dwfx)|*.dwfx||"),
                          ZaString(), nullptr);
  } catch (const ZaEdCancel&) {
    return ZaString();
  }
}

/// The importer of the module "KV_Dwf7Import"; ZaError when there is none.
ZaSmartPtr<ZaRxObject> newImporter() {
  ZaRxModulePtr module = zarxDynamicLinker()->loadModule(L"KV_Dwf7Import", true);
  auto* dwf = dynamic_cast<ZaDwfImportModule*>(module.get());
  if (!dwf) throw ZaError(eNotApplicable);
  return dwf->create();
}

}  // namespace dwfimportcommand

ZaString DwfImportCommand::groupName() const { return ZaString(L"IMPORTS"); }
ZaString DwfImportCommand::globalName() const { return ZaString(L"dwfIn"); }

void DwfImportCommand::execute(ZaEdCommandContext* context) {
  ZaEdUserIO& io = *context->commandUserIO();
  const ZaString path = dwfimportcommand::askFile(io);
  // The base input turns an empty reply into the bare default extension.
  if (path.isEmpty() || path == ZaString(L".dwf")) return;
  const ZaString password = io.requestString(ZaString(L"password <>:"), 0, ZaString(), ZaString(), nullptr);
  ZaSmartPtr<ZaRxObject> object = dwfimportcommand::newImporter();
  auto& importer = dynamic_cast<ZaDwfImport&>(*object);
  ZaSmartPtr<ZaRxDictionary> props = importer.properties();
  ZaSmartPtr<ZaDbDatabase> db(context->commandDatabase());  // throws when it is no drawing database
  props->putAt(ZaString(L"Database"), db.get());
  dwfimportcommand::put(*props, L"DwfPath", path);
  dwfimportcommand::put(*props, L"Password", password);
  dwfimportcommand::put(*props, L"PaperWidth", io.requestReal(ZaString(L"Paper width <297>:"), 0, 297.0, ZaString(), nullptr));
  dwfimportcommand::put(*props, L"PaperHeight", io.requestReal(ZaString(L"Paper height <210>:"), 0, 210.0, ZaString(), nullptr));
  const int preserve = io.requestKeyword(ZaString(L"Preserve color indices [Yes/No] <Yes>:"), ZaString(L"Yes No"), 0, 0, nullptr);
  dwfimportcommand::put(*props, L"PreserveColorIndices", preserve == 0);
  try {
    const int layout = io.requestInt(ZaString(L"Select layout to import <All>:"), 0, 0, ZaString(L"All"), nullptr);
    dwfimportcommand::put(*props, L"LayoutNumber", std::int32_t(layout));
  } catch (const ZaEdKeyword&) {
    // "All": every sheet, as LayoutNumber's default says.
  }
  const int model = io.requestKeyword(ZaString(L"Import 3d DWF (HSF) model? [Yes/No] <No>:"), ZaString(L"Yes No"), 1, 0, nullptr);
  dwfimportcommand::put(*props, L"ImportW3d", model == 0);
  importer.import(nullptr);
  ZaRxVariantValue background(props->getAt(ZaString(L"Background")).get());
  ZaString message;
  message.format(L"Background = %x", unsigned(background->getInt32()));
  io.writeText(message);
}

}  // namespace KV_DWF_IMPORT
