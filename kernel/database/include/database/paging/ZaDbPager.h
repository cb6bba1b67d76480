// The object pager of a database: the queue of closed objects and the pass
// that takes them out of memory, by unloading them (read again from the
// file) or by writing them into pages of the host's page store.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "database/paging/ZaDbObjectIdQueue.h"
#include "database/paging/ZaDbPageController.h"
#include "runtime/base/ZaMutex.h"

class ZaDbFilerController;
class ZaDbObject;
class ZaDbDwgFiler;

/// One database's pager, made by ZaDbDatabaseImpl::initializePaging when
/// the host's page store asks for it and destroyed by finalizePaging.
///
/// Ids queue when the loader reads their objects (unloading mode, with the
/// record's file position) and when their objects are closed; a pass
/// (pageObjects) takes the queued objects out from the least recently
/// closed on. An open object is never taken out. Every step runs under the
/// pager's recursive mutex.
class ZaDbPager {
 public:
  /// One queue node, hung on the id's stub: the neighbours and the file
  /// position of the object's record (0 until the loader attaches one).
  struct UnloadingData {
    ZA_HEAP_OPERATORS()
    ZaDbObjectId prev;
    ZaDbObjectId next;
    std::uint32_t filePosition = 0;
  };
  using Queue = ZaDbObjectIdQueue<UnloadingData, ZaDbStub::kStubAuxPager>;

  /// A pager when the store's mode has kPaging, or kUnloading while
  /// `filerController` reads a partially opened file; null otherwise.
  static std::unique_ptr<ZaDbPager> createObject(ZaDbPageController* store, ZaDbFilerController* filerController,
                                                 const ZaDbObjectId& databaseId);
  /// Reads the store's mode and makes the queue with `databaseId` as its
  /// sentinel.
  ZaDbPager(ZaDbPageController* store, const ZaDbObjectId& databaseId);
  ~ZaDbPager();
  ZaDbPager(const ZaDbPager&) = delete;
  ZaDbPager& operator=(const ZaDbPager&) = delete;

  int pagingMode() const { return m_mode; }
  ZaDbPageController* store() const { return m_store.get(); }
  /// The load controller of the store's database, or null.
  ZaDbFilerController* filerController() const;

  /// The loader read `id` at `filePosition`: in unloading mode the id is
  /// queued with that position. The loader marks the stub same-on-disk
  /// once the object is complete and as its record says.
  void attachUnloadingData(const ZaDbObjectId& id, std::uint32_t filePosition);
  /// Queues `id` at the tail (moving it there when queued), unless the
  /// mode has kNoQueueing.
  void enqueue(const ZaDbObjectId& id);
  /// enqueue for an object just closed; closes made by the pager's own
  /// steps are not counted.
  void enqueueOnClose(const ZaDbObjectId& id);
  /// Takes the queued objects out, oldest first, until the queue is walked
  /// or the store answers eStopPaging; permanently erased ids leave the
  /// queue.
  void pageObjects();
  /// Takes one closed object out: eInvalidOpenState while it is open (or
  /// held by anybody but its id), else what the store's subPage answers
  /// when that is not eOk, else eOk.
  ZaResult pageObject(const ZaDbObjectId& id);
  /// Drops an object unchanged since read; it is read again from its
  /// record when next opened.
  void unload(const ZaDbObjectId& id);
  /// Writes the object into a page of the store and drops it; when the
  /// store refuses the page the object stays in memory and queued.
  void page(const ZaDbObjectId& id);
  /// Reads back the object paged out under `key`, bound to its id and
  /// closed. ZaError(eInvalidInput) when the store has no such page;
  /// errors of the store and of the object's reading pass on.
  ZaSmartPtr<ZaDbObject> unpage(std::int64_t key);

  /// The queued ids, oldest first.
  std::vector<ZaDbObjectId> queuedIds() const;
  /// The file position of a queued id, or -1 when it is not queued.
  std::int64_t filePositionOf(const ZaDbObjectId& id) const;

 private:
  /// The pager's own opening and closing of an object must not queue it.
  class OwnCloses;
  /// Opens the object, writes its page record through the page filer and
  /// closes it again; null when it does not open.
  ZaDbObject* writePageRecord(const ZaDbObjectId& id, ZaDbDwgFiler& filer);
  void pageOut(const ZaDbObjectId& id, ZaDbObject* object, std::int64_t key);
  void unloadXref(const ZaDbObjectId& id);
  bool mayUnload(const ZaDbObjectId& id, ZaDbObject* object) const;

  int m_mode;
  ZaDbPageControllerPtr m_store;
  Queue m_queue;
  mutable ZaMutex m_mutex;
  int m_ownCloses = 0;
};
