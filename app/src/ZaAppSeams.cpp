// TODO-INTEGRATION: minimal versions of the calls declared in ZaAppSeams.h.
// - Drawings are read with the I/O module's read entry into a database made
//   here, with the classes a read needs registered once.
// - Layouts: the model layout only, counted from the entities read into model
//   space, with an empty page set-up (A4 by the drawing's shape).
// - The PDF export module "KV_PdfExport" is a stand-in whose export answers
//   "PDF export not available" and writes nothing.
// - Text styles: none yet (the reader keeps their records unparsed).
// - DGN and DWF import answer ZaError(eNotImplementedYet).
#include "ZaAppSeams.h"

#include <map>

#include "CVXCadCommon.h"
#include "RxInit.h"
#include "ZaAuditInfo.h"
#include "ZaDbDatabase.h"
#include "ZaDbDictionary.h"
#include "ZaDbDictionaryWithDefault.h"
#include "ZaDbDwgFiler.h"
#include "ZaDbDxfFiler.h"
#include "ZaDbDxfLoader.h"
#include "ZaDbDxfStandIn.h"
#include "ZaDbIOModuleImpl.h"
#include "ZaDbObjectReactor.h"
#include "ZaDbXrecord.h"
#include "ZaDbFileLiterals.h"
#include "ZaError.h"
#include "ZaResBuf.h"

namespace zaapp_seams {

template <class C>
void registerOnce() {
  if (!C::desc()) C::rxInit();
}

void readerClassesUp() {
  static const bool up = [] {
    registerOnce<ZaDbObject>();
    registerOnce<ZaDbFiler>();
    registerOnce<ZaDbDwgFiler>();
    registerOnce<ZaDbDxfFiler>();
    registerOnce<ZaDbDatabase>();
    registerOnce<ZaDbDatabaseReactor>();
    registerOnce<ZaDbObjectReactor>();
    registerOnce<ZaResBuf>();
    registerOnce<ZaDbDictionary>();
    registerOnce<ZaDbDictionaryWithDefault>();
    registerOnce<ZaDbPlaceHolder>();
    registerOnce<ZaDbXrecord>();
    ZaRxModule* module = zarxCreateModuleObject_For_ZaDbIOModuleImpl(L"KV_DbIO");
    module->initApp();
    module->deleteModule();
    return true;
  }();
  (void)up;
}

// What the reads of this process found: model-space entities and layers.
struct ReadSummary {
  std::int64_t modelEntities = 0;
  std::vector<std::string> layers;
};
std::map<const ZaDbDatabase*, ReadSummary>& summaries() {
  static std::map<const ZaDbDatabase*, ReadSummary> read;
  return read;
}

ReadSummary summarize(const ZaDbDxfContents& contents) {
  ReadSummary out;
  for (const auto& [key, n] : contents.entityCounts())
    if (key.first == ZaDbFileLiterals::kAppModelSpace) out.modelEntities += n;
  for (const ZaDbDxfContents::Section& section : contents.sections) {
    for (const ZaDbObjectId& id : section.records) {
      const ZaDbDxfStandIn* record = id.isNull() ? nullptr : dynamic_cast<const ZaDbDxfStandIn*>(id->getObject());
      if (!record || record->recordName() != ZaDbFileLiterals::kAppLayerDxfName) continue;
      if (const ZaDxfRawItem* name = record->firstItem(2)) out.layers.push_back(name->value);
    }
  }
  return out;
}

class PdfExportModuleStandIn : public ZaRxModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
};

}  // namespace zaapp_seams

ZaRxModule* zarxCreateModuleObject_For_ZaPdfExportModule(const ZaString& moduleName) {
  return ZaRxStaticModule<zaapp_seams::PdfExportModuleStandIn>::createModule(moduleName);
}

namespace zaapp_seams {
ZaSmartPtr<ZaDbDatabase> readOnce(const std::string& path, ZaAuditInfo* audit) {
  ZaSmartPtr<ZaStreamBuf> stream = zarxSystemServices()->createFile(zaAppWide(path), Zav::kFileRead,
                                                                    Zav::kShareDenyNo, Zav::kOpenExisting);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db.get(), stream.get(), audit);
  if (ZaDbDxfLoader* loader = controller->castToDxfLoader()) summaries()[db.get()] = summarize(loader->contents());
  return db;
}
}  // namespace zaapp_seams

ZaSmartPtr<ZaDbDatabase> zaAppReadDrawing(CVXPdfExport&, const std::string& path, bool& recovered) {
  zaapp_seams::readerClassesUp();
  recovered = false;
  try {
    return zaapp_seams::readOnce(path, nullptr);
  } catch (const ZaError&) {
    // A drawing the reader rejects is read once more in recovery mode; a
    // failure there passes on.
    ZaAuditInfo audit;
    recovered = true;
    return zaapp_seams::readOnce(path, &audit);
  }
}

std::vector<layout> zaAppCollectLayouts(ZaDbDatabase* database) {
  layout model;
  model.name = L"Model";
  model.isModel = true;
  model.setup.name = "Model";
  auto it = zaapp_seams::summaries().find(database);
  model.entityCount = it == zaapp_seams::summaries().end() ? 0 : it->second.modelEntities;
  return {model};
}

std::vector<std::string> zaAppLayerNames(ZaDbDatabase* database) {
  auto it = zaapp_seams::summaries().find(database);
  return it == zaapp_seams::summaries().end() ? std::vector<std::string>() : it->second.layers;
}

std::uint32_t zaRunPdfExport(ZaAppPdfExportParams&, std::string& errorText) {
  errorText = "PDF export not available";
  return 0x20000u + std::uint32_t(eNotImplementedYet);
}

ZaSmartPtr<ZaDbDatabase> zaAppImportDgn(CVXPdfExport&, const std::string&) { throw ZaError(eNotImplementedYet); }
ZaSmartPtr<ZaDbDatabase> zaAppImportDwf(CVXPdfExport&, const std::string&) { throw ZaError(eNotImplementedYet); }

void zaAppForEachTextStyle(ZaDbDatabase*, const std::function<void(ZaAppStyleFonts&)>&) {}
