// The block table's model space and paper space ids (those the drawing
// keeps, for its own block table only), the exchange of the current paper
// space, and the indexed names of anonymous and layout blocks.
#include <gtest/gtest.h>

#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbBlockTableSpacesTest {
struct SpacesRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// The drawing's own table answers the drawing's ids, by name the records
// "*Model_Space" and "*Paper_Space"; a second table in the drawing and a
// table outside any drawing answer null.
TEST(ZaDbBlockTableSpaces, IdsOfTheDrawing) {
  SpacesRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->getModelSpaceId().isNull());
  EXPECT_EQ(table->getModelSpaceId(), db->modelSpaceId());
  EXPECT_EQ(table->getPaperSpaceId(), db->paperSpaceId());
  EXPECT_EQ(table->getModelSpaceId(), table->getAt(L"*Model_Space"));
  EXPECT_EQ(table->getPaperSpaceId(), table->getAt(L"*Paper_Space"));
  EXPECT_NE(table->getModelSpaceId(), table->getPaperSpaceId());

  ZaSmartPtr<ZaDbBlockTable> loose = ZaDbBlockTable::createObject();
  EXPECT_TRUE(loose->getModelSpaceId().isNull());
  EXPECT_TRUE(loose->getPaperSpaceId().isNull());
  db->addZaDbObject(loose.get());
  EXPECT_TRUE(loose->getModelSpaceId().isNull());
  EXPECT_TRUE(loose->getPaperSpaceId().isNull());
}

/// A new drawing (model space item 0, paper space item 1) and blocks added
/// to its table under the names given, without the table's checks.
struct SpacesFixture {
  SpacesRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbBlockTable> table() {
    return ZaDbBlockTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  }
  ZaDbObjectId add(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTable> t = ZaDbBlockTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(L"Block");
    const ZaDbObjectId id = t->add(block.get());
    block->recordImpl()->setKeyName(name);
    t->tableImpl()->needSorting();
    return id;
  }
  std::vector<ZaDbObjectId> order() {
    std::vector<ZaDbObjectId> ids;
    for (auto it = table()->newIterator(); !it->done(); it->step()) ids.push_back(it->getRecordId());
    return ids;
  }
  ZaString nameOf(const ZaDbObjectId& id) {
    return ZaDbSymbolTableRecord::cast(id.safeOpenObject(ZaDb::kForRead, true).get())->getName();
  }
  void swap(const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbBlockTable> t = table();
    t->blockTableImpl()->swapPaperSpaceId(t.get(), id);
  }
};

// The new paper space takes the former's place and plain name; the former
// takes the new one's place and "*Paper_Space" with that item number, or
// the next free number when a block has it. Swapping back restores the
// places. Catches the drawing's id not following, the order left (the
// current paper space keeps the place of the current paper space), and a
// name clash thrown.
TEST(ZaDbBlockTableSpaces, SwapPaperSpace) {
  SpacesFixture f;
  const ZaDbObjectId model = f.db->modelSpaceId(), paper = f.db->paperSpaceId();
  const ZaDbObjectId named = f.add(L"Door");                // item 2
  const ZaDbObjectId layout = f.add(L"*Paper_Space0");      // item 3
  const ZaDbObjectId other = f.add(L"*Paper_Space3");       // item 4
  // A new drawing lists its model space first.
  ASSERT_EQ(f.order(), (std::vector<ZaDbObjectId>{model, paper, named, layout, other}));
  f.swap(layout);
  EXPECT_EQ(f.db->paperSpaceId(), layout);
  EXPECT_EQ(f.table()->getPaperSpaceId(), layout);
  EXPECT_EQ(f.order(), (std::vector<ZaDbObjectId>{model, layout, named, paper, other}));
  EXPECT_EQ(f.nameOf(layout), ZaString(L"*Paper_Space"));
  EXPECT_EQ(f.nameOf(paper), ZaString(L"*Paper_Space4"));
  EXPECT_EQ(f.table()->getAt(L"*Paper_Space"), layout);
  EXPECT_EQ(f.table()->getAt(L"*PAPER_SPACE4"), paper);
  EXPECT_EQ(f.table()->getAt(L"*Paper_Space3"), other);

  f.swap(paper);
  EXPECT_EQ(f.db->paperSpaceId(), paper);
  EXPECT_EQ(f.order(), (std::vector<ZaDbObjectId>{model, paper, named, layout, other}));
  EXPECT_EQ(f.nameOf(paper), ZaString(L"*Paper_Space"));
  EXPECT_EQ(f.nameOf(layout), ZaString(L"*Paper_Space4"));
  EXPECT_EQ(f.table()->getAt(L"*Paper_Space4"), layout);
}

// An id that is no item, the model space and the null id are refused with
// eInvalidDrawing and change nothing; the current paper space is no change.
TEST(ZaDbBlockTableSpaces, SwapRefusesWhatIsNoLayoutItem) {
  SpacesFixture f;
  const ZaDbObjectId model = f.db->modelSpaceId(), paper = f.db->paperSpaceId();
  const ZaDbObjectId layout = f.add(L"*Paper_Space0");
  const std::vector<ZaDbObjectId> before = f.order();
  for (const ZaDbObjectId& id : {f.db->getLayerTableId(), model, ZaDbObjectId()}) {
    try {
      f.swap(id);
      ADD_FAILURE() << "swapped";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eInvalidDrawing);
    }
  }
  f.swap(paper);
  EXPECT_EQ(f.order(), before);
  EXPECT_EQ(f.db->paperSpaceId(), paper);
  EXPECT_EQ(f.nameOf(layout), ZaString(L"*Paper_Space0"));
}

// Every item takes its name with index from its item number: anonymous
// blocks, layout blocks, a name that keeps no index only when marked for
// correction; the spaces and named blocks keep theirs, and the index finds
// the new names. Catches names numbered by anything but the record number
// (the items without the two spaces, as files number them), the spaces
// numbered and lookups on the stale index.
TEST(ZaDbBlockTableSpaces, UpdateAnonymousBlocksRenumbers) {
  SpacesFixture f;
  struct Row {
    const char* name;
    const wchar_t* before;
    bool needCorrection;
    const wchar_t* after;
  };
  const Row cases[] = {
      {"anonymous", L"*U7", true, L"*U0"},
      {"other kind", L"*d", false, L"*d1"},
      {"layout block", L"*Paper_Space9", true, L"*Paper_Space2"},
      {"no index, marked", L"*ABC", true, L"*A3"},
      {"no index, not marked", L"*XYZ", false, L"*XYZ"},
      {"named", L"Door", true, L"Door"},
  };
  std::vector<ZaDbObjectId> ids;
  for (const Row& c : cases) {
    ids.push_back(f.add(c.before));
    ZaDbBlockTableRecord::cast(ids.back().safeOpenObject(ZaDb::kForWrite).get())->blockImpl()->m_needCorrection =
        c.needCorrection;
  }
  f.table()->blockTableImpl()->updateAnonymousBlocks(false);
  EXPECT_EQ(f.nameOf(f.db->modelSpaceId()), ZaString(L"*Model_Space"));
  EXPECT_EQ(f.nameOf(f.db->paperSpaceId()), ZaString(L"*Paper_Space"));
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(tableRow(cases, cases[i]));
    EXPECT_EQ(f.nameOf(ids[i]), ZaString(cases[i].after));
    EXPECT_EQ(f.table()->getAt(cases[i].after), ids[i]);
    EXPECT_FALSE(ids[i].isErased());
  }
}

// After a read the numbers a file gave stay and only names without one
// are numbered, never with a name another block holds. Catches a file's
// numbering replaced by the read's item order and two blocks given one name.
TEST(ZaDbBlockTableSpaces, UpdateAfterReadNumbersOnlyWhatHasNoNumber) {
  SpacesFixture f;
  const ZaDbObjectId kept = f.add(L"*U7"), layout = f.add(L"*Paper_Space9"), plain = f.add(L"*D"),
                     clash = f.add(L"*X"), taken = f.add(L"*X3");
  for (const ZaDbObjectId& id : {plain, clash})
    ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get())->blockImpl()->setKeyName(
        id == plain ? L"*D" : L"*X");
  f.table()->blockTableImpl()->updateAnonymousBlocks(false, true);
  EXPECT_EQ(f.nameOf(kept), ZaString(L"*U7"));
  EXPECT_EQ(f.nameOf(layout), ZaString(L"*Paper_Space9"));
  EXPECT_EQ(f.nameOf(plain), ZaString(L"*D2"));
  EXPECT_EQ(f.nameOf(taken), ZaString(L"*X3"));
  EXPECT_EQ(f.nameOf(clash), ZaString(L"*X"));  // its number's name is taken
  EXPECT_EQ(f.table()->getAt(L"*D2"), plain);
}

// With the switch on, anonymous blocks whose id carries no hard reference
// are erased; a referenced one, a named block and a layout block stay.
TEST(ZaDbBlockTableSpaces, UpdateAnonymousBlocksErasesUnreferenced) {
  SpacesFixture f;
  const ZaDbObjectId unused = f.add(L"*U2"), used = f.add(L"*U3"), named = f.add(L"Door"),
                     layout = f.add(L"*Paper_Space5");
  for (const ZaDbObjectId& id : {unused, used})
    ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get())
        ->blockImpl()
        ->setFlagBit(ZaDbBlockTableRecordImpl::kAnonymous, true);
  static_cast<ZaDbStub*>(used)->setFlag(ZaDbStub::kStubHardReferenced, true);
  f.table()->blockTableImpl()->updateAnonymousBlocks(true);
  EXPECT_TRUE(unused.isErased());
  for (const ZaDbObjectId& id : {used, named, layout, f.db->modelSpaceId(), f.db->paperSpaceId()})
    EXPECT_FALSE(id.isErased());
}
}  // namespace zatest_ZaDbBlockTableSpacesTest
