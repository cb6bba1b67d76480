// The implementation record of the drawing database: handle tree, handle
// seed, file versions, load and undo state and the database reactors.
#pragma once

#include <cstdint>
#include <memory>

#include "ZaArray.h"
#include "ZaDbClassList.h"
#include "ZaDbDatabase.h"
#include "ZaDbObjectImpl.h"
#include "ZaHandleTree.h"
#include "ZaMutexPool.h"

class ZaDbDatabaseReactor;


/// All state of a database. The reference count is that of the object part.
///
/// TODO-INTEGRATION: the tables, dictionaries, standard records, header
/// variables, transactions, paging and the per-database managers join with
/// their own parts.
class ZaDbDatabaseImpl : public ZaDbObjectImpl {
 public:
  /// Flag bits of the database's own flag word.
  enum DbFlags : std::uint32_t {
    kPerformingDatabaseUndo = 0x1,
    kUndoFilerEnabled = 0x2,
    kUndoOutputForced = 0x4,
    kUndoBlockStarted = 0x8,
  };

  /// A record with an empty handle tree whose stubs come from the process's
  /// stub-factory function; undo recording on the database is disabled.
  ZaDbDatabaseImpl();
  /// Sets the destroying flag, deletes the handle tree (and every object
  /// with it), then frees the database's own stub.
  ~ZaDbDatabaseImpl() override;

  static ZaDbDatabaseImpl* getImpl(const ZaDbDatabase* db) { return db->m_pImpl; }

  ZaHandleTree& handleTree() { return *m_pHandleTree; }
  ZaDbClassList& classList() { return m_classes; }
  const ZaDbHandle& handleSeed() const { return m_handseed; }
  /// Raises the seed; a lower value leaves it unchanged.
  void raiseHandleSeed(const ZaDbHandle& seed);
  /// The larger of the handle seed and the tree's next free handle.
  ZaDbHandle getNextAvailableHandle() const;

  bool hasDbFlag(std::uint32_t bit) const { return (m_dbFlags & bit) != 0; }
  void setDbFlag(std::uint32_t bit, bool on) { m_dbFlags = on ? m_dbFlags | bit : m_dbFlags & ~bit; }
  bool isPerformingDatabaseUndo() const { return hasDbFlag(kPerformingDatabaseUndo); }
  void forceUndoOutput(bool force) { setDbFlag(kUndoOutputForced, force); }

  bool isDatabaseLoading() const { return m_loading; }
  void setDatabaseLoading(bool loading) { m_loading = loading; }
  bool isDatabaseDestroying() const { return m_destroying; }
  ZaDb::MultiThreadedMode multiThreadedMode() const { return m_mtMode; }
  void setMultiThreadedMode(ZaDb::MultiThreadedMode mode) { m_mtMode = mode; }
  bool isMultiThreadedLoading() const { return m_mtLoading; }
  void setMultiThreadedLoading(bool on) { m_mtLoading = on; }
  int transactionDepth() const { return m_transactionDepth; }
  ZaMutexPool& mutexPool() { return m_mutexPool; }
  /// How many callers asked for multi-threaded mode 2.
  int& renderingRequests() { return m_renderingRequests; }

  ZaDbBaseHostAppServices* appServices() const { return m_pAppServices; }
  void setAppServices(ZaDbBaseHostAppServices* services) { m_pAppServices = services; }

  /// Sets the version code and maintenance release of the file read.
  void setOriginalFileVersion(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint);
  void setOriginalFileSavedByVersion(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint);
  ZaDb::DwgVersion originalFileVersion(ZaDb::MaintReleaseVer* maint) const;
  ZaDb::DwgVersion originalFileSavedByVersion(ZaDb::MaintReleaseVer* maint) const;

  /// Appends a reactor (not counted) unless it is there already.
  void addReactor(ZaDbDatabaseReactor* reactor);
  void removeReactor(ZaDbDatabaseReactor* reactor);
  const ZaArray<ZaDbDatabaseReactor*>& reactors() const { return m_reactors; }
  /// Tells every reactor goodbye, from a copy of the list, skipping those
  /// removed meanwhile; errors pass to the caller.
  void fireGoodbye(const ZaDbDatabase* db);

 private:
  ZaDbClassList m_classes;
  std::uint32_t m_dbFlags = kUndoFilerEnabled;
  ZaDbBaseHostAppServices* m_pAppServices = nullptr;
  ZaArray<ZaDbDatabaseReactor*> m_reactors;
  std::unique_ptr<ZaHandleTree> m_pHandleTree;
  ZaDb::DwgVersion m_originalVersion = ZaDb::kDHL_CURRENT;
  ZaDb::MaintReleaseVer m_originalMaint = ZaDb::kMReleaseCurrent;
  ZaDb::DwgVersion m_savedByVersion = ZaDb::DwgVersion(0);
  ZaDb::MaintReleaseVer m_savedByMaint = ZaDb::MaintReleaseVer(0);
  int m_transactionDepth = 0;
  ZaDbHandle m_handseed;
  bool m_loading = false;
  bool m_destroying = false;
  ZaDb::MultiThreadedMode m_mtMode = ZaDb::kSTMode;
  bool m_mtLoading = false;
  ZaMutexPool m_mutexPool;
  int m_renderingRequests = 0;
};
