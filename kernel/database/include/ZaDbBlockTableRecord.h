// The block record: a record of the block table with its base point,
// external-reference status, uniform-scaling demand and the owned
// entities, which it draws in block coordinates.
#pragma once

#include <vector>

#include "ZaDbEntityContainer.h"
#include "ZaDbSymbolTable.h"
#include "ZaGePoint3d.h"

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

  /// Adds a reference's id to the record's list once; false for a null
  /// record or id.
  static bool addReferenceId(ZaDbBlockTableRecordImpl* record, const ZaDbObjectId& refId);
  /// Whether the record's list holds the reference's id; with `add` a
  /// missing id is added (the record opened for write). False for a
  /// record that does not open.
  static bool verifyReferenceId(const ZaDbObjectId& recordId, const ZaDbObjectId& refId, bool add);
  /// Opens the record (erased allowed) and takes the id off its list.
  static void removeReferenceId(const ZaDbObjectId& recordId, const ZaDbObjectId& refId);

  /// The block references that insert this block.
  std::vector<ZaDbObjectId> m_references;
  ZaGePoint3d m_origin;
  /// The layout that shows this block (space blocks only).
  ZaDbObjectId m_layoutId;
  int m_xrefStatus = 0;
  std::uint8_t m_blockScaling = 0;
  bool m_fromExternalReference = false;
  /// Flag bits of the record base kept by blocks.
  enum BlockFlags : std::uint8_t { kAnonymous = 1, kHasAttributes = 2, kXref = 4, kOverlaid = 8 };
  /// State word bits: 0x0001 unresolved, 0x0002 unloaded.
  enum StateBits : std::uint16_t { kUnresolved = 1, kUnloaded = 2 };
  std::uint16_t m_state = 0;
  /// Whether the block's own extents are being computed (not filed).
  bool isExtentsReentered() const { return m_extentsInProgress; }
  mutable bool m_extentsInProgress = false;
  /// The name with index of an anonymous block, as files give it.
  ZaString m_keyName;
  ZaDbObjectId m_blockBeginId, m_blockEndId;
  ZaString m_comments, m_xrefPath;
  std::vector<std::uint8_t> m_preview;
  std::vector<ZaDbObjectId> m_nestedXrefs;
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
  /// 0 not an external reference, 1 resolved, above 3 not usable.
  int xrefStatus() const;
  void setXrefStatus(int status);
  bool isFromExternalReference() const;
  /// The layout that shows this block; null for blocks that are no space.
  ZaDbObjectId getLayoutId() const;
  void setLayoutId(const ZaDbObjectId& layoutId);
  /// Non-zero: references must scale uniformly.
  std::uint8_t blockScaling() const;
  void setBlockScaling(std::uint8_t scaling);
  /// False: references of the block are never exploded.
  bool explodable() const;
  void setExplodable(bool explodable);
  /// Appends `entity` (which must not be in another list) and returns its
  /// id (null while the block is outside any database).
  ZaDbObjectId appendZaDbEntity(ZaDbEntity* entity);
  ZaSmartPtr<ZaDbObjectIterator> newIterator(bool atBeginning = true, bool skipErased = true) const;
  /// The union of the live entities' extents; eInvalidExtents when none
  /// has any.
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  /// The ids of the references that insert the block.
  std::vector<ZaDbObjectId> getBlockReferenceIds() const;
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
  ZaDbObjectId blockBeginId() const;
  ZaDbObjectId blockEndId() const;
  ZaString comments() const;
  void setComments(const ZaString& text);
  ZaString pathName() const;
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

 protected:
  /// Blocks have no group 70 in their DXF record.
  bool writesDxfFlags() const override { return false; }
  /// Draws every live entity through the geometry's nested draw.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
};
