// The block record's own settings: attribute mark, insert units, preview
// icon, and the begin and end markers it opens or creates.
#include <gtest/gtest.h>

#include "ZaDbBlockBegin.h"
#include "ZaDbBlockEnd.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbCoreTestObjects.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDictionary.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbSymbolTables.h"
#include "ZaTestSupport.h"
#include "ZaTestTable.h"

namespace zatest_blocktablerecord {
/// Stands in for the attribute definition of the entities library.
class BtrTestAttdef : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(BtrTestAttdef);
};
ZaRxObjectPtr makeBtrTestAttdef() { return ZaRxObjectPtr(new BtrTestAttdef, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(BtrTestAttdef, ZaDbEntity, ZaDbFileLiterals::kAttributeDefinitionClassName, makeBtrTestAttdef)

/// A plain entity of another class.
class BtrTestLine : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(BtrTestLine);
};
ZaRxObjectPtr makeBtrTestLine() { return ZaRxObjectPtr(new BtrTestLine, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(BtrTestLine, ZaDbEntity, L"BtrTestLine", makeBtrTestLine)

struct BtrRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  ScopedRxClass<ZaDbBlockTable> blockTable;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  ScopedRxClass<BtrTestAttdef> attdef;
  ScopedRxClass<BtrTestLine> line;
};

/// A database with an empty block table.
struct BtrFixture {
  BtrRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db{new ZaDbDatabase, kZaRxObjAttach};
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::createObject();
  BtrFixture() { ZaDbDatabaseImpl::getImpl(db.get())->dbIds().blockTable = db->addZaDbObject(table.get()); }
  ZaSmartPtr<ZaDbBlockTableRecord> addBlock(const wchar_t* name) {
    auto block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    table->add(block.get());
    return block;
  }
};

ZaSmartPtr<ZaDbEntity> make(bool attdef) {
  if (attdef) return ZaSmartPtr<ZaDbEntity>(new BtrTestAttdef, kZaRxObjAttach);
  return ZaSmartPtr<ZaDbEntity>(new BtrTestLine, kZaRxObjAttach);
}

// Catches a mark that is never set, one cleared by a later entity, and one
// set by an entity of another class.
TEST(ZaDbBlockTableRecord, AppendingAnAttributeDefinitionMarksTheBlock) {
  BtrFixture fx;
  struct Row {
    const char* what;
    std::vector<bool> attdefs;
    bool marked;
  };
  const std::vector<Row> rows = {
      {"lines only", {false, false}, false},
      {"one definition", {true}, true},
      {"a line after the definition", {true, false}, true},
      {"a definition after a line", {false, true}, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock((L"B" + std::to_wstring(n++)).c_str());
    EXPECT_FALSE(block->hasAttributeDefinitions());
    for (bool attdef : row.attdefs) EXPECT_FALSE(block->appendZaDbEntity(make(attdef).get()).isNull());
    EXPECT_EQ(block->hasAttributeDefinitions(), row.marked);
    EXPECT_EQ(block->blockImpl()->m_flags & 0x02, row.marked ? 0x02 : 0);
  }
}

// Catches settings that are not kept or copies that share the record's bytes.
TEST(ZaDbBlockTableRecord, InsertUnitsAndPreviewIcon) {
  BtrFixture fx;
  ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock(L"Units");
  EXPECT_EQ(block->blockInsertUnits(), ZaDb::kUnitsUndefined);
  block->setBlockInsertUnits(ZaDb::kUnitsMillimeters);
  EXPECT_EQ(block->blockInsertUnits(), ZaDb::kUnitsMillimeters);
  EXPECT_EQ(block->blockImpl()->m_insertUnits, 4);

  EXPECT_FALSE(block->hasPreviewIcon());
  ZaBinaryData icon;
  icon.append(7);
  block->getPreviewIcon(icon);
  EXPECT_TRUE(icon.isEmpty());
  const std::uint8_t bytes[] = {1, 2, 3};
  for (std::uint8_t b : bytes) icon.append(b);
  block->setPreviewIcon(icon);
  icon.setAt(0, 9);
  EXPECT_TRUE(block->hasPreviewIcon());
  ZaBinaryData back;
  block->getPreviewIcon(back);
  ASSERT_EQ(back.length(), 3u);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[2], 3);
  block->setPreviewIcon(ZaBinaryData());
  EXPECT_FALSE(block->hasPreviewIcon());
}

// Catches the referenced mark taken from another bit.
TEST(ZaDbBlockTableRecord, ReferencedIsFlag0x40) {
  BtrFixture fx;
  ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock(L"Ref");
  ZaDbSymbolTableRecordImpl* impl = block->recordImpl();
  EXPECT_FALSE(impl->isReferenced());
  impl->setReferenced(true);
  EXPECT_EQ(block->flags(), 0x40);
  EXPECT_TRUE(impl->isReferenced());
  impl->setReferenced(false);
  EXPECT_EQ(block->flags(), 0);
}

// Catches a marker made outside a database, a second marker made on the
// second call, a marker owned by something else, and a marker of the
// wrong class handed out.
TEST(ZaDbBlockTableRecord, OpeningTheMarkersCreatesThemOnce) {
  BtrFixture fx;
  ZaSmartPtr<ZaDbBlockTableRecord> loose = ZaDbBlockTableRecord::createObject();
  EXPECT_TRUE(loose->openBlockBegin(ZaDb::kForRead).isNull());
  EXPECT_TRUE(loose->openBlockEnd(ZaDb::kForRead).isNull());

  ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock(L"Door");
  ZaDbObjectId beginId, endId;
  {
    ZaSmartPtr<ZaDbBlockBegin> begin = block->openBlockBegin(ZaDb::kForRead);
    ZaSmartPtr<ZaDbBlockEnd> end = block->openBlockEnd(ZaDb::kForRead);
    ASSERT_FALSE(begin.isNull());
    ASSERT_FALSE(end.isNull());
    EXPECT_EQ(begin->ownerId(), block->objectId());
    EXPECT_EQ(end->ownerId(), block->objectId());
    beginId = begin->objectId();
    endId = end->objectId();
  }
  EXPECT_EQ(block->blockBeginId(), beginId);
  EXPECT_EQ(block->blockEndId(), endId);
  EXPECT_EQ(block->openBlockBegin(ZaDb::kForRead)->objectId(), beginId);
  EXPECT_EQ(block->openBlockEnd(ZaDb::kForRead)->objectId(), endId);

  block->blockImpl()->m_blockBeginId = endId;
  EXPECT_THROW(block->openBlockBegin(ZaDb::kForRead), ZaError_NotThatKindOfClass);
  block->blockImpl()->m_blockBeginId = beginId;
  beginId.safeOpenObject(ZaDb::kForWrite)->erase(true);
  EXPECT_TRUE(block->openBlockBegin(ZaDb::kForRead).isNull());
  EXPECT_EQ(block->blockBeginId(), beginId);
}

// Catches a record open for read that is not made writable before its
// marker is added.
TEST(ZaDbBlockTableRecord, OpeningAMissingMarkerUpgradesTheRecord) {
  BtrFixture fx;
  const ZaDbObjectId id = fx.addBlock(L"Window")->objectId();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForRead).get());
  ASSERT_FALSE(block->isWriteEnabled());
  ASSERT_FALSE(block->openBlockEnd(ZaDb::kForRead).isNull());
  EXPECT_TRUE(block->isWriteEnabled());
  EXPECT_FALSE(block->blockEndId().isNull());
}
}  // namespace zatest_blocktablerecord
