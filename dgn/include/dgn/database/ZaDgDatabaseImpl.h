// The record behind a DGN database: the handle tree, the design-file header
// data and the other root streams, the models and non-model elements read
// from a file, the file and loading state, the plot and paper defaults,
// and the element registry that hands out handles and binds elements.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "database/root/ZaHandleTree.h"
#include "database/root/ZaMutexPool.h"
#include "dgn/colors/ZaDgExtendedColorTable.h"
#include "dgn/database/ZaDgDesignFileHeaderData.h"
#include "dgn/database/ZaDgNonModelCollection.h"
#include "dgn/database/ZaDgRegApp.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/elements/ZaDgElementImpl.h"
#include "dgn/fileio/ZaDgSummaryInfo.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"

class ZaDgDatabase;
class ZaDgDatabaseReactor;
class ZaDgDesignFileHeader;
class ZaDgDictionary;
class ZaDgDictionaryTable;
class ZaDgDictionaryTableRecord;
class ZaDgFile;
class ZaDgHostAppServices;

class ZaDgDatabaseImpl : public ZaDgElementImpl {
 public:
  ZaDgDatabaseImpl();
  ~ZaDgDatabaseImpl() override;

  // Locks while threads load.
  /// The per-element locks of mode 2 (buckets made when the mode is set).
  ZaMutexPool& mutexPool() { return m_mutexPool; }
  /// Lists a stub whose element the open routine keeps in memory.
  void addIdToNonDbroLockList(ZaDbStub* stub);
  /// Lets every listed element go that is still kept, then empties the list.
  void unlockAllNonDbroIds();
  std::size_t nonDbroLockListSize();

  // Element registry.
  /// Registers `element` under `handle` (0: the next free one) and returns
  /// its stub. eNoDatabase for a null database, eAlreadyInDb for a resident
  /// element; a taken handle gives way to the next free one once. Unless
  /// `keepChildrenOut`, the components of a complex element that are not
  /// resident come along and become its resident components.
  static ZaDgElementId addElement(ZaDgDatabase* database, ZaDgElement* element, const ZaDbHandle& handle,
                                  bool keepChildrenOut);
  /// The id of a handle: null for 0; an empty stub is made for an unknown
  /// handle when `create` is set, else null.
  static ZaDgElementId getElementId(const ZaDgDatabase* database, const ZaDbHandle& handle, bool create);
  ZaDbHandle getNextAvailableHandle() const;
  void setNextAvailableHandle(const ZaDbHandle& handle);
  std::uint32_t approxNumElements() const { return std::uint32_t(m_handleTree->size()); }
  std::int32_t getHighestModelId() const { return m_headerData.getHighestModelId(); }
  void setHighestModelId(std::int32_t id) { m_headerData.setHighestModelId(id); }
  bool isUndoRecordingDisabled() const { return m_undoDisabled.load() != 0; }
  /// The previous counter; true adds one, false takes one off a counter
  /// above 0.
  std::int32_t disableUndoRecording(bool disable);
  ZaHandleTree& handleTree() { return *m_handleTree; }
  /// The header element opened in `mode`; null when there is none or it
  /// does not open, the wrong-class error for an element of another class.
  ZaSmartPtr<ZaDgDesignFileHeader> getFileHeader(ZaDg::OpenMode mode) const;

  // The active settings a write repairs (database/ZaDgActiveSettings.cpp).
  /// The first view group, not erased, that shows the header's active
  /// model; null when there is no such model or group.
  ZaDgElementId recommendActiveViewGroupId() const;
  /// The settings of a database made from scratch: a header element when
  /// there is none, its first level (0xFFFFFFFF without one) and model
  /// entry 0 active, and the recommended view group.
  void initializeNamedObjects(ZaDgDatabase* database);
  /// An active model that does not open as a model gives way to the first
  /// model of the table (none: the null id).
  static void updateActiveModelId(ZaDgDatabase* database);
  /// An active view group that shows another model than the active one
  /// gives way to the recommended group, one made for the active model
  /// when none shows it; a database without an active group keeps none.
  static void updateActiveViewGroup(ZaDgDatabase* database);
  /// The line style record of the entry id; null without a database or a
  /// line style table.
  static ZaDgElementId getLineStyleIdByEntryId(const ZaDgDatabase* database, std::uint32_t entryId, bool getErased);

  // Working unit of every model.
  ZaDgModel::WorkingUnit GetWorkingUnit() const { return m_workingUnit; }
  void setWorkingUnit(ZaDgModel::WorkingUnit unit) { m_workingUnit = unit; }
  /// Switches each model of both tables; always 0.
  virtual std::int32_t SetWorkingUnit(ZaDgModel::WorkingUnit unit);
  /// The multi-threaded switch; false (nothing changed) without a
  /// "ThreadPool" module.
  virtual bool SetWorkingUnitMT(ZaDgModel::WorkingUnit unit);
  std::int32_t GetModelCount() const { return std::int32_t(models().length()); }

  // File reading.
  /// The non-model elements of "Dgn^Nm": each filed by its type.
  void readNamedObjects(ZaDgFile* file);
  /// A named object that partial loading left in its chunk, filed by its
  /// element type without loading it: a shared cell definition (34) to its
  /// table, a view (98) to the named views, types 66 and 107 to the
  /// non-model elements; false (nothing done) for any other id.
  bool fileUnloadedNamedObject(const ZaDgElementId& id);
  /// The end of a file read: the models switch to the working unit the
  /// reader asks for afterwards.
  void loadingComplete(ZaDgDatabase* database, bool multiThreaded, bool partial);

  // Level tables of reference attachments.
  /// The level table kept for a reference attachment, or null.
  ZaSmartPtr<ZaDgLevelTable> getLevelTableForxRef(const ZaDgElementId& attachmentId) const;
  /// The level tables kept by attachment id.
  const std::map<ZaDgElementId, ZaSmartPtr<ZaDgLevelTable>>& referenceLevelTables() const {
    return m_referenceLevelTables;
  }
  /// The level tables of references read from the file whose attachment
  /// was not found yet.
  const ZaArray<ZaDgElementId>& unassignedLevelTables() const { return m_unassignedLevelTables; }
  /// The attachments of reference paths, cached while a file loads
  /// partially: the key is the path's handles in decimal joined by "_".
  void addPartialLoadingXRefPath(const ZaString& path, const ZaDgElementId& attachmentId) {
    m_partialLoadingXRefPaths[path] = attachmentId;
  }
  /// The cached attachment of a path, or null.
  ZaDgElementId getPartialLoadingXRefPath(const ZaString& path) const;
  void clearPartialLoadingXRefPaths() { m_partialLoadingXRefPaths.clear(); }
  bool hasCachedXRefPaths() const { return !m_partialLoadingXRefPaths.empty(); }

  // Dictionaries: a tree in memory, flat tables in the file.
  /// A new empty root dictionary in the dictionary collection; the header
  /// names it.
  void createRootDictionary();
  /// The dictionary tables read turn into the tree under the root named by
  /// the header; the shells of the tables used stay in the dictionary
  /// collection, everything else there moves to the non-model elements.
  void mergeDictionaryTablesToTree(ZaDgDatabase* database);
  /// The tree turns back into tables that take the handles they had;
  /// tables no longer used are erased.
  void splitDictionaryTreeToTables(ZaDgDatabase* database);
  void appendDictionariesToRoot(ZaDgDictionary* root, const ZaArray<ZaDgElementId>& recordIds,
                                ZaDgDatabase* database, std::set<ZaDgElementId>& consumed);
  void appendNodesToDictionary(ZaDgDictionary* dictionary, ZaDgDictionaryTable* table, ZaDgDatabase* database,
                               std::set<ZaDgElementId>& consumed);
  void splitComplexDictionary(ZaDgDictionary* dictionary, ZaDgDictionaryTableRecord* record,
                              ZaDgDatabase* database, std::map<ZaDgElementId, bool>& eraseFlags, bool erase);
  /// The dictionary tables read, then the root dictionary and the table
  /// shells; held from the database's construction on.
  ZaSmartPtr<ZaDgNonModelElementCollection>& dictionaryCollection() { return m_dictionaryCollection; }
  ZaArray<ZaDgElementId>& dictionaryElements() { return m_dictionaryCollection->collection()->ids(); }

  // Models and non-model elements: the id lists of the two model tables
  // and of the non-model element collection, in file order.
  ZaArray<ZaDgElementId>& models() { return m_modelTable->list()->ids(); }
  ZaArray<ZaDgElementId>& modelsExt() { return m_modelTableExt->list()->ids(); }
  /// The two model tables ("Dgn-Md" and "Dgn-Nd"), held from the
  /// database's construction on.
  ZaSmartPtr<ZaDgModelTable>& modelTable() { return m_modelTable; }
  ZaSmartPtr<ZaDgModelTable>& modelTableExt() { return m_modelTableExt; }
  ZaArray<ZaDgElementId>& nonModelElements() { return m_nonModelCollection->collection()->ids(); }
  /// The database's own collection of the non-model elements.
  ZaSmartPtr<ZaDgNonModelElementCollection>& nonModelCollection() { return m_nonModelCollection; }
  const ZaSmartPtr<ZaDgNonModelElementCollection>& nonModelCollection() const { return m_nonModelCollection; }
  const ZaArray<ZaDgElementId>& models() const { return m_modelTable->list()->ids(); }
  const ZaArray<ZaDgElementId>& modelsExt() const { return m_modelTableExt->list()->ids(); }
  const ZaArray<ZaDgElementId>& nonModelElements() const { return m_nonModelCollection->collection()->ids(); }

  // Plain state.
  ZaDgDesignFileHeaderData m_headerData;
  ZaDgSessionInformation m_sessionInformation;
  ZaDgDesignFileManifest m_manifest;
  /// The document properties, with their defaults until a file is read.
  ZaSmartPtr<ZaDgSummaryInformationImpl> m_summaryInformation;
  ZaSmartPtr<ZaDgDocumentSummaryInformationImpl> m_documentSummaryInformation;
  std::uint32_t m_stateFlags = 0x2;
  ZaDgElementId m_designFileHeaderId;
  ZaDgElementId m_colorTableId;
  /// The registered-application table read from the file (the database's
  /// own copy); null until a file gives one.
  ZaSmartPtr<ZaDgRegAppTable> m_regAppTable;
  /// The level table read from the file (the database's own copy).
  ZaSmartPtr<ZaDgLevelTable> m_levelTable;
  /// The font table (96/2) and the text style table (96/3) read from the
  /// file (the database's own copies).
  ZaSmartPtr<ZaDgTable> m_fontTable;
  ZaSmartPtr<ZaDgTable> m_textStyleTable;
  /// The line style table (linestyles/): the file's, else one made on first
  /// use.
  ZaSmartPtr<ZaDgTable> m_lineStyleTable;
  /// The level-mask index table read from the file (levels/).
  ZaSmartPtr<ZaDgTable> m_levelMaskIndexTable;
  /// The view group table and the named view table (views/), made on
  /// first use.
  ZaSmartPtr<ZaDgElement> m_viewGroupTable;
  ZaSmartPtr<ZaDgElement> m_namedViewTable;
  /// The shared cell definition table (elements/cells/), made on first use.
  ZaSmartPtr<ZaDgElement> m_sharedCellDefinitionTable;
  /// The auxiliary drawing data kept on the database (views/).
  ZaSmartPtr<ZaRxObject> m_auxData;
  ZaDgElementId m_environmentMapTableId;
  ZaDgElementId m_displayStyleTableId;
  /// The colours beyond the palette (colors/), from the header's true
  /// colour XAttribute.
  ZaDgExtendedColorTable m_extendedColorTable;
  ZaDgElementId m_rootDictionaryId;
  ZaDgElementId m_databaseStubId;
  ZaDgElementId m_referenceAttachmentDatabaseId;
  bool m_fileLoading = false;
  bool m_partialLoading = false;
  bool m_ecInstanceTracking = true;
  bool m_ecSchemaAudited = false;
  bool m_multiThreadedLoading = false;
  bool m_uniqueIdPriority = false;
  bool m_databaseErasing = false;
  /// Set while the dictionaries convert: opening for write keeps out of
  /// the transaction bookkeeping.
  bool m_skipTransactionRules = false;
  std::int32_t m_multiThreadedMode = 0;
  std::uint32_t m_originalMajorVersion = 8;
  std::uint32_t m_originalMinorVersion = 0;
  std::int32_t m_activeTransactions = 0;
  ZaString m_fileName;
  ZaDgHostAppServices* m_pHostServices = nullptr;
  ZaRxObjectPtr m_fileController;
  /// The registered reactors, not held.
  ZaArray<ZaDgDatabaseReactor*> m_reactors;

  // Plot and paper defaults.
  ZaString m_paperName{L"ISO_A4_(210.00_x_297.00_MM)"};
  bool m_printLineWeights = true;
  bool m_showPlotStyle = false;
  bool m_scalePlotStyleLineTypes = false;
  bool m_centered = false;
  double m_paperHeight = 297.0;
  double m_paperWidth = 210.0;
  std::int32_t m_plotRotation = 0;
  double m_marginTop = 20.0, m_marginBottom = 20.0, m_marginLeft = 7.5, m_marginRight = 7.5;
  bool m_useStandardScale = true;
  double m_standardScale = 1.0;
  double m_customScaleNumerator = 1.0, m_customScaleDenominator = 1.0;
  double m_plotWindow[4] = {0.0, 0.0, 100.0, 100.0};
  double m_plotOrigin[2] = {0.0, 0.0};
  std::int32_t m_plotPaperUnits = 1;
  std::int32_t m_plotType = 0;
  bool m_layoutDataFromSheetModel = false;

 private:
  ZaDbStub* addToTree(ZaDgDatabase* database, const ZaDbHandle& handle);
  void addChildren(ZaDgDatabase* database, ZaDgElement* parent, const std::vector<ZaDgElementPtr>& children);
  void fileNamedObject(const ZaDgElementId& id, ZaDgElement* element);
  /// One dictionary made from a record in place of it; null for another
  /// kind of element.
  ZaSmartPtr<ZaDgDictionary> dictionaryFromRecord(const ZaDgElementId& recordId, ZaDgDatabase* database,
                                                  ZaSmartPtr<ZaDgDictionaryTable>& childTable);
  void appendDictionary(ZaDgDictionary* parent, const ZaDgElementId& recordId, ZaDgDatabase* database,
                        std::set<ZaDgElementId>& consumed, bool belowRoot);
  /// The table record standing for one child dictionary, in its place.
  void recordFromDictionary(const ZaDgElementId& childId, ZaDgTable* table, ZaDgDatabase* database,
                            std::map<ZaDgElementId, bool>& eraseFlags, bool parentErased);
  /// A named object of type 96 that a table field or the dictionary
  /// collection takes; false for the non-model elements.
  bool fileTable(const ZaDgElementId& id, ZaDgElement* element);
  /// The file's own level table replaces the one held; one of a reference
  /// attachment is kept for its attachment, else stays unassigned.
  void fileLevelTable(const ZaDgElementId& id, ZaDgElement* element);
  bool fileFontOrStyleTable(ZaDgElement* element);
  /// After the models: the unassigned level tables whose attachment is
  /// known now are kept for it and leave the non-model elements.
  void bindUnassignedLevelTables(ZaDgDatabase* database);
  /// After the named objects: a header element for a file without one.
  void processXAttributes();

  ZaSmartPtr<ZaDgModelTable> m_modelTable;
  ZaSmartPtr<ZaDgModelTable> m_modelTableExt;
  ZaSmartPtr<ZaDgNonModelElementCollection> m_nonModelCollection;
  ZaSmartPtr<ZaDgNonModelElementCollection> m_dictionaryCollection;
  std::map<ZaDgElementId, ZaSmartPtr<ZaDgLevelTable>> m_referenceLevelTables;
  ZaArray<ZaDgElementId> m_unassignedLevelTables;
  std::map<ZaString, ZaDgElementId> m_partialLoadingXRefPaths;
  /// How deep the merge is below the root.
  std::uint32_t m_dictionaryDepth = 0;
  ZaMutexPool m_mutexPool;
  std::mutex m_lockListMutex;
  std::vector<ZaDbStub*> m_nonDbroLockList;
  ZaDgModel::WorkingUnit m_workingUnit = ZaDgModel::kWuUnitOfResolution;
  std::atomic<std::int32_t> m_undoDisabled{0};
  std::unique_ptr<ZaHandleTree> m_handleTree;
};
