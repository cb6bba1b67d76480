// Differential undo: the typed-item filer, the difference script (replayed
// on the new values it must give back the snapshot), and undo, redo,
// aborts and discards with the switch on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/undo/ZaDbTransactionReactor.h"
#include "database/undo/ZaDbUndoDiff.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbUndoDiffTest {

/// An object filing a list of values and a point after the common data.
class DiffValueObject : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(DiffValueObject);
  std::vector<std::int32_t> values;
  ZaGePoint3d at;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override {
    ZaDbObject::dwgInFields(filer);
    values.resize(std::size_t(filer->rdInt32()));
    for (std::int32_t& v : values) v = filer->rdInt32();
    at = filer->rdPoint3d();
    return eOk;
  }
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override {
    ZaDbObject::dwgOutFields(filer);
    filer->wrInt32(std::int32_t(values.size()));
    for (std::int32_t v : values) filer->wrInt32(v);
    filer->wrPoint3d(at);
    return eOk;
  }
};
ZA_CONS_DEFINE_MEMBERS(DiffValueObject, ZaDbObject)

struct DiffRuntime : CoreRuntime {
  ScopedRxClass<ZaDbTransactionReactor> transReactor;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<DiffValueObject> valueObject;
};

/// Switches differential undo on for one test.
struct DiffSwitch {
  DiffSwitch() { zadbSetDiffUndoEnabled(true); }
  ~DiffSwitch() { zadbSetDiffUndoEnabled(false); }
};

ZaSmartPtr<ZaDbUndoObjFiler> intsOf(const std::vector<int>& values) {
  ZaSmartPtr<ZaDbUndoObjFiler> f = ZaDbUndoObjFiler::createObject(nullptr);
  for (int v : values) f->wrInt32(v);
  return f;
}

std::vector<int> intsIn(ZaDbUndoObjFiler* f, int count) {
  std::vector<int> out;
  f->rewind();
  for (int i = 0; i < count; ++i) out.push_back(f->rdInt32());
  return out;
}

/// Runs the algorithm of `next` against `snapshot`, then replays the
/// script on `next`; returns the rebuilt list and the script's size.
std::vector<int> roundTrip(const std::vector<int>& snapshot, const std::vector<int>& next, std::int64_t* scriptSize,
                           int* leftover = nullptr) {
  ZaSmartPtr<ZaDbUndoFilerImpl> out = ZaDbUndoFilerImpl::createObject(nullptr);
  ZaSmartPtr<ZaDbUndoObjFiler> snap = intsOf(snapshot);
  ZaSmartPtr<DiffAlgoFiler> diff = DiffAlgoFiler::createObject(snap.get(), out.get());
  for (int v : next) diff->wrInt32(v);
  diff->writeEnd();
  *scriptSize = out->tell();
  out->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbUndoObjFiler> rebuilt = intsOf(next);
  zaDbApplyDiffScript(out.get(), rebuilt.get());
  if (leftover) *leftover = rebuilt->size() - int(snapshot.size());
  return intsIn(rebuilt.get(), std::min(rebuilt->size(), int(snapshot.size())));
}

ZaDbObjectId addObject(ZaDbDatabase& db, std::vector<std::int32_t> values) {
  auto* obj = new DiffValueObject;
  obj->values = std::move(values);
  ZaDbObjectId id = db.addZaDbObject(obj);
  obj->release();
  return id;
}

ZaSmartPtr<DiffValueObject> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return DiffValueObject::cast(id.safeOpenObject(mode, true).get());
}

void setValues(const ZaDbObjectId& id, std::vector<std::int32_t> values) {
  ZaSmartPtr<DiffValueObject> obj = open(id, ZaDb::kForWrite);
  obj->assertWriteEnabled();
  obj->values = std::move(values);
}

}  // namespace zatest_ZaDbUndoDiffTest
namespace zatest_ZaDbUndoDiffTest {

// Item comparison: geometry within the point tolerance, doubles exactly
// (signed zeros equal, NaN never), types must agree.
TEST(ZaDbUndoObjFiler, ItemComparison) {
  DiffRuntime rt;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* name;
    std::function<void(ZaDbUndoObjFiler&)> a, b;
    bool equal;
  } rows[] = {
      {"points 1e-11 apart", [](auto& f) { f.wrPoint3d({1, 2, 3}); }, [](auto& f) { f.wrPoint3d({1, 2, 3 + 1e-11}); },
       true},
      {"points 1e-9 apart", [](auto& f) { f.wrPoint3d({1, 2, 3}); }, [](auto& f) { f.wrPoint3d({1, 2, 3 + 1e-9}); },
       false},
      {"2d vectors", [](auto& f) { f.wrVector2d({1, 0}); }, [](auto& f) { f.wrVector2d({1, 1e-12}); }, true},
      {"signed zeros", [](auto& f) { f.wrDouble(0.0); }, [](auto& f) { f.wrDouble(-0.0); }, true},
      {"NaN", [nan](auto& f) { f.wrDouble(nan); }, [nan](auto& f) { f.wrDouble(nan); }, false},
      {"int16 vs int32", [](auto& f) { f.wrInt16(5); }, [](auto& f) { f.wrInt32(5); }, false},
      {"bytes", [](auto& f) { f.wrBytes("abc", 3); }, [](auto& f) { f.wrBytes("abd", 3); }, false},
      {"texts", [](auto& f) { f.wrString(L"x"); }, [](auto& f) { f.wrString(L"x"); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbUndoObjFiler> a = ZaDbUndoObjFiler::createObject(nullptr), b = ZaDbUndoObjFiler::createObject(nullptr);
    row.a(*a);
    row.b(*b);
    EXPECT_EQ(a->isItemEqual(0, *b, 0), row.equal);
  }
}

// Deleting and inserting items and the cursor; every item kind goes
// through its serialised form and comes back equal.
TEST(ZaDbUndoObjFiler, EditsAndItemForm) {
  DiffRuntime rt;
  ZaSmartPtr<ZaDbUndoObjFiler> f = intsOf({1, 2, 3});
  f->rewind();
  f->rdInt32();
  f->deleteItemsAt(0, 2);
  EXPECT_EQ(f->size(), 1);
  EXPECT_EQ(intsIn(f.get(), 1), std::vector<int>{3});
  f->rewind();
  f->insertRef(0, ZaDbUndoObjFiler::kInt32).i = 4;
  EXPECT_EQ(f->rdInt32(), 3);  // the cursor moved past the item inserted at it
  EXPECT_EQ(intsIn(f.get(), 2), (std::vector<int>{4, 3}));
  EXPECT_THROW(f->item(2), ZaError);

  ZaSmartPtr<ZaDbUndoObjFiler> all = ZaDbUndoObjFiler::createObject(nullptr);
  all->wrBool(true);
  all->wrInt8(-3);
  all->wrUInt8(250);
  all->wrInt16(-300);
  all->wrInt32(-70000);
  all->wrInt64(std::int64_t(1) << 40);
  all->wrDbHandle(ZaDbHandle(0x1234567890ull));
  all->wrString(L"text");
  all->wrBytes("\x01\x02\x03", 3);
  all->wrDouble(2.5);
  all->wrPoint2d({1, 2});
  all->wrPoint3d({1, 2, 3});
  all->wrVector2d({0, 1});
  all->wrVector3d({0, 0, 1});
  all->wrScale3d({2, 3, 4});
  ZaSmartPtr<ZaDbUndoFilerImpl> stream = ZaDbUndoFilerImpl::createObject(nullptr);
  for (int i = 0; i < all->size(); ++i) all->wrItem(i, stream.get());
  stream->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbUndoObjFiler> back = ZaDbUndoObjFiler::createObject(nullptr);
  for (int i = 0; i < all->size(); ++i) back->rdItem(i, stream.get());
  ASSERT_EQ(back->size(), all->size());
  for (int i = 0; i < all->size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(all->isItemEqual(i, *back, i));
  }
  char bytes[2] = {};
  back->rewind();
  for (int i = 0; i < 8; ++i) back->rdInt64();
  back->rdBytes(bytes, 2);  // fewer than the block holds
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(back->rdDouble(), 2.5);
}

// The script of the worked example, identical data and an empty snapshot.
TEST(DiffAlgoFiler, ScriptForms) {
  DiffRuntime rt;
  ZaSmartPtr<ZaDbUndoFilerImpl> out = ZaDbUndoFilerImpl::createObject(nullptr);
  ZaSmartPtr<ZaDbUndoObjFiler> snap = intsOf({10, 11, 12});
  ZaSmartPtr<DiffAlgoFiler> diff = DiffAlgoFiler::createObject(snap.get(), out.get());
  for (int v : {10, 99, 12}) diff->wrInt32(v);
  diff->writeEnd();
  out->seek(0, ZaDb::kSeekFromStart);
  EXPECT_EQ(out->rdInt8(), ZaDbDiffOp::kInsertOne);
  EXPECT_EQ(out->rdInt32(), 1);
  EXPECT_EQ(out->rdInt8(), ZaDbUndoObjFiler::kInt32);
  EXPECT_EQ(out->rdInt32(), 11);
  EXPECT_EQ(out->rdInt8(), ZaDbDiffOp::kDeleteOne);
  EXPECT_EQ(out->rdInt32(), 1);
  EXPECT_EQ(out->rdInt8(), ZaDbDiffOp::kEnd);

  std::int64_t size = 0;
  EXPECT_EQ(roundTrip({1, 2, 3}, {1, 2, 3}, &size), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(size, 1);
  EXPECT_TRUE(roundTrip({}, {1, 2}, &size).empty());
  EXPECT_EQ(size, 1);
}

// Replayed on the new values, the script gives the snapshot back, followed
// only by values it left alone at the end.
TEST(DiffAlgoFiler, ReplayGivesTheSnapshotBack) {
  DiffRuntime rt;
  struct Row {
    const char* name;
    std::vector<int> snapshot, next;
  } rows[] = {
      {"middle value changed", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 40, 5, 6, 7}},
      {"values appended", {1, 2}, {1, 2, 3, 4}},
      {"values removed at the end", {1, 2, 3, 4}, {1, 2}},
      {"values removed at the start", {1, 2, 3, 4}, {3, 4}},
      {"values inserted", {1, 2, 3}, {1, 8, 9, 2, 3}},
      {"all different", {1, 2, 3}, {7, 8, 9}},
      {"reordered", {1, 2, 3, 4}, {4, 3, 2, 1}},
      {"repeated values", {5, 5, 5, 1}, {5, 1, 5, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::int64_t size = 0;
    EXPECT_EQ(roundTrip(row.snapshot, row.next, &size), row.snapshot);
  }
  std::mt19937 gen(7);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<int> a(gen() % 12), b;
    for (int& v : a) v = int(gen() % 4);
    for (int v : a)
      if (gen() % 4) b.push_back(gen() % 5 ? v : int(gen() % 4));
    while (gen() % 3 == 0) b.insert(b.begin() + std::ptrdiff_t(gen() % (b.size() + 1)), int(gen() % 4));
    std::int64_t size = 0;
    int leftover = 0;
    ASSERT_EQ(roundTrip(a, b, &size, &leftover), a);
    EXPECT_GE(leftover, 0);
  }
}

// With the switch on a change is kept as a snapshot and recorded as a
// difference when the object closes; undo and redo go through both.
TEST(ZaDbDiffUndo, UndoRedoThroughDifferences) {
  DiffRuntime rt;
  DiffSwitch on;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->disableUndoRecording(false);
  const ZaDbObjectId id = addObject(*db, {1, 2, 3, 4, 5});
  db->startUndoRecord();
  ZaDbUndoFilerImpl* filer = zaDbKeptUndoFiler(db.get());
  {
    ZaSmartPtr<DiffValueObject> obj = open(id, ZaDb::kForWrite);
    obj->assertWriteEnabled();
    obj->values[2] = 30;
    EXPECT_EQ(filer->pendingDiffLevels(id), std::vector<int>{0});
  }
  EXPECT_TRUE(filer->pendingDiffLevels(id).empty());
  EXPECT_TRUE(ZaDbSystemInternals::getImpl(open(id).get())->hasFlag(ZaDbObjectImpl::kDiffUndoSaved));
  db->undo();
  EXPECT_EQ(open(id)->values, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  db->redo();
  EXPECT_EQ(open(id)->values, (std::vector<std::int32_t>{1, 2, 30, 4, 5}));
  db->undo();
  EXPECT_EQ(open(id)->values, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

// Nested transactions keep one snapshot per level; aborting each level
// gives back its state; a discarded change returns to its snapshot and
// records no difference.
TEST(ZaDbDiffUndo, TransactionsAndDiscard) {
  DiffRuntime rt;
  DiffSwitch on;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->disableUndoRecording(false);
  const ZaDbObjectId id = addObject(*db, {1, 2});
  db->startTransaction();
  setValues(id, {10, 2});
  db->startTransaction();
  setValues(id, {10, 20, 30});
  EXPECT_EQ(zaDbKeptUndoFiler(db.get())->pendingDiffLevels(id), (std::vector<int>{1, 2}));
  db->abortTransaction();
  EXPECT_EQ(open(id)->values, (std::vector<std::int32_t>{10, 2}));
  db->abortTransaction();
  EXPECT_EQ(open(id)->values, (std::vector<std::int32_t>{1, 2}));

  db->startUndoRecord();
  ZaSmartPtr<DiffValueObject> obj = open(id, ZaDb::kForWrite);
  obj->assertWriteEnabled();
  obj->values = {7};
  zadbDiscardChanges(obj.get());
  EXPECT_EQ(obj->values, (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(zaDbKeptUndoFiler(db.get())->pendingDiffLevels(id).empty());
}

// Snapshot bookkeeping: a snapshot of the same or a shallower level than
// the newest is dropped; swapped ids exchange their newest snapshots.
TEST(ZaDbDiffUndo, SnapshotLevelsAndSwap) {
  DiffRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  const ZaDbObjectId a = addObject(*db, {}), b = addObject(*db, {});
  ZaSmartPtr<ZaDbUndoFilerImpl> filer = ZaDbUndoFilerImpl::createObject(db.get());
  auto snap = [] { return ZaDbUndoObjFiler::createObject(nullptr); };
  filer->appendDiffData(a, 1, snap());
  filer->appendDiffData(a, 1, snap());
  filer->appendDiffData(a, 0, snap());
  EXPECT_EQ(filer->pendingDiffLevels(a), std::vector<int>{1});
  filer->appendDiffData(a, 2, snap());
  EXPECT_EQ(filer->pendingDiffLevels(a), (std::vector<int>{1, 2}));
  filer->appendDiffData(b, 5, snap());
  filer->swapIds(a, b);
  EXPECT_EQ(filer->pendingDiffLevels(a), (std::vector<int>{1, 5}));
  EXPECT_EQ(filer->pendingDiffLevels(b), std::vector<int>{2});
  filer->clearDiffDataAll();
  EXPECT_TRUE(filer->pendingDiffLevels(a).empty());
}

// A change made while the object's recording is off, after a recorded one:
// the pending difference is written with a full record of the state it was
// computed against, so undo still gets back to the state before both.
TEST(ZaDbDiffUndo, UnrecordedChangeIsAnchored) {
  DiffRuntime rt;
  DiffSwitch on;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->disableUndoRecording(false);
  const ZaDbObjectId id = addObject(*db, {1, 2, 3});
  db->startUndoRecord();
  {
    ZaSmartPtr<DiffValueObject> obj = open(id, ZaDb::kForWrite);
    obj->assertWriteEnabled();
    obj->values = {1, 20, 3};
    ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(obj.get());
    impl->disableUndoRecording(true);
    obj->assertWriteEnabled();
    EXPECT_TRUE(zaDbKeptUndoFiler(db.get())->pendingDiffLevels(id).empty());
    obj->values = {1, 20, 30, 40};
    impl->disableUndoRecording(false);
  }
  db->undo();
  EXPECT_EQ(open(id)->values, (std::vector<std::int32_t>{1, 2, 3}));
}

}  // namespace zatest_ZaDbUndoDiffTest
