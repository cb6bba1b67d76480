// The implementation of the long transaction manager, with the mapping of
// the id swap at check-in and the database transaction guard it uses.
#pragma once

#include <memory>
#include <set>

#include "database/database/ZaDbDatabase.h"
#include "database/longtx/ZaApLongTransactionManager.h"
#include "database/longtx/ZaDbLongTransaction.h"
#include "database/object/ZaDbIdMapping.h"

/// Ends a database transaction when told to, and aborts it when left
/// without being ended (an exception on the way).
class ZaDbTransactionWrapper {
 public:
  explicit ZaDbTransactionWrapper(ZaDbDatabase* db) : m_db(db) { m_db->startTransaction(); }
  ~ZaDbTransactionWrapper() {
    if (m_db) m_db->abortTransaction();
  }
  ZaDbTransactionWrapper(const ZaDbTransactionWrapper&) = delete;
  ZaDbTransactionWrapper& operator=(const ZaDbTransactionWrapper&) = delete;
  void end() {
    m_db->endTransaction();
    m_db = nullptr;
  }

 private:
  ZaDbDatabase* m_db;
};

/// Adds every entity appended to the destination block of the current
/// long transaction to its work set.
class ZaApLongTransactionDatabaseReactor : public ZaDbDatabaseReactor {
 public:
  void objectAppended(const ZaDbDatabase* db, const ZaDbObject* object) override;
};

class ZaApLongTransactionManagerImpl : public ZaApLongTransactionManager {
 public:
  ZA_DECLARE_MEMBERS(ZaApLongTransactionManagerImpl);
  using CheckOutPairs = ZaArray<ZaDbIdPair>;

  /// A mapping ordered by key that lives in its caller's frame; one
  /// database is both its source and its destination.
  class CombinedIdMapping : public ZaStaticRxObject<ZaDbIdMapping> {
   public:
    CombinedIdMapping(ZaDbDatabase* db, ZaDb::DeepCloneType context, ZaDb::DuplicateRecordCloning drc)
        : m_db(db), m_context(context), m_drc(drc) {}
    /// Replaces a pair of the same key.
    void assign(const ZaDbIdPair& pair) override;
    bool compute(ZaDbIdPair& pair) const override;
    bool del(const ZaDbObjectId& key) override;
    std::unique_ptr<ZaDbIdMappingIter> newIterator() override;
    ZaDbDatabase* destDb() const override { return m_db; }
    void setDestDb(ZaDbDatabase* db) override { m_db = db; }
    ZaDbDatabase* origDb() const override { return m_db; }
    ZaDbObjectId insertingXrefBlockId() const override { return ZaDbObjectId(); }
    ZaDb::DeepCloneType deepCloneContext() const override { return m_context; }
    ZaDb::DuplicateRecordCloning duplicateRecordCloning() const override { return m_drc; }

    struct KeyLess {
      bool operator()(const ZaDbIdPair& a, const ZaDbIdPair& b) const { return a.key() < b.key(); }
    };
    using Pairs = std::set<ZaDbIdPair, KeyLess>;

   private:
    Pairs m_pairs;
    ZaDbDatabase* m_db;
    ZaDb::DeepCloneType m_context;
    ZaDb::DuplicateRecordCloning m_drc;
  };

  ZaApLongTransactionManagerImpl();

  ZaResult checkOut(ZaDbObjectId& transaction, ZaArray<ZaDbObjectId>& objects, const ZaDbObjectId& destinationBlock,
                    ZaDbIdMapping& errorMap, const ZaDbObjectId& reference) override;
  ZaResult checkIn(const ZaDbObjectId& transaction, ZaDbIdMapping& errorMap, bool keepObjects) override;
  ZaResult abortLongTransaction(const ZaDbObjectId& transaction, bool keepObjects) override;
  ZaDbObjectId currentLongTransactionFor(const ZaDbDatabase* db) const override;
  void addReactor(ZaApLongTransactionReactor* reactor) override;
  void removeReactor(ZaApLongTransactionReactor* reactor) override;
  ZaResult addClassFilter(ZaRxClass* cls) override;
  bool isFiltered(ZaRxClass* cls) const override;

  /// Gives every source object whose clone was checked in the edited
  /// contents under its own id (see ZaApLongTransactionSwap.cpp).
  void swapClonedWorkset(const CheckOutPairs& pairs, ZaDbLongTransactionImpl& transaction);

 private:
  struct CheckOutLists;
  ZaResult startCheckOut(ZaDbObjectId& transaction, ZaArray<ZaDbObjectId>& objects,
                         const ZaDbObjectId& destinationBlock, ZaDbIdMapping& errorMap, const ZaDbObjectId& reference);
  ZaResult runCheckOut(ZaDbLongTransaction& lt, ZaArray<ZaDbObjectId>& objects, ZaDbIdMapping& errorMap,
                       const ZaDbObjectId& reference);
  void cloneOut(ZaDbLongTransaction& lt, const ZaArray<ZaDbObjectId>& clones);
  void fillWorkSet(ZaDbLongTransactionImpl& impl, const CheckOutLists& lists);
  void runCheckIn(ZaDbLongTransaction& lt, bool keepObjects);
  void cloneWorkSet(ZaDbLongTransaction& lt, const ZaArray<ZaDbObjectId>& ids);
  bool allObjectsRemoved(const ZaDbLongTransactionImpl& impl) const;
  static CheckOutPairs saveIdMapping(ZaDbIdMapping* map);
  ZaResult abortTransaction(ZaResult code, ZaDbLongTransaction& lt);
  void attach(ZaDbDatabase* db);
  void detach(ZaDbDatabase* db);
  /// The filters added and the proxy classes, looked up by name each time
  /// (their module loads after this one and may go before it).
  ZaArray<ZaRxClass*> filters() const;
  template <class Notify>
  void notify(Notify notify) const {
    const ZaArray<ZaApLongTransactionReactor*> reactors = m_reactors;
    for (ZaApLongTransactionReactor* reactor : reactors) notify(*reactor);
  }

  ZaStaticRxObject<ZaApLongTransactionDatabaseReactor> m_dbReactor;
  ZaArray<ZaApLongTransactionReactor*> m_reactors;
  ZaArray<ZaRxClass*> m_classFilters;
};
