// The element class map: row widths, the fixed slots and the overflow map,
// the lookup key rule, and registration by the element classes.
#include "DgTestModule.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgDictionary.h"
#include "dgn/database/ZaDgRegApp.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/registry/ZaDgnClassMap.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/views/ZaDgDisplayStyleTableRecord.h"

namespace zatest_DgClassMapTest {
using zatest_DgTestModule::DgModuleTest;

class DgClassMap : public ::testing::Test {
 protected:
  ScopedRxRuntime m_runtime;
  ZaDgnClassMap m_map;
  ZaRxClassPtr m_a{newZaRxClass(L"ZaDgTestClassA", ZaRxObject::desc()), kZaRxObjAttach};
  ZaRxClassPtr m_b{newZaRxClass(L"ZaDgTestClassB", ZaRxObject::desc()), kZaRxObjAttach};
  ~DgClassMap() override {
    deleteZaRxClass(m_a.detach());
    deleteZaRxClass(m_b.detach());
  }
};

TEST_F(DgClassMap, RowsHaveTheirWidths) {
  struct Row {
    std::uint16_t type;
    std::uint32_t slots;
  } rows[] = {{0, 1},   {2, 28},  {3, 2},    {5, 4},    {33, 54},  {39, 239}, {66, 240}, {87, 2},
              {91, 12}, {95, 251}, {96, 251}, {105, 7}, {106, 5}, {107, 12}, {127, 1},  {128, 0}};
  for (const Row& r : rows) EXPECT_EQ(m_map.slotCount(r.type), r.slots) << r.type;
}

TEST_F(DgClassMap, FixedSlotsOverflowAndTheAbstractPair) {
  m_map.registerClass(0xFFFF, 0xFF, m_a);
  EXPECT_EQ(m_map.classCount(), 0u);
  m_map.registerClass(3, 0, m_a);
  m_map.registerClass(3, 1, m_b);
  EXPECT_EQ(m_map.findClass(3, ZaDgnClassMap::lookupKey(3, 64, true)), m_b.get());
  EXPECT_EQ(m_map.findClass(3, ZaDgnClassMap::lookupKey(3, 64, false)), m_a.get());
  m_map.registerClass(5, 7, m_a);  // beyond the row's four slots
  m_map.registerClass(200, 0, m_b);
  EXPECT_EQ(m_map.findClass(5, 7), m_a.get());
  EXPECT_EQ(m_map.findClass(200, 0), m_b.get());
  EXPECT_EQ(m_map.classCount(), 4u);
  m_map.registerClass(3, 1, m_a);  // the last registration wins
  EXPECT_EQ(m_map.findClass(3, 1), m_a.get());
  m_map.unregisterClass(3, 1);
  m_map.unregisterClass(200, 0);
  m_map.unregisterClass(50, 0);
  EXPECT_EQ(m_map.findClass(3, 1), nullptr);
  EXPECT_EQ(m_map.findClass(200, 0), nullptr);
  EXPECT_EQ(m_map.classCount(), 2u);
}

TEST(DgClassMapKeys, TheKeyOfEachKind) {
  struct Case {
    std::uint16_t type;
    std::uint32_t subtype;
    bool is3d;
    std::uint8_t key;
  } cases[] = {{39, 235, false, 0}, {39, 28, false, 28}, {2, 9, true, 1},    {27, 5, false, 0},
               {87, 0, true, 1},    {33, 11, false, 11}, {95, 250, false, 250}, {66, 20, true, 20},
               {105, 3, false, 3},  {100, 64, true, 0},  {5, 0x103, false, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(ZaDgnClassMap::lookupKey(c.type, c.subtype, c.is3d), c.key) << c.type << "/" << c.subtype;
}

using DgElementClasses = DgModuleTest;

TEST_F(DgElementClasses, AbstractElementClassesTakeNoSlot) {
  // The element classes built so far with a slot: the design-file header,
  // the registered-application table and its entries, the 18 line and
  // curve classes, the 25 cell classes, the colour table, the level, font,
  // text style, line style and level-mask index tables with their records,
  // the 4 text and text node classes, the 6 B-spline curve and component
  // classes, the view, the view group, the level
  // mask, the level-mask group of reference attachments, the display
  // style table and record, and the dictionary, dictionary table and
  // dictionary table record.
  EXPECT_EQ(zaDgnClassMap()->classCount(), 76u);
  EXPECT_EQ(zaDgnClassMap()->findClass(95, 250), ZaDgDictionary::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(96, 9), ZaDgDictionaryTable::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(95, 9), ZaDgDictionaryTableRecord::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(107, 2), ZaDgDisplayStyleTable::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(107, 3), ZaDgDisplayStyleTableRecord::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(9, 0), ZaDgDesignFileHeader::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(96, 10), ZaDgRegAppTable::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(95, 10), ZaDgRegAppTableRecord::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(96, 7), ZaDgLineStyleTable::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(95, 7), ZaDgLineStyleTableRecord::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(96, 19), ZaDgLevelMaskIndexTable::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(95, 19), ZaDgLevelMaskIndexTableRecord::desc());
  EXPECT_EQ(zaDgnClassMap()->findClass(99, 0), ZaDgLevelMask::desc());
  ZaDgProxyElement::rxUninit();
  EXPECT_EQ(ZaDgProxyElement::desc(), nullptr);
  EXPECT_ZA_ERROR(ZaDgProxyElement::rxUninit(), eNotInitializedYet);
  ZaDgProxyElement::rxInit();
  EXPECT_ZA_ERROR(ZaDgProxyElement::rxInit(), eExtendedError);
}
}  // namespace zatest_DgClassMapTest
