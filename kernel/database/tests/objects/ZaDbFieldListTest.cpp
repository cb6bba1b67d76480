// The database's field list: ids kept once and in order, its DWG and DXF
// records, and fields set on resident objects listed in it.
#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbFieldListTest {

/// A database with a named-objects dictionary.
struct ListlessFixture {
  CoreRuntime rt;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> iterator;
  ScopedRxClass<ZaResBuf> resBuf;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ListlessFixture() {
    zaTestKeepErasedObjects(db.get());
    ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().namedObjectsDict = db->addZaDbObject(nod.get());
  }
  ~ListlessFixture() { db = nullptr; }
  /// An object added to the database, open for write.
  ZaSmartPtr<ZaDbObject> resident() {
    ZaSmartPtr<ZaDbObject> o(new CoreTestObject, kZaRxObjAttach);
    return db->addZaDbObject(o.get()).safeOpenObject(ZaDb::kForWrite);
  }
};

/// The same with the field list class registered.
struct FieldListFixture : ListlessFixture {
  ScopedRxClass<ZaDbFieldList> fieldList;
  ~FieldListFixture() { db = nullptr; }
  /// A new object of the database (standing in for a field).
  ZaDbObjectId add() {
    ZaSmartPtr<ZaDbObject> o(new CoreTestObject, kZaRxObjAttach);
    return db->addZaDbObject(o.get());
  }
  /// The database's list, null when it has none.
  ZaSmartPtr<ZaDbFieldList> list(ZaDb::OpenMode mode = ZaDb::kForRead) {
    ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get());
    const ZaDbObjectId id = nod->getAt(ZaDbFileLiterals::kFieldListKey);
    return id.isNull() ? nullptr : ZaDbFieldList::cast(id.openObject(mode).get());
  }
  std::vector<ZaDbObjectId> ids() {
    std::vector<ZaDbObjectId> out;
    ZaSmartPtr<ZaDbFieldList> l = list();
    for (int i = 0; l && i < l->fieldCount(); ++i) out.push_back(l->getFieldAt(i));
    return out;
  }
};

using Ids = std::vector<ZaDbObjectId>;
}  // namespace zatest_ZaDbFieldListTest
namespace zatest_ZaDbFieldListTest {

// Catches an id listed twice, a removal that breaks the order or leaves the
// index pointing at old places, write access asked for no change, and
// indices past the end answered.
TEST(ZaDbFieldList, IdsKeptOnceInOrder) {
  FieldListFixture f;
  const ZaDbObjectId a = f.add(), b = f.add(), c = f.add();
  for (const ZaDbObjectId& id : {a, b, a, c}) zadbAddToFieldList(f.db.get(), id);
  EXPECT_EQ(f.ids(), (Ids{a, b, c}));
  f.list()->addField(b);          // open for read: nothing to change
  f.list()->removeField(f.add());  // not listed: nothing to change
  zadbRemoveFromFieldList(f.db.get(), b);
  EXPECT_EQ(f.ids(), (Ids{a, c}));
  zadbRemoveFromFieldList(f.db.get(), c);  // the index still finds c at its new place
  zadbAddToFieldList(f.db.get(), b);
  EXPECT_EQ(f.ids(), (Ids{a, b}));
  EXPECT_ZA_ERROR(f.list()->getFieldAt(2), eInvalidIndex);
  EXPECT_ZA_ERROR(f.list()->getFieldAt(-1), eInvalidIndex);
}

// Catches fields on resident objects left out of the list or kept in it
// after their removal, and a list made without its class.
TEST(ZaDbFieldList, ResidentFieldsAreListed) {
  {
    FieldListFixture f;
    ZaSmartPtr<ZaDbObject> owner = f.resident();
    ZaSmartPtr<ZaDbObject> field(new CoreTestObject, kZaRxObjAttach);
    const ZaDbObjectId fieldId = owner->setField(L"F", field.get());
    EXPECT_EQ(f.ids(), (Ids{fieldId}));
    EXPECT_EQ(owner->removeField(L"F"), fieldId);
    EXPECT_TRUE(f.ids().empty());
  }
  ListlessFixture f;
  ZaSmartPtr<ZaDbObject> field(new CoreTestObject, kZaRxObjAttach);
  try {
    f.resident()->setField(L"F", field.get());
    ADD_FAILURE() << "no error without the list class";
  } catch (const ZaError& e) {
    EXPECT_EQ(ZaString(e.description()), ZaString(L"AcDbFieldList class was not found"));
  }
}

// Catches a DWG record that loses the flag, the order or the count, invalid
// ids kept, and a count the bytes left cannot hold sized before it is
// refused.
TEST(ZaDbFieldList, DwgRecord) {
  FieldListFixture f;
  const ZaDbObjectId a = f.add(), b = f.add();
  ZaSmartPtr<ZaDbFieldList> list(new ZaDbFieldList, kZaRxObjAttach);
  list->addField(a);
  list->addField(b);
  list->listImpl()->m_flag = true;
  TestController ctrl;
  ctrl.db = f.db.get();
  ZaStaticRxObject<TestDwgFilerBase> out;
  out.ctrl = &ctrl;
  list->dwgOutFields(&out);

  ZaStaticRxObject<TestDwgFilerBase> in;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbFieldList> back(new ZaDbFieldList, kZaRxObjAttach);
  ASSERT_EQ(back->dwgInFields(&in), eOk);
  ASSERT_EQ(back->fieldCount(), 2);
  EXPECT_EQ(back->getFieldAt(1), b);
  EXPECT_TRUE(back->listImpl()->m_flag);

  // The same bytes with the first handle naming nothing of the database.
  in.bytes = out.bytes;
  const std::size_t firstHandle = in.bytes.size() - 16;
  for (std::size_t i = 0; i < 8; ++i) in.bytes[firstHandle + i] = 0xEE;
  in.pos = 0;
  ASSERT_EQ(back->dwgInFields(&in), eOk);
  EXPECT_EQ(back->fieldCount(), 1);

  // A count of a billion with no bytes behind it.
  in.bytes.resize(firstHandle);
  const std::size_t countAt = firstHandle - 5;
  const std::int32_t huge = 1000000000;
  std::memcpy(in.bytes.data() + countAt, &huge, 4);
  in.pos = 0;
  EXPECT_ZA_ERROR(back->dwgInFields(&in), eDwgObjectImproperlyRead);
}

// Catches a DXF record whose count is trusted over its handles, handles the
// drawing does not hold kept, and the subclass of the list itself read as
// an item.
TEST(ZaDbFieldList, DxfRecord) {
  FieldListFixture f;
  const ZaDbObjectId a = f.add(), b = f.add();
  ZaSmartPtr<ZaDbFieldList> list(new ZaDbFieldList, kZaRxObjAttach);
  list->addField(a);
  list->addField(b);
  TestController ctrl;
  ctrl.db = f.db.get();
  ZaStaticRxObject<TestDxfFilerBase> filer;
  filer.ctrl = &ctrl;
  list->dxfOutFields(&filer);
  std::vector<int> codes;
  for (const auto& rb : filer.items) codes.push_back(rb->restype());
  EXPECT_EQ(codes, (std::vector<int>{100, 90, 330, 330, 100}));

  // Count 5, the two handles and one of nothing; read with no loader, so
  // the handles resolve at once.
  filer.items[1]->setInt32(5);
  ZaSmartPtr<ZaResBuf> stray = ZaResBuf::newRb(330);
  stray->setHandle(ZaDbHandle(0xEEEE));
  filer.items.insert(filer.items.begin() + 4, stray);
  filer.pos = 0;
  filer.ctrl = nullptr;
  ZaSmartPtr<ZaDbFieldList> back(new ZaDbFieldList, kZaRxObjAttach);
  f.db->addZaDbObject(back.get());
  ASSERT_EQ(back->dxfInFields(&filer), eOk);
  ASSERT_EQ(back->fieldCount(), 2);
  EXPECT_EQ(back->getFieldAt(0), a);
  EXPECT_EQ(back->getFieldAt(1), b);
  EXPECT_TRUE(filer.atEOF());
}

}  // namespace zatest_ZaDbFieldListTest
