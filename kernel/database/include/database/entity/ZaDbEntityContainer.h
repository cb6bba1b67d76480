// Ordered lists of entities that an object owns (a block's entities, a
// block reference's attributes, an old-style polyline's vertices), the
// sequence end that closes some of them, and the iterators over them.
#pragma once

#include <cstdint>
#include <vector>

#include "database/object/ZaCmColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaDbObjectId.h"

class ZaDbObjectImpl;
class ZaDbSequenceEnd;
class ZaAuditInfo;

/// Walks the entities of a container forwards or backwards, optionally
/// skipping erased ones. Made by ZaEntityContainer::newIterator; adding or
/// removing entities while iterating is not supported.
class ZaDbObjectIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectIterator);
  /// First (forward) or last item, then skips erased items when asked.
  virtual void start(bool forward = true, bool skipErased = true) = 0;
  virtual bool done() const = 0;
  /// The null id when done.
  virtual ZaDbObjectId objectId() const = 0;
  /// The current entity opened in `mode`; null when it does not open.
  virtual ZaSmartPtr<ZaDbEntity> entity(ZaDb::OpenMode mode = ZaDb::kForRead, bool openErased = false) = 0;
  /// One item on, then erased items skipped when asked; nothing when done.
  virtual void step(bool forward = true, bool skipErased = true) = 0;
  /// True when found; otherwise the iterator is done.
  virtual bool seek(const ZaDbObjectId& id) = 0;
  virtual bool seek(const ZaDbEntity* entity) = 0;
};

/// One entry of a container: the id of a database-resident entity, or an
/// in-memory entity on which the container holds a reference.
struct ZaDbContainerEntry {
  ZaDbStub* id = nullptr;
  ZaDbObject* object = nullptr;
  bool operator==(const ZaDbContainerEntry&) const = default;
};
using ZaDbContainerEntries = std::vector<ZaDbContainerEntry>;

/// The owned list and the switch between in-memory objects and ids. The
/// owner's implementation record derives from a container and answers
/// dbObjectImpl.
class ZaObjectContainer {
 public:
  /// A page size of 0 throws ZaError(eInvalidInput).
  explicit ZaObjectContainer(unsigned pageSize);
  /// Releases the in-memory entries.
  virtual ~ZaObjectContainer();
  ZaObjectContainer(const ZaObjectContainer&) = delete;
  ZaObjectContainer& operator=(const ZaObjectContainer&) = delete;

  virtual ZaDbObjectImpl* dbObjectImpl() const = 0;
  /// Turns the in-memory entries into database objects owned by the owner,
  /// in order; throws ZaError(eIllegalReplacement) for a list of another
  /// database.
  virtual void makeDBROList();

  int numEntries() const { return int(m_entries.size()); }
  bool isDBROContent() const { return m_dbroContent; }
  bool isDBROObject() const;
  bool isFullyLoaded() const { return m_firstPending.isNull(); }
  /// Releases the in-memory entries and marks the content resident.
  void freeNonDBROList();
  void clearEntityList();
  /// Makes `object` a member and returns its entry (not yet listed).
  ZaDbContainerEntry appendObject(ZaDbObject* object);
  const ZaDbContainerEntries& entries() const { return m_entries; }
  /// True for a null entry or a stub marked erased.
  static bool isDeleted(const ZaDbContainerEntry& entry);

 protected:
  ZaDbContainerEntries m_entries;
  ZaSmartPtr<ZaDbObjectIterator> m_walker;
  bool m_dbroContent = false;
  ZaDbObjectId m_firstPending;
  ZaDbObjectId m_lastPending;
};

/// A container of entities: class filter, insertion, removal, iteration,
/// the entity walk and property propagation to every sub-entity.
class ZaEntityContainer : public ZaObjectContainer {
 public:
  using ZaObjectContainer::ZaObjectContainer;

  virtual bool isValidSubentityClass(ZaRxClass* cls) const = 0;
  /// Null entity: ZaError(eNullObjectPointer); refused class:
  /// ZaError(eIllegalEntityType).
  virtual ZaDbContainerEntry appendEntity(ZaDbEntity* entity);
  ZaSmartPtr<ZaDbObjectIterator> newIterator(bool atBeginning = true, bool skipErased = true) const;
  /// Appends at the end; the id for a database-resident owner, else null.
  /// Throws ZaError(eNotInDatabase) when ids are listed but the owner is
  /// outside any database, and what appendObject throws.
  ZaDbObjectId append(ZaDbEntity* entity);
  /// Inserts right after `after` (the front when null).
  ZaDbObjectId insertAt(const ZaDbEntity* after, ZaDbEntity* entity);
  /// Removes the entry of `id`; false when absent.
  bool remove(const ZaDbObjectId& id);
  /// Removes the entry holding `entity` and hands its reference to the
  /// caller; false when absent.
  bool remove(const ZaDbEntity* entity);
  ZaDbObjectId removeLast();
  ZaDbObjectId firstSubEntId() const;
  /// The entity after `id` in the walk (the first for a null id), skipping
  /// erased ones; the null id at the end.
  virtual ZaDbObjectId entNext(const ZaDbObjectId& id);
  /// The position of `id` counting live entries before it; -1 when absent.
  int getEntityPosition(const ZaDbObjectId& id) const;
  void insertEntityAt(int position, const ZaDbObjectId& id);
  /// Replaces the content by clones of the other's live entities.
  void copyFrom(const ZaEntityContainer* other);
  void setIdsFrom(const ZaEntityContainer* other);
  /// The list as an undo record keeps it: the count (Int32), then each
  /// entry's id (soft pointers; in-memory entries go as null ids).
  void writePartialUndo(ZaDbDwgFiler* filer) const;
  /// Puts back a list that writePartialUndo wrote; the count is checked
  /// against the bytes left, null ids are dropped.
  void readPartialUndo(ZaDbDwgFiler* filer);

  /// The list part of the owner's DWG record (by filer type and version).
  /// Counts read are checked against the bytes left.
  void dwgOutFields(ZaDbDwgFiler* filer) const;
  void dwgInFields(ZaDbDwgFiler* filer);
  /// Writes the record of every live entry (file filers only).
  virtual void dxfOutFields(ZaDbDxfFiler* filer) const;
  void clearAc15List();
  /// Converts a pending R2000 list into entries (closeInput).
  void verifyContent(ZaAuditInfo* audit = nullptr);
  /// Walks the pending list from its first entity through the entities'
  /// next links into the entries, taking the links off. A chain that comes
  /// back to an entity already taken (damaged data) stops there. A walk
  /// that does not end at the recorded last entity is reported: with an
  /// audit it is repaired from the last entity backwards (message 760),
  /// without one as a host warning (eInvalidInput).
  void closeInput(ZaAuditInfo* audit = nullptr);
  /// The first and last pending ids as read; then loadAc15Content.
  void loadAc15List(ZaDbDwgFiler* filer);
  /// Leaves the conversion to the first use (verifyContent): the listed
  /// entities may be read after the owner.
  virtual void loadAc15Content(ZaDbDwgFiler* filer);
  /// The R2000 form: first and last live entry, and links put on each
  /// entity for its own record to write.
  void saveAc15List(ZaDbDwgFiler* filer) const;

  virtual void setSubentsColorIndex(std::uint16_t index);
  virtual void setSubentsColor(const ZaCmColor& color);
  virtual void setSubentsColorId(const ZaDbObjectId& id);
  virtual void setSubentsTransparency(const ZaCmTransparency& value);
  virtual void setSubentsLayer(const ZaDbObjectId& id);
  virtual void setSubentsLinetype(const ZaDbObjectId& id);
  virtual void setSubentsMaterial(const ZaDbObjectId& id);
  void setSubentsMaterialMapper(const ZaGiMapper* mapper);
  virtual void setSubentsVisualStyle(const ZaDbObjectId& id, ZaDbEntity::VisualStyleType type);
  virtual void setSubentsPlotStyleName(ZaDb::PlotStyleNameType type, const ZaDbObjectId& id);
  virtual void setSubentsLinetypeScale(double scale);
  virtual void setSubentsVisibility(ZaDb::Visibility value);
  virtual void setSubentsLineWeight(ZaDb::LineWeight weight);
  virtual void setSubentsPropertiesFrom(const ZaDbEntity* source);
  virtual void setSubentsDatabaseDefaults(ZaDbDatabase* db);

 protected:
  /// Runs `apply` on every entry opened for write, erased ones included.
  template <class F>
  void forEachSubent(F apply);
  void checkAppendState() const;
  ZaDbObjectId idOf(const ZaDbContainerEntry& entry) const;
  std::size_t positionAfter(const ZaDbEntity* after) const;
  void repairAc15List(ZaAuditInfo* audit, const ZaDbObjectId& foundLast);
};

/// A container closed by a sequence-end entity.
class ZaEntitySeqEndContainer : public ZaEntityContainer {
 public:
  using ZaEntityContainer::ZaEntityContainer;
  const ZaDbObjectId& getSeqEndId() const { return m_seqEndId; }
  ZaDbObjectId& seqEndId() { return m_seqEndId; }
  /// Null when there is none or it does not open (erased ones do not).
  ZaSmartPtr<ZaDbEntity> openSequenceEnd(ZaDb::OpenMode mode) const;
  /// The list part, then the sequence end (dropped by copy filers).
  void dwgOutFields(ZaDbDwgFiler* filer) const;
  void dwgInFields(ZaDbDwgFiler* filer);
  /// The entries' records, then the sequence end's (file filers only).
  void dxfOut(ZaDbDxfFiler* filer) const;
  virtual bool seqendShouldPresent() const { return true; }
  /// Finishes the entries after a chain of records was read from DXF
  /// (2D polylines give vertices read without widths their defaults).
  virtual void postProcessVertices() {}
  /// Creates the sequence end of a database-resident owner when missing;
  /// it takes the owner's properties.
  virtual void addSeqEndIfNotPresent();
  /// The sub-entities, then the sequence end, then the null id.
  ZaDbObjectId entNext(const ZaDbObjectId& id) override;

  void setSubentsColorIndex(std::uint16_t index) override;
  void setSubentsColor(const ZaCmColor& color) override;
  void setSubentsColorId(const ZaDbObjectId& id) override;
  void setSubentsTransparency(const ZaCmTransparency& value) override;
  void setSubentsLayer(const ZaDbObjectId& id) override;
  void setSubentsLinetype(const ZaDbObjectId& id) override;
  void setSubentsMaterial(const ZaDbObjectId& id) override;
  void setSubentsVisualStyle(const ZaDbObjectId& id, ZaDbEntity::VisualStyleType type) override;
  void setSubentsPlotStyleName(ZaDb::PlotStyleNameType type, const ZaDbObjectId& id) override;
  void setSubentsLinetypeScale(double scale) override;
  void setSubentsVisibility(ZaDb::Visibility value) override;
  void setSubentsLineWeight(ZaDb::LineWeight weight) override;
  void setSubentsPropertiesFrom(const ZaDbEntity* source) override;
  void setSubentsDatabaseDefaults(ZaDbDatabase* db) override;

 private:
  template <class F>
  void onSeqEnd(F apply);
  ZaDbObjectId m_seqEndId;
};

/// The marker entity that closes a list of attributes or vertices
/// ("SEQEND"); it has no data of its own.
class ZaDbSequenceEnd : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSequenceEnd);
  /// Erasing is refused (eCannotBeErasedByCaller): it goes with its owner.
  ZaResult subErase(bool erasing) override;
  /// The bag filer adds group -2 with the owner.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// eInvalidExtents: no geometry.
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
};
