// The shared cell definition table: its name index (first definition wins,
// erased ones give way, renames follow) and the unit scale it applies to
// the definitions.
#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "elements/curves/DgCurveFixtures.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgSharedCellDefinitionTableTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;

class DgSharedCellTable : public DgModuleTest {
 protected:
  void SetUp() override {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_table = m_db->getSharedCellDefinitionTable();
  }
  /// A definition of that name, in the database, listed by the table.
  ZaSmartPtr<ZaDgSharedCellDefinition> define(const wchar_t* name) {
    ZaSmartPtr<ZaDgSharedCellDefinition> def = ZaDgSharedCellDefinition::createObject();
    def->setName(name);
    m_db->addZaDgElement(def.get());
    m_table->add(def.get());
    return def;
  }
  ZaDgDatabasePtr m_db;
  ZaDgSharedCellDefinitionTablePtr m_table;
};

// Catches an index that lets a later definition take a name, folds case, or
// hands out an erased definition.
TEST_F(DgSharedCellTable, TheFirstLiveDefinitionOfANameIsFound) {
  auto door = define(L"Door");
  auto second = define(L"Door");
  auto lower = define(L"door");
  EXPECT_EQ(m_table->getAt(L"Door"), door->elementId());
  EXPECT_EQ(m_table->getAt(L"door"), lower->elementId());
  EXPECT_TRUE(m_table->getAt(L"DOOR").isNull());
  EXPECT_TRUE(m_table->has(second->elementId()));
  // The lazy rebuild after loading keeps the first member too.
  m_table->list()->initDataAfterFileLoading(true);
  EXPECT_EQ(m_table->getAt(L"Door"), door->elementId());

  const ZaDgElementId doorId = door->elementId();
  ASSERT_EQ(door->erase(), eOk);
  EXPECT_TRUE(m_table->getAt(L"Door").isNull());
  EXPECT_EQ(m_table->getAt(L"Door", true), doorId);
  auto fresh = define(L"Door");
  EXPECT_EQ(m_table->getAt(L"Door"), fresh->elementId());
}

// Catches a table that loses a definition when it is renamed, or that never
// indexes one first listed without a name.
TEST_F(DgSharedCellTable, RenamesKeepTheIndexInStep) {
  auto tree = define(L"Tree");
  tree->setName(L"Oak");
  EXPECT_TRUE(m_table->getAt(L"Tree").isNull());
  EXPECT_EQ(m_table->getAt(L"Oak"), tree->elementId());

  auto unnamed = define(L"");
  EXPECT_EQ(m_table->list()->ids().length(), 2u);
  unnamed->setName(L"Bush");
  EXPECT_EQ(m_table->getAt(L"Bush"), unnamed->elementId());
  // An unknown old name changes nothing.
  m_table->list()->registerTableRecordNameChange(L"Elm", L"Ash", tree->elementId());
  EXPECT_TRUE(m_table->getAt(L"Ash").isNull());
}

// Catches a table that scales the definitions the wrong way, forgets the
// recorded scale, or accepts a scale that is not positive.
TEST_F(DgSharedCellTable, UnitScaleAppliesToTheDefinitionsAndIsRecorded) {
  auto def = define(L"Box");
  def->definition()->m_origin = ZaGePoint3d(2, 4, 0);
  ZaDgElementPtr edge = elementOf(DgRecordBuilder(3, true).ds({2, 4, 0, 6, 8, 2}).bytes());
  def->add(edge.get());
  CDGSharedCellList* list = m_table->list();

  EXPECT_EQ(list->SetScale(0.0), eInvalidInput);
  EXPECT_EQ(list->SetScale(-1.0), eInvalidInput);
  EXPECT_EQ(list->getScale(), 1.0);
  EXPECT_EQ(list->SetResolutionUnit(), eOk);
  EXPECT_EQ(def->getOrigin(), ZaGePoint3d(2, 4, 0));

  auto* line = dynamic_cast<ZaDgLine3d*>(edge.get());
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(list->Scale(2.0, true), eOk);
  EXPECT_EQ(list->getScale(), 2.0);
  EXPECT_EQ(def->getOrigin(), ZaGePoint3d(4, 8, 0));
  EXPECT_TRUE(line->getEndPoint().isEqualTo(ZaGePoint3d(12, 16, 4)));
  ASSERT_EQ(list->SetResolutionUnit(), eOk);
  EXPECT_EQ(list->getScale(), 1.0);
  EXPECT_EQ(def->getOrigin(), ZaGePoint3d(2, 4, 0));
  EXPECT_TRUE(line->getEndPoint().isEqualTo(ZaGePoint3d(6, 8, 2)));

  // Recording a scale leaves the definitions alone.
  ASSERT_EQ(list->SetScale(4.0), eOk);
  EXPECT_EQ(def->getOrigin(), ZaGePoint3d(2, 4, 0));
  EXPECT_EQ(list->SetModelUnit(nullptr), eInvalidInput);
  EXPECT_EQ(list->getScale(), 4.0);
}

// Catches a table that takes elements other than shared cell definitions.
TEST_F(DgSharedCellTable, RefusesOtherElements) {
  ZaDgElementPtr edge = elementOf(DgRecordBuilder(3, true).ds({0, 0, 0, 1, 1, 1}).bytes());
  EXPECT_FALSE(zadgFileSharedCellDefinition(m_db.get(), edge.get()));
  EXPECT_THROW(m_table->add(edge.get()), ZaError);
  EXPECT_EQ(m_table->list()->ids().length(), 0u);
}
}  // namespace zatest_DgSharedCellDefinitionTableTest
