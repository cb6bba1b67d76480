// The root of every filer of drawing objects: status, database, target file
// version and the controller of the load or save, with the filer types and
// file version codes that objects test while filing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaResult.h"
#include "runtime/io/ZaStreamBuf.h"

class ZaDbDatabase;
class ZaDbHostAppServices;
class ZaAuditInfo;
class ZaDbFilerController;
class ZaDbObjectId;

namespace ZaDb {
/// What a filer is used for; every type but kFileFiler files in memory.
enum FilerType {
  /// The layer state exchange file's filer (layers and linetypes by name).
  kLayerStateFileFiler = -1,
  kFileFiler = 0,
  kCopyFiler = 1,
  kUndoFiler = 2,
  kBagFiler = 3,
  kIdXlateFiler = 4,
  kPageFiler = 5,
  kDeepCloneFiler = 6,
  kIdFiler = 7,
  kPurgeFiler = 8,
  kWblockCloneFiler = 9,
};

/// File versions, compared by their codes; the string of each code is
/// given by DwgVersionToStr (ZaDbDwgVersion.h).
enum DwgVersion {
  kDHL_MC0_0 = 0,
  kDHL_AC1_2 = 1,
  kDHL_AC1_40 = 2,
  kDHL_AC1_50 = 3,
  kDHL_AC2_20 = 4,
  kDHL_AC2_10 = 5,
  kDHL_AC2_21 = 6,
  kDHL_AC2_22 = 7,
  kDHL_1001 = 8,
  kDHL_1002 = 9,
  kDHL_1003 = 10,
  kDHL_1004 = 11,
  kDHL_1005 = 12,
  kDHL_1006 = 13,
  kDHL_1007 = 14,
  kDHL_1008 = 15,
  kDHL_1009 = 16,
  kDHL_1010 = 17,
  kDHL_1011 = 18,
  kDHL_1012 = 19,
  kDHL_1013 = 20,
  kDHL_1014 = 21,
  kDHL_1500 = 22,
  kDHL_1015 = 23,
  kDHL_1800a = 24,
  kDHL_1800 = 25,
  kDHL_2100a = 26,
  kDHL_1021 = 27,
  kDHL_2400a = 28,
  kDHL_1024 = 29,
  kDHL_2700a = 30,
  kDHL_1027 = 31,
  kDHL_3200a = 32,
  kDHL_1032 = 33,
  kDHL_PRECURR = kDHL_1027,
  kDHL_CURRENT = kDHL_1032,
  kDHL_Unknown = 32766,
  kDHL_Max = 32767,
  vAC025 = kDHL_1002,
  vAC026 = kDHL_1003,
  vAC09 = kDHL_1004,
  vAC10 = kDHL_1006,
  vAC12 = kDHL_1009,
  vAC13 = kDHL_1012,
  vAC14beta = kDHL_1013,
  vAC14 = kDHL_1014,
  vAC15 = kDHL_1015,
  vAC18 = kDHL_1800,
  vAC21 = kDHL_1021,
  vAC24 = kDHL_1024,
  vAC27 = kDHL_1027,
  vAC32 = kDHL_1032,
};

/// Kinds of references a DWG filer reports to its controller.
enum ReferenceType { kSoftPointerRef = 0, kHardPointerRef = 1, kSoftOwnershipRef = 2, kHardOwnershipRef = 3 };

/// The maintenance release of a file version.
enum MaintReleaseVer : int { kMReleaseCurrent = 55 };
}  // namespace ZaDb

class ZaDbDxfLoader;
class ZaDbHostAppProgressMeter;
class ZaDbObject;
class ZaDbObjectIdRefList;
class ZaObjMTLoadResolver;
class ZaApcAtom;
class ZaMTLoadReactor;
class ZaDbObjectIterator;
class ZaDbStub;
struct ZaThumbnailImage;

/// The controller of one read or one write of a drawing file: the
/// database, the byte stream, the file's version, the audit report of a
/// recovery, the host's progress meter, the list of references met while
/// reading (the queue of objects still to write while saving) and the
/// state of multi-threaded loading. While a load runs, the database holds
/// the controller as its load controller; `closeInput` ends the load.
class ZaDbFilerController : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFilerController);
  ~ZaDbFilerController() override;

  /// The loader the I/O module "KV_DbIO" chooses for the stream's first
  /// bytes. ZaError_FileNotFound without the module,
  /// ZaError(eNotThatKindOfClass) for a module of another class.
  static ZaSmartPtr<ZaDbFilerController> createFilerController(ZaStreamBuf* stream, bool partialLoad);
  static void updateDatabase(ZaDbDatabase*) {}

  virtual ZaDbDatabase* database() const { return m_pDb; }
  /// Binds the database without starting a load or a save.
  void setDatabase(ZaDbDatabase* db);
  /// Looks the class up, asks for its application when the host's
  /// DEMANDLOAD allows it and the file holds its objects, and puts the
  /// record into the database's class list (at `position` when 0 or more).
  virtual void addClass(ZaRxClass* fileClass, int position);
  /// ZaError(eNotImplementedYet) in the base.
  virtual ZaResult turnToOriginalObject(ZaDbObject* object);
  /// The version; the maintenance release goes to `maint` when given.
  virtual ZaDb::DwgVersion getDwgVer(ZaDb::MaintReleaseVer* maint) const;
  void setDwgVer(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint);
  /// Ends a load: endDbLoading, then the block table's completion; the
  /// database lets the controller go as its load controller. Runs once. A
  /// partially opened drawing keeps the controller, which goes on reading
  /// its objects as they are first opened, and joins each block's entity
  /// list at its first use.
  virtual void closeInput();
  /// The end of a read: anonymous and layout blocks without a number from
  /// the file take their record numbers.
  void updateAnonymousBlocks();
  /// True once closeInput has begun.
  bool isInputClosed() const { return m_inputClosed; }
  /// The object at a file position; ZaError(eNotImplementedYet) in the base.
  virtual ZaSmartPtr<ZaDbObject> loadObject(std::uint64_t filePosition);
  /// Keeps a counted reference to the stream to read.
  virtual void openR(ZaStreamBuf* stream);
  /// Keeps a counted reference to the stream to write and the preview.
  virtual void openW(ZaStreamBuf* stream, ZaThumbnailImage* preview = nullptr);
  ZaStreamBuf* stream() const { return m_pStream; }
  ZaThumbnailImage* previewImage() const { return m_pPreview; }
  virtual void loadPreviewImg(ZaThumbnailImage*) {}
  virtual void getPreviewImg(ZaThumbnailImage*) {}
  /// True when the file read leaves what an incremental save into it needs.
  virtual bool hasIncrementalSaveInfo() const { return false; }
  /// The errors the last audit of the drawing found, kept with the file's
  /// incremental-save information: a drawing with errors is saved in full.
  int auditErrorCount() const { return m_auditErrorCount; }
  void setAuditErrorCount(int count) { m_auditErrorCount = count; }
  /// Records the database, makes it hold this controller as its load
  /// controller and keeps the meter (may be null).
  virtual void startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter);
  virtual void endDbLoading() {}
  /// Takes the database's version as the target, clears the ownership
  /// marks of its ids and starts the progress meter ("Saving to ...").
  virtual void startDbSaving(ZaDbDatabase* db);
  virtual void endDbSaving();
  /// Asks the host for a meter when none is held; starts it with `text`
  /// and the database's approximate number of objects as its limit.
  virtual void startProgressMeter(ZaDbDatabase* db, const ZaString& text);
  /// Stops the meter and hands it back to the host.
  virtual void endProgressMeter();
  /// Stops the meter and keeps it.
  void pmStop();
  /// Advances the meter by one object, when there is one.
  void pmMeterProgress();
  ZaDbHostAppProgressMeter* progressMeter() const { return m_pMeter; }
  virtual bool supportsPartialLoading() const { return true; }
  virtual void setAuditInfo(ZaAuditInfo* audit) { m_pAuditInfo = audit; }
  virtual ZaAuditInfo* getAuditInfo() const { return m_pAuditInfo; }
  virtual void setPassword(const ZaString&) {}
  /// Reads the object of a multi-threaded load resolver on a worker;
  /// eUnsupportedMethod in the base.
  virtual ZaResult loadObject(ZaSmartPtr<ZaDbObject>& object, ZaObjMTLoadResolver* resolver, int threadIndex);
  /// loadObject for a resolver under the controller's lock: the handle tree
  /// is not safe for threads, so workers make their objects one at a time.
  ZaResult loadObjectSerialised(ZaSmartPtr<ZaDbObject>& object, ZaObjMTLoadResolver* resolver, int threadIndex);
  /// The job the workers of a multi-threaded load run; none in the base.
  virtual ZaSmartPtr<ZaApcAtom> beginMTLoading(int threads, ZaDbObjectIterator* objects, ZaMTLoadReactor* reactor);
  virtual void endMTLoading() {}
  /// A new database made by `host` without default contents that holds
  /// only the header variables of the file this controller reads; null in
  /// the base (a controller that cannot read a header alone).
  virtual ZaSmartPtr<ZaDbDatabase> loadDbHeader(ZaDbHostAppServices* host);
  /// When DWGCODEPAGE differs from the system's code page, lets each
  /// symbol table convert its names.
  virtual void convertToSysCodePage();
  /// The DXF reader behind this controller; null unless it is one.
  virtual ZaDbDxfLoader* castToDxfLoader() { return nullptr; }
  /// The record a DXF load is reading, which reports about values read
  /// without their object name; null for other controllers and between
  /// records.
  virtual ZaDbStub* objectBeingLoading() const { return nullptr; }

  /// The class at type number `number` (500 and up), or null.
  ZaRxClass* getClass(int number) const;
  /// The database's class of that name, or null.
  ZaRxClass* getClass(const ZaString& name) const;
  /// 500 plus the class's position; ZaError(eInvalidKey) when absent.
  int getClassId(const ZaRxClass* cls) const;
  /// The run-time class of a DWG object type number: ZaError(eInvalidInput)
  /// for 0, ZaError(eDwgNeedsRecovery) for numbers of no class.
  ZaRxClass* getObjectClass(int type) const;

  /// Notes a reference read or written. Null ids and ids of other
  /// databases are ignored; a hard pointer marks its stub hard-referenced;
  /// the first ownership reference to an object not erased joins the
  /// reference list (not in multi-threaded mode) and marks the stub; soft
  /// pointers do nothing.
  virtual void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type);
  ZaDbObjectIdRefList& getIdList();
  /// Walks the reference list, reading objects still on disk, until `id`
  /// has an owner or the list is empty.
  void findOwner(const ZaDbObjectId& id);
  /// Clears the ownership-check marks of every stub of `db` (none: nothing).
  static void clearOwnershipCheckFlags(ZaDbDatabase* db);
  /// Clears the same-on-disk mark of stubs that nothing owns or reaches.
  static void clearSameOnDiskFlagForNonOwnedObjects(ZaDbDatabase* db);

  bool oldInt64() const { return m_oldInt64; }
  void setOldInt64(bool on) { m_oldInt64 = on; }
  int numThreads() const { return m_numThreads; }
  void setNumThreads(int count) { m_numThreads = count < 1 ? 1 : count; }
  bool useMTEngine() const { return m_useMTEngine; }
  void setUseMTEngine(bool on) { m_useMTEngine = on; }
  bool isMTMode() const { return m_mtMode; }
  /// Records the mode here and in the database; switching it on empties
  /// the reference list.
  void setMTMode(bool on);
  /// Whether objects of a type number may be read on worker threads.
  bool isClassMTAware(int type) const;
  /// One flag per class of the database's class list: the registered
  /// class of that name is safe for workers.
  void readClassMtAwareness();
  /// Sets or clears stub marks, under the controller's lock so that workers
  /// reading at the same time keep each other's marks.
  void setStubFlagSync(ZaDbStub* stub, std::uint32_t bits, bool on);
  /// Queues an object whose class is given back after a multi-threaded
  /// load (unless erased); safe from any worker.
  void addObjectToTurnBack(const ZaDbObjectId& id);
  /// The queued objects, in order.
  std::vector<ZaDbObjectId> objectsToTurnBack() const;
  /// After the object map is read: the workers' pass when the engine is
  /// on, then every reference still on disk is read, the meter stops
  /// (unless partially opened) and the database audits its default objects.
  void loadDrawingMT(ZaDbObjectIterator* objects, ZaMTLoadReactor* reactor);
  bool isPartiallyOpened() const { return m_partiallyOpened; }
  void setPartiallyOpened(bool on) { m_partiallyOpened = on; }
  bool allowCPConversion() const { return m_allowCPConversion; }
  void setAllowCPConversion(bool on) { m_allowCPConversion = on; }

  /// Most recovery notes one read keeps; one more makes the file
  /// unreadable (ZaError(eBadDxfFile)).
  static constexpr std::size_t kMaxWarnings = 1000;
  /// Records a recovery note (and hands it to the database's host
  /// services when there are some); throws ZaError(eBadDxfFile) past the cap.
  void warning(const ZaString& text);
  const std::vector<ZaString>& warnings() const { return m_warnings; }

 protected:
  ZaDbFilerController();
  /// A controller of its own with the same database, stream, version and
  /// audit report; nothing of a load or save in progress is copied.
  ZaDbFilerController(const ZaDbFilerController& other);
  ZaDbFilerController& operator=(const ZaDbFilerController&) = delete;
  /// How many objects of a class the file holds; 1 unless the controller
  /// knows the file's count.
  virtual std::uint32_t fileObjectCount(const ZaRxClass* fileClass) const;

 private:
  struct Detail;
  void completeBlockTable();
  void dropDecomposedData();
  void turnObjectsBack();
  void preloadSharedObjects();
  void forgetCallersMeter();
  void runWorkers(ZaDbObjectIterator* objects, ZaMTLoadReactor* reactor);

  ZaDbDatabase* m_pDb = nullptr;
  ZaStreamBuf* m_pStream = nullptr;
  ZaThumbnailImage* m_pPreview = nullptr;
  ZaDb::DwgVersion m_version = ZaDb::kDHL_CURRENT;
  ZaDb::MaintReleaseVer m_maint = ZaDb::kMReleaseCurrent;
  ZaAuditInfo* m_pAuditInfo = nullptr;
  ZaDbHostAppProgressMeter* m_pMeter = nullptr;
  std::vector<ZaString> m_warnings;
  Detail* m_pDetail;
  int m_numThreads = 1;
  int m_auditErrorCount = 0;
  bool m_partiallyOpened = false;
  bool m_allowCPConversion = false;
  bool m_useMTEngine = false;
  bool m_mtMode = false;
  bool m_oldInt64 = false;
  bool m_inputClosed = false;
};

/// Base of all filers. It keeps no data; a concrete filer answers for its
/// type, and the operations it does not replace fail with
/// ZaError(eNotApplicable) or answer from the controller.
class ZaDbFiler : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFiler);

  /// Throws ZaError(eNotApplicable) unless replaced.
  virtual ZaResult filerStatus() const;
  /// Throws ZaError(eNotApplicable) unless replaced.
  virtual void resetFilerStatus();
  virtual ZaDb::FilerType filerType() const = 0;
  /// The controller's database; null without a controller.
  virtual ZaDbDatabase* database() const;
  /// The controller's version; without one the current version (33) with
  /// maintenance release 55.
  virtual ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const;
  /// Throws ZaError(eNotApplicable) unless replaced.
  virtual void setController(ZaDbFilerController* controller);
  /// Null unless replaced.
  virtual ZaDbFilerController* controller() const;

  /// The controller's audit report; null without a controller.
  ZaAuditInfo* getAuditInfo() const;
};
