// A damaged R12 DXF file whose references name a block it never defines,
// under a name a block may not hold: the read repairs the name and the
// references share the block made for it.
#include <gtest/gtest.h>

#include <string>

#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include <vector>

namespace zatest_ZaDxfR12BlockNameRepairTest {
struct BlockRepairRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  ScopedRxClass<ZaDwgR12Loader> r12;
};

// Two references to "DOOR:1", one to "WIN<2>", none of them defined.
const char* const kBadBlockNames =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nINSERT\n8\n0\n2\nDOOR:1\n10\n1\n20\n1\n30\n0\n"
    "0\nINSERT\n8\n0\n2\nDOOR:1\n10\n2\n20\n2\n30\n0\n"
    "0\nINSERT\n8\n0\n2\nWIN<2>\n10\n3\n20\n3\n30\n0\n"
    "0\nENDSEC\n0\nEOF\n";

std::string blockRepairNameOf(const ZaDbObjectId& blockId) {
  return std::string(static_cast<const char*>(ZaDbSymUtil::getSymbolName(blockId)));
}
}  // namespace zatest_ZaDxfR12BlockNameRepairTest
namespace zatest_ZaDxfR12BlockNameRepairTest {

// Catches the read failing with eInvalidSymbolTableName on a block name
// with illegal characters, and one block made per reference.
TEST(DxfR12BlockNameRepair, UndefinedBlockWithIllegalNameGetsRepairedName) {
  BlockRepairRuntime rt;
  std::string bytes(kBadBlockNames);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  ASSERT_NO_THROW(controller = zadbReadDrawing(db.get(), s.get(), nullptr));
  std::vector<std::string> names;
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject().get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(it->entity().get());
    if (ref) names.push_back(blockRepairNameOf(ref->blockTableRecord()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"DOOR_1", "DOOR_1", "WIN_2_"}));
  EXPECT_FALSE(db->blockIdOf(L"DOOR_1").isNull());
}

/// Each report as "value | validation | fix".
class BlockRepairLog : public ZaAuditInfo {
 public:
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    auto narrow = [](const ZaString& s) { return std::string(static_cast<const char*>(s)); };
    rows.push_back(narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
};

// A reference to " DOOR " (blanks around), one to "WIN<2>" and one to
// "GONE", none of them defined.
const char* const kAuditedBlockNames =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nINSERT\n8\n0\n2\n DOOR \n10\n1\n20\n1\n30\n0\n"
    "0\nINSERT\n8\n0\n2\nWIN<2>\n10\n3\n20\n3\n30\n0\n"
    "0\nINSERT\n8\n0\n2\nGONE\n10\n3\n20\n3\n30\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// Catches an audited read that keeps blanks around a block name, repairs a
// name without reporting it, reports a made block as a plain warning, or
// counts other than one error found and fixed per report.
TEST(DxfR12BlockNameRepair, AuditedReadReportsEachRepair) {
  BlockRepairRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  std::string bytes(kAuditedBlockNames);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  BlockRepairLog log;
  log.setFixErrors(true);
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  ASSERT_NO_THROW(controller = zadbReadDrawing(db.get(), s.get(), &log));
  std::vector<ZaDbObjectId> refs;
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject().get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step()) refs.push_back(it->objectId());
  ASSERT_EQ(refs.size(), 3u);
  const std::string generated = "$KV_AUDIT_GENERATED_(" +
                                std::string(static_cast<const char*>(refs[1].getHandle().ascii())) + ")";
  const std::vector<std::string> expected = {
      "BlockTableRecord  \" DOOR \" | Character(s) in record name | Set to  \"DOOR\"",
      // The loader resolves the names last read first.
      "BlockTableRecord GONE is missing | Invalid | Created",
      "BlockTableRecord WIN<2> | Invalid | Repaired",
      "BlockTableRecord " + generated + " is missing | Invalid | Created",
      "BlockTableRecord DOOR is missing | Invalid | Created",
  };
  EXPECT_EQ(log.rows, expected);
  EXPECT_EQ(log.numErrors(), 5);
  EXPECT_EQ(log.numFixes(), 5);
  std::vector<std::string> names;
  for (const ZaDbObjectId& id : refs)
    names.push_back(blockRepairNameOf(ZaDbBlockReference::cast(id.safeOpenObject().get())->blockTableRecord()));
  EXPECT_EQ(names, (std::vector<std::string>{"DOOR", generated, "GONE"}));
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
}

}  // namespace zatest_ZaDxfR12BlockNameRepairTest
