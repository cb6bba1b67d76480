// Conversion for older file versions and back, and the annotative mark in
// extended data.
#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbObjectConvertTest {

// Members are destroyed in reverse order, so the classes are unregistered while the runtime still
// exists; keep the runtime first.
struct ConvertRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<CoreTestObject> testObject;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbObjectReactor> reactor;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaResBuf> resBuf;
};

/// Saves as a plain replacement object for files before R2000.
class NewStyleObject : public CoreTestObject {
 public:
  static int decompositions;
  using ZaDbObject::decomposeForSave;
  // Counts every call, including those that return null. A null result means the object is saved
  // as it is, which happens from kDHL_1015 on; for older versions a fresh object is handed back,
  // its initial reference passed to the smart pointer by kZaRxObjAttach.
  ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId, bool&) override {
    ++decompositions;
    replaceId.setNull();
    if (version >= ZaDb::kDHL_1015) return ZaSmartPtr<ZaDbObject>();
    return ZaSmartPtr<ZaDbObject>(new CoreTestObject, kZaRxObjAttach);
  }
};
int NewStyleObject::decompositions = 0;

// Builds extended data as a linked list headed by the 1001 application name. The value matters
// only for 1070, where it is stored, and 1002, where nonzero gives an opening brace and zero a
// closing one; for 1000 the text is fixed.
ZaSmartPtr<ZaResBuf> chainOf(std::initializer_list<std::pair<int, int>> groups, const wchar_t* app) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  ZaSmartPtr<ZaResBuf> last = head;
  for (auto [code, value] : groups) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1070) rb->setInt16(std::int16_t(value));
    if (code == 1000) rb->setString(L"AnnotativeData");
    if (code == 1002) rb->setString(value ? L"{" : L"}");
    last->setNext(rb);
    last = rb;
  }
  return head;
}

// The annotative test reading the wrong group, ignoring the fallback
// application, or reading past the end of short data.
TEST(ZaDbObjectConvert, AnnotativeByExtendedData) {
  ConvertRuntime rt;
  struct Case {
    const wchar_t* app;
    std::initializer_list<std::pair<int, int>> groups;
    bool annotative;
  };
  // The second 1070 value decides: 1 then 1 is annotative, 1 then 0 is not. A chain with only one
  // 1070 gives false, while a missing closing brace, as in the third row, does not matter.
  const Case cases[] = {
      {L"AcadAnnotative", {{1000, 0}, {1002, 1}, {1070, 1}, {1070, 1}, {1002, 0}}, true},
      {L"AcadAnnotative", {{1000, 0}, {1002, 1}, {1070, 1}, {1070, 0}, {1002, 0}}, false},
      {L"AcadAnnotativeDecomposition", {{1000, 0}, {1002, 1}, {1070, 1}, {1070, 1}}, true},
      {L"AcadAnnotative", {{1000, 0}, {1002, 1}, {1070, 1}}, false},
      {L"OTHER", {{1000, 0}, {1002, 1}, {1070, 1}, {1070, 1}}, false},
  };
  for (const Case& c : cases) {
    ZaSmartPtr<ZaDbObject> obj(new CoreTestObject, kZaRxObjAttach);
    // An object without extended data must answer false, so a true result below can come only from
    // the attached chain.
    EXPECT_FALSE(ZaDbSystemInternals::getImpl(obj.get())->isAnnotativeByXdata());
    obj->setXData(chainOf(c.groups, c.app));
    EXPECT_EQ(ZaDbSystemInternals::getImpl(obj.get())->isAnnotativeByXdata(), c.annotative) << c.app;
  }
}

// A replacement not taking the id, or an object converted twice in one pass.
TEST(ZaDbObjectConvert, DecomposeForSaveHandsOverOncePerPass) {
  ConvertRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  auto* added = new NewStyleObject;
  ZaDbObjectId id = db->addZaDbObject(added);
  // Gives up the reference from new; from here on the object is reached through its id.
  added->release();
  ZaSmartPtr<ZaDbObject> obj = id.safeOpenObject(ZaDb::kForWrite);
  EXPECT_TRUE(obj->isWriteEnabled());
  obj->convertForSave(ZaDb::kDHL_1015);
  obj->convertForSave(ZaDb::kDHL_1015);
  // The first call set the stub's save-reached flag, so the second returned without asking for a
  // replacement. The counter is static and runs on, hence 1 here and 2 after the next pass.
  EXPECT_EQ(NewStyleObject::decompositions, 1);
  // At kDHL_1015 the replacement was null, so the stub still holds the original object.
  EXPECT_EQ(static_cast<ZaDbStub*>(id)->getObject(), obj.get());
  static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubSaveReached, false);  // the next pass
  obj->convertForSave(ZaDb::kDHL_1014);
  EXPECT_EQ(NewStyleObject::decompositions, 2);
  // At kDHL_1014 a replacement was returned: the stub now points to it under the same id, and the
  // original is left without an id.
  EXPECT_NE(static_cast<ZaDbStub*>(id)->getObject(), obj.get());
  EXPECT_TRUE(obj->objectId().isNull());
}

// A link to a non-dictionary kept after loading, or the conversion run twice.
TEST(ZaDbObjectConvert, ComposeForLoadChecksTheDictionaryLinkOnce) {
  ConvertRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  auto* plain = new CoreTestObject;
  ZaDbObjectId notADictionary = db->addZaDbObject(plain);
  plain->release();
  auto* obj = new CoreTestObject;
  db->addZaDbObject(obj);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(obj);
  impl->setExtDictionaryId(notADictionary);
  // Although the version leaves the link unchecked, this call already uses up the object's single
  // conversion, which the last call in this test relies on.
  obj->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1009, nullptr);
  EXPECT_EQ(impl->extDictionaryId(), notADictionary);  // R12 and older: not checked
  // Calling the implementation directly bypasses the once-per-object guard, so the check runs and
  // clears the link, because its target is not a dictionary.
  impl->composeForLoad(obj, ZaDb::kDwg, ZaDb::kDHL_1015);
  EXPECT_TRUE(impl->extDictionaryId().isNull());
  impl->setExtDictionaryId(notADictionary);
  // The same version that cleared the link a moment ago now leaves it alone, since the object was
  // already converted by the first call.
  obj->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1015, nullptr);
  EXPECT_EQ(impl->extDictionaryId(), notADictionary);  // once per object
  obj->release();
}

}  // namespace zatest_ZaDbObjectConvertTest
