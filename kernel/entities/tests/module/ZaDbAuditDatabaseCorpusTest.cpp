// Real drawings audited whole through the entities module: the audit ends
// on every drawing, closes its transaction, and a fixing audit leaves a
// drawing a second audit finds sound. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/text/ZaDbMText.h"
#include "database/objects/ZaDbMaterial.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/root/ZaHandleTree.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbAuditDatabaseCorpusTest {
namespace fs = std::filesystem;

/// The module's services without its class registration.
struct CorpusAuditModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};

struct AuditCorpusRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbVXTable> vxTable;
  ScopedRxClass<ZaDbVXTableRecord> vxRecord;
  ScopedRxClass<ZaDbMaterial> material;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  AuditCorpusRuntime() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<CorpusAuditModule>::createModule(L"KV_DbEntities.qx"),
                                       false);
  }
  ~AuditCorpusRuntime() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
};

std::string rowText(const ZaString& s) {
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p) out += char(*p);
  return out;
}

/// Keeps the rows the audit prints.
struct RowLog : ZaAuditInfo {
  std::vector<std::string> rows;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    rows.push_back(rowText(name) + " | " + rowText(value) + " | " + rowText(validation) + " | " + rowText(fix));
  }
  void printError(const ZaRxObject* object, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    printError(object && object->isA() ? object->isA()->name() : ZaString(), value, validation, fix);
  }
};

/// Rows of the per-object inspector (ownership and absurd reals, failed
/// object audits), which a sound drawing never gives.
bool inspectorRow(const std::string& row) {
  for (const char* kind : {"| Duplicate ownership of reference ", "| Owner Id ", "| Audit Failed |", " coordinate - ",
                           " offset - ", " scale - ", "| Double - "})
    if (row.find(kind) != std::string::npos) return true;
  return false;
}

/// The objects of the drawing that are not erased.
int liveObjects(ZaDbDatabase* db) {
  int count = 0;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbObjectId id = it.getCurrentObjectId();
    if (!id.isErased()) ++count;
  }
  return count;
}

}  // namespace zatest_ZaDbAuditDatabaseCorpusTest
namespace zatest_ZaDbAuditDatabaseCorpusTest {

// Catches an error escaping the walk on real objects, a transaction left
// open, ownership or reals of sound drawings taken for damage, repairs that do not hold (a second audit finding what the fixing
// one fixed), a walk that reaches nothing and one that counts an object
// twice.
TEST(ZaDbAuditDatabaseCorpus, AuditsAndRepairsEveryDrawing) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus";
  AuditCorpusRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  // Every DWG and DXF file the readers take.
  std::vector<std::string> files =
      dwgCorpusFiles(dir.string(), [](const std::string& head) { return head.rfind("AC", 0) == 0; });
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.path().extension() == ".dxf") files.push_back(entry.path().string());
  if (files.empty()) GTEST_SKIP() << "no R13 or later drawings in " << dir;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::optional<DwgDrawing> read;
    try {
      read.emplace(dwgFileBytes(path));
    } catch (...) {
      continue;  // a drawing the readers refuse
    }
    DwgDrawing& drawing = *read;
    ZaDbDatabase* db = drawing.db.get();
    ZaDbDatabaseImpl::getImpl(db)->setAppServices(&host);
    // A drawing of R12 or older keeps no named-objects dictionary: an audit
    // that does not fix reports it and ends there.
    const bool noDictionary = db->getNamedObjectsDictionaryId().isNull();
    RowLog check, fix, again;
    fix.setFixErrors(true);
    EXPECT_EQ(thrownCode([&] { db->auditDatabase(&check); }), noDictionary ? eNullObjectId : eOk);
    EXPECT_EQ(db->numActiveTransactions(), 0);
    EXPECT_GT(check.numEntities(), noDictionary ? -1 : 1);
    EXPECT_LE(check.numEntities(), liveObjects(db) + 1);
    for (const std::string& row : check.rows) EXPECT_FALSE(inspectorRow(row)) << row;
    for (RowLog* log : {&fix, &again}) EXPECT_EQ(thrownCode([&] { db->auditDatabase(log); }), eOk);
    EXPECT_EQ(fix.numFixes(), fix.numErrors());
    EXPECT_EQ(again.numErrors(), 0) << (again.rows.empty() ? std::string() : again.rows[0]);
  }
}

}  // namespace zatest_ZaDbAuditDatabaseCorpusTest
