// The drawing database: a reference-counted drawing object of its own that
// owns every object of a drawing through id stubs in its handle tree, gives
// out handles and finds objects again by handle.
#pragma once

#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxClass.h"
#include "database/filing/ZaDbFiler.h"
#include "runtime/text/ZaCodePageId.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectId.h"
#include "database/sysvars/ZaDbSysVarMembers.h"
#include "runtime/text/ZaString.h"

class ZaDbBaseHostAppServices;
class ZaDbDatabaseImpl;
class ZaDbLayerStateManager;
class ZaDbDictionary;
class ZaFileDependencyManager;
class ZaDbDate;
class ZaAuditInfo;
class ZaStreamBuf;
struct ZaSecurityParams;
class ZaGeVector3d;
class ZaGeMatrix3d;
class ZaDbIdMapping;
class ZaDbTransactionReactor;

namespace ZaDb {
/// Multi-threaded use of a database: none, loading with several threads,
/// use with several threads after loading.
enum MultiThreadedMode { kSTMode = 0, kMTLoading = 1, kMTRendering = 2 };
}  // namespace ZaDb

/// The drawing database, registered as "ZaDbDatabase" (parent ZaDbObject);
/// its pseudo-constructor makes a ZaDbDatabaseHelper. All state lives in
/// ZaDbDatabaseImpl, which also holds the reference count: a new database
/// has the count 2 (its maker's reference and its own stub's), and the
/// release that leaves only the stub's reference tears it down.
class ZaDbObjectIdGraph;
class ZaDbDatabase : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDatabase);

  /// An empty database: no objects, handle seed 0. Throws std::bad_alloc
  /// when the heap is exhausted.
  ZaDbDatabase();
  /// Deletes the implementation record, which frees every object.
  ~ZaDbDatabase() override;

  void addRef() override;
  /// The release that leaves only the own stub's reference sends the
  /// to-be-destroyed notices (errors of reactors are dropped) and deletes
  /// the database.
  void release() override;

  /// Makes `object` resident under `handle` (the next available handle when
  /// null) with `owner`; returns its new id. The null id for a null object
  /// or one resident here already. Throws ZaError(eWrongDatabase) for an
  /// object of another database, ZaError(eDuplicateHandle) for a handle in
  /// use and the write-access error of an object not open for write; the
  /// database is then unchanged.
  ZaDbObjectId addZaDbObject(ZaDbObject* object, const ZaDbObjectId& owner = ZaDbObjectId::kNull,
                             ZaDbHandle handle = ZaDbHandle());
  /// The id registered for `handle`. An unknown handle gives the null id,
  /// or with `createIfNotFound` a new empty stub; the null handle gives the
  /// null id, or with `createIfNotFound` throws ZaError(eInvalidInput).
  virtual ZaDbObjectId getZaDbObjectId(const ZaDbHandle& handle, bool createIfNotFound = false,
                                       unsigned reserved = 0);
  /// The handle the next new object gets: the larger of the handle seed and
  /// the handle tree's next free handle.
  ZaDbHandle handseed() const;
  /// The DWG version code of the file read; 33 (maintenance 55) until then.
  ZaDb::DwgVersion originalFileVersion(ZaDb::MaintReleaseVer* maint = nullptr) const;
  /// The version that saved the file read; 0 (maintenance 0) until then.
  ZaDb::DwgVersion originalFileSavedByVersion(ZaDb::MaintReleaseVer* maint = nullptr) const;
  /// The database's current version: 33 (maintenance 55) for a new one.
  ZaDb::DwgVersion version(ZaDb::MaintReleaseVer* maint = nullptr) const;
  /// The version of the last save as; 0 (maintenance 0) before any.
  ZaDb::DwgVersion lastSavedAsVersion(ZaDb::MaintReleaseVer* maint = nullptr) const;
  int numberOfSaves() const;
  /// The kind of file the drawing was read from: ZaDb::kDwg (R12 DWG files
  /// included), ZaDb::kDxf, or -1 for a drawing made here.
  ZaDb::SaveType originalFileType() const;
  /// The number of object stubs, a fair guess at the number of objects.
  std::uint32_t approxNumObjects() const;
  /// The class's DXF record name.
  static ZaString classDxfName(const ZaRxClass* pClass);
  bool isDatabaseLoading() const;

  ZaDb::MultiThreadedMode multiThreadedMode() const;
  bool isMultiThreadedMode() const { return multiThreadedMode() != ZaDb::kSTMode; }
  /// Modes 1 and 2 prepare the lock pool; mode 2 is held while more
  /// callers asked for it than asked to leave it; leaving it for mode 0
  /// empties the pool.
  void setMultiThreadedMode(ZaDb::MultiThreadedMode mode);
  /// The header section: every filer kind files the header variables, ids
  /// and kept values (ZaDbHeaderSection.cpp).
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;

  // ----- Transactions and undo (ZaDbTransactions.cpp) -----
  /// Opens a transaction level (nested in any open one).
  virtual void startTransaction();
  /// Ends the innermost level; the outermost end closes every object that
  /// joined. Nothing without an open transaction.
  virtual void endTransaction();
  /// Rolls the innermost level back through the undo filer; the outermost
  /// abort closes every object that joined.
  virtual void abortTransaction();
  virtual int numActiveTransactions();
  virtual void addTransactionReactor(ZaDbTransactionReactor* reactor);
  virtual void removeTransactionReactor(ZaDbTransactionReactor* reactor);
  /// Sends the modifications of the objects in the transaction out now.
  virtual bool flushAllTransactedChanges();
  void enableGraphicsFlush(bool enable);
  void flushGraphics();
  /// Starts a new undo step (not inside a transaction).
  void startUndoRecord();
  /// Undoes the last step; ZaError(eUndoOperationNotAvailable) without one.
  void undo();
  /// Redoes the last undone step; nothing without one.
  void redo();
  /// Undoes steps back to the last undo mark.
  void undoBack();
  bool hasUndo() const;
  bool hasRedo() const;
  void clearUndo();
  void setUndoMark();
  bool hasUndoMark() const;
  int getUNDOMARKS() const;
  /// Begins (true) or ends (false) an undo group, undone as one step.
  void blockUndoRecording(bool begin);
  bool isUndoBlockStarted() const;
  /// The undo filer objects write their own undo data to, or null.
  ZaDbDwgFiler* undoFiler();
  /// Replays the database's own undo records (history kinds); records of
  /// other classes go to the object base.
  void applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) override;

  // ----- Standard objects (ZaDbStandardObjects.cpp) -----
  /// Fills a new database with its standard objects and the header
  /// defaults of the measurement; readers call it while loading.
  void initialize(ZaDb::MeasurementValue measurement = ZaDb::kEnglish);
  ZaDbObjectId getBlockTableId() const;
  ZaDbObjectId getLayerTableId() const;
  ZaDbObjectId getTextStyleTableId() const;
  ZaDbObjectId getLinetypeTableId() const;
  ZaDbObjectId getViewTableId() const;
  ZaDbObjectId getUCSTableId() const;
  ZaDbObjectId getViewportTableId() const;
  ZaDbObjectId getRegAppTableId() const;
  ZaDbObjectId getDimStyleTableId() const;
  /// The first dimension style of the table, erased ones skipped; null for
  /// an empty table or one that does not open.
  ZaDbObjectId getDimStyleStandardId() const;
  ZaDbObjectId getNamedObjectsDictionaryId() const;
  // Standard records (ZaDbDatabaseStandardRecords.cpp). Those cached are
  // looked up again once erased; the tables' open errors pass on.
  ZaDbObjectId getModelSpaceId() const;
  /// The current paper-space block, looked up every time.
  ZaDbObjectId getPaperSpaceId() const;
  ZaDbObjectId getLayerZeroId() const;
  /// Layer "Defpoints"; with `create` a missing or erased one is added
  /// without undo. The cache takes the id only when it held none.
  ZaDbObjectId getLayerDefpointsId(bool create = false);
  /// The drawing's system-lights (0) or constraints (1) layer, looked up
  /// every time, added without undo with `create`; ZaError(eInvalidInput)
  /// for another kind.
  ZaDbObjectId getLayerZodeId(ZaDb::LayerZodeType kind, bool create = false);
  /// The drawing's own registered application.
  ZaDbObjectId getRegAppZevuId() const;
  /// "Continuous"; the ByLayer and ByBlock slots are cached with it.
  ZaDbObjectId getLinetypeContinuousId() const;
  ZaDbObjectId getLinetypeByLayerId() const;
  ZaDbObjectId getLinetypeByBlockId() const;
  /// The first text style of the table, erased ones skipped; null for an
  /// empty table.
  ZaDbObjectId getTextStyleStandardId() const;
  /// The section manager of the named-objects dictionary, or null; nothing
  /// is made.
  ZaDbObjectId getSectionManager() const;
  /// The data link dictionary of the named-objects dictionary; null when
  /// there is none. The named-objects dictionary's open errors pass on.
  ZaDbObjectId dataLinkDictionaryId() const;
  /// The data link dictionary opened in `mode`; a missing one is made
  /// (its elements hard-owned) when `mode` is for write, else null.
  /// ZaError_NotThatKindOfClass when the entry is no dictionary; a
  /// read-only drawing fails as the upgrade to write does.
  ZaSmartPtr<ZaDbDictionary> dataLinkDictionary(ZaDb::OpenMode mode);
  /// Adds the registered application; false, adding nothing, when the
  /// table has the name. The table's open errors pass on.
  bool newRegApp(const ZaString& name);
  /// The block through which this drawing is attached as an external
  /// reference; null for a drawing that is none.
  ZaDbObjectId xrefBlockId() const;
  /// The dictionaries of the named-objects dictionary: the cached id, looked
  /// up again when it is erased; with `create`, a missing one is made.
  ZaDbObjectId getGroupDictionaryId(bool create = true);
  ZaDbObjectId getMLStyleDictionaryId(bool create = true);
  ZaDbObjectId getLayoutDictionaryId(bool create = true);
  ZaDbObjectId getPlotSettingsDictionaryId(bool create = true);
  /// Layouts (ZaDbDatabaseLayouts.cpp). The active layout block is the
  /// model-space block when TILEMODE is 1, else the paper-space block; the
  /// current layout is its layout (open failures throw).
  virtual ZaDbObjectId getActiveLayoutBTRId();
  ZaDbObjectId currentLayoutId();
  /// The layout of that name; null when absent.
  virtual ZaDbObjectId findLayoutNamed(const ZaString& name);
  /// The current layout's name (or the paper-space layout's without
  /// `allowModel`); empty when the dictionary does not hold it.
  virtual ZaString findActiveLayout(bool allowModel);
  /// The entries of the layout dictionary.
  virtual std::uint32_t countLayouts();
  /// Makes the layout current (TILEMODE follows); an unknown name throws
  /// ZaError(eSetFailed). Nothing happens with TRACEMODE 2 or when it is
  /// current already.
  virtual void setCurrentLayout(const ZaString& name);
  virtual void setCurrentLayout(const ZaDbObjectId& layoutId);
  /// Erases the layout and its space block; a current paper layout hands
  /// over to the last other paper layout. ZaError_InvalidKey for an unknown
  /// name, eDelIsModelSpace, eDelLastLayout.
  virtual void deleteLayout(const ZaString& name);
  /// A new paper layout with a space block of its own (its id in
  /// `blockId` when given).
  virtual ZaDbObjectId createLayout(const ZaString& name, ZaDbObjectId* blockId = nullptr);
  /// Renames the layout, recorded for undo; a failure is told as
  /// abortLayoutRename and thrown again.
  virtual void renameLayout(const ZaString& oldName, const ZaString& newName);
  ZaDbObjectId getColorDictionaryId(bool create = true);
  /// These four are made only when their entry is absent (an erased one is
  /// answered as it is).
  ZaDbObjectId getTableStyleDictionaryId(bool create = true);
  ZaDbObjectId getMLeaderStyleDictionaryId(bool create = true);
  ZaDbObjectId getDetailViewStyleDictionaryId(bool create = true);
  ZaDbObjectId getSectionViewStyleDictionaryId(bool create = true);
  /// A dictionary with the place holder "Normal" as its default.
  ZaDbObjectId getPlotStyleNameDictionaryId(bool create = true);
  /// Replaced also when it is empty or not a dictionary.
  ZaDbObjectId getScaleListDictionaryId(bool create = true);
  /// Made empty when erased or absent (the default materials and visual
  /// styles join with their classes).
  ZaDbObjectId getMaterialDictionaryId(bool create = true);
  ZaDbObjectId getVisualStyleDictionaryId(bool create = true);
  /// The default materials; a stale id repairs the defaults first.
  ZaDbObjectId byLayerMaterialId();
  ZaDbObjectId byBlockMaterialId();
  ZaDbObjectId globalMaterialId();
  ZaDbObjectId getPointCloudDictionaryId();

  // ----- Whole files (ZaDbFileEntry.cpp) -----
  /// Loads the I/O module "KV_DbIO" and has it read the stream into this
  /// database (a given audit makes it a recovering read); the file names
  /// become the stream's. The linker's error when the module cannot be
  /// loaded, ZaError(eNotThatKindOfClass) for a module of another kind.
  void readFile(ZaStreamBuf* stream, bool partialLoad = false, ZaAuditInfo* audit = nullptr,
                const ZaString& password = ZaString(), bool allowCPConversion = false);
  /// Has the I/O module write this database: save type 0 DWG, 1 ASCII
  /// DXF, 2 binary DXF.
  void writeFile(ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version, bool savePreview = false,
                 int dxfPrecision = 16);
  /// Writes this database to `stream` as an "AC1032" DWG file: into the
  /// file's own pages (incrementally) when the drawing was read from or last
  /// saved as that version, its paged load left incremental-save
  /// information, it is not password-protected, the stream holds at least
  /// 25 bytes and its last update time is this database's TDUUPDATE; in full
  /// otherwise. Errors of the write pass to the caller.
  void save(ZaStreamBuf* stream, bool saveThumbnail = false);
  /// Opens `path` for reading and writing and saves into it as above; a file
  /// shorter than 25 bytes, not starting with "AC" or not this database's
  /// file throws ZaError with the reason, before anything is written.
  void save(const ZaString& path, bool saveThumbnail = false);

  // ----- Audit (ZaDbDatabaseAudit.cpp) -----
  /// Audits the whole drawing through the entities module "KV_DbEntities"
  /// inside one transaction (aborted when the audit fails, the error passed
  /// on), then prints the objects audited and the errors found and fixed.
  /// ZaError(eNullObjectPointer) without audit information.
  void auditDatabase(ZaAuditInfo* info);
  /// The same as auditDatabase.
  void audit(ZaAuditInfo* info);

  // ----- Linetype definition files (src/symtab/ZaDbLinetypeFile.cpp) -----
  /// Loads every linetype of the file at `path` whose name matches the
  /// wildcard `pattern` (any case); `mode` settles names the table holds
  /// (ZaDb::DuplicateLinetypeLoading), `encoding` is a
  /// ZaDb::TextFileEncoding. ZaError(eUndefinedLineType) for a definition
  /// that does not read or when nothing was loaded.
  void loadLineTypeFile(const ZaString& pattern, const ZaString& path, ZaDb::DuplicateLinetypeLoading mode,
                        ZaDb::TextFileEncoding encoding);

  // ----- Purge (ZaDbDatabasePurge.cpp) -----
  /// Keeps in `ids`, in their order, only the objects of this drawing that
  /// nothing hard-references (hard pointer or hard ownership from anything
  /// reachable from the header); nothing is erased.
  void purge(ZaArray<ZaDbObjectId>& ids) const;
  /// Keeps the nodes of the candidates nothing references but other
  /// candidates that are themselves purgeable (a cycle of them stays).
  void purge(ZaDbObjectIdGraph& graph) const;
  /// Adds to counts[i] the hard references to ids[i]; counters are not
  /// reset, a repeated id counts in its last place, null `counts` does
  /// nothing.
  void countHardReferences(const ZaArray<ZaDbObjectId>& ids, std::uint32_t* counts) const;

  // ----- Object paging (ZaDbDatabasePaging.cpp) -----
  /// Runs a paging pass over the queued objects (ZaDbPager::pageObjects);
  /// false, doing nothing, when the database has no pager.
  bool pageObjects();
  /// Queues `id` for the next paging pass; false, doing nothing, when the
  /// database has no pager.
  bool enqueuePaging(const ZaDbObjectId& id);

  // ----- Drawing-wide settings (ZaDbDrawingSettings.cpp) -----
  /// The path of the file the database was read from or last saved to.
  ZaString getFilename() const;
  /// Sets the current file name only.
  void setFilename(const ZaString& name);
  /// The name of the file the database was read from.
  ZaString originalFilename() const;
  /// The indexing mode, stored as it is given.
  std::int32_t indexingMode() const;
  void setIndexingMode(std::int32_t mode);
  /// False: the whole library serves this database.
  virtual bool usingCoreOnly() const { return false; }
  /// True when the drawing carries the educational-version stamp.
  bool isEMR() const;
  /// Whether the current dimension style is annotative (its class's
  /// annotative protocol answers); false without one or when it does not
  /// open.
  bool getDIMANNO() const;
  /// The coordinate-system code of the drawing's geographic data; empty
  /// when it has none.
  ZaString getCGEOCS() const;
  /// The preview's BMP bytes, owned by the database, and their count in
  /// `size` (null and 0 without one). A PNG preview is made the BMP first
  /// (the PNG emptied), so that a later call converts nothing.
  const void* thumbnailBitmap(std::size_t& size) const;
  /// The preview's BMP becomes a copy of the bytes (none for null data)
  /// and its header 80 zero bytes; a PNG preview stays.
  void setThumbnailBitmap(const void* data, std::size_t size);
  /// Whether saves keep the preview read from the file; when clear, or
  /// without a preview, a save renders a new one.
  bool retainOriginalThumbnailBitmap() const;
  void setRetainOriginalThumbnailBitmap(bool retain);
  /// Stores a copy of the parameters; the second argument is not used.
  void setSecurityParams(const ZaSecurityParams& params, bool setDbMod = true);
  /// Copies the stored parameters out; true when their flags are set and
  /// the password is not empty.
  bool securityParams(ZaSecurityParams& params) const;
  /// The model-space origin of orthographic view 1 to 6 (top, bottom,
  /// front, back, left, right); ZaError(eInvalidInput) for other views.
  ZaGePoint3d getUCSBASEORG(ZaDb::OrthographicView view) const;
  void setUCSBASEORG(ZaDb::OrthographicView view, const ZaGePoint3d& origin);
  /// The same for paper space.
  ZaGePoint3d getPUCSBASEORG(ZaDb::OrthographicView view) const;
  void setPUCSBASEORG(ZaDb::OrthographicView view, const ZaGePoint3d& origin);
  /// The current table style (CTABLESTYLE), made sure first to name a
  /// table style (the first of the dictionary, else a new "Standard").
  ZaDbObjectId tablestyle() const;
  void setTablestyle(const ZaDbObjectId& id);
  /// The current multileader style (CMLEADERSTYLE), made sure the same way.
  ZaDbObjectId mleaderstyle() const;
  ZaDbObjectId detailViewStyle() const;
  void setDetailViewStyle(const ZaDbObjectId& id);
  ZaDbObjectId sectionViewStyle() const;
  void setSectionViewStyle(const ZaDbObjectId& id);
  /// The code page of the drawing's 8-bit texts: DWGCODEPAGE when it names
  /// a code page of the table, else CP_UNDEFINED (the value comes from files).
  ZaCodePageId dwgCodePage() const;
  /// The valid lineweight nearest to `weight` (0 below, 211 above).
  static ZaDb::LineWeight getNearestLineWeight(int weight);
  /// True for the 24 widths and the three special values.
  static bool isValidLineWeight(int weight);

  /// The host services that created the database; null when none.
  virtual ZaDbBaseHostAppServices* appServices() const;

  // Lookups through the symbol tables. They read the tables and records
  // in memory without opening them, so they also serve while a loader
  // holds them open for write.
  /// The name of the layer record of `id`; empty when it is none.
  virtual ZaString layerNameOf(const ZaDbObjectId& id);
  /// The layer of that name (erased records excluded); the null id when none.
  virtual ZaDbObjectId layerIdOf(const ZaString& name);
  /// The name of the symbol-table record of `id`; empty when it is none.
  virtual ZaString symbolNameOf(const ZaDbObjectId& id);
  /// The registered application of that name; the null id when none.
  virtual ZaDbObjectId regAppIdOf(const ZaString& name);
  /// Registers an application (the existing one when the name is taken);
  /// throws ZaError(eMissingSymbolTable) without the table.
  virtual ZaDbObjectId addRegApp(const ZaString& name);
  /// The model space of `sourceDb` inserted as the new block `blockName`
  /// (ZaDbClone::insertBlock); the source is never changed, whatever
  /// `preserveSourceDatabase` says. Throws ZaError(eNoDatabase) without a
  /// source.
  ZaDbObjectId insert(const ZaString& blockName, ZaDbDatabase* sourceDb, bool preserveSourceDatabase = true);
  /// The block `sourceBlockName` of `sourceDb` inserted as the new block
  /// `destinationBlockName`; eInvalidBlockName when the source has no such
  /// block.
  ZaDbObjectId insert(const ZaString& sourceBlockName, const ZaString& destinationBlockName, ZaDbDatabase* sourceDb,
                      bool preserveSourceDatabase = true);
  /// The model space entities of `sourceDb` added to this drawing's current
  /// space (paper space only when TILEMODE is off and viewport 1 is active)
  /// under `transform`; a transform whose axes are not perpendicular is
  /// replaced by the identity. Throws ZaError(eNoDatabase) without a source;
  /// errors abort the transaction after the abort notices.
  void insert(const ZaGeMatrix3d& transform, ZaDbDatabase* sourceDb, bool preserveSourceDatabase = true);
  // ----- Clone forms (ZaDbDatabaseClone.cpp) -----
  /// Deep-clones objects of this database into `owner` of this database
  /// (ZaDbClone::deepCloneObjects). Throws eOwnerNotSet, eWrongDatabase for
  /// an owner or mapping of another database.
  void deepCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
                        bool deferXlation = false);
  /// Clones objects, of this or another database, into `owner` of this
  /// database (ZaDbClone::wblockCloneObjects). Throws eOwnerNotSet,
  /// eWrongDatabase for an owner of another database, eNoDatabase and
  /// eInvalidInput.
  void wblockCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
                          ZaDb::DuplicateRecordCloning duplicateRule, bool deferXlation = false);
  /// Abandons a copy that began: abortDeepClone goes out and the
  /// destination's transaction is aborted. Nothing for a mapping that was
  /// never started.
  void abortDeepClone(ZaDbIdMapping& mapping);
  /// A database is never wblock-cloned itself: null.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  // ----- Wblock (ZaDbDatabaseWblock.cpp) -----
  /// A new database holding the whole drawing, its model space moved from
  /// the current UCS to world coordinates. Errors abort the copy (the abort
  /// notices go out) and pass on.
  ZaSmartPtr<ZaDbDatabase> wblock();
  /// A new database whose model space (paper space for a paper-space
  /// block) holds the block's contents; INSBASE is the block's origin.
  ZaSmartPtr<ZaDbDatabase> wblock(const ZaDbObjectId& blockId);
  /// A new database whose model space holds the listed entities; INSBASE is
  /// `basePoint`, TILEMODE on. eIllegalEntityType, before anything is made,
  /// for an id of another database.
  ZaSmartPtr<ZaDbDatabase> wblock(const ZaArray<ZaDbObjectId>& ids, const ZaGePoint3d& basePoint);
  /// Clones the listed objects into the model space of `destination`;
  /// INSBASE there becomes `basePoint`. An error while cloning or
  /// translating aborts the destination's transaction and passes on after
  /// the abort notices; eNoDatabase without a destination.
  void wblock(ZaDbDatabase* destination, const ZaArray<ZaDbObjectId>& ids, const ZaGePoint3d& basePoint,
              ZaDb::DuplicateRecordCloning duplicateRule);
  /// The linetype of that name ("ByLayer", "ByBlock", "Continuous" ...);
  /// the null id when none.
  virtual ZaDbObjectId linetypeIdOf(const ZaString& name);
  /// The block record of that name; the null id when none.
  virtual ZaDbObjectId blockIdOf(const ZaString& name);
  /// The dimension style of that name; the null id when none.
  virtual ZaDbObjectId dimStyleIdOf(const ZaString& name);
  /// The model-space and paper-space block records; null when none.
  virtual ZaDbObjectId modelSpaceId();
  virtual ZaDbObjectId paperSpaceId();
  /// EXTMIN/EXTMAX from the model space's entities and PEXTMIN/PEXTMAX
  /// from the current paper space's, those on frozen layers left out (with
  /// `bestFit` each measured by its best fit); a space without extents
  /// leaves its pair unchanged. Raises when a space does not open
  /// (ZaDbDatabaseExtents.cpp).
  void updateExt(bool bestFit = false);
  /// The drawing's layer state manager, made and bound on first use
  /// (src/layerstates/ZaDbLayerStateManager.cpp).
  ZaDbLayerStateManager* getLayerStateManager();
  /// The drawing's file dependency manager (src/filedeps); null only
  /// while a manager that opened this drawing goes away.
  ZaSmartPtr<ZaFileDependencyManager> fileDependencyManager() const;

  // ----- System variables (ZaDbSysVar*.cpp) -----
  ZA_DB_SYSVAR_DATABASE_MEMBERS

 private:
  friend class ZaDbDatabaseImpl;
  ZaDbDatabaseImpl* m_pImpl;
};

/// The class every database is made as.
class ZaDbDatabaseHelper : public ZaDbDatabase {};

/// Observer of one database; every notice does nothing by default. The
/// per-variable notices (headerSysVar_LTSCALE_WillChange and _Changed, the
/// dimension variables by their lower-case names) come from the tables.
class ZaDbDatabaseReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDatabaseReactor);
  virtual void objectAppended(const ZaDbDatabase*, const ZaDbObject*) {}
  virtual void objectUnAppended(const ZaDbDatabase*, const ZaDbObject*) {}
  virtual void objectReAppended(const ZaDbDatabase*, const ZaDbObject*) {}
  virtual void objectOpenedForModify(const ZaDbDatabase*, const ZaDbObject*) {}
  virtual void objectModified(const ZaDbDatabase*, const ZaDbObject*) {}
  virtual void objectErased(const ZaDbDatabase*, const ZaDbObject*, bool) {}
  virtual void headerSysVarWillChange(const ZaDbDatabase*, const ZaString&) {}
  virtual void headerSysVarChanged(const ZaDbDatabase*, const ZaString&) {}
  ZA_DB_SYSVAR_REACTOR_MEMBERS
  virtual void goodbye(const ZaDbDatabase*) {}
};

/// Raw stores of header values: no undo record, notice or check.
void zaDbSetDWGCODEPAGE(ZaDbDatabase* db, ZaCodePageId codePage);
void zaDbSetTDUCREATE(ZaDbDatabase* db, const ZaDbDate& date);
void zaDbSetTDUUPDATE(ZaDbDatabase* db, const ZaDbDate& date);
void zaDbSetTDINDWG(ZaDbDatabase* db, const ZaDbDate& date);
void zaDbSetTDUSRTIMER(ZaDbDatabase* db, const ZaDbDate& date);
void zaDbSetPSTYLEMODE(ZaDbDatabase* db, bool mode);
void zaDbSetUCSORG(ZaDbDatabase* db, const ZaGePoint3d& origin);
void zaDbSetPUCSORG(ZaDbDatabase* db, const ZaGePoint3d& origin);
void zaDbSetUCSXDIR(ZaDbDatabase* db, const ZaGeVector3d& dir);
void zaDbSetUCSYDIR(ZaDbDatabase* db, const ZaGeVector3d& dir);
void zaDbSetPUCSXDIR(ZaDbDatabase* db, const ZaGeVector3d& dir);
void zaDbSetPUCSYDIR(ZaDbDatabase* db, const ZaGeVector3d& dir);

/// Records the present value of a header or dimension variable (by name,
/// case ignored) as a database undo record, before its setter changes it;
/// false when the name has no undo kind or no undo is recorded.
bool zaDbWriteHeaderVarUndo(ZaDbDatabase* db, const char* name);
/// Replays a header or dimension variable record of `kind`: records the
/// present value (the redo) and stores the recorded one. False for a kind
/// that is no variable's.
bool zaDbApplyHeaderVarUndo(ZaDbDatabase* db, int kind, ZaDbDwgFiler* filer);

/// Starts an undo step holding an undo mark.
void zadbWriteUndoMark(ZaDbDatabase* db);

/// Binds `object` to `handle` (the next available handle when null; the
/// variable is updated), making the stub when needed. No owner, class or
/// undo: readers use it for objects whose handles they read.
void zaDbMakeDBR(ZaDbDatabase* db, ZaDbObject* object, ZaDbHandle& handle);
