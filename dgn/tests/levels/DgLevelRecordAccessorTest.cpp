// The level record's own accessors: values stored as given, flag setters
// that take only 1 or 0, assigned materials by colour, and the true
// colour of a colour field from 256.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/levels/ZaDgLevelTable.h"

namespace zatest_DgLevelRecordAccessorTest {
using zatest_DgTestModule::DgModuleTest;

class DgLevelRecordAccessor : public DgModuleTest {
 protected:
  void SetUp() override {
    m_record = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
    m_level = static_cast<CDGLevel*>(m_record->impl());
  }
  ZaSmartPtr<ZaDgLevelTableRecord> m_record;
  CDGLevel* m_level = nullptr;
};

// Catches a flag setter that takes other values than 1 and 0, or a flag
// bit of the wrong position.
TEST_F(DgLevelRecordAccessor, FlagSettersTakeOnlyOneOrZero) {
  struct Bit {
    Dgn8::Error (CDGLevel::*set)(Dgn8::Bool);
    Dgn8::Bool (CDGLevel::*get)() const;
    std::uint16_t mask;
  };
  const Bit bits[] = {{&CDGLevel::SetUsingOverrideColor, &CDGLevel::GetUsingOverrideColor, 0x1},
                      {&CDGLevel::SetUsingOverrideLineStyle, &CDGLevel::GetUsingOverrideLineStyle, 0x2},
                      {&CDGLevel::SetUsingOverrideLineWeight, &CDGLevel::GetUsingOverrideLineWeight, 0x4},
                      {&CDGLevel::SetUsingOverrideFillColor, &CDGLevel::GetUsingOverrideFillColor, 0x8},
                      {&CDGLevel::SetIsDisplayed, &CDGLevel::GetIsDisplayed, 0x20}};
  for (const Bit& b : bits) {
    SCOPED_TRACE(b.mask);
    EXPECT_EQ((m_level->*b.set)(1).code(), 0u);
    EXPECT_EQ((m_level->*b.get)(), 1);
    EXPECT_EQ(m_level->data().flags & b.mask, b.mask);
    EXPECT_EQ((m_level->*b.set)(2).code(), 5u);
    EXPECT_EQ((m_level->*b.get)(), 1);
    EXPECT_EQ((m_level->*b.set)(0).code(), 0u);
    EXPECT_EQ((m_level->*b.get)(), 0);
  }
  EXPECT_EQ(m_level->SetOverrideColor(0xFFFFFFFEu).code(), 0u);
  EXPECT_EQ(m_level->GetOverrideColor(), 0xFFFFFFFEu);
  EXPECT_EQ(m_level->GetIsInUse(), 1);  // bit 9 of the default flags
  EXPECT_EQ(m_level->GetLibraryID(), -1);
}

// Catches materials kept in insertion order or twice for one colour, and a
// removal by material that ignores the name.
TEST_F(DgLevelRecordAccessor, AssignedMaterialsByColour) {
  m_level->addAssignedMaterial({7, ZaString(L"Steel")}, false);
  m_level->addAssignedMaterial({3, ZaString(L"Wood")}, false);
  m_level->addAssignedMaterial({7, ZaString(L"Glass")}, false);
  ASSERT_EQ(m_level->getAssignedMaterialsCount(), 2u);
  EXPECT_EQ(m_level->getAssignedMaterial(0).colorIndex, 3u);
  EXPECT_EQ(m_level->getAssignedMaterial(1).materialName, ZaString(L"Glass"));
  EXPECT_EQ(m_level->getAssignedMaterial(2).colorIndex, 0u);
  m_level->setAssignedMaterial(5, {9, ZaString(L"X")}, false);
  EXPECT_EQ(m_level->getAssignedMaterialsCount(), 2u);
  m_level->deleteAssignedMaterial({7, ZaString(L"glass")}, false);
  EXPECT_EQ(m_level->getAssignedMaterialsCount(), 2u);
  m_level->deleteAssignedMaterial({7, ZaString(L"Glass")}, false);
  m_level->deleteAssignedMaterial(0, false);
  EXPECT_EQ(m_level->getAssignedMaterialsCount(), 0u);
  // The public record reaches the same map.
  m_record->addAssignedMaterial({4, ZaString(L"Stone")});
  EXPECT_EQ(m_record->getAssignedMaterial(0).materialName, ZaString(L"Stone"));
  m_record->deleteAssignedMaterial(0);
  EXPECT_EQ(m_record->getAssignedMaterialsCount(), 0u);
  m_level->setOverrideMaterialId(0x55);
  EXPECT_TRUE(m_record->getOverrideMaterial().isNull());  // no database
}

// Catches a true colour taken from the palette slot of the low byte.
TEST_F(DgLevelRecordAccessor, TrueColourOfAColourField) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  m_level->setOwnDatabase(db.get());
  ZaDgCmColor teal(ZaCmEntityColor::kByColor);
  teal.setRGB(0, 128, 128);
  const std::uint32_t index = ZaDgColorTable::addExtendedColor(db.get(), teal);
  EXPECT_FALSE(m_level->isTrueColorOverride());
  m_level->SetOverrideColor(index | 3);
  ASSERT_TRUE(m_level->isTrueColorOverride());
  EXPECT_EQ(m_level->getTrueColorOverride().color(), teal.color());
  EXPECT_EQ(m_record->getTrueColorOverride().color(), teal.color());
  m_level->SetElementColor(0xFFFFFFFFu);
  EXPECT_FALSE(m_level->isTrueColorElement());
}
}  // namespace zatest_DgLevelRecordAccessorTest
