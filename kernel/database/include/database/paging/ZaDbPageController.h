// The host's page store: where the object pager keeps the objects it takes
// out of memory, and what it asks before taking each one out.
#pragma once

#include <cstdint>

#include "runtime/base/ZaResult.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/RxClass.h"

class ZaDbDatabase;
class ZaDbObjectId;

/// The page store of one database, implemented by the host and handed out
/// by ZaDbHostAppServices::newPageController. A database makes an object
/// pager only when the store's mode asks for one (ZaDbPager::createObject).
///
/// Pages hold raw addresses of the process that wrote them: a store keeps
/// them in memory or in a scratch file of this process, never longer.
class ZaDbPageController : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPageController);

  /// Bits of pagingMode.
  enum PagingMode : int {
    /// Objects unchanged since a partial open read them are dropped and
    /// read again from the file when next opened.
    kUnloading = 1,
    /// Other closed objects are written into pages.
    kPaging = 2,
    /// Ids join the queue only when the loader attaches their file
    /// position, not on enqueuePaging nor on closing.
    kNoQueueing = 4,
  };

  /// The bits of PagingMode the store wants; read once, when the pager is
  /// made.
  virtual int pagingMode() = 0;
  /// The stream of the page stored under `key` (positioned anywhere; the
  /// pager reads from its start), or null when the store has none.
  virtual ZaSmartPtr<ZaStreamBuf> readPage(std::int64_t key) = 0;
  /// Stores the bytes of `stream`, which comes positioned at 0 and belongs
  /// to the pager (copy the bytes, do not keep the stream), and sets `key`.
  /// False when nothing was stored: the object then stays in memory.
  virtual bool writePage(std::int64_t& key, ZaStreamBuf* stream) = 0;
  /// Tells the store which database it serves; called once, before the
  /// pager is made.
  virtual void attachDatabase(ZaDbDatabase* db) = 0;
  /// The database given to attachDatabase.
  virtual ZaDbDatabase* database() = 0;
  /// Asked once per object just before it is taken out: eOk takes it out,
  /// eSkipObjPaging keeps it in memory and queued, eStopPaging ends the
  /// pass. The base answers eOk.
  virtual ZaResult subPage(const ZaDbObjectId& id);
};

using ZaDbPageControllerPtr = ZaSmartPtr<ZaDbPageController>;
