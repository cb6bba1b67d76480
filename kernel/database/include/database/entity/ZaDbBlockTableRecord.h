// The block record: a record of the block table with its base point,
// external-reference status, uniform-scaling demand and the owned
// entities, which it draws in block coordinates.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "database/object/ZaBinaryData.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/filedeps/ZaFileDependency.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbFields.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaDbBlockBegin;
class ZaDbBlockChangeIteratorImpl;
class ZaDbBlockEnd;
class ZaDbBlockTableRecord;
class ZaDbIdMapping;
class ZaDbSortentsTable;
class ZaGeMatrix3d;

/// Which entities an extents computation of a block leaves out by the
/// state of their layer: 0x1 those on frozen layers, 0x2 those on layers
/// that are off (other bits are ignored; 0 checks nothing). Each layer is
/// opened once per computation (ZaDbBlockTableRecordExtents.cpp).
class ZaDbBTROptLayersCheck {
 public:
  enum Options : unsigned { kSkipFrozen = 0x1, kSkipOff = 0x2 };
  explicit ZaDbBTROptLayersCheck(unsigned options);
  /// True when any layer state is checked.
  bool needCheck() const { return m_needCheck; }
  /// Everything passes without a check; with one only entities do.
  bool check(const ZaDbObject* object);
  /// False for no entity; true when its layer is in none of the states
  /// checked (a layer that does not open counts as in none).
  bool check(const ZaDbEntity* entity);

 private:
  unsigned statusOf(const ZaDbObjectId& layerId) const;

  unsigned m_options;
  bool m_needCheck;
  std::map<ZaDbStub*, unsigned> m_cache;
  ZaDbObjectId m_lastLayer;
  unsigned m_lastStatus = 0;
};

/// Record of a block: the entity list and the block's settings.
class ZaDbBlockTableRecordImpl : public ZaDbSymbolTableRecordImpl, public ZaEntityContainer {
 public:
  ZaDbBlockTableRecordImpl() : ZaEntityContainer(16) {}
  ZaDbObjectImpl* dbObjectImpl() const override { return const_cast<ZaDbBlockTableRecordImpl*>(this); }
  ZaObjectContainer* objectContainer() override { return this; }
  /// Leaves the list pending until its first use; the loader reads the
  /// chain from the first entity on.
  void loadAc15Content(ZaDbDwgFiler* filer) override;
  /// Every entity may be owned by a block.
  bool isValidSubentityClass(ZaRxClass* cls) const override;
  /// Block names may begin with "*" (anonymous and space blocks).
  int verifyName(const ZaString& name, bool allowAsterisk) const override;
  using ZaDbSymbolTableRecordImpl::verifyName;
  /// Block records keep no dependence of their own to check.
  void verifyXrefDependence(ZaAuditInfo*) override {}

  /// Empties the record's entity list (open for write): the ids are
  /// dropped, entities held outside a database released; no entity is
  /// erased.
  static void clearContainer(ZaDbBlockTableRecord* record);
  /// Adds a reference's id to the record's list once (at its place in
  /// handle order when the list is sorted) and sets the reference-added
  /// mark; false for a null record or id. A database-resident record open
  /// for write records the addition for undo; nothing is recorded while
  /// the drawing loads (ZaDbBlockTableRecordUndo.cpp).
  static bool addReferenceId(ZaDbBlockTableRecordImpl* record, const ZaDbObjectId& refId);
  /// Whether the record's list holds the reference's id; with `add` a
  /// missing id is added (the record opened for write). False for a
  /// record that does not open.
  static bool verifyReferenceId(const ZaDbObjectId& recordId, const ZaDbObjectId& refId, bool add);
  /// Opens the record (erased allowed) and takes the id off its list.
  static void removeReferenceId(const ZaDbObjectId& recordId, const ZaDbObjectId& refId);
  /// Takes the first slot holding the id off the list (the list stays
  /// compact, so a sorted list stays sorted); nothing for a null record or
  /// id or an id not listed. A database-resident record open for write
  /// records the removal for undo (ZaDbBlockTableRecordUndo.cpp).
  static void removeReferenceId(ZaDbBlockTableRecord* record, const ZaDbObjectId& refId);
  /// Puts the list in handle order (null ids first) and keeps it so: later
  /// additions go to their place in that order.
  void sortReferenceIds();
  /// Whether the list holds any slot (null ids count), after reading the
  /// rest of a partially opened file of R14 or older, whose references
  /// register themselves as they load.
  static bool hasBlockReferenceIds(const ZaDbBlockTableRecord* record);
  /// With false also clears the reference-added mark.
  void setModified(bool value) override;

  /// Sets the key name of a paper-space block (the stored name stays) and
  /// records the former one for undo.
  static void renamePaperSpace(ZaDbBlockTableRecord* record, const ZaString& newName);
  /// Records the entity list as it is, so that undo gives a bind's changes
  /// to the list back.
  static void writeXrefBindUndo(ZaDbBlockTableRecord* record);
  /// From the block begin id: an attached external reference's first
  /// model-space entity, else the block's own first entity.
  ZaDbObjectId entNext(const ZaDbObjectId& id) override;

  /// Makes the references that insert the block (and the objects they own)
  /// point where `mapping` sends the ids they hold; for a dynamic block also
  /// the references of its anonymous representations
  /// (ZaDbBlockTableRecordXlate.cpp).
  static void translateReferences(ZaDbBlockTableRecord* record, ZaDbIdMapping& mapping);
  /// Pairs the entities of `record` with those of `other` in step (up to
  /// the first position where they do not match) and translates the
  /// references of `record` to the other block's entities.
  static void translateReferences(ZaDbBlockTableRecord* record, const ZaDbBlockTableRecord* other);
  /// Whether `m_references` holds the id, in constant time for the ids of
  /// the record's own drawing.
  bool holdsReference(const ZaDbObjectId& refId) const;
  /// Drops the lookup index after `m_references` was refilled as a whole.
  void forgetReferenceIndex() const { m_referenceIndexed = kStaleIndex; }

  /// Attaches the drawing an external reference names (null detaches it):
  /// an attached drawing gives the block its base point and insert units,
  /// takes the multi-threaded drawing mode over and marks the reference
  /// resolved; both clear the unresolved mark. The record need only be
  /// open for read (ZaDbBlockTableRecordXref.cpp).
  static void setXRefDatabase(const ZaDbBlockTableRecord* record, ZaDbDatabase* database);
  /// Loads the drawing of a reference or overlay block that was never
  /// processed (neither unloaded, unresolved, resolved nor missing its
  /// file) and gives the load's result; eOk for any other block. Drawing
  /// calls it, so a reference loads when it is first drawn (ZaDbXRefManLoad.cpp).
  static ZaResult verifyBlock(const ZaDbBlockTableRecord* record);
  /// The external-reference blocks the referenced drawing itself holds.
  static std::vector<ZaDbObjectId> getNestedXrefIds(const ZaDbBlockTableRecord* record);
  /// Appends the id (again when already listed).
  static void addNestedXrefId(ZaDbBlockTableRecord* record, const ZaDbObjectId& id);
  /// Takes the first equal id off the list, when there is one.
  static void removeNestedXrefId(ZaDbBlockTableRecord* record, const ZaDbObjectId& id);
  static void clearNestedXrefIds(ZaDbBlockTableRecord* record);

  /// Record flag 0x02: the block holds attribute definitions.
  bool hasAttributes() const { return testFlag(kHasAttributes); }
  void setHasAttributes(bool on) { setFlagBit(kHasAttributes, on); }
  bool isXRef() const { return testFlag(kXref); }
  void setXRef(bool on) { setFlagBit(kXref, on); }
  bool isOverlaid() const { return testFlag(kOverlaid); }
  void setOverlaid(bool on) { setFlagBit(kOverlaid, on); }
  bool isXrefResolved() const { return testFlag(kResolved); }
  void setXrefResolved(bool on) { setFlagBit(kResolved, on); }
  /// Record flag 0x10: the block comes from an external reference.
  bool isDependentOnXref() const { return testFlag(kDependent); }
  void setDependentOnXref(bool on) { setFlagBit(kDependent, on); }
  bool isXrefUnresolved() const { return hasState(kUnresolved); }
  void setXrefUnresolved(bool on) { setState(kUnresolved, on); }
  bool isXrefUnloaded() const { return hasState(kUnloaded); }
  void setXrefUnloaded(bool on) { setState(kUnloaded, on); }
  bool isXrefFileNotFound() const { return hasState(kFileNotFound); }
  void setXrefFileNotFound(bool on) { setState(kFileNotFound, on); }
  bool isBlockReferenceAdded() const { return hasState(kBlockReferenceAdded); }
  void setBlockReferenceAdded(bool on) { setState(kBlockReferenceAdded, on); }
  /// The block's draw-order table must be refreshed before its next use
  /// (set by appends and by reads).
  bool isSortentsNeedUpdate() const { return m_sortentsNeedUpdate; }
  void setSortentsNeedUpdate(bool on) { m_sortentsNeedUpdate = on; }
  /// The table given, or the one under the block's extension dictionary
  /// (not while loading): its entries derived from its draw order, which
  /// is emptied to be built again.
  void updateSortEntsTable(ZaDbSortentsTable* table);
  /// The collector of the block's changed entities for its indexes, null
  /// when the block has none; the record owns it. Setting one deletes the
  /// one before (ZaDbBlockTableRecordChanges.cpp).
  ZaDbBlockChangeIteratorImpl* blockChangeIterator() const { return m_changeIterator.get(); }
  void setBlockChangeIterator(ZaDbBlockChangeIteratorImpl* iterator);
  /// An owned entity reports a change: with bit 2 of the indexing mode and
  /// an index on the block, its id goes to the block's change iterator when
  /// there is one (none is made here).
  void recvPropagateModify(ZaDbObject* self, const ZaDbObject* subObject) override;
  bool hasState(std::uint16_t bit) const { return (m_state & bit) != 0; }
  void setState(std::uint16_t bit, bool on) { m_state = std::uint16_t(on ? m_state | bit : m_state & ~bit); }

  /// The block references that insert this block.
  std::vector<ZaDbObjectId> m_references;
  /// `m_references` is in handle order (kept while no full copy put an
  /// unsorted list back).
  bool m_referencesSorted = false;
  /// The stubs of `m_references`: a drawing with many inserts of one
  /// block looks each new reference up here, not along the whole list. It
  /// covers the first `m_referenceIndexed` entries ending in
  /// `m_referenceIndexedLast`, and is rebuilt when the list moved on.
  mutable std::unordered_set<const ZaDbStub*> m_referenceIndex;
  mutable std::size_t m_referenceIndexed = 0;
  mutable const ZaDbStub* m_referenceIndexedLast = nullptr;
  static constexpr std::size_t kStaleIndex = ~std::size_t(0);
  ZaGePoint3d m_origin;
  /// The layout that shows this block (space blocks only).
  ZaDbObjectId m_layoutId;
  std::uint8_t m_blockScaling = 0;
  /// Flag bits of the record base kept by blocks.
  enum BlockFlags : std::uint8_t { kAnonymous = 1, kHasAttributes = 2, kXref = 4, kOverlaid = 8 };
  /// State word bits of an external reference and the reference list.
  enum StateBits : std::uint16_t {
    kUnresolved = 1,
    kUnloaded = 2,
    kFileNotFound = 4,
    kBlockReferenceAdded = 0x10,
    kDrawReentered = 0x20
  };
  std::uint16_t m_state = 0;
  bool m_sortentsNeedUpdate = false;
  struct ChangeIteratorDeleter {
    void operator()(ZaDbBlockChangeIteratorImpl* iterator) const;
  };
  /// Not filed; goes with the record.
  std::unique_ptr<ZaDbBlockChangeIteratorImpl, ChangeIteratorDeleter> m_changeIterator;
  /// The drawing an external reference names, while it is attached.
  ZaSmartPtr<ZaDbDatabase> m_xrefDatabase;
  /// Whether the block's own extents are being computed (not filed).
  bool isExtentsReentered() const { return m_extentsInProgress; }
  mutable bool m_extentsInProgress = false;
  /// The union of the extents of the live entities that pass the layer
  /// check of `layerOptions`, relative to the base point; eInvalidExtents
  /// (the output empty) when none has any, and at once (the output
  /// untouched) while the block's extents are already being computed
  /// further up the call chain (ZaDbBlockTableRecordExtents.cpp).
  static ZaResult getGeomExtents(const ZaDbBlockTableRecord* record, ZaGeExtents3d& extents, unsigned layerOptions);
  /// The same with every entity measured in the system `m` (block
  /// references by their own best fit, other entities through a
  /// transformed copy unless `m` is the identity). The result is that of
  /// the last entity measured: when it failed, the output keeps what the
  /// entities before it gave, not moved by the base point.
  static ZaResult geomExtentsBestFit(const ZaDbBlockTableRecord* record, ZaGeExtents3d& extents,
                                     unsigned layerOptions, const ZaGeMatrix3d& m);
  /// The name with index of an anonymous block, as files give it.
  ZaString m_keyName;
  ZaDbObjectId m_blockBeginId, m_blockEndId;
  ZaString m_comments, m_xrefPath;
  /// The referenced drawing's entry in the drawing's file dependencies.
  ZaDb::FileDependency m_xrefDependency{ZaDbFileLiterals::FileDependency::kXRef};
  /// Brings the dependency to the path; `count` enters it in the manager
  /// of `db` (setters and file reads of references), otherwise it only
  /// counts as registered (copies and undo).
  void syncXrefDependency(ZaDbDatabase* db, bool count) {
    if (m_xrefPath != m_xrefDependency.fileName()) m_xrefDependency.setFileName(m_xrefPath, db, count);
  }
  std::vector<std::uint8_t> m_preview;
  std::vector<ZaDbObjectId> m_nestedXrefs;
  /// The drawings this reference read in the life of the process, reused
  /// by a later load of the same file (not filed).
  std::vector<ZaSmartPtr<ZaDbDatabase>> m_loadedDatabases;
  /// Set while the references nested in the attached drawing are loaded.
  bool m_loadingNested = false;
  /// Set while the block is detached (a cycle of nested references meets
  /// it once).
  bool m_detaching = false;
  std::int16_t m_insertUnits = 0;
  bool m_explodable = true;
  /// The name read from a file could not be split into a name and an index.
  bool m_needCorrection = true;
  /// Before a save of an older version: R12 DXF drops the space blocks;
  /// files before R2007 keep scaling, explodable and insert units in the
  /// "Edit" xrecord and the extended data (ZaDbBlockTableRecordConvert.cpp).
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// After loading an older version: the R12 space names, the dictionary
  /// entries of R14 and older files, the settings kept for older files.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbSymbolTableRecordImpl::composeForLoad;
  /// Splits an anonymous name into its stored part (`name`, cut) and the
  /// full name (`output`): "*U12" gives "*U", "*Paper_Space3" gives
  /// "*Paper_Space", a lone "*" becomes "*U". False when a name of a file
  /// newer than version code 16 has no index after its two characters.
  static bool verifyNameWithIndex(ZaString& name, ZaString& output, int version);
  /// An anonymous name of two characters ("*U", "*X", "*E" ...) with the
  /// record's item index in the table appended ("*U12"); any other name,
  /// one of a record the table does not hold and any name while the
  /// database is being read, as it is.
  ZaString keyInTable(const ZaString& name, const ZaDbSymbolTableImpl* table, int index) const override;
  /// An attached reference keeps its name; an overlay is renamed only when
  /// ignoring, mangling or unmangling; anonymous blocks take or lose "|REF".
  bool mangleName(ZaDbSymbolTableRecord* record, int cloneType, int mode, const ZaString& name, int counter,
                  const ZaString& xrefName) override;
  /// A nested reference merged also joins the nested references of the
  /// reference being loaded.
  bool mergeXrefTable(ZaDbIdPair& pair, ZaDbSymbolTable* table, ZaDbIdMapping& mapping,
                      ZaDbSymbolTableRecord* record) override;
  /// Gives a record named "*..." the name with index of record number
  /// `index` of `table` (`getNameWithIndex` of its name without index):
  /// "*U7" as record 3 becomes "*U3", a layout block "*Paper_Space7" "*Paper_Space3"; the
  /// spaces of the drawing keep their plain names. A name that keeps no
  /// index is cut to its kind ("*ABC" to "*A") when it is marked as
  /// needing correction, else left alone. The name is set without the
  /// table's checks: the table re-sorts its index afterwards.
  void adjustNameWithIndex(const ZaDbSymbolTableImpl* table, int index);
  /// The record number of item `position` of `table` (the item position
  /// itself in a table other than a block table; -1 for -1).
  static int recordNumberIn(const ZaDbSymbolTableImpl* table, int position);
  /// The name adjustNameWithIndex would give, the record left as it is.
  ZaString nameWithIndexAt(const ZaDbSymbolTableImpl* table, int index) const;
  static void adjustNameWithIndex(ZaDbBlockTableRecord* record, const ZaDbSymbolTableImpl* table, int index);
  /// `name` followed by the record's number in its block table (`table`,
  /// else the owner's; `index` -1 looks it up): its place among the items
  /// without the drawing's model space and current paper space, as files
  /// number blocks; `name` itself for a record
  /// outside a block table, one the table does not hold, and the model-
  /// and paper-space blocks.
  void getNameWithIndex(const ZaString& name, ZaString& output, const ZaDbSymbolTableImpl* table, int index) const;
  /// After a load: a dynamic block definition saved as an anonymous block
  /// takes back the true name its extended data keeps (unless `table`
  /// already has a record of it); a named definition whose true name is
  /// another keeps its present name there instead
  /// (ZaDbBlockTableRecordDynamic.cpp).
  void restoreDynamicBlockName(ZaDbBlockTableRecord* record, const ZaDbSymbolTable* table);
  /// The annotative extended data of the block, or for an anonymous block
  /// of a database that of the block its representation tag names
  /// (ZaDbBlockTableRecordAnnotative.cpp).
  bool isAnnotative() const override;
  /// Set while the block is being drawn or measured further up the call
  /// chain; a block that contains itself stops there.
  mutable bool m_inUse = false;
};

/// A block definition: a named list of entities around a base point.
class ZaDbBlockTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBlockTableRecord);
  ZaDbBlockTableRecord();

  ZaGePoint3d origin() const;
  void setOrigin(const ZaGePoint3d& origin);
  /// 0 not an external reference, 1 resolved, 2 unloaded, 3 unreferenced,
  /// 4 file not found, 5 unresolved; decided from the record's marks in
  /// that order of precedence (unloaded before resolved).
  int xrefStatus() const;
  /// Sets the marks that make `xrefStatus` answer `status` (0 clears the
  /// external-reference mark); for tools and tests that set a state up.
  void setXrefStatus(int status);
  /// Record flag 0x04.
  bool isFromExternalReference() const;
  /// Record flag 0x08.
  bool isFromOverlayReference() const;
  void setIsFromOverlayReference(bool overlay);
  /// The attached drawing of an external reference; null while none is
  /// attached (the flag changes nothing).
  ZaDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
  bool isUnloaded() const;
  void setIsUnloaded(bool unloaded);
  /// The layout that shows this block; null for blocks that are no space.
  ZaDbObjectId getLayoutId() const;
  void setLayoutId(const ZaDbObjectId& layoutId);
  /// True when a layout shows this block (its layout id is set).
  bool isLayout() const;
  /// Non-zero: references must scale uniformly.
  std::uint8_t blockScaling() const;
  void setBlockScaling(std::uint8_t scaling);
  /// False: references of the block are never exploded.
  bool explodable() const;
  void setExplodable(bool explodable);
  /// The units code of the block (the codes of INSUNITS).
  ZaDb::UnitsValue blockInsertUnits() const;
  void setBlockInsertUnits(ZaDb::UnitsValue units);
  /// Whether the block carries preview icon bytes; the getter and setter
  /// copy them whole.
  bool hasPreviewIcon() const;
  void getPreviewIcon(ZaBinaryData& icon) const;
  void setPreviewIcon(const ZaBinaryData& icon);
  /// Record flag 0x02: set by appending an attribute definition, kept by
  /// appending anything else.
  bool hasAttributeDefinitions() const;
  /// Appends `entity` (which must not be in another list) and returns its
  /// id (null while the block is outside any database).
  ZaDbObjectId appendZaDbEntity(ZaDbEntity* entity);
  /// Takes the entities `ids` over from other blocks of the drawing (ids
  /// already here are left out), with one undo record. Refuses without a
  /// change: eMustFirstAddBlockToDb outside a drawing, eNotAnEntity,
  /// eNotOpenForWrite, eNoDatabase, eWrongDatabase, eIllegalEntityType for a
  /// viewport or block marker, eNotInBlock for an owner that is no block.
  virtual ZaResult assumeOwnershipOf(ZaArray<ZaDbObjectId> ids);
  /// The block's own undo records: appends, renames, the reference list and
  /// the entity list of a bind (ZaDbBlockTableRecordUndo.cpp); any other
  /// class goes to the object's records, unknown codes are ignored.
  void applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) override;
  /// The entities of the block; an attached external reference walks the
  /// model space of its drawing.
  ZaSmartPtr<ZaDbObjectIterator> newIterator(bool atBeginning = true, bool skipErased = true,
                                             bool sorted = false) const;
  /// The draw-order table of the block, opened for write and refreshed
  /// when the block is flagged; with `create` (the block open for write)
  /// made when missing; null when there is none.
  ZaSmartPtr<ZaDbSortentsTable> getSortentsTable(bool create = false);
  /// The same opened for read, never made (what a draw-order walk uses).
  ZaSmartPtr<ZaDbSortentsTable> sortentsTableForRead() const;
  /// The union of the live entities' extents, relative to the base point
  /// (a reference's block transform places them); eInvalidExtents when
  /// none has any.
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  /// The entities' extents measured in the system `m` (see the
  /// implementation's best fit), relative to the base point.
  ZaResult geomExtentsBestFit(ZaGeExtents3d& extents, const ZaGeMatrix3d& m) const;
  /// The live references that insert the block, in list order; with
  /// `directOnly` false also those of every block that contains one,
  /// directly or further down, each block walked once. `forceValidity`
  /// first reads the objects still on disk (ZaError(eNoDatabase) outside
  /// a database).
  std::vector<ZaDbObjectId> getBlockReferenceIds(bool directOnly = true, bool forceValidity = false) const;
  /// The references of the list that are erased (null slots left out).
  std::vector<ZaDbObjectId> getErasedBlockReferenceIds() const;
  /// Counts the annotative entities and the references to annotative
  /// blocks; unless `countOnly`, those references are exploded into the
  /// block and erased and those entities made plain. The last flag has no
  /// effect (ZaDbBlockTableRecordAnnotative.cpp).
  void postProcessAnnotativeBTR(int& count, bool countOnly = false, bool unused = false);
  /// Adds the current annotation scale to every reference of the list and
  /// sets their scale factors to that scale's value (`scale`) or to 1.
  void addAnnoScalestoBlkRefs(bool scale);
  /// Name (group 2), insert units (70), the nested references of the
  /// "{BLKREFS" group (332; 331 is skipped), explodable (280), scaling
  /// (281), preview chunks (310) and layout (340).
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  /// After R14 the layout, preview and references; after R2004 the insert
  /// units, explodable and scaling.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// Flags, block begin and end, the entity list (none for external
  /// references in files), base point and path; from R2004 on the
  /// reference entries, layout, comments and preview; from R2007 on the
  /// insert units, explodable and scaling. Counts read are checked
  /// against the bytes left.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Copies a block of exactly this class: the record's fields as a copy
  /// filer carries them, then clones of the source's live entities in
  /// place of this block's own (which are not erased). Throws what
  /// ZaDbObject::copyFrom throws (ZaDbBlockTableRecordCopy.cpp).
  void copyFrom(const ZaRxObject* source) override;
  /// Swapping ids with another block, the two also exchange their
  /// reference lists whole: a list stays with the id that its references
  /// insert.
  void subSwapIdWith(const ZaDbObjectId& otherId, bool swapXData, bool swapExtDict) override;
  /// Null when the block was mapped instead of copied: onto the dead-end
  /// block for an overlay met while a reference is loaded, onto its
  /// namesake in the destination for a reference, or for a named block
  /// whose clashes are ignored (its entities then map onto the namesake's
  /// one for one when their classes match in order). Otherwise the
  /// record's clone; a resolved reference's clone is unresolved again
  /// (ZaDbBlockTableRecordWblock.cpp).
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  /// The reference's file dependency counts while the record lives.
  void subClose() override;
  ZaResult subErase(bool erasing) override;
  ZaDbObjectId blockBeginId() const;
  ZaDbObjectId blockEndId() const;
  /// The begin or end marker opened in `mode`: created (owned by this
  /// record, which is made writable for it) when the record has none yet;
  /// null for a record outside a database or an erased marker;
  /// ZaError_NotThatKindOfClass when the id names an object of another
  /// class (ZaDbBlockTableRecordMarkers.cpp).
  ZaSmartPtr<ZaDbBlockBegin> openBlockBegin(ZaDb::OpenMode mode);
  ZaSmartPtr<ZaDbBlockEnd> openBlockEnd(ZaDb::OpenMode mode);
  ZaString comments() const;
  void setComments(const ZaString& text);
  ZaString pathName() const;
  /// A path other than the current one clears the file-not-found mark.
  void setPathName(const ZaString& path);
  bool isAnonymous() const;
  /// The name read from a file of `version`: ZaError(eEmptyRecordName) for
  /// an empty name; the name is kept whole (stored and key name) and the
  /// need-correction mark tells whether it splits into name and index.
  void setNameFromDXF(const ZaString& name, int version);
  /// Renames the record: a name beginning with "*" other than a space
  /// block's marks it anonymous (any other clears the mark); an anonymous
  /// name of two characters takes the record's index in its table.
  void setName(const ZaString& name);
  ZaDbBlockTableRecordImpl* blockImpl() const {
    return static_cast<ZaDbBlockTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }
  /// The DWG fields after the symbol-table part, in stream order. The key
  /// name (filers other than files), the unloaded state, the entity list or
  /// the external reference's part, the references and the preview are
  /// hooks: what they file depends on the filer.
  template <class Self, class V>
  static void dwgFields(Self& r, V& v);
  /// The DXF groups after the symbol-table part, in group order (not the
  /// DWG one: the preview comes before the references, the comments are
  /// not carried). The name, the begin marker, the preview chunks and the
  /// "{BLKREFS" group are hooks.
  template <class Self, class V>
  static void dxfFields(Self& r, V& v);

 protected:
  /// Blocks have no group 70 in their DXF record.
  bool writesDxfFlags() const override { return false; }
  /// Draws every live entity through the geometry's nested draw, once per
  /// nesting: a block drawn again inside its own draw draws nothing.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// The object's flags and 2: the block draws through its entities'
  /// nested draws.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
};

namespace ZaDbBlockTableRecordFields {
inline constexpr ZaDbFieldDecl kKeyName{"keyName"};
inline constexpr ZaDbFieldDecl kAnonymousBit{"anonymous"};
inline constexpr ZaDbFieldDecl kHasAttributesBit{"hasAttributes"};
inline constexpr ZaDbFieldDecl kXrefBit{"xref"};
inline constexpr ZaDbFieldDecl kOverlaidBit{"overlaid"};
inline constexpr ZaDbFieldDecl kUnloaded{"unloaded", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kBlockBegin{"blockBegin", 360};
inline constexpr ZaDbFieldDecl kEntities{"entities"};
inline constexpr ZaDbFieldDecl kBlockEnd{"blockEnd"};
inline constexpr ZaDbFieldDecl kOrigin{"origin"};
inline constexpr ZaDbFieldDecl kXrefPath{"xrefPath"};
inline constexpr ZaDbFieldDecl kReferences{"references", 102, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kLayout = zaDbDxfAlways({"layout", 340, 0.0, ZaDb::kDHL_1500});
inline constexpr ZaDbFieldDecl kComments{"comments", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kPreview{"preview", 310, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kInsertUnits = zaDbDxfAlways({"insertUnits", 70, 0.0, ZaDb::kDHL_2100a});
inline constexpr ZaDbFieldDecl kExplodable = zaDbDxfAlways({"explodable", 280, 1.0, ZaDb::kDHL_2100a});
inline constexpr ZaDbFieldDecl kBlockScaling = zaDbDxfAlways({"blockScaling", 281, 0.0, ZaDb::kDHL_2100a});
// The DXF record's own hooks: the name, read here (the symbol-table part
// writes it), and the begin marker, written for bag filers alone.
inline constexpr ZaDbFieldDecl kDxfName{"name", 2};
inline constexpr ZaDbFieldDecl kDxfBlockBegin{"blockBegin", 360, 0.0, ZaDb::kDHL_1500};
}  // namespace ZaDbBlockTableRecordFields

template <class Self, class V>
void ZaDbBlockTableRecord::dwgFields(Self& r, V& v) {
  using namespace ZaDbBlockTableRecordFields;
  using Impl = ZaDbBlockTableRecordImpl;
  Impl* impl = r.blockImpl();
  v.hook(kKeyName);
  v.bit(kAnonymousBit, impl->m_flags, Impl::kAnonymous);
  v.bit(kHasAttributesBit, impl->m_flags, Impl::kHasAttributes);
  v.bit(kXrefBit, impl->m_flags, Impl::kXref);
  v.bit(kOverlaidBit, impl->m_flags, Impl::kOverlaid);
  v.hook(kUnloaded);
  v.hardOwnership(kBlockBegin, impl->m_blockBeginId);
  v.hook(kEntities);
  v.hardOwnership(kBlockEnd, impl->m_blockEndId);
  v.point(kOrigin, impl->m_origin);
  v.string(kXrefPath, impl->m_xrefPath);
  v.hook(kReferences);
  v.hardPointer(kLayout, impl->m_layoutId);
  v.string(kComments, impl->m_comments);
  v.hook(kPreview);
  v.i16(kInsertUnits, impl->m_insertUnits);
  v.boolean(kExplodable, impl->m_explodable);
  v.u8(kBlockScaling, impl->m_blockScaling);
}

template <class Self, class V>
void ZaDbBlockTableRecord::dxfFields(Self& r, V& v) {
  using namespace ZaDbBlockTableRecordFields;
  ZaDbBlockTableRecordImpl* impl = r.blockImpl();
  v.hook(kDxfName);
  v.hook(kDxfBlockBegin);
  v.hardPointer(kLayout, impl->m_layoutId);
  v.hook(kPreview);
  v.hook(kReferences);
  v.i16(kInsertUnits, impl->m_insertUnits);
  // The group carries the flag as a byte.
  std::uint8_t explodable = impl->m_explodable ? 1 : 0;
  v.u8(kExplodable, explodable);
  if constexpr (!std::is_const_v<Self>) impl->m_explodable = explodable != 0;
  v.u8(kBlockScaling, impl->m_blockScaling);
}

/// Whether `object` is a dynamic block definition: its extension
/// dictionary holds the block's graph and it carries a true name
/// (ZaDbBlockTableRecordDynamic.cpp).
bool zadbIsBlockDynamic(const ZaDbObject* object);
/// Appends to `ids`, in block table order, the live anonymous blocks whose
/// representation tag names the block `blockId` (third item, a handle).
/// Nothing for an invalid id; the block table's opening error is raised.
void zadbGetAnonymousBlockIds(const ZaDbObjectId& blockId, ZaArray<ZaDbObjectId>& ids);

class ZaDbBlockRefXlateFiler;
/// Adds to `mapping` the pairs of entities of `first` and `second` met in
/// step from their first entities (erased ones included): each pair of the
/// same class, not cloned, owner translated, not primary. The walk stops
/// where exactly one of the two does not open, where the classes differ, or
/// where either block ends; pairs where neither opens are passed over.
void collectTranslationMap(ZaDbIdMapping& mapping, const ZaDbBlockTableRecord* first,
                           const ZaDbBlockTableRecord* second);
/// Translates the direct references of `record` that open for write, then
/// every object they own as the filer meets it; objects that do not open
/// for write are passed over.
void translateLocalReferences(const ZaDbBlockTableRecord* record, ZaDbBlockRefXlateFiler& filer);

namespace zadb_blockrecord {
/// `entity` is an attribute definition (by the registered class of that
/// name, so the entities library need not be linked).
bool isAttributeDefinition(const ZaDbEntity* entity);
}  // namespace zadb_blockrecord

class ZaGsModel;
/// Moves `entity` from the block `from` to the block `to` in the graphics
/// models: the old model (of `from`'s node, else of the entity's) hears of
/// the erase, `model` (or the old one) of the addition.
void zadbMoveEntToGsModel(ZaDbEntity* entity, const ZaDbObjectId& from, const ZaDbObjectId& to, ZaGsModel* model);
/// The model that draws `object` through its graphics node; null without
/// one.
ZaGsModel* zadbGsModelOfNode(const ZaDbObject* object);
