// What an object's extended data shows the filers that follow references:
// the id filer sees it as result buffers with applications as ids, the
// purge and wblock-clone filers get the references it holds.
#include <gtest/gtest.h>

#include <vector>

#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/filing/ZaIdFiler.h"
#include "database/viewport/ZaDbViewport.h"

namespace zatest_ZaDbObjectXDataRefsTest {

using Ids = std::vector<ZaDbObjectId>;

/// An id filer of any type that keeps the ids written and the references
/// added, in order.
class RefFiler : public ZaIdFiler {
 public:
  ZaDb::FilerType type = ZaDb::kIdFiler;
  ZaDbDatabase* db = nullptr;
  bool references = true;
  Ids written, added;
  std::vector<int> codes;  // the 16-bit values written (the group codes among them)
  ZaDb::FilerType filerType() const override { return type; }
  ZaDbDatabase* database() const override { return db; }
  bool usesReferences() const override { return references; }
  void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType kind) override {
    EXPECT_EQ(kind, ZaDb::kHardPointerRef);
    added.push_back(id);
  }
  void wrInt16(std::int16_t value) override { codes.push_back(value); }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { written.push_back(id); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { written.push_back(id); }
  void wrHardPointerId(const ZaDbObjectId& id) override { written.push_back(id); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { written.push_back(id); }
};

struct XDataRefs {
  zatest_sysvar_support::SysVarRuntime rt;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaDbObjectId app = db->addRegApp(L"APP1");
  ZaDbObjectId acad = db->addRegApp(L"ACAD");
  ZaDbObjectId layer = db->layerIdOf(L"0");
  ZaDbObjectId named = db->modelSpaceId();  // the object the 1005 handle names

  /// "ACAD" then "APP1" data, each naming layer 0 and the model space.
  ZaSmartPtr<ZaResBuf> chain() const {
    ZaSmartPtr<ZaResBuf> head;
    ZaResBuf* last = nullptr;
    auto add = [&](int code) {
      ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
      last = last ? last->setNext(rb).get() : (head = rb).get();
      return last;
    };
    for (const wchar_t* name : {L"ACAD", L"APP1"}) {
      add(1001)->setString(name);
      add(1003)->setString(L"0");
      add(1005)->setHandle(named.getHandle());
    }
    return head;
  }

  /// A resident object with that data: a viewport on the sheet, or an
  /// object of the named objects dictionary.
  ZaSmartPtr<ZaDbObject> object(bool viewport) {
    ZaSmartPtr<ZaDbObject> object;
    if (viewport) {
      ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::createObject();
      ZaSmartPtr<ZaDbBlockTableRecord> paper =
          ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
      paper->appendZaDbEntity(vp.get());
      object = vp.get();
    } else {
      object = CoreTestObject::createObject().get();
      ZaSmartPtr<ZaDbDictionary> root =
          ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
      db->addZaDbObject(object.get());
      root->setAt(L"WITH_XDATA", object.get());
    }
    object->setXData(chain());
    return object;
  }
};

// Catches the id filer not seeing the extended data (the registered
// applications as ids, the handle as the object it names), seeing the
// application names as text, or the list not ended with -1.
TEST(ZaDbObjectXDataRefs, IdFilerSeesResultBuffers) {
  XDataRefs f;
  ZaSmartPtr<ZaDbObject> object = f.object(false);
  ZaStaticRxObject<RefFiler> filer;
  filer.db = f.db.get();
  object->dwgOut(&filer);
  // The closing buffer (-1, an object name) carries a null id.
  const Ids expected{f.acad, f.named, f.app, f.named, ZaDbObjectId()};
  ASSERT_GE(filer.written.size(), expected.size());
  EXPECT_EQ(Ids(filer.written.end() - 5, filer.written.end()), expected);
  ASSERT_GE(filer.codes.size(), 7u);
  EXPECT_EQ(std::vector<int>(filer.codes.end() - 7, filer.codes.end()),
            (std::vector<int>{5006, 1003, 1005, 5006, 1003, 1005, -1}));
  EXPECT_TRUE(filer.added.empty());
}

// Catches purge losing the layers and objects that extended data names
// (which would let purge take them), or a viewport's own "ACAD" settings
// keeping them; and the wblock-clone filer not taking the registered
// applications and layers along, or doing so when it follows no
// references.
TEST(ZaDbObjectXDataRefs, PurgeAndWblockReferences) {
  XDataRefs f;
  struct Case {
    const char* name;
    ZaDb::FilerType type;
    bool viewport, references;
    Ids expected;
  } cases[] = {
      {"purge", ZaDb::kPurgeFiler, false, true, {f.layer, f.named, f.layer, f.named}},
      {"purge, viewport", ZaDb::kPurgeFiler, true, true, {f.layer, f.named}},
      {"wblock", ZaDb::kWblockCloneFiler, false, true, {f.acad, f.layer, f.app, f.layer}},
      {"wblock, viewport", ZaDb::kWblockCloneFiler, true, true, {f.acad, f.layer, f.app, f.layer}},
      {"wblock without references", ZaDb::kWblockCloneFiler, false, false, {}},
      {"copy", ZaDb::kCopyFiler, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbObject> object = f.object(c.viewport);
    ZaStaticRxObject<RefFiler> filer;
    filer.db = f.db.get();
    filer.type = c.type;
    filer.references = c.references;
    object->dwgOut(&filer);
    EXPECT_EQ(filer.added, c.expected);
  }
}

}  // namespace zatest_ZaDbObjectXDataRefsTest
