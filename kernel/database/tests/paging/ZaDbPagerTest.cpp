// Object paging: the page filer's byte image, the pager's queue, paging out
// and reading back, the refusals of a pass, and the database's entry points
// with and without a page store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/paging/ZaDbPageFiler.h"
#include "database/paging/ZaDbPageResolvers.h"
#include "database/paging/ZaDbPager.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestPageStore.h"

namespace zatest_ZaDbPagerTest {

/// An entity with a value, a text, a real and a hard pointer of its own.
class PgTestEnt : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(PgTestEnt);
  int value = 0;
  ZaString text;
  double real = 0.0;
  ZaDbObjectId hardRef;
  ZaResult dwgOutFields(ZaDbDwgFiler* f) const override {
    ZaResult r = ZaDbEntity::dwgOutFields(f);
    f->wrInt32(value);
    f->wrString(text);
    f->wrDouble(real);
    f->wrHardPointerId(hardRef);
    return r;
  }
  ZaResult dwgInFields(ZaDbDwgFiler* f) override {
    ZaResult r = ZaDbEntity::dwgInFields(f);
    value = f->rdInt32();
    text = f->rdString();
    real = f->rdDouble();
    hardRef = f->rdHardPointerId();
    return r;
  }
};
ZaRxObjectPtr makePgTestEnt() { return ZaRxObjectPtr(new PgTestEnt, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(PgTestEnt, ZaDbEntity, L"PgTestEnt", makePgTestEnt)

/// Host services whose databases get a memory store of the given mode
/// (none for a negative mode).
class PagingHost : public ZaDbHostAppServices {
 public:
  int mode = ZaDbPageController::kPaging;
  ZaSmartPtr<ZaDbTestPageStore> lastStore;
  ZaDbPageControllerPtr newPageController() override {
    if (mode < 0) return ZaDbPageControllerPtr();
    lastStore = ZaRxObjectImpl<ZaDbTestPageStore>::createObject(mode);
    return ZaDbPageControllerPtr(lastStore.get());
  }
};

/// Logs the notices it gets; counted like every reactor.
class LogReactor : public ZaDbObjectReactor {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  void goodbye(const ZaDbObject*) override {
    if (log) log->push_back(name + ":goodbye");
  }
};

struct PagingFixture {
  ScopedRxRuntime rt;
  ZaRxModule* core = zarxLoadDbCoreModuleInternal();
  std::optional<ScopedRxClass<PgTestEnt>> entClass{std::in_place};
  ZaStaticRxObject<PagingHost> host;
  ZaSmartPtr<ZaDbDatabase> db;

  explicit PagingFixture(int mode = ZaDbPageController::kPaging) {
    host.mode = mode;
    db = host.createDatabase(true);
  }
  ~PagingFixture() {
    db = nullptr;
    entClass.reset();
    zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll");
  }
  ZaDbPager* pager() { return ZaDbDatabaseImpl::getImpl(db.get())->pager(); }
  ZaDbTestPageStore* store() { return host.lastStore.get(); }
  ZaDbObjectId addEnt(int value, const ZaString& text = ZaString(), double real = 0.0) {
    ZaSmartPtr<PgTestEnt> ent(new PgTestEnt, kZaRxObjAttach);
    ent->setDatabaseDefaults(db.get());
    ent->value = value;
    ent->text = text;
    ent->real = real;
    ent->hardRef = db->getLayerZeroId();
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(ent.get());
  }
  static ZaSmartPtr<PgTestEnt> read(const ZaDbObjectId& id) {
    return PgTestEnt::cast(id.safeOpenObject(ZaDb::kForRead, true).get());
  }
  static bool pagedOut(const ZaDbObjectId& id) {
    return static_cast<ZaDbStub*>(id)->hasFlag(ZaDbStub::kStubPagedOut);
  }
  std::vector<ZaDbObjectId> queued() { return pager()->queuedIds(); }
  bool isQueued(const ZaDbObjectId& id) {
    for (const ZaDbObjectId& q : queued())
      if (q == id) return true;
    return false;
  }
};

// --- The page filer ---

// A filer that drops or reorders bytes of the image, or codes texts, reals
// and ids other than in their native form.
TEST(PageFiler, ByteImage) {
  ZaDbPageWriteFiler f(nullptr);
  EXPECT_EQ(f.filerType(), ZaDb::kPageFiler);
  EXPECT_EQ(f.dwgVersion(), ZaDb::kDHL_1032);
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  f.dwgVersion(&maint);
  EXPECT_EQ(maint, 55);
  f.wrInt16(-2);
  f.wrDouble(1.5);
  f.wrString(L"ab");
  const std::uint8_t expected[] = {0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 2, 0, 0x61, 0, 0, 0, 0x62, 0, 0, 0};
  ASSERT_EQ(f.tell(), std::int64_t(sizeof expected));
  f.rewind();
  std::uint8_t got[sizeof expected] = {};
  f.rdBytes(got, sizeof got);
  EXPECT_EQ(std::memcmp(got, expected, sizeof expected), 0);
}

// Values that do not come back as written: a NaN's bits, a text cut at
// its null but consuming its count, a long text, ids without handles, a
// byte read as a bool.
TEST(PageFiler, ValuesComeBack) {
  ZaDbPageWriteFiler f(nullptr);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::wstring longText(70000, L'x');
  ZaDbStub stub(nullptr, ZaDbHandle());
  f.wrDouble(nan);
  f.wrString(ZaString());
  f.wrString(ZaString(L"a\0b", 3));
  f.wrInt8(7);
  f.wrString(ZaString(longText.c_str()));
  f.wrInt8(2);
  f.wrSoftPointerId(&stub);
  f.wrPoint3d(ZaGePoint3d(1, 2, 3));
  f.rewind();
  const double back = f.rdDouble();
  EXPECT_EQ(std::memcmp(&back, &nan, sizeof nan), 0);
  EXPECT_TRUE(f.rdString().isEmpty());
  EXPECT_EQ(std::wstring(f.rdString().c_str()), L"a");
  EXPECT_EQ(f.rdInt8(), 7);
  EXPECT_EQ(f.rdString().getLength(), int(longText.size()));
  EXPECT_TRUE(f.rdBool());
  EXPECT_EQ(static_cast<ZaDbStub*>(f.rdHardOwnershipId()), &stub);
  EXPECT_EQ(f.rdPoint3d(), ZaGePoint3d(1, 2, 3));
}

// A read past the end that moves the position or takes a byte, a text
// count larger than what remains, or a seek type out of range accepted.
TEST(PageFiler, ReadsPastTheEndFail) {
  ZaDbPageWriteFiler f(nullptr);
  f.wrPoint3d(ZaGePoint3d(1, 2, 3));
  f.wrInt16(4);
  EXPECT_EQ(f.tell(), 26);
  f.seek(24, ZaDb::kSeekFromStart);
  try {
    f.rdInt32();
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eEndOfFile);
  }
  EXPECT_EQ(f.tell(), 24);
  EXPECT_EQ(thrownCode([&] { f.rdString(); }), eEndOfFile);
  EXPECT_THROW(f.seek(0, ZaDb::FilerSeekType(7)), ZaError);
}

// --- Pager and database ---

// A pager made for a store that asked for none (or none made for one that
// asked), or entry points that act without a pager.
TEST(Paging, PagerOnlyWhenTheStoreAsks) {
  struct Row {
    int mode;
    bool pager;
  };
  const Row rows[] = {{-1, false}, {0, false}, {ZaDbPageController::kUnloading, false},
                      {ZaDbPageController::kNoQueueing, false}, {ZaDbPageController::kPaging, true},
                      {ZaDbPageController::kPaging | ZaDbPageController::kUnloading, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    PagingFixture f(row.mode);
    ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(f.db.get());
    EXPECT_EQ(impl->isPagingSupported(), row.pager);
    if (row.mode >= 0) {
      EXPECT_EQ(f.store()->database(), f.db.get());
    }
    const ZaDbObjectId id = f.addEnt(1);
    EXPECT_EQ(f.db->enqueuePaging(id), row.pager);
    EXPECT_EQ(f.db->pageObjects(), row.pager);
    EXPECT_EQ(f.pagedOut(id), row.pager);
  }
}

// The base host services hand out no store.
TEST(Paging, BaseHostHasNoStore) {
  ScopedRxRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  EXPECT_TRUE(host.newPageController().isNull());
}

// An object that comes back with other fields, class, id, cache node or
// flags, as new or modified, or open.
TEST(Paging, PagedOutObjectComesBackAsItWas) {
  PagingFixture f;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ZaDbObjectId id = f.addEnt(42, L"walls", nan);
  auto* node = reinterpret_cast<ZaGsCache*>(std::uintptr_t(0x1234));
  {
    ZaSmartPtr<PgTestEnt> ent = PgTestEnt::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    ent->setGsNode(node);
    ent->setColorIndex(3);
  }
  const ZaDbObjectId owner = f.read(id)->ownerId();
  ASSERT_TRUE(f.db->pageObjects());
  ASSERT_TRUE(f.pagedOut(id));
  EXPECT_NE(dynamic_cast<ZaObjPageResolver*>(static_cast<ZaDbStub*>(id)->getObject()), nullptr);
  EXPECT_FALSE(f.isQueued(id));
  ZaSmartPtr<PgTestEnt> back = f.read(id);
  ASSERT_TRUE(back);
  EXPECT_FALSE(f.pagedOut(id));
  EXPECT_EQ(back->objectId(), id);
  EXPECT_EQ(back->ownerId(), owner);
  EXPECT_EQ(back->value, 42);
  EXPECT_EQ(std::wstring(back->text.c_str()), L"walls");
  EXPECT_TRUE(std::isnan(back->real));
  EXPECT_EQ(back->hardRef, f.db->getLayerZeroId());
  EXPECT_EQ(back->colorIndex(), 3);
  EXPECT_EQ(back->gsNode(), node);
  const ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(back.get());
  EXPECT_FALSE(impl->isNewObject());
  EXPECT_FALSE(impl->isModified());
  EXPECT_FALSE(impl->isWriteEnabled());
  back = nullptr;
  // Closing it again queues it for the next pass.
  EXPECT_TRUE(f.isQueued(id));
}

// Reactors lost, doubled, reordered or released while the object is out,
// or a page that keeps them after the database has gone.
TEST(Paging, TransientReactorsSurvive) {
  std::vector<std::string> log;
  ZaSmartPtr<LogReactor> first = ZaRxObjectImpl<LogReactor>::createObject();
  ZaSmartPtr<LogReactor> second = ZaRxObjectImpl<LogReactor>::createObject();
  first->log = second->log = &log;
  first->name = "first";
  second->name = "second";
  {
    PagingFixture f;
    const ZaDbObjectId id = f.addEnt(1);
    f.read(id)->addReactor(first.get());
    f.read(id)->addReactor(second.get());
    ASSERT_TRUE(f.db->pageObjects());
    ASSERT_TRUE(f.pagedOut(id));
    EXPECT_TRUE(log.empty());  // no goodbye on paging out
    EXPECT_TRUE(dynamic_cast<ZaObjPageResolver*>(static_cast<ZaDbStub*>(id)->getObject())->hasReactors());
    EXPECT_EQ(first->numRefs(), 2);  // the test's and the page's
    {
      ZaSmartPtr<PgTestEnt> back = f.read(id);
      const auto& reactors = ZaDbSystemInternals::getImpl(back.get())->transientReactors();
      ASSERT_EQ(reactors.length(), 2u);
      EXPECT_EQ(reactors[0].get(), first.get());
      EXPECT_EQ(reactors[1].get(), second.get());
    }
    EXPECT_EQ(first->numRefs(), 2);
    // Out again when the database goes: it is read back and says goodbye.
    ASSERT_TRUE(f.db->pageObjects());
    ASSERT_TRUE(f.pagedOut(id));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"first:goodbye", "second:goodbye"}));
  EXPECT_EQ(first->numRefs(), 1);
  EXPECT_EQ(second->numRefs(), 1);
}

// Closing that does not move an id to the tail, or mode bit 4 that still
// lets enqueuePaging and closing queue ids.
TEST(Paging, ClosingMovesToTheTail) {
  PagingFixture f;
  const ZaDbObjectId a = f.addEnt(1), b = f.addEnt(2);
  f.read(a);
  std::vector<ZaDbObjectId> q = f.queued();
  ASSERT_GE(q.size(), 2u);
  EXPECT_EQ(q.back(), a);
  EXPECT_EQ(q[q.size() - 2], b);
  PagingFixture quiet(ZaDbPageController::kPaging | ZaDbPageController::kNoQueueing);
  const ZaDbObjectId c = quiet.addEnt(3);
  EXPECT_TRUE(quiet.db->enqueuePaging(c));
  quiet.read(c);
  EXPECT_TRUE(quiet.queued().empty());
  EXPECT_TRUE(quiet.db->pageObjects());
  EXPECT_FALSE(quiet.pagedOut(c));
}

// A pass that takes out an open object, ignores the store's answers or a
// refused page, or loops over objects it cannot take out.
TEST(Paging, PassRefusals) {
  PagingFixture f;
  ASSERT_TRUE(f.db->pageObjects());  // the standard objects go first
  const ZaDbObjectId open = f.addEnt(1), skipped = f.addEnt(2), third = f.addEnt(3), fourth = f.addEnt(4);
  ZaSmartPtr<PgTestEnt> held = f.read(open);
  f.store()->answers[skipped] = eSkipObjPaging;
  f.store()->answers[third] = eStopPaging;
  EXPECT_EQ(f.pager()->pageObject(open), eInvalidOpenState);
  ASSERT_TRUE(f.db->pageObjects());
  EXPECT_FALSE(f.pagedOut(open));
  EXPECT_FALSE(f.pagedOut(skipped));
  EXPECT_FALSE(f.pagedOut(third));
  EXPECT_FALSE(f.pagedOut(fourth));
  for (const ZaDbObjectId& id : {skipped, third, fourth}) EXPECT_TRUE(f.isQueued(id));
  f.store()->answers.clear();
  f.store()->refuseWrites = true;
  const int before = f.store()->writes;
  const std::size_t queued = f.queued().size();
  ASSERT_TRUE(f.isQueued(open));
  ASSERT_TRUE(f.db->pageObjects());
  EXPECT_EQ(std::size_t(f.store()->writes - before), queued - 1);  // each tried once, but the open one
  for (const ZaDbObjectId& id : {skipped, third, fourth}) {
    EXPECT_FALSE(f.pagedOut(id));
    EXPECT_TRUE(f.isQueued(id));
  }
  held = nullptr;
  f.store()->refuseWrites = false;
  ASSERT_TRUE(f.db->pageObjects());
  for (const ZaDbObjectId& id : {open, skipped, third, fourth}) EXPECT_TRUE(f.pagedOut(id));
}

// A permanently erased id kept in the queue, or an erased object that
// comes back not erased.
TEST(Paging, ErasedObjects) {
  PagingFixture f;
  const ZaDbObjectId gone = f.addEnt(1), erased = f.addEnt(2);
  PgTestEnt::cast(gone.safeOpenObject(ZaDb::kForWrite).get())->erase();  // no undo: erased for good
  zaTestKeepErasedObjects(f.db.get());
  PgTestEnt::cast(erased.safeOpenObject(ZaDb::kForWrite).get())->erase();
  ASSERT_TRUE(static_cast<ZaDbStub*>(gone)->hasFlag(ZaDbStub::kStubPermanentlyErased));
  f.db->enqueuePaging(gone);
  ASSERT_TRUE(f.db->pageObjects());
  EXPECT_FALSE(f.isQueued(gone));
  ASSERT_TRUE(f.pagedOut(erased));
  EXPECT_TRUE(erased.isErased());
  EXPECT_EQ(f.read(erased)->value, 2);
  EXPECT_TRUE(erased.isErased());
}

// A lost page that answers a made-up object, or leaves the stub without
// its placeholder.
TEST(Paging, LostPageFails) {
  PagingFixture f;
  const ZaDbObjectId id = f.addEnt(5);
  ASSERT_TRUE(f.db->pageObjects());
  f.store()->pages.clear();
  ZaSmartPtr<ZaDbObject> object;
  try {
    id.openObject(object, ZaDb::kForRead);
    ADD_FAILURE() << "opened";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  EXPECT_TRUE(f.pagedOut(id));
  EXPECT_NE(dynamic_cast<ZaObjPageResolver*>(static_cast<ZaDbStub*>(id)->getObject()), nullptr);
}

}  // namespace zatest_ZaDbPagerTest
