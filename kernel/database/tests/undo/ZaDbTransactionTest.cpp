// Transactions and undo: nesting and abort (compared by dumps of every
// object), the reactor notices, undo and redo across creation,
// modification and erasure, undo marks and groups with a host controller.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/rx/RxDictionary.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/undo/ZaDbTransactionReactor.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/object/ZaDbObjectImpl.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbTransactionTest {

/// An object with one value that files itself after the common data.
class UndoValueObject : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(UndoValueObject);
  std::int32_t value = 0;
  ZaString text;
  void set(std::int32_t v) {
    assertWriteEnabled();
    value = v;
  }
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override {
    ZaDbObject::dwgInFields(filer);
    value = filer->rdInt32();
    text = filer->rdString();
    return eOk;
  }
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override {
    ZaDbObject::dwgOutFields(filer);
    filer->wrInt32(value);
    filer->wrString(text);
    return eOk;
  }
};
ZA_CONS_DEFINE_MEMBERS(UndoValueObject, ZaDbObject)

struct UndoRuntime : CoreRuntime {
  ScopedRxClass<ZaDbTransactionReactor> transReactor;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<UndoValueObject> valueObject;
  ScopedRxClass<ZaDbUndoController> controller;
  ScopedRxClass<ZaDbUndoControllerRecord> controllerRecord;
};

/// A database with undo recording on, as a new drawing has it.
ZaSmartPtr<ZaDbDatabase> undoDatabase() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->disableUndoRecording(false);
  return db;
}

ZaDbObjectId addValue(ZaDbDatabase& db, std::int32_t value, const wchar_t* text = L"") {
  auto* obj = new UndoValueObject;
  obj->value = value;
  obj->text = text;
  ZaDbObjectId id = db.addZaDbObject(obj);
  obj->release();
  return id;
}

void setValue(const ZaDbObjectId& id, std::int32_t value) {
  ZaSmartPtr<ZaDbObject> obj = id.safeOpenObject(ZaDb::kForWrite);
  static_cast<UndoValueObject*>(obj.get())->set(value);
}

std::int32_t valueOf(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj = id.safeOpenObject(ZaDb::kForRead, true);
  return static_cast<UndoValueObject*>(obj.get())->value;
}

void eraseId(const ZaDbObjectId& id, bool erasing = true) {
  id.safeOpenObject(ZaDb::kForWrite, true)->erase(erasing);
}

/// Erased flag, value and text of each object, for comparing states.
std::string dump(const std::vector<ZaDbObjectId>& ids) {
  std::string out;
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> obj = id.safeOpenObject(ZaDb::kForRead, true);
    auto* v = static_cast<UndoValueObject*>(obj.get());
    out += (obj->isErased() ? "E" : "L") + std::to_string(v->value) + ":" +
           std::string(v->text.c_str(), v->text.c_str() + v->text.getLength()) + " ";
  }
  return out;
}

/// Logs transaction notices; may remove itself when a transaction starts.
class LogReactor : public ZaStaticRxObject<ZaDbTransactionReactor> {
 public:
  std::string* log;
  std::string tag;
  bool leaveOnStart = false;
  LogReactor(std::string* l, std::string t) : log(l), tag(std::move(t)) {}
  void note(const char* what) { *log += tag + what + " "; }
  void transactionAboutToStart(ZaDbDatabase*) override { note("aboutToStart"); }
  void transactionStarted(ZaDbDatabase* db) override {
    note("started");
    if (leaveOnStart) db->removeTransactionReactor(this);
  }
  void transactionAboutToEnd(ZaDbDatabase*) override { note("aboutToEnd"); }
  void transactionEnded(ZaDbDatabase*) override { note("ended"); }
  void transactionAboutToAbort(ZaDbDatabase*) override { note("aboutToAbort"); }
  void transactionAborted(ZaDbDatabase*) override { note("aborted"); }
  void endCalledOnOutermostTransaction(ZaDbDatabase*) override { note("outermost"); }
};

/// Keeps finished undo records in memory, newest last.
class MemoryController : public ZaStaticRxObject<ZaDbUndoController> {
 public:
  struct Record : ZaStaticRxObject<ZaDbUndoControllerRecord> {
    std::vector<std::uint8_t> bytes;
    std::uint32_t option = 0;
    std::uint32_t blockingOption() const override { return option; }
  };
  struct Iterator : ZaStaticRxObject<ZaRxIterator> {
    std::vector<Record*> items;
    size_t at = 0;
    bool done() const override { return at >= items.size(); }
    bool next() override { return ++at < items.size(); }
    ZaRxObjectPtr object() const override { return ZaRxObjectPtr(items[at]); }
  };
  std::vector<std::unique_ptr<Record>> records;
  Iterator iterator;

  void pushRecord(ZaStreamBuf* stream, std::uint32_t size, std::uint32_t option) override {
    auto record = std::make_unique<Record>();
    record->bytes.resize(size);
    if (size) stream->getBytes(record->bytes.data(), size);
    record->option = option;
    records.push_back(std::move(record));
  }
  bool hasRecords() const override { return !records.empty(); }
  std::uint32_t popRecord(ZaStreamBuf* stream) override {
    std::unique_ptr<Record> record = std::move(records.back());
    records.pop_back();
    if (!record->bytes.empty()) stream->putBytes(record->bytes.data(), std::uint32_t(record->bytes.size()));
    return record->option;
  }
  ZaSmartPtr<ZaRxIterator> newRecordsIterator() override {
    iterator.items.clear();
    iterator.at = 0;
    for (auto it = records.rbegin(); it != records.rend(); ++it) iterator.items.push_back(it->get());
    return ZaSmartPtr<ZaRxIterator>(&iterator);
  }
  void clearRecords() override { records.clear(); }
};

/// Host services that hand out a new memory controller each time (the
/// undo filer and its redo filer each keep their own).
class ControllerHost : public ZaStaticRxObject<ZaDbHostAppServices> {
 public:
  std::vector<std::unique_ptr<MemoryController>> controllers;
  ZaSmartPtr<ZaDbUndoController> newUndoController() override {
    controllers.push_back(std::make_unique<MemoryController>());
    return ZaSmartPtr<ZaDbUndoController>(controllers.back().get());
  }
};

// Catches an abort that leaves a change, an erase or a new object behind,
// and a nested abort that reaches into the outer level.
TEST(ZaDbTransaction, AbortRestoresEveryObjectAndNestedAbortOnlyItsLevel) {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  std::vector<ZaDbObjectId> ids = {addValue(*db, 1, L"one"), addValue(*db, 2), addValue(*db, 3)};
  const std::string before = dump(ids);

  db->startTransaction();
  setValue(ids[0], 10);
  eraseId(ids[1]);
  db->startTransaction();
  setValue(ids[0], 100);
  setValue(ids[2], 30);
  ZaDbObjectId created = addValue(*db, 4);
  const std::string outer = dump(ids);
  db->startTransaction();
  setValue(ids[2], 300);
  eraseId(created);
  db->abortTransaction();
  EXPECT_EQ(dump(ids) + dump({created}), outer + "L4: ");
  db->abortTransaction();
  EXPECT_EQ(dump(ids), "L10:one E2: L3: ");
  EXPECT_TRUE(created.isErased());
  EXPECT_EQ(db->numActiveTransactions(), 1);
  EXPECT_FALSE(ZaDbDatabaseImpl::getImpl(db.get())->transactions().queue.empty());
  db->abortTransaction();
  EXPECT_EQ(dump(ids), before);
  EXPECT_EQ(db->numActiveTransactions(), 0);
  EXPECT_TRUE(ZaDbDatabaseImpl::getImpl(db.get())->transactions().queue.empty());
  // Without an open transaction end and abort do nothing.
  db->abortTransaction();
  db->endTransaction();
  EXPECT_EQ(db->numActiveTransactions(), 0);
}

// Objects stay in the transaction until the outermost end, which closes
// them after the outermost notice; without undo recording an abort closes
// but rolls nothing back.
TEST(ZaDbTransaction, OutermostEndClosesAndNoticesInOrder) {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  ZaDbObjectId x = addValue(*db, 1);
  std::string log;
  LogReactor a(&log, "a."), b(&log, "b.");
  db->addTransactionReactor(&a);
  db->addTransactionReactor(&b);
  db->addTransactionReactor(&a);
  db->startTransaction();
  db->startTransaction();
  setValue(x, 2);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(x.openObject(ZaDb::kForRead).get());
  EXPECT_EQ(impl->transModifiedIn(), 2);
  db->endTransaction();
  EXPECT_EQ(impl->transModifiedIn(), 1);
  EXPECT_TRUE(impl->hasFlag(ZaDbObjectImpl::kTransactionResident));
  log.clear();
  db->removeTransactionReactor(&a);
  db->endTransaction();
  EXPECT_EQ(log, "b.aboutToEnd a.aboutToEnd b.outermost a.outermost b.ended a.ended ");
  EXPECT_FALSE(impl->hasFlag(ZaDbObjectImpl::kTransactionResident));
  EXPECT_EQ(impl->transModifiedIn(), -1);

  // A reactor leaving in its own notice is not called again; the rest are.
  log.clear();
  a.leaveOnStart = true;
  db->startTransaction();
  EXPECT_EQ(log, "b.aboutToStart a.aboutToStart b.started a.started ");
  db->abortTransaction();
  log.clear();
  db->disableUndoRecording(true);
  db->startTransaction();
  setValue(x, 5);
  db->abortTransaction();
  EXPECT_EQ(log, "b.aboutToStart b.started b.aboutToAbort b.aborted ");
  EXPECT_EQ(valueOf(x), 5);
  EXPECT_FALSE(db->flushAllTransactedChanges());
  db->removeTransactionReactor(&b);
}

// One undo step: modification, creation and erasure come back with undo
// and go again with redo; a new step discards the redo.
TEST(ZaDbTransaction, UndoAndRedoOfOneStep) {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  EXPECT_EQ(thrownCode([&] { db->undo(); }), eUndoOperationNotAvailable);
  ZaDbObjectId x = addValue(*db, 1), y = addValue(*db, 2);
  db->startUndoRecord();
  setValue(x, 7);
  eraseId(y);
  ZaDbObjectId z = addValue(*db, 3, L"new");
  const std::string after = dump({x, y, z});
  ASSERT_TRUE(db->hasUndo());
  db->undo();
  EXPECT_EQ(dump({x, y, z}), "L1: L2: E3:new ");
  EXPECT_FALSE(db->hasUndo());
  ASSERT_TRUE(db->hasRedo());
  db->redo();
  EXPECT_EQ(dump({x, y, z}), after);
  // The redo can itself be undone.
  db->undo();
  EXPECT_EQ(dump({x, y, z}), "L1: L2: E3:new ");
  db->startUndoRecord();
  EXPECT_FALSE(db->hasRedo());
  // Inside a transaction undo does nothing.
  setValue(x, 9);
  db->startTransaction();
  db->undo();
  db->endTransaction();
  EXPECT_EQ(valueOf(x), 9);
}

// With the host's controller steps reach back further: undo back to the
// mark undoes the steps after it and the mark step, counted marks follow.
TEST(ZaDbTransaction, UndoMarksAndGroupsWithController) {
  UndoRuntime rt;
  ControllerHost host;  // outlives the database, whose filers hold its controllers
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  ZaDbObjectId x = addValue(*db, 1);
  db->startUndoRecord();
  setValue(x, 2);
  db->setUndoMark();
  db->startUndoRecord();
  setValue(x, 3);
  db->startUndoRecord();
  eraseId(x);
  EXPECT_EQ(db->getUNDOMARKS(), 1);
  EXPECT_TRUE(db->hasUndoMark());
  db->undoBack();
  EXPECT_FALSE(x.isErased());
  EXPECT_EQ(valueOf(x), 2);
  EXPECT_TRUE(db->hasUndo());
  db->undo();
  EXPECT_EQ(valueOf(x), 1);

  // A group undoes as one step; beginning a group twice ends the first.
  db->startUndoRecord();
  db->blockUndoRecording(true);
  setValue(x, 10);
  db->startUndoRecord();
  setValue(x, 11);
  db->blockUndoRecording(true);
  EXPECT_TRUE(db->isUndoBlockStarted());
  db->startUndoRecord();
  setValue(x, 12);
  db->blockUndoRecording(false);
  EXPECT_FALSE(db->isUndoBlockStarted());
  db->undo();
  EXPECT_EQ(valueOf(x), 11);
  db->undo();
  EXPECT_EQ(valueOf(x), 1);
  db->clearUndo();
  EXPECT_FALSE(db->hasUndo());
  EXPECT_EQ(db->getUNDOMARKS(), 0);
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
}

// The stream form: texts as a 16-bit count of 32-bit characters, ids and
// classes as pointers, and reads past the data fail.
TEST(ZaDbUndoFiler, ValuesAndTruncatedReads) {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  ZaSmartPtr<ZaDbUndoFilerImpl> filer = ZaDbUndoFilerImpl::createObject(db.get());
  EXPECT_EQ(filer->filerType(), ZaDb::kUndoFiler);
  filer->wrString(L"ab\x10437");
  filer->wrClass(UndoValueObject::desc());
  filer->wrDouble(-0.0);
  EXPECT_EQ(filer->tell(), 2 + 3 * 4 + 8 + 8);
  filer->seek(0, ZaDb::kSeekFromStart);
  EXPECT_EQ(filer->rdString(), ZaString(L"ab\x10437"));
  EXPECT_EQ(filer->rdClass(), UndoValueObject::desc());
  EXPECT_TRUE(std::signbit(filer->rdDouble()));
  EXPECT_EQ(thrownCode([&] { filer->rdInt32(); }), eEndOfFile);
  filer->seek(0, ZaDb::kSeekFromStart);
  filer->wrInt16(-1);
  filer->seek(0, ZaDb::kSeekFromStart);
  EXPECT_EQ(thrownCode([&] { filer->rdString(); }), eEndOfFile);
}

// A text longer than a 16-bit count cut short in the undo data, so undo
// would bring back another text than the object had.
TEST(ZaDbUndoFiler, LongTextsComeBackWhole) {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  ZaSmartPtr<ZaDbUndoFilerImpl> filer = ZaDbUndoFilerImpl::createObject(db.get());
  const ZaString longText(L'x', 70000);
  filer->wrString(longText);
  filer->wrInt8(7);
  filer->rewind();
  EXPECT_EQ(filer->rdString(), longText);
  EXPECT_EQ(filer->rdInt8(), 7);
  EXPECT_EQ(filer->database(), db.get());
}

// Erasing is for good only when nothing could bring the object back: no
// undo filer was ever made and no transaction holds the object.
TEST(ZaDbTransaction, EraseIsPermanentOnlyWithoutUndo) {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbObjectId gone = addValue(*db, 1);
  eraseId(gone);
  EXPECT_TRUE(static_cast<ZaDbStub*>(gone)->hasFlag(ZaDbStub::kStubPermanentlyErased));
  EXPECT_EQ(static_cast<ZaDbStub*>(gone)->getObject(), nullptr);
  EXPECT_TRUE(gone.isErased());

  ZaDbObjectId held = addValue(*db, 2);
  db->startTransaction();
  eraseId(held);
  db->endTransaction();
  EXPECT_NE(static_cast<ZaDbStub*>(held)->getObject(), nullptr);

  ZaSmartPtr<ZaDbDatabase> recorded = undoDatabase();
  ZaDbObjectId kept = addValue(*recorded, 3);
  recorded->startUndoRecord();
  eraseId(kept);
  EXPECT_NE(static_cast<ZaDbStub*>(kept)->getObject(), nullptr);
  recorded->undo();
  EXPECT_FALSE(kept.isErased());
}

// Header and dimension variables recorded before a change come back with
// undo and go again with redo; the record kinds come from the table.
TEST(ZaDbTransaction, HeaderVariableUndoRecords) {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db.get());
  db->startUndoRecord();
  ASSERT_TRUE(zaDbWriteHeaderVarUndo(db.get(), "LTSCALE"));
  h->setLTSCALE(3.0);
  ASSERT_TRUE(zaDbWriteHeaderVarUndo(db.get(), "DIMASZ"));
  h->setDimasz(7.0);
  ASSERT_TRUE(zaDbWriteHeaderVarUndo(db.get(), "measurement"));
  h->setMEASUREMENT(ZaDb::kMetric);
  ASSERT_TRUE(zaDbWriteHeaderVarUndo(db.get(), "CECOLOR"));
  h->setCECOLOR(ZaCmColor(ZaCmEntityColor::kByBlock));
  EXPECT_FALSE(zaDbWriteHeaderVarUndo(db.get(), "TDUCREATE"));
  EXPECT_FALSE(zaDbWriteHeaderVarUndo(db.get(), "NOSUCHVAR"));
  db->undo();
  EXPECT_EQ(h->getLTSCALE(), 1.0);
  EXPECT_EQ(h->dimasz(), 0.18);
  EXPECT_EQ(h->getMEASUREMENT(), ZaDb::kEnglish);
  EXPECT_EQ(h->getCECOLOR().colorMethod(), ZaCmEntityColor::kByLayer);
  db->redo();
  EXPECT_EQ(h->getLTSCALE(), 3.0);
  EXPECT_EQ(h->dimasz(), 7.0);
  EXPECT_EQ(h->getMEASUREMENT(), ZaDb::kMetric);
  EXPECT_EQ(h->getCECOLOR().colorMethod(), ZaCmEntityColor::kByBlock);
}

// Two objects that swapped ids swap back with undo; the transaction
// reactors hear of the swap.
TEST(ZaDbTransaction, IdSwapIsUndone) {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  ZaDbObjectId a = addValue(*db, 1), b = addValue(*db, 2);
  struct SwapReactor : ZaStaticRxObject<ZaDbTransactionReactor> {
    int swaps = 0;
    void objectIdSwapped(const ZaDbObject*, const ZaDbObject*, ZaDbDatabase*) override { ++swaps; }
  } reactor;
  db->addTransactionReactor(&reactor);
  db->startUndoRecord();
  a.safeOpenObject(ZaDb::kForWrite)->swapIdWith(b, false, false);
  EXPECT_EQ(valueOf(a), 2);
  EXPECT_EQ(valueOf(b), 1);
  EXPECT_EQ(reactor.swaps, 1);
  db->undo();
  EXPECT_EQ(valueOf(a), 1);
  EXPECT_EQ(valueOf(b), 2);
  db->removeTransactionReactor(&reactor);
}

// A database released with a transaction still open and a flusher attached
// goes without touching freed objects (checked by the sanitizer build).
TEST(ZaDbTransaction, DatabaseReleasedInsideTransaction) {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  ZaDbObjectId x = addValue(*db, 1);
  db->startTransaction();
  setValue(x, 2);
  EXPECT_TRUE(db->flushAllTransactedChanges());
  db.release();
}

/// On the first change of the object it watches, changes another object
/// (as an associative hatch takes its boundary's change).
struct TouchingReactor : ZaDbObjectReactor {
  ZaDbObjectId other;
  void openedForModify(const ZaDbObject*) override { setValue(other, 5); }
};

// Catches a hand-over inside a transaction that records no undo of its own
// when a reactor of the old object changes another object first (the
// other object's record took the output forced for the hand-over): the
// undo must give the identity back to the old object's values and leave
// the replacement outside. A save's conversion hands entities over so.
TEST(ZaDbTransaction, HandOverUndoneWhenAReactorWritesFirst) {
  UndoRuntime rt;
  ScopedRxClass<ZaDbObjectReactor> reactorClass;
  ZaSmartPtr<ZaDbDatabase> db = undoDatabase();
  const ZaDbObjectId id = addValue(*db, 1), other = addValue(*db, 2);
  ZaStaticRxObject<TouchingReactor> reactor;
  reactor.other = other;
  auto* fresh = new UndoValueObject;
  fresh->value = 99;
  db->startUndoRecord();
  db->startTransaction();
  {
    ZaSmartPtr<ZaDbObject> old = id.safeOpenObject(ZaDb::kForWrite);
    old->addReactor(&reactor);
    // Recorded whole first and marked unchanged again, as the conversion
    // does before it hands an entity over.
    old->assertWriteEnabled(true, true);
    ZaDbSystemInternals::getImpl(old.get())->setFlag(ZaDbObjectImpl::kModifiedItself, false);
    old->handOverTo(fresh, false, false);
    fresh->removeReactor(&reactor);
  }
  db->endTransaction();
  ASSERT_EQ(valueOf(id), 99);
  db->undo();
  EXPECT_TRUE(fresh->objectId().isNull());
  EXPECT_EQ(valueOf(id), 1);
  EXPECT_EQ(valueOf(other), 2);
  fresh->release();
}

}  // namespace zatest_ZaDbTransactionTest
