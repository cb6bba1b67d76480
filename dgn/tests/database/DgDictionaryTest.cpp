// The dictionaries of a database in both forms: the tables a file stores,
// merged into the tree under the root dictionary, and the tree split back
// into tables that keep their handles; and the element-id dependency
// linkage through which a record names the table of its children.
#include <algorithm>
#include <utility>
#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgDictionary.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/linkage/ZaDgDependencyLinkage.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgDictionaryTest {
using zatest_DgTestModule::DgModuleTest;

constexpr std::uint64_t kRoot = 0x100, kAlpha = 0x110, kBeta = 0x120, kChildTable = 0x200, kAlphaOne = 0x210,
                        kAlphaTwo = 0x220, kLoose = 0x300, kItem = 0x500, kDefault = 0x900;

/// A file's dictionaries as the reader leaves them: the root table (Alpha
/// with its own table holding Alpha.1 and an erased Alpha.2, and an erased
/// Beta), and a table nothing names.
class DgDictionary : public DgModuleTest {
 protected:
  DgDictionary() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    ZaDgElementPtr header = ZaDgElement::cast(ZaDgDesignFileHeader::desc()->create().get());
    db()->m_designFileHeaderId = m_db->addZaDgElement(header.get());
    ZaDgElementPtr item = ZaDgElement::cast(ZaDgDictionaryTableRecord::desc()->create().get());
    m_db->addZaDgElement(item.get(), ZaDgElementId(), ZaDbHandle(kItem));
  }

  ZaDgDatabaseImpl* db() { return m_db->dbImpl(); }
  ZaDgElementId id(std::uint64_t handle) { return m_db->getElementId(ZaDbHandle(handle)); }

  ZaDgDictionaryTablePtr table(std::uint64_t handle) {
    ZaDgDictionaryTablePtr t = ZaDgDictionaryTable::createObject();
    m_db->addZaDgElement(t.get(), ZaDgElementId(), ZaDbHandle(handle));
    db()->dictionaryCollection()->collection()->add(t.get());
    return t;
  }

  ZaDgDictionaryTableRecordPtr record(ZaDgDictionaryTable* owner, std::uint64_t handle, const wchar_t* name,
                                      std::uint64_t item = 0) {
    ZaDgDictionaryTableRecordPtr r = ZaDgDictionaryTableRecord::createObject();
    m_db->addZaDgElement(r.get(), ZaDgElementId(), ZaDbHandle(handle));
    r->setName(name);
    r->rec()->setItemHandle(item);
    owner->add(ZaDgTableRecordPtr(r.get()));
    return r;
  }

  /// Erased as a file read leaves it (an erase in memory is for good while
  /// there is no undo).
  static void markErased(ZaDgElement* element) { element->elementId().stub()->setFlag(ZaDbStub::kStubErased, true); }

  static void link(ZaDgElement* to, std::uint16_t appId, std::uint64_t root) {
    ZaDgDepLinkageElementIdPtr dependency = ZaDgDepLinkageElementId::createObject();
    dependency->setAppId(appId);
    dependency->add(root);
    to->addLinkage(dependency->getPrimaryId(), ZaRxObjectPtr(dependency.get()));
  }

  void setRootHandle(std::uint64_t handle) {
    ZaSmartPtr<ZaDgDesignFileHeader> header = db()->getFileHeader(ZaDg::kForWrite);
    header->setRootDictionaryId(handle);
  }

  void buildFile() {
    ZaDgDictionaryTablePtr root = table(kRoot);
    ZaDgDictionaryTablePtr child = table(kChildTable);
    child->setOwnerFlags(3);
    child->setCloneFlags(5);
    child->rec()->setDefaultHandle(kDefault);
    ZaDgDictionaryTableRecordPtr alpha = record(root.get(), kAlpha, L"Alpha", kItem);
    link(alpha.get(), 77, kItem);
    link(alpha.get(), 9994, kChildTable);
    markErased(record(root.get(), kBeta, L"Beta").get());
    record(child.get(), kAlphaOne, L"Alpha.1");
    markErased(record(child.get(), kAlphaTwo, L"Alpha.2").get());
    table(kLoose);
    setRootHandle(kRoot);
  }

  std::vector<std::uint64_t> handles(const ZaDgElementId& owner) {
    std::vector<std::uint64_t> out;
    ZaDgElementPtr element = owner.openObject(ZaDg::kForRead, true);
    for (ZaDgElementIteratorPtr it = element->impl()->createIterator(true, false); !it->done(); it->step(true, false))
      out.push_back(std::uint64_t(it->item().getHandle()));
    return out;
  }
  std::vector<std::uint64_t> handles(const ZaArray<ZaDgElementId>& ids) {
    std::vector<std::uint64_t> out;
    for (const ZaDgElementId& each : ids) out.push_back(std::uint64_t(each.getHandle()));
    return out;
  }

  ZaDgDictionaryPtr dictionary(std::uint64_t handle) {
    return ZaDgDictionary::cast(id(handle).openObject(ZaDg::kForRead, true).get());
  }
  ZaDgDictionaryTablePtr tableAt(std::uint64_t handle) {
    return ZaDgDictionaryTable::cast(id(handle).openObject(ZaDg::kForRead, true).get());
  }
  ZaDgDictionaryTableRecordPtr recordAt(std::uint64_t handle) {
    return ZaDgDictionaryTableRecord::cast(id(handle).openObject(ZaDg::kForRead, true).get());
  }

  /// The application ids of the element-id dependency linkages, and the
  /// first root of each.
  static std::vector<std::pair<std::uint16_t, std::uint64_t>> dependencies(const ZaDgElement* element) {
    std::vector<std::pair<std::uint16_t, std::uint64_t>> out;
    ZaArray<ZaRxObjectPtr> linkages;
    element->getLinkages(ZaDgDependencyLinkage::kPrimaryId, linkages);
    for (const ZaRxObjectPtr& object : linkages) {
      ZaDgDepLinkageElementIdPtr dependency = ZaDgDepLinkageElementId::cast(object.get());
      if (dependency.isNull() || dependency->getCount() != 1) {
        ADD_FAILURE() << "not an element-id linkage with one root";
        continue;
      }
      EXPECT_EQ(dependency->getAppValue(), 0);
      out.emplace_back(dependency->getAppId(), dependency->getAt(0));
    }
    return out;
  }

  void expectTree() {
    ASSERT_EQ(std::uint64_t(db()->m_rootDictionaryId.getHandle()), kRoot);
    ZaDgDictionaryPtr root = dictionary(kRoot);
    ASSERT_FALSE(root.isNull());
    EXPECT_TRUE(root->isRootDictionary());
    // Erased records are kept at the root level and skipped below it.
    EXPECT_EQ(handles(id(kRoot)), (std::vector<std::uint64_t>{kAlpha, kBeta}));
    ZaDgDictionaryPtr alpha = dictionary(kAlpha), beta = dictionary(kBeta), one = dictionary(kAlphaOne);
    ASSERT_FALSE(alpha.isNull() || beta.isNull() || one.isNull());
    EXPECT_FALSE(alpha->isRootDictionary());
    EXPECT_STREQ(alpha->getName().c_str(), L"Alpha");
    EXPECT_EQ(alpha->getItemId(), id(kItem));
    EXPECT_EQ(alpha->rec()->getDefaultId(), kDefault);
    EXPECT_EQ(alpha->getOwnerFlags(), 3);
    EXPECT_EQ(alpha->getCloneFlags(), 5);
    EXPECT_EQ(alpha->rec()->getTableId(), id(kChildTable));
    EXPECT_EQ(alpha->getAt(L"Alpha.1"), id(kAlphaOne));
    EXPECT_TRUE(alpha->getAt(L"alpha.1").isNull());
    // The link to the child table is gone; the other dependency stays.
    EXPECT_EQ(dependencies(alpha.get()), (std::vector<std::pair<std::uint16_t, std::uint64_t>>{{77, kItem}}));
    EXPECT_EQ(handles(id(kAlpha)), (std::vector<std::uint64_t>{kAlphaOne}));
    EXPECT_EQ(alpha->ownerId(), id(kRoot));
    EXPECT_EQ(one->ownerId(), id(kAlpha));
    EXPECT_STREQ(one->getName().c_str(), L"Alpha.1");
    EXPECT_TRUE(beta->isErased());
    EXPECT_STREQ(beta->getName().c_str(), L"Beta");
    EXPECT_FALSE(beta->hasSubDictionaries());
    EXPECT_TRUE(beta->rec()->getTableId().isNull());
    // The root and the shell of the child table stay in the collection.
    EXPECT_EQ(handles(db()->dictionaryElements()), (std::vector<std::uint64_t>{kRoot, kChildTable}));
    EXPECT_TRUE(handles(id(kChildTable)).empty());
  }

  ZaDgDatabasePtr m_db;
};

// Catches a merge that loses a record's handle, name, item, flags or
// default, keeps the link to the child table, or descends into erased
// records below the root.
TEST_F(DgDictionary, MergingTheTablesGivesTheTree) {
  buildFile();
  db()->mergeDictionaryTablesToTree(m_db.get());
  expectTree();
  EXPECT_FALSE(db()->m_skipTransactionRules);
  // The table nothing names is a plain non-model element now.
  EXPECT_EQ(handles(db()->nonModelElements()), (std::vector<std::uint64_t>{kLoose}));
}

// Catches a split that makes new handles, drops the table link or the
// other linkages, or loses erased records; and a round trip that differs.
TEST_F(DgDictionary, SplittingGivesTheTablesBackWithTheirHandles) {
  buildFile();
  db()->mergeDictionaryTablesToTree(m_db.get());
  db()->splitDictionaryTreeToTables(m_db.get());
  ZaDgDictionaryTablePtr root = tableAt(kRoot), child = tableAt(kChildTable);
  ASSERT_FALSE(root.isNull() || child.isNull());
  EXPECT_FALSE(root->isErased() || child->isErased());
  EXPECT_EQ(handles(id(kRoot)), (std::vector<std::uint64_t>{kAlpha, kBeta}));
  EXPECT_EQ(handles(id(kChildTable)), (std::vector<std::uint64_t>{kAlphaOne}));
  ZaDgDictionaryTableRecordPtr alpha = recordAt(kAlpha), beta = recordAt(kBeta), one = recordAt(kAlphaOne);
  ASSERT_FALSE(alpha.isNull() || beta.isNull() || one.isNull());
  EXPECT_STREQ(alpha->getName().c_str(), L"Alpha");
  EXPECT_EQ(alpha->getItemId(), id(kItem));
  EXPECT_EQ(dependencies(alpha.get()),
            (std::vector<std::pair<std::uint16_t, std::uint64_t>>{{77, kItem}, {9994, kChildTable}}));
  EXPECT_TRUE(beta->isErased());
  EXPECT_STREQ(beta->getName().c_str(), L"Beta");
  EXPECT_TRUE(dependencies(beta.get()).empty());
  EXPECT_STREQ(one->getName().c_str(), L"Alpha.1");
  EXPECT_FALSE(one->isErased());
  EXPECT_EQ(child->getOwnerFlags(), 3);
  EXPECT_EQ(child->getCloneFlags(), 5);
  EXPECT_EQ(child->rec()->getDefaultHandle(), kDefault);
  // Tables and records carry their own handles as unique ids.
  for (std::uint64_t handle : {kRoot, kChildTable, kAlpha, kBeta, kAlphaOne})
    EXPECT_EQ(id(handle).openObject(ZaDg::kForRead, true)->impl()->getUniqueId(), handle);
  // And the next merge gives the same tree again.
  db()->mergeDictionaryTablesToTree(m_db.get());
  expectTree();
}

// Catches a stale table link or a live unused table after a change, and a
// record that keeps its old name.
TEST_F(DgDictionary, ARenamedDictionaryThatLostItsChildrenIsWrittenWithoutItsTable) {
  buildFile();
  db()->mergeDictionaryTablesToTree(m_db.get());
  ZaDgDictionaryPtr alpha = ZaDgDictionary::cast(id(kAlpha).openObject(ZaDg::kForWrite).get());
  alpha->rec()->removeItem(id(kAlphaOne), false);
  alpha->setName(L"Gamma");
  alpha = ZaDgDictionaryPtr();
  db()->splitDictionaryTreeToTables(m_db.get());
  ZaDgDictionaryTableRecordPtr record = recordAt(kAlpha);
  ASSERT_FALSE(record.isNull());
  // The new name replaces the one the record was read with.
  EXPECT_STREQ(record->getName().c_str(), L"Gamma");
  ZaArray<ZaRxObjectPtr> names;
  record->getLinkages(0x56D2, names);
  EXPECT_EQ(names.length(), 1u);
  EXPECT_EQ(dependencies(record.get()), (std::vector<std::pair<std::uint16_t, std::uint64_t>>{{77, kItem}}));
  EXPECT_TRUE(tableAt(kChildTable)->isErased());
  EXPECT_FALSE(tableAt(kRoot)->isErased());
}

// Catches live records or tables below an erased dictionary.
TEST_F(DgDictionary, AnErasedDictionaryErasesEverythingBelowIt) {
  buildFile();
  db()->mergeDictionaryTablesToTree(m_db.get());
  ZaDgDictionaryPtr alpha = ZaDgDictionary::cast(id(kAlpha).openObject(ZaDg::kForWrite).get());
  markErased(alpha.get());
  alpha = ZaDgDictionaryPtr();
  db()->splitDictionaryTreeToTables(m_db.get());
  EXPECT_TRUE(recordAt(kAlpha)->isErased());
  EXPECT_TRUE(tableAt(kChildTable)->isErased());
  EXPECT_TRUE(recordAt(kAlphaOne)->isErased());
  EXPECT_FALSE(tableAt(kRoot)->isErased());
}

// Catches a tree made from a header without a root, or with a root that
// is no dictionary table.
TEST_F(DgDictionary, WithoutARootInTheHeaderEveryTableIsANonModelElement) {
  buildFile();
  for (std::uint64_t rootHandle : {std::uint64_t(0), kAlpha}) {
    SCOPED_TRACE(rootHandle);
    setRootHandle(rootHandle);
    db()->mergeDictionaryTablesToTree(m_db.get());
    EXPECT_TRUE(db()->m_rootDictionaryId.isNull());
    EXPECT_TRUE(db()->dictionaryElements().isEmpty());
    EXPECT_EQ(handles(db()->nonModelElements()), (std::vector<std::uint64_t>{kRoot, kChildTable, kLoose}));
    // Splitting without a root changes nothing.
    db()->splitDictionaryTreeToTables(m_db.get());
    EXPECT_FALSE(tableAt(kRoot).isNull());
    db()->nonModelElements().setLogicalLength(0);
    for (std::uint64_t handle : {kRoot, kChildTable, kLoose})
      db()->dictionaryCollection()->collection()->add(id(handle).openObject(ZaDg::kForRead).get());
  }
}

// Catches endless descent through tables that link in a cycle.
TEST_F(DgDictionary, TablesThatNameEachOtherAreEnteredOnce) {
  ZaDgDictionaryTablePtr root = table(kRoot), child = table(kChildTable);
  link(record(root.get(), kAlpha, L"Alpha").get(), 9994, kChildTable);
  link(record(child.get(), kAlphaOne, L"Alpha.1").get(), 9994, kChildTable);
  setRootHandle(kRoot);
  db()->mergeDictionaryTablesToTree(m_db.get());
  EXPECT_EQ(handles(id(kAlpha)), (std::vector<std::uint64_t>{kAlphaOne}));
  EXPECT_TRUE(handles(id(kAlphaOne)).empty());
}

// Catches unbounded recursion on a hostile chain of tables.
TEST_F(DgDictionary, AChainOfTablesNestedTooDeepStopsGoingDown) {
  // Root table, then 300 tables each holding one record that names the next.
  constexpr std::uint64_t kFirst = 0x1000;
  constexpr int kTables = 300;
  ZaDgDictionaryTablePtr owner = table(kRoot);
  for (int i = 0; i < kTables; ++i) {
    ZaDgDictionaryTableRecordPtr r = record(owner.get(), kFirst + 2 * std::uint64_t(i) + 1, L"Level");
    owner = table(kFirst + 2 * std::uint64_t(i) + 2);
    link(r.get(), 9994, kFirst + 2 * std::uint64_t(i) + 2);
  }
  setRootHandle(kRoot);
  db()->mergeDictionaryTablesToTree(m_db.get());
  int depth = 0;
  for (ZaDgElementId at = db()->m_rootDictionaryId;; ++depth) {
    std::vector<std::uint64_t> below = handles(at);
    if (below.empty()) break;
    ASSERT_EQ(below.size(), 1u);
    at = id(below.front());
  }
  EXPECT_EQ(depth, 257);
  // The tables not entered are plain non-model elements.
  EXPECT_EQ(db()->nonModelElements().length(), std::uint32_t(kTables - 256));
}

// Catches a root the header does not name or the database does not hand
// out.
TEST_F(DgDictionary, ANewRootDictionaryIsNamedByTheHeader) {
  EXPECT_TRUE(m_db->getDictionaryTable().isNull());
  ZaDgDictionaryPtr root = m_db->getDictionaryTable(ZaDg::kForWrite);
  ASSERT_FALSE(root.isNull());
  EXPECT_EQ(root->elementId(), m_db->getDictionaryTableId());
  EXPECT_EQ(m_db->getDictionaryTable(ZaDg::kForWrite)->elementId(), root->elementId());
  root = ZaDgDictionaryPtr();
  root = m_db->getDictionaryTable();
  EXPECT_TRUE(root->isRootDictionary());
  EXPECT_EQ(db()->getFileHeader(ZaDg::kForRead)->getRootDictionaryId(), std::uint64_t(root->elementId().getHandle()));
  EXPECT_EQ(handles(db()->dictionaryElements()), std::vector<std::uint64_t>{std::uint64_t(root->elementId().getHandle())});
  // It splits into an empty root table of the same handle.
  db()->splitDictionaryTreeToTables(m_db.get());
  ZaDgDictionaryTablePtr table = ZaDgDictionaryTable::cast(db()->m_rootDictionaryId.openObject().get());
  ASSERT_FALSE(table.isNull());
  EXPECT_TRUE(handles(table->elementId()).empty());
}

// The bytes of one linkage: the element-id kind in its initial state with
// the root 0x1234 (24 bytes, header word 0x56d0100b).
const std::uint8_t kOneRoot[] = {0x0B, 0x10, 0xD0, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00,
                                 0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Catches a wrong header word, padding or root layout of the linkage, and
// a reader that accepts another kind or runs past its bytes.
TEST_F(DgDictionary, TheElementIdDependencyLinkageInBytes) {
  ZaDgDepLinkageElementIdPtr made = ZaDgDepLinkageElementId::createObject();
  EXPECT_EQ(made->getCopyOptions(), 1);
  EXPECT_EQ(made->getLinkageHeader(false).getLinkageHeaderValue(), 0x56d01000u);
  made->add(0x1234);
  ZaBinaryData data;
  made->getData(data);
  ASSERT_EQ(data.length(), 20u);
  EXPECT_EQ(std::vector<std::uint8_t>(data.getPtr(), data.getPtr() + 20),
            std::vector<std::uint8_t>(kOneRoot + 4, kOneRoot + 24));
  EXPECT_EQ(made->getLinkageHeader(true).getLinkageHeaderValue(), 0x56d0100bu);
  ZaDgDepLinkageElementIdPtr read = ZaDgDepLinkageElementId::cast(zadgReadDependencyLinkage(kOneRoot, 24).get());
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->getCount(), 1u);
  EXPECT_EQ(read->getAt(0), 0x1234u);
  EXPECT_ZA_ERROR(read->getAt(1), eInvalidIndex);
  // Another kind, a root count past the bytes and too few bytes stay
  // proxies.
  std::uint8_t otherKind[24], tooMany[24];
  std::copy(kOneRoot, kOneRoot + 24, otherKind);
  std::copy(kOneRoot, kOneRoot + 24, tooMany);
  otherKind[9] = 0x05;
  tooMany[10] = 0x03;
  EXPECT_TRUE(zadgReadDependencyLinkage(otherKind, 24).isNull());
  EXPECT_TRUE(zadgReadDependencyLinkage(tooMany, 24).isNull());
  EXPECT_TRUE(zadgReadDependencyLinkage(kOneRoot, 11).isNull());
}
// The stored fields of the three elements, byte for byte as the layouts
// give them: the dictionary "Ab" with item 0x1122, default 0x33, owner
// flags 0x0102 and clone flags 0x0304; the table with the same flags and
// default; the record with item 0x1122.
const std::vector<std::uint8_t> kDictionaryFields = {
    0x22, 0x11, 0, 0, 0, 0, 0, 0, 0x33, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x01, 0x04, 0x03, 4, 0, 0, 0, 'A', 0, 'b', 0};
const std::vector<std::uint8_t> kTableFields = {0x02, 0x01, 0x04, 0x03, 0x33, 0, 0, 0, 0, 0, 0, 0};
const std::vector<std::uint8_t> kRecordFields = {0x22, 0x11, 0, 0, 0, 0, 0, 0};

std::vector<std::uint8_t> written(const CDGElementGeneral& record) {
  ZaDgRecordWriter out;
  record.dgnOutFields(out);
  return std::vector<std::uint8_t>(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

/// Reads `bytes` as the fields of `record`, its fixed part ending with them.
void readFields(CDGElementGeneral& record, const std::vector<std::uint8_t>& bytes) {
  record.getElementHeader().header().attributeOffset = std::int32_t(bytes.size() / 2 - 2);
  ZaDgRecordReader in(bytes.data(), std::uint32_t(bytes.size()));
  ASSERT_EQ(record.dgnInFields(in), eOk);
}

// Catches fields written or read at the wrong place, in the wrong width or
// lost on the way back.
TEST_F(DgDictionary, StoredFieldsRoundTrip) {
  ZaDgDictionaryPtr dictionary = ZaDgDictionary::createObject();
  ZaDgDictionaryImpl* d = dictionary->rec();
  d->setName(L"Ab");
  d->setItemId(0x1122);
  d->setDefaultId(0x33);
  d->setOwnerFlags(0x0102);
  d->setCloneFlags(0x0304);
  EXPECT_EQ(written(*d), kDictionaryFields);
  ZaDgDictionaryPtr back = ZaDgDictionary::createObject();
  readFields(*back->rec(), kDictionaryFields);
  EXPECT_STREQ(back->getName().c_str(), L"Ab");
  EXPECT_EQ(back->rec()->getItemId(), 0x1122u);
  EXPECT_EQ(back->rec()->getDefaultId(), 0x33u);
  EXPECT_EQ(back->getOwnerFlags(), 0x0102);
  EXPECT_EQ(back->getCloneFlags(), 0x0304);
  // A name longer than the bytes left is refused.
  std::vector<std::uint8_t> cut(kDictionaryFields.begin(), kDictionaryFields.end() - 2);
  EXPECT_ZA_ERROR(readFields(*back->rec(), cut), eEndOfFile);

  ZaDgDictionaryTablePtr table = ZaDgDictionaryTable::createObject();
  table->rec()->setOwnerFlags(0x0102);
  table->rec()->setCloneFlags(0x0304);
  table->rec()->setDefaultHandle(0x33);
  EXPECT_EQ(written(*table->rec()), kTableFields);
  ZaDgDictionaryTablePtr tableBack = ZaDgDictionaryTable::createObject();
  readFields(*tableBack->rec(), kTableFields);
  EXPECT_EQ(written(*tableBack->rec()), kTableFields);
  // A table whose fixed part is shorter keeps its defaults.
  ZaDgDictionaryTablePtr shortTable = ZaDgDictionaryTable::createObject();
  readFields(*shortTable->rec(), std::vector<std::uint8_t>(kTableFields.begin(), kTableFields.begin() + 8));
  EXPECT_EQ(shortTable->rec()->getDefaultHandle(), 0u);

  ZaDgDictionaryTableRecordPtr record = ZaDgDictionaryTableRecord::createObject();
  record->rec()->setItemHandle(0x1122);
  EXPECT_EQ(written(*record->rec()), kRecordFields);
  ZaDgDictionaryTableRecordPtr recordBack = ZaDgDictionaryTableRecord::createObject();
  readFields(*recordBack->rec(), kRecordFields);
  EXPECT_EQ(recordBack->rec()->getItemHandle(), 0x1122u);
  EXPECT_EQ(record->getElementType(), 95u);
  EXPECT_EQ(record->getElementSubType(), 9u);
  EXPECT_EQ(table->getElementType(), 96u);
  EXPECT_EQ(table->getElementSubType(), 9u);
  EXPECT_EQ(dictionary->getElementSubType(), 250u);
}
}  // namespace zatest_DgDictionaryTest
