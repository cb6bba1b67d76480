// The implementation record of the drawing database: handle tree, handle
// seed, file versions, load and undo state and the database reactors.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "runtime/base/ZaArray.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDataStorage.h"
#include "database/database/ZaDbDatabaseHeader.h"
#include "database/database/ZaDbSecurityParams.h"
#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/undo/ZaDbTransactionState.h"
#include "database/sysvars/ZaDimensionInfo.h"
#include "database/root/ZaHandleTree.h"
#include "database/root/ZaMutexPool.h"
#include "database/database/ZaThumbnailImage.h"
#include "database/filedeps/ZaFileDependency.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"

class ZaAuditInfo;
class ZaDbConversionMeter;
class ZaDbDatabaseReactor;
class ZaDbPager;


/// All state of a database. The reference count is that of the object part.
///
/// The units formatter and the layer filter and layer state managers are
/// made on first use; the file dependency manager with the database.
struct ZaDbEntWalkState;

class ZaDbIdMapping;

class ZaDbDatabaseImpl : public ZaDbObjectImpl, public ZaDimensionInfo, public ZaDbDatabaseHeader {
 public:
  /// The units formatter bound to the database, once made (zaDbFormatter).
  ZaRxObjectPtr& unitsFormatterSlot() { return m_unitsFormatter; }
  /// The layer filter manager, once made (zalyGetLayerFilterManager).
  ZaRxObjectPtr& layerFilterManagerSlot() { return m_layerFilterManager; }
  /// The layer state manager, once made (ZaDbDatabase::getLayerStateManager).
  ZaRxObjectPtr& layerStateManagerSlot() { return m_layerStateManager; }
  /// The data link manager, once made (zaDbGetDataLinkManager).
  ZaRxObjectPtr& dataLinkManagerSlot() { return m_dataLinkManager; }
  /// Flag bits of the database's own flag word.
  enum DbFlags : std::uint32_t {
    kPerformingDatabaseUndo = 0x1,
    kUndoFilerEnabled = 0x2,
    kUndoOutputForced = 0x4,
    kUndoBlockStarted = 0x8,
    kRetainOriginalThumbnail = 0x10,
    kUndoToMark = 0x20,
    kDwgCheckPassed = 0x40,
    kUndoingBlock = 0x80,
    kAssocNotificationDisabled = 0x100,
    kSavingInProgress = 0x200,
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
  bool assocDependencyNotificationDisabled() const { return hasDbFlag(kAssocNotificationDisabled); }
  void setAssocDependencyNotificationDisabled(bool disabled) { setDbFlag(kAssocNotificationDisabled, disabled); }

  bool isDatabaseLoading() const { return m_loading; }
  void setDatabaseLoading(bool loading) { m_loading = loading; }
  bool isDatabaseDestroying() const { return m_destroying; }
  ZaDb::MultiThreadedMode multiThreadedMode() const { return m_mtMode; }
  void setMultiThreadedMode(ZaDb::MultiThreadedMode mode) { m_mtMode = mode; }
  bool isMultiThreadedLoading() const { return m_mtLoading; }
  void setMultiThreadedLoading(bool on) { m_mtLoading = on; }
  /// Unloading data: the file position of each object a partially opened
  /// drawing read from its file. The pager keeps it for the objects it may
  /// unload; besides, the database can be set to keep every position
  /// attached. Safe from any thread.
  bool keepsUnloadingData() const { return m_pUnloading != nullptr; }
  void setKeepsUnloadingData(bool keep);
  /// Hands the file position of `id`'s record to the pager (when there is
  /// one) and records it while unloading data is kept; nothing for a null
  /// id.
  void attachUnloadingData(const ZaDbObjectId& id, std::uint32_t filePosition);
  /// The file position attached to `id` (the pager's while it queues the
  /// id), or -1 when none was.
  std::int64_t unloadingDataOf(const ZaDbObjectId& id) const;

  // ----- Object paging (ZaDbDatabasePaging.cpp) -----
  /// Makes the pager when there is none and the host's page store asks
  /// for one; called when the database is initialised and when a loader
  /// starts reading into it.
  void initializePaging();
  /// Reads back the paged-out objects that hold transient reactors (their
  /// references go with the objects), then destroys the pager.
  void finalizePaging();
  bool isPagingSupported() const { return m_pPager != nullptr; }
  /// Queues `id` for paging; false without a pager.
  bool enqueuePaging(const ZaDbObjectId& id);
  /// The same for an object being really closed.
  bool enqueuePagingOnClose(const ZaDbObjectId& id);
  /// The pager, or null.
  ZaDbPager* pager() const { return m_pPager.get(); }
  int transactionDepth() const { return m_transactionDepth; }
  ZaMutexPool& mutexPool() { return m_mutexPool; }
  /// How many callers asked for multi-threaded mode 2.
  int& renderingRequests() { return m_renderingRequests; }
  /// Finishes a load still open through the read's controller (every object
  /// still on disk is read); nothing for a drawing whose input is closed.
  void closeInput();
  /// The block that external references end in when they cannot go on: an
  /// anonymous block made on first use and again after it is erased.
  ZaDbObjectId deadendXrefBlock(ZaDbDatabase* db);
  /// Keeps the mapping (counted); the external-reference block becomes its
  /// inserting block, or null without a mapping.
  void setXrefIdMapping(ZaDbDatabase* db, ZaDbIdMapping* mapping);
  ZaDbIdMapping* xrefIdMapping() const;
  const ZaDbObjectId& xrefBlockId() const { return m_xrefBlockId; }
  /// The reference block of the host that this drawing is attached to,
  /// for history records that step the drawing without its mapping.
  void setXrefBlockId(const ZaDbObjectId& id) { m_xrefBlockId = id; }

  ZaDbBaseHostAppServices* appServices() const { return m_pAppServices; }
  void setAppServices(ZaDbBaseHostAppServices* services) { m_pAppServices = services; }

  /// Sets the version code and maintenance release of the file read.
  void setOriginalFileVersion(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint);
  void setOriginalFileSavedByVersion(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint);
  ZaDb::DwgVersion originalFileVersion(ZaDb::MaintReleaseVer* maint) const;
  ZaDb::DwgVersion originalFileSavedByVersion(ZaDb::MaintReleaseVer* maint) const;

  /// Appends a reactor (not counted); one added twice is told twice.
  void addReactor(ZaDbDatabaseReactor* reactor);
  /// Removes the first registration of the reactor, if any.
  void removeReactor(ZaDbDatabaseReactor* reactor);
  const ZaArray<ZaDbDatabaseReactor*>& reactors() const { return m_reactors; }
  /// Counts the changes the database announces (objects opened for
  /// modify, modified, appended, erased; header variables), told to
  /// reactors or not: what is measured of the drawing holds while it does.
  std::uint64_t changeStamp() const { return m_changeStamp; }
  void noteChange() { ++m_changeStamp; }
  /// The last view extents measured (zadbAbstractViewportDataViewExtents)
  /// and what they were measured for.
  struct ViewExtentsMemo {
    bool valid = false;
    std::uint64_t stamp = 0;
    const void* services = nullptr;
    ZaDbObjectId source, drawable;
    std::vector<double> view;
    bool found = false;
    ZaGeBoundBlock3d extents;
    ZaGeMatrix3d worldToEye;
  };
  ViewExtentsMemo& viewExtentsMemo() { return m_viewExtentsMemo; }
  /// Tells every reactor goodbye, from a copy of the list, skipping those
  /// removed meanwhile; errors pass to the caller.
  void fireGoodbye(const ZaDbDatabase* db);
  // ----- System variables (ZaDbSysVarNotify.cpp) -----
  ZA_DB_SYSVAR_IMPL_MEMBERS
  /// The annotative objects of the database; the first one stores 0 in
  /// ANNOTATIVEDWG, and so does the count's return to 0 (plain stores).
  int annotativeObjectCount() const { return m_annotativeObjectCount; }
  void increaseAnnotativeObjectCount();
  void decreaseAnnotativeObjectCount();
  // ----- Dimension blocks made while the drawing was read -----
  /// A block that the recompute made for a dimension read without one: a
  /// name that other dimensions of the file give, and that the file does
  /// not hold, must not lead them to it.
  void noteDimBlockMadeAtLoad(const ZaDbObjectId& id) { m_dimBlocksMadeAtLoad.insert(id); }
  bool isDimBlockMadeAtLoad(const ZaDbObjectId& id) const { return m_dimBlocksMadeAtLoad.count(id) != 0; }
  // ----- The last entity of model space after a read (ZaDbFileEntry.cpp) -----
  struct EntLastCache {
    /// Null when model space holds no live entity.
    ZaDbObjectId lastEntity;
    ZaDbObjectId modelSpace;
    ZaDbHandle nextHandle;
  };
  /// Opens model space for read, gives it its block change iterator (made
  /// when the indexing mode asks for one) and notes its last live entity,
  /// model space and the next free handle. Without a block table, or with
  /// a model space that does not open, only the next handle is noted.
  void updateEntLastCache(ZaDbDatabase* db);
  const EntLastCache& entLastCache() const { return m_entLastCache; }
  // ----- Objects to recompose after a load (ZaDbRecomposeSet.cpp) -----
  void addToRecompose(const ZaDbObjectId& id) { m_recompose.insert(id); }
  bool isRecomposed(const ZaDbObjectId& id) const { return m_recompose.count(id) != 0; }
  void clearRecomposeSet() { m_recompose.clear(); }
  const std::set<ZaDbObjectId>& recomposeSet() const { return m_recompose; }
  /// Stores the set in the named-objects dictionary's record (an empty
  /// set removes the record).
  void saveRecomposeSet(ZaDbDatabase* db);
  /// Takes the ids of that record into the set; the record stays as read
  /// until the next save's conversion replaces or removes it.
  void loadRecomposeSet(ZaDbDatabase* db);
  /// The end of a load: the set moves to the ids the file listed.
  void keepRecomposeAsRead();
  /// The start of a save: the set becomes those of the ids the file listed
  /// whose objects are still in the drawing as read (their records keep
  /// what was split up); decomposing objects add themselves after.
  void relistRecomposeAsRead();
  /// The save's step after the objects are decomposed: stores the set
  /// unless it holds just the ids the file listed, whose record then stays
  /// as read (its order, and handles of objects an earlier save left out,
  /// which ask nothing of the next load), so that the drawing's records
  /// stay the same from save to save.
  void saveRecomposeSetForSave(ZaDbDatabase* db);

  // ----- Header variables (ZaDbDatabaseHeader.cpp, ZaDbHeaderSection.cpp) -----
  /// Every header and dimension variable at its default: imperial for
  /// kEnglish, metric for any other value. Handle seed, kept header values
  /// and the ids of tables, dictionaries and records are not touched.
  void setDefaultVar(ZaDb::MeasurementValue measurement);
  /// TDUCREATE and TDUUPDATE in local time; the universal value when the
  /// conversion is out of range.
  ZaDbDate getTDCREATE() const;
  ZaDbDate getTDUPDATE() const;
  /// Settings the host keeps, not the drawing (the defaults without
  /// drawing host services).
  bool getATTREQ() const;
  bool getATTDIA() const;
  bool getBLIPMODE() const;
  bool getDELOBJ() const;
  std::int16_t getCOORDS() const;
  std::int16_t getDRAGMODE() const;
  std::int16_t getOSMODE() const;
  std::int16_t getPICKSTYLE() const;
  void setRetainOriginalThumbnailBitmap(bool retain) { setDbFlag(kRetainOriginalThumbnail, retain); }
  bool retainOriginalThumbnailBitmap() const { return hasDbFlag(kRetainOriginalThumbnail); }
  /// The drawing's preview: the one its file held, until a save makes another.
  ZaThumbnailImage& thumbnail() { return m_thumbnail; }
  bool isIncrementalSaving() const { return m_incrementalSaving; }
  void setIncrementalSaving(bool on) { m_incrementalSaving = on; }
  /// Set for the duration of one `ZaDbDatabase::save`.
  bool isSavingInProgress() const { return hasDbFlag(kSavingInProgress); }
  void setSavingInProgress(bool on) { setDbFlag(kSavingInProgress, on); }
  void setHandseed(const ZaDbHandle& seed) { m_handseed = seed; }
  const ZaString& fileName() const { return m_fileName; }
  void setFileName(const ZaString& name) { m_fileName = name; }
  const ZaString& originalFileName() const { return m_originalFileName; }
  ZaSecurityParams& security() { return m_security; }
  /// The stored document properties (ZaDbSummaryInfo.h); null until the first put.
  ZaRxObjectPtr& summaryInfo() { return m_summaryInfo; }
  /// The file dependency manager, made with the database.
  ZaFileDependencyManagerPtr& fileDependencyManagerSlot() { return m_fileDependencyManager; }
  /// The trace storage (ZaTraceStorage.h), once a file brought one or a
  /// host set one; null otherwise.
  ZaRxObjectPtr& traceStorageSlot() { return m_traceStorage; }
  void setOriginalFileName(const ZaString& name) { m_originalFileName = name; }

  /// Reads the header section fields; R14 dimension block names go to
  /// `info`. Errors of the filer pass to the caller.
  ZaResult dwgInFields(ZaDbDwgFiler* filer, ZaDbHeaderLoadInfo& info);
  /// Writes the header section fields of `db` (this record's database).
  void dwgOutFields(ZaDbDwgFiler* filer, const ZaDbDatabase* db) const;
  /// The header and dimension variables the section of a file of `version`
  /// files by a row of their own, in the section's order (the rows of named
  /// hooks and constants left out).
  static std::vector<const char*> dwgHeaderVariableRows(int version);
  /// The words after the header fields; reading drops a truncated trailer.
  void dwgInChecksum(ZaDbDwgFiler* filer);
  void dwgOutChecksum(ZaDbDwgFiler* filer) const;

  // ----- Required objects (ZaDbRequiredObjects.cpp) -----
  /// The check of the objects every drawing holds; missing ones are made
  /// when fixing (the report's own switch decides when there is one).
  /// ZaError(eMissingSymbolTable) without a block table.
  void auditDefaultObjects(ZaDbDatabase* db, ZaAuditInfo* audit, bool fix);
  /// The database's own share of a database audit (ZaDbDatabaseAudit.cpp):
  /// the required objects, the header's dimension variables and DIMLFAC.
  void audit(ZaAuditInfo* info) override;
  /// Reports DIMLFAC of magnitude 1e-7 or less (1 when fixing); the
  /// number of problems, counted by the caller.
  int auditDimlfac(ZaAuditInfo* info);
  /// The last pass of the database audit (ZaDbVXTable.cpp): the VX table's
  /// own check, then each paper-space viewport against its VX record.
  void auditFinal(ZaDbDatabase* db, ZaAuditInfo* audit);
  /// The named-objects dictionary and its standard dictionaries.
  void auditDefaultDictionaries(ZaDbDatabase* db, ZaAuditInfo* audit, bool fix);
  /// Every table of its class (a missing one made when fixing, else
  /// ZaError(eMissingSymbolTable)), "ByBlock", "ByLayer" and "Continuous"
  /// first, text style "Standard", the standard dimension style of
  /// MEASUREMENT, viewport "*Active" and application "ACAD" first; TEXTSTYLE,
  /// DIMTXSTY and DIMSTYLE set when they name nothing
  /// (ZaDbRequiredTables.cpp).
  void auditDefaultSymbolTables(ZaDbDatabase* db, ZaAuditInfo* audit, bool fix);

  /// The state of the entity walk (ZaDbEntNext.cpp), made on first use.
  ZaDbEntWalkState& entWalk();
  ZaDbEntWalkState* entWalkIfAny() const { return m_pEntWalk.get(); }

  // ----- Transactions and undo (ZaDbTransactions.cpp) -----
  ZaDbTransactionState& transactions() { return m_transactions; }
  /// The undo filer, made when `create` and undo recording is on for the
  /// database; none while recording is off.
  ZaDbUndoFilerImpl* getDbUndoFiler(ZaDbDatabase* db, bool create);
  void setPerformingDbUndo(bool on) { setDbFlag(kPerformingDatabaseUndo, on); }
  void setUndoFilerEnabled(bool on) { setDbFlag(kUndoFilerEnabled, on); }
  bool isUndoOutputForced() const { return hasDbFlag(kUndoOutputForced); }
  bool isUndoBlockStarted() const { return hasDbFlag(kUndoBlockStarted); }
  bool undoToMark() const { return hasDbFlag(kUndoToMark); }
  void setTransactionDepth(int depth) { m_transactionDepth = depth; }

  // ----- Version and long transaction (ZaDbUndoRecords.cpp) -----
  ZaDb::DwgVersion currentVersion(ZaDb::MaintReleaseVer* maint) const {
    if (maint) *maint = m_currentMaint;
    return m_currentVersion;
  }
  void storeCurrentVersion(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
    m_currentVersion = version;
    m_currentMaint = maint;
  }
  const ZaDbObjectId& longTransactionId() const { return m_longTransaction; }
  void storeLongTransactionId(const ZaDbObjectId& id) { m_longTransaction = id; }

  // ----- Version conversion (ZaDbDatabaseConvert.cpp) -----
  /// The number of objects: the handle tree's stub count.
  std::uint32_t approxNumObjects() const;
  /// The meter of conversions, made by the first one; null until then.
  ZaDbConversionMeter* conversionMeter() const { return m_pConversionMeter.get(); }
  ZaDbConversionMeter& makeConversionMeter();
  /// The meter given this database and started; nothing without a meter.
  void startConversionMeter();
  void progressConversionMeter();
  void stopConversionMeter();
  /// Between the start and stop of the meter.
  bool isDatabaseConverting() const;
  /// The save type of the save being prepared; objects converted one by
  /// one during the write use it.
  ZaDb::SaveType conversionSaveType() const { return m_conversionSaveType; }
  void setConversionSaveType(ZaDb::SaveType type) { m_conversionSaveType = type; }
  /// The kind of file the drawing was read from: DWG, DXF, or -1 for a
  /// drawing made here.
  ZaDb::SaveType originalFileType() const { return m_originalFileType; }
  void setOriginalFileType(ZaDb::SaveType type) { m_originalFileType = type; }
  /// While the conversion made for a save is being undone.
  bool isUndoingConversion() const { return m_undoingConversion; }
  void setUndoingConversion(bool on) { m_undoingConversion = on; }

  // ----- Saves (the file writers) -----
  /// Saves counted in the auxiliary header of DWG files: the number of
  /// saves and the second counter, both raised by each R14 or later save.
  std::uint32_t numberOfSaves() const { return m_numberOfSaves; }
  void setNumberOfSaves(std::uint32_t count) { m_numberOfSaves = count; }
  std::uint32_t secondSaveCount() const { return m_secondSaveCount; }
  void setSecondSaveCount(std::uint32_t count) { m_secondSaveCount = count; }
  /// The 32-bit value kept from the auxiliary header of the file read.
  std::uint32_t auxHeaderValue() const { return m_auxHeaderValue; }
  void setAuxHeaderValue(std::uint32_t value) { m_auxHeaderValue = value; }
  /// The version and release of the last successful save; version 0 before.
  ZaDb::DwgVersion lastSavedAsVersion(ZaDb::MaintReleaseVer* maint) const {
    if (maint) *maint = m_lastSavedAsMaint;
    return m_lastSavedAsVersion;
  }
  void setLastSavedAsVersion(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
    m_lastSavedAsVersion = version;
    m_lastSavedAsMaint = maint;
  }
  /// Set by a save that failed, cleared by a full save that succeeds; the
  /// save after a failed one is a full one.
  bool lastSaveFailed() const { return m_lastSaveFailed; }
  void setLastSaveFailed(bool failed) { m_lastSaveFailed = failed; }
  /// The educational-version stamp: the host's when the database was made,
  /// else what the file carried.
  std::uint32_t educationalStamp() const { return m_educationalStamp; }
  void setEducationalStamp(std::uint32_t stamp) { m_educationalStamp = stamp; }
  /// The controller that read the drawing, kept for its saves (null for a
  /// drawing made in memory).
  ZaRxObject* filerController() const { return m_pFilerController.get(); }
  /// True while a load controller is attached whose input is still open:
  /// objects are then read, and converted, one by one.
  bool isPerObjectConverting() const;
  /// The audit report of the recovering load under way, else null.
  ZaAuditInfo* recoverInfo() const;
  void setFilerController(ZaRxObject* controller) { m_pFilerController = controller; }
  /// The data-storage records the drawing holds between its read and its
  /// saves (modeler data and thumbnails by object handle); null for none.
  ZaRxObject* dataStorageRecords() const { return m_pDsRecords.get(); }
  void setDataStorageRecords(ZaRxObject* records) { m_pDsRecords = records; }
  /// Those records as their objects reach them; null for none.
  ZaDs::RecordsSet* dsRecordsSet() const { return dynamic_cast<ZaDs::RecordsSet*>(m_pDsRecords.get()); }
  /// Set by a layout whose preview a save to R2010 or older carries in its
  /// xrecord: the save then keeps the data storage's decomposition.
  void setUseDsDecomposedData(bool use) { m_useDsDecomposedData = use; }
  bool useDsDecomposedData() const { return m_useDsDecomposedData; }
  std::int32_t indexingMode() const { return m_indexingMode; }
  void setIndexingMode(std::int32_t mode) { m_indexingMode = mode; }

 private:
  ZaDbClassList m_classes;
  std::uint32_t m_dbFlags = kUndoFilerEnabled;
  ZaDbBaseHostAppServices* m_pAppServices = nullptr;
  ZaArray<ZaDbDatabaseReactor*> m_reactors;
  std::uint64_t m_changeStamp = 0;
  ViewExtentsMemo m_viewExtentsMemo;
  int m_annotativeObjectCount = 0;
  std::set<ZaDbObjectId> m_recompose;
  std::set<ZaDbObjectId> m_dimBlocksMadeAtLoad;
  std::set<ZaDbObjectId> m_recomposeAsRead;
  std::unique_ptr<ZaHandleTree> m_pHandleTree;
  std::shared_ptr<ZaDbEntWalkState> m_pEntWalk;
  ZaDb::DwgVersion m_originalVersion = ZaDb::kDHL_CURRENT;
  ZaDb::MaintReleaseVer m_originalMaint = ZaDb::kMReleaseCurrent;
  ZaDb::DwgVersion m_savedByVersion = ZaDb::DwgVersion(0);
  ZaDb::MaintReleaseVer m_savedByMaint = ZaDb::MaintReleaseVer(0);
  int m_transactionDepth = 0;
  ZaDbHandle m_handseed;
  EntLastCache m_entLastCache;
  bool m_loading = false;
  bool m_destroying = false;
  ZaDb::MultiThreadedMode m_mtMode = ZaDb::kSTMode;
  bool m_mtLoading = false;
  struct UnloadingData;
  std::unique_ptr<UnloadingData> m_pUnloading;
  std::unique_ptr<ZaDbPager> m_pPager;
  ZaMutexPool m_mutexPool;
  int m_renderingRequests = 0;
  ZaDbObjectId m_deadendXrefBlock;
  /// The mapping of an external-reference attach and the block it ends in.
  ZaRxObjectPtr m_xrefIdMapping;
  ZaDbObjectId m_xrefBlockId;
  bool m_incrementalSaving = false;
  ZaDbTransactionState m_transactions;
  ZaString m_fileName;
  ZaString m_originalFileName;
  ZaThumbnailImage m_thumbnail;
  ZaSecurityParams m_security;
  ZaRxObjectPtr m_summaryInfo;
  ZaFileDependencyManagerPtr m_fileDependencyManager;
  ZaRxObjectPtr m_traceStorage;
  ZaRxObjectPtr m_unitsFormatter;
  ZaRxObjectPtr m_layerFilterManager;
  ZaRxObjectPtr m_layerStateManager;
  ZaRxObjectPtr m_dataLinkManager;
  ZaDb::DwgVersion m_currentVersion = ZaDb::kDHL_CURRENT;
  ZaDb::MaintReleaseVer m_currentMaint = ZaDb::kMReleaseCurrent;
  ZaDbObjectId m_longTransaction;
  std::shared_ptr<ZaDbConversionMeter> m_pConversionMeter;
  ZaDb::SaveType m_conversionSaveType = ZaDb::kDwg;
  ZaDb::SaveType m_originalFileType = ZaDb::SaveType(-1);
  bool m_undoingConversion = false;
  std::uint32_t m_numberOfSaves = 0;
  std::uint32_t m_secondSaveCount = 0;
  std::uint32_t m_auxHeaderValue = 0;
  ZaDb::DwgVersion m_lastSavedAsVersion = ZaDb::DwgVersion(0);
  ZaDb::MaintReleaseVer m_lastSavedAsMaint = ZaDb::MaintReleaseVer(0);
  bool m_lastSaveFailed = false;
  std::uint32_t m_educationalStamp = 0;
  ZaRxObjectPtr m_pFilerController;
  ZaRxObjectPtr m_pDsRecords;
  bool m_useDsDecomposedData = false;
  std::int32_t m_indexingMode = 0;
};
