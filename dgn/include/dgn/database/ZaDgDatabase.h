// The DGN database: one design file in memory. It is itself an element
// whose record is the database implementation; its own stub holds one
// reference to it, so the last outside release ends it.
#pragma once

#include <cstdint>

#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgElement.h"

class ZaDgColorTable;
class ZaDgDatabaseReactor;
class ZaDgDictionary;
class ZaDgFontTable;
class ZaDgHostAppServices;
class ZaDgTextStyleTable;
class ZaDgDisplayStyleTable;
class ZaDgLineStyleTable;
class ZaDgSharedCellDefinitionTable;
class ZaDgViewGroupTable;
class ZaDgNamedViewTable;
class ZaStreamBuf;

class ZaDgDatabase : public ZaDgElement {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDatabase);
  ZaDgDatabase();
  ~ZaDgDatabase() override;

  void addRef() override;
  /// Ends the database when only its own stub's reference is left.
  void release() override;
  int numRefs() const override;
  bool isPersistent() const override { return !dbImpl()->m_databaseStubId.isNull(); }
  ZaDbStub* id() const override { return dbImpl()->m_databaseStubId.stub(); }
  ZaDgElementId elementId() const override { return dbImpl()->m_databaseStubId; }
  ZaDgElementId ownerId() const override { return ZaDgElementId(); }
  void setOwnerId(const ZaDgElementId&) override {}

  /// The default content needs host services: eInvalidContext without.
  void initialize(bool withDefaults = true);
  void setAppServices(ZaDgHostAppServices* services) { dbImpl()->m_pHostServices = services; }
  ZaDgHostAppServices* appServices() const { return dbImpl()->m_pHostServices; }

  /// Reads a design file: V8 compound files here, every other file through
  /// the module "VN_Dgn7IO". The share mode is not used.
  void readFile(const ZaString& path, int shareMode = 32, bool partial = false);
  void readFromStream(ZaStreamBuf* stream, int shareMode = 32, bool partial = false);
  void setMultiThreadedMode(std::int32_t mode);
  std::int32_t multiThreadedMode() const { return dbImpl()->m_multiThreadedMode; }
  bool isMultiThreadedMode() const { return multiThreadedMode() != 0; }

  /// Adds an element under `handle` (0: the next free one) with its owner.
  /// Null for a null element or one already in this database.
  ZaDgElementId addZaDgElement(ZaDgElement* element, const ZaDgElementId& ownerId = ZaDgElementId(),
                               const ZaDbHandle& handle = ZaDbHandle());
  ZaDgElementId getElementId(const ZaDbHandle& handle) const;
  ZaDbHandle getHandseed() const { return dbImpl()->getNextAvailableHandle(); }
  ZaString getFilename() const { return dbImpl()->m_fileName; }
  void setFilename(const ZaString& name) { dbImpl()->m_fileName = name; }
  ZaDgElementId getReferenceAttachmentDatabaseId() const { return dbImpl()->m_referenceAttachmentDatabaseId; }
  void setReferenceAttachmentDatabaseId(const ZaDgElementId& id) { dbImpl()->m_referenceAttachmentDatabaseId = id; }
  std::uint32_t getOriginalFormat() const { return dbImpl()->m_headerData.getOriginalFormat(); }
  void setOriginalFormat(std::uint32_t format) { dbImpl()->m_headerData.setOriginalFormat(format); }
  /// The major version; the minor one through `minor` when given.
  std::uint32_t getOriginalFileVersion(std::uint32_t* minor = nullptr) const;
  std::int32_t numActiveTransactions() const { return dbImpl()->m_activeTransactions; }
  ZaDgElementId getDesignFileHeaderId() const { return dbImpl()->m_designFileHeaderId; }
  /// The colour table element read from the file; null when none.
  ZaDgElementId getColorTableId() const { return dbImpl()->m_colorTableId; }
  /// The colour table opened in `mode`; for write a database without one
  /// first gets one holding its current palette, for read then null
  /// (colors/ZaDgColorTable.cpp). A stored id of another class throws
  /// ZaError_NotThatKindOfClass.
  ZaSmartPtr<ZaDgColorTable> getColorTable(ZaDg::OpenMode mode = ZaDg::kForRead);
  /// The model tables of "Dgn-Md" and "Dgn-Nd" (held from construction on).
  ZaDgModelTablePtr getModelTable() const;
  ZaDgModelTablePtr getModelTableExt() const;
  /// The collection of the non-model elements that no table takes (held by
  /// the database from its construction on).
  ZaDgNonModelElementCollectionPtr getNonModelElementCollection() const;
  /// The registered-application table, opened in `mode`. For write a
  /// database without one first gets an empty one, added to it; for read
  /// then null (also when it does not open).
  ZaSmartPtr<ZaDgRegAppTable> getRegAppTable(ZaDg::OpenMode mode = ZaDg::kForRead) const;
  /// Adds a registered application of that name; false, adding nothing,
  /// when the table has one.
  bool newRegApp(const ZaString& name);
  /// The root dictionary opened in `mode`; for write a database without one
  /// first gets an empty one; null for read then.
  ZaSmartPtr<ZaDgDictionary> getDictionaryTable(ZaDg::OpenMode mode = ZaDg::kForRead);
  ZaDgElementId getDictionaryTableId() const { return dbImpl()->m_rootDictionaryId; }
  /// The level table read from the file, opened in `mode`; null when the
  /// file has none or it does not open.
  ZaSmartPtr<ZaDgLevelTable> getLevelTable(ZaDg::OpenMode mode = ZaDg::kForRead) const;
  /// The font table and the text style table read from the file, opened in
  /// `mode`; null when the file has none (fonts/ZaDgFontTable.cpp and
  /// database/ZaDgTextStyleTable.cpp).
  ZaSmartPtr<ZaDgFontTable> getFontTable(ZaDg::OpenMode mode = ZaDg::kForRead) const;
  ZaSmartPtr<ZaDgTextStyleTable> getTextStyleTable(ZaDg::OpenMode mode = ZaDg::kForRead) const;
  /// The display style table read from the file, opened in `mode`, with
  /// its records; null when the file has none (views/).
  ZaSmartPtr<ZaDgDisplayStyleTable> getDisplayStyleTable(ZaDg::OpenMode mode = ZaDg::kForRead) const;
  /// The line style table (linestyles/ZaDgLineStyleTable.cpp): the file's,
  /// else one with the built-in styles made on first use.
  ZaSmartPtr<ZaDgLineStyleTable> getLineStyleTable(ZaDg::OpenMode mode = ZaDg::kForRead) const;
  /// The shared cell definitions, made on first use
  /// (elements/cells/ZaDgSharedCellDefinitionTable.cpp).
  ZaSmartPtr<ZaDgSharedCellDefinitionTable> getSharedCellDefinitionTable() const;
  /// The view groups and the named views the database holds, whether or
  /// not they have an id yet (views/ZaDgViewTables.cpp); nothing is opened.
  ZaSmartPtr<ZaDgViewGroupTable> getViewGroupTable();
  ZaSmartPtr<ZaDgNamedViewTable> getNamedViewTable();
  /// The model whose entry id the header element names; null when none.
  ZaDgElementId getActiveModelId() const;
  /// Makes the model active (its entry id in the header), then a view group
  /// showing it (one made for it when `createViewGroup` is set and none
  /// shows it), and reports active property 1. A null id stores entry id 0
  /// and nothing else; an id that is no model throws ZaError(eInvalidInput)
  /// (views/ZaDgActiveViewGroup.cpp).
  void setActiveModelId(const ZaDgElementId& modelId, bool createViewGroup);
  /// The view group the header names as active; null when none.
  ZaDgElementId getActiveViewGroupId() const;
  /// Stores the group's handle in the header and reports active property
  /// 7; an id that is no view group throws ZaError(eInvalidInput).
  void setActiveViewGroupId(const ZaDgElementId& groupId);
  /// The first view group showing the active model; null when none.
  ZaDgElementId recommendActiveViewGroupId() const;
  /// The model the header data names as default. When it names none, the
  /// first model not erased becomes the default (stored, without undo or
  /// notice); null when there is no model.
  ZaDgElementId getDefaultModelId();
  /// Stores the model's entry id as the default; the open error of a null
  /// or erased id passes, another class throws ZaError_NotThatKindOfClass.
  bool setDefaultModelId(const ZaDgElementId& modelId);
  /// Tells each reactor that an active setting changed.
  void fireActivePropertyChanged(std::int32_t property) const;
  /// The header element's active level entry id; 0 without header.
  std::uint32_t getActiveLevelEntryId() const;

  // Reactors (database/ZaDgDatabaseReactors.cpp). The database keeps plain
  // pointers: a reactor is removed before it is destroyed.
  /// Appends the reactor (the same one may be registered twice).
  void addReactor(ZaDgDatabaseReactor* reactor) const;
  /// Removes its first registration; nothing when it is not registered.
  void removeReactor(ZaDgDatabaseReactor* reactor) const;
  /// The reactors in registration order (`reactors` emptied first).
  void getReactors(ZaArray<ZaDgDatabaseReactor*>& reactors) const;
  /// Tells each reactor registered now, while it still is, that the
  /// database changed; nothing while a load with worker threads runs.
  void fireModified() const;
  /// The design-file header's line-style scale; 0 without a header.
  double getLineStyleScale() const;
  /// Stores it in the header (nothing without one); a change of more than
  /// 1e-10 is reported through `modified`.
  void setLineStyleScale(double scale);

  ZaDgDatabaseImpl* dbImpl() const { return static_cast<ZaDgDatabaseImpl*>(m_pImpl); }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}

 private:
  void fireGoodbye();
  void completeRead(const ZaString& path, bool partial, bool notifyOpened);
};
using ZaDgDatabasePtr = ZaSmartPtr<ZaDgDatabase>;

/// The database an element or id belongs to, or null.
ZaDgDatabase* zadgDatabaseOf(ZaRxObject* database);
