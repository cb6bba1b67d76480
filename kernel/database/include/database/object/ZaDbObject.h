// The base of every object a drawing database holds: identity, ownership,
// the open state with its access checks, closing, erasing, extended data
// and the helpers that name objects in messages.
#pragma once

#include <cstdint>

#include "runtime/gi/GiDrawable.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/base/ZaArray.h"
#include "database/object/ZaBinaryData.h"
#include "database/object/ZaDbObjectImpl.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbBaseHostAppServices;
class ZaResBuf;
class ZaDbDxfFiler;
class ZaDbDwgFiler;
class ZaDbObjectReactor;
class ZaAuditInfo;
class ZaDbXrecord;
class ZaDbIdMapping;
class ZaDbIdPair;
class ZaDbDictionary;

namespace ZaDb {
/// What cloning does with a record whose name is already taken.
enum DuplicateRecordCloning {
  kDrcNotApplicable = 0,
  kDrcIgnore = 1,
  kDrcReplace = 2,
  kDrcXrefMangleName = 3,
  kDrcMangleName = 4,
  kDrcUnmangleName = 5,
};
}  // namespace ZaDb

/// A database object. All state lives in its implementation record
/// (ZaDbObjectImpl); the reference count is the record's. A new object is
/// open for write; every reading accessor checks read access and every
/// setter write access, throwing ZaError(eNotOpenForRead) or
/// ZaError_WithId(eNotOpenForWrite) otherwise.
class ZaDbObject : public ZaGiDrawable {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObject);

  /// With a new record of its own.
  ZaDbObject();
  /// With a record made by a derived class; owns it.
  explicit ZaDbObject(ZaDbObjectImpl* impl);
  ~ZaDbObject() override;
  ZaDbObject(const ZaDbObject&) = delete;
  ZaDbObject& operator=(const ZaDbObject&) = delete;

  void addRef() override;
  /// The close: the last opener's release closes the object (downgradeOpen,
  /// then not open); the last reference deletes it.
  void release() override;
  int numRefs() const override;

  bool isPersistent() const override;
  ZaDbStub* id() const override;
  void setGsNode(ZaGsCache* gsNode) override;
  ZaGsCache* gsNode() const override;

  ZaDbObjectId objectId() const;
  ZaDbHandle getDbHandle() const;
  ZaDbDatabase* database() const;
  bool isDBRO() const;
  ZaDbObjectId ownerId() const;
  /// Throws ZaError(eNotInDatabase) for an object without an id; keeps the
  /// graphics-modified flag as it was.
  virtual void setOwnerId(const ZaDbObjectId& owner);
  bool isErased() const;
  bool isEraseStatusToggled() const;

  bool isNewObject() const { return m_pImpl->isNewObject(); }
  bool isModified() const { return m_pImpl->isModified(); }
  bool isReadEnabled() const { return m_pImpl->isReadEnabled(); }
  bool isWriteEnabled() const { return m_pImpl->isWriteEnabled(); }
  bool isNotifyEnabled() const { return m_pImpl->isNotifyEnabled(); }
  bool isModifiedXData() const { return m_pImpl->isModifiedXData(); }
  bool isReallyClosing() const { return m_pImpl->isReallyClosing(); }
  void disableUndoRecording(bool disable) { m_pImpl->disableUndoRecording(disable); }

  /// Throws ZaError(eNotOpenForRead) when not open for read. (A null object
  /// cannot be reached through a member call; callers check pointers.)
  void assertReadEnabled() const;
  /// Throws ZaError(eInvalidOpenState) without the notify flag.
  void assertNotifyEnabled() const;
  /// Throws ZaError_WithId(eNotOpenForWrite) when not open for write; marks a
  /// database-resident object modified when `recordModified`.
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
  /// From write back to read: subClose, then the write flag is cleared.
  void downgradeOpen();
  /// eNoDatabase without an id; eOk without change when already in that
  /// state; the result of subErase when it refuses.
  ZaResult erase(bool erasing = true);

  /// The extended data of one application, or of all for an empty name.
  ZaSmartPtr<ZaResBuf> xData(const ZaString& appName = ZaString()) const;
  /// Replaces the blocks of the applications the chain names; a block of
  /// 16384 bytes or more throws ZaError(eXdataSizeExceeded).
  virtual void setXData(const ZaResBuf* chain);
  bool hasXData(const ZaString& appName) const;
  /// Moves the geometric values of the extended data with the object.
  void xDataTransformBy(const ZaGeMatrix3d& m);

  /// The automation class id: the first applicable properties overrule
  /// answers, else subGetClassID; no class of this system provides one, so
  /// eNotImplementedYet with `out` untouched.
  ZaResult getClassID(void* out) const;
  virtual ZaResult subGetClassID(void* out) const;
  /// The class's version when its save-version override applies, else the
  /// filer's.
  virtual ZaDb::DwgVersion getObjectSaveVersion(const ZaDbFiler* filer, ZaDb::MaintReleaseVer* maint = nullptr) const;

  // The common object data: DWG carries the owner (soft pointer; hard for
  // wblock clones; nothing for copy filers; the undo filer's erase and
  // append flags first), the persistent reactors, the extension dictionary
  // and, from R2013, the data-storage flag; DXF writes the handle (group 5,
  // 105 for dimension styles), the "{ACAD_REACTORS" and "{ACAD_XDICTIONARY"
  // groups and the owner (330), and reads them up to the first subclass
  // marker (src/ZaDbObjectFiling.cpp).
  /// Reads the common data; checks write access first.
  virtual ZaResult dwgInFields(ZaDbDwgFiler* filer);
  /// Writes the common data; checks read access first.
  virtual ZaResult dwgOutFields(ZaDbDwgFiler* filer) const;
  virtual ZaResult dxfInFields(ZaDbDxfFiler* filer);
  virtual ZaResult dxfOutFields(ZaDbDxfFiler* filer) const;
  /// kDrcIgnore unless replaced.
  virtual ZaDb::DuplicateRecordCloning mergeStyle() const { return ZaDb::kDrcIgnore; }

  // ----- Reactors and notifications -----
  /// Adds a transient reactor unless listed; throws ZaError(eNotOpenForRead)
  /// when not open for read (as do the getters below).
  void addReactor(ZaDbObjectReactor* reactor) const;
  void removeReactor(ZaDbObjectReactor* reactor) const;
  ZaArray<ZaSmartPtr<ZaDbObjectReactor>> getTransientReactors() const;
  ZaArray<ZaDbObjectId> getPersistentReactors() const;
  bool hasPersistentReactor(const ZaDbObjectId& id) const;
  /// Adds the id unless listed (then the object is not marked modified);
  /// keeps the graphics-modified flag; writes undo code 13.
  virtual void addPersistentReactor(const ZaDbObjectId& id);
  /// Removes the id when listed; writes undo code 14.
  virtual void removePersistentReactor(const ZaDbObjectId& id);
  /// Announces the changes of this opening, in their fixed order (run by
  /// downgradeOpen while still open for write).
  virtual void xmitPropagateModify() const;
  virtual void recvPropagateModify(const ZaDbObject* subObject);
  /// Notices this object gets as a persistent reactor of others; empty.
  virtual void copied(const ZaDbObject*, const ZaDbObject*) {}
  virtual void erased(const ZaDbObject*, bool) {}
  virtual void goodbye(const ZaDbObject*) {}
  virtual void openedForModify(const ZaDbObject*) {}
  virtual void modified(const ZaDbObject*) {}
  virtual void subObjModified(const ZaDbObject*, const ZaDbObject*) {}
  virtual void modifyUndone(const ZaDbObject*) {}
  virtual void modifiedXData(const ZaDbObject*) {}
  virtual void unappended(const ZaDbObject*) {}
  virtual void reappended(const ZaDbObject*) {}
  virtual void objectClosed(const ZaDbObjectId&) {}
  virtual void modifiedGraphics(const ZaDbObject*) {}
  /// Opens the object again for write through its id (erased allowed);
  /// throws ZaError(eNotOpenForRead) when not open, or the open's error.
  void upgradeOpen();
  /// The filer receiving this object's undo records: null outside a
  /// database or while its undo recording is off. Throws
  /// ZaError(eNotOpenForWrite) when not open for write.
  ZaDbDwgFiler* undoFiler();
  /// Null for a plain object.
  virtual ZaGiDrawable* drawable() { return nullptr; }

  // ----- Filing and copying (ZaDbObjectFiling.cpp) -----
  /// The object with its extended data.
  void dwgOut(ZaDbDwgFiler* filer) const;
  void dwgIn(ZaDbDwgFiler* filer);
  /// One whole DXF record. Throws ZaError_WithId(eWasOpenForWrite) for a
  /// file save of an object still modified, and eDwgNeedsRecovery for a
  /// block begin, block end or sequence end written twice in one pass.
  virtual void dxfOut(ZaDbDxfFiler* filer) const;
  /// A result other than eOk of the field readers is returned and the
  /// extended data is not read.
  virtual ZaResult dxfIn(ZaDbDxfFiler* filer);
  virtual void dxfOutFields_R12(ZaDbDxfFiler*) const {}
  virtual ZaResult dxfInFields_R12(ZaDbDxfFiler*) { return eNotApplicable; }
  /// Copies an object of exactly this class; ZaError(eWrongObjectType)
  /// otherwise, eNullObjectPointer for null, eWrongDatabase across databases.
  void copyFrom(const ZaRxObject* source) override;
  /// As copyFrom, for a source of this class or a derived one.
  virtual void copyMeFrom(const ZaDbObject* source);

  // ----- Undo and identity (ZaDbObjectUndo.cpp) -----
  /// Plays one partial record back. Throws ZaError(eNotThatKindOfClass) for
  /// a class other than ZaDbObject's; codes above 15 are ignored.
  virtual void applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls);
  /// Gives this object's id, handle, reactors and (when asked) extended data
  /// and extension dictionary to `newObject`, which must not be in a
  /// database; ZaError(eIllegalReplacement) otherwise.
  void handOverTo(ZaDbObject* newObject, bool exchangeXData = true, bool exchangeExtDict = true);
  /// Exchanges the ids of this object and the object of `otherId` (and,
  /// when asked, their extended data and extension dictionaries). Throws
  /// ZaError(eNoDatabase) when the other does not open for write or either
  /// is outside a database, ZaError(eWrongDatabase) across databases.
  void swapIdWith(const ZaDbObjectId& otherId, bool swapXData = false, bool swapExtDict = false);
  virtual void subHandOverTo(ZaDbObject*) {}
  virtual void subSwapIdWith(const ZaDbObjectId&, bool, bool) {}

  // ----- Cloning (ZaDbObjectClone.cpp) -----
  /// A copy of this object in the mapping's destination, through the first
  /// applicable object overrule, else subDeepClone / subWblockClone. Null
  /// when the object was cloned or mapped already in this copy.
  ZaSmartPtr<ZaDbObject> deepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary = true) const;
  ZaSmartPtr<ZaDbObject> wblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary = true) const;
  /// A clone inside one database: ZaError(eNoDatabase) without destination,
  /// eWrongDatabase from another database than the destination.
  virtual ZaSmartPtr<ZaDbObject> subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const;
  /// A clone into the mapping's destination: eInvalidOwnerObject for an
  /// owner of a third database; an erased source leaves no clone.
  virtual ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const;
  /// Puts this clone into its translated owner; the base takes dictionary
  /// owners only (ZaError(eInvalidOwnerObject) otherwise).
  virtual void appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping);

  // ----- Fields (ZaDbObjectFields.cpp) -----
  // A resident object keeps its fields in the field dictionary of its
  // extension dictionary (its entries hard-owned); an object outside a
  // database keeps them in memory until it is added to one.
  /// A resident object: the field dictionary exists; else at least one field.
  bool hasFields() const;
  /// The field's id; null when none or when the field is not resident.
  ZaDbObjectId getField(const ZaString& name) const;
  ZaSmartPtr<ZaDbObject> getField(const ZaString& name, ZaDb::OpenMode mode) const;
  /// Stores `field` under `name` (replacing one of that name); a field
  /// outside the object's database is added to it. ZaError(eInvalidInput)
  /// for a null field. The field's id (null outside a database).
  virtual ZaDbObjectId setField(const ZaString& name, ZaDbObject* field);
  /// eInvalidInput for a null id; removing the last field removes the
  /// field dictionary's entry.
  virtual ZaResult removeField(const ZaDbObjectId& fieldId);
  /// The removed field's id, null when none.
  virtual ZaDbObjectId removeField(const ZaString& name);
  ZaDbObjectId getFieldDictionary() const;
  ZaSmartPtr<ZaDbDictionary> getFieldDictionary(ZaDb::OpenMode mode) const;

  // ----- Extension dictionary (ZaDbObjectExtDict.cpp) -----
  /// Creates (or revives and empties an erased) extension dictionary. Throws
  /// the bare ZaResult eNoDatabase outside a database, ZaError
  /// (eNotOpenForWrite) when one must be made and the object is read-only.
  void createExtensionDictionary();
  /// Null outside a database or when the dictionary is erased.
  ZaDbObjectId extensionDictionary() const;
  /// True when there is none (or after erasing an empty one); false when it
  /// still has entries.
  bool releaseExtensionDictionary();
  /// The xrecord under `name` in the extension dictionary (made when
  /// missing), open for write: a new one keeps its default merge style, an
  /// existing one takes `style`. Throws what creating or opening the
  /// dictionary throws.
  ZaSmartPtr<ZaDbXrecord> createXrecord(const ZaString& name, ZaDb::DuplicateRecordCloning style = ZaDb::kDrcIgnore);

  /// Runs the record's audit: open for write when the audit fixes (the
  /// modified mark is taken back when nothing needed fixing), else read.
  void audit(ZaAuditInfo* info);

  // ----- Binary data under names (ZaDbObjectBinaryData.cpp) -----
  /// Stores the bytes as an xrecord of 310 chunks (127 bytes each, the last
  /// holding the rest) under `key` in the extension dictionary.
  /// eInvalidInput for an empty key, eNoDatabase outside a database.
  ZaResult setBinaryData(const ZaString& key, const ZaBinaryData& bytes);
  /// The bytes under `key`; eOk and none when there are none.
  /// eInvalidInput for an empty key; errors met while reading are returned.
  ZaResult getBinaryData(const ZaString& key, ZaBinaryData& bytes) const;

  // ----- Conversion between file versions (ZaDbObjectConvert.cpp) -----
  /// An object that replaces this one in a file of `version`; null (and a
  /// null `replaceId`) when the object saves as itself.
  virtual ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                                  bool& exchangeXData);
  virtual ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                                  ZaDbObjectId& replaceId, bool& exchangeXData);
  /// Converts the object (and what replaces it) once per save pass.
  void convertForSave(ZaDb::DwgVersion version, ZaDb::SaveType saveType = ZaDb::kDwg);
  /// Converts the object back after loading, at most once (stub flag 0x800).
  virtual void composeForLoad(ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaAuditInfo* auditInfo);

  virtual ZaResult subOpen(ZaDb::OpenMode) { return eOk; }
  virtual void subClose() {}
  virtual ZaResult subErase(bool) { return eOk; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}

 private:
  friend class ZaDbSystemInternals;
  void sayGoodbye();
  /// The steps of the close, once the thread may run them.
  void releaseNow();
  /// Queues the object just closed for its database's pager, if any.
  void queueForPaging() const;
  bool isDatabaseItself() const;
  void clearSameOnDiskUpwards();
  bool mayEraseForGood() const;
  void eraseForGood();
  void announceUndo(bool erasedNow) const;
  void tellOwner() const;
  void endAnnouncement(ZaDb::OpenMode mode) const;
  void readOwnerFromDwg(ZaDbDwgFiler* filer);
  void restoreTransactionContext(ZaDbDwgFiler* filer);
  void readBraceGroup(ZaDbDxfFiler* filer, int idCode);
  void readBraceId(ZaDbDxfFiler* filer, int idCode, const ZaDbObjectId& id);
  bool checkWrittenOnce() const;
  void warnDuplicate() const;
  void copyHelper(const ZaDbObject* source);
  void translateIdsBack(ZaDbDwgFiler* filer);
  ZaDbObjectImpl* m_pImpl;
};

using ZaDbObjectPtr = ZaSmartPtr<ZaDbObject>;

/// Reaches the implementation record of any object.
class ZaDbSystemInternals {
 public:
  static ZaDbObjectImpl* getImpl(const ZaDbObject* object) { return object->m_pImpl; }
  /// Forgets the record without deleting it (its owner deleted it).
  static void forgetImpl(ZaDbObject* object) { object->m_pImpl = nullptr; }
};

/// "(" + the handle in hexadecimal + ")".
ZaString zaDbGetHandleName(const ZaDbHandle& handle);
/// "(0)" for a null id, else the handle name.
ZaString zaDbGetObjectIdName(const ZaDbObjectId& id);
/// The class name and the id name; "Null" for a null object.
ZaString zaDbGetObjectName(const ZaDbObject* object);
/// Message 549 of the host services ("$KV_AUDIT_GENERATED" by default).
ZaString zaDbGetPrefix(ZaDbBaseHostAppServices* services);
/// The prefix, "_" and the id name.
ZaString zaDbGenerateName(const ZaDbObjectId& id, ZaDbBaseHostAppServices* services);
/// The prefix, "_" and the number.
ZaString zaDbGenerateName(std::uint32_t number, ZaDbBaseHostAppServices* services);

/// Opens the object of `id` for write (as a result code, no throw); a proxy
/// is handed to the "KV_DbIO" module to become an object of its class again
/// when that module is there. The open's result otherwise.
ZaResult zadbResurrectMeNow(const ZaDbObjectId& id);
/// Drops the differential undo data of `object`; nothing while differential
/// undo is off.
void zadbDiscardChanges(ZaDbObject* object);

/// Starts a partial undo record of `cls`: the undo filer's own class
/// writer, the class's name as a string for other filers.
void zaDbWrUndoClass(ZaDbDwgFiler* filer, const ZaRxClass* cls);
/// Starts a partial undo record of id translation (code 10); the caller
/// appends the (from, to) pairs and a null id.
void wrObjectXlateUndo(ZaDbDwgFiler* filer);
/// The transaction and undo bookkeeping of a write access to a
/// database-resident object: joining the open transaction, the automatic
/// undo record and the undo-filer-enabled state (ZaDbTransactions.cpp).
void zaDbRecordWriteAccess(ZaDbObject* object, bool autoUndo, bool recordModified);
/// Tells the database's transaction reactors that two objects swapped ids.
void zaDbFireObjectIdSwapped(ZaDbDatabase* db, const ZaDbObject* object, const ZaDbObject* other);
/// Records the object's transaction numbers in the undo filer (code 9).
void zaDbSaveTransactionContext(ZaDbObject* object);
/// Reads what zaDbWrUndoClass wrote; null for an unknown class.
ZaRxClass* zaDbRdUndoClass(ZaDbDwgFiler* filer);

/// Checks read access on `object` and writes its extended data to DXF.
void zadbDxfOutXData(ZaDbDxfFiler* filer, const ZaDbObject* object);
