#pragma once
// A fixture for importers run one element at a time: a new drawing whose
// model space is open for write, an import context on the stack over it and
// the import protocol extensions on the DGN element classes.
#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "module/DgnImportContext.h"

namespace zatest_dgnimport {

class ModelSpaceImportFixture : public ImportFixture {
 protected:
  ModelSpaceImportFixture() {
    db = host.createDatabase(true, ZaDb::kEnglish);
    context.database = db.get();
    KV_DGN_IMPORT::pushImportContext(&context);
    KV_DGN_IMPORT::setImportPEToElements();
    space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  }
  ~ModelSpaceImportFixture() override {
    space = ZaSmartPtr<ZaDbBlockTableRecord>();
    KV_DGN_IMPORT::removeImportPEFromElements();
    KV_DGN_IMPORT::popImportContext();
  }

  ZaSmartPtr<ZaDbDatabase> db;
  KV_DGN_IMPORT::DgnImportContext context;
  ZaSmartPtr<ZaDbBlockTableRecord> space;
};

}  // namespace zatest_dgnimport
