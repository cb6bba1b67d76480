// Fields on objects: kept in memory outside a database and moved into the
// field dictionary when the object joins one; set, found and removed on a
// resident object.
#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbObject.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbObjectFieldsTest {

struct FieldsFixture {
  CoreRuntime rt;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> iterator;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  FieldsFixture() { zaTestKeepErasedObjects(db.get()); }
  static ZaSmartPtr<ZaDbObject> loose() { return ZaSmartPtr<ZaDbObject>(new CoreTestObject, kZaRxObjAttach); }
  ZaSmartPtr<ZaDbObject> open(const ZaDbObjectId& id) { return id.safeOpenObject(ZaDb::kForWrite); }
};

// An object outside a database holds its fields itself (one per name, the
// later one kept); once added to a database they sit in its field
// dictionary under the same names.
TEST(ZaDbObjectFields, FieldsMoveIntoTheDatabaseWithTheObject) {
  FieldsFixture f;
  ZaSmartPtr<ZaDbObject> owner = FieldsFixture::loose();
  ZaSmartPtr<ZaDbObject> first = FieldsFixture::loose(), second = FieldsFixture::loose();
  EXPECT_FALSE(owner->hasFields());
  EXPECT_TRUE(owner->setField(L"TEXT", first.get()).isNull());
  owner->setField(L"TEXT", second.get());
  EXPECT_TRUE(owner->hasFields());
  EXPECT_TRUE(owner->getField(L"TEXT").isNull());  // the field is not resident
  EXPECT_EQ(owner->getField(L"TEXT", ZaDb::kForRead).get(), second.get());

  const ZaDbObjectId ownerId = f.db->addZaDbObject(owner.get());
  owner = ZaSmartPtr<ZaDbObject>();
  ZaSmartPtr<ZaDbObject> resident = f.open(ownerId);
  EXPECT_TRUE(resident->hasFields());
  ZaDbObjectId fieldId = resident->getField(L"TEXT");
  ASSERT_FALSE(fieldId.isNull());
  EXPECT_EQ(fieldId.database(), f.db.get());
  EXPECT_EQ(resident->getField(L"TEXT", ZaDb::kForRead).get(), second.get());
  ZaSmartPtr<ZaDbDictionary> dict = resident->getFieldDictionary(ZaDb::kForRead);
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->numEntries(), 1u);
  EXPECT_TRUE(dict->isTreatElementsAsHard());
}

// On a resident object: a new field joins the database; removing the last
// field by id drops the field dictionary's entry but keeps the extension
// dictionary; a null field or id is refused.
TEST(ZaDbObjectFields, ResidentFieldsSetAndRemoved) {
  FieldsFixture f;
  ZaSmartPtr<ZaDbObject> owner = FieldsFixture::loose();
  const ZaDbObjectId ownerId = f.db->addZaDbObject(owner.get());
  owner = ZaSmartPtr<ZaDbObject>();
  ZaSmartPtr<ZaDbObject> resident = f.open(ownerId);
  EXPECT_FALSE(resident->hasFields());
  EXPECT_ZA_ERROR(resident->setField(L"A", nullptr), eInvalidInput);
  ZaSmartPtr<ZaDbObject> a = FieldsFixture::loose(), b = FieldsFixture::loose();
  const ZaDbObjectId aId = resident->setField(L"A", a.get());
  const ZaDbObjectId bId = resident->setField(L"B", b.get());
  ASSERT_FALSE(aId.isNull());
  EXPECT_EQ(resident->getField(L"B"), bId);
  EXPECT_EQ(resident->removeField(ZaDbObjectId()), eInvalidInput);
  EXPECT_EQ(resident->removeField(L"A"), aId);
  EXPECT_TRUE(resident->removeField(L"A").isNull());
  EXPECT_EQ(resident->removeField(bId), eOk);
  EXPECT_TRUE(resident->getFieldDictionary().isNull());
  EXPECT_FALSE(resident->extensionDictionary().isNull());
  EXPECT_FALSE(resident->hasFields());
}

// Outside a database, removing the only field leaves no fields.
TEST(ZaDbObjectFields, MemoryFieldRemovedByName) {
  FieldsFixture f;
  ZaSmartPtr<ZaDbObject> owner = FieldsFixture::loose(), field = FieldsFixture::loose();
  owner->setField(L"X", field.get());
  EXPECT_TRUE(owner->removeField(L"X").isNull());
  EXPECT_FALSE(owner->hasFields());
  EXPECT_FALSE(owner->getField(L"X", ZaDb::kForRead));
}

}  // namespace zatest_ZaDbObjectFieldsTest
namespace zatest_ZaDbObjectFieldsTest {

/// A class of its own, which the drawing's class list must name.
class HandOverTestObject : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(HandOverTestObject);
};
ZaRxObjectPtr makeHandOverTestObject() { return ZaRxObjectPtr(new HandOverTestObject, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(HandOverTestObject, ZaDbObject, L"HandOverTestObject", makeHandOverTestObject)

// Catches a replacement that takes an object's place without its fields
// joining the database (kept in memory, lost at the next save) or without
// the drawing's class list naming its class.
TEST(ZaDbObjectFields, HandOverMakesTheReplacementsFieldsResident) {
  FieldsFixture f;
  ScopedRxClass<HandOverTestObject> handOverClass;
  const ZaDbObjectId id = f.db->addZaDbObject(FieldsFixture::loose().get());
  ZaSmartPtr<ZaDbObject> fresh(new HandOverTestObject, kZaRxObjAttach);
  ZaSmartPtr<ZaDbObject> field = FieldsFixture::loose();
  fresh->setField(L"TEXT", field.get());
  f.open(id)->handOverTo(fresh.get(), false, false);
  EXPECT_EQ(fresh->objectId(), id);
  const ZaDbObjectId fieldId = fresh->getField(L"TEXT");
  ASSERT_FALSE(fieldId.isNull());
  EXPECT_EQ(fieldId.database(), f.db.get());
  EXPECT_TRUE(ZaDbDatabaseImpl::getImpl(f.db.get())->classList().has(L"HandOverTestObject"));
}

}  // namespace zatest_ZaDbObjectFieldsTest
