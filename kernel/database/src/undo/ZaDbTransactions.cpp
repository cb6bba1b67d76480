// Transactions of a database: nesting, the objects that joined, their close
// at the outermost end or abort, the roll-back of an abort through the undo
// filer, and the transaction reactors.
#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/undo/ZaDbTransactionReactor.h"
#include "database/undo/ZaDbUndoDiff.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "runtime/rx/ZaError.h"

// Keeps nested transactions as a depth counter plus one shared queue of smart pointers to the
// objects changed inside them. A first write access at a given depth, reported through
// zaDbRecordWriteAccess, puts the object at the front of that queue and may send its state to the
// undo filer. Ending an inner level hands its changes to the level around it, while the outermost
// end or abort empties the queue from the back. An abort replays the undo filer down to the marker
// that the matching start wrote, so starts must be paired with ends or aborts.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbTransactionReactor, ZaRxObject)

/// Puts every object opened for change while it lives into its queue, so
/// that flushAllTransactedChanges can send their changes out.
class ZaDbTransChangesFlusher : public ZaStaticRxObject<ZaDbDatabaseReactor> {
 public:
  // The transaction queue has its newest object in front. Copying it with push_back keeps that
  // order, so flush, which takes from the back, sends the oldest object first.
  explicit ZaDbTransChangesFlusher(ZaDbDatabase* db) : m_pDb(db) {
    ZaDbDatabaseImpl::getImpl(db)->addReactor(this);
    for (const ZaSmartPtr<ZaDbObject>& object : ZaDbDatabaseImpl::getImpl(db)->transactions().queue)
      m_queue.push_back(object.get());
  }
  ~ZaDbTransChangesFlusher() override {
    if (m_pDb) ZaDbDatabaseImpl::getImpl(m_pDb)->removeReactor(this);
  }
  void objectOpenedForModify(const ZaDbDatabase*, const ZaDbObject* object) override {
    m_queue.push_front(const_cast<ZaDbObject*>(object));
  }
  void goodbye(const ZaDbDatabase*) override {
    ZaDbDatabaseImpl::getImpl(m_pDb)->removeReactor(this);
    // With the pointer cleared, the destructor no longer reaches for a database that has gone.
    m_pDb = nullptr;
  }
  bool flush() {
    if (m_queue.empty()) return false;
    while (!m_queue.empty()) {
      ZaDbObject* object = m_queue.back();
      object->assertReadEnabled();
      ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
      if (impl->hasFlag(ZaDbObjectImpl::kModifiedItself)) {
        object->downgradeOpen();
        // The transaction is still open after the downgrade, so write access is given back for
        // further changes.
        impl->setFlag(ZaDbObjectImpl::kWriteEnabled, true);
      }
      m_queue.pop_back();
    }
    return true;
  }

 private:
  ZaDbDatabase* m_pDb;
  std::deque<ZaDbObject*> m_queue;
};

// Constructor and destructor are defined here because the flusher's class is complete only in this
// translation unit, and a unique_ptr needs the complete class to delete it.
ZaDbTransactionState::ZaDbTransactionState() = default;
ZaDbTransactionState::~ZaDbTransactionState() = default;

void ZaDbTransactionState::letGo() {
  // The flusher goes first: it holds plain pointers to objects that clearing the queue may
  // release.
  flusher.reset();
  queue.clear();
}

namespace zadb_trans {

using Notice = void (ZaDbTransactionReactor::*)(ZaDbDatabase*);

// Tells every reactor registered when the pass starts and still registered
// when its turn comes.
void notify(ZaDbDatabase* db, Notice notice) {
  // A callback may add or remove reactors, which would upset a walk over the live list itself. A
  // reactor added during the pass is first told in the next one.
  std::vector<ZaDbTransactionReactor*>& live = ZaDbDatabaseImpl::getImpl(db)->transactions().reactors;
  const std::vector<ZaDbTransactionReactor*> copy = live;
  for (ZaDbTransactionReactor* reactor : copy)
    if (std::find(live.begin(), live.end(), reactor) != live.end()) (reactor->*notice)(db);
}

// Lowers the object's transaction numbers to `level`; true when the level
// that ends had left it unchanged. A pending difference of the object is
// recorded first.
bool applyTransaction(ZaDbObject* object, int level) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  bool unchanged = true;
  // An object changed in level 2 whose level ends has 2 lowered to 1 and counts as changed; one
  // last changed in level 1 keeps its number and counts as unchanged.
  if (level < impl->transModifiedIn()) {
    impl->setTransModifiedIn(level);
    unchanged = false;
  }
  if (level >= impl->transSavedIn()) return unchanged;
  if (!zadbIsDiffUndoEnabled()) {
    impl->setTransSavedIn(level);
    return unchanged;
  }
  if (ZaDbUndoFilerImpl* filer = zaDbKeptUndoFiler(impl->database())) filer->flushDiffData(object, false);
  // On entry the saved number was above `level`, so this holds only if flushDiffData lowered it.
  // The modified number then follows the saved one down.
  if (level > impl->transSavedIn())
    impl->setTransModifiedIn(impl->transSavedIn());
  else
    impl->setTransSavedIn(level);
  return unchanged;
}

// The outermost end or abort lets go of a transacted object.
void closeTransacted(ZaDbObject* object) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  // Two references are expected, the queue's and the local one in closeAll. A third means someone
  // else still holds the object, so its changes are sent out now and it stays writable for that
  // holder.
  if (impl->refCount() > 2) {
    object->downgradeOpen();
    impl->setFlag(ZaDbObjectImpl::kWriteEnabled, true);
  }
  impl->setTransactionResident(false);
}

// Closes every object of the queue, the first joined first.
void closeAll(ZaDbTransactionState& state, bool apply) {
  // Takes back an enableGraphicsFlush(false) made during the transaction, so the next one starts
  // with flushing on.
  state.graphicsFlush = true;
  while (!state.queue.empty()) {
    // The local pointer keeps the object alive past pop_back. Objects that join while the loop
    // runs are pushed to the front and are therefore closed by the same loop.
    ZaSmartPtr<ZaDbObject> object = state.queue.back();
    ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object.get());
    if (impl->isDBRO() && impl->isTransactionResident()) {
      if (apply) applyTransaction(object.get(), 0);
      closeTransacted(object.get());
    }
    state.queue.pop_back();
  }
}

}  // namespace zadb_trans

void zaDbFireObjectIdSwapped(ZaDbDatabase* db, const ZaDbObject* object, const ZaDbObject* other) {
  if (!db) return;
  std::vector<ZaDbTransactionReactor*>& live = ZaDbDatabaseImpl::getImpl(db)->transactions().reactors;
  const std::vector<ZaDbTransactionReactor*> copy = live;
  for (ZaDbTransactionReactor* reactor : copy)
    if (std::find(live.begin(), live.end(), reactor) != live.end()) reactor->objectIdSwapped(object, other, db);
}

ZaDbUndoFilerImpl* ZaDbDatabaseImpl::getDbUndoFiler(ZaDbDatabase* db, bool create) {
  ZaSmartPtr<ZaDbUndoFilerImpl>& filer = m_transactions.undoFiler;
  // While recording is disabled this gives null even if a filer exists. Code that needs the
  // history regardless of that state, such as undo and hasUndo, reads the slot in m_transactions
  // directly. The returned pointer is borrowed.
  if (isUndoRecordingDisabled()) return nullptr;
  if (filer.isNull() && create) filer = ZaDbUndoFilerImpl::createObject(db);
  return filer.get();
}

void ZaDbDatabase::startTransaction() {
  zadb_trans::notify(this, &ZaDbTransactionReactor::transactionAboutToStart);
  // The depth is raised before the marker is written, so the first transaction is number 1. Number
  // 0 is kept for undo steps outside transactions and would make startUndoRecord empty the stream.
  m_pImpl->setTransactionDepth(m_pImpl->transactionDepth() + 1);
  if (ZaDbUndoFilerImpl* filer = m_pImpl->getDbUndoFiler(this, true))
    filer->startUndoRecord(std::uint32_t(m_pImpl->transactionDepth()));
  zadb_trans::notify(this, &ZaDbTransactionReactor::transactionStarted);
}

void ZaDbDatabase::endTransaction() {
  const int count = m_pImpl->transactionDepth();
  if (count == 0) return;
  zadb_trans::notify(this, &ZaDbTransactionReactor::transactionAboutToEnd);
  ZaDbTransactionState& state = m_pImpl->transactions();
  const int level = count - 1;
  // An inner end closes nothing and leaves its undo records in the filer, so an abort of the outer
  // level can still roll them back. The depth stays at the old count until the work is done, so
  // reactors and closing objects still see the transaction as active.
  if (level == 0) {
    zadb_trans::notify(this, &ZaDbTransactionReactor::endCalledOnOutermostTransaction);
    zadb_trans::closeAll(state, true);
    state.flusher.reset();
  } else {
    for (const ZaSmartPtr<ZaDbObject>& object : state.queue) {
      ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object.get());
      if (impl->isDBRO() && zadb_trans::applyTransaction(object.get(), level)) break;
    }
  }
  m_pImpl->setTransactionDepth(level);
  zadb_trans::notify(this, &ZaDbTransactionReactor::transactionEnded);
}

void ZaDbDatabase::abortTransaction() {
  const int count = m_pImpl->transactionDepth();
  if (count == 0) return;
  zadb_trans::notify(this, &ZaDbTransactionReactor::transactionAboutToAbort);
  ZaDbTransactionState& state = m_pImpl->transactions();
  if (!state.queue.empty()) {
    // The filer is fetched before recording is disabled, because getDbUndoFiler gives null
    // afterwards. Recording is off during the replay so that the roll-back does not record itself.
    if (ZaDbUndoFilerImpl* filer = m_pImpl->getDbUndoFiler(this, false)) {
      disableUndoRecording(true);
      try {
        // Aborting at depth 2 replays back through any markers numbered 3 and stops after the
        // marker numbered 2.
        filer->undo(std::uint32_t(count));
      } catch (...) {
        disableUndoRecording(false);
        throw;
      }
      disableUndoRecording(false);
    }
    if (count == 1) zadb_trans::closeAll(state, false);
  }
  if (count == 1) state.flusher.reset();
  m_pImpl->setTransactionDepth(count - 1);
  zadb_trans::notify(this, &ZaDbTransactionReactor::transactionAborted);
}

int ZaDbDatabase::numActiveTransactions() { return m_pImpl->transactionDepth(); }

void ZaDbDatabase::addTransactionReactor(ZaDbTransactionReactor* reactor) {
  // Reactors are not owned, and one added twice is told twice; a removal takes out one entry.
  m_pImpl->transactions().reactors.push_back(reactor);
}

void ZaDbDatabase::removeTransactionReactor(ZaDbTransactionReactor* reactor) {
  std::vector<ZaDbTransactionReactor*>& list = m_pImpl->transactions().reactors;
  auto it = std::find(list.begin(), list.end(), reactor);
  if (it != list.end()) list.erase(it);
}

bool ZaDbDatabase::flushAllTransactedChanges() {
  ZaDbTransactionState& state = m_pImpl->transactions();
  if (m_pImpl->transactionDepth() == 0 || state.queue.empty()) return false;
  // The first call seeds the flusher with the whole queue. It then stays registered until the
  // outermost end or abort, so a later call sends just the objects opened for change since the
  // previous one.
  if (!state.flusher) state.flusher = std::make_unique<ZaDbTransChangesFlusher>(this);
  return state.flusher->flush();
}

void ZaDbDatabase::enableGraphicsFlush(bool enable) { m_pImpl->transactions().graphicsFlush = enable; }

// TODO-INTEGRATION: waits for the graphics cache (a cache node that offers
// its model): that model's onModified for every transacted object whose
// graphics changed (clearing its flag); until then no database has one.
void ZaDbDatabase::flushGraphics() {
  const ZaDbTransactionState& state = m_pImpl->transactions();
  if (!state.graphicsFlush || m_pImpl->transactionDepth() == 0 || !m_pImpl->gsNode()) return;
}

void zaDbRecordWriteAccess(ZaDbObject* object, bool autoUndo, bool recordModified) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  ZaDbDatabase* db = impl->database();
  if (!db) return;
  ZaDbDatabaseImpl* dbImpl = ZaDbDatabaseImpl::getImpl(db);
  const int n = dbImpl->transactionDepth();
  ZaDbUndoFilerImpl* undo = dbImpl->getDbUndoFiler(db, false);
  if (zadbIsDiffUndoEnabled() && (!undo || impl->isUndoRecordingDisabled()) && !impl->hasFlag(ZaDbObjectImpl::kUndoing))
    if (ZaDbUndoFilerImpl* kept = zaDbKeptUndoFiler(db)) kept->checkDiffUndoState(n, object);
  // Outside a transaction nothing is recorded until startUndoRecord has begun a step or earlier
  // steps exist.
  if (undo && n == 0 && !undo->hasUndo()) undo = nullptr;
  // True for the first change of the object in this level: last changed in level 1 and now written
  // in level 2 gives 1 < 2. The object joins the queue once, but its transaction context is saved
  // again for the deeper level.
  if (recordModified && n > 0 && impl->transModifiedIn() < n) {
    if (!impl->isTransactionResident()) {
      impl->setTransactionResident(true);
      dbImpl->transactions().queue.push_front(ZaSmartPtr<ZaDbObject>(object));
    }
    zaDbSaveTransactionContext(object);
    impl->setTransModifiedIn(n);
  }
  // An object already saved in level 2 needs no second record there, since the first one holds the
  // state to go back to; in level 3 it is due again. A forced output skips this test.
  const bool due =
      undo && (dbImpl->isUndoOutputForced() || (!impl->isUndoRecordingDisabled() && impl->transSavedIn() < n));
  if (!due) {
    dbImpl->setUndoFilerEnabled(false);
    dbImpl->forceUndoOutput(false);
    return;
  }
  if (!recordModified) return dbImpl->setUndoFilerEnabled(true);
  dbImpl->setUndoFilerEnabled(!autoUndo);
  // Only a full state covers later changes in the same level. With a bare record head the saved
  // number stays, so the next partial change gets a record of its own.
  if (autoUndo) impl->setTransSavedIn(n);
  undo->writeObjectUndo(object, autoUndo);
  dbImpl->forceUndoOutput(false);
}
