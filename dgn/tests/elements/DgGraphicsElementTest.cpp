// The symbology of the graphics element base: what its setters store, what
// they pass on to the children of a complex element, and the priority's
// valid range.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "elements/curves/DgCurveFixtures.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_DgGraphicsElementTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;

/// A resident cell holding a line and a nested cell with another line.
class DgGraphicsElement : public DgModuleTest {
 protected:
  // The outer cell joins the database first, so the children added to it afterwards get that
  // database too. Later tests count on the line and the inner cell being resident.
  DgGraphicsElement() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_db->addZaDgElement(m_cell.get());
    m_cell->add(m_line.get());
    m_cell->add(m_inner.get());
    m_inner->add(m_nested.get());
  }
  // The record is of type 3, with its start at the origin and its end at (1, 1, 1). The extents
  // test relies on these points.
  static ZaDgElementPtr line() {
    DgRecordBuilder b(3, true);
    return elementOf(b.ds({0, 0, 0, 1, 1, 1}).bytes());
  }
  // The result is a borrowed pointer, null for an element that is not graphic. The smart pointer
  // passed in, or another owner, must keep the element alive.
  ZaDgGraphicsElement* graphic(const ZaDgElementPtr& e) { return dynamic_cast<ZaDgGraphicsElement*>(e.get()); }

  // The database is declared first and so released last, after the elements below.
  ZaSmartPtr<ZaDgDatabase> m_db;
  ZaSmartPtr<ZaDgCellHeader3d> m_cell = ZaDgCellHeader3d::createObject();
  ZaSmartPtr<ZaDgCellHeader3d> m_inner = ZaDgCellHeader3d::createObject();
  ZaDgElementPtr m_line = line();
  ZaDgElementPtr m_nested = line();
};

TEST_F(DgGraphicsElement, SettersPassTheirValueDownTheWholeSubtreeWhenAsked) {
  // The nested line sits two levels below the cell, so it changes only if the inner cell passes
  // the value on.
  ZaDgGraphicsElement* children[] = {graphic(m_line), m_inner.get(), graphic(m_nested)};
  // With false the value stops at the cell itself, and the loop below checks that no descendant
  // took it.
  m_cell->setColorIndex(12, false);
  EXPECT_EQ(m_cell->getColorIndex(), 12u);
  for (ZaDgGraphicsElement* c : children) EXPECT_NE(c->getColorIndex(), 12u);
  m_cell->setColorIndex(0xFFFFFFFE, true);
  m_cell->setLineWeight(7, true);
  m_cell->setLineStyleEntryId(0x7FFFFFFF, true);
  m_cell->setInvisibleFlag(true, true);
  m_cell->setClass(ZaDgGraphicsElement::kClassConstruction, true);
  m_cell->setGraphicsGroupEntryId(40, true);
  for (ZaDgGraphicsElement* c : children) {
    EXPECT_EQ(c->getColorIndex(), 0xFFFFFFFEu);
    EXPECT_EQ(c->getLineWeight(), 7u);
    EXPECT_EQ(c->getLineStyleEntryId(), 0x7FFFFFFFu);
    EXPECT_EQ(c->getClass(), ZaDgGraphicsElement::kClassConstruction);
    EXPECT_TRUE(c->getInvisibleFlag());
    EXPECT_EQ(c->getGraphicsGroupEntryId(), 40u);
  }
  // The class sits in the low bits of the properties: the others stay.
  EXPECT_TRUE(m_cell->getInvisibleFlag());
  EXPECT_TRUE(m_cell->get3dFormatFlag());
  // The child keeps the flag it was given earlier: clearing it on the cell alone does not reach
  // down.
  m_cell->setInvisibleFlag(false, false);
  EXPECT_FALSE(m_cell->getInvisibleFlag());
  EXPECT_TRUE(children[0]->getInvisibleFlag());
}

TEST_F(DgGraphicsElement, OutOfRangeValuesAreNotStoredOrReadAsZero) {
  ZaDgGraphicsElement* e = graphic(m_line);
  e->setLineWeight(9, false);
  // A weight of 32 is refused and the earlier 9 stays. The all-ones value further down is accepted
  // although it is far larger, so it is an exception to the upper limit.
  e->setLineWeight(32, false);
  EXPECT_EQ(e->getLineWeight(), 9u);
  e->setLineWeight(0xFFFFFFFF, false);
  EXPECT_EQ(e->getLineWeight(), 0xFFFFFFFFu);
  struct Case {
    std::int32_t stored, read;
  };
  // Both limits are inclusive, and one step beyond either reads as 0. The smallest 32-bit integer
  // is listed because negating it overflows, which would break a check built on the absolute
  // value. The final 123 shows that a bad value does no lasting harm.
  const Case priorities[] = {{0, 0},          {-10000000, -10000000}, {10000000, 10000000},
                             {10000001, 0},   {-10000001, 0},         {std::int32_t(0x80000000u), 0},
                             {123, 123}};
  for (const Case& c : priorities) {
    e->setPriority(c.stored);
    // After 10000000 the next case stores 10000001 and reads 0, not the earlier value. A bad
    // priority thus replaces the old one, unlike a bad line weight.
    EXPECT_EQ(e->getPriority(), c.read) << c.stored;
  }
}

TEST_F(DgGraphicsElement, DisplayFlagsAreBitsOfTheProperties) {
  ZaDgGraphicsElement* e = graphic(m_line);
  using Get = bool (ZaDgGraphicsElement::*)() const;
  using Set = void (ZaDgGraphicsElement::*)(bool);
  // The accessors are held as member pointers, so the same checks run for each flag.
  struct Case {
    Get get;
    Set set;
    std::uint16_t bit;
  };
  const Case flags[] = {
      {&ZaDgGraphicsElement::getViewIndependentFlag, &ZaDgGraphicsElement::setViewIndependentFlag, 0x1000},
      {&ZaDgGraphicsElement::getNonPlanarFlag, &ZaDgGraphicsElement::setNonPlanarFlag, 0x2000},
      {&ZaDgGraphicsElement::getNotSnappableFlag, &ZaDgGraphicsElement::setNotSnappableFlag, 0x4000},
      {&ZaDgGraphicsElement::getHbitFlag, &ZaDgGraphicsElement::setHbitFlag, 0x8000},
  };
  // This is a reference to the live header, so the effect of a setter shows at once, without
  // writing the record.
  CDGDispHeader& header = static_cast<CDGElementGeneral*>(e->impl())->getElementHeader();
  for (const Case& c : flags) {
    const std::uint16_t before = header.GetProperties();
    (e->*c.set)(true);
    EXPECT_TRUE((e->*c.get)());
    // Comparing the whole word, not just the one bit, proves that the setter leaves its neighbours
    // alone.
    EXPECT_EQ(header.GetProperties(), before | c.bit);
    (e->*c.set)(false);
    EXPECT_FALSE((e->*c.get)());
    EXPECT_EQ(header.GetProperties(), before & ~c.bit);
  }
}

TEST_F(DgGraphicsElement, AnElementWithoutDisplayHeaderAnswersNeutralValues) {
  ZaSmartPtr<ZaDgGraphicsElement> bare = ZaDgProxyGraphicsElement::createObject();
  // Without this call the new proxy would still have a display header, and the getters would read
  // stored values.
  static_cast<CDGElementGeneral*>(bare->impl())->getElementHeader().freeDisplayData();
  EXPECT_EQ(bare->getPriority(), 0);
  EXPECT_EQ(bare->getColorIndex(), 0xFFFFFFFFu);
  // An element without a header counts as 3D, where the other getters here fall back to zero or to
  // all ones.
  EXPECT_TRUE(bare->get3dFormatFlag());
  // Setters without a header do nothing and raise no error, so the values read afterwards are the
  // same as before.
  bare->setPriority(5);
  bare->setColorIndex(3);
  EXPECT_EQ(bare->getPriority(), 0);
  EXPECT_EQ(bare->getColorIndex(), 0xFFFFFFFFu);
}
TEST_F(DgGraphicsElement, LevelIdAndColourResolveThroughTheDatabase) {
  ZaDgLevelTablePtr table = ZaDgLevelTable::cast(ZaDgLevelTable::desc()->create().get());
  m_db->addZaDgElement(table.get());
  m_db->dbImpl()->m_levelTable = table;
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
  level->impl()->setOwnDatabase(m_db.get());
  // The entry id is set before the level is added to the table, and it is the number an element
  // stores in place of the level's id.
  static_cast<CDGLevel*>(level->impl())->setEntryId(70);
  m_db->addZaDgElement(level.get());
  table->add(level);
  level->setElementColorIndex(3);

  ZaDgGraphicsElement* e = graphic(m_line);
  e->setLevelId(level->elementId());
  EXPECT_EQ(e->getLevelEntryId(), 70u);
  EXPECT_EQ(e->getLevelId(), level->elementId());
  // The id of a cell is refused before anything is stored, so the element is still on level 70
  // afterwards.
  EXPECT_THROW(e->setLevelId(m_cell->elementId()), ZaError);
  EXPECT_EQ(e->getLevelEntryId(), 70u);

  const std::uint32_t* palette = ZaDgColorTable::currentPalette(m_db.get());
  // This index means that the colour comes from the level. The level was given index 3, hence the
  // palette entry 3 below.
  e->setColorIndex(0xFFFFFFFF, false);
  EXPECT_EQ(e->getColor(), palette[3]);
  e->setColorIndex(9, false);
  EXPECT_EQ(e->getColor(), palette[9]);
  // An index past the end of the palette can still be stored; only asking for its colour fails.
  e->setColorIndex(5000, false);
  EXPECT_ZA_ERROR(e->getColor(), eNotApplicable);
  // A word the palette holds gives its first slot; another the nearest.
  std::uint32_t first = 0;
  while (palette[first] != palette[12]) ++first;
  e->setColor(palette[12], false);
  EXPECT_EQ(e->getColorIndex(), first);

  // A null id is accepted and puts the element back on entry 0.
  e->setLevelId(ZaDgElementId());
  EXPECT_EQ(e->getLevelEntryId(), 0u);
  ZaSmartPtr<ZaDgGraphicsElement> loose = ZaDgProxyGraphicsElement::createObject();
  EXPECT_TRUE(loose->getLevelId().isNull());
  EXPECT_ZA_ERROR(loose->getColor(), eNotApplicable);
  // Turning a colour into an index needs the palette of a database, and this element has none.
  EXPECT_ZA_ERROR(loose->setColor(0x00FF00), eOwnerNotSet);
}
TEST_F(DgGraphicsElement, ExtentsInAViewAreThoseDrawnWhenTheElementShows) {
  ZaDgGraphicsElement* e = graphic(m_line);
  ZaGeExtents3d box;
  // A null view id is allowed and measures the element without a particular view.
  ASSERT_EQ(e->getGeomExtents(ZaDgElementId(), box), eOk);
  EXPECT_TRUE(box.minPoint().isEqualTo(ZaGePoint3d(0, 0, 0)));
  EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(1, 1, 1)));
  // Hidden: nothing measured and the box left alone.
  e->setInvisibleFlag(true, false);
  // The values differ from the line's own extents, so any write to the box would show.
  const ZaGeExtents3d kept(ZaGePoint3d(5, 5, 5), ZaGePoint3d(6, 6, 6));
  box = kept;
  EXPECT_EQ(e->getGeomExtents(ZaDgElementId(), box), eInvalidExtents);
  EXPECT_TRUE(box.minPoint().isEqualTo(kept.minPoint()));
  // A view id of another class is refused.
  EXPECT_THROW(e->getGeomExtents(m_cell->elementId(), box), ZaError);
  // An element that draws nothing has no extents.
  ZaSmartPtr<ZaDgGraphicsElement> proxy = ZaDgProxyGraphicsElement::createObject();
  EXPECT_EQ(proxy->getGeomExtents(ZaDgElementId(), box), eInvalidExtents);
}
TEST_F(DgGraphicsElement, CopyingPropertiesTakesTheSymbologyOfTheSourceOnly) {
  // The temporary returned by line() lasts until the end of this statement, so the source takes
  // its own reference before the temporary gives up its one.
  ZaSmartPtr<ZaDgGraphicsElement> source(graphic(line()));
  source->setColorIndex(5, false);
  source->setLineStyleEntryId(3, false);
  source->setLineWeight(4, false);
  source->setLevelEntryId(9, false);
  m_cell->copyProperties(source);
  EXPECT_EQ(m_cell->getColorIndex(), 5u);
  EXPECT_EQ(m_cell->getLineStyleEntryId(), 3u);
  EXPECT_EQ(m_cell->getLineWeight(), 4u);
  // The source has no database: its level goes by entry id.
  EXPECT_EQ(m_cell->getLevelEntryId(), 9u);
  // Only the cell itself changes; copying does not go down to its children.
  EXPECT_NE(graphic(m_line)->getColorIndex(), 5u);
}

TEST_F(DgGraphicsElement, PropertiesReachOnlyTheChildrenNotInTheDatabase) {
  ZaDgGraphicsElement* source = graphic(m_line);
  source->setColorIndex(9, false);
  source->setLineWeight(6, false);
  source->setLineStyleEntryId(2, false);
  source->setInvisibleFlag(true, false);
  source->setLevelEntryId(21, false);
  ZaSmartPtr<ZaDgCellHeader3d> cell = ZaDgCellHeader3d::createObject();
  ZaDgElementPtr inMemory = line(), resident = line();
  // This line enters the database before it joins the cell, and that is the only difference
  // between the two children.
  m_db->addZaDgElement(resident.get());
  cell->add(inMemory.get());
  cell->add(resident.get());
  // The second argument sends the properties on to the children. The cell is still outside the
  // database, which is required here because the source's database is taken over as well.
  cell->impl()->setPropertiesFrom(source->impl(), true);
  EXPECT_EQ(cell->impl()->ownDatabase(), m_db.get());
  for (ZaDgGraphicsElement* changed : {static_cast<ZaDgGraphicsElement*>(cell.get()), graphic(inMemory)}) {
    EXPECT_EQ(changed->getColorIndex(), 9u);
    EXPECT_EQ(changed->getLineWeight(), 6u);
    EXPECT_EQ(changed->getLineStyleEntryId(), 2u);
    EXPECT_TRUE(changed->getInvisibleFlag());
    EXPECT_EQ(changed->getLevelEntryId(), 21u);
  }
  // The resident child is skipped, so a change made in memory can't alter an element the database
  // already holds.
  EXPECT_NE(graphic(resident)->getColorIndex(), 9u);
  EXPECT_NE(graphic(resident)->getLevelEntryId(), 21u);
  EXPECT_FALSE(graphic(resident)->getInvisibleFlag());
  // A resident record refuses a source with a database.
  EXPECT_ZA_ERROR(m_inner->impl()->setPropertiesFrom(source->impl(), false), eAlreadyInDb);
  // Without a display header only the database is taken.
  ZaDgElementPtr plain = ZaDgElement::cast(ZaDgProxyElement::desc()->create());
  // The level is saved first because the source sits on level 21, and the check below must show
  // that this value was not taken.
  const std::uint32_t level = plain->impl()->getLevelEntryId();
  plain->impl()->setPropertiesFrom(source->impl(), true);
  EXPECT_EQ(plain->impl()->ownDatabase(), m_db.get());
  EXPECT_EQ(plain->impl()->getLevelEntryId(), level);
}
TEST_F(DgGraphicsElement, AMarkedHeaderTakesItsDimensionFromTheNewOwner) {
  // Both settings are tried, and each round builds its own child because the element joins the
  // cell.
  for (bool marked : {true, false}) {
    ZaDgElementPtr child = line();
    auto* record = dynamic_cast<CDGElementGeneral*>(child->impl());
    ASSERT_NE(record, nullptr);
    // The child starts as 2D while the cell is 3D, so a change of dimension can only come from
    // joining the cell.
    record->Set3D(0);
    record->getElementHeader().setTake3dFromOwner(marked);
    m_cell->add(child.get());
    EXPECT_EQ(record->Is3D(), marked);
    // The mark is used up when the element joins an owner, so a later move would not change the
    // dimension again.
    EXPECT_FALSE(record->getElementHeader().take3dFromOwner());
  }
}
}  // namespace zatest_DgGraphicsElementTest
