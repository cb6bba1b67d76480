// The name map of a dictionary's sub-dictionaries: which child a name gives
// after rebuilds, additions, renames and removals, adding a dictionary that
// belongs elsewhere, and the walk of the dictionary iterator.
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDictionary.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgDictionaryNameMapTest {
using zatest_DgTestModule::DgModuleTest;

class DgDictionaryNameMap : public DgModuleTest {
 protected:
  DgDictionaryNameMap() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_root = dictionary(L"Root");
  }
  ZaDgDictionaryPtr dictionary(const wchar_t* name) {
    ZaDgDictionaryPtr d = ZaDgDictionary::createObject();
    d->rec()->setName(name);
    m_db->addZaDgElement(d.get());
    return d;
  }
  ZaDgDictionaryPtr child(const wchar_t* name) {
    ZaDgDictionaryPtr d = dictionary(name);
    m_root->add(d);
    return d;
  }
  ZaSmartPtr<ZaDgDatabase> m_db;
  ZaDgDictionaryPtr m_root;
};

// Duplicate names: a rebuild maps the later child, an addition to a built
// map keeps the earlier one; an erased child's name gives nothing.
TEST_F(DgDictionaryNameMap, DuplicateNamesAndErasedChildren) {
  ZaDgDictionaryPtr first = child(L"Same");
  EXPECT_EQ(m_root->getAt(L"Same"), first->elementId());
  ZaDgDictionaryPtr second = child(L"Same");
  EXPECT_EQ(m_root->getAt(L"Same"), first->elementId());
  m_root->rec()->setUpdateNameFlag(true);
  EXPECT_EQ(m_root->getAt(L"Same"), second->elementId());
  EXPECT_TRUE(m_root->getAt(L"same").isNull());

  ZaDgDictionaryPtr gone = child(L"Gone");
  gone->elementId().stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_TRUE(m_root->getAt(L"Gone").isNull());
  EXPECT_EQ(m_root->rec()->getByName(L"Gone", true), gone->elementId());
}

// A rename moves the child's own entry; an old name held by a sibling stays
// the sibling's, and the renamed child is found under its new name.
TEST_F(DgDictionaryNameMap, RenamesFollowTheOwnEntryOnly) {
  ZaDgDictionaryPtr a = child(L"A");
  m_root->getAt(L"A");
  ASSERT_TRUE(a->rec()->setName(L"B"));
  EXPECT_EQ(m_root->getAt(L"B"), a->elementId());
  EXPECT_TRUE(m_root->getAt(L"A").isNull());

  ZaDgDictionaryPtr sibling = child(L"C");
  ZaDgDictionaryPtr twin = child(L"C");
  ASSERT_TRUE(twin->rec()->setName(L"D"));
  EXPECT_EQ(m_root->getAt(L"D"), twin->elementId());
  EXPECT_EQ(m_root->getAt(L"C"), sibling->elementId());
}

// A dictionary that belongs to another one is copied in and stays where it
// was; removing a child takes its name out of the map.
TEST_F(DgDictionaryNameMap, AddingAnOwnedDictionaryAddsACopy) {
  ZaDgDictionaryPtr other = dictionary(L"Other");
  ZaDgDictionaryPtr owned = dictionary(L"Owned");
  other->add(owned);
  child(L"Grand");
  ASSERT_EQ(owned->ownerId(), other->elementId());
  m_root->add(owned);
  const ZaDgElementId copy = m_root->getAt(L"Owned");
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy, owned->elementId());
  EXPECT_EQ(owned->ownerId(), other->elementId());
  EXPECT_TRUE(other->has(owned->elementId()));

  m_root->remove(copy);
  EXPECT_TRUE(m_root->getAt(L"Owned").isNull());
  EXPECT_FALSE(m_root->has(copy));
  m_root->remove(ZaDgElementId());

  // A copy carries the fields and copies of the sub-dictionaries.
  other->setOwnerFlags(6);
  ZaDgDictionaryPtr otherCopy = ZaDgDictionary::cast(other->clone().get());
  ASSERT_FALSE(otherCopy.isNull());
  EXPECT_EQ(otherCopy->getName(), ZaString(L"Other"));
  EXPECT_EQ(otherCopy->getOwnerFlags(), 6);
  EXPECT_TRUE(otherCopy->hasSubDictionaries());
  EXPECT_ZA_ERROR(otherCopy->copyFrom(nullptr), eNullObjectPointer);
  EXPECT_ZA_ERROR(otherCopy->copyFrom(ZaDgDictionaryTable::createObject().get()), eWrongObjectType);
}

// The iterator walks the sub-dictionaries in order, skipping erased ones,
// with their names and ids.
TEST_F(DgDictionaryNameMap, TheIteratorGivesNamesAndIds) {
  child(L"One");
  child(L"Skipped")->elementId().stub()->setFlag(ZaDbStub::kStubErased, true);
  ZaDgDictionaryPtr two = child(L"Two");
  std::vector<std::wstring> names;
  ZaDgDictionaryIteratorPtr it = m_root->newIterator();
  for (; !it->done(); it->next()) names.push_back(it->name().c_str());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"One", L"Two"}));
  EXPECT_TRUE(it->elementId().isNull());
  EXPECT_TRUE(it->getElement(ZaDg::kForRead).isNull());
  EXPECT_TRUE(it->name().isEmpty());
  ZaDgDictionaryIteratorPtr again = m_root->newIterator();
  again->next();
  EXPECT_EQ(again->elementId(), two->elementId());
  EXPECT_EQ(ZaDgDictionary::cast(again->object().get())->getName(), ZaString(L"Two"));
}
}  // namespace zatest_DgDictionaryNameMapTest
