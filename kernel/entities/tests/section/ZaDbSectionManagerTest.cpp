// The section manager: the scan that lists every block's sections, lookups
// by name and live state, the list kept as sections close, and filing.
#include <gtest/gtest.h>

#include "SectionTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbSymbolTables.h"

namespace zatest_ZaDbSectionManagerTest {

struct ManagerDrawing : SectionDrawing {
  ZaDbObjectId blockId;
  ManagerDrawing() {
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(L"CUT");
    ZaSmartPtr<ZaDbBlockTable> blocks = ZaDbBlockTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    blockId = blocks->add(block.get());
  }
  ZaDbObjectId addSection(const wchar_t* name, ZaDbObjectId block = ZaDbObjectId::kNull, bool live = false) {
    ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
    s->setName(name);
    s->enableLiveSection(live);
    return add(s.get(), block);
  }
  ZaSmartPtr<ZaDbSectionManager> manager(ZaDb::OpenMode mode = ZaDb::kForRead) {
    return open<ZaDbSectionManager>(db->getSectionManager(), mode);
  }
};

// The first close of a section makes the manager under its key; the list
// follows the closes. The scan of a new manager finds the sections of every
// block, in block table order, and no erased one.
TEST(ZaDbSectionManager, ScanListsEveryBlocksSections) {
  ManagerDrawing d;
  EXPECT_TRUE(d.db->getSectionManager().isNull());
  const ZaDbObjectId a = d.addSection(L"A"), inBlock = d.addSection(L"C", d.blockId), b = d.addSection(L"B");
  ASSERT_FALSE(d.db->getSectionManager().isNull());
  EXPECT_EQ(d.manager()->numSections(), 3);
  const ZaDbObjectId erased = d.addSection(L"D");
  d.open<ZaDbSection>(erased, ZaDb::kForWrite)->erase(true);
  ZaSmartPtr<ZaDbSectionManager> fresh = ZaDbSectionManager::createObject();
  d.db->addZaDbObject(fresh.get());
  ZaSmartPtr<ZaDbSectionManagerIterator> early = fresh->newIterator();
  EXPECT_TRUE(early->done());
  EXPECT_EQ(fresh->numSections(), 3);
  std::vector<ZaDbObjectId> order;
  for (ZaSmartPtr<ZaDbSectionManagerIterator> it = fresh->newIterator(); !it->done(); it->step())
    order.push_back(it->getSection());
  EXPECT_EQ(order, (std::vector<ZaDbObjectId>{a, b, inBlock}));
  ZaString unique;
  EXPECT_EQ(fresh->getUniqueSectionName(L"A", unique), eOk);
  EXPECT_EQ(unique, ZaString(L"A"));
}

// Names compare exactly; at most one live section stays on.
TEST(ZaDbSectionManager, LookupsAndOneLiveSection) {
  ManagerDrawing d;
  const ZaDbObjectId a = d.addSection(L"Front", ZaDbObjectId::kNull, true);
  EXPECT_EQ(d.manager()->getSection(L"Front"), a);
  EXPECT_TRUE(d.manager()->getSection(L"front").isNull());
  EXPECT_EQ(d.manager()->getLiveSection(), a);
  const ZaDbObjectId b = d.addSection(L"Side", ZaDbObjectId::kNull, true);
  EXPECT_FALSE(d.open<ZaDbSection>(a)->isLiveSectionEnabled());
  EXPECT_EQ(d.manager()->getLiveSection(), b);
  EXPECT_EQ(d.manager()->getLiveSection(ZaDb::kForRead)->getName(), ZaString(L"Side"));
}

// An erased section leaves the list; a listed section closed after a
// change stays listed once. A new section closed gets its settings object.
TEST(ZaDbSectionManager, EraseLeavesTheList) {
  ManagerDrawing d;
  const ZaDbObjectId a = d.addSection(L"A"), b = d.addSection(L"B");
  EXPECT_FALSE(d.open<ZaDbSection>(a)->sectionImpl()->m_settings.isNull());
  d.open<ZaDbSection>(a, ZaDb::kForWrite)->erase(true);
  EXPECT_EQ(d.manager()->numSections(), 1);
  d.open<ZaDbSection>(b, ZaDb::kForWrite)->setName(L"B2");
  std::vector<ZaDbObjectId> order;
  ZaSmartPtr<ZaDbSectionManager> manager = d.manager();
  for (ZaSmartPtr<ZaDbSectionManagerIterator> it = manager->newIterator(); !it->done(); it->step())
    order.push_back(it->getSection());
  EXPECT_EQ(order, (std::vector<ZaDbObjectId>{b}));
  EXPECT_EQ(manager->getSection(L"B2"), b);
}

}  // namespace zatest_ZaDbSectionManagerTest
