// The display style table: entry ids given on add, lookups by entry id and
// by name, the name checks, and the stored payload.
#include <cstring>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgDisplayStyleTableTest {
using zatest_DgTestModule::DgModuleTest;
using Record = ZaDgDisplayStyleTableRecord;

class DgDisplayStyleTable : public DgModuleTest {
 protected:
  void SetUp() override { m_table = ZaDgDisplayStyleTable::cast(ZaDgDisplayStyleTable::desc()->create().get()); }
  /// Adds a record of that name asking for `entryId`; returns the id it got.
  std::uint32_t add(const wchar_t* name, std::uint32_t entryId, bool checking = true) {
    ZaSmartPtr<Record> record = Record::cast(Record::desc()->create().get());
    record->setName(name);
    static_cast<ZaDgDisplayStyleTableRecordImpl*>(record->impl())->m_entryId = entryId;
    m_table->add(record, checking);
    return record->getEntryId();
  }
  ZaDgDisplayStyleTablePtr m_table;
};

// Catches entry ids that collide, or a taken id replaced by anything but
// the number after the run that starts at the first record.
TEST_F(DgDisplayStyleTable, AddGivesEachRecordAFreeEntryId) {
  EXPECT_EQ(add(L"a", 0), 0u);
  EXPECT_EQ(add(L"b", 0), 1u);
  EXPECT_EQ(add(L"c", 0), 2u);
  EXPECT_EQ(add(L"d", 9), 9u);
  EXPECT_EQ(add(L"e", 9), 3u);

  ZaDgDisplayStyleTablePtr other = ZaDgDisplayStyleTable::cast(ZaDgDisplayStyleTable::desc()->create().get());
  m_table = other;
  EXPECT_EQ(add(L"five", 5), 5u);
  EXPECT_EQ(add(L"six", 6), 6u);
  EXPECT_EQ(add(L"again", 5), 7u);
  EXPECT_EQ(add(L"low", 2), 2u);

  // With the first record erased the run has no start: the number after
  // the largest live id is taken instead of one that is in use.
  ZaDgElementId five = m_table->getAt(5u);
  ZaSmartPtr<Record> erased = Record::cast(five.openObject(ZaDg::kForWrite).get());
  ASSERT_EQ(erased->erase(), eOk);
  EXPECT_EQ(add(L"after", 6), 8u);
}

// Catches lookups that fold case or miss a record, and ids the table does
// not own.
TEST_F(DgDisplayStyleTable, RecordsAreFoundByEntryIdAndExactName) {
  add(L"Shaded", 4);
  add(L"Wire", 0);
  ZaDgElementId shaded = m_table->getAt(ZaString(L"Shaded"));
  ASSERT_FALSE(shaded.isNull());
  EXPECT_EQ(m_table->getAt(4u), shaded);
  EXPECT_TRUE(m_table->getAt(ZaString(L"shaded")).isNull());
  EXPECT_TRUE(m_table->getAt(8u).isNull());
  EXPECT_TRUE(m_table->has(shaded));
  EXPECT_EQ(shaded.getHandle(), ZaDbHandle(0xF00004ull));
  ZaSmartPtr<Record> record = Record::cast(shaded.openObject(ZaDg::kForRead).get());
  ASSERT_FALSE(record.isNull());
  EXPECT_TRUE(static_cast<ZaDgDisplayStyleTableRecordImpl*>(record->impl())->isDBROEmulation());
  std::size_t n = 0;
  for (ZaDgElementIteratorPtr it = m_table->createIterator(); !it->done(); it->step()) ++n;
  EXPECT_EQ(n, 2u);
  m_table->tableImpl()->setElementSavingFlag(true);
  EXPECT_TRUE(m_table->createIterator().isNull());
}

// Catches a table that takes an empty or repeated name when checking, or
// refuses them without.
TEST_F(DgDisplayStyleTable, NamesAreCheckedOnlyWhenAsked) {
  add(L"Shaded", 0);
  EXPECT_ZA_ERROR(add(L"", 0), eEmptyRecordName);
  EXPECT_ZA_ERROR(add(L"Shaded", 0), eDuplicateRecordName);
  EXPECT_EQ(m_table->tableImpl()->count(), 1u);
  EXPECT_EQ(add(L"", 0, false), 1u);
  EXPECT_EQ(add(L"Shaded", 0, false), 2u);
  EXPECT_EQ(m_table->tableImpl()->count(), 3u);
}

// Catches a payload that loses its value or counts records wrongly.
TEST_F(DgDisplayStyleTable, PayloadKeepsItsValueAndCountsTheRecords) {
  const std::uint8_t stored[] = {0x2A, 0, 0, 0, 9, 0, 0, 0};
  ZaDgRecordReader in(stored, sizeof stored);
  ASSERT_EQ(m_table->tableImpl()->dgnInFields(in), eOk);
  add(L"a", 0);
  add(L"b", 0);
  ZaDgRecordWriter out;
  m_table->tableImpl()->dgnOutFields(out);
  const std::uint8_t expected[] = {0x2A, 0, 0, 0, 2, 0, 0, 0};
  ASSERT_EQ(out.data().length(), sizeof expected);
  EXPECT_EQ(std::memcmp(out.data().getPtr(), expected, sizeof expected), 0);
}
}  // namespace zatest_DgDisplayStyleTableTest
