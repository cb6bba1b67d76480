// The implementation record behind every database object: reference count,
// id and database, transaction numbers, undo-disable counter, status flags,
// extension dictionary slot, reactors, extended data and graphics node.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"
#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/object/ZaXData.h"

class ZaDbObjectContextData;
class ZaDbObjectContextDataManager;
class ZaDbDatabase;
class ZaDbObject;
class ZaAuditInfo;

namespace ZaDb {
/// The kind of file a save writes.
enum SaveType { kDwg = 0, kDxf = 1, kDxb = 2 };
}  // namespace ZaDb
class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaGsCache;
class ZaResBuf;
class ZaObjectContainer;

/// All state of a database object; records of derived classes derive from
/// it. A new record is open for write, new and modified (flags 0x25208).
/// Bits 7 to 18 of the flags belong to one opening and are cleared when the
/// object is closed (setOpenMode(kNotOpen)).
class ZaDbObjectImpl {
 public:
  ZA_HEAP_OPERATORS()

  /// Status flag bits.
  enum Flags : std::uint32_t {
    kProxy = 0x1,
    kIdsInFlux = 0x2,
    kDiffUndoEnabled = 0x8,
    kDiffUndoSaved = 0x10,
    kHasDsData = 0x20,
    kSaveVersionOverride = 0x40,
    kModifiedGraphics = 0x80,
    kModifiedXData = 0x100,
    kNewObject = 0x200,
    kNotifyEnabled = 0x400,
    kNotifying = 0x800,
    kReadEnabled = 0x1000,
    kUndoing = 0x2000,
    kWriteEnabled = 0x4000,
    kErasedAtOpening = 0x8000,
    kTransactionResident = 0x10000,
    kModifiedItself = 0x20000,
    kUndoAppend = 0x40000,
  };
  static constexpr std::uint32_t kDefaultFlags = 0x25208;
  static constexpr std::uint32_t kPerOpeningFlags = 0x7FF80;
  /// The erased flag on an id's stub.
  static constexpr std::uint32_t kStubErased = 0x2;

  ZaDbObjectImpl() = default;
  /// Forgets the graphics node and frees the extended data and reactors.
  virtual ~ZaDbObjectImpl();
  ZaDbObjectImpl(const ZaDbObjectImpl&) = delete;
  ZaDbObjectImpl& operator=(const ZaDbObjectImpl&) = delete;

  /// True sets the modified-itself bit; false clears it and the
  /// extended-data-modified bit.
  virtual void setModified(bool value);
  /// Writes the extended data as 1001 groups and values.
  virtual void dxfOutXData(ZaDbDxfFiler* filer);
  /// True when there is extended data and the version is after AC1006.
  virtual bool hasXData(ZaDb::DwgVersion version, ZaDb::FilerType filerType) const;
  virtual bool subErasePermanently() { return true; }
  virtual ZaRxClass* saveAsClass(ZaRxClass* cls) const { return cls; }
  /// The class a proxy stands for; null for every other object.
  virtual ZaRxClass* proxyOriginalClass() const { return nullptr; }
  /// The extended data of one application (empty name: all) as a chain.
  virtual ZaSmartPtr<ZaResBuf> xData(const ZaString& appName, bool treatLayerNamesAsHandles) const;
  /// Stores the blocks of a chain; see zaXDataStore. Marks the extended
  /// data and the object modified unless the chain is null.
  virtual void setXData(const ZaResBuf* chain, bool treatLayerNamesAsHandles, std::uint16_t maxBlockBytes,
                        bool appAsId, bool throwOnOverflow);
  virtual void convertToSysCodePage() {}
  /// DXF groups the common reader does not know; ignored here.
  virtual ZaResult dxfReadData(ZaDbDxfFiler*, int /*groupCode*/) { return eOk; }
  virtual void adjustProxyForSave(ZaDbDxfFiler*) {}
  virtual bool isEntity() const { return false; }
  /// Reports (and, when the audit fixes, repairs) an extension dictionary
  /// that does not open as a dictionary and persistent reactors that do
  /// not open at all. Never throws on bad data.
  virtual void audit(ZaAuditInfo* info);
  /// The extended-data pass of the audit: each block's registered
  /// application, codes, huge reals and points, handles and braces;
  /// reported, and repaired when the audit fixes.
  virtual void auditXData(ZaAuditInfo* info);
  /// The list of owned objects the record keeps; null for most.
  virtual ZaObjectContainer* objectContainer() { return nullptr; }
  virtual bool isAnnotative() const { return false; }

  /// The common object data after the owner: persistent reactors, the
  /// extension dictionary and the data-storage flag.
  void dwgOutRefs(ZaDbDwgFiler* filer);
  void dwgInRefs(ZaDbDwgFiler* filer);
  /// The extended data in the DWG block of its filer.
  void dwgOutXData(ZaDbDwgFiler* filer);
  /// Reads the DWG block; throws what the filer throws.
  void dwgInXData(ZaDbDwgFiler* filer);
  /// Reads the DXF groups of the extended data (see zaXDataDxfIn) and marks
  /// the extended data and the object modified.
  void dxfInXData(ZaDbDxfFiler* filer, bool reset);

  bool hasFlag(std::uint32_t flag) const { return (m_flags & flag) != 0; }
  void setFlag(std::uint32_t flag, bool value) { m_flags = value ? m_flags | flag : m_flags & ~flag; }
  /// Sets the masked bits to those of `values`.
  void setFlags(std::uint32_t mask, std::uint32_t values) { m_flags = (m_flags & ~mask) | (values & mask); }
  std::uint32_t flags() const { return m_flags; }
  bool isModified() const { return hasFlag(kModifiedItself) || hasFlag(kModifiedGraphics); }
  bool isNewObject() const { return hasFlag(kNewObject); }
  bool isReadEnabled() const { return hasFlag(kReadEnabled); }
  bool isWriteEnabled() const { return hasFlag(kWriteEnabled); }
  bool isNotifyEnabled() const { return hasFlag(kNotifyEnabled); }
  bool isModifiedXData() const { return hasFlag(kModifiedXData); }
  void setModifiedXData(bool value) { setFlag(kModifiedXData, value); }

  const ZaDbObjectId& objectId() const { return m_id; }
  void setObjectId(const ZaDbObjectId& id) { m_id = id; }
  bool isDBRO() const { return !m_id.isNull(); }
  ZaDbDatabase* database() const { return m_pDatabase; }
  void setDatabase(ZaDbDatabase* database) { m_pDatabase = database; }
  /// The object in memory behind the id; null for a null id.
  ZaRxObject* getObject() const { return m_id.isNull() ? nullptr : static_cast<ZaDbStub*>(m_id)->object(); }
  /// The owner kept on the id's stub; null outside a database.
  ZaDbObjectId ownerId() const;
  /// Throws ZaError(eNotInDatabase) for an object without an id.
  void setOwnerId(const ZaDbObjectId& owner);
  /// Sets or clears the erased flag of the id's stub.
  void setErased(bool erased);
  bool isErased() const;
  bool isEraseStatusToggled() const { return isErased() != hasFlag(kErasedAtOpening); }

  /// Notify sets notify, write and read; write sets write and read; read
  /// sets read; not open clears the per-opening bits, sets both
  /// transaction numbers to -1 and the undo-disable counter to 0.
  void setOpenMode(ZaDb::OpenMode mode);
  ZaDb::OpenMode getOpenMode() const;

  int transSavedIn() const { return m_transSavedIn; }
  void setTransSavedIn(int n) { m_transSavedIn = n; }
  int transModifiedIn() const { return m_transModifiedIn; }
  void setTransModifiedIn(int n) { m_transModifiedIn = n; }
  /// Whether the object has joined a transaction (and stays open with it).
  bool isTransactionResident() const { return hasFlag(kTransactionResident); }
  void setTransactionResident(bool on) { setFlag(kTransactionResident, on); }
  bool isUndoRecordingDisabled() const { return hasFlag(kIdsInFlux) || m_undoDisable.load() != 0; }
  /// Counts nested disables; an enable while recording is on does nothing.
  void disableUndoRecording(bool disable);
  int undoDisableCount() const { return m_undoDisable.load(); }

  int refCount() const { return m_refCount.load(); }
  int addRef() { return ++m_refCount; }
  int decRef() { return --m_refCount; }
  /// The count is 2 for a database-resident object, 1 for another.
  bool isReallyClosing() const { return refCount() == (isDBRO() ? 2 : 1); }

  std::uint64_t getStreamOffset() const { return m_streamOffset; }
  void setStreamOffset(std::uint64_t offset) { m_streamOffset = offset; }
  std::uint64_t getStreamSize() const { return m_streamSize; }
  void setStreamSize(std::uint64_t size) { m_streamSize = size; }

  ZaXData* xDataHolder() const { return m_pXData.get(); }
  ZaGsCache* gsNode() const { return m_pGsNode; }
  void setGsNode(ZaGsCache* node) { m_pGsNode = node; }

  // ----- Reactors and notifications -----
  ZaArray<ZaDbObjectId>& persistentReactors() { return m_persistentReactors; }
  ZaArray<ZaSmartPtr<ZaDbObjectReactor>>& transientReactors() { return m_transientReactors; }
  /// Changes of a sub-object reach its owner here; nothing in the base.
  virtual void recvPropagateModify(ZaDbObject*, const ZaDbObject* /*subObject*/) {}
  /// Each tells the transient reactors (a snapshot, skipping those removed
  /// meanwhile), then every persistent reactor but the object itself,
  /// opened for notify; reactors that do not open are skipped. Exceptions of
  /// reactors pass to the caller.
  void fire_copied(const ZaDbObject* object, const ZaDbObject* newObject);
  void fire_erased(const ZaDbObject* object, bool erasing);
  /// Transient reactors only.
  void fire_goodbye(const ZaDbObject* object);
  void fire_openedForModify(const ZaDbObject* object);
  void fire_modified(const ZaDbObject* object);
  void fire_modifiedGraphics(const ZaDbObject* object);
  void fire_subObjModified(const ZaDbObject* object, const ZaDbObject* subObject);
  void fire_modifyUndone(const ZaDbObject* object);
  void fire_modifiedXData(const ZaDbObject* object);
  void fire_unappended(const ZaDbObject* object);
  void fire_reappended(const ZaDbObject* object);
  void fire_objectClosed(const ZaDbObjectId& id);
  /// Forward to the watcher's ZaDbEvalWatcherPE when its class has one.
  static void modified(ZaDbObject* watcher, const ZaDbObject* subject);
  static void openedForModify(ZaDbObject* watcher, const ZaDbObject* subject);

  // ----- Extension dictionary -----
  /// The run-time dictionary of an object outside a database (fields).
  ZaRxObject* transientExtDictionary() const { return m_extDictionary.get(); }
  void setTransientExtDictionary(ZaRxObject* dictionary) { m_extDictionary = dictionary; }
  /// Moves the fields kept in memory into the field dictionary of the now
  /// resident object (ZaDbObjectFields.cpp).
  void makeDBROFieldDictionary(ZaDbObject* object);
  /// The extension dictionary's id of a database-resident object.
  const ZaDbObjectId& extDictionaryId() const { return m_extDictionaryId; }
  void setExtDictionaryId(const ZaDbObjectId& id) { m_extDictionaryId = id; }
  /// The extension dictionary open for write, or null. A dictionary owned by
  /// another object is given back to this one, reported through `audit`
  /// (one error found and fixed) or, without one, as a host warning.
  ZaSmartPtr<ZaDbObject> safeXDictionary(ZaAuditInfo* audit);

  // ----- Context data of annotative objects -----
  /// The object's context data manager; null for objects without one.
  virtual ZaDbObjectContextDataManager* contextDataManager() const { return nullptr; }
  /// Takes the scale-dependent values of `data` (the previous default:
  /// `previous`); objects without context data keep theirs.
  virtual void copyFromContextData(ZaDbObject*, ZaDbObjectContextData*, ZaDbObjectContextData*) {}

  // ----- Conversion between file versions -----
  /// The object part of converting for an older file, once per save pass.
  virtual void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  /// Records the whole object for the undo that follows the save's write;
  /// a conversion that changes the object before its base part runs calls
  /// it first. Recording twice is harmless (undo keeps the first state).
  void recordBeforeConversion(ZaDbObject* object);
  /// Checks the extension dictionary link after loading; a link to a
  /// missing object or a non-dictionary is cleared.
  virtual void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  /// Calls the three-argument form; the audit is not passed on.
  virtual void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaAuditInfo*) {
    composeForLoad(object, saveType, version);
  }
  /// Whether a load that leaves the entities holding a list of
  /// sub-entities as read (DXF: their lists come whole from the file)
  /// still composes this one, whose composition does not touch its list.
  virtual bool composesDespiteItsList() const { return false; }
  /// Whether the extended data of "AcadAnnotative" (else of
  /// "AcadAnnotativeDecomposition") marks the object annotative.
  bool isAnnotativeByXdata() const;
  void decomposeExtensionDictionary(ZaDb::SaveType saveType, ZaDb::DwgVersion version);

  // ----- Partial undo records (see ZaDbObjectUndo.cpp) -----
  /// Code 0 when erasing, else 1; then int32 -1. A null filer writes nothing.
  void wrEraseUndo(ZaDbDwgFiler* filer, bool erasing);
  /// Code 2 when appended, else 3.
  void wrAppendUndo(ZaDbDwgFiler* filer, bool appended);
  /// Code 11.
  void wrSubObjModifiedUndo(ZaDbDwgFiler* filer);
  /// Code 12 and the extended data in DWG form.
  void wrXDataUndo(ZaDbDwgFiler* filer);
  /// Gives the identity of `oldObject` to `newObject` (see
  /// ZaDbObject::handOverTo). Throws ZaError(eIllegalReplacement) unless the
  /// old object is database-resident and the new one is not.
  static void handOverTo(ZaDbObject* oldObject, ZaDbObject* newObject, bool exchangeXData, bool exchangeExtDict,
                         bool updateSubObjectIds);
  /// The hand-over without the owner update of the new object's sub-objects.
  static void handOverIdentity(ZaDbObject* oldObject, ZaDbObject* newObject, bool exchangeXData,
                               bool exchangeExtDict, bool updateSubObjectIds);
  /// Takes id, database, transaction numbers and the new, undoing and
  /// erased-at-opening flags; `from` is left outside the database as new.
  void moveIdentityFrom(ZaDbObjectImpl& from);
  /// Exchanges the ids, and when asked the extended data and the extension
  /// dictionary ids, of two records.
  void swapWith(ZaDbObjectImpl& other, bool swapXData, bool swapExtDict);

 private:
  std::atomic<int> m_refCount{1};
  std::uint64_t m_streamOffset = 0;
  std::uint64_t m_streamSize = 0;
  ZaDbObjectId m_id;
  ZaDbDatabase* m_pDatabase = nullptr;
  int m_transSavedIn = 0;
  int m_transModifiedIn = 0;
  std::atomic<int> m_undoDisable{0};
  std::uint32_t m_flags = kDefaultFlags;
  ZaRxObjectPtr m_extDictionary;
  ZaDbObjectId m_extDictionaryId;
  ZaArray<ZaDbObjectId> m_persistentReactors;
  ZaArray<ZaSmartPtr<ZaDbObjectReactor>> m_transientReactors;
  std::unique_ptr<ZaXData> m_pXData;
  ZaGsCache* m_pGsNode = nullptr;
};
