// The line style table: the built-in styles and their dashes, the lookups
// by entry id and by name, adding records, the line styles of symbol
// resources, the record's stored fields, and the line style tables of the
// real-world V8 files against the test's own reading of their records.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/DgCfbScan.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/views/ZaDgView.h"
#include "elements/DgCompoundScan.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgLineStyleTableTest {
using zatest_DgCfbScan::DgCfbFile;
using zatest_DgCompoundScan::Bytes;
using zatest_DgCompoundScan::chunkRecords;
using zatest_DgCompoundScan::inflateChunk;
using zatest_DgCompoundScan::le32;
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
// This fallback is relative to the directory the tests run in. If no drawings are found there, the
// real-world test skips itself and does not fail.
const char* const kRoot = "../shared/realworld";
#endif

// One row of the expected built-ins. The index goes to builtInId and is not the entry id: the two
// agree for 0 to 7, but index 8 has entry id 0x7FFFFFFF and index 9 has 0x7FFFFFFE.
struct Expected {
  std::uint32_t index;
  const wchar_t* name;
  std::uint32_t entryId;
  double patternLength;
  std::vector<double> dashes;
};

// The built-in styles as the format gives them.
const std::vector<Expected>& builtIns() {
  // The pattern length is the sum of the dash lengths without their signs: Dashed has 0.0371 +
  // 0.0247 = 0.0618. The values are compared with EXPECT_EQ, so every digit counts and a rounded
  // literal would fail.
  static const std::vector<Expected> kTable = {
      {0, L"Solid", 0, 0.0, {}},
      {1, L"Dotted", 1, 0.03707715704906973, {0, -0.03707715704906973}},
      {2, L"Dashed", 2, 0.06179526174844955, {0.03707715704906973, -0.024718104699379823}},
      {3, L"Long Dash", 3, 0.08651336644782937, {0.06179526174844955, -0.024718104699379823}},
      {4, L"Dash Dot", 4, 0.09887241879751929,
       {0.049436209398759645, -0.024718104699379823, 0, -0.024718104699379823}},
      {5, L"Medium Dash", 5, 0.04325668322391468, {0.018538578524534863, -0.024718104699379823}},
      {6, L"Dash Dot Dot", 6, 0.11741099732205415,
       {0, -0.024718104699379823, 0.04325668322391468, -0.024718104699379823, 0, -0.024718104699379823}},
      {7, L"Long Dash Short Dash", 7, 0.1235905234968991,
       {0.055615735573604594, -0.024718104699379823, 0.018538578524534863, -0.024718104699379823}},
      {8, L"By Level", 0x7FFFFFFF, 0.0, {}},
      {9, L"By Cell", 0x7FFFFFFE, 0.0, {}},
  };
  return kTable;
}

class DgTestHost : public ZaDgHostAppServices {
 public:
  // Counting does nothing because the tests keep the host on the stack, where no release may
  // delete it. They declare it ahead of the database that uses it, so it is destroyed after that
  // database.
  void addRef() override {}
  void release() override {}
};

class DgLineStyles : public DgModuleTest {
 protected:
  // Builds the table by hand: it joins the database as an element first, and only then are the
  // built-in styles filled in. The tests reach those styles by opening their ids.
  DgLineStyles() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_table = ZaDgLineStyleTable::cast(ZaDgLineStyleTable::desc()->create().get());
    m_db->addZaDgElement(m_table.get());
    m_table->rec().initializeDefaults();
  }
  ZaDgLineStyleTableRecordPtr open(const ZaDgElementId& id) {
    // The true lets erased records open as well. The real-world test depends on it, since it opens
    // each record before asking whether it is erased.
    return ZaDgLineStyleTableRecord::cast(id.openObject(ZaDg::kForRead, true).get());
  }
  std::wstring nameAt(const ZaDgElementId& id) {
    ZaDgLineStyleTableRecordPtr record = open(id);
    // The marker keeps a lookup that found nothing apart from a record whose name is empty.
    return record.isNull() ? L"(null)" : std::wstring(record->getName().c_str());
  }
  // Adds through the table's public add, which gives the record its element id and a free entry
  // id. Tests that need a chosen entry id set it themselves, add the element to the database and
  // then call the add of rec().
  ZaDgLineStyleTableRecordPtr added(const wchar_t* name) {
    ZaDgLineStyleTableRecordPtr record = ZaDgLineStyleTableRecord::createObject();
    record->rec().setName(name);
    m_table->add(record);
    return record;
  }
  ZaDgDatabasePtr m_db;
  ZaDgLineStyleTablePtr m_table;
};

TEST_F(DgLineStyles, BuiltInStylesCarryTheirNamesEntryIdsAndDashes) {
  for (const Expected& e : builtIns()) {
    SCOPED_TRACE(e.index);
    const ZaDgElementId id = m_table->rec().builtInId(e.index);
    ZaDgLineStyleTableRecordPtr record = open(id);
    ASSERT_FALSE(record.isNull());
    EXPECT_EQ(record->getName(), ZaString(e.name));
    EXPECT_EQ(record->getEntryId(), e.entryId);
    // A built-in's handle is its index negated: 0 for Solid, -9 for By Cell. An id with handle 0
    // must therefore still open a record here.
    EXPECT_EQ(std::int64_t(id.getHandle()), -std::int64_t(e.index));
    EXPECT_EQ(record->rec().patternLength(), e.patternLength);
    // The check has to stop the test on a mismatch, because the loop below indexes the record's
    // dashes by the expected count.
    ASSERT_EQ(record->rec().dashes().length(), e.dashes.size());
    for (std::size_t i = 0; i < e.dashes.size(); ++i) {
      EXPECT_EQ(record->rec().dashes()[i].length, e.dashes[i]) << i;
      EXPECT_EQ(record->rec().dashes()[i].shapeScale, 0.06179526174844955);
      EXPECT_EQ(record->rec().dashes()[i].flags, 0);
    }
    // Styles with dashes are cached and lack the extents flag. Solid, By Level and By Cell have no
    // dashes, and for them both are the other way round.
    EXPECT_EQ(record->rec().isCached(), !e.dashes.empty());
    EXPECT_EQ(record->rec().hasExtentsFlag(), e.dashes.empty());
  }
  // Built-ins are not members of the record list.
  EXPECT_EQ(m_table->getItemCount(false), 0u);
}

TEST_F(DgLineStyles, HostWithoutDoubledScaleHalvesTheBuiltInPatterns) {
  DgTestHost host;
  // The setting and the host must be in place before getLineStyleTable is called, because the
  // styles are expected to be halved already in the table it returns.
  host.setDG_DOUBLE_INTERNAL_LINESTYLE_SCALE(false);
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  db->setAppServices(&host);
  ZaDgLineStyleTablePtr table = db->getLineStyleTable();
  ASSERT_FALSE(table.isNull());
  for (const Expected& e : builtIns()) {
    ZaDgLineStyleTableRecordPtr record = open(table->rec().builtInId(e.index));
    ASSERT_FALSE(record.isNull());
    // Halving a double of this size only changes its exponent, so an exact comparison holds. The
    // same goes for doubling back below, which must restore 0.11741099732205415 to the last digit.
    EXPECT_EQ(record->rec().patternLength(), e.patternLength / 2) << e.index;
    for (std::size_t i = 0; i < e.dashes.size(); ++i) {
      EXPECT_EQ(record->rec().dashes()[i].length, e.dashes[i] / 2);
      EXPECT_EQ(record->rec().dashes()[i].shapeScale, 0.06179526174844955 / 2);
    }
    // Here even the styles with dashes are not cached, unlike those of the fixture's unscaled
    // table.
    EXPECT_FALSE(record->rec().isCached());
  }
  // Doubling back gives the listed values; a null record is left alone.
  table->rec().scaleDefaultLineStyles(2.0);
  EXPECT_EQ(open(table->rec().builtInId(6))->rec().patternLength(), 0.11741099732205415);
  ZaDgLineStyleTableImpl::scaleDefaultLineStyle(nullptr, 2.0);
}

TEST_F(DgLineStyles, LookupsByEntryIdAndName) {
  const ZaDgLineStyleTableImpl& t = m_table->rec();
  struct ById {
    std::uint32_t entryId;
    const wchar_t* name;
  };
  // Ids 8 and 12345 belong to no style and fall back to Solid; 8 is By Level's index, not its
  // entry id. The two ids with the top bit set find nothing at all.
  for (const ById& c : std::vector<ById>{{2, L"Dashed"},
                                         {0, L"Solid"},
                                         {8, L"Solid"},
                                         {12345, L"Solid"},
                                         {0x7FFFFFFF, L"By Level"},
                                         {0x7FFFFFFE, L"By Cell"},
                                         {0x80000000, L"(null)"},
                                         {0xFFFFFFFF, L"(null)"}})
    EXPECT_EQ(nameAt(m_table->getAt(c.entryId)), c.name) << c.entryId;
  // Comparing ids and not names shows that the built-in itself was found, not another record with
  // the same name.
  EXPECT_EQ(m_table->getAt(ZaString(L"Dotted")), t.builtInId(1));
  EXPECT_EQ(m_table->getAt(ZaString(L"Solid")), t.builtInId(0));
  // Names are matched with their case, so "dotted" misses Dotted. By Level and By Cell can be
  // reached by entry id only, not by name.
  for (const wchar_t* unknown : {L"dotted", L"By Level", L"By Cell", L""})
    EXPECT_TRUE(m_table->getAt(ZaString(unknown)).isNull()) << unknown;
  // Ids 0 to 7 and by-level are the built-ins' even for records of those
  // ids; a record takes by-cell over and is found by its name.
  for (std::uint32_t entryId : {3u, 0x7FFFFFFFu, 0x7FFFFFFEu}) {
    ZaDgLineStyleTableRecordPtr record = ZaDgLineStyleTableRecord::createObject();
    record->rec().setName(ZaString((L"Own " + std::to_wstring(entryId)).c_str()));
    record->rec().setEntryId(entryId);
    // The record gets its element id from the database here. The add of rec() then keeps the entry
    // id set above and does not pick a free one.
    m_db->addZaDgElement(record.get());
    m_table->rec().add(record.get());
  }
  EXPECT_EQ(nameAt(m_table->getAt(3u)), L"Long Dash");
  EXPECT_EQ(nameAt(m_table->getAt(0x7FFFFFFFu)), L"By Level");
  // 2147483646 is 0x7FFFFFFE in decimal, as to_wstring put it into the name.
  EXPECT_EQ(nameAt(m_table->getAt(0x7FFFFFFEu)), L"Own 2147483646");
  EXPECT_EQ(nameAt(m_table->getAt(ZaString(L"Own 3"))), L"Own 3");
  // Wide lines of 1, 4 and 6 take their wide forms, the others the style.
  EXPECT_EQ(t.getLineStyleForNonZeroLineWeight(4), t.wideLineStyleId(4));
  EXPECT_NE(t.wideLineStyleId(4), t.builtInId(4));
  // Entry id 2 has no wide form, so its wide id is null and the call gives what the plain lookup
  // by entry id gives.
  EXPECT_EQ(t.getLineStyleForNonZeroLineWeight(2), m_table->getAt(2u));
  EXPECT_TRUE(t.wideLineStyleId(2).isNull());
}

// The wide-line forms: dots 0.005 long whatever the base factor, the other
// lengths the base factor times the listed ones.
TEST_F(DgLineStyles, WideLineFormsOfDottedDashDotAndDashDotDot) {
  constexpr double g = -0.024718104699379823;
  // Each dot adds its 0.005 to the pattern length of the plain style: Dotted has 0.0371 + 0.005 =
  // 0.0421, and Dash Dot Dot with two dots has 0.1174 + 0.01 = 0.1274.
  struct Case {
    std::uint32_t entryId;
    const wchar_t* name;
    double patternLength;
    std::vector<double> dashes;  // 0: the dot
  } cases[] = {
      {1, L"Dotted", 0.042077157049069724, {0, -0.03707715704906973}},
      {4, L"Dash Dot", 0.1038724187975193, {0.049436209398759645, g, 0, g}},
      {6, L"Dash Dot Dot", 0.12741099732205416, {0, g, 0.04325668322391468, g, 0, g}},
  };
  DgTestHost host;
  host.setDG_DOUBLE_INTERNAL_LINESTYLE_SCALE(false);
  ZaDgDatabasePtr halvedDb = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  halvedDb->setAppServices(&host);
  ZaDgLineStyleTablePtr halved = halvedDb->getLineStyleTable();
  ASSERT_FALSE(halved.isNull());
  for (double base : {1.0, 0.5}) {
    // Base 1.0 reads the fixture's table and base 0.5 the table whose host turned the doubled
    // scale off. Both are checked against the same rows.
    const ZaDgLineStyleTableImpl& t = base == 1.0 ? m_table->rec() : halved->rec();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.entryId);
      ZaDgLineStyleTableRecordPtr record = open(t.wideLineStyleId(c.entryId));
      ASSERT_FALSE(record.isNull());
      EXPECT_EQ(record->getName(), ZaString(c.name));
      EXPECT_EQ(record->getEntryId(), c.entryId);
      EXPECT_TRUE(record->rec().isCached());
      // The base factor applies to the whole listed length, the dots' share included: Dotted at
      // 0.5 has 0.0210, although its dot stays 0.005 long.
      EXPECT_DOUBLE_EQ(record->rec().patternLength(), base * c.patternLength);
      ASSERT_EQ(record->rec().dashes().length(), c.dashes.size());
      for (std::size_t i = 0; i < c.dashes.size(); ++i) {
        // The zero in a row only marks the dot's place; the record itself holds 0.005 there. The
        // comparison allows for rounding because these lengths are computed.
        EXPECT_DOUBLE_EQ(record->rec().dashes()[i].length, c.dashes[i] == 0 ? 0.005 : base * c.dashes[i]) << i;
        EXPECT_DOUBLE_EQ(record->rec().dashes()[i].shapeScale, base * 0.06179526174844955);
      }
    }
  }
  // They scale with the built-ins, and are no records of the table.
  m_table->rec().scaleWideLineStyles(2.0);
  // An explicit scaling does reach the dots, unlike the base factor: 0.005 times 2 is 0.01.
  EXPECT_DOUBLE_EQ(open(m_table->rec().wideLineStyleId(1))->rec().dashes()[0].length, 0.01);
  EXPECT_EQ(m_table->getItemCount(false), 0u);
  EXPECT_EQ(nameAt(m_table->getAt(ZaString(L"Dotted"))), L"Dotted");
  // A wide form shares its name with the built-in, so the id has to show that the name still leads
  // to the plain style.
  EXPECT_EQ(m_table->getAt(ZaString(L"Dotted")), m_table->rec().builtInId(1));
}

// With 10 given out and 12 set by hand, the next add fills the gap at 11. The one after it finds
// 10 to 12 taken and gets 13.
TEST_F(DgLineStyles, AddedRecordsTakeTheLowestFreeEntryIdFromTen) {
  ZaDgLineStyleTableRecordPtr first = added(L"First");
  EXPECT_EQ(first->getEntryId(), 10u);
  ZaDgLineStyleTableRecordPtr twelve = ZaDgLineStyleTableRecord::createObject();
  twelve->rec().setName(L"Twelve");
  twelve->rec().setEntryId(12);
  m_db->addZaDgElement(twelve.get());
  // This add keeps the 12 set above, which is what leaves the gap at 11.
  m_table->rec().add(twelve.get());
  ZaDgLineStyleTableRecordPtr eleven = added(L"Eleven");
  EXPECT_EQ(eleven->getEntryId(), 11u);
  EXPECT_EQ(added(L"Thirteen")->getEntryId(), 13u);
  EXPECT_EQ(m_table->getAt(11u), eleven->elementId());
  EXPECT_EQ(m_table->getAt(ZaString(L"Twelve")), twelve->elementId());
  // An erased number is free again.
  ZaDgLineStyleTableRecordPtr erased = ZaDgLineStyleTableRecord::cast(eleven->elementId().openObject(ZaDg::kForWrite).get());
  ASSERT_EQ(erased->erase(), eOk);
  // Lets go of the record opened for writing before the table is asked to add again.
  erased = ZaDgLineStyleTableRecordPtr();
  EXPECT_EQ(added(L"Another")->getEntryId(), 11u);
}

TEST_F(DgLineStyles, AddingTheNameOfAnErasedRecordRevivesItsPlace) {
  ZaDgLineStyleTableRecordPtr old = added(L"Border");
  // A second record after Border, so that the place to be revived is not the last one in the
  // table.
  added(L"Center");
  const ZaDgElementId oldId = old->elementId();
  const std::uint32_t oldEntry = old->getEntryId();
  // Erased in a transaction, the record stays in the table.
  old->impl()->setFlag(ZaDgElementFlags::kInTransaction, true);
  ASSERT_EQ(old->erase(), eOk);
  old = ZaDgLineStyleTableRecordPtr();
  ASSERT_TRUE(oldId.isErased());
  // The true makes the lookup by name consider erased records too.
  ASSERT_EQ(m_table->getAt(ZaString(L"Border"), true), oldId);
  // Taken after the erase. The count must stay the same through the revival, so with false the
  // erased record is already counted.
  const std::uint32_t count = m_table->getItemCount(false);
  ZaDgLineStyleTableRecordPtr revived = added(L"Border");
  // The new object takes over the element id and the entry id of the erased record, so whatever
  // refers to either of them reaches the new one.
  EXPECT_EQ(revived->elementId(), oldId);
  EXPECT_EQ(revived->getEntryId(), oldEntry);
  EXPECT_FALSE(oldId.isErased());
  EXPECT_EQ(m_table->getItemCount(false), count);
}

TEST_F(DgLineStyles, AddRefusesBadRecordsAndLeavesTheTableAlone) {
  added(L"Border");
  const std::uint32_t count = m_table->getItemCount(false);
  ZaDgLineStyleTableRecordPtr unnamed = ZaDgLineStyleTableRecord::createObject();
  EXPECT_ZA_ERROR(m_table->add(unnamed), eEmptyRecordName);
  // The same object is tried under two taken names. A refused add leaves it free to be renamed and
  // offered again.
  ZaDgLineStyleTableRecordPtr twin = ZaDgLineStyleTableRecord::createObject();
  twin->rec().setName(L"Border");
  EXPECT_ZA_ERROR(m_table->add(twin), eDuplicateRecordName);
  // A built-in's name is taken too.
  twin->rec().setName(L"Dashed");
  EXPECT_ZA_ERROR(m_table->add(twin), eDuplicateRecordName);
  ZaDgTableRecordPtr other = ZaDgTableRecord::cast(zadgNewObjectWithImpl<ZaDgTableRecord, ZaDgTableRecordImpl>().get());
  EXPECT_ZA_ERROR(m_table->add(other), eNotThatKindOfClass);
  // A null record gets the same error as a record of a foreign class.
  EXPECT_ZA_ERROR(m_table->add(ZaDgTableRecordPtr()), eNotThatKindOfClass);
  // All five refusals must leave the count as it was after Border.
  EXPECT_EQ(m_table->getItemCount(false), count);
}

TEST_F(DgLineStyles, ResourceLineStylesAreKeptAndFoundAfterTheRecords) {
  ZaDgLineStyleTableRecordPtr rsc = ZaDgLineStyleTableRecord::createObject();
  rsc->rec().setName(L"{ Batten }");
  rsc->rec().setEntryId(0xFF03);
  // The style gets an element id and its database here, but it stays outside the record list: the
  // name lookup of the table and the item count below do not see it.
  m_table->rec().addRscLineStyle(rsc);
  EXPECT_FALSE(rsc->elementId().isNull());
  EXPECT_EQ(rsc->database(), m_db.get());
  EXPECT_EQ(m_table->getAt(0xFF03u), rsc->elementId());
  EXPECT_EQ(m_table->rec().getRscLineStyleByName(L"{ Batten }"), rsc->elementId());
  EXPECT_TRUE(m_table->rec().getRscLineStyleByName(L"{ batten }").isNull());
  // Found again by name without a second record; not a table record.
  EXPECT_EQ(ZaDgElementPtr(m_table->getRscLineStyle(ZaString(L"{ Batten }"))).get(), rsc.get());
  EXPECT_TRUE(m_table->getAt(ZaString(L"{ Batten }")).isNull());
  EXPECT_EQ(m_table->getItemCount(false), 0u);
  // A record resident in the database is refused.
  ZaDgLineStyleTableRecordPtr resident = added(L"Resident");
  EXPECT_ZA_ERROR(m_table->rec().addRscLineStyle(resident), eAlreadyInDb);
  ZaDgLineStyleTableRecordPtr none;
  // A null pointer is accepted without an error.
  m_table->rec().addRscLineStyle(none);
}

/// Lines on a level whose own style is 20, with the styles 20 (in units of
/// resolution, drawing wider) and 21 (master units, within the line) in
/// the database's table.
class DgLineStyleUse : public DgModuleTest {
 protected:
  DgLineStyleUse() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    ZaDgLevelTablePtr levels = ZaDgLevelTable::cast(ZaDgLevelTable::desc()->create().get());
    m_db->addZaDgElement(levels.get());
    // The table is put into the database's own member directly, so that elements looking up their
    // level through the database find this one.
    m_db->dbImpl()->m_levelTable = levels;
    m_level = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
    static_cast<CDGLevel*>(m_level->impl())->setEntryId(70);
    m_db->addZaDgElement(m_level.get());
    levels->add(m_level);
    m_level->setElementLineStyleEntryId(20);
    m_level->setOverrideLineStyleEntryId(2);
    m_level->setUseOverrideLineStyleFlag(true);
    ZaDgLineStyleTablePtr table = m_db->getLineStyleTable();
    for (std::uint32_t entryId : {20u, 21u}) {
      ZaDgLineStyleTableRecordPtr style = ZaDgLineStyleTableRecord::createObject();
      style->rec().setName(ZaString(std::to_wstring(entryId).c_str()));
      style->rec().setEntryId(entryId);
      style->setUnitsType(entryId == 20 ? ZaDg::kLsUORS : ZaDg::kLsMasterUnits);
      // Only style 20 claims to draw wider than its line. This flag is what the extents cases
      // below tell apart.
      style->rec().setHasExtentsFlag(entryId == 20);
      m_db->addZaDgElement(style.get());
      table->rec().add(style.get());
    }
    m_view = ZaDgView::cast(ZaDgView::desc()->create().get());
    m_db->addZaDgElement(m_view.get());
  }
  // Every call makes a new line, and m_line then holds only that one. Finish with the returned
  // reference before calling again.
  const CDGElementGeneral& line(std::uint32_t style, std::uint32_t weight) {
    m_line = ZaDgLine2d::cast(ZaDgLine2d::desc()->create().get());
    m_db->addZaDgElement(m_line.get());
    auto& r = *static_cast<CDGElementGeneral*>(m_line->impl());
    // The level whose own style is 20, so a line with the by-level style resolves to style 20.
    r.SetLevelID(70);
    r.getElementHeader().SetLineStyle(std::int32_t(style));
    r.getElementHeader().SetLineWeight(weight);
    return r;
  }
  ZaDgDatabasePtr m_db;
  ZaDgLevelTableRecordPtr m_level;
  ZaDgViewPtr m_view;
  ZaSmartPtr<ZaDgLine2d> m_line;
};

TEST_F(DgLineStyleUse, UnitsAndExtentsOfTheElementsLineStyle) {
  struct Case {
    std::uint32_t style, weight;
    bool uors, extents;
  };
  // By level gives the same answers as style 20, which level 70 carries. With style 0 the weight
  // decides: 16 and 31 widen the line, 15 and 0xFFFFFFFF do not. The unknown style 99 counts as
  // neither in units of resolution nor wider.
  for (const Case& c : std::vector<Case>{{20, 0, true, true},
                                         {21, 0, false, false},
                                         {3, 0, false, false},
                                         {0x7FFFFFFF, 0, true, true},
                                         {0x7FFFFFFE, 0, false, true},
                                         {0, 15, false, false},
                                         {0, 16, false, true},
                                         {0, 31, false, true},
                                         {0, 0xFFFFFFFF, false, false},
                                         {99, 0, false, false}}) {
    const CDGElementGeneral& r = line(c.style, c.weight);
    EXPECT_EQ(r.isLineStyleInUORs(), c.uors) << c.style;
    // A null view id means that no view settings come into play, only the element and its level.
    EXPECT_EQ(r.hasLineTypeExtents(ZaDgElementId()), c.extents) << c.style << " " << c.weight;
  }
  // A view with level symbology draws the level's override style 2; a
  // view ignoring line styles widens nothing.
  const CDGElementGeneral& styled = line(20, 0);
  EXPECT_TRUE(styled.hasLineTypeExtents(m_view->elementId()));
  m_view->setShowLevelSymbologyFlag(true);
  // Override style 2 is the built-in Dashed, which has no extents flag, so the line's own style 20
  // no longer counts.
  EXPECT_FALSE(styled.hasLineTypeExtents(m_view->elementId()));
  // Switched off again so that the last check depends on the ignore flag alone.
  m_view->setShowLevelSymbologyFlag(false);
  m_view->setIgnoreLineStylesFlag(true);
  // Weight 20 with style 0 lies between the widening weights 16 and 31 above, so the false has to
  // come from the view's flag.
  EXPECT_FALSE(line(0, 20).hasLineTypeExtents(m_view->elementId()));
}

/// A line style record with the given field block read through its class;
/// its fields as it writes them back.
Bytes readWrite(const Bytes& fields, ZaDgLineStyleTableRecordImpl& record) {
  // Builds the 36 bytes that precede the fields: the type 95 at offset 4 and the level field 7 at
  // 16, the same marks storedStyles looks for.
  Bytes r(36, 0);
  r[4] = 95;
  r[7] = 0x44;
  // Sizes are counted in 16-bit words and leave out the first 4 bytes: with 192 bytes of fields,
  // (36 + 192 - 4) / 2 = 112. The count goes to offsets 8 and 12, low byte first.
  const std::uint32_t words = std::uint32_t(36 + fields.size() - 4) / 2;
  for (int i = 0; i < 4; ++i) {
    r[8 + i] = std::uint8_t(words >> (8 * i));
    r[12 + i] = std::uint8_t(words >> (8 * i));
  }
  r[16] = 7;
  r.insert(r.end(), fields.begin(), fields.end());
  ZaDgRecordReader reader(r.data(), std::uint32_t(r.size()));
  // The header has to be read first, since it brings the reader to the start of the fields.
  record.dgnInHeader(reader);
  EXPECT_EQ(record.dgnInFields(reader), eOk);
  // Only the fields are written, without a header, so the result can be compared directly with the
  // block passed in.
  ZaDgRecordWriter out;
  record.dgnOutFields(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

TEST_F(DgLineStyles, RecordFieldsReadAndWriteBack) {
  // 64 bytes of fixed fields, then 64 UTF-16 units of name: 64 + 128 = 192.
  Bytes fields(192, 0);
  for (std::size_t i = 0; i < 12; ++i) fields[i] = std::uint8_t(0xA0 + i);  // words A, B, shorts C, D
  fields[12] = 0x03;  // refers to element, snappable
  fields[14] = 0x02;
  fields[20] = 0x11;
  fields[32] = 0x81;  // units in UORs, physical
  fields[40] = 0x22;
  fields[48] = 0xF5;
  fields[49] = 0x05;  // handle 0x5F5
  fields[56] = 0x03;  // line code
  fields[58] = 0x44;
  // Stored low byte first, as 9B FF FF FF. The top bits are set, so the entry id must come back as
  // an unsigned value.
  for (int i = 0; i < 4; ++i) fields[60 + i] = std::uint8_t(0xFFFFFF9Bu >> (8 * i));
  const std::wstring name = L"(Edge)";
  // The letters are ASCII, so only the low byte of each unit is set and the high byte stays 0.
  for (std::size_t i = 0; i < name.size(); ++i) fields[64 + 2 * i] = std::uint8_t(name[i]);
  ZaDgLineStyleTableRecordPtr record = ZaDgLineStyleTableRecord::createObject();
  // Comparing the whole block also covers the bytes that no getter below reads: they must survive
  // reading and writing unchanged.
  EXPECT_EQ(readWrite(fields, record->rec()), fields);
  EXPECT_EQ(record->getName(), ZaString(name.c_str()));
  EXPECT_EQ(record->getEntryId(), 0xFFFFFF9Bu);
  EXPECT_TRUE(record->getRefersToElementFlag());
  EXPECT_TRUE(record->getSnappableFlag());
  EXPECT_EQ(record->getUnitsType(), ZaDg::kLsUORS);
  EXPECT_TRUE(record->getPhysicalFlag());
  EXPECT_EQ(record->getType(), ZaDg::kLsTypeLineCode);
  record->setUnitsType(ZaDg::kLsDeviceUnits);
  // Only the unit bits change, from 0x81 to 0x82; the bit 0x80 of the physical flag has to stay.
  EXPECT_EQ(record->rec().data().attributes, 0x82u);
  EXPECT_TRUE(record->getRefersToId().isNull());  // no database
  // A name longer than the field is cut to 64 units.
  record->rec().setName(ZaString(std::wstring(70, L'x').c_str()));
  ZaDgRecordWriter out;
  record->rec().dgnOutFields(out);
  // The block keeps its fixed size however long the name is.
  EXPECT_EQ(out.data().length(), 192u);
  // A fixed part shorter than the fields is refused.
  ZaDgLineStyleTableRecordPtr shortOne = ZaDgLineStyleTableRecord::createObject();
  Bytes r(36 + 100, 0);
  r[4] = 95;
  // (136 - 4) / 2 = 66 fits in one byte, so the higher bytes can stay 0.
  r[8] = r[12] = std::uint8_t((36 + 100 - 4) / 2);
  ZaDgRecordReader reader(r.data(), std::uint32_t(r.size()));
  shortOne->rec().dgnInHeader(reader);
  EXPECT_EQ(shortOne->rec().dgnInFields(reader), eInvalidInput);
}

struct StoredStyle {
  std::wstring name;
  std::uint32_t entryId;
};

/// The line style records (type 95, level field 7) of "Dgn^Nm" in file
/// order, by the element id of the line style table (type 96, level field
/// 7) they follow: the entry id at field offset 60 and the UTF-16 name of
/// 64 units at 64.
std::map<std::uint64_t, std::vector<StoredStyle>> storedStyles(const DgCfbFile& cfb) {
  std::map<std::uint64_t, std::vector<StoredStyle>> found;
  // Kept outside the loop over the chunks, because a table's records may go on in a later chunk.
  // It stays 0 until the first table record is met.
  std::uint64_t table = 0;
  // Keyed by the number after the dollar sign, so that chunk 10 comes after chunk 2; by path it
  // would come before. The map holds pointers into the streams, not copies.
  std::map<long, const Bytes*> chunks;
  for (const auto& [path, bytes] : cfb.streams())
    if (path.compare(0, 8, L"Dgn^Nm/$") == 0) chunks[std::wcstol(path.c_str() + 8, nullptr, 10)] = &bytes;
  for (const auto& [number, bytes] : chunks) {
    Bytes raw = inflateChunk(*bytes);
    for (const auto& [at, size] : chunkRecords(raw)) {
      if (raw[at + 4] == 96 && raw[at + 5] == 0 && le32(raw, at + 16) == 7)
        table = le32(raw, at + 20) | std::uint64_t(le32(raw, at + 24)) << 32;
      // The size test drops records too short to hold the 192 bytes of fields, so the reads below
      // stay within the record.
      if (raw[at + 4] != 95 || raw[at + 5] != 0 || le32(raw, at + 16) != 7 || size < 36 + 192) continue;
      std::wstring name;
      for (std::size_t i = 0; i < 64; ++i) {
        // 100 is the 36 bytes of header plus the name's field offset 64; the low byte comes first.
        const wchar_t unit = wchar_t(raw[at + 100 + 2 * i] | raw[at + 101 + 2 * i] << 8);
        // A name that fills all 64 units has no terminator and ends with the loop.
        if (unit == 0) break;
        name.push_back(unit);
      }
      // File order is kept within each table, which lets the real-world test compare records by
      // position.
      found[table].push_back({name, le32(raw, at + 36 + 60)});
    }
  }
  return found;
}

TEST_F(DgLineStyles, RealWorldLineStyleTablesHoldTheStoredRecords) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t loaded = 0, withTable = 0, records = 0;
  for (const std::string& path : files) {
    // Drawings whose names end in .i.dgn are left out. The length is tested first because size() -
    // 6 would wrap around for a shorter path.
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    ASSERT_TRUE(cfb.ok());
    // The test's own reading of the file, made without the database classes, serves as the
    // reference for what the database loads.
    std::map<std::uint64_t, std::vector<StoredStyle>> byTable = storedStyles(cfb);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    ++loaded;
    ZaDgLineStyleTablePtr table = database->getLineStyleTable();
    ASSERT_FALSE(table.isNull());
    // Every database has the built-in styles, a file's table or not.
    EXPECT_EQ(nameAt(table->getAt(6u)), L"Dash Dot Dot");
    // A null element id marks a table that did not come from the file, so the file must hold no
    // line style records either.
    if (table->elementId().isNull()) {
      EXPECT_TRUE(byTable.empty());
      continue;
    }
    ++withTable;
    // If the scan found nothing for this table, the index operator gives an empty list, and the
    // size check then demands that no records were read.
    const std::vector<StoredStyle>& stored = byTable[std::uint64_t(table->elementId().getHandle())];
    std::vector<ZaDgLineStyleTableRecordPtr> read;
    // The iterator runs from the start and passes over erased records too, so that positions match
    // the stored list.
    for (ZaDgElementIteratorPtr it = table->createIterator(true, false); !it->done(); it->step())
      read.push_back(open(it->item()));
    ASSERT_EQ(read.size(), stored.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      ASSERT_FALSE(read[i].isNull()) << i;
      EXPECT_EQ(std::wstring(read[i]->getName().c_str()), stored[i].name) << i;
      EXPECT_EQ(read[i]->getEntryId(), stored[i].entryId) << i;
      // Erased records are still compared by name and entry id above, but the lookups are not
      // expected to find them.
      if (read[i]->isErased()) continue;
      // The lookups find a record of that name and of that entry id.
      if (!stored[i].name.empty()) {
        EXPECT_EQ(nameAt(table->getAt(read[i]->getName())), stored[i].name);
      }
      // Entry ids 0 to 7 and by level lead to the built-ins whatever the file stores. For other
      // ids a miss that fell back to Solid would show, since Solid's entry id is 0.
      if (stored[i].entryId > 7 && stored[i].entryId != 0x7FFFFFFF) {
        EXPECT_EQ(open(table->getAt(stored[i].entryId))->getEntryId(), stored[i].entryId);
      }
      ++records;
    }
  }
  std::printf("line style tables: %zu files, %zu with a table of their own, %zu line style records\n", loaded,
              withTable, records);
  // Without this the test could pass having looked at no live record, for example if every drawing
  // lacked a table.
  EXPECT_GT(records, 0u);
}
}  // namespace zatest_DgLineStyleTableTest
