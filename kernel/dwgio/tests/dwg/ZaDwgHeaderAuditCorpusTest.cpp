// Real drawings: every DWG of the corpus, read, gives no header variable
// report, and its purge agrees with a plain scan of its entities' layers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/rx/ZaError.h"

void zadbAuditHeaderVariables(ZaDbDatabase* db, ZaAuditInfo* audit);

namespace zatest_ZaDwgHeaderAuditCorpusTest {
using zatest_sysvar_support::narrow;

class Log : public ZaAuditInfo {
 public:
  std::vector<std::string> lines;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    lines.push_back(narrow(name) + " | " + narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation, const ZaString& fix) override {
    printError(ZaString(), value, validation, fix);
  }
  void printInfo(const ZaString&) override {}
};

// Catches a rule or a fallback that refuses what real files hold.
TEST(ZaDwgHeaderAuditCorpus, CorpusHeadersAuditClean) {
  DwgLoaderRuntime<DxfRuntime> rt;
  const std::vector<std::string> files =
      dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) { return head.compare(0, 2, "AC") == 0; });
  if (files.empty()) GTEST_SKIP() << "no DWG drawings in " ZA_CORPUS_DIR;
  int audited = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::string bytes = dwgFileBytes(path);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    try {
      ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
      ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db.get(), s.get(), nullptr);
      Log log;
      zadbAuditHeaderVariables(db.get(), &log);
      EXPECT_EQ(log.numErrors(), 0) << (log.lines.empty() ? "" : log.lines[0]);
      ++audited;
    } catch (const ZaError&) {
      // Drawings the reader refuses are other tests' business.
    }
  }
  EXPECT_GT(audited, 0);
}

/// The layers the entities of every block use, found by a plain walk.
std::set<ZaDbObjectId> layersOfEntities(ZaDbDatabase* db) {
  std::set<ZaDbObjectId> used;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (auto it = blocks->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (!block) continue;
    for (auto e = block->newIterator(); !e->done(); e->step())
      if (ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(e->objectId().openObject(ZaDb::kForRead).get()))
        used.insert(entity->layerId());
  }
  return used;
}

// Catches a purge that offers a layer some entity or the current layer
// uses, and a purge that offers nothing at all.
TEST(ZaDwgHeaderAuditCorpus, PurgeAgreesWithTheEntitiesLayers) {
  DwgLoaderRuntime<DxfRuntime> rt;
  const std::vector<std::string> files =
      dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) { return head.compare(0, 2, "AC") == 0; });
  if (files.empty()) GTEST_SKIP() << "no DWG drawings in " ZA_CORPUS_DIR;
  int checked = 0, offered = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::string bytes = dwgFileBytes(path);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    std::set<ZaDbObjectId> used;
    ZaArray<ZaDbObjectId> layers;
    try {
      ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
      ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db.get(), s.get(), nullptr);
      used = layersOfEntities(db.get());
      ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject().get());
      for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) layers.append(it->getRecordId());
    } catch (const ZaError&) {
      continue;  // drawings the reader refuses are other tests' business
    }
    const auto before = layers.length();
    db->purge(layers);
    offered += int(layers.length());
    EXPECT_LE(layers.length(), before);
    for (const ZaDbObjectId& layer : layers) {
      // The layer "0" may be offered: its table refuses to erase it.
      EXPECT_TRUE(used.count(layer) == 0 || layer == db->getLayerZeroId());
      EXPECT_NE(layer, ZaDbDatabaseImpl::getImpl(db.get())->getCLAYER());
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
  EXPECT_GT(offered, 0);
}

}  // namespace zatest_ZaDwgHeaderAuditCorpusTest
