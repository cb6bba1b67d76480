#include "database/object/ZaDbObjectImpl.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbObjectImplTest {

// Wrong defaults of a new record.
TEST(ZaDbObjectImpl, NewRecord) {
  ZaDbObjectImpl r;
  EXPECT_EQ(r.getOpenMode(), ZaDb::kForWrite);
  EXPECT_TRUE(r.isNewObject());
  EXPECT_TRUE(r.isModified());
  EXPECT_FALSE(r.isDBRO());
  EXPECT_TRUE(r.ownerId().isNull());
  EXPECT_EQ(r.flags(), 0x25208u);
  EXPECT_TRUE(r.isReallyClosing());
  EXPECT_EQ(thrownCode([&] { r.setOwnerId(ZaDbObjectId()); }), eNotInDatabase);
}

// Open modes clearing each other, and a close that keeps per-opening bits
// or touches the lasting ones.
TEST(ZaDbObjectImpl, OpenModesAndClose) {
  ZaDbObjectImpl r;
  r.setOpenMode(ZaDb::kForRead);
  EXPECT_EQ(r.getOpenMode(), ZaDb::kForWrite);
  r.setFlags(ZaDbObjectImpl::kProxy | ZaDbObjectImpl::kSaveVersionOverride | ZaDbObjectImpl::kModifiedGraphics,
             ~0u);
  r.disableUndoRecording(true);
  r.setOpenMode(ZaDb::kNotOpen);
  EXPECT_EQ(r.getOpenMode(), ZaDb::kNotOpen);
  EXPECT_EQ(r.transSavedIn(), -1);
  EXPECT_EQ(r.transModifiedIn(), -1);
  EXPECT_EQ(r.undoDisableCount(), 0);
  EXPECT_FALSE(r.isModified());
  EXPECT_EQ(r.flags(), 0x1u | 0x8u | 0x40u);
  r.setOpenMode(ZaDb::kForNotify);
  EXPECT_EQ(r.getOpenMode(), ZaDb::kForWrite);
  EXPECT_TRUE(r.isNotifyEnabled());
}

// Undo nesting going negative, and setModified clearing the graphics flag.
TEST(ZaDbObjectImpl, UndoNestingAndModified) {
  ZaDbObjectImpl r;
  r.disableUndoRecording(false);
  EXPECT_EQ(r.undoDisableCount(), 0);
  r.disableUndoRecording(true);
  r.disableUndoRecording(true);
  r.disableUndoRecording(false);
  EXPECT_TRUE(r.isUndoRecordingDisabled());
  r.disableUndoRecording(false);
  EXPECT_FALSE(r.isUndoRecordingDisabled());
  r.setFlag(ZaDbObjectImpl::kIdsInFlux, true);
  r.disableUndoRecording(false);  // disabled by the flag, not by the count
  EXPECT_EQ(r.undoDisableCount(), 0);
  r.setFlags(ZaDbObjectImpl::kModifiedGraphics | ZaDbObjectImpl::kModifiedXData, ~0u);
  r.setModified(false);
  EXPECT_FALSE(r.isModifiedXData());
  EXPECT_TRUE(r.hasFlag(ZaDbObjectImpl::kModifiedGraphics));
}

// Owner and erased state kept anywhere but on the id's stub.
TEST(ZaDbObjectImpl, StubStateAndXData) {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbDatabase> database;
  TestDatabase db;
  db.addRegApp(L"APP");
  ZaDbObjectImpl r;
  r.setDatabase(&db);
  r.setObjectId(db.add(0x50));
  ZaDbObjectId owner = db.add(0x51);
  r.setOwnerId(owner);
  EXPECT_EQ(r.ownerId(), owner);
  EXPECT_FALSE(r.isReallyClosing());
  r.setErased(true);
  EXPECT_TRUE(r.isErased());
  EXPECT_TRUE(r.isEraseStatusToggled());
  EXPECT_EQ(static_cast<ZaDbStub*>(r.objectId())->flags() & 0x2u, 0x2u);

  EXPECT_FALSE(r.hasXData(ZaDb::kDHL_1015, ZaDb::kFileFiler));
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
  chain->setString(L"APP");
  chain->setNext(ZaResBuf::newRb(1070))->setInt16(4);
  r.setModified(false);
  r.setXData(chain, false, 0x4000, false, true);
  EXPECT_TRUE(r.isModifiedXData());
  EXPECT_TRUE(r.hasXData(ZaDb::kDHL_1009, ZaDb::kFileFiler));
  EXPECT_FALSE(r.hasXData(ZaDb::kDHL_1006, ZaDb::kFileFiler));
  EXPECT_TRUE(zadbCompareRbChains(r.xData(L"app", false), chain));
  TestController ctrl;
  ctrl.db = &db;
  TestDwgFiler f;
  f.ctrl = &ctrl;
  f.type = ZaDb::kCopyFiler;
  r.dwgOutXData(&f);
  ZaDbObjectImpl copy;
  copy.setDatabase(&db);
  copy.dwgInXData(&f);
  EXPECT_TRUE(zadbCompareRbChains(copy.xData(ZaString(), false), chain));
}

}  // namespace zatest_ZaDbObjectImplTest
