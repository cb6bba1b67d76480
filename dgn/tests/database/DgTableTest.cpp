// Tables and their records in a database: lookups by entry id and name with
// and without the caches, moves, counts, free entry ids, the table's own
// stored fields and the class check of its children.
#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgNonModelCollection.h"
#include "dgn/database/ZaDgRegApp.h"
#include "dgn/database/ZaDgTable.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgTableTest {
using zatest_DgTestModule::DgModuleTest;

/// A record with a name and an entry id of its own.
class DgTestRecord : public ZaDgTableRecordImpl {
 public:
  ZaString getName() const override { return m_name; }
  void setName(const ZaString& name) override { m_name = name; }
  std::uint32_t getEntryId() const override { return m_entry; }
  void setEntryId(std::uint32_t entry) override { m_entry = entry; }

 private:
  ZaString m_name;
  std::uint32_t m_entry = 0;
};

/// A cached table whose first record may be the default one.
class DgTestTable : public EUniqueNameTable {
 public:
  bool getFirstElementIsDefaultFlag() const override { return m_defaultFirst; }
  bool m_defaultFirst = false;
};

class DgTable : public DgModuleTest {
 protected:
  DgTable() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_table = ZaDgTable::cast(zadgNewObjectWithImpl<ZaDgTable, DgTestTable>().get());
    m_db->addZaDgElement(m_table.get());
  }
  DgTestTable* impl() { return static_cast<DgTestTable*>(m_table->impl()); }
  ZaDgElementId record(const wchar_t* name, std::uint32_t entry, bool registered = true) {
    ZaDgTableRecordPtr r = ZaDgTableRecord::cast(zadgNewObjectWithImpl<ZaDgTableRecord, DgTestRecord>().get());
    r->setName(name);
    static_cast<DgTestRecord*>(r->impl())->setEntryId(entry);
    ZaDgElementId id = m_db->addZaDgElement(r.get());
    m_table->add(r);
    if (registered) impl()->registerTableRecord(name, entry, id);
    return id;
  }
  std::vector<ZaDgElementId> order(bool skipErased = false) {
    std::vector<ZaDgElementId> ids;
    for (ZaDgElementIteratorPtr it = m_table->table()->createDbroIterator(true, skipErased); !it->done();
         it->step(true, skipErased))
      ids.push_back(it->item());
    return ids;
  }

  ZaDgDatabasePtr m_db;
  ZaDgTablePtr m_table;
};

TEST_F(DgTable, ANewTableIsAnEmptyComplexElementOfType96) {
  const Dgn8::SElementHeader& head = m_table->table()->getElementHeader().header();
  EXPECT_EQ(head.type, 96);
  EXPECT_EQ(head.flags & (Dgn8::kHdrNonModel | Dgn8::kHdrDisplayHeader | Dgn8::kHdrComplexComponent), 0);
  EXPECT_NE(head.flags & Dgn8::kHdrComplex, 0);
  EXPECT_EQ(m_table->getItemCount(), 0u);
  EXPECT_EQ(m_table->table()->getMaxEntryId(), 0u);
  EXPECT_FALSE(m_table->firstIndexIsDefaultValue());
  EXPECT_EQ(m_table->table()->numRefsToClose(), 2);
  ETable::registerDatabaseCopy(m_table.get());
  EXPECT_TRUE(m_table->table()->hasDatabaseCopy());
  EXPECT_EQ(m_table->table()->numRefsToClose(), 3);
  // The level field keeps the subtype.
  m_table->table()->getElementHeader().header().level = 4;
  m_table->table()->setLevelEntryId(9, true);
  EXPECT_EQ(m_table->table()->getLevelEntryId(), 4u);
  // Children are table records only.
  ZaDgElementPtr proxy = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  m_db->addZaDgElement(proxy.get());
  EXPECT_ZA_ERROR(m_table->table()->add(proxy.get()), eNotThatKindOfClass);
}

TEST_F(DgTable, LookupsWithAndWithoutTheCaches) {
  ZaDgElementId a = record(L"Walls", 1);
  ZaDgElementId b = record(L"walls", 2);
  ZaDgElementId c = record(L"Walls", 3);
  EXPECT_EQ(m_table->getAt(L"Walls"), c);
  EXPECT_EQ(m_table->getAt(L"walls"), b);
  EXPECT_EQ(m_table->getAt(2u), b);
  EXPECT_TRUE(m_table->getAt(L"Doors").isNull());
  EXPECT_EQ(m_table->table()->getMaxEntryId(), 3u);
  impl()->setAllowMapUsingFlag(false, true);
  EXPECT_EQ(m_table->getAt(L"Walls"), a);
  impl()->restoreAllowMapUsingFlag();
  impl()->restoreAllowMapUsingFlag();
  EXPECT_TRUE(impl()->getAllowMapUsingFlag());
  // An erased record is found only when asked for erased ones.
  m_table->table()->getIdByIndex(2).stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_TRUE(m_table->getAt(L"Walls").isNull());
  EXPECT_EQ(m_table->getAt(L"Walls", true), c);
  EXPECT_EQ(m_table->table()->getMaxEntryId(), 2u);
  impl()->resetCache();
  EXPECT_EQ(m_table->getAt(L"Walls"), a);
  impl()->registerTableRecordNameChange(L"Walls", L"Floors");
  EXPECT_EQ(m_table->getAt(L"Floors"), a);
  EXPECT_TRUE(m_table->getAt(L"Walls").isNull());
  impl()->unregisterTableRecord(a);
  EXPECT_TRUE(m_table->getAt(L"Floors").isNull());
  EXPECT_TRUE(m_table->getAt(1u).isNull());
  EXPECT_TRUE(m_table->has(b));
  EXPECT_EQ(m_table->getItemCount(true), 2u);
  EXPECT_EQ(m_table->getItemCount(false), 3u);
}

TEST_F(DgTable, FreeEntryIds) {
  record(L"one", 1);
  ZaDgElementId two = record(L"two", 2);
  record(L"three", 3);
  EXPECT_EQ(impl()->getFirstFreeIndex(1, 0xFFFFFFFFu, false), 4u);
  EXPECT_EQ(impl()->getFirstFreeIndex(0, 0xFFFFFFFFu, false), 0u);
  EXPECT_EQ(impl()->getFirstFreeIndex(1, 3, false), 3u);
  two.stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_EQ(impl()->getFirstFreeIndex(1, 0xFFFFFFFFu, true), 2u);
  EXPECT_EQ(impl()->getBestFreeIndex(1, true), 2u);
  EXPECT_EQ(impl()->getBestFreeIndex(3, true), 4u);
  EXPECT_EQ(impl()->getBestFreeIndex(0xFFFFFFFFu, true), 0u);
}

TEST_F(DgTable, MovingRecords) {
  ZaDgElementId a = record(L"a", 1), b = record(L"b", 2), c = record(L"c", 3);
  EXPECT_EQ(m_table->moveToStart(c), eOk);
  EXPECT_EQ(order(), (std::vector<ZaDgElementId>{c, a, b}));
  EXPECT_EQ(m_table->moveToEnd(c), eOk);
  EXPECT_EQ(order(), (std::vector<ZaDgElementId>{a, b, c}));
  EXPECT_EQ(m_table->moveToIndex(1, a), eOk);
  EXPECT_EQ(order(), (std::vector<ZaDgElementId>{b, a, c}));
  EXPECT_EQ(m_table->moveToIndex(1, a), eOk);
  EXPECT_EQ(order(), (std::vector<ZaDgElementId>{b, a, c}));
  EXPECT_EQ(m_table->moveToStart(ZaDgElementId()), eNullObjectId);
  // A record of no table, and an erased record.
  ZaDgTableRecordPtr loose = ZaDgTableRecord::cast(zadgNewObjectWithImpl<ZaDgTableRecord, DgTestRecord>().get());
  EXPECT_EQ(m_table->moveToEnd(m_db->addZaDgElement(loose.get())), eInvalidOwnerObject);
  b.stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_EQ(m_table->moveToEnd(b), eWasErased);
  // Counted without the erased record, the end is after c.
  EXPECT_EQ(m_table->moveToIndex(0, c), eOk);
  EXPECT_EQ(order(), (std::vector<ZaDgElementId>{b, c, a}));
  // A table whose first record is the default keeps it first.
  impl()->m_defaultFirst = true;
  EXPECT_EQ(m_table->moveToStart(b), eWasErased);
  b.stub()->setFlag(ZaDbStub::kStubErased, false);
  EXPECT_EQ(m_table->moveToEnd(b), eInvalidObjectId);
  EXPECT_EQ(m_table->moveToIndex(0, a), eInvalidIndex);
  EXPECT_EQ(m_table->moveToStart(a), eOk);
  EXPECT_EQ(order(), (std::vector<ZaDgElementId>{b, a, c}));
}

TEST_F(DgTable, StoredFieldsAreKeptAsBytes) {
  ETable* table = m_table->table();
  ZaDgRecordWriter empty;
  table->dgnOutFields(empty);
  EXPECT_EQ(empty.data().length(), 4u);
  // Fields up to the end of the fixed part; the linkage after it stays out.
  const std::uint8_t record[] = {1, 2, 3, 4, 5, 6, 0xAA, 0xBB};
  table->getElementHeader().header().attributeOffset = 1;  // fixed part: 6 bytes
  ZaDgRecordReader in(record, sizeof record);
  in.seek(0);
  ASSERT_EQ(table->dgnInFields(in), eOk);
  EXPECT_EQ(table->unknownData().length(), 6u);
  ZaDgRecordWriter out;
  table->dgnOutFields(out);
  EXPECT_EQ(out.data().length(), 6u);
  EXPECT_EQ(out.data()[5], 6);
  // Three bytes or fewer are written as one zero word.
  table->getElementHeader().header().attributeOffset = 0;
  ZaDgRecordReader three(record, 3);
  table->dgnInFields(three);
  ZaDgRecordWriter zero;
  table->dgnOutFields(zero);
  EXPECT_EQ(zero.data().length(), 4u);
  EXPECT_EQ(zero.data()[0], 0);
}
TEST_F(DgTable, RegisteredApplicationsAreFoundByName) {
  ZaDgRegAppTablePtr table = ZaDgRegAppTable::cast(ZaDgRegAppTable::desc()->create().get());
  m_db->addZaDgElement(table.get());
  EXPECT_EQ(table->getElementType(), 96u);
  EXPECT_EQ(table->getElementSubType(), 10u);
  EXPECT_EQ(table->table()->getLevelEntryId(), 10u);
  std::vector<ZaDgElementId> ids;
  for (const wchar_t* name : {L"Architecture", L"Structure"}) {
    ZaDgRegAppTableRecordPtr entry = ZaDgRegAppTableRecord::cast(ZaDgRegAppTableRecord::desc()->create().get());
    EXPECT_EQ(entry->impl()->getLevelEntryId(), 10u);
    entry->setName(name);
    ids.push_back(m_db->addZaDgElement(entry.get()));
    table->add(entry);
  }
  EXPECT_EQ(table->getAt(L"Architecture"), ids[0]);
  EXPECT_EQ(table->getAt(L"Structure"), ids[1]);
  EXPECT_EQ(table->getAt(0u), ids[1]);
  table->table()->add(nullptr);
  // A record of another class is added but not registered; an element that
  // is no table record is refused.
  ZaDgTableRecordPtr other = ZaDgTableRecord::cast(zadgNewObjectWithImpl<ZaDgTableRecord, DgTestRecord>().get());
  other->setName(L"Other");
  m_db->addZaDgElement(other.get());
  table->add(other);
  EXPECT_TRUE(table->getAt(L"Other").isNull());
  EXPECT_EQ(table->getItemCount(), 3u);
  ZaDgElementPtr proxy = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  m_db->addZaDgElement(proxy.get());
  EXPECT_ZA_ERROR(table->table()->add(proxy.get()), eNotThatKindOfClass);
}

TEST_F(DgTable, ARegisteredApplicationKeepsItsStoredFields) {
  ZaDgRegAppTableRecordPtr entry = ZaDgRegAppTableRecord::cast(ZaDgRegAppTableRecord::desc()->create().get());
  entry->setName(L"Civil");
  EXPECT_STREQ(entry->getName().c_str(), L"Civil");
  EXPECT_TRUE(entry->impl()->hasLinkages(0x56D2));
  entry->setName(L"");
  EXPECT_TRUE(entry->getName().isEmpty());
  EXPECT_FALSE(entry->impl()->hasLinkages(0x56D2));
  auto* record = static_cast<CDGRegApp*>(entry->impl());
  std::vector<std::uint8_t> tail(37);
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = std::uint8_t(i * 7 + 1);
  tail.push_back(0xEE);  // first byte past the fixed part
  record->getElementHeader().header().attributeOffset = 17;  // fixed part: 38 bytes
  ZaDgRecordReader in(tail.data(), std::uint32_t(tail.size()));
  in.seek(1);
  ASSERT_EQ(record->dgnInFields(in), eOk);
  ZaDgRecordWriter out;
  record->dgnOutFields(out);
  ASSERT_EQ(out.data().length(), 37u);
  for (std::uint32_t i = 0; i < 37; ++i) EXPECT_EQ(out.data()[i], tail[i + 1]) << i;
  ZaDgRecordReader none(tail.data(), 1);
  none.seek(1);
  record->dgnInFields(none);
  ZaDgRecordWriter empty;
  record->dgnOutFields(empty);
  EXPECT_EQ(empty.data().length(), 0u);
}
TEST_F(DgTable, TheNonModelCollectionListsElementsOfItsDatabase) {
  ZaDgNonModelElementCollectionPtr collection = m_db->getNonModelElementCollection();
  ASSERT_FALSE(collection.isNull());
  EXPECT_TRUE(collection->elementId().isNull());
  ZaDgNonDBROCollection* list = collection->collection();
  // An element without id joins the database; one with an id is listed as
  // it is, twice when added twice, its owner unchanged.
  ZaDgElementPtr loose = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  list->add(loose.get());
  EXPECT_FALSE(loose->elementId().isNull());
  EXPECT_EQ(loose->elementId().database(), static_cast<ZaRxObject*>(m_db.get()));
  list->add(loose.get());
  list->add(nullptr);
  EXPECT_EQ(list->ids().length(), 2u);
  EXPECT_TRUE(collection->has(loose->elementId()));
  EXPECT_TRUE(loose->ownerId().isNull());
  EXPECT_TRUE(list->getByName(L"x").isNull());
  ZaDgDatabasePtr other = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgElementPtr foreign = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  other->addZaDgElement(foreign.get());
  EXPECT_ZA_ERROR(list->add(foreign.get()), eWrongDatabase);
  ZaDgRecordWriter out;
  list->dgnOutFields(out);
  EXPECT_EQ(out.data().length(), 0u);
  EXPECT_EQ(m_db->dbImpl()->nonModelElements().length(), 2u);
}
}  // namespace zatest_DgTableTest
