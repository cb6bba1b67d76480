// The audit of block references: drawings whose blocks contain themselves
// directly, through another block, several times over one pair, or in a
// cycle that nothing references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database/ZaDbAuditController.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbAuditBlockGraphTest {
using namespace zatest_sysvar_support;

/// Keeps the reports as "value | validation | fix".
class Log : public ZaAuditInfo {
 public:
  std::vector<std::string> lines;
  void printError(const ZaString&, const ZaString& value, const ZaString& validation, const ZaString& fix) override {
    lines.push_back(narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation, const ZaString& fix) override {
    printError(ZaString(), value, validation, fix);
  }
  void printInfo(const ZaString&) override {}
};

struct BlockDrawing : SysVarRuntime {
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbBlockReference> referenceClass;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kEnglish);

  ZaDbObjectId block(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::createObject();
    record->setName(ZaString(name));
    return ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get())->add(record.get());
  }
  /// A reference to `target` appended to `owner`.
  ZaDbObjectId insert(const ZaDbObjectId& owner, const ZaDbObjectId& target) {
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::createObject();
    ref->setBlockTableRecord(target);
    return ZaDbBlockTableRecord::cast(owner.safeOpenObject(ZaDb::kForWrite).get())->appendZaDbEntity(ref.get());
  }
  std::vector<std::string> audit(bool fix) {
    Log log;
    log.setFixErrors(fix);
    auditBlockGraph(db.get(), &log);
    EXPECT_EQ(std::size_t(log.numErrors()), log.lines.size());
    EXPECT_EQ(log.numFixes(), fix ? log.numErrors() : 0);
    return log.lines;
  }
};

std::string cyclic(const char* block) { return std::string("Reference to Block ") + block + " is cyclic | Invalid | Removed"; }

}  // namespace zatest_ZaDbAuditBlockGraphTest
namespace zatest_ZaDbAuditBlockGraphTest {

// A block that inserts itself is reported once and, when fixing, loses
// that reference; the model space's reference to it stays.
TEST(ZaDbAuditBlockGraph, BlockThatContainsItself) {
  BlockDrawing d;
  const ZaDbObjectId self = d.block(L"Self");
  const ZaDbObjectId inModel = d.insert(d.db->modelSpaceId(), self);
  const ZaDbObjectId inSelf = d.insert(self, self);
  EXPECT_EQ(d.audit(false), std::vector<std::string>{cyclic("Self")});
  EXPECT_FALSE(inSelf.isErased());
  EXPECT_EQ(d.audit(true), std::vector<std::string>{cyclic("Self")});
  EXPECT_TRUE(inSelf.isErased());
  EXPECT_FALSE(inModel.isErased());
  EXPECT_TRUE(d.audit(false).empty());
}

// Entered from model space at A, the walk closes the cycle inside B: the
// reference in B to A goes, the one in A to B stays.
TEST(ZaDbAuditBlockGraph, CycleThroughTwoBlocksClosesWhereTheWalkReturns) {
  BlockDrawing d;
  const ZaDbObjectId a = d.block(L"A"), b = d.block(L"B");
  d.insert(d.db->modelSpaceId(), a);
  const ZaDbObjectId aToB = d.insert(a, b);
  const ZaDbObjectId bToA = d.insert(b, a);
  EXPECT_EQ(d.audit(true), std::vector<std::string>{cyclic("A")});
  EXPECT_TRUE(bToA.isErased());
  EXPECT_FALSE(aToB.isErased());
  EXPECT_TRUE(d.audit(false).empty());
}

// Three references of one owner to one block share a node: the cycle that
// closes there reports and erases all three. A block reached twice from
// model space, and a block with no cycle, are not reported.
TEST(ZaDbAuditBlockGraph, EveryReferenceOfTheClosingPair) {
  BlockDrawing d;
  const ZaDbObjectId a = d.block(L"A"), b = d.block(L"B"), plain = d.block(L"Plain");
  d.insert(d.db->modelSpaceId(), a);
  d.insert(d.db->modelSpaceId(), plain);
  d.insert(d.db->modelSpaceId(), plain);
  d.insert(a, plain);
  d.insert(a, b);
  const std::vector<ZaDbObjectId> back{d.insert(b, a), d.insert(b, a), d.insert(b, a)};
  EXPECT_EQ(d.audit(true), (std::vector<std::string>(3, cyclic("A"))));
  for (const ZaDbObjectId& id : back) EXPECT_TRUE(id.isErased());
  EXPECT_TRUE(d.audit(false).empty());
}

// A cycle that no layout reaches is still walked; the reference reported
// points back to the block of the cycle met first in the block table.
TEST(ZaDbAuditBlockGraph, CycleThatNothingReferences) {
  BlockDrawing d;
  const ZaDbObjectId a = d.block(L"A"), b = d.block(L"B");
  const ZaDbObjectId aToB = d.insert(a, b);
  const ZaDbObjectId bToA = d.insert(b, a);
  EXPECT_EQ(d.audit(true), std::vector<std::string>{cyclic("A")});
  EXPECT_TRUE(bToA.isErased());
  EXPECT_FALSE(aToB.isErased());
}

// A long chain of nested blocks closed into a ring: the build and the walk
// keep their own stacks, so depth costs no call stack.
TEST(ZaDbAuditBlockGraph, DeepRingOfBlocks) {
  BlockDrawing d;
  constexpr int kDepth = 3000;
  std::vector<ZaDbObjectId> blocks;
  for (int i = 0; i < kDepth; ++i) blocks.push_back(d.block((L"B" + std::to_wstring(i)).c_str()));
  d.insert(d.db->modelSpaceId(), blocks[0]);
  for (int i = 0; i + 1 < kDepth; ++i) d.insert(blocks[std::size_t(i)], blocks[std::size_t(i) + 1]);
  const ZaDbObjectId closing = d.insert(blocks.back(), blocks[0]);
  EXPECT_EQ(d.audit(true), std::vector<std::string>{cyclic("B0")});
  EXPECT_TRUE(closing.isErased());
}

}  // namespace zatest_ZaDbAuditBlockGraphTest
