// Real drawings' header variables pass their audit: every DWG of the corpus,
// read, gives no header variable report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/root/ZaAuditInfo.h"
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

}  // namespace zatest_ZaDwgHeaderAuditCorpusTest
